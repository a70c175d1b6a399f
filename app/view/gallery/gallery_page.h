#pragma once

#include <QString>

class AppHost;
class QWidget;

// A gallery page's frame: the app bar with `title` (its leading button closing the page when
// `isBack`, else going home) over `content`, which scrolls when it is taller than the window
// unless `scroll` is false, and `floatingButton` when given.
void layGalleryPage(QWidget* page, AppHost& host, const QString& title, bool isBack, QWidget* content,
                    QWidget* floatingButton = nullptr, bool scroll = true);
