#include "app_delegate.h"

#include <QApplication>

AppDelegate::AppDelegate(QApplication& application) {
  application.setQuitOnLastWindowClosed(applicationShouldTerminateAfterLastWindowClosed());
}

void AppDelegate::applicationDidFinishLaunching(engine::Engine&) {}
