/*
 * The child's maximum width does the limiting and the two stretches share what is left: 1000 wide
 * leaves 150 on either side.
 */
#include "model/design/responsive.h"

#include <QHBoxLayout>

ResponsiveDesign::ResponsiveDesign(QWidget* child, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("responsiveDesign"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  child->setMaximumWidth(kMaxWidth);
  child->setSizePolicy(QSizePolicy::Expanding, child->sizePolicy().verticalPolicy());
  row->addStretch(0);
  row->addWidget(child, 1);
  row->addStretch(0);
}
