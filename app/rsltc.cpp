/*
 * Reads and writes the control rows and data records of three table pairs: LTC with LTD, WAC with
 * WAD, and FAC with FAD. A routine working on a row first refreshes the identifier caches in gLtc
 * for the current directory, then finds the row by name and reaches a data record through an
 * address array in that row. The per-key arrays of a row run in parallel, so one 1-based position
 * picks the values that belong together. Storing under a new key therefore makes the record first
 * and then appends one element to each of these arrays; a known key only gets its record's
 * contents replaced.
 */
#include "app/rsltc.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "app/rsaccess.h"
#include "app/rsidcache.h"
#include "app/rswork.h"
#include "database/dedyn.h"
#include "database/rkcom.h"
#include "database/rkkey.h"
#include "environment/mosort.h"
#include "foundation/messag.h"

namespace liskavor {

namespace {

// These enumerators index the fld array of the matching cache, so their order must equal the order
// of the names passed to refresh: kLDir is 3 and "LTC.DIR" is the fourth name in ltcIds. Inserting
// a field in one place only would shift the fields after it onto wrong identifiers. The same holds
// for the four enums below.
enum LtcField { kLNam, kLTyp, kLTxt, kLDir, kLFws, kLLtd };
enum LtdField { kLPar, kLQjf, kLXdm };
enum WacField { kWNam, kWTxt, kWDir, kWSca, kWOcc, kWRva, kWRms, kWWad };
enum FacField { kFNam, kFTxt, kFSnc, kFTdm, kFDir, kFFws, kFSca, kFPro, kFSdm, kFFad };
enum FadField { kFHsv, kFTzv, kFOcc, kFPdm };

// One identifier cache per table; each size equals the number of names that ltcIds, wacIds or
// facIds passes. WAD has a single field, so it needs no enum and is addressed as fld[0].
struct RsLtcCom {
  RsTableIds<6> ltc;
  RsTableIds<3> ltd;
  RsTableIds<8> wac;
  RsTableIds<1> wad;
  RsTableIds<10> fac;
  RsTableIds<4> fad;
};
// Shared by all routines below. They take references to its members, which stay good across a
// refresh because the cache is refilled in place, but the identifiers read through them belong to
// the directory of the last refresh.
RsLtcCom gLtc;

// Capacity for both arrays of an LTD record when read, and the size of the local array in RSLTDQ.
constexpr int kMaxLevels = 10;
constexpr float kLevelTolerance = 0.0001f;
constexpr int kNameLength = 8;

// Both caches are refreshed before the results are combined. Writing the second call directly
// after && would skip it when the first table is missing and leave LTD with identifiers of another
// directory.
bool ltcIds() {
  const bool a = gLtc.ltc.refresh({"LTC.NAM", "LTC.TYP", "LTC.TXT", "LTC.DIR", "LTC.FWS", "LTC.LTD"});
  const bool b = gLtc.ltd.refresh({"LTD.PAR", "LTD.QJF", "LTD.XDM"});
  return a && b;
}
bool wacIds() {
  const bool a =
      gLtc.wac.refresh({"WAC.NAM", "WAC.TXT", "WAC.DIR", "WAC.SCA", "WAC.OCC", "WAC.RVA", "WAC.RMS", "WAC.WAD"});
  const bool b = gLtc.wad.refresh({"WAD.WAM"});
  return a && b;
}
bool facIds() {
  const bool a = gLtc.fac.refresh({"FAC.NAM", "FAC.TXT", "FAC.SNC", "FAC.TDM", "FAC.DIR", "FAC.FWS", "FAC.SCA",
                                   "FAC.PRO", "FAC.SDM", "FAC.FAD"});
  const bool b = gLtc.fad.refresh({"FAD.HSV", "FAD.TZV", "FAD.OCC", "FAD.PDM"});
  return a && b;
}

// Reads element K (1-based) of a dynamic real array.
float realAt(int idtab, int iarec, int idfld, int k) {
  // DEDYAR takes the count by reference, so it needs a variable. A failed read gives 0, which the
  // caller cannot tell from a stored 0.
  int one = 1;
  float v[1] = {0.0f};
  if (DEDYAR(JGET, idtab, iarec, idfld, k, one, v) != 0) return 0.0f;
  return v[0];
}

// Reads N elements (capacity in, count out) of a dynamic real array into
// the caller's array.
void readReals(int idtab, int iarec, int idfld, int& n, std::span<float> values) {
  // N is both the capacity and the place for the count, so the capacity is copied before the call
  // can overwrite it.
  int capacity = n;
  rsGetReals(idtab, iarec, idfld, capacity, n, values);
}

// A new data record of DATATAB; JNOADR on failure.
int newRecord(int datatab) {
  // An address that came back together with a nonzero status is dropped, so callers need to test
  // for JNOADR only.
  int rec = JNOADR;
  int st = 0;
  RKDYRN(datatab, rec, st);
  return st == 0 ? rec : JNOADR;
}

// The element of a control row for one direction and Froude number, 0 when
// none; the record address comes back in REC.
int findRecord(const RsListFields& f, int row, float direction, float froude, int& rec) {
  // The search takes the direction in degrees, although the row stores radians. REC is written
  // only on a match, and the position returned also indexes the row's other per-key arrays, which
  // RSFADG uses for scatter name, probability and damage.
  const RsTolerances tol = rsTolerances();
  const RsRowLists& lists = rsRowLists(f, row);
  const int k = lists.find(direction, froude, tol);
  // A match beyond the end of the address list has no record to reach, so it counts as not found.
  if (k == 0 || k > static_cast<int>(lists.addresses.size())) return 0;
  rec = lists.addresses[static_cast<std::size_t>(k - 1)];
  return k;
}

// Must be called after ltcIds, since it copies the identifiers held at that moment. JNONE fills
// the slot between direction and Froude number, for which LTC names no field; facLists does the
// same for FAC.
RsListFields ltcLists() {
  const auto& c = gLtc.ltc;
  return {c.tab, c.fld[kLDir], JNONE, c.fld[kLFws], c.fld[kLLtd]};
}
RsListFields facLists() {
  const auto& c = gLtc.fac;
  return {c.tab, c.fld[kFDir], JNONE, c.fld[kFFws], c.fld[kFFad]};
}

}  // namespace

// Fresh caches have valid set to false, so the next routine looks its names up again whatever the
// directory.
void rsltcReset() { gLtc = RsLtcCom{}; }

// ---- Long-term responses ----------------------------------------------------

void RSLTCG(std::string_view operation, std::string_view name, FText type, RkTexts text, int& status) {
  status = kRsDone;
  const bool known = ltcIds();
  const auto& c = gLtc.ltc;
  const bool put = ftEqual(operation, "PUT");
  int row = rsFindRow(known, c.tab, c.fld[kLNam], name);
  // A row is created only for a PUT and only when all identifiers were found; otherwise a PUT ends
  // in the same message and status as a read of a missing row.
  if (row == JNOADR && put && known) row = rsCreateKeyed(c.tab, c.fld[kLNam], name);
  if (row == JNOADR) {
    rsNamedMessage("Long term response named $$$$$$$$ does not exist", name,
                   "No long term response control data returned");
    status = kRsMissing;
    return;
  }
  const int action = put ? JPUT : JGET;
  // The texts are blanked before the read so that characters it does not fill hold nothing from
  // the caller's earlier use. NULs that come from the database are turned into blanks afterwards.
  if (!put) {
    ftBlank(type);
    ftBlank(text.chars);
  }
  int nchr = static_cast<int>(type.size());
  RKCV1(action, c.tab, row, c.fld[kLTyp], type, nchr);
  int nval = 3;
  int tchr = text.length;
  RKCA1(action, c.tab, row, c.fld[kLTxt], text, 3, nval, tchr);
  if (!put) {
    rsNulsToBlanks(type);
    rsNulsToBlanks(text.chars);
  }
}

void RSLTCD(std::string_view name, int& ndir, std::span<float> dirs, int& nfn, std::span<float> fns, int& status) {
  // The refresh has to come before ltcLists() and c.fld are evaluated in the call below.
  const bool known = ltcIds();
  const auto& c = gLtc.ltc;
  rsDistinctOfRow(known, ltcLists(), c.fld[kLNam], name, "Long term response named $$$$$$$$ does not exist", ndir, dirs,
                  nfn, fns, status);
}

namespace {

// The LTD record for RSLTDG and RSLTDQ, with their messages.
int ltdRecord(std::string_view name, float direction, float froude) {
  // Refreshing here also brings the LTD identifiers up to date, which is why RSLTDG and RSLTDQ can
  // use gLtc.ltd right after this call without a refresh of their own.
  const bool known = ltcIds();
  const auto& c = gLtc.ltc;
  const int row = rsFindRow(known, c.tab, c.fld[kLNam], name);
  if (row == JNOADR) {
    rsNamedMessage("long term response named $$$$$$$$ does not exist", name, "No long term response data returned");
    return JNOADR;
  }
  int rec = JNOADR;
  if (findRecord(ltcLists(), row, direction, froude, rec) == 0) {
    rsRecordMessage("Long term response", name, direction, froude, "No long term response data returned");
    return JNOADR;
  }
  return rec;
}

}  // namespace

void RSLTDG(std::string_view name, float direction, float froude, int& nlev, std::span<float> levels,
            std::span<float> values, int& npar, std::span<float> par, int& status) {
  status = kRsDone;
  nlev = 0;
  const int rec = ltdRecord(name, direction, froude);
  if (rec == JNOADR) {
    npar = 0;
    status = kRsMissing;
    return;
  }
  const auto& d = gLtc.ltd;
  readReals(d.tab, rec, d.fld[kLPar], npar, par);
  // The count returned is that of the levels. RSLTDP writes levels and values with one common
  // count, so the count of the values is not passed on.
  rsGetReals(d.tab, rec, d.fld[kLQjf], kMaxLevels, nlev, levels);
  int n = 0;
  rsGetReals(d.tab, rec, d.fld[kLXdm], kMaxLevels, n, values);
}

void RSLTDQ(std::string_view name, float direction, float froude, float level, float& value, int& status) {
  status = kRsDone;
  const int rec = ltdRecord(name, direction, froude);
  if (rec == JNOADR) {
    status = kRsMissing;
    return;
  }
  const auto& d = gLtc.ltd;
  std::array<float, kMaxLevels> levels{};
  int n = 0;
  rsGetReals(d.tab, rec, d.fld[kLQjf], kMaxLevels, n, levels);
  // The position is 1-based, as realAt expects. With stored levels 0.5, 0.1 and 0.01, a LEVEL of
  // 0.10005 differs from the second by 0.00005, so i is 2 and the second XDM element is returned.
  // Without a match VALUE stays as the caller had it.
  const int i = MOIXTL(level, levels, n, kLevelTolerance);
  if (i == kIxtlNone) {
    status = kRsNotMatched;
    return;
  }
  value = realAt(d.tab, rec, d.fld[kLXdm], i);
}

void RSLTDP(std::string_view name, float direction, float froude, int nlev, std::span<const float> levels,
            std::span<const float> values, int npar, std::span<const float> par, int& status) {
  status = kRsDone;
  const bool known = ltcIds();
  const auto& c = gLtc.ltc;
  const auto& d = gLtc.ltd;
  const int row = rsFindRow(known, c.tab, c.fld[kLNam], name);
  if (row == JNOADR) {
    rsNamedMessage("Long term response named $$$$$$$$ does not exist", name, "No long term response data stored");
    status = kRsMissing;
    return;
  }
  int rec = JNOADR;
  if (findRecord(ltcLists(), row, direction, froude, rec) == 0) {
    // The record must exist first because its address is one of the appended values. The chain
    // stops at the first failure and appends the address last, so no address is stored before its
    // direction and Froude number.
    rec = newRecord(d.tab);
    const bool ok = rec != JNOADR && rsAppendReal(c.tab, row, c.fld[kLDir], direction * kRsDegToRad) &&
                    rsAppendReal(c.tab, row, c.fld[kLFws], froude) && rsAppendInt(c.tab, row, c.fld[kLLtd], rec);
    if (!ok) {
      status = kRsMissing;
      return;
    }
    // Reports the new entry for the row lists that findRecord searches. The direction is passed in
    // degrees here, while the row received radians: 90 is stored as about 1.5708 but reported as
    // 90.
    rsRowAppended(ltcLists(), row, direction, 0.0f, froude, rec);
  }
  // Reached for both new and matching records. Each array is replaced only if the one before it
  // succeeded.
  const bool ok = rsReplaceReals(d.tab, rec, d.fld[kLPar], npar, par) &&
                  rsReplaceReals(d.tab, rec, d.fld[kLQjf], nlev, levels) &&
                  rsReplaceReals(d.tab, rec, d.fld[kLXdm], nlev, values);
  if (!ok) status = kRsMissing;
}

// ---- Workability analyses ---------------------------------------------------

void RSWACG(std::string_view operation, std::string_view name, FText text, int& ndir, std::span<float> dirs,
            RkTexts scatter, std::span<float> occurrences, int& status) {
  status = kRsDone;
  const bool known = wacIds();
  const auto& c = gLtc.wac;
  const bool put = ftEqual(operation, "PUT");
  int row = rsFindRow(known, c.tab, c.fld[kWNam], name);
  if (row == JNOADR && put && known) row = rsCreateKeyed(c.tab, c.fld[kWNam], name);
  if (row == JNOADR) {
    rsNamedMessage("Workability analysis named $$$$$$$$ does not exist", name,
                   "No workability analysis control data returned");
    ndir = 0;
    status = kRsMissing;
    return;
  }
  const int action = put ? JPUT : JGET;
  if (!put) ftBlank(text);
  int nchr = static_cast<int>(text.size());
  RKCV1(action, c.tab, row, c.fld[kWTxt], text, nchr);
  if (!put) rsNulsToBlanks(text);
  // Number of whole names the scatter block holds. The count used is the smallest of the three
  // arrays: NDIR 12 with 12 directions, 12 occurrences and 80 characters of 8-character names
  // gives 10.
  const int held = scatter.length > 0 ? static_cast<int>(scatter.chars.size() / scatter.length) : 0;
  const int room = std::min({static_cast<int>(dirs.size()), static_cast<int>(occurrences.size()), held});
  int n = std::clamp(ndir, 0, room);
  if (put) {
    // The conversion is done in the caller's own array, so it is undone right after the write and
    // before the result is tested; the caller gets degrees back even when the write failed.
    // Rounding may change the last digit.
    for (int k = 0; k < n; ++k) dirs[static_cast<std::size_t>(k)] *= kRsDegToRad;
    bool ok = rsReplaceReals(c.tab, row, c.fld[kWDir], n, dirs);
    for (int k = 0; k < n; ++k) dirs[static_cast<std::size_t>(k)] *= kRsRadToDeg;
    ok = ok && rsReplaceReals(c.tab, row, c.fld[kWOcc], n, occurrences);
    // The names are cleared, then appended, so a shorter set leaves no
    // name behind.
    DEDYCL(c.tab, row, c.fld[kWSca]);
    // The count is passed by reference, so a copy protects n, which is returned as NDIR. With n at
    // 0 nothing is appended and the cleared name list stays empty.
    int m = n;
    if (ok && n > 0) ok = DEDYAC(JAPP, c.tab, row, c.fld[kWSca], 1, m, scatter) == 0;
    ndir = ok ? n : 0;
    if (!ok) status = kRsMissing;
    return;
  }
  int nd = 0;
  // Only the nd directions actually read are converted to degrees; elements after them keep the
  // caller's values.
  rsGetReals(c.tab, row, c.fld[kWDir], n, nd, dirs);
  for (int k = 0; k < nd; ++k) dirs[static_cast<std::size_t>(k)] *= kRsRadToDeg;
  int ns = n;
  if (ns > 0 && DEDYAC(JGET, c.tab, row, c.fld[kWSca], 1, ns, scatter) != 0) ns = 0;
  int no = 0;
  rsGetReals(c.tab, row, c.fld[kWOcc], n, no, occurrences);
  // NDIR is the number of occurrences read. PUT writes directions, names and occurrences with one
  // count, so it stands for all three.
  ndir = no;
}

void RSWACR(std::string_view name, int& nrsp, RkTexts responses, int& status) {
  status = kRsDone;
  const bool known = wacIds();
  const auto& c = gLtc.wac;
  const int row = rsFindRow(known, c.tab, c.fld[kWNam], name);
  if (row == JNOADR) {
    rsNamedMessage("Workability analysis named $$$$$$$$ does not exist", name, "");
    nrsp = 0;
    status = kRsMissing;
    return;
  }
  const int held = responses.length > 0 ? static_cast<int>(responses.chars.size() / responses.length) : 0;
  int n = std::clamp(nrsp, 0, held);
  int total = 0;
  // The stored length limits the request, so asking for 200 names of a row with 12 reads 12, and
  // an empty list is not read at all.
  DEDYLN(c.tab, row, c.fld[kWRva], total);
  n = std::min(n, total);
  if (n > 0 && DEDYAC(JGET, c.tab, row, c.fld[kWRva], 1, n, responses) != 0) n = 0;
  nrsp = n;
}

namespace {

// Position (1-based) of RESPONSE among the row's WAC.RVA names, 0 if none.
int responsePosition(int row, std::string_view response) {
  // Besides the position, this leaves the row's WAD addresses in rswork().recordAddresses, where
  // RSWADG and RSWADP pick up element k - 1. Nothing may refill that work array between this call
  // and their use of it. The number of addresses also bounds the search, so a name without an
  // address is never matched.
  const auto& c = gLtc.wac;
  int nadr = 0;
  rsGetInts(c.tab, row, c.fld[kWWad], kRsMaxRecords, nadr, rswork().recordAddresses);
  for (int k = 1; k <= nadr; ++k) {
    FixedText<kNameLength> rv;
    int one = 1;
    // A name that cannot be read ends the search, and the response then counts as not stored.
    if (DEDYAC(JGET, c.tab, row, c.fld[kWRva], k, one, RkTexts{rv.span(), kNameLength}) != 0) break;
    if (ftEqual(rv.view(), rsName8(response).view())) return k;
  }
  return 0;
}

}  // namespace

void RSWADG(std::string_view name, std::string_view response, float& level, int& nval, std::span<float> values,
            int& status) {
  status = kRsDone;
  const bool known = wacIds();
  const auto& c = gLtc.wac;
  const int row = rsFindRow(known, c.tab, c.fld[kWNam], name);
  if (row == JNOADR) {
    rsNamedMessage("Workability analysis named $$$$$$$$ does not exist", name,
                   "No workability analysis data returned");
    nval = 0;
    status = kRsMissing;
    return;
  }
  const int k = responsePosition(row, response);
  if (k == 0) {
    // Two names have to be reported, so the message is built here: each MSGPTS follows the line
    // whose $$$$$$$$ it fills, and MSGUSE then issues the whole with severity 2.
    MSGPUT("Workability analysis named $$$$$$$$ for response");
    MSGPTS(name);
    MSGPUT("variable $$$$$$$$ does not exist");
    MSGPTS(response);
    MSGPUT("No workability analysis data returned");
    MSGUSE(2);
    nval = 0;
    status = kRsMissing;
    return;
  }
  // The level lies in the WAC row at position k, while the values lie in the separate WAD record
  // whose address has the same position.
  level = realAt(c.tab, row, c.fld[kWRms], k);
  const int rec = rswork().recordAddresses[static_cast<std::size_t>(k - 1)];
  readReals(gLtc.wad.tab, rec, gLtc.wad.fld[0], nval, values);
}

void RSWADP(std::string_view name, std::string_view response, float level, int nval, std::span<const float> values,
            int& status) {
  status = kRsDone;
  const bool known = wacIds();
  const auto& c = gLtc.wac;
  const int row = rsFindRow(known, c.tab, c.fld[kWNam], name);
  if (row == JNOADR) {
    rsNamedMessage("Workability analysis named $$$$$$$$ does not exist", name, "No workability analysis data stored");
    status = kRsMissing;
    return;
  }
  const int k = responsePosition(row, response);
  int rec = JNOADR;
  if (k > 0) {
    rec = rswork().recordAddresses[static_cast<std::size_t>(k - 1)];
  } else {
    // A new response gets a record, then its name, level and address at the same new position. No
    // rsRowAppended is needed as in RSLTDP, because responsePosition reads the WAC arrays again on
    // every call.
    rec = newRecord(gLtc.wad.tab);
    const bool ok = rec != JNOADR && rsAppendText(c.tab, row, c.fld[kWRva], response, kNameLength) &&
                    rsAppendReal(c.tab, row, c.fld[kWRms], level) && rsAppendInt(c.tab, row, c.fld[kWWad], rec);
    if (!ok) {
      status = kRsMissing;
      return;
    }
  }
  if (!rsReplaceReals(gLtc.wad.tab, rec, gLtc.wad.fld[0], nval, values)) status = kRsMissing;
}

// ---- Long-term fatigue ------------------------------------------------------

void RSFACG(std::string_view operation, std::string_view name, FText text, FText curve, int& ndmg,
            std::span<float> damage, int& status) {
  status = kRsDone;
  const bool known = facIds();
  const auto& c = gLtc.fac;
  // The three flags steer the steps below: GET reads everything, PUT stops after text and curve
  // name, TDM skips these two. An operation that is none of the three writes text, curve name and
  // damage values.
  const bool get = ftEqual(operation, "GET");
  const bool tdm = ftEqual(operation, "TDM");
  const bool put = ftEqual(operation, "PUT");
  int row = rsFindRow(known, c.tab, c.fld[kFNam], name);
  if (row == JNOADR && !get && known) row = rsCreateKeyed(c.tab, c.fld[kFNam], name);
  if (row == JNOADR) {
    rsNamedMessage("Long term fatigue named $$$$$$$$ does not exist", name,
                   "No long term fatigue control data returned");
    ndmg = 0;
    status = kRsMissing;
    return;
  }
  const int action = get ? JGET : JPUT;
  if (get) {
    ftBlank(text);
    ftBlank(curve);
  }
  if (!tdm) {
    int nchr = static_cast<int>(text.size());
    int schr = static_cast<int>(curve.size());
    RKCV2(action, c.tab, row, c.fld[kFTxt], text, nchr, c.fld[kFSnc], curve, schr);
    if (get) {
      rsNulsToBlanks(text);
      rsNulsToBlanks(curve);
    }
  }
  if (put) return;
  if (get) {
    readReals(c.tab, row, c.fld[kFTdm], ndmg, damage);
    return;
  }
  // The count is cut to what the array holds, and the caller sees the cut value.
  ndmg = std::clamp(ndmg, 0, static_cast<int>(damage.size()));
  if (!rsReplaceReals(c.tab, row, c.fld[kFTdm], ndmg, damage)) status = kRsMissing;
}

void RSFACD(std::string_view name, int& ndir, std::span<float> dirs, int& nfn, std::span<float> fns, int& status) {
  const bool known = facIds();
  const auto& c = gLtc.fac;
  rsDistinctOfRow(known, facLists(), c.fld[kFNam], name, "Long term fatigue named $$$$$$$$ does not exist", ndir, dirs,
                  nfn, fns, status);
}

void RSFADG(std::string_view name, float direction, float froude, FText scatter, float& probability, float& damage,
            int& ncell, std::span<float> hs, std::span<float> tz, std::span<float> occurrences,
            std::span<float> partial, int& status) {
  status = kRsDone;
  const bool known = facIds();
  const auto& c = gLtc.fac;
  const int row = rsFindRow(known, c.tab, c.fld[kFNam], name);
  if (row == JNOADR) {
    rsNamedMessage("Long term fatigue named $$$$$$$$ does not exist", name, "No long term fatigue data returned");
    ncell = 0;
    status = kRsMissing;
    return;
  }
  int rec = JNOADR;
  const int k = findRecord(facLists(), row, direction, froude, rec);
  if (k == 0) {
    rsRecordMessage("Long term fatigue", name, direction, froude, "No long term fatigue data returned");
    ncell = 0;
    status = kRsMissing;
    return;
  }
  // The name is read into a buffer of the stored length and then assigned to SCATTER, whose length
  // is up to the caller.
  FixedText<kNameLength> sca;
  int one = 1;
  DEDYAC(JGET, c.tab, row, c.fld[kFSca], k, one, RkTexts{sca.span(), kNameLength});
  ftAssign(scatter, sca.view());
  probability = realAt(c.tab, row, c.fld[kFPro], k);
  damage = realAt(c.tab, row, c.fld[kFSdm], k);
  const auto& d = gLtc.fad;
  // The four cell arrays share the caller's capacity, and NCELL returns the count of the last one
  // read. RSFADP writes all four with one count, so they agree.
  const int capacity = ncell;
  int n = 0;
  rsGetReals(d.tab, rec, d.fld[kFHsv], capacity, n, hs);
  rsGetReals(d.tab, rec, d.fld[kFTzv], capacity, n, tz);
  rsGetReals(d.tab, rec, d.fld[kFOcc], capacity, n, occurrences);
  rsGetReals(d.tab, rec, d.fld[kFPdm], capacity, n, partial);
  ncell = n;
}

void RSFADP(std::string_view name, float direction, float froude, std::string_view scatter, float probability,
            float damage, int ncell, std::span<const float> hs, std::span<const float> tz,
            std::span<const float> occurrences, std::span<const float> partial, int& status) {
  status = kRsDone;
  const bool known = facIds();
  const auto& c = gLtc.fac;
  const auto& d = gLtc.fad;
  const int row = rsFindRow(known, c.tab, c.fld[kFNam], name);
  if (row == JNOADR) {
    rsNamedMessage("Long term fatigue named $$$$$$$$ does not exist", name, "No long term fatigue data stored");
    status = kRsMissing;
    return;
  }
  int rec = JNOADR;
  if (findRecord(facLists(), row, direction, froude, rec) == 0) {
    rec = newRecord(d.tab);
    // Six parallel arrays of the FAC row grow by one element, the address last. Scatter name,
    // probability and damage are written only here, so the arguments have no effect when a record
    // already matches.
    const bool ok = rec != JNOADR && rsAppendReal(c.tab, row, c.fld[kFDir], direction * kRsDegToRad) &&
                    rsAppendReal(c.tab, row, c.fld[kFFws], froude) &&
                    rsAppendText(c.tab, row, c.fld[kFSca], scatter, kNameLength) &&
                    rsAppendReal(c.tab, row, c.fld[kFPro], probability) &&
                    rsAppendReal(c.tab, row, c.fld[kFSdm], damage) && rsAppendInt(c.tab, row, c.fld[kFFad], rec);
    if (!ok) {
      status = kRsMissing;
      return;
    }
    rsRowAppended(facLists(), row, direction, 0.0f, froude, rec);
  }
  // The cells replace what the record held, so a record written again with
  // fewer cells keeps none of the old ones.
  const bool ok = rsReplaceReals(d.tab, rec, d.fld[kFHsv], ncell, hs) &&
                  rsReplaceReals(d.tab, rec, d.fld[kFTzv], ncell, tz) &&
                  rsReplaceReals(d.tab, rec, d.fld[kFOcc], ncell, occurrences) &&
                  rsReplaceReals(d.tab, rec, d.fld[kFPdm], ncell, partial);
  if (!ok) status = kRsMissing;
}

}  // namespace liskavor
