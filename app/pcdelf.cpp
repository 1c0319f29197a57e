/*
 * Removes stored objects by name and serves the dialogs in which the user picks them. PCDELF goes
 * by the ending of the action: Upd clears the choice, Fil lists the existing objects and Acc
 * deletes the chosen ones through RSDELF, which can also be called on its own. A row of kKinds
 * gives the table to list and the deletion type, and targetOf turns that type into an index shared
 * by kTargets and the identifiers cached in gDel. gDel also remembers a deletion, so that
 * refilling a list that has become empty is not refused.
 */
#include "app/pcdelf.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "app/rsaccess.h"
#include "app/rsdirkeep.h"
#include "app/rsidcache.h"
#include "app/rslstk.h"
#include "app/rsworkers.h"
#include "app/rswork.h"
#include "database/dedyn.h"
#include "database/rkcom.h"
#include "database/rkkey.h"
#include "environment/motab.h"
#include "foundation/messag.h"
#include "ui/zbvalue.h"

namespace liskavor {

namespace {

constexpr int kCommonDirectory = 1;
constexpr int kRefused = 1;
constexpr int kAddressBatch = 20;

// What a deletion type removes: the control table's key field, its address
// field (blank: no data records) and the data table.
struct Target {
  std::string_view key;
  std::string_view addresses;
  std::string_view data;
};

struct PcDelfCom {
  // Set by accept and cleared by listFill at the next empty list, where it holds back one message
  // and one refusal.
  bool justDeleted = false;
  // Identifiers per control table (key, addresses) and data table.
  std::array<RsTableIds<2>, 6> control;
  std::array<RsTableIds<1>, 6> data;
};
PcDelfCom gDel;

// The order is bound to the numbers targetOf returns, which also index gDel.control and gDel.data;
// another row needs its own number there and room in both arrays.
constexpr std::array<Target, 6> kTargets = {{
    {"LTC.NAM", "LTC.LTD", "LTD"},
    {"FUN.NAM", "", ""},
    {"TRC.NAM", "TRC.TFD", "TRD"},
    {"SPP.NAM", "", ""},
    {"WAC.NAM", "WAC.WAD", "WAD"},
    {"FAC.NAM", "FAC.FAD", "FAD"},
}};

// The target of a deletion type, -1 when the type is unknown.
int targetOf(std::string_view type) {
  const std::string_view t = ftTrimmed(type);
  // Only WAV-SPC and RES-VAR are matched by their first seven characters, so text after them is
  // ignored. RES-SPC types must match in full: RES-SPC-AUTO gives 1, any other ending than AUTO or
  // CROSS gives -1.
  const std::string_view head = t.substr(0, std::min<std::size_t>(7, t.size()));
  if (t == "RESPONSE" || t == "SLAMMING") return 0;
  if (t == "RES-SPC-CROSS" || t == "RES-SPC-AUTO" || t == "SHO-TRM-RESP" || head == "WAV-SPC") return 1;
  if (head == "RES-VAR") return 2;
  if (t == "SPEC-POINT") return 3;
  if (t == "WORK-ANALY") return 4;
  if (t == "FAT-CALC") return 5;
  return -1;
}

// ---- The object kinds of the Delete dialogs --------------------------------------

struct Kind {
  std::string_view part;
  std::string_view description;
  std::string_view table;
  // Narrows the listing of a table that several kinds share, and doubles as the deletion type when
  // that field is empty. Rows with a blank filter must fill in the deletion type, since targetOf
  // answers -1 to a blank.
  std::string_view filter;
  std::string_view deletion;  // the deletion type where it differs from the filter
  bool common;                // kept in the common directory
  int nameCode;               // MORNAM code of numbered objects, 0 for none
};
// LTR+RVa has to stay ahead of RVa, because kindOf takes the first part found in the action: an
// action with LTR+RVa also contains RVa and would otherwise be served from TRC instead of LTC.
constexpr std::array<Kind, 10> kKinds = {{
    {"LTR+RVa", "L-T-R Response Variable", "LTC", "RESPONSE", "", false, 0},
    {"LTR+Sla", "L-T-R Slamming", "LTC", "SLAMMING", "", false, 0},
    {"RCS", "Response Co Spectrum", "FUN", "RES-SPC-CROSS", "", false, kMoNameCoSpectrum},
    {"RSp", "Response Spectrum", "FUN", "RES-SPC-AUTO", "", false, kMoNameSpectrum},
    {"RVa", "Response Variable", "TRC", "RES-VAR", "", false, 0},
    {"STR", "Short Term Response", "FUN", "SHO-TRM-RESP", "", false, kMoNameShortTerm},
    {"SPP", "Specific Point", "SPP", " ", "SPEC-POINT", true, 0},
    {"WSP", "Wave Spectrum", "FUN", "WAV-SPC", "", true, 0},
    {"Wor", "Workability Analysis", "WAC", " ", "WORK-ANALY", false, 0},
    {"LTF", "Long Term Fatigue", "FAC", " ", "FAT-CALC", false, 0},
}};

const Kind* kindOf(std::string_view action) {
  for (const Kind& k : kKinds)
    if (action.find(k.part) != std::string_view::npos) return &k;
  return nullptr;
}

bool endsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

void listFill(const Kind& k, std::string_view ident, bool numbered, int& status) {
  RsWork& w = rswork();
  int count = 0;
  RSLSTK(std::string(k.table) + ".NAM", k.filter, kRsMaxNames, count, w.nameSlots(), kRsNameSlotLength);
  int xs = 0;
  if (count == 0) {
    XSPUND(ident, xs);
    if (xs != kXsOk) {
      status = kRefused;
      return;
    }
    if (gDel.justDeleted) {
      gDel.justDeleted = false;
      return;
    }
    MSGPUT("No " + std::string(k.description) + " exist, thus none can be deleted.");
    MSGUSE(1);
    status = kRefused;
    return;
  }
  int stored = 0;
  if (numbered) {
    std::vector<int> numbers;
    for (int i = 1; i <= count; ++i) {
      int number = 0, st = 0;
      MORNUM(std::string_view(w.nameSlot(i).data(), kRsObjectNameLength), number, st);
      numbers.push_back(number);
    }
    XSPIVC(ident, numbers, count, stored, xs);
  } else {
    // These views point into the shared name slots, so the slots must not be refilled before
    // XSPTVC has run.
    std::vector<std::string_view> names;
    for (int i = 1; i <= count; ++i)
      names.push_back(ftTrimmed(std::string_view(w.nameSlot(i).data(), kRsObjectNameLength)));
    XSPTVC(ident, names, count, stored, xs);
  }
  if (xs != kXsOk) status = kRefused;
}

// The chosen objects as names (and the numbers they were chosen by).
bool chosenObjects(const Kind& k, std::string_view ident, bool numbered, std::vector<std::string>& names,
                   std::vector<int>& numbers, int& status) {
  int n = 0;
  int xs = 0;
  RsWork& w = rswork();
  if (numbered) {
    XSGIVC(ident, w.integerList, kRsMaxRecords, n, xs);
  } else {
    std::vector<FText> slots;
    for (int i = 1; i <= kRsMaxNames; ++i) slots.push_back(w.nameSlot(i));
    XSGTVC(ident, slots, kRsMaxNames, n, xs);
  }
  if (xs != kXsOk) {
    // A list left without a choice is no failed read: nothing was chosen.
    const bool undefined = ZbAiExists(std::string(kZbUndefinedPrefix) + std::string(ident)) || !ZbAiExists(ident);
    if (!undefined) {
      status = kRefused;
      return false;
    }
    // True with no names lets accept report that nothing was selected; false is kept for a failed
    // read, on which accept returns at once with the status already set.
    n = 0;
  }
  for (int i = 1; i <= n; ++i) {
    if (!numbered) {
      names.emplace_back(ftTrimmed(std::string_view(w.nameSlot(i).data(), kRsObjectNameLength)));
      continue;
    }
    const int number = w.integerList[static_cast<std::size_t>(i - 1)];
    FixedText<8> name;
    int st = 0;
    MORNAM(k.nameCode, number, name.span(), st);
    names.emplace_back(name.view());
    // Runs parallel to names, and stays empty when the choice was made by name.
    numbers.push_back(number);
  }
  return true;
}

void accept(const Kind& k, std::string_view ident, bool numbered, int& status) {
  // Tested before anything is read or deleted: without a code MORNAM could not turn the chosen
  // numbers into the names RSDELF needs.
  if (numbered && k.nameCode == 0) {
    MSGPUT("PROGRAMMING ERROR: PCDELF does not know which");
    MSGPUT("integer OPT value to pass to RGENAM when");
    MSGAPT(1, "deleting:");
    MSGAPT(1, k.description);
    MSGUSE(5);
    status = kRefused;
    return;
  }
  std::vector<std::string> names;
  std::vector<int> numbers;
  if (!chosenObjects(k, ident, numbered, names, numbers, status)) return;
  if (names.empty()) {
    MSGPUT("No " + std::string(k.description) + " has been selected");
    MSGPUT(" ");
    MSGUSE(2);
    XSNTRY(1);
    status = kRefused;
    return;
  }
  const std::string_view type = k.deletion.empty() ? k.filter : k.deletion;
  // A name that RSDELF refuses gets its own message and the loop goes on with the next one; the
  // status of the dialog stays 0.
  for (std::size_t i = 0; i < names.size(); ++i) {
    int st = 0;
    RSDELF(names[i], type, st);
    MSGPUT(std::string(st == 0 ? "Deleted" : "Cannot delete") + " " + std::string(k.description) + ": $$$$$$$$");
    if (numbered)
      MSGPTI(numbers[i]);
    else
      MSGPTS(names[i]);
    MSGUSE(0);
  }
  gDel.justDeleted = true;
}

}  // namespace

// Drops the cached table identifiers together with the remembered deletion.
void pcdelfReset() { gDel = PcDelfCom{}; }

// The control row is found by the first eight characters of the name. Its data records go first
// and the row itself last, because the row holds their addresses. Tables that cannot be identified
// are reported as kRsDelAbsent, just like a name that is not found.
void RSDELF(std::string_view name, std::string_view type, int& status) {
  status = kRsDelDone;
  const int t = targetOf(type);
  if (t < 0) {
    MSGPUT("RSDELF called with illegal type:");
    MSGAPT(1, ftTrimmed(type));
    MSGUSE(5);
    status = kRsDelBadType;
    return;
  }
  const Target& target = kTargets[static_cast<std::size_t>(t)];
  auto& control = gDel.control[static_cast<std::size_t>(t)];
  auto& data = gDel.data[static_cast<std::size_t>(t)];
  const bool withData = !target.addresses.empty();
  // A target without data records passes its key field twice to fill both places; the second is
  // then never used.
  bool known = control.refresh({target.key, withData ? target.addresses : target.key});
  // The refresh stands left of && so that it runs even when the control table was not found.
  if (withData) known = data.refresh({target.data}) && known;
  int row = JNOADR;
  if (known) {
    int position = 0;
    RKKEYC(control.tab, control.fld[0], rsName8(name.substr(0, std::min<std::size_t>(8, name.size()))).view(),
           position, row);
  }
  if (row == JNOADR) {
    status = kRsDelAbsent;
    return;
  }
  if (withData) {
    int count = 0;
    DEDYLN(control.tab, row, control.fld[1], count);
    std::array<int, kAddressBatch> batch{};
    std::vector<int> records;
    // Addresses are counted from 1 and read in pieces: a count of 45 gives 20 from 1, 20 from 21
    // and 5 from 41.
    for (int from = 1; from <= count; from += kAddressBatch) {
      int n = std::min(kAddressBatch, count - from + 1);
      if (DEDYIA(JGET, control.tab, row, control.fld[1], from, n, batch) != 0) break;
      records.insert(records.end(), batch.begin(), batch.begin() + n);
    }
    // Deletion starts only after the addresses have been collected; entries equal to JNOADR point
    // to no record and are passed over.
    for (int rec : records)
      if (rec != JNOADR) DEDYRD(data.tab, rec);
  }
  DEDYRD(control.tab, row);
}

void PCDELF(FText actionText, int& status) {
  status = 0;
  RsDirectoryKeeper keeper;
  const std::string_view action = rsActionText(actionText);
  // A list that was made undefined holds no value but still names it.
  const bool named = XSTEST("IDENT", "Name") != 0 || ZbAiExists(std::string(kZbUndefinedPrefix) + "Name");
  const std::string_view ident = named ? "Name" : "Numb";
  // Handled before the kind is looked up, as clearing the choice needs only the item's name.
  if (endsWith(action, "Upd")) {
    int xs = 0;
    XSPUND(ident, xs);
    if (xs != kXsOk) status = kRefused;
    return;
  }
  const Kind* k = kindOf(action);
  if (k == nullptr) {
    MSGPUT("The delete action:");
    MSGAPT(1, action);
    MSGAPT(1, "is not implemented.");
    MSGUSE(1);
    return;
  }
  // Entered before the branches so that listing and deleting work in the same directory; keeper
  // lives until the function returns, past both calls.
  if (k->common) keeper.enter(kCommonDirectory);
  if (endsWith(action, "Fil")) {
    listFill(*k, ident, !named, status);
  } else if (endsWith(action, "Acc")) {
    accept(*k, ident, !named, status);
  } else {
    rsIllegalAction("PCDELF", actionText, status);
  }
}

}  // namespace liskavor
