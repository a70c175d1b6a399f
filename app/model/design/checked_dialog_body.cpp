/*
 * Stacks a title, a text and a centred check box with its label into one widget, and passes each
 * change of the box to the caller's function.
 */
#include "model/design/checked_dialog_body.h"

#include "model/design/dialog_frame.h"
#include "model/theme/apptextstyle.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

QWidget* checkedDialogBody(const QString& title, const QString& text, const QString& checkLabel,
                           std::function<void(bool checked)> onToggled) {
  // Made without a parent, so it belongs to the caller until something adopts it; the labels, the
  // box and the layouts go with it.
  auto* body = new QWidget;
  body->setObjectName(QStringLiteral("checkedDialogBody"));
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  QLabel* heading = dialogLabel(title, QStringLiteral("dialogTitle"));
  fontStyleDefaultBold().applyTo(heading);
  heading->setWordWrap(true);
  column->addWidget(heading);
  QLabel* message = dialogLabel(text, QStringLiteral("dialogText"));
  message->setWordWrap(true);
  fontStyleDefault().applyTo(message);
  column->addWidget(message);

  auto* row = new QHBoxLayout;
  row->setSpacing(6);
  // The box has no text of its own because a separate bold label shows it, so the accessible name
  // must be set for screen readers.
  auto* check = new QCheckBox;
  check->setObjectName(QStringLiteral("dialogCheck"));
  check->setAccessibleName(checkLabel);
  QLabel* label = dialogLabel(checkLabel, QStringLiteral("dialogCheckLabel"));
  fontStyleDefaultBold().applyTo(label);
  label->setBuddy(check);
  row->addStretch(1);
  row->addWidget(check);
  row->addWidget(label);
  row->addStretch(1);
  column->addLayout(row);
  // With the body as context, the connection ends when the body is destroyed.
  QObject::connect(check, &QCheckBox::toggled, body, [onToggled = std::move(onToggled)](bool checked) {
    if (onToggled) onToggled(checked);
  });
  return body;
}
