#include "view/feedback/feedback_widget.h"

#include <QLabel>

FeedbackWidget::FeedbackWidget(const QString& text, char16_t icon, QWidget* parent)
    : InvoiceWidget(text, icon, std::nullopt, parent) {
  setObjectName(QStringLiteral("feedbackWidget"));
  // Beside its icon whatever the script: an Arabic name would otherwise run to the far edge.
  label()->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
}
