#pragma once

#include "model/design/customdropmenu.h"

#include <QString>

class QWidget;

// The row above an MSL grid that changes the group the grid shows (a quartile, a date): the bold
// `label` (named `labelName`) and a circled arrow, then the dropdown of `options` without padding,
// named `menuName` and `menuWidth` wide (narrower on a narrow window), all in the middle of the row.
QWidget* mslGroupChoice(const QString& label, const QString& labelName, CustomDropMenuOptions options,
                        const QString& menuName, int menuWidth);
