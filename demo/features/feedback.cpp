// The feedback board: posts of several users under the thirteen categories, with their likes (kept
// by user name) and a few attachments (small PDFs in the upload folder "feedback"); the lists of
// every post and of a user's own, likes and unlikes, new posts and edits (with or without a new
// attachment) and deletions.
#include "demo_backend.h"
#include "demo_replies.h"

#include <QJsonArray>

namespace demo::features {

namespace {
// Answers the feedback requests from one FeedbackBoard held in the backend's state. feedback()
// first seeds the fixture posts, then registers a callback that can put a large older set in front
// of them, then the request handlers, which fetch the board anew on each request. Posts from all
// three sources take their id from the board's nextId. The list is kept oldest first, and rows()
// walks it backwards to send the newest first. Attachments live outside the board: store()
// registers a served file and the post keeps only its name.
constexpr qint64 kMaxPdfBytes = 64LL * 1024 * 1024;

struct DemoPost {
  qint64 id = 0;
  QString timestamp;  // "yyyy-MM-dd HH:mm:ss"
  QString category;
  QString message;
  QString attachment;  // "" for none
  QString by;
  qint64 byId = 0;
  // Display names, not ids or e-mail addresses; the like count is not stored but taken from this
  // list's size.
  QStringList likers;

  // The count and the names come from the same list, so they cannot disagree: likers A and B give
  // feedback_like 2 and feedback_like_by "A,B", and no likers give 0 and an empty string.
  QJsonObject row() const {
    return {{QStringLiteral("feedback_id"), id},
            {QStringLiteral("feedback_timestamp"), timestamp},
            {QStringLiteral("feedback_categories"), category},
            {QStringLiteral("feedback_message"), message},
            {QStringLiteral("feedback_attachment"), attachment},
            {QStringLiteral("feedback_by"), by},
            {QStringLiteral("feedback_by_id"), byId},
            {QStringLiteral("feedback_like"), qint64(likers.size())},
            {QStringLiteral("feedback_like_by"), likers.join(u',')}};
  }
};

struct FeedbackBoard {
  QList<DemoPost> posts;  // oldest first
  // Only ever goes up, so the id of a deleted post is not given out again.
  qint64 nextId = 1;
};

// The ids are compared as text, so "7" finds post 7 while "07" or an empty id finds nothing. The
// pointer leads into the list itself and holds only until a post is added or removed.
DemoPost* postById(FeedbackBoard& board, const QString& id) {
  for (DemoPost& post : board.posts)
    if (QString::number(post.id) == id) return &post;
  return nullptr;
}

// Why the file part cannot be kept; empty when it can.
QString pdfRefusal(const testing_support::RecordedPart* file) {
  // The null check has to come first, as the checks below read the part.
  if (!file || file->fileName.isEmpty()) return QStringLiteral("The attachment is missing");
  // Only the first five bytes are looked at, the signature a PDF starts with; the file's name and
  // declared type play no part.
  if (!file->bytes.startsWith("%PDF-")) return QStringLiteral("The attachment is not a PDF");
  // The limit itself is still accepted: 67108864 bytes pass, one more is refused.
  if (file->bytes.size() > kMaxPdfBytes) return QStringLiteral("The attachment is larger than 64 MB");
  return {};
}

// Keeps `bytes` as the attachment of post `id` and serves it; its stored name.
QString store(DemoBackend& backend, qint64 id, const QByteArray& bytes) {
  // One counter for all posts, so a replaced attachment gets a new name instead of overwriting the
  // old one: post 3 may go from feedback_3_4.pdf to feedback_3_9.pdf.
  static qint64 version = 0;
  const QString name = QStringLiteral("feedback_%1_%2.pdf").arg(id).arg(++version);
  // The handler holds the bytes by value, so it does not depend on the request or the local
  // variable they came from.
  backend.serveFile(QStringLiteral("upload/feedback/") + name, [bytes](const DemoBackend::Request&) {
    return testing_support::ScriptedReply{200, "application/pdf", bytes};
  });
  return name;
}

// Without a byId every post is listed; with one, only the posts whose author has that id.
QJsonArray rows(const FeedbackBoard& board, std::optional<qint64> byId) {
  QJsonArray list;
  // The index is signed on purpose: an empty board starts at -1 and the loop does not run, and the
  // last step from 0 to -1 ends it.
  for (qsizetype i = board.posts.size() - 1; i >= 0; --i)
    if (!byId || board.posts.at(i).byId == *byId) list.append(board.posts.at(i).row());
  return list;
}

// Needs the user accounts to be in the backend's data already, since authors and likers are looked
// up there by e-mail.
void seed(DemoBackend& backend) {
  FeedbackBoard& board = backend.state<FeedbackBoard>();
  const QList<DemoUser>& users = backend.data().users;
  // Likes are kept by display name, while the table below names accounts by e-mail; this turns one
  // into the other.
  const auto name = [&users](const QString& email) { return userWithEmail(users, email).name; };
  struct Seed {
    const QString* author;
    int hoursAgo;
    const char* category;
    const char* message;
    bool attachment;
    QList<const QString*> likers;
  };
  using namespace accounts;
  // The entries run from the largest hoursAgo to the smallest. They are appended in this order, so
  // a new entry must go in its place by age to keep the board oldest first.
  const QList<Seed> seeds{
      {&kSupervisor,
       170,
       "Competitor Bonus or Discount",
       "A competitor gives 10+2 on its antibiotic syrups to the Basra drug stores this month.",
       true,
       {&kRepresentative, &kTeamLeader, &kManager}},
      {&kRepresentative,
       120,
       "Out of Stock (market opportunity)",
       "صيدلية الشفاء asks for Velocor 10 mg: none of the drug stores in Ashar has it.",
       false,
       {&kTeamLeader}},
      {&kMsl,
       96,
       "Scientific Activity (subscription scientific program)",
       "The cardiology round table at the Baghdad teaching hospital wants our speakers again in March.",
       false,
       {}},
      {&kRepresentativeBaghdad,
       50,
       "Pharmacy Price Issue",
       "Three pharmacies in Karrada sell Gastrolan 40 mg above the list price.",
       true,
       {&kRepresentative, &kSupervisor}},
      {&kTeamLeader,
       30,
       "Marketing Materials",
       "We are out of the new product leaflets in Basra.",
       false,
       {&kRepresentative, &kRepresentativeBaghdad, &kMsl, &kManager}},
      {&kRepresentative,
       6,
       "Doctor Complaining",
       "Dr. Hadi says the samples of Ferrovit drops arrive close to their expiry date.",
       true,
       {}},
      {&kManager,
       2,
       "Other Issues",
       "Please send every price complaint with a picture of the shelf label.",
       false,
       {&kHr}},
  };
  for (const Seed& s : seeds) {
    const DemoUser& author = userWithEmail(users, *s.author);
    DemoPost post;
    post.id = board.nextId++;
    // Counted back from the backend's start, not from a fixed date: 170 hours become 612000
    // seconds, that is 7 days and 2 hours before the start.
    post.timestamp =
        backend.startedAt().addSecs(-3600LL * s.hoursAgo).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    post.category = QString::fromUtf8(s.category);
    post.message = QString::fromUtf8(s.message);
    post.by = author.name;
    post.byId = author.id;
    for (const QString* liker : s.likers) post.likers << name(*liker);
    // The id must be set by now, because both the stored name and the text of the sample PDF
    // contain it.
    if (s.attachment)
      post.attachment = store(backend, post.id, samplePdf("Feedback " + QByteArray::number(post.id)));
    board.posts.append(post);
  }
}

// The large lists' posts: `records` more, by the firm's users in turn under every category, from a
// sentence to a paragraph, a few liked by many and one in eight with an attachment, one every
// twenty minutes back from the start and older than the fixtures' own.
void seedMany(DemoBackend& backend, int records) {
  static const QStringList categories = {QStringLiteral("Competitor Bonus or Discount"),
                                         QStringLiteral("Doctor Complaining"),
                                         QStringLiteral("Drug Store Price Issue"),
                                         QStringLiteral("Inside Activity"),
                                         QStringLiteral("Marketing Materials"),
                                         QStringLiteral("Out of Stock (market opportunity)"),
                                         QStringLiteral("Outside Activity"),
                                         QStringLiteral("Pharmacovigilance Report"),
                                         QStringLiteral("Pharmacy Price Issue"),
                                         QStringLiteral("Price Change/Price Update"),
                                         QStringLiteral("Other Issues")};
  FeedbackBoard& board = backend.state<FeedbackBoard>();
  const QList<DemoUser>& users = backend.data().users;
  Dice dice(20260403);
  QList<DemoPost> older;
  older.reserve(records);
  // Made once for the whole set; each post with an attachment still gets its own file name for
  // these same bytes.
  const QByteArray pdf = samplePdf("Feedback attachment");
  for (int i = 0; i < records; ++i) {
    // Goes round the user list, so that list must not be empty.
    const DemoUser& author = users.at(i % users.size());
    DemoPost post;
    // These ids follow those given out before, although the posts are older. Age is therefore told
    // by the position in the list, not by the id.
    post.id = board.nextId++;
    // The eight days put the set behind the oldest fixture, which is 170 hours old. With 3
    // records, the first lies 60 minutes before that mark and the last 20 minutes, so the set is
    // built oldest first.
    post.timestamp = backend.startedAt()
                         .addSecs(-3600LL * 24 * 8 - 1200LL * (records - i))
                         .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    post.category = dice.pick(categories);
    post.message = fieldSentences(dice, 1 + dice.below(5));
    post.by = author.name;
    post.byId = author.id;
    const int likes = dice.chance(10) ? 5 + dice.below(40) : dice.below(4);
    // Starts at the user after the author and moves on by seven: with 10 users and i = 0 the
    // likers are users 1, 8, 5 and so on. Unless the number of users is a multiple of seven, each
    // is reached before one repeats.
    for (int l = 0; l < likes; ++l) post.likers << users.at((i + 1 + l * 7) % users.size()).name;
    if (i % 8 == 0) post.attachment = store(backend, post.id, pdf);
    older.append(post);
  }
  // Oldest first, as the board keeps them: the large set lies before the fixtures.
  board.posts = older + board.posts;
}
}  // namespace

void feedback(DemoBackend& backend) {
  seed(backend);
  // The handlers keep this pointer beyond the end of this function, so the backend must outlive
  // them.
  DemoBackend* demo = &backend;
  backend.onLargeLists([demo](int records) { seedMany(*demo, records); });
  const auto board = [demo]() -> FeedbackBoard& { return demo->state<FeedbackBoard>(); };

  backend.on(QStringLiteral("feedback/feedback_view.php"), kTenant,
             [board](const DemoBackend::Request&) { return success(rows(board(), std::nullopt)); });
  backend.on(QStringLiteral("feedback/feedback_view_user.php"), kTenant,
             [board](const DemoBackend::Request& request) {
               // An empty or non-numeric userID leaves this false and the request fails; a valid
               // id without posts succeeds with an empty list.
               bool number = false;
               const qint64 id = request.field(QStringLiteral("userID")).toLongLong(&number);
               return number ? success(rows(board(), id)) : failure();
             });
  backend.on(QStringLiteral("feedback/toggle_like.php"), kTenant,
             [board](const DemoBackend::Request& request) {
               DemoPost* post = postById(board(), request.field(QStringLiteral("feedbackID")));
               const QString like = request.field(QStringLiteral("like"));
               const QString name = request.field(QStringLiteral("feedbackLikeBy"));
               if (!post || name.isEmpty() || (like != u"1" && like != u"-1")) return failure();
               // "1" adds the name and "-1" takes one occurrence of it away; taking back a like
               // that is not there fails and changes nothing.
               if (like == u"1")
                 post->likers.append(name);
               else if (!post->likers.removeOne(name))
                 return failure();
               return success();
             });
  backend.on(QStringLiteral("feedback/delete_feedback.php"), kTenant,
             [board](const DemoBackend::Request& request) {
               FeedbackBoard& posts = board();
               const QString id = request.field(QStringLiteral("feedbackID"));
               for (qsizetype i = 0; i < posts.posts.size(); ++i)
                 if (QString::number(posts.posts.at(i).id) == id) {
                   // Removal shifts the later posts down by one, so the loop must not go on with
                   // its index; the return right after sees to that.
                   posts.posts.removeAt(i);
                   return success();
                 }
               return failure();
             });
  backend.on(QStringLiteral("feedback/feedback_insert.php"), kTenant,
             [demo, board](const DemoBackend::Request& request) {
               const auto field = [&request](const char* key) {
                 return request.field(QString::fromLatin1(key));
               };
               bool number = false;
               DemoPost post;
               post.byId = field("userID").toLongLong(&number);
               post.timestamp = field("timestamp");
               post.category = field("categories");
               post.message = field("message");
               post.by = field("userName");
               if (!number || post.category.isEmpty() || post.message.isEmpty() || post.timestamp.isEmpty())
                 return failure();
               // The attachment is optional: without a file part the post is kept with an empty
               // attachment name.
               const testing_support::RecordedPart* file = request.part(QStringLiteral("file"));
               // Unlike the other refusals here, this one tells the client the reason in its
               // message.
               if (file && !pdfRefusal(file).isEmpty())
                 return jsonReply({{"status", "fail"}, {"message", pdfRefusal(file)}});
               // Taken only after all checks, so a refused post uses up no id; store() then needs
               // it for the file name.
               post.id = board().nextId++;
               if (file) post.attachment = store(*demo, post.id, file->bytes);
               board().posts.append(post);
               return success();
             });
  backend.on(QStringLiteral("feedback/update_feedback.php"), kTenant,
             [demo, board](const DemoBackend::Request& request) {
               DemoPost* post = postById(board(), request.field(QStringLiteral("feedbackID")));
               const QString category = request.field(QStringLiteral("categories"));
               const QString message = request.field(QStringLiteral("message"));
               if (!post || category.isEmpty() || message.isEmpty()) return failure();
               // Without a file part only the category and message change and the present
               // attachment stays.
               const testing_support::RecordedPart* file = request.part(QStringLiteral("file"));
               // A new attachment names the stored one it replaces.
               if (file && (!pdfRefusal(file).isEmpty() ||
                            request.field(QStringLiteral("attachment")) != post->attachment))
                 return failure();
               // Nothing is written before this point, so a refused edit leaves the post as it
               // was. Author, timestamp and likes are not touched by an edit.
               post->category = category;
               post->message = message;
               if (file) post->attachment = store(*demo, post->id, file->bytes);
               return success();
             });
}

}  // namespace demo::features
