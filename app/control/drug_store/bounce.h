#pragma once

#include <QString>

#include <optional>

// What the bounce (the bonus goods) of one item row of an invoice is computed from.
struct BounceInputs {
  QString qty;           // the row's "Qty"
  QString percentage;    // the form's "Bounce Percentage"
  QString customBounce;  // the row's "Custom Bounce"
  // Set when the row's "Alternative Item" is ticked and an alternative is chosen: the bounce is then
  // counted in the alternative, at the ratio of the two prices. A name without a price has none.
  bool byAlternative = false;
  std::optional<double> itemPrice;
  std::optional<double> alternativePrice;
};

// The row's "Bounce" as shown and sent: the quantity times the percentage (the custom bounce when
// above 0, else the form's) divided by 100, the product first; in the alternative, that times the
// item's price divided by the alternative's, again the product first; rounded to the nearest whole
// number, a half away from zero, written as digits. An empty percentage or custom bounce counts as
// 0, an item without a price as price 0.
//
// Empty when "Qty" is empty (or no whole number), and when the alternative has no price or a price
// of 0: there is no ratio to count the bounce in the alternative with.
QString bounceText(const BounceInputs& inputs);
