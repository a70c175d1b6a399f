/*
 * Builds the page where the user types the code received by e-mail and keeps it in step with its
 * controller. The constructor lays out the picture and the texts once and leaves two sections, one
 * for the code area and one for the resend row. An `updated` signal from the controller runs both
 * rebuild methods, which read its flags and adjust the widgets in place or replace them. Input
 * travels the other way, as tasks spawned on the controller, so the view keeps no record of its
 * own of how a check went.
 */
#include "view/auth/otpview.h"

#include "app_host.h"
#include "control/auth/otpcon.h"
#include "model/design/buttons.h"
#include "model/design/list_rows.h"
#include "model/design/responsive.h"
#include "model/design/waiting.h"
#include "model/function/page_actions.h"
#include "model/theme/app_colors.h"
#include "model/theme/apptextstyle.h"
#include "model/theme/apptheme.h"
#include "view/auth/auth_picture.h"
#include "view/page_controller.h"

#include "platform/tasks/spawn.h"
#include "platform/widgets/code_field.h"
#include "platform/widgets/section.h"
#include "platform/widgets/spinner.h"
#include "platform/widgets/widget_care.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// What the code area shows. The number is also part of the key given to the section, so the values
// must stay distinct.
enum CodeState { entering, checking, verified };

// Word wrap lets the long sentences run over several lines instead of forcing the page to their
// width.
QLabel* centredText(const QString& text, const QString& objectName, const TextStyle& style) {
  QLabel* label = plainLabel(text, objectName);
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  style.applyTo(label);
  return label;
}

// The style is taken by value, so the caller's own keeps its colour.
TextStyle red(TextStyle style) {
  style.color = AppColors::destructiveRed();
  return style;
}
}  // namespace

QWidget* OTPView::build(AppHost& host, platform::PageContext& context) { return new OTPView(host, context); }

OTPView::OTPView(AppHost& host, platform::PageContext& context) : QWidget(context.pageParent), m_host(host) {
  setObjectName(QStringLiteral("otpPage"));
  setAutoFillBackground(true);
  // The rest of the constructor copes with a null controller: the e-mail becomes an empty string,
  // no signal is connected, and both rebuilds return at once, leaving the sections unfilled.
  m_controller = pageController<OTPCon>(host, context);

  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(20, 20, 20, 20);
  column->setSpacing(12);
  // Together with the equal stretch at the end, this centres the content vertically when the page
  // is taller than it.
  column->addStretch(1);
  column->addWidget(
      authPicture(QStringLiteral(":/assets/img/otp_image.png"), 180, QStringLiteral("otpPicture")));
  TextStyle title = fontStyle18bold();
  title.font.setPixelSize(28);
  title.color = AppColors::accent();
  column->addWidget(centredText(QStringLiteral("OTP Verification"), QStringLiteral("otpTitle"), title));
  // Read once: a later change of the controller's e-mail does not reach this message.
  const QString email = m_controller ? m_controller->email : QString();
  column->addWidget(
      centredText(QStringLiteral("Enter the One-Time Password (OTP) sent to your email address ") + email +
                      QStringLiteral("."),
                  QStringLiteral("otpMessage"), fontStyle15()));
  column->addWidget(centredText(QStringLiteral("Please note: The email may take a few minutes to arrive."),
                                QStringLiteral("otpNote"), red(fontStyleDefault())));
  column->addSpacing(8);
  m_code = new platform::Section;
  m_code->setObjectName(QStringLiteral("otpCode"));
  column->addWidget(m_code);
  m_resend = new platform::Section;
  column->addWidget(m_resend);
  column->addStretch(1);
  // Both sections must exist by now, because the rebuilds use them unchecked. This first run fills
  // them; the signal only brings later changes.
  rebuildCode();
  rebuildResend();
  if (m_controller)
    connect(m_controller, &platform::Controller::updated, this, [this] {
      rebuildCode();
      rebuildResend();
    });

  auto* scroll = new QScrollArea;
  scroll->setObjectName(QStringLiteral("otpScroll"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setFocusPolicy(Qt::NoFocus);
  scroll->setWidgetResizable(true);
  scroll->setWidget(new ResponsiveDesign(content));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll);
}

// Shows the code area for the controller's current flags. A running check wins over an earlier
// success: with isVerifying and isVerified both true the state is `checking`.
void OTPView::rebuildCode() {
  OTPCon* c = m_controller;
  if (!c) return;
  const CodeState state = c->isVerifying ? checking : (c->isVerified ? verified : entering);
  // The key carries what the content is drawn from. A refused code turns {0, ""} into {0,
  // message}, which differs although the state is `entering` both times.
  const QVariantList key{int(state), c->otpError};
  m_code->rebuild(key, [this, c, state](QWidget* shown) -> QWidget* {
    if (state == verified) return buildVerified();
    // Entering and checking share one content: the boxes keep what was typed.
    const bool reused = shown && shown->findChild<platform::CodeField*>();
    // A new box is built the first time, when nothing is shown, and after the verified panel,
    // which holds no code field.
    QWidget* box = reused ? shown : buildEntering();
    auto* field = box->findChild<platform::CodeField*>();
    // The lookups here depend on the object names set in buildEntering(). Their results are used
    // unchecked, so a name changed there must be changed here too.
    auto* error = box->findChild<QLabel*>(QStringLiteral("otpError"));
    field->setVisible(state == entering);
    error->setText(c->otpError);
    // An empty or outdated message is hidden and not just blank, so that it takes no room in the
    // column.
    error->setVisible(state == entering && !c->otpError.isEmpty());
    box->findChild<QWidget*>(QStringLiteral("otpChecking"))->setVisible(state == checking);
    // Back from a check, the keyboard goes on where the code is corrected.
    if (state == entering) field->focusFirstEmpty();
    return box;
  });
}

// Creates the field, the message and the waiting indicator together. Which of them is visible is
// left to rebuildCode(), so this box should not be shown without passing through it.
QWidget* OTPView::buildEntering() {
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  // The colours are chosen when the box is built, and the box is then reused between checks.
  platform::CodeField::Options options;
  // A thin outline and characters that show on the page's colour in either mode.
  options.outline = isDarkModeInForce() ? QColor(Qt::white) : QColor(Qt::black);
  options.text = options.outline;
  auto* field = new platform::CodeField(options);
  // The callback holds a weak pointer, so a code completed after the controller is gone does
  // nothing.
  QPointer<OTPCon> controller(m_controller);
  // The task is not awaited here: its outcome reaches the page through the controller's flags at
  // the next update.
  connect(field, &platform::CodeField::completed, this, [controller](const QString& code) {
    if (controller) platform::spawn("checking the e-mail code", controller->verifyOTP(code));
  });
  column->addWidget(field);
  column->addWidget(centredText(QString(), QStringLiteral("otpError"), red(fontStyleDefault())));
  auto* checking = new WaitingIndicator;
  checking->setObjectName(QStringLiteral("otpChecking"));
  column->addWidget(checking);
  return box;
}

// Takes the place of the whole entering box, typed characters included.
QWidget* OTPView::buildVerified() {
  auto* box = new QWidget;
  box->setObjectName(QStringLiteral("otpVerified"));
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  column->addWidget(authPicture(QStringLiteral(":/assets/img/done.png"), 120, QStringLiteral("otpDone")));
  column->addWidget(centredText(QStringLiteral("The email has been verified"),
                                QStringLiteral("otpVerifiedText"), fontStyle18bold()));
  // The callback refers to the host weakly and does not capture the view.
  QPointer<AppHost> host(&m_host);
  QPushButton* signIn = CustomActionButton(
      [host] {
        if (host) goToSignIn(*host);
      },
      QStringLiteral("Sign In"), AppColors::accent());
  signIn->setObjectName(QStringLiteral("otpSignInButton"));
  column->addWidget(signIn, 0, Qt::AlignHCenter);
  // The code field that had the keyboard is gone with the old content, so the focus goes to the
  // sign-in button.
  platform::focusWhenShown(signIn);
  return box;
}

void OTPView::rebuildResend() {
  OTPCon* c = m_controller;
  if (!c) return;
  // Three distinct keys: false when idle, true while a request runs, and an invalid variant once
  // verified.
  const QVariant key = c->isVerified ? QVariant() : QVariant(c->isResending);
  m_resend->rebuild(key, [this, c](QWidget* shown) -> QWidget* {
    if (c->isVerified) return nullptr;
    // One button throughout, so that it keeps the focus while a request runs.
    QWidget* row = shown ? shown : buildResend();
    auto* button = row->findChild<QPushButton*>(QStringLiteral("resendButton"));
    // The caption gives way to the spinner, which sits in the middle of the same button.
    button->setText(c->isResending ? QString() : QStringLiteral("Resend"));
    button->findChild<QWidget*>(QStringLiteral("resendSpinner"))->setVisible(c->isResending);
    return row;
  });
}

QWidget* OTPView::buildResend() {
  auto* row = new QWidget;
  row->setObjectName(QStringLiteral("resendRow"));
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(4);
  line->addStretch(1);
  line->addWidget(plainLabel(QStringLiteral("Didn't receive the code?"), QStringLiteral("resendQuestion")));
  QPushButton* button = TextLinkButton(QStringLiteral("Resend"), QStringLiteral("resendButton"));
  TextStyle accent = fontStyle15Bold();
  accent.color = AppColors::accent();
  accent.applyTo(button);
  // Fixes the width while the caption is still "Resend" and already in its bold style. Measured
  // before the style, or after rebuildResend() clears the caption, it would be wrong and the row
  // would shift when the spinner appears.
  button->setMinimumWidth(button->sizeHint().width());
  // A layout on the button itself makes the spinner its child, which is why rebuildResend()
  // searches from the button.
  auto* spinnerBox = new QHBoxLayout(button);
  spinnerBox->setContentsMargins(0, 0, 0, 0);
  auto* spinner = new platform::CircularSpinner(16, AppColors::accent());
  spinner->setObjectName(QStringLiteral("resendSpinner"));
  spinnerBox->addWidget(spinner, 0, Qt::AlignCenter);
  QPointer<OTPCon> controller(m_controller);
  connect(button, &QPushButton::clicked, this, [controller] {
    if (controller) platform::spawn("asking for a new e-mail code", controller->resendOTP());
  });
  line->addWidget(button);
  line->addStretch(1);
  return row;
}
