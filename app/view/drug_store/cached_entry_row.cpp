/*
 * Makes the row widgets for a store, a pharmacy or a region choice. entryRow() does the drawing:
 * it reads the map's fields as text, stacks name over zone and picks the colours of labels and
 * background by whether the row is chosen and the dark mode is on. regionChoiceRow() renames its
 * fields and hands over to it. A row comes back without a parent, so its caller takes it over.
 */
#include "view/drug_store/cached_entry_row.h"

#include "model/class/json_text.h"
#include "model/design/list_rows.h"
#include "model/theme/app_colors.h"
#include "model/theme/apptextstyle.h"
#include "model/theme/apptheme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
QString text(const QVariantMap& map, const char* key) { return textForm(map.value(QLatin1String(key))); }

// Black on the accent of a chosen row; on the menu's own surface, the colour that reads on it in
// the dark mode (the styles give the zone black and a bold name the accent there).
void readableOn(QLabel* label, bool selected, const QColor& onDark) {
  // In the light mode an unchosen row keeps the colours its text styles gave it.
  if (!selected && !isDarkModeInForce()) return;
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, selected ? QColor(Qt::black) : onDark);
  label->setPalette(palette);
}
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
  readableOn(name, selected, AppColors::accent());
  readableOn(zone, selected, Qt::white);
  names->addWidget(name);
  names->addWidget(zone);
  line->addLayout(names, 1);
  if (withRegion) {
    QLabel* region = plainLabel(text(entry, "region"), QStringLiteral("entryRegion"));
    fontStyleDefault().applyTo(region);
    readableOn(region, selected, Qt::white);
    line->addWidget(region);
  }
  if (selected) {
    // Without this Qt leaves a child widget's Window colour unpainted.
    row->setAutoFillBackground(true);
    QPalette palette = row->palette();
    palette.setColor(QPalette::Window, AppColors::accent());
    row->setPalette(palette);
  }
  return row;
}

QWidget* regionChoiceRow(const QVariantMap& choice, bool selected) {
  // The region goes in under "name": {"region": "North", "zone": "A"} is drawn as name "North"
  // over zone "A".
  const QVariantMap entry{{QStringLiteral("name"), choice.value(QStringLiteral("region"))},
                          {QStringLiteral("zone"), choice.value(QStringLiteral("zone"))}};
  return entryRow(entry, selected, false);
}
