#include "shell/main.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QPixmap>
#include <QTimer>
#include <cstdio>
#include <iterator>

#include "editor/editor.h"
#include "effects/blood.h"
#include "effects/sound.h"
#include "fighter/fighter.h"
#include "pictures/pictures.h"
#include "platform/form_font.h"
#include "platform/guard.h"
#include "platform/key_repeat.h"
#include "platform/modal.h"
#include "platform/menu_bar_style.h"
#include "platform/tick.h"
#include "platform/web.h"
#include "shared/common.h"
#include "shared/phases.h"
#include "platform/keymap.h"
#include "shell/options.h"
#include "shell/settings.h"

TForm1* Form1 = nullptr;

namespace {

constexpr int32_t ClientWidth = 623;
constexpr int32_t ClientHeight = 348;
constexpr int32_t WindowLeft = 157;
constexpr int32_t WindowTop = 105;
const QRect Bevel1Place(8, 28, 609, 258);
const QRect FrontBuffPlace(12, 32, ArenaWidth, ArenaHeight);
const QRect BannerPlace(80, 272, 468, 60);
const QPoint Label1Place(260, 332);

// Qt works out the picture format from the data itself. Data it can't decode gives a null image
// and no exception.
QImage LoadEmbedded(const uint8_t* Data, uint32_t Size) {
  return QImage::fromData(Data, static_cast<int>(Size));
}

void MarkKey(uint16_t Key, bool Pressed) {
  // Every entry of both tables: a code bound twice drives both bindings.
  for (int32_t I = 0; I < KeyTableSize; ++I) {
    if (Player1Keys[I].Key == Key) Player1Keys[I].Pressed = Pressed;
    if (Player2Keys[I].Key == Key) Player2Keys[I].Pressed = Pressed;
  }
}

}  // namespace

TForm1::TForm1(QWidget* Parent)
    : QMainWindow(Parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowCloseButtonHint) {
  BuildLayout();
  BuildMenu();
  qApp->installEventFilter(this);
  // A held key stays pressed from its press to its real release.
  AskForDetectableAutoRepeat();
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
  ClientArea->setFont(FormFont());
  setCentralWidget(ClientArea);

  // Created in stacking order: the paint box lies over its frame, and the
  // editor's scroll bars over the paint box's edges.
  Bevel1 = new QFrame(ClientArea);
  Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
  Bevel1->setGeometry(Bevel1Place);

  FrontBuff = new TPaintBox(ClientArea, ArenaWidth, ArenaHeight);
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
  ResImg->hide();

  banner = new TImage(ClientArea);
  banner->LoadPicture(LoadEmbedded(BannerPicture, BannerPictureSize));
  banner->setGeometry(BannerPlace);
  banner->setCursor(Qt::PointingHandCursor);
  connect(banner, &TImage::Click, this, [this] { Guarded([this] { Button1Click(); }); });

  Label1 = new TLinkLabel(ClientArea);
  QFont LinkFont = FormFont();
  LinkFont.setUnderline(true);
  Label1->setFont(LinkFont);
  Label1->setText(QString::fromUtf8(LinkLabelCaption));
  Label1->move(Label1Place);
  Label1->adjustSize();
  Label1->setCursor(Qt::PointingHandCursor);
  connect(Label1, &TLinkLabel::Click, this, [this] { Guarded([this] { Button1Click(); }); });

  BuildEditorControls();

  // The window itself takes every key in game mode, yet no click: a click on
  // a control that takes no focus (the arena, a speed button, a scroll bar)
  // would otherwise hand the focus to the window, and the time control would
  // clamp a typed value. Activation and leaving editor mode give it the focus.
  setFocusPolicy(Qt::TabFocus);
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
  // The window's own part of the frame. The loop's first step only ends a
  // fight, never finds one over, so the item may come back before it.
  if (GameState == gsNoFight && !start->isEnabled()) start->setEnabled(true);
  GameLoop.Frame();
}

void TForm1::CopyBackToFront() {
  BitBlt(FrontCanvas, 0, 0, ArenaWidth, ArenaHeight, BackCanvas, 0, 0);
}

// Only what changed since the last flip is copied and shown; whatever
// changes the whole picture (start-up, "New fight!", leaving editor mode,
// every editor frame) changes it all, so that flip copies all of it.
void TForm1::FlipBuffers() {
  TChangedRects Copied;
  CopyChanges(FrontCanvas, BackCanvas, Copied);
  FrontBuff->Flipped(Copied);
}

void TForm1::FrontBuffPaint() {
  // Already inside the paint: copying is all it takes. What changed since the
  // last flip stays noted, so the next flip still shows it wherever this
  // paint did not reach.
  if (FrontCanvas != nullptr && BackCanvas != nullptr) CopyBackToFront();
}

// BackgroundCanvas is ResBitmap's canvas.
void TForm1::RestoreBackground() { TGameLoop::RestoreBackground(); }

void TForm1::startClick() {
  GameLoop.NewFight();
  start->setEnabled(false);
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
  Paused = true;
  // No frame runs while paused, so the loop need not spin through the dialog;
  // the first frame after it samples the tick afresh as always.
  const bool Looping = IdleTimer != nullptr && IdleTimer->isActive();
  if (Looping) IdleTimer->stop();
  if (Form3 != nullptr) ExecModal(*Form3);
  if (Looping) IdleTimer->start();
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
  // Where the window system still sends a release before every repeated
  // press, the key is still held.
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
