// The row readers of the backend's replies, on any JSON: each row (the document, the elements of a
// list, the rows of "data") goes through every reader. A reader either refuses the row with a
// std::exception, which the request layer turns into its failure, or reads it faithfully; what it
// read keeps its values through the box it is stored in.
#include "fuzz_check.h"

#include "control/myservice/session_row.h"
#include "model/class/cached_doctor.h"
#include "model/class/daily_report_model.h"
#include "model/class/json_text.h"
#include "model/class/needsmodal.h"
#include "model/class/notifications_model.h"

#include "platform/boxstore/byte_io.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace {
bool isAbsent(const QJsonValue& value) { return value.isUndefined() || value.isNull(); }

// Through the box store's codec, as the box "notifications" and the doctor cache keep them.
QVariant throughBox(const QVariant& value) {
  platform::BoxWriter writer;
  writer.write(value);
  const QByteArray bytes = writer.take();
  platform::BoxReader reader(bytes);
  return reader.read();
}

void checkNumbers(const QJsonValue& value, int depth = 0) {
  if (depth > 64) return;
  textForm(value);
  if (value.isDouble()) {
    if (const std::optional<qint64> integer = jsonInteger(value)) {
      FUZZ_CHECK(double(*integer) == value.toDouble(), "an integer read as another number");
      FUZZ_CHECK(std::fabs(value.toDouble()) <= 9007199254740992.0, "an integer read past 2^53");
      FUZZ_CHECK(textForm(value) == QString::number(*integer), "an integer's text form is not its digits");
    }
  }
  if (value.isArray())
    for (const QJsonValue& item : value.toArray()) checkNumbers(item, depth + 1);
  if (value.isObject())
    for (const QJsonValue& item : value.toObject()) checkNumbers(item, depth + 1);
}

void checkNotification(const QJsonObject& row) {
  NotificationsModel model;
  try {
    model = NotificationsModel::fromJson(row);
  } catch (const std::exception&) {
    return;
  }
  FUZZ_CHECK(double(model.notificationId) == row.value("notification_id").toDouble(),
             "notification_id changed");
  FUZZ_CHECK(model.notificationTitle == row.value("notification_title").toString(),
             "notification_title changed");
  FUZZ_CHECK(model.isRead == row.value("isRead").toBool(false), "isRead changed");
  // Stored in the box and read back the way the notification list does.
  platform::OrderedMap stored = model.toJson();
  const QVariantMap back = throughBox(QVariant::fromValue(stored)).toMap();
  NotificationsModel reread;
  try {
    reread = NotificationsModel::fromJson(QJsonObject::fromVariantMap(back));
  } catch (const std::exception& error) {
    FUZZ_CHECK(false, QStringLiteral("a stored notification does not read back: ") +
                          QString::fromUtf8(error.what()));
  }
  FUZZ_CHECK(reread.notificationId == model.notificationId &&
                 reread.notificationTimestamp == model.notificationTimestamp &&
                 reread.notificationTitle == model.notificationTitle &&
                 reread.notificationBody == model.notificationBody &&
                 reread.notificationTopic == model.notificationTopic &&
                 reread.notificationContent == model.notificationContent &&
                 reread.notificationType == model.notificationType &&
                 reread.notificationPage == model.notificationPage && reread.isRead == model.isRead,
             "a stored notification reads back otherwise");
}

void checkReport(const QJsonObject& row) {
  DailyReportModel model;
  try {
    model = DailyReportModel::fromJson(row);
  } catch (const std::exception&) {
    return;
  }
  const auto sameText = [&](const std::optional<QString>& member, const char* key) {
    const QJsonValue value = row.value(QLatin1String(key));
    FUZZ_CHECK(isAbsent(value) ? !member : (member && *member == value.toString()), QLatin1String(key));
  };
  sameText(model.report_drname, "report_drname");
  sameText(model.report_items, "report_items");
  sameText(model.report_note, "report_note");
  sameText(model.report_usersname, "report_usersname");
  const QJsonValue id = row.value("report_id");
  FUZZ_CHECK(isAbsent(id) ? !model.report_id : (model.report_id && double(*model.report_id) == id.toDouble()),
             "report_id changed");
  FUZZ_CHECK(!model.report_timestamp || model.report_timestamp->isValid(), "an invalid timestamp was read");
  FUZZ_CHECK(!model.report_fieldate || model.report_fieldate->isValid(), "an invalid field date was read");
  model.toJson();
}

void checkDoctor(const QJsonObject& row) {
  CachedDoctorFields fields;
  try {
    fields.readRow(row);
  } catch (const std::exception&) {
    return;
  }
  const QJsonValue name = row.value("survey_name");
  FUZZ_CHECK(isAbsent(name) ? !fields.surveyName : fields.surveyName == name.toString(),
             "survey_name changed");
  const QJsonValue id = row.value("survey_id");
  FUZZ_CHECK(isAbsent(id) ? !fields.surveyId : fields.surveyId == textForm(id),
             "survey_id is not its text form");
  // The doctor cache's record layout keeps every field.
  platform::BoxWriter writer;
  cached_doctor::write(writer, fields);
  const QByteArray bytes = writer.take();
  platform::BoxReader reader(bytes);
  CachedDoctorFields reread;
  cached_doctor::read(reader, reread);
  FUZZ_CHECK(reread == fields && reader.atEnd(), "a cached doctor reads back otherwise");
}

void checkNeed(const QJsonObject& row) {
  NeedsModel model;
  try {
    model = NeedsModel::fromJson(row);
  } catch (const std::exception&) {
    return;
  }
  const auto sameText = [&](const std::optional<QString>& member, const char* key) {
    const QJsonValue value = row.value(QLatin1String(key));
    FUZZ_CHECK(isAbsent(value) ? !member : (member && *member == value.toString()), QLatin1String(key));
  };
  sameText(model.notificationTopic, "notification_topic");
  sameText(model.notificationContent, "notification_content");
  sameText(model.notificationPage, "notification_page");
  const QJsonValue id = row.value("notification_id");
  FUZZ_CHECK(isAbsent(id) ? !model.notificationId
                          : (model.notificationId && double(*model.notificationId) == id.toDouble()),
             "notification_id changed");
  FUZZ_CHECK(!model.notificationTimestamp || model.notificationTimestamp->isValid(),
             "an invalid timestamp was read");
  // What toJson writes reads back as the same request.
  QJsonObject written;
  for (const auto& [key, value] : model.toJson()) written.insert(key, QJsonValue::fromVariant(value));
  NeedsModel reread;
  try {
    reread = NeedsModel::fromJson(written);
  } catch (const std::exception& error) {
    FUZZ_CHECK(false, QStringLiteral("a written help request does not read back: ") +
                          QString::fromUtf8(error.what()));
  }
  FUZZ_CHECK(reread.notificationId == model.notificationId &&
                 reread.notificationTimestamp == model.notificationTimestamp &&
                 reread.notificationTopic == model.notificationTopic &&
                 reread.notificationContent == model.notificationContent,
             "a written help request reads back otherwise");
}

void checkSession(const QJsonObject& row) {
  const std::optional<SessionRow> session = SessionRow::read(row);
  if (!session) return;
  const QJsonValue rule = row.value("users_rule");
  FUZZ_CHECK(session->rule == (isAbsent(rule) ? QStringLiteral("null") : textForm(rule)),
             "users_rule changed");
  const QJsonValue zone = row.value("users_zone");
  FUZZ_CHECK(zone.isString() || zone.isDouble() || isAbsent(zone), "a session took a zone of another kind");
}

void checkRow(const QJsonObject& row) {
  checkNotification(row);
  checkReport(row);
  checkDoctor(row);
  checkNeed(row);
  checkSession(row);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QJsonDocument document =
      QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  QJsonArray rows;
  if (document.isObject()) {
    rows.append(document.object());
    const QJsonValue inner = document.object().value("data");
    if (inner.isArray())
      for (const QJsonValue& row : inner.toArray()) rows.append(row);
  } else if (document.isArray()) {
    rows = document.array();
  }
  for (const QJsonValue& row : rows) {
    checkNumbers(row);
    if (row.isObject()) checkRow(row.toObject());
  }
  return 0;
}
