/*
 * Builds the game window and runs it: a zero-interval timer calls AppIdle, which draws one frame
 * of either the fight or the editor. A frame is composed in the back buffer, copied into the paint
 * box's own bitmap, and shown by the repaint that follows. Widget signals and timer ticks reach
 * their handlers through Guarded. BuildLayout and BuildMenu must run before FormCreate, which
 * takes canvases, the background picture and the scroll bars from the finished widgets. Keys take
 * a separate path: they set or clear Pressed flags in the two players' tables, and the frames run
 * on from there.
 */
#include "shell/main.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDesktopServices>
#include <QEvent>
#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyleOptionMenuItem>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <cstdio>
#include <iterator>

#include "editor/NewPhase.h"
#include "editor/editor.h"
#include "effects/blood.h"
#include "effects/sound.h"
#include "fighter/fighter.h"
#include "pictures/pictures.h"
#include "platform/errors.h"
#include "platform/guard.h"
#include "platform/tick.h"
#include "shared/common.h"
#include "shared/phases.h"
#include "shell/keymap.h"
#include "shell/options.h"
#include "shell/settings.h"

TForm1* Form1 = nullptr;

namespace {

constexpr int32_t ClientWidth = 623;
constexpr int32_t ClientHeight = 348;
constexpr int32_t WindowLeft = 157;
constexpr int32_t WindowTop = 105;
// Editor tool bar height plus gap: how far the arena moves between the modes.
constexpr int32_t EditBarShift = 20;
// Bevel1Place and FrontBuffPlace hold the editor-mode positions. FormCreate moves both widgets up
// by EditBarShift, so in game mode their tops are at 28 - 20 = 8 and 32 - 20 = 12.
const QRect Bevel1Place(8, 28, 609, 258);
const QRect FrontBuffPlace(12, 32, ArenaWidth, ArenaHeight);
// The banner ends at 272 + 60 = 332, exactly where Label1Place puts the link, so a change of
// height here must move the label too.
const QRect BannerPlace(80, 272, 468, 60);
const QPoint Label1Place(260, 332);
const QRect EditBarPlace(0, 0, ClientWidth, 25);
const QRect HorScrBarPlace(12, 265, 585, 16);
const QRect VertScrBarPlace(596, 32, 16, 234);
// Fills the corner where the two scroll bars meet: the horizontal one starts at y 265 and the
// vertical one at x 596.
const QRect SmallRectPlace(596, 265, 17, 17);
constexpr int32_t FormFontHeight = 11;

// The two starts lie 35 to either side of x 300, the point on which the countdown is centred.
constexpr int32_t Fighter1StartX = 265;
constexpr int32_t Fighter2StartX = 335;
constexpr int32_t FullHealth = 100;

// The countdown: "Ready" until 2050 ms after "New fight!", "GO!!!" until 2500,
// then the fight. Its texts are centred on x 300 in the rectangle below.
constexpr uint32_t GoTime = 2050;
constexpr uint32_t FightTime = 2500;
// The four numbers are edges, not a size: 200 to 400 across and 80 to 120 down, which leaves 40
// pixels of height for the 40-pixel font.
const TRect CountdownRect = {200, 80, 400, 120};
constexpr int32_t CountdownCentreX = 300;
constexpr int32_t CountdownFontHeight = 40;

// Qt works out the picture format from the data itself. Data it can't decode gives a null image
// and no exception.
QImage LoadEmbedded(const uint8_t* Data, uint32_t Size) {
  return QImage::fromData(Data, static_cast<int>(Size));
}

// The menu bar of commands: items with a glyph show it before their caption
// (the usual styles show a menu-bar item's icon instead of its text), and the
// Alt key never moves the keyboard into the bar, since it is a game key.
class TMenuBarStyle : public QProxyStyle {
 public:
  static constexpr int GlyphGap = 4;

  int styleHint(StyleHint Hint, const QStyleOption* Option, const QWidget* Widget,
                QStyleHintReturn* Return) const override {
    if (Hint == SH_MenuBar_AltKeyNavigation) return 0;
    return QProxyStyle::styleHint(Hint, Option, Widget, Return);
  }

  QSize sizeFromContents(ContentsType Type, const QStyleOption* Option, const QSize& Size,
                         const QWidget* Widget) const override {
    const auto* Item = qstyleoption_cast<const QStyleOptionMenuItem*>(Option);
    // Without this branch the base style would reserve room for the icon or the text but not for
    // both. The width must be the same sum that drawControl uses: a 16-pixel icon and a 60-pixel
    // caption make 16 + 4 + 60 = 80. The base style then adds its own margins.
    if (Type == CT_MenuBarItem && Item != nullptr && HasGlyphAndText(*Item)) {
      const int Icon = pixelMetric(PM_SmallIconSize, Option, Widget);
      const QSize Text = Item->fontMetrics.size(Qt::TextShowMnemonic, Item->text);
      const QSize Contents(Icon + GlyphGap + Text.width(), std::max(Icon, Text.height()));
      return QProxyStyle::sizeFromContents(Type, Option, Contents, Widget);
    }
    return QProxyStyle::sizeFromContents(Type, Option, Size, Widget);
  }

  void drawControl(ControlElement Element, const QStyleOption* Option, QPainter* Painter,
                   const QWidget* Widget) const override {
    const auto* Item = qstyleoption_cast<const QStyleOptionMenuItem*>(Option);
    if (Element != CE_MenuBarItem || Item == nullptr || !HasGlyphAndText(*Item)) {
      QProxyStyle::drawControl(Element, Option, Painter, Widget);
      return;
    }
    // The base style draws the item's panel; the glyph and the caption follow.
    QStyleOptionMenuItem Panel = *Item;
    // The option is const, so a copy is stripped of icon and text. Left in, the base style would
    // draw one of them beneath the glyph and caption painted below.
    Panel.icon = QIcon();
    Panel.text.clear();
    QProxyStyle::drawControl(Element, &Panel, Painter, Widget);

    const bool Enabled = Item->state & State_Enabled;
    const int Icon = pixelMetric(PM_SmallIconSize, Option, Widget);
    const QSize Text = Item->fontMetrics.size(Qt::TextShowMnemonic, Item->text);
    const int Width = Icon + GlyphGap + Text.width();
    const QRect Box = Item->rect;
    // Centres glyph and caption as one block. In a box 100 wide with a block of 80, the glyph
    // starts 10 pixels in and the caption at 10 + 16 + 4 = 30.
    const int Left = Box.left() + (Box.width() - Width) / 2;
    const QRect GlyphRect(Left, Box.top() + (Box.height() - Icon) / 2, Icon, Icon);
    Item->icon.paint(Painter, GlyphRect, Qt::AlignCenter, Enabled ? QIcon::Normal : QIcon::Disabled);
    const QRect TextRect(Left + Icon + GlyphGap, Box.top(), Text.width(), Box.height());
    drawItemText(Painter, TextRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextHideMnemonic,
                 Item->palette, Enabled, Item->text, QPalette::WindowText);
  }

 private:
  // Sizing and drawing must use this same test, or an item would be measured one way and painted
  // the other. Items with just a glyph or just a caption stay with the base style.
  static bool HasGlyphAndText(const QStyleOptionMenuItem& Item) {
    return !Item.icon.isNull() && !Item.text.isEmpty();
  }
};

// The editor tool bar: speed buttons 23 by 22 on a 25-pixel bar.
constexpr int32_t SpeedButtonWidth = 23;
constexpr int32_t SpeedButtonHeight = 22;
constexpr int32_t EditBarTop = 1;
constexpr int32_t EditFigureX = 300;
constexpr int32_t EditFigureY = 226;
constexpr int32_t NewPhaseFigureX = 100;
constexpr int32_t NewPhaseFigureY = 240;
// Limits for the time control of the tool bar. The lower one is also its value until a phase has
// been loaded.
constexpr int32_t MinPosTime = 10;
constexpr int32_t MaxPosTime = 2000;
// This count and the time below are what the new-phase dialog offers each time it opens.
constexpr int32_t NewPhaseCount = 10;
constexpr int32_t NewPhaseTime = 200;
const char* const NotWorkingYet = "Sorry, not working yet.";

// While this holds a function, ShowMessage passes its text there and opens no dialog. An empty
// function brings the dialog back.
std::function<void(const std::string&)> MessageSink;

// The small pictures of the captionless buttons, drawn once at start-up.
enum class TGlyph {
  NewPage, Disk, Cross, First, Previous, Next, Last, Plus, Minus, Play, Stop, PointPath, Lock
};

// Draws on a transparent 16 by 16 pixmap. Pen and brush start out black, and a case changes just
// what it needs, so a new glyph that sets no colour comes out black.
QIcon MakeGlyph(TGlyph Kind) {
  QPixmap Pixmap(16, 16);
  Pixmap.fill(Qt::transparent);
  QPainter P(&Pixmap);
  P.setRenderHint(QPainter::Antialiasing, false);
  const QColor Ink(Qt::black);
  P.setPen(Ink);
  P.setBrush(Ink);
  auto Triangle = [&P](int X, int Dir) {
    // An arrow head 4 wide pointing left (-1) or right (+1), tip at X.
    const QPoint Tip(X, 8);
    // The back edge lies opposite to the direction. Triangle(5, -1) has its tip at (5, 8) and its
    // back at x = 5 - 4 * -1 = 9, so it points left.
    const QPoint Back1(X - 4 * Dir, 3);
    const QPoint Back2(X - 4 * Dir, 13);
    const QPoint Points[] = {Tip, Back1, Back2};
    P.drawPolygon(Points, 3);
  };
  switch (Kind) {
    case TGlyph::NewPage:
      P.setBrush(Qt::white);
      P.drawRect(3, 1, 9, 13);
      P.setPen(QPen(QColor(0, 128, 0), 2));
      P.drawLine(11, 9, 11, 15);
      P.drawLine(8, 12, 14, 12);
      break;
    case TGlyph::Disk:
      P.setBrush(QColor(0, 0, 128));
      P.drawRect(1, 1, 13, 13);
      P.setBrush(Qt::white);
      P.drawRect(4, 2, 7, 5);
      P.setBrush(QColor(192, 192, 192));
      P.drawRect(4, 10, 7, 4);
      break;
    case TGlyph::Cross:
      P.setPen(QPen(QColor(192, 0, 0), 2));
      P.drawLine(3, 3, 12, 12);
      P.drawLine(12, 3, 3, 12);
      break;
    case TGlyph::First:
      P.drawRect(3, 3, 1, 10);
      Triangle(5, -1);
      break;
    case TGlyph::Previous: Triangle(5, -1); break;
    case TGlyph::Next: Triangle(10, +1); break;
    case TGlyph::Last:
      Triangle(10, +1);
      P.drawRect(11, 3, 1, 10);
      break;
    case TGlyph::Plus:
      P.setPen(QPen(QColor(0, 128, 0), 2));
      P.drawLine(8, 3, 8, 13);
      P.drawLine(3, 8, 13, 8);
      break;
    case TGlyph::Minus:
      P.setPen(QPen(QColor(192, 0, 0), 2));
      P.drawLine(3, 8, 13, 8);
      break;
    case TGlyph::Play:
      P.setPen(QColor(0, 128, 0));
      {
        // The braces around this array end its scope before the next case label. C++ forbids a
        // jump past an initialised variable that is still in scope.
        const QPoint Points[] = {QPoint(4, 2), QPoint(12, 8), QPoint(4, 14)};
        P.drawPolygon(Points, 3);
      }
      break;
    case TGlyph::Stop:
      P.setPen(QColor(128, 0, 0));
      P.setBrush(QColor(128, 0, 0));
      P.drawRect(4, 4, 8, 8);
      break;
    case TGlyph::PointPath:
      P.setPen(QPen(Qt::blue, 1, Qt::DotLine));
      P.setBrush(Qt::NoBrush);
      // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so 0 to
      // 180 * 16 is the upper half of the ellipse.
      P.drawArc(2, 3, 12, 14, 0, 180 * 16);
      P.setPen(Qt::red);
      P.setBrush(Qt::red);
      P.drawRect(7, 2, 2, 2);
      break;
    case TGlyph::Lock:
      P.setBrush(Qt::NoBrush);
      // The upper half of an ellipse again, here the shackle; the two short lines join its ends to
      // the body drawn last.
      P.drawArc(5, 2, 6, 8, 0, 180 * 16);
      P.drawLine(5, 6, 5, 7);
      P.drawLine(10, 6, 10, 7);
      P.setBrush(QColor(192, 160, 0));
      P.drawRect(3, 7, 9, 7);
      break;
  }
  return QIcon(Pixmap);
}

// Left is the running x position of the bar and is moved past the new button, so the order of the
// calls is the order on screen. The button takes no focus, so a click on it leaves the keyboard
// where it was.
QToolButton* MakeSpeedButton(QWidget* Bar, int32_t& Left, const char* Hint) {
  auto* B = new QToolButton(Bar);
  B->setGeometry(Left, EditBarTop, SpeedButtonWidth, SpeedButtonHeight);
  B->setAutoRaise(true);
  B->setToolTip(QString::fromUtf8(Hint));
  B->setFocusPolicy(Qt::NoFocus);
  Left += SpeedButtonWidth;
  return B;
}

QToolButton* MakeGlyphButton(QWidget* Bar, int32_t& Left, const char* Hint, TGlyph Glyph) {
  QToolButton* B = MakeSpeedButton(Bar, Left, Hint);
  B->setIcon(MakeGlyph(Glyph));
  return B;
}

// The editor's scroll bars: the page size sets the slider's length, while a
// click in the trough moves by the large change, which Qt ties to the page.
constexpr int32_t ScrollLargeChange = 1;

// Qt emits actionTriggered after it has set the slider position for the page step but before the
// value follows, so value() is still the old one and the position can be replaced. With a page of
// 100 and a value of 40, a trough click first asks for 140; this turns it into 41, and 41 becomes
// the value. setSliderPosition keeps the result within the range.
void KeepLargeChange(QScrollBar* Bar) {
  QObject::connect(Bar, &QAbstractSlider::actionTriggered, Bar, [Bar](int Action) {
    if (Action == QAbstractSlider::SliderPageStepAdd) {
      Bar->setSliderPosition(Bar->value() + ScrollLargeChange);
    } else if (Action == QAbstractSlider::SliderPageStepSub) {
      Bar->setSliderPosition(Bar->value() - ScrollLargeChange);
    }
  });
}

void OpenAddress(const char* Address) {
  // Nothing is reported when no handler can open it.
  QDesktopServices::openUrl(QUrl(QString::fromUtf8(Address)));
}

void MarkKey(uint16_t Key, bool Pressed) {
  // Every entry of both tables: a code bound twice drives both bindings.
  for (int32_t I = 0; I < KeyTableSize; ++I) {
    if (Player1Keys[I].Key == Key) Player1Keys[I].Pressed = Pressed;
    if (Player2Keys[I].Key == Key) Player2Keys[I].Pressed = Pressed;
  }
}

}  // namespace

// The dialog is modal and runs its own event loop, so the idle timer goes on producing frames
// while it is open. The call returns once the user has closed it.
void ShowMessage(const std::string& Text) {
  if (MessageSink) {
    MessageSink(Text);
    return;
  }
  QMessageBox Box(QMessageBox::NoIcon, QStringLiteral("Zembrat"), QString::fromStdString(Text),
                  QMessageBox::Ok, QApplication::activeWindow());
  Box.exec();
}

void SetMessageSink(std::function<void(const std::string&)> Sink) { MessageSink = std::move(Sink); }

TPaintBox::TPaintBox(QWidget* Parent) : QWidget(Parent), FBitmap(ArenaWidth, ArenaHeight) {
  FBitmap.Image().fill(Qt::black);
  // Qt doesn't clear the widget before painting, so paintEvent has to cover it completely. It does
  // as long as the bitmap and the widget are both ArenaWidth by ArenaHeight.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Without tracking, Qt reports moves just while a button is held; with it, MouseMove also
  // follows a free cursor.
  setMouseTracking(true);
}

void TPaintBox::mousePressEvent(QMouseEvent* Event) {
  const QPoint P = Event->position().toPoint();
  emit MouseDown(P.x(), P.y());
}

void TPaintBox::mouseMoveEvent(QMouseEvent* Event) {
  const QPoint P = Event->position().toPoint();
  emit MouseMove(P.x(), P.y());
}

void TPaintBox::mouseReleaseEvent(QMouseEvent* Event) {
  const QPoint P = Event->position().toPoint();
  emit MouseUp(P.x(), P.y());
}

// Marks the next paint as the one caused by a flip. update() merely queues it, so several flips
// before the event loop gets there end in a single paint.
void TPaintBox::Flipped() {
  FFlipped = true;
  update();
}

void TPaintBox::paintEvent(QPaintEvent*) {
  // A flip's own repaint must not copy again: what the frame writes after its
  // flip (the countdown) reaches the screen with the next frame.
  if (!FFlipped) emit Paint();
  // Reset on each paint, so a later repaint that Qt starts by itself, for instance when the window
  // is uncovered, emits Paint again. The signal runs its handler at once, and the bitmap is up to
  // date by the time it is drawn below.
  FFlipped = false;
  QPainter P(this);
  P.drawImage(0, 0, FBitmap.Image());
}

TImage::TImage(QWidget* Parent) : QWidget(Parent), FPicture(std::make_unique<TBitmap>()) {}

// The previous bitmap is destroyed here, so a pointer to it or its canvas must not be used after
// this call. FormCreate fetches the background's pointers after BuildLayout has loaded the
// picture.
void TImage::LoadPicture(const QImage& Image) {
  FPicture = std::make_unique<TBitmap>(Image);
  update();
}

void TImage::paintEvent(QPaintEvent*) {
  QPainter P(this);
  P.drawImage(0, 0, FPicture->Image());
}

void TImage::mouseReleaseEvent(QMouseEvent* Event) {
  // A click counts on release, and just if the cursor is still over the widget. Qt keeps sending
  // the mouse to the pressed widget, so dragging off before letting go cancels the click.
  if (Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint())) {
    emit Click();
  }
}

TLinkLabel::TLinkLabel(QWidget* Parent) : QLabel(Parent) {}

void TLinkLabel::mouseReleaseEvent(QMouseEvent* Event) {
  if (Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint())) {
    emit Click();
  }
}

int32_t TScrollBarControl::Position() const { return FBar->value(); }

// The flags leave out the minimise and maximise buttons. The order of the calls matters:
// FormCreate uses widgets made by BuildLayout, and its timer can't fire before control returns to
// the event loop.
TForm1::TForm1(QWidget* Parent)
    : QMainWindow(Parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowCloseButtonHint) {
  BuildLayout();
  BuildMenu();
  // Installed on the application, so it sees events for the widgets of other windows as well;
  // eventFilter narrows them down to this window.
  qApp->installEventFilter(this);
  Guarded([this] { FormCreate(); });
}

// The filter goes first, so no key event reaches a half-destroyed window. The child widgets and
// the timer still exist during this body, since Qt deletes them in the base destructor, and
// FormDestroy can use them.
TForm1::~TForm1() {
  qApp->removeEventFilter(this);
  Guarded([this] { FormDestroy(); });
  // With a second window about, Form1 may name the other one, and that pointer must survive.
  if (Form1 == this) Form1 = nullptr;
}

void TForm1::BuildLayout() {
  setWindowTitle(QStringLiteral("Zembrat"));
  ClientArea = new QWidget(this);
  ClientArea->setFixedSize(ClientWidth, ClientHeight);
  QFont FormFont;
  FormFont.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")});
  FormFont.setPixelSize(FormFontHeight);
  ClientArea->setFont(FormFont);
  setCentralWidget(ClientArea);

  // Created in stacking order: the paint box lies over its frame, and the
  // editor's scroll bars over the paint box's edges.
  Bevel1 = new QFrame(ClientArea);
  Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
  Bevel1->setGeometry(Bevel1Place);

  FrontBuff = new TPaintBox(ClientArea);
  FrontBuff->setGeometry(FrontBuffPlace);
  connect(FrontBuff, &TPaintBox::Paint, this, [this] { Guarded([this] { FrontBuffPaint(); }); });
  connect(FrontBuff, &TPaintBox::MouseDown, this,
          [this](int32_t X, int32_t Y) { Guarded([=, this] { FrontBuffMouseDown(X, Y); }); });
  connect(FrontBuff, &TPaintBox::MouseMove, this,
          [this](int32_t X, int32_t Y) { Guarded([=, this] { FrontBuffMouseMove(X, Y); }); });
  connect(FrontBuff, &TPaintBox::MouseUp, this,
          [this](int32_t X, int32_t Y) { Guarded([=, this] { FrontBuffMouseUp(X, Y); }); });

  ResImg = new TImage(ClientArea);
  ResImg->LoadPicture(LoadEmbedded(BackgroundPicture, BackgroundPictureSize));
  // Stays hidden: the widget just holds the background picture, which FormCreate takes from it and
  // RestoreBackground copies into the back buffer.
  ResImg->hide();

  banner = new TImage(ClientArea);
  banner->LoadPicture(LoadEmbedded(BannerPicture, BannerPictureSize));
  banner->setGeometry(BannerPlace);
  banner->setCursor(Qt::PointingHandCursor);
  // The banner and the link below it share Button1Click. bannerClick, despite its name, belongs to
  // the Visit1 menu item.
  connect(banner, &TImage::Click, this, [this] { Guarded([this] { Button1Click(); }); });

  Label1 = new TLinkLabel(ClientArea);
  QFont LinkFont = FormFont;
  LinkFont.setUnderline(true);
  Label1->setFont(LinkFont);
  Label1->setText(QString::fromUtf8(LinkLabelCaption));
  Label1->move(Label1Place);
  // The size comes from the text and the font, so this has to follow both.
  Label1->adjustSize();
  Label1->setCursor(Qt::PointingHandCursor);
  connect(Label1, &TLinkLabel::Click, this, [this] { Guarded([this] { Button1Click(); }); });

  EditBar = new QWidget(ClientArea);
  EditBar->setGeometry(EditBarPlace);
  BuildEditBar();
  EditBar->hide();

  HorScrBar = new QScrollBar(Qt::Horizontal, ClientArea);
  HorScrBar->setGeometry(HorScrBarPlace);
  HorScrBar->setRange(0, 300);
  // Qt makes the slider page / (range + page) of the trough: 100 / (300 + 100), a quarter. The
  // vertical bar below gets 125 / (250 + 125), a third.
  HorScrBar->setPageStep(100);
  HorScrBar->setSingleStep(5);
  HorScrBar->setValue(0);
  HorScrBar->setFocusPolicy(Qt::NoFocus);
  KeepLargeChange(HorScrBar);
  HorScrBar->hide();

  VertScrBar = new QScrollBar(Qt::Vertical, ClientArea);
  VertScrBar->setGeometry(VertScrBarPlace);
  VertScrBar->setRange(0, 250);
  VertScrBar->setPageStep(125);
  VertScrBar->setSingleStep(5);
  // The vertical bar starts at its maximum, which is the bottom end, while the horizontal one
  // starts at its left end.
  VertScrBar->setValue(250);
  VertScrBar->setFocusPolicy(Qt::NoFocus);
  KeepLargeChange(VertScrBar);
  VertScrBar->hide();

  SmallRect = new QFrame(ClientArea);
  SmallRect->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  SmallRect->setGeometry(SmallRectPlace);
  SmallRect->hide();

  // The window itself takes every key in game mode.
  setFocusPolicy(Qt::StrongFocus);
  ClientArea->setFocusPolicy(Qt::NoFocus);
}

void TForm1::BuildMenu() {
  MainMenu1 = menuBar();
  auto* Style = new TMenuBarStyle;
  // setStyle doesn't take ownership of the style. Making it a child of the menu bar gets it
  // deleted together with the bar.
  Style->setParent(MainMenu1);
  MainMenu1->setStyle(Style);

  start = MainMenu1->addAction(QStringLiteral("New fight!"));
  start->setIcon(QIcon(QPixmap::fromImage(LoadEmbedded(StartGlyphPicture, StartGlyphPictureSize))));
  connect(start, &QAction::triggered, this, [this] { Guarded([this] { startClick(); }); });
  Options1 = MainMenu1->addAction(QStringLiteral("Options"));
  connect(Options1, &QAction::triggered, this, [this] { Guarded([this] { Options1Click(); }); });
  Visit1 = MainMenu1->addAction(QString::fromUtf8(VisitItemCaption));
  connect(Visit1, &QAction::triggered, this, [this] { Guarded([this] { bannerClick(); }); });
  EditItem = MainMenu1->addAction(QStringLiteral("Editor"));
  connect(EditItem, &QAction::triggered, this, [this] { Guarded([this] { EditItemClick(); }); });
  GameItem = MainMenu1->addAction(QStringLiteral("Game"));
  connect(GameItem, &QAction::triggered, this, [this] { Guarded([this] { GameItemClick(); }); });
  Exit1 = MainMenu1->addAction(QStringLiteral("Exit"));
  connect(Exit1, &QAction::triggered, this, [this] { Guarded([this] { Exit1Click(); }); });

  // The client area stays 623 by 348 below the menu bar, whatever its height.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  move(WindowLeft, WindowTop);
}

// Left runs through the function as the x position of the next control, so widening one moves
// those added after it. The bar starts with a 9-pixel gap, the first three buttons sit at 9, 32
// and 55, the phase list at 78, and the last button ends at 607, within the client width of 623.
void TForm1::BuildEditBar() {
  int32_t Left = 0;
  Panel1 = new QWidget(EditBar);
  Panel1->setGeometry(Left, 0, 9, EditBarPlace.height());
  Left += 9;
  NewPhase = MakeGlyphButton(EditBar, Left, "Create animation phase", TGlyph::NewPage);
  SavePhases = MakeGlyphButton(EditBar, Left, "Save animations", TGlyph::Disk);
  SpeedButton5 = MakeGlyphButton(EditBar, Left, "Delete phase from library", TGlyph::Cross);

  PhaseBox = new QComboBox(EditBar);
  // The field can be typed into as well as picked from. PhaseBoxChange ignores text that names no
  // phase in the library.
  PhaseBox->setEditable(true);
  // Typed names must not become items.
  PhaseBox->setInsertPolicy(QComboBox::NoInsert);
  PhaseBox->setToolTip(QStringLiteral("Chose an animation"));
  PhaseBox->setGeometry(Left, EditBarTop, 145, SpeedButtonHeight);
  Left += 145;

  SpeedButton1 = MakeGlyphButton(EditBar, Left, "First position", TGlyph::First);
  SpeedButton2 = MakeGlyphButton(EditBar, Left, "Previous position", TGlyph::Previous);
  PhasePos = new QLineEdit(EditBar);
  PhasePos->setReadOnly(true);
  PhasePos->setToolTip(QStringLiteral("Current position"));
  PhasePos->setGeometry(Left, EditBarTop, 27, SpeedButtonHeight);
  Left += 27;
  SpeedButton3 = MakeGlyphButton(EditBar, Left, "Next position", TGlyph::Next);
  SpeedButton4 = MakeGlyphButton(EditBar, Left, "Last position", TGlyph::Last);
  SpeedButton6 = MakeGlyphButton(EditBar, Left, "Insert position", TGlyph::Plus);
  SpeedButton7 = MakeGlyphButton(EditBar, Left, "Delete position", TGlyph::Minus);

  Panel2 = new QLabel(QStringLiteral("Time"), EditBar);
  Panel2->setAlignment(Qt::AlignCenter);
  Panel2->setGeometry(Left, EditBarTop, 29, SpeedButtonHeight);
  Left += 29;
  TimeCtrl = new TSpinEdit(EditBar);
  TimeCtrl->MinValue = MinPosTime;
  TimeCtrl->MaxValue = MaxPosTime;
  // The Change signal is connected at the end of this function, so setting the first value doesn't
  // run TimeCtrlChange.
  TimeCtrl->SetValue(MinPosTime);
  TimeCtrl->setToolTip(QStringLiteral("Time delay for curren pos"));
  TimeCtrl->setGeometry(Left, EditBarTop, 52, SpeedButtonHeight);
  Left += 52;

  AnimateBtn = MakeGlyphButton(EditBar, Left, "Play animation", TGlyph::Play);
  StopBtn = MakeGlyphButton(EditBar, Left, "Stop animation", TGlyph::Stop);
  // The exclusive group makes Play and Stop release each other, so one of the two is down at a
  // time.
  PlayGroup = new QButtonGroup(EditBar);
  PlayGroup->setExclusive(true);
  for (QToolButton* B : {AnimateBtn, StopBtn}) {
    B->setCheckable(true);
    PlayGroup->addButton(B);
  }
  StopBtn->setChecked(true);

  TraectoryBtn = MakeSpeedButton(EditBar, Left, "Show traectory");
  TraectoryBtn->setText(QStringLiteral("Tr"));
  QFont Bold = TraectoryBtn->font();
  Bold.setBold(true);
  TraectoryBtn->setFont(Bold);
  MarkersBtn = MakeSpeedButton(EditBar, Left, "Edit control points");
  MarkersBtn->setText(QStringLiteral("E"));
  QFont Marker;
  Marker.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
  Marker.setPixelSize(16);
  Marker.setBold(true);
  MarkersBtn->setFont(Marker);
  QPalette Yellow = MarkersBtn->palette();
  Yellow.setColor(QPalette::ButtonText, Qt::yellow);
  MarkersBtn->setPalette(Yellow);
  PointTrBtn = MakeGlyphButton(EditBar, Left, "Show point traectory", TGlyph::PointPath);
  LockButton = MakeGlyphButton(EditBar, Left, "Lock child knots to parent when moving", TGlyph::Lock);
  for (QToolButton* B : {TraectoryBtn, MarkersBtn, PointTrBtn, LockButton}) B->setCheckable(true);
  // setChecked doesn't emit clicked, so the handlers don't run for these first states. They have
  // to agree by hand with ShowTrajectory, EditKnots and ShowKnotPath, which FormCreate sets to
  // true.
  TraectoryBtn->setChecked(true);
  MarkersBtn->setChecked(true);
  PointTrBtn->setChecked(true);

  // Connects a button to a member function, wrapped in Guarded like the other handlers. The
  // checked state that clicked carries is dropped; the toggle handlers ask their button instead.
  auto On = [this](QToolButton* B, void (TForm1::*Handler)()) {
    connect(B, &QToolButton::clicked, this, [this, Handler] { Guarded([this, Handler] { (this->*Handler)(); }); });
  };
  On(NewPhase, &TForm1::NewPhaseClick);
  On(SavePhases, &TForm1::SavePhasesClick);
  On(SpeedButton5, &TForm1::SpeedButton5Click);
  On(SpeedButton1, &TForm1::SpeedButton1Click);
  On(SpeedButton2, &TForm1::SpeedButton2Click);
  On(SpeedButton3, &TForm1::SpeedButton3Click);
  On(SpeedButton4, &TForm1::SpeedButton4Click);
  On(SpeedButton6, &TForm1::SpeedButton6Click);
  On(SpeedButton7, &TForm1::SpeedButton7Click);
  On(AnimateBtn, &TForm1::AnimateBtnClick);
  On(StopBtn, &TForm1::StopBtnClick);
  On(TraectoryBtn, &TForm1::TraectoryBtnClick);
  On(MarkersBtn, &TForm1::MarkersBtnClick);
  On(PointTrBtn, &TForm1::PointTrBtnClick);
  On(LockButton, &TForm1::LockButtonClick);
  // A pick runs it even when it names the phase already shown; typing runs
  // it on every change of the text.
  connect(PhaseBox, &QComboBox::textActivated, this, [this] { Guarded([this] { PhaseBoxChange(); }); });
  // Picking a different phase fires both signals, so PhaseBoxChange has to bear running twice in a
  // row for the same name.
  connect(PhaseBox, &QComboBox::currentTextChanged, this,
          [this] { Guarded([this] { PhaseBoxChange(); }); });
  connect(TimeCtrl, &TSpinEdit::Change, this, [this] { Guarded([this] { TimeCtrlChange(); }); });
}

void TForm1::FormCreate() {
  // winId creates the native window if there is none yet, so the handle is there before InitSound
  // runs.
  SoundWindow = reinterpret_cast<void*>(winId());
  // Caught here and not left to Guarded, because an exception leaving this function would skip the
  // rest of the set-up: canvases, figures and timer.
  try {
    InitSound();
  } catch (const std::exception& E) {
    // Nothing later depends on sound: the game runs silently.
    std::fprintf(stderr, "Zembrat: no sound: %s\n", E.what());
  }
  BackBitmap = std::make_unique<TBitmap>();
  BackBitmap->SetSize(ArenaWidth, ArenaHeight);
  FrontCanvas = FrontBuff->Canvas();
  BackCanvas = BackBitmap->Canvas();
  ArenaBox = FrontBuff;
  ResBitmap = ResImg->Picture();
  BackgroundCanvas = ResBitmap->Canvas();
  // Needs BackCanvas and ResBitmap from the lines above. The back buffer has to hold the
  // background before the first frame, because GameFrame doesn't repaint the whole arena.
  RestoreBackground();
  EditMode = 0;
  GameState = gsNoFight;
  Paused = false;
  ShowTrajectory = true;
  EditKnots = true;
  ShowKnotPath = true;
  // The unique pointers own the two adapters; HorzBar and VertBar are plain pointers to them and
  // are cleared in FormDestroy.
  HorzBarControl = std::make_unique<TScrollBarControl>(HorScrBar);
  VertBarControl = std::make_unique<TScrollBarControl>(VertScrBar);
  HorzBar = HorzBarControl.get();
  VertBar = VertBarControl.get();
  DropletList = new TDropletList;
  // The layout was built in editor positions, but the program starts in game mode, so both widgets
  // go up once here. From then on each change of mode moves them by the same distance.
  Bevel1->move(Bevel1->x(), Bevel1->y() - EditBarShift);
  FrontBuff->move(FrontBuff->x(), FrontBuff->y() - EditBarShift);
  // The library comes before the figures, which take their first phase from
  // it. It is never freed; a second window (in tests) starts a fresh one.
  delete PhaseLib;
  PhaseLib = new TPhaseLib;
  // startClick sets the same positions and facings again for each fight, so a change to them
  // belongs in both places.
  Fighter1 = new TFighter(1, Fighter1StartX, GroundY, -1);
  Fighter2 = new TFighter(2, Fighter2StartX, GroundY, +1);
  CurrentTick = GetTickCount();
  IdleTimer = new QTimer(this);
  // With an interval of 0 the timer fires whenever the event loop has nothing else to handle, so
  // the frame rate is as high as the machine allows.
  IdleTimer->setInterval(0);
  connect(IdleTimer, &QTimer::timeout, this, [this] { Guarded([this] { AppIdle(); }); });
  // Started last, since the first frame uses the figures, the droplet list and both canvases
  // without further tests.
  IdleTimer->start();
}

void TForm1::FormDestroy() {
  // The timer stops before anything a frame uses is deleted. FormCreate makes it near its end,
  // hence the null test.
  if (IdleTimer != nullptr) IdleTimer->stop();
  delete Fighter1;
  Fighter1 = nullptr;
  delete Fighter2;
  Fighter2 = nullptr;
  // Null canvases are the signal AppIdle and FrontBuffPaint look for: a paint that still arrives
  // during shutdown then copies nothing.
  FrontCanvas = nullptr;
  BackCanvas = nullptr;
  BackBitmap.reset();
  DoneSound();
  delete DropletList;
  DropletList = nullptr;
  // These point into the window, which is going away.
  BackgroundCanvas = nullptr;
  ArenaBox = nullptr;
  HorzBar = nullptr;
  VertBar = nullptr;
}

// Closing the options dialog activates the window again, and that is how a colour chosen there
// reaches the figures. The test covers an activation that comes before the dialog or the figures
// exist, or after the figures are gone.
void TForm1::FormActivate() {
  if (Form3 == nullptr || Fighter1 == nullptr || Fighter2 == nullptr) return;
  Fighter1->Color = Form3->p1_color->BrushColor();
  Fighter2->Color = Form3->p2_color->BrushColor();
}

// One frame, run whenever the event queue is empty.
void TForm1::AppIdle() {
  if (FrontCanvas == nullptr || BackCanvas == nullptr) return;
  // Refreshed ahead of the pause test, so the tick keeps up with the clock while the options
  // dialog is open.
  CurrentTick = GetTickCount();
  if (Paused) return;
  if (EditMode == 1) {
    EditorFrame();
    return;
  }
  GameFrame();
}

void TForm1::GameFrame() {
  // A health that fell to 0 in the last frame ends the fight now, so both
  // figures finished that frame still fighting.
  if (GameState == gsFighting && (Fighter1->Health == 0 || Fighter2->Health == 0)) {
    GameState = gsDecided;
  }
  // startClick disables the menu item for the length of a fight. It comes back in the first frame
  // that finds the state at gsNoFight again.
  if (GameState == gsNoFight && !start->isEnabled()) start->setEnabled(true);
  // The three passes must stay apart. Erasing restores what last frame's figures covered, so an
  // erase after a draw could wipe part of a new figure. The second fighter is drawn over the
  // first, and the droplets over both.
  Fighter1->Erase();
  Fighter2->Erase();
  DropletList->Erase();
  Fighter1->Update();
  Fighter2->Update();
  DropletList->Update();
  Fighter1->Draw();
  Fighter2->Draw();
  DropletList->Draw();
  FlipBuffers();
  if (GameState == gsCountdown) CountdownStep();
}

// After the flip: what it writes reaches the screen with the next frame.
void TForm1::CountdownStep() {
  // A fresh reading, not CurrentTick; unsigned, so it survives the wrap.
  const uint32_t Diff = GetTickCount() - StartTick;
  TCanvas* C = BackCanvas;
  // The brush is left clear by the players' labels: no box behind the text.
  C->Font.Color = clRed;
  C->Font.Height = CountdownFontHeight;
  C->Font.Name = "Arial";
  C->Font.Bold = true;
  // CountdownStage lets each text be drawn once, not in every frame. A call within the same
  // millisecond as the start, with Diff 0, draws nothing yet.
  if (Diff > 0 && Diff < GoTime && CountdownStage == 0) {
    RestoreRect(CountdownRect);
    // Half the width is taken off the centre: a text 90 pixels wide starts at 300 - 45 = 255.
    C->TextOut(CountdownCentreX - C->TextWidth("Ready") / 2, CountdownRect.Top, "Ready");
    CountdownStage = 1;
  }
  // "GO!!!" follows just after "Ready". If the first frame comes as late as 2100 ms, the stage is
  // still 0 and neither text appears.
  if (Diff >= GoTime && Diff < FightTime && CountdownStage == 1) {
    RestoreRect(CountdownRect);
    C->TextOut(CountdownCentreX - C->TextWidth("GO!!!") / 2, CountdownRect.Top, "GO!!!");
    CountdownStage = 2;
  }
  // Independent of the stage, so the fight starts even when slow frames skipped a text. The last
  // text is wiped from the back buffer here and leaves the screen with the next flip.
  if (Diff >= FightTime) {
    RestoreRect(CountdownRect);
    GameState = gsFighting;
  }
}

// Unlike GameFrame, this repaints the whole arena in white each time, so nothing has to be erased
// piece by piece.
void TForm1::EditorFrame() {
  ClearBackBuffer();
  // Editor mode without its figure (only when set from outside) shows white.
  if (EditFighter == nullptr) {
    FlipBuffers();
    return;
  }
  // The pose moves on before the readouts are compared, so the position shown belongs to the pose
  // drawn in this frame.
  if (Playing) EditFighter->StepPose();
  // The text in the box serves as the record of the last index shown. Comparing it first leaves
  // the controls alone in frames where the position hasn't changed.
  if (PhasePos->text().toStdString() != IntToStr(EditFighter->PosIndex)) RefreshReadouts();
  if (ShowTrajectory) {
    EditFighter->DrawTrajectory();
  } else {
    EditFighter->Draw();
  }
  // Markers belong to a standing figure; while the animation plays, neither they nor the hovered
  // knot's path are drawn.
  if (!Playing && EditKnots) {
    DrawMarkers();
    if (ShowKnotPath) {
      // -1 means no knot under the cursor. The value is renewed here in the frames that show knot
      // paths.
      HoveredKnot = KnotUnderCursor();
      if (HoveredKnot != -1) DrawHoveredKnotPath();
    }
  }
  FlipBuffers();
}

// Needs an existing EditFighter whose PosIndex lies within the phase's positions, since the index
// isn't checked.
void TForm1::RefreshReadouts() {
  PhasePos->setText(QString::fromStdString(IntToStr(EditFighter->PosIndex)));
  TimeCtrl->SetValue(EditFighter->Phase->Positions[static_cast<size_t>(EditFighter->PosIndex)].Time);
  SyncMarkers();
}

void TForm1::EditItemClick() {
  // A second call while already in the editor would shift the arena down another 20 pixels and
  // create the figure again.
  if (EditMode == 1) return;
  EditMode = 1;
  EditBar->show();
  {
    // Filling the list is no choice of a phase.
    const QSignalBlocker Blocker(PhaseBox);
    PhaseBox->clear();
    for (int32_t I = 0; I < PhaseLib->Count(); ++I) {
      PhaseBox->addItem(QString::fromStdString(PhaseLib->Items(I)->Name));
    }
    PhaseBox->setCurrentIndex(0);
  }
  PhasePos->setText(QStringLiteral("0"));
  CreateEditFighter();
  // Must follow CreateEditFighter, as the time is read from the new figure's phase.
  TimeCtrl->SetValue(EditFighter->Phase->Positions[static_cast<size_t>(EditFighter->PosIndex)].Time);
  banner->hide();
  HorScrBar->show();
  VertScrBar->show();
  SmallRect->show();
  Bevel1->move(Bevel1->x(), Bevel1->y() + EditBarShift);
  FrontBuff->move(FrontBuff->x(), FrontBuff->y() + EditBarShift);
}

void TForm1::GameItemClick() {
  // The counterpart of the test in EditItemClick: without it, choosing Game in game mode would
  // push the arena up another 20 pixels.
  if (EditMode == 0) return;
  EditMode = 0;
  EditBar->hide();
  FreeEditFighter();
  banner->show();
  HorScrBar->hide();
  VertScrBar->hide();
  SmallRect->hide();
  // The editor left the back buffer white. GameFrame restores just what its figures cover, so the
  // background has to be put back in full here.
  RestoreBackground();
  Bevel1->move(Bevel1->x(), Bevel1->y() - EditBarShift);
  FrontBuff->move(FrontBuff->x(), FrontBuff->y() - EditBarShift);
  // The game's keys go to the window again, not to a tool-bar control.
  setFocus();
}

void TForm1::PhaseBoxChange() {
  const std::string Name = PhaseBox->currentText().toStdString();
  // Runs for each typed letter as well, so an unfinished name is the usual case: the old phase
  // stays until the text matches a name in the library.
  if (EditFighter == nullptr || !PhaseLib->Exists(Name)) return;
  EditFighter->SetPhase(Name);
  EditFighter->SetOrigin(EditFigureX, EditFigureY);
  PhasePos->setText(QStringLiteral("0"));
  TimeCtrl->SetValue(EditFighter->Phase->Positions[0].Time);
  SyncMarkers();
}

// Works on EditFighter directly. The figure exists from EditItemClick to GameItemClick, the span
// in which the tool bar is shown.
void TForm1::SpeedButton1Click() {
  EditFighter->SetPos(0);
  PhasePos->setText(QStringLiteral("0"));
  TimeCtrl->SetValue(EditFighter->Phase->Positions[0].Time);
  SyncMarkers();
}

void TForm1::SpeedButton2Click() {
  EditFighter->PrevPos();
  RefreshReadouts();
}

void TForm1::SpeedButton3Click() {
  EditFighter->NextPos();
  RefreshReadouts();
}

void TForm1::SpeedButton4Click() {
  // Positions count from 0: a phase with 10 of them ends at index 9.
  EditFighter->SetPos(EditFighter->Phase->Number - 1);
  RefreshReadouts();
}

void TForm1::TimeCtrlChange() {
  // Any failure leaves the control and the library as they are.
  try {
    if (EditFighter == nullptr || EditFighter->Phase == nullptr) return;
    const int32_t T = TimeCtrl->Value();
    // at() throws for an index outside the phase, which jumps to the catch before either time has
    // been written. The value goes both into the library and into the figure's current pose.
    EditFighter->Phase->Positions.at(static_cast<size_t>(EditFighter->PosIndex)).Time = T;
    EditFighter->Pos.Time = T;
  } catch (...) {
  }
}

// The button handlers from here to LockButtonClick just set flags; the Play and display flags take
// effect in the next EditorFrame.
void TForm1::AnimateBtnClick() { Playing = true; }

void TForm1::StopBtnClick() { Playing = false; }

// Qt toggles a checkable button before it emits clicked, so isChecked already gives the new state.
void TForm1::TraectoryBtnClick() { ShowTrajectory = TraectoryBtn->isChecked(); }

void TForm1::MarkersBtnClick() { EditKnots = MarkersBtn->isChecked(); }

void TForm1::PointTrBtnClick() { ShowKnotPath = PointTrBtn->isChecked(); }

void TForm1::LockButtonClick() { LockChildren = LockButton->isChecked(); }

void TForm1::SavePhasesClick() { PhaseLib->Save(); }

void TForm1::SpeedButton5Click() { ShowMessage(NotWorkingYet); }

void TForm1::SpeedButton6Click() { ShowMessage(NotWorkingYet); }

void TForm1::SpeedButton7Click() { ShowMessage(NotWorkingYet); }

void TForm1::NewPhaseClick() {
  if (Form2 == nullptr || EditFighter == nullptr) return;
  // The fields are filled in again on each opening, so values from an earlier use of the dialog
  // don't linger.
  Form2->Name->setText(QStringLiteral("Unknown"));
  Form2->NumPos->SetValue(NewPhaseCount);
  Form2->PosTime->SetValue(NewPhaseTime);
  // Leaving the dialog any other way than by accepting it changes neither the library nor the
  // list.
  if (Form2->exec() != QDialog::Accepted) return;
  const std::string Name = Form2->PhaseName();
  const int32_t Count = Form2->NumPos->Value();
  const int32_t Time = Form2->PosTime->Value();
  // The phase must be in the library before SetPhase below asks for it by name.
  PhaseLib->AddPhase(Name, Count, Time);
  {
    // Selecting the new item is no choice of a phase.
    const QSignalBlocker Blocker(PhaseBox);
    PhaseBox->addItem(QString::fromStdString(Name));
    // addItem appends, so the new name is the last item, at count() - 1.
    PhaseBox->setCurrentIndex(PhaseBox->count() - 1);
  }
  EditFighter->SetPhase(Name);
  // A new phase starts its figure further to the left, at x 100, than a phase picked from the
  // list, which is placed at x 300.
  EditFighter->SetOrigin(NewPhaseFigureX, NewPhaseFigureY);
  PhasePos->setText(QStringLiteral("0"));
  TimeCtrl->SetValue(EditFighter->Phase->Positions[0].Time);
  SyncMarkers();
}

// Presses and releases are passed on without their position; of the three mouse handlers, just the
// move handler hands coordinates to the editor.
void TForm1::FrontBuffMouseDown(int32_t, int32_t) { EditorMouseDown(); }

void TForm1::FrontBuffMouseMove(int32_t X, int32_t Y) { EditorMouseMove(X, Y); }

void TForm1::FrontBuffMouseUp(int32_t, int32_t) { EditorMouseUp(); }

void TForm1::CopyBackToFront() {
  BitBlt(FrontCanvas, 0, 0, ArenaWidth, ArenaHeight, BackCanvas, 0, 0);
}

// The copy comes first: Flipped schedules a paint that shows the paint box's bitmap and skips its
// own copy.
void TForm1::FlipBuffers() {
  CopyBackToFront();
  FrontBuff->Flipped();
}

void TForm1::FrontBuffPaint() {
  // Already inside the paint: copying is all it takes.
  if (FrontCanvas != nullptr && BackCanvas != nullptr) CopyBackToFront();
}

void TForm1::RestoreBackground() {
  BitBlt(BackCanvas, 0, 0, ArenaWidth, ArenaHeight, ResBitmap->Canvas(), 0, 0);
}

void TForm1::ClearBackBuffer() {
  // In game mode this does nothing, so the background picture can't be wiped by accident. The
  // solid white brush stays selected on the back canvas afterwards.
  if (EditMode != 1) return;
  BackCanvas->Brush.Style = bsSolid;
  BackCanvas->Brush.Color = clWhite;
  BackCanvas->Pen.Width = 1;
  BackCanvas->FillRect(Rect(0, 0, ArenaWidth, ArenaHeight));
}

void TForm1::startClick() {
  RestoreBackground();
  // Key latches, the computer player's timers and the step tick carry over.
  Fighter1->Health = FullHealth;
  Fighter1->SetOrigin(Fighter1StartX, GroundY);
  Fighter1->Facing = -1;
  Fighter1->SetState(BasicPos);
  Fighter1->SetPhase("BasicPos");
  Fighter2->Health = FullHealth;
  Fighter2->SetOrigin(Fighter2StartX, GroundY);
  Fighter2->Facing = +1;
  Fighter2->SetState(BasicPos);
  Fighter2->SetPhase("BasicPos");
  // Empty when the sound couldn't be loaded; the fight then starts silently.
  if (StartSound) StartSound->Play(0, 0, 0);
  GameState = gsCountdown;
  // CountdownStep subtracts this from a later reading without sign, so a wrap does no harm:
  // started at 4294967000 and read at 200, the difference is 296 + 200 = 496 ms.
  StartTick = GetTickCount();
  // Stays disabled through countdown and fight, so the item can't restart a fight halfway.
  start->setEnabled(false);
  CountdownStage = 0;
}

// In the editor, keys belong to the controls, such as the phase name being typed, and leave the
// players' tables untouched.
void TForm1::FormKeyDown(uint16_t Key) {
  if (EditMode == 1) return;
  MarkKey(Key, true);
}

void TForm1::FormKeyUp(uint16_t Key) {
  if (EditMode == 1) return;
  MarkKey(Key, false);
}

void TForm1::Options1Click() {
  // exec runs its own event loop, in which the idle timer still fires; the flag makes AppIdle
  // return before it draws a frame. The countdown goes by the clock, though, and isn't held up.
  Paused = true;
  if (Form3 != nullptr) Form3->exec();
  Paused = false;
}

void TForm1::bannerClick() { OpenAddress(ProductPageAddress); }

void TForm1::Button1Click() { OpenAddress(BannerPageAddress); }

void TForm1::Exit1Click() { close(); }

bool TForm1::event(QEvent* Event) {
  // The colours are taken over first, then the event gets its normal handling in the base class.
  if (Event->type() == QEvent::WindowActivate) Guarded([this] { FormActivate(); });
  return QMainWindow::event(Event);
}

bool TForm1::eventFilter(QObject* Watched, QEvent* Event) {
  // The Alt key goes to the key handlers and no further, so nothing (the menu
  // bar, a style's mnemonics) treats it as a menu key.
  const QEvent::Type Type = Event->type();
  if (Type != QEvent::KeyPress && Type != QEvent::KeyRelease) return false;
  auto* Key = static_cast<QKeyEvent*>(Event);
  // Qt also sends key events to the native window object, which is no widget: the cast gives null
  // and the event passes. It is caught when it arrives at the focused widget.
  auto* Target = qobject_cast<QWidget*>(Watched);
  // Dialogs have a window() of their own, so Alt keeps its usual meaning there.
  if (Key->key() != Qt::Key_Alt || Target == nullptr || Target->window() != this) return false;
  if (Type == QEvent::KeyPress) {
    // Called directly, so Alt works as a game key even when a child widget holds the focus. The
    // true returned below ends the delivery, and the key isn't handled a second time.
    keyPressEvent(Key);
  } else {
    keyReleaseEvent(Key);
  }
  return true;
}

void TForm1::keyPressEvent(QKeyEvent* Event) {
  // No key event carries code 0, so unbound entries (Key 0) never match.
  const uint16_t Key = VirtualKeyCode(Event);
  const quint32 Scan = Event->nativeScanCode();
  // Remembers which code the physical key was pressed with, so the release clears the same one.
  // Scan code 0 means the platform gave none, and codes beyond the table aren't recorded.
  if (Key != 0 && Scan > 0 && Scan < std::size(DownCodes)) DownCodes[Scan] = Key;
  if (Key != 0) Guarded([this, Key] { FormKeyDown(Key); });
  QMainWindow::keyPressEvent(Event);
}

void TForm1::keyReleaseEvent(QKeyEvent* Event) {
  // X11 sends a release before every repeated press; the key is still held.
  if (!Event->isAutoRepeat()) {
    uint16_t Key = VirtualKeyCode(Event);
    const quint32 Scan = Event->nativeScanCode();
    if (Scan > 0 && Scan < std::size(DownCodes) && DownCodes[Scan] != 0) {
      // The recorded code wins over the event's own. If a key went down as 65 and the keyboard
      // layout changes while it is held, the release may report 81; clearing 81 would leave 65
      // pressed. Without a record, the event's own code is used.
      Key = DownCodes[Scan];
      DownCodes[Scan] = 0;
    }
    if (Key != 0) Guarded([this, Key] { FormKeyUp(Key); });
  }
  QMainWindow::keyReleaseEvent(Event);
}

bool TForm1::focusNextPrevChild(bool Next) {
  // Tab is a game key: in game mode nothing on the window takes the focus.
  if (EditMode == 0) return false;
  // In the editor, Tab moves between the tool bar's fields as usual. When false is returned above,
  // Qt hands Tab on to keyPressEvent, which marks it like other keys.
  return QMainWindow::focusNextPrevChild(Next);
}
