#pragma once

#include <QWidget>

class AppHost;
class NotesController;
class QVBoxLayout;
namespace platform {
class PageContext;
}

// "/notes", the notes tab of "/TaskAndNotesView": a warning that the notes live only on the device,
// the notes newest first (a tap reads one, its red icon deletes it at once), and the round button
// that opens "Add New Note".
//
// Object names: "notesPageView", "notesList", "noteCard", "noteDelete", "notesEmpty", "notesAdd",
// "addNoteDialog", "noteTitleField", "noteContentField", "addNoteButton", "noteDialog".
class NotesPageView : public QWidget {
  Q_OBJECT
 public:
  NotesPageView(AppHost& host, NotesController* controller, QWidget* parent = nullptr);
  static QWidget* build(AppHost& host, platform::PageContext& context);

  void showAddDialog();

 private:
  void rebuild();
  QWidget* noteCard(int position);
  void showNote(int position);

  AppHost& m_host;
  NotesController* m_controller;
  QWidget* m_list = nullptr;
  QVBoxLayout* m_rows = nullptr;
};
