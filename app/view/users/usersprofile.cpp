/*
 * Shows the profile rows held by a ProfileCon and starts the actions on the own account. The page
 * listens to the controller's updated signal; each signal runs rebuild, which hands the section a
 * key and a builder, and the builder turns the loading state or the rows into widgets. The buttons
 * and the photo work with copies taken while a row is built and with guarded pointers, so a late
 * click finds either a live object or nothing. The full-screen photo has no link to this widget:
 * it reads the address from the registered controller, so openImage has to run first.
 */
#include "view/users/usersprofile.h"

#include "app_host.h"
#include "control/users/profilecon.h"
#include "model/class/json_text.h"
#include "model/design/app_icons.h"
#include "model/design/dialog_with_btn.h"
#include "model/design/icon_button.h"
#include "model/design/responsive.h"
#include "model/design/waiting.h"
#include "model/function/page_actions.h"
#include "model/theme/app_colors.h"
#include "view/page_controller.h"
#include "view/users/user_details.h"

#include "platform/state/router.h"
#include "platform/tasks/spawn.h"
#include "platform/widgets/section.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// person_remove: the deletion of the own account; no other screen shows it.
constexpr char16_t kPersonRemove = 0xEF66;
}  // namespace

QWidget* UsersProfile::build(AppHost& host, platform::PageContext& context) {
  return new UsersProfile(host, pageController<ProfileCon>(host, context), context.pageParent);
}

UsersProfile::UsersProfile(AppHost& host, ProfileCon* controller, QWidget* parent)
    : QWidget(parent), m_host(host), m_controller(controller) {
  setObjectName(QStringLiteral("profileTab"));
  m_rows = new platform::Section;
  auto* scroll = new QScrollArea;
  scroll->setObjectName(QStringLiteral("profileScroll"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setFocusPolicy(Qt::NoFocus);
  scroll->setWidgetResizable(true);
  scroll->setWidget(new ResponsiveDesign(m_rows));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll);
  // Connected before the first rebuild below, which shows the state the controller already has,
  // since a signal sent earlier is not repeated.
  if (m_controller) connect(m_controller, &platform::Controller::updated, this, &UsersProfile::rebuild);
  rebuild();
}

void UsersProfile::rebuild() {
  if (!m_controller) return;
  QJsonArray rows;
  for (const QJsonObject& row : m_controller->profileRows) rows.append(row);
  // The key has to cover whatever buildRows reads: the loading flag, or the full content of the
  // rows. With one changed field the list differs, while a reload with equal values gives an equal
  // key. A new input to buildRows belongs in here too.
  const QVariant key = m_controller->isLoading ? QVariant(QStringLiteral("loading")) : rows.toVariantList();
  m_rows->rebuild(key, [this](QWidget*) { return buildRows(); });
}

QWidget* UsersProfile::buildRows() {
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(10, 0, 10, 16);
  column->setSpacing(8);
  if (m_controller->isLoading) {
    column->addWidget(new WaitingIndicator);
    column->addStretch(1);
    return body;
  }
  // The tap handler can outlive the controller, so it holds a guarded pointer instead of reaching
  // through this.
  QPointer<ProfileCon> controller = m_controller;
  for (const QJsonObject& row : m_controller->profileRows) {
    column->addWidget(user_details::header(m_host, row, [controller](const QString& url) {
      if (controller) controller->openImage(url);
    }));
    column->addWidget(actions(row));
    column->addWidget(user_details::detailsCard(row));
  }
  column->addStretch(1);
  return body;
}

QWidget* UsersProfile::actions(const QJsonObject& row) {
  auto* buttons = new QWidget;
  auto* line = new QHBoxLayout(buttons);
  line->setContentsMargins(0, 0, 0, 0);
  line->addStretch(1);
  QToolButton* edit = iconButton(AppIcons::kEdit, 28, AppColors::accent(), QStringLiteral("profileEdit"),
                                 QStringLiteral("Edit"));
  QPointer<AppHost> host(&m_host);
  // Taken from the row now, not at the click: the buttons belong to the row they were built with,
  // and changed rows come with new buttons.
  const QVariantMap arguments = ProfileCon::editArguments(row);
  connect(edit, &QToolButton::clicked, this, [host, arguments] {
    if (host && host->router()) host->router()->offAllNamed(QStringLiteral("/profiledit"), arguments);
  });
  line->addWidget(edit);
  QToolButton* remove = iconButton(kPersonRemove, 28, AppColors::destructiveRed(),
                                   QStringLiteral("profileDelete"), QStringLiteral("Delete Account"));
  const QString id = textForm(row.value(QStringLiteral("users_id")));
  QPointer<UsersProfile> self(this);
  connect(remove, &QToolButton::clicked, this, [self, id] {
    if (self) self->askDeletion(id);
  });
  line->addWidget(remove);
  line->addStretch(1);
  return buttons;
}

// The id is passed by value through the dialog into its "Yes" handler, so the answer applies to
// the row whose button was clicked, even if the rows were rebuilt meanwhile.
void UsersProfile::askDeletion(const QString& id) {
  QPointer<ProfileCon> controller = m_controller;
  QPointer<AppHost> host(&m_host);
  dialogWithBtn(
      m_host, DialogKind::info,
      QStringLiteral("This action will permanently delete your account. Are you sure you want to proceed?"),
      QStringLiteral("Yes"),
      [controller, id] {
        if (!controller) return;
        platform::spawn("deleting the own account", controller->deleteAccount(id));
        controller->update();
      },
      QStringLiteral("No"),
      [host] {
        if (host) closeAllSnackbarsAction(*host);
      });
}

QWidget* BlankForImageProfile::build(AppHost& host, platform::PageContext& context) {
  // find looks the controller up in the registry; without one the photo page gets an empty
  // address.
  ProfileCon* profile = context.registry.find<ProfileCon>();
  return user_details::photoPage(host, profile ? profile->imageUrl.get() : QString(), context.pageParent);
}
