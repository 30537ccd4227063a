#include "platform/track_bar.h"

#include <QProxyStyle>
#include <QStyleOptionSlider>

namespace {

// Sizes the thumb by its track bar's thumb length, and counts the whole bar
// as its groove: the desktop styles' groove is a narrow line down the middle.
class TTrackBarStyle : public QProxyStyle {
 public:
  int pixelMetric(PixelMetric Metric, const QStyleOption* Option, const QWidget* Widget) const override {
    // Some of the styles' own requests name the bar only in the option.
    const QObject* Owner = Widget != nullptr ? Widget : Option != nullptr ? Option->styleObject : nullptr;
    const auto* Bar = qobject_cast<const TTrackBar*>(Owner);
    if (Bar != nullptr && (Metric == PM_SliderThickness || Metric == PM_SliderControlThickness)) {
      return Bar->ThumbLength();
    }
    return QProxyStyle::pixelMetric(Metric, Option, Widget);
  }

  SubControl hitTestComplexControl(ComplexControl Control, const QStyleOptionComplex* Option,
                                   const QPoint& Pos, const QWidget* Widget) const override {
    const SubControl Hit = QProxyStyle::hitTestComplexControl(Control, Option, Pos, Widget);
    if (Control == CC_Slider && Hit == SC_None && Option->rect.contains(Pos)) return SC_SliderGroove;
    return Hit;
  }
};

// One style serves every track bar and lasts as long as the program.
QStyle* TrackBarStyle() {
  static QStyle* const Style = new TTrackBarStyle;
  return Style;
}

}  // namespace

TTrackBar::TTrackBar(Qt::Orientation Orientation, QWidget* Parent) : QSlider(Orientation, Parent) {
  setStyle(TrackBarStyle());
}

void TTrackBar::SetThumbLength(int Length) {
  FThumbLength = Length;
  updateGeometry();
  update();
}
