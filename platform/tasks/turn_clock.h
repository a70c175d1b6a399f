#pragma once

#include <QtGlobal>

namespace platform {

// How long the UI thread's current turn of its event loop has run: from the first event it
// delivered since the loop last waited. Work spread over turns (cards built ahead, the rest of a
// view's cards) stops once the turn has had its share, whatever events the turn ran: a reply's
// hand-over, a timer and a layout request that fall in one turn share one budget.
//
// Outside a running event loop (code called straight from main, or a test's body) there is no turn
// to share: 0. Call from the UI thread only.
double turnElapsedMs();

// Which turn of the UI thread's event loop this is: a new number each time the loop has waited and
// delivers again. Call from the UI thread only.
quint64 turnNumber();

}  // namespace platform
