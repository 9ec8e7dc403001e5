#pragma once

// Makes SIGTERM and SIGINT close the program the way closing its window does (settings saved,
// database closed). The embedded database engine installs handlers of its own for these signals
// when it starts and leaves the process running, so this is called after the database was first
// opened, and replaces them.
namespace TerminationSignals {
void quitApplicationOnSignal();
}
