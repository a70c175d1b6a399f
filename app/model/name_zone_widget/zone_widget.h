#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class AppHost;
class AnalysisByZoneCon;
class HandlingWidget;
class SurveyDesignList;
namespace platform {
class PageContext;
}

// The page that lists the zones that have daily reports (AnalysisByZoneCon), in the backend's
// order, and opens `route` on top for the zone tapped, with {"zone": the zone}. Titled `title`;
// both buttons of its app bar, and the back gesture, go to "/home" alone.
//
// Object names: "zoneWidget", "surveyDesignList" the zones.
class ZoneWidget : public QWidget {
  Q_OBJECT
 public:
  ZoneWidget(AppHost& host, platform::PageContext& context, QString route, const QString& title);

  AnalysisByZoneCon* controller() const;

 private:
  void rebuild();
  void open(const QString& zone);

  AppHost& m_host;
  QString m_route;
  QPointer<AnalysisByZoneCon> m_controller;
  HandlingWidget* m_handling = nullptr;
  SurveyDesignList* m_list = nullptr;
  QStringList m_shown;
};
