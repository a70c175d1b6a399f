#include "control/homepage/homepagecon.h"

#include "app_host.h"
#include "control/crud/crud.h"
#include "control/myservice/my_service.h"
#include "control/myservice/session.h"
#include "control/myservice/session_keys.h"
#include "control/myservice/session_row.h"
#include "control/notification/notification_con.h"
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
  const std::optional<SessionRow> session = SessionRow::read(*row);
  if (!session) {
    qCWarning(lcHome)
        << "the session refresh holds a value no session key takes; the session stays as it was";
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
  // Not awaited: the refresh goes on with what it wrote, as every writer does.
  std::vector<QCoro::Task<bool>> writes;
  session->write(*preferences, writes);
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
  QPointer<AppHost> host(&m_host);
  QPointer<MyService> myService(service);
  if (!myService || !myService->preferences) co_return;
  // Reads the saved topics before they are cleared with the rest.
  setupUserNotifications(myService, false);
  const bool cleared = co_await myService->preferences->clear();
  if (!host || !myService) co_return;
  if (!cleared) {
    // The store has read back what its file still holds, the same signed-in session: say so and stay,
    // rather than show the sign-in page and open home as the same user at the next start.
    setupUserNotifications(myService, true);
    dialogWithoutBtn(
        *host, QStringLiteral("Attention !!"),
        QStringLiteral("The sign-out could not be saved on this device, so you are still signed in. "
                       "Please try again."),
        DialogKind::error);
    co_return;
  }
  // A box that cannot be emptied keeps the records of this session, which the next one refuses
  // to show (the caches know whose they are).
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
