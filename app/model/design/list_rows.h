#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class Card;

// The small rows and cards the lists and details pages are made of.

// A card (margins 8 at the sides, 5 above and below) with one row: the text in fontStyle15Bold and a
// circled right arrow at the end; a tap runs `onTap`.
QWidget* SurveyDesign(const QString& text, std::function<void()> onTap);

// An icon, then the text on one line, cut with an ellipsis when the space runs out.
QWidget* GenrealInfo(char16_t icon, const QString& text);

// A label over its value: the label in fontStyle13W500 in the theme's large-title colour, the value
// in fontStyle18, 20 of padding at both sides.
QWidget* CustomListTile(const QString& title, const QString& subtitle);

// A card with the leading icon, the title (fontStyle18 in the theme's large-title colour) with the
// subtitle under it, whole, and the trailing icon; a tap runs `onTap`.
QWidget* CustomListTile2(const QString& title, const std::optional<QString>& subtitle,
                         std::function<void()> onTap, char16_t leadingIcon, char16_t trailingIcon);

// The bold label above a form field: fontStyle15Bold, 20 from the left and 10 from the top.
QWidget* CustomTextLabel(const QString& text);

// A label for a text from the backend or the user: always plain text.
class QLabel;
QLabel* plainLabel(const QString& text, const QString& objectName = {});
// One line of plain text, cut with an ellipsis when the space runs out (the whole text as tooltip).
QLabel* elidedLabel(const QString& text, const QString& objectName = {});
