/*
 * Builds the form that scores a Med. Rep. on six subjects for a quartile and a year. The person is
 * picked only for a new assessment; an edit starts with the quartile and year already chosen.
 * Inputs work on the controller's fields or call its choose methods, and share its FormState. The
 * send button sits in a section of its own, which refreshButton fills again when the controller
 * emits `updated`, so its caption can follow the sending state.
 */
#include "view/msl/assessment_form_view.h"

#include "app_host.h"
#include "control/msl/assessment_form_con.h"
#include "model/constant/applist.h"
#include "model/design/buttondownload.h"
#include "model/design/card.h"
#include "model/design/customdropmenu.h"
#include "model/design/customtextformfield.h"
#include "model/design/list_rows.h"
#include "model/design/myappbar.h"
#include "model/design/page_scaffold.h"
#include "model/design/wrapping_row.h"
#include "model/theme/app_colors.h"
#include "view/msl/msl_pickers.h"
#include "view/page_controller.h"

#include "platform/widgets/section.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// A task that ends at once, returned by the send callback when its controller is gone.
QCoro::Task<> nothing() { co_return; }

struct Score {
  const char* label;
  const char* hint;
};

// The order matters: entry i belongs to the controller's scores[i] and to maxima()[i]. The points
// named in these texts are only words to the user, while the check uses maxima(), so both must be
// changed together. By the labels a full assessment is 2 + 2 + 1 + 1 + 2 + 2 = 10 points.
const Score kScores[] = {
    {"Core message (2 points)", "Enter a maximum of 2 points"},
    {"Guidelines (2 points)", "Enter a maximum of 2 points"},
    {"Dosage and Method of Administration (1 point)", "Enter zero or one points"},
    {"Drug Family and Mechanism of Action (1 point)", "Enter zero or one points"},
    {"Competitor Knowledge (2 points)", "Enter a maximum of 2 points"},
    {"Selling Skills (2 points)", "Enter a maximum of 2 points"},
};

// A choice among `items` that refuses no choice, or an empty one, with `message`.
CustomDropMenu* partChoice(const QStringList& items, const QString& hint, const QString& selected,
                           const QString& message, FormState* form,
                           std::function<void(const QString&)> onChosen, const QString& name) {
  CustomDropMenuOptions options;
  for (const QString& item : items) options.items.append(item);
  options.hint = hint;
  options.horizontalPadding = 12;
  // An empty text leaves the option unset instead of selecting an empty item, so a new form starts
  // with no choice.
  if (!selected.isEmpty()) options.selectedItem = selected;
  // An invalid item means that nothing was picked, an empty text that a blank one was; both are
  // refused. `message` is captured by value because the check runs long after this function has
  // returned.
  options.validator = [message](const QVariant& item) -> std::optional<QString> {
    if (!item.isValid() || item.toString().isEmpty()) return message;
    return std::nullopt;
  };
  // Called without a test, so each caller must pass a real function.
  options.onChanged = [onChosen = std::move(onChosen)](const QVariant& item) { onChosen(item.toString()); };
  auto* menu = new CustomDropMenu(options, form);
  menu->setObjectName(name);
  // Side by side at 170 each, narrower in a small window, but never so narrow as to cut the hint
  // or a choice.
  menu->setMaximumWidth(qMax(170, menu->wholeTextWidth()));
  // The menu may now shrink and grow between the two widths. If its whole text needs 120, it
  // ranges from 120 to 170; if it needs 200, both limits are 200 and the width is fixed.
  menu->setSizePolicy(QSizePolicy::Preferred, menu->sizePolicy().verticalPolicy());
  menu->setMinimumWidth(menu->wholeTextWidth());
  return menu;
}
}  // namespace

QWidget* AssessmentFormView::build(AppHost& host, platform::PageContext& context) {
  return new AssessmentFormView(host, context);
}

AssessmentFormView::AssessmentFormView(AppHost& host, platform::PageContext& context)
    : QWidget(context.pageParent), m_host(host) {
  setObjectName(QStringLiteral("assessmentFormView"));
  m_controller = pageController<AssessmentFormController>(host, context);

  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(10, 16, 10, 16);
  // buildCard reads the controller straight away and also creates m_button, so it comes before the
  // first refreshButton call.
  if (m_controller) column->addWidget(buildCard());
  column->addStretch(1);
  auto* scaffold =
      new PageScaffold({.appBar = new MyAppBar(host, QStringLiteral("Assessment"), true), .body = body});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scaffold);
  if (m_controller)
    connect(m_controller, &platform::Controller::updated, this, &AssessmentFormView::refreshButton);
  // Puts the first button into the section, which buildCard leaves empty. Without this call the
  // form could not be sent until the controller reported a change.
  refreshButton();
}

// Needs a non-null m_controller. `c` is used only while building; the callbacks capture the
// QPointer, since the controller may be gone when they run.
QWidget* AssessmentFormView::buildCard() {
  AssessmentFormController* c = m_controller;
  FormState* form = &c->formKey;
  const QPointer<AssessmentFormController> controller(c);
  auto* card = new Card;
  card->setObjectName(QStringLiteral("assessmentCard"));
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(10, 10, 10, 20);
  column->setSpacing(8);

  // An edit has no person field at all, so this form cannot move an existing assessment to someone
  // else.
  if (!c->isEdit) {
    column->addWidget(CustomTextLabel(QStringLiteral("Name")));
    UserPickerFieldOptions users;
    users.hint = QStringLiteral("Enter the name of Med. Rep.");
    users.spinnerSize = 30;
    // Only tests that an entry was picked, not what it holds; the picked user's map goes to
    // chooseUser.
    users.validator = [](const QVariant& entry) -> std::optional<QString> {
      if (!entry.isValid()) return QStringLiteral("Please select a Med. Rep.");
      return std::nullopt;
    };
    users.onChosen = [controller](const QVariantMap& user) {
      if (controller) controller->chooseUser(user);
    };
    column->addWidget(userPickerField(&c->users, users, form));
  }

  column->addWidget(CustomTextLabel(QStringLiteral("Select quartile")));
  // Side by side, or the year under the quartile on a window too narrow for both.
  auto* line = new WrappingRow(10);
  line->setObjectName(QStringLiteral("quartileParts"));
  // Quartile and year are two separate texts in the controller, each with its own menu, message
  // and choose method. For a new assessment the empty text passed here means no choice yet.
  line->addWidget(partChoice(
      AppList::quartileList(), QStringLiteral("Quartile"), c->isEdit ? c->quartilePart.text() : QString(),
      QStringLiteral("Please select a quartile"), form,
      [controller](const QString& chosen) {
        if (controller) controller->chooseQuartile(chosen);
      },
      QStringLiteral("quartilePartMenu")));
  line->addWidget(partChoice(
      AppList::yearsList(), QStringLiteral("Year"), c->isEdit ? c->yearPart.text() : QString(),
      QStringLiteral("Please select a year"), form,
      [controller](const QString& chosen) {
        if (controller) controller->chooseYear(chosen);
      },
      QStringLiteral("yearPartMenu")));
  line->addStretch(1);
  column->addWidget(line);

  // The count of 6 must match kScores, the controller's scores and maxima(). For i = 2 the label
  // is the one for dosage, the text goes to scores[2], the limit is maxima()[2] and the object
  // name is "scoreField3", as the names count from 1.
  for (int i = 0; i < 6; ++i) {
    QWidget* label = CustomTextLabel(QString::fromLatin1(kScores[i].label));
    // The longer labels wrap in a narrow window rather than widen the form.
    for (auto* text : label->findChildren<QLabel*>()) text->setWordWrap(true);
    column->addWidget(label);
    CustomTextFormField::Options options;
    options.hint = QString::fromLatin1(kScores[i].hint);
    options.form = form;
    options.objectName = QStringLiteral("scoreField%1").arg(i + 1);
    // Copied into a local, so that each validator keeps the limit of its own field after the loop
    // has moved on.
    const int maximum = AssessmentFormController::maxima()[i];
    options.validator = [maximum](const QString& text) {
      return AssessmentFormController::validatePoints(text, maximum);
    };
    column->addWidget(new CustomTextFormField(&c->scores[i], options));
  }

  // Only a place for the button: the section is centred here once, and its content can be
  // exchanged without touching the card's layout.
  m_button = new platform::Section;
  column->addSpacing(10);
  column->addWidget(m_button, 0, Qt::AlignHCenter);
  return card;
}

// The caption is given to ButtonDownload when it is built, so a new caption means a new button.
// While sending it reads "Please Wait...." for both kinds of form; otherwise it is "Update" for an
// edit and "Send" for a new assessment.
void AssessmentFormView::refreshButton() {
  if (!m_controller || !m_button) return;
  const bool sending = m_controller->sending;
  const bool edit = m_controller->isEdit;
  // `sending` is passed along with the builder because it is what changes the caption. The builder
  // captures the values read above, so the button matches the state it was asked for.
  m_button->rebuild(sending, [this, sending, edit](QWidget*) {
    const QPointer<AssessmentFormController> controller(m_controller);
    const QString text = sending ? QStringLiteral("Please Wait....")
                                 : (edit ? QStringLiteral("Update") : QStringLiteral("Send"));
    auto* send = new ButtonDownload(
        m_host,
        [controller]() -> QCoro::Task<> {
          if (!controller) return nothing();
          return controller->sendAssessment();
        },
        AppColors::accent(), text);
    // Set in the builder, since each rebuilt button is a new object that starts without a name.
    send->button()->setObjectName(QStringLiteral("sendAssessment"));
    return send;
  });
}
