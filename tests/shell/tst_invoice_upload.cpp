// The invoice's pictures as one PDF, its upload with progress, the "Already Supported" retry, and
// what is left behind when the form goes.
#include "drug_store_fixture.h"
#include "test_await.h"

#include "platform/pdf/pictures_pdf.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace drug_store_testing;

namespace {
// The addNotes value a list upload must carry, on its first send and on its retry alike.
const QString kListNote = QStringLiteral("كشف مذخر");
// Follows the refused invoice numbers in the addNotes of a single invoice's retry, as in "12, 13"
// plus this text.
const QString kRetrySuffix = QStringLiteral(" :دعم اضافي");
// The numbers after the colon matter: the retry of a single invoice has to send them back in its
// addNotes, so a change here changes the expected value there.
const QByteArray kRefusal =
    R"({"status":"fail","message":"The following invoices have already been uploaded: 12, 13"})";

// Counts page objects by their type entry. The character required after "Page" keeps out "/Type
// /Pages", the page tree's own node, which would otherwise add to the count.
int pageCount(const QByteArray& pdf) {
  return int(pdf.count("/Type /Page\n") + pdf.count("/Type /Page ") + pdf.count("/Type /Page>") +
             pdf.count("/Type /Page/"));
}

// A file that cannot be opened gives empty bytes, so a missing PDF shows up as a page count of 0
// in the comparison that follows.
QByteArray fileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Holds the answer back for `ms`, which gives a test time to look at the form, or to leave it,
// while the request is still open.
ScriptedReply delayed(const QByteArray& body, int ms) {
  ScriptedReply reply = ScriptedReply::json(body);
  reply.delayMs = ms;
  return reply;
}
}  // namespace

// Tests that need a form or a folder build their own as locals, so none relies on what an earlier
// one left behind and each can be run alone by name.
class TestInvoiceUpload : public QObject {
  Q_OBJECT
 private slots:
  void pdfHasAPagePerPicture();
  void pdfRefusesAnUnreadablePicture();
  void pdfTakesPicturesOverTheDecoderLimit();
  void pdfNameFromThePharmacy();
  void pdfGoesToThePrivateFolder();
  void pickingNeedsAPharmacy();
  void cancelledPickingKeepsThePdf();
  void removeForgetsWithoutDeleting();
  void checkFileOpensThePdf();
  void unreadablePictureLeavesTheWaitingView();
  void pickingAgainByPharmacy();
  void singleInvoiceOnTheWire();
  void listOfInvoicesOnTheWire();
  // Qt Test calls this before alreadySupportedRetry() to fill its table and does not count it as a
  // test; the name must stay the test's name plus "_data".
  void alreadySupportedRetry_data();
  void alreadySupportedRetry();
  void failedUploadResetsTheProgress();
  void noPressDuringARetry();
  void formClosedDuringTheRetry();
  void progressText();
};

void TestInvoiceUpload::pdfHasAPagePerPicture() {
  QTemporaryDir folder;
  // A landscape picture among them is stretched over the portrait page like the others.
  const QStringList paths = InvoiceForm::pictures(folder, {{200, 300}, {400, 100}, {50, 50}});
  const QString target = QDir(folder.path()).filePath("out.pdf");
  const platform::PicturesPdf pdf = platform::writePicturesPdf(paths, target);
  // The count the writer reports and the count found in the file are checked separately, so a
  // wrong report cannot hide a missing page.
  QCOMPARE(pdf.pages, 3);
  const QByteArray bytes = fileBytes(target);
  QVERIFY(bytes.startsWith("%PDF-"));
  QCOMPARE(pageCount(bytes), 3);
  // A4 portrait in points, every page.
  const QRegularExpression box(QStringLiteral(R"(/MediaBox \[0 0 595(\.\d+)? 842(\.\d+)?\])"));
  // A4 is 210 x 297 mm, about 595 x 842 points at 72 per inch; the pattern admits decimals because
  // the exact size is not whole. Three matches mean the 400 x 100 picture got no landscape page.
  QCOMPARE(int(QString::fromLatin1(bytes).count(box)), 3);
  // Masks out the owner's bits and compares the rest with none: neither the group nor others may
  // read the invoice.
  QCOMPARE(QFileInfo(target).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
}

void TestInvoiceUpload::pdfRefusesAnUnreadablePicture() {
  QTemporaryDir folder;
  QStringList paths = InvoiceForm::pictures(folder, {{20, 20}});
  const QString broken = QDir(folder.path()).filePath("broken.jpg");
  QFile file(broken);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write("not a picture");
  file.close();
  // The broken picture comes after a readable one, so the refusal has to hold for the whole list
  // and not just for a list with nothing usable in it.
  paths << broken;
  const QString target = QDir(folder.path()).filePath("out.pdf");
  QVERIFY_THROWS_EXCEPTION(platform::PicturesPdfError, platform::writePicturesPdf(paths, target));
  // A refused list must leave no file at the target, since a partial PDF there could be taken for
  // a complete invoice.
  QVERIFY(!QFile::exists(target));
}

void TestInvoiceUpload::pdfTakesPicturesOverTheDecoderLimit() {
  QTemporaryDir folder;
  // 6000 x 6000 pixels decode to 144 MB, over the decoder's default limit of 128 MB; a BMP is not
  // decoded scaled, so the whole picture is read.
  QImage image(6000, 6000, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  const QStringList paths{QDir(folder.path()).filePath("large.bmp")};
  QVERIFY(image.save(paths.first()));
  // Lets go of the 144 MB of pixels before the conversion decodes the same picture again, so that
  // the two are not held together.
  image = QImage();
  // The limit is static, in megabytes, and holds for the whole process. Setting it here makes the
  // test independent of what ran before; without a limit under 144 the test would prove nothing.
  QImageReader::setAllocationLimit(128);
  const QString target = QDir(folder.path()).filePath("large.pdf");
  const platform::PicturesPdfLayout layout;
  // Goes through the awaited entry point rather than writePicturesPdf(), with the layout's
  // defaults, and gives await() its own bound because this picture is large.
  const platform::PicturesPdf pdf = await(platform::combinePicturesToPdf(paths, target, layout), 60000);
  QCOMPARE(pdf.pages, 1);
  QCOMPARE(pageCount(fileBytes(target)), 1);
}

void TestInvoiceUpload::pdfNameFromThePharmacy() {
  // Every space and slash becomes one hyphen, and hyphens are not merged: "North /East" has a
  // space and a slash side by side and gives "North--East". The three parts are then joined by a
  // hyphen each.
  QCOMPARE(DurgStoreFormCon::invoiceFileName("Al Noor", "North /East", "17"),
           QStringLiteral("Al-Noor-North--East-17.pdf"));
  // An id never reaches outside the folder.
  QCOMPARE(DurgStoreFormCon::invoiceFileName("A", "B", "../x"), QStringLiteral("A-B-..-x.pdf"));
}

void TestInvoiceUpload::pdfGoesToThePrivateFolder() {
  InvoiceForm f;
  // The menu's label is not what names the file: "Al Noor - Ashar" is shown, while the name is
  // built from "Al Noor", "North /East" and the id 17.
  QVERIFY(choose(f.find<platform::SearchableDropdownBase>("pharmacyMenu"), "Al Noor - Ashar"));
  QTemporaryDir folder;
  QVERIFY(f.attachPictures(folder, 2));
  const QFileInfo pdf(*f.form()->pdfFile);
  QCOMPARE(pdf.fileName(), QStringLiteral("Al-Noor-North--East-17.pdf"));
  // The PDF must lie under the test engine's temporary folder, not beside the pictures it was made
  // from, which are in `folder`.
  QVERIFY(pdf.absoluteFilePath().startsWith(f.app->testEngine().temporaryFolder()));
  // Here the folder holding the PDF is checked, not the file. With no group or other bits on it,
  // other accounts can neither list it nor reach a file inside.
  QCOMPARE(
      QFileInfo(pdf.absolutePath()).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                                     QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
      QFile::Permissions());
  QCOMPARE(pageCount(fileBytes(pdf.absoluteFilePath())), 2);
  // The view follows the form's state through the event loop, so the widget is waited for instead
  // of being expected at once.
  QTRY_VERIFY(f.find("pdfName"));
  QCOMPARE(f.find<QPushButton>("pictureButton")->text(), QStringLiteral("Click to Change Image"));
}

void TestInvoiceUpload::pickingNeedsAPharmacy() {
  InvoiceForm f;
  QTemporaryDir folder;
  // The picker has a good picture ready, so the missing pharmacy is the one thing that can stop
  // the PDF from being made.
  f.pickerAnswers(InvoiceForm::pictures(folder, {{20, 20}}));
  await(f.form()->pickImagesAndConvertToPdf());
  QCOMPARE(lastTold(f), QStringLiteral("Please select the pharmacy"));
  QVERIFY(!f.form()->pdfFile);
}

void TestInvoiceUpload::cancelledPickingKeepsThePdf() {
  InvoiceForm f;
  QVERIFY(choose(f.find<platform::SearchableDropdownBase>("pharmacyMenu"), "Al Noor - Ashar"));
  QTemporaryDir folder;
  QVERIFY(f.attachPictures(folder));
  // A copy of the path, taken before the second picking, to prove that the held file is neither
  // dropped nor replaced.
  const QString held = *f.form()->pdfFile;
  // An empty answer stands for a picker closed without a choice.
  f.pickerAnswers({});
  await(f.form()->pickImagesAndConvertToPdf());
  QCOMPARE(lastTold(f), QStringLiteral("Please select an image"));
  QCOMPARE(*f.form()->pdfFile, held);
}

void TestInvoiceUpload::removeForgetsWithoutDeleting() {
  InvoiceForm f;
  QVERIFY(choose(f.find<platform::SearchableDropdownBase>("pharmacyMenu"), "Al Noor - Ashar"));
  QTemporaryDir folder;
  QVERIFY(f.attachPictures(folder));
  // The path is copied first because removing empties pdfFile, and the file on disk still has to
  // be found afterwards.
  const QString held = *f.form()->pdfFile;
  QTRY_VERIFY(f.find("removePdf"));
  f.find<QToolButton>("removePdf")->click();
  QVERIFY(!f.form()->pdfFile);
  QVERIFY(QFile::exists(held));
  QTRY_VERIFY(f.find("noPicture"));
}

void TestInvoiceUpload::checkFileOpensThePdf() {
  InvoiceForm f;
  QVERIFY(choose(f.find<platform::SearchableDropdownBase>("pharmacyMenu"), "Al Noor - Ashar"));
  QTemporaryDir folder;
  QVERIFY(f.attachPictures(folder));
  // The list is shared between the test and the handler. The handler belongs to the engine inside
  // `f`, which is destroyed after this local, so a captured reference could outlive its list.
  auto opened = std::make_shared<QStringList>();
  f.app->testEngine().channels().setHandler(
      engine::plugin_channels::kOpenFile,
      [opened](const QString& method, const QVariant& arguments, const engine::ChannelReply& reply) {
        *opened << method + " " + arguments.toMap().value("path").toString();
        // Answers the call as a finished opening, so the form's side of it completes.
        reply.success(QVariantMap{{"type", "done"}});
      });
  QTRY_VERIFY(f.find("checkFile"));
  f.find<QPushButton>("checkFile")->click();
  // The whole list is compared, so the click must lead to exactly one call, with the method "open"
  // and the path the form holds.
  QTRY_COMPARE(*opened, QStringList{"open " + *f.form()->pdfFile});
}

void TestInvoiceUpload::unreadablePictureLeavesTheWaitingView() {
  InvoiceForm f;
  QVERIFY(choose(f.find<platform::SearchableDropdownBase>("pharmacyMenu"), "Al Noor - Ashar"));
  QTemporaryDir folder;
  const QString broken = QDir(folder.path()).filePath("scan.gif");
  QFile file(broken);
  QVERIFY(file.open(QIODevice::WriteOnly));
  // The first bytes are a real GIF signature and the rest is not, so the picture fails when it is
  // read and not because of its extension or its opening bytes.
  file.write("GIF89a but not really");
  file.close();
  f.pickerAnswers({broken});
  await(f.form()->pickImagesAndConvertToPdf());
  // The flag has to be cleared on the failing path too; if it stayed set, the form would keep
  // showing its waiting view and the picture button would not come back.
  QVERIFY(!f.form()->isConverting);
  QVERIFY(!f.form()->pdfFile);
  QVERIFY(lastTold(f).startsWith("The invoice file could not be made: the picture scan.gif cannot be read"));
  QTRY_VERIFY(f.find("pictureButton"));
  QVERIFY(!f.find("pictureConverting"));
}

void TestInvoiceUpload::pickingAgainByPharmacy() {
  InvoiceForm f;
  QVERIFY(choose(f.find<platform::SearchableDropdownBase>("pharmacyMenu"), "Al Noor - Ashar"));
  QTemporaryDir folder;
  QVERIFY(f.attachPictures(folder, 1));
  const QString first = *f.form()->pdfFile;
  // The same pharmacy: the file is written again under its name.
  QVERIFY(f.attachPictures(folder, 3));
  QCOMPARE(*f.form()->pdfFile, first);
  // Three pages, not four: the second picking replaces the one-page file instead of adding to it.
  QCOMPARE(pageCount(fileBytes(first)), 3);
  // Another pharmacy: a new file, the first one left where it was.
  QVERIFY(choose(f.find<platform::SearchableDropdownBase>("pharmacyMenu"), "صيدلية الشفاء - العشار"));
  QVERIFY(f.attachPictures(folder, 2));
  // Arabic letters pass into the file name unchanged and only the separators turn into hyphens.
  // The other id, 18, also keeps this file apart from the first pharmacy's.
  QCOMPARE(QFileInfo(*f.form()->pdfFile).fileName(), QStringLiteral("صيدلية-الشفاء-البصرة-18.pdf"));
  QVERIFY(QFile::exists(first));
}

void TestInvoiceUpload::singleInvoiceOnTheWire() {
  InvoiceForm f;
  f.backend.script(kInsert, ScriptedReply::json(kSuccess));
  QVERIFY(f.fillSingleInvoice());
  QTemporaryDir folder;
  QVERIFY(f.attachPictures(folder, 2));
  const QString pdf = *f.form()->pdfFile;
  // Read before the upload, because a successful upload deletes the file and there would be
  // nothing left to compare with.
  const QByteArray sent = fileBytes(pdf);
  await(f.form()->uploadBounce());
  QCOMPARE(f.backend.count(kInsert), 1);
  const RecordedRequest request = f.backend.requestsTo(kInsert).first();
  const QString timestamp = request.field("timestamp");
  // The timestamp is the one value the test cannot know beforehand. Its format is checked here,
  // then the received value is put into the expected fields.
  QVERIFY(QDateTime::fromString(timestamp, "yyyy-MM-dd HH:mm:ss").isValid());
  // Comparing the complete set catches an extra field as well as a missing one. Names and ids of
  // the two drug stores go in the same order, "A-1201, B-77" with "5,6", and a general bounce of
  // 20 percent turns a quantity of 10 into "10+2".
  QCOMPARE(request.fields, (Fields{{"dbName", "drug_store"},
                                   {"timestamp", timestamp},
                                   {"pharmacyID", "17"},
                                   {"pharmacy", "Al Noor"},
                                   {"drugstore_name", "A-1201, B-77"},
                                   {"drugstoreID", "5,6"},
                                   {"general_bounce", "20"},
                                   {"items", "Velocor 10 mg: 10+2"},
                                   {"invoice_by", "Sara Ali"},
                                   {"invoice_by_id", "17"},
                                   {"bypass_check", "0"},
                                   {"addNotes", ""}}));
  const RecordedPart* file = request.part("file");
  QVERIFY(file);
  QCOMPARE(file->fileName, QStringLiteral("Al-Noor-North--East-17.pdf"));
  // The part must hold the same bytes that were on disk, so nothing is altered or cut on the way.
  QCOMPARE(file->bytes, sent);
  // Sent: the file is gone, the form closed, the user told.
  QVERIFY(!QFile::exists(pdf));
  QCOMPARE(f.probe->topDialog()->title, QStringLiteral("Success"));
  QCOMPARE(f.probe->topDialog()->text, QStringLiteral("The invoice has been successfully uploaded"));
  QCOMPARE(f.router().stackNames().first(), QStringLiteral("/DrugStoreHome"));
  QTRY_VERIFY(!f.router().stackNames().contains("/DrugStoreFormView"));
}

void TestInvoiceUpload::listOfInvoicesOnTheWire() {
  InvoiceForm f;
  // Answers are given in this order: the first send is refused, the retry is accepted.
  f.backend.scriptSequence(kInsertList, {ScriptedReply::json(kRefusal), ScriptedReply::json(kSuccess)});
  DurgStoreFormCon* c = f.form();
  // The invoice type is chosen before the other inputs, as it decides which form is being filled
  // in and which endpoint receives it.
  QVERIFY(choose(f.find<platform::SearchableDropdownBase>("invoiceTypeMenu"), "List of Invoices"));
  QVERIFY(c->isListOfInvoices);
  QVERIFY(choose(f.find<platform::SearchableDropdownBase>("pharmacyMenu"), "Al Noor - Ashar"));
  // The drug store menu is waited for after the pharmacy is chosen, since it may not be there yet
  // at that moment.
  QTRY_VERIFY(f.find("drugStoreMenu"));
  QVERIFY(choose(f.find<platform::SearchableDropdownBase>("drugStoreMenu"), "B - البصرة"));
  c->setDateRange("2026-11-01", "2026-11-30");
  c->bouncePercentageController.setText("10");
  // Adds the item row; the item menu and qtyControllers[0] used below belong to it, so this has to
  // come first.
  c->increment();
  QVERIFY(choose(f.find<platform::SearchableDropdownBase>("itemMenu"), "Gastrolan 40 mg"));
  // With the bounce of 10 percent set above, 30 pieces earn 3 more, which is sent as "30+3".
  c->qtyControllers[0]->setText("30");
  QTemporaryDir folder;
  QVERIFY(f.attachPictures(folder));
  await(c->uploadBounce());
  const RecordedRequest request = f.backend.requestsTo(kInsertList).first();
  const QString timestamp = request.field("timestamp");
  // Unlike a single invoice, a list carries a dateRange built from the two dates and has no
  // bypass_check field at all.
  QCOMPARE(request.fields, (Fields{{"dbName", "drug_store"},
                                   {"timestamp", timestamp},
                                   {"pharmacyID", "17"},
                                   {"pharmacy", "Al Noor"},
                                   {"drugstore_name", "B"},
                                   {"drugstoreID", "6"},
                                   {"dateRange", "2026-11-01 To 2026-11-30"},
                                   {"general_bounce", "10"},
                                   {"items", "Gastrolan 40 mg: 30+3"},
                                   {"invoice_by", "Sara Ali"},
                                   {"invoice_by_id", "17"},
                                   {"addNotes", kListNote}}));
  QVERIFY(request.part("file"));
  // A list sent again goes unchanged, whatever the box says.
  QTRY_COMPARE(f.probe->topDialogTitle(), QStringLiteral("Already Supported"));
  // Ticked on purpose: only then does the missing bypass_check in the second request show that the
  // box has no effect on a list.
  f.probe->topDialog()->content->findChild<QCheckBox*>("dialogCheck")->setChecked(true);
  QVERIFY(f.probe->pressDialogButton("dialogRightButton"));
  QTRY_COMPARE(f.backend.count(kInsertList), 2);
  const RecordedRequest again = f.backend.requestsTo(kInsertList).last();
  QVERIFY(!again.fieldNames().contains("bypass_check"));
  QCOMPARE(again.field("addNotes"), kListNote);
  QTRY_COMPARE(f.probe->topDialogTitle(), QStringLiteral("Success"));
}

void TestInvoiceUpload::alreadySupportedRetry_data() {
  QTest::addColumn<bool>("ticked");
  QTest::addColumn<QString>("bypass");
  // Each row pairs the state of the box with the bypass_check value the retry must send.
  QTest::newRow("additional support") << true << "1";
  QTest::newRow("box left unticked") << false << "0";
}

void TestInvoiceUpload::alreadySupportedRetry() {
  QFETCH(bool, ticked);
  QFETCH(QString, bypass);
  InvoiceForm f;
  f.backend.scriptSequence(kInsert, {ScriptedReply::json(kRefusal), ScriptedReply::json(kSuccess)});
  QVERIFY(f.fillSingleInvoice());
  QTemporaryDir folder;
  QVERIFY(f.attachPictures(folder));
  await(f.form()->uploadBounce());
  // The dialog is optional, so it is verified before use; a missing one fails the test here
  // instead of being dereferenced.
  const std::optional<DialogInfo> dialog = f.probe->topDialog();
  QVERIFY(dialog);
  QCOMPARE(dialog->title, QStringLiteral("Already Supported"));
  QCOMPARE(dialog->content->findChild<QLabel*>("dialogText")->text(),
           QStringLiteral("The following invoices have already been supported: 12, 13"));
  // The form keeps everything for the retry.
  QVERIFY(f.form()->pdfFile);
  auto* box = dialog->content->findChild<QCheckBox*>("dialogCheck");
  QVERIFY(box);
  // The box must start unticked, so that bypassing the check is something the user has to choose.
  QVERIFY(!box->isChecked());
  box->setChecked(ticked);
  QVERIFY(f.probe->pressDialogButton("dialogRightButton"));
  // The press only starts the retry, so its request is waited for before it is read.
  QTRY_COMPARE(f.backend.count(kInsert), 2);
  const RecordedRequest retry = f.backend.requestsTo(kInsert).last();
  QCOMPARE(retry.field("bypass_check"), bypass);
  // The numbers are cut out of the refusal's message, "12, 13", and the suffix is put behind them;
  // the notes of the first send do not reappear.
  QCOMPARE(retry.field("addNotes"), QStringLiteral("12, 13") + kRetrySuffix);
  QTRY_COMPARE(f.probe->topDialogTitle(), QStringLiteral("Success"));
  QTRY_VERIFY(!f.router().stackNames().contains("/DrugStoreFormView"));
}

void TestInvoiceUpload::failedUploadResetsTheProgress() {
  InvoiceForm f;
  f.backend.script(kInsert, ScriptedReply::json(R"({"status":"fail"})", 500));
  QVERIFY(f.fillSingleInvoice());
  QTemporaryDir folder;
  QVERIFY(f.attachPictures(folder, 3));
  // Attached after the PDF is made and before the upload, to record the upload's own changes. A
  // final 0 alone could not tell a reset from a progress that never moved.
  QSignalSpy progress(&f.form()->uploadProgress, &platform::ObservableBase::changed);
  await(f.form()->uploadBounce());
  QVERIFY(!progress.isEmpty());
  QCOMPARE(f.form()->uploadProgress(), 0.0);
  QVERIFY(!f.find("uploadProgress")->isVisible());
  QVERIFY(lastTold(f).startsWith("Upload failed: "));
  // Refused, the form keeps its inputs and its PDF, and can be sent again.
  QVERIFY(f.form()->pdfFile);
  QVERIFY(QFile::exists(*f.form()->pdfFile));
  QCOMPARE(f.form()->itemCount(), 1);
  // A new answer is scripted before the second send; the count of 2 then shows that the failure
  // did not block the form.
  f.backend.script(kInsert, ScriptedReply::json(kSuccess));
  await(f.form()->uploadBounce());
  QCOMPARE(f.backend.count(kInsert), 2);
}

void TestInvoiceUpload::noPressDuringARetry() {
  InvoiceForm f;
  // The retry is refused as well, so the form stays open and its button can be checked after the
  // retry. The delay of 400 keeps the retry running while the button is looked at.
  f.backend.scriptSequence(kInsert, {ScriptedReply::json(kRefusal), delayed(kRefusal, 400)});
  QVERIFY(f.fillSingleInvoice());
  QTemporaryDir folder;
  QVERIFY(f.attachPictures(folder));
  await(f.form()->uploadBounce());
  QVERIFY(f.probe->pressDialogButton("dialogRightButton"));
  QTRY_VERIFY(f.form()->isRetrying);
  QTRY_VERIFY(f.find<QPushButton>("submitInvoice"));
  QPushButton* submit = f.find<QPushButton>("submitInvoice");
  QCOMPARE(submit->text(), QStringLiteral("Please wait..."));
  QVERIFY(!submit->isEnabled());
  // A submit started meanwhile sends nothing of its own.
  await(f.form()->uploadBounce());
  QTRY_VERIFY(!f.form()->isRetrying);
  // Two requests are the first send and its retry; a third would mean that the submit made in
  // between had gone out too.
  QCOMPARE(f.backend.count(kInsert), 2);
  // The button is looked up again instead of using `submit`, as the view may have been rebuilt
  // when the retry ended.
  QTRY_COMPARE(f.find<QPushButton>("submitInvoice")->text(), QStringLiteral("Insert"));
  QVERIFY(f.find<QPushButton>("submitInvoice")->isEnabled());
}

void TestInvoiceUpload::formClosedDuringTheRetry() {
  InvoiceForm f;
  f.backend.scriptSequence(kInsert, {ScriptedReply::json(kRefusal), delayed(kSuccess, 400)});
  QVERIFY(f.fillSingleInvoice());
  QTemporaryDir folder;
  QVERIFY(f.attachPictures(folder));
  await(f.form()->uploadBounce());
  QVERIFY(f.probe->pressDialogButton("dialogRightButton"));
  // The form is tested for null first, because the condition is evaluated repeatedly while pages
  // and dialogs change.
  QTRY_VERIFY(f.form() && f.form()->isRetrying);
  // Sent, its answer still to come: the user leaves the form.
  QTRY_COMPARE(f.backend.count(kInsert), 2);
  // Waits until the form is the topmost route again, so that back() closes the form and not the
  // dialog above it.
  QTRY_COMPARE(f.router().stackNames().last(), QStringLiteral("/DrugStoreFormView"));
  f.router().back();
  // The form object must really be gone before the delayed answer arrives; otherwise the test
  // would not cover an upload that outlives it.
  QTRY_VERIFY(!f.form());
  // The upload ends without its form: the user is told, nothing of the form is touched.
  QTRY_COMPARE(f.probe->topDialogTitle(), QStringLiteral("Success"));
  QCOMPARE(f.router().stackNames().first(), QStringLiteral("/DrugStoreHome"));
}

void TestInvoiceUpload::progressText() {
  InvoiceForm f;
  // 0.125 is exact in binary and gives 12.5 percent, so the expected "13%" pins rounding up at the
  // half; cutting off would give 12.
  f.form()->uploadProgress.set(0.125);
  QTRY_VERIFY(f.find("uploadProgress")->isVisible());
  QCOMPARE(f.find<QLabel>("uploadPercent")->text(), QStringLiteral("13%"));
  // A full progress hides the indicator just as a progress of 0 does, so it shows only for values
  // in between.
  f.form()->uploadProgress.set(1.0);
  QVERIFY(!f.find("uploadProgress")->isVisible());
}

// Creates the application object that the widgets need and runs the slots. The .moc include below
// it is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestInvoiceUpload)
#include "tst_invoice_upload.moc"
