// What each request helper makes of a reply, for any status, content type and body: the outcome the
// request table names for the reply's class (no answer, a status other than 200 and 201, a body that
// is not a JSON object, a "status" other than "success", rows that do not read), with its snackbar,
// and never an exception other than the application's own, which the helpers' callers catch.
#include "fuzz_check.h"

#include "control/crud/reply_reading.h"
#include "model/class/daily_report_model.h"
#include "model/class/notifications_model.h"

#include <QJsonDocument>

namespace {
using crud_detail::Snack;

// How one helper call ended. `threw` stays false after a normal return, and `snacks` keeps the
// messages in the order they were shown, so a check can demand none, or exactly one.
struct Outcome {
  bool threw = false;
  QString thrown;  // the text form of what was thrown
  QStringList snacks;
};

// Runs `read`, which returns its result into the caller's variable, and records how it ended.
template <class F>
Outcome run(F&& read) {
  Outcome outcome;
  const Snack snack = [&](const QString& message) { outcome.snacks << message; };
  try {
    read(snack);
  } catch (const AppException& error) {
    // Handlers are tried in order, so this one stays first: an application error is then recorded
    // as an outcome and never reaches the handler that ends the run.
    outcome.threw = true;
    outcome.thrown = error.text();
  } catch (const std::exception& error) {
    FUZZ_CHECK(false, QStringLiteral("a helper let an error other than its own out: ") +
                          QString::fromUtf8(error.what()));
  }
  return outcome;
}

// An input byte picks the entry by modulo, so adding or moving one changes what saved inputs mean.
// 200 and 201 stand here twice, which sends a quarter of the byte values on to the body; 0 stands
// for no answer.
constexpr int kStatuses[] = {200, 201, 200, 201, 202, 204, 299, 300, 302, 400, 404, 500, 503, 100, 199, 0};
const char* const kContentTypes[] = {"",
                                     "application/json",
                                     "application/json; charset=utf-8",
                                     "text/html; charset=ISO-8859-1",
                                     "text/plain; charset=\"UTF-16LE\"",
                                     "text/plain; charset=no-such-set",
                                     "application/json;charset=windows-1256"};

// The number of rows `fromJson` reads from `data`, or -1 when it is not a list of readable rows.
template <class T>
qsizetype readableRows(const QJsonValue& data, const RowReader<T>& fromJson) {
  // -1 means unreadable and 0 an empty list, which is a success; callers therefore test `rows >=
  // 0`. One bad row spoils the whole list: with readStrictRow, [{"id":"a"},{"id":1}] gives -1, not
  // 1.
  if (!data.isArray()) return -1;
  for (const QJsonValue& row : data.toArray()) {
    if (!row.isObject()) return -1;
    try {
      fromJson(row.toObject());
    } catch (const std::exception&) {
      return -1;
    }
  }
  return data.toArray().size();
}

// Puts one reply through the four list helpers and compares each with `rows`, worked out here from
// the same object. `object` may be set only when isAnswer holds for the reply, as the choice of
// the expected failure relies on it.
template <class T>
void checkLists(const platform::HttpReply& reply, const std::optional<QJsonObject>& object,
                const RowReader<T>& fromJson) {
  const bool success = object && crud_detail::isSuccess(*object);
  const qsizetype rows = success ? readableRows(object->value("data"), fromJson) : -1;

  // CrudUpdate.newfetchDataWithModelAndList
  const RequestResult<QList<T>> fetched = crud_detail::readNewFetch(reply, fromJson);
  // The default covers no answer, a body that is not an object, and a success whose rows do not
  // read. A 404 gives serverException and {"status":"failure"} under 200 gives fail; the two cases
  // below cannot both apply, since a bad status leaves `object` empty.
  StatusRequest expected = StatusRequest::offlinefailure;
  if (reply.answered && !crud_detail::isAnswer(reply)) expected = StatusRequest::serverException;
  if (object && !success) expected = StatusRequest::fail;
  if (rows >= 0) {
    FUZZ_CHECK(!fetched.isFailure() && fetched.value().size() == rows,
               "newfetchDataWithModelAndList lost rows");
  } else {
    FUZZ_CHECK(
        fetched.isFailure() && fetched.failure() == expected,
        "newfetchDataWithModelAndList gave " + (fetched.isFailure() ? toString(fetched.failure()) : "rows"));
  }

  // CrudUpdate.fetchDataWithModelAndList
  qsizetype listed = -1;
  const Outcome list =
      run([&](const Snack& snack) { listed = crud_detail::readFetchList(reply, fromJson, snack).size(); });
  if (rows >= 0) {
    FUZZ_CHECK(!list.threw && listed == rows && list.snacks.isEmpty(), "fetchDataWithModelAndList lost rows");
  } else {
    FUZZ_CHECK(list.threw && list.thrown == "Exception: There are unknown error",
               "fetchDataWithModelAndList: " + list.thrown);
    // The thrown text is the same for every failure; only the snackbar tells a bad status apart.
    // No answer and an unreadable body stay silent.
    const bool badStatus = reply.answered && !crud_detail::isAnswer(reply);
    FUZZ_CHECK(list.snacks == (badStatus ? QStringList{"Some wrong happening"} : QStringList{}),
               "fetchDataWithModelAndList showed " + list.snacks.join('|'));
  }

  // CrudUpdate.fetchNotification: no "status" of success or no "data" is an empty list.
  qsizetype pulled = -1;
  const Outcome notes = run(
      [&](const Snack& snack) { pulled = crud_detail::readNotifications(reply, fromJson, snack).size(); });
  const QJsonValue data = object ? object->value("data") : QJsonValue();
  // Without an object this is false, although `data` is null then: a reply that could not be read
  // must throw, not pass for an empty list. {"status":"success","data":5} is not empty either and
  // throws.
  const bool empty = object && (!success || data.isUndefined() || data.isNull());
  if (empty || rows >= 0) {
    FUZZ_CHECK(!notes.threw && pulled == (empty ? 0 : rows), "fetchNotification lost rows");
  } else {
    FUZZ_CHECK(notes.threw && notes.thrown.startsWith("Exception: There are unknown error: Exception"),
               "fetchNotification: " + notes.thrown);
  }

  // CRUDProgress.fetchDataWithModelAndList (the export): 200 and 201 only, then an object, success
  // and a list.
  qsizetype exported = -1;
  const Outcome exports =
      run([&](const Snack& snack) { exported = crud_detail::readExport(reply, fromJson, snack).size(); });
  if (rows >= 0) {
    FUZZ_CHECK(!exports.threw && exported == rows, "the export lost rows");
  } else {
    FUZZ_CHECK(exports.threw && exports.thrown.startsWith("Exception: Error: Exception"),
               "the export: " + exports.thrown);
    // Of the statuses in the table these are 202, 204 and 299. A 404, no answer, or a 200 with
    // unreadable rows throws without a snackbar.
    const bool other2xx =
        reply.answered && reply.status >= 200 && reply.status <= 299 && !crud_detail::isAnswer(reply);
    FUZZ_CHECK(exports.snacks == (other2xx ? QStringList{"Something went wrong"} : QStringList{}),
               "the export showed " + exports.snacks.join('|'));
  }
}

// A row with a single rule, so that short inputs reach both accepted and refused rows.
struct StrictRow {
  QString id;
};
StrictRow readStrictRow(const QJsonObject& row) {
  const QJsonValue id = row.value("id");
  // Deliberately not an AppException: a helper that let it through would end the run in `run`. A
  // missing id is undefined and refused as well, while an empty text is accepted.
  if (!id.isString()) throw std::invalid_argument("id is not a text");
  return {id.toString()};
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InputReader input(data, size);
  platform::HttpReply reply;
  // The first byte picks the status, the second the content type, and the rest is the body, so the
  // order of these reads is the input format. A first byte of 10 gives 404; 31 % 16 = 15 gives no
  // answer.
  const int status = kStatuses[input.byte() % std::size(kStatuses)];
  reply.answered = status != 0;
  reply.status = status;
  if (!reply.answered) reply.errorText = QStringLiteral("Connection closed");
  reply.contentType = kContentTypes[input.byte() % std::size(kContentTypes)];
  reply.body = input.rest();

  const bool answer = crud_detail::isAnswer(reply);
  std::optional<QJsonObject> object;
  if (answer) {
    const QJsonDocument document = QJsonDocument::fromJson(reply.utf8());
    // A parse error or a top-level array leaves `object` empty; {} sets it, and isSuccess then
    // judges it.
    if (document.isObject()) object = document.object();
  }

  // Crud.postData
  const RequestResult<QJsonObject> posted = crud_detail::readCrudPost(reply);
  if (object) {
    FUZZ_CHECK(!posted.isFailure() && posted.value() == *object, "Crud.postData changed the object");
  } else {
    // The reverse of the list helpers: here a bad status is `fail`, and no answer or a body that
    // is no object is serverException.
    const StatusRequest expected =
        reply.answered && !answer ? StatusRequest::fail : StatusRequest::serverException;
    FUZZ_CHECK(posted.isFailure() && posted.failure() == expected, "Crud.postData gave the wrong failure");
  }

  // CrudUpdate.postData
  std::optional<QJsonObject> general;
  const Outcome post = run([&](const Snack& snack) { general = crud_detail::readPost(reply, snack); });
  if (object) {
    FUZZ_CHECK(!post.threw && general == object && post.snacks.isEmpty(), "postData changed the object");
  } else if (reply.answered && !answer) {
    // A bad status returns nothing without a word, whereas no answer and an unreadable body both
    // throw after one snackbar.
    FUZZ_CHECK(!post.threw && !general && post.snacks.isEmpty(),
               "postData did not give nothing for a bad status");
  } else {
    FUZZ_CHECK(post.threw && post.thrown == "Exception" && post.snacks == QStringList{"Unknown error"},
               "postData: " + post.thrown);
  }

  // CrudUpdate.functionWithDialog
  const Outcome dialog = run([&](const Snack&) { crud_detail::readWithDialog(reply); });
  const bool success = object && crud_detail::isSuccess(*object);
  // Both sides are booleans, so this demands a throw exactly when the reply is not a success.
  FUZZ_CHECK(dialog.threw != success, "functionWithDialog decided otherwise than its reply's status");
  if (dialog.threw) FUZZ_CHECK(dialog.thrown == "Exception: No Data", "functionWithDialog: " + dialog.thrown);

  // CrudUpdate.postDataForNotifications: the first object of a 200 or 201 reply.
  const Outcome sent = run([&](const Snack& snack) { crud_detail::readNotificationPost(reply, snack); });
  if (!answer) {
    FUZZ_CHECK(sent.threw && sent.thrown == "Exception" && sent.snacks.size() == 1,
               "postDataForNotifications");
    // Only an answered reply has a status to show; without an answer, one snackbar is required but
    // its text is left open.
    if (reply.answered)
      FUZZ_CHECK(
          sent.snacks.first().startsWith(QStringLiteral("Exception: HTTP Error: %1, Body: ").arg(status)),
          "postDataForNotifications showed " + sent.snacks.first());
  } else {
    // For 200 and 201 only the pairing is checked: a throw comes with a snackbar, and a normal
    // return with none.
    FUZZ_CHECK(sent.threw == !sent.snacks.isEmpty(), "postDataForNotifications failed without telling");
  }

  // The CrudUpdate uploads and CRUDProgress.uploadFileOnly: any JSON value of a 200 reply.
  const bool anyValue = reply.answered && reply.status == 200 &&
                        QJsonDocument::fromJson("[" + reply.utf8() + "]").array().size() == 1;
  // The brackets above let a bare value parse: a body of 5 becomes [5] with one element, while an
  // empty body gives none and 1,2 gives two, and neither counts as a value.
  std::optional<QJsonValue> uploaded;
  const Outcome upload = run([&](const Snack& snack) { uploaded = crud_detail::readUpload(reply, snack); });
  if (reply.answered && reply.status != 200)
    FUZZ_CHECK(!upload.threw && !uploaded && upload.snacks.isEmpty(), "an upload did not give nothing");
  else
    FUZZ_CHECK(upload.threw == !anyValue && upload.snacks.size() == (anyValue ? 0 : 1),
               "an upload's outcome");
  // Unlike readUpload, this helper throws for an answered status other than 200 too, so `anyValue`
  // alone decides.
  const Outcome progress = run([&](const Snack& snack) { crud_detail::readProgressUpload(reply, snack); });
  FUZZ_CHECK(progress.threw == !anyValue && progress.snacks.size() == (anyValue ? 0 : 1),
             "the progress upload's outcome");
  // 201 falls in here as well, since uploads accept 200 alone.
  if (reply.answered && reply.status != 200 && reply.status >= 200 && reply.status <= 299)
    FUZZ_CHECK(progress.snacks == QStringList{"Exception: Failed to upload file"},
               "the progress upload showed " + progress.snacks.join('|'));

  checkLists<StrictRow>(reply, object, &readStrictRow);
  // The models' own readers decide which rows count as readable, so these calls check that the
  // helpers agree with them.
  checkLists<NotificationsModel>(reply, object, &NotificationsModel::fromJson);
  checkLists<DailyReportModel>(reply, object, &DailyReportModel::fromJson);
  return 0;
}
