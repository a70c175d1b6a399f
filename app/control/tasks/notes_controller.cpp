#include "control/tasks/notes_controller.h"

#include "app_host.h"
#include "control/myservice/my_service.h"
#include "model/design/dialog_without_btn.h"
#include "model/function/local_writes.h"
#include "model/function/timezone.h"

#include "platform/boxstore/box.h"
#include "platform/boxstore/box_error.h"
#include "platform/boxstore/box_store.h"
#include "platform/tasks/release_in_background.h"
#include "platform/tasks/spawn.h"

#include <QDateTime>
#include <QDir>
#include <QLoggingCategory>

#include <algorithm>
#include <numeric>

Q_LOGGING_CATEGORY(lcNotes, "velmora.tasks.notes")

namespace {
const QString kBoxName = QStringLiteral("notesbox");

QDateTime written(const QString& date) {
  return QDateTime::fromString(date, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
}  // namespace

NotesController::NotesController(AppHost& host, QObject* parent)
    : platform::Controller(parent), titleController(this), textController(this), m_host(host) {}

// A long list of notes is freed on a worker when the page goes.
NotesController::~NotesController() { platform::releaseInBackground(std::move(notesList)); }

void NotesController::onInit() {
  platform::Controller::onInit();
  platform::spawn("opening the notes", openNotesBox());
}

QCoro::Task<> NotesController::openNotesBox() {
  QPointer<NotesController> self(this);
  MyService* service = m_host.registry().find<MyService>();
  platform::BoxStore* store = service ? service->boxStore() : nullptr;
  if (!store) co_return;
  platform::Box* opened = store->box(kBoxName);
  if (!opened) opened = store->openBoxInBackground(kBoxName);
  const QPointer<platform::Box> guardedBox(opened);
  co_await opened->loaded();
  if (!self || !guardedBox) co_return;
  box = guardedBox;
  platform::spawn("loading the notes", loadNotes());
  // The notes of a file that did not read are not lost, only out of sight: the user is told where.
  const QString aside = guardedBox->takeMovedAside();
  if (!aside.isEmpty())
    dialogWithoutBtn(m_host, QStringLiteral("Attention !!"),
                     QStringLiteral("The stored notes could not be read and were kept aside in %1.")
                         .arg(QDir::toNativeSeparators(aside)),
                     DialogKind::warning);
}

QCoro::Task<> NotesController::loadNotes() { return load(QPointer<NotesController>(this)); }

QCoro::Task<> NotesController::load(QPointer<NotesController> self) {
  if (!self || !self->box) co_return;
  QString now;
  try {
    now = co_await timeNow(self->m_host);
  } catch (const std::exception& error) {
    // The stored notes are the user's own: they are listed without the time, which only stands in
    // for a missing date.
    qCWarning(lcNotes) << "no network time for the notes:" << error.what();
  }
  if (!self || !self->box) co_return;
  QList<NotesModel> notes;
  QList<platform::BoxKey> keys;
  self->box->forEach([&](const platform::BoxKey& key, const QVariant& value) {
    if (value.metaType() != QMetaType::fromType<NotesModel>()) return;
    NotesModel note = value.value<NotesModel>();
    if (note.date.isEmpty()) note.date = now;
    notes.append(note);
    keys.append(key);
  });
  self->setList(std::move(notes), std::move(keys));
  self->sortNotesByNewest();
}

void NotesController::setList(QList<NotesModel> notes, QList<platform::BoxKey> keys) {
  notesList = std::move(notes);
  m_keys = std::move(keys);
}

void NotesController::sortNotesByNewest() {
  QList<int> order(notesList.size());
  std::iota(order.begin(), order.end(), 0);
  QList<QDateTime> dates;
  dates.reserve(notesList.size());
  for (const NotesModel& note : std::as_const(notesList)) dates.append(written(note.date));
  // A date that does not read goes last; equal dates keep the box's order.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    if (dates[a].isValid() != dates[b].isValid()) return dates[a].isValid();
    return dates[a] > dates[b];
  });
  QList<NotesModel> notes;
  QList<platform::BoxKey> keys;
  for (int i : std::as_const(order)) {
    notes.append(notesList[i]);
    keys.append(m_keys[i]);
  }
  setList(std::move(notes), std::move(keys));
  emit notesChanged();
}

QCoro::Task<bool> NotesController::addNewNote(QString title, QString text) {
  return add(QPointer<NotesController>(this), std::move(title), std::move(text));
}

QCoro::Task<bool> NotesController::add(QPointer<NotesController> self, QString title, QString text) {
  if (!self || !self->box || self->m_adding) co_return false;
  self->m_adding = true;
  QString now;
  try {
    now = co_await timeNowForAction(self->m_host);
  } catch (const std::exception& error) {
    // Told by the "No Internet" dialog; the dialog's fields keep the note for the next try.
    qCWarning(lcNotes) << "a note was not stored without network time:" << error.what();
    if (self) self->m_adding = false;
    co_return false;
  }
  if (!self) co_return false;
  self->m_adding = false;
  if (!self->box) co_return false;
  const NotesModel note{title, text, now};
  qint64 key = 0;
  try {
    // A box that could not be opened from its file lives in memory for this run: a note added there
    // would be gone at the next start.
    if (!self->box->isSavedToFile())
      throw platform::BoxError(QStringLiteral("the box is not kept on the device"));
    key = self->box->add(QVariant::fromValue(note));
  } catch (const platform::BoxError& error) {
    qCWarning(lcNotes).noquote() << "a note was not stored:" << error.text();
    tellNotWritten(self->m_host,
                   QStringLiteral("The note could not be saved on this device. Please try again."));
    co_return false;
  }
  self->notesList.append(note);
  self->m_keys.append(platform::BoxKey(key));
  // Emptied only now, and only when they still hold this note (the user may have typed on).
  if (self->titleController.text() == title) self->titleController.clear();
  if (self->textController.text() == text) self->textController.clear();
  self->sortNotesByNewest();
  co_return true;
}

void NotesController::deleteNoteAt(int position) {
  if (!box || position < 0 || position >= notesList.size()) return;
  try {
    box->remove(m_keys[position]);
  } catch (const platform::BoxError& error) {
    // The note stays, in the box and in the list.
    qCWarning(lcNotes).noquote() << "a note was not deleted:" << error.text();
    tellNotWritten(m_host, QStringLiteral("The note could not be deleted on this device. Please try again."));
    return;
  }
  notesList.removeAt(position);
  m_keys.removeAt(position);
  emit notesChanged();
}
