# The shared UI kit every screen is built from: page frame and app bar, cards and rows, buttons,
# form fields with their checks and option tables, dropdowns, date pickers, charts, grid cells,
# pictures, the shared dialogs (how the feedback service's notices are drawn), the request-state
# widget and the ways of leaving a page.
target_sources(App PRIVATE
  # Page frame, cards and rows
  model/design/page_scaffold.h model/design/page_scaffold.cpp
  model/design/myappbar.h model/design/myappbar.cpp
  model/design/responsive.h model/design/responsive.cpp
  model/design/wrapping_row.h model/design/wrapping_row.cpp
  model/design/card.h model/design/card.cpp
  model/design/list_rows.h model/design/list_rows.cpp
  model/design/search_list.h model/design/search_list.cpp
  model/design/list_messages.h model/design/list_messages.cpp
  model/design/centered_flow_layout.h model/design/centered_flow_layout.cpp
  model/design/custom_clip_path.h model/design/custom_clip_path.cpp
  model/design/waiting.h model/design/waiting.cpp
  model/design/app_icons.h model/design/app_icons.cpp
  model/design/icon_button.h model/design/icon_button.cpp
  model/design/shown_picture.h model/design/shown_picture.cpp
  model/design/navigator_tabs.h model/design/navigator_tabs.cpp
  model/design/picked_file_row.h model/design/picked_file_row.cpp
  model/design/buttons.h model/design/buttons.cpp
  model/design/buttondownload.h model/design/buttondownload.cpp
  model/design/pick_button.h model/design/pick_button.cpp
  # Forms
  model/design/validators.h model/design/validators.cpp
  model/design/form_state.h model/design/form_state.cpp
  model/class/number_formated.h model/class/number_formated.cpp
  model/design/customtextformfield.h model/design/customtextformfield.cpp
  model/design/customdropmenu.h model/design/customdropmenu.cpp
  model/design/customdropmenumulti.h model/design/customdropmenumulti.cpp
  model/design/product_picker_field.h model/design/product_picker_field.cpp
  model/design/datepicker_single.h model/design/datepicker_single.cpp
  model/design/daterangepick.h model/design/daterangepick.cpp
  model/constant/applist.h model/constant/applist.cpp
  # Reports: charts, grid cells, pictures
  model/design/chart.h model/design/chart.cpp
  model/design/centered_text_cell.h model/design/centered_text_cell.cpp
  model/design/customimage.h model/design/customimage.cpp
  model/design/customimagecircular.h model/design/customimagecircular.cpp
  # Dialogs, request states, leaving a page
  model/design/dialog_kind.h model/design/dialog_kind.cpp
  model/design/dialog_frame.h model/design/dialog_frame.cpp
  model/design/shared_dialogs.h model/design/shared_dialogs.cpp
  model/design/dialog_without_btn.h model/design/dialog_without_btn.cpp
  model/function/local_writes.h model/function/local_writes.cpp
  model/design/dialog_with_btn.h model/design/dialog_with_btn.cpp
  model/design/checked_dialog_body.h model/design/checked_dialog_body.cpp
  model/function/handlingwidget.h model/function/handlingwidget.cpp
  model/function/page_actions.h model/function/page_actions.cpp
  model/function/own_page.h model/function/own_page.cpp
  model/function/exitalert.h model/function/exitalert.cpp
  # How a page gets its controller
  view/page_controller.h
)
