#pragma once

#include <QList>
#include <QString>

#include <functional>

class QWidget;
class TextController;
namespace platform {
class CardList;
}

// The parts of a searchable list page: the search field above and the scrolled column of cards.

// The search field over `input`: the search icon in front and a clear button at the end, named
// "<name>SearchField" and "<name>SearchClear". Each edit runs `onChanged` with the text; the clear
// button runs `onClear` (which empties the search and loads the list again).
QWidget* listSearchField(TextController* input, const QString& name,
                         std::function<void(const QString&)> onChanged, std::function<void()> onClear);

// The list of a page's cards, one under the other 6 apart, drawn lazily (only the cards in view are
// built), named `objectName`; the page hands it its rows with setRows.
platform::CardList* cardList(const QString& objectName);
