// The layout of help texts: help lines, headers, sub-headers and the
// closing line. Lines are appended to the output queue; the caller flushes
// them on the information channel.
#pragma once

#include "foundation/lexlib.h"

namespace liskavor {

// Five blanks, the text, a line end.
void ZbHelpLine(NullableText text);
// The title centred in a line of 70 characters between dashes, after five
// blanks, then an empty line. Without a title: an empty line and a line of
// 70 dashes.
void ZbHelpHeader(NullableText title);
// An empty line, five blanks, "----", two blanks and the title, an empty
// line.
void ZbHelpSubheader(NullableText title);
// An empty line, then five blanks and 70 dashes.
void zbHelpClosing();

}  // namespace liskavor
