/*
 * Fills, checks and sends a feedback post, new or edited, with an optional PDF made from picked
 * pictures. The start hook decides between the two modes from the page's arguments, and submit
 * builds a different request for each. Without a PDF the request is posted plainly; with one it
 * goes through the upload service, and both ways meet in notifyAndClose once the backend reports
 * success. Each coroutine holds guarded pointers to the form and the host and tests them after a
 * wait, since either may go while it is suspended.
 */
#include "control/feedback/feedback_form_con.h"

#include "app_host.h"
#include "control/crud/crud.h"
#include "control/crud_progress/crud_progress.h"
#include "control/feedback/feedback_requests.h"
#include "control/myservice/my_service.h"
#include "control/myservice/session.h"
#include "model/function/app_files.h"
#include "model/function/own_page.h"
#include "model/function/send_notification_class.h"
#include "model/function/snackexception.h"
#include "model/function/timezone.h"

#include "platform/pdf/pictures_pdf.h"
#include "platform/state/router.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QVariantMap>

Q_LOGGING_CATEGORY(lcFeedbackForm, "velmora.feedback.form")

namespace {
const QString kContent = QStringLiteral("Please visit the Feedback section to view the feedback details.");

// "Attachment_<n>.pdf", n from 0 to 99,998, from a generator seeded afresh for each picking.
QString attachmentName() {
  QRandomGenerator generator = QRandomGenerator::securelySeeded();
  return QStringLiteral("Attachment_%1.pdf").arg(generator.bounded(99999));
}

// Just a real boolean counts. A QVariant holding the text "true" or the number 1 would convert to
// true with toBool() alone, but gives false here.
bool isTrue(const QVariant& value) { return value.typeId() == QMetaType::Bool && value.toBool(); }
}  // namespace

FeedbackFormCon::FeedbackFormCon(AppHost& host, QVariant arguments, QObject* parent)
    : platform::Controller(parent),
      categoriesController(this),
      messageController(this),
      formKey(this),
      m_host(host),
      m_arguments(std::move(arguments)) {}

// The user's id and name are read for both modes; the remaining fields are filled for an edit, and
// an argument that is missing leaves its field empty. A new post keeps the empty defaults.
void FeedbackFormCon::onInit() {
  platform::Controller::onInit();
  const Session session(m_host);
  userID = session.id().orEmpty();
  userName = session.username().orEmpty();
  const QVariantMap arguments = m_arguments.toMap();
  if (!isTrue(arguments.value(QStringLiteral("isEdit")))) return;
  isEdit = true;
  feedbackID = arguments.value(QStringLiteral("feedbackID")).toString();
  categoriesController.setText(arguments.value(QStringLiteral("categories")).toString());
  messageController.setText(arguments.value(QStringLiteral("message")).toString());
  editedAttachment = arguments.value(QStringLiteral("attachment")).toString();
}

// ---- the attachment ---------------------------------------------------------------------------

QCoro::Task<> FeedbackFormCon::pickImagesAndConvertToPdf() { return convert(Self(this)); }

QCoro::Task<> FeedbackFormCon::convert(Self self) {
  if (!self) co_return;
  const QPointer<AppHost> host(&self->m_host);
  std::optional<QList<PickedFile>> picked;
  try {
    picked = co_await pickPictures(*host);
  } catch (const std::exception& error) {
    if (host) snackException(*host, errorText(error));
    co_return;
  }
  // The form may have been left while the pictures were being chosen; then there is nobody to make
  // a PDF for.
  if (!self || !host) co_return;
  if (!picked || picked->isEmpty()) {
    snackException(*host, QStringLiteral("Please select an image"));
    co_return;
  }
  self->update();
  QString written;
  try {
    // Copies held by this coroutine, so they last until the PDF is written.
    const QList<PickedFile> pictures = *picked;
    const QString name = attachmentName();
    written = co_await picturesToTemporaryPdf(*host, pictures, name);
  } catch (const std::exception& error) {
    // A picture that cannot be decoded: no new attachment, and the one held before stays.
    qCInfo(lcFeedbackForm) << "the pictures were not combined:" << error.what();
    co_return;
  }
  if (!self) co_return;
  // Set after the PDF is complete, so a conversion that fails or is still running never leaves the
  // attachment pointing at an unfinished file.
  self->attachment = written;
  self->update();
}

void FeedbackFormCon::removeImage() {
  // With nothing attached there is nothing to redraw.
  if (!attachment) return;
  attachment.reset();
  update();
}

QCoro::Task<> FeedbackFormCon::openAttachment() { return open(Self(this)); }

QCoro::Task<> FeedbackFormCon::open(Self self) {
  if (!self || !self->attachment) co_return;
  const QPointer<AppHost> host(&self->m_host);
  // Copied, because the user may remove or replace the attachment while the file is being opened.
  const QString path = *self->attachment;
  try {
    co_await openFileWithDesktop(*host, path);
  } catch (const std::exception& error) {
    if (host) snackException(*host, errorText(error));
  }
}

// ---- submit -----------------------------------------------------------------------------------

QCoro::Task<> FeedbackFormCon::insertFeedback() { return submit(Self(this)); }

QCoro::Task<> FeedbackFormCon::submit(Self self) {
  if (!self) co_return;
  const QPointer<AppHost> host(&self->m_host);
  if (!self->formKey.validate()) {
    self->attachment.reset();
    self->update();
    snackException(*host, QStringLiteral("Please complete the requirements."));
    co_return;
  }
  // Without the network time the submit fails: the "No Internet" dialog says so.
  const QString now = co_await timeNowForAction(*host);
  // Nothing has been posted yet, so a form left during the wait sends nothing.
  if (!self || !host) co_return;

  ApiRequest request;
  QString title;
  QString body;
  // The network time goes into a new post and not into an edit, but both wait for it above, so
  // neither is sent without it.
  if (self->isEdit) {
    // Three cases: no PDF picked gives no value, and the stored attachment is left out of the
    // request; a PDF picked over a stored "a.pdf" gives "a.pdf"; a PDF picked where none was
    // stored gives an empty name, which is still sent.
    const std::optional<QString> replaced =
        self->attachment ? std::optional<QString>(self->editedAttachment) : std::nullopt;
    request = feedback_requests::update(self->feedbackID, self->categoriesController.text(),
                                        self->messageController.text(), replaced);
    title = QStringLiteral("Feedback Updated");
    body = QStringLiteral("Update on feedback by ") + self->userName;
  } else {
    const feedback_requests::NewPost post{now, self->categoriesController.text(),
                                          self->messageController.text(), self->userID, self->userName};
    request = feedback_requests::insert(post);
    title = QStringLiteral("Feedback Recorded");
    body = QStringLiteral("New feedback has been recorded by ") + self->userName;
  }

  if (!self->attachment) {
    // Out of reach or no answer: the request layer tells the user and the submit fails with it.
    const std::optional<QJsonObject> reply = co_await CrudUpdate(*host).postData(request);
    // Tests the host and not the form: the backend may have stored the post already, and the
    // tenant must be told of it even if the user has left.
    if (!host) co_return;
    // No reply and a refusal are treated alike. The form stays open with its texts, so the user
    // can try again.
    if (!reply || !crud_detail::isSuccess(*reply)) {
      snackException(*host, QStringLiteral("There is an error, please try again"));
      co_return;
    }
    co_await notifyAndClose(self, host, title, body);
    co_return;
  }

  // The attachment is read before the next wait, while the form is known to exist. A path ending
  // in "/Attachment_7.pdf" gives the file name "Attachment_7.pdf".
  const QFileInfo pdf(*self->attachment);
  PickedFile file;
  file.name = pdf.fileName();
  file.path = pdf.filePath();
  file.size = pdf.size();
  QJsonValue reply;
  try {
    // Sends the same path, fields and database as the plain post would, with the PDF added.
    reply = co_await CRUDProgress::uploadFileOnly(*host, host->api(request.path), request.fields, file,
                                                  request.database);
  } catch (const std::exception& error) {
    // The upload service has shown its own failure already.
    if (host) snackException(*host, QStringLiteral("Error uploading file: ") + errorText(error));
    co_return;
  }
  if (!host) co_return;
  // The upload hands back any JSON value, so one that is not an object has to count as a failure
  // before its status is read.
  if (!reply.isObject() || !crud_detail::isSuccess(reply.toObject())) {
    snackException(*host, QStringLiteral("File upload failed"));
    co_return;
  }
  co_await notifyAndClose(self, host, title, body);
}

// The post is stored: the tenant is told, then the form closes with "done" whatever the
// notification does, so that nobody posts the same feedback twice. A failed notification is
// reported (the request layer may have said why).
QCoro::Task<> FeedbackFormCon::notifyAndClose(Self self, QPointer<AppHost> host, QString title,
                                              QString body) {
  // Told even when the form was left meanwhile: the post is stored.
  bool told = true;
  // The host is looked up inside the try, so an exception raised there is handled like a failed
  // notification.
  try {
    SendNotificationService service(AppHost::alive(host));
    co_await service.sendForCompany(title, body, host->registry().find<MyService>(), kContent);
  } catch (const std::exception& error) {
    // Remembered rather than shown at once: the form closes first and the message follows, so it
    // appears over the page that stays.
    told = false;
    qCInfo(lcFeedbackForm) << "the tenant was not told of a feedback:" << error.what();
  }
  // Closing the page and showing the message both need the host.
  if (!host) co_return;
  // A form left meanwhile is closed already. Closing it releases this controller.
  if (self) closeOwnPage(*host, self.data(), QStringLiteral("done"));
  if (!told)
    snackException(*host,
                   QStringLiteral("The feedback has been stored, but the notification could not be sent"));
}
