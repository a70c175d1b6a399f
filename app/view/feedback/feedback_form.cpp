/*
 * Builds the page on which a post is written or edited, and passes its input to a FeedbackFormCon.
 * The category menu and the message field write into the controller's own text holders and are
 * tied to its formKey, while submitting, picking and opening a file run as its coroutines. The
 * form is laid out once; afterwards the controller's update signal renews just the attachment
 * block, so typed text and the chosen category stay put. The button callbacks hold the controller
 * by QPointer and do nothing once it is gone.
 */
#include "view/feedback/feedback_form.h"

#include "app_host.h"
#include "control/feedback/feedback_form_con.h"
#include "model/constant/applist.h"
#include "model/design/app_icons.h"
#include "model/design/buttondownload.h"
#include "model/design/buttons.h"
#include "model/design/customdropmenu.h"
#include "model/design/customtextformfield.h"
#include "model/design/icon_button.h"
#include "model/design/myappbar.h"
#include "model/design/page_scaffold.h"
#include "model/design/picked_file_row.h"
#include "model/design/responsive.h"
#include "model/theme/app_colors.h"
#include "view/page_controller.h"

#include "platform/tasks/spawn.h"
#include "platform/widgets/section.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// A task that is already finished, for a callback that must return one but has no work. With it
// the submit callback needs no co_return of its own and stays a plain function; a lambda that is
// itself a coroutine reads its captures through the lambda object, which may be gone when it
// resumes.
QCoro::Task<> nothing() { co_return; }

QLabel* picture() {
  auto* label = new QLabel;
  label->setObjectName(QStringLiteral("feedbackPicture"));
  label->setAlignment(Qt::AlignCenter);
  const QPixmap pixmap(QStringLiteral(":/assets/img/Feedback.png"));
  // scaledToHeight keeps the proportions, so a picture of 400 by 800 becomes 100 by 200. A
  // resource that can't be loaded gives a null pixmap and the label stays blank, but its fixed
  // height still keeps the fields below in place.
  if (!pixmap.isNull()) label->setPixmap(pixmap.scaledToHeight(200, Qt::SmoothTransformation));
  label->setFixedHeight(200);
  return label;
}
}  // namespace

QWidget* FeedbackForm::build(AppHost& host, platform::PageContext& context) {
  return new FeedbackForm(host, context);
}

FeedbackForm::FeedbackForm(AppHost& host, platform::PageContext& context) : m_host(host) {
  setObjectName(QStringLiteral("feedbackForm"));
  m_controller = pageController<FeedbackFormCon>(host, context);
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(10, 16, 10, 24);
  // buildForm() uses the controller without a check, so it must not run when there is none; the
  // page then has its bar over an empty body.
  if (m_controller) column->addWidget(buildForm());
  column->addStretch(1);
  auto* scaffold = new PageScaffold({.appBar = new MyAppBar(host, QStringLiteral("New Feedback"), true),
                                     .body = new ResponsiveDesign(body)});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scaffold);
  if (m_controller) {
    // The signal reports later changes and nothing else, so the first attachment block is made by
    // the direct call after it. Both need buildForm() to have run, as it creates the section.
    connect(m_controller, &platform::Controller::updated, this, &FeedbackForm::rebuildAttachment);
    rebuildAttachment();
  }
}

QWidget* FeedbackForm::buildForm() {
  FeedbackFormCon* c = m_controller;
  // The menu and the message field get the same FormState, and it lives in the controller rather
  // than in the page.
  FormState* form = &c->formKey;
  const QPointer<FeedbackFormCon> controller(c);
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  column->addWidget(picture());

  CustomDropMenuOptions category;
  for (const QString& entry : AppList::feedbackCategory()) category.items.append(entry);
  category.label = QStringLiteral("Select Category");
  // Text already held by the controller is preselected. Empty text leaves selectedItem unset, so
  // that it is not taken for a chosen entry.
  if (!c->categoriesController.text().isEmpty()) category.selectedItem = c->categoriesController.text();
  // An invalid QVariant means that nothing was chosen, and an empty string counts the same;
  // nullopt lets the value pass.
  category.validator = [](const QVariant& chosen) -> std::optional<QString> {
    if (!chosen.isValid() || chosen.toString().isEmpty()) return QStringLiteral("Please select a category");
    return std::nullopt;
  };
  // insertFeedback() takes no arguments, so the choice has to be in the controller before "Submit"
  // is pressed.
  category.onChanged = [controller](const QVariant& chosen) {
    if (controller) controller->categoriesController.setText(chosen.toString());
  };
  auto* categories = new CustomDropMenu(category, form);
  categories->setObjectName(QStringLiteral("feedbackCategoryMenu"));
  column->addWidget(categories);

  CustomTextFormField::Options message;
  message.hint = QStringLiteral("Enter your feedback");
  message.label = QStringLiteral("Enter Feedback");
  message.maxLines = 10;
  message.form = form;
  message.objectName = QStringLiteral("feedbackMessageField");
  message.validator = [](const QString& text) -> std::optional<QString> {
    if (text.isEmpty()) return QStringLiteral("Please enter your feedback");
    return std::nullopt;
  };
  column->addWidget(new CustomTextFormField(&c->messageController, message));

  // Just a place holder in the column here; rebuildAttachment() gives it its content, so later
  // changes leave the other widgets alone.
  m_attachment = new platform::Section;
  column->addWidget(m_attachment);

  auto* submit = new ButtonDownload(
      m_host,
      [controller]() -> QCoro::Task<> {
        if (!controller) return nothing();
        return controller->insertFeedback();
      },
      AppColors::accent(), QStringLiteral("Submit"));
  submit->button()->setObjectName(QStringLiteral("submitFeedback"));
  column->addWidget(submit, 0, Qt::AlignHCenter);
  return box;
}

void FeedbackForm::rebuildAttachment() {
  FeedbackFormCon* c = m_controller;
  // The section is null until buildForm() has run, and the QPointer turns null if the controller
  // is destroyed before the page.
  if (!c || !m_attachment) return;
  // No attachment and an empty attachment text give the same empty key; a pick changes it, for
  // example from "" to "a.pdf".
  m_attachment->rebuild(c->attachment.value_or(QString()), [this](QWidget*) { return buildAttachment(); });
}

// Expects a live controller, which rebuildAttachment() checks before it asks for this content.
QWidget* FeedbackForm::buildAttachment() {
  FeedbackFormCon* c = m_controller;
  const QPointer<FeedbackFormCon> controller(c);
  const bool picked = c->attachment.has_value();
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  // Text and colour follow different tests: an edited post with no new pick already says "Click to
  // Change Attachment" but in the accent colour, and the red comes with the pick.
  QPushButton* pick = CustomActionButton(
      [controller] {
        if (controller)
          platform::spawn("making the feedback attachment", controller->pickImagesAndConvertToPdf());
      },
      picked || c->isEdit ? QStringLiteral("Click to Change Attachment") : QStringLiteral("Add Attachment"),
      picked ? AppColors::destructiveRed() : AppColors::accent());
  pick->setObjectName(QStringLiteral("attachmentButton"));
  pick->setIcon(fontIcon(AppIcons::kAttachFile, 20, Qt::black));
  column->addWidget(pick);
  // Past this line the attachment has a value; the dereference below would be undefined on an
  // empty optional.
  if (!picked) return box;

  column->addWidget(pickedFileRow(
      *c->attachment,
      [controller] {
        if (controller) controller->removeImage();
      },
      [controller] {
        if (controller) platform::spawn("opening the feedback attachment", controller->openAttachment());
      }));
  return box;
}
