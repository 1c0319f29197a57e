// The program entry and the install table.
//
// The first code of the program: the install table starts the message module
// and has every library register by name the routines that other parts later
// call by name (the nineteen version routines, the application's command
// routines, the SET dialogs' callback and, once built, the wave library's
// commands). The table sits here at the top because only the top knows every
// library; each library offers its own registerXxxRoutines() and keeps its
// version record beside its modules. A command routine that is not built is
// simply not registered: the registry refuses a call to it.
//
// The entry then builds the argument vector (element 0 the program's name
// from its own version record, element 1 the command-line tail as one text),
// reads the command line into the argument store and hands over to the user
// interface, which runs the program until it ends. Nothing returns from there
// in normal operation.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace liskavor {

struct EntryCom {
  int count = 0;                     // 1, or 2 with a command-line tail
  std::vector<std::string> vector;   // the argument vector, kept for the run
};

EntryCom& entrycom();
void entryReset();

void InstallRoutines();
// Registers the application's own routines: VERSION_0, VERSION_10 and the
// command routines built so far.
void registerAppRoutines();
// The graphics package's plot-file, printer and screen drivers (start-up,
// and tests that start a session as the program does, so that a new model
// file chooses its display and plot devices among the same drivers).
void registerGraphicsDrivers();

// The entry: TAIL is the command-line tail as one text, null when there is
// none (an empty tail is a tail). Ends the process; the int is never returned.
int WinMain(void* instance, void* previousInstance, const char* tail, int show);

// The command-line tail of a Linux command line: the arguments after the
// program's name joined by blanks, each value after "=" quoted when it holds a
// blank or "/" (which would otherwise end it). No arguments: no tail.
std::optional<std::string> commandLineTail(int argc, const char* const* argv);

}  // namespace liskavor
