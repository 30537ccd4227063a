/*
 * Each call builds a fresh font, sized in pixels so that the screen's DPI does not change it.
 */
#include "platform/form_font.h"

#include <QStringList>
#include <cstdint>

namespace {

constexpr int32_t FormFontHeight = 11;

}  // namespace

QFont FormFont() {
  QFont Font;
  Font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")});
  Font.setPixelSize(FormFontHeight);
  return Font;
}
