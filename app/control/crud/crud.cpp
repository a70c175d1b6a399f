/*
 * Posts forms and files to the backend and turns the replies into values or failures. A request
 * first probes the network, then puts the database name ahead of its fields, goes out through the
 * host's gateway and has its reply read on a worker. Crud hands failures back as a StatusRequest,
 * while CrudUpdate's calls throw when the probe fails and leave the other outcomes to their
 * readers. The host is held by a QPointer and checked again after waits, since it may go while a
 * request is under way.
 */
#include "control/crud/crud.h"

#include "control/myservice/session.h"
#include "model/design/dialog_without_btn.h"

QString userdb(AppHost& host) { return Session(host).company().textForm(); }

namespace crud_detail {

FormFields withDatabase(AppHost& host, FormFields fields, const std::optional<QString>& dbName) {
  // With no name given and the company "acme", the field id=7 is sent as dbName=acme, id=7. A
  // given name replaces the tenant for this request alone.
  fields.prepend({QStringLiteral("dbName"), dbName.value_or(userdb(host))});
  return fields;
}

QCoro::Task<> requireNet(QPointer<AppHost> host) {
  const bool online = co_await checkNet(*host);
  // The host may have gone during the probe, so this check comes before the dialog below uses it.
  AppHost::alive(host);
  if (online) co_return;
  noInernet(*host);
  throw AppException();
}

Snack snackOn(QPointer<AppHost> host) {
  // The pointer is followed when the message is shown, not when the snack is made, so call it only
  // while the host is there.
  return [host](const QString& message) { snackException(*host, message); };
}

namespace {
// Path and bytes are both handed on as picked; nothing is opened or read here.
platform::FilePart filePart(const QString& name, const PickedFile& file) {
  platform::FilePart part;
  part.name = name;
  part.fileName = file.name;
  part.path = file.path;
  part.bytes = file.bytes;
  return part;
}

// Shared by the four uploads, which differ in address, database and file parts. The tenant is
// looked up after the probe, so a request without a database name uses the company held at that
// point.
QCoro::Task<std::optional<QJsonValue>> upload(QPointer<AppHost> host, QUrl url, FormFields map,
                                              std::optional<QString> dbName,
                                              QList<platform::FilePart> files) {
  co_await requireNet(host);
  const FormFields fields = withDatabase(*host, std::move(map), dbName);
  platform::HttpReply reply = co_await host->gateway().postMultipart(url, fields, files);
  AppHost::alive(host);
  // The reader runs off the UI thread, so the snack it gets only collects messages; readOnWorker
  // shows them once back.
  std::function<std::optional<QJsonValue>(const Snack&)> read =
      [reply = std::move(reply)](const Snack& snack) { return readUpload(reply, snack); };
  auto value = co_await readOnWorker(host, std::move(read));
  co_return value;
}
}  // namespace

}  // namespace crud_detail

using namespace crud_detail;

Crud::Crud(AppHost& host, QObject* parent) : QObject(parent), m_host(host) {}

QCoro::Task<RequestResult<QJsonObject>> Crud::postData(QUrl url, FormFields map,
                                                       std::optional<QString> dbName) {
  // The member is read only here, before the first wait. The rest of the coroutine uses this
  // pointer, so it does not depend on the Crud object.
  const QPointer<AppHost> host(&m_host);
  try {
    const bool online = co_await checkNet(*host);
    AppHost::alive(host);
    // Being offline is an ordinary result here: no dialog and no throw, unlike requireNet.
    if (!online) co_return StatusRequest::serverfailure;
    const FormFields fields = withDatabase(*host, std::move(map), dbName);
    platform::HttpReply reply = co_await host->gateway().postForm(url, fields);
    AppHost::alive(host);
    std::function<RequestResult<QJsonObject>()> decode = [reply = std::move(reply)] {
      return readCrudPost(reply);
    };
    auto decoded = co_await onWorkerFor(host, std::move(decode));
    co_return decoded;
  } catch (const std::exception&) {
    // Covers the whole sequence, so a failed probe call, post or decoding ends as the same failure
    // kind.
    co_return StatusRequest::serverException;
  }
}

namespace {
QCoro::Task<std::optional<QJsonObject>> postData(QPointer<AppHost> host, QUrl url, FormFields map,
                                                 std::optional<QString> dbName, int answerWithinMs) {
  co_await requireNet(host);
  const FormFields fields = withDatabase(*host, std::move(map), dbName);
  // The limit applies to this post alone; the probe before it is not given it. Zero leaves the
  // gateway's own inactivity limit in force.
  platform::HttpReply reply = co_await host->gateway().postForm(url, fields, answerWithinMs);
  AppHost::alive(host);
  std::function<std::optional<QJsonObject>(const Snack&)> read =
      [reply = std::move(reply)](const Snack& snack) { return readPost(reply, snack); };
  auto object = co_await readOnWorker(host, std::move(read));
  co_return object;
}

QCoro::Task<QJsonObject> functionWithDialog(QPointer<AppHost> host, QUrl url, FormFields map, QString text,
                                            std::optional<QString> dbName) {
  co_await requireNet(host);
  const FormFields fields = withDatabase(*host, std::move(map), dbName);
  platform::HttpReply reply = co_await host->gateway().postForm(url, fields);
  AppHost::alive(host);
  std::function<QJsonObject()> decode = [reply = std::move(reply)] { return readWithDialog(reply); };
  const QJsonObject object = co_await onWorkerFor(host, std::move(decode));
  // Reached only when the reply was read without a throw, so the user is never told of a success
  // that the caller sees as a failure.
  dialogWithoutBtn(*host, QStringLiteral("Success"), text, DialogKind::success);
  co_return object;
}

QCoro::Task<QJsonObject> postDataForNotifications(QPointer<AppHost> host, FormFields map) {
  co_await requireNet(host);
  // No database can be named by the caller: notification requests go to the tenant's.
  const FormFields fields = withDatabase(*host, std::move(map), std::nullopt);
  platform::HttpReply reply = co_await host->gateway().postForm(
      host->api(QStringLiteral("notification/send_notfication.php")), fields);
  AppHost::alive(host);
  std::function<QJsonObject(const Snack&)> read = [reply = std::move(reply)](const Snack& snack) {
    return readNotificationPost(reply, snack);
  };
  auto object = co_await readOnWorker(host, std::move(read));
  co_return object;
}
}  // namespace

QCoro::Task<std::optional<QJsonObject>> CrudUpdate::postData(QUrl url, FormFields map,
                                                             std::optional<QString> dbName) {
  // The leading :: picks the free coroutine; without it the name would find this class's own
  // postData. The host pointer and the limit are passed by value, so the helper object may go
  // before the task ends.
  return ::postData(m_host, std::move(url), std::move(map), std::move(dbName), m_answerWithinMs);
}

QCoro::Task<QJsonObject> CrudUpdate::functionWithDialog(QUrl url, FormFields map, QString text,
                                                        std::optional<QString> dbName) {
  return ::functionWithDialog(m_host, std::move(url), std::move(map), std::move(text), std::move(dbName));
}

QCoro::Task<QJsonObject> CrudUpdate::postDataForNotifications(FormFields map) {
  return ::postDataForNotifications(m_host, std::move(map));
}

QCoro::Task<std::optional<QJsonValue>> CrudUpdate::uploadImage(QUrl url, FormFields map, PickedFile image) {
  QList<platform::FilePart> files;
  files.append(filePart(QStringLiteral("image"), image));
  // Names the "users" database outright, so this upload does not go to the tenant's as the other
  // three do.
  return upload(m_host, std::move(url), std::move(map), QStringLiteral("users"), std::move(files));
}

QCoro::Task<std::optional<QJsonValue>> CrudUpdate::uploadFile(QUrl url, FormFields map, PickedFile file,
                                                              PickedFile image) {
  QList<platform::FilePart> files;
  // The two parts are told apart by their names, "file" and "image", so swapping the arguments
  // would send each under the other's name.
  files.append(filePart(QStringLiteral("file"), file));
  files.append(filePart(QStringLiteral("image"), image));
  return upload(m_host, std::move(url), std::move(map), std::nullopt, std::move(files));
}

QCoro::Task<std::optional<QJsonValue>> CrudUpdate::uploadFileOnly(FormFields map, PickedFile file) {
  QList<platform::FilePart> files;
  files.append(filePart(QStringLiteral("file"), file));
  // Goes to the same endpoint as uploadImageOnly; the part's name, "file" here and "image" there,
  // is what differs.
  return upload(m_host, m_host->api(QStringLiteral("gallery/galleryupdate.php")), std::move(map),
                std::nullopt, std::move(files));
}

QCoro::Task<std::optional<QJsonValue>> CrudUpdate::uploadImageOnly(FormFields map, PickedFile image) {
  QList<platform::FilePart> files;
  files.append(filePart(QStringLiteral("image"), image));
  return upload(m_host, m_host->api(QStringLiteral("gallery/galleryupdate.php")), std::move(map),
                std::nullopt, std::move(files));
}
