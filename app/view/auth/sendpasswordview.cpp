/*
 * Builds the page that takes an e-mail address and has the controller send the password to it. The
 * field is bound to the controller's own text and form key, so the send action needs no arguments.
 * Enter in the field clicks the send button, which runs the controller's task. When the controller
 * reports an update, the section under the button is rebuilt to show or drop the advice and the
 * way back to sign-in.
 */
#include "view/auth/sendpasswordview.h"

#include "app_host.h"
#include "control/auth/sendpasswordcon.h"
#include "model/auth/validauth.h"
#include "model/design/app_icons.h"
#include "model/design/buttondownload.h"
#include "model/design/buttons.h"
#include "model/design/card.h"
#include "model/design/customtextformfield.h"
#include "model/design/list_rows.h"
#include "model/design/myappbar.h"
#include "model/design/page_scaffold.h"
#include "model/design/responsive.h"
#include "model/function/page_actions.h"
#include "model/theme/app_colors.h"
#include "model/theme/apptextstyle.h"
#include "view/auth/auth_picture.h"
#include "view/page_controller.h"

#include "platform/widgets/async_button.h"
#include "platform/widgets/section.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// A task that is already done, for a button whose controller is gone. With the co_return kept
// here, the button's lambda stays an ordinary function that returns a task, not a coroutine that
// depends on its own captures.
QCoro::Task<> nothing() { co_return; }
}  // namespace

QWidget* SendPasswordView::build(AppHost& host, platform::PageContext& context) {
  return new SendPasswordView(host, context);
}

SendPasswordView::SendPasswordView(AppHost& host, platform::PageContext& context)
    : QWidget(context.pageParent), m_host(host) {
  setObjectName(QStringLiteral("sendPasswordPage"));
  // The page needs a controller: the field below is given pointers to its members, and its signal
  // is connected without a check.
  m_controller = pageController<SendPasswordCon>(host, context);
  QPointer<SendPasswordCon> controller = m_controller;

  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(10, 16, 10, 16);
  column->setSpacing(12);
  column->addWidget(
      authPicture(QStringLiteral(":/assets/img/Forgot_password.png"), 180, QStringLiteral("forgotPicture")));

  auto* card = new Card;
  card->setObjectName(QStringLiteral("sendPasswordCard"));
  auto* inner = new QVBoxLayout(card);
  inner->setContentsMargins(10, 10, 10, 20);
  inner->setSpacing(8);
  // The field is created before the button, so its Enter callback captures this shared cell, which
  // is filled once the button exists. The QPointer inside makes Enter do nothing if the button has
  // been destroyed.
  auto sendButton = std::make_shared<QPointer<platform::AsyncButton>>();
  inner->addWidget(CustomTextLabel(QStringLiteral("E-mail")));
  inner->addWidget(new CustomTextFormField(
      &m_controller->email,
      {.hint = QStringLiteral("Enter your email"),
       .keyboard = KeyboardKind::emailAddress,
       .prefixIcon = AppIcons::kMail,
       .validator = [](const QString& v) { return validInput(v, 2, 50, QStringLiteral("email")); },
       .onDone =
           [sendButton] {
             if (*sendButton) (*sendButton)->click();
           },
       .maxLines = 1,
       .form = &m_controller->formKey,
       .objectName = QStringLiteral("emailField")}));
  auto* send = new ButtonDownload(
      host,
      [controller]() -> QCoro::Task<> {
        if (!controller) return nothing();
        return controller->sendPassword();
      },
      AppColors::accent(), QStringLiteral("Send Password"));
  // The name belongs to the inner button that is clicked, not to the ButtonDownload around it.
  send->button()->setObjectName(QStringLiteral("sendPasswordButton"));
  *sendButton = send->button();
  inner->addWidget(send);
  m_sent = new platform::Section;
  inner->addWidget(m_sent);
  column->addWidget(card);
  // Takes up the spare height, so the picture and card stay at the top.
  column->addStretch(1);
  // Brings the section in line with isSent at opening; the connection after it covers later
  // changes.
  rebuildSent();
  connect(m_controller, &platform::Controller::updated, this, [this] { rebuildSent(); });

  MyAppBar::Options bar;
  bar.homeButton = false;
  auto* scaffold =
      new PageScaffold({.appBar = new MyAppBar(host, QStringLiteral("Forget Password"), true, bar),
                        .body = new ResponsiveDesign(body)});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scaffold);
}

// isSent is the only input, so it serves as the key. Going back to false returns no widget and so
// withdraws the panel. Nothing in the panel is worth reusing, hence the ignored parameter.
void SendPasswordView::rebuildSent() {
  SendPasswordCon* c = m_controller;
  if (!c) return;
  m_sent->rebuild(c->isSent, [this, c](QWidget*) -> QWidget* {
    if (!c->isSent) return nullptr;
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("sentPanel"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(10, 10, 10, 0);
    column->setSpacing(12);
    QLabel* text = plainLabel(
        QStringLiteral(
            "The password will be sent to your email.\nIt may take between one minute and one hour "
            "to arrive.\nIf you haven't received the email within an hour, please try again.\n"
            "Thank you for your patience."),
        QStringLiteral("sentText"));
    // The text has its own line breaks; wrapping adds more where the card is narrower than a line.
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    fontStyleDefaultBold().applyTo(text);
    column->addWidget(text);
    // Held weakly, as the click comes long after this method has returned.
    QPointer<AppHost> host(&m_host);
    QWidget* signIn = CustomElevatedButton(
        [host] {
          if (host) goToSignIn(*host);
        },
        QStringLiteral("Sign In"));
    // The name goes on the button itself, not on the frame around it.
    signIn->findChild<QPushButton*>()->setObjectName(QStringLiteral("sentSignInButton"));
    column->addWidget(signIn, 0, Qt::AlignHCenter);
    return panel;
  });
}
