#pragma once

#include <QPointer>
#include <QWidget>

class AppHost;
class SearchCon;
namespace platform {
class PageContext;
}

// The advanced doctor search: a zone and any of a doctor's name, a pharmacy and a speciality, sent
// with "Search" to "/AdvanceSearchResponseView". The home screen's Search tab and the route
// "/AdvanceSearchView" show it; neither has an app bar of its own. The form keeps its contents after
// a search, so the user can change one field and search again.
//
// Object names: "advanceSearchView", "searchZone", "searchName", "searchPharmacy",
// "searchSpeciality", "searchButton".
class AdvanceSearchView : public QWidget {
  Q_OBJECT
 public:
  AdvanceSearchView(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);
  // The form on `controller`, as the home screen's Search tab shows it.
  static QWidget* form(AppHost& host, SearchCon* controller);
};
