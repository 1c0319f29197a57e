// Files read once from their start to their end, a line at a time: command
// files and the argument file. Besides a regular file, such a name may hold
// a FIFO that another program writes into (mkfifo, a generator of
// commands), or a character device (/dev/stdin, a terminal). Such input is
// never rewound, stepped back or measured: its reader takes what arrives
// until the end, which for a FIFO is its writer closing it.
//
// A FIFO's open does not wait here: the first read waits for a writer to
// arrive and write (or close). Every read of a FIFO or a device waits in a
// way that a signal ends, and then asks the caller whether to give up, so
// that Ctrl-C or a request to end the session is not held up by a writer
// that never writes.
#pragma once

#include <cstddef>
#include <string>

namespace liskavor {

// Opens PATH for reading: a regular file, a FIFO or a character device.
// Returns the descriptor (closed on exec), or -1 with ERROR an errno or
// kIoNotStreamInput (platform/recio.h) for a directory, a socket or a
// block device.
int rioOpenStreamInput(const std::string& path, int& error);

// Reads at most SIZE bytes from FD (opened by rioOpenStreamInput) into
// DATA, as read(2): the count, 0 at the end, -1 with ERROR an errno on
// failure. On a FIFO or a device it first waits until bytes or the end
// arrive; while it waits, STOP (may be null) is asked after every signal
// and every quarter of a second, and when it answers true the read gives
// up with -1 and ERROR EINTR.
long rioReadStreamInput(int fd, char* data, std::size_t size, bool (*stop)(), int& error);

}  // namespace liskavor
