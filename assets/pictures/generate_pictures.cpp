// Paints the game's pictures: the arena background (a dojo yard at dusk), the
// banner, the glyph of "New fight!" and the editor tool bar's glyphs. Writes
// each as an image file and all of them as byte arrays in pictures_data.cpp.
// Deterministic: the texture noise comes from a fixed-seed generator.
//
// Usage: zembrat_picture_gen <output folder>
#include <QBuffer>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "pictures.h"

namespace {

constexpr int ArenaW = 600;
constexpr int ArenaH = 250;
constexpr int GroundLine = 243;  // where the figures' feet are
constexpr int YardTop = 214;     // the far edge of the yard floor
constexpr int BannerW = 468;
constexpr int BannerH = 60;
constexpr int GlyphSize = 16;
static_assert(ToolGlyphSize == GlyphSize);

class Noise {
 public:
  explicit Noise(uint32_t Seed) : FState(Seed) {}
  double Next() {  // in [0, 1)
    FState ^= FState << 13;
    FState ^= FState >> 17;
    FState ^= FState << 5;
    return (FState & 0xFFFFFF) / double(0x1000000);
  }

 private:
  uint32_t FState;
};


// A ridge line through the given heights, spread evenly across the width,
// filled down to the bottom of the picture.
QPainterPath Ridge(const std::initializer_list<double>& Heights, double Bottom, bool Smooth) {
  QPainterPath P;
  const int N = int(Heights.size());
  const double Step = double(ArenaW) / (N - 1);
  auto It = Heights.begin();
  QPointF Prev(0, *It);
  P.moveTo(0, Bottom);
  P.lineTo(Prev);
  for (int I = 1; I < N; ++I) {
    ++It;
    const QPointF Next(I * Step, *It);
    if (Smooth) {
      const double MidX = (Prev.x() + Next.x()) / 2;
      P.cubicTo(MidX, Prev.y(), MidX, Next.y(), Next.x(), Next.y());
    } else {
      P.lineTo(Next);
    }
    Prev = Next;
  }
  P.lineTo(ArenaW, Bottom);
  P.closeSubpath();
  return P;
}

void PaintSky(QPainter& P) {
  // Calm and light at the top, where the health bars and the labels are drawn.
  QLinearGradient Sky(0, 0, 0, YardTop);
  Sky.setColorAt(0.0, QColor(160, 196, 226));
  Sky.setColorAt(0.25, QColor(184, 208, 228));
  Sky.setColorAt(0.6, QColor(240, 214, 190));
  Sky.setColorAt(1.0, QColor(246, 186, 134));
  P.fillRect(0, 0, ArenaW, YardTop, Sky);

  QRadialGradient Glow(QPointF(440, 168), 120);
  Glow.setColorAt(0.0, QColor(255, 236, 190, 200));
  Glow.setColorAt(1.0, QColor(255, 236, 190, 0));
  P.fillRect(0, 40, ArenaW, YardTop - 40, Glow);
  P.setPen(Qt::NoPen);
  P.setBrush(QColor(255, 244, 214));
  P.drawEllipse(QPointF(440, 168), 24, 24);

  // Thin clouds, below the strip of the health bars.
  P.setBrush(QColor(255, 255, 255, 90));
  const struct { double X, Y, W, H; } Clouds[] = {
      {70, 62, 110, 12}, {120, 70, 80, 9}, {300, 52, 140, 10},
      {360, 60, 90, 8},  {500, 84, 120, 11}, {220, 96, 70, 7},
  };
  for (const auto& C : Clouds) P.drawEllipse(QRectF(C.X, C.Y, C.W, C.H));
}

void PaintMountains(QPainter& P) {
  P.setPen(Qt::NoPen);
  P.setBrush(QColor(168, 176, 200));
  P.drawPath(Ridge({150, 128, 142, 112, 136, 150, 124, 104, 130, 146, 120, 138, 156}, YardTop,
                   false));
  // Snow on the highest peaks.
  P.setBrush(QColor(236, 236, 244));
  const QPointF Peaks[] = {{150, 112}, {350, 104}, {500, 120}};
  for (const QPointF& Top : Peaks) {
    const QPointF Cap[] = {Top, {Top.x() + 9, Top.y() + 8}, {Top.x() + 3, Top.y() + 6},
                           {Top.x() - 2, Top.y() + 9}, {Top.x() - 8, Top.y() + 7}};
    P.drawPolygon(Cap, 5);
  }
  P.setBrush(QColor(150, 164, 168));
  P.drawPath(Ridge({178, 170, 160, 172, 182, 168, 176, 184, 172, 162, 174}, YardTop, true));
  P.setBrush(QColor(128, 146, 132));
  P.drawPath(Ridge({196, 188, 194, 200, 192, 186, 198, 202, 194}, YardTop, true));
}

void PaintPagoda(QPainter& P, double Cx, double Base) {
  const QColor Wall(112, 96, 104);
  const QColor Roof(92, 72, 84);
  P.setPen(Qt::NoPen);
  for (int Storey = 0; Storey < 3; ++Storey) {
    const double W = 30 - Storey * 7;
    const double Y = Base - 10 - Storey * 13;
    P.setBrush(Wall);
    P.drawRect(QRectF(Cx - W / 2 + 4, Y, W - 8, 10));
    QPainterPath R;
    R.moveTo(Cx - W / 2 - 6, Y + 1);
    R.quadTo(Cx - W / 4, Y - 2, Cx, Y - 7);
    R.quadTo(Cx + W / 4, Y - 2, Cx + W / 2 + 6, Y + 1);
    R.closeSubpath();
    P.setBrush(Roof);
    P.drawPath(R);
  }
  P.setPen(QPen(Roof, 1.5));
  P.drawLine(QPointF(Cx, Base - 42), QPointF(Cx, Base - 54));
}

void PaintPines(QPainter& P) {
  const struct { double X, Base, H; } Pines[] = {
      {528, 212, 46}, {548, 214, 58}, {570, 212, 42}, {590, 213, 52}, {18, 213, 40}, {36, 214, 30},
  };
  for (const auto& T : Pines) {
    P.setPen(Qt::NoPen);
    P.setBrush(QColor(92, 72, 60));
    P.drawRect(QRectF(T.X - 1.5, T.Base - 8, 3, 8));
    P.setBrush(QColor(70, 104, 84));
    for (int Tier = 0; Tier < 3; ++Tier) {
      const double Top = T.Base - T.H + Tier * T.H * 0.25;
      const double Half = 6 + Tier * 4;
      const QPointF Tri[] = {{T.X, Top}, {T.X + Half, Top + T.H * 0.42}, {T.X - Half, Top + T.H * 0.42}};
      P.drawPolygon(Tri, 3);
    }
  }
}

void PaintFence(QPainter& P) {
  const QColor Wood(150, 112, 80);
  const QColor Dark(118, 86, 62);
  P.setPen(Qt::NoPen);
  P.setBrush(Wood);
  P.drawRect(QRectF(0, YardTop - 11, ArenaW, 2));
  P.drawRect(QRectF(0, YardTop - 5, ArenaW, 2));
  P.setBrush(Dark);
  for (int X = 6; X < ArenaW; X += 24) P.drawRect(QRectF(X, YardTop - 15, 3, 15));
}

void PaintYard(QImage& Img) {
  // The floor of the yard seen from a little above: boards that run toward the
  // horizon and seams that close up with the distance.
  QPainter P(&Img);
  P.setRenderHint(QPainter::Antialiasing);
  QLinearGradient Floor(0, YardTop, 0, ArenaH);
  Floor.setColorAt(0.0, QColor(214, 186, 146));
  Floor.setColorAt(1.0, QColor(184, 150, 110));
  P.fillRect(0, YardTop, ArenaW, ArenaH - YardTop, Floor);

  const QPointF Vanish(300, YardTop - 70);
  P.setPen(QPen(QColor(170, 136, 98), 1));
  for (int X = -600; X <= 1200; X += 40) {
    const double T = (YardTop - Vanish.y()) / (ArenaH - Vanish.y());
    const QPointF Far(Vanish.x() + (X - Vanish.x()) * T, YardTop);
    P.drawLine(Far, QPointF(X, ArenaH));
  }
  for (double Y = YardTop + 3, Gap = 3; Y < ArenaH; Gap *= 1.45, Y += Gap) {
    P.drawLine(QPointF(0, Y), QPointF(ArenaW, Y));
  }
  // A soft band of shade where the fighters stand.
  QLinearGradient Shade(0, GroundLine - 6, 0, GroundLine + 4);
  Shade.setColorAt(0.0, QColor(120, 90, 60, 0));
  Shade.setColorAt(0.6, QColor(120, 90, 60, 40));
  Shade.setColorAt(1.0, QColor(120, 90, 60, 0));
  P.fillRect(0, GroundLine - 6, ArenaW, 10, Shade);
  P.end();

  Noise N(0x5EED1234u);
  for (int Y = YardTop; Y < ArenaH; ++Y) {
    QRgb* Line = reinterpret_cast<QRgb*>(Img.scanLine(Y));
    for (int X = 0; X < ArenaW; ++X) {
      const int D = int(N.Next() * 13) - 6;
      Line[X] = qRgb(std::clamp(qRed(Line[X]) + D, 0, 255), std::clamp(qGreen(Line[X]) + D, 0, 255),
                     std::clamp(qBlue(Line[X]) + D, 0, 255));
    }
  }
}

QImage PaintBackground() {
  QImage Img(ArenaW, ArenaH, QImage::Format_RGB32);
  {
    QPainter P(&Img);
    P.setRenderHint(QPainter::Antialiasing);
    PaintSky(P);
    PaintMountains(P);
    PaintPagoda(P, 96, 194);
    PaintPines(P);
    PaintFence(P);
  }
  PaintYard(Img);
  return Img;
}

void PaintStickFigure(QPainter& P, QPointF Hip, double S, bool Kicking, const QColor& C) {
  P.setPen(QPen(C, 2.2 * S, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  P.setBrush(C);
  const QPointF Neck = Hip + QPointF(0, -13 * S);
  P.drawEllipse(Neck + QPointF(0, -4 * S), 3.5 * S, 3.5 * S);
  P.drawLine(Hip, Neck);
  if (Kicking) {
    P.drawLine(Neck + QPointF(0, 2 * S), Neck + QPointF(-7 * S, 6 * S));
    P.drawLine(Neck + QPointF(0, 2 * S), Neck + QPointF(7 * S, -2 * S));
    P.drawLine(Hip, Hip + QPointF(-4 * S, 12 * S));
    P.drawLine(Hip, Hip + QPointF(13 * S, -4 * S));
  } else {
    P.drawLine(Neck + QPointF(0, 2 * S), Neck + QPointF(-6 * S, 8 * S));
    P.drawLine(Neck + QPointF(0, 2 * S), Neck + QPointF(-8 * S, 1 * S));
    P.drawLine(Hip, Hip + QPointF(-5 * S, 12 * S));
    P.drawLine(Hip, Hip + QPointF(5 * S, 12 * S));
  }
}

QImage PaintBanner() {
  QImage Img(BannerW, BannerH, QImage::Format_RGB32);
  QPainter P(&Img);
  P.setRenderHint(QPainter::Antialiasing);
  QLinearGradient Bg(0, 0, BannerW, BannerH);
  Bg.setColorAt(0.0, QColor(120, 16, 16));
  Bg.setColorAt(0.55, QColor(40, 8, 12));
  Bg.setColorAt(1.0, QColor(16, 16, 28));
  P.fillRect(Img.rect(), Bg);

  PaintStickFigure(P, QPointF(26, 38), 1.3, true, QColor(250, 220, 90));
  P.save();
  P.translate(76, 0);
  P.scale(-1, 1);
  PaintStickFigure(P, QPointF(0, 38), 1.3, false, QColor(230, 230, 240));
  P.restore();

  QFont Title(QStringLiteral("Liberation Sans"));
  Title.setPixelSize(30);
  Title.setBold(true);
  Title.setLetterSpacing(QFont::AbsoluteSpacing, 2);
  QPainterPath Word;
  Word.addText(96, 34, Title, QStringLiteral("ZEMBRAT"));
  P.setPen(QPen(QColor(60, 0, 0), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  P.setBrush(Qt::NoBrush);
  P.drawPath(Word);
  P.setPen(Qt::NoPen);
  QLinearGradient Gold(0, 10, 0, 34);
  Gold.setColorAt(0.0, QColor(255, 240, 140));
  Gold.setColorAt(1.0, QColor(240, 150, 30));
  P.setBrush(Gold);
  P.drawPath(Word);

  QFont Tag(QStringLiteral("Liberation Sans"));
  Tag.setPixelSize(12);
  P.setFont(Tag);
  P.setPen(QColor(236, 228, 220));
  P.drawText(QRectF(98, 38, 250, 16), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("Two fighters. One keyboard. No mercy."));

  const QRectF Button(356, 15, 98, 30);
  QLinearGradient Btn(0, Button.top(), 0, Button.bottom());
  Btn.setColorAt(0.0, QColor(255, 210, 70));
  Btn.setColorAt(1.0, QColor(220, 120, 20));
  P.setBrush(Btn);
  P.setPen(QPen(QColor(255, 244, 200), 1));
  P.drawRoundedRect(Button, 6, 6);
  QFont Call(QStringLiteral("Liberation Sans"));
  Call.setPixelSize(13);
  Call.setBold(true);
  P.setFont(Call);
  P.setPen(QColor(70, 10, 0));
  P.drawText(Button, Qt::AlignCenter, QStringLiteral("GET IT FREE"));

  P.setRenderHint(QPainter::Antialiasing, false);
  P.setPen(QColor(200, 160, 60));
  P.setBrush(Qt::NoBrush);
  P.drawRect(0, 0, BannerW - 1, BannerH - 1);
  return Img;
}

QImage PaintStartGlyph() {
  // A burst of impact: a star of eight points in red and gold.
  QImage Img(GlyphSize, GlyphSize, QImage::Format_ARGB32);
  Img.fill(Qt::transparent);
  QPainter P(&Img);
  P.setRenderHint(QPainter::Antialiasing);
  QPolygonF Star;
  for (int I = 0; I < 16; ++I) {
    const double A = I * M_PI / 8;
    const double R = (I % 2 == 0) ? 7.8 : 3.6;
    Star << QPointF(8 + R * std::cos(A), 8 + R * std::sin(A));
  }
  P.setPen(QPen(QColor(150, 0, 0), 1));
  P.setBrush(QColor(230, 40, 20));
  P.drawPolygon(Star);
  P.setPen(Qt::NoPen);
  P.setBrush(QColor(255, 220, 60));
  P.drawEllipse(QPointF(8, 8), 2.6, 2.6);
  return Img;
}

// One tool-bar glyph, drawn with plain pixels: no antialiasing, so each pixel
// is either ink or transparent.
QImage PaintToolGlyph(TToolGlyph Kind) {
  QImage Img(GlyphSize, GlyphSize, QImage::Format_ARGB32_Premultiplied);
  Img.fill(Qt::transparent);
  QPainter P(&Img);
  P.setRenderHint(QPainter::Antialiasing, false);
  const QColor Ink(Qt::black);
  P.setPen(Ink);
  P.setBrush(Ink);
  auto Triangle = [&P](int X, int Dir) {
    // An arrow head 4 wide pointing left (-1) or right (+1), tip at X.
    const QPoint Tip(X, 8);
    const QPoint Back1(X - 4 * Dir, 3);
    const QPoint Back2(X - 4 * Dir, 13);
    const QPoint Points[] = {Tip, Back1, Back2};
    P.drawPolygon(Points, 3);
  };
  switch (Kind) {
    case tgNewPhase:
      P.setBrush(Qt::white);
      P.drawRect(3, 1, 9, 13);
      P.setPen(QPen(QColor(0, 128, 0), 2));
      P.drawLine(11, 9, 11, 15);
      P.drawLine(8, 12, 14, 12);
      break;
    case tgSave:
      P.setBrush(QColor(0, 0, 128));
      P.drawRect(1, 1, 13, 13);
      P.setBrush(Qt::white);
      P.drawRect(4, 2, 7, 5);
      P.setBrush(QColor(192, 192, 192));
      P.drawRect(4, 10, 7, 4);
      break;
    case tgDelete:
      P.setPen(QPen(QColor(192, 0, 0), 2));
      P.drawLine(3, 3, 12, 12);
      P.drawLine(12, 3, 3, 12);
      break;
    case tgFirst:
      P.drawRect(3, 3, 1, 10);
      Triangle(5, -1);
      break;
    case tgPrevious: Triangle(5, -1); break;
    case tgNext: Triangle(10, +1); break;
    case tgLast:
      Triangle(10, +1);
      P.drawRect(11, 3, 1, 10);
      break;
    case tgInsert:
      P.setPen(QPen(QColor(0, 128, 0), 2));
      P.drawLine(8, 3, 8, 13);
      P.drawLine(3, 8, 13, 8);
      break;
    case tgRemove:
      P.setPen(QPen(QColor(192, 0, 0), 2));
      P.drawLine(3, 8, 13, 8);
      break;
    case tgPlay:
      P.setPen(QColor(0, 128, 0));
      {
        const QPoint Points[] = {QPoint(4, 2), QPoint(12, 8), QPoint(4, 14)};
        P.drawPolygon(Points, 3);
      }
      break;
    case tgStop:
      P.setPen(QColor(128, 0, 0));
      P.setBrush(QColor(128, 0, 0));
      P.drawRect(4, 4, 8, 8);
      break;
    case tgPointPath:
      P.setPen(QPen(Qt::blue, 1, Qt::DotLine));
      P.setBrush(Qt::NoBrush);
      P.drawArc(2, 3, 12, 14, 0, 180 * 16);
      P.setPen(Qt::red);
      P.setBrush(Qt::red);
      P.drawRect(7, 2, 2, 2);
      break;
    case tgLock:
      P.setBrush(Qt::NoBrush);
      P.drawArc(5, 2, 6, 8, 0, 180 * 16);
      P.drawLine(5, 6, 5, 7);
      P.drawLine(10, 6, 10, 7);
      P.setBrush(QColor(192, 160, 0));
      P.drawRect(3, 7, 9, 7);
      break;
    case ToolGlyphCount: break;
  }
  return Img;
}

// The tool bar's glyphs side by side, in the order of TToolGlyph.
QImage PaintToolGlyphs() {
  QImage Strip(GlyphSize * ToolGlyphCount, GlyphSize, QImage::Format_ARGB32_Premultiplied);
  for (int G = 0; G < ToolGlyphCount; ++G) {
    const QImage Glyph = PaintToolGlyph(static_cast<TToolGlyph>(G));
    for (int Y = 0; Y < GlyphSize; ++Y) {
      std::memcpy(Strip.scanLine(Y) + G * GlyphSize * 4, Glyph.constScanLine(Y), GlyphSize * 4);
    }
  }
  return Strip;
}

QByteArray Encode(const QImage& Img, const char* Format) {
  QByteArray Bytes;
  QBuffer Buf(&Bytes);
  Buf.open(QIODevice::WriteOnly);
  if (!Img.save(&Buf, Format)) {
    std::cerr << "zembrat_picture_gen: cannot encode " << Format << "\n";
    std::exit(1);
  }
  return Bytes;
}

void WriteArray(std::ostream& Out, const char* Name, const QByteArray& Bytes) {
  Out << "extern const uint8_t " << Name << "[];\n";
  Out << "const uint8_t " << Name << "[] = {";
  for (qsizetype I = 0; I < Bytes.size(); ++I) {
    if (I % 24 == 0) Out << "\n";
    Out << unsigned(uint8_t(Bytes[I])) << ",";
  }
  Out << "\n};\n";
  Out << "extern const uint32_t " << Name << "Size;\n";
  Out << "const uint32_t " << Name << "Size = " << Bytes.size() << ";\n\n";
}

bool WriteFile(const std::string& Path, const QByteArray& Bytes) {
  std::ofstream F(Path, std::ios::binary);
  F.write(Bytes.constData(), Bytes.size());
  return bool(F);
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication App(argc, argv);
  if (argc != 2) {
    std::cerr << "usage: zembrat_picture_gen <output folder>\n";
    return 2;
  }
  const std::string Dir = argv[1];
  const QByteArray Background = Encode(PaintBackground(), "BMP");
  const QByteArray Banner = Encode(PaintBanner(), "BMP");
  const QByteArray Glyph = Encode(PaintStartGlyph(), "PNG");
  const QByteArray ToolGlyphs = Encode(PaintToolGlyphs(), "PNG");
  if (!WriteFile(Dir + "/background.bmp", Background) || !WriteFile(Dir + "/banner.bmp", Banner) ||
      !WriteFile(Dir + "/start_glyph.png", Glyph) ||
      !WriteFile(Dir + "/tool_glyphs.png", ToolGlyphs)) {
    std::cerr << "zembrat_picture_gen: cannot write into " << Dir << "\n";
    return 1;
  }
  std::ostringstream Src;
  Src << "// Painted by generate_pictures; do not edit.\n#include <cstdint>\n\n";
  WriteArray(Src, "BackgroundPicture", Background);
  WriteArray(Src, "BannerPicture", Banner);
  WriteArray(Src, "StartGlyphPicture", Glyph);
  WriteArray(Src, "ToolGlyphsPicture", ToolGlyphs);
  std::ofstream Out(Dir + "/pictures_data.cpp");
  Out << Src.str();
  if (!Out) {
    std::cerr << "zembrat_picture_gen: cannot write pictures_data.cpp\n";
    return 1;
  }
  return 0;
}
