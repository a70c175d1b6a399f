#include "demo_backend.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QTimer>

#include <algorithm>

Q_LOGGING_CATEGORY(lcDemo, "velmora.demo")

namespace demo {

namespace {

using testing_support::RecordedRequest;
using testing_support::ScriptedReply;

ScriptedReply jsonReply(const QJsonObject& object, int status = 200) {
  ScriptedReply reply = ScriptedReply::json(QJsonDocument(object).toJson(QJsonDocument::Compact), status);
  reply.contentType = "application/json; charset=utf-8";
  return reply;
}

ScriptedReply success() { return jsonReply({{QStringLiteral("status"), QStringLiteral("success")}}); }

ScriptedReply success(const QJsonArray& rows) {
  return jsonReply({{QStringLiteral("status"), QStringLiteral("success")}, {QStringLiteral("data"), rows}});
}

// A failure in the backend's words: "fail", "failure" or "not approved", with an empty list.
ScriptedReply failure(const QString& status = QStringLiteral("fail")) {
  return jsonReply({{QStringLiteral("status"), status}, {QStringLiteral("data"), QJsonArray()}});
}

// A day as the client writes it ("2026-12-3"), as the database keeps it ("2026-12-03"); empty when
// it is not a day.
QString storedDay(const QString& text) {
  const QDate day = QDate::fromString(text.trimmed(), QStringLiteral("yyyy-M-d"));
  return day.isValid() ? day.toString(kDateFormat) : QString();
}

QStringList joinedList(const QString& text) {
  return text.isEmpty() ? QStringList() : text.split(QStringLiteral(", "));
}

QString yesNo(bool value) { return value ? QStringLiteral("Yes") : QStringLiteral("No"); }

// A list field: items joined by ",", with or without spaces.
QStringList listField(const RecordedRequest& request, const QString& name) {
  QStringList items;
  for (const QString& item : request.field(name).split(u','))
    if (const QString trimmed = item.trimmed(); !trimmed.isEmpty()) items << trimmed;
  return items;
}

}  // namespace

DemoBackend::DemoBackend(quint16 httpPort, quint16 timePort, const QDateTime& now, QObject* parent)
    : QObject(parent),
      m_http(QHostAddress(QHostAddress::LocalHost), httpPort),
      m_time(timePort),
      m_data(DemoData::build(now)) {
  connect(&m_http, &testing_support::FakeBackend::requestReceived, this, [this](const RecordedRequest& r) {
    // The path only: the fields carry passwords.
    if (r.method == QLatin1String("HEAD"))
      qCDebug(lcDemo).noquote() << r.method << r.path;
    else
      qCInfo(lcDemo).noquote() << r.method << r.path;
    // The demo runs for hours; it keeps no record of what it was sent.
    m_http.clear();
  });
  registerEndpoints();
}

QString DemoBackend::errorString() const {
  QStringList errors;
  if (!m_http.isListening()) errors << QStringLiteral("HTTP: ") + m_http.errorString();
  if (!m_time.isBound()) errors << QStringLiteral("network time: ") + m_time.errorString();
  return errors.join(QStringLiteral("; "));
}

void DemoBackend::registerEndpoints() {
  on(QStringLiteral("auth/new_sign_in.php"), kUsersDatabase, &DemoBackend::signIn);
  on(QStringLiteral("users/profile.php"), kUsersDatabase, &DemoBackend::profile);
  on(QStringLiteral("auth/enter.php"), kUsersDatabase, &DemoBackend::sessionStart);
  on(QStringLiteral("users/users.php"), kUsersDatabase, &DemoBackend::tenantUsers);
  on(QStringLiteral("report/drname.php"), kTenant, &DemoBackend::doctorsOfZone);
  on(QStringLiteral("report/report_item.php"), kTenant, &DemoBackend::products);
  on(QStringLiteral("drug_store/get_drugstore_name.php"), kDrugStoreDatabase, &DemoBackend::drugStores);
  on(QStringLiteral("drug_store/pharmacy_data.php"), kDrugStoreDatabase, &DemoBackend::pharmaciesOfZone);
  on(QStringLiteral("notification/send_notfication.php"), kTenant, &DemoBackend::sendNotification);
  on(QStringLiteral("notification/fetch_notifications.php"), kTenant, &DemoBackend::fetchNotifications);
  on(QStringLiteral("contact/contactus.php"), kTenant, &DemoBackend::contactUs);
  on(QStringLiteral("report/new_dailyreport_insert.php"), kTenant, &DemoBackend::insertReport);
  on(QStringLiteral("report/new_edit_report.php"), kTenant, &DemoBackend::editReport);
  on(QStringLiteral("report/calculatesequence.php"), kTenant, &DemoBackend::visitSequence);
  on(QStringLiteral("report/get_leader_for_notifications.php"), kUsersDatabase, &DemoBackend::leadersOfRole);
}

void DemoBackend::on(const QString& endpoint, const QString& database, Handler handler) {
  m_http.handle(QStringLiteral("/API2/") + endpoint, [this, database, handler](const Request& request) {
    const QString asked = request.field(QStringLiteral("dbName"));
    if (asked != database) {
      // The real backend cannot run the query in another database; say so where a developer looks.
      qCWarning(lcDemo).noquote() << request.path << "asks for the database" << asked << "instead of"
                                  << database;
      return failure();
    }
    return (this->*handler)(request);
  });
}

DemoBackend::Reply DemoBackend::signIn(const Request& request) {
  const DemoUser* user = m_data.userByEmail(request.field(QStringLiteral("email")));
  if (!user || user->password != request.field(QStringLiteral("password")))
    return failure(QStringLiteral("failure"));
  if (!user->approved) return failure(QStringLiteral("not approved"));
  // A sign-in that opens a session (nothing left to verify or fill in) gets a few notifications
  // just after its answer has gone, so the home screen's first fetch finds them.
  if (user->otpApproved && user->infoUpdated) {
    const qint64 id = user->id;
    QTimer::singleShot(0, this, [this, id] {
      if (const DemoUser* signedIn = m_data.userById(id))
        m_data.raiseArrivals(*signedIn, QDateTime::currentDateTime());
    });
  }
  return jsonReply({
      {QStringLiteral("status"), QStringLiteral("success")},
      {QStringLiteral("otp_approved"), yesNo(user->otpApproved)},
      {QStringLiteral("info_updated"), yesNo(user->infoUpdated)},
      {QStringLiteral("data"), QJsonArray{user->row()}},
  });
}

DemoBackend::Reply DemoBackend::profile(const Request& request) {
  bool ok = false;
  const qint64 id = request.field(QStringLiteral("id")).trimmed().toLongLong(&ok);
  const DemoUser* user = ok ? m_data.userById(id) : nullptr;
  if (!user) return failure();
  return success(QJsonArray{user->row()});
}

DemoBackend::Reply DemoBackend::sessionStart(const Request& request) {
  m_data.sessionStarts.append({request.field(QStringLiteral("date")), request.field(QStringLiteral("version")),
                               request.field(QStringLiteral("id"))});
  return success();
}

DemoBackend::Reply DemoBackend::doctorsOfZone(const Request& request) {
  // A leader's zone holds several, joined by ","; its doctors are those of every one of them.
  const QStringList zones = listField(request, QStringLiteral("myzone"));
  QJsonArray rows;
  for (const DemoDoctor& doctor : m_data.doctors)
    if (zones.contains(doctor.zone)) rows.append(doctor.row());
  return success(rows);
}

DemoBackend::Reply DemoBackend::products(const Request&) {
  QJsonArray rows;
  for (const QString& name : m_data.products) rows.append(QJsonObject{{QStringLiteral("report_item_name"), name}});
  return success(rows);
}

DemoBackend::Reply DemoBackend::drugStores(const Request&) {
  QJsonArray rows;
  for (const DemoDrugStore& store : m_data.drugStores) rows.append(store.row());
  return success(rows);
}

DemoBackend::Reply DemoBackend::pharmaciesOfZone(const Request& request) {
  const QStringList zones = listField(request, QStringLiteral("zone"));
  QJsonArray rows;
  for (const DemoPharmacy& pharmacy : m_data.pharmacies)
    if (zones.contains(pharmacy.zone)) rows.append(pharmacy.row());
  return success(rows);
}

DemoBackend::Reply DemoBackend::tenantUsers(const Request& request) {
  const QString tenant = request.field(QStringLiteral("co"));
  QJsonArray rows;
  for (const DemoUser& user : m_data.users)
    if (user.company == tenant) rows.append(user.listRow());
  return success(rows);
}

DemoBackend::Reply DemoBackend::sendNotification(const Request& request) {
  DemoNotification n;
  n.id = m_data.nextNotificationId();
  n.timestamp = request.field(QStringLiteral("timestamp"));
  n.title = request.field(QStringLiteral("title"));
  n.body = request.field(QStringLiteral("body"));
  n.topic = request.field(QStringLiteral("topic"));
  n.content = request.field(QStringLiteral("content"));
  n.type = request.field(QStringLiteral("type"));
  n.page = request.field(QStringLiteral("page"));
  m_data.notifications.append(n);
  return success();
}

DemoBackend::Reply DemoBackend::fetchNotifications(const Request& request) {
  const QStringList topics = listField(request, QStringLiteral("topic"));
  const QDateTime since = QDateTime::fromString(request.field(QStringLiteral("time")), kDateTimeFormat);
  if (!since.isValid()) return failure();
  struct Match {
    QDateTime at;
    const DemoNotification* notification;
  };
  QList<Match> matches;
  for (const DemoNotification& n : m_data.notifications) {
    const QDateTime at = QDateTime::fromString(n.timestamp, kDateTimeFormat);
    if (at.isValid() && at >= since && topics.contains(n.topic)) matches.append({at, &n});
  }
  // Newest first; of two sent in the same second, the later one first.
  std::sort(matches.begin(), matches.end(), [](const Match& a, const Match& b) {
    return a.at != b.at ? a.at > b.at : a.notification->id > b.notification->id;
  });
  QJsonArray rows;
  for (const Match& match : matches) rows.append(match.notification->row());
  return success(rows);
}

DemoBackend::Reply DemoBackend::contactUs(const Request& request) {
  m_data.contactMessages.append({request.field(QStringLiteral("toEmail")), request.field(QStringLiteral("message")),
                                 request.field(QStringLiteral("userID")), request.field(QStringLiteral("userName")),
                                 request.field(QStringLiteral("type"))});
  return success();
}

DemoBackend::Reply DemoBackend::insertReport(const Request& request) {
  bool ok = false;
  const qint64 userId = request.field(QStringLiteral("usersid")).toLongLong(&ok);
  const QString day = storedDay(request.field(QStringLiteral("fieldate")));
  if (!ok || day.isEmpty()) return failure();
  DemoReport report;
  for (const DemoReport& other : std::as_const(m_data.reports)) report.id = qMax(report.id, other.id);
  ++report.id;
  report.doctorId = request.field(QStringLiteral("drid")).toLongLong();
  report.timestamp = request.field(QStringLiteral("timestamp"));
  report.fieldDate = day;
  report.doctorName = request.field(QStringLiteral("drname"));
  report.doctorClass = request.field(QStringLiteral("drClass"));
  report.speciality = request.field(QStringLiteral("speciality"));
  report.pharmacy = request.field(QStringLiteral("pharmacy"));
  report.region = request.field(QStringLiteral("region"));
  report.zone = request.field(QStringLiteral("zone"));
  report.sequence = request.field(QStringLiteral("sequence"));
  report.products = joinedList(request.field(QStringLiteral("items")));
  report.responses = joinedList(request.field(QStringLiteral("responses")));
  report.visitedWith = request.field(QStringLiteral("visited"));
  report.needs = request.field(QStringLiteral("needs"));
  report.issue = request.field(QStringLiteral("issueDescription"));
  report.note = request.field(QStringLiteral("note"));
  report.userId = userId;
  report.userName = request.field(QStringLiteral("usersname"));
  m_data.reports.append(report);
  return success();
}

DemoBackend::Reply DemoBackend::editReport(const Request& request) {
  const qint64 id = request.field(QStringLiteral("reportid")).toLongLong();
  const QString day = storedDay(request.field(QStringLiteral("fieldDate")));
  for (DemoReport& report : m_data.reports) {
    if (report.id != id) continue;
    if (!day.isEmpty()) report.fieldDate = day;
    report.sequence = request.field(QStringLiteral("sequence"));
    report.products = joinedList(request.field(QStringLiteral("items")));
    report.responses = joinedList(request.field(QStringLiteral("responses")));
    report.visitedWith = request.field(QStringLiteral("visited"));
    report.needs = request.field(QStringLiteral("needs"));
    report.issue = request.field(QStringLiteral("issueDescription"));
    report.note = request.field(QStringLiteral("note"));
    return success();
  }
  return failure();
}

DemoBackend::Reply DemoBackend::visitSequence(const Request& request) {
  const qint64 doctor = request.field(QStringLiteral("drid")).toLongLong();
  const qint64 user = request.field(QStringLiteral("id")).toLongLong();
  const QDate month = QDate::fromString(storedDay(request.field(QStringLiteral("month"))), kDateFormat);
  if (!month.isValid()) return failure();
  int count = 0;
  for (const DemoReport& report : std::as_const(m_data.reports)) {
    const QDate day = QDate::fromString(report.fieldDate, kDateFormat);
    if (report.doctorId == doctor && report.userId == user && day.year() == month.year() && day.month() == month.month())
      ++count;
  }
  return success(QJsonArray{QJsonObject{{QStringLiteral("COUNT(*)"), count}}});
}

DemoBackend::Reply DemoBackend::leadersOfRole(const Request& request) {
  const QString role = request.field(QStringLiteral("position"));
  const QString company = request.field(QStringLiteral("company"));
  QJsonArray rows;
  for (const DemoUser& user : std::as_const(m_data.users)) {
    if (user.position != role || user.company != company || !user.approved) continue;
    rows.append(QJsonObject{{QStringLiteral("users_id"), user.id},
                            {QStringLiteral("users_name"), user.name},
                            {QStringLiteral("users_zone"), user.zone}});
  }
  return success(rows);
}

}  // namespace demo
