#pragma once

#include <QWidget>

class AppHost;
class NotesController;
class QLabel;
struct NotesModel;
namespace platform {
class CardList;
class PageContext;
}  // namespace platform

// "/notes", the notes tab of "/TaskAndNotesView": a warning that the notes live only on the device,
// the notes newest first (a tap reads one, its red icon deletes it at once; drawn as they come into
// view), and the round button that opens "Add New Note".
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
  QWidget* noteCard(const NotesModel& note, int position);
  void showNote(int position);

  AppHost& m_host;
  NotesController* m_controller;
  QLabel* m_empty = nullptr;
  platform::CardList* m_list = nullptr;
};
