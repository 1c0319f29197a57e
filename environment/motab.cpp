/*
 * Moves the data of named rows between the database tables FUN, DWC with DWF, FWD, WST and SNC and
 * arrays supplied by the caller. The table-specific routines first refresh the table and field
 * numbers held in gTab, then find the row by its key, then transfer fields, reporting through a
 * status or a count. The key queries MOKEYX, MOFLNA and moKeyRows resolve their field from its
 * name on the spot and do not touch gTab. A DWC row keeps two parallel lists, directions in
 * radians and addresses of DWF rows, and the spectrum itself lies in the DWF row. Directions are
 * compared in degrees, and turned into whole hundredths where they serve as keys or listed values.
 */
#include "environment/motab.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "database/dedyn.h"
#include "database/rasett.h"
#include "database/rkid.h"
#include "database/rkkey.h"
#include "environment/mosort.h"
#include "foundation/messag.h"
#include "foundation/rtsup.h"
#include "ui/zblistbox.h"
#include "ui/zbvalue.h"

namespace liskavor {

namespace {

MoTabCom gTab;  // the module's one state, reached through motabcom()

constexpr int kSevWarning = 2;
constexpr std::size_t kTypeLength = 16;
constexpr std::size_t kLongText = 72;
// 100 times 180/pi, so that one single-precision product takes radians straight to hundredths of a
// degree. Splitting it into two products could round differently and move a value to another
// hundredth.
constexpr float kCentiDegreesPerRadian = 5729.5776f;
constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kRadiansPerDegree = 0.017453292f;
// Half a hundredth of a degree, so a direction typed as rounded to two decimals still finds the
// value it was rounded from.
constexpr float kDefaultDirectionTolerance = 0.005f;
constexpr float kPi = 3.1415927f;
// Hundredths past which a direction has no key: the key stays within the
// 4-byte integers.
constexpr double kMostHundredths = 2.0e9;

template <std::size_t N>
void findAll(std::span<const std::string_view> names, int& idtab, std::array<int, N>& ids) {
  // kind and status are not handed back. Callers set idtab to -1 beforehand and judge the outcome
  // by whether it became positive. The position of a name in the list is the index used elsewhere,
  // as in gTab.dwc[5] for DWC.DIR, so the lists cannot be reordered alone.
  int kind = 0;
  int status = 0;
  for (std::size_t i = 0; i < N; ++i) RKIDFN(names[i], idtab, ids[i], kind, status);
}

// Looks the numbers up again only when the table is unresolved or its cache mark is no longer
// current. The mark is kept only after a positive table number, so a failed lookup is tried again
// at the next call. The four routines below follow the same pattern.
void funIds() {
  if (gTab.funTab > 0 && gTab.funCache.current()) return;
  constexpr std::string_view kNames[] = {"FUN.NAM", "FUN.TXT", "FUN.TYP", "FUN.SCL",
                                                "FUN.PAR", "FUN.FRQ", "FUN.AMP"};
  gTab.funTab = -1;
  findAll<7>(kNames, gTab.funTab, gTab.fun);
  if (gTab.funTab > 0) gTab.funCache.keep();
}

void dwcIds() {
  if (gTab.dwcTab > 0 && gTab.dwcCache.current()) return;
  constexpr std::string_view kNames[] = {"DWC.NAM", "DWC.TYP", "DWC.TXT", "DWC.SCL",
                                                "DWC.PAR", "DWC.DIR", "DWC.WFD"};
  constexpr std::string_view kData[] = {"DWF.FRQ", "DWF.DNS"};
  gTab.dwcTab = -1;
  findAll<7>(kNames, gTab.dwcTab, gTab.dwc);
  // The DWF numbers have no mark of their own: they are refreshed together with those of DWC and
  // count as current as long as those do.
  findAll<2>(kData, gTab.dwfTab, gTab.dwf);
  if (gTab.dwcTab > 0) gTab.dwcCache.keep();
}

void fwdIds() {
  if (gTab.fwdTab > 0 && gTab.fwdCache.current()) return;
  constexpr std::string_view kNames[] = {"FWD.DIR", "FWD.ANG"};
  gTab.fwdTab = -1;
  findAll<2>(kNames, gTab.fwdTab, gTab.fwd);
  if (gTab.fwdTab > 0) gTab.fwdCache.keep();
}

void wstIds() {
  if (gTab.wstTab > 0 && gTab.wstCache.current()) return;
  constexpr std::string_view kNames[] = {"WST.NAM", "WST.HSI", "WST.TZI", "WST.PRB"};
  gTab.wstTab = -1;
  findAll<4>(kNames, gTab.wstTab, gTab.wst);
  if (gTab.wstTab > 0) gTab.wstCache.keep();
}

void sncIds() {
  if (gTab.sncTab > 0 && gTab.sncCache.current()) return;
  constexpr std::string_view kNames[] = {"SNC.NAM", "SNC.TXT", "SNC.TYP", "SNC.OPT", "SNC.PAR", "SNC.THI"};
  gTab.sncTab = -1;
  findAll<6>(kNames, gTab.sncTab, gTab.snc);
  if (gTab.sncTab > 0) gTab.sncCache.keep();
}

// The record of the row whose key is NAME, JNOADR when none.
int findRow(int idtab, int idfld, std::string_view name) {
  // An unresolved table reads as a missing row, so callers need just one path for both cases.
  if (idtab <= 0) return JNOADR;
  int position = 0;
  int iarec = JNOADR;
  RKKEYC(idtab, idfld, name, position, iarec);
  return iarec;
}

void refuseCapacity(std::string_view routine, int needed, int held) {
  MSGPUT("S/R $$$$$$: the array holds $$$$$$ values, $$$$$$ are needed");
  MSGPTS(routine);
  // The placeholders are filled in the order of the text, held before needed, which is the reverse
  // of the parameters.
  MSGPTI(held);
  MSGPTI(needed);
  MSGUSE(kSevWarning);
}

// Whether both of the caller's arrays hold the N values it names; refused
// with a message (kMoTooSmall) when they do not.
bool pairFits(std::string_view routine, int n, std::span<const float> x, std::span<const float> y, int& status) {
  // The shorter array decides. A negative n passes here, so callers raise it to 0 before using it
  // as a length.
  const auto held = static_cast<int>(std::min(x.size(), y.size()));
  if (n <= held) return true;
  refuseCapacity(routine, n, held);
  status = kMoTooSmall;
  return false;
}

// The type of row IAREC read as WIDTH characters.
std::string rowType(int idtab, int iarec, int typFld, std::size_t width) {
  std::string type(width, ' ');
  int nchr = static_cast<int>(width);
  RKCV1(JGET, idtab, iarec, typFld, FText(type.data(), type.size()), nchr);
  return type;
}

bool typeBegins(std::string_view type, std::string_view prefix) {
  return type.size() >= prefix.size() && type.substr(0, prefix.size()) == prefix;
}

// The type field of a key field: the table's first four characters
// ("FUN.") followed by "TYP".
std::string typeFieldOf(std::string_view keyField) {
  // The cut at four characters relies on table names of three letters: "DWC.NAM" gives "DWC.TYP".
  return std::string(keyField.substr(0, std::min<std::size_t>(4, keyField.size()))) + "TYP";
}

// The control data of a FUN or DWC row, the fields in the order NAM, TYP,
// TXT, SCL, PAR of IDS.
void controlData(std::string_view operation, std::string_view name, int idtab, int nam, int typFld, int txtFld,
                 int sclFld, int parFld, FText typ, RkTexts txt, std::span<int> scl, int& npar,
                 std::span<float> par, bool isFunction, int& status) {
  status = kMoOk;
  const bool put = ftEqual(operation, "PUT");
  // On entry npar is the number of parameters to store or the room for those fetched. One that par
  // cannot hold is refused before the table is touched, so a refused put creates no row.
  if (npar > static_cast<int>(par.size())) {
    refuseCapacity(isFunction ? "MOFNCD" : "MODWCG", npar, static_cast<int>(par.size()));
    npar = 0;
    status = kMoTooSmall;
    return;
  }
  npar = std::max(npar, 0);
  FixedText<8> key(name);
  int iarec = findRow(idtab, nam, key.view());
  // A missing row ends a get: for FUN with a message, for DWC silently with kMoDwcMissing, leaving
  // the report to the caller. A put creates the row instead and goes on to the common transfer
  // below.
  if (iarec == JNOADR) {
    if (!put) {
      if (isFunction) {
        MSGPUT("Function named $$$$$$$$ does not exist");
        MSGPTS(key.view());
        MSGPUT("No function control data return");
        MSGUSE(kSevWarning);
        npar = 0;
        status = kMoNotFound;
      } else {
        status = kMoDwcMissing;
      }
      return;
    }
    // The new row is requested with npar as the size of its parameter field.
    const int sizes[] = {npar};
    const int fields[] = {parFld};
    int created = 0;
    DEDYRV(idtab, 1, sizes, fields, iarec, created);
    if (created != 0) {
      status = kMoNotFound;
      return;
    }
    // The name has to be stored at once, since later calls find the row by this key.
    int nName = 8;
    RKCV1(JPUT, idtab, iarec, nam, key.span(), nName);
  }
  // From here on the same calls serve both directions, and op alone decides which way the data
  // goes.
  const int op = put ? JPUT : JGET;
  // Both tables hold 16 characters of type; a longer caller's text puts
  // its first 16.
  int nTyp = static_cast<int>(put ? std::min(typ.size(), kTypeLength) : typ.size());
  RKCV1(op, idtab, iarec, typFld, typ, nTyp);
  // At most three lines, and only whole ones that the caller's text holds: 160 characters in lines
  // of 72 give 160 / 72 = 2 lines. A line length of 0 leaves the text field out of the transfer.
  const int lines = txt.length > 0 ? std::min<int>(3, static_cast<int>(txt.chars.size()) / txt.length) : 0;
  if (lines > 0) {
    int nLines = lines;
    int nChars = std::min<int>(txt.length, static_cast<int>(kLongText));
    RKCA1(op, idtab, iarec, txtFld, txt, lines, nLines, nChars);
  }
  int nScl = std::min<int>(2, static_cast<int>(scl.size()));
  if (nScl > 0) RKIA1(op, idtab, iarec, sclFld, scl, nScl, nScl);
  int nPar = npar;
  RKRA1(op, idtab, iarec, parFld, par, npar, nPar);
  // The count reported is never above the one asked for: with 10 asked and nPar coming back as 6,
  // npar becomes 6.
  npar = std::min(npar, nPar);
}

// The position (0-based) of the first stored direction within TOL of
// DIRECTION (degrees), -1 when none; ADDRESSES the DWF rows, in order.
int findDirection(int iarec, float direction, float tol, std::vector<int>& addresses, std::vector<float>& degrees,
                  int& status) {
  // The result -1 has two meanings, no match and refused, so callers must look at status before
  // they take it as a new direction.
  status = kMoOk;
  int count = 0;
  DEDYLN(gTab.dwcTab, iarec, gTab.dwc[6], count);
  if (count > kMoDirections) {
    refuseCapacity("MODWCR", count, kMoDirections);
    status = kMoTooSmall;
    return -1;
  }
  addresses.assign(static_cast<std::size_t>(kMoDirections), JNOADR);
  degrees.assign(static_cast<std::size_t>(kMoDirections), 0.0f);
  if (count == 0) {
    addresses.clear();
    degrees.clear();
    return -1;
  }
  int n = count;
  DEDYIA(JGET, gTab.dwcTab, iarec, gTab.dwc[6], 1, n, addresses);
  int nDir = count;
  DEDYAR(JGET, gTab.dwcTab, iarec, gTab.dwc[5], 1, nDir, degrees);
  // The two lists are cut to the shorter one, so that index i names a direction and its DWF row in
  // both.
  n = std::min(n, nDir);
  addresses.resize(static_cast<std::size_t>(n));
  degrees.resize(static_cast<std::size_t>(n));
  // Stored in radians, but both the tolerance and the direction sought are in degrees.
  for (float& d : degrees) d *= kDegreesPerRadian;
  // The first match in stored order wins, not the closest. With 0.0 and 0.004 stored and a
  // tolerance of 0.005, a search for 0.004 returns position 0.
  for (int i = 0; i < n; ++i) {
    if (moWithin(direction, degrees[static_cast<std::size_t>(i)], tol)) return i;
  }
  return -1;
}

// "TOLER DIR DEG"; without a model file open there is no dictionary to ask
// and the setting's default holds.
float directionTolerance() {
  float tol = kDefaultDirectionTolerance;
  if (raDictionaryOpen()) RAGERC("TOLER DIR DEG", tol);
  return tol;
}

void reportNoSpectrum(std::string_view name, std::string_view second) {
  MSGPUT("Directional wave spectrum named $$$$$$$$ does not exist");
  MSGPTS(name);
  MSGPUT(second);
  MSGUSE(kSevWarning);
}

}  // namespace

MoTabCom& motabcom() { return gTab; }
// Assigns in place, so references obtained from motabcom() stay valid and see the initial values,
// with the table numbers, cache marks and lastDwf replaced together.
void motabReset() { gTab = MoTabCom{}; }

// Answers one of four questions, depending on which texts are blank. Neither given: does the table
// have rows. Name only: does that row exist. Both: does that row exist with a type that begins
// with the prefix. Prefix only: does some row have such a type. A field that cannot be resolved
// gives false.
bool MOKEYX(std::string_view keyField, std::string_view typePrefix, std::string_view name) {
  // Cut to the 16 characters that rowType reads below, since a longer prefix could not match a
  // type of that width.
  const std::string_view prefix = ftTrimmed(typePrefix.substr(0, std::min(typePrefix.size(), kTypeLength)));
  int idtab = 0;
  int idfld = 0;
  int kind = 0;
  int status = 0;
  RKIDFN(keyField, idtab, idfld, kind, status);
  if (status != 0) return false;
  int typFld = 0;
  if (!prefix.empty()) {
    int typTab = 0;
    RKIDFN(typeFieldOf(keyField), typTab, typFld, kind, status);
    if (status != 0) return false;
  }
  const bool blankName = ftTrimmed(name).empty();
  if (prefix.empty()) {
    if (blankName) {
      int count = 0;
      return RKKYCT(idtab, count) > 0;
    }
    return findRow(idtab, idfld, name) != JNOADR;
  }
  if (!blankName) {
    // The answer concerns the named row alone.
    const int iarec = findRow(idtab, idfld, name);
    return iarec != JNOADR && typeBegins(rowType(idtab, iarec, typFld, kTypeLength), prefix);
  }
  int count = 0;
  RKKYCT(idtab, count);
  // Row positions count from 1. The walk reads types one by one and stops at the first that fits.
  for (int i = 1; i <= count; ++i) {
    int iarec = JNOADR;
    RKADIX(idtab, idfld, JNONE, i, iarec);
    if (typeBegins(rowType(idtab, iarec, typFld, kTypeLength), prefix)) return true;
  }
  return false;
}

void MOFLNA(std::string_view keyField, std::string_view typePrefix, int mtxt, int& ntxt, RkTexts names) {
  ntxt = 0;
  if (names.length <= 0) return;
  // The number of whole names the text holds. The caller's mtxt is lowered to it, so a count set
  // too high cannot carry a slot past the end.
  const int held = static_cast<int>(names.chars.size() / static_cast<std::size_t>(names.length));
  mtxt = std::min(mtxt, held);
  const std::string_view prefix = ftTrimmed(typePrefix);
  int idtab = 0;
  int idfld = 0;
  int typFld = 0;
  int kind = 0;
  int status = 0;
  RKIDFN(keyField, idtab, idfld, kind, status);
  if (status != 0) return;
  int typTab = 0;
  RKIDFN(typeFieldOf(keyField), typTab, typFld, kind, status);
  // A table without a type field can still be listed, as long as no prefix is asked for.
  if (status != 0 && !prefix.empty()) return;
  int count = 0;
  RKKYCT(idtab, count);
  for (int i = 1; i <= count; ++i) {
    int iarec = JNOADR;
    RKADIX(idtab, idfld, JNONE, i, iarec);
    // The type is read 72 characters wide here because the prefix, unlike in MOKEYX, is not cut to
    // 16.
    if (!prefix.empty() && !typeBegins(rowType(idtab, iarec, typFld, kLongText), prefix)) continue;
    ++ntxt;
    // The match is counted before the test, so with room for 10 names the eleventh match reports
    // NTXT 11, and ntxt then goes back to 10. The names already stored are kept.
    if (ntxt > mtxt) {
      MSGPUT("Number of names in field $$$$$$$ is greater");
      MSGPTS(keyField);
      MSGPUT("than declared array in the application");
      MSGPUT("S/R MOFLNA: NTXT= $$$$ , MTXT= $$$$ ");
      MSGPTI(ntxt);
      MSGPTI(mtxt);
      MSGUSE(kSevWarning);
      ntxt = mtxt;
      break;
    }
    // Names lie one after the other: with a length of 8 the third name takes characters 16 to 23,
    // counted from 0.
    const FText slot = names.chars.subspan(static_cast<std::size_t>(ntxt - 1) * static_cast<std::size_t>(names.length),
                                           static_cast<std::size_t>(names.length));
    ftBlank(slot);
    int nchr = names.length;
    RKCV1(JGET, idtab, iarec, idfld, slot, nchr);
  }
  // Names come in key order except for these spectra, which are put in numeric order after the
  // list is complete, including one cut short by the overflow above.
  if (ftEqual(keyField, "FUN.NAM") && prefix == "WAV-SPC") MOSRTN(ntxt, names.chars, names.length);
}

// Lists names with their types in key order, without the capacity limit of MOFLNA. An unresolved
// key field or a length below 1 gives an empty list. When the type field alone is unresolved, the
// rows are still returned with the type untouched.
std::vector<MoKeyRow> moKeyRows(std::string_view keyField, int length) {
  std::vector<MoKeyRow> rows;
  int idtab = 0, idfld = 0, kind = 0, status = 0;
  RKIDFN(keyField, idtab, idfld, kind, status);
  if (status != 0 || length <= 0) return rows;
  int typTab = 0, typFld = 0;
  RKIDFN(typeFieldOf(keyField), typTab, typFld, kind, status);
  const bool typed = status == 0;
  int count = 0;
  RKKYCT(idtab, count);
  rows.reserve(static_cast<std::size_t>(std::max(count, 0)));
  for (int i = 1; i <= count; ++i) {
    int iarec = JNOADR;
    RKADIX(idtab, idfld, JNONE, i, iarec);
    MoKeyRow row{std::string(static_cast<std::size_t>(length), ' '), {}};
    int nchr = length;
    RKCV1(JGET, idtab, iarec, idfld, FText(row.name.data(), row.name.size()), nchr);
    if (typed) {
      int ntyp = static_cast<int>(kTypeLength);
      RKCV1(JGET, idtab, iarec, typFld, row.type.span(), ntyp);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

void MOFNCD(std::string_view operation, std::string_view name, FText typ, RkTexts txt, std::span<int> scl,
            int& npar, std::span<float> par, int& status) {
  funIds();
  const auto& f = gTab.fun;
  // FUN lists its text before its type, so f[2] comes ahead of f[1] to meet the order controlData
  // expects.
  controlData(operation, name, gTab.funTab, f[0], f[2], f[1], f[3], f[4], typ, txt, scl, npar, par, true, status);
}

void MODWCG(std::string_view operation, std::string_view name, FText typ, RkTexts txt, std::span<int> scl,
            int& npar, std::span<float> par, int& status) {
  dwcIds();
  const auto& f = gTab.dwc;
  // DWC lists its type before its text, so the indices run straight through here, unlike in
  // MOFNCD.
  controlData(operation, name, gTab.dwcTab, f[0], f[1], f[2], f[3], f[4], typ, txt, scl, npar, par, false, status);
}

void MOFUNG(std::string_view name, int& n, std::span<float> frq, std::span<float> amp, int& status) {
  status = kMoOk;
  n = 0;
  funIds();
  const int iarec = findRow(gTab.funTab, gTab.fun[0], FixedText<8>(name).view());
  if (iarec == JNOADR) {
    status = kMoNotFound;
    return;
  }
  const auto held = static_cast<int>(std::min(frq.size(), amp.size()));
  // The arrays must have room for kMoFunctionValues whatever the stored length, because that many
  // are requested below. The row is looked up first, so an unknown name gives kMoNotFound even
  // with short arrays.
  if (held < kMoFunctionValues) {
    refuseCapacity("MOFUNG", kMoFunctionValues, held);
    status = kMoTooSmall;
    return;
  }
  int nFrq = kMoFunctionValues;
  DEDYAR(JGET, gTab.funTab, iarec, gTab.fun[5], 1, nFrq, frq);
  int nAmp = kMoFunctionValues;
  DEDYAR(JGET, gTab.funTab, iarec, gTab.fun[6], 1, nAmp, amp);
  n = nFrq;
}

void MOFUNP(std::string_view name, int n, std::span<const float> frq, std::span<const float> amp, int& status) {
  status = kMoOk;
  funIds();
  FixedText<8> key(name);
  const int iarec = findRow(gTab.funTab, gTab.fun[0], key.view());
  if (iarec == JNOADR) {
    // Nothing to write into: the row is made by a put of its control data.
    MSGPUT("Function named $$$$$$$$ does not exist");
    MSGPTS(key.view());
    MSGUSE(kSevWarning);
    status = kMoNotFound;
    return;
  }
  // Has to come before the copies below, which run to begin() + n and would read past a shorter
  // array. Raising n to 0 afterwards keeps a negative count from giving a reversed range.
  if (!pairFits("MOFUNP", n, frq, amp, status)) return;
  n = std::max(n, 0);
  int la = 0, la2 = 0, ls = 0, ls2 = 0;
  // The stored length of the frequencies decides for both arrays: they are replaced when there is
  // something to replace, and put for the first time otherwise.
  DEDYFL(gTab.funTab, iarec, gTab.fun[5], la, la2, ls, ls2);
  const int op = la > 0 ? kDedyReplace : JPUT;
  // The stored arrays are written from copies: the database takes mutable
  // spans for both directions.
  std::vector<float> x(frq.begin(), frq.begin() + n);
  std::vector<float> y(amp.begin(), amp.begin() + n);
  int count = n;
  DEDYAR(op, gTab.funTab, iarec, gTab.fun[5], 1, count, x);
  count = n;
  DEDYAR(op, gTab.funTab, iarec, gTab.fun[6], 1, count, y);
}

namespace {

// The angle (radians) held by the I-th row of FWD in key order.
float fwdAngle(int i) {
  int iarec = JNOADR;
  RKADIX(gTab.fwdTab, gTab.fwd[0], JNONE, i, iarec);
  float angle = 0.0f;
  RKRV1(JGET, gTab.fwdTab, iarec, gTab.fwd[1], angle);
  return angle;
}

}  // namespace

// Gives the angles in degrees, rounded to hundredths, in key order. With room for 10 and 12 rows
// in the table, count is 10 and overflow 2. An unresolved table gives 0 for both.
void MOFWDA(int capacity, int& count, std::span<float> angles, int& overflow) {
  overflow = 0;
  count = 0;
  fwdIds();
  if (gTab.fwdTab <= 0) return;
  capacity = std::clamp<int>(capacity, 0, static_cast<int>(angles.size()));
  int rows = 0;
  RKKYCT(gTab.fwdTab, rows);
  count = std::min(capacity, rows);
  for (int i = 1; i <= count; ++i) {
    const double hundredths = moAngleHundredths(fwdAngle(i));
    // The comparison also holds for -0.0, which a tiny negative angle rounds to, and replaces it
    // by a plain zero that does not print with a minus sign.
    angles[static_cast<std::size_t>(i - 1)] = hundredths == 0.0 ? 0.0f : static_cast<float>(hundredths) / 100.0f;
  }
  if (capacity < rows) overflow = rows - capacity;
}

// Stores a second text for the rows whose angle lies so near half a hundredth that it can be
// listed either way. Rows are taken in the same order as in MOFWDA, so the texts line up with its
// angles when both use the same count.
int MOFWDS(std::string_view ident, int count) {
  fwdIds();
  int rows = 0;
  if (gTab.fwdTab > 0) RKKYCT(gTab.fwdTab, rows);
  count = std::clamp(count, 0, rows);
  std::vector<std::string> texts(static_cast<std::size_t>(count));
  bool any = false;
  for (int i = 1; i <= count; ++i) {
    const double other = moAngleOtherHundredths(fwdAngle(i));
    // The text of an unambiguous angle stays empty but keeps its place, since skipping it would
    // shift the later texts to the wrong rows.
    if (std::isnan(other)) continue;
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", other / 100.0);
    texts[static_cast<std::size_t>(i - 1)] = text;
    any = true;
  }
  const std::string name = zbSecondTextsIdent(ident);
  int xs = kXsOk;
  if (!any) {
    // None, rather than those of an earlier fill.
    XSPUND(name, xs);
    return kXsOk;
  }
  // The views point into texts, which must not change until XSPTVC has returned.
  const std::vector<std::string_view> views(texts.begin(), texts.end());
  int stored = 0;
  XSPTVC(name, views, count, stored, xs);
  return xs;
}

// Multiplies before dividing, in single precision. Another order could change the last bit, and
// with it the hundredth a key is made from.
float moDirectionAngle(float degrees) { return degrees * kPi / 180.0f; }

double moAngleHundredths(float angle) {
  // The product in single precision, as the angle has always been turned
  // into hundredths; exact in double from there on. NaN and infinities
  // pass through.
  const double x = static_cast<double>(angle * kCentiDegreesPerRadian);
  const double a = std::fabs(x);
  // Rounding the magnitude and restoring the sign treats both directions alike: 0.5 rad gives
  // 2864.79 and so 2865, and -0.5 rad gives -2865. The added band grows with the value and lifts
  // one that conversion left just below a half.
  const double whole = std::floor(a + 0.5 + kMoHalfBand * a);
  return x < 0.0 ? -whole : whole;
}

double moAngleOtherHundredths(float angle) {
  const double x = static_cast<double>(angle * kCentiDegreesPerRadian);
  const double a = std::fabs(x);
  const double below = std::floor(a + 0.5 - kMoHalfBand * a);
  // Written as a negated comparison so that NaN and infinite angles also end here.
  if (!(below < std::floor(a + 0.5 + kMoHalfBand * a))) return std::nan("");
  return x < 0.0 ? -below : below;
}

// The key is the direction's whole hundredths plus kMoKeyOffset: 45 degrees gives 0.7853982 rad,
// 4500 hundredths and the key 4500 + kMoKeyOffset. It goes through radians so that it rounds as a
// stored angle does.
int moDirectionKey(float degrees) {
  const double hundredths = moAngleHundredths(moDirectionAngle(degrees));
  // Must precede the cast, because converting a double outside the range of int is undefined. The
  // negated form also catches NaN.
  if (!(std::fabs(hundredths) < kMostHundredths)) return kMoNoDirectionKey;
  return static_cast<int>(hundredths) + kMoKeyOffset;
}

int moDirectionRow(int idtab, int keyField, int angleField, float degrees) {
  const int key = moDirectionKey(degrees);
  int position = 0;
  int iarec = JNOADR;
  if (key == kMoNoDirectionKey) return JNOADR;
  RKKEYI(idtab, keyField, key, position, iarec);
  // A negative angleField limits the search to the exact key, since a neighbour cannot be checked
  // without its angle.
  if (iarec != JNOADR || angleField < 0) return iarec;
  // A row keyed a hundredth off by an earlier version is this direction's
  // when its angle lists at the direction's hundredth.
  for (const int near : {key + 1, key - 1}) {
    iarec = JNOADR;
    RKKEYI(idtab, keyField, near, position, iarec);
    if (iarec == JNOADR) continue;
    float angle = 0.0f;
    RKRV1(JGET, idtab, iarec, angleField, angle);
    // Both sides are whole numbers, so the exact comparison holds. For 45.00 a row keyed 4501 is
    // taken only if its angle rounds to 4500; a true 45.01 is passed over.
    if (moAngleHundredths(angle) == static_cast<double>(key - kMoKeyOffset)) return iarec;
  }
  return JNOADR;
}

void MOWSTG(std::string_view name, float tolHs, float tolTz, int& nHs, std::span<float> hs, int& nTz,
            std::span<float> tz, int& status) {
  status = kMoOk;
  nHs = 0;
  nTz = 0;
  wstIds();
  const int iarec = findRow(gTab.wstTab, gTab.wst[0], FixedText<8>(name).view());
  if (iarec == JNOADR) {
    status = kMoNotFound;
    return;
  }
  const auto held = static_cast<int>(std::min(hs.size(), tz.size()));
  // Both arrays need room for every cell, because in the worst case no two cells share a class and
  // each opens its own.
  if (held < kMoScatterCells) {
    refuseCapacity("MOWSTG", kMoScatterCells, held);
    status = kMoTooSmall;
    return;
  }
  std::vector<float> cellTz(kMoScatterCells);
  std::vector<float> cellHs(kMoScatterCells);
  std::vector<float> cellPrb(kMoScatterCells);
  int n = kMoScatterCells;
  DEDYAR(JGET, gTab.wstTab, iarec, gTab.wst[2], 1, n, cellTz);
  n = kMoScatterCells;
  DEDYAR(JGET, gTab.wstTab, iarec, gTab.wst[1], 1, n, cellHs);
  int m = kMoScatterCells;
  DEDYAR(JGET, gTab.wstTab, iarec, gTab.wst[3], 1, m, cellPrb);
  // A statistics without cells (a long-term model) has no classes.
  if (m < 1) return;
  // A value is compared with the one that opened a class, not with a mean, so the result depends
  // on cell order. With a tolerance of 0.1, the values 1.0, 1.08 and 1.15 give the classes 1.0 and
  // 1.15: 1.08 joins 1.0, while 1.15 is 0.15 away from it.
  auto join = [](float value, float tol, std::span<float> list, int& count) {
    for (int i = 0; i < count; ++i) {
      if (std::fabs(list[static_cast<std::size_t>(i)] - value) <= tol) return;
    }
    list[static_cast<std::size_t>(count++)] = value;
  };
  for (int k = 0; k < m; ++k) {
    join(cellHs[static_cast<std::size_t>(k)], tolHs, hs, nHs);
    join(cellTz[static_cast<std::size_t>(k)], tolTz, tz, nTz);
  }
  // Classes were collected in order of appearance and are sorted only now. MOSRTI asks for a
  // permutation, which is not used here.
  std::vector<int> perm(kMoScatterCells);
  MOSRTI(kSortAscending, nHs, hs, perm);
  MOSRTI(kSortAscending, nTz, tz, perm);
}

void MODWCR(std::string_view name, int n, float direction, std::span<const float> frq, std::span<const float> dns,
            int& status) {
  status = kMoOk;
  // Checked before anything is stored: a refused write adds no direction.
  if (!pairFits("MODWCR", n, frq, dns, status)) return;
  n = std::max(n, 0);
  const float tol = directionTolerance();
  dwcIds();
  FixedText<8> key(name);
  const int iarec = findRow(gTab.dwcTab, gTab.dwc[0], key.view());
  if (iarec == JNOADR) {
    reportNoSpectrum(key.view(), "No Directional wave spectrum data stored");
    status = kMoNotFound;
    return;
  }
  std::vector<int> addresses;
  std::vector<float> degrees;
  const int found = findDirection(iarec, direction, tol, addresses, degrees, status);
  // Without this test a refused search, which also returns -1, would be taken for a new direction
  // and appended.
  if (status != kMoOk) return;
  int row = JNOADR;
  // Stays 0 for a row created below, which makes the write at the end a first put and not a
  // replacement.
  int stored = 0;
  if (found >= 0) {
    row = addresses[static_cast<std::size_t>(found)];
    DEDYLN(gTab.dwfTab, row, gTab.dwf[0], stored);
  } else {
    if (static_cast<int>(addresses.size()) >= kMoDirections) {
      refuseCapacity("MODWCR", static_cast<int>(addresses.size()) + 1, kMoDirections);
      status = kMoTooSmall;
      return;
    }
    int created = 0;
    // The DWF row is created before the lists are extended, because its address is what goes into
    // them. If it fails, the DWC row is still unchanged.
    RKDYRN(gTab.dwfTab, row, created);
    if (created != 0) {
      status = kMoNotFound;
      return;
    }
    // The direction and the address are appended as a pair. findDirection relies on equal
    // positions in the two lists, so one must not be added without the other.
    float radians = direction * kRadiansPerDegree;
    int one = 1;
    DEDYAR(JAPP, gTab.dwcTab, iarec, gTab.dwc[5], 1, one, std::span<float>(&radians, 1));
    one = 1;
    DEDYIA(JAPP, gTab.dwcTab, iarec, gTab.dwc[6], 1, one, std::span<int>(&row, 1));
  }
  std::vector<float> x(frq.begin(), frq.begin() + n);
  std::vector<float> y(dns.begin(), dns.begin() + n);
  const int op = stored > 0 ? kDedyReplace : JPUT;
  int count = n;
  DEDYAR(op, gTab.dwfTab, row, gTab.dwf[0], 1, count, x);
  count = n;
  DEDYAR(op, gTab.dwfTab, row, gTab.dwf[1], 1, count, y);
}

void MODWCS(std::string_view name, float direction, int& n, std::span<float> frq, std::span<float> dns,
            int& status) {
  status = kMoOk;
  n = 0;
  const float tol = directionTolerance();
  dwcIds();
  FixedText<8> key(name);
  const int iarec = findRow(gTab.dwcTab, gTab.dwc[0], key.view());
  if (iarec == JNOADR) {
    reportNoSpectrum(key.view(), "No Directional wave spectrum data fetched");
    status = kMoNotFound;
    return;
  }
  std::vector<int> addresses;
  std::vector<float> degrees;
  const int found = findDirection(iarec, direction, tol, addresses, degrees, status);
  if (status != kMoOk) return;
  if (found < 0) {
    // Never another direction's data.
    status = kMoNoDirection;
    return;
  }
  const int row = addresses[static_cast<std::size_t>(found)];
  // Recorded as soon as the direction is found, so it also names the row when the arrays prove too
  // small or the row is empty.
  gTab.lastDwf = row;
  int stored = 0;
  DEDYLN(gTab.dwfTab, row, gTab.dwf[0], stored);
  const auto held = static_cast<int>(std::min(frq.size(), dns.size()));
  // A spectrum that does not fit is refused whole, not cut, and n stays 0. A direction without
  // values also gives n = 0, but with kMoOk.
  if (stored > held) {
    refuseCapacity("MODWCS", stored, held);
    status = kMoTooSmall;
    return;
  }
  if (stored == 0) return;
  int count = stored;
  DEDYAR(JGET, gTab.dwfTab, row, gTab.dwf[0], 1, count, frq);
  count = stored;
  DEDYAR(JGET, gTab.dwfTab, row, gTab.dwf[1], 1, count, dns);
  n = stored;
}

void MOSNCG(std::string_view name, FText typ, FText txt, RkTexts opt, std::span<float> par, int& npar,
            std::span<float> thi, int& status) {
  status = kMoOk;
  // On entry npar is the room wanted in par, on return the count fetched. With 0 or less the
  // parameters are not read and npar is left as it came.
  if (npar > static_cast<int>(par.size())) {
    refuseCapacity("MOSNCG", npar, static_cast<int>(par.size()));
    status = kMoTooSmall;
    return;
  }
  sncIds();
  const auto& f = gTab.snc;
  FixedText<16> key(name);
  const int iarec = findRow(gTab.sncTab, f[0], key.view());
  if (iarec == JNOADR) {
    MSGPUT("SN-curve named");
    MSGAPT(1, key.trimmed());
    MSGAPT(1, "does not exist. Cannot get SN-curve data");
    MSGUSE(kSevWarning);
    status = kMoNotFound;
    return;
  }
  // Read at 72 characters into local texts first, so the caller's texts may have other lengths.
  FixedText<72> type;
  FixedText<72> text;
  int nchr = 72;
  RKCV1(JGET, gTab.sncTab, iarec, f[2], type.span(), nchr);
  nchr = 72;
  RKCV1(JGET, gTab.sncTab, iarec, f[1], text.span(), nchr);
  ftAssign(typ, type.view());
  ftAssign(txt, text.view());
  std::array<char, 144> options{};
  int nOpt = 2;
  int nOptChars = 72;
  RKCA1(JGET, gTab.sncTab, iarec, f[3], RkTexts{FText(options.data(), options.size()), 72}, 2, nOpt, nOptChars);
  if (opt.length > 0) {
    // The options lie 72 characters apart in the local buffer but opt.length apart in the
    // caller's, so they are copied line by line, at most two and only as many as fit.
    const auto lines = std::min<std::size_t>(2, opt.chars.size() / static_cast<std::size_t>(opt.length));
    for (std::size_t i = 0; i < lines; ++i) {
      ftAssign(opt.chars.subspan(i * static_cast<std::size_t>(opt.length), static_cast<std::size_t>(opt.length)),
               std::string_view(options.data() + 72 * i, 72));
    }
  }
  if (npar > 0) {
    int count = npar;
    RKRA1(JGET, gTab.sncTab, iarec, f[4], par, npar, count);
    npar = count;
  }
  std::array<float, 3> correction{};
  int nThi = 3;
  RKRA1(JGET, gTab.sncTab, iarec, f[5], correction, 3, nThi);
  // Three values are read whatever the caller's room, and a shorter thi receives just the first of
  // them.
  std::copy_n(correction.begin(), std::min<std::size_t>(3, thi.size()), thi.begin());
}

void MORNAM(int code, int number, FText name, int& status) {
  status = kMoOk;
  std::string prefix;
  switch (code) {
    case kMoNameOwn: {
      // Looks into the very text that ftAssign overwrites below, so the prefix is copied to a
      // string of its own first.
      const std::string_view own(name.data(), std::min<std::size_t>(4, name.size()));
      prefix = std::string(ftTrimmed(own));
      break;
    }
    case kMoNameCoSpectrum: prefix = "INRC"; break;
    case kMoNameSpectrum: prefix = "INRS"; break;
    case kMoNameShortTerm: prefix = "ISTR"; break;
    // An unknown code leaves the name as it was, with kMoOk.
    default: return;
  }
  ftAssign(name, prefix);
  // A name of four characters or fewer has no place for a number, so the number is not even
  // checked.
  if (name.size() <= 4) return;
  const FText tail = name.subspan(4);
  // The number field has four places. A number outside 1 to 9999 is marked with asterisks and
  // reported, while the prefix stays in the name.
  if (number < 1 || number > 9999) {
    ftAssign(tail, "****");
    status = kMoNotFound;
    return;
  }
  int nchar = 0;
  const FText field = tail.first(std::min<std::size_t>(4, tail.size()));
  ITOTXT(number, "Right", field, static_cast<int>(field.size()), nchar);
}

// The reverse of MORNAM: the number is read from the fifth character on, however short the prefix.
// A name without a fifth character is converted as a single blank, and status follows what TXTOIN
// makes of it.
void MORNUM(std::string_view name, int& number, int& status) {
  status = kMoOk;
  int converted = 0;
  number = TXTOIN(name.size() > 4 ? name.substr(4) : std::string_view(" "), converted);
  if (converted != 0) status = kMoNotFound;
}

}  // namespace liskavor
