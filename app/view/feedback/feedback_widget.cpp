#include "view/feedback/feedback_widget.h"

FeedbackWidget::FeedbackWidget(const QString& text, char16_t icon, QWidget* parent)
    : InvoiceWidget(text, icon, std::nullopt, parent) {
  setObjectName(QStringLiteral("feedbackWidget"));
}
