# The drug-store invoices: the hub, the invoice upload form with its bounce arithmetic, its PDF,
# upload and retry, the pharmacy registration, the invoice list with its approvals, and
# the invoice check.
target_sources(App PRIVATE
  control/drug_store/drug_store_requests.h control/drug_store/drug_store_requests.cpp
  control/drug_store/drug_store_tiles.h control/drug_store/drug_store_tiles.cpp
  control/drug_store/bounce.h control/drug_store/bounce.cpp
  control/drug_store/durg_store_form_con.h control/drug_store/durg_store_form_con.cpp
  control/drug_store/durg_store_upload.cpp
  control/drug_store/pharmacy_form_con.h control/drug_store/pharmacy_form_con.cpp
  control/drug_store/cached_lists.h control/drug_store/cached_lists.cpp
  control/drug_store/invoices_con.h control/drug_store/invoices_con.cpp
  control/drug_store/invoice_workbook.h control/drug_store/invoice_workbook.cpp
  control/drug_store/export_con.h control/drug_store/export_con.cpp
  control/drug_store/check_invoice_con.h control/drug_store/check_invoice_con.cpp
  model/class/invoices_model.h model/class/invoices_model.cpp
  model/class/export_model.h model/class/export_model.cpp
  model/function/download_and_open.h model/function/download_and_open.cpp
  view/drug_store/drug_store_home.h view/drug_store/drug_store_home.cpp
  view/drug_store/invoice_item_row.h view/drug_store/invoice_item_row.cpp
  view/drug_store/invoice_date_range.h view/drug_store/invoice_date_range.cpp
  view/drug_store/drug_store_form_view.h view/drug_store/drug_store_form_view.cpp
  view/drug_store/pharmacy_form_view.h view/drug_store/pharmacy_form_view.cpp
  view/drug_store/cached_entry_row.h view/drug_store/cached_entry_row.cpp
  view/drug_store/invoice_widget.h view/drug_store/invoice_widget.cpp
  view/drug_store/invoice_card.h view/drug_store/invoice_card.cpp
  view/drug_store/invoices_view.h view/drug_store/invoices_view.cpp
  view/drug_store/export_invoices_view.h view/drug_store/export_invoices_view.cpp
  view/drug_store/check_invoice_view.h view/drug_store/check_invoice_view.cpp
)
