#pragma once

#include <QPointer>
#include <QWidget>

class AppHost;
class GalleryViewCon;
class HandlingWidget;
class SurveyDesignList;
namespace platform {
class PageContext;
}

// "/gallerybycategories", "Gallery": the categories that hold products; a row opens the category's
// products. Company-wide users and MSL staff add a product with the floating button. The back
// gesture goes to "/home".
//
// Object names: "galleryByCategories", "galleryCategories" (the state), "surveyDesignList",
// "floatingButtonDesign".
class GalleryByCategories : public QWidget {
  Q_OBJECT
 public:
  GalleryByCategories(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);

  SurveyDesignList* list() const { return m_list; }

 private:
  void refresh();

  QPointer<GalleryViewCon> m_controller;
  HandlingWidget* m_state;
  SurveyDesignList* m_list;
};
