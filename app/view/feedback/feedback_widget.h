#pragma once

#include "view/drug_store/invoice_widget.h"

// One line of a feedback card: the icon and the text (size 16, wrapping, plain) 8 apart, both in the
// theme's grey, chosen when the line is made.
class FeedbackWidget : public InvoiceWidget {
  Q_OBJECT
 public:
  FeedbackWidget(const QString& text, char16_t icon, QWidget* parent = nullptr);
};
