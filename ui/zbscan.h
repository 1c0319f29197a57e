// The line-mode scanner: a command line is cut into ZbLineTokens and queued
// for the interpreter. Two things act at once while a line is scanned: "!"
// runs the rest of the line as an operating-system command, and a text
// between two "$" runs as one calculator statement whose values take the
// dollar token's place.
#pragma once

#include <deque>
#include <string>

#include "foundation/lexlib.h"
#include "ui/zbtoken.h"

namespace liskavor {

struct ZbScanCom {
  // The one token queue of the program: the interpreter, the command-file
  // reader and the calculator's feeds share it.
  std::deque<ZbLineToken> queue;
  // Set while lines come from a command input file: an empty line is then
  // ignored instead of meaning ":".
  bool readingCommandFile = false;
  // The calculator reported an error in a statement of the line last
  // tokenized: the line counts as refused.
  bool calculatorError = false;
};

ZbScanCom& zbscancom();
void zbscanReset();

// Scans one token of TEXT from POSITION on; POSITION is left after it.
ZbLineToken ZbLineScan(const std::string& text, std::size_t& position);
// Scans the whole line and queues its tokens.
void ZbLineTokenize(const std::string& line);

void ZbLineQueueAdd(const ZbLineToken& token);
// Removes and returns the first token; an end-of-line token when empty.
ZbLineToken ZbLineQueueTake();
bool ZbLineQueueEmpty();
void ZbLineQueueClear();

}  // namespace liskavor
