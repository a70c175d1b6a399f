#pragma once

#include <QList>
#include <QString>

#include <functional>

class QWidget;
class TextController;

// The parts of a searchable list page: the search field above and the scrolled column of cards.

// The search field over `input`: the search icon in front and a clear button at the end, named
// "<name>SearchField" and "<name>SearchClear". Each edit runs `onChanged` with the text; the clear
// button runs `onClear` (which empties the search and loads the list again).
QWidget* listSearchField(TextController* input, const QString& name,
                         std::function<void(const QString&)> onChanged, std::function<void()> onClear);

// The cards one under the other (6 apart, the rest of the space below them) in a frameless scroll
// area named `objectName`; the area takes the cards.
QWidget* cardColumn(const QString& objectName, const QList<QWidget*>& cards);
