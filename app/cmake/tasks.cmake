# Tasks and notes kept on the device: the tabbed screen, the task record and the tasks' controller
# with their reminders, the notes tab and its controller.
target_sources(App PRIVATE
  model/class/task_model.h model/class/task_model.cpp
  control/tasks/task_view_controller.h control/tasks/task_view_controller.cpp
  control/tasks/task_data_source.h control/tasks/task_data_source.cpp
  view/tasks/tasks_page_view.h view/tasks/tasks_page_view.cpp
  control/tasks/task_form_con.h control/tasks/task_form_con.cpp
  view/tasks/task_form_view.h view/tasks/task_form_view.cpp
  control/tasks/notes_controller.h control/tasks/notes_controller.cpp
  view/tasks/notes_page_view.h view/tasks/notes_page_view.cpp
  view/tasks/task_and_notes_view.h view/tasks/task_and_notes_view.cpp
)
