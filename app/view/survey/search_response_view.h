#pragma once

#include <QPointer>
#include <QWidget>

class AppHost;
class SearchCon;
namespace platform {
class PageContext;
class Section;
}  // namespace platform

// The two result pages of the doctor search. Each runs its search when it opens, with the spinner
// meanwhile, and shows the doctors found in a grid (columns the user may resize, "Search results:
// {count} doctors" under the rows) or, when the search fails for any reason, its no-result content.
// The row popup of a doctor of the user's own zone edits it (the page stays as it is), analyses it
// or deletes it after asking (the deleted doctor stays listed until the search runs again).
//
// Both use the registered SearchCon, so a page opened from the advanced form shares the form's.
//
// Object names: "searchResults", "searchLoading", "doctorGrid", "noSearchResult" (the no-result
// content, with "noSearchResultText").
class SearchResponsePage : public QWidget {
  Q_OBJECT
 protected:
  enum class Kind { quick, advanced };
  SearchResponsePage(AppHost& host, platform::PageContext& context, Kind kind);

 private:
  enum class State { searching, found, failed };
  static QCoro::Task<> run(QPointer<SearchResponsePage> self, QCoro::Task<QList<struct SurveyModel>> search);
  void rebuild();
  QWidget* buildGrid();
  QWidget* buildNoResult() const;

  AppHost& m_host;
  Kind m_kind;
  QPointer<SearchCon> m_controller;
  platform::Section* m_body;
  State m_state = State::searching;
};

// "/QuickSearchResponseView", {"Quickname": text}: "Quick Search".
class QuickSearchResponseView : public SearchResponsePage {
  Q_OBJECT
 public:
  QuickSearchResponseView(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);
};

// "/AdvanceSearchResponseView", {"zone", "name", "pharmacy", "spe"}: "Advance Search".
class AdvanceSearchResponseView : public SearchResponsePage {
  Q_OBJECT
 public:
  AdvanceSearchResponseView(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);
};
