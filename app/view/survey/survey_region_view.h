#pragma once

#include <QPointer>
#include <QWidget>

class AppHost;
class RegionListCon;
namespace platform {
class PageContext;
class Section;
}  // namespace platform

// The two region lists: "/surveybyregion" (SurveyRegionView, the regions of a zone a company-wide
// user chose, as rows, with the zone as title and a back button) and "/SurveyRegionAdminView"
// (SurveyRegionAdminView, the regions of the user's own zone, as tiles; its leading button and the
// back gesture go home). Both filter the regions as the user types into "regionSearch", and a
// region opens its doctors ("/table").
//
// Object names: "surveyRegionView" / "surveyRegionAdminView", "regionSearch", "regionList" /
// "regionTiles", "addDoctorButton".
class RegionListPage : public QWidget {
  Q_OBJECT
 protected:
  RegionListPage(AppHost& host, RegionListCon* controller, QWidget* appBar, QWidget* parent = nullptr);
  void rebuild();
  // The regions shown, as the page lays them out.
  virtual QWidget* buildRegions(const QStringList& regions) = 0;
  void openRegion(const QString& region);

  AppHost& m_host;
  QPointer<RegionListCon> m_controller;
  platform::Section* m_regions;
};

class SurveyRegionView : public RegionListPage {
  Q_OBJECT
 public:
  SurveyRegionView(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);

 private:
  QWidget* buildRegions(const QStringList& regions) override;
};

class SurveyRegionAdminView : public RegionListPage {
  Q_OBJECT
 public:
  SurveyRegionAdminView(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);

 private:
  QWidget* buildRegions(const QStringList& regions) override;
};
