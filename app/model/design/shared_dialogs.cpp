/*
 * Turns a notice into widgets and hands them to the main router: show() picks the builder by the
 * notice's kind and number of answers, and the builder returns the router's handle, or 0 when
 * there is no dialog to close. Dialogs with answers are built, then shown, then connected, because
 * the click handlers need the handle that showDialog returns. Nothing about an open dialog is
 * stored in the presenter; the handlers carry copies of what they need and watch the router
 * through a QPointer.
 */
#include "model/design/shared_dialogs.h"

#include "app_host.h"
#include "model/design/app_icons.h"
#include "model/design/dialog_frame.h"
#include "model/function/page_actions.h"
#include "model/theme/app_colors.h"
#include "model/theme/apptextstyle.h"

#include "platform/state/navigator.h"
#include "platform/state/router.h"
#include "platform/state/snackbar_host.h"
#include "platform/widgets/spinner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// These two keys are written by questionLook and read by showQuestion; sharing the constants keeps
// both sides on the same spelling.
const QString kCancelColor = QStringLiteral("cancelColor");
const QString kBody = QStringLiteral("body");

// The text is black whatever the theme, so `colour` has to be light enough to read black on.
// HexArgb carries the colour's transparency into the style sheet.
QPushButton* answerButton(const QString& text, const QColor& colour, const QString& objectName) {
  auto* button = new QPushButton(text);
  button->setObjectName(objectName);
  fontStyleDefault().applyTo(button);
  button->setMinimumHeight(40);
  button->setCursor(Qt::PointingHandCursor);
  button->setStyleSheet(
      QStringLiteral("QPushButton { background: %1; color: black; border: none; border-radius: 10px;"
                     " padding: 8px; }")
          .arg(colour.name(QColor::HexArgb)));
  return button;
}

QWidget* buildSnackbar(AppHost& host, const QString& title, const QString& message, bool success) {
  auto* box = new QWidget;
  box->setAttribute(Qt::WA_StyledBackground);
  // The accent at half strength, as it looks over a white page, but opaque: over a dark page, a
  // card's text or a button, a see-through snackbar's black text cannot be read.
  const QColor accent = AppColors::accent();
  // Averaging a channel with 255 is what half opacity over white gives: 100 becomes (100 + 255) /
  // 2 = 177, and 255 stays 255.
  const QColor background((accent.red() + 255) / 2, (accent.green() + 255) / 2, (accent.blue() + 255) / 2);
  box->setStyleSheet(QStringLiteral("QWidget#snackbar { background: %1; border-radius: 8px; }")
                         .arg(background.name(QColor::HexRgb)));
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(14, 10, 10, 10);
  row->setSpacing(12);

  auto* icon = new QLabel(AppIcons::glyph(success ? AppIcons::kCheckCircle : AppIcons::kError));
  icon->setObjectName(QStringLiteral("snackbarIcon"));
  icon->setFont(AppIcons::font(30));
  QPalette palette = icon->palette();
  palette.setColor(QPalette::WindowText, success ? QColor(0x4C, 0xAF, 0x50) : AppColors::destructiveRed());
  icon->setPalette(palette);
  row->addWidget(icon);

  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  auto* titleLabel = new QLabel(title);
  titleLabel->setObjectName(QStringLiteral("snackbarTitle"));
  // Plain text shows a "<b>" in the title as typed, where QLabel would otherwise detect it as
  // markup.
  titleLabel->setTextFormat(Qt::PlainText);
  TextStyle titleStyle = fontStyle15Bold();
  // Black replaces the style's own colour because the box stays light in either theme: no channel
  // of its background falls below 127.
  titleStyle.color = Qt::black;
  titleStyle.applyTo(titleLabel);
  auto* messageLabel = new QLabel(message);
  messageLabel->setObjectName(QStringLiteral("snackbarMessage"));
  messageLabel->setTextFormat(Qt::PlainText);
  messageLabel->setWordWrap(true);
  TextStyle messageStyle = fontStyle15();
  messageStyle.color = Qt::black;
  messageStyle.applyTo(messageLabel);
  texts->addWidget(titleLabel);
  texts->addWidget(messageLabel);
  row->addLayout(texts, 1);

  auto* ok = new QPushButton(QStringLiteral("OK"));
  ok->setObjectName(QStringLiteral("snackbarOk"));
  ok->setFlat(true);
  fontStyleDefault().applyTo(ok);
  // The host is looked up at the click through the guard, so an "OK" pressed after the host has
  // gone does nothing.
  QPointer<AppHost> guard(&host);
  QObject::connect(ok, &QPushButton::clicked, box, [guard] {
    if (guard) closeCurrentSnackbarAction(*guard);
  });
  row->addWidget(ok);
  return box;
}

// The text under the title, scrolling when long; none when there is no text.
QScrollArea* scrolledText(const QString& text, int width, int maxHeight) {
  // `width` is used for measuring alone; nothing here fixes the area to it, so it should be close
  // to the width the dialog really gives the text.
  QLabel* label = dialogLabel(text, QStringLiteral("dialogText"));
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  // Lets the label follow the viewport's width, so that a long text wraps and scrolls downwards.
  scroll->setWidgetResizable(true);
  scroll->setWidget(label);
  // Together with the minimum below, for a limit of 360: a text 120 high gets at least 120, and
  // one 900 high gets exactly 360 and scrolls.
  scroll->setMaximumHeight(maxHeight);
  // An empty text has no height for a width (-1): the scroll then asks for none.
  scroll->setMinimumHeight(qBound(0, label->heightForWidth(width), maxHeight));
  // Tab stops at the text only when it scrolls, so that the arrows can move it; otherwise Tab goes
  // straight to the buttons.
  if (label->heightForWidth(width) <= maxHeight) scroll->setFocusPolicy(Qt::NoFocus);
  return scroll;
}
}  // namespace

QVariantMap SharedDialogs::questionLook(const QColor& cancelColor, QWidget* body) {
  QVariantMap look;
  look.insert(kCancelColor, cancelColor);
  // Stored as a QObject pointer, the type showQuestion asks the variant for before casting back to
  // a widget. A null body leaves the key out, and the title and text are drawn instead.
  if (body) look.insert(kBody, QVariant::fromValue(static_cast<QObject*>(body)));
  return look;
}

// `onAnswer` is passed on for questions; a message or a snackbar drops it, as neither reports an
// answer.
platform::DialogHandle SharedDialogs::show(const platform::Notice& notice,
                                           std::function<void(int)> onAnswer) {
  switch (notice.kind) {
    case platform::Notice::Kind::message:
      return showMessage(notice);
    case platform::Notice::Kind::question:
      // Any count other than one takes the layout with two buttons, which reads answers 0 and 1.
      return notice.answers.size() == 1 ? showSingleAnswer(notice, std::move(onAnswer))
                                        : showQuestion(notice, std::move(onAnswer));
    case platform::Notice::Kind::snackbar:
      showSnackbar(notice);
      return 0;
  }
  return 0;
}

platform::DialogHandle SharedDialogs::showMessage(const platform::Notice& notice) {
  platform::Router* router = m_host.router();
  // Checked before anything is built, so that no frame is left without a router to take it.
  if (!router) return 0;
  // A busy notice has no header whatever its tone.
  auto* frame = new DialogFrame(m_host, notice.busy ? DialogKind::noHeader : dialogKindOf(notice.tone));
  QLabel* titleLabel = dialogLabel(notice.title, QStringLiteral("dialogTitle"));
  fontStyle18bold().applyTo(titleLabel);
  frame->body()->addWidget(titleLabel);
  if (notice.busy) {
    frame->body()->addWidget(dialogLabel(notice.text, QStringLiteral("dialogText")));
    frame->body()->addSpacing(20);
    frame->body()->addWidget(new platform::CircularSpinner(32, AppColors::accent()), 0, Qt::AlignCenter);
  } else {
    QScrollArea* scroll = scrolledText(notice.text, 410, 360);
    // With Maximum the size hint becomes the ceiling, so a short text does not stretch to fill
    // spare height.
    scroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    frame->body()->addWidget(scroll);
  }
  return router->showDialog(frame, {notice.dismissible, notice.title});
}

platform::DialogHandle SharedDialogs::showQuestion(const platform::Notice& notice,
                                                   std::function<void(int)> onAnswer) {
  platform::Router* router = m_host.router();
  if (!router) return 0;
  auto* frame = new DialogFrame(m_host, dialogKindOf(notice.tone));
  // A missing key yields a null pointer and falls through to the title and text. A given body
  // joins the frame's layout and belongs to the frame from then on, so a look that holds one
  // serves a single dialog.
  if (auto* body = qobject_cast<QWidget*>(notice.look.value(kBody).value<QObject*>())) {
    frame->body()->addWidget(body);
  } else {
    QLabel* titleLabel = dialogLabel(notice.title, QStringLiteral("dialogTitle"));
    fontStyleDefaultBold().applyTo(titleLabel);
    frame->body()->addWidget(titleLabel);
    if (!notice.text.isEmpty()) {
      QScrollArea* scroll = scrolledText(notice.text, 400, 300);
      // Replaces the minimum set by scrolledText with one 4 larger, under the same limit: a text
      // 100 high gets 104, one 298 high gets 300.
      scroll->setMinimumHeight(qMin(300, scroll->widget()->heightForWidth(400) + 4));
      frame->body()->addWidget(scroll);
    }
  }
  const QColor cancel =
      notice.look.value(kCancelColor, QColor::fromRgba(AppColors::kDestructiveRed)).value<QColor>();
  auto* row = new QHBoxLayout;
  row->setSpacing(10);
  QPushButton* left = answerButton(notice.answers.value(0), cancel, QStringLiteral("dialogLeftButton"));
  QPushButton* right =
      answerButton(notice.answers.value(1), AppColors::accent(), QStringLiteral("dialogRightButton"));
  // The right button is the one Enter presses: the confirming answer, or the safe "No" of a delete.
  right->setDefault(true);
  row->addWidget(left, 1);
  row->addWidget(right, 1);
  frame->body()->addLayout(row);

  const platform::DialogHandle handle = router->showDialog(frame, {notice.dismissible, notice.title});
  QPointer<platform::Router> guard(router);
  // Copied out because `notice` is a reference that may be gone by the time of the click.
  const bool closes = notice.closesOnAnswer;
  // The dialog is closed before the answer is reported, so a handler that opens another dialog
  // does not open it over this one. If the router has gone, the answer is still reported. When the
  // notice does not close on an answer, the dialog stays and a further click reports again.
  auto answer = [guard, handle, closes, onAnswer](int index) {
    if (guard && closes) guard->closeDialog(handle);
    if (onAnswer) onAnswer(index);
  };
  // The index reported is the answer's position in `notice.answers`: 0 for the left button, 1 for
  // the right.
  QObject::connect(left, &QPushButton::clicked, frame, [answer] { answer(0); });
  QObject::connect(right, &QPushButton::clicked, frame, [answer] { answer(1); });
  return handle;
}

platform::DialogHandle SharedDialogs::showSingleAnswer(const platform::Notice& notice,
                                                       std::function<void(int)> onAnswer) {
  platform::Router* router = m_host.router();
  if (!router) return 0;
  auto* frame = new DialogFrame(m_host, dialogKindOf(notice.tone));
  QLabel* title = dialogLabel(notice.title, QStringLiteral("dialogTitle"));
  fontStyle18bold().applyTo(title);
  QLabel* text = dialogLabel(notice.text, QStringLiteral("dialogText"));
  auto* button = new QPushButton(notice.answers.value(0));
  // The look may name the button; without "buttonName" it is "dialogAnswerButton".
  button->setObjectName(
      notice.look.value(QStringLiteral("buttonName"), QStringLiteral("dialogAnswerButton")).toString());
  fontStyleDefault().applyTo(button);
  button->setDefault(true);
  button->setStyleSheet(
      QStringLiteral("QPushButton { background: %1; border: none; border-radius: 10px; padding: 8px 16px; }")
          .arg(AppColors::accent().name(QColor::HexArgb)));
  frame->body()->addWidget(title);
  frame->body()->addWidget(text);
  frame->body()->addWidget(button, 0, Qt::AlignCenter);
  const platform::DialogHandle handle = router->showDialog(frame, {notice.dismissible, notice.title});
  QPointer<platform::Router> guard(router);
  const bool closes = notice.closesOnAnswer;
  // Same order as in showQuestion, close and then report; the index is 0, there being one answer.
  QObject::connect(button, &QPushButton::clicked, button, [guard, handle, closes, onAnswer] {
    if (guard && closes) guard->closeDialog(handle);
    if (onAnswer) onAnswer(0);
  });
  return handle;
}

void SharedDialogs::showSnackbar(const platform::Notice& notice) {
  platform::Router* router = m_host.router();
  // Without a router or its snackbar host the notice is dropped silently: show() returns 0 for a
  // snackbar either way.
  if (!router || !router->snackbars()) return;
  platform::SnackbarRequest request;
  request.title = notice.title;
  request.message = notice.text;
  request.durationMs = notice.look.value(QStringLiteral("durationMs"), 3000).toInt();
  // Any value but "bottom", a missing one included, puts the snackbar at the top.
  request.position = notice.look.value(QStringLiteral("edge")).toString() == QLatin1String("bottom")
                         ? Qt::BottomEdge
                         : Qt::TopEdge;
  request.margin = 10;
  if (!notice.look.value(QStringLiteral("plain")).toBool()) {
    // The builder takes copies of the texts, since it may run after `notice` is gone, and a
    // pointer to the host rather than `this`, so it depends on the host's lifetime and not on the
    // presenter's.
    AppHost* host = &m_host;
    const QString title = notice.title;
    const QString message = notice.text;
    const bool success = notice.success;
    request.build = [host, title, message, success](platform::SnackbarHost&) {
      return buildSnackbar(*host, title, message, success);
    };
  }
  router->snackbars()->show(std::move(request));
}
