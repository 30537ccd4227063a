// The editor side of the main window: its tool bar, the editor's frame,
// playback and the handlers of the tool bar and the paint box's mouse.
#include <QButtonGroup>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolButton>

#include "editor/NewPhase.h"
#include "editor/editor.h"
#include "fighter/fighter.h"
#include "platform/errors.h"
#include "platform/guard.h"
#include "platform/message_box.h"
#include "platform/modal.h"
#include "platform/spin_edit.h"
#include "shared/common.h"
#include "shared/phases.h"
#include "shell/main.h"

namespace {

// The editor tool bar: speed buttons 23 by 22 on a 25-pixel bar.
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

// The small pictures of the captionless buttons, drawn once at start-up.
enum class TGlyph {
  NewPage, Disk, Cross, First, Previous, Next, Last, Plus, Minus, Play, Stop, PointPath, Lock
};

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
      P.drawArc(2, 3, 12, 14, 0, 180 * 16);
      P.setPen(Qt::red);
      P.setBrush(Qt::red);
      P.drawRect(7, 2, 2, 2);
      break;
    case TGlyph::Lock:
      P.setBrush(Qt::NoBrush);
      P.drawArc(5, 2, 6, 8, 0, 180 * 16);
      P.drawLine(5, 6, 5, 7);
      P.drawLine(10, 6, 10, 7);
      P.setBrush(QColor(192, 160, 0));
      P.drawRect(3, 7, 9, 7);
      break;
  }
  return QIcon(Pixmap);
}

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

}  // namespace

void TForm1::BuildEditBar() {
  int32_t Left = 0;
  Panel1 = new QWidget(EditBar);
  Panel1->setGeometry(Left, 0, 9, EditBar->height());
  Left += 9;
  NewPhase = MakeGlyphButton(EditBar, Left, "Create animation phase", TGlyph::NewPage);
  SavePhases = MakeGlyphButton(EditBar, Left, "Save animations", TGlyph::Disk);
  SpeedButton5 = MakeGlyphButton(EditBar, Left, "Delete phase from library", TGlyph::Cross);

  PhaseBox = new QComboBox(EditBar);
  PhaseBox->setEditable(true);
  // Typed names must not become items.
  PhaseBox->setInsertPolicy(QComboBox::NoInsert);
  // Only a name typed exactly shows a phase: no completion of what is typed,
  // and no lookup of the text on Enter or when the box loses the focus, since
  // the box's own lookup ignores case and would pick another phase.
  PhaseBox->setCompleter(nullptr);
  QObject::disconnect(PhaseBox->lineEdit(), SIGNAL(returnPressed()), PhaseBox, nullptr);
  QObject::disconnect(PhaseBox->lineEdit(), SIGNAL(editingFinished()), PhaseBox, nullptr);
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
  TimeCtrl->SetValue(MinPosTime);
  TimeCtrl->setToolTip(QStringLiteral("Time delay for curren pos"));
  TimeCtrl->setGeometry(Left, EditBarTop, 52, SpeedButtonHeight);
  Left += 52;

  AnimateBtn = MakeGlyphButton(EditBar, Left, "Play animation", TGlyph::Play);
  StopBtn = MakeGlyphButton(EditBar, Left, "Stop animation", TGlyph::Stop);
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
  TraectoryBtn->setChecked(true);
  MarkersBtn->setChecked(true);
  PointTrBtn->setChecked(true);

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
  TimeCtrl->SetValue(EditFighter->Phase->Positions[static_cast<size_t>(EditFighter->PosIndex)].Time);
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
  TimeCtrl->SetValue(EditFighter->Phase->Positions[static_cast<size_t>(EditFighter->PosIndex)].Time);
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
  PhasePos->setText(QStringLiteral("0"));
  TimeCtrl->SetValue(EditFighter->Phase->Positions[0].Time);
  SyncMarkers();
}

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
  PhasePos->setText(QStringLiteral("0"));
  TimeCtrl->SetValue(EditFighter->Phase->Positions[0].Time);
  SyncMarkers();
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
