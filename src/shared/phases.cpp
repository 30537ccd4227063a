#include "shared/phases.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "platform/errors.h"
#include "platform/whole_file.h"
#include "shared/common.h"
#include "shared/data.h"

const TPoint NewPositionPose[PointCount] = {{-1, 77}, {1, 64},   {2, 33},  {-5, 42},
                                            {12, 48}, {-16, 45}, {5, 39},  {-7, 18},
                                            {6, 17},  {-13, 0},  {12, 1}};

TPhaseLib* PhaseLib = nullptr;

static const char* const CommentLine =
    ";             -- head --   ------ body ---------   ------- elbows ------   ------- hands "
    "-------   -------- knees ------   -------- feet -------";
static const char* const PhaseHeader = "[phase]";

TPhaseLib::TPhaseLib() {
  try {
    LoadDefaults();
  } catch (...) {
    // The destructor does not run for a half-built object.
    Clear();
    throw;
  }
}

void TPhaseLib::LoadDefaults() {
  Clear();
  LoadText(PhaseText, PhaseTextLines);
}

// Walks the lines with one index. A malformed number raises EConvertError.
// Texts that do not keep to the format are read as far as they make sense:
// - a header that meets the end of the text or a "[phase]" line before its
//   comment line is dropped, and the search for phases goes on from that line;
// - a phase whose position lines are cut short by the end of the text keeps
//   the positions read so far, with Number lowered to match them;
// - a negative count gives a phase of no positions.
void TPhaseLib::LoadText(const char* const* Lines, int32_t Count) {
  int32_t Index = 0;
  while (Index < Count) {
    if (std::string(Lines[Index++]) != PhaseHeader) continue;

    auto Phase = std::make_unique<TPhase>();
    bool HeaderDone = false;
    while (Index < Count) {
      std::string Line = Lines[Index];
      if (Line == PhaseHeader) break;  // left for the outer loop to take
      ++Index;
      std::string Key, Value;
      GetToken(Line, '=', Key);
      if (Key == "name") {
        GetToken(Line, ' ', Value);
        Phase->Name = Value.substr(0, MaxPhaseName);
      } else if (Key == "number") {
        GetToken(Line, ' ', Value);
        Phase->Number = StrToInt(Value);
      } else if (!Key.empty() && Key[0] == ';') {
        HeaderDone = true;
        break;
      }
    }
    if (!HeaderDone) continue;

    int32_t Wanted = std::clamp(Phase->Number, 0, Count - Index);
    Phase->Positions.reserve(static_cast<size_t>(Wanted));
    for (int32_t I = 0; I < Wanted; ++I) {
      std::string Line = Lines[Index++];
      std::string Token;
      TPhasePosition Pos;
      GetToken(Line, '=', Token);  // the key, not compared with "time"
      GetToken(Line, ' ', Token);
      Pos.Time = StrToInt(Token);
      for (TPoint& P : Pos.Points) {
        GetToken(Line, '(', Token);  // "pos=" or ","
        GetToken(Line, ',', Token);
        P.X = StrToInt(Token);
        GetToken(Line, ')', Token);
        P.Y = StrToInt(Token);
      }
      Phase->Positions.push_back(Pos);
    }
    Phase->Number = static_cast<int32_t>(Phase->Positions.size());
    Add(Phase.release());
  }
}

void TPhaseLib::Clear() {
  for (TPhase* P : FItems) DisposePhase(P);
  ClearList();
}

void TPhaseLib::DisposePhase(PPhase P) { delete P; }

static void AppendColumn(std::string& Out, int32_t Value) {
  char Buf[16];
  std::snprintf(Buf, sizeof Buf, "%4d", static_cast<int>(Value));
  Out += Buf;
}

std::string TPhaseLib::SaveText() const {
  std::string Out;
  for (const TPhase* P : FItems) {
    Out += PhaseHeader;
    Out += "\r\n";
    Out += "name=" + P->Name + "\r\n";
    Out += "number=" + std::to_string(P->Number) + "\r\n";
    Out += CommentLine;
    Out += "\r\n";
    int32_t Shown = std::min<int32_t>(P->Number, static_cast<int32_t>(P->Positions.size()));
    for (int32_t I = 0; I < Shown; ++I) {
      const TPhasePosition& Pos = P->Positions[static_cast<size_t>(I)];
      Out += "time=";
      AppendColumn(Out, Pos.Time);
      Out += " pos=";
      for (int32_t K = 0; K < PointCount; ++K) {
        Out += K == 0 ? "(" : ",(";
        AppendColumn(Out, Pos.Points[K].X);
        Out += ",";
        AppendColumn(Out, Pos.Points[K].Y);
        Out += ")";
      }
      Out += " \r\n";
    }
    Out += " \r\n";
  }
  return Out;
}

void TPhaseLib::Save() const {
  // Failures are silent; one that cannot write the whole text keeps the last
  // saved file.
  WriteWholeFile("phases.pos", SaveText());
}

PPhase TPhaseLib::Find(const std::string& Name) const {
  for (TPhase* P : FItems) {
    if (P->Name == Name) return P;
  }
  return nullptr;
}

bool TPhaseLib::Exists(const std::string& Name) const { return Find(Name) != nullptr; }

void TPhaseLib::AddPhase(const std::string& Name, int32_t Count, int32_t Time) {
  auto Phase = std::make_unique<TPhase>();
  Phase->Name = Name.substr(0, MaxPhaseName);
  Phase->Number = std::max(Count, 0);
  TPhasePosition Pos;
  Pos.Time = Time;
  std::copy(std::begin(NewPositionPose), std::end(NewPositionPose), Pos.Points);
  Phase->Positions.assign(static_cast<size_t>(Phase->Number), Pos);
  Add(Phase.release());
}
