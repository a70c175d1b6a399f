#pragma once

#include <QUrl>

#include <functional>

// Hands an address (a file's or a web page's) to the desktop's handler for it; true when one took
// it. Tests hand in their own, so that nothing opens.
using UrlOpener = std::function<bool(const QUrl&)>;

// QDesktopServices::openUrl.
UrlOpener desktopOpener();
