#pragma once

#include "platform/widgets/data_grid.h"

// How the grids of the application show a cell: the value turned into text (plain text), centred
// in the cell, without padding; the column fitted 12 wider than its widest text. Every feature grid gives it
// to its columns:
//   platform::GridColumn{"Name", [](const QVariant& r) { return r.toMap().value("name"); }, false,
//                        centeredTextCell()}
platform::GridCell centeredTextCell();

// The text centeredTextCell() shows for a value: integral numbers as digits, other numbers as they
// are written, null as empty text.
QString cellValueText(const QVariant& value);
