#pragma once
// The menu bar of commands: items with a glyph show it before their caption
// (the usual styles show a menu-bar item's icon instead of its text), and the
// Alt key never moves the keyboard into the bar, since it is a game key.
#include <QProxyStyle>

class QStyleOptionMenuItem;

class TMenuBarStyle : public QProxyStyle {
 public:
  static constexpr int GlyphGap = 4;

  int styleHint(StyleHint Hint, const QStyleOption* Option, const QWidget* Widget,
                QStyleHintReturn* Return) const override;
  QSize sizeFromContents(ContentsType Type, const QStyleOption* Option, const QSize& Size,
                         const QWidget* Widget) const override;
  void drawControl(ControlElement Element, const QStyleOption* Option, QPainter* Painter,
                   const QWidget* Widget) const override;

 private:
  static bool HasGlyphAndText(const QStyleOptionMenuItem& Item);
};
