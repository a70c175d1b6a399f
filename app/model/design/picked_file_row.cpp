/*
 * The path serves just for the label's text; afterwards the row holds no file, only the two
 * callbacks handed to its buttons, so another file needs another row.
 */
#include "model/design/picked_file_row.h"

#include "model/design/app_icons.h"
#include "model/design/buttons.h"
#include "model/design/icon_button.h"
#include "model/design/list_rows.h"
#include "model/theme/app_colors.h"
#include "model/theme/apptextstyle.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

QWidget* pickedFileRow(const QString& path, std::function<void()> onRemove, std::function<void()> onCheck) {
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  auto* row = new QHBoxLayout;
  // fileName() keeps what follows the last slash: "/docs/a/plan.pdf" gives "plan.pdf".
  QLabel* name = elidedLabel(QFileInfo(path).fileName(), QStringLiteral("pdfName"));
  // The theme's text colour: the name reads on either background.
  name->setFont(fontStyleDefault().font);
  // The stretch of 1 gives the name the spare width and pushes the delete button to the end.
  row->addWidget(name, 1);
  QToolButton* remove = iconButton(AppIcons::kDelete, 24, AppColors::destructiveRed(),
                                   QStringLiteral("removePdf"), QStringLiteral("Remove the file"));
  // The connection owns the callback and goes with the button; an empty callback makes the click
  // do nothing.
  QObject::connect(remove, &QToolButton::clicked, remove, [onRemove = std::move(onRemove)] {
    if (onRemove) onRemove();
  });
  row->addWidget(remove);
  column->addLayout(row);
  QPushButton* check =
      CustomActionButton(std::move(onCheck), QStringLiteral("Check File"), AppColors::accent());
  check->setObjectName(QStringLiteral("checkFile"));
  column->addWidget(check, 0, Qt::AlignHCenter);
  return box;
}
