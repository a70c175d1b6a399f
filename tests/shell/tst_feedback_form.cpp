// The feedback form: what each of its four submits sends (a new post or an edit, with or without an
// attachment) and the notification after it, the checks, the refusals, the notification that fails
// after a stored post, and the attachment made of the picked pictures.
#include "feedback_fixture.h"
#include "settle.h"
#include "test_paths.h"

#include "control/feedback/feedback_form_con.h"
#include "model/design/customdropmenu.h"
#include "model/design/customtextformfield.h"

#include "platform/tasks/spawn.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace feedback_testing;
using testing_support::waitForQuietNetwork;
using testing_support::waitForStillScreen;

namespace {
// Opens the form as the lists do and keeps what it returns.
QCoro::Task<> openForm(QPointer<platform::Router> router, QVariant arguments,
                       std::shared_ptr<QVariant> result, std::shared_ptr<bool> closed) {
  *result = co_await router->toNamed(QStringLiteral("FeedbackForm"), arguments);
  *closed = true;
}

// Arguments that open the form on an existing post. Only the stored attachment's name varies; the
// id "13", the category and the message are fixed because the edit tests compare against them.
QVariantMap editOf(const QString& attachment) {
  return {{"isEdit", true},
          {"feedbackID", "13"},
          {"categories", "Marketing Materials"},
          {"message", "No leaflets left."},
          {"attachment", attachment}};
}

// A running application with the form open on it. Each test builds its own, so no replies,
// attachment or typed text carry over between tests or data rows.
struct Form : ScreenFixture {
  explicit Form(const QVariant& arguments = {}, Options options = feedbackOptions())
      : ScreenFixture(std::move(options)) {
    // All three paths answer with success by default, and they do so before the form opens. A test
    // that needs another answer scripts the same path again after construction and before it
    // submits.
    backend.script(kInsert, ScriptedReply::json(kSuccess));
    backend.script(kUpdate, ScriptedReply::json(kSuccess));
    backend.script(kNotify, ScriptedReply::json(kSuccess));
    // openForm() finishes only once the page has been left, so it is spawned rather than awaited;
    // awaiting it here would block the constructor. The coroutine takes its own shared pointers to
    // result and closed, which keeps both alive for as long as it runs.
    platform::spawn("opening the form", openForm(&router(), arguments, result, closed));
    // A failed QVERIFY in a constructor would leave only the constructor and not the test, so the
    // outcome is kept in ready and every test checks it first. The controller is tested before the
    // button is looked up.
    ready = QTest::qWaitFor([this] { return form() && find("submitFeedback"); });
  }
  bool ready = false;
  std::shared_ptr<QVariant> result = std::make_shared<QVariant>();
  std::shared_ptr<bool> closed = std::make_shared<bool>(false);
  // Holds the source pictures, and is deleted together with the Form.
  QTemporaryDir folder;

  FeedbackFormCon* form() const { return controller<FeedbackFormCon>(); }
  // Picks the given number of pictures and waits for the PDF. It returns whether the form has an
  // attachment afterwards, so it proves a new one only if there was none before; tests that pick a
  // second time compare paths instead.
  bool attach(int pictures = 1) {
    QList<QSize> sizes;
    for (int i = 0; i < pictures; ++i) sizes << QSize(120, 160);
    // The picker's answer has to be set before the pick starts. The parameter hides the fixture's
    // pictures() function, hence the qualified name.
    pickerAnswers(ScreenFixture::pictures(folder.path(), sizes));
    await(form()->pickImagesAndConvertToPdf(), 30000);
    return form()->attachment.has_value();
  }
  bool fill(const QString& category, const QString& message) {
    // An empty category leaves the menu untouched: a new post then has none, while an edit keeps
    // the one it was opened with. The message is always written, so an empty one clears the text
    // of an edit.
    if (!category.isEmpty() && !chooseInDropdown(find<CustomDropMenu>("feedbackCategoryMenu"), category))
      return false;
    form()->messageController.setText(message);
    return true;
  }
  // Calls the controller directly and waits for it to end, so a test can look at messages and
  // requests straight afterwards. Tests that need the real button, or need to act while the
  // request is still running, click it instead.
  void submit() {
    try {
      await(form()->insertFeedback(), 30000);
    } catch (const std::exception&) {
      // What the request layer threw: the button shows its error then.
    }
  }
  // Gives an empty string while the button can't be found, so that QTRY_COMPARE can go on polling
  // instead of reading through a null pointer.
  QString attachmentButton() const {
    auto* button = find<QAbstractButton>("attachmentButton");
    return button ? button->text() : QString();
  }
};
}  // namespace

class TestFeedbackForm : public QObject {
  Q_OBJECT
 private slots:
  void submitVariants_data();
  void submitVariants();
  void submitButtonPostsAndCloses();
  void editStartsFromThePost();
  void checksDropTheAttachment_data();
  void checksDropTheAttachment();
  void refusals_data();
  void refusals();
  void failedNotificationStillCloses();
  void formLeftWhileStoringStillTells();
  void picturesBecomeOnePdf();
  void cancelledPickKeepsTheAttachment();
  void unreadablePictureKeepsTheAttachment();
  void removeAndCheckFile();
  void picturesOfTheForm_data();
  void picturesOfTheForm();
};

// One row for each combination of new post or edit, with or without an attachment. The names are
// compared as a list, so their order counts as well as their presence.
void TestFeedbackForm::submitVariants_data() {
  QTest::addColumn<QVariant>("arguments");
  QTest::addColumn<bool>("attachment");
  QTest::addColumn<QString>("path");
  QTest::addColumn<QStringList>("names");
  QTest::addColumn<QString>("title");
  QTest::addColumn<QString>("body");
  const QStringList post{"dbName", "timestamp", "categories", "message", "userID", "userName"};
  QTest::newRow("new post") << QVariant() << false << kInsert << post << "Feedback Recorded"
                            << "New feedback has been recorded by " + kUser;
  QTest::newRow("new post with an attachment")
      << QVariant() << true << kInsert << post + QStringList{"file"} << "Feedback Recorded"
      << "New feedback has been recorded by " + kUser;
  // An edit sends no time; the stored attachment is named only when a new one replaces it.
  QTest::newRow("edit") << QVariant(editOf("feedback_13.pdf")) << false << kUpdate
                        << QStringList{"dbName", "feedbackID", "categories", "message"} << "Feedback Updated"
                        << "Update on feedback by " + kUser;
  QTest::newRow("edit with an attachment")
      << QVariant(editOf("feedback_13.pdf")) << true << kUpdate
      << QStringList{"dbName", "feedbackID", "categories", "message", "attachment", "file"}
      << "Feedback Updated"
      << "Update on feedback by " + kUser;
}

// Submits the row's variant, then checks in turn the outcome, the stored request, the uploaded
// file and the notification.
void TestFeedbackForm::submitVariants() {
  QFETCH(QVariant, arguments);
  QFETCH(bool, attachment);
  QFETCH(QString, path);
  QFETCH(QStringList, names);
  QFETCH(QString, title);
  QFETCH(QString, body);
  Form f(arguments);
  QVERIFY(f.ready);
  // Arabic and Latin script in one message, to show that the text arrives unchanged both as a
  // plain field and beside an uploaded file.
  QVERIFY(f.fill("Out of Stock (market opportunity)", "نفد المخزون من Velocor"));
  if (attachment) QVERIFY(f.attach(2));
  // Copied before submitting, because the form is closed by the time the path is needed to read
  // the file back.
  const std::optional<QString> pdf = f.form()->attachment;
  f.submit();
  QTRY_VERIFY(*f.closed);
  QCOMPARE(f.result->toString(), QStringLiteral("done"));
  // The sum over both paths rules out a post sent twice, and an edit that is also inserted as a
  // new post.
  QCOMPARE(f.backend.count(kInsert) + f.backend.count(kUpdate), 1);
  const RecordedRequest request = f.backend.requestsTo(path).first();
  // With an attachment the names come from the request's parts, which include the file itself;
  // otherwise they are the plain field names.
  QStringList sent;
  if (attachment)
    for (const RecordedPart& part : request.parts) sent << part.name;
  else
    sent = request.fieldNames();
  QCOMPARE(sent, names);
  QCOMPARE(request.field("dbName"), QStringLiteral("zorv"));
  QCOMPARE(request.field("categories"), QStringLiteral("Out of Stock (market opportunity)"));
  QCOMPARE(request.field("message"), QStringLiteral("نفد المخزون من Velocor"));
  if (path == kInsert) {
    // The value depends on the clock, so only its shape is checked.
    QVERIFY(QRegularExpression("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$")
                .match(request.field("timestamp"))
                .hasMatch());
    QCOMPARE(request.field("userID"), QStringLiteral("17"));
    QCOMPARE(request.field("userName"), kUser);
  } else {
    QCOMPARE(request.field("feedbackID"), QStringLiteral("13"));
    // This names the stored file being replaced; the new file's name travels in the "file" part.
    if (attachment) QCOMPARE(request.field("attachment"), QStringLiteral("feedback_13.pdf"));
  }
  if (attachment) {
    // The comparison of names above has already shown that this part was sent. Two pictures were
    // picked, yet there is only one file.
    const RecordedPart* file = request.part("file");
    QCOMPARE(file->fileName, QFileInfo(*pdf).fileName());
    QFile written(*pdf);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(file->bytes, written.readAll());
    // Also rules out an empty file, which would pass the comparison of bytes.
    QVERIFY(file->bytes.startsWith("%PDF-"));
  }
  // The tenant is told, before the form closed.
  QCOMPARE(f.backend.count(kNotify), 1);
  // The count is compared once, without retrying, after the form was seen to close, so the
  // notification has to be out by then.
  const RecordedRequest notice = f.backend.requestsTo(kNotify).first();
  QCOMPARE(notice.fieldNames(),
           (QStringList{"dbName", "timestamp", "title", "body", "topic", "content", "type", "page"}));
  QCOMPARE(notice.field("title"), title);
  QCOMPARE(notice.field("body"), body);
  QCOMPARE(notice.field("topic"), QStringLiteral("zorv"));
  QCOMPARE(notice.field("content"),
           QStringLiteral("Please visit the Feedback section to view the feedback details."));
  QCOMPARE(notice.field("type"), QStringLiteral("none"));
  QCOMPARE(notice.field("page"), QStringLiteral("none"));
}

// The same path as a user takes. click() doesn't wait for the replies, so closing has to be polled
// for.
void TestFeedbackForm::submitButtonPostsAndCloses() {
  Form f;
  QVERIFY(f.ready);
  QVERIFY(f.fill("Other Issues", "Shelf labels are wrong."));
  f.find<QAbstractButton>("submitFeedback")->click();
  QTRY_VERIFY(*f.closed);
  QCOMPARE(f.result->toString(), QStringLiteral("done"));
  QCOMPARE(f.backend.count(kInsert), 1);
}

void TestFeedbackForm::editStartsFromThePost() {
  Form f(editOf(""));
  QVERIFY(f.ready);
  QVERIFY(f.form()->isEdit);
  QCOMPARE(f.form()->feedbackID, QStringLiteral("13"));
  QCOMPARE(f.find<CustomDropMenu>("feedbackCategoryMenu")->selectedItem().toString(),
           QStringLiteral("Marketing Materials"));
  QCOMPARE(f.form()->messageController.text(), QStringLiteral("No leaflets left."));
  // The stored attachment is empty here and the button still offers a change: for an edit the text
  // doesn't depend on there being a file.
  QCOMPARE(f.attachmentButton(), QStringLiteral("Click to Change Attachment"));
  QVERIFY(!f.find("pdfName"));  // the stored attachment is not shown
  // An edit of a post without an attachment that gets one names "" as the one it replaces.
  QVERIFY(f.attach());
  f.submit();
  QTRY_VERIFY(*f.closed);
  QCOMPARE(f.backend.requestsTo(kUpdate).first().field("attachment"), QString(""));
}

// In the last row the category is left alone and comes from the edited post, so only the message
// is missing. The button still says "Change" after the attachment is dropped, because the form is
// an edit.
void TestFeedbackForm::checksDropTheAttachment_data() {
  QTest::addColumn<QVariant>("arguments");
  QTest::addColumn<QString>("category");
  QTest::addColumn<QString>("message");
  QTest::addColumn<QString>("button");
  QTest::addColumn<QString>("categoryError");
  QTest::addColumn<QString>("messageError");
  QTest::newRow("no message") << QVariant() << "Other Issues"
                              << ""
                              << "Add Attachment"
                              << ""
                              << "Please enter your feedback";
  QTest::newRow("no category") << QVariant() << ""
                               << "Late samples."
                               << "Add Attachment"
                               << "Please select a category"
                               << "";
  QTest::newRow("edit without a message") << QVariant(editOf("feedback_13.pdf")) << ""
                                          << ""
                                          << "Click to Change Attachment"
                                          << ""
                                          << "Please enter your feedback";
}

// Attaches a file first and then submits an incomplete form: the file is dropped, the missing
// field is marked, and nothing is sent.
void TestFeedbackForm::checksDropTheAttachment() {
  QFETCH(QVariant, arguments);
  QFETCH(QString, category);
  QFETCH(QString, message);
  QFETCH(QString, button);
  QFETCH(QString, categoryError);
  QFETCH(QString, messageError);
  Form f(arguments);
  QVERIFY(f.ready);
  QVERIFY(f.fill(category, message));
  QVERIFY(f.attach());
  QCOMPARE(f.attachmentButton(), QStringLiteral("Click to Change Attachment"));
  f.submit();
  QCOMPARE(lastTold(f), QStringLiteral("Please complete the requirements."));
  QVERIFY(!f.form()->attachment);
  QTRY_COMPARE(f.attachmentButton(), button);
  QVERIFY(!f.find("pdfName"));
  QCOMPARE(f.find<CustomDropMenu>("feedbackCategoryMenu")->errorText(), categoryError);
  // No error is an empty optional, which value_or() turns into the empty string used in the rows.
  QCOMPARE(f.find<CustomTextFormField>("feedbackMessageField")->errorText().value_or(QString()),
           messageError);
  QCOMPARE(f.backend.count(kInsert) + f.backend.count(kUpdate), 0);
  QVERIFY(!*f.closed);
}

// Status and body both have to report success: a "fail" under status 200 is refused, and so is a
// success body under status 500. The message told depends on whether a file was being uploaded.
void TestFeedbackForm::refusals_data() {
  QTest::addColumn<bool>("attachment");
  QTest::addColumn<int>("status");
  QTest::addColumn<QByteArray>("reply");
  QTest::addColumn<QString>("told");
  QTest::newRow("refused") << false << 200 << QByteArray(R"({"status":"fail"})")
                           << "There is an error, please try again";
  QTest::newRow("HTTP 500") << false << 500 << QByteArray(kSuccess) << "There is an error, please try again";
  QTest::newRow("upload refused") << true << 200 << QByteArray(R"({"status":"fail"})")
                                  << "File upload failed";
  QTest::newRow("upload HTTP 500") << true << 500 << QByteArray(kSuccess)
                                   << "Error uploading file: Exception";
}

void TestFeedbackForm::refusals() {
  QFETCH(bool, attachment);
  QFETCH(int, status);
  QFETCH(QByteArray, reply);
  QFETCH(QString, told);
  Form f;
  QVERIFY(f.ready);
  // Takes the place of the success reply scripted by the constructor.
  f.backend.script(kInsert, ScriptedReply::json(reply, status));
  QVERIFY(f.fill("Other Issues", "Shelf labels are wrong."));
  if (attachment) QVERIFY(f.attach());
  f.submit();
  QCOMPARE(lastTold(f), told);
  // The form stays as it was, to be sent again; nobody is told.
  QVERIFY(!*f.closed);
  // Unlike a failed check, a refusal by the server keeps the attachment; the row's flag doubles as
  // the expected value.
  QCOMPARE(f.form()->attachment.has_value(), attachment);
  QCOMPARE(f.form()->messageController.text(), QStringLiteral("Shelf labels are wrong."));
  QCOMPARE(f.backend.count(kNotify), 0);
}

void TestFeedbackForm::failedNotificationStillCloses() {
  Form f;
  QVERIFY(f.ready);
  // The body still reports success, so it is the status alone that makes the notification fail.
  f.backend.script(kNotify, ScriptedReply::json(kSuccess, 500));
  QVERIFY(f.fill("Other Issues", "Shelf labels are wrong."));
  QVERIFY(f.attach());
  f.submit();
  // The post is stored: the form closes, and says that nobody was told.
  QTRY_VERIFY(*f.closed);
  QCOMPARE(f.result->toString(), QStringLiteral("done"));
  // One insert only: the failed notification must not cause the post to be stored again.
  QCOMPARE(f.backend.count(kInsert), 1);
  QCOMPARE(f.backend.count(kNotify), 1);
  QCOMPARE(lastTold(f),
           QStringLiteral("The feedback has been stored, but the notification could not be sent"));
}

void TestFeedbackForm::formLeftWhileStoringStillTells() {
  Form f;
  QVERIFY(f.ready);
  ScriptedReply slow = ScriptedReply::json(kSuccess);
  // Holds the answer back long enough for the form to be left between the request and its reply.
  slow.delayMs = 300;
  f.backend.script(kInsert, slow);
  QVERIFY(f.fill("Other Issues", "Shelf labels are wrong."));
  // The button is used because submit() would return only after the answer, too late to leave the
  // form in between.
  f.find<QAbstractButton>("submitFeedback")->click();
  QTRY_COMPARE(f.backend.count(kInsert), 1);
  // Waiting for the insert to be counted first makes sure the post is on its way before the page
  // goes.
  f.router().back();  // the user leaves before the answer
  QTRY_VERIFY(*f.closed);
  // Stored all the same: the tenant is told, and no other page is closed in the form's place.
  QTRY_COMPARE(f.backend.count(kNotify), 1);
  // Lets everything that follows the late answer finish first. A second step back made then would
  // show in the stack, which must still hold the home page alone.
  QVERIFY(waitForQuietNetwork(f.host()));
  QCOMPARE(f.router().stackNames(), QStringList{"/home"});
}

void TestFeedbackForm::picturesBecomeOnePdf() {
  Form f;
  QVERIFY(f.ready);
  QCOMPARE(f.attachmentButton(), QStringLiteral("Add Attachment"));
  QVERIFY(f.attach(3));
  const QFileInfo pdf(*f.form()->attachment);
  // A number from 0 to 99999 without leading zeros: "Attachment_42.pdf" matches and
  // "Attachment_042.pdf" doesn't. The next check excludes 99999, which leaves 99998 as the
  // highest.
  QVERIFY2(QRegularExpression("^Attachment_(0|[1-9]\\d{0,4})\\.pdf$").match(pdf.fileName()).hasMatch(),
           qPrintable(pdf.fileName()));
  QVERIFY(pdf.fileName() != "Attachment_99999.pdf");
  QCOMPARE(pdf.dir().dirName(), QStringLiteral("files"));  // the application's temporary folder
  QFile file(pdf.filePath());
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  QVERIFY(bytes.startsWith("%PDF-"));
  // Counts page objects by what follows "/Page", so that the "/Type /Pages" node of the page tree
  // isn't counted. Three pictures must give three pages.
  QCOMPARE(int(bytes.count("/Type /Page\n") + bytes.count("/Type /Page ") + bytes.count("/Type /Page/")), 3);
  QTRY_COMPARE(f.attachmentButton(), QStringLiteral("Click to Change Attachment"));
  QTRY_COMPARE(f.find<QLabel>("pdfName")->text(), pdf.fileName());
}

void TestFeedbackForm::cancelledPickKeepsTheAttachment() {
  Form f;
  QVERIFY(f.ready);
  QVERIFY(f.attach());
  const QString first = *f.form()->attachment;
  // An empty answer stands for a cancelled pick.
  f.pickerAnswers({});
  await(f.form()->pickImagesAndConvertToPdf());
  QCOMPARE(lastTold(f), QStringLiteral("Please select an image"));
  // The path is compared, since the mere presence of an attachment wouldn't show that it is still
  // the first one.
  QCOMPARE(f.form()->attachment.value_or(QString()), first);
}

void TestFeedbackForm::unreadablePictureKeepsTheAttachment() {
  Form f;
  QVERIFY(f.ready);
  QVERIFY(f.attach());
  const QString first = *f.form()->attachment;
  // The number of messages is taken after the first pick, so that only those of the broken one can
  // change it.
  const qsizetype toldBefore = f.probe->told().size();
  const QString broken = QDir(f.folder.path()).filePath("broken.png");
  QFile file(broken);
  QVERIFY(file.open(QIODevice::WriteOnly));
  // The name ends in .png but the content is text, so the file exists and can be opened but can't
  // be decoded as a picture. Closing it writes the content out before the picker hands it over.
  file.write("not a picture");
  file.close();
  f.pickerAnswers({broken});
  await(f.form()->pickImagesAndConvertToPdf(), 30000);
  QCOMPARE(f.form()->attachment.value_or(QString()), first);
  QCOMPARE(f.probe->told().size(), toldBefore);  // no message
}

void TestFeedbackForm::removeAndCheckFile() {
  Form f;
  QVERIFY(f.ready);
  QVERIFY(f.attach());
  // Copied because removing the attachment empties the optional, while the path is needed again at
  // the end.
  const QString path = *f.form()->attachment;
  // Recording has to start before the click, so that the opening of the file is caught.
  const auto opened = f.recordOpens();
  QTRY_VERIFY(f.find("checkFile"));
  f.find<QAbstractButton>("checkFile")->click();
  QTRY_COMPARE(*opened, QStringList{path});
  f.find<QAbstractButton>("removePdf")->click();
  QVERIFY(!f.form()->attachment);
  QTRY_COMPARE(f.attachmentButton(), QStringLiteral("Add Attachment"));
  QVERIFY(QFileInfo::exists(path));  // the file stays where it was written
}

void TestFeedbackForm::picturesOfTheForm_data() {
  QTest::addColumn<bool>("dark");
  QTest::addColumn<QSize>("size");
  QTest::newRow("light, small") << false << QSize(360, 560);
  QTest::newRow("dark, large") << true << QSize(1200, 800);
}

// Saves a picture of the edit form with a new attachment for each row. Only the saving is
// verified; the picture isn't compared with another.
void TestFeedbackForm::picturesOfTheForm() {
  QFETCH(bool, dark);
  QFETCH(QSize, size);
  ScreenFixture::Options options = feedbackOptions();
  // Theme and window size go into the options before the Form is built, as its constructor already
  // opens the page.
  options.session.insert("isDarkMode", dark);
  options.windowSize = size;
  Form f(editOf("feedback_13.pdf"), options);
  QVERIFY(f.ready);
  QVERIFY(f.attach());
  // Waits until the screen stops changing, so that the picture doesn't catch it halfway.
  QVERIFY(waitForStillScreen(f.router()));
  // Gives "-light-360.png" and "-dark-1200.png". The height isn't part of the name, so rows with
  // the same theme and width would overwrite each other.
  const QString suffix = QStringLiteral("-%1-%2.png").arg(dark ? "dark" : "light").arg(size.width());
  QVERIFY(f.page()->window()->grab().save(testing_support::picturePath("feedback-form" + suffix)));
}

// Supplies main(). The class with Q_OBJECT is declared in this source file, so its moc output has
// to be included here as well.
QTEST_MAIN(TestFeedbackForm)
#include "tst_feedback_form.moc"
