/*
 * Wraps Qt's desktop call in a function object that callers can replace.
 */
#include "plugins/common/url_opener.h"

#include <QDesktopServices>

UrlOpener desktopOpener() {
  return [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}
