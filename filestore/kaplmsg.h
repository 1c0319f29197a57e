// Lines, messages and packed texts of the data handling system.
//
// Every line the system writes -- reports and traces on the print unit IW,
// the log routines' lines, the lines handed to the page module -- leaves
// through kaplEmit(), the single point where the system meets the program's
// message log.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "filestore/kaplctrl.h"
#include "platform/recio.h"  // rioEdit...: the fields of the lines below

namespace liskavor {

// The one exit of every line of the system.
void kaplEmit(KaplLineKind kind, std::int64_t unit, std::string_view line);

// A line on the print unit IW of the control record.
void kaplPrint(std::string_view line);
// A line through the page module's WRLINE (print unit 6, cut to 132 columns).
void kaplWrline(std::string_view line);

// The operating system's text for an error number, at most `maxLength`
// characters.
std::string systemErrorText(int errorNumber, std::size_t maxLength = 126);

// Logs one message line (to IW while no log unit is set).
void CMSG00(std::string_view TEXT);
// Logs one line of 120 characters; returns 0.
std::int64_t MSGA00(std::string_view TEXT);
// Logs a text held four characters to a word in the first four bytes of the
// words IARR(1) onward.
void CMSGWD(std::int64_t N, std::span<const std::int64_t> IARR);
// Dummy message routine; returns 0.
std::int64_t MSGW00();
// Error hook called after an error report; does nothing.
void ERRH00();

// Packs (IOPT 1) TEXT into IARR or unpacks (IOPT 2) IARR into TEXT. Word 1
// holds NW + 256 * NCHAR; words 2 .. NW the characters, four to a word.
void TPAK73(std::span<char> TEXT, std::int64_t& NCHAR, std::span<std::int32_t> IARR, std::int64_t& NW,
            std::int64_t IOPT);
// Restores the character order of a packed text (held in 8-byte words, the
// characters in the first four bytes) read from a swapped slot. Returns 0
// for a native slot, else the text's word count.
std::int64_t SWTX73(std::int64_t ISLOT, std::span<std::int64_t> IARR);

}  // namespace liskavor
