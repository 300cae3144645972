#pragma once
// Stands in for Windows' end of a session, which asked each program to end from its message loop:
// here SIGTERM, SIGHUP and SIGINT (a logout, a closed terminal, Ctrl+C).

#include <functional>

/// From now on SIGTERM, SIGHUP and SIGINT run `end` from the event loop instead of killing the
/// program: never inside a handler that is running (a save that has begun finishes first), and not
/// while a modal box is up, whose handler has begun too; then as soon as the box is answered.
/// `end` runs once, however many signals arrive. Call it once, with the application object made.
void EndOnTerminationSignals(std::function<void()> end);

/// The first of the signals that end the program; 0 before any has arrived.
int EndingSignal();

/// Once `end` has run, ends the program as that signal would have ended it uncaught, so that the
/// shell sees it (a script stops at Ctrl+C); returns when no signal has arrived.
void EndByEndingSignal();
