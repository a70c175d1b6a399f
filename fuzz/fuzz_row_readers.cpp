// The row readers of the backend's replies, on any JSON: each row (the document, the elements of a
// list, the rows of "data") goes through every reader. A reader either refuses the row with a
// std::exception, which the request layer turns into its failure, or reads it faithfully; what it
// read keeps its values through the box it is stored in, or through the JSON it writes back, and an
// uploaded file's name it holds addresses one file of its upload folder. The records kept on the
// device (tasks, notes) take the row's values as their own and come back through the box.
#include "fuzz_check.h"

#include "control/myservice/session_row.h"
#include "model/class/activity_model.h"
#include "model/class/cached_doctor.h"
#include "model/class/daily_report_model.h"
#include "model/class/dashbord_model.h"
#include "model/class/export_model.h"
#include "model/class/feedback_model.h"
#include "model/class/field_model.h"
#include "model/class/invoices_model.h"
#include "model/class/itemsmodel.h"
#include "model/class/json_text.h"
#include "model/class/needsmodal.h"
#include "model/class/notes_model.h"
#include "model/class/notifications_model.h"
#include "model/class/plan_model.h"
#include "model/class/quartile_details_model.h"
#include "model/class/task_model.h"
#include "model/class/training_data_model.h"
#include "model/class/user_model.h"
#include "model/class/vacation_model.h"

#include "platform/boxstore/byte_io.h"
#include "platform/boxstore/type_adapter.h"
#include "platform/net/http_gateway.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>
#include <functional>

namespace {
bool isAbsent(const QJsonValue& value) { return value.isUndefined() || value.isNull(); }

// A text as it comes back from UTF-8 bytes (the box's, an address's): a lone surrogate, which no
// UTF-8 holds, becomes the replacement character.
QString throughUtf8(const QString& text) { return QString::fromUtf8(text.toUtf8()); }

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

QJsonObject objectOf(const QJsonObject& object) { return object; }
QJsonObject objectOf(const OrderedFields& fields) { return toJsonObject(fields); }

// Every text and whole number the record writes back is the row's own under its key, and what it
// writes as null the row did not have; `times` are written in forms of their own.
void checkKeptValues(const QJsonObject& row, const QJsonObject& written, const QStringList& times,
                     const QString& what) {
  for (auto it = written.begin(); it != written.end(); ++it) {
    if (times.contains(it.key())) continue;
    const QJsonValue value = row.value(it.key());
    const QJsonValue back = it.value();
    const QString where = what + u' ' + it.key();
    if (back.isString())
      FUZZ_CHECK(value.isString() && value.toString() == back.toString(), where + " changed");
    else if (back.isDouble())
      FUZZ_CHECK(value.isDouble() && value.toDouble() == back.toDouble(), where + " changed");
    else if (back.isNull())
      FUZZ_CHECK(isAbsent(value), where + " was dropped");
  }
}

// A record read from the backend's row: refused, or read faithfully, and what it writes back reads
// back as the same record (after `sameAs`, for a record whose written form keeps less on purpose).
template <class Model>
void checkRecord(const QJsonObject& row, const QString& what, const QStringList& times = {},
                 const std::function<void(Model&)>& sameAs = {}) {
  Model model;
  try {
    model = Model::fromJson(row);
  } catch (const std::exception&) {
    return;
  }
  const QJsonObject written = objectOf(model.toJson());
  checkKeptValues(row, written, times, what);
  Model reread;
  try {
    reread = Model::fromJson(written);
  } catch (const std::exception& error) {
    FUZZ_CHECK(false, what + " does not read back what it writes: " + QString::fromUtf8(error.what()));
  }
  if (sameAs) sameAs(model);
  FUZZ_CHECK(reread == model, what + " reads back otherwise");
}

// An uploaded file's name from the row, as the screens address it: one file of its folder, or no
// address at all.
void checkUploadAddress(const QJsonObject& row, const char* key, const char* folder) {
  static const QUrl base(QStringLiteral("https://backend.example/base"));
  const QString name = textForm(row.value(QLatin1String(key)));
  const QUrl url = platform::uploadedFileAddress(base, QLatin1String(folder), name);
  if (url.isEmpty()) {
    FUZZ_CHECK(name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."),
               QLatin1String(key) + " gave no address");
    return;
  }
  const QString prefix = QStringLiteral("/base/API2/upload/") + QLatin1String(folder) + u'/';
  const QString path = url.path(QUrl::FullyEncoded);
  const QString segment = path.mid(prefix.size());
  FUZZ_CHECK(url.isValid() && url.host() == base.host() && path.startsWith(prefix) && !segment.contains(u'/'),
             QLatin1String(key) + " addresses another place: " + url.toString(QUrl::FullyEncoded));
  FUZZ_CHECK(
      url.adjusted(QUrl::NormalizePathSegments) == url && url.query().isEmpty() && url.fragment().isEmpty(),
      QLatin1String(key) + " climbs or adds to the address: " + url.toString(QUrl::FullyEncoded));
  FUZZ_CHECK(QUrl::fromPercentEncoding(segment.toLatin1()) == name,
             QLatin1String(key) + " names another file");
}

// Users: the directory's and the profile's rows (maps, read by text form), users management's and
// the zone lists' records.
void checkUsers(const QJsonObject& row) {
  checkUploadAddress(row, "users_image", "image");
  checkRecord<DashbordModel>(row, QStringLiteral("a managed user"),
                             {"users_birth", "users_creation", "users_enter"});
  checkRecord<UserModel>(row, QStringLiteral("a zone's user"));
}

void checkMsl(const QJsonObject& row) {
  checkRecord<ActivityModel>(row, QStringLiteral("an MSL activity"));
  checkRecord<QuartileDetailsModel>(row, QStringLiteral("an assessment"));
  checkRecord<FieldModel>(row, QStringLiteral("a field report"));
  checkRecord<TrainingDataModel>(row, QStringLiteral("a training"), {"training_timestamp"});
}

void checkInvoices(const QJsonObject& row) {
  checkUploadAddress(row, "invoice_image", "drug_store");
  checkRecord<InvoicesModel>(row, QStringLiteral("an invoice"));
  // The export writes the day of its time alone.
  const std::function<void(ExportModel&)> day = [](ExportModel& model) {
    if (model.invoiceTimestamp)
      model.invoiceTimestamp = QDateTime(model.invoiceTimestamp->date(), QTime(0, 0));
  };
  checkRecord<ExportModel>(row, QStringLiteral("an exported invoice item"), {"invoice_timestamp"}, day);
  checkRecord<SummaryExportModel>(row, QStringLiteral("an exported item total"));
}

void checkWorkspace(const QJsonObject& row) {
  checkRecord<PlanModel>(row, QStringLiteral("a weekly plan"));
  checkRecord<VacationModel>(row, QStringLiteral("a vacation"));
  checkUploadAddress(row, "feedback_attachment", "feedback");
  checkRecord<FeedbackModel>(row, QStringLiteral("a feedback post"), {"feedback_timestamp"});
  // The gallery's rows are maps whose values are read by text form.
  checkUploadAddress(row, "gallery_image", "gallery");
  checkUploadAddress(row, "gallery_file", "gallery");
  checkUploadAddress(row, "pro_image", "products");
  checkRecord<ItemsModel>(row, QStringLiteral("a product"));
}

// A task as the box "task" keeps it: the map read, stored and read again is the same task, its start
// at whole minutes.
void checkTask(const QJsonObject& row) {
  const std::optional<TaskModel> task = TaskModel::fromMap(row.toVariantMap());
  if (!task) return;
  FUZZ_CHECK(task->startDate.isValid(), "a task without a start was read");
  const std::optional<TaskModel> reread =
      TaskModel::fromMap(throughBox(QVariant::fromValue(task->toMap())).toMap());
  FUZZ_CHECK(reread.has_value(), "a stored task does not read back");
  QDateTime minute = task->startDate;
  minute.setTime(QTime(minute.time().hour(), minute.time().minute()));
  FUZZ_CHECK(reread->id == task->id && reread->name == throughUtf8(task->name) &&
                 reread->notes == throughUtf8(task->notes) && reread->color == task->color &&
                 reread->startDate == minute,
             "a stored task reads back otherwise");
}

// A note of the box "notesbox" made of the row's texts comes back whole through its record adapter.
void checkNote(const QJsonObject& row) {
  static const platform::AdapterSet adapters = [] {
    platform::AdapterSet set;
    set.add(std::make_unique<NotesModelAdapter>());
    return set;
  }();
  const NotesModel note{textForm(row.value("title")), textForm(row.value("content")),
                        textForm(row.value("date"))};
  platform::BoxWriter writer(&adapters);
  writer.write(QVariant::fromValue(note));
  const QByteArray bytes = writer.take();
  platform::BoxReader reader(bytes, &adapters);
  const QVariant back = reader.read();
  FUZZ_CHECK(reader.atEnd() && back.value<NotesModel>() == note, "a stored note reads back otherwise");
}

void checkRow(const QJsonObject& row) {
  checkNotification(row);
  checkReport(row);
  checkDoctor(row);
  checkNeed(row);
  checkSession(row);
  checkUsers(row);
  checkMsl(row);
  checkInvoices(row);
  checkWorkspace(row);
  checkTask(row);
  checkNote(row);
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
