// The feedback board: the post read strictly, the two lists on their tabs (each fetched once per
// visit and again after its own form), likes and unlikes with their marks on every outcome, the
// likers, the rights on one's own posts, deletion, and the attachments' download and opening.
#include "feedback_fixture.h"
#include "settle.h"
#include "test_paths.h"

#include "control/feedback/feedback_user_view_con.h"
#include "control/feedback/feedback_view_con.h"
#include "model/function/download_and_open.h"
#include "model/function/handlingwidget.h"
#include "view/feedback/feedback_start.h"

#include "platform/feedback/feedback.h"
#include "platform/state/nested_navigator.h"
#include "platform/widgets/card_list.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>

using namespace feedback_testing;
using testing_support::waitForQuietNetwork;
using testing_support::waitForStillScreen;

namespace {
// A post of somebody else's with two likers, one with an attachment, one of the user's own.
QList<Post> boardPosts() {
  // Tests pick these posts by position, so their order matters: card 0 has two likers and no
  // attachment, card 1 has the attachment, and card 2 is the user's own post. Fields that are not
  // named keep the defaults of Post.
  return {Post{.id = 11, .likes = 2, .likeBy = QStringLiteral("زينب حسن,Omar")},
          Post{.id = 12,
               .category = QStringLiteral("Pharmacy Price Issue"),
               .attachment = QStringLiteral("feedback_12.pdf")},
          Post{.id = 13, .by = kUser, .byId = 17, .likes = 1, .likeBy = kUser}};
}

// The user's own: one that somebody else likes, with an attachment, and one nobody likes.
QList<Post> ownPosts() {
  // The order counts here as well: the deletion and edit tests expect card 0 to be post 13 with
  // its attachment and card 1 to be post 14 without one.
  return {Post{.id = 13,
               .attachment = QStringLiteral("feedback_13.pdf"),
               .by = kUser,
               .byId = 17,
               .likes = 1,
               .likeBy = QStringLiteral("Omar")},
          Post{.id = 14, .by = kUser, .byId = 17}};
}

// Opens the board against scripted lists and offers lookups in the tab page on top. Both lists are
// scripted before the page opens, since opening it already fetches the first. A failed check
// inside a constructor would not stop the test that builds the object, so the result is kept in
// ready, which a test checks before it touches a card.
struct Board : ScreenFixture {
  explicit Board(const QList<Post>& all = boardPosts(), const QList<Post>& own = ownPosts(),
                 Options options = withFormStandIn(feedbackOptions()))
      : ScreenFixture(std::move(options)) {
    backend.script(kAll, postsReply(all));
    backend.script(kOwn, postsReply(own));
    openAlone("/FeedbackStart");
    ready = QTest::qWaitFor([this] {
      // The status alone is not enough, as the tests go on to use the cards. A board opened with
      // no posts therefore runs into the timeout and leaves ready false.
      return allList() && allList()->statusRequest == StatusRequest::success && !cards().isEmpty();
    });
  }
  static Options withFormStandIn(Options options) {
    options.pages = {"/FeedbackForm"};
    return options;
  }
  bool ready = false;
  FeedbackViewCon* allList() const { return controller<FeedbackViewCon>(); }
  FeedbackUserViewCon* ownList() const { return controller<FeedbackUserViewCon>(); }
  // The tabs have a navigator of their own, nested in the main router. While there is none,
  // tabPage() gives null and inTab() an empty list, so both can be polled while the page is still
  // opening.
  platform::Router* tabs() const { return router().nested(1); }
  QWidget* tabPage() const { return tabs() ? tabs()->currentPage() : nullptr; }
  template <class T = QWidget>
  QList<T*> inTab(const QString& name) const {
    // Searches the page on top and not the whole board: each tap on a tab pushes another page, so
    // several pages with the same object names can be on the stack.
    return tabPage() ? tabPage()->findChildren<T*>(name) : QList<T*>();
  }
  QList<QWidget*> cards() const { return inTab("feedbackCard"); }
  template <class T = QWidget>
  T* inCard(int card, const QString& name) const {
    // Null means either that there is no such card or that the card has no such child. A check
    // that something is absent therefore needs a card known to exist.
    return cards().value(card) ? cards().value(card)->findChild<T*>(name) : nullptr;
  }
  // A failed QVERIFY in this helper marks the test as failed but returns from the helper alone;
  // the caller carries on.
  void tapTab(const char* name) const {
    auto* tab = page()->findChild<QAbstractButton*>(QString::fromLatin1(name));
    QVERIFY(tab);
    tab->click();
  }
  bool showOwn() {
    tapTab("feedbackTabOwn");
    // On a second visit the list's status is already success, so the page's name is checked too;
    // without it the wait could end while the other tab is still showing. The own list needs at
    // least one post for this to succeed.
    return QTest::qWaitFor([this] {
      return ownList() && ownList()->statusRequest == StatusRequest::success &&
             tabPage()->objectName() == u"feedbackUserView" && !cards().isEmpty();
    });
  }
  // The signed-in user's own (id "17" of "zorv").
  QString downloads() const {
    return QDir(app->testEngine().documentsFolder()).filePath("downloads/zorv/17");
  }
};
}  // namespace

// A test that needs the screen builds its own fixture with its own backend, so the request counts
// start at zero: 1 means the fetch made on opening, and 2 means that something loaded the list
// again.
class TestFeedback : public QObject {
  Q_OBJECT
 private slots:
  void recordReadStrictly_data();
  void recordReadStrictly();
  void isLikedByUser_data();
  void isLikedByUser();
  void cardsShowThePost();
  void tabsFetchEachListOnce();
  void leavingEndsTheVisit_data();
  void leavingEndsTheVisit();
  void sessionWithoutUserNameFetchesNothing();
  void listFailures_data();
  void listFailures();
  void likeOnTheWire_data();
  void likeOnTheWire();
  void likeShowsItsMarkWhileItRuns();
  void aLikeOnTheLastOfTenThousandRedrawsItsCardAlone();
  void twoLikesInFlightOnALongBoardBothCount();
  void likedBy_data();
  void likedBy();
  void ownPostRights();
  void ownThumbFollowsTheCount();
  void deleteOnTheWire_data();
  void deleteOnTheWire();
  void deleteCancelled();
  void formFromEachTabReloadsThatTabOnly();
  void editHandsThePostToTheForm();
  void attachmentDownload_data();
  void attachmentDownload();
  void keptAttachmentOpensWithoutARequest();
  void picturesOfTheBoard_data();
  void picturesOfTheBoard();
};

void TestFeedback::recordReadStrictly_data() {
  QTest::addColumn<QByteArray>("row");
  QTest::addColumn<bool>("reads");
  QTest::addColumn<QString>("time");
  QTest::addColumn<qint64>("likes");
  // In these rows -1 likes stands for a value that is absent, which keeps it apart from a real
  // count of 0; an empty time means the same for the timestamp.
  QTest::newRow("every key") << QJsonDocument(Post().row()).toJson() << true << "2024-03-05 14:22:10.000"
                             << qint64(0);
  QTest::newRow("no keys at all") << QByteArray("{}") << true << "" << qint64(-1);
  QTest::newRow("nulls") << QByteArray(
                                R"({"feedback_id":null,"feedback_timestamp":null,"feedback_like":null})")
                         << true << "" << qint64(-1);
  // Either separator is read, but the shown form is one and the same: a blank between date and
  // time, and three digits of milliseconds.
  QTest::newRow("time with T and milliseconds")
      << QByteArray(R"({"feedback_timestamp":"2024-03-05T14:22:10.250"})") << true
      << "2024-03-05 14:22:10.250" << qint64(-1);
  // Numeric text is not converted: 11 is an id, "11" fails the row.
  QTest::newRow("id as numeric text") << QByteArray(R"({"feedback_id":"11"})") << false << "" << qint64(-1);
  QTest::newRow("likes as numeric text")
      << QByteArray(R"({"feedback_like":"3"})") << false << "" << qint64(-1);
  QTest::newRow("author id with a fraction")
      << QByteArray(R"({"feedback_by_id":2.5})") << false << "" << qint64(-1);
  QTest::newRow("message as a number")
      << QByteArray(R"({"feedback_message":7})") << false << "" << qint64(-1);
  QTest::newRow("time that is no time")
      << QByteArray(R"({"feedback_timestamp":"yesterday"})") << false << "" << qint64(-1);
}

void TestFeedback::recordReadStrictly() {
  QFETCH(QByteArray, row);
  QFETCH(bool, reads);
  QFETCH(QString, time);
  QFETCH(qint64, likes);
  const QJsonObject json = QJsonDocument::fromJson(row).object();
  // A row that must fail has no model to compare, so its time and likes columns are mere fillers.
  if (!reads) {
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, FeedbackModel::fromJson(json));
    return;
  }
  const FeedbackModel model = FeedbackModel::fromJson(json);
  QCOMPARE(model.shownTime(), time);
  QCOMPARE(model.feedback_like.value_or(-1), likes);
}

void TestFeedback::isLikedByUser_data() {
  QTest::addColumn<QString>("likers");
  QTest::addColumn<QString>("name");
  QTest::addColumn<bool>("liked");
  QTest::newRow("one of two") << "Omar,Sara Ali"
                              << "Sara Ali" << true;
  // Names are compared as whole entries between commas, letter for letter. The rows that follow
  // hold the near misses: other capitals, a longer name that contains the user's, and a blank that
  // counts as part of the entry.
  QTest::newRow("letter case counts") << "sara ali,Omar"
                                      << "Sara Ali" << false;
  QTest::newRow("part of a name") << "Sara Alia"
                                  << "Sara Ali" << false;
  QTest::newRow("a blank after the comma") << "Omar, Sara Ali"
                                           << "Sara Ali" << false;
  // Splitting an empty text at its commas still yields one empty entry, which an empty name would
  // equal. The answer must be false all the same.
  QTest::newRow("nobody") << ""
                          << "" << false;
  QTest::newRow("Arabic") << "زينب حسن,Omar"
                          << "زينب حسن" << true;
}

void TestFeedback::isLikedByUser() {
  QFETCH(QString, likers);
  QFETCH(QString, name);
  QFETCH(bool, liked);
  FeedbackModel model;
  model.feedback_like_by = likers;
  QCOMPARE(model.isLikedByUser(name), liked);
}

void TestFeedback::cardsShowThePost() {
  Board f;
  QVERIFY(f.ready);
  QCOMPARE(f.cards().size(), 3);
  QCOMPARE(f.inCard<QLabel>(0, "invoiceWidgetText")->text(), QStringLiteral("Doctor Complaining"));
  QStringList lines;
  for (QLabel* label : f.cards().first()->findChildren<QLabel*>("invoiceWidgetText")) lines << label->text();
  // The labels come in the order in which the card holds them: category, time, author, message.
  // The test of the ten thousand posts relies on it when it takes label 3 as the message.
  QCOMPARE(lines, (QStringList{"Doctor Complaining", "2024-03-05 14:22:10.000", "حسين كاظم",
                               "The samples arrive late."}));
  // By default a QLabel guesses whether its text is rich text, so a message with tags in it would
  // be rendered as markup. Plain text shows what the author typed.
  for (QLabel* label : f.cards().first()->findChildren<QLabel*>("invoiceWidgetText"))
    QCOMPARE(label->textFormat(), Qt::PlainText);
  // Only a post with an attachment offers it.
  QVERIFY(!f.inCard(0, "viewAttachment"));
  QVERIFY(f.inCard(1, "viewAttachment"));
}

void TestFeedback::tabsFetchEachListOnce() {
  Board f;
  QVERIFY(f.ready);
  QCOMPARE(f.backend.requestsTo(kAll).first().fields, (Fields{{"dbName", "zorv"}, {"userID", "17"}}));
  // The second list is not fetched in advance; its first request comes when its tab is opened.
  QCOMPARE(f.backend.count(kOwn), 0);
  QVERIFY(f.showOwn());
  QCOMPARE(f.backend.requestsTo(kOwn).first().fields, (Fields{{"dbName", "zorv"}, {"userID", "17"}}));
  // Every tap pushes a page; the pages of a list share its controller, which fetched once.
  f.tapTab("feedbackTabAll");
  QTRY_COMPARE(f.tabs()->stackNames(), (QStringList{"/FeedbackView", "/FeedbackUserView", "/FeedbackView"}));
  QTRY_COMPARE(f.cards().size(), 3);
  f.tapTab("feedbackTabOwn");
  // The stack is waited for first, so that the cards counted next are those of the newly pushed
  // page.
  QTRY_COMPARE(f.tabs()->stackNames().size(), 4);
  QTRY_COMPARE(f.cards().size(), 2);
  QCOMPARE(f.backend.count(kAll), 1);
  QCOMPARE(f.backend.count(kOwn), 1);
  // Tab pages pile up in the nested navigator alone. The main router still holds one page, which
  // is why a single step back leaves the board from whichever tab.
  QCOMPARE(f.router().stackNames(), QStringList{"/FeedbackStart"});
}

void TestFeedback::leavingEndsTheVisit_data() {
  QTest::addColumn<bool>("gesture");
  QTest::newRow("the leading button") << false;
  QTest::newRow("the back gesture") << true;
}

void TestFeedback::leavingEndsTheVisit() {
  QFETCH(bool, gesture);
  Board f;
  QVERIFY(f.ready);
  // Opening the second tab gives both controllers something to lose; otherwise the check that
  // ownList() is gone would hold from the start.
  QVERIFY(f.showOwn());
  if (gesture)
    f.router().backGesture();
  else
    f.page()->findChild<QAbstractButton*>("appBarLeading")->click();
  QTRY_COMPARE(f.router().stackNames(), QStringList{"/home"});
  // The lists' controllers went with the board: the next visit fetches again.
  QTRY_VERIFY(!f.allList() && !f.ownList());
  f.openAlone("/FeedbackStart");
  // One fetch for each visit. The wait for the controllers to go comes before the page is opened
  // again, so that the second visit cannot meet those of the first.
  QTRY_COMPARE(f.backend.count(kAll), 2);
}

void TestFeedback::sessionWithoutUserNameFetchesNothing() {
  ScreenFixture::Options options = feedbackOptions();
  // The key stays in the session but holds an invalid value, so this is a signed-in session that
  // lacks just the name.
  options.session.insert("username", QVariant());
  ScreenFixture f(options);
  f.backend.script(kAll, postsReply(boardPosts()));
  f.openAlone("/FeedbackStart");
  QTRY_VERIFY(f.controller<FeedbackViewCon>());
  // Asked again, it still asks nothing: without a user name there is no list to fetch.
  await(f.controller<FeedbackViewCon>()->fetchFeedback());
  QCOMPARE(f.backend.count(kAll), 0);
  // The fetch gives up before it changes the status, so the list stays at loading and does not
  // turn into a failure.
  QVERIFY(f.controller<FeedbackViewCon>()->statusRequest == StatusRequest::loading);
}

void TestFeedback::listFailures_data() {
  QTest::addColumn<int>("status");
  QTest::addColumn<QByteArray>("body");
  QTest::addColumn<int>("kind");
  QTest::newRow("refused") << 200 << QByteArray(R"({"status":"fail"})") << int(StatusRequest::fail);
  // The body says success, so this row shows that the HTTP status is enough to fail the list.
  QTest::newRow("HTTP 500") << 500 << QByteArray(kSuccess) << int(StatusRequest::serverException);
  // One row whose id is numeric text fails the whole list.
  QTest::newRow("an id as text") << 200
                                 << QByteArray(R"({"status":"success","data":[{"feedback_id":11},)"
                                               R"({"feedback_id":"12"}]})")
                                 << int(StatusRequest::offlinefailure);
}

void TestFeedback::listFailures() {
  QFETCH(int, status);
  QFETCH(QByteArray, body);
  QFETCH(int, kind);
  ScreenFixture f(feedbackOptions());
  f.backend.script(kAll, ScriptedReply::json(body, status));
  f.openAlone("/FeedbackStart");
  QTRY_VERIFY(f.controller<FeedbackViewCon>() &&
              f.controller<FeedbackViewCon>()->statusRequest != StatusRequest::loading);
  QCOMPARE(int(f.controller<FeedbackViewCon>()->statusRequest), kind);
  // No partial list is kept: in the last row post 11 is well formed, yet it is dropped together
  // with the wrong one.
  QVERIFY(f.controller<FeedbackViewCon>()->feedbacks.isEmpty());
}

void TestFeedback::likeOnTheWire_data() {
  QTest::addColumn<QString>("likers");
  QTest::addColumn<qint64>("likes");
  QTest::addColumn<int>("status");
  QTest::addColumn<QByteArray>("reply");
  QTest::addColumn<QString>("sent");
  QTest::addColumn<QString>("likersAfter");
  QTest::addColumn<qint64>("likesAfter");
  QTest::addColumn<QString>("told");
  // The first name goes in without a comma before it: "" becomes the user's name, whereas "Omar"
  // in the next row becomes "Omar," followed by that name. The count rises by one in both.
  QTest::newRow("first like") << "" << qint64(0) << 200 << kSuccess << "1" << kUser << qint64(1) << "";
  QTest::newRow("like after others") << "Omar" << qint64(1) << 200 << kSuccess << "1"
                                     << "Omar," + kUser << qint64(2) << "";
  // Only the first entry of the user's name goes.
  QTest::newRow("unlike") << kUser + ",Omar," + kUser << qint64(3) << 200 << kSuccess << "-1"
                          << "Omar," + kUser << qint64(2) << "";
  const QString refused = QStringLiteral("Failed to like feedback, Please try again later");
  QTest::newRow("refused") << "Omar" << qint64(1) << 200 << QByteArray(R"({"status":"fail"})") << "1"
                           << "Omar" << qint64(1) << refused;
  QTest::newRow("HTTP 500") << "Omar" << qint64(1) << 500 << kSuccess << "1"
                            << "Omar" << qint64(1) << refused;
  QTest::newRow("not JSON") << "Omar" << qint64(1) << 200 << QByteArray("<html>") << "1"
                            << "Omar" << qint64(1) << "Unknown error";
  // Status 0: the backend is out of reach; the request layer says so and nothing is sent.
  QTest::newRow("out of reach") << "Omar" << qint64(1) << 0 << kSuccess << ""
                                << "Omar" << qint64(1) << "Please connect to the internet and try again";
}

void TestFeedback::likeOnTheWire() {
  QFETCH(QString, likers);
  QFETCH(qint64, likes);
  QFETCH(int, status);
  QFETCH(QByteArray, reply);
  QFETCH(QString, sent);
  QFETCH(QString, likersAfter);
  QFETCH(qint64, likesAfter);
  QFETCH(QString, told);
  Board f({Post{.id = 21, .likes = likes, .likeBy = likers}});
  QVERIFY(f.ready);
  f.backend.script(kLike, ScriptedReply::json(reply, status));
  // The backend goes away after the board has loaded, as the board itself needs it to become
  // ready.
  if (status == 0) f.backend.stopListening();
  auto* button = f.inCard<QAbstractButton>(0, "likeButton");
  QVERIFY(button);
  button->click();
  if (status == 0) {
    // With the backend gone there is no request to wait for, so the notice is what shows that the
    // attempt is over. The sent column is not looked at in this case.
    QTRY_COMPARE(lastTold(f), told);
  } else {
    QTRY_COMPARE(f.backend.count(kLike), 1);
    QCOMPARE(f.backend.requestsTo(kLike).first().fields,
             (Fields{{"dbName", "zorv"}, {"like", sent}, {"feedbackID", "21"}, {"feedbackLikeBy", kUser}}));
  }
  // The mark goes whatever the outcome, and the card shows its button again.
  QTRY_VERIFY(f.allList()->likeMarks.isEmpty());
  // The button clicked above was replaced by the busy mark, so the pointer from before the click
  // must not be used any more; the card is searched afresh.
  QTRY_VERIFY(f.inCard(0, "likeButton"));
  QVERIFY(!f.inCard(0, "likeBusy"));
  const FeedbackModel& after = f.allList()->feedbacks.first();
  QCOMPARE(after.feedback_like_by.value_or(QString()), likersAfter);
  // For the failed outcomes these are the values the post began with: a refused like leaves
  // neither the name nor the count changed.
  QCOMPARE(after.feedback_like.value_or(0), likesAfter);
  QCOMPARE(f.inCard<QLabel>(0, "likeCount")->text(), QString::number(likesAfter));
  // The thumb follows the names, not the direction of the last tap. In the unlike row one entry of
  // the user's name is left, so it stays filled even after "-1" was sent.
  QCOMPARE(f.inCard(0, "likeButton")->property("filled").toBool(), after.isLikedByUser(kUser));
  QCOMPARE(lastTold(f), told);
  QCOMPARE(f.backend.count(kAll), 1);  // nothing is fetched again
}

void TestFeedback::likeShowsItsMarkWhileItRuns() {
  Board f;
  QVERIFY(f.ready);
  ScriptedReply slow = ScriptedReply::json(kSuccess);
  // The delay keeps the request running long enough for the polling check below to catch the busy
  // mark.
  slow.delayMs = 400;
  f.backend.script(kLike, slow);
  f.inCard<QAbstractButton>(0, "likeButton")->click();
  QTRY_VERIFY(f.inCard(0, "likeBusy"));
  QVERIFY(!f.inCard(0, "likeButton"));
  QVERIFY(f.inCard(1, "likeButton"));  // other posts keep theirs
  // Marks are the post ids as text, one for each like in progress, so a like on one post leaves
  // the buttons of the others usable.
  QCOMPARE(f.allList()->likeMarks, QSet<QString>{"11"});
  QTRY_VERIFY(f.inCard(0, "likeButton"));
  QVERIFY(f.allList()->likeMarks.isEmpty());
}

void TestFeedback::likedBy_data() {
  QTest::addColumn<bool>("own");
  QTest::addColumn<QString>("likers");
  QTest::addColumn<bool>("infoButton");
  QTest::addColumn<QString>("shown");
  QTest::newRow("two names") << false << "زينب حسن,Omar" << true << "زينب حسن\nOmar";
  QTest::newRow("nobody, on the board") << false << "" << false << "";
  QTest::newRow("nobody, on my posts") << true << "" << false << "No Likes Yet";
  QTest::newRow("two names, on my posts") << true << "A,B" << false << "A\nB";
}

void TestFeedback::likedBy() {
  QFETCH(bool, own);
  QFETCH(QString, likers);
  QFETCH(bool, infoButton);
  QFETCH(QString, shown);
  // The count is derived from the names so that the two agree: "A,B" has one comma and gives 2.
  // Empty text has no comma and would give 1, hence the separate case.
  const Post post{.id = 31, .likes = likers.isEmpty() ? 0 : likers.count(u',') + 1, .likeBy = likers};
  Board f({post}, {post});
  QVERIFY(f.ready);
  if (own) QVERIFY(f.showOwn());
  QCOMPARE(bool(f.inCard(0, "likedByButton")), infoButton);
  // On the board a post without likers has no info button, so there is nothing to open and the
  // test ends here.
  if (shown.isEmpty()) return;
  // The board's info button lists the likers; on my posts, the like count does.
  auto* opener = f.inCard<QAbstractButton>(0, own ? "likeButton" : "likedByButton");
  QVERIFY(opener);
  opener->click();
  QTRY_VERIFY(f.probe->topDialog());
  QCOMPARE(f.probe->topDialog()->title, QStringLiteral("Liked By"));
  QCOMPARE(f.probe->topDialog()->text, shown);
  // On the user's own posts the opener is the like button itself, so this also shows that tapping
  // it there sends no like.
  QCOMPARE(f.backend.count(kLike), 0);
}

void TestFeedback::ownPostRights() {
  Board f;
  QVERIFY(f.ready);
  // The board offers likes only, also on the user's own post.
  QVERIFY(f.inTab("deleteFeedback").isEmpty());
  QVERIFY(f.inTab("editFeedback").isEmpty());
  // Three buttons for three posts: the third post is the user's own and can be liked on the board
  // like the others.
  QCOMPARE(f.inTab("likeButton").size(), 3);
  QVERIFY(f.showOwn());
  QCOMPARE(f.inTab("deleteFeedback").size(), 2);
  QCOMPARE(f.inTab("editFeedback").size(), 2);
  QVERIFY(f.inTab("likedByButton").isEmpty());
  // The count only lists the likers from here.
  f.inCard<QAbstractButton>(0, "likeButton")->click();
  QTRY_VERIFY(f.probe->topDialog());
  QCOMPARE(f.backend.count(kLike), 0);
}

void TestFeedback::ownThumbFollowsTheCount() {
  // Liked by somebody else: the count alone decides here.
  Board f(boardPosts(), {Post{.id = 41, .likes = 3, .likeBy = QStringLiteral("Omar")}, Post{.id = 42}});
  QVERIFY(f.ready);
  QVERIFY(f.showOwn());
  // The user is not among the likers, yet the thumb is filled because the count is 3. On the board
  // the same post would show an empty thumb, since there the user's name decides.
  QCOMPARE(f.inCard(0, "likeButton")->property("filled").toBool(), true);
  QCOMPARE(f.inCard(1, "likeButton")->property("filled").toBool(), false);
}

void TestFeedback::deleteOnTheWire_data() {
  QTest::addColumn<int>("card");
  QTest::addColumn<QByteArray>("reply");
  QTest::addColumn<Fields>("sent");
  QTest::addColumn<bool>("deleted");
  QTest::newRow("with its attachment")
      << 0 << kSuccess << Fields{{"dbName", "zorv"}, {"feedbackID", "13"}, {"attachment", "feedback_13.pdf"}}
      << true;
  // A post without an attachment still sends the field, with empty text, instead of leaving it
  // out.
  QTest::newRow("without one: an empty field")
      << 1 << kSuccess << Fields{{"dbName", "zorv"}, {"feedbackID", "14"}, {"attachment", ""}} << true;
  QTest::newRow("refused") << 1 << QByteArray(R"({"status":"fail"})")
                           << Fields{{"dbName", "zorv"}, {"feedbackID", "14"}, {"attachment", ""}} << false;
}

void TestFeedback::deleteOnTheWire() {
  QFETCH(int, card);
  QFETCH(QByteArray, reply);
  QFETCH(Fields, sent);
  QFETCH(bool, deleted);
  Board f;
  QVERIFY(f.ready);
  QVERIFY(f.showOwn());
  f.backend.script(kDelete, ScriptedReply::json(reply));
  // The answer is set before the tap, because the tap is what brings up the question.
  f.host().feedback().answerNext(0);  // "Yes", the red button
  f.inCard<QAbstractButton>(card, "deleteFeedback")->click();
  QTRY_COMPARE(f.backend.count(kDelete), 1);
  // The question is the first thing told; the notice about the outcome comes after it, so the last
  // one would be the wrong one to read here.
  const platform::Notice& question = f.probe->told().first();
  QCOMPARE(question.title, QStringLiteral("Attention !!"));
  QCOMPARE(question.text, QStringLiteral("Are you sure to delete this feedback?"));
  QCOMPARE(f.backend.requestsTo(kDelete).first().fields, sent);
  QTRY_VERIFY(f.ownList()->statusRequest == StatusRequest::success);
  if (deleted) {
    // After a deletion the list is fetched again. The scripted reply still holds both posts, so
    // the proof is the second request and not a smaller number of cards.
    QTRY_COMPARE(f.backend.count(kOwn), 2);
    QTRY_VERIFY(f.probe->topDialog());
    QCOMPARE(f.probe->topDialog()->text, QStringLiteral("The selection has been deleted"));
  } else {
    QCOMPARE(lastTold(f), QStringLiteral("Error, Please try again later"));
    QCOMPARE(f.backend.count(kOwn), 1);
    QCOMPARE(f.cards().size(), 2);  // shown again, to be tried again
  }
  QCOMPARE(f.backend.count(kAll), 1);
}

void TestFeedback::deleteCancelled() {
  Board f;
  QVERIFY(f.ready);
  QVERIFY(f.showOwn());
  f.host().feedback().answerNext(1);  // "Cancel"
  f.inCard<QAbstractButton>(0, "deleteFeedback")->click();
  QTRY_COMPARE(f.probe->told().size(), 1);
  // That something was not sent can be checked only once the network is quiet; straight after the
  // tap the count would be 0 even if a request were on its way.
  QVERIFY(waitForQuietNetwork(f.host()));
  QCOMPARE(f.backend.count(kDelete), 0);
  QVERIFY(f.ownList()->statusRequest == StatusRequest::success);
}

void TestFeedback::formFromEachTabReloadsThatTabOnly() {
  Board f;
  QVERIFY(f.ready);
  // Both lists are loaded before the form opens, so that a needless reload of the other one would
  // show in its count.
  QVERIFY(f.showOwn());
  f.tapTab("feedbackTabAll");
  QTRY_COMPARE(f.tabPage()->objectName(), QStringLiteral("feedbackView"));
  auto* add = f.inTab<QAbstractButton>("addFeedback").value(0);
  QVERIFY(add);
  add->click();
  QTRY_COMPARE(f.router().stackNames().last(), QStringLiteral("/FeedbackForm"));
  QVERIFY(!f.opened.last().second.isValid());  // a new post: no arguments
  // Returning a value is how the form reports that something was saved; the list behind it then
  // loads again.
  f.router().back(QStringLiteral("done"));
  QTRY_COMPARE(f.backend.count(kAll), 2);
  QVERIFY(waitForQuietNetwork(f.host()));
  QCOMPARE(f.backend.count(kOwn), 1);
  // A form that returns nothing fetches nothing.
  add = f.inTab<QAbstractButton>("addFeedback").value(0);
  add->click();
  QTRY_COMPARE(f.router().stackNames().last(), QStringLiteral("/FeedbackForm"));
  f.router().back();
  QTRY_COMPARE(f.router().stackNames().last(), QStringLiteral("/FeedbackStart"));
  QVERIFY(waitForQuietNetwork(f.host()));
  QCOMPARE(f.backend.count(kAll), 2);
}

void TestFeedback::editHandsThePostToTheForm() {
  Board f;
  QVERIFY(f.ready);
  QVERIFY(f.showOwn());
  f.inCard<QAbstractButton>(0, "editFeedback")->click();
  QTRY_COMPARE(f.router().stackNames().last(), QStringLiteral("/FeedbackForm"));
  const QVariantMap arguments = f.opened.last().second.toMap();
  // The map is compared as a whole, so a key more or less fails the test. The id travels as text,
  // "13", although the backend sends it as a number.
  QCOMPARE(arguments, (QVariantMap{{"isEdit", true},
                                   {"feedbackID", "13"},
                                   {"categories", "Doctor Complaining"},
                                   {"message", "The samples arrive late."},
                                   {"attachment", "feedback_13.pdf"}}));
  f.router().back(QStringLiteral("done"));
  QTRY_COMPARE(f.backend.count(kOwn), 2);
  QCOMPARE(f.backend.count(kAll), 1);
}

void TestFeedback::attachmentDownload_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<int>("status");
  QTest::addColumn<bool>("opens");
  QTest::newRow("200") << "feedback_12.pdf" << 200 << true;
  QTest::newRow("404") << "feedback_12.pdf" << 404 << false;
  // A name from the server never becomes a path of its own choosing, nor picks the program.
  QTest::newRow("a folder in the name") << "../feedback_12.pdf" << 200 << false;
  QTest::newRow("a path") << "/tmp/feedback_12.pdf" << 200 << false;
  QTest::newRow("not a PDF") << "feedback_12.desktop" << 200 << false;
}

void TestFeedback::attachmentDownload() {
  QFETCH(QString, name);
  QFETCH(int, status);
  QFETCH(bool, opens);
  Board f({Post{.id = 12, .attachment = name}});
  QVERIFY(f.ready);
  const auto opened = f.recordOpens();
  const QByteArray pdf = "%PDF-1.4 the feedback";
  ScriptedReply file{status, "application/pdf", status == 200 ? pdf : QByteArray("missing")};
  // Gives the progress time to appear before the file has arrived.
  file.delayMs = 200;
  f.backend.setFallback(file);
  f.inCard<QAbstractButton>(0, "viewAttachment")->click();
  // A name that is refused starts no download, so waiting for the progress would run into the
  // timeout.
  if (isSafeDownloadName(name)) {
    // While it runs, the progress takes the button's place.
    QTRY_VERIFY(f.inCard(0, "attachmentProgress"));
    QVERIFY(!f.inCard(0, "viewAttachment"));
    QCOMPARE(f.inCard<QLabel>(0, "attachmentPercent")->text(), QStringLiteral("0%"));
  }
  QTRY_VERIFY(f.inCard(0, "viewAttachment"));
  QVERIFY(f.allList()->downloadMarks.isEmpty());
  // The progress goes back to zero at the end, on failure too, so that the next download starts
  // from 0%.
  QCOMPARE(f.allList()->downloadProgress.get(), 0.0);
  // For an absolute name filePath() returns that name unchanged, so this path means something just
  // for the row that opens the file.
  const QString path = QDir(f.downloads()).filePath(name);
  if (opens) {
    QCOMPARE(*opened, QStringList{path});
    QFile kept(path);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), pdf);
    QCOMPARE(f.backend.requests().last().path, QStringLiteral("/API2/upload/feedback/") + name);
  } else {
    QVERIFY(opened->isEmpty());
    // A missing file and a refused name are told with the same words. What tells them apart is the
    // request: the 404 row makes one, the refused names make none.
    QCOMPARE(lastTold(f), QStringLiteral("Failed to open file, Please try again later"));
    if (!isSafeDownloadName(name))
      QCOMPARE(f.backend.count(QStringLiteral("/API2/upload/feedback/") + name), 0);
  }
}

void TestFeedback::keptAttachmentOpensWithoutARequest() {
  Board f;
  QVERIFY(f.ready);
  const auto opened = f.recordOpens();
  QVERIFY(QDir().mkpath(f.downloads()));
  const QString path = QDir(f.downloads()).filePath("feedback_12.pdf");
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write("%PDF-1.4 kept");
  file.close();
  // Forgets the requests made while the board was opening, so that the empty list at the end
  // speaks of the attachment alone.
  f.backend.clear();
  // Calls the controller directly instead of tapping the button, so that the test can wait for the
  // whole operation to end before it looks at the result.
  await(f.allList()->downloadAndOpenFile("feedback_12.pdf"));
  QCOMPARE(*opened, QStringList{path});
  QVERIFY(f.backend.requests().isEmpty());
}

void TestFeedback::picturesOfTheBoard_data() {
  QTest::addColumn<bool>("dark");
  QTest::addColumn<QSize>("size");
  QTest::newRow("light, small") << false << QSize(360, 560);
  QTest::newRow("dark, small") << true << QSize(360, 560);
  QTest::newRow("light, large") << false << QSize(1200, 800);
  QTest::newRow("dark, large") << true << QSize(1200, 800);
}

void TestFeedback::picturesOfTheBoard() {
  QFETCH(bool, dark);
  QFETCH(QSize, size);
  ScreenFixture::Options options = Board::withFormStandIn(feedbackOptions());
  options.session.insert("isDarkMode", dark);
  options.windowSize = size;
  Board f(boardPosts(), ownPosts(), options);
  QVERIFY(f.ready);
  // Gives each combination files of its own, such as "feedback-board-dark-360.png", so that one
  // row does not overwrite the pictures of another.
  const QString suffix = QStringLiteral("-%1-%2.png").arg(dark ? "dark" : "light").arg(size.width());
  QWidget* window = f.page()->window();
  // Every card fits the window: nothing is cut at the side.
  QTRY_VERIFY(f.cards().first()->isVisible());
  for (QWidget* card : f.cards()) QVERIFY(card->width() <= window->width());
  // A picture taken during a transition would show a half-drawn page. The pictures are saved and
  // not compared, so the test itself checks just the widths and that saving works.
  QVERIFY(waitForStillScreen(f.router()));
  QVERIFY(window->grab().save(testing_support::picturePath("feedback-board" + suffix)));
  f.inCard<QAbstractButton>(0, "likedByButton")->click();
  QTRY_VERIFY(f.probe->topDialog());
  QVERIFY(waitForStillScreen(f.router()));
  QVERIFY(window->grab().save(testing_support::picturePath("feedback-liked-by" + suffix)));
  f.router().back();
  // The dialog has to be gone before the tab is changed, or it would still be in the next picture.
  QTRY_VERIFY(!f.probe->topDialog());
  QVERIFY(f.showOwn());
  QVERIFY(waitForStillScreen(f.router()));
  QVERIFY(window->grab().save(testing_support::picturePath("feedback-own" + suffix)));
}

// 10,000 posts: the board builds the cards in view only, reaches the last, and a like there builds
// that card again, and no other, when its mark shows and again when the like has gone through.
void TestFeedback::aLikeOnTheLastOfTenThousandRedrawsItsCardAlone() {
  QList<Post> posts;
  // Ids start at 1 and rows at 0, so row 9999 holds post 10000.
  for (int id = 1; id <= 10000; ++id) posts << Post{.id = id, .message = QStringLiteral("Post %1").arg(id)};
  Board f(posts);
  QVERIFY(f.ready);
  auto* list = f.tabPage()->findChild<platform::CardList*>("feedbackList");
  QVERIFY(list);
  QCOMPARE(list->count(), 10000);
  QVERIFY(f.cards().size() < 30);
  QVERIFY(list->showRow(9999));
  // The cards around it come over the next turns; the count below is of what the like builds.
  QTRY_VERIFY(!list->hasRowsToBuild());
  QWidget* last = list->cardAt(9999);
  QVERIFY(last);
  // Label 3 is the message, after category, time and author; it confirms that the card belongs to
  // the row asked for.
  QCOMPARE(last->findChildren<QLabel*>("invoiceWidgetText").value(3)->text(), QStringLiteral("Post 10000"));
  // Held until the busy card has been seen, however slow the machine.
  ScriptedReply slow = ScriptedReply::json(kSuccess);
  slow.held = true;
  f.backend.script(kLike, slow);
  // Taken before the tap: the loop at the end compares widget pointers with this list, so a
  // neighbouring card that had been built again would not be found in it.
  const QList<QWidget*> before = list->cards();
  const int builds = list->buildCount();
  last->findChild<QAbstractButton*>("likeButton")->click();
  // The card is asked for by its row each time, because a rebuild puts a new widget in its place
  // and last no longer stands for it.
  QTRY_VERIFY(list->cardAt(9999) && list->cardAt(9999)->findChild<QWidget*>("likeBusy"));
  QCOMPARE(list->buildCount(), builds + 1);
  // The request must have reached the backend before it is released; otherwise there would be
  // nothing to let go.
  QTRY_COMPARE(f.backend.heldCount(), 1);
  QCOMPARE(f.backend.releaseHeld(), 1);
  QTRY_VERIFY(list->cardAt(9999)->findChild<QWidget*>("likeButton"));
  // Two builds in all since the tap: one to show the busy mark, one to show the button and the new
  // count.
  QCOMPARE(list->buildCount(), builds + 2);
  QCOMPARE(f.backend.requestsTo(kLike).first().field("feedbackID"), QStringLiteral("10000"));
  QCOMPARE(list->cardAt(9999)->findChild<QLabel*>("likeCount")->text(), QStringLiteral("1"));
  for (QWidget* card : list->cards())
    if (card != list->cardAt(9999)) QVERIFY(before.contains(card));
}

// Two likes on a long board whose answers come one after the other: each post keeps its own, the
// second made on the board the first left.
void TestFeedback::twoLikesInFlightOnALongBoardBothCount() {
  QList<Post> posts;
  for (int id = 1; id <= 3000; ++id) posts << Post{.id = id, .message = QStringLiteral("Post %1").arg(id)};
  Board f(posts);
  QVERIFY(f.ready);
  auto* list = f.tabPage()->findChild<platform::CardList*>("feedbackList");
  QVERIFY(list && list->showRow(0));
  QTRY_VERIFY(!list->hasRowsToBuild() && list->cardAt(0) && list->cardAt(1));
  ScriptedReply held = ScriptedReply::json(kSuccess);
  // Both answers are held until both requests are out, so the second like is certain to start
  // while the first is still running.
  held.held = true;
  f.backend.script(kLike, held);
  list->cardAt(0)->findChild<QAbstractButton*>("likeButton")->click();
  QTRY_COMPARE(f.backend.heldCount(), 1);
  QTRY_VERIFY(list->cardAt(1) && list->cardAt(1)->findChild<QAbstractButton*>("likeButton"));
  list->cardAt(1)->findChild<QAbstractButton*>("likeButton")->click();
  QTRY_COMPARE(f.backend.heldCount(), 2);
  QCOMPARE(f.backend.releaseHeld(), 2);
  // Gives empty text while the card or its count is not there, so the polling checks try again
  // instead of using a null pointer.
  const auto likes = [list](int row) {
    QWidget* card = list->cardAt(row);
    auto* count = card ? card->findChild<QLabel*>("likeCount") : nullptr;
    return count ? count->text() : QString();
  };
  QTRY_COMPARE(likes(0), QStringLiteral("1"));
  QTRY_COMPARE(likes(1), QStringLiteral("1"));
  // Posts 1 and 2 are rows 0 and 1. The counts are read once more after both marks have gone,
  // since an answer applied to an outdated copy of the list could set the other post's count back
  // to 0.
  QTRY_VERIFY(!f.allList()->likeMarks.contains(QStringLiteral("1")) &&
              !f.allList()->likeMarks.contains(QStringLiteral("2")));
  QCOMPARE(likes(0), QStringLiteral("1"));
  QCOMPARE(likes(1), QStringLiteral("1"));
}

QTEST_MAIN(TestFeedback)
#include "tst_feedback.moc"
