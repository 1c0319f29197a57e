// Opening a file that the program reads by name at a start or in a
// recovery (a rollback file, a journal, a command file): such a name may
// hold a FIFO, whose open would wait for ever for its other end, or a
// device or a directory that no read of ours makes sense of.
#pragma once

#include <cstdio>
#include <string>

namespace liskavor {

// Opens PATH as open(2) does with FLAGS (MODE when it creates the file), but
// only a regular file: the open does not wait, and anything but a regular
// file is closed again at once. Returns the descriptor, which blocks as
// usual, or -1 with ERROR an errno or kIoNotRegularFile (platform/recio.h).
int rioOpenRegular(const std::string& path, int flags, int& error, unsigned mode = 0666);
// The same as a stream, MODE as fopen's ("r", "w+", "a+", "w+x" ...); the
// stream is closed on exec.
std::FILE* rioOpenRegularStream(const std::string& path, const char* mode, int& error);
// What an ERROR of these opens (and of rioOpenStreamInput) says, for a
// message.
std::string rioOpenErrorText(int error);

}  // namespace liskavor
