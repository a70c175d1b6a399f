#pragma once

#include <QVariantMap>

class QWidget;

// A list row of a cached entry (a drug store, a pharmacy): its name over its zone, both centred,
// and (pharmacies) its region at the end, written right to left; the accent behind it when chosen.
//
// Object names: "entryName", "entryZone", "entryRegion".
QWidget* entryRow(const QVariantMap& entry, bool selected, bool withRegion);

// A row of a region choice of the invoice export ({"region", "zone"}): its region over its zone,
// drawn as an entry row.
QWidget* regionChoiceRow(const QVariantMap& choice, bool selected);
