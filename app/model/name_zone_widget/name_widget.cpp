#include "model/name_zone_widget/name_widget.h"

#include "app_host.h"
#include "control/report/databaseadmincon.h"
#include "model/design/myappbar.h"
#include "model/design/page_scaffold.h"
#include "model/design/survey_design_list.h"
#include "model/function/handlingwidget.h"
#include "view/page_controller.h"

#include "platform/state/router.h"
#include "platform/tasks/release_in_background.h"
#include "platform/tasks/spawn.h"
#include "platform/widgets/typed_items.h"

#include <QVBoxLayout>

NameWidget::NameWidget(AppHost& host, platform::PageContext& context, QString route,
                       std::optional<QString> title)
    : QWidget(context.pageParent), m_host(host), m_route(std::move(route)) {
  setObjectName(QStringLiteral("nameWidget"));
  m_controller = pageController<DatabaseAdminCon>(host, context);
  if (m_controller && title) m_controller->title = *title;

  QPointer<NameWidget> self(this);
  m_list = new SurveyDesignList(
      platform::reading<UserModel>([](const UserModel& user) { return user.report_usersname; }),
      platform::reading<UserModel>([self](const UserModel& user) {
        if (self) self->open(user);
      }));
  m_handling = new HandlingWidget(StatusRequest::loading, m_list);
  auto* scaffold =
      new PageScaffold({.appBar = new MyAppBar(host, m_controller ? m_controller->title : QString(), true),
                        .body = m_handling,
                        .scroll = false});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scaffold);
  if (m_controller) connect(m_controller, &platform::Controller::updated, this, &NameWidget::rebuild);
  rebuild();
}

// A zone's users may be the last hold on tens of thousands of records (the controller goes first):
// they are freed on a worker, not in the turn that leaves the page.
NameWidget::~NameWidget() {
  m_list->setItems({});
  platform::releaseInBackground(std::move(m_shown), std::move(m_rows));
}

DatabaseAdminCon* NameWidget::controller() const { return m_controller; }

void NameWidget::rebuild() {
  if (!m_controller) return;
  m_handling->setStatus(m_controller->statusRequest);
  if (m_controller->users == m_shown) return;
  // Each user is wrapped when its row is drawn, not all of them here; the users shown before are
  // let go of on a worker once the list holds the new ones.
  QList<UserModel> former = std::exchange(m_shown, m_controller->users);
  platform::SharedRows formerRows = std::exchange(m_rows, platform::recordRows(m_shown));
  m_list->setRows(m_rows);
  platform::releaseInBackground(std::move(former), std::move(formerRows));
}

void NameWidget::open(const UserModel& user) {
  platform::Router* router = m_host.router();
  if (!router) return;
  QVariantMap arguments;
  arguments.insert(QStringLiteral("id"), QString::number(user.users_id));
  arguments.insert(QStringLiteral("name"), user.report_usersname);
  platform::spawn("opening a user's page", router->toNamed(m_route, arguments));
}
