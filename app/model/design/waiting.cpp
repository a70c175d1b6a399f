/*
 * Wraps the folding cube spinner in a widget whose margin-free grid positions it, in the accent
 * colour or a given one.
 */
#include "model/design/waiting.h"

#include "model/theme/app_colors.h"

#include "platform/widgets/spinner.h"

#include <QGridLayout>

WaitingIndicator::WaitingIndicator(int size, Qt::Alignment alignment, QWidget* parent)
    : QWidget(parent), m_size(size) {
  setObjectName(QStringLiteral("waitingIndicator"));
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The layout gives the spinner this widget as parent, so it is deleted along with it.
  layout->addWidget(new platform::FoldingCubeSpinner(size, AppColors::accent(), 2400), 0, 0, alignment);
}

// Starts without a parent: whoever creates it must place it in a layout or delete it.
WaitingIndicator::WaitingIndicator(int size, const QColor& color) : QWidget(nullptr), m_size(size) {
  setObjectName(QStringLiteral("waitingIndicator"));
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new platform::FoldingCubeSpinner(size, color, 2400), 0, 0, Qt::AlignCenter);
}
