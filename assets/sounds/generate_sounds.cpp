// Synthesizes the game's sound clips: PCM, mono, 5000 samples per second,
// 8-bit unsigned. Writes each as a .wav file and all of them as byte arrays in
// clips_data.cpp. Deterministic: the noise comes from a fixed-seed generator.
//
// Usage: zembrat_sound_gen <output folder>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double Rate = 5000.0;
constexpr double Pi = std::numbers::pi;

using Signal = std::vector<double>;

class Noise {
 public:
  explicit Noise(uint32_t Seed) : FState(Seed) {}
  double Next() {  // white, in [-1, 1)
    FState ^= FState << 13;
    FState ^= FState >> 17;
    FState ^= FState << 5;
    return static_cast<double>(FState) / 2147483648.0 - 1.0;
  }

 private:
  uint32_t FState;
};

// A second-order filter with coefficients that may change every sample, so a
// band can sweep (the swish of a limb through the air).
class Biquad {
 public:
  enum Kind { LowPass, HighPass, BandPass };
  explicit Biquad(double SampleRate = Rate) : FRate(SampleRate) {}
  double Step(Kind K, double Freq, double Q, double X) {
    const double W = 2.0 * Pi * std::clamp(Freq, 20.0, FRate * 0.48) / FRate;
    const double Alpha = std::sin(W) / (2.0 * Q);
    const double CosW = std::cos(W);
    double B0, B1, B2;
    switch (K) {
      case LowPass:
        B0 = (1.0 - CosW) / 2.0, B1 = 1.0 - CosW, B2 = B0;
        break;
      case HighPass:
        B0 = (1.0 + CosW) / 2.0, B1 = -(1.0 + CosW), B2 = B0;
        break;
      default:
        B0 = Alpha, B1 = 0.0, B2 = -Alpha;
        break;
    }
    const double A0 = 1.0 + Alpha, A1 = -2.0 * CosW, A2 = 1.0 - Alpha;
    const double Y = (B0 * X + B1 * FX1 + B2 * FX2 - A1 * FY1 - A2 * FY2) / A0;
    FX2 = FX1, FX1 = X, FY2 = FY1, FY1 = Y;
    return Y;
  }

 private:
  double FRate;
  double FX1 = 0, FX2 = 0, FY1 = 0, FY2 = 0;
};

// A formant: the two-pole resonator of a cascade voice synthesizer.
class Resonator {
 public:
  explicit Resonator(double SampleRate) : FRate(SampleRate) {}
  double Step(double Freq, double Bandwidth, double X) {
    const double C = -std::exp(-2.0 * Pi * Bandwidth / FRate);
    const double B = 2.0 * std::exp(-Pi * Bandwidth / FRate) * std::cos(2.0 * Pi * Freq / FRate);
    const double A = 1.0 - B - C;
    const double Y = A * X + B * FY1 + C * FY2;
    FY2 = FY1, FY1 = Y;
    return Y;
  }

 private:
  double FRate;
  double FY1 = 0, FY2 = 0;
};

double Time(size_t I) { return static_cast<double>(I) / Rate; }
size_t Samples(double Seconds) { return static_cast<size_t>(std::lround(Seconds * Rate)); }

// Fast attack, exponential decay: the shape of every hit.
double Strike(double T, double Attack, double Decay) {
  if (T < 0.0) return 0.0;
  if (T < Attack) return T / Attack;
  return std::exp(-(T - Attack) / Decay);
}

// A smooth hump from Start to Start + Length: the shape of every whoosh.
double Hump(double T, double Start, double Length, double Power = 2.0) {
  if (T < Start || T > Start + Length) return 0.0;
  return std::pow(std::sin(Pi * (T - Start) / Length), Power);
}

void Mix(Signal& Into, const Signal& Part, size_t At, double Gain) {
  for (size_t I = 0; I < Part.size() && At + I < Into.size(); ++I) Into[At + I] += Gain * Part[I];
}

void Normalize(Signal& S, double Peak) {
  double Max = 0.0;
  for (double V : S) Max = std::max(Max, std::fabs(V));
  if (Max > 0.0)
    for (double& V : S) V *= Peak / Max;
}

// A short fade at the very end, so the clip stops on silence without a click.
void FadeOut(Signal& S, double Seconds) {
  const size_t N = std::min(S.size(), Samples(Seconds));
  for (size_t I = 0; I < N; ++I) S[S.size() - 1 - I] *= static_cast<double>(I) / N;
}

// A body hit: a falling low tone for the weight, filtered noise for the slap.
Signal Thud(size_t N, double Low, double Sweep, double Fall, double Decay, double SlapCut,
            double SlapGain, double SlapDecay, uint32_t Seed) {
  Signal S(N);
  Noise Rnd(Seed);
  Biquad Slap;
  double Phase = 0.0;
  for (size_t I = 0; I < N; ++I) {
    const double T = Time(I);
    Phase += 2.0 * Pi * (Low + Sweep * std::exp(-T / Fall)) / Rate;
    const double Tone = std::sin(Phase) * Strike(T, 0.002, Decay);
    const double Hiss = Slap.Step(Biquad::LowPass, SlapCut, 0.7, Rnd.Next());
    S[I] = Tone + SlapGain * Hiss * Strike(T, 0.001, SlapDecay);
  }
  return S;
}

// Noise through a band that sweeps from FromFreq to ToFreq under a hump.
Signal Whoosh(size_t N, double Start, double Length, double FromFreq, double ToFreq, double Q,
              uint32_t Seed) {
  Signal S(N);
  Noise Rnd(Seed);
  Biquad Band1, Band2;
  for (size_t I = 0; I < N; ++I) {
    const double T = Time(I);
    const double Progress = std::clamp((T - Start) / Length, 0.0, 1.0);
    const double Freq = FromFreq * std::pow(ToFreq / FromFreq, Progress);
    // Two passes make the band narrower and the swish more airy.
    const double V = Band2.Step(Biquad::BandPass, Freq, Q, Band1.Step(Biquad::BandPass, Freq, Q,
                                                                      Rnd.Next()));
    S[I] = V * Hump(T, Start, Length, 1.5);
  }
  Normalize(S, 1.0);
  return S;
}

Signal Cick1(size_t N) {
  Signal S(N);
  Mix(S, Whoosh(N, 0.0, 0.14, 450.0, 1600.0, 1.5, 11), 0, 0.45);
  const size_t At = Samples(0.115);
  Mix(S, Thud(N - At, 52.0, 140.0, 0.03, 0.05, 1800.0, 0.9, 0.01, 12), At, 1.0);
  Normalize(S, 0.95);
  FadeOut(S, 0.02);
  return S;
}

Signal Cick2(size_t N) {
  Signal S = Whoosh(N, 0.0, 0.22, 300.0, 2000.0, 2.0, 21);
  // A swish swells late and cuts off fast: weight the hump toward its end.
  for (size_t I = 0; I < N; ++I) S[I] *= 0.35 + 0.65 * std::min(1.0, Time(I) / 0.16);
  Normalize(S, 0.85);
  FadeOut(S, 0.015);
  return S;
}

Signal Move(size_t N) {
  Signal S(N);
  Mix(S, Thud(N, 80.0, 40.0, 0.02, 0.025, 900.0, 1.2, 0.03, 31), 0, 0.55);
  Mix(S, Whoosh(N, 0.02, 0.37, 350.0, 900.0, 1.2, 32), 0, 0.5);
  Normalize(S, 0.8);
  FadeOut(S, 0.02);
  return S;
}

Signal Punch(size_t N) {
  Signal S = Thud(N, 55.0, 110.0, 0.025, 0.04, 1200.0, 0.8, 0.012, 41);
  Normalize(S, 0.95);
  FadeOut(S, 0.015);
  return S;
}

Signal Jump(size_t N) {
  Signal S(N);
  Mix(S, Thud(N, 60.0, 40.0, 0.02, 0.03, 1500.0, 0.9, 0.02, 51), 0, 0.6);
  Mix(S, Whoosh(N, 0.03, 0.17, 600.0, 1600.0, 1.5, 52), 0, 0.35);
  Normalize(S, 0.85);
  FadeOut(S, 0.015);
  return S;
}

Signal Drop(size_t N) {
  Signal S(N);
  Mix(S, Thud(N, 40.0, 80.0, 0.04, 0.06, 400.0, 1.0, 0.05, 61), 0, 1.0);
  // The body settles: a smaller second bump.
  const size_t At = Samples(0.09);
  Mix(S, Thud(N - At, 45.0, 50.0, 0.03, 0.035, 500.0, 0.8, 0.03, 62), At, 0.35);
  Normalize(S, 0.95);
  FadeOut(S, 0.02);
  return S;
}

// A struck gong: inharmonic partials, the higher ones dying first, each a
// slightly detuned pair so the tail beats.
Signal Gong(size_t N) {
  const double Base = 98.0;
  const double Ratios[] = {1.0, 1.47, 2.09, 2.56, 3.39, 4.12, 5.4};
  const double Gains[] = {1.0, 0.75, 0.55, 0.45, 0.3, 0.22, 0.12};
  const double Decays[] = {2.2, 1.5, 1.1, 0.85, 0.55, 0.4, 0.25};
  Signal S(N);
  for (size_t P = 0; P < std::size(Ratios); ++P) {
    const double F = Base * Ratios[P];
    for (size_t I = 0; I < N; ++I) {
      const double T = Time(I);
      const double Pair = std::sin(2.0 * Pi * F * T) + 0.6 * std::sin(2.0 * Pi * (F + 0.7) * T);
      S[I] += Gains[P] * Pair * Strike(T, 0.004, Decays[P]);
    }
  }
  Noise Rnd(71);
  Biquad Mallet;
  for (size_t I = 0; I < N; ++I)
    S[I] += 1.2 * Mallet.Step(Biquad::LowPass, 700.0, 0.7, Rnd.Next()) * Strike(Time(I), 0.001, 0.02);
  Normalize(S, 1.0);
  return S;
}

// A shouted "Fight!": a voiceless f, the voiced diphthong "ai" gliding from
// an open a to a close i with a falling pitch, a closure and the t burst.
// Made at eight times the clip rate and filtered down, so the harmonics of the
// glottal pulse do not fold back as a whistle.
Signal Fight() {
  constexpr int Over = 8;
  constexpr double HighRate = Rate * Over;
  const double FLength = 0.10, AiLength = 0.34, Gap = 0.05, TLength = 0.07;
  const auto N = static_cast<size_t>(std::lround((FLength + AiLength + Gap + TLength) * HighRate));
  Signal High(N);
  Noise Rnd(81);
  Biquad Fric(HighRate), Burst(HighRate), Tilt(HighRate);
  Resonator F1(HighRate), F2(HighRate), F3(HighRate), F4(HighRate);
  double Phase = 0.0, LastY = 0.0;
  for (size_t I = 0; I < N; ++I) {
    const double T = static_cast<double>(I) / HighRate;
    const double Hiss = Rnd.Next();
    double V = 0.0;
    if (T < FLength) {
      V = 0.06 * Fric.Step(Biquad::BandPass, 1900.0, 1.2, Hiss) * Hump(T, 0.0, FLength + 0.02, 1.0);
    }
    const double VoiceT = T - FLength + 0.015;  // voicing starts just before the f ends
    double Source = 0.0;
    double Level = 0.0;
    double Shape = 0.0;
    if (VoiceT >= 0.0 && VoiceT < AiLength) {
      const double P = VoiceT / AiLength;
      const double Pitch = 220.0 - 75.0 * P;
      Phase += Pitch / HighRate;
      if (Phase >= 1.0) Phase -= 1.0;
      // The derivative of the glottal flow: a smooth opening, a closing that
      // ends abruptly (which gives the voice its upper harmonics), then rest.
      const double Open = 0.5, Close = 0.15;
      if (Phase < Open)
        Source = std::sin(Pi * Phase / Open);
      else if (Phase < Open + Close)
        Source = -3.0 * std::sin(0.5 * Pi * (Phase - Open) / Close);
      Source = Tilt.Step(Biquad::LowPass, 3000.0, 0.6, Source) + 0.04 * Hiss;
      const double Glide = std::clamp((P - 0.3) / 0.55, 0.0, 1.0);
      Shape = Glide * Glide * (3.0 - 2.0 * Glide);
      Level = std::min({1.0, VoiceT / 0.025, (AiLength - VoiceT) / 0.05});
    }
    double Y = F1.Step(760.0 + (300.0 - 760.0) * Shape, 80.0, Source);
    Y = F2.Step(1220.0 + (2080.0 - 1220.0) * Shape, 100.0, Y);
    Y = F3.Step(2500.0 + (2750.0 - 2500.0) * Shape, 150.0, Y);
    Y = F4.Step(3400.0, 200.0, Y);
    // The lips radiate the upper formants more strongly: a gentle high boost.
    const double Radiated = Y - 0.85 * LastY;
    LastY = Y;
    V += 0.06 * Radiated * Level;
    const double BurstT = T - (FLength + AiLength + Gap);
    if (BurstT >= 0.0) {
      V += 0.15 * Burst.Step(Biquad::HighPass, 1700.0, 0.7, Hiss) * Strike(BurstT, 0.002, 0.018);
    }
    High[I] = V;
  }
  // Windowed-sinc low pass below the clip rate's half, then every eighth sample.
  constexpr int Taps = 255;
  const double Cut = 2200.0 / HighRate;
  std::vector<double> Kernel(Taps);
  double Sum = 0.0;
  for (int K = 0; K < Taps; ++K) {
    const double M = K - (Taps - 1) / 2.0;
    const double Sinc = M == 0.0 ? 2.0 * Cut : std::sin(2.0 * Pi * Cut * M) / (Pi * M);
    const double Window = 0.42 - 0.5 * std::cos(2.0 * Pi * K / (Taps - 1)) +
                          0.08 * std::cos(4.0 * Pi * K / (Taps - 1));
    Kernel[K] = Sinc * Window;
    Sum += Kernel[K];
  }
  Signal S(N / Over);
  for (size_t I = 0; I < S.size(); ++I) {
    double Acc = 0.0;
    for (int K = 0; K < Taps; ++K) {
      const long J = static_cast<long>(I * Over) + K - (Taps - 1) / 2;
      if (J >= 0 && J < static_cast<long>(N)) Acc += Kernel[K] * High[static_cast<size_t>(J)];
    }
    S[I] = Acc / Sum;
  }
  return S;
}

Signal Start(size_t N) {
  Signal S = Gong(N);
  for (double& V : S) V *= 0.5;
  Signal Voice = Fight();
  // The voice was made at its own loudness; bring it to the front.
  double VoicePeak = 0.0;
  for (double V : Voice) VoicePeak = std::max(VoicePeak, std::fabs(V));
  Mix(S, Voice, Samples(1.0), 0.9 / VoicePeak);
  Normalize(S, 0.95);
  FadeOut(S, 0.15);
  return S;
}

std::vector<uint8_t> ToPcm8(const Signal& S) {
  std::vector<uint8_t> Out(S.size());
  for (size_t I = 0; I < S.size(); ++I)
    Out[I] = static_cast<uint8_t>(std::clamp<long>(128 + std::lround(S[I] * 127.0), 1, 255));
  return Out;
}

void PutU32(std::vector<uint8_t>& B, uint32_t V) {
  for (int I = 0; I < 4; ++I) B.push_back(static_cast<uint8_t>(V >> (8 * I)));
}
void PutU16(std::vector<uint8_t>& B, uint16_t V) {
  B.push_back(static_cast<uint8_t>(V));
  B.push_back(static_cast<uint8_t>(V >> 8));
}
void PutTag(std::vector<uint8_t>& B, const char* Tag) { B.insert(B.end(), Tag, Tag + 4); }

std::vector<uint8_t> WaveImage(const std::vector<uint8_t>& Pcm) {
  std::vector<uint8_t> B;
  const auto Size = static_cast<uint32_t>(Pcm.size());
  PutTag(B, "RIFF");
  PutU32(B, 36 + Size + (Size & 1));
  PutTag(B, "WAVE");
  PutTag(B, "fmt ");
  PutU32(B, 16);
  PutU16(B, 1);     // PCM
  PutU16(B, 1);     // mono
  PutU32(B, 5000);  // samples per second
  PutU32(B, 5000);  // bytes per second
  PutU16(B, 1);     // block align
  PutU16(B, 8);     // bits per sample
  PutTag(B, "data");
  PutU32(B, Size);
  B.insert(B.end(), Pcm.begin(), Pcm.end());
  if (Size & 1) B.push_back(128);
  return B;
}

struct Clip {
  const char* File;
  const char* Symbol;
  size_t Samples;
  Signal (*Make)(size_t);
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: " << argv[0] << " <output folder>\n";
    return 2;
  }
  const std::string Folder = argv[1];
  const Clip Clips[] = {
      {"cick1", "Cick1Wave", 1384, Cick1}, {"cick2", "Cick2Wave", 1152, Cick2},
      {"move", "MoveWave", 1976, Move},    {"punch", "PunchWave", 848, Punch},
      {"jump", "JumpWave", 1048, Jump},    {"drop", "DropWave", 996, Drop},
      {"start", "StartWave", 13560, Start},
  };
  std::ostringstream Source;
  Source << "// Generated by generate_sounds; do not edit.\n#include \"sounds/clips.h\"\n";
  for (const Clip& C : Clips) {
    const std::vector<uint8_t> Image = WaveImage(ToPcm8(C.Make(C.Samples)));
    const std::string Path = Folder + "/" + C.File + ".wav";
    std::ofstream Wav(Path, std::ios::binary);
    Wav.write(reinterpret_cast<const char*>(Image.data()), static_cast<std::streamsize>(Image.size()));
    if (!Wav) {
      std::cerr << "cannot write " << Path << "\n";
      return 1;
    }
    Source << "\nconst uint8_t " << C.Symbol << "[] = {";
    for (size_t I = 0; I < Image.size(); ++I)
      Source << (I % 20 == 0 ? "\n    " : " ") << static_cast<int>(Image[I]) << ",";
    Source << "\n};\nconst uint32_t " << C.Symbol << "Size = sizeof(" << C.Symbol << ");\n";
  }
  const std::string Path = Folder + "/clips_data.cpp";
  std::ofstream Out(Path);
  Out << Source.str();
  if (!Out) {
    std::cerr << "cannot write " << Path << "\n";
    return 1;
  }
  return 0;
}
