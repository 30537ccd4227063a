/*
 * Passes addresses to the desktop's URL handler through Qt.
 */
#include "platform/web.h"

#include <QDesktopServices>
#include <QUrl>

// Address must be UTF-8 text ending in a null byte.
void OpenAddress(const char* Address) {
  QDesktopServices::openUrl(QUrl(QString::fromUtf8(Address)));
}
