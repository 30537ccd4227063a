#pragma once
// The main window: the arena, the banner with its link, the menu, the keyboard
// routing and the idle-time main loop that runs the fights.
#include <QLabel>
#include <QMainWindow>
#include <QWidget>
#include <cstdint>
#include <memory>

#include "platform/canvas.h"
#include "platform/controls.h"

class QAction;
class QFrame;
class QMenuBar;
class QScrollBar;
class QTimer;

// The paint box: the screen shows its own bitmap, which FlipBuffers fills.
class TPaintBox : public QWidget {
  Q_OBJECT
 public:
  explicit TPaintBox(QWidget* Parent);
  TCanvas* Canvas() { return FBitmap.Canvas(); }
  const QImage& Image() const { return FBitmap.Image(); }
  // The bitmap was just filled: show it as it is.
  void Flipped();

 signals:
  // A repaint the window system asked for, before the bitmap goes to the
  // screen, so the handler can refresh it.
  void Paint();

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  TBitmap FBitmap;
  bool FFlipped = false;
};

// A picture control: shows its bitmap and reports clicks.
class TImage : public QWidget {
  Q_OBJECT
 public:
  explicit TImage(QWidget* Parent);
  void LoadPicture(const QImage& Image);
  TBitmap* Picture() { return FPicture.get(); }

 signals:
  void Click();

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

 private:
  std::unique_ptr<TBitmap> FPicture;
};

// A label that reports clicks, for the link under the banner.
class TLinkLabel : public QLabel {
  Q_OBJECT
 public:
  explicit TLinkLabel(QWidget* Parent);

 signals:
  void Click();

 protected:
  void mouseReleaseEvent(QMouseEvent* Event) override;
};

// What the game reads of one of the window's scroll bars.
class TScrollBarControl : public TScrollBar {
 public:
  explicit TScrollBarControl(QScrollBar* Bar) : FBar(Bar) {}
  int32_t Position() const override;

 private:
  QScrollBar* FBar;
};

class TForm1 : public QMainWindow {
  Q_OBJECT
 public:
  explicit TForm1(QWidget* Parent = nullptr);  // runs FormCreate
  ~TForm1() override;                          // runs FormDestroy

  // Game side.
  QWidget* ClientArea = nullptr;
  QFrame* Bevel1 = nullptr;
  TPaintBox* FrontBuff = nullptr;
  TImage* ResImg = nullptr;
  TImage* banner = nullptr;
  TLinkLabel* Label1 = nullptr;
  // Editor side, hidden in game mode.
  QWidget* EditBar = nullptr;
  QScrollBar* HorScrBar = nullptr;
  QScrollBar* VertScrBar = nullptr;
  QFrame* SmallRect = nullptr;
  // The menu: commands on the menu bar itself.
  QMenuBar* MainMenu1 = nullptr;
  QAction* start = nullptr;
  QAction* Options1 = nullptr;
  QAction* Visit1 = nullptr;
  QAction* Exit1 = nullptr;
  // The main loop: a zero-interval timer fires whenever the event queue is
  // empty, in nested loops of modal dialogs too.
  QTimer* IdleTimer = nullptr;

  void FormCreate();
  void FormDestroy();
  void FormActivate();
  void AppIdle();
  void FrontBuffPaint();
  void startClick();
  void ClearBackBuffer();
  void RestoreBackground();
  void FlipBuffers();

  void FormKeyDown(uint16_t Key);
  void FormKeyUp(uint16_t Key);
  void Options1Click();
  void bannerClick();
  void Button1Click();
  void Exit1Click();

 protected:
  bool event(QEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void keyReleaseEvent(QKeyEvent* Event) override;
  bool focusNextPrevChild(bool Next) override;

 private:
  void BuildLayout();
  void BuildMenu();
  void GameFrame();
  void CountdownStep();
  void EditorFrame();
  void CopyBackToFront();

  std::unique_ptr<TBitmap> BackBitmap;
  TBitmap* ResBitmap = nullptr;
  uint32_t StartTick = 0;
  int32_t CountdownStage = 0;
  std::unique_ptr<TScrollBarControl> HorzBarControl;
  std::unique_ptr<TScrollBarControl> VertBarControl;
  // The code each held key went down with, by its native scan code: its
  // release lets go of that code even when Shift has changed its symbol.
  uint16_t DownCodes[256] = {};
};

extern TForm1* Form1;
