// Runs computer-against-computer fights headless and prints how they end.
//
//   fightsim [--skills A,B | --all] [--fights N] [--step MS | --random]
//            [--seed S] [--max-seconds T] [--quiet]
//
// Each pairing runs its fights one after another in one arena, as a player
// would by choosing "New fight!" again and again.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "fight_sim.h"
#include "fighter/fighter.h"

namespace {

// Parse fills this once and main only reads it. StepMs has no effect while Random is set. Pairings
// starts empty, and the fallback pairing is added at the end of Parse, so it never runs beside
// requested ones.
struct Options {
  std::vector<std::pair<int32_t, int32_t>> Pairings;
  int32_t Fights = 10;
  uint32_t StepMs = 10;
  bool Random = false;
  uint32_t Seed = 1;
  uint32_t MaxSeconds = 600;
  bool Quiet = false;
};

// Does not return, so Number and Parse can call it in the middle of a check and treat the input as
// good from there on.
[[noreturn]] void Usage() {
  std::fprintf(stderr,
               "usage: fightsim [--skills A,B | --all] [--fights N] [--step MS | --random]\n"
               "                [--seed S] [--max-seconds T] [--quiet]\n"
               "  skills are 0 (MAX, the strongest) to 3 (MIN); --all runs all 16 pairings\n");
  std::exit(2);
}

// Refuses text without digits, where End stays at Text, and text with something after the number,
// such as "10x". Both limits are inclusive: for --fights, 1 and 1000000 pass and 0 ends in Usage.
uint32_t Number(const char* Text, uint32_t Min, uint32_t Max) {
  char* End = nullptr;
  const unsigned long V = std::strtoul(Text, &End, 10);
  if (End == Text || *End != '\0' || V < Min || V > Max) Usage();
  return static_cast<uint32_t>(V);
}

Options Parse(int Argc, char** Argv) {
  Options O;
  bool All = false;
  for (int I = 1; I < Argc; ++I) {
    const std::string A = Argv[I];
    const bool HasValue = I + 1 < Argc;
    if (A == "--all") {
      All = true;
    } else if (A == "--skills" && HasValue) {
      const std::string V = Argv[++I];
      // The length is tested first, so the three indexes are in range. "0,3" gives the pair 0 and
      // 3, and repeating the option adds further pairings.
      if (V.size() != 3 || V[1] != ',' || V[0] < '0' || V[0] > '3' || V[2] < '0' || V[2] > '3')
        Usage();
      O.Pairings.emplace_back(V[0] - '0', V[2] - '0');
    } else if (A == "--fights" && HasValue) {
      O.Fights = static_cast<int32_t>(Number(Argv[++I], 1, 1000000));
    } else if (A == "--step" && HasValue) {
      O.StepMs = Number(Argv[++I], 1, 10000);
    } else if (A == "--random") {
      O.Random = true;
    } else if (A == "--seed" && HasValue) {
      O.Seed = Number(Argv[++I], 0, 0xFFFFFFFFu);
    } else if (A == "--max-seconds" && HasValue) {
      // The upper limit keeps the later conversion to milliseconds within 32 bits: 4000000 * 1000
      // is 4000000000, below 4294967295.
      O.MaxSeconds = Number(Argv[++I], 1, 4000000);
    } else if (A == "--quiet") {
      O.Quiet = true;
    } else {
      Usage();
    }
  }
  // Added after the loop, so the 16 pairings follow those from --skills wherever --all stood.
  if (All)
    for (int32_t S1 = 0; S1 < 4; ++S1)
      for (int32_t S2 = 0; S2 < 4; ++S2) O.Pairings.emplace_back(S1, S2);
  if (O.Pairings.empty()) O.Pairings.emplace_back(0, 3);
  return O;
}

struct Summary {
  int32_t S1 = 0;
  int32_t S2 = 0;
  int32_t Wins1 = 0;
  int32_t Wins2 = 0;
  int32_t Stalls = 0;
  int32_t Broken = 0;
  std::vector<double> Seconds;  // of the fights that ended
  int64_t Frames = 0;
};

// The violation is tested first because a broken fight also has Ended false and would otherwise
// read as stalled.
const char* WinnerText(const TFightResult& R) {
  if (!R.Violation.empty()) return "broken";
  if (!R.Ended) return "stalled";
  return R.Winner == 1 ? "player 1" : R.Winner == 2 ? "player 2" : "none";
}

}  // namespace

int main(int Argc, char** Argv) {
  const Options O = Parse(Argc, Argv);
  TFightConfig Config;
  Config.StepMs = O.StepMs;
  Config.RandomSteps = O.Random;
  Config.MaxFightMs = O.MaxSeconds * 1000;

  std::vector<Summary> Table;
  for (const auto& [S1, S2] : O.Pairings) {
    Summary Sum;
    Sum.S1 = S1;
    Sum.S2 = S2;
    Config.Skill1 = S1;
    Config.Skill2 = S2;
    // A new arena with the same seed for each pairing, so its results do not depend on the
    // pairings before it. The arena is destroyed at the end of the pass, before the next one takes
    // over the globals.
    TFightSim Sim(O.Seed);
    for (int32_t N = 1; N <= O.Fights; ++N) {
      const TFightResult R = Sim.RunFight(Config);
      Sum.Frames += R.Frames;
      if (!R.Violation.empty()) ++Sum.Broken;
      else if (!R.Ended) ++Sum.Stalls;
      else {
        // A fight can end with Winner 0. It then counts in Seconds but in neither win column.
        if (R.Winner == 1) ++Sum.Wins1;
        if (R.Winner == 2) ++Sum.Wins2;
        Sum.Seconds.push_back(R.FightMs / 1000.0);
      }
      if (!O.Quiet) {
        std::printf("skills %s vs %s  fight %3d  winner %-8s  %7.2f s  %7lld frames  health %3d/%3d",
                    SkillName(S1).c_str(), SkillName(S2).c_str(), N, WinnerText(R),
                    R.FightMs / 1000.0, static_cast<long long>(R.Frames), R.Health1, R.Health2);
        // CheckFrame reports a state of StateCount or more as a violation, so without one both
        // indexes are below that count.
        if (!R.Ended && R.Violation.empty())
          std::printf("  states %s/%s", StatePhaseNames[R.State1], StatePhaseNames[R.State2]);
        if (!R.Violation.empty()) std::printf("  %s", R.Violation.c_str());
        std::printf("\n");
      }
      // A stalled or broken arena does not get better with more fights.
      if (!R.Ended || !R.Violation.empty()) break;
    }
    Table.push_back(std::move(Sum));
  }

  std::printf("\n%-8s %-8s %6s %6s %6s %6s %9s %9s %9s %10s\n", "player 1", "player 2", "wins 1",
              "wins 2", "stall", "broken", "mean s", "min s", "max s", "frames");
  for (const Summary& S : Table) {
    double Mean = 0;
    double Min = 0;
    double Max = 0;
    // Without a finished fight there is nothing to divide by and no element to dereference, so the
    // three times print as 0.00.
    if (!S.Seconds.empty()) {
      for (double V : S.Seconds) Mean += V;
      Mean /= static_cast<double>(S.Seconds.size());
      Min = *std::min_element(S.Seconds.begin(), S.Seconds.end());
      Max = *std::max_element(S.Seconds.begin(), S.Seconds.end());
    }
    std::printf("%-8s %-8s %6d %6d %6d %6d %9.2f %9.2f %9.2f %10lld\n", SkillName(S.S1).c_str(),
                SkillName(S.S2).c_str(), S.Wins1, S.Wins2, S.Stalls, S.Broken, Mean, Min, Max,
                static_cast<long long>(S.Frames));
  }
  return 0;
}
