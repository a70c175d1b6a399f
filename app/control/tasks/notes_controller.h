#pragma once

#include "model/class/notes_model.h"

#include "platform/boxstore/box_key.h"
#include "platform/state/controller.h"
#include "platform/state/text_controller.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>

class AppHost;
namespace platform {
class Box;
}

// The notes tab: the notes of the box "notesbox", newest first, and the texts of the add dialog.
// The notes belong to the device, not to a user: the box is never cleared. A damaged box file that
// the store moved aside is told once, with where it went.
//
// Without network time the stored notes are still listed (with their stored dates), and a note that
// could not be stored keeps its texts in the dialog's fields for the next try.
class NotesController : public platform::Controller {
  Q_OBJECT
 public:
  explicit NotesController(AppHost& host, QObject* parent = nullptr);
  ~NotesController() override;

  platform::Box* box = nullptr;  // null until the box is open
  QList<NotesModel> notesList;   // newest first
  TextController titleController;
  TextController textController;

  void onInit() override;
  QCoro::Task<> openNotesBox();
  QCoro::Task<> loadNotes();
  void sortNotesByNewest();
  // Stores the note with the network time; true when it was stored (the dialog's fields are then
  // emptied), false when no time could be had or the note could not be stored on the device (the
  // user is told, the fields keep the note), and for a second note while one is being added.
  QCoro::Task<bool> addNewNote(QString title, QString text);
  // A note that cannot be removed from the device stays, and the user is told.
  void deleteNoteAt(int position);

 signals:
  void notesChanged();

 private:
  static QCoro::Task<> load(QPointer<NotesController> self);
  static QCoro::Task<bool> add(QPointer<NotesController> self, QString title, QString text);
  // The list as shown, with the key of each note's record beside it (in the same order).
  void setList(QList<NotesModel> notes, QList<platform::BoxKey> keys);

  AppHost& m_host;
  QList<platform::BoxKey> m_keys;
  bool m_adding = false;  // a note waits for the network time
};
