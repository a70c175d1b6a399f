// The gallery: the category list and a category's products on the wire and on screen, who sees the
// buttons that change it, opening a document through the desktop (faked: nothing opens), the
// deletion that ends on the home screen, the checks of the document and picture picks, the insert
// with its notification, and the four ways a change travels.
#include "screen_fixture.h"
#include "scripted_file_picker.h"
#include "test_await.h"

#include "control/gallery/gallery_insert_con.h"
#include "control/gallery/gallery_item_con.h"
#include "control/gallery/gallery_update_con.h"
#include "control/gallery/gallery_view_con.h"
#include "model/design/customdropmenu.h"
#include "model/design/customimage.h"
#include "model/design/customtextformfield.h"
#include "model/design/survey_design_list.h"
#include "model/function/handlingwidget.h"

#include "engine/channels.h"
#include "engine/plugin_channels.h"
#include "platform/feedback/feedback.h"
#include "platform/net/image_cache.h"
#include "platform/widgets/async_button.h"
#include "platform/widgets/card_list.h"
#include "platform/widgets/network_image.h"

#include <QBuffer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

using namespace testing_support;

namespace {
// Each path is used twice: to script the fake backend's reply, and to count or read the requests
// that arrived there. It must match the application's address letter for letter, including the
// spelling in kNotify, or the counts stay at 0.
const QString kCategories = QStringLiteral("/API2/gallery/galleryviewbycategories.php");
const QString kItems = QStringLiteral("/API2/gallery/galleryitemview.php");
const QString kInsert = QStringLiteral("/API2/gallery/galleryinsert.php");
const QString kUpdate = QStringLiteral("/API2/gallery/galleryupdate.php");
const QString kDelete = QStringLiteral("/API2/gallery/gallerydelete.php");
const QString kNotify = QStringLiteral("/API2/notification/send_notfication.php");
// Arabic text, so the product's name is checked beyond ASCII: from the JSON bytes to the card,
// into the update form and back out in the request.
const QString kArabicName = QStringLiteral("فيلوكس");
// Checks the shape of a time stamp, since its value depends on the clock. "2026-12-01 10:00:00"
// matches; a date without a time, or one with "T" between the two, does not.
const QRegularExpression kTime(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$"));

using Fields = QList<QPair<QString, QString>>;

// Compares channel by channel, bounds included, and ignores alpha. With the default tolerance a
// red of 220 matches 210 but not 209. The slack absorbs small rounding when a picture is scaled
// and drawn.
bool near(QColor a, QColor b, int tolerance = 10) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

// Many tests quote these values, so a change here reaches far. Row 7 carries the awkward ones: an
// Arabic name, markup in the description, and a blank and "#" in the file name. Row 8 has a null
// description. The text goes out as UTF-8, which the Arabic name needs.
QByteArray productRows() {
  return QStringLiteral(R"({"status":"success","data":[)"
                        R"({"gallery_id":7,"gallery_name":"فيلوكس","gallery_sci":"Levofloxacin",)"
                        R"("gallery_categories":"Antibiotics","gallery_description":"Broad <b>spectrum</b>",)"
                        R"("gallery_image":"p7.png","gallery_file":"deck one#2.pdf","gallery_by":"Sara Ali",)"
                        R"("gallery_date":"2026-12-01 10:00:00"},)"
                        R"({"gallery_id":8,"gallery_name":"Amoxal","gallery_sci":"Amoxicillin",)"
                        R"("gallery_categories":"Antibiotics","gallery_description":null,)"
                        R"("gallery_image":"p8.png","gallery_file":"p8.pptx","gallery_by":"Ali",)"
                        R"("gallery_date":"2026-12-02 11:30:00"}]})")
      .toUtf8();
}

// Keeps the order and the repeats of the parts, so a comparison with a list pins both. An update
// with a new picture has "image" twice: once as text, once as the file.
QStringList partNames(const RecordedRequest& request) {
  QStringList names;
  for (const RecordedPart& part : request.parts) names << part.name;
  return names;
}

// The part that carries a file of that name: a change sends a text field of the same name first.
const RecordedPart* filePart(const RecordedRequest& request, const QString& name) {
  // A null file name marks a text part, so the name alone is not enough to find the file. The
  // pointer leads into the request's own list and holds as long as that request does; it is null
  // when no file of that name was sent.
  for (const RecordedPart& part : request.parts)
    if (part.name == name && !part.fileName.isNull()) return &part;
  return nullptr;
}

// One application per test, talking to a scripted backend, a scripted file picker and a faked
// address opener. The constructor gives each gallery path a successful reply; a test that needs
// another one scripts the same path again before the screen asks for it.
struct Gallery : ScreenFixture {
  // The base is built first and starts the application, which the picker needs, because channels()
  // reads the engine from it. The default session may change the gallery, and the insert and
  // update helpers depend on that.
  explicit Gallery(const QVariantMap& session = manager(), QSize window = {1000, 700})
      : ScreenFixture(optionsFor(session, window)), picker(channels()) {
    backend.script(kCategories, ScriptedReply::json(R"({"status":"success","data":[)"
                                                    R"({"gallery_categories":"Antibiotics"},)"
                                                    R"({"gallery_categories":"Selling Skills"}]})"));
    backend.script(kItems, ScriptedReply::json(productRows()));
    for (const QString& path : {kInsert, kUpdate, kDelete, kNotify})
      backend.script(path, ScriptedReply::json(R"({"status":"success"})"));
    // The handler keeps a pointer to this fixture and writes to its launcher list, so the fixture
    // must stay where it is while the application runs.
    channels().setHandler(
        engine::plugin_channels::kUrlLauncher,
        [this](const QString& method, const QVariant& arguments, const engine::ChannelReply& reply) {
          launcher << method + QLatin1Char(' ') + arguments.toMap().value("url").toString();
          // "launch" is answered with true whatever the setting; other methods, such as
          // "canLaunch", answer with launchable. With launchable false, a "launch" in the list
          // would therefore show that the application ignored the first answer.
          reply.success(method == QLatin1String("launch") || launchable);
        });
  }
  // The username is what the insert and update tests expect back in the "by" field.
  static QVariantMap manager() { return {{"rule", "2"}, {"position", "Manager"}, {"username", "Sara Ali"}}; }
  static Options optionsFor(const QVariantMap& session, QSize window) {
    Options options;
    options.session = session;
    options.windowSize = window;
    return options;
  }
  engine::Channels& channels() const { return app->testEngine().channels(); }

  ScriptedFilePicker picker;
  QTemporaryDir folder;
  QStringList launcher;  // "<method> <url>" of each call of the desktop's address opener
  // Read at the moment of each call, so a test may set it after construction, as long as that is
  // before the click that opens a document.
  bool launchable = true;

  // Waits for the controller first and then for its loading flag to fall, as the rows are there to
  // be tapped once the reply has been handled.
  void openCategories() {
    openAlone("/gallerybycategories");
    QTRY_VERIFY(controller<GalleryViewCon>() && !controller<GalleryViewCon>()->loading);
  }
  // The products of the first category, opened as its row is tapped.
  void openProducts() {
    // The wait for two cards fits productRows() alone. A test that scripts another number of
    // products has to walk these steps itself, as the forty-product test does.
    openCategories();
    find<SurveyDesignList>("surveyDesignList")->tapRow(0);
    QTRY_VERIFY(controller<GalleryItemCon>() && !controller<GalleryItemCon>()->loading);
    QTRY_COMPARE(cards().size(), 2);
  }
  QList<QWidget*> cards() const { return page()->findChildren<QWidget*>("galleryCard"); }
  template <class T = QWidget>
  T* inCard(int card, const QString& name) const {
    // The card is looked up afresh on each call, so a card that was rebuilt in the meantime is
    // found and no old pointer is kept.
    return cards().value(card)->findChild<T*>(name);
  }
  // Goes through the floating button of the category list, so the session must be one that is
  // shown this button.
  void openInsert() {
    openCategories();
    QTest::mouseClick(find("floatingButtonDesign"), Qt::LeftButton);
    QTRY_VERIFY(controller<GalleryInsertCon>() && find("galleryForm"));
  }
  // Opens the first card's product, so the form holds row 7 of productRows().
  void openUpdate() {
    openProducts();
    QTest::mouseClick(inCard(0, "galleryUpdateButton"), Qt::LeftButton);
    QTRY_VERIFY(controller<GalleryUpdateCon>() && find("galleryForm"));
  }
  // The update controller is a GalleryInsertCon as well, so one pointer serves both forms and the
  // pick and text helpers need not know which is open. The result is null when neither form is
  // open.
  GalleryInsertCon* form() const {
    if (auto* update = controller<GalleryUpdateCon>()) return update;
    return controller<GalleryInsertCon>();
  }

  // A real file of `bytes` picked as `name` by the next pick.
  void willPick(const QString& name, const QByteArray& bytes) {
    // The number of picks made so far names the file: "0.bin" before the first pick, "1.bin" after
    // it. Each prepared pick must be used before the next is prepared, or both write to the same
    // file. The name on disk differs from the offered one, so a request that took its file name
    // from the path would be noticed.
    const QString path = folder.filePath(QString::number(picker.calls().size()) + ".bin");
    QFile file(path);
    // Ends the whole run, as a pick without its bytes would make the later comparisons
    // meaningless.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
      qFatal("cannot write %s", qPrintable(path));
    // Closing flushes the bytes before the application may open the path.
    file.close();
    picker.pick(path, name);
  }
  // A file the picker describes as `name` of `size` bytes.
  void willPickDescribed(const QString& name, qint64 size) {
    // No file is created, and the size is only what the picker claims, so 300000000 bytes cost
    // nothing. It suits tests that stop at the checks of name and size; where the bytes are sent,
    // willPick() is needed.
    picker.answer(
        QVariantList{QVariantMap{{"path", folder.filePath("described")}, {"name", name}, {"size", size}}});
  }
  // Calls the controller directly and waits for it to finish. A refused or cancelled pick leaves
  // the button as it was, so there would be no change on the screen to wait for after a click.
  void pickDocument() { await(form()->uploadFuc()); }
  void pickImage() { await(form()->uploadImage()); }

  // Handles both kinds of editor: a single-line one takes the text at its cursor, any other
  // receives real key presses.
  void type(const QString& field, const QString& text) const {
    auto* line = qobject_cast<QLineEdit*>(find<CustomTextFormField>(field)->editor());
    if (line) {
      line->setFocus();
      line->insert(text);
      return;
    }
    QWidget* editor = find<CustomTextFormField>(field)->editor();
    editor->setFocus();
    // Ctrl+End moves the cursor behind the existing text, so the keys append. In the update form
    // "Broad <b>spectrum</b>" followed by " and more" gives the description that updateRoutes()
    // expects.
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(editor, text);
  }
  // The texts filled in and both files picked, as the form is before "Upload".
  void fillWhole() {
    // Each pick is finished before the next one is prepared, which keeps the document's answer
    // from being given to the picture.
    fillTexts();
    willPick("deck.pdf", "%PDF");
    pickDocument();
    willPick("a.png", "PNG");
    pickImage();
  }
  void fillTexts() {
    type("galleryNameField", "Cardiza");
    type("gallerySciField", "Bisoprolol");
    // The category must be one the menu offers, hence the check. The notification's text later
    // repeats it.
    QVERIFY(chooseInDropdown(find<CustomDropMenu>("galleryCategoryMenu"), "Cardiovascular Medications"));
    type("galleryDescriptionField", "Beta blocker");
  }

  // The dialogs the user was told, "title|text" each, in order.
  QStringList toldDialogs() const { return probe->toldDialogs(); }
  QString buttonText(const QString& name) const { return find<QPushButton>(name)->text(); }
};
}  // namespace

// Each test builds its own Gallery, so nothing passes from one to the next and they can run alone
// or in any order. Qt Test pairs a slot with the one of the same name ending in _data and runs it
// once per row.
class TestGallery : public QObject {
  Q_OBJECT
 private slots:
  void categoriesOpenTheirProducts();
  void listReplies_data();
  void listReplies();
  void cardsShowTheRowAsPlainText();
  void aCardBuiltAgainShowsItsPictureAtOnce();
  void whoMayChangeTheGallery_data();
  void whoMayChangeTheGallery();
  void openingADocument_data();
  void openingADocument();
  void deletionEndsAtHome_data();
  void deletionEndsAtHome();
  void noClosesTheSnackbarsAndKeepsTheProduct();
  void tabFollowsTheReadingOrder();
  void pickChecks_data();
  void pickChecks();
  void aRefusedPickKeepsTheEarlierOne();
  void insertSendsTheFieldsThenBothFiles();
  void insertWithoutBothFilesDropsThePicks_data();
  void insertWithoutBothFilesDropsThePicks();
  void aRefusedInsertKeepsTheForm_data();
  void aRefusedInsertKeepsTheForm();
  void offlineTheFormStaysWithItsErrorFace();
  void aFailedNotificationStillTellsTheProductIsStored();
  void updateStartsFromTheStoredProduct();
  void aLongArabicDescriptionShowsWhole();
  void updateRoutes_data();
  void updateRoutes();
  void anInvalidUpdateKeepsThePicks();
};

void TestGallery::categoriesOpenTheirProducts() {
  Gallery s;
  s.openCategories();
  QCOMPARE(s.backend.requestsTo(kCategories).value(0).fields, (Fields{{"dbName", "zorv"}}));
  auto* list = s.find<SurveyDesignList>("surveyDesignList");
  QCOMPARE(list->count(), 2);
  QCOMPARE(list->labelAt(1), QStringLiteral("Selling Skills"));
  // Taps the second row, not the first, so the category in the request below must come from the
  // tapped row. The scripted reply is the same for any category, so two cards still appear.
  list->tapRow(1);
  QTRY_COMPARE(s.router().stackNames(), (QStringList{"/gallerybycategories", "/galleryitem"}));
  QTRY_COMPARE(s.backend.count(kItems), 1);
  QCOMPARE(s.backend.requestsTo(kItems).value(0).fields,
           (Fields{{"dbName", "zorv"}, {"category", "Selling Skills"}}));
  // Fetched once each: nothing reloads them.
  QTRY_COMPARE(s.cards().size(), 2);
  // Checked after the products have arrived, so a reload of the categories caused by opening the
  // second page would show as 2.
  QCOMPARE(s.backend.count(kCategories), 1);
}

// The failures fall into two groups. Replies that are readable JSON but unusable, or come with
// HTTP 500, end the waiting with an empty list and no word to the user. An unreadable reply or a
// lost connection keeps the indicator and tells the user.
void TestGallery::listReplies_data() {
  QTest::addColumn<QByteArray>("body");
  QTest::addColumn<int>("status");
  QTest::addColumn<bool>("offline");
  QTest::addColumn<bool>("waiting");  // the waiting indicator stays
  QTest::addColumn<int>("rows");
  QTest::addColumn<QString>("told");
  QTest::newRow("success") << QByteArray(R"({"status":"success","data":[{"gallery_categories":"Studies"}]})")
                           << 200 << false << false << 1 << "";
  // The data holds one good row, so 0 rows shows that the status is what decides.
  QTest::newRow("another status") << QByteArray(
                                         R"({"status":"fail","data":[{"gallery_categories":"Studies"}]})")
                                  << 200 << false << false << 0 << "";
  QTest::newRow("rows that are not objects")
      << QByteArray(R"({"status":"success","data":["Studies"]})") << 200 << false << false << 0 << "";
  QTest::newRow("HTTP 500") << QByteArray(R"({"status":"success","data":[]})") << 500 << false << false << 0
                            << "";
  QTest::newRow("not JSON") << QByteArray("<html>") << 200 << false << true << 0 << "snackbar:Unknown error";
  QTest::newRow("offline") << QByteArray() << 200 << true << true << 0 << "No Internet";
}

void TestGallery::listReplies() {
  QFETCH(QByteArray, body);
  QFETCH(int, status);
  QFETCH(bool, offline);
  QFETCH(bool, waiting);
  QFETCH(int, rows);
  QFETCH(QString, told);
  Gallery s;
  s.backend.script(kCategories, ScriptedReply::json(body, status));
  // Done before the page opens, so its first request already finds nobody listening.
  if (offline) s.backend.stopListening();
  s.openAlone("/gallerybycategories");
  // Offline, no request is ever counted, so the notice is what ends this wait; in the other rows
  // the request may end it.
  QTRY_VERIFY(!s.probe->told().isEmpty() || s.backend.count(kCategories) == 1);
  QTRY_VERIFY(told.isEmpty() || !s.probe->told().isEmpty());
  // Where the indicator is meant to stay, the flag would never fall, so the wait is skipped for
  // those rows.
  QTRY_VERIFY(waiting || !s.controller<GalleryViewCon>()->loading);
  auto* state = s.find<HandlingWidget>("galleryCategories");
  QCOMPARE(state->status() == StatusRequest::loading, waiting);
  QCOMPARE(s.find<SurveyDesignList>("surveyDesignList")->count(), rows);
  if (told.isEmpty()) {
    QVERIFY(s.probe->told().isEmpty());
  } else {
    const platform::Notice last = s.probe->told().last();
    // A snackbar is known by its text and a dialog by its title. The prefix keeps the two apart:
    // "snackbar:Unknown error" against plain "No Internet".
    const QString shown =
        last.kind == platform::Notice::Kind::snackbar ? "snackbar:" + last.text : last.title;
    QCOMPARE(shown, told);
  }
}

void TestGallery::cardsShowTheRowAsPlainText() {
  Gallery s;
  s.openProducts();
  QCOMPARE(s.inCard<QLabel>(0, "galleryName")->text(), kArabicName);
  QCOMPARE(s.inCard<QLabel>(0, "galleryScientific")->text(), QStringLiteral("Scientific name: Levofloxacin"));
  QCOMPARE(s.inCard<QLabel>(0, "galleryDescription")->text(),
           QStringLiteral("Description: Broad <b>spectrum</b>"));
  // The text alone proves nothing here: a QLabel returns its source text in any format, and in the
  // default automatic format it would still draw "spectrum" in bold.
  QCOMPARE(s.inCard<QLabel>(0, "galleryDescription")->textFormat(), Qt::PlainText);
  QCOMPARE(s.inCard<QLabel>(0, "galleryBy")->text(), QStringLiteral("Added By: Sara Ali"));
  QCOMPARE(s.inCard<QLabel>(0, "galleryDate")->text(), QStringLiteral("Date of upload: 2026-12-01 10:00:00"));
  // A value the backend left out shows as its text form.
  QCOMPARE(s.inCard<QLabel>(1, "galleryDescription")->text(), QStringLiteral("Description: null"));
  auto* picture = s.inCard<platform::NetworkImage>(0, "galleryPicture");
  QCOMPARE(picture->url(), QUrl(s.backend.baseUrl().toString() + "/API2/upload/gallery/p7.png"));
  QCOMPARE(picture->height(), 150);
  // The picture spans the card, with less than five pixels allowed for what frames it.
  QVERIFY(picture->width() > s.cards().first()->width() - 5);
}

// Guards the memory cache behind the pictures: a card that scrolls out and comes back must draw at
// once. The proof is in the counters for decoding, scaling and fetching, none of which may move on
// the way back.
void TestGallery::aCardBuiltAgainShowsItsPictureAtOnce() {
  Gallery s;
  // Forty products, each with a picture of its own colour.
  constexpr int kProducts = 40;
  // Steps of 9 degrees keep the hues distinct and in range: product 39 gets 351, below the limit
  // of 360. More products would need a smaller step.
  const auto colourOf = [](int i) { return QColor::fromHsv(i * 9, 200, 220); };
  QStringList rows;
  for (int i = 0; i < kProducts; ++i) {
    // One call of arg() fills each %1 of the row, so product 5 gets the id 5, the name "Product 5"
    // and the files "c5.png" and "c5.pdf".
    rows << QStringLiteral(R"({"gallery_id":%1,"gallery_name":"Product %1","gallery_sci":"Sci",)"
                           R"("gallery_categories":"Antibiotics","gallery_description":"About it",)"
                           R"("gallery_image":"c%1.png","gallery_file":"c%1.pdf","gallery_by":"Ali",)"
                           R"("gallery_date":"2026-12-02 11:30:00"})")
                .arg(i);
    QImage picture(240, 160, QImage::Format_RGB32);
    // A single flat colour survives scaling and cropping, so one pixel is enough to tell which
    // product's picture was drawn.
    picture.fill(colourOf(i));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    s.backend.script(QStringLiteral("/API2/upload/gallery/c%1.png").arg(i), {200, "image/png", png, 0});
  }
  // Replaces the two default products, and has to happen before the list is opened.
  s.backend.script(kItems,
                   ScriptedReply::json(
                       QStringLiteral(R"({"status":"success","data":[%1]})").arg(rows.join(u',')).toUtf8()));
  s.openCategories();
  s.find<SurveyDesignList>("surveyDesignList")->tapRow(0);
  QTRY_VERIFY(s.controller<GalleryItemCon>() && !s.controller<GalleryItemCon>()->loading);
  auto* list = s.find<platform::CardList>("galleryList");
  QTRY_COMPARE(list->count(), kProducts);
  // Null for a row that has no card at the moment, which the callers take as not shown yet.
  const auto pictureOf = [list](int row) {
    QWidget* card = list->cardAt(row);
    return card ? card->findChild<platform::NetworkImage*>("galleryPicture") : nullptr;
  };
  // The pictures of the cards in view loaded and drawn.
  const auto shownInView = [&] {
    // Both ends belong to the range. One card that is missing or still loading makes the whole
    // view count as not ready.
    const auto [first, last] = list->rowsInView();
    for (int row = first; row <= last; ++row) {
      platform::NetworkImage* picture = pictureOf(row);
      if (!picture || picture->state() != platform::NetworkImage::State::Ready) return false;
    }
    return true;
  };
  QTRY_VERIFY(shownInView());
  // Half the width and half of the 150 pixels of height. The same point is used again for the
  // rebuilt card.
  const QPoint middle(pictureOf(0)->width() / 2, 75);
  QTRY_VERIFY(near(pictureOf(0)->grab().toImage().pixelColor(middle), colourOf(0)));

  // To the end of the list and back: the first card is retired, then built again.
  list->showRow(kProducts - 1);
  // The old card must really be gone. Otherwise the check below would look at the widget that
  // never left and say nothing about the cache.
  QTRY_VERIFY(!list->cardAt(0));
  // The pictures at the end of the list have to settle before the counters are read, or their own
  // decoding would be added later and look like work done for the first card.
  QTRY_VERIFY(shownInView());
  platform::ImageCache& cache = imageCache(s.host());
  const int decodes = cache.decodeCount();
  const int layouts = cache.layoutCount();
  // From here to the grab nothing waits, on purpose: a retrying check would let a spinner or a
  // late picture pass unseen.
  QVERIFY(list->showRow(0));
  platform::NetworkImage* again = pictureOf(0);
  QVERIFY(again);
  // No spinner, and its first paint draws the picture: taken from memory, not decoded nor scaled again.
  QCOMPARE(again->state(), platform::NetworkImage::State::Ready);
  QVERIFY(!again->loadingWidget());
  QVERIFY(near(again->grab().toImage().pixelColor(middle), colourOf(0)));
  QCOMPARE(cache.decodeCount(), decodes);
  QCOMPARE(cache.layoutCount(), layouts);
  // One fetch in total, from the first time the card was shown.
  QCOMPARE(s.backend.count(QStringLiteral("/API2/upload/gallery/c0.png")), 1);
}

// The rule alone does not decide: "1" may change the gallery as MSL but not as team leader, and
// "0" may as MSL Junior but not as representative. The position is what tells these pairs apart.
void TestGallery::whoMayChangeTheGallery_data() {
  QTest::addColumn<QString>("rule");
  QTest::addColumn<QString>("position");
  QTest::addColumn<bool>("changes");
  QTest::newRow("company-wide") << "2"
                                << "Manager" << true;
  QTest::newRow("MSL") << "1"
                       << "MSL" << true;
  QTest::newRow("MSL Junior") << "0"
                              << "MSL Junior" << true;
  QTest::newRow("team leader") << "1"
                               << "Team leader" << false;
  QTest::newRow("representative") << "0"
                                  << "Medical Rep." << false;
}

void TestGallery::whoMayChangeTheGallery() {
  QFETCH(QString, rule);
  QFETCH(QString, position);
  QFETCH(bool, changes);
  Gallery s({{"rule", rule}, {"position", position}});
  s.openCategories();
  // The button is found in both cases, so it is hidden and not left out. Visibility is asked
  // relative to the page, which leaves the state of the window out of the answer.
  QCOMPARE(s.find("floatingButtonDesign")->isVisibleTo(s.page()), changes);
  s.find<SurveyDesignList>("surveyDesignList")->tapRow(0);
  QTRY_COMPARE(s.cards().size(), 2);
  // The same object name, but page() now stands for the product page, which has a floating button
  // of its own.
  QCOMPARE(s.find("floatingButtonDesign")->isVisibleTo(s.page()), changes);
  for (int card = 0; card < 2; ++card) {
    QCOMPARE(s.inCard(card, "galleryUpdateButton")->isVisibleTo(s.page()), changes);
    QCOMPARE(s.inCard(card, "galleryDeleteButton")->isVisibleTo(s.page()), changes);
    // Opening changes nothing, so it is offered to each of the roles.
    QVERIFY(s.inCard(card, "galleryOpenButton")->isVisibleTo(s.page()));
  }
}

void TestGallery::openingADocument_data() {
  QTest::addColumn<bool>("launchable");
  QTest::addColumn<QStringList>("calls");
  QTest::addColumn<QStringList>("snackbars");
  // The file name goes as one segment of the path: its blank and "#" cannot end the address early.
  const QString url = QStringLiteral("/API2/upload/gallery/deck%20one%232.pdf");
  QTest::newRow("the desktop opens it")
      << true << QStringList{"canLaunch " + url, "launch " + url} << QStringList{};
  QTest::newRow("the desktop cannot")
      << false << QStringList{"canLaunch " + url} << QStringList{"No Internet"};
}

void TestGallery::openingADocument() {
  QFETCH(bool, launchable);
  QFETCH(QStringList, calls);
  QFETCH(QStringList, snackbars);
  Gallery s;
  s.launchable = launchable;
  s.openProducts();
  QTest::mouseClick(s.inCard(0, "galleryOpenButton"), Qt::LeftButton);
  QTRY_COMPARE(s.launcher.size(), calls.size());
  QTRY_COMPARE(s.probe->shownSnackbarMessages(), snackbars);
  const QString base = s.backend.baseUrl().toString();
  QStringList expected;
  // Puts the backend's address between the method and the path: "launch /API2/..." becomes "launch
  // <base>/API2/...". The blank in the file name is written as %20, so the one place where a blank
  // meets a slash is the right one.
  for (const QString& call : calls) expected << QString(call).replace(" /", " " + base + "/");
  QCOMPARE(s.launcher, expected);
  // Nothing else was asked of the backend: the desktop fetches the document itself.
  QCOMPARE(s.router().stackNames().last(), QStringLiteral("/galleryitem"));
}

void TestGallery::deletionEndsAtHome_data() {
  QTest::addColumn<QByteArray>("reply");
  QTest::addColumn<QStringList>("told");
  QTest::newRow("deleted") << QByteArray(R"({"status":"success"})")
                           << QStringList{"Are you sure to delete?|",
                                          "Success|The selection has been deleted"};
  // A refusal shows no message of its own: the question is the last dialog told, and the user
  // still ends on the home screen.
  QTest::newRow("refused") << QByteArray(R"({"status":"fail"})") << QStringList{"Are you sure to delete?|"};
}

void TestGallery::deletionEndsAtHome() {
  QFETCH(QByteArray, reply);
  QFETCH(QStringList, told);
  Gallery s;
  s.backend.script(kDelete, ScriptedReply::json(reply));
  s.openProducts();
  // The answer is lined up before the click, as an index into the question's answers: 0 is "Yes",
  // 1 is "No".
  s.host().feedback().answerNext(0);  // "Yes"
  QTest::mouseClick(s.inCard(0, "galleryDeleteButton"), Qt::LeftButton);
  QTRY_COMPARE(s.backend.count(kDelete), 1);
  // Not retried: the home screen must already be there when the request has arrived, whatever the
  // reply turns out to be. The first name and the page count are compared instead of the whole
  // stack because dialogs are listed in the stack too.
  QCOMPARE(s.router().stackNames().first(), QStringLiteral("/home"));
  QCOMPARE(s.router().pageCount(), 1);
  // The names of the stored files go along with the id, unencoded, unlike in the address used for
  // opening.
  QCOMPARE(s.backend.requestsTo(kDelete).value(0).fields,
           (Fields{{"dbName", "zorv"}, {"id", "7"}, {"file", "deck one#2.pdf"}, {"image", "p7.png"}}));
  QTRY_COMPARE(s.toldDialogs(), told);
  const platform::Notice question = s.probe->told().first();
  QCOMPARE(question.answers, (QStringList{"Yes", "No"}));
  QCOMPARE(question.tone, QStringLiteral("question"));
  if (told.size() == 2) {
    QCOMPARE(s.probe->told().last().tone, QStringLiteral("success"));
    QTRY_COMPARE(s.probe->dialogTitles(), QStringList{"Success"});
  }
  // The controller goes with its page, so no list is left behind under the home screen.
  QVERIFY(!s.controller<GalleryItemCon>());
}

void TestGallery::noClosesTheSnackbarsAndKeepsTheProduct() {
  Gallery s;
  // A failed opening is the simplest way to get a snackbar on the screen, which the answer "No"
  // must then clear.
  s.launchable = false;
  s.openProducts();
  QTest::mouseClick(s.inCard(0, "galleryOpenButton"), Qt::LeftButton);
  QTRY_VERIFY(s.probe->snackbar().has_value());
  s.host().feedback().answerNext(1);  // "No"
  QTest::mouseClick(s.inCard(1, "galleryDeleteButton"), Qt::LeftButton);
  QTRY_VERIFY(!s.probe->snackbar().has_value());
  QCOMPARE(s.backend.count(kDelete), 0);
  QCOMPARE(s.router().stackNames().last(), QStringLiteral("/galleryitem"));
}

// Walks Qt's focus chain without sending Tab keys, so the result does not depend on the window
// being active.
void TestGallery::tabFollowsTheReadingOrder() {
  Gallery s;
  s.openInsert();
  // The controls Tab reaches from the first field, each known by the named widget it belongs to.
  const QStringList controls{
      "galleryNameField",  "gallerySciField",    "galleryCategoryMenu", "galleryDescriptionField",
      "galleryFileButton", "galleryImageButton", "gallerySubmit"};
  // The inner editor takes the focus, not the named field around it, so the walk starts there and
  // climbs to the parents to learn each name.
  QWidget* at = s.find<CustomTextFormField>("galleryNameField")->editor();
  QStringList reached;
  while (reached.size() < controls.size()) {
    QWidget* owner = at;
    while (owner && !controls.contains(owner->objectName())) owner = owner->parentWidget();
    // Counts what Tab can really reach: focusable by Tab and not hidden. A composite control may
    // have several such widgets, and its name is noted the first time.
    if (owner && (at->focusPolicy() & Qt::TabFocus) && at->isVisibleTo(s.page()) &&
        !reached.contains(owner->objectName()))
      reached << owner->objectName();
    at = at->nextInFocusChain();
    // The chain is a ring. Without this exit a control that Tab cannot reach would keep the loop
    // running forever.
    if (at == s.find<CustomTextFormField>("galleryNameField")->editor()) break;
  }
  QCOMPARE(reached, controls);
}

void TestGallery::pickChecks_data() {
  QTest::addColumn<bool>("image");
  QTest::addColumn<QString>("name");
  QTest::addColumn<qint64>("size");
  QTest::addColumn<QString>("told");  // empty: taken
  const QString imageExtension =
      QStringLiteral("Invalid Image Extension|The image should have a .jpg or .png extension.");
  const QString tooLarge =
      QStringLiteral("Image Size Exceeded|The size of the image should be less than 2 MB.");
  const QString fileExtension =
      QStringLiteral("Invalid file Extension|The file should have a .pdf, .ppt or .pptx extension.");
  // The limit is 2 * 1024 * 1024 = 2097152 bytes and is itself allowed, although the message says
  // less than 2 MB. The next row is one byte over and is refused.
  QTest::newRow("a picture of 2 MiB exactly") << true << "a.png" << qint64(2097152) << "";
  QTest::newRow("a picture a byte larger") << true << "a.png" << qint64(2097153) << tooLarge;
  QTest::newRow("JPG in capitals") << true << "SCAN.JPG" << qint64(10) << "";
  QTest::newRow("jpeg") << true << "photo.final.jpeg" << qint64(10) << "";
  QTest::newRow("a GIF picture") << true << "a.gif" << qint64(10) << imageExtension;
  // With no dot in it, the whole name counts as the extension, so "png" passes. With several dots
  // the last piece counts, as in "photo.final.jpeg".
  QTest::newRow("a picture without a dot") << true << "png" << qint64(10) << "";
  // Both checks would refuse this one; a single message about the extension shows their order.
  QTest::newRow("a large GIF: the extension first") << true << "a.gif" << qint64(5000000) << imageExtension;
  QTest::newRow("a PDF") << false << "deck.pdf" << qint64(10) << "";
  QTest::newRow("pptx, beyond the note") << false << "deck.pptx" << qint64(10) << "";
  QTest::newRow("PPT in capitals") << false << "DECK.PPT" << qint64(10) << "";
  QTest::newRow("a large PDF: no limit") << false << "deck.pdf" << qint64(300000000) << "";
  QTest::newRow("a Word document") << false << "deck.docx" << qint64(10) << fileExtension;
  QTest::newRow("a picture as the document") << false << "deck.png" << qint64(10) << fileExtension;
}

void TestGallery::pickChecks() {
  QFETCH(bool, image);
  QFETCH(QString, name);
  QFETCH(qint64, size);
  QFETCH(QString, told);
  Gallery s;
  s.openInsert();
  const QString button = image ? "galleryImageButton" : "galleryFileButton";
  s.willPickDescribed(name, size);
  QTest::mouseClick(s.find(button), Qt::LeftButton);
  QTRY_COMPARE(s.picker.calls().size(), 1);
  // Any file is offered; its name decides.
  QCOMPARE(s.picker.calls().first().value("type"), QVariant("any"));
  QCOMPARE(s.picker.calls().first().value("allowMultiple"), QVariant(false));
  const QString chosen =
      (image ? "Image name: " : "File name: ") + name + "\n Click again if you want to change";
  // A refusal ends with a dialog and an accepted pick with a new caption, so waiting for either
  // one covers all rows.
  QTRY_VERIFY(!s.probe->told().isEmpty() || s.buttonText(button) == chosen);
  QCOMPARE(s.toldDialogs(), told.isEmpty() ? QStringList() : QStringList{told});
  if (!told.isEmpty()) QCOMPARE(s.probe->told().last().tone, QStringLiteral("warning"));
  // A reference to the form's own field, so what is checked is the form and not a copy.
  const std::optional<PickedFile>& picked = image ? s.form()->image : s.form()->file;
  QCOMPARE(picked.has_value(), told.isEmpty());
  QCOMPARE(s.buttonText(button), told.isEmpty() ? chosen : (image ? "Choose Image" : "Choose File"));
}

void TestGallery::aRefusedPickKeepsTheEarlierOne() {
  Gallery s;
  s.openInsert();
  s.willPickDescribed("first.png", 100);
  s.pickImage();
  s.willPickDescribed("second.gif", 100);
  s.pickImage();
  // 3000000 is above the limit of 2097152, so this pick has a good extension and fails by its
  // size.
  s.willPickDescribed("huge.jpg", 3000000);
  s.pickImage();
  // A cancelled pick is silent, which is why four fruitless picks leave three dialogs: the GIF,
  // the large picture and the Word document.
  s.picker.cancel();
  s.pickImage();
  s.willPickDescribed("deck.pdf", 100);
  s.pickDocument();
  s.willPickDescribed("deck.doc", 100);
  s.pickDocument();
  QCOMPARE(s.form()->image->name, QStringLiteral("first.png"));
  QCOMPARE(s.form()->file->name, QStringLiteral("deck.pdf"));
  QCOMPARE(s.buttonText("galleryImageButton"),
           QStringLiteral("Image name: first.png\n Click again if you want to change"));
  QCOMPARE(s.buttonText("galleryFileButton"),
           QStringLiteral("File name: deck.pdf\n Click again if you want to change"));
  QCOMPARE(s.toldDialogs().size(), 3);
  // A later accepted pick replaces the earlier one.
  s.willPickDescribed("third.jpg", 100);
  s.pickImage();
  QCOMPARE(s.form()->image->name, QStringLiteral("third.jpg"));
}

void TestGallery::insertSendsTheFieldsThenBothFiles() {
  Gallery s;
  s.openInsert();
  s.fillTexts();
  // Picks by clicking, unlike most tests here, so the buttons' own wiring is covered as well.
  s.willPick("cardiza deck.pdf", "%PDF-1.4 deck");
  QTest::mouseClick(s.find("galleryFileButton"), Qt::LeftButton);
  // The next pick is prepared once this one has arrived, or the picture's file would be handed to
  // the document.
  QTRY_VERIFY(s.form()->file.has_value());
  s.willPick("cardiza.JPG", "JPEG bytes");
  QTest::mouseClick(s.find("galleryImageButton"), Qt::LeftButton);
  QTRY_VERIFY(s.form()->image.has_value());
  QCOMPARE(s.find<platform::AsyncButton>("gallerySubmit")->text(), QStringLiteral("Upload"));
  QTest::mouseClick(s.find("gallerySubmit"), Qt::LeftButton);

  QTRY_COMPARE(s.backend.count(kInsert), 1);
  const RecordedRequest sent = s.backend.requestsTo(kInsert).value(0);
  // Pins the order of the whole body: seven text fields, then the document, then the picture.
  QCOMPARE(partNames(sent),
           (QStringList{"dbName", "name", "sci", "category", "description", "by", "date", "file", "image"}));
  // Stops before "date", the seventh field, whose value changes with the clock and is matched by
  // its pattern below.
  QCOMPARE(sent.fields.mid(0, 6), (Fields{{"dbName", "zorv"},
                                          {"name", "Cardiza"},
                                          {"sci", "Bisoprolol"},
                                          {"category", "Cardiovascular Medications"},
                                          {"description", "Beta blocker"},
                                          {"by", "Sara Ali"}}));
  QVERIFY(kTime.match(sent.field("date")).hasMatch());
  QCOMPARE(filePart(sent, "file")->fileName, QStringLiteral("cardiza deck.pdf"));
  QCOMPARE(filePart(sent, "file")->bytes, QByteArray("%PDF-1.4 deck"));
  QCOMPARE(filePart(sent, "image")->fileName, QStringLiteral("cardiza.JPG"));
  QCOMPARE(filePart(sent, "image")->bytes, QByteArray("JPEG bytes"));

  // Stored: home alone, the tenant told, then the success dialog over the home screen.
  QTRY_COMPARE(s.backend.count(kNotify), 1);
  const RecordedRequest notice = s.backend.requestsTo(kNotify).value(0);
  QCOMPARE(notice.field("title"), QStringLiteral("New Product"));
  QCOMPARE(notice.field("body"), QStringLiteral("New product has been added to the gallery"));
  // The topic is the same value that goes out as dbName, which limits the notice to that tenant.
  QCOMPARE(notice.field("topic"), QStringLiteral("zorv"));
  QCOMPARE(notice.field("content"),
           QStringLiteral("The Cardiza has been added in Cardiovascular Medications section"));
  QCOMPARE(notice.field("type"), QStringLiteral("none"));
  QCOMPARE(notice.field("page"), QStringLiteral("none"));
  // A complete list, so a second dialog of any kind would fail the test.
  QTRY_COMPARE(s.toldDialogs(), QStringList{"Success|The file has been added"});
  QCOMPARE(s.probe->told().last().tone, QStringLiteral("success"));
  QCOMPARE(s.router().stackNames().first(), QStringLiteral("/home"));
  QCOMPARE(s.router().pageCount(), 1);
}

// Two different complaints: with the texts in place a missing file is named, while an empty form
// is told about its fields even though both files are there. The picks are dropped in each case.
void TestGallery::insertWithoutBothFilesDropsThePicks_data() {
  QTest::addColumn<bool>("filled");
  QTest::addColumn<bool>("document");
  QTest::addColumn<bool>("picture");
  QTest::addColumn<QString>("told");
  QTest::newRow("no picture") << true << true << false << "Please file and image is required|";
  QTest::newRow("no document") << true << false << true << "Please file and image is required|";
  QTest::newRow("an empty form") << false << true << true << "I think you forget some requirment|";
}

void TestGallery::insertWithoutBothFilesDropsThePicks() {
  QFETCH(bool, filled);
  QFETCH(bool, document);
  QFETCH(bool, picture);
  QFETCH(QString, told);
  Gallery s;
  s.openInsert();
  if (filled) s.fillTexts();
  if (document) {
    s.willPickDescribed("deck.pdf", 10);
    s.pickDocument();
  }
  if (picture) {
    s.willPickDescribed("a.png", 10);
    s.pickImage();
  }
  await(s.form()->insertFunction());
  QCOMPARE(s.toldDialogs(), QStringList{told});
  QCOMPARE(s.probe->told().last().tone, QStringLiteral("warning"));
  // After any of these refusals the user has to pick both files again, including the one that was
  // fine.
  QVERIFY(!s.form()->file && !s.form()->image);
  QCOMPARE(s.buttonText("galleryFileButton"), QStringLiteral("Choose File"));
  QCOMPARE(s.buttonText("galleryImageButton"), QStringLiteral("Choose Image"));
  QCOMPARE(s.backend.count(kInsert), 0);
  // The typed rows have nothing to mark, so the field's own message is expected for the empty form
  // alone.
  if (!filled)
    QCOMPARE(s.find<CustomTextFormField>("galleryNameField")->errorText(),
             std::optional<QString>("This is required"));
}

// Success needs all three at once: HTTP 200, a JSON object and the status "success". Each row
// breaks exactly one of them, so 201 with a perfect body still counts as refused.
void TestGallery::aRefusedInsertKeepsTheForm_data() {
  QTest::addColumn<QByteArray>("body");
  QTest::addColumn<int>("status");
  QTest::addColumn<QStringList>("snackbars");
  QTest::newRow("another status") << QByteArray(R"({"status":"fail"})") << 200 << QStringList{};
  QTest::newRow("created, not taken") << QByteArray(R"({"status":"success"})") << 201 << QStringList{};
  QTest::newRow("HTTP 500") << QByteArray(R"({"status":"success"})") << 500 << QStringList{};
  QTest::newRow("a list, not an object") << QByteArray(R"([{"status":"success"}])") << 200 << QStringList{};
}

void TestGallery::aRefusedInsertKeepsTheForm() {
  QFETCH(QByteArray, body);
  QFETCH(int, status);
  QFETCH(QStringList, snackbars);
  Gallery s;
  s.backend.script(kInsert, ScriptedReply::json(body, status));
  s.openInsert();
  s.fillWhole();
  await(s.form()->insertFunction());
  QCOMPARE(s.backend.count(kInsert), 1);
  QCOMPARE(s.router().stackNames().last(), QStringLiteral("/galleryinsert"));
  // Here the picks stay, unlike after a form that failed its own checks, so the user can send
  // again without picking.
  QVERIFY(s.form()->file && s.form()->image);
  QCOMPARE(s.form()->name.text(), QStringLiteral("Cardiza"));
  QVERIFY(s.probe->told().isEmpty());
  QCOMPARE(s.probe->shownSnackbarMessages(), snackbars);
  // The notification follows a stored product, so a refusal must not announce anything.
  QCOMPARE(s.backend.count(kNotify), 0);
}

void TestGallery::offlineTheFormStaysWithItsErrorFace() {
  Gallery s;
  s.openInsert();
  s.fillWhole();
  // Cut off after the form is open and filled, so that sending is the one step that fails.
  s.backend.stopListening();
  auto* submit = s.find<platform::AsyncButton>("gallerySubmit");
  QList<platform::AsyncButton::State> faces;
  // Connected before the click, since the error face may be shown for a short time and a later
  // look at the button could miss it. The list keeps each face the button passed through.
  connect(submit, &platform::AsyncButton::stateChanged, submit,
          [&faces](platform::AsyncButton::State state) { faces << state; });
  QTest::mouseClick(submit, Qt::LeftButton);
  QTRY_VERIFY(faces.contains(platform::AsyncButton::State::Error));
  QCOMPARE(s.toldDialogs(), QStringList{"No Internet|Please connect to the internet and try again"});
  // The dialog stands in the stack as an entry of its own above the form, so the form is looked
  // for anywhere below it.
  QCOMPARE(s.router().stackNames().last(), QStringLiteral("dialog:No Internet"));
  QVERIFY(s.router().stackNames().contains(QStringLiteral("/galleryinsert")));
  QVERIFY(s.form()->file && s.form()->image);
  QCOMPARE(s.form()->sci.text(), QStringLiteral("Bisoprolol"));
}

void TestGallery::aFailedNotificationStillTellsTheProductIsStored() {
  Gallery s;
  // Both the body and the HTTP status report a failure, while the insert itself keeps its
  // successful default reply.
  s.backend.script(kNotify, ScriptedReply::json(R"({"status":"fail"})", 500));
  s.openInsert();
  s.fillWhole();
  await(s.form()->insertFunction());
  QCOMPARE(s.backend.count(kNotify), 1);
  QCOMPARE(s.router().stackNames().first(), QStringLiteral("/home"));
  QCOMPARE(s.toldDialogs(), QStringList{"Success|The file has been added"});
  // The notification's failure is told on its own.
  QCOMPARE(s.probe->shownSnackbarMessages().size(), 1);
}

void TestGallery::updateStartsFromTheStoredProduct() {
  Gallery s;
  s.openUpdate();
  QCOMPARE(s.router().stackNames(), (QStringList{"/gallerybycategories", "/galleryitem", "/galleryupdate"}));
  // Reads the editor through its "text" property, which spares a cast to the concrete class. The
  // lines below then check the controller's side, so screen and controller are known to agree.
  QCOMPARE(s.find<CustomTextFormField>("galleryNameField")->editor()->property("text").toString(),
           kArabicName);
  QCOMPARE(s.form()->name.text(), kArabicName);
  QCOMPARE(s.form()->sci.text(), QStringLiteral("Levofloxacin"));
  QCOMPARE(s.form()->description.text(), QStringLiteral("Broad <b>spectrum</b>"));
  QCOMPARE(s.form()->category.text(), QStringLiteral("Antibiotics"));
  QCOMPARE(s.find<CustomDropMenu>("galleryCategoryMenu")->selectedItem(), QVariant("Antibiotics"));
  // "Change" instead of "Choose": the product already has its files, and a new pick is optional
  // here.
  QCOMPARE(s.buttonText("galleryFileButton"), QStringLiteral("Change File"));
  QCOMPARE(s.buttonText("galleryImageButton"), QStringLiteral("Change Image"));
  QCOMPARE(s.find<platform::AsyncButton>("gallerySubmit")->text(), QStringLiteral("Update"));
  // Closing the form leaves the list as it was loaded.
  s.router().back();
  QTRY_COMPARE(s.router().stackNames().last(), QStringLiteral("/galleryitem"));
  // Still the one fetch from opening the list, so going back did not ask the backend again.
  QCOMPARE(s.backend.count(kItems), 1);
}

void TestGallery::aLongArabicDescriptionShowsWhole() {
  // A narrow window forces the description to wrap, without which there would be no second line to
  // lose.
  Gallery s(Gallery::manager(), {360, 560});
  QByteArray rows = productRows();
  // Works on the raw UTF-8 bytes, so the searched text must stay exactly as productRows() writes
  // it; otherwise nothing is replaced and the English text is tested.
  rows.replace("Broad <b>spectrum</b>",
               QStringLiteral("مضاد حيوي واسع الطيف للالتهابات التنفسية والبولية").toUtf8());
  s.backend.script(kItems, ScriptedReply::json(rows));
  s.openUpdate();
  auto* editor =
      qobject_cast<QPlainTextEdit*>(s.find<CustomTextFormField>("galleryDescriptionField")->editor());
  QVERIFY(editor);
  // The text has no line break and is therefore one block, so more than one line in its layout
  // means that it has wrapped.
  QTRY_VERIFY(editor->document()->begin().layout()->lineCount() > 1);
  // Every line stands inside the field: Arabic lines are taller than the field's font says.
  QTextCursor end(editor->document());
  end.movePosition(QTextCursor::End);
  // The cursor's rectangle is measured from the top of the viewport, so its bottom at the end of
  // the text tells whether the last line fits. The check on the start below catches a field that
  // scrolled its first line away instead.
  QTRY_VERIFY(editor->cursorRect(end).bottom() <= editor->viewport()->height());
  QVERIFY(editor->cursorRect(QTextCursor(editor->document())).top() >= 0);
}

// The four combinations of new files. With none the change is an ordinary form post; with one or
// both it becomes multipart, and the document comes before the picture.
void TestGallery::updateRoutes_data() {
  QTest::addColumn<bool>("document");
  QTest::addColumn<bool>("picture");
  QTest::addColumn<QStringList>("files");  // the file parts after the fields; none: a form post
  QTest::newRow("nothing picked") << false << false << QStringList{};
  QTest::newRow("a picture only") << false << true << QStringList{"image"};
  QTest::newRow("a document only") << true << false << QStringList{"file"};
  QTest::newRow("both") << true << true << QStringList{"file", "image"};
}

void TestGallery::updateRoutes() {
  QFETCH(bool, document);
  QFETCH(bool, picture);
  QFETCH(QStringList, files);
  Gallery s;
  s.openUpdate();
  s.type("galleryDescriptionField", " and more");
  if (document) {
    s.willPick("new deck.pptx", "PPTX");
    s.pickDocument();
  }
  if (picture) {
    s.willPick("new.png", "PNG");
    s.pickImage();
  }
  QTest::mouseClick(s.find("gallerySubmit"), Qt::LeftButton);
  QTRY_COMPARE(s.backend.count(kUpdate), 1);
  const RecordedRequest sent = s.backend.requestsTo(kUpdate).value(0);
  // The stored names go in every way, also beside a new file of their kind.
  const Fields stored{{"dbName", "zorv"},          {"id", "7"},
                      {"name", kArabicName},       {"sci", "Levofloxacin"},
                      {"category", "Antibiotics"}, {"description", "Broad <b>spectrum</b> and more"},
                      {"image", "p7.png"},         {"file", "deck one#2.pdf"},
                      {"by", "Sara Ali"}};
  // Nine fields with known values, in order; the tenth is the date, matched by its pattern.
  QCOMPARE(sent.fields.mid(0, 9), stored);
  QCOMPARE(sent.fields.size(), 10);
  QCOMPARE(sent.fields.at(9).first, QStringLiteral("date"));
  QVERIFY(kTime.match(sent.fields.at(9).second).hasMatch());
  if (files.isEmpty()) {
    QVERIFY(sent.contentType.startsWith("application/x-www-form-urlencoded"));
    QVERIFY(sent.parts.isEmpty());
  } else {
    QVERIFY(sent.contentType.startsWith("multipart/form-data"));
    // Skips the ten text parts. Two of these are also called "image" and "file", with the stored
    // names, so the files are told apart by position here and by filePart() below.
    QCOMPARE(partNames(sent).mid(10), files);
    if (document) QCOMPARE(filePart(sent, "file")->bytes, QByteArray("PPTX"));
    if (document) QCOMPARE(filePart(sent, "file")->fileName, QStringLiteral("new deck.pptx"));
    if (picture) QCOMPARE(filePart(sent, "image")->bytes, QByteArray("PNG"));
  }
  // The whole message is the dialog's title, so nothing follows the bar.
  QTRY_COMPARE(s.toldDialogs(), QStringList{"The file has been updating|"});
  QCOMPARE(s.probe->told().last().tone, QStringLiteral("success"));
  QCOMPARE(s.router().stackNames().first(), QStringLiteral("/home"));
  QCOMPARE(s.router().pageCount(), 1);
  // No notification goes for a change.
  QCOMPARE(s.backend.count(kNotify), 0);
}

void TestGallery::anInvalidUpdateKeepsThePicks() {
  Gallery s;
  s.openUpdate();
  s.willPick("new.png", "PNG");
  s.pickImage();
  // Emptied through the controller, which is enough to make the required field invalid.
  s.form()->sci.setText(QString());
  await(s.controller<GalleryUpdateCon>()->insertFunctionCondition());
  QCOMPARE(s.toldDialogs(), QStringList{"I think you forget some requirment|"});
  // The opposite of the insert form, where a failed check drops both picks.
  QVERIFY(s.form()->image.has_value());
  QCOMPARE(s.backend.count(kUpdate), 0);
  // Both paths are checked, because the update controller shares its base with the insert and
  // could reach either request.
  QCOMPARE(s.backend.count(kInsert), 0);
}

// Supplies main() with the application object that widgets need. The generated include after it is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestGallery)
#include "tst_gallery.moc"
