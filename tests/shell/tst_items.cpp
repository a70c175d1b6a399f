// The product catalogue: the list's request and how its answers show, the trade-name search in
// either letter case, clearing the search by hand and by its button (which loads again).
#include "long_search.h"
#include "settle.h"
#include "users_screen.h"

#include "control/items/itemscon.h"
#include "model/class/itemsmodel.h"
#include "model/design/customimage.h"
#include "model/design/customtextformfield.h"
#include "model/design/responsive.h"
#include "model/function/handlingwidget.h"

#include "platform/widgets/card_list.h"
#include "platform/widgets/network_image.h"

#include <QBuffer>
#include <QLineEdit>
#include <QScrollBar>
#include <QToolButton>

using namespace testing_support;

namespace {
// The tests script the answer under this path and count requests by it, so a load shows as a
// higher count and a search that stays on the device leaves the count alone.
const char* kList = "/API2/items/items.php";

// Builds one row with the ten keys the record reads. The id is a number and the other nine values
// are text. The picture name follows from the id, so product(2, ...) has "p2.png", and the tests
// that look for /API2/upload/products/p2.png depend on that.
QJsonObject product(int id, const QString& trade, const QString& dose = "500 mg",
                    const QString& price = "8,000 IQD") {
  return {{"pro_id", id},
          {"pro_trade", trade},
          {"pro_price", price},
          {"pro_scien", "Generic"},
          {"pro_dose", dose},
          {"pro_quan", "Blister"},
          {"pro_dosage", "Tablets"},
          {"pro_box", "20"},
          {"pro_image", QStringLiteral("p%1.png").arg(id)},
          {"pro_benefit", "Helps."}};
}

// A screen with the catalogue already open and answered. The reply is scripted before the page
// opens because opening is what sends the request. The constructor then waits until the status
// leaves loading, so a test can read titles on its next line.
struct Catalogue : UsersScreen {
  explicit Catalogue(const ScriptedReply& reply = rowsReply(defaultRows()), QSize window = {1000, 700})
      : UsersScreen({}, {}, window) {
    backend.script(kList, reply);
    openAlone("/items");
    // The controller is checked before its status because the condition is tried repeatedly. A
    // moment without a controller then counts as "not yet" and is not dereferenced.
    QTRY_VERIFY(items() && items()->statusRequest != StatusRequest::loading);
  }
  // Static, so that tests which script the backend themselves can use the rows without opening a
  // Catalogue. Capitals, small letters and Arabic are mixed for the search tests, and the order
  // here is the order the titles are expected in.
  static QList<QJsonObject> defaultRows() {
    return {product(1, "VELCORT", "1%"), product(2, "amoxal", "250 mg", "6,000 IQD"),
            product(3, "فيلوكس", "750 mg"), product(4, "Gastrolin", "20 mg")};
  }
  ItemsCon* items() const { return controller<ItemsCon>(); }
  // Reads the labels of the built cards, in list order. A title is the trade name, a space and the
  // dose, as in "amoxal 250 mg".
  QStringList titles() const { return labels("itemsTitle"); }
  // The named widget is the form field; the line edit that takes the keys is its editor. The cast
  // gives null if the editor is of another kind, such as a multi-line one.
  QLineEdit* search() const {
    return qobject_cast<QLineEdit*>(find<CustomTextFormField>("itemsSearchField")->editor());
  }
  HandlingWidget* area() const { return find<HandlingWidget>("handlingWidget"); }
};
}  // namespace

// QtTest runs each private slot as a test, and a slot whose name ends in _data fills the table
// that its namesake runs through row by row. The class has no fields, so a test that needs the
// page builds its own screen and nothing carries over to the next.
class TestItems : public QObject {
  Q_OBJECT
 private slots:
  void recordReadsAndWritesTheTenKeys();
  void listsTheCatalogue();
  void answers_data();
  void answers();
  void searchHiddenWhileLoading();
  void searchIgnoresLetterCase_data();
  void searchIgnoresLetterCase();
  void clearingByHandShowsAllInOrder();
  void aLongCatalogueIsSearchedOnAWorker_data() { addLongSearches(); }
  void aLongCatalogueIsSearchedOnAWorker();
  void theClearButtonLoadsAgain();
  void aFailedReloadKeepsTheList();
  void aProductOpensItsDetails();
  void thePictureOpensFullScreenAndCloses();
  // The test body fetches a QString column called "name", so the shared table has to supply
  // exactly that column.
  void pictureNamesStayInTheUploadFolder_data() { addClimbingNames(); }
  void pictureNamesStayInTheUploadFolder();
  void aCardPictureThatCannotLoadShowsThePlaceholder();
  void widthLimitedOnWideWindows_data();
  void widthLimitedOnWideWindows();
  void picturesAreFetchedForTheCardsInViewOnly();
};

// Reading a row and writing it back must give the same ten keys and values. A missing key is
// accepted and leaves its field unset, while a key holding the wrong JSON type is refused.
void TestItems::recordReadsAndWritesTheTenKeys() {
  const QJsonObject row = product(7, "Amoxal");
  QCOMPARE(ItemsModel::fromJson(row).toJson(), row);
  QCOMPARE(ItemsModel::fromJson(row).toJson().keys().size(), 10);
  const ItemsModel empty = ItemsModel::fromJson({});
  QVERIFY(!empty.proId && !empty.proTrade && !empty.proImage);
  // The types are strict in both directions: an id given as the text "7" throws, and so does a
  // price given as the number 8000.
  QVERIFY_THROWS_EXCEPTION(std::invalid_argument, ItemsModel::fromJson({{"pro_id", "7"}}));
  QVERIFY_THROWS_EXCEPTION(std::invalid_argument, ItemsModel::fromJson({{"pro_price", 8000}}));
}

void TestItems::listsTheCatalogue() {
  Catalogue s;
  // value(0) gives a default request when none was sent, so a missing request fails the comparison
  // below and does not read past the end of the list.
  const RecordedRequest sent = s.backend.requestsTo(kList).value(0);
  QCOMPARE(sent.fields, (QList<QPair<QString, QString>>{{"dbName", "zorv"}}));
  QCOMPARE(s.titles(), (QStringList{"VELCORT 1%", "amoxal 250 mg", "فيلوكس 750 mg", "Gastrolin 20 mg"}));
  QCOMPARE(s.labels("itemsPrice").value(1), QStringLiteral("6,000 IQD"));
  // The area shows its child when the rows are in; for other states it shows a picture or text in
  // the child's place.
  QCOMPARE(s.area()->currentWidget(), s.area()->child());
  // The first card belongs to product 1, hence p1.png. The path begins with a slash, so resolving
  // it replaces whatever path the base address has.
  auto* picture = s.find<QWidget>("itemsCard")->findChild<platform::NetworkImage*>();
  QCOMPARE(picture->url(), s.backend.baseUrl().resolved(QUrl("/API2/upload/products/p1.png")));
}

// An empty body means "keep the four default rows", and the area is either "content" or the object
// name of the widget shown in its place. Refusals and unreadable answers are silent, an HTTP error
// adds a snackbar, and being offline adds a dialog.
void TestItems::answers_data() {
  QTest::addColumn<int>("status");
  QTest::addColumn<QByteArray>("body");
  QTest::addColumn<bool>("offline");
  QTest::addColumn<QString>("area");
  QTest::addColumn<int>("cards");
  QTest::addColumn<QStringList>("dialogs");
  QTest::addColumn<int>("snackbars");
  QTest::newRow("rows") << 200 << QByteArray() << false << "content" << 4 << QStringList() << 0;
  // An empty catalogue still shows the search field, with no cards.
  QTest::newRow("no rows") << 200 << QByteArray(R"({"status":"success","data":[]})") << false << "content"
                           << 0 << QStringList() << 0;
  QTest::newRow("refused") << 200 << QByteArray(R"({"status":"fail","data":[]})") << false << "noDataPicture"
                           << 0 << QStringList() << 0;
  QTest::newRow("not JSON") << 200 << QByteArray("<html>") << false << "noDataPicture" << 0 << QStringList()
                            << 0;
  // The four rows are still in the body here, yet no card is expected: the status alone decides.
  QTest::newRow("HTTP 500") << 500 << QByteArray() << false << "noDataPicture" << 0 << QStringList() << 1;
  QTest::newRow("offline") << 200 << QByteArray() << true << "noDataPicture" << 0
                           << QStringList{"No Internet|Please connect to the internet and try again"} << 0;
}

// Opens the page by hand instead of through Catalogue, because the reply has to be altered and the
// server stopped before the first request goes out.
void TestItems::answers() {
  QFETCH(int, status);
  QFETCH(QByteArray, body);
  QFETCH(bool, offline);
  QFETCH(QString, area);
  QFETCH(int, cards);
  QFETCH(QStringList, dialogs);
  QFETCH(int, snackbars);
  UsersScreen s;
  ScriptedReply reply = rowsReply(Catalogue::defaultRows());
  reply.status = status;
  if (!body.isEmpty()) reply.body = body;
  s.backend.script(kList, reply);
  // Must come before the page opens; the request then finds nobody listening and the page takes
  // its offline path.
  if (offline) s.backend.stopListening();
  s.openAlone("/items");
  auto* items = s.controller<ItemsCon>();
  QTRY_VERIFY(items->statusRequest != StatusRequest::loading);
  auto* handling = s.find<HandlingWidget>("handlingWidget");
  // Reduces what the area shows to one name: "content" for the child itself, otherwise the object
  // name of the widget standing in for it.
  QCOMPARE(handling->currentWidget() == handling->child() ? QStringLiteral("content")
                                                          : handling->currentWidget()->objectName(),
           area);
  // The search stands over the catalogue only, not over the no-data picture.
  QCOMPARE(s.find<CustomTextFormField>("itemsSearchField")->isVisibleTo(s.page()), area == "content");
  QCOMPARE(s.labels("itemsTitle").size(), cards);
  // The dialog may open after the status has changed, so it is waited for. The snackbars are
  // counted after that wait.
  QTRY_COMPARE(s.toldDialogs(), dialogs);
  QCOMPARE(s.probe->shownSnackbars().size(), snackbars);
}

void TestItems::searchHiddenWhileLoading() {
  UsersScreen s;
  ScriptedReply reply = rowsReply(Catalogue::defaultRows());
  reply.delayMs = 60000;  // not within the test
  s.backend.script(kList, reply);
  s.openAlone("/items");
  // Waits until the backend has received the request, so the checks below look at a load that is
  // really under way and not at a page that has yet to ask.
  QTRY_COMPARE(s.backend.count(kList), 1);
  QVERIFY(s.controller<ItemsCon>()->statusRequest == StatusRequest::loading);
  // The area must be visible while the search is not; otherwise a wholly hidden page would pass.
  // isVisibleTo asks about the widget relative to the page, whatever the state of the page itself.
  QVERIFY(s.find("handlingWidget")->isVisibleTo(s.page()));
  QVERIFY(!s.find<CustomTextFormField>("itemsSearchField")->isVisibleTo(s.page()));
}

void TestItems::searchIgnoresLetterCase_data() {
  QTest::addColumn<QString>("query");
  QTest::addColumn<QStringList>("titles");
  QTest::newRow("small letters find capitals") << "velc" << QStringList{"VELCORT 1%"};
  // "AMOX" against "amoxal" is the reverse of the row above, so folding just one side's letters
  // would fail one of the two.
  QTest::newRow("capitals find small letters") << "AMOX" << QStringList{"amoxal 250 mg"};
  QTest::newRow("anywhere in the name")
      << "o" << QStringList{"VELCORT 1%", "amoxal 250 mg", "Gastrolin 20 mg"};
  QTest::newRow("Arabic") << "فيل" << QStringList{"فيلوكس 750 mg"};
  // Only the trade name is searched.
  QTest::newRow("a dose finds nothing") << "250" << QStringList{};
  QTest::newRow("a price finds nothing") << "IQD" << QStringList{};
}

// The titles are compared straight after the insert, without waiting: a catalogue of four rows is
// filtered within the edit itself. The request count staying at 1 shows that the filter works on
// the rows already loaded.
void TestItems::searchIgnoresLetterCase() {
  QFETCH(QString, query);
  QFETCH(QStringList, titles);
  Catalogue s;
  s.search()->setFocus();
  // Puts the whole query in as one edit. Simulated key clicks would not do for the Arabic row,
  // since QTest's keyClicks takes ASCII text.
  s.search()->insert(query);
  QCOMPARE(s.titles(), titles);
  QCOMPARE(s.backend.count(kList), 1);
}

// Emptying the field by hand undoes the filter locally: the four rows come back in their first
// order and no second request is sent. The clear button differs, as it also loads again.
void TestItems::clearingByHandShowsAllInOrder() {
  Catalogue s;
  QTest::keyClicks(s.search(), "gas");
  QCOMPARE(s.titles(), QStringList{"Gastrolin 20 mg"});
  s.search()->selectAll();
  QTest::keyClick(s.search(), Qt::Key_Backspace);
  QCOMPARE(s.titles(), (QStringList{"VELCORT 1%", "amoxal 250 mg", "فيلوكس 750 mg", "Gastrolin 20 mg"}));
  QCOMPARE(s.backend.count(kList), 1);
}

// A catalogue long enough to be searched on a worker; the clear button empties the search and loads
// again.
void TestItems::aLongCatalogueIsSearchedOnAWorker() {
  const QStringList names = numberedNames("Record", kLongSearchRows);
  // 500 rows fewer than the first catalogue, so the count alone tells the reloaded list from the
  // old one, besides the different names.
  const QStringList reloaded = numberedNames("Newcort", kLongSearchRows - 500);
  // Ids follow the position and start at 1, so names[0] becomes product 1.
  const auto rowsOf = [](const QStringList& names) {
    QList<QJsonObject> rows;
    for (int i = 0; i < names.size(); ++i) rows << product(i + 1, names[i]);
    return rows;
  };
  Catalogue s(rowsReply(rowsOf(names)));
  // The long-search check knows nothing of this page; these four functions are how it types, reads
  // the result, counts the rows and reloads. They refer to locals of this test and are valid until
  // it returns.
  SearchedScreen screen;
  screen.type = [&s](const QString& text) { s.search()->setText(text); };
  // Reads the controller's rows and not the labels, because the list builds cards just around what
  // is in view. Labels would give a small part of a long result.
  screen.shown = [&s] {
    QStringList shown;
    for (const ItemsModel& item : s.items()->shownItems) shown << item.proTrade.value_or(QString());
    return shown;
  };
  screen.listed = [&s] { return s.find<platform::CardList>("itemsList")->count(); };
  // The new reply has to be scripted before the click, or the reload would fetch the first
  // catalogue again.
  screen.reload = [&] {
    s.backend.script(kList, rowsReply(rowsOf(reloaded)));
    QTest::mouseClick(s.find<QToolButton>("itemsSearchClear"), Qt::LeftButton);
  };
  checkLongSearch(screen, names, reloaded);
}

void TestItems::theClearButtonLoadsAgain() {
  Catalogue s;
  QTest::keyClicks(s.search(), "gas");
  // "Newcort" does not contain "gas" but "Gastrolin" does. Seeing both after the click therefore
  // proves that the filter was dropped as well as the rows replaced.
  s.backend.script(kList, rowsReply({product(9, "Newcort"), product(10, "Gastrolin")}));
  QTest::mouseClick(s.find<QToolButton>("itemsSearchClear"), Qt::LeftButton);
  QTRY_COMPARE(s.backend.count(kList), 2);
  QTRY_COMPARE(s.titles(), (QStringList{"Newcort 500 mg", "Gastrolin 500 mg"}));
  QCOMPARE(s.search()->text(), QString());
}

// A reload that fails must not cost the user what is on screen: the status stays at success, the
// four cards remain and the content is still shown. Clicking clear loads again even though the
// search is already empty.
void TestItems::aFailedReloadKeepsTheList() {
  Catalogue s;
  ScriptedReply broken = rowsReply({});
  broken.status = 500;
  s.backend.script(kList, broken);
  QTest::mouseClick(s.find<QToolButton>("itemsSearchClear"), Qt::LeftButton);
  // The snackbar is shown as the reload fails, before the page hears of it.
  QTRY_COMPARE(s.probe->shownSnackbars().size(), 1);
  QCOMPARE(int(s.items()->statusRequest), int(StatusRequest::success));
  QCOMPARE(s.titles().size(), 4);
  QCOMPARE(s.area()->currentWidget(), s.area()->child());
}

void TestItems::aProductOpensItsDetails() {
  Catalogue s;
  // The dose and price equal those of row 2 in the list; the id and the name differ, so the checks
  // below can tell which source each came from.
  s.backend.script("/API2/items/itemdetails.php",
                   rowsReply({product(99, "from the record", "250 mg", "6,000 IQD")}));
  QTest::mouseClick(s.page()->findChildren<QWidget*>("itemsCard").value(1), Qt::LeftButton);
  QTRY_COMPARE(s.router().currentRoute(), QStringLiteral("/ItemDetails"));
  QTRY_VERIFY(s.find<QWidget>("itemDetailsCard"));
  // The second card is product 2, and its id goes out as text beside the database name.
  QCOMPARE(s.backend.requestsTo("/API2/items/itemdetails.php").value(0).fields,
           (QList<QPair<QString, QString>>{{"dbName", "zorv"}, {"id", "2"}}));
  // The title and the picture come from the list's row, not from the fetched record.
  QVERIFY(s.labels({}).contains(QStringLiteral("amoxal")));
  QVERIFY(!s.labels({}).contains(QStringLiteral("from the record")));
  auto* picture = s.find<QWidget>("itemDetailsPicture")->findChild<platform::NetworkImage*>();
  QCOMPARE(picture->url(), s.backend.baseUrl().resolved(QUrl("/API2/upload/products/p2.png")));
  QStringList texts;
  for (QLabel* label : s.find<QWidget>("itemDetailsCard")->findChildren<QLabel*>()) texts << label->text();
  // Captions and values alternate in display order. The pairing is not obvious from the keys:
  // pro_dosage appears as "Dosage Form", pro_quan as "Packaging" and pro_box as "Quantity per
  // box".
  QCOMPARE(texts,
           (QStringList{"Scientific Name", "Generic", "Dose", "250 mg", "Price", "6,000 IQD", "Dosage Form",
                        "Tablets", "Packaging", "Blister", "Quantity per box", "20", "Benefits", "Helps."}));
}

// A picture name from the backend is one file of upload/products/, on the card, the details page and
// full screen.
void TestItems::pictureNamesStayInTheUploadFolder() {
  QFETCH(QString, name);
  // The same row answers both the list and the details request, so whichever of the two a page
  // takes the picture name from, it is the name under test.
  QJsonObject row = product(1, "VELCORT");
  row.insert("pro_image", name);
  Catalogue s(rowsReply({row}));
  s.backend.script("/API2/items/itemdetails.php", rowsReply({row}));
  const QString folder = QStringLiteral("/API2/upload/products/");
  const QUrl listed = s.find<QWidget>("itemsCard")->findChild<platform::NetworkImage*>()->url();
  // On failure the address is printed fully encoded, which keeps escaped characters in the name
  // visible.
  QVERIFY2(isOneFileOf(listed, folder), qPrintable(listed.toString(QUrl::FullyEncoded)));
  QTest::mouseClick(s.find<QWidget>("itemsCard"), Qt::LeftButton);
  QTRY_VERIFY(s.find<QWidget>("itemDetailsPicture"));
  const QUrl detailed = s.find<QWidget>("itemDetailsPicture")->findChild<platform::NetworkImage*>()->url();
  QCOMPARE(detailed, listed);
  QTest::mouseClick(s.find<QWidget>("itemDetailsPicture"), Qt::LeftButton);
  QTRY_VERIFY(s.find<platform::NetworkImage>("photoFull"));
  QCOMPARE(s.find<platform::NetworkImage>("photoFull")->url(), listed);
}

// Follows the way in and one step back: list, details, full-screen picture, then a click on the
// picture closes it and lands on the details, not on the list.
void TestItems::thePictureOpensFullScreenAndCloses() {
  Catalogue s;
  s.backend.script("/API2/items/itemdetails.php", rowsReply({product(1, "VELCORT")}));
  QTest::mouseClick(s.page()->findChildren<QWidget*>("itemsCard").value(0), Qt::LeftButton);
  QTRY_VERIFY(s.find<QWidget>("itemDetailsPicture"));
  QTest::mouseClick(s.find<QWidget>("itemDetailsPicture"), Qt::LeftButton);
  QTRY_COMPARE(s.router().currentRoute(), QStringLiteral("/BlankForImageItem"));
  QTRY_VERIFY(s.find<platform::NetworkImage>("photoFull"));
  QCOMPARE(s.find<platform::NetworkImage>("photoFull")->url(),
           s.backend.baseUrl().resolved(QUrl("/API2/upload/products/p1.png")));
  QTest::mouseClick(s.find<QWidget>("photoFull"), Qt::LeftButton);
  QTRY_COMPARE(s.router().currentRoute(), QStringLiteral("/ItemDetails"));
}

void TestItems::aCardPictureThatCannotLoadShowsThePlaceholder() {
  // p2.png is served; p1.png is not there (404), p3.png is not a picture.
  QImage served(40, 40, QImage::Format_RGB32);
  served.fill(QColor(20, 120, 200));
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  QVERIFY(served.save(&buffer, "PNG"));
  // Names of this test alone, so that no picture of an earlier run comes from the disk cache.
  const QString run = QString::number(QDateTime::currentMSecsSinceEpoch());
  QList<QJsonObject> rows = Catalogue::defaultRows().mid(0, 3);
  for (int i = 0; i < rows.size(); ++i)
    rows[i]["pro_image"] = QStringLiteral("p%1-%2.png").arg(i + 1).arg(run);
  // The plain screen is used because the pictures must be scripted before the page opens, and
  // Catalogue opens it in its constructor.
  UsersScreen s;
  s.backend.script(kList, rowsReply(rows));
  s.backend.script("/API2/upload/products/p2-" + run + ".png", {200, "image/png", png});
  s.backend.script("/API2/upload/products/p3-" + run + ".png", {200, "image/png", "not a picture"});
  s.openAlone("/items");
  QTRY_COMPARE(s.page()->findChildren<QWidget*>("itemsCard").size(), 3);
  QList<platform::NetworkImage*> pictures;
  for (QWidget* card : s.page()->findChildren<QWidget*>("itemsCard"))
    pictures << card->findChild<platform::NetworkImage*>();
  // The states and pictures below are compared once each, so every picture must first have
  // finished, whether it loaded or failed.
  for (platform::NetworkImage* picture : pictures)
    QTRY_VERIFY(picture->state() != platform::NetworkImage::State::Loading);
  const QImage placeholder = placeholderPicture();
  // Without this, a placeholder that failed to load would be a null image and would equal the null
  // picture of a broken card.
  QVERIFY(!placeholder.isNull());
  QCOMPARE(pictures[0]->state(), platform::NetworkImage::State::Failed);
  QCOMPARE(pictures[0]->picture(), placeholder);
  QCOMPARE(pictures[1]->state(), platform::NetworkImage::State::Ready);
  // The served square is one colour throughout, so its middle pixel is enough to recognise it.
  QCOMPARE(pictures[1]->picture().pixelColor(20, 20), QColor(20, 120, 200));
  QCOMPARE(pictures[2]->state(), platform::NetworkImage::State::Failed);
  QCOMPARE(pictures[2]->picture(), placeholder);
}

void TestItems::widthLimitedOnWideWindows_data() {
  QTest::addColumn<QSize>("window");
  QTest::addColumn<bool>("details");
  QTest::newRow("catalogue, narrow") << QSize(360, 560) << false;
  QTest::newRow("catalogue, wide") << QSize(1400, 800) << false;
  QTest::newRow("details, narrow") << QSize(360, 560) << true;
  QTest::newRow("details, wide") << QSize(1400, 800) << true;
}

// Opens the list or the details at the given window size and measures the card within the
// width-limiting widget. The narrow case expects a card within 60 pixels of the window's width;
// the wide case expects one within 60 pixels below the limit, and centred.
void TestItems::widthLimitedOnWideWindows() {
  QFETCH(QSize, window);
  QFETCH(bool, details);
  Catalogue s(rowsReply(Catalogue::defaultRows()), window);
  if (details) {
    s.backend.script("/API2/items/itemdetails.php", rowsReply({product(1, "VELCORT")}));
    QTest::mouseClick(s.page()->findChildren<QWidget*>("itemsCard").value(0), Qt::LeftButton);
    QTRY_VERIFY(s.find<QWidget>("itemDetailsCard"));
  }
  const QString cardName = details ? "itemDetailsCard" : "itemsCard";
  auto* limit = s.find<ResponsiveDesign>("responsiveDesign");
  QVERIFY(limit);
  QTRY_VERIFY(s.find<QWidget>(cardName)->isVisible());
  // The page's whole width on a narrow window; at most the limit, centred, on a wide one.
  QVERIFY(limit->width() >= window.width() - 20);
  QWidget* card = s.find<QWidget>(cardName);
  // Mapped into the limiting widget's coordinates, so the left and right gaps are measured against
  // that widget whatever layouts lie between.
  const QRect onPage(card->mapTo(limit, QPoint()), card->size());
  if (window.width() <= ResponsiveDesign::kMaxWidth) {
    QVERIFY2(onPage.width() >= window.width() - 60, qPrintable(QString::number(onPage.width())));
  } else {
    QVERIFY2(onPage.width() <= ResponsiveDesign::kMaxWidth, qPrintable(QString::number(onPage.width())));
    QVERIFY(onPage.width() >= ResponsiveDesign::kMaxWidth - 60);
    // QRect's right() is the last column inside, so even a perfectly centred card is off by one:
    // 700 wide in 1400 gives a left gap of 350 and a right gap of 1400 - 1049 = 351. The allowance
    // of 4 covers this and rounding.
    QVERIFY(qAbs(onPage.left() - (limit->width() - onPage.right())) <= 4);
  }
}

// A long catalogue fetches the pictures of the products it shows, not of every product it holds nor
// of the cards built around what shows; scrolled on, it fetches those that come into view.
void TestItems::picturesAreFetchedForTheCardsInViewOnly() {
  QList<QJsonObject> rows;
  for (int id = 1; id <= 1000; ++id) rows << product(id, QStringLiteral("Product %1").arg(id));
  Catalogue s(rowsReply(rows));
  auto* list = s.find<platform::CardList>("itemsList");
  QVERIFY(list);
  // Adds up the requests for all 1000 pictures, so one fetched twice counts twice and breaks the
  // equality with the rows in view.
  const auto pictures = [&s] {
    int fetched = 0;
    for (int id = 1; id <= 1000; ++id)
      fetched += s.backend.count(QStringLiteral("/API2/upload/products/p%1.png").arg(id));
    return fetched;
  };
  // Both ends are included, hence the 1: rows 0 to 4 are five rows.
  const auto inView = [list] {
    const auto [first, last] = list->rowsInView();
    return last - first + 1;
  };
  QTRY_VERIFY(!list->hasRowsToBuild());
  QTRY_COMPARE(pictures(), inView());
  // The count could match for a moment while still climbing. Once the network is quiet, the second
  // comparison below shows that it stopped there.
  QVERIFY(waitForQuietNetwork(s.host()));
  QVERIFY2(list->cards().size() > inView(), "cards are built around what shows too");
  QCOMPARE(pictures(), inView());
  list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum() / 2);
  QTRY_VERIFY(list->cardAt(list->rowsInView().first) && !list->hasRowsToBuild());
  const auto [first, last] = list->rowsInView();
  // Makes sure the jump went well past the cards built at the start, so the fetches checked next
  // are new ones.
  QVERIFY(first > 100);
  // Rows count from 0 and ids from 1, so row 500 shows p501.png. Each must have been fetched
  // exactly once.
  for (int row = first; row <= last; ++row)
    QTRY_COMPARE(s.backend.count(QStringLiteral("/API2/upload/products/p%1.png").arg(row + 1)), 1);
  // Bounds the total after the jump: the hundreds of products scrolled past must not have been
  // fetched on the way.
  QVERIFY(pictures() < 60);
}

// Supplies main() with a QApplication, as the tests use widgets. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestItems)
#include "tst_items.moc"
