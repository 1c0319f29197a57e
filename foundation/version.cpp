#include "foundation/version.h"

namespace liskavor {

void versionFill(const VersionTexts& texts, FText name, FText subtitle, FText version,
                 FText implUpdate, FText remark, FText date) {
  // An unused field is written as one blank and so reads as blank.
  auto orBlank = [](std::string_view t) { return t.empty() ? std::string_view(" ") : t; };
  ftAssign(name, orBlank(texts.name));
  ftAssign(subtitle, orBlank(texts.subtitle));
  ftAssign(version, orBlank(texts.version));
  ftAssign(implUpdate, orBlank(texts.implUpdate));
  ftAssign(remark, " ");
  ftAssign(date, orBlank(texts.date));
}

// The data handling system's build tag is ours: nine characters.
void VERSION_4(FText n, FText s, FText v, FText i, FText r, FText d) {
  versionFill({"KAPLIN", "General Finite Element Library", "D8.4-02", "LNX-01.00", " 6-APR-2011 11:43"},
              n, s, v, i, r, d);
}

void VERSION_5(FText n, FText s, FText v, FText i, FText r, FText d) {
  versionFill({"RALIB", "RK Auxiliary library", "D1.5-05", "", "15-FEB-2011 14:18"}, n, s, v, i, r, d);
}

void VERSION_6(FText n, FText s, FText v, FText i, FText r, FText d) {
  versionFill({"PROBLIB", "Distribution library", "D4.2-02", "", "15-FEB-2011 14:14"}, n, s, v, i, r, d);
}

void VERSION_7(FText n, FText s, FText v, FText i, FText r, FText d) {
  versionFill({"PLINOR", "", "D2.3-10", "", "15-FEB-2011 14:18"}, n, s, v, i, r, d);
}

void VERSION_12(FText n, FText s, FText v, FText i, FText r, FText d) {
  versionFill({"ARILIB", "KELS Mathematical Library", "D5.3-10", "", "15-FEB-2011 14:20"}, n, s, v, i,
              r, d);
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

}  // namespace liskavor
