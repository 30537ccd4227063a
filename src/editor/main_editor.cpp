// The editor side of the main window: its tool bar and scroll bars, the
// editor's frame, playback and the handlers of the tool bar and the paint
// box's mouse.
#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolButton>

#include "editor/NewPhase.h"
#include "editor/editor.h"
#include "fighter/fighter.h"
#include "pictures/pictures.h"
#include "platform/errors.h"
#include "platform/canvas.h"
#include "platform/guard.h"
#include "platform/message_box.h"
#include "platform/modal.h"
#include "platform/scroll_bar.h"
#include "platform/spin_edit.h"
#include "shared/common.h"
#include "shared/phases.h"
#include "shell/main.h"

namespace {

// The editor tool bar: speed buttons 23 by 22 on a 25-pixel bar.
constexpr int32_t EditBarHeight = 25;
constexpr int32_t SpeedButtonWidth = 23;
constexpr int32_t SpeedButtonHeight = 22;
constexpr int32_t EditBarTop = 1;
constexpr int32_t EditFigureX = 300;
constexpr int32_t EditFigureY = 226;
constexpr int32_t NewPhaseFigureX = 100;
constexpr int32_t NewPhaseFigureY = 240;
constexpr int32_t MinPosTime = 10;
constexpr int32_t MaxPosTime = 2000;
constexpr int32_t NewPhaseCount = 10;
constexpr int32_t NewPhaseTime = 200;
const char* const NotWorkingYet = "Sorry, not working yet.";

// The editor's scroll bars over the right and bottom edges of the arena, and
// the panel that fills the corner between them.
const QRect HorScrBarPlace(12, 265, 585, 16);
const QRect VertScrBarPlace(596, 32, 16, 234);
const QRect SmallRectPlace(596, 265, 17, 17);
constexpr int32_t HorScrBarMax = 300;
constexpr int32_t HorScrBarPage = 100;
constexpr int32_t VertScrBarMax = 250;
constexpr int32_t VertScrBarPage = 125;
constexpr int32_t ScrollSmallChange = 5;
// A click in the trough moves by 1.
constexpr int32_t ScrollLargeChange = 1;

constexpr int32_t NoGlyph = -1;

// One control of the tool bar: a speed button (its glyph, or a caption set
// by BuildEditBar, and its handler), or another control that Make creates.
struct TBarControl {
  int32_t Width;
  const char* Hint;
  QToolButton* TForm1::*Button;
  int32_t Glyph;
  void (TForm1::*Click)();
  QWidget* (*Make)(TForm1& Form, QWidget* Bar);
};

QWidget* MakePanel1(TForm1& Form, QWidget* Bar) { return Form.Panel1 = new QWidget(Bar); }

QWidget* MakePhaseBox(TForm1& Form, QWidget* Bar) {
  auto* Box = Form.PhaseBox = new QComboBox(Bar);
  Box->setEditable(true);
  // Typed names must not become items.
  Box->setInsertPolicy(QComboBox::NoInsert);
  // Only a name typed exactly shows a phase: no completion of what is typed,
  // and no lookup of the text on Enter or when the box loses the focus, since
  // the box's own lookup ignores case and would pick another phase.
  Box->setCompleter(nullptr);
  QObject::disconnect(Box->lineEdit(), SIGNAL(returnPressed()), Box, nullptr);
  QObject::disconnect(Box->lineEdit(), SIGNAL(editingFinished()), Box, nullptr);
  return Box;
}

QWidget* MakePhasePos(TForm1& Form, QWidget* Bar) {
  Form.PhasePos = new QLineEdit(Bar);
  Form.PhasePos->setReadOnly(true);
  return Form.PhasePos;
}

QWidget* MakePanel2(TForm1& Form, QWidget* Bar) {
  Form.Panel2 = new QLabel(QStringLiteral("Time"), Bar);
  Form.Panel2->setAlignment(Qt::AlignCenter);
  return Form.Panel2;
}

QWidget* MakeTimeCtrl(TForm1& Form, QWidget* Bar) {
  auto* Ctrl = Form.TimeCtrl = new TSpinEdit(Bar);
  Ctrl->MinValue = MinPosTime;
  Ctrl->MaxValue = MaxPosTime;
  Ctrl->SetValue(MinPosTime);
  return Ctrl;
}

constexpr TBarControl Button(const char* Hint, QToolButton* TForm1::*Member, int32_t Glyph,
                             void (TForm1::*Click)()) {
  return {SpeedButtonWidth, Hint, Member, Glyph, Click, nullptr};
}

constexpr TBarControl Control(int32_t Width, const char* Hint,
                              QWidget* (*Make)(TForm1&, QWidget*)) {
  return {Width, Hint, nullptr, NoGlyph, nullptr, Make};
}

// The tool bar, left to right.
const TBarControl EditBarControls[] = {
    Control(9, "", MakePanel1),
    Button("Create animation phase", &TForm1::NewPhase, tgNewPhase, &TForm1::NewPhaseClick),
    Button("Save animations", &TForm1::SavePhases, tgSave, &TForm1::SavePhasesClick),
    Button("Delete phase from library", &TForm1::SpeedButton5, tgDelete,
           &TForm1::SpeedButton5Click),
    Control(145, "Chose an animation", MakePhaseBox),
    Button("First position", &TForm1::SpeedButton1, tgFirst, &TForm1::SpeedButton1Click),
    Button("Previous position", &TForm1::SpeedButton2, tgPrevious, &TForm1::SpeedButton2Click),
    Control(27, "Current position", MakePhasePos),
    Button("Next position", &TForm1::SpeedButton3, tgNext, &TForm1::SpeedButton3Click),
    Button("Last position", &TForm1::SpeedButton4, tgLast, &TForm1::SpeedButton4Click),
    Button("Insert position", &TForm1::SpeedButton6, tgInsert, &TForm1::SpeedButton6Click),
    Button("Delete position", &TForm1::SpeedButton7, tgRemove, &TForm1::SpeedButton7Click),
    Control(29, "", MakePanel2),
    Control(52, "Time delay for curren pos", MakeTimeCtrl),
    Button("Play animation", &TForm1::AnimateBtn, tgPlay, &TForm1::AnimateBtnClick),
    Button("Stop animation", &TForm1::StopBtn, tgStop, &TForm1::StopBtnClick),
    Button("Show traectory", &TForm1::TraectoryBtn, NoGlyph, &TForm1::TraectoryBtnClick),
    Button("Edit control points", &TForm1::MarkersBtn, NoGlyph, &TForm1::MarkersBtnClick),
    Button("Show point traectory", &TForm1::PointTrBtn, tgPointPath, &TForm1::PointTrBtnClick),
    Button("Lock child knots to parent when moving", &TForm1::LockButton, tgLock,
           &TForm1::LockButtonClick),
};

QScrollBar* MakeScrollBar(QWidget* Parent, Qt::Orientation Kind, const QRect& Place, int32_t Max,
                          int32_t Page, int32_t Start) {
  auto* Bar = new QScrollBar(Kind, Parent);
  Bar->setGeometry(Place);
  Bar->setRange(0, Max);
  Bar->setPageStep(Page);
  Bar->setSingleStep(ScrollSmallChange);
  Bar->setValue(Start);
  Bar->setFocusPolicy(Qt::NoFocus);
  // It paints its whole rectangle; filled, it tells the arena so, and the
  // arena's repaints then leave the parts of it over them alone.
  Bar->setAutoFillBackground(true);
  KeepLargeChange(Bar, ScrollLargeChange);
  Bar->hide();
  return Bar;
}

// The library time of the position the editor figure shows.
int32_t ShownTime() {
  return EditFighter->Phase->Positions[static_cast<size_t>(EditFighter->PosIndex)].Time;
}

}  // namespace

// Created after the arena, so that the scroll bars lie over its edges.
void TForm1::BuildEditorControls() {
  EditBar = new QWidget(ClientArea);
  EditBar->setGeometry(0, 0, ClientArea->width(), EditBarHeight);
  BuildEditBar();
  EditBar->hide();
  HorScrBar =
      MakeScrollBar(ClientArea, Qt::Horizontal, HorScrBarPlace, HorScrBarMax, HorScrBarPage, 0);
  VertScrBar = MakeScrollBar(ClientArea, Qt::Vertical, VertScrBarPlace, VertScrBarMax,
                             VertScrBarPage, VertScrBarMax);
  SmallRect = new QFrame(ClientArea);
  SmallRect->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  SmallRect->setGeometry(SmallRectPlace);
  SmallRect->hide();
}

void TForm1::BuildEditBar() {
  const QImage Glyphs =
      QImage::fromData(ToolGlyphsPicture, static_cast<int>(ToolGlyphsPictureSize));
  int32_t Left = 0;
  for (const TBarControl& C : EditBarControls) {
    QWidget* W = nullptr;
    if (C.Make != nullptr) {
      W = C.Make(*this, EditBar);
    } else {
      auto* B = new QToolButton(EditBar);
      this->*C.Button = B;
      B->setAutoRaise(true);
      B->setFocusPolicy(Qt::NoFocus);
      if (C.Glyph != NoGlyph) {
        B->setIcon(QIcon(QPixmap::fromImage(
            Glyphs.copy(C.Glyph * ToolGlyphSize, 0, ToolGlyphSize, ToolGlyphSize))));
      }
      const auto Click = C.Click;
      connect(B, &QToolButton::clicked, this,
              [this, Click] { Guarded([this, Click] { (this->*Click)(); }); });
      W = B;
    }
    W->setGeometry(Left, EditBarTop, C.Width, SpeedButtonHeight);
    if (*C.Hint != '\0') W->setToolTip(QString::fromUtf8(C.Hint));
    Left += C.Width;
  }

  PlayGroup = new QButtonGroup(EditBar);
  PlayGroup->setExclusive(true);
  for (QToolButton* B : {AnimateBtn, StopBtn}) {
    B->setCheckable(true);
    PlayGroup->addButton(B);
  }
  StopBtn->setChecked(true);

  TraectoryBtn->setText(QStringLiteral("Tr"));
  QFont Bold = TraectoryBtn->font();
  Bold.setBold(true);
  TraectoryBtn->setFont(Bold);
  MarkersBtn->setText(QStringLiteral("E"));
  QFont Marker;
  Marker.setFamilies({QString::fromLatin1(DefaultFontName), QStringLiteral("Liberation Sans")});
  Marker.setPixelSize(16);
  Marker.setBold(true);
  MarkersBtn->setFont(Marker);
  QPalette Yellow = MarkersBtn->palette();
  Yellow.setColor(QPalette::ButtonText, Qt::yellow);
  MarkersBtn->setPalette(Yellow);
  for (QToolButton* B : {TraectoryBtn, MarkersBtn, PointTrBtn, LockButton}) B->setCheckable(true);
  TraectoryBtn->setChecked(true);
  MarkersBtn->setChecked(true);
  PointTrBtn->setChecked(true);

  // A pick runs it even when it names the phase already shown; typing runs
  // it on every change of the text.
  connect(PhaseBox, &QComboBox::textActivated, this, [this] { Guarded([this] { PhaseBoxChange(); }); });
  connect(PhaseBox, &QComboBox::currentTextChanged, this,
          [this] { Guarded([this] { PhaseBoxChange(); }); });
  connect(TimeCtrl, &TSpinEdit::Change, this, [this] { Guarded([this] { TimeCtrlChange(); }); });
}

void TForm1::EditorFrame() {
  ClearBackBuffer();
  // Editor mode without its figure (only when set from outside) shows white.
  if (EditFighter == nullptr) {
    FlipBuffers();
    return;
  }
  if (Playing) EditFighter->StepPose();
  if (PhasePos->text().toStdString() != IntToStr(EditFighter->PosIndex)) RefreshReadouts();
  if (ShowTrajectory) {
    EditFighter->DrawTrajectory();
  } else {
    EditFighter->Draw();
  }
  if (!Playing && EditKnots) {
    DrawMarkers();
    if (ShowKnotPath) {
      HoveredKnot = KnotUnderCursor();
      if (HoveredKnot != -1) DrawHoveredKnotPath();
    }
  }
  FlipBuffers();
}

void TForm1::RefreshReadouts() {
  PhasePos->setText(QString::fromStdString(IntToStr(EditFighter->PosIndex)));
  TimeCtrl->SetValue(ShownTime());
  SyncMarkers();
}

void TForm1::EditItemClick() {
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
  TimeCtrl->SetValue(ShownTime());
  banner->hide();
  HorScrBar->show();
  VertScrBar->show();
  SmallRect->show();
  Bevel1->move(Bevel1->x(), Bevel1->y() + EditBarShift);
  FrontBuff->move(FrontBuff->x(), FrontBuff->y() + EditBarShift);
}

void TForm1::GameItemClick() {
  if (EditMode == 0) return;
  EditMode = 0;
  EditBar->hide();
  FreeEditFighter();
  banner->show();
  HorScrBar->hide();
  VertScrBar->hide();
  SmallRect->hide();
  RestoreBackground();
  Bevel1->move(Bevel1->x(), Bevel1->y() - EditBarShift);
  FrontBuff->move(FrontBuff->x(), FrontBuff->y() - EditBarShift);
  // The game's keys go to the window again, not to a tool-bar control.
  setFocus();
}

void TForm1::PhaseBoxChange() {
  const std::string Name = PhaseBox->currentText().toStdString();
  if (EditFighter == nullptr || !PhaseLib->Exists(Name)) return;
  EditFighter->SetPhase(Name);
  EditFighter->SetOrigin(EditFigureX, EditFigureY);
  RefreshReadouts();
}

void TForm1::SpeedButton1Click() {
  EditFighter->SetPos(0);
  RefreshReadouts();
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
  EditFighter->SetPos(EditFighter->Phase->Number - 1);
  RefreshReadouts();
}

void TForm1::TimeCtrlChange() {
  // Any failure leaves the control and the library as they are.
  try {
    if (EditFighter == nullptr || EditFighter->Phase == nullptr) return;
    const int32_t T = TimeCtrl->Value();
    EditFighter->Phase->Positions.at(static_cast<size_t>(EditFighter->PosIndex)).Time = T;
    EditFighter->Pos.Time = T;
  } catch (...) {
  }
}

void TForm1::AnimateBtnClick() { Playing = true; }

void TForm1::StopBtnClick() { Playing = false; }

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
  Form2->Name->setText(QStringLiteral("Unknown"));
  Form2->NumPos->SetValue(NewPhaseCount);
  Form2->PosTime->SetValue(NewPhaseTime);
  if (ExecModal(*Form2) != QDialog::Accepted) return;
  const std::string Name = Form2->PhaseName();
  const int32_t Count = Form2->NumPos->Value();
  const int32_t Time = Form2->PosTime->Value();
  PhaseLib->AddPhase(Name, Count, Time);
  {
    // Selecting the new item is no choice of a phase.
    const QSignalBlocker Blocker(PhaseBox);
    PhaseBox->addItem(QString::fromStdString(Name));
    PhaseBox->setCurrentIndex(PhaseBox->count() - 1);
  }
  EditFighter->SetPhase(Name);
  EditFighter->SetOrigin(NewPhaseFigureX, NewPhaseFigureY);
  RefreshReadouts();
}

void TForm1::FrontBuffMouseDown(int32_t, int32_t) { EditorMouseDown(); }

void TForm1::FrontBuffMouseMove(int32_t X, int32_t Y) { EditorMouseMove(X, Y); }

void TForm1::FrontBuffMouseUp(int32_t, int32_t) { EditorMouseUp(); }

void TForm1::ClearBackBuffer() {
  if (EditMode != 1) return;
  BackCanvas->Brush.Style = bsSolid;
  BackCanvas->Brush.Color = clWhite;
  BackCanvas->Pen.Width = 1;
  BackCanvas->FillRect(Rect(0, 0, ArenaWidth, ArenaHeight));
}
