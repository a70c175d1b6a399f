#pragma once

class AppHost;

namespace platform {
class Router;
}

namespace testing_support {

// Waits that end on a sign, never on a length of time: a test holds on a slow machine as on a fast
// one. A check that something did not happen waits first for the sign that it would have happened
// by then.

// Runs the event loop until what is posted now (events, queued calls, zero-delay single shots) has
// run, then what that posted in turn, `rounds` deep. False when the loop did not get there.
bool runPosted(int rounds = 4);

// Runs the event loop until a precise timer of `ms` started now has fired, then what that posted.
// Every timer started before and due by then has fired too: give the longest interval of those,
// and a coarse timer (a QTimer's default) may run 5 % late.
bool waitPast(int ms);

// Runs the event loop until the application has no exchange with the backend under way and what
// their answers posted has run, twice in a row: the requests an action sends have been sent,
// answered and handled (a reload, a dialog) by then.
bool waitForQuietNetwork(AppHost& host, int timeoutMs = 10000);

// Runs the event loop until the page on show and the dialogs over it have ended their entrances, a
// change of theme has faded in and the layouts have settled: the moment to read the window's pixels
// or take its picture.
bool waitForStillScreen(platform::Router& router, int timeoutMs = 5000);

}  // namespace testing_support
