// Text and its caches: fonts resolved by cell height, widths and whole
// pictures of the texts that repeat every frame. Only text goes through
// QPainter, with antialiasing off.
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/canvas.h"
#include "platform/canvas_internal.h"

namespace {

// Fonts need a QGuiApplication. The program always has one; headless users of
// the canvas (tests, tools) get an offscreen one on first use. It is kept for
// the whole process: tearing Qt down during static destruction is unsafe.
void EnsureGuiApplication() {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  static int Argc = 3;
  static char Arg0[] = "zembrat";
  static char Arg1[] = "-platform";
  static char Arg2[] = "offscreen";
  static char* Argv[] = {Arg0, Arg1, Arg2, nullptr};
  static QGuiApplication* App = new QGuiApplication(Argc, Argv);
  (void)App;
}

struct TFontKey {
  std::string Name;
  int32_t Height;
  bool Bold;
  bool Underline;
  bool operator<(const TFontKey& O) const {
    return std::tie(Name, Height, Bold, Underline) < std::tie(O.Name, O.Height, O.Bold, O.Underline);
  }
};

struct TResolvedFont {
  QFont Font;
  QFontMetrics Metrics;
};

QFont MakeFont(const TFontKey& K, int PixelSize) {
  QFont F(QString::fromStdString(K.Name));
  F.setPixelSize(std::max(PixelSize, 1));
  F.setBold(K.Bold);
  F.setUnderline(K.Underline);
  F.setStyleStrategy(QFont::NoAntialias);
  F.setHintingPreference(QFont::PreferFullHinting);
  return F;
}

// The height of a font means the whole character cell (ascent plus descent),
// not the em size: search the pixel size whose cell is that tall. The largest
// size whose cell does not exceed the height wins when none matches exactly.
const TResolvedFont& ResolveFont(const TFontKey& K) {
  // Never freed: fonts must not be destroyed after the application at exit.
  static auto& Cache = *new std::map<TFontKey, TResolvedFont>;
  auto It = Cache.find(K);
  if (It != Cache.end()) return It->second;
  EnsureGuiApplication();
  const int Want = std::max(K.Height, 1);
  int Best = 1;
  for (int P = 1; P <= Want; ++P) {
    const int H = QFontMetrics(MakeFont(K, P)).height();
    if (H <= Want) Best = P;
    if (H >= Want) break;
  }
  QFont F = MakeFont(K, Best);
  return Cache.emplace(K, TResolvedFont{F, QFontMetrics(F)}).first->second;
}

const TResolvedFont& CurrentFont(const TFont& F) {
  return ResolveFont(TFontKey{F.Name, F.Height, F.Bold, F.Underline});
}

bool SameFace(const TFont& A, const TFont& B) {
  return A.Height == B.Height && A.Bold == B.Bold && A.Underline == B.Underline &&
         A.Name == B.Name;
}

// Cached texts: the health-bar labels and the countdown repeat every frame.
// Kept small; an unusual run of different texts only starts the cache afresh.
constexpr size_t TextCacheSize = 64;

struct TTextWidth {
  TFont Font;
  std::string Text;
  int32_t Width;
};

// One text drawn once in one font and colour, onto nothing: the pixels its
// glyphs set (Ink, 0 where unset, with its top-left at InkLeft, InkTop from
// the text's place) and its cell. Exact when every glyph pixel is set
// whole, so that copying them gives what drawing gives; otherwise the text
// is drawn afresh each time.
struct TTextPicture {
  TFont Font;
  std::string Text;
  int32_t Advance = 0;
  int32_t Cell = 0;
  bool Exact = false;
  QImage Ink;
  int32_t InkLeft = 0;
  int32_t InkTop = 0;
};

// Text with its top-left at (X, Y), drawn as the painter draws it.
void PaintText(QImage* Img, int32_t X, int32_t Y, const TResolvedFont& RF, const QString& S,
               QRgb Colour) {
  QPainter P(Img);
  P.setRenderHint(QPainter::Antialiasing, false);
  P.setRenderHint(QPainter::TextAntialiasing, false);
  P.setFont(RF.Font);
  P.setPen(QColor::fromRgb(Colour));
  P.drawText(X, Y + RF.Metrics.ascent(), S);
}

// Metrics beyond these describe no text the game draws.
constexpr int32_t MaxTextCell = 1 << 12;
constexpr int32_t MaxTextAdvance = 1 << 16;
constexpr int64_t MaxTextPicturePixels = int64_t{1} << 22;

TTextPicture MakeTextPicture(const TFont& Font, const std::string& Text) {
  TTextPicture T;
  T.Font = Font;
  T.Text = Text;
  const TResolvedFont& RF = CurrentFont(Font);
  const QString S = QString::fromStdString(Text);
  T.Advance = RF.Metrics.horizontalAdvance(S);
  T.Cell = RF.Metrics.height();
  // Ink found on the picture's outer edge may reach beyond it, and the text
  // is then drawn afresh each time instead.
  const QRect Box =
      TextPictureBox(RF.Metrics.boundingRect(S), RF.Metrics.ascent(), T.Advance, T.Cell);
  if (Box.isEmpty()) return T;
  const QRgb Colour = ToQRgb(Font.Color);
  // Drawn on black and on white: a pixel the glyphs set shows the same colour
  // on both, one they leave shows each ground, one they blend differs.
  QImage Ink(Box.size(), QImage::Format_RGB32);
  Ink.fill(ToQRgb(clBlack));
  QImage OnWhite(Box.size(), QImage::Format_RGB32);
  OnWhite.fill(ToQRgb(clWhite));
  PaintText(&Ink, -Box.left(), -Box.top(), RF, S, Colour);
  PaintText(&OnWhite, -Box.left(), -Box.top(), RF, S, Colour);
  T.Exact = true;
  for (int32_t Y = 0; Y < Ink.height(); ++Y) {
    auto* B = reinterpret_cast<QRgb*>(Ink.scanLine(Y));
    const auto* W = reinterpret_cast<const QRgb*>(OnWhite.constScanLine(Y));
    for (int32_t X = 0; X < Ink.width(); ++X) {
      if (B[X] == ToQRgb(clBlack) && W[X] == ToQRgb(clWhite)) {
        B[X] = 0;  // untouched
        continue;
      }
      const bool Edge = X == 0 || Y == 0 || X == Ink.width() - 1 || Y == Ink.height() - 1;
      if (B[X] != W[X] || B[X] != Colour || Edge) T.Exact = false;
    }
  }
  if (T.Exact) {
    T.Ink = Ink;
    T.InkLeft = Box.left();
    T.InkTop = Box.top();
  }
  return T;
}

const TTextPicture& TextPicture(const TFont& Font, const std::string& Text) {
  // Never freed, like the fonts the pictures were drawn with.
  static auto& Cache = *new std::vector<TTextPicture>;
  for (const TTextPicture& T : Cache) {
    if (T.Font.Color == Font.Color && SameFace(T.Font, Font) && T.Text == Text) return T;
  }
  if (Cache.size() >= TextCacheSize) Cache.clear();
  Cache.push_back(MakeTextPicture(Font, Text));
  return Cache.back();
}
}  // namespace

int32_t TCanvas::TextWidth(const std::string& Text) {
  static auto& Cache = *new std::vector<TTextWidth>;
  for (const TTextWidth& T : Cache) {
    if (SameFace(T.Font, Font) && T.Text == Text) return T.Width;
  }
  if (Cache.size() >= TextCacheSize) Cache.clear();
  const int32_t W = CurrentFont(Font).Metrics.horizontalAdvance(QString::fromStdString(Text));
  Cache.push_back(TTextWidth{Font, Text, W});
  return W;
}

int32_t TCanvas::TextHeight(const std::string& /*Text*/) { return CurrentFont(Font).Metrics.height(); }

void TCanvas::TextOut(int32_t X, int32_t Y, const std::string& Text) {
  EnsureDirect32(FTarget);
  if (FTarget->isNull()) return;
  const TTextPicture& T = TextPicture(Font, Text);
  // Text wholly off the bitmap is left out, so that the painter's own int
  // arithmetic never meets a far-off position; the margin of a cell's height
  // keeps glyphs that overhang their cell.
  const int64_t Margin = T.Cell;
  if (X >= FTarget->width() + Margin || Y >= FTarget->height() + Margin ||
      static_cast<int64_t>(X) + T.Advance + Margin <= 0 ||
      static_cast<int64_t>(Y) + T.Cell + Margin <= 0) {
    return;
  }
  const TPixels Px(FTarget);
  if (Brush.Style != bsClear) {
    const QRgb Box = ToQRgb(Brush.Color);
    for (int64_t Row = Y; Row < static_cast<int64_t>(Y) + T.Cell; ++Row) {
      Px.Span(Row, X, static_cast<int64_t>(X) + T.Advance, Box);
    }
    Changed(X, Y, static_cast<int64_t>(X) + T.Advance, static_cast<int64_t>(Y) + T.Cell);
  }
  if (!T.Exact) {
    Changed(X - Margin, Y - Margin, X + T.Advance + Margin, Y + T.Cell + Margin);
    PaintText(FTarget, X, Y, CurrentFont(Font), QString::fromStdString(Text), ToQRgb(Font.Color));
    return;
  }
  // The picture's pixels, clipped to the bitmap.
  const int64_t Left = static_cast<int64_t>(X) + T.InkLeft;
  const int64_t Top = static_cast<int64_t>(Y) + T.InkTop;
  const int64_t Row0 = std::max<int64_t>(Top, 0);
  const int64_t Row1 = std::min<int64_t>(Top + T.Ink.height(), Px.Height());
  const int64_t Col0 = std::max<int64_t>(Left, 0);
  const int64_t Col1 = std::min<int64_t>(Left + T.Ink.width(), Px.Width());
  Changed(Left, Top, Left + T.Ink.width(), Top + T.Ink.height());
  for (int64_t Row = Row0; Row < Row1; ++Row) {
    const auto* From = reinterpret_cast<const QRgb*>(T.Ink.constScanLine(static_cast<int>(Row - Top)));
    QRgb* To = Px.Row(Row);
    for (int64_t Col = Col0; Col < Col1; ++Col) {
      const QRgb P = From[Col - Left];
      if (P != 0) To[Col] = P;
    }
  }
}

QRect TextPictureBox(const QRect& Glyphs, int32_t Ascent, int32_t Advance, int32_t Cell) {
  const auto Within = [](int32_t V, int32_t Max) { return V >= 0 && V <= Max; };
  if (!Within(Ascent, MaxTextCell) || !Within(Cell, MaxTextCell) ||
      !Within(Advance, MaxTextAdvance)) {
    return QRect();
  }
  const QRect CellBox(0, 0, Advance, Cell);
  const QRect Near = CellBox.adjusted(-Cell, -Cell, Cell, Cell);
  // Held just beyond Near before they are moved and grown, so that neither
  // can overflow; what lies beyond Near is cut off below all the same.
  const auto Hold = [](int64_t V, int32_t Lo, int32_t Hi) {
    return static_cast<int>(std::clamp<int64_t>(V, int64_t{Lo} - 4, int64_t{Hi} + 4));
  };
  const QRect Held(QPoint(Hold(Glyphs.left(), Near.left(), Near.right()),
                          Hold(int64_t{Glyphs.top()} + Ascent, Near.top(), Near.bottom())),
                   QPoint(Hold(Glyphs.right(), Near.left(), Near.right()),
                          Hold(int64_t{Glyphs.bottom()} + Ascent, Near.top(), Near.bottom())));
  const QRect Box = Held.adjusted(-2, -2, 2, 2).intersected(Near).united(CellBox);
  if (static_cast<int64_t>(Box.width()) * Box.height() > MaxTextPicturePixels) return QRect();
  return Box;
}

QFont ResolvedFont(const TFont& F) { return CurrentFont(F).Font; }
