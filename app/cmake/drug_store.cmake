# The drug-store invoices: the hub, the invoice upload form with its bounce arithmetic, its PDF,
# upload and retry, and the pharmacy registration.
target_sources(App PRIVATE
  control/drug_store/drug_store_requests.h control/drug_store/drug_store_requests.cpp
  control/drug_store/drug_store_tiles.h control/drug_store/drug_store_tiles.cpp
  control/drug_store/bounce.h control/drug_store/bounce.cpp
  control/drug_store/durg_store_form_con.h control/drug_store/durg_store_form_con.cpp
  control/drug_store/durg_store_upload.cpp
  control/drug_store/pharmacy_form_con.h control/drug_store/pharmacy_form_con.cpp
  view/drug_store/drug_store_home.h view/drug_store/drug_store_home.cpp
  view/drug_store/invoice_item_row.h view/drug_store/invoice_item_row.cpp
  view/drug_store/drug_store_form_view.h view/drug_store/drug_store_form_view.cpp
  view/drug_store/pharmacy_form_view.h view/drug_store/pharmacy_form_view.cpp
)
