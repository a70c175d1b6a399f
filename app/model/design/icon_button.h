#pragma once

#include <QColor>
#include <QToolButton>

// A flat button showing one glyph of the icon font.
QToolButton* iconButton(char16_t glyph, int size, const QColor& color, const QString& objectName,
                        const QString& tooltip = {});
// An icon of the icon font as a QIcon (for line-edit actions and list rows).
QIcon fontIcon(char16_t glyph, int size, const QColor& color);
