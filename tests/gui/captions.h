#pragma once
// Whether every caption of a window shows whole in the face the window
// really uses: its text measured against the room its control gives it.
#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QToolButton>

#include <string>
#include <vector>

// Room a group box's title keeps to either side of its frame.
constexpr int CaptionGap = 3;
// Columns a label's text keeps clear of a control it runs toward: the
// dialogs' fixed places leave some captions no more than one in the
// stand-in face.
constexpr int LabelClearance = 1;

inline int TextWidth(const QWidget* W, const QString& Text) {
  return W->fontMetrics().horizontalAdvance(Text);
}

// Every caption of Window and its children that is cut, or that runs into a
// sibling control or out of its parent, as "text: why".
inline std::vector<std::string> CutCaptions(QWidget* Window) {
  std::vector<std::string> Cut;
  auto Report = [&](const QString& Text, const std::string& Why) {
    Cut.push_back(Text.toStdString() + ": " + Why);
  };
  auto Fits = [&](const QWidget* W, const QString& Text, const QRect& Room) {
    const int Need = TextWidth(W, Text);
    if (Need > Room.width()) {
      Report(Text, std::to_string(Need) + " pixels in " + std::to_string(Room.width()));
    }
    if (W->fontMetrics().height() > Room.height()) {
      Report(Text, "text " + std::to_string(W->fontMetrics().height()) + " high in " +
                       std::to_string(Room.height()));
    }
  };
  for (QLabel* L : Window->findChildren<QLabel*>()) {
    if (L->text().isEmpty()) continue;
    Fits(L, L->text(), L->contentsRect());
    const QWidget* Parent = L->parentWidget();
    if (!Parent->rect().contains(L->geometry())) Report(L->text(), "outside its parent");
    // The text's own span, by its alignment, must overlap no control beside
    // it and keep clear of the one it runs toward, on its right.
    const int Need = TextWidth(L, L->text());
    QRect Span = L->geometry();
    if (L->alignment() & Qt::AlignRight) Span.setLeft(Span.right() + 1 - Need);
    else if (L->alignment() & Qt::AlignHCenter) Span.setLeft(Span.left() + (Span.width() - Need) / 2);
    Span.setWidth(Need);
    const QRect Clear = Span.adjusted(0, 0, LabelClearance, 0);
    for (QWidget* Sibling : Parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (Sibling == L || Sibling->isHidden() || qobject_cast<QLabel*>(Sibling)) continue;
      if (Sibling->isWindow()) continue;
      if (Clear.intersects(Sibling->geometry())) {
        Report(L->text(), std::string("within ") + std::to_string(LabelClearance) +
                              " pixels of " + Sibling->metaObject()->className());
      }
    }
  }
  for (QAbstractButton* B : Window->findChildren<QAbstractButton*>()) {
    if (B->text().isEmpty()) continue;
    QStyleOptionButton Option;
    Option.initFrom(B);
    Option.text = B->text();
    QRect Room = B->rect();
    if (qobject_cast<QRadioButton*>(B)) {
      Room = B->style()->subElementRect(QStyle::SE_RadioButtonContents, &Option, B);
    } else if (qobject_cast<QPushButton*>(B)) {
      Room = B->style()->subElementRect(QStyle::SE_PushButtonContents, &Option, B);
    }
    Fits(B, B->text(), Room);
  }
  for (QGroupBox* G : Window->findChildren<QGroupBox*>()) {
    if (G->title().isEmpty()) continue;
    Fits(G, G->title(), QRect(0, 0, G->width() - 2 * CaptionGap, G->height()));
  }
  for (QTabBar* T : Window->findChildren<QTabBar*>()) {
    for (int I = 0; I < T->count(); ++I) Fits(T, T->tabText(I), T->tabRect(I));
  }
  return Cut;
}
