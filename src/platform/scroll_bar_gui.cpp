/*
 * Reads a scroll bar's value and gives page steps their own distance.
 */
#include "platform/scroll_bar.h"

#include <QScrollBar>

int32_t TScrollBarControl::Position() const { return FBar->value(); }

void KeepLargeChange(QScrollBar* Bar, int32_t LargeChange) {
  QObject::connect(Bar, &QAbstractSlider::actionTriggered, Bar, [Bar, LargeChange](int Action) {
    if (Action == QAbstractSlider::SliderPageStepAdd) {
      // Qt emits actionTriggered before the value follows the slider position, so value() is still
      // the old one and this position replaces Qt's own page step.
      Bar->setSliderPosition(Bar->value() + LargeChange);
    } else if (Action == QAbstractSlider::SliderPageStepSub) {
      Bar->setSliderPosition(Bar->value() - LargeChange);
    }
  });
}
