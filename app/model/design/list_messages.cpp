/*
 * Builds two parentless blocks on a vertical layout, a loading one and a message one, for the
 * caller to place and own.
 */
#include "model/design/list_messages.h"

#include "model/design/buttons.h"
#include "model/design/list_rows.h"
#include "model/theme/app_colors.h"
#include "model/theme/apptextstyle.h"

#include "platform/widgets/spinner.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QWidget* loadingBlock(const QString& text, const QString& objectName, int spinnerSize, int gap) {
  auto* box = new QWidget;
  box->setObjectName(objectName);
  auto* column = new QVBoxLayout(box);
  column->setSpacing(gap);
  // Centred in its cell, the spinner keeps its own size; without the alignment the layout could
  // stretch it to the column's width.
  column->addWidget(new platform::CircularSpinner(spinnerSize, AppColors::accent()), 0, Qt::AlignHCenter);
  QLabel* label = plainLabel(text);
  fontStyleDefaultBold().applyTo(label);
  label->setAlignment(Qt::AlignCenter);
  column->addWidget(label);
  return box;
}

QWidget* messageBlock(const QString& text, const QString& buttonText, std::function<void()> action) {
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(10, 10, 10, 10);
  QLabel* label = plainLabel(text, QStringLiteral("searchMessage"));
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignCenter);
  fontStyleDefaultBold().applyTo(label);
  column->addWidget(label);
  // With no button text the action is dropped; otherwise it moves into the button, so `action`
  // must not be used after this.
  if (!buttonText.isEmpty()) {
    QPushButton* button = CustomActionButton(std::move(action), buttonText, AppColors::accent());
    button->setObjectName(QStringLiteral("searchMessageButton"));
    column->addWidget(button, 0, Qt::AlignHCenter);
  }
  return box;
}
