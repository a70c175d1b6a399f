#pragma once

#include <QPointer>
#include <QWidget>

class AppHost;
class FieldByNameCon;
class HandlingWidget;
class SurveyDesignList;
namespace platform {
class PageContext;
}

// "/FieldByNameView", "Field Report": the authors of field reports, one row each; a row opens the
// author's reports. MSL staff add a report with the floating button.
//
// Object names: "fieldByNameView", "fieldAuthorState", "surveyDesignList", "addFieldReport".
class FieldByNameView : public QWidget {
  Q_OBJECT
 public:
  FieldByNameView(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);

  SurveyDesignList* list() const { return m_list; }

 private:
  void refresh();

  QPointer<FieldByNameCon> m_controller;
  HandlingWidget* m_state;
  SurveyDesignList* m_list;
};
