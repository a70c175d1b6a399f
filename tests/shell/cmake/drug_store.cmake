# The drug-store invoices.
velmora_add_test(tst_drug_store SOURCES tst_drug_store.cpp drug_store_fixture.h)
velmora_add_test(tst_invoice_form SOURCES tst_invoice_form.cpp drug_store_fixture.h)
velmora_add_test(tst_invoice_upload SOURCES tst_invoice_upload.cpp drug_store_fixture.h)
velmora_add_test(tst_demo_drug_store SOURCES tst_demo_drug_store.cpp drug_store_fixture.h LIBS VelmoraDemo)
velmora_add_test(tst_invoices SOURCES tst_invoices.cpp drug_store_fixture.h)
velmora_add_test(tst_check_invoice SOURCES tst_check_invoice.cpp drug_store_fixture.h)
velmora_add_test(tst_export_models SOURCES tst_export_models.cpp)
velmora_add_test(tst_invoice_workbook SOURCES tst_invoice_workbook.cpp LIBS z)
