#include "control/homepage/homepagecon.h"

#include "app_host.h"
#include "control/crud/crud.h"
#include "control/myservice/my_service.h"
#include "control/myservice/session.h"
#include "control/myservice/session_keys.h"
#include "control/notification/notification_con.h"
#include "model/class/json_text.h"
#include "model/design/app_icons.h"
#include "model/design/dialog_without_btn.h"
#include "model/function/subscribe_to_topic.h"
#include "model/function/timezone.h"

#include "platform/boxstore/box_store.h"
#include "platform/preferences/preferences.h"
#include "platform/state/router.h"

#include <QJsonArray>
#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcHome, "velmora.home")

namespace {
QStringList makeHours() {
  QStringList hours;
  for (int hour = 0; hour < 24; ++hour) hours << QStringLiteral("%1:00").arg(hour, 2, 10, QLatin1Char('0'));
  return hours;
}

QVariantMap colorOption(const char* name, QRgb argb) {
  return {{QStringLiteral("name"), QString::fromLatin1(name)}, {QStringLiteral("color"), qint64(argb)}};
}

// A text of a reply row: the empty text for a missing or null value.
QString textOrEmpty(const QJsonObject& row, const char* key) {
  const QJsonValue value = row.value(QLatin1String(key));
  return value.isNull() || value.isUndefined() ? QString() : textForm(value);
}

// The first row of the reply's "data", or nothing when there is none.
std::optional<QJsonObject> firstRow(const QJsonObject& reply) {
  const QJsonValue data = reply.value(QLatin1String("data"));
  if (!data.isArray() || data.toArray().isEmpty() || !data.toArray().first().isObject()) return std::nullopt;
  return data.toArray().first().toObject();
}
}  // namespace

HomePageCon::HomePageCon(AppHost& host, QObject* parent)
    : platform::Controller(parent),
      service(host.registry().find<MyService>()),
      notificationController(
          host.registry().put<NotificationController>([&host] { return new NotificationController(host); })),
      tabIndex(0, this),
      searchController(this),
      searchText(QString(), this),
      messageController(this),
      messageTypeController(this),
      contactFormKey(this),
      hoursList(makeHours()),
      dayOptions({{QStringLiteral("Same Day"), 0},
                  {QStringLiteral("Next Day"), 1},
                  {QStringLiteral("In Two Days"), 2}}),
      colorOptions({colorOption("Red", 0xFFF44336), colorOption("Green", 0xFF4CAF50),
                    colorOption("Blue", 0xFF2196F3), colorOption("Yellow", 0xFFFFEB3B),
                    colorOption("Purple", 0xFF9C27B0)}),
      tabItems({{AppIcons::kHome, QStringLiteral("Home")},
                {AppIcons::kPerson, QStringLiteral("Profile")},
                {AppIcons::kModeEditOutline, QStringLiteral("Report")},
                {AppIcons::kSearch, QStringLiteral("Search")},
                {AppIcons::kSettings, QStringLiteral("Settings")}}),
      m_host(host) {
  m_firstFetch.setSingleShot(true);
  m_firstFetch.setInterval(1000);
  connect(&m_firstFetch, &QTimer::timeout, this, [this] {
    if (notificationController) notificationController->fetchNotifications();
  });
}

void HomePageCon::onInit() {
  m_firstFetch.start();
  platform::Controller::onInit();
  connect(&searchController, &TextController::textChanged, this,
          [this](const QString& text) { searchText.set(text); });
}

bool HomePageCon::mslVisible() const { return sessionText(m_host, SessionKeys::rule) == QStringLiteral("0"); }

const QStringList& HomePageCon::signOutClearedBoxes() {
  static const QStringList boxes{QStringLiteral("MyBox"),         QStringLiteral("item"),
                                 QStringLiteral("notifications"), QStringLiteral("userBox"),
                                 QStringLiteral("drugStoreName"), QStringLiteral("pharmacyName"),
                                 QStringLiteral("DrNameBox")};
  return boxes;
}

QCoro::Task<> HomePageCon::updatePreference() {
  QPointer<HomePageCon> self(this);
  AppHost* host = &m_host;
  MyService* myService = service;
  if (!myService || !myService->preferences) co_return;
  platform::Preferences* preferences = myService->preferences;

  FormFields fields;
  fields.append({QStringLiteral("id"), sessionTextForm(*host, SessionKeys::id)});
  const QUrl url = host->api(QStringLiteral("users/profile.php"));
  const std::optional<QString> database = QStringLiteral("users");
  CrudUpdate crud(*host);
  std::optional<QJsonObject> reply;
  try {
    reply = co_await crud.postData(url, fields, database);
  } catch (const std::exception& error) {
    // The request layer has told the user already.
    qCInfo(lcHome) << "the session refresh failed:" << error.what();
    co_return;
  }
  if (!self) co_return;
  if (!reply || !crud_detail::isSuccess(*reply)) co_return;
  const std::optional<QJsonObject> row = firstRow(*reply);
  if (!row) {
    qCWarning(lcHome) << "the session refresh came back without a user row";
    co_return;
  }

  QString now;
  try {
    now = co_await timeNow(*host);
  } catch (const std::exception& error) {
    qCInfo(lcHome) << "no network time, the session stays as it was:" << error.what();
    co_return;
  }
  if (!self) co_return;

  // Reads the topics saved so far, before the new values replace the ones they were formed from.
  setupUserNotifications(myService, false);
  self->update();
  preferences->setString(SessionKeys::username, textOrEmpty(*row, "users_name"));
  preferences->setString(SessionKeys::position, textOrEmpty(*row, "users_position"));
  preferences->setString(SessionKeys::zone, textOrEmpty(*row, "users_zone"));
  preferences->setString(SessionKeys::email, textOrEmpty(*row, "users_email"));
  preferences->setString(SessionKeys::rule, textForm(row->value(QLatin1String("users_rule"))));
  preferences->setString(SessionKeys::company, textOrEmpty(*row, "users_company"));
  preferences->setString(SessionKeys::timeEnter, now);
  setupUserNotifications(myService, true);
  self->update();
  // Releases this controller with the old page: nothing of it is touched after this.
  if (platform::Router* router = host->router()) router->offAllNamed(QStringLiteral("/home"));
}

QCoro::Task<> HomePageCon::sendContact() {
  QPointer<HomePageCon> self(this);
  AppHost* host = &m_host;
  if (!contactFormKey.validate()) {
    dialogWithoutBtn(*host, QStringLiteral("Attention !!"),
                     QStringLiteral("You have forgotten some requirements."), DialogKind::info);
    co_return;
  }
  const QString type = messageTypeController.text().toLower();
  const QString name = sessionText(*host, SessionKeys::username).value_or(QString());
  FormFields fields;
  fields.append({QStringLiteral("toEmail"), sessionText(*host, SessionKeys::email).value_or(QString())});
  fields.append({QStringLiteral("message"), messageController.text()});
  fields.append({QStringLiteral("userID"), sessionTextForm(*host, SessionKeys::id)});
  fields.append({QStringLiteral("userName"), name.section(u' ', 0, 0)});
  fields.append({QStringLiteral("type"), type});
  const QUrl url = host->api(QStringLiteral("contact/contactus.php"));
  CrudUpdate crud(*host);
  const std::optional<QJsonObject> reply = co_await crud.postData(url, fields);
  if (!self) co_return;
  if (!reply || !crud_detail::isSuccess(*reply)) co_return;
  if (platform::Router* router = host->router()) router->closeDialog(self->contactDialog);
  self->contactDialog = 0;
  dialogWithoutBtn(*host, QStringLiteral("Success"),
                   QStringLiteral("The ") + type + QStringLiteral(" has been sent successfully."),
                   DialogKind::success);
  self->messageController.clear();
  self->messageTypeController.clear();
}

// Works on the app-wide service and the host only, which outlive every page, so that a sign-out
// once begun ends on the sign-in page even when this controller goes meanwhile.
QCoro::Task<> HomePageCon::signOut() {
  AppHost* host = &m_host;
  MyService* myService = service;
  if (!myService || !myService->preferences) co_return;
  // Reads the saved topics before they are cleared with the rest.
  setupUserNotifications(myService, false);
  try {
    co_await myService->preferences->clear();
  } catch (const std::exception& error) {
    qCWarning(lcHome) << "the preferences could not be cleared:" << error.what();
  }
  platform::BoxStore* boxes = myService->boxStore();
  for (const QString& name : signOutClearedBoxes()) {
    try {
      if (platform::Box* box = boxes ? boxes->openBox(name) : nullptr) box->clear();
    } catch (const std::exception& error) {
      qCWarning(lcHome).noquote() << "the box" << name << "could not be cleared:" << error.what();
    }
  }
  if (platform::Router* router = host->router()) router->offAllNamed(QStringLiteral("/SignIn"));
}
