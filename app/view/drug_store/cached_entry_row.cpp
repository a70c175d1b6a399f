#include "view/drug_store/cached_entry_row.h"

#include "model/class/json_text.h"
#include "model/design/list_rows.h"
#include "model/theme/app_colors.h"
#include "model/theme/apptextstyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
QString text(const QVariantMap& map, const char* key) { return textForm(map.value(QLatin1String(key))); }
}  // namespace

QWidget* entryRow(const QVariantMap& entry, bool selected, bool withRegion) {
  auto* row = new QWidget;
  row->setLayoutDirection(Qt::RightToLeft);
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(10, 6, 10, 6);
  auto* names = new QVBoxLayout;
  names->setSpacing(2);
  QLabel* name = plainLabel(text(entry, "name"), QStringLiteral("entryName"));
  fontStyleDefaultBold().applyTo(name);
  name->setAlignment(Qt::AlignCenter);
  QLabel* zone = plainLabel(text(entry, "zone"), QStringLiteral("entryZone"));
  fontStyleDefault().applyTo(zone);
  zone->setAlignment(Qt::AlignCenter);
  names->addWidget(name);
  names->addWidget(zone);
  line->addLayout(names, 1);
  if (withRegion) {
    QLabel* region = plainLabel(text(entry, "region"), QStringLiteral("entryRegion"));
    fontStyleDefault().applyTo(region);
    line->addWidget(region);
  }
  if (selected) {
    row->setAutoFillBackground(true);
    QPalette palette = row->palette();
    palette.setColor(QPalette::Window, AppColors::accent());
    row->setPalette(palette);
  }
  return row;
}
