// SIGTERM (a logout, a kill), SIGINT (Ctrl+C in a terminal) and SIGHUP (the terminal gone) end
// the program as closing the window does, so that what it writes at the end is written. The
// handler only writes a byte to a pipe; the window's thread reads it and quits the event loop.
#pragma once

class QObject;

namespace wenlocke {

// Installs the handlers; the pipe's notifier belongs to PARENT. Once per process.
void QuitOnTerminationSignals(QObject* parent);

} // namespace wenlocke
