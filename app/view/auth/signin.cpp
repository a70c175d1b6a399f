/*
 * Builds the sign-in page, along with the header, title and scroll area, which are free functions
 * so that another page can use them too. The header is a painted panel whose height is worked out
 * from its own content. On the page, the two fields are bound to the controller's texts and form
 * key, and Enter leads from the e-mail to the password and on to the sign-in button. The
 * controller's `updated` signal serves only to switch the password between hidden and readable.
 */
#include "view/auth/signin.h"

#include "app_host.h"
#include "control/auth/signincon.h"
#include "model/auth/validauth.h"
#include "model/design/app_icons.h"
#include "model/design/buttondownload.h"
#include "model/design/buttons.h"
#include "model/design/custom_clip_path.h"
#include "model/design/customtextformfield.h"
#include "model/design/icon_button.h"
#include "model/design/list_rows.h"
#include "model/design/responsive.h"
#include "model/design/shown_picture.h"
#include "model/function/page_actions.h"
#include "model/theme/app_colors.h"
#include "model/theme/apptextstyle.h"
#include "view/page_controller.h"

#include "platform/state/router.h"
#include "platform/tasks/spawn.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtMath>

namespace {
// The accent panel, its lower edge cut by the wave.
class WavePanel : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  // The path is made from the current size at each paint, so the wave follows a resize. What lies
  // below the wave is not painted here, which lets the page's colour show.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(CustomClipPath(size()), AppColors::accent());
  }
};

constexpr qreal kTextShare = 0.6;  // of the header's height, above the wave
}  // namespace

// signHeader() takes the first entry without a check, so the list must not be empty.
QList<ShownPicture> signInPictures() { return {{QStringLiteral(":/assets/img/l2.png"), 80}}; }

// Works in two passes: the labels are laid out and measured first, then the panel is made high
// enough for them to end above the wave. `first` stands over the logo, `second` under it.
QWidget* signHeader(const QString& first, const QString& second) {
  auto* panel = new WavePanel;
  panel->setObjectName(QStringLiteral("signHeader"));
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(20, 24, 20, 0);
  column->setSpacing(6);
  QLabel* top = plainLabel(first, QStringLiteral("signHeaderTop"));
  top->setAlignment(Qt::AlignCenter);
  top->setFont(headerFont(24));
  auto* logo = new QLabel;
  logo->setAlignment(Qt::AlignCenter);
  // Decoded and scaled once (while the splash shows), for every return to the sign-in pages.
  const ShownPicture shown = signInPictures().constFirst();
  const QPixmap picture = shownPicture(shown.source, shown.height);
  // Without a picture the label stays empty, and the height measured below simply comes out
  // smaller.
  if (!picture.isNull()) logo->setPixmap(picture);
  QLabel* bottom = plainLabel(second, QStringLiteral("signHeaderBottom"));
  bottom->setAlignment(Qt::AlignCenter);
  bottom->setFont(headerFont(20));
  // The texts stand on the accent and not on the page, so they are black whatever the page's text
  // colour. Only this one role of each palette is changed.
  for (QLabel* label : {top, bottom}) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
  }
  column->addWidget(top);
  column->addWidget(logo);
  column->addWidget(bottom);
  // The wave's crest lies at 0.625 of the panel's height: the texts end above 0.6 of it, on the
  // accent, whatever the page's colour below the wave.
  const int content = column->sizeHint().height();
  // `content` includes the top margin of 24 and a bottom margin still at 0, so it has to be
  // measured before the margins change. A content of 150 needs 250 and gets the minimum of 280;
  // one of 200 needs 333.3, rounded up to 334 so that the share is not exceeded.
  const int height = qMax(280, qCeil(content / kTextShare));
  // The rest of the height becomes the bottom margin, which keeps the labels off the wave: 280 -
  // 150 = 130, or 334 - 200 = 134.
  column->setContentsMargins(20, 24, 20, height - content);
  panel->setMinimumHeight(height);
  return panel;
}

QLabel* signTitle(const QString& text, const QString& objectName) {
  QLabel* title = plainLabel(text, objectName);
  title->setAlignment(Qt::AlignCenter);
  title->setFont(headerFont(30));
  return title;
}

QScrollArea* signScroll(QWidget* form, const QString& objectName) {
  auto* scroll = new QScrollArea;
  scroll->setObjectName(objectName);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setFocusPolicy(Qt::NoFocus);  // Tab goes to the page's controls, which it scrolls into view
  // Lets the form follow the width of the viewport instead of staying at its own size hint.
  scroll->setWidgetResizable(true);
  // The scroll area takes ownership of the wrapper it is given.
  scroll->setWidget(new ResponsiveDesign(form));
  return scroll;
}

QWidget* SignIn::build(AppHost& host, platform::PageContext& context) { return new SignIn(host, context); }

SignIn::SignIn(AppHost& host, platform::PageContext& context) : QWidget(context.pageParent) {
  setObjectName(QStringLiteral("signInPage"));
  setAutoFillBackground(true);
  m_controller = pageController<SignInCon>(host, context);
  // Captured as a plain pointer by the back handler and the link buttons, so the host must outlive
  // them.
  AppHost* hostPtr = &host;
  context.setBackHandler([hostPtr](bool didPop) { popToExitConfirm(*hostPtr, didPop); });

  // The form sits in its scroll area on the page before it is filled: each control is then moved
  // into the page once, not again with every container around it (every move of a control with
  // a style sheet of its own polishes it again).
  auto* form = new QWidget;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(signScroll(form, QStringLiteral("signInScroll")));
  auto* column = new QVBoxLayout(form);
  column->setContentsMargins(0, 0, 0, 20);
  column->setSpacing(0);
  column->addWidget(
      signHeader(QStringLiteral("Welcome To The"), QStringLiteral("Effortless Reporting System")));
  column->addWidget(signTitle(QStringLiteral("Login"), QStringLiteral("signInTitle")));

  // Enter in the e-mail field goes on to the password; Enter in the password signs in.
  auto passwordEditor = std::make_shared<QPointer<QLineEdit>>();
  // Both cells are filled further down, when the controls exist; the fields' callbacks are made
  // earlier and can only share the cells. If a control has been destroyed, its QPointer is null
  // and Enter does nothing.
  auto signInButton = std::make_shared<QPointer<platform::AsyncButton>>();
  column->addWidget(CustomTextLabel(QStringLiteral("E-mail")));
  column->addWidget(new CustomTextFormField(
      &m_controller->email,
      {.hint = QStringLiteral("Enter the email address."),
       .keyboard = KeyboardKind::emailAddress,
       .prefixIcon = AppIcons::kMail,
       .validator = [](const QString& v) { return validInput(v, 2, 50, QStringLiteral("email")); },
       .onDone =
           [passwordEditor] {
             // With the Tab reason a line edit selects its text, so typing replaces a password
             // entered before.
             if (*passwordEditor) (*passwordEditor)->setFocus(Qt::TabFocusReason);
           },
       .maxLines = 1,
       .form = &m_controller->formKey,
       .objectName = QStringLiteral("emailField")}));

  column->addWidget(CustomTextLabel(QStringLiteral("Password")));
  // The first glyph matches the field's hideText; from then on the `updated` handler changes both
  // together.
  QToolButton* eye =
      iconButton(AppIcons::kVisibility, 22, AppColors::accent(), QStringLiteral("showPasswordButton"));
  auto* passwordField =
      new CustomTextFormField(&m_controller->password, {.hint = QStringLiteral("Enter your password."),
                                                        .hideText = true,
                                                        .suffix = eye,
                                                        .prefixIcon = AppIcons::kLock,
                                                        .validator = passwordValidator,
                                                        .onDone =
                                                            [signInButton] {
                                                              if (*signInButton) (*signInButton)->click();
                                                            },
                                                        .maxLines = 1,
                                                        .form = &m_controller->formKey,
                                                        .objectName = QStringLiteral("passwordField")});
  // The cast gives null if the editor is not a QLineEdit. Enter in the e-mail field then goes
  // nowhere and the handler below returns early.
  m_password = qobject_cast<QLineEdit*>(passwordField->editor());
  *passwordEditor = m_password;
  column->addWidget(passwordField);
  QPointer<SignInCon> controller = m_controller;
  // The click only tells the controller. The field and the eye change when its `updated` signal
  // arrives.
  connect(eye, &QToolButton::clicked, this, [controller] {
    if (controller) controller->showPass();
  });
  // The echo mode and the glyph are both derived from hidePassword, so they cannot disagree. With
  // `this` as context, the connection ends with the page.
  connect(m_controller, &platform::Controller::updated, this, [this, eye] {
    if (!m_controller || !m_password) return;
    m_password->setEchoMode(m_controller->hidePassword ? QLineEdit::Password : QLineEdit::Normal);
    eye->setText(
        AppIcons::glyph(m_controller->hidePassword ? AppIcons::kVisibility : AppIcons::kVisibilityOff));
  });

  QPushButton* forgot =
      TextLinkButton(QStringLiteral("Forget password?"), QStringLiteral("forgetPasswordButton"));
  // The reminder opens on top of this page, which is still there when it closes.
  connect(forgot, &QPushButton::clicked, this, [hostPtr] {
    if (hostPtr->router())
      platform::spawn("opening the password reminder",
                      hostPtr->router()->toNamed(QStringLiteral("/SendPasswordView")));
  });
  column->addWidget(forgot, 0, Qt::AlignRight);

  auto* signIn = new ButtonDownload(
      host,
      [controller]() -> QCoro::Task<> {
        // The callback must return a task even without a controller. The inner lambda captures
        // nothing, so its coroutine does not depend on the lambda object, which is gone once the
        // statement ends.
        if (!controller) return []() -> QCoro::Task<> { co_return; }();
        return controller->signIn();
      },
      AppColors::accent(), QStringLiteral("Sign in"));
  signIn->button()->setObjectName(QStringLiteral("signInButton"));
  *signInButton = signIn->button();
  column->addWidget(signIn);

  QPushButton* signUp =
      TextLinkButton(QStringLiteral("Don't have an account? Click here"), QStringLiteral("signUpButton"));
  // Unlike the reminder, sign-up is not opened on top of this page: it has its own button back to
  // sign-in, and its back gesture asks before leaving the application.
  connect(signUp, &QPushButton::clicked, this, [hostPtr] {
    if (hostPtr->router()) hostPtr->router()->offAllNamed(QStringLiteral("/NewSignUp"));
  });
  column->addWidget(signUp, 0, Qt::AlignCenter);
  // Takes the spare height, so the controls stay together under the header.
  column->addStretch();
}
