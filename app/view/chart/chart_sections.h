#pragma once

#include "model/function/visit_counting.h"

#include <QString>

class QWidget;

// The parts the analysis pages are made of.

// A bold section title above a card or a chart.
QWidget* sectionTitle(const QString& text);
// A column chart card over counted entries in their order: the key on the category axis, the count
// as the column, the category labels turned by `labelAngle` degrees.
QWidget* countChart(const QString& title, const CountedEntries& entries, double labelAngle);
