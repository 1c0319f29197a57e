// The program entry and the install table.
//
// The first code of the program: the install table starts the message module
// and registers by name every routine that other parts later call by name
// (the nineteen version routines, the application's command routines, the SET
// dialogs' callback and the wave library's commands); the entry then builds
// the argument vector (element 0 the program's name from its own version
// record, element 1 the command-line tail as one text), reads the command line
// into the argument store and hands over to the user interface, which runs
// the program until it ends. Nothing returns from there in normal operation.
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

// The entry: TAIL is the command-line tail as one text, null when there is
// none (an empty tail is a tail). Ends the process; the int is never returned.
int WinMain(void* instance, void* previousInstance, const char* tail, int show);

// The command-line tail of a Linux command line: the arguments after the
// program's name joined by blanks, each value after "=" quoted when it holds a
// blank or "/" (which would otherwise end it). No arguments: no tail.
std::optional<std::string> commandLineTail(int argc, const char* const* argv);

}  // namespace liskavor
