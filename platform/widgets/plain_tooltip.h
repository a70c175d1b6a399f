#pragma once

#include <QString>
#include <QTextDocument>

namespace platform {

// A tooltip renders its text as markup whenever the text looks like markup, so a server's or a
// user's text ("<b>late</b>", "a < b > c") would be drawn as something else. This gives the form
// that shows the text exactly as it is, line breaks kept; an empty text stays empty (no tooltip).
inline QString plainToolTip(const QString& text) {
  return text.isEmpty() ? QString() : Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

}  // namespace platform
