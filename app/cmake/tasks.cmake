# Tasks and notes kept on the device: the tabbed screen, the notes tab and its controller.
target_sources(App PRIVATE
  control/tasks/notes_controller.h control/tasks/notes_controller.cpp
  view/tasks/notes_page_view.h view/tasks/notes_page_view.cpp
  view/tasks/task_and_notes_view.h view/tasks/task_and_notes_view.cpp
)
