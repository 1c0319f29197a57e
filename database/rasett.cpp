// The settings dictionary: scalar and array settings, the key test, the
// pattern delete and the directory switch.
#include "database/rasett.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "database/dedyn.h"
#include "database/rkcom.h"
#include "database/rkdir.h"
#include "database/rkid.h"
#include "database/rkkey.h"
#include "database/rkrec.h"
#include "foundation/messag.h"
#include "foundation/rtsup.h"

namespace liskavor {

namespace {

// Keeps the program's settings in eight database tables, four for single values and four for
// arrays, each set covering integer, real, double and text. A get, change, reset or definition
// opens a SettingsSwitch, which makes the settings directory current, finds the record by its key,
// moves the value and lets the destructor switch back. tableIds supplies the table and field
// identifiers and keeps them in gRaSett while the same directory stays open. A scalar holds an
// initial and a current value, so its reset copies the one over the other, whereas resetting
// arrays deletes their records.
RaSettCom gRaSett;

// The order is relied on elsewhere: kTableNames and the codes in RAKEYX are indexed by these
// values, and t <= kDCC is the test for a scalar table.
enum RaTable : int { kDIC, kDRC, kDDC, kDCC, kDIA, kDRA, kDDA, kDCA };
constexpr std::array<std::string_view, 8> kTableNames = {"DIC", "DRC", "DDC", "DCC", "DIA", "DRA", "DDA", "DCA"};

using ScalarKey = FixedText<kRaScalarKey>;
using ArrayKey = FixedText<kRaArrayKey>;
using TextValue = FixedText<kRaTextLength>;

// Used for storing and for searching, so the case of a key does not matter: "Draw Grid" finds
// "DRAW GRID".
template <std::size_t N>
FixedText<N> normalised(std::string_view key) {
  FixedText<N> k(key);
  ftUpper(k.span());
  return k;
}

bool directoryOpen(int unit, int dir) {
  if (!rkcom().started || dir <= 0) return false;
  const int mcdir = rkWord(RkCtl::MCDIR);
  for (int s = 1; s <= mcdir; ++s) {
    // Directory and unit must match in the same slot; the directory number alone is not enough.
    if (rkSlot(RkSlot::IDDIR, s) == dir && rkSlot(RkSlot::UNDIR, s) == unit) return true;
  }
  return false;
}

// The unit the settings directory is looked for on: that of the current
// directory, or the model file's when none is current.
int settingsUnit(int currentUnit) { return currentUnit != 0 ? currentUnit : kRkModelUnit; }

// Every routine's frame: switch to the settings directory on entry and
// back on every way out.
class SettingsSwitch {
 public:
  // The status is dropped: if the switch fails, the lookups run in the current directory and find
  // no record when the tables are not there. The switch is a single flag, not a counter, so a
  // frame inside another would switch back at its own end. Code running within a frame must
  // therefore not open a second one.
  SettingsSwitch() {
    int status = 0;
    RASELD("RA", status);
  }
  ~SettingsSwitch() {
    int status = 0;
    RASELD("RESET", status);
  }
  // The destructor of a copy would switch back while the original frame is still in use.
  SettingsSwitch(const SettingsSwitch&) = delete;
  SettingsSwitch& operator=(const SettingsSwitch&) = delete;
};

// The identifiers of table T in the current directory, looked up by name
// once per opening of that directory. Null when the tables are not there
// (no database, no directory, a model file without a dictionary).
const RaTableIds* tableIds(int t) {
  RaSettCom& s = gRaSett;
  if (!rkcom().started || rkWord(RkCtl::CCDIR) <= 0) return nullptr;
  // All eight entries are emptied together, because identifiers found in one directory must not be
  // used in another.
  if (!s.cache.current()) {
    for (RaTableIds& e : s.tables) e = RaTableIds{};
    s.cache.keep();
  }
  RaTableIds& e = s.tables[t];
  if (e.valid) return &e;
  const std::string table(kTableNames[static_cast<std::size_t>(t)]);
  int idfld = 0;
  int kind = 0;
  int status = 0;
  RaTableIds found;
  RKIDFN(table, found.tab, idfld, kind, status);
  if (status != 0) return nullptr;
  // Besides the status, the owning table is compared, so a field name that resolves into another
  // table is not accepted.
  auto field = [&](std::string_view name, int& id) {
    int idtab = 0;
    RKIDFN(table + "." + std::string(name), idtab, id, kind, status);
    return status == 0 && idtab == found.tab;
  };
  bool ok = field("NFL", found.nfl) && field("KEY", found.key);
  if (t <= kDCC) {
    ok = ok && field("DEF", found.def) && field("CUR", found.cur) && field("RES", found.res);
  } else {
    ok = ok && field("ARR", found.arr);
  }
  // Only a complete set is kept. After a failure the entry stays invalid and the next call looks
  // again, so tables defined in the meantime are found.
  if (!ok) return nullptr;
  found.valid = true;
  e = found;
  return &e;
}

// Record of a scalar setting, -1 when the key is not there.
int findScalar(int t, std::string_view key, const RaTableIds** ids = nullptr) {
  const RaTableIds* e = tableIds(t);
  // Set even when the key is not found, which lets a caller tell a missing table (null) from a
  // missing key (-1 with identifiers).
  if (ids != nullptr) *ids = e;
  if (e == nullptr) return -1;
  const ScalarKey k = normalised<kRaScalarKey>(key);
  int position = 0;
  int iarec = -1;
  RKKEYC(e->tab, e->key, k.view(), position, iarec);
  return iarec;
}

int findArray(int t, std::string_view key, const RaTableIds** ids = nullptr) {
  const RaTableIds* e = tableIds(t);
  if (ids != nullptr) *ids = e;
  if (e == nullptr) return -1;
  const ArrayKey k = normalised<kRaArrayKey>(key);
  int position = 0;
  int iarec = -1;
  RKKEYC(e->tab, e->key, k.view(), position, iarec);
  return iarec;
}

std::string routineLine(std::string_view routine, std::string_view rest) {
  std::string line(routine);
  line += rest;
  return line;
}

// Marks the place of the key in a message line; the text handed over by MSGPTS after the line goes
// there.
const std::string kKeyField(kRaScalarKey, '$');

void warnGet(std::string_view routine, std::string_view type, std::string_view key) {
  MSGPUT(routineLine(routine, ": Attempt to get a non-existing ") + std::string(type));
  MSGPUT(routineLine(routine, ": Key: " + kKeyField));
  MSGPTS(key);
  MSGUSE(-1);
}

void warnReset(std::string_view routine, std::string_view type, std::string_view key) {
  MSGPUT(routineLine(routine, ": Attempt to reset a non-existing ") + std::string(type));
  MSGPUT(routineLine(routine, ": Key: " + kKeyField));
  MSGPTS(key);
  MSGUSE(-1);
}

template <typename PutValue>
void warnChange(std::string_view routine, std::string_view type, std::string_view key, PutValue putValue) {
  MSGPUT(routineLine(routine, ": Attempt to change a non-existing ") + std::string(type));
  MSGPUT(routineLine(routine, ": Key: " + kKeyField + "   Value: " + std::string(10, '$')));
  MSGPTS(key);
  // Comes after the key because the "Value" place follows the "Key" place in the line.
  putValue();
  MSGUSE(-1);
}

// The reset of every flagged setting of table T.
void resetAll(int t) {
  const RaTableIds* e = tableIds(t);
  if (e == nullptr) return;
  // A model file opened for reading only is never written to.
  if (raCurrentReadOnly()) return;
  int status = 0;
  // The callers have already opened the frame, and RARSRE opens none, so the whole walk stays in
  // the settings directory.
  RKWALK(e->tab, JNONE, JNONE, JALLNX, RARSRE, status);
  // A record of a foreign table has left its line in the buffer.
  if (status == -1) MSGUSE(-1);
}

// Creates a scalar setting unless its key is there; WRITE stores DEF and
// CUR of the new record.
template <typename Write>
void defineScalar(int t, std::string_view key, std::string_view flag, int& status, Write write) {
  status = 0;
  SettingsSwitch sw;
  const RaTableIds* e = nullptr;
  const int found = findScalar(t, key, &e);
  if (e == nullptr) {
    status = -1;
    return;
  }
  // An existing key ends the definition with status 0 and nothing changed, its RES flag included.
  // This lets RAINCD run again on an existing dictionary.
  if (found != -1) return;
  int iarec = -1;
  RKRECN(e->tab, iarec, status);
  if (status != 0) return;
  ScalarKey k = normalised<kRaScalarKey>(key);
  int nchr = kRaScalarKey;
  RKCV1(JPUT, e->tab, iarec, e->key, k.span(), nchr);
  // Counts NFL, KEY, DEF, CUR and RES.
  int nfl = 5;
  int res = ftEqual(flag, "RESET") ? 1 : 0;
  RKIV2(JPUT, e->tab, iarec, e->nfl, nfl, e->res, res);
  write(*e, iarec);
}

}  // namespace

RaSettCom& rasettcom() { return gRaSett; }
void rasettReset() { gRaSett = RaSettCom{}; }

// Looks at the current directory, whichever that is. It speaks for the settings directory only
// inside a SettingsSwitch frame, as in resetAll.
bool raCurrentReadOnly() {
  if (!rkcom().started) return false;
  const int slot = rkWord(RkCtl::CCDIR);
  return slot > 0 && rkSlot(RkSlot::DOSTA, slot) == JOLDR;
}

bool raDictionaryOpen() {
  const RaSettCom& s = gRaSett;
  if (!rkcom().started || s.settingsDir <= 0) return false;
  int unit = 0;
  int dir = 0;
  RKGETD(unit, dir);
  // The same test that RASELD makes before switching, but the current directory is left as it is.
  return directoryOpen(settingsUnit(unit), s.settingsDir);
}

// ---- Directory switch --------------------------------------------------------

void RASELD(std::string_view operation, int& iarg) {
  RaSettCom& s = gRaSett;
  const std::string_view op = ftTrimmed(operation);
  if (op == "INSTALL") {
    // Only notes the directory number. Whether that directory is open is checked at each "RA".
    s.settingsDir = iarg;
    return;
  }
  if (op == "RA") {
    iarg = 0;
    // A second "RA" before "RESET" must not save again, or the settings directory would be saved
    // as the place to return to.
    if (s.switched) return;
    s.switched = true;
    // Both 0 tells "RESET" that no directory was current.
    s.savedUnit = 0;
    s.savedDir = 0;
    if (!rkcom().started) {
      iarg = kRaNotInstalled;
      return;
    }
    RKGETD(s.savedUnit, s.savedDir);
    // The settings directory is already current. "RESET" makes the same comparison and then does
    // nothing either.
    if (s.settingsDir > 0 && s.savedDir == s.settingsDir) return;
    if (s.settingsDir <= 0) {
      iarg = kRaNotInstalled;
      return;
    }
    // Making a directory current that is not open would be a fatal
    // database error; the routine then works where it is, as before
    // the installation.
    const int unit = settingsUnit(s.savedUnit);
    if (!directoryOpen(unit, s.settingsDir)) {
      iarg = kRaNotInstalled;
      return;
    }
    int status = 0;
    RKDIRC(unit, s.settingsDir, status);
    return;
  }
  if (op == "RESET") {
    iarg = 0;
    if (!s.switched) return;
    // Cleared ahead of the returns below, so whichever is taken, the next "RA" starts afresh.
    s.switched = false;
    if (!rkcom().started) return;
    if (s.savedDir == s.settingsDir && s.settingsDir > 0) return;
    if (s.savedUnit == 0 && s.savedDir == 0) {
      // None was current before the switch, and none is afterwards.
      RKCURD(0);
      return;
    }
    int status = 0;
    RKDIRC(s.savedUnit, s.savedDir, status);
    return;
  }
  iarg = kRaUnknownOperation;
}

// ---- Scalar settings -------------------------------------------------------------

bool raGetInteger(std::string_view key, int& value) {
  SettingsSwitch sw;
  const RaTableIds* e = nullptr;
  const int iarec = findScalar(kDIC, key, &e);
  // value is not touched when the key is missing, so a caller can set a fallback beforehand. This
  // also covers a missing table, so e is not used while it is null.
  if (iarec == -1) {
    warnGet("RAGEIC", "Integer Value", key);
    return false;
  }
  RKIV1(JGET, e->tab, iarec, e->cur, value);
  return true;
}

bool raGetReal(std::string_view key, float& value) {
  SettingsSwitch sw;
  const RaTableIds* e = nullptr;
  const int iarec = findScalar(kDRC, key, &e);
  if (iarec == -1) {
    warnGet("RAGERC", "Real Value", key);
    return false;
  }
  RKRV1(JGET, e->tab, iarec, e->cur, value);
  return true;
}

bool raGetDouble(std::string_view key, double& value) {
  SettingsSwitch sw;
  const RaTableIds* e = nullptr;
  const int iarec = findScalar(kDDC, key, &e);
  if (iarec == -1) {
    warnGet("RAGEDC", "Double prec. Value", key);
    return false;
  }
  RKDV1(JGET, e->tab, iarec, e->cur, value);
  return true;
}

bool raGetText(std::string_view key, FText value) {
  SettingsSwitch sw;
  const RaTableIds* e = nullptr;
  const int iarec = findScalar(kDCC, key, &e);
  if (iarec == -1) {
    warnGet("RAGETC", "Text Value", key);
    return false;
  }
  // The stored text is read at its full length and then fitted to the caller's text, whose length
  // may differ.
  TextValue text;
  int nchr = kRaTextLength;
  RKCV1(JGET, e->tab, iarec, e->cur, text.span(), nchr);
  ftAssign(value, text.view());
  return true;
}

// These forms drop the result: after a missing key the caller has only the warning and an
// unchanged value.
void RAGEIC(std::string_view key, int& value) { raGetInteger(key, value); }
void RAGERC(std::string_view key, float& value) { raGetReal(key, value); }
void RAGEDC(std::string_view key, double& value) { raGetDouble(key, value); }
void RAGETC(std::string_view key, FText value) { raGetText(key, value); }

void RACHIC(std::string_view key, int value) {
  SettingsSwitch sw;
  const RaTableIds* e = nullptr;
  const int iarec = findScalar(kDIC, key, &e);
  if (iarec == -1) return warnChange("RACHIC", "Integer Value", key, [&] { MSGPTI(value); });
  // Changes CUR alone. DEF keeps the value from the definition, which a later reset puts back.
  RKIV1(JPUT, e->tab, iarec, e->cur, value);
}

void RACHRC(std::string_view key, float value) {
  SettingsSwitch sw;
  const RaTableIds* e = nullptr;
  const int iarec = findScalar(kDRC, key, &e);
  if (iarec == -1) return warnChange("RACHRC", "Real Value", key, [&] { MSGPTR(value); });
  RKRV1(JPUT, e->tab, iarec, e->cur, value);
}

void RACHDC(std::string_view key, double value) {
  SettingsSwitch sw;
  const RaTableIds* e = nullptr;
  const int iarec = findScalar(kDDC, key, &e);
  if (iarec == -1) return warnChange("RACHDC", "Double prec. Value", key, [&] { MSGPTD(value); });
  RKDV1(JPUT, e->tab, iarec, e->cur, value);
}

void RACHTC(std::string_view key, std::string_view value) {
  SettingsSwitch sw;
  const RaTableIds* e = nullptr;
  const int iarec = findScalar(kDCC, key, &e);
  // Written out instead of using warnChange because a text needs more room: it gets a line of its
  // own with 42 places, against 10 there.
  if (iarec == -1) {
    MSGPUT("RACHTC: Attempt to change a non-existing Text Value");
    MSGPUT("RACHTC: Key: " + kKeyField);
    MSGPTS(key);
    MSGPUT("RACHTC: Value: " + std::string(42, '$'));
    MSGPTS(value);
    MSGUSE(-1);
    return;
  }
  TextValue text(value);
  int nchr = kRaTextLength;
  RKCV1(JPUT, e->tab, iarec, e->cur, text.span(), nchr);
}

void RARSIC(std::string_view key) {
  SettingsSwitch sw;
  // The form for all settings touches only records whose RES is 1, whereas naming a key resets it
  // whatever its flag.
  if (ftEqual(key, kRaResetAll)) return resetAll(kDIC);
  const RaTableIds* e = nullptr;
  const int iarec = findScalar(kDIC, key, &e);
  if (iarec == -1) return warnReset("RARSIC", "Integer Value", key);
  int value = 0;
  RKIV1(JGET, e->tab, iarec, e->def, value);
  RKIV1(JPUT, e->tab, iarec, e->cur, value);
}

void RARSRC(std::string_view key) {
  SettingsSwitch sw;
  if (ftEqual(key, kRaResetAll)) return resetAll(kDRC);
  const RaTableIds* e = nullptr;
  const int iarec = findScalar(kDRC, key, &e);
  if (iarec == -1) return warnReset("RARSRC", "Real Value", key);
  float value = 0.0f;
  RKRV1(JGET, e->tab, iarec, e->def, value);
  RKRV1(JPUT, e->tab, iarec, e->cur, value);
}

void RARSTC(std::string_view key) {
  SettingsSwitch sw;
  if (ftEqual(key, kRaResetAll)) return resetAll(kDCC);
  const RaTableIds* e = nullptr;
  const int iarec = findScalar(kDCC, key, &e);
  if (iarec == -1) return warnReset("RARSTC", "Text Value", key);
  TextValue text;
  int nchr = kRaTextLength;
  RKCV1(JGET, e->tab, iarec, e->def, text.span(), nchr);
  // Set again so that the whole field is written, whatever length the read left in nchr.
  nchr = kRaTextLength;
  RKCV1(JPUT, e->tab, iarec, e->cur, text.span(), nchr);
}

void RARSRE(int action, int idtab, int iarec, int& status) {
  status = 0;
  if (action != 2) return;
  for (int t = kDIC; t <= kDCC; ++t) {
    const RaTableIds* e = tableIds(t);
    // The type is recognised by the table identifier, which lets one routine serve the walks of
    // all four scalar tables.
    if (e == nullptr || e->tab != idtab) continue;
    int res = 0;
    RKIV1(JGET, idtab, iarec, e->res, res);
    // An unflagged record is passed over with status 0, so it does not count as a failure.
    if (res != 1) return;
    switch (t) {
      case kDIC: {
        int value = 0;
        RKIV1(JGET, idtab, iarec, e->def, value);
        RKIV1(JPUT, idtab, iarec, e->cur, value);
        break;
      }
      case kDRC: {
        float value = 0.0f;
        RKRV1(JGET, idtab, iarec, e->def, value);
        RKRV1(JPUT, idtab, iarec, e->cur, value);
        break;
      }
      case kDDC: {
        double value = 0.0;
        RKDV1(JGET, idtab, iarec, e->def, value);
        RKDV1(JPUT, idtab, iarec, e->cur, value);
        break;
      }
      // Only kDCC is left here, because the loop ends with it.
      default: {
        TextValue text;
        int nchr = kRaTextLength;
        RKCV1(JGET, idtab, iarec, e->def, text.span(), nchr);
        nchr = kRaTextLength;
        RKCV1(JPUT, idtab, iarec, e->cur, text.span(), nchr);
        break;
      }
    }
    return;
  }
  // The line stays in the message buffer; resetAll uses it up when it sees the -1.
  MSGPUT("RARSRE called with illegal table number: $$$$$$$");
  MSGPTI(idtab);
  status = -1;
}

void RADFIC(std::string_view key, int value, std::string_view flag, int& status) {
  defineScalar(kDIC, key, flag, status, [&](const RaTableIds& e, int iarec) {
    // DEF and CUR start out equal; they part when a change routine writes CUR.
    int def = value;
    int cur = value;
    RKIV2(JPUT, e.tab, iarec, e.def, def, e.cur, cur);
  });
}

void RADFRC(std::string_view key, float value, std::string_view flag, int& status) {
  defineScalar(kDRC, key, flag, status, [&](const RaTableIds& e, int iarec) {
    float def = value;
    float cur = value;
    RKRV2(JPUT, e.tab, iarec, e.def, def, e.cur, cur);
  });
}

void RADFDC(std::string_view key, double value, std::string_view flag, int& status) {
  defineScalar(kDDC, key, flag, status, [&](const RaTableIds& e, int iarec) {
    double def = value;
    double cur = value;
    RKDV2(JPUT, e.tab, iarec, e.def, def, e.cur, cur);
  });
}

void RADFTC(std::string_view key, std::string_view value, std::string_view flag, int& status) {
  defineScalar(kDCC, key, flag, status, [&](const RaTableIds& e, int iarec) {
    TextValue text(value);
    int nchr = kRaTextLength;
    int nchr2 = kRaTextLength;
    RKCV2(JPUT, e.tab, iarec, e.def, text.span(), nchr, e.cur, text.span(), nchr2);
  });
}

bool RAKEYX(std::string_view code, std::string_view key) {
  static constexpr std::array<std::string_view, 8> kCodes = {"IC", "RC", "DC", "TC", "IA", "RA", "DA", "TA"};
  // Only the first two characters count, so "ICX" is taken as "IC". An unknown code gives false,
  // the same answer as a missing key.
  const std::string_view c = code.substr(0, std::min<std::size_t>(code.size(), 2));
  const auto at = std::find(kCodes.begin(), kCodes.end(), c);
  if (at == kCodes.end()) return false;
  const int t = static_cast<int>(at - kCodes.begin());
  SettingsSwitch sw;
  // The position of the code is the table index: "IA" is at 4, which is kDIA, and so takes the
  // array lookup.
  return (t <= kDCC ? findScalar(t, key) : findArray(t, key)) != -1;
}

// ---- Array settings -----------------------------------------------------------

namespace {

// IO(op, iarec, field, position, count, first value) moves COUNT values
// starting at the caller's value FIRST.
template <typename Io>
void storeArray(int t, std::string_view routine, std::string_view key, int n, std::size_t given, int start,
                int& status, Io io) {
  status = 0;
  SettingsSwitch sw;
  const RaTableIds* e = nullptr;
  int iarec = findArray(t, key, &e);
  if (e == nullptr) {
    status = -1;
    return;
  }
  // Checked before a record is created, so a wrong count leaves the dictionary as it was. It also
  // keeps the subspans taken by the callers' functions inside the values given.
  if (n > 0 && static_cast<std::size_t>(n) > given) {
    MSGPUT(std::string(routine) + ": Count $$$$$$$$$$ exceeds the $$$$$$$$$$ values given");
    MSGPTI(n);
    // Limited to the largest 32-bit int, so the conversion cannot overflow.
    MSGPTI(static_cast<int>(std::min<std::size_t>(given, 2147483647)));
    MSGUSE(2);
    status = -1;
    return;
  }
  // A new array gets its values from position start, or from 1 when start is lower. With n at 0 or
  // less the record is still created, but without values.
  if (iarec == -1) {
    RKDYRN(e->tab, iarec, status);
    if (status != 0) return;
    ArrayKey k = normalised<kRaArrayKey>(key);
    int nchr = kRaArrayKey;
    RKCV1(JPUT, e->tab, iarec, e->key, k.span(), nchr);
    int nfl = 3;
    RKIV1(JPUT, e->tab, iarec, e->nfl, nfl);
    if (n > 0) io(JPUT, e->tab, iarec, e->arr, std::max(start, 1), n, 0);
    return;
  }
  if (n <= 0) return;
  int length = 0;
  DEDYLN(e->tab, iarec, e->arr, length);
  // A start outside the existing elements means append. With length 5, both start 0 and start 6
  // add the values after element 5.
  if (start < 1 || start > length) {
    io(JAPP, e->tab, iarec, e->arr, 0, n, 0);
  } else if (start + n - 1 <= length) {
    io(JPUT, e->tab, iarec, e->arr, start, n, 0);
  } else {
    // The values run over the end. With length 5, start 4 and n 4, inside is 2: the first two
    // values replace elements 4 and 5, and the other two, taken from index 2 on, are appended,
    // which makes 7 elements.
    const int inside = length - start + 1;
    io(JPUT, e->tab, iarec, e->arr, start, inside, 0);
    io(JAPP, e->tab, iarec, e->arr, 0, n - inside, inside);
  }
}

// IO(iarec, field, position, count) reads COUNT values into the caller's
// first values.
template <typename Io>
void getArray(int t, std::string_view key, int capacity, std::size_t room, int start, int& count, int& status,
              Io io) {
  // count works both ways: on entry the number wanted, where 0 or less asks for everything from
  // start on, and on return the number delivered. It is read here before it is cleared.
  const int wanted = count;
  count = 0;
  status = 0;
  const int p = std::max(start, 1);
  SettingsSwitch sw;
  const RaTableIds* e = nullptr;
  const int iarec = findArray(t, key, &e);
  if (iarec == -1) {
    status = -1;
    return;
  }
  int length = 0;
  DEDYLN(e->tab, iarec, e->arr, length);
  const int available = length - p + 1;
  // A start past the end is no error: it returns count 0 and status 0, and storedElement relies on
  // that.
  if (available <= 0) return;
  const int w = wanted > 0 && wanted < available ? wanted : available;
  const int c = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(std::max(capacity, 0)), room));
  const int deliver = std::min(w, c);
  // A positive status tells how many values did not fit. With length 20, start 18, count 0 and
  // room for 2, three are available, two are delivered and status is 1. Wanting more than the
  // array holds is cut down without a status.
  if (w > c) status = w - c;
  if (deliver > 0) io(e->tab, iarec, e->arr, p, deliver);
  count = deliver;
}

void removeArrays(int t, std::string_view key) {
  SettingsSwitch sw;
  const RaTableIds* e = tableIds(t);
  if (e == nullptr) return;
  // An array has no initial value to go back to, so its reset deletes the records that match. The
  // next change of such a key creates the array anew.
  RADELK(key, e->tab, e->key);
}

}  // namespace

void RACHIA(std::string_view key, int n, std::span<const int> values, int start, int& status) {
  // DEDYIA takes the same modifiable span for putting and getting, so the caller's constant values
  // are copied first.
  std::vector<int> copy(values.begin(), values.end());
  storeArray(kDIA, "RACHIA", key, n, values.size(), start, status,
             [&](int op, int idtab, int iarec, int idfld, int pos, int count, int first) {
               DEDYIA(op, idtab, iarec, idfld, pos, count,
                      std::span<int>(copy).subspan(static_cast<std::size_t>(first), static_cast<std::size_t>(count)));
             });
}

void RACHRA(std::string_view key, int n, std::span<const float> values, int start, int& status) {
  std::vector<float> copy(values.begin(), values.end());
  storeArray(kDRA, "RACHRA", key, n, values.size(), start, status,
             [&](int op, int idtab, int iarec, int idfld, int pos, int count, int first) {
               DEDYAR(op, idtab, iarec, idfld, pos, count,
                      std::span<float>(copy).subspan(static_cast<std::size_t>(first), static_cast<std::size_t>(count)));
             });
}

void RACHTA(std::string_view key, int n, RkTexts values, int start, int& status) {
  const std::size_t length = static_cast<std::size_t>(std::max(values.length, 0));
  // A text length of 0 counts as no texts, which avoids dividing by zero. storeArray then refuses
  // any n above 0.
  const std::size_t given = length == 0 ? 0 : values.chars.size() / length;
  storeArray(kDCA, "RACHTA", key, n, given, start, status,
             [&](int op, int idtab, int iarec, int idfld, int pos, int count, int first) {
               // The texts lie one after another without separators. With texts of 8 characters,
               // index 2 starts at character 16.
               RkTexts part{values.chars.subspan(static_cast<std::size_t>(first) * length,
                                                 static_cast<std::size_t>(count) * length),
                            values.length};
               DEDYAC(op, idtab, iarec, idfld, pos, count, part);
             });
}

void RAGEIA(std::string_view key, int capacity, int start, int& count, std::span<int> values, int& status) {
  getArray(kDIA, key, capacity, values.size(), start, count, status,
           [&](int idtab, int iarec, int idfld, int pos, int n) {
             // n cannot exceed the size of values, because getArray limits it to the room passed
             // in.
             DEDYIA(JGET, idtab, iarec, idfld, pos, n, values.first(static_cast<std::size_t>(n)));
           });
}

void RAGERA(std::string_view key, int capacity, int start, int& count, std::span<float> values, int& status) {
  getArray(kDRA, key, capacity, values.size(), start, count, status,
           [&](int idtab, int iarec, int idfld, int pos, int n) {
             DEDYAR(JGET, idtab, iarec, idfld, pos, n, values.first(static_cast<std::size_t>(n)));
           });
}

void RAGETA(std::string_view key, int capacity, int start, int& count, RkTexts values, int& status) {
  const std::size_t length = static_cast<std::size_t>(std::max(values.length, 0));
  const std::size_t room = length == 0 ? 0 : values.chars.size() / length;
  getArray(kDCA, key, capacity, room, start, count, status, [&](int idtab, int iarec, int idfld, int pos, int n) {
    RkTexts part{values.chars.first(static_cast<std::size_t>(n) * length), values.length};
    // Blanked before the read so that no earlier characters of the caller remain behind a shorter
    // stored text.
    ftBlank(part.chars);
    DEDYAC(JGET, idtab, iarec, idfld, pos, n, part);
  });
}

void RARSIA(std::string_view key) { removeArrays(kDIA, key); }
void RARSRA(std::string_view key) { removeArrays(kDRA, key); }
void RARSTA(std::string_view key) { removeArrays(kDCA, key); }

// ---- Pattern delete ---------------------------------------------------------------

void RADELK(std::string_view pattern, int idtab, int idfld) {
  // Opens no frame of its own: the caller must have made the directory of idtab current. wanted
  // below points into pat, so pat has to live as long as the search.
  const ArrayKey pat = normalised<kRaArrayKey>(pattern);
  const std::string_view wanted = pat.trimmed();
  auto keyOf = [&](int iarec) {
    ArrayKey k;
    int nchr = kRaArrayKey;
    RKCV1(JGET, idtab, iarec, idfld, k.span(), nchr);
    ftUpper(k.span());
    return k;
  };
  auto matches = [&](const ArrayKey& k) {
    const std::string_view text = k.trimmed();
    return LXWILD(text, static_cast<int>(text.size()), wanted, static_cast<int>(wanted.size()));
  };

  // The place of the first wildcard decides the search: none means one lookup in the index, one at
  // the start means a walk over the whole table, and one further on means an index scan from the
  // text before it.
  const std::size_t wild = wanted.find_first_of("*&");
  if (wild == std::string_view::npos) {
    int position = 0;
    int iarec = -1;
    RKKEYC(idtab, idfld, pat.view(), position, iarec);
    if (iarec != -1) DEDYRD(idtab, iarec);
    return;
  }
  if (wild == 0) {
    // No prefix to start from: every record, in storage order, the next
    // one found before the current one goes.
    int iarec = -1;
    RKADAD(idtab, JALLNX, iarec);
    while (iarec != -1) {
      int next = iarec;
      RKADAD(idtab, JALLNX, next);
      if (matches(keyOf(iarec))) DEDYRD(idtab, iarec);
      iarec = next;
    }
    return;
  }

  // In key order from the first key not less than the prefix. Deleting
  // shifts the positions of the index, so matches are collected in
  // batches and the scan starts again from the prefix after each batch.
  constexpr std::size_t kBatch = 20;
  // Holds just the text before the wildcard. For "GRA X*" that is "GRA X", and head limits the
  // later comparison to those 5 characters.
  const ArrayKey prefix(wanted.substr(0, wild));
  const std::string_view head = prefix.view().substr(0, wild);
  for (;;) {
    int position = 0;
    int iarec = -1;
    RKKEYC(idtab, idfld, prefix.view(), position, iarec);
    if (position <= 0) return;
    int n = 0;
    // Counted again in each pass, because the deletions of the last batch have lowered the number.
    RKKYCT(idtab, n);
    std::vector<int> batch;
    bool ended = false;
    for (int q = position;; ++q) {
      if (q > n) {
        ended = true;
        break;
      }
      RKADIX(idtab, idfld, JNONE, q, iarec);
      const ArrayKey k = keyOf(iarec);
      if (matches(k)) {
        batch.push_back(iarec);
        if (batch.size() == kBatch) break;
      } else if (k.view().substr(0, wild) != head) {
        ended = true;
        break;
      }
    }
    // Each pass that goes on has deleted a full batch, so the loop comes to an end. 45 matches go
    // as 20, 20 and 5; with exactly 40, a third pass finds nothing more and stops.
    if (batch.empty()) return;
    for (int r : batch) DEDYRD(idtab, r);
    if (ended) return;
  }
}

}  // namespace liskavor
