// The sending side of the invoice form: the submit's checks, the pictures combined into the PDF, the
// upload with its progress, and the "Already Supported" retry.
#include "control/drug_store/durg_store_form_con.h"

#include "app_host.h"
#include "control/crud_progress/crud_progress.h"
#include "control/drug_store/drug_store_requests.h"
#include "model/design/checked_dialog_body.h"
#include "model/design/dialog_with_btn.h"
#include "model/design/dialog_without_btn.h"
#include "model/function/app_files.h"
#include "model/function/own_page.h"
#include "model/function/snackexception.h"
#include "model/function/timezone.h"

#include "platform/pdf/pictures_pdf.h"
#include "platform/state/router.h"
#include "platform/tasks/spawn.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>

Q_LOGGING_CATEGORY(lcInvoiceUpload, "velmora.drugstore.upload")

namespace {
// The note of every list of invoices, and the suffix of a retry's note (a space and a colon, then
// the words "additional support").
const QString kListNote = QStringLiteral("\u0643\u0634\u0641 \u0645\u0630\u062E\u0631");
const QString kRetrySuffix = QStringLiteral(" :\u062F\u0639\u0645 \u0627\u0636\u0627\u0641\u064A");
// Has to match the server's wording to the letter, since upload cuts it out of the message to get
// at the invoices concerned.
const QString kUploadedPrefix = QStringLiteral("The following invoices have already been uploaded: ");
const QString kSupportedPrefix = QStringLiteral("The following invoices have already been supported: ");
const QString kAlreadySupported = QStringLiteral("Already Supported");

// Each character is replaced on its own and runs are not merged: "North / East" becomes
// "North---East".
QString dashed(QString text) {
  static const QRegularExpression spaceOrSlash(QStringLiteral("[ /]"));
  return text.replace(spaceOrSlash, QStringLiteral("-"));
}

// Marks the end of a submit however it ends, the form still there or not.
struct UploadRunning {
  // A QPointer, because the form may be deleted before the submit ends; the destructor then has
  // nothing to reset.
  QPointer<DurgStoreFormCon> form;
  ~UploadRunning();
};

}  // namespace

// Runs when submit's frame is left, by any co_return or by an exception, so no early exit there
// has to clear the flag itself.
UploadRunning::~UploadRunning() {
  if (form) form->finishUpload();
}

// The name "City Care", zone "North/East" and id "7/2" give "City-Care-North-East-7-2.pdf". In the
// id only the slash is replaced and a space stays. Null characters are dropped from all three
// parts, since system calls end a path at the first one.
QString DurgStoreFormCon::invoiceFileName(const QString& name, const QString& zone, const QString& id) {
  QString safeId = id;
  safeId.replace(QLatin1Char('/'), QLatin1Char('-')).remove(QChar(0));
  return dashed(name).remove(QChar(0)) + QStringLiteral("-") + dashed(zone).remove(QChar(0)) +
         QStringLiteral("-") + safeId + QStringLiteral(".pdf");
}

// Only describes the file, without reading its content. The size is the one on disk at this
// moment, so the PDF must be completely written before.
PickedFile DurgStoreFormCon::convertFileToPlatformFile(const QString& path) const {
  const QFileInfo file(path);
  PickedFile picked;
  picked.path = path;
  picked.name = file.fileName();
  picked.size = file.size();
  return picked;
}

// ---- submit -----------------------------------------------------------------------------------

QCoro::Task<> DurgStoreFormCon::uploadBounce(bool bypassCheck, bool addNote, QString note) {
  return submit(Self(this), bypassCheck, addNote, std::move(note));
}

QCoro::Task<> DurgStoreFormCon::submit(Self self, bool bypassCheck, bool addNote, QString note) {
  if (!self) co_return;
  // One upload of this form at a time: a press while one runs (a retry included) does nothing.
  if (self->m_uploading) co_return;
  // Set before the first wait, so a second press during the time request is already turned away.
  // The guard is made only after the check above: a refused press must not clear the flag of the
  // upload that is running.
  self->m_uploading = true;
  UploadRunning running;
  running.form = self;
  const QPointer<AppHost> host(&self->m_host);
  // This may throw when there is no network time; the exception leaves the coroutine, and the
  // guard still clears the flag.
  const QString timestamp = co_await timeNowForAction(*host);
  if (!self || !host) co_return;

  // Every row shows its own messages, also after one has failed.
  bool rowsValid = true;
  // validate() stands to the left of &&: the other way round, the first failing row would keep the
  // later ones from being validated. Without rows the result stays true, and the itemCount check
  // further down catches that case.
  for (FormState* row : std::as_const(self->itemRows)) rowsValid = row->validate() && rowsValid;
  if (!rowsValid) {
    snackException(*host, QStringLiteral("Please fill all required fields"));
    co_return;
  }
  self->storeInput();
  if (!self->formKey.validate()) {
    snackException(*host, QStringLiteral("Please Fill the Requirements"));
    co_return;
  }
  if (self->itemCount() == 0) {
    snackException(*host, QStringLiteral("Please Select the Items"));
    co_return;
  }
  if (!self->pdfFile) {
    snackException(*host, QStringLiteral("Please Upload an invoice image"));
    co_return;
  }
  // Awaited rather than just started, so that the guard lives until the upload has ended.
  co_await upload(self, timestamp, bypassCheck, addNote, note);
}

// Needs a living form with pdfFile set, both of which submit has just checked. After the transfer
// the form may be gone, so self is tested again there.
QCoro::Task<> DurgStoreFormCon::upload(Self self, QString timestamp, bool bypassCheck, bool addNote,
                                       QString note) {
  const QPointer<AppHost> host(&self->m_host);
  // A copy of the path: the user may remove or replace the PDF during the transfer, and on success
  // it is the file that was sent that must be deleted.
  const QString pdf = *self->pdfFile;
  const PickedFile file = self->convertFileToPlatformFile(pdf);
  drug_store_requests::InvoiceUpload fields;
  fields.timestamp = timestamp;
  fields.pharmacyID = self->pharmacyIdController.text();
  fields.pharmacy = self->pharmacyNameController.text();
  fields.generalBounce = self->bouncePercentageController.text();
  fields.items = self->itemTexts.join(QStringLiteral(", "));
  fields.invoiceBy = self->userName;
  fields.invoiceById = self->userID;
  ApiRequest request;
  if (self->isListOfInvoices) {
    fields.drugstoreName = self->drugStoreNameController.text();
    fields.drugstoreID = self->drugStoreIdController.text();
    fields.dateRange = self->dateRangeController.text();
    // The fixed note takes the place of the retry's note, and the bypass choice is not filled in
    // for a list.
    fields.addNotes = kListNote;  // on a retry too
    request = drug_store_requests::insertInvoiceList(fields);
  } else {
    fields.drugstoreName = self->drugStoreText();
    fields.drugstoreID = self->drugStoreIds.join(QStringLiteral(","));
    fields.bypassCheck = bypassCheck ? QStringLiteral("1") : QStringLiteral("0");
    // A retry sends the invoices concerned followed by the suffix; a first submit sends an empty
    // note.
    fields.addNotes = addNote ? note + kRetrySuffix : QString();
    request = drug_store_requests::insertInvoice(fields);
  }
  const CRUDProgress::Progress progress = [self](qint64 sent, qint64 total) {
    // A callback can come after the form is gone. A total of zero or less gives no fraction and
    // would spoil the division; 50 of 200 bytes sets 0.25.
    if (!self || total <= 0) return;
    self->uploadProgress.set(double(sent) / double(total));
    self->update();
  };

  QJsonValue reply;
  QString failure;
  try {
    reply = co_await CRUDProgress::uploadFileOnly(*host, host->api(request.path), request.fields, file,
                                                  request.database, progress);
    // Three outcomes are told apart here. A success and a refusal with a text message both pass on
    // as a reply; anything else, a reply that is no object included, is thrown and joins the
    // transport errors in the catch below.
    if (!reply.isObject() || reply.toObject().value(QLatin1String("status")).toString() != u"success") {
      const QJsonValue message = reply.toObject().value(QLatin1String("message"));
      if (!message.isString()) throw AppException(QStringLiteral("the invoice was refused without a reason"));
    }
  } catch (const std::exception& error) {
    failure = errorText(error);
  }
  // The host is tested apart from the form, because a failure or success is still reported to a
  // user who has left the form.
  if (!host) co_return;
  if (self) {
    // A bar left standing would say that something still goes on.
    self->uploadProgress.set(0.0);
    self->update();
  }
  // Tested with isNull, not isEmpty, so an error whose text is empty but not null still counts as
  // a failure and does not fall through to the reply.
  if (!failure.isNull()) {
    snackException(*host, QStringLiteral("Upload failed: ") + failure);
    co_return;
  }
  const QJsonObject answer = reply.toObject();
  if (answer.value(QLatin1String("status")).toString() == u"success") {
    // Deleted only on success. After a failure or a refusal the file and pdfFile stay, so the same
    // PDF can be sent again.
    QFile::remove(pdf);
    if (self) {
      self->pdfFile.reset();
      // Closing the form releases this controller: nothing of it is used after this line.
      closeOwnPage(*host, self.data());
    }
    dialogWithoutBtn(*host, QStringLiteral("Success"),
                     QStringLiteral("The invoice has been successfully uploaded"), DialogKind::success);
    co_return;
  }
  // The dialog's "Retry" needs the form's fields, so without the form there is nothing to offer.
  if (!self) co_return;
  // A message of the uploaded prefix followed by "S1-12" leaves "S1-12", which is shown behind the
  // other prefix and becomes the retry's note. A message without that prefix is kept whole.
  const QString concerned = answer.value(QLatin1String("message")).toString().remove(kUploadedPrefix);
  self->showFailureDialog(kSupportedPrefix + concerned, concerned);
}

// ---- "Already Supported" ----------------------------------------------------------------------

void DurgStoreFormCon::showFailureDialog(const QString& text, const QString& note) {
  // The dialog's own flag, unticked at each opening.
  auto support = std::make_shared<bool>(false);
  DialogWithBtnOptions options;
  options.desc = text;
  // The check box writes the flag and "Retry" reads it. Both closures share ownership, since the
  // flag must outlive this function, which returns while the dialog is open.
  options.body = checkedDialogBody(kAlreadySupported, text, QStringLiteral("Additional support"),
                                   [support](bool checked) { *support = checked; });
  const Self self(this);
  dialogWithBtn(
      m_host, DialogKind::warning, kAlreadySupported, QStringLiteral("Cancel"), {}, QStringLiteral("Retry"),
      [self, support, note] {
        // The flag is read at the press, so the last state of the box counts. The dialog may
        // outlast the form, and then the press does nothing.
        if (self) platform::spawn("retrying the invoice upload", self->retry(*support, note));
      },
      options);
}

QCoro::Task<> DurgStoreFormCon::retry(bool bypassCheck, QString note) {
  return retryUpload(Self(this), bypassCheck, std::move(note));
}

QCoro::Task<> DurgStoreFormCon::retryUpload(Self self, bool bypassCheck, QString note) {
  // isRetrying covers the retry alone; m_uploading, taken inside submit, still refuses it while
  // another upload runs, and the retry then ends without sending.
  if (!self || self->isRetrying) co_return;
  self->isRetrying = true;
  self->update();
  try {
    // The whole submit runs again with a new timestamp and all checks, so changes made to the form
    // since the refusal are sent too. For a single invoice a ticked box sends bypass_check "1";
    // unticked, it sends "0" and the server may refuse again.
    co_await self->uploadBounce(bypassCheck, true, note);
  } catch (const std::exception& error) {
    // The submit has told the user (no network time: the "No Internet" dialog).
    qCInfo(lcInvoiceUpload) << "the retry ended early:" << error.what();
  }
  // A successful retry closed the form and released this controller.
  if (!self) co_return;
  self->isRetrying = false;
  self->update();
}

// ---- the pictures and the PDF -----------------------------------------------------------------

QCoro::Task<> DurgStoreFormCon::pickImagesAndConvertToPdf() { return convert(Self(this)); }

QCoro::Task<> DurgStoreFormCon::convert(Self self) {
  if (!self || self->isConverting) co_return;
  const QPointer<AppHost> host(&self->m_host);
  // The pharmacy comes first because its name, zone and id make up the PDF's name.
  if (self->pharmacyNameController.text().isEmpty()) {
    snackException(*host, QStringLiteral("Please select the pharmacy"));
    co_return;
  }
  std::optional<QList<PickedFile>> picked;
  QString failure;
  try {
    picked = co_await pickPictures(*host);
  } catch (const std::exception& error) {
    failure = errorText(error);
  }
  if (!self || !host) co_return;
  if (!failure.isEmpty()) {
    snackException(*host, failure);
    co_return;
  }
  // No selection and an empty selection are treated alike; neither may reach the PDF step.
  if (!picked || picked->isEmpty()) {
    snackException(*host, QStringLiteral("Please select an image"));
    co_return;
  }
  // The name is taken now: the pharmacy may change while the pictures are combined.
  const QString name =
      invoiceFileName(self->pharmacyNameController.text(), self->pharmacyZoneController.text(),
                      self->pharmacyIdController.text());
  self->isConverting = true;
  self->update();
  QString written;
  try {
    const QList<PickedFile> pictures = *picked;
    // The form can be closed or edited during this wait, so everything it needs was put into
    // locals before.
    written = co_await picturesToTemporaryPdf(*host, pictures, name);
  } catch (const platform::PicturesPdfError& error) {
    failure = error.message();
  } catch (const std::exception& error) {
    failure = errorText(error);
  }
  // A form that went meanwhile leaves the file in the application's own folder.
  if (!self || !host) co_return;
  // Reached after success and failure alike, since the errors were caught above; otherwise the
  // guard at the top would refuse every later conversion.
  self->isConverting = false;
  // Only a finished file replaces pdfFile, so a failed attempt leaves an earlier PDF in place and
  // ready to send.
  if (failure.isEmpty())
    self->pdfFile = written;
  else
    snackException(*host, QStringLiteral("The invoice file could not be made: ") + failure);
  self->update();
}

void DurgStoreFormCon::removeImage() {
  if (!pdfFile) return;
  pdfFile.reset();
  update();
}

QCoro::Task<> DurgStoreFormCon::openPdf() { return open(Self(this)); }

QCoro::Task<> DurgStoreFormCon::open(Self self) {
  if (!self || !self->pdfFile) co_return;
  const QPointer<AppHost> host(&self->m_host);
  // Copied before the wait, as removeImage may reset pdfFile meanwhile.
  const QString path = *self->pdfFile;
  QString failure;
  try {
    co_await openFileWithDesktop(*host, path);
  } catch (const std::exception& error) {
    failure = errorText(error);
  }
  // Only the host is needed to show the message, so the failure is told even when the form has
  // closed.
  if (host && !failure.isEmpty()) snackException(*host, failure);
}
