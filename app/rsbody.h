// Bodies and data sets: the SUP table of directory 1 names every body and
// the common data set and gives each its database directory; the setting
// BODY NAME names the current one, so that the choice survives between
// runs.
//
// A routine that switches to directory 1 for a lookup sets the directory it
// found current back before it returns, unless switching is its purpose
// (BODDIR "SET", RSBODD when found).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "database/rkidcache.h"
#include "platform/ftext.h"

namespace liskavor {

inline constexpr std::string_view kRsCommonName = "COMMON";
inline constexpr std::string_view kRsCommonText = "Directory 1 for Common Data";

// Statuses.
inline constexpr int kRsBodyNotFound = 1;
inline constexpr int kRsNoBody = -1;

// Stores a new SUP row in the current directory (directory 1). Status 0, or
// the failure of the record creation. Does not test whether NAME exists.
void RSSUPP(std::string_view name, int type, int index, std::string_view text, int hierarchy, int directory,
            std::string_view date, int resultsFile, int& status);
// The directory of body NAME. "SET" also makes it current and stores BODY
// NAME; "GET" leaves the current directory as it was. An unknown body:
// message, status 1, current directory unchanged. Any other operation
// stops the program with a system-error report.
void BODDIR(std::string_view operation, std::string_view name, int& directory, int& status);
// Makes body NAME's directory current without a message; status 1 (and the
// current directory unchanged) when SUP does not hold the name.
void RSBODD(std::string_view name, int& status);
// Splits a selection of one body ("BODY1") or of an ordered pair of bodies
// ("BODY1-BODY2") into the body names and the qualifier that selects their
// matrices: the selection itself for one body, the two body positions as
// " i. j" for a pair. Status -1 when the text names no body.
void RSBODS(std::string_view selection, FText qualifier, FText first, FText second, int& status);
// The body names of the SUP table in key order, "COMMON" left out: the
// order in which pair selections and the equation solver number the
// bodies (position 1 first).
std::vector<std::string> rsBodyNames();
// Prepares a dialog's body list held in LIST (entries of LENGTH characters,
// N of them): the entry "COMMON" is removed and, when MULTIPLE BODY is 1,
// every ordered pair of two different bodies is appended as "A-B" while the
// list has room for CAPACITY entries; NOTFIT counts the pairs left out.
void RSBODL(int capacity, FText list, int length, int& n, int& notFit);

// The SUP row of NAME (JNOADR when there is none) and the directory a row
// gives. Directory 1 must be current.
int rsSupRow(std::string_view name);
int rsSupDirectory(int iarec);
// The message of a body name that SUP does not hold.
void rsCannotFindBody(std::string_view name, int severity);

// Identifiers of SUP.NAM and SUP.DDS, looked up in directory 1 and kept
// while the same model file stays open.
struct RsBodyCom {
  RkIdCache supCache;
  int supTab = 0;
  int supName = 0;
  int supDirectory = 0;
};
RsBodyCom& rsbodycom();
void rsbodyReset();

}  // namespace liskavor
