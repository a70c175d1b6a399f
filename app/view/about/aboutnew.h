#pragma once

#include <QString>
#include <QWidget>

class AppHost;
namespace platform {
class PageContext;
}

// One feature of the About page: its title in bold over its description.
class FeatureWidget : public QWidget {
  Q_OBJECT
 public:
  FeatureWidget(const QString& title, const QString& description, QWidget* parent = nullptr);
};

// "/AboutNew": what the application is for and its key features. The app bar's back button (and
// the back gesture) returns to the page below.
class AboutNew : public QWidget {
  Q_OBJECT
 public:
  AboutNew(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);
};
