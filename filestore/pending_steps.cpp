// Placeholders for the CD storage and the allocation accounts, which are not
// built yet: each refuses, so that a start-up asking for CD-arrays fails
// visibly instead of running without them. Replace this file when those
// modules arrive.
#include <string>

#include "filestore/cdstore.h"
#include "filestore/kaplctrl.h"
#include "filestore/kaplmsg.h"

namespace liskavor {

namespace {

void refuse(const char* routine) {
  KaplState& s = kaplState();
  if (s.ctrl.IERR < 0) return;
  s.ctrl.IERR = -1;
  kaplPrint("");
  kaplPrint("     *** CD-ARRAYS AND ALLOCATION ACCOUNTS ARE NOT AVAILABLE IN THIS BUILD ***");
  kaplPrint("");
  kaplPrint("");
  kaplPrint("");
  kaplPrint(std::string(" *** ERROR RETURN FROM ") + routine + " ***");
  kaplPrint("");
  kaplPrint("     ERROR FLAG =" + fmtI(s.ctrl.IERR, 3));
}

}  // namespace

void CDOP00(std::int64_t& NCDA, std::int64_t, std::span<const std::int64_t>) {
  if (NCDA < 0) NCDA = -NCDA;
  refuse("CDOP00");
}

void ALOP03(std::int64_t, std::span<const std::int64_t>, std::span<const std::int64_t>) { refuse("ALOP03"); }
void ALRE03(std::int64_t, std::span<const std::int64_t>, std::span<const std::int64_t>) { refuse("ALRE03"); }
void ALCI03(std::int64_t, std::span<const std::int64_t>, std::span<const std::int64_t>) { refuse("ALCI03"); }

}  // namespace liskavor
