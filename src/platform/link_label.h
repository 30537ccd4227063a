#pragma once
// A label that reports clicks, for a link.
#include <QLabel>

class TLinkLabel : public QLabel {
  Q_OBJECT
 public:
  explicit TLinkLabel(QWidget* Parent);

 signals:
  void Click();

 protected:
  void mouseReleaseEvent(QMouseEvent* Event) override;
};
