#pragma once

#include "model/class/user_model.h"

#include "platform/widgets/item_rows.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class AppHost;
class DatabaseAdminCon;
class HandlingWidget;
class SurveyDesignList;
namespace platform {
class PageContext;
}

// The page that lists the users of a zone (DatabaseAdminCon: the route's argument "zone", else the
// session's own zone) and opens `route` on top for the user tapped, with {"id": the user's id as
// decimal text, "name": the user's name}. `title`, when given, replaces the one the controller
// chose. The app bar's leading button and the back gesture return to the page below.
//
// Object names: "nameWidget", "surveyDesignList" the users.
class NameWidget : public QWidget {
  Q_OBJECT
 public:
  NameWidget(AppHost& host, platform::PageContext& context, QString route, std::optional<QString> title);
  ~NameWidget() override;

  DatabaseAdminCon* controller() const;

 private:
  void rebuild();
  void open(const UserModel& user);

  AppHost& m_host;
  QString m_route;
  QPointer<DatabaseAdminCon> m_controller;
  HandlingWidget* m_handling = nullptr;
  SurveyDesignList* m_list = nullptr;
  QList<UserModel> m_shown;
  platform::SharedRows m_rows;  // what the list shows: m_shown, read in place
};
