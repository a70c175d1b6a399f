// The colleague directory: the list's request and every answer as the list area shows it, the
// name search and its clear button, a colleague's card with the text forms of its values, and the
// full-screen photo.
#include "long_search.h"
#include "release_hold.h"
#include "users_screen.h"

#include "control/users/userarg.h"
#include "control/users/usersview.h"
#include "model/design/customtextformfield.h"
#include "model/function/handlingwidget.h"

#include "platform/widgets/card_list.h"
#include "platform/widgets/network_image.h"

#include <QApplication>
#include <QLineEdit>
#include <QToolButton>

using namespace testing_support;

namespace {
const char* kList = "/API2/users/users.php";

struct Directory : UsersScreen {
  explicit Directory(const ScriptedReply& reply = rowsReply(defaultRows())) {
    backend.script(kList, reply);
    openAlone("/family");
    QTRY_VERIFY(users() && users()->statusRequest != StatusRequest::loading);
  }
  static QList<QJsonObject> defaultRows() {
    return {userRow(1, "سارة علي"), userRow(2, "Ali HASSAN", {{"users_position", "Team leader"}}),
            userRow(3, "zainab ali", {{"users_phone", QJsonValue::Null}}, {"users_birth"}),
            userRow(4, "no name", {{"users_name", QJsonValue::Null}})};
  }
  UsersView* users() const { return controller<UsersView>(); }
  QStringList names() const { return labels("familyName"); }
  QLineEdit* search() const {
    return qobject_cast<QLineEdit*>(find<CustomTextFormField>("familySearchField")->editor());
  }
  HandlingWidget* area() const { return find<HandlingWidget>("handlingWidget"); }
};
}  // namespace

class TestFamily : public QObject {
  Q_OBJECT
 private slots:
  void listsTheFirmsUsers();
  void answers_data();
  void answers();
  void searchIgnoresLetterCase_data();
  void searchIgnoresLetterCase();
  void clearingByHandShowsAllWithoutARequest();
  void theClearButtonLoadsAgain();
  void theClearButtonOfflineShowsNoInternet();
  void theCardShowsEveryValueInTextForm();
  void thePhotoOpensFullScreenAndCloses();
  void photoNamesStayInTheUploadFolder_data() { addClimbingNames(); }
  void photoNamesStayInTheUploadFolder();
  void backGoesHome();
  void tenThousandColleagues();
  void aLongDirectoryIsSearchedOnAWorker_data() { addLongSearches(); }
  void aLongDirectoryIsSearchedOnAWorker();
  void leavingFreesTheColleaguesOnAWorker();
};

void TestFamily::listsTheFirmsUsers() {
  Directory s;
  const RecordedRequest sent = s.backend.requestsTo(kList).value(0);
  QCOMPARE(sent.fields, (QList<QPair<QString, QString>>{{"dbName", "users"}, {"co", "zorv"}, {"id", "17"}}));
  QCOMPARE(s.names(), (QStringList{"سارة علي", "Ali HASSAN", "zainab ali", "null"}));
  QCOMPARE(s.labels("familyPosition").value(1), QStringLiteral("Team leader"));
  QCOMPARE(s.labels("familyZone").value(0), QStringLiteral("البصرة"));
  QCOMPARE(s.area()->currentWidget(), s.area()->child());
  auto* photo = s.find<QWidget>("familyCard")->findChild<platform::NetworkImage*>();
  QCOMPARE(photo->url(), s.backend.baseUrl().resolved(QUrl("/API2/upload/image/user1.jpg")));
}

void TestFamily::answers_data() {
  QTest::addColumn<int>("status");
  QTest::addColumn<QByteArray>("body");
  QTest::addColumn<bool>("offline");
  QTest::addColumn<int>("shown");  // StatusRequest
  QTest::addColumn<QString>("area");
  QTest::addColumn<int>("rows");
  QTest::newRow("rows") << 200 << QByteArray() << false << int(StatusRequest::success) << "content" << 4;
  QTest::newRow("no rows") << 200 << QByteArray(R"({"status":"success","data":[]})") << false
                           << int(StatusRequest::success) << "content" << 0;
  QTest::newRow("201 counts") << 201 << QByteArray() << false << int(StatusRequest::success) << "content"
                              << 4;
  QTest::newRow("refused") << 200 << QByteArray(R"({"status":"fail","data":[]})") << false
                           << int(StatusRequest::fail) << "noDataPicture" << 0;
  QTest::newRow("HTTP 404") << 404 << QByteArray(R"({"status":"success","data":[]})") << false
                            << int(StatusRequest::fail) << "noDataPicture" << 0;
  QTest::newRow("not JSON") << 200 << QByteArray("<html>") << false << int(StatusRequest::serverException)
                            << "content" << 0;
  QTest::newRow("offline") << 200 << QByteArray() << true << int(StatusRequest::serverfailure)
                           << "noInternetText" << 0;
}

void TestFamily::answers() {
  QFETCH(int, status);
  QFETCH(QByteArray, body);
  QFETCH(bool, offline);
  QFETCH(int, shown);
  QFETCH(QString, area);
  QFETCH(int, rows);
  UsersScreen s;
  ScriptedReply reply = rowsReply(Directory::defaultRows());
  reply.status = status;
  if (!body.isEmpty()) reply.body = body;
  s.backend.script(kList, reply);
  if (offline) s.backend.stopListening();
  s.openAlone("/family");
  auto* users = s.controller<UsersView>();
  QTRY_VERIFY(users->statusRequest != StatusRequest::loading);
  QCOMPARE(int(users->statusRequest), shown);
  auto* handling = s.find<HandlingWidget>("handlingWidget");
  QCOMPARE(handling->currentWidget() == handling->child() ? QStringLiteral("content")
                                                          : handling->currentWidget()->objectName(),
           area);
  QCOMPARE(s.labels("familyName").size(), rows);
  // Nothing of this page tells the user anything.
  QCOMPARE(s.toldDialogs(), QStringList());
  QCOMPARE(s.probe->shownSnackbars().size(), 0);
}

void TestFamily::searchIgnoresLetterCase_data() {
  QTest::addColumn<QString>("query");
  QTest::addColumn<QStringList>("names");
  QTest::newRow("capitals find small letters") << "ZAIN" << QStringList{"zainab ali"};
  QTest::newRow("small letters find capitals") << "hassan" << QStringList{"Ali HASSAN"};
  QTest::newRow("anywhere in the name") << "ali" << QStringList{"Ali HASSAN", "zainab ali"};
  QTest::newRow("Arabic") << "علي" << QStringList{"سارة علي"};
  QTest::newRow("no name holds it") << "qq" << QStringList{};
  // A row without a name never matches, not even "null".
  QTest::newRow("null is no name") << "null" << QStringList{};
}

void TestFamily::searchIgnoresLetterCase() {
  QFETCH(QString, query);
  QFETCH(QStringList, names);
  Directory s;
  s.search()->setFocus();
  s.search()->insert(query);
  QCOMPARE(s.names(), names);
  QCOMPARE(s.backend.count(kList), 1);
}

void TestFamily::clearingByHandShowsAllWithoutARequest() {
  Directory s;
  QTest::keyClicks(s.search(), "zain");
  QCOMPARE(s.names().size(), 1);
  s.search()->selectAll();
  QTest::keyClick(s.search(), Qt::Key_Backspace);
  QCOMPARE(s.names().size(), 4);
  QCOMPARE(s.backend.count(kList), 1);
}

void TestFamily::theClearButtonLoadsAgain() {
  Directory s;
  QTest::keyClicks(s.search(), "zain");
  s.backend.script(kList, rowsReply({userRow(5, "new colleague")}));
  QTest::mouseClick(s.find<QToolButton>("familySearchClear"), Qt::LeftButton);
  QTRY_COMPARE(s.backend.count(kList), 2);
  QTRY_COMPARE(s.names(), QStringList{"new colleague"});
  QCOMPARE(s.search()->text(), QString());
}

void TestFamily::theClearButtonOfflineShowsNoInternet() {
  Directory s;
  QTest::keyClicks(s.search(), "zain");
  s.backend.stopListening();
  QTest::mouseClick(s.find<QToolButton>("familySearchClear"), Qt::LeftButton);
  QTRY_COMPARE(int(s.users()->statusRequest), int(StatusRequest::serverfailure));
  QCOMPARE(s.search()->text(), QString());
  QCOMPARE(s.area()->currentWidget()->objectName(), QStringLiteral("noInternetText"));
}

void TestFamily::theCardShowsEveryValueInTextForm() {
  Directory s;
  QTest::mouseClick(s.page()->findChildren<QWidget*>("familyCard").value(2), Qt::LeftButton);
  QTRY_COMPARE(s.router().currentRoute(), QStringLiteral("/info"));
  QTRY_VERIFY(s.find<QWidget>("userDetails"));
  QCOMPARE(s.pageRoutes(), (QStringList{"/family", "/info"}));
  QCOMPARE(s.labels("userName"), QStringList{"zainab ali"});
  QCOMPARE(s.labels("userPosition"), QStringList{"Medical Rep."});
  QCOMPARE(s.labels("userEmail"), QStringList{"user3@zorv.demo"});
  QStringList details;
  for (QLabel* label : s.find<QWidget>("userDetails")->findChildren<QLabel*>()) details << label->text();
  QCOMPARE(details, (QStringList{"Zone", "البصرة", "Adress", "البصرة - العشار", "Date of Birth", "null",
                                 "Date of Hiring", "2020-09-15", "Phone No.", "null", "Date of creation",
                                 "2020-09-15 09:00:00"}));
  // The card takes no request of its own.
  QCOMPARE(s.backend.count(kList), 1);
  s.router().backGesture();
  QTRY_COMPARE(s.pageRoutes(), QStringList{"/family"});
}

void TestFamily::thePhotoOpensFullScreenAndCloses() {
  Directory s;
  QTest::mouseClick(s.page()->findChildren<QWidget*>("familyCard").value(1), Qt::LeftButton);
  QTRY_VERIFY(s.find<QWidget>("userPhoto"));
  QTest::mouseClick(s.find<QWidget>("userPhoto"), Qt::LeftButton);
  QTRY_COMPARE(s.router().currentRoute(), QStringLiteral("/blankforimage"));
  const QUrl photo = s.backend.baseUrl().resolved(QUrl("/API2/upload/image/user2.jpg"));
  QTRY_VERIFY(s.find<platform::NetworkImage>("photoFull"));
  QCOMPARE(s.find<platform::NetworkImage>("photoFull")->url(), photo);
  QCOMPARE(s.controller<UserArg>()->imageUrl.get(), photo.toString());
  QTest::mouseClick(s.find<QWidget>("photoFull"), Qt::LeftButton);
  QTRY_COMPARE(s.pageRoutes(), (QStringList{"/family", "/info"}));
  // The keyboard reaches it too.
  QTest::keyClick(s.find<QWidget>("userPhoto"), Qt::Key_Return);
  QTRY_COMPARE(s.router().currentRoute(), QStringLiteral("/blankforimage"));
  QTRY_VERIFY(s.find<QToolButton>("photoBack"));
  QTest::mouseClick(s.find<QToolButton>("photoBack"), Qt::LeftButton);
  QTRY_COMPARE(s.pageRoutes(), (QStringList{"/family", "/info"}));
}

// A photo name from the backend is one file of upload/image/, on the card, the colleague's page and
// full screen.
void TestFamily::photoNamesStayInTheUploadFolder() {
  QFETCH(QString, name);
  Directory s(rowsReply({userRow(5, "Omar", {{"users_image", name}})}));
  const QString folder = QStringLiteral("/API2/upload/image/");
  auto* card = s.find<QWidget>("familyCard");
  QVERIFY(card);
  const QUrl listed = card->findChild<platform::NetworkImage*>()->url();
  QVERIFY2(isOneFileOf(listed, folder), qPrintable(listed.toString(QUrl::FullyEncoded)));
  QTest::mouseClick(card, Qt::LeftButton);
  QTRY_VERIFY(s.find<QWidget>("userPhoto"));
  const QUrl shown = s.find<platform::NetworkImage>("userPhoto")->url();
  QCOMPARE(shown, listed);
  QTest::mouseClick(s.find<QWidget>("userPhoto"), Qt::LeftButton);
  QTRY_VERIFY(s.find<platform::NetworkImage>("photoFull"));
  QCOMPARE(s.find<platform::NetworkImage>("photoFull")->url(), listed);
  // Nothing fetched from any other place than the folder.
  for (const RecordedRequest& request : s.backend.requests())
    if (!request.path.startsWith(folder))
      QVERIFY2(!request.path.contains("upload"), qPrintable(request.path));
}

void TestFamily::backGoesHome() {
  Directory s;
  s.router().backGesture();
  QTRY_COMPARE(s.pageRoutes(), QStringList{"/home"});
}

// A firm of 10,000: the directory opens with the cards in view only; a search finds the 9,999th,
// whose card the keyboard reaches from the search field and opens with that colleague's details.
void TestFamily::tenThousandColleagues() {
  QList<QJsonObject> rows;
  for (int id = 1; id <= 10000; ++id) rows << userRow(id, QStringLiteral("زميل %1").arg(id));
  Directory s(rowsReply(rows));
  auto* list = s.find<platform::CardList>("familyList");
  QVERIFY(list);
  // A list this long takes its rows once their ids are made on a worker.
  QTRY_COMPARE(list->count(), 10000);
  QVERIFY(s.page()->findChildren<QWidget*>("familyCard").size() < 30);
  s.search()->setFocus();
  s.search()->insert(QStringLiteral("زميل 9999"));
  QTRY_COMPARE(list->count(), 1);
  QCOMPARE(s.names(), QStringList{"زميل 9999"});
  QWidget* window = s.page()->window();
  QApplication::setActiveWindow(window);
  // The search field, its clear button, then the card.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("familySearchClear"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QTRY_COMPARE(QApplication::focusWidget(), list->cardAt(0));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QTRY_COMPARE(s.router().currentRoute(), QStringLiteral("/info"));
  QTRY_COMPARE(s.labels("userEmail"), QStringList{"user9999@zorv.demo"});
}

// A firm long enough to be searched on a worker; the clear button empties the search and loads again.
void TestFamily::aLongDirectoryIsSearchedOnAWorker() {
  const QStringList names = numberedNames("Record", kLongSearchRows);
  const QStringList reloaded = numberedNames("Newcomer", kLongSearchRows - 500);
  const auto rowsOf = [](const QStringList& names) {
    QList<QJsonObject> rows;
    for (int i = 0; i < names.size(); ++i) rows << userRow(i + 1, names[i]);
    return rows;
  };
  Directory s(rowsReply(rowsOf(names)));
  SearchedScreen screen;
  screen.type = [&s](const QString& text) { s.search()->setText(text); };
  screen.shown = [&s] {
    QStringList shown;
    for (const QJsonObject& row : s.users()->shownUsers) shown << row.value("users_name").toString();
    return shown;
  };
  screen.listed = [&s] { return s.find<platform::CardList>("familyList")->count(); };
  screen.reload = [&] {
    s.backend.script(kList, rowsReply(rowsOf(reloaded)));
    QTest::mouseClick(s.find<QToolButton>("familySearchClear"), Qt::LeftButton);
  };
  checkLongSearch(screen, names, reloaded);
}

// A firm of 30,000, one of them shown by a search: going home leaves the colleagues (the
// controller's rows and the list's copy) to a worker to free, not to the turns that take the user home; they
// are freed once it runs.
void TestFamily::leavingFreesTheColleaguesOnAWorker() {
  constexpr int kCount = 30000;
  QList<QJsonObject> rows;
  for (int id = 1; id <= kCount; ++id) rows << userRow(id, QStringLiteral("زميل %1").arg(id));
  Directory s(rowsReply(rows));
  rows.clear();
  // Seconds a step under the sanitizers on a busy machine: only a hung list reaches the limit.
  QTRY_COMPARE_WITH_TIMEOUT(s.find<platform::CardList>("familyList")->count(), kCount, 60000);
  // A search that keeps one: the list shows a copy of that one, the controller alone holds the rest.
  s.search()->insert(QStringLiteral("زميل 29999"));
  QTRY_COMPARE_WITH_TIMEOUT(s.find<platform::CardList>("familyList")->count(), 1, 60000);
  const QPointer<UsersView> users = s.users();
  const QPointer<QWidget> page = s.page();
  // Each row holds well over 200 bytes of its own: the freeing is told by many megabytes.
  checkLeftToWorker([&s] { s.router().backGesture(); }, [&users, &page] { return !users && !page; },
                    qint64(kCount) * 200);
}

QTEST_MAIN(TestFamily)
#include "tst_family.moc"
