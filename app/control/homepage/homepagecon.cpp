/*
 * Runs the home screen: it refreshes the session, sends contact messages, ends the session, saves
 * the late-entry settings and shares the app's address. The stored session is the state these
 * share, read through Session when needed. The long jobs are static coroutines holding guarded
 * pointers, because the page can go while a reply is awaited; after a wait they test the pointers
 * before going on. Topics follow the stored session, so the refresh and the sign-out both
 * unsubscribe before they change it. When they succeed, both replace the open pages through the
 * router.
 */
#include "control/homepage/homepagecon.h"

#include "app_host.h"
#include "control/crud/crud.h"
#include "control/homepage/home_requests.h"
#include "control/myservice/my_service.h"
#include "control/myservice/session.h"
#include "control/myservice/session_requests.h"
#include "control/myservice/session_row.h"
#include "control/notification/notification_con.h"
#include "model/design/app_icons.h"
#include "model/design/dialog_without_btn.h"
#include "model/function/download_and_open.h"
#include "model/function/local_writes.h"
#include "model/function/subscribe_to_topic.h"
#include "model/function/timezone.h"

#include "engine/channels.h"
#include "engine/plugin_channels.h"
#include "platform/boxstore/box_store.h"
#include "platform/state/router.h"
#include "platform/tasks/spawn.h"

#include <QJsonArray>
#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcHome, "velmora.home")

namespace {
QStringList makeHours() {
  QStringList hours;
  // Width 2 with a "0" fill pads the hour, so 7 becomes "07:00"; chooseHour takes the part before
  // the colon back out.
  for (int hour = 0; hour < 24; ++hour) hours << QStringLiteral("%1:00").arg(hour, 2, 10, QLatin1Char('0'));
  return hours;
}

// The colour is held as a 64-bit integer because an opaque ARGB value is beyond a signed 32-bit
// one: 0xFFF44336 is 4294198070. lateEntryColorName and chooseColor read it back in the same
// width.
QVariantMap colorOption(const char* name, QRgb argb) {
  return {{QStringLiteral("name"), QString::fromLatin1(name)}, {QStringLiteral("color"), qint64(argb)}};
}

// The first row of the reply's "data", or nothing when there is none.
std::optional<QJsonObject> firstRow(const QJsonObject& reply) {
  // A missing key, a value that is no array, an empty array and a first element that is no object
  // all end as nothing, so the caller has one case to test.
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
  // Single shot, so the start in onInit brings one fetch a second later and not one every second.
  // The timer is a member: when the controller goes before that second is over, the fetch is never
  // started.
  m_firstFetch.setSingleShot(true);
  m_firstFetch.setInterval(1000);
  connect(&m_firstFetch, &QTimer::timeout, this, [this] {
    if (notificationController)
      platform::spawn("the first notification fetch", notificationController->fetchNotifications());
  });
}

void HomePageCon::onInit() {
  m_firstFetch.start();
  platform::Controller::onInit();
  // Copies each change of the search field into the observable, so readers of searchText need not
  // know the text controller.
  connect(&searchController, &TextController::textChanged, this,
          [this](const QString& text) { searchText.set(text); });
}

bool HomePageCon::mslVisible() const { return Session(m_host).rule() == QStringLiteral("0"); }

// Reads the session at each call, so the tiles follow a refreshed role, job title or tenant
// without being stored here.
HomeTiles HomePageCon::tiles() const {
  const Session session(m_host);
  return homeTiles(session.rule(), session.position(), session.company());
}

const QStringList& HomePageCon::signOutClearedBoxes() {
  static const QStringList boxes{QStringLiteral("MyBox"),         QStringLiteral("item"),
                                 QStringLiteral("notifications"), QStringLiteral("userBox"),
                                 QStringLiteral("drugStoreName"), QStringLiteral("pharmacyName"),
                                 QStringLiteral("DrNameBox")};
  return boxes;
}

// The work is in a static coroutine given a guarded pointer, since a member coroutine would go on
// with a plain "this" after the controller had been destroyed.
QCoro::Task<> HomePageCon::updatePreference() { return refresh(QPointer<HomePageCon>(this)); }

QCoro::Task<> HomePageCon::refresh(QPointer<HomePageCon> self) {
  // The order matters: each test relies on the one before it, and the session is read only once
  // the controller is known to exist.
  if (!self || !self->service || !Session(self->m_host).isOpen()) co_return;
  // Taken now, while the controller is surely there, so that later steps reach the host without
  // going through it.
  const QPointer<AppHost> host(&self->m_host);
  MyService* myService = self->service;  // the app-wide service: it outlives this controller

  const ApiRequest request = session_requests::profile(Session(*host).id().textForm());
  CrudUpdate crud(*host);
  std::optional<QJsonObject> reply;
  try {
    reply = co_await crud.postData(request);
  } catch (const std::exception& error) {
    // The request layer has told the user already.
    qCInfo(lcHome) << "the session refresh failed:" << error.what();
    co_return;
  }
  if (!self) co_return;
  if (!reply || !crud_detail::isSuccess(*reply)) co_return;
  // A reply marked as a success can still lack a usable row; that case leaves the session and the
  // topics alone.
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

  // Asked for before the first change below: a failure here must not leave the topics unsubscribed
  // while the old session stays stored.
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
  // The refresh goes on with what it wrote, as every writer does: the next read sees it at once.
  platform::spawn("saving the refreshed session", Session(*host).saveUser(*session, now));
  // Has to follow the save, because the topics are now formed from the new values; placed earlier
  // it would subscribe the old ones again.
  setupUserNotifications(myService, true);
  self->update();
  // Releases this controller with the old page: nothing of it is touched after this.
  if (platform::Router* router = host->router()) router->offAllNamed(QStringLiteral("/home"));
}

QCoro::Task<> HomePageCon::sendContact() { return send(QPointer<HomePageCon>(this)); }

QCoro::Task<> HomePageCon::send(QPointer<HomePageCon> self) {
  if (!self) co_return;
  const QPointer<AppHost> host(&self->m_host);
  // Nothing is read or posted until the form is valid, and the dialog stays open with its text for
  // the user to complete.
  if (!self->contactFormKey.validate()) {
    dialogWithoutBtn(*host, QStringLiteral("Attention !!"),
                     QStringLiteral("You have forgotten some requirements."), DialogKind::info);
    co_return;
  }
  const Session session(*host);
  // Taken before the request because the field may change during the wait; the success message
  // then names the type that was really sent.
  const QString type = self->messageTypeController.text().toLower();
  const QString name = session.username().orEmpty();
  // Only the part of the name before the first space is sent: "First Last" gives "First", and a
  // name without a space goes whole.
  const ApiRequest request =
      home_requests::contactUs(session.email().orEmpty(), self->messageController.text(),
                               session.id().textForm(), name.section(u' ', 0, 0), type);
  CrudUpdate crud(*host);
  const std::optional<QJsonObject> reply = co_await crud.postData(request);
  // The page may have gone during the wait. The message has been posted by then, but there is no
  // dialog left to close or field to clear.
  if (!self) co_return;
  if (!reply || !crud_detail::isSuccess(*reply)) co_return;
  if (platform::Router* router = host->router()) router->closeDialog(self->contactDialog);
  // Back to the value it starts with, so the handle of a closed dialog is not used again.
  self->contactDialog = 0;
  dialogWithoutBtn(*host, QStringLiteral("Success"),
                   QStringLiteral("The ") + type + QStringLiteral(" has been sent successfully."),
                   DialogKind::success);
  // Cleared after a success only: a message that failed keeps its text and can be sent again
  // without typing it anew.
  self->messageController.clear();
  self->messageTypeController.clear();
}

namespace {
// Drops the answer of endSession, which has already told the user of a failed sign-out. The task
// is taken by value so that it lives in this coroutine's frame until it is done.
QCoro::Task<> withoutResult(QCoro::Task<bool> task) { co_await std::move(task); }
}  // namespace

QCoro::Task<> HomePageCon::signOut() {
  return withoutResult(endSession(QPointer<AppHost>(&m_host), QPointer<MyService>(service)));
}

// The steps run in a fixed order: topics, preferences, boxes, sign-in page, downloaded files. Up
// to the clearing of the preferences the sign-out can still be given up; after it, a box or file
// that cannot be removed is logged and the rest goes on.
QCoro::Task<bool> HomePageCon::endSession(QPointer<AppHost> host, QPointer<MyService> myService) {
  if (!host || !myService || !Session(*host).isOpen()) co_return false;
  // Reads the saved topics before they are cleared with the rest.
  setupUserNotifications(myService, false);
  Session session(*host);
  const bool cleared = co_await session.clear();
  if (!host || !myService) co_return false;
  // The topics were unsubscribed above, so a session that goes on needs them subscribed again.
  if (!cleared) {
    // The store has read back what its file still holds, the same signed-in session: say so and stay,
    // rather than show the sign-in page and open home as the same user at the next start.
    setupUserNotifications(myService, true);
    dialogWithoutBtn(
        *host, QStringLiteral("Attention !!"),
        QStringLiteral("The sign-out could not be saved on this device, so you are still signed in. "
                       "Please try again."),
        DialogKind::error);
    co_return false;
  }
  // A box that cannot be emptied keeps the records of this session, which the next one refuses
  // to show (the caches know whose they are).
  platform::BoxStore* boxes = myService->boxStore();
  // Each box has its own try, so one that throws does not keep the next from being emptied.
  // Without a store the loop passes over every name.
  for (const QString& name : signOutClearedBoxes()) {
    try {
      if (platform::Box* box = boxes ? boxes->openBox(name) : nullptr) box->clear();
    } catch (const std::exception& error) {
      qCWarning(lcHome).noquote() << "the box" << name << "could not be cleared:" << error.what();
    }
  }
  if (platform::Router* router = host->router()) router->offAllNamed(QStringLiteral("/SignIn"));
  // The documents this user opened go too, once their pages have; one that stays behind is still
  // kept in this user's own folder, which nobody else is shown.
  try {
    co_await forgetDownloadedFiles(*host);
  } catch (const std::exception& error) {
    qCWarning(lcHome).noquote() << "the downloaded files could not be removed:" << error.what();
  }
  // The preferences are already cleared here; false reports that the host went while the files
  // were being removed.
  if (!host) co_return false;
  co_return true;
}

// ---- settings ---------------------------------------------------------------------------------

qint64 HomePageCon::lateEntryDay() const { return Session(m_host).day(); }

qint64 HomePageCon::lateEntryHour() const { return Session(m_host).hours(); }

std::optional<qint64> HomePageCon::lateEntryColor() const { return Session(m_host).color(); }

// With no colour stored nothing in the loop can match, so the default name is returned just as for
// a colour outside the options.
QString HomePageCon::lateEntryColorName() const {
  const std::optional<qint64> color = lateEntryColor();
  for (const QVariantMap& option : colorOptions)
    if (color && option.value(QStringLiteral("color")).toLongLong() == *color)
      return option.value(QStringLiteral("name")).toString();
  return QStringLiteral("Red");
}

// A name outside dayOptions writes nothing; "Next Day" writes 1. The names differ from each other,
// so the loop starts one save at most.
void HomePageCon::chooseDay(const QString& name) {
  for (const auto& [option, value] : dayOptions)
    if (option == name)
      platform::spawn("saving the late-entry day", saveSetting(&m_host, Session(m_host).setDay(value)));
}

// Only the part before the colon counts: "07:00" stores 7. Text with no number there stores
// nothing.
void HomePageCon::chooseHour(const QString& hour) {
  bool ok = false;
  const int value = hour.section(u':', 0, 0).toInt(&ok);
  if (ok)
    platform::spawn("saving the late-entry hour", saveSetting(&m_host, Session(m_host).setHours(value)));
}

// Stores the colour's number and not its name, which is why lateEntryColorName has to look the
// name up again.
void HomePageCon::chooseColor(const QString& name) {
  for (const QVariantMap& option : colorOptions)
    if (option.value(QStringLiteral("name")).toString() == name)
      platform::spawn(
          "saving the late-entry colour",
          saveSetting(&m_host, Session(m_host).setColor(option.value(QStringLiteral("color")).toLongLong())));
}

// ---- sharing ----------------------------------------------------------------------------------

const QString& HomePageCon::webAddress() {
  // Built at the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const QString address = QStringLiteral("https://velmora.example");
  return address;
}

QString HomePageCon::shareText() {
  return QStringLiteral(
             "Velmora is Effortless Reporting System\n"
             "Download it and enjoy the benefits of all its features.\n"
             "\n") +
         webAddress();
}

// The callback captures nothing of this controller, so an answer that comes after the page has
// gone touches no destroyed object.
void HomePageCon::share() {
  // The outcome (shared, dismissed, unavailable) changes nothing here.
  m_host.channels().invoke(engine::plugin_channels::kShare, QStringLiteral("share"),
                           QVariantMap{{QStringLiteral("text"), shareText()}},
                           [](const engine::ChannelResult& result) {
                             if (!result.ok)
                               qCInfo(lcHome).noquote() << "nothing shared:" << result.errorCode;
                           });
}
