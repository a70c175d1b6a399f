#pragma once

class QWidget;

namespace platform {

// What lies over a page while it is shown: a dialog's layer, the barrier behind an open list or
// picker. While one covers a page, the page's shortcuts and refresh gestures do nothing.

// Marks `widget` as such an overlay for as long as it exists; it counts only while it is shown.
void markAsOverlay(QWidget* widget);
// True when a shown overlay lies over `widget`: one in the same window that does not contain it
// and is stacked above it.
bool isOverlaid(const QWidget* widget);
// True when `over` is drawn over `widget`: they share a window, `over` does not contain `widget`,
// and below their nearest common ancestor the branch holding `over` is stacked above the other.
bool liesAbove(const QWidget* over, const QWidget* widget);

}  // namespace platform
