/*
 * Builds the card in which a gallery item is entered, with the wording and the submit action
 * supplied by the caller. The fields edit the controller's own text holders and share its formKey.
 * The pick buttons start its upload coroutines, and when it signals an update, rebuildPicks()
 * renews both buttons with the names of what was picked. Submitting passes the controller to the
 * caller's action, which returns the task to run.
 */
#include "view/gallery/gallery_form.h"

#include "app_host.h"
#include "control/gallery/gallery_insert_con.h"
#include "model/constant/applist.h"
#include "model/design/buttondownload.h"
#include "model/design/customdropmenu.h"
#include "model/design/customtextformfield.h"
#include "model/design/list_rows.h"
#include "model/design/pick_button.h"
#include "model/design/validators.h"
#include "model/theme/app_colors.h"
#include "model/theme/apptextstyle.h"

#include "platform/tasks/spawn.h"
#include "platform/widgets/section.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
// A picked file's name is shortened to this on its button, so that the card keeps to a narrow window.
constexpr int kNameWidth = 150;

// An already finished task, returned by the submit callback when the controller is gone, since
// that callback must return a task on each path.
QCoro::Task<> nothing() { co_return; }

// A required text; the names are one line, the description grows with its text.
CustomTextFormField* textField(TextController* text, FormState* form, const QString& hint,
                               const QString& objectName, std::optional<int> maxLines = 1) {
  CustomTextFormField::Options options;
  options.hint = hint;
  options.maxLines = maxLines;
  // Applies to each field made here, so the names and the description alike must be filled in.
  options.validator = &requiredTextValidator;
  options.form = form;
  options.objectName = objectName;
  return new CustomTextFormField(text, options);
}

// The red note under a pick button: which files it takes.
QLabel* note(const QString& text) {
  QLabel* label = plainLabel(text);
  fontStyleForError().applyTo(label);
  label->setAlignment(Qt::AlignCenter);
  // Lets the note break into lines in a narrow card, where a single long line would force the card
  // wider.
  label->setWordWrap(true);
  return label;
}
}  // namespace

// The controller must not be null, as its members are used below without a check. `texts` has been
// moved from, so the body reads m_texts. Both sections are made in the initialiser list because
// rebuildPicks() fills them during construction; the layout later gives them their parent.
GalleryForm::GalleryForm(AppHost& host, GalleryInsertCon* controller, Texts texts, Submit submit,
                         QWidget* parent)
    : Card(parent),
      m_controller(controller),
      m_texts(std::move(texts)),
      m_file(new platform::Section),
      m_image(new platform::Section) {
  setObjectName(QStringLiteral("galleryForm"));
  FormState* form = &controller->formKey;
  const QPointer<GalleryInsertCon> guard(controller);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(10, 10, 10, 20);
  column->setSpacing(8);

  column->addWidget(CustomTextLabel(QStringLiteral("Trade name")));
  column->addWidget(textField(&controller->name, form, QStringLiteral("Enter a generic name."),
                              QStringLiteral("galleryNameField")));
  column->addWidget(CustomTextLabel(QStringLiteral("Scientific name")));
  column->addWidget(textField(&controller->sci, form, QStringLiteral("Enter a scientific name."),
                              QStringLiteral("gallerySciField")));

  column->addWidget(CustomTextLabel(m_texts.categoryLabel));
  CustomDropMenuOptions category;
  for (const QString& entry : AppList::categoryList()) category.items.append(entry);
  category.hint = m_texts.categoryHint;
  // A category already in the controller is shown as chosen; empty text leaves the menu without a
  // selection, so its hint isn't replaced by a blank entry.
  if (!controller->category.text().isEmpty()) category.selectedItem = controller->category.text();
  category.validator = &requiredFieldValidator;
  // Copies the choice into the controller, where the submit action can find it, as that action
  // receives the controller and no widgets.
  category.onChanged = [guard](const QVariant& chosen) {
    if (guard) guard->category.setText(chosen.toString());
  };
  auto* categories = new CustomDropMenu(category, form);
  categories->setObjectName(QStringLiteral("galleryCategoryMenu"));
  column->addWidget(categories);

  column->addWidget(CustomTextLabel(QStringLiteral("Description")));
  // The nullopt replaces the default of one line and so sets no limit on the lines.
  column->addWidget(textField(&controller->description, form, QStringLiteral("Write about drug."),
                              QStringLiteral("galleryDescriptionField"), std::nullopt));

  column->addSpacing(10);
  column->addWidget(m_file);
  column->addWidget(note(QStringLiteral("The File should be ( .pdf or .ppt ) extension")));
  column->addSpacing(10);
  column->addWidget(m_image);
  column->addWidget(note(QStringLiteral("The Image should be ( .jpg or .png ) extension")));
  // The pick buttons are made before the submit button, so that Tab meets them in reading order.
  rebuildPicks();

  // The callback is moved into the lambda, which owns it from then on, so it stays usable after
  // the constructor returns. The lambda isn't a coroutine itself; it passes on the task that it
  // gets.
  auto* send = new ButtonDownload(
      host,
      [guard, submit = std::move(submit)]() -> QCoro::Task<> {
        if (!guard) return nothing();
        return submit(guard);
      },
      AppColors::accent(), m_texts.submit);
  send->button()->setObjectName(QStringLiteral("gallerySubmit"));
  column->addSpacing(10);
  column->addWidget(send, 0, Qt::AlignHCenter);

  // Later picks reach the buttons through this signal, while the direct call above made the first
  // ones.
  connect(controller, &platform::Controller::updated, this, &GalleryForm::rebuildPicks);
}

// Renews both buttons on each update, whichever of the two files changed, and leaves the text
// fields and the menu untouched.
void GalleryForm::rebuildPicks() {
  if (!m_controller) return;
  // The button callbacks capture this pointer instead of the form, so a click after the controller
  // is gone does nothing.
  const QPointer<GalleryInsertCon> guard(m_controller);
  // Reduces a pick to its name: a file "a.pdf" gives "a.pdf", no pick gives nullopt. Naming the
  // optional type in one branch is needed, as a plain QString and nullopt have no common type.
  const auto name = [](const std::optional<PickedFile>& picked) {
    return picked ? std::optional<QString>(picked->name) : std::nullopt;
  };
  rebuildPickButton(
      m_file, name(m_controller->file), m_texts.fileButton, QStringLiteral("File name: "),
      QStringLiteral("galleryFileButton"),
      [guard] {
        if (guard) platform::spawn("picking a gallery document", guard->uploadFuc());
      },
      kNameWidth);
  // Same steps as for the document, with the picture's own section, texts and upload; the two
  // picks are independent of each other.
  rebuildPickButton(
      m_image, name(m_controller->image), m_texts.imageButton, QStringLiteral("Image name: "),
      QStringLiteral("galleryImageButton"),
      [guard] {
        if (guard) platform::spawn("picking a gallery picture", guard->uploadImage());
      },
      kNameWidth);
}
