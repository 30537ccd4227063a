#pragma once
// The live phase library: every move of a figure is a phase, a named list of
// timed poses. Phases are only ever added, so a PPhase stays valid for good.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/list.h"
#include "platform/types.h"

constexpr int32_t PointCount = 11;
constexpr int32_t MaxPhaseName = 24;

// Point indexes of a pose.
constexpr int32_t ptHead = 0;
constexpr int32_t ptTop = 1;
constexpr int32_t ptBottom = 2;
constexpr int32_t ptLElbow = 3;
constexpr int32_t ptRElbow = 4;
constexpr int32_t ptLHand = 5;
constexpr int32_t ptRHand = 6;
constexpr int32_t ptLKnee = 7;
constexpr int32_t ptRKnee = 8;
constexpr int32_t ptLFoot = 9;
constexpr int32_t ptRFoot = 10;

struct TPhasePosition {
  int32_t Time = 0;  // milliseconds the pose is shown
  TPoint Points[PointCount];
  bool operator==(const TPhasePosition&) const = default;
};

struct TPhase {
  std::string Name;  // at most 24 characters
  int32_t Number = 0;
  std::vector<TPhasePosition> Positions;
};
using PPhase = TPhase*;

extern const TPoint NewPositionPose[PointCount];

class TPhaseLib : public TList<TPhase> {
 public:
  TPhaseLib();  // parses the built-in text
  ~TPhaseLib() override { Clear(); }
  void LoadDefaults();
  // Parses Count lines of the phase text format and appends the phases.
  // A phase whose positions are cut short keeps those read, with Number
  // lowered to match; one whose header never reaches its comment line is dropped.
  void LoadText(const char* const* Lines, int32_t Count);
  void Clear();
  static void DisposePhase(PPhase P);
  void Save() const;                    // "phases.pos" in the current directory
  std::string SaveText() const;         // what Save writes
  PPhase Find(const std::string& Name) const;
  bool Exists(const std::string& Name) const;
  void AddPhase(const std::string& Name, int32_t Count, int32_t Time);
};

extern TPhaseLib* PhaseLib;
