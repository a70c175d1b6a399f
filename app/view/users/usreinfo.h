#pragma once

#include <QWidget>

class AppHost;
namespace platform {
class PageContext;
}

// "/info": one colleague's card, from the user row it is opened with: the photo (a tap shows it
// full screen on "/blankforimage"), name, position, e-mail and the personal details. Back returns
// to the directory.
//
// Object names: "infoPage", and those of user_details.
class UsreInfo : public QWidget {
  Q_OBJECT
 public:
  UsreInfo(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);
};

// "/blankforimage": the photo of the card's registered UserArg, full screen.
class BlankForImage {
 public:
  static QWidget* build(AppHost& host, platform::PageContext& context);
};
