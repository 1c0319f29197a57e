/*
 * Looks up bodies by name in the SUP table, switches the database to the directory a body's row
 * gives, and turns body names into lists and selections. A lookup goes through rsSupRow to a
 * record address, then through rsSupDirectory to a directory number, both with directory 1
 * current. The two share the identifiers in gBody, which rsSupRow refreshes, so it must run first.
 * BODDIR and RSBODD wrap that pair between noting the caller's directory and setting it back or
 * moving on. RSBODS numbers pairs by the order rsBodyNames gives, so changing that order changes
 * the qualifiers.
 */
#include "app/rsbody.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/rslstk.h"
#include "app/rswork.h"
#include "database/rasett.h"
#include "database/rkcom.h"
#include "database/rkdir.h"
#include "database/rkfld.h"
#include "database/rkid.h"
#include "database/rkkey.h"
#include "database/rkrec.h"
#include "foundation/messag.h"
#include "foundation/utxlib.h"

namespace liskavor {

namespace {

RsBodyCom gBody;  // the module's one state, reached through rsbodycom()

constexpr int kCommonDirectory = 1;
constexpr int kMessageNotice = 1;
constexpr int kMessageRefusal = 2;

// A text field written with its length without trailing blanks; the
// database takes at least one character.
void putText(int idtab, int iarec, int idfld, std::string_view text) {
  FixedText<72> field(text);
  int nchr = std::max(1, UXLENT(text));
  // UXLENT measures the uncut text, so a text of 100 characters gives 100 here; the limit of 72
  // keeps the count within the buffer handed to RKCV1.
  nchr = std::min(nchr, static_cast<int>(field.size()));
  RKCV1(JPUT, idtab, iarec, idfld, field.span(), nchr);
}

// The SUP identifiers, looked up again whenever a directory was opened or
// closed since the last lookup. Directory 1 must be current.
bool supIdentifiers() {
  RsBodyCom& s = rsbodycom();
  if (s.supCache.currentForAnyDirectory()) return true;
  int kind = 0, status = 0, dirTab = 0;
  RKIDFN("SUP.NAM", s.supTab, s.supName, kind, status);
  if (status != 0) return false;
  RKIDFN("SUP.DDS", dirTab, s.supDirectory, kind, status);
  if (status != 0) return false;
  // Marked as kept only once both lookups have succeeded: a failure on SUP.DDS returns earlier, so
  // the next call looks both up again instead of using a half-filled set.
  s.supCache.keep();
  return true;
}

void setDirectory(int directory) {
  int status = 0;
  RSSETD(directory, status);
}

}  // namespace

std::vector<std::string> rsBodyNames() {
  int current = 0;
  RSGETD(current);
  setDirectory(kCommonDirectory);
  RsWork& w = rswork();
  int count = 0;
  RSLSTK("SUP.NAM", " ", kRsMaxNames, count, w.nameSlots(), kRsNameSlotLength);
  setDirectory(current);
  // The names are copied into strings because the slots belong to the shared work area, which the
  // next listing overwrites.
  std::vector<std::string> names;
  bool commonSeen = false;
  for (int i = 1; i <= count; ++i) {
    const std::string name(ftTrimmed(std::string_view(w.nameSlot(i).data(), kRsBodyNameLength)));
    // Left out before numbering, so COMMON takes no position: a table of BODY1, BODY2 and COMMON
    // gives BODY1 position 1 and BODY2 position 2.
    if (!commonSeen && name == kRsCommonName) {
      commonSeen = true;
      continue;
    }
    names.push_back(name);
  }
  return names;
}

// Identifiers that cannot be looked up give the same JNOADR as a name without a row, so callers
// treat both as an unknown body.
int rsSupRow(std::string_view name) {
  if (!supIdentifiers()) return JNOADR;
  FixedText<kRsBodyNameLength> key(name);
  int position = 0;
  int iarec = JNOADR;
  RKKEYC(rsbodycom().supTab, rsbodycom().supName, key.view(), position, iarec);
  return iarec;
}

// Relies on the identifiers that rsSupRow has just looked up and does not refresh them itself;
// IAREC must be a row it found, not JNOADR.
int rsSupDirectory(int iarec) {
  int directory = 0;
  RKIV1(JGET, rsbodycom().supTab, iarec, rsbodycom().supDirectory, directory);
  return directory;
}

void rsCannotFindBody(std::string_view name, int severity) {
  MSGPUT("Cannot Find body: $$$$$$$$$$$$$$$$");
  MSGPTS(name);
  MSGPUT("Please try again!. If in doubt to the body/data set");
  MSGPUT("stored in your database, use : PRINT DATA-SET");
  MSGUSE(severity);
}

RsBodyCom& rsbodycom() { return gBody; }

void rsbodyReset() { gBody = RsBodyCom{}; }

void RSSUPP(std::string_view name, int type, int index, std::string_view text, int hierarchy, int directory,
            std::string_view date, int resultsFile, int& status) {
  status = 0;
  int idtab = 0, kind = 0;
  int nam = 0, typ = 0, idx = 0, txt = 0, hie = 0, dds = 0, dat = 0, rif = 0;
  for (auto [field, id] : {std::pair<const char*, int*>{"SUP.NAM", &nam}, {"SUP.TYP", &typ}, {"SUP.IDX", &idx},
                           {"SUP.TXT", &txt}, {"SUP.HIE", &hie}, {"SUP.DDS", &dds}, {"SUP.DAT", &dat},
                           {"SUP.RIF", &rif}}) {
    // All eight identifiers are looked up before the record is created, so an unknown field ends
    // the call without leaving a partly filled row behind.
    RKIDFN(field, idtab, *id, kind, status);
    if (status != 0) return;
  }
  int iarec = JNOADR;
  RKRECN(idtab, iarec, status);
  if (status != 0) return;
  // Cut here because putText alone would let up to 72 characters through, more than the length by
  // which rsSupRow searches.
  putText(idtab, iarec, nam, name.substr(0, std::min<std::size_t>(name.size(), kRsBodyNameLength)));
  RKIV1(JPUT, idtab, iarec, typ, type);
  RKIV1(JPUT, idtab, iarec, idx, index);
  putText(idtab, iarec, txt, text);
  RKIV1(JPUT, idtab, iarec, hie, hierarchy);
  RKIV1(JPUT, idtab, iarec, dds, directory);
  putText(idtab, iarec, dat, date);
  RKIV1(JPUT, idtab, iarec, rif, resultsFile);
}

void BODDIR(std::string_view operation, std::string_view name, int& directory, int& status) {
  status = 0;
  int remembered = 0;
  RSGETD(remembered);
  setDirectory(kCommonDirectory);
  const int iarec = rsSupRow(name);
  // Tested before the operation is looked at: an unknown name ends with status 1 and leaves
  // DIRECTORY as passed, whatever OPERATION says.
  if (iarec == JNOADR) {
    rsCannotFindBody(name, kMessageNotice);
    setDirectory(remembered);
    status = kRsBodyNotFound;
    return;
  }
  // Read while directory 1 is still current; both branches below may leave it, and the row address
  // belongs to the SUP table there.
  directory = rsSupDirectory(iarec);
  if (ftEqual(operation, "SET")) {
    RACHTC("BODY NAME", name);
    setDirectory(directory);
  } else if (ftEqual(operation, "GET")) {
    setDirectory(remembered);
  } else {
    MSGPUT("Programming error. Sorry!");
    MSGPUT("Routine BODDIR with a $$$ argument.");
    MSGPTS(operation);
    MSGPUT("Program deliberetly crashed for traceback");
    MSGPUT("Please contact your ULVAR representative");
    MSGUSE(kMessageRefusal);
    MSGSYS("BODDIR");
  }
}

// Unlike BODDIR "SET" this leaves the setting BODY NAME alone, so the switch lasts for the
// session's current directory but is not remembered as the user's choice.
void RSBODD(std::string_view name, int& status) {
  status = 0;
  int remembered = 0;
  RSGETD(remembered);
  setDirectory(kCommonDirectory);
  const int iarec = rsSupRow(name);
  if (iarec == JNOADR) {
    status = kRsBodyNotFound;
    setDirectory(remembered);
    return;
  }
  setDirectory(rsSupDirectory(iarec));
}

void RSBODS(std::string_view selection, FText qualifier, FText first, FText second, int& status) {
  status = 0;
  ftBlank(qualifier);
  ftBlank(first);
  ftBlank(second);
  const std::vector<std::string> names = rsBodyNames();
  const std::string_view text = ftTrimmed(selection);
  // A body is named by its whole name: a selection either is one body's
  // name or joins two bodies' names with "-". Taking the first name the
  // selection merely begins with would turn BODY10 into BODY1.
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Whole names are tried before any pair, so a body whose own name contains "-" is taken as one
    // body and not split.
    if (text == names[i]) {
      ftAssign(first, names[i]);
      ftAssign(qualifier, text);
      return;
    }
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string& a = names[i];
    // Each name is tried as the first half instead of cutting at the first "-", since names may
    // contain one. The length test guarantees a second half of at least one character and keeps
    // the index of the "-" inside the text. For BODY10-BODY2, the name BODY1 fails because "0"
    // follows it.
    if (text.size() <= a.size() + 1 || text.substr(0, a.size()) != a || text[a.size()] != '-') continue;
    const std::string_view rest = text.substr(a.size() + 1);
    for (std::size_t j = 0; j < names.size(); ++j) {
      if (j == i || rest != names[j]) continue;
      ftAssign(first, a);
      ftAssign(second, rest);
      char pair[8];
      // Positions count from 1 and are padded to two places: the first and second bodies give " 1.
      // 2", the third and twelfth " 3.12". The reversed selection gives a different qualifier.
      std::snprintf(pair, sizeof pair, "%2d.%2d", static_cast<int>(i + 1), static_cast<int>(j + 1));
      ftAssign(qualifier, pair);
      return;
    }
  }
  status = kRsNoBody;
}

void RSBODL(int capacity, FText list, int length, int& n, int& notFit) {
  notFit = 0;
  if (length <= 0) return;
  const auto entry = [&](int i) {
    return list.subspan(static_cast<std::size_t>(i) * static_cast<std::size_t>(length),
                        static_cast<std::size_t>(length));
  };
  // The caller's capacity is held to the whole entries LIST can store: 100 characters with LENGTH
  // 16 give 6. The early return on LENGTH keeps this division from a zero divisor.
  capacity = std::min(capacity, static_cast<int>(list.size() / static_cast<std::size_t>(length)));
  n = std::clamp(n, 0, capacity);
  for (int i = 0; i < n; ++i) {
    if (!ftEqual(std::string_view(entry(i).data(), entry(i).size()), kRsCommonName)) continue;
    // Moves the entries after COMMON down by one to close the gap; the last one then stands twice,
    // so its old place is blanked. The order of the bodies is unchanged.
    std::copy(list.begin() + static_cast<std::ptrdiff_t>(i + 1) * length,
              list.begin() + static_cast<std::ptrdiff_t>(n) * length,
              list.begin() + static_cast<std::ptrdiff_t>(i) * length);
    --n;
    ftBlank(entry(n));
    break;
  }
  int multiple = 0;
  RAGEIC("MULTIPLE BODY", multiple);
  if (multiple != 1) return;
  // Fixed before pairs are appended, because N grows in the loop and the pairs must not be
  // combined again.
  const int bodies = n;
  std::vector<std::string> names;
  for (int i = 0; i < bodies; ++i) names.emplace_back(ftTrimmed(std::string_view(entry(i).data(), entry(i).size())));
  for (int i = 0; i < bodies; ++i) {
    for (int j = 0; j < bodies; ++j) {
      if (names[static_cast<std::size_t>(i)] == names[static_cast<std::size_t>(j)]) continue;
      // Counting goes on after the list is full, so NOTFIT is the full shortfall: three bodies
      // make 6 ordered pairs, and with a capacity of 5 two are appended and 4 counted.
      if (n >= capacity) {
        ++notFit;
        continue;
      }
      ftAssign(entry(n), names[static_cast<std::size_t>(i)] + "-" + names[static_cast<std::size_t>(j)]);
      ++n;
    }
  }
}

}  // namespace liskavor
