// Qt's own threads: the X connection's event reader, the accessibility
// bridge's D-Bus connection and the workers that split large fills and
// image conversions. Qt waits for each of them without end, so a thread the
// system refuses (a limit of processes, `ulimit -u`, or of memory, `ulimit -v`)
// would freeze the program, the keyboard grab held, deaf to input and SIGTERM.
#pragma once

namespace diradev {

// Before the QApplication: from now on a thread that Qt cannot start ends
// the process with a message on standard error and status 1.
void EndProcessWhenQtCannotStartAThread();

// After the QApplication, before any window: starts the threads Qt would
// otherwise start at a widget's first show or at a paint, so that a refusal
// comes while nothing is on screen. The fill and conversion workers are
// one, kept for the whole run: no paint ever needs a new thread.
void StartQtThreads();

} // namespace diradev
