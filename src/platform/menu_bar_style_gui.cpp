/*
 * Measures and paints menu-bar items that carry both a glyph and a caption, leaving other items
 * and elements to the base style. sizeFromContents and drawControl share the HasGlyphAndText test
 * and the same width sum of glyph, GlyphGap and caption, so the space asked for matches what is
 * painted. A change to the sum in one needs the same change in the other.
 */
#include "platform/menu_bar_style.h"

#include <QIcon>
#include <QPainter>
#include <QStyleOptionMenuItem>
#include <algorithm>

int TMenuBarStyle::styleHint(StyleHint Hint, const QStyleOption* Option, const QWidget* Widget,
                             QStyleHintReturn* Return) const {
  if (Hint == SH_MenuBar_AltKeyNavigation) return 0;
  return QProxyStyle::styleHint(Hint, Option, Widget, Return);
}

QSize TMenuBarStyle::sizeFromContents(ContentsType Type, const QStyleOption* Option, const QSize& Size,
                                      const QWidget* Widget) const {
  const auto* Item = qstyleoption_cast<const QStyleOptionMenuItem*>(Option);
  if (Type == CT_MenuBarItem && Item != nullptr && HasGlyphAndText(*Item)) {
    const int Icon = pixelMetric(PM_SmallIconSize, Option, Widget);
    const QSize Text = Item->fontMetrics.size(Qt::TextShowMnemonic, Item->text);
    // A 16-pixel glyph and a 40-pixel caption ask for 16 + 4 + 40 = 60 pixels; the base style then
    // turns these contents into the item's size.
    const QSize Contents(Icon + GlyphGap + Text.width(), std::max(Icon, Text.height()));
    return QProxyStyle::sizeFromContents(Type, Option, Contents, Widget);
  }
  return QProxyStyle::sizeFromContents(Type, Option, Size, Widget);
}

void TMenuBarStyle::drawControl(ControlElement Element, const QStyleOption* Option, QPainter* Painter,
                                const QWidget* Widget) const {
  const auto* Item = qstyleoption_cast<const QStyleOptionMenuItem*>(Option);
  if (Element != CE_MenuBarItem || Item == nullptr || !HasGlyphAndText(*Item)) {
    QProxyStyle::drawControl(Element, Option, Painter, Widget);
    return;
  }
  // The base style draws the item's panel; the glyph and the caption follow.
  QStyleOptionMenuItem Panel = *Item;
  // Emptied on a copy, because the original's icon and text are still painted below; left in, the
  // base style would draw its own version under them.
  Panel.icon = QIcon();
  Panel.text.clear();
  QProxyStyle::drawControl(Element, &Panel, Painter, Widget);

  const bool Enabled = Item->state & State_Enabled;
  const int Icon = pixelMetric(PM_SmallIconSize, Option, Widget);
  const QSize Text = Item->fontMetrics.size(Qt::TextShowMnemonic, Item->text);
  const int Width = Icon + GlyphGap + Text.width();
  const QRect Box = Item->rect;
  // Centres glyph and caption as one block: 60 pixels of contents in an 80-pixel item start 10
  // pixels in.
  const int Left = Box.left() + (Box.width() - Width) / 2;
  const QRect GlyphRect(Left, Box.top() + (Box.height() - Icon) / 2, Icon, Icon);
  Item->icon.paint(Painter, GlyphRect, Qt::AlignCenter, Enabled ? QIcon::Normal : QIcon::Disabled);
  const QRect TextRect(Left + Icon + GlyphGap, Box.top(), Text.width(), Box.height());
  drawItemText(Painter, TextRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextHideMnemonic,
               Item->palette, Enabled, Item->text, QPalette::WindowText);
}

bool TMenuBarStyle::HasGlyphAndText(const QStyleOptionMenuItem& Item) {
  return !Item.icon.isNull() && !Item.text.isEmpty();
}
