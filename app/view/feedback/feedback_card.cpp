/*
 * Makes the widgets of a feedback entry, the dialog that lists who liked it, and a text key for
 * what an entry shows. The functions keep no state of their own: download marks and progress are
 * read from the list controller at the moment a card is built, so a card shows a later change only
 * when it is built again. The key is put together from the same record, marks and progress, and
 * has to be kept in step with what the card draws from them.
 */
#include "view/feedback/feedback_card.h"

#include "app_host.h"
#include "control/feedback/feedback_list_con.h"
#include "model/design/app_icons.h"
#include "model/design/card.h"
#include "model/design/dialog_frame.h"
#include "model/design/list_rows.h"
#include "model/design/waiting.h"
#include "model/theme/app_colors.h"
#include "model/theme/apptextstyle.h"
#include "model/theme/apptheme.h"
#include "view/feedback/feedback_widget.h"

#include "platform/state/router.h"
#include "platform/tasks/spawn.h"
#include "platform/widgets/plain_label.h"

#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace feedback_card {

namespace {
QColor grey() { return QColor::fromRgba(isDarkModeInForce() ? 0xFFE0E0E0 : 0xFF616161); }

// Treats a missing value as an empty text, so the callers need only one test for both.
QString text(const std::optional<QString>& value) { return value.value_or(QString()); }

QLabel* glyph(char16_t icon, int size, const QColor& color) {
  auto* label = new platform::PlainLabel(AppIcons::glyph(icon));
  label->setFont(AppIcons::font(size));
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, color);
  label->setPalette(palette);
  return label;
}

// "View Attachment", or the download's progress while the file is marked.
QWidget* attachmentRow(const QString& file, FeedbackListCon* list) {
  auto* box = new QWidget;
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 2, 0, 2);
  row->setSpacing(8);
  row->addWidget(glyph(AppIcons::kAttachFile, 20, grey()));
  // The mark is read once, while the row is built, and settles whether the button or the progress
  // is made. The button is thus absent during a download and cannot start the same one again from
  // this card.
  if (list->downloadMarks.contains(file)) {
    auto* progress = new QWidget;
    progress->setObjectName(QStringLiteral("attachmentProgress"));
    auto* column = new QVBoxLayout(progress);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(busy(QStringLiteral("attachmentBusy")));
    QLabel* percent =
        plainLabel(QString::number(std::lround(list->downloadProgress.get() * 100)) + QStringLiteral("%"),
                   QStringLiteral("attachmentPercent"));
    percent->setAlignment(Qt::AlignRight);
    column->addWidget(percent);
    row->addWidget(progress);
  } else {
    auto* view = new QPushButton(QStringLiteral("View Attachment"));
    view->setObjectName(QStringLiteral("viewAttachment"));
    view->setFlat(true);
    view->setCursor(Qt::PointingHandCursor);
    TextStyle style = fontStyle15Bold();
    style.applyTo(view);
    // The click may come after the controller is gone, so the pointer is guarded. The file name is
    // copied, as the reference ends with this function.
    const QPointer<FeedbackListCon> controller(list);
    QObject::connect(view, &QPushButton::clicked, view, [controller, file] {
      if (controller) platform::spawn("opening a feedback attachment", controller->downloadAndOpenFile(file));
    });
    row->addWidget(view);
  }
  row->addStretch(1);
  return box;
}
}  // namespace

QWidget* card(const FeedbackModel& feedback, FeedbackListCon* list, QWidget* footer) {
  auto* card = new Card;
  card->setObjectName(QStringLiteral("feedbackCard"));
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(14, 10, 14, 8);
  column->setSpacing(2);

  auto* heading = new InvoiceWidget(text(feedback.feedback_categories), kCategory, AppColors::accent());
  // Replaces the object name that InvoiceWidget gives itself, so the heading can be found apart
  // from other rows.
  heading->setObjectName(QStringLiteral("feedbackCategory"));
  // Starts from the label's present font so that only size and weight change: the 16 pixels set by
  // InvoiceWidget become 15, in bold.
  QFont bold = heading->label()->font();
  bold.setPixelSize(15);
  bold.setBold(true);
  heading->label()->setFont(bold);
  // Only the icon takes the accent: the category reads in the text's own colour.
  QPalette palette = heading->label()->palette();
  // The colour comes from the card because the heading's own palette already holds the accent.
  palette.setColor(QPalette::WindowText, card->palette().color(QPalette::WindowText));
  heading->label()->setPalette(palette);
  column->addWidget(heading);
  column->addWidget(new FeedbackWidget(feedback.shownTime(), kDate));
  column->addWidget(new FeedbackWidget(text(feedback.feedback_by), AppIcons::kPerson));
  column->addWidget(new FeedbackWidget(text(feedback.feedback_message), kMessage));
  const QString attachment = text(feedback.feedback_attachment);
  // A missing and an empty attachment are alike here: neither gets a row.
  if (!attachment.isEmpty()) column->addWidget(attachmentRow(attachment, list));
  // The footer may be null for a card without one. Adding it to the layout makes it a child of the
  // card, which then owns it.
  if (footer) column->addWidget(footer);
  return card;
}

QWidget* busy(const QString& objectName) {
  auto* box = new QWidget;
  box->setObjectName(objectName);
  box->setFixedSize(150, 40);
  auto* layout = new QHBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new WaitingIndicator(25, Qt::AlignRight | Qt::AlignVCenter));
  return box;
}

// The count and the thumb are labels laid out on top of a button that has no text of its own. Its
// height and its accessible name therefore have to be set by hand.
QWidget* likeButton(const FeedbackModel& feedback, bool filled, std::function<void()> onPressed) {
  auto* button = new QPushButton;
  button->setObjectName(QStringLiteral("likeButton"));
  button->setFlat(true);
  button->setFixedWidth(100);
  button->setCursor(Qt::PointingHandCursor);
  button->setProperty("filled", filled);
  auto* row = new QHBoxLayout(button);
  row->setContentsMargins(6, 0, 6, 0);
  row->setSpacing(5);
  row->addStretch(1);
  QLabel* count =
      plainLabel(QString::number(feedback.feedback_like.value_or(0)), QStringLiteral("likeCount"));
  fontStyle15Bold().applyTo(count);
  row->addWidget(count);
  auto* thumb = new platform::PlainLabel(AppIcons::glyph(filled ? kThumbFilled : kThumbOutlined));
  thumb->setFont(AppIcons::font(22));
  thumb->setObjectName(QStringLiteral("likeThumb"));
  row->addWidget(thumb);
  button->setMinimumHeight(36);
  button->setAccessibleName(QStringLiteral("Likes: ") + count->text());
  // The callback must not be empty, since calling an empty std::function throws. It is moved into
  // the connection, which ends with the button.
  QObject::connect(button, &QPushButton::clicked, button, std::move(onPressed));
  return button;
}

void showLikedBy(AppHost& host, const QString& likers) {
  platform::Router* router = host.router();
  // Tested before the frame is made, as without a router there would be nothing to hand the frame
  // to.
  if (!router) return;
  auto* frame = new DialogFrame(host, DialogKind::noHeader);
  frame->setObjectName(QStringLiteral("likedByDialog"));
  QLabel* title = dialogLabel(QStringLiteral("Liked By"), QStringLiteral("dialogTitle"));
  fontStyle18bold().applyTo(title);
  frame->body()->addWidget(title);
  QLabel* names =
      dialogLabel(likers.isEmpty() ? QStringLiteral("No Likes Yet") : QString(likers).replace(u',', u'\n'),
                  QStringLiteral("dialogText"));
  // AlignAbsolute keeps the names at the right edge in either layout direction; without it Qt
  // would mirror the alignment in a right-to-left layout.
  names->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
  names->setWordWrap(true);
  frame->body()->addWidget(names);
  router->showDialog(frame, {true, QStringLiteral("Liked By")});
}

// Starts with the whole record as compact JSON, so a change in what toJson writes gives a new key.
QString shownKey(const FeedbackModel& feedback, const FeedbackListCon& list) {
  QString key =
      QString::fromUtf8(QJsonDocument(toJsonObject(feedback.toJson())).toJson(QJsonDocument::Compact));
  const QString attachment = text(feedback.feedback_attachment);
  // A marked file adds its percent, so even a download at 0 alters the key by "|0". When the mark
  // goes, so does the addition, and the key changes back.
  if (list.downloadMarks.contains(attachment))
    key += u'|' + QString::number(std::lround(list.downloadProgress.get() * 100));
  return key;
}

}  // namespace feedback_card
