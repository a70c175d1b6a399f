/*
 * Shows the controller's notes as cards and lets the user read, delete and add them. rebuild()
 * runs at construction and on each notesChanged; it switches between the empty label and the list
 * and gives the list its own copy of the notes. A card keeps just its position, which showNote()
 * looks up in the controller's current list and the delete button passes to deleteNoteAt(), so
 * positions and list must stay in step. showAddDialog() edits text held by the controller and
 * closes once the note is stored.
 */
#include "view/tasks/notes_page_view.h"

#include "app_host.h"
#include "control/tasks/notes_controller.h"
#include "model/design/app_icons.h"
#include "model/design/buttons.h"
#include "model/design/card.h"
#include "model/design/customtextformfield.h"
#include "model/design/dialog_frame.h"
#include "model/design/list_rows.h"
#include "model/design/search_list.h"
#include "model/theme/app_colors.h"
#include "model/theme/apptextstyle.h"
#include "view/page_controller.h"

#include "platform/state/router.h"
#include "platform/tasks/spawn.h"
#include "platform/widgets/card_list.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
inline constexpr char16_t kWarningIcon = AppIcons::kWarning;

// Plain format shows a note as it was typed; QLabel's automatic format would draw "<b>x</b>" as a
// bold x. An empty `name` leaves the object name unset.
QLabel* plain(const QString& text, const QString& name = {}) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  if (!name.isEmpty()) label->setObjectName(name);
  return label;
}
}  // namespace

QWidget* NotesPageView::build(AppHost& host, platform::PageContext& context) {
  return new NotesPageView(host, pageController<NotesController>(host, context), context.pageParent);
}

NotesPageView::NotesPageView(AppHost& host, NotesController* controller, QWidget* parent)
    : QWidget(parent), m_host(host), m_controller(controller) {
  setObjectName(QStringLiteral("notesPageView"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);

  auto* warning = new QFrame;
  warning->setObjectName(QStringLiteral("notesWarning"));
  warning->setStyleSheet(
      QStringLiteral("#notesWarning { background: #FFEB3B; border-radius: 8px; }"
                     "#notesWarning QLabel { color: black; }"));
  auto* warningRow = new QHBoxLayout(warning);
  auto* icon = plain(AppIcons::glyph(kWarningIcon));
  icon->setFont(AppIcons::font(24));
  // The icon's own sheet wins over the frame's "#notesWarning QLabel" rule, so it is red while the
  // text beside it is black.
  icon->setStyleSheet(QStringLiteral("color: red;"));
  warningRow->addWidget(icon);
  auto* warningText =
      plain(QStringLiteral("Please don't store sensitive information as this will be deleted with the app."));
  warningText->setWordWrap(true);
  warningRow->addWidget(warningText, 1);
  layout->addWidget(warning);

  m_empty = plain(QStringLiteral("No notes available."), QStringLiteral("notesEmpty"));
  // The label and the list both have stretch 1, but rebuild() shows one at a time and a hidden
  // widget takes no room, so the visible one fills the page.
  layout->addWidget(m_empty, 1, Qt::AlignHCenter | Qt::AlignTop);
  m_list = cardList(QStringLiteral("notesList"));
  layout->addWidget(m_list, 1);

  // The button's callback holds the page weakly: a click that arrives after the page is gone does
  // nothing.
  QPointer<NotesPageView> self(this);
  QPushButton* add = CustomFloatingButton(
      host,
      [self] {
        if (self) self->showAddDialog();
      },
      {}, QStringLiteral("Add New Note"), AppIcons::kAdd);
  add->setObjectName(QStringLiteral("notesAdd"));
  layout->addWidget(add, 0, Qt::AlignRight);

  if (m_controller) connect(m_controller, &NotesController::notesChanged, this, &NotesPageView::rebuild);
  rebuild();
}

void NotesPageView::rebuild() {
  // A missing controller counts as an empty list, so the page then stays on "No notes available."
  const bool empty = !m_controller || m_controller->notesList.isEmpty();
  m_empty->setVisible(empty);
  m_list->setVisible(!empty);
  // A note is known by its place in the box: a deletion moves the notes after it, and their cards
  // are built again with their new places.
  const auto notes =
      std::make_shared<const QList<NotesModel>>(m_controller ? m_controller->notesList : QList<NotesModel>());
  // The callbacks share one copy of the notes, because rows are built later, as they come into
  // view. `count` and at(row) thus refer to the same list, whatever the controller holds by then.
  m_list->setRows({.count = int(notes->size()),
                   .id = [](int row) { return QString::number(row); },
                   .key =
                       [notes](int row) {
                         // With notes A and B, deleting A leaves B in row 0: the id is still "0",
                         // but the key changes from A's texts to B's, which tells the two apart.
                         const NotesModel& note = notes->at(row);
                         // The separator keeps the fields distinct: title "ab" with text "c" and
                         // title "a" with text "bc" would otherwise give the same key.
                         return note.title + u'\x1f' + note.content + u'\x1f' + note.date;
                       },
                   .build = [this, notes](int row) { return noteCard(notes->at(row), row); }});
}

// `note` is read while the card is being built; what stays in the callbacks is `position`, which
// holds until the list moves.
QWidget* NotesPageView::noteCard(const NotesModel& note, int position) {
  auto* card = new Card;
  card->setObjectName(QStringLiteral("noteCard"));
  auto* row = new QHBoxLayout(card);
  auto* texts = new QVBoxLayout;
  // The title and the text each on one line, cut with an ellipsis where the card ends: the whole
  // of both is in the note's dialog.
  QLabel* title = elidedLabel(note.title, QStringLiteral("noteTitle"));
  title->setToolTip(QString());
  fontStyleDefaultBold().applyTo(title);
  texts->addWidget(title);
  // The card has one line for the text, so "milk\nbread" is shown as "milk bread". The replacement
  // is made on a copy and the stored note keeps its line breaks.
  const QString oneLine = QString(note.content).replace(QLatin1Char('\n'), QLatin1Char(' '));
  QLabel* content = elidedLabel(oneLine, QStringLiteral("noteContent"));
  content->setToolTip(QString());
  texts->addWidget(content);
  row->addLayout(texts, 1);
  auto* side = new QVBoxLayout;
  side->addWidget(plain(note.date, QStringLiteral("noteDate")), 0, Qt::AlignRight);
  auto* remove = new QToolButton;
  remove->setObjectName(QStringLiteral("noteDelete"));
  remove->setText(AppIcons::glyph(AppIcons::kDelete));
  remove->setFont(AppIcons::font(22));
  remove->setAutoRaise(true);
  remove->setStyleSheet(QStringLiteral("color: red;"));
  remove->setToolTip(QStringLiteral("Delete"));
  side->addWidget(remove, 0, Qt::AlignRight);
  row->addLayout(side);
  // The callback gets a guarded pointer of its own, so it can tell on the click whether the
  // controller still exists.
  const QPointer<NotesController> controller(m_controller);
  connect(remove, &QToolButton::clicked, this, [controller, position] {
    if (controller) controller->deleteNoteAt(position);
  });
  QPointer<NotesPageView> self(this);
  card->setOnTap([self, position] {
    if (self) self->showNote(position);
  });
  return card;
}

void NotesPageView::showNote(int position) {
  platform::Router* router = m_host.router();
  // A position at or past the end, as from a card whose note has gone in the meantime, opens
  // nothing.
  if (!router || !m_controller || position >= m_controller->notesList.size()) return;
  const NotesModel& note = m_controller->notesList.at(position);
  auto* frame = new DialogFrame(m_host, DialogKind::noHeader);
  frame->setObjectName(QStringLiteral("noteDialog"));
  QLabel* title = dialogLabel(note.title, QStringLiteral("dialogTitle"));
  fontStyle18bold().applyTo(title);
  frame->body()->addWidget(title);
  QLabel* text = plain(note.content, QStringLiteral("dialogText"));
  text->setWordWrap(true);
  // Lets the user select and copy from the note, which a label does not allow by default.
  text->setTextInteractionFlags(Qt::TextSelectableByMouse);
  frame->body()->addWidget(text);
  router->showDialog(frame, {true, QStringLiteral("note")});
}

// The two fields edit titleController and textController in the controller, so a text being typed
// belongs to the controller and not to the dialog.
void NotesPageView::showAddDialog() {
  platform::Router* router = m_host.router();
  if (!router || !m_controller) return;
  auto* frame = new DialogFrame(m_host, DialogKind::noHeader);
  frame->setObjectName(QStringLiteral("addNoteDialog"));
  QLabel* title = dialogLabel(QStringLiteral("Add New Note"), QStringLiteral("dialogTitle"));
  fontStyle18bold().applyTo(title);
  frame->body()->addWidget(title);
  CustomTextFormField::Options titleField;
  titleField.hint = QStringLiteral("Enter note title...");
  titleField.objectName = QStringLiteral("noteTitleField");
  titleField.maxLines = 1;
  frame->body()->addWidget(new CustomTextFormField(&m_controller->titleController, titleField));
  CustomTextFormField::Options contentField;
  contentField.hint = QStringLiteral("Enter note content...");
  contentField.maxLines = 5;
  contentField.objectName = QStringLiteral("noteContentField");
  frame->body()->addWidget(new CustomTextFormField(&m_controller->textController, contentField));
  // The handle exists only once showDialog() has returned, but the button needs it before that.
  // Both share this object: it is filled on the last line and read when the dialog is to close.
  auto handle = std::make_shared<platform::DialogHandle>();
  const QPointer<NotesController> controller(m_controller);
  const QPointer<platform::Router> guardedRouter(router);
  QPushButton* add = CustomActionButton(
      [controller, handle, guardedRouter] {
        if (!controller) return;
        // The texts are copied at the click, so typing on while the note is being stored does not
        // change what is stored.
        const QString noteTitle = controller->titleController.text();
        const QString noteText = controller->textController.text();
        // Nothing to add: no message, the dialog stays open.
        if (noteTitle.isEmpty() || noteText.isEmpty()) return;
        // The dialog closes once the note is stored; one that could not be stays open with it.
        auto run = [](QPointer<NotesController> c, QPointer<platform::Router> r,
                      std::shared_ptr<platform::DialogHandle> dialog, QString title,
                      QString text) -> QCoro::Task<> {
          // What the coroutine needs comes in as parameters, which are copied into its own frame.
          // Captures would live in the lambda object, which is gone when the click handler
          // returns, while the store may still be running.
          if (!c) co_return;
          const bool stored = co_await c->addNewNote(title, text);
          // The router is checked after the wait, because it may have gone while the note was
          // being stored.
          if (stored && r) r->closeDialog(*dialog);
        };
        platform::spawn("adding a note", run(controller, guardedRouter, handle, noteTitle, noteText));
      },
      QStringLiteral("Add Note"), AppColors::accent());
  add->setObjectName(QStringLiteral("addNoteButton"));
  frame->body()->addWidget(add);
  *handle = router->showDialog(frame, {true, QStringLiteral("Add New Note")});
}
