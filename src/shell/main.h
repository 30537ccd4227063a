#pragma once
// The main window: the arena, the banner with its link, the menu, the keyboard
// routing and the idle-time main loop that runs the fights (shell/main.cpp),
// whose game frame, "New fight!" and countdown are the windowless loop of
// shell/game_loop.h; its editor side, the tool bar and the editor's handlers,
// in editor/main_editor.cpp.
#include <QMainWindow>
#include <cstdint>
#include <memory>

#include "platform/canvas.h"
#include "platform/image.h"
#include "platform/link_label.h"
#include "platform/paint_box.h"
#include "platform/scroll_bar.h"
#include "shell/game_loop.h"

class QAction;
class QButtonGroup;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenuBar;
class QScrollBar;
class QTimer;
class QToolButton;
class TSpinEdit;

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
  // The tool bar, left to right.
  QWidget* Panel1 = nullptr;
  QToolButton* NewPhase = nullptr;
  QToolButton* SavePhases = nullptr;
  QToolButton* SpeedButton5 = nullptr;
  QComboBox* PhaseBox = nullptr;
  QToolButton* SpeedButton1 = nullptr;
  QToolButton* SpeedButton2 = nullptr;
  QLineEdit* PhasePos = nullptr;
  QToolButton* SpeedButton3 = nullptr;
  QToolButton* SpeedButton4 = nullptr;
  QToolButton* SpeedButton6 = nullptr;
  QToolButton* SpeedButton7 = nullptr;
  QLabel* Panel2 = nullptr;
  TSpinEdit* TimeCtrl = nullptr;
  QToolButton* AnimateBtn = nullptr;
  QToolButton* StopBtn = nullptr;
  QToolButton* TraectoryBtn = nullptr;
  QToolButton* MarkersBtn = nullptr;
  QToolButton* PointTrBtn = nullptr;
  QToolButton* LockButton = nullptr;
  QButtonGroup* PlayGroup = nullptr;
  // The menu: commands on the menu bar itself.
  QMenuBar* MainMenu1 = nullptr;
  QAction* start = nullptr;
  QAction* Options1 = nullptr;
  QAction* Visit1 = nullptr;
  QAction* EditItem = nullptr;
  QAction* GameItem = nullptr;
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

  // Editor side.
  void EditItemClick();
  void GameItemClick();
  void PhaseBoxChange();
  void SpeedButton1Click();
  void SpeedButton2Click();
  void SpeedButton3Click();
  void SpeedButton4Click();
  void TimeCtrlChange();
  void AnimateBtnClick();
  void StopBtnClick();
  void TraectoryBtnClick();
  void MarkersBtnClick();
  void PointTrBtnClick();
  void LockButtonClick();
  void SavePhasesClick();
  void SpeedButton5Click();
  void SpeedButton6Click();
  void SpeedButton7Click();
  void NewPhaseClick();
  void FrontBuffMouseDown(int32_t X, int32_t Y);
  void FrontBuffMouseMove(int32_t X, int32_t Y);
  void FrontBuffMouseUp(int32_t X, int32_t Y);

 protected:
  bool event(QEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void keyReleaseEvent(QKeyEvent* Event) override;
  bool focusNextPrevChild(bool Next) override;

 private:
  // Editor tool bar height plus gap: how far the arena moves between the modes.
  static constexpr int32_t EditBarShift = 20;

  void BuildLayout();
  void BuildMenu();
  void BuildEditorControls();
  void BuildEditBar();
  void RefreshReadouts();
  void GameFrame();
  void EditorFrame();
  void CopyBackToFront();

  std::unique_ptr<TBitmap> BackBitmap;
  TBitmap* ResBitmap = nullptr;
  // The game frame's steps, "New fight!" and the countdown with its
  // StartTick and CountdownStage; its flip is FlipBuffers.
  TGameLoop GameLoop{[this] { FlipBuffers(); }};
  std::unique_ptr<TScrollBarControl> HorzBarControl;
  std::unique_ptr<TScrollBarControl> VertBarControl;
  // The code each held key went down with, by its native scan code: its
  // release lets go of that code even when Shift has changed its symbol.
  uint16_t DownCodes[256] = {};
};

extern TForm1* Form1;
