/*
 * Builds the sign-up form and wires it to its controller. The email and the two passwords are
 * written to the controller's text fields and validated under its one form key, and the button
 * runs the controller's sign-up task. Enter leads from field to field and finally clicks that
 * button. Since a field's callback is made before the widgets it leads to, the callbacks share
 * small holders that are filled in later. The controller's update signal brings both password
 * fields and their eye buttons in line with its flag.
 */
#include "view/auth/newsignup.h"

#include "app_host.h"
#include "control/auth/signupcon.h"
#include "model/auth/validauth.h"
#include "model/design/app_icons.h"
#include "model/design/buttondownload.h"
#include "model/design/buttons.h"
#include "model/design/customtextformfield.h"
#include "model/design/icon_button.h"
#include "model/design/list_rows.h"
#include "model/function/page_actions.h"
#include "model/theme/app_colors.h"
#include "model/theme/apptextstyle.h"
#include "view/auth/signin.h"
#include "view/page_controller.h"

#include "platform/state/router.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// A task that is finished as soon as it runs, for a press of the button after the controller has
// gone.
QCoro::Task<> nothing() { co_return; }
}  // namespace

QWidget* NewSignUp::build(AppHost& host, platform::PageContext& context) {
  return new NewSignUp(host, context);
}

NewSignUp::NewSignUp(AppHost& host, platform::PageContext& context) : QWidget(context.pageParent) {
  setObjectName(QStringLiteral("signUpPage"));
  setAutoFillBackground(true);
  m_controller = pageController<SignUpCon>(host, context);
  AppHost* hostPtr = &host;
  context.setBackHandler([hostPtr](bool didPop) { popToExitConfirm(*hostPtr, didPop); });
  QPointer<SignUpCon> controller = m_controller;

  auto* form = new QWidget;
  auto* column = new QVBoxLayout(form);
  column->setContentsMargins(0, 0, 0, 20);
  column->setSpacing(0);
  column->addWidget(
      signHeader(QStringLiteral("Welcome To The"), QStringLiteral("Effortless Reporting System")));
  column->addWidget(signTitle(QStringLiteral("Sign Up"), QStringLiteral("signUpTitle")));

  // Enter goes on from field to field; Enter in the confirmation signs up.
  auto next = std::make_shared<QList<QPointer<QWidget>>>();
  // Makes the Enter action that focuses entry `index` of the list. The list is still empty when
  // the email field is made, so it is read on Enter, not now. Entry 0 is the password and entry 1
  // the confirmation, in the order passwordField appends them. The pointers are guarded: an index
  // out of range or a deleted field leaves the focus where it is.
  const auto focusNext = [next](int index) {
    return [next, index] {
      if (index < next->size() && next->at(index)) next->at(index)->setFocus(Qt::TabFocusReason);
    };
  };
  // Empty until the button is made further down. The confirmation's Enter action shares this
  // holder, and so finds the button although it was made first.
  auto signUpButton = std::make_shared<QPointer<platform::AsyncButton>>();

  column->addWidget(CustomTextLabel(QStringLiteral("E-mail")));
  column->addWidget(new CustomTextFormField(
      &m_controller->email,
      {.hint = QStringLiteral("Enter the email address."),
       .keyboard = KeyboardKind::emailAddress,
       .prefixIcon = AppIcons::kMail,
       .validator = [](const QString& v) { return validInput(v, 2, 50, QStringLiteral("email")); },
       .onDone = focusNext(0),
       .maxLines = 1,
       .form = &m_controller->formKey,
       .objectName = QStringLiteral("emailField")}));

  // Makes a password field with its eye button and records both. Its calls must keep the order of
  // the fields on the page, because the place in `next` is the index that focusNext uses: a field
  // added between the two would move the confirmation from 1 to 2.
  const auto passwordField = [&](TextController* text, const QString& hint, auto validator, auto onDone,
                                 const QString& name, const QString& eyeName) {
    QToolButton* eye = iconButton(AppIcons::kVisibility, 22, AppColors::accent(), eyeName);
    connect(eye, &QToolButton::clicked, this, [controller] {
      if (controller) controller->showPass();
    });
    m_eyes << eye;
    auto* field = new CustomTextFormField(text, {.hint = hint,
                                                 .hideText = true,
                                                 .suffix = eye,
                                                 .prefixIcon = AppIcons::kLock,
                                                 .validator = validator,
                                                 .onDone = onDone,
                                                 .maxLines = 1,
                                                 .form = &m_controller->formKey,
                                                 .objectName = name});
    // Null if the editor is not a QLineEdit. The null is still stored, which keeps the indices
    // right, and the users of both lists test for it.
    auto* editor = qobject_cast<QLineEdit*>(field->editor());
    m_passwords << editor;
    next->append(editor);
    return field;
  };
  column->addWidget(CustomTextLabel(QStringLiteral("Password")));
  column->addWidget(passwordField(&m_controller->password, QStringLiteral("Enter the desired password."),
                                  passwordValidator, focusNext(1), QStringLiteral("passwordField"),
                                  QStringLiteral("showPasswordButton")));
  column->addWidget(CustomTextLabel(QStringLiteral("Confirm Password")));
  const auto confirmRule = [controller](const QString& value) -> std::optional<QString> {
    // Length is tested before equality: "abc12", with 5 characters, gets this message even if the
    // password above is the same.
    if (value.size() < 6) return QStringLiteral("The value can't be less than 6");
    // Compared with the password as it is at the time of validation, so a later edit of the first
    // field counts.
    if (controller && value != controller->password.text())
      return QStringLiteral("The password is not match");
    return std::nullopt;
  };
  // Clicks the button instead of calling the controller, so Enter and the mouse take the same
  // path.
  const auto signUpOnEnter = [signUpButton] {
    if (*signUpButton) (*signUpButton)->click();
  };
  column->addWidget(passwordField(&m_controller->conpassword, QStringLiteral("Enter the password again."),
                                  confirmRule, signUpOnEnter, QStringLiteral("confirmPasswordField"),
                                  QStringLiteral("showConfirmPasswordButton")));
  // Either eye asks the controller to change its flag; the fields change here, when the controller
  // reports an update. The signal is not specific to the flag, so showHidden must be harmless to
  // repeat.
  connect(m_controller, &platform::Controller::updated, this, [this] { showHidden(); });

  auto* signUp = new ButtonDownload(
      host,
      [controller]() -> QCoro::Task<> {
        // The lambda has to return a task in any case, hence the empty one.
        if (!controller) return nothing();
        return controller->signUpFunction();
      },
      AppColors::accent(), QStringLiteral("Sign Up"));
  signUp->button()->setObjectName(QStringLiteral("signUpButton"));
  *signUpButton = signUp->button();
  column->addWidget(signUp);

  QPushButton* toSignIn =
      TextLinkButton(QStringLiteral("You have an account? Click here"), QStringLiteral("toSignInButton"));
  connect(toSignIn, &QPushButton::clicked, this, [hostPtr] { goToSignIn(*hostPtr); });
  column->addWidget(toSignIn, 0, Qt::AlignCenter);
  column->addStretch();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(signScroll(form, QStringLiteral("signUpScroll")));
}

// Applies the controller's one flag to both fields and both eyes, so the passwords are shown or
// hidden together. It sets the whole state instead of flipping it, and a repeated call changes
// nothing.
void NewSignUp::showHidden() {
  if (!m_controller) return;
  const bool hidden = m_controller->hidePassword;
  for (const QPointer<QLineEdit>& editor : m_passwords)
    if (editor) editor->setEchoMode(hidden ? QLineEdit::Password : QLineEdit::Normal);
  // The glyph follows the same flag: kVisibility while the text is hidden, kVisibilityOff while it
  // is shown.
  for (QToolButton* eye : m_eyes)
    eye->setText(AppIcons::glyph(hidden ? AppIcons::kVisibility : AppIcons::kVisibilityOff));
}
