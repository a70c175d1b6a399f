#pragma once

#include "model/class/invoices_model.h"

class QWidget;

// The card of one invoice, as the invoice list and the invoice check show it: the pharmacy, the
// number, the drug stores, the items, the bounce, the time, the notes and date range when there are
// any, the uploader, both approvals (pending and rejected in red, approved in green) and
// "In Progress"; `actions` at the right.
//
// Object names: "invoiceCard", "invoiceApprove1", "invoiceApprove2".
QWidget* invoiceCard(const InvoicesModel& invoice, QWidget* actions);

// The progress of a download as the card shows it in place of its buttons: a waiting indicator
// over the whole percentage ("invoiceDownloadProgress").
QWidget* invoiceDownloadProgress(double share);
