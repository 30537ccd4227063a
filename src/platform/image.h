/*
 * The control owns one bitmap from construction on; loading replaces it and painting draws
 * whichever is current.
 */
#pragma once
// A picture control: shows its bitmap and reports clicks.
#include <QImage>
#include <QWidget>
#include <memory>

#include "platform/canvas.h"

class TImage : public QWidget {
  Q_OBJECT
 public:
  explicit TImage(QWidget* Parent);
  void LoadPicture(const QImage& Image);
  // Ownership stays here, and the next LoadPicture destroys the bitmap behind this pointer.
  TBitmap* Picture() { return FPicture.get(); }

 signals:
  void Click();

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

 private:
  std::unique_ptr<TBitmap> FPicture;
};
