#pragma once
// The track bar: a slider whose thumb has a fixed length across the bar and
// which, like the platform's, takes a click anywhere on its width.
#include <QSlider>

class TTrackBar : public QSlider {
  Q_OBJECT
 public:
  TTrackBar(Qt::Orientation Orientation, QWidget* Parent);

  // The thumb's extent across the bar, in pixels.
  int ThumbLength() const { return FThumbLength; }
  void SetThumbLength(int Length);

 private:
  int FThumbLength = 20;
};
