// The feedback board against the demo backend: the home tile opens it with the firm's posts, their
// likes and attachments; a representative likes a post, posts with an attachment, edits and deletes
// the post, each change read back from the backend.
#include "demo_session.h"
#include "screen_fixture.h"
#include "test_await.h"

#include "control/feedback/feedback_form_con.h"
#include "control/feedback/feedback_user_view_con.h"
#include "control/feedback/feedback_view_con.h"
#include "view/homepage/homepages.h"

#include "engine/channels.h"
#include "engine/plugin_channels.h"
#include "platform/tasks/spawn.h"
#include "platform/widgets/searchable_dropdown.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace testing_support;

namespace {
// Returns a pointer into the caller's own list, so it holds only until that list changes. The
// tests hand in a controller's live list, and they either just check the pointer for null or copy
// the model at once. The first match wins, and a post without a message counts as one with an
// empty message.
const FeedbackModel* postWith(const QList<FeedbackModel>& posts, const QString& message) {
  for (const FeedbackModel& post : posts)
    if (post.feedback_message.value_or(QString()) == message) return &post;
  return nullptr;
}

// Goes from the home page to the loaded board and returns false as soon as one of its waits runs
// out, so callers wrap it in QVERIFY.
bool openBoard(DemoSession& s) {
  // The tiles come a couple of turns after the page.
  if (!QTest::qWaitFor([&s] { return s.router().currentPage()->findChild<HomePages*>() != nullptr; }))
    return false;
  auto* home = s.router().currentPage()->findChild<HomePages*>();
  if (!home) return false;
  for (CategoryTile* tile : home->serviceTiles())
    if (tile->title() == QLatin1String("Feedback")) QTest::mouseClick(tile->card(), Qt::LeftButton);
  // The route alone is not enough: the page can be on the stack while its posts are still loading.
  // The wait therefore also wants the controller to exist and to report success, and the null
  // check has to come before the status.
  return QTest::qWaitFor([&s] {
    const auto* list = s.controller<FeedbackViewCon>();
    return s.router().stackNames() == QStringList{"/FeedbackStart"} && list &&
           list->statusRequest == StatusRequest::success;
  });
}
}  // namespace

// Each slot signs in through a DemoSession of its own, so neither depends on the other's posts or
// on the order in which they run.
class TestDemoFeedback : public QObject {
  Q_OBJECT
 private slots:
  void boardShowsTheFirmsPosts();
  void postLikeEditDelete();
};

void TestDemoFeedback::boardShowsTheFirmsPosts() {
  DemoSession s(QStringLiteral("rep@zorv.demo"));
  QVERIFY(openBoard(s));
  const QList<FeedbackModel>& posts = s.controller<FeedbackViewCon>()->feedbacks;
  QVERIFY(posts.size() >= 5);
  QSet<QString> authors;
  int attachments = 0;
  int liked = 0;
  for (const FeedbackModel& post : posts) {
    authors << post.feedback_by.value_or(QString());
    // The comparison adds 1 or 0. A missing attachment and an empty one both count as none.
    attachments += !post.feedback_attachment.value_or(QString()).isEmpty();
    liked += post.feedback_like.value_or(0) > 0;
  }
  QVERIFY(authors.size() >= 4);
  QVERIFY(authors.contains(QStringLiteral("سارة علي")));
  QVERIFY(attachments >= 2);
  QVERIFY(liked >= 3);
  // An attachment downloads as a PDF and opens.
  auto opened = std::make_shared<QString>();
  // Takes the place of the desktop's file opener: it notes the path and answers "done". It has to
  // be in place before the download starts. The path sits in a shared pointer held by the handler
  // as well, so it stays valid for as long as the handler does.
  s.app->testEngine().channels().setHandler(
      engine::plugin_channels::kOpenFile,
      [opened](const QString&, const QVariant& arguments, const engine::ChannelReply& reply) {
        *opened = arguments.toMap().value("path").toString();
        reply.success(QVariantMap{{"type", "done"}});
      });
  QString attachment;
  // Without a break the last post with an attachment is the one used. The count checked above
  // makes sure there is one.
  for (const FeedbackModel& post : posts)
    if (!post.feedback_attachment.value_or(QString()).isEmpty()) attachment = *post.feedback_attachment;
  await(s.controller<FeedbackViewCon>()->downloadAndOpenFile(attachment));
  // Reads the very path the opener was given, which shows that the download was really written to
  // disk there.
  QFile file(*opened);
  QVERIFY(file.open(QIODevice::ReadOnly));
  QVERIFY(file.readAll().startsWith("%PDF-"));
  // The representative's own posts.
  auto* own = s.router().currentPage()->findChild<QAbstractButton*>("feedbackTabOwn");
  own->click();
  // The controller may not exist until the tab has opened, so it is looked up again on each try
  // and tested for null first.
  QTRY_VERIFY(s.controller<FeedbackUserViewCon>() &&
              s.controller<FeedbackUserViewCon>()->statusRequest == StatusRequest::success);
  const QList<FeedbackModel>& mine = s.controller<FeedbackUserViewCon>()->feedbacks;
  // The exact count matters, because the loop below would also pass on an empty list.
  QCOMPARE(mine.size(), 2);
  for (const FeedbackModel& post : mine)
    QCOMPARE(post.feedback_by.value_or(QString()), QStringLiteral("سارة علي"));
}

void TestDemoFeedback::postLikeEditDelete() {
  DemoSession s(QStringLiteral("rep@zorv.demo"));
  QVERIFY(openBoard(s));
  FeedbackViewCon* board = s.controller<FeedbackViewCon>();
  // A like is kept: the board fetched again shows it.
  const FeedbackModel first = board->feedbacks.first();
  // `first` is a copy, since the fetch below may replace the list. Comparing with the opposite of
  // the earlier state lets the test work from either side: a post that starts out liked must end
  // up not liked, and the other way round.
  const bool likedBefore = first.isLikedByUser(board->userName);
  await(board->toggleLike(*first.feedback_id));
  await(board->fetchFeedback());
  // Looks at the first place again rather than at the id, so it relies on a like leaving the order
  // of the board as it was.
  QCOMPARE(board->feedbacks.first().isLikedByUser(board->userName), !likedBefore);

  // A new post with an attachment, from the board's add button.
  s.router().currentPage()->findChild<QAbstractButton*>("addFeedback")->click();
  QTRY_VERIFY(s.controller<FeedbackFormCon>());
  FeedbackFormCon* form = s.controller<FeedbackFormCon>();
  // The folder is deleted with this object, so it has to live at least until the picked picture
  // has been converted.
  QTemporaryDir folder;
  const QStringList pictures = ScreenFixture::pictures(folder.path(), {QSize(80, 100)});
  // Answers each file request with a list holding one map, whose "path" is the generated picture.
  s.app->testEngine().channels().setHandler(
      engine::plugin_channels::kFilePicker,
      [pictures](const QString&, const QVariant&, const engine::ChannelReply& reply) {
        reply.success(QVariantList{QVariantMap{{"path", pictures.first()}}});
      });
  await(form->pickImagesAndConvertToPdf(), 30000);
  QVERIFY(form->attachment);
  form->messageController.setText(QStringLiteral("Leaflets for Ashar, please."));
  // The category menu is what the check reads: choose it as the user does.
  QVERIFY(chooseInDropdown(
      s.router().currentPage()->findChild<platform::SearchableDropdownBase*>("feedbackCategoryMenu"),
      QStringLiteral("Marketing Materials")));
  await(form->insertFeedback(), 30000);
  QTRY_COMPARE(s.router().stackNames(), QStringList{"/FeedbackStart"});
  QTRY_VERIFY(postWith(board->feedbacks, QStringLiteral("Leaflets for Ashar, please.")));
  // A copy, because the refreshes that follow can replace the list. Its id and attachment are
  // still needed for the deletion at the end.
  const FeedbackModel posted = *postWith(board->feedbacks, QStringLiteral("Leaflets for Ashar, please."));
  QVERIFY(posted.feedback_attachment.value_or(QString()).endsWith(".pdf"));
  QCOMPARE(posted.feedback_by.value_or(QString()), QStringLiteral("سارة علي"));

  // Edited and deleted from "My Feedback".
  s.router().currentPage()->findChild<QAbstractButton*>("feedbackTabOwn")->click();
  QTRY_VERIFY(s.controller<FeedbackUserViewCon>() &&
              s.controller<FeedbackUserViewCon>()->statusRequest == StatusRequest::success);
  FeedbackUserViewCon* mine = s.controller<FeedbackUserViewCon>();
  QVERIFY(postWith(mine->feedbacks, QStringLiteral("Leaflets for Ashar, please.")));
  // Started without being awaited, since the test has to go on and fill in the form that this
  // opens.
  platform::spawn("editing", mine->openForm(FeedbackUserViewCon::editArguments(posted)));
  QTRY_VERIFY(s.controller<FeedbackFormCon>());
  // Looked up again: the earlier pointer belongs to the first form, which has left the stack. The
  // same insertFeedback() then saves an edit, told apart by isEdit.
  form = s.controller<FeedbackFormCon>();
  QVERIFY(form->isEdit);
  form->messageController.setText(QStringLiteral("Leaflets for Ashar and Zubair."));
  await(form->insertFeedback(), 30000);
  QTRY_VERIFY(postWith(mine->feedbacks, QStringLiteral("Leaflets for Ashar and Zubair.")));
  // The attachment name comes from the copy made before the edit, which changed only the message.
  await(mine->deleteFeedback(QString::number(*posted.feedback_id), *posted.feedback_attachment));
  // All three have to hold at once: the reload is over, the edited post is gone, and the two posts
  // the demo starts with are still there.
  QTRY_VERIFY(mine->statusRequest == StatusRequest::success &&
              !postWith(mine->feedbacks, QStringLiteral("Leaflets for Ashar and Zubair.")) &&
              mine->feedbacks.size() == 2);
}

QTEST_MAIN(TestDemoFeedback)
#include "tst_demo_feedback.moc"
