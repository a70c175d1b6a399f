#pragma once

#include <QPainterPath>
#include <QSizeF>

// The wave that ends the accent header panel of the sign-in and sign-up pages: down the left edge
// to three quarters of the height, rising through the left half, dipping through the right half,
// then up the right edge.
QPainterPath CustomClipPath(const QSizeF& size);
