// PRINT DATA-SET, PRINT OVERVIEW and PRINT LIMITATIONS.
#include <array>
#include <string>

#include "environment/commands/prframe.h"
#include "app/presentation/prrows.h"
#include "app/presentation/prworkers.h"
#include "app/rsdirkeep.h"
#include "app/rstrc.h"
#include "app/rswork.h"
#include "database/rkcom.h"
#include "database/rkfld.h"
#include "database/rkid.h"
#include "foundation/typlex.h"

namespace liskavor {

namespace {

// Prints three kinds of listing: the data sets or super elements with the current one named last,
// counts or name lists of stored objects, and a fixed list of limits. PRIDAT, PRIOVV and PRILIM
// each set the status to 0, define a PrTable, feed it lines and remove it. Database reads depend
// on the directory current at that moment, so an RsDirectoryKeeper is moved between the common
// directory and the starting one before them. A table call that returns false means the output was
// stopped; the helpers pass that up and the status stays 0. Status 1 comes from a failed define or
// an unknown overview kind.
constexpr int kCommonDirectory = 1;
constexpr int kRefused = 1;

// ---- Data sets -------------------------------------------------------------------

constexpr std::array<PrColumn, 2> kDataSetColumns = {{
    {"Name", 'A', 16, 0, "Name of the data set / body"},
    {"Text", 'A', 50, 0, "Text for the data set / body"},
}};
constexpr std::array<PrColumn, 4> kSuperElementColumns = {{
    {"Name", 'A', 16, 0, "Name of the super element"},
    {"Type", 'I', 8, 0, "Super element type"},
    {"Index", 'I', 8, 0, "Super element index"},
    {"Text", 'A', 50, 0, "Text for the super element"},
}};

// The lines of a text-array field of the current body's BOD row, up to the
// first blank one; false when the output is stopped.
bool bodyLines(PrTable& t, int iarec, std::string_view field) {
  const std::vector<std::string> lines = prTextLines(field, iarec, 10);
  for (const std::string& line : lines) {
    // The first blank line ends the text, so lines stored after a gap are not printed. This still
    // returns true, because false is kept for a stopped output.
    if (ftTrimmed(line).empty()) break;
    if (!t.text(line)) return false;
  }
  return true;
}

// The rows and the closing lines; false when the output was stopped.
bool dataSetRows(PrTable& t, bool dataSets, RsDirectoryKeeper& keeper) {
  if (!t.blank(2) || !t.spacing()) return false;
  PrTable::clearPageHeadings();
  // These keys are read in the common directory that PRIDAT has entered, so the loop must stay
  // ahead of the restore below.
  for (const PrRow& r : prKeyRows("SUP.NAM", " ", kRsBodyNameLength)) {
    const int iarec = r.iarec;
    t.put(1, r.name);
    // The text goes in column 2 for data sets, but in column 4 for super elements, whose type and
    // index fill columns 2 and 3.
    int column = 2;
    if (!dataSets) {
      t.putInt(2, prIntField("SUP.TYP", iarec));
      t.putInt(3, prIntField("SUP.IDX", iarec));
      column = 4;
    }
    const std::vector<std::string> text = prTextLines("SUP.TXT", iarec, 1);
    if (!text.empty()) t.put(column, text.front());
    if (!t.row()) return false;
  }

  // From here the reads concern the current body, so the directory that was current at the start
  // is put back first.
  keeper.restore();
  const std::string body = prPad(prText("BODY NAME"), kRsBodyNameLength);
  if (!t.blank(2)) return false;
  if (!t.text((dataSets ? "Current data set is : " : "Current super element is : ") + body)) return false;
  // Super elements have no further text here, and neither has a data set when the starting
  // directory is the common one. Both are normal endings, hence true.
  if (!dataSets || keeper.saved() == kCommonDirectory) return true;
  const int iarec = prFindRow("BOD.NAM", body);
  // No row for the body means there is no text to add, which is not a stop.
  if (iarec == JNOADR) return true;
  if (!t.blank() || !bodyLines(t, iarec, "BOD.TEX") || !t.blank()) return false;
  return t.blank() && bodyLines(t, iarec, "BOD.DAT");
}

// ---- Overview ----------------------------------------------------------------------

struct Count {
  // The empty row is printed without counting anything.
  std::string_view label;  // empty: the empty row
  std::string_view keyField;
  std::string_view type;
  bool common;
};
// Table order is print order. The size includes the empty row: 19 counts and one separator make
// 20. A size set too large would add entries with empty labels, which print as further empty rows.
constexpr std::array<Count, 20> kCounts = {{
    {"Wave Exciting Forces Read From File     =", "TRC.NAM", "EXCITATION-FORCE", false},
    {"Rigid Body Motions Read From File       =", "TRC.NAM", "RIGID-MOTION", false},
    {"Horisontal Drift Forces Read From File  =", "TRC.NAM", "DRIFT-FORCE", false},
    {"Drift Forces Read From File  =", "TRC.NAM", "MEAN-DRIFT-FORCE", false},
    {"Sectional Forces Read From File         =", "TRC.NAM", "SECTIONAL-FORCE", false},
    {"General Responses Read From File        =", "TRC.NAM", "GENERAL-RESPONSE", false},
    {"Sea Surface Elevations Read From File   =", "TRC.NAM", "SEA-SURFACE-ELEV", false},
    {"Second Order Responses Read From File   =", "2TC.NAM", " ", false},
    {"", "", "", false},
    {"First Order Response Variables Created  =", "TRC.NAM", "RES-VAR", false},
    {"Wave Spreading Functions Created        =", "FUN.NAM", "WAV-SPR", true},
    {"Wave Spectra Created                    =", "FUN.NAM", "WAV-SPC", true},
    {"Specific Points Created                 =", "SPP.NAM", " ", true},
    {"Wave Statistics Created                 =", "WST.NAM", " ", true},
    {"Response Spectra Created                =", "FUN.NAM", "RES-SPC-AUTO", false},
    {"Response Cross Spectra Created          =", "FUN.NAM", "RES-SPC-CROSS", false},
    {"Short Term Responses Calculated         =", "FUN.NAM", "SHO-TRM-RES", false},
    {"Long Term Responses Calculated          =", "LTC.NAM", " ", false},
    {"Workability Analysis Calculated         =", "WAC.NAM", " ", false},
    {"Panel Pressures Read From File          =", "TRC.NAM", "PANEL-PRESSURE", false},
}};

// The longest labels are 41 characters with the equals sign last, which is the width of the first
// column.
constexpr std::array<PrColumn, 2> kCountColumns = {{
    {"Description", 'A', 41, 0, "Type of variable or results"},
    {"Number", 'I', 6, 0, "Number of variables"},
}};
constexpr std::array<PrColumn, 2> kNameColumns = {{
    {"Name", 'A', 8, 0, "Variable name"},
    {"Description", 'A', 50, 0, "Variable description"},
}};

void globalOverview(int& status) {
  RsDirectoryKeeper keeper;
  PrTable t("GLOBOV");
  const std::array<std::string_view, 1> titles = {"Global overview"};
  if (!t.define(titles, kCountColumns, PrTable::kNoNomenclature)) {
    status = kRefused;
    return;
  }
  if (!t.blank(2) || !t.spacing()) return;
  for (const Count& c : kCounts) {
    if (!c.label.empty()) {
      // Restoring before each count keeps a common row from affecting the next one. Wave
      // Statistics is counted in the common directory, for example, and Response Spectra after it
      // must be counted in the starting one.
      keeper.restore();
      if (c.common) keeper.enter(kCommonDirectory);
      int count = 0;
      RSNTYP(c.keyField, c.type, count);
      t.put(1, c.label);
      t.putInt(2, count);
    }
    if (!t.row()) return;
  }
  t.remove();
}

struct Entry {
  std::string_view keyField;
  std::string_view type;
  bool numberOnly;
};
// Only the first entries elements of entry are in use. The rest are empty and must not be read, so
// entries has to be kept in step with the list.
struct NameKind {
  std::string_view kind;
  std::string_view title;
  bool common;
  int entries;
  std::array<Entry, 10> entry;
};
// The kind is compared exactly, including case, and the first match wins, so each code must be
// unique.
constexpr std::array<NameKind, 11> kNameKinds = {{
    {"LTR", "Overview of Long Term Responses", false, 1, {{{"LTC.NAM", " ", false}}}},
    {"Mat", "Overview of Matrices", false, 1, {{{"MAC.NAM", " ", false}}}},
    {"RCS", "Overview of Response Co Spectra", false, 1, {{{"FUN.NAM", "RES-SPC-CROSS", true}}}},
    {"RSp", "Overview of Response Spectra", false, 1, {{{"FUN.NAM", "RES-SPC-AUTO", true}}}},
    {"RVa",
     "Overview of Response Variables",
     false,
     10,
     {{{"TRC.NAM", "EXCITATION-FORCE", false},
       {"TRC.NAM", "RIGID-MOTION", false},
       {"TRC.NAM", "DRIFT-FORCE", false},
       {"TRC.NAM", "MEAN-DRIFT-FORCE", false},
       {"TRC.NAM", "SECTIONAL-FORCE", false},
       {"TRC.NAM", "GENERAL-RESPONSE", false},
       {"TRC.NAM", "SEA-SURFACE-ELEV", false},
       {"TRC.NAM", "RES-VAR", false},
       {"2TC.NAM", " ", false},
       {"TRC.NAM", "PANEL-PRESSURE", false}}}},
    {"STR", "Overview of Short Term Responses", false, 1, {{{"FUN.NAM", "SHO-TRM-RES", true}}}},
    // Specific points live in the common directory, whatever body is current.
    {"SPP", "Overview of Specific Points", true, 1, {{{"SPP.NAM", " ", false}}}},
    {"WSP", "Overview of Wave Spectra", true, 1, {{{"FUN.NAM", "WAV-SPC", false}}}},
    {"WSF", "Overview of Wave Spreading Functions", true, 1, {{{"FUN.NAM", "WAV-SPR", false}}}},
    {"WSt", "Overview of Wave Statistics Models", true, 1, {{{"WST.NAM", " ", false}}}},
    {"Wor", "Overview of Workability Analysis", false, 1, {{{"WAC.NAM", " ", false}}}},
}};

// The rows of one entry; false when the output was stopped.
bool entryRows(PrTable& t, const Entry& e) {
  const std::vector<PrRow> rows = prKeyRows(e.keyField, e.type, kRsObjectNameLength);
  // The text field shares the key field's four-character prefix: TRC.NAM gives TRC. and so
  // TRC.TXT. A new key field must have the same shape.
  const std::string field = std::string(e.keyField.substr(0, 4)) + "TXT";
  for (const PrRow& r : rows) {
    // With numberOnly just the last four characters are shown, so a name ending in 0012 prints as
    // 0012. The name must have at least four characters, or the unsigned subtraction wraps and
    // substr throws.
    t.put(1, e.numberOnly ? r.name.substr(r.name.size() - 4) : r.name);
    const std::vector<std::string> text = prTextLines(field, r.iarec, 1);
    if (!text.empty() && !ftTrimmed(text.front()).empty()) t.put(2, prPad(text.front(), 50));
    if (!t.row()) return false;
  }
  // The blank line separates this block from the next. An entry without rows adds none, so the ten
  // entries of RVa leave no run of gaps when some are empty.
  return rows.empty() || t.blank();
}

void nameOverview(const NameKind& k, int& status) {
  RsDirectoryKeeper keeper;
  if (k.common) keeper.enter(kCommonDirectory);
  PrTable t("NAMEOV");
  const std::array<std::string_view, 1> titles = {k.title};
  if (!t.define(titles, kNameColumns, PrTable::kNoNomenclature)) {
    status = kRefused;
    return;
  }
  if (!t.blank(2) || !t.spacing()) return;
  // Entries print in table order under one heading, and a stop in one skips those that follow.
  for (int i = 0; i < k.entries; ++i)
    if (!entryRows(t, k.entry[static_cast<std::size_t>(i)])) return;
  t.remove();
}

// ---- Limits ----------------------------------------------------------------------------

struct Limit {
  std::string_view label;
  int value;
};
// The values are literals used for printing here, so a limit changed elsewhere must also be
// changed in this table.
constexpr std::array<Limit, 10> kLimits = {{
    {"Maximum Number of Wave Directions               : ", 360},
    {"Maximum Number of Frequencies                   : ", 201},
    {"Maximum Number of Freq. comb. in 2nd order trf. : ", 2500},
    {"Maximum Number of Sections with Sectional Loads : ", 100},
    {"Maximum Number of General Responses             : ", 10000},
    {"Maximum Number of Zero Upcrossing Periods       : ", 25},
    {"Maximum Number of Siginficant Wave Heights      : ", 25},
    {"Maximum Number of Points forming a graph        : ", 500},
    {"Maximum Length of Variable Name                 : ", 8},
    {"Maximum Length of User given text strings       : ", 50},
}};
// PRILIM writes text lines and puts no values in columns; these serve only to give define a column
// list.
constexpr std::array<PrColumn, 2> kDummyColumns = {{
    {"Text1", 'A', 8, 0, "Dummy text 1"},
    {"Text2", 'A', 8, 0, "Dummy text 2"},
}};

}  // namespace

void PRIDAT(std::string_view kind, int& status) {
  status = 0;
  // Any kind other than Sup, including a blank one, lists the data sets.
  const bool dataSets = ftTrimmed(kind) != "Sup";
  RsDirectoryKeeper keeper;
  keeper.enter(kCommonDirectory);
  PrTable t("POINTS");
  const std::array<std::string_view, 1> titles = {dataSets ? "Data sets" : "Super elements"};
  // The two column arrays differ in size and therefore in type, so the choice is made between two
  // calls instead of between the arrays.
  const bool defined = dataSets ? t.define(titles, kDataSetColumns, PrTable::kNoNomenclature)
                                : t.define(titles, kSuperElementColumns, PrTable::kNoNomenclature);
  if (!defined) {
    status = kRefused;
    return;
  }
  // The result is not needed: a stopped listing is removed like a finished one, and the status
  // stays 0.
  dataSetRows(t, dataSets, keeper);
  t.remove();
}

void PRIOVV(std::string_view kind, int& status) {
  status = 0;
  const std::string_view k = ftTrimmed(kind);
  if (k == "All") {
    globalOverview(status);
    return;
  }
  for (const NameKind& n : kNameKinds) {
    if (n.kind != k) continue;
    nameOverview(n, status);
    return;
  }
  // Reached only when the kind is neither All nor a code in kNameKinds.
  status = kRefused;
}

void PRILIM(int& status) {
  status = 0;
  const std::string version = prPad(prText("VERSION ID"), 11);
  PrTable t("POINTS");
  // The titles are owned strings because the second is joined at run time; a view of that
  // temporary would dangle.
  const std::array<std::string, 2> titles = {"Limitations in version:", version + " of LISKAVOR"};
  if (!t.define(titles, kDummyColumns, PrTable::kNoNomenclature)) {
    status = kRefused;
    return;
  }
  int st = 0;
  PTSFLG(t.index(), false, st);
  for (const Limit& l : kLimits) {
    // A stop leaves the loop with break, so the table is still removed below.
    if (!t.blank() || !t.text(std::string(l.label) + prPad(prInt(l.value), 6))) break;
  }
  t.remove();
}

}  // namespace liskavor
