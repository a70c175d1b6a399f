#pragma once

#include <QWidget>

class AppHost;
namespace platform {
class PageContext;
}

// "/SplashScreen", the first page: the logo and a spinner while the start-up checks run, then the
// home screen for a signed-in user and the sign-in page for everyone else.
class SplashScreen : public QWidget {
  Q_OBJECT
 public:
  explicit SplashScreen(AppHost& host, QWidget* parent = nullptr);
  static QWidget* build(AppHost& host, platform::PageContext& context);
};
