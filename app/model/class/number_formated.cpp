/*
 * Rewrites or refuses the text of an edited field by looking at the new text alone.
 */
#include "model/class/number_formated.h"

std::optional<QString> AmpersandFilter::format(const QString&, const QString& newText) const {
  QString text = newText;
  text.remove(u'&');
  return text;
}

std::optional<QString> ArabicToWesternNumberFormatter::format(const QString&, const QString& newText) const {
  QString text = newText;
  for (QChar& c : text) {
    const char16_t u = c.unicode();
    // Replaced in place, one for one: U+0663 lies 3 past U+0660 and becomes '3', so the length
    // stays the same.
    if (u >= 0x0660 && u <= 0x0669) c = QChar(u'0' + (u - 0x0660));
  }
  // An empty text skips this loop and is accepted, which lets a field be cleared.
  for (const QChar c : text)
    if (c < u'0' || c > u'9') return std::nullopt;
  return text;
}
