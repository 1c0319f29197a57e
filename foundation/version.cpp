/*
 * Answers version queries for the foundation's libraries: each routine here hands a fixed set of
 * texts to versionFill, which writes them into the caller's six blank-padded fields. A
 * registration step enters the routines in the registry under their names, and readers find them
 * there by that name, so it has to run before the first query. Nothing is kept between calls,
 * because the texts are constants and the fields belong to the caller.
 */
#include "foundation/version.h"

#include "foundation/invokr.h"
#include "foundation/lexlib.h"
#include "foundation/typlex.h"
#include "foundation/typlor.h"

namespace liskavor {

void versionFill(const VersionTexts& texts, FText name, FText subtitle, FText version,
                 FText implUpdate, FText remark, FText date) {
  // An unused field is written as one blank and so reads as blank.
  auto orBlank = [](std::string_view t) { return t.empty() ? std::string_view(" ") : t; };
  ftAssign(name, orBlank(texts.name));
  ftAssign(subtitle, orBlank(texts.subtitle));
  ftAssign(version, orBlank(texts.version));
  ftAssign(implUpdate, orBlank(texts.implUpdate));
  // VersionTexts has no member for a remark, so this field is blank in every record filled here.
  ftAssign(remark, " ");
  ftAssign(date, orBlank(texts.date));
}

void VERSION_7(FText n, FText s, FText v, FText i, FText r, FText d) {
  versionFill({"PLINOR", "", "D2.3-10", "", "15-FEB-2011 14:18"}, n, s, v, i, r, d);
}

void VERSION_13(FText n, FText s, FText v, FText i, FText r, FText d) {
  versionFill({"QALIB", "", "D5.4-06", "", "15-FEB-2011 14:19"}, n, s, v, i, r, d);
}

void VERSION_14(FText n, FText s, FText v, FText i, FText r, FText d) {
  versionFill({"MESSAG", "Message and simple error handling", "D6.1-07", "", "15-FEB-2011 14:14"}, n, s,
              v, i, r, d);
}

void VERSION_15(FText n, FText s, FText v, FText i, FText r, FText d) {
  versionFill({"STOLIB", "", "D2.1-04", "", "15-FEB-2011 14:17"}, n, s, v, i, r, d);
}

void VERSION_16(FText n, FText s, FText v, FText i, FText r, FText d) {
  versionFill({"UTXLIB", "Utility module", "D8.2-02", "", "15-FEB-2011 14:15"}, n, s, v, i, r, d);
}

void VERSION_18(FText n, FText s, FText v, FText i, FText r, FText d) {
  versionFill({"INVOKR", "", "D1.3-04", "", "15-FEB-2011 14:14"}, n, s, v, i, r, d);
}

// The name string is the key that readers look up, so each one must match the routine beside it.
// Numbers 8, 9 and 17 have no body in this file but are registered here with the others.
void registerFoundationRoutines() {
  AIRGCB(kIvConventionF77, ivRoutine(&VERSION_7), "VERSION_7");
  AIRGCB(kIvConventionF77, ivRoutine(&VERSION_8), "VERSION_8");
  AIRGCB(kIvConventionF77, ivRoutine(&VERSION_9), "VERSION_9");
  AIRGCB(kIvConventionF77, ivRoutine(&VERSION_13), "VERSION_13");
  AIRGCB(kIvConventionF77, ivRoutine(&VERSION_14), "VERSION_14");
  AIRGCB(kIvConventionF77, ivRoutine(&VERSION_15), "VERSION_15");
  AIRGCB(kIvConventionF77, ivRoutine(&VERSION_16), "VERSION_16");
  AIRGCB(kIvConventionF77, ivRoutine(&VERSION_17), "VERSION_17");
  AIRGCB(kIvConventionF77, ivRoutine(&VERSION_18), "VERSION_18");
}

}  // namespace liskavor
