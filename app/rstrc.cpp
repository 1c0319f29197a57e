#include "app/rstrc.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/rsaccess.h"
#include "app/rsidcache.h"
#include "app/rswork.h"
#include "database/dedyn.h"
#include "database/rkcom.h"
#include "database/rkdir.h"
#include "database/rkkey.h"
#include "environment/mosort.h"
#include "foundation/messag.h"

namespace liskavor {

namespace {

// Field positions of the caches.
enum TrcField { kNam, kTyp, kTxt, kCpx, kDep, kDir, kFws, kTfd };
enum Tc2Field { k2Nam, k2Typ, k2Txt, k2Cpx, k2Dep, k2Di1, k2Di2, k2Fws, k2Tfd };

// The list fields of a control row and the order in which a new element
// is appended to them (the order in which their storage is made).
struct ListFields {
  int tab = 0;
  int dir = JNONE;
  int dir2 = JNONE;  // second directions; JNONE for first-order rows
  int fws = JNONE;
  int adr = JNONE;
  bool addressFirst = false;
};

// The lists of one control row held by a store batch: the elements a
// search sees (at most as many of each list as a read of it takes) and the
// element counts of the lists in the row.
struct HeldRow {
  std::vector<float> dir, dir2, fws;  // directions in degrees
  std::vector<int> adr;
  std::array<int, 4> counts{};  // dir, dir2, fws, adr
};

struct HeldKey {
  int unit = 0;
  int dir = 0;
  int tab = 0;
  int row = 0;
  auto operator<=>(const HeldKey&) const = default;
};

struct RsTrcCom {
  RsTableIds<8> trc;
  RsTableIds<3> trd;
  RsTableIds<9> tc2;
  RsTableIds<4> td2;
  // Store batches alive, and the rows they hold. The rows are valid while
  // no directory or model file has been opened or closed (or read again)
  // and no dynamic array has been written but by the stores themselves
  // (the array layer's write count is the one they left).
  int batches = 0;
  std::uint64_t heldDirEpoch = 0;
  std::uint64_t heldFileEpoch = 0;
  std::uint64_t heldWrites = 0;
  std::map<HeldKey, HeldRow> held;
  // The tolerances, read at a batch's first store: settings change only
  // by commands, never inside a transfer.
  std::optional<RsTolerances> heldTolerances;
};
RsTrcCom gTrc;

bool trcIds() {
  return gTrc.trc.refresh(
      {"TRC.NAM", "TRC.TYP", "TRC.TXT", "TRC.CPX", "TRC.DEP", "TRC.DIR", "TRC.FWS", "TRC.TFD"});
}
bool trdIds() { return gTrc.trd.refresh({"TRD.FRQ", "TRD.REA", "TRD.IMA"}); }
bool tc2Ids() {
  return gTrc.tc2.refresh(
      {"2TC.NAM", "2TC.TYP", "2TC.TXT", "2TC.CPX", "2TC.DEP", "2TC.DI1", "2TC.DI2", "2TC.FWS", "2TC.TFD"});
}
bool td2Ids() { return gTrc.td2.refresh({"2TD.FR1", "2TD.FR2", "2TD.REA", "2TD.IMA"}); }

// The row of NAME in a table whose key field is FKEY; JNOADR when none (or
// when the directory has no such table).
constexpr std::string_view kTfNamed = "Transfer function named $$$$$$$$ does not exist";
constexpr std::string_view kNoDataReturned = "No transfer function data returned";

// "Second order transfer function named <name> does not exist." as the
// first line of a message being composed.
void secondOrderNamed(std::string_view name) {
  MSGPUT("Second order transfer function named");
  MSGAPT(1, ftTrimmed(name));
  MSGAPT(1, "does not exist.");
}

// The scalar control data of a TRC or 2TC row.
template <std::size_t N>
void controlData(RsTableIds<N>& ids, bool known, std::string_view operation, std::string_view name, FText type,
                 RkTexts text, int& complexFlag, float& depth, int& status, void (*missing)(std::string_view)) {
  status = kRsDone;
  const bool put = ftEqual(operation, "PUT");
  const int action = put ? JPUT : JGET;
  int iarec = rsFindRow(known, ids.tab, ids.fld[0], name);
  if (iarec == JNOADR && put && known) iarec = rsCreateKeyed(ids.tab, ids.fld[0], name);
  if (iarec == JNOADR) {
    missing(name);
    status = kRsMissing;
    return;
  }
  // A read starts from blank texts: a field never written reads as blank.
  if (!put) {
    ftBlank(type);
    ftBlank(text.chars);
  }
  int nchr = static_cast<int>(type.size());
  RKCV1(action, ids.tab, iarec, ids.fld[1], type, nchr);
  int nval = 3;
  int tchr = text.length;
  RKCA1(action, ids.tab, iarec, ids.fld[2], text, 3, nval, tchr);
  RKIV1(action, ids.tab, iarec, ids.fld[3], complexFlag);
  RKRV1(action, ids.tab, iarec, ids.fld[4], depth);
  if (!put) {
    rsNulsToBlanks(type);
    rsNulsToBlanks(text.chars);
  }
}

// The data record of transfer function NAME at DIRECTION and FROUDE, or
// JNOADR after the message that says what is missing.
int dataRecord(std::string_view name, float direction, float froude) {
  const RsTolerances tol = rsTolerances();
  const bool known = trcIds() && trdIds();
  const auto& c = gTrc.trc;
  const int row = rsFindRow(known, c.tab, c.fld[kNam], name);
  if (row == JNOADR) {
    rsNamedMessage(kTfNamed, name, kNoDataReturned);
    return JNOADR;
  }
  const RsControlArrays a = rsReadControlArrays(c.tab, row, c.fld[kDir], JNONE, c.fld[kFws], c.fld[kTfd]);
  const int k = rsFindElement(a, direction, froude, tol);
  if (k == 0 || k > a.addresses) {
    rsRecordMessage("Transfer function", name, direction, froude, kNoDataReturned);
    return JNOADR;
  }
  return rswork().recordAddresses[static_cast<std::size_t>(k - 1)];
}

std::array<int, 4> listCounts(const ListFields& f, int row) {
  std::array<int, 4> n{};
  DEDYLN(f.tab, row, f.dir, n[0]);
  if (f.dir2 != JNONE) DEDYLN(f.tab, row, f.dir2, n[1]);
  DEDYLN(f.tab, row, f.fws, n[2]);
  DEDYLN(f.tab, row, f.adr, n[3]);
  return n;
}

HeldKey heldKey(const ListFields& f, int row) {
  HeldKey key;
  RKGETD(key.unit, key.dir);
  key.tab = f.tab;
  key.row = row;
  return key;
}

void dropHeld() {
  gTrc.held.clear();
  gTrc.heldTolerances.reset();
}

// Forgets what the batch holds when a directory or model file was opened,
// closed or read again, or a dynamic array written by anything else, since
// it was read.
void dropStaleHeld() {
  RsTrcCom& s = gTrc;
  const RkCom& rk = rkcom();
  const std::uint64_t writes = dedyncom().writes;
  if (s.heldDirEpoch == rk.dirEpoch && s.heldFileEpoch == rk.fileEpoch && s.heldWrites == writes) return;
  dropHeld();
  s.heldDirEpoch = rk.dirEpoch;
  s.heldFileEpoch = rk.fileEpoch;
  s.heldWrites = writes;
}

// The tolerances of a store: read for every store, or once for a batch.
RsTolerances storeTolerances() {
  RsTrcCom& s = gTrc;
  if (s.batches == 0) return rsTolerances();
  dropStaleHeld();
  if (!s.heldTolerances) s.heldTolerances = rsTolerances();
  return *s.heldTolerances;
}

// The lists of ROW held by the batch alive, read now when they are not
// held. Null outside a batch, and when the lists cannot be read whole:
// READ then says what was read into the work arrays.
HeldRow* heldRow(const ListFields& f, int row, std::optional<RsControlArrays>& read) {
  RsTrcCom& s = gTrc;
  if (s.batches == 0) return nullptr;
  dropStaleHeld();
  const HeldKey key = heldKey(f, row);
  const auto found = s.held.find(key);
  if (found != s.held.end()) return &found->second;
  const std::array<int, 4> counts = listCounts(f, row);
  const RsControlArrays a = rsReadControlArrays(f.tab, row, f.dir, f.dir2, f.fws, f.adr);
  // A list that did not read whole (a refusal of the database, reported)
  // is read again on the next store, as without a batch.
  const bool whole = a.directions == std::min(counts[0], kRsMaxControlDirs) &&
                     a.directions2 == std::min(counts[1], kRsMaxControlDirs) &&
                     a.froude == std::min(counts[2], kRsMaxRecords) && a.addresses == std::min(counts[3], kRsMaxRecords);
  if (!whole) {
    read = a;
    return nullptr;
  }
  const RsWork& w = rswork();
  HeldRow h;
  h.dir.assign(w.controlDirections.begin(), w.controlDirections.begin() + a.directions);
  h.dir2.assign(w.controlDirections2.begin(), w.controlDirections2.begin() + a.directions2);
  h.fws.assign(w.forwardSpeeds.begin(), w.forwardSpeeds.begin() + a.froude);
  h.adr.assign(w.recordAddresses.begin(), w.recordAddresses.begin() + a.addresses);
  h.counts = counts;
  return &(s.held[key] = std::move(h));
}

// After a store: the writes so far are the batch's own (held rows agree
// with them), or, when the store failed part way, the rows are read again.
void storeDone(bool ok) {
  RsTrcCom& s = gTrc;
  if (s.batches == 0) return;
  if (ok) {
    s.heldWrites = dedyncom().writes;
  } else {
    dropHeld();
  }
}

// Appends one element to the held lists as a read of the row would see it.
void holdAppended(HeldRow& h, float direction, float direction2, bool second, float froude, int rec) {
  auto add = [&h](auto& list, int which, int capacity, auto value) {
    int& n = h.counts[static_cast<std::size_t>(which)];
    if (n < capacity) list.push_back(value);
    ++n;
  };
  // The stored direction is the radians; a read gives them back in degrees.
  add(h.dir, 0, kRsMaxControlDirs, (direction * kRsDegToRad) * kRsRadToDeg);
  if (second) add(h.dir2, 1, kRsMaxControlDirs, (direction2 * kRsDegToRad) * kRsRadToDeg);
  add(h.fws, 2, kRsMaxRecords, froude);
  add(h.adr, 3, kRsMaxRecords, rec);
}

// The data record (of table DATATAB) that a store into control row ROW
// writes: the record of the first element whose directions and Froude
// number match within the tolerances, else a new record whose element is
// appended to the row's lists. JNOADR when the database refused.
//
// Without a batch the lists are read from the row on every call, so a
// function of n directions costs n^2 element reads to store; a batch holds
// them in memory for its lifetime and appends to the copy as to the row.
int recordToStore(const ListFields& f, int row, int dataTab, float direction, float direction2, float froude,
                  const RsTolerances& tol) {
  const bool second = f.dir2 != JNONE;
  std::optional<RsControlArrays> read;
  HeldRow* held = heldRow(f, row, read);
  if (held != nullptr) {
    const int k = rsFindElement(RsElementLists{held->dir, held->dir2, second, held->fws}, direction, froude, tol,
                                direction2);
    if (k > 0 && k <= static_cast<int>(held->adr.size())) return held->adr[static_cast<std::size_t>(k - 1)];
  } else {
    if (!read) {
      int nadr = 0;
      rsGetInts(f.tab, row, f.adr, kRsMaxRecords, nadr, rswork().recordAddresses);
      if (nadr > 0) read = rsReadControlArrays(f.tab, row, f.dir, f.dir2, f.fws, f.adr);
    }
    if (read) {
      const int k = rsFindElement(*read, direction, froude, tol, direction2);
      if (k > 0 && k <= read->addresses) return rswork().recordAddresses[static_cast<std::size_t>(k - 1)];
    }
  }
  int rec = JNOADR;
  int st = 0;
  RKDYRN(dataTab, rec, st);
  if (st != 0 || rec == JNOADR) return JNOADR;
  auto directions = [&] {
    return rsAppendReal(f.tab, row, f.dir, direction * kRsDegToRad) &&
           (!second || rsAppendReal(f.tab, row, f.dir2, direction2 * kRsDegToRad));
  };
  const bool ok = f.addressFirst ? rsAppendInt(f.tab, row, f.adr, rec) && directions() &&
                                       rsAppendReal(f.tab, row, f.fws, froude)
                                 : directions() && rsAppendReal(f.tab, row, f.fws, froude) &&
                                       rsAppendInt(f.tab, row, f.adr, rec);
  if (!ok) return JNOADR;
  if (held != nullptr) holdAppended(*held, direction, direction2, second, froude, rec);
  return rec;
}

}  // namespace

void rstrcReset() { gTrc = RsTrcCom{}; }

RsStoreBatch::RsStoreBatch() { ++gTrc.batches; }

RsStoreBatch::~RsStoreBatch() {
  if (gTrc.batches > 0 && --gTrc.batches == 0) dropHeld();
}

void RSTRCA(std::string_view operation, std::string_view name, FText type, RkTexts text, int& complexFlag,
            float& depth, int& status) {
  const bool known = trcIds();
  controlData(gTrc.trc, known, operation, name, type, text, complexFlag, depth, status, [](std::string_view n) {
    rsNamedMessage(kTfNamed, n, "No transfer function control data returned");
  });
}

void RS2TCG(std::string_view operation, std::string_view name, FText type, RkTexts text, int& complexFlag,
            float& depth, int& status) {
  const bool known = tc2Ids();
  controlData(gTrc.tc2, known, operation, name, type, text, complexFlag, depth, status, [](std::string_view n) {
    secondOrderNamed(n);
    MSGPUT("No transfer function control data returned");
    MSGUSE(2);
  });
}

void RSTRDG(std::string_view name, float direction, float froude, int& nfrq, std::span<float> frq,
            std::span<float> rea, std::span<float> ima, int& status) {
  status = kRsDone;
  nfrq = 0;
  const int rec = dataRecord(name, direction, froude);
  if (rec == JNOADR) {
    status = kRsMissing;
    return;
  }
  const auto& d = gTrc.trd;
  int n = 0;
  rsGetReals(d.tab, rec, d.fld[0], kRsMaxFrequencies, n, frq);
  nfrq = n;
  int m = 0;
  rsGetReals(d.tab, rec, d.fld[1], kRsMaxFrequencies, m, rea);
  rsGetReals(d.tab, rec, d.fld[2], kRsMaxFrequencies, m, ima);
}

void RSTRDP(std::string_view name, float direction, float froude, int nfrq, std::span<const float> frq,
            std::span<const float> rea, std::span<const float> ima, int& status) {
  status = kRsDone;
  const bool known = trcIds() && trdIds();
  const auto& c = gTrc.trc;
  const int row = rsFindRow(known, c.tab, c.fld[kNam], name);
  if (row == JNOADR) {
    rsNamedMessage(kTfNamed, name, "No transfer function data stored");
    status = kRsMissing;
    return;
  }
  const RsTolerances tol = storeTolerances();
  const auto& d = gTrc.trd;
  const ListFields lists{c.tab, c.fld[kDir], JNONE, c.fld[kFws], c.fld[kTfd], false};
  const int rec = recordToStore(lists, row, d.tab, direction, 0.0f, froude, tol);
  if (rec == JNOADR) {
    storeDone(false);
    status = kRsMissing;
    return;
  }
  nfrq = std::clamp(nfrq, 0, static_cast<int>(std::min({frq.size(), rea.size(), ima.size()})));
  const bool ok = rsReplaceReals(d.tab, rec, d.fld[0], nfrq, frq) && rsReplaceReals(d.tab, rec, d.fld[1], nfrq, rea) &&
                  rsReplaceReals(d.tab, rec, d.fld[2], nfrq, ima);
  storeDone(ok);
  if (!ok) status = kRsMissing;
}

void RSTRDI(std::string_view name, float direction, float froude, float frequency, float& rea, float& ima,
            int& status) {
  status = kRsDone;
  const int rec = dataRecord(name, direction, froude);
  if (rec == JNOADR) {
    status = kRsMissing;
    return;
  }
  const RsTolerances tol = rsTolerances();
  RsWork& w = rswork();
  const auto& d = gTrc.trd;
  int n = 0;
  rsGetReals(d.tab, rec, d.fld[0], kRsMaxRecords, n, w.forwardSpeeds);
  const int i = MOIXTL(frequency, w.forwardSpeeds, n, tol.frequency);
  if (i == kIxtlNone) {
    status = kRsNotMatched;
    return;
  }
  int one = 1;
  float v[1] = {0.0f};
  DEDYAR(JGET, d.tab, rec, d.fld[1], i, one, v);
  rea = v[0];
  one = 1;
  DEDYAR(JGET, d.tab, rec, d.fld[2], i, one, v);
  ima = v[0];
}

void RSTRDF(std::string_view name, int& ndir, std::span<float> dirs, int& nfn, std::span<float> fns, int& status) {
  const bool known = trcIds();
  const auto& c = gTrc.trc;
  rsDistinctOfRow(known, c.tab, c.fld[kNam], c.fld[kDir], c.fld[kFws], name, kTfNamed, ndir, dirs, nfn, fns, status);
}

void RS2TDG(std::string_view name, float direction1, float direction2, float froude, int& npairs,
            std::span<float> fr1, std::span<float> fr2, std::span<float> rea, std::span<float> ima, int& status) {
  status = kRsDone;
  npairs = 0;
  const RsTolerances tol = rsTolerances();
  const bool known = tc2Ids() && td2Ids();
  const auto& c = gTrc.tc2;
  const int row = rsFindRow(known, c.tab, c.fld[k2Nam], name);
  if (row == JNOADR) {
    secondOrderNamed(name);
    MSGPUT(kNoDataReturned);
    MSGUSE(2);
    status = kRsMissing;
    return;
  }
  const RsControlArrays a = rsReadControlArrays(c.tab, row, c.fld[k2Di1], c.fld[k2Di2], c.fld[k2Fws], c.fld[k2Tfd]);
  const int k = rsFindElement(a, direction1, froude, tol, direction2);
  if (k == 0 || k > a.addresses) {
    MSGPUT("Second order transfer function");
    MSGAPT(1, ftTrimmed(name));
    MSGAPT(1, "for wave directions $$$$G$$$ $$$$G$$$");
    MSGPTR(direction1);
    MSGPTR(direction2);
    MSGAPT(1, "does not exist.");
    MSGPUT(kNoDataReturned);
    MSGUSE(2);
    status = kRsMissing;
    return;
  }
  const int rec = rswork().recordAddresses[static_cast<std::size_t>(k - 1)];
  const auto& d = gTrc.td2;
  int n = 0;
  rsGetReals(d.tab, rec, d.fld[0], kRs2MaxPairs, n, fr1);
  npairs = n;
  int m = 0;
  rsGetReals(d.tab, rec, d.fld[1], kRs2MaxPairs, m, fr2);
  rsGetReals(d.tab, rec, d.fld[2], kRs2MaxPairs, m, rea);
  rsGetReals(d.tab, rec, d.fld[3], kRs2MaxPairs, m, ima);
}

void PUT2TD(std::string_view name, float direction1, float direction2, float froude, int npairs,
            std::span<const float> fr1, std::span<const float> fr2, std::span<const float> rea,
            std::span<const float> ima, int& status) {
  status = kRsDone;
  const RsTolerances tol = storeTolerances();
  const bool known = tc2Ids() && td2Ids();
  const auto& c = gTrc.tc2;
  const int row = rsFindRow(known, c.tab, c.fld[k2Nam], name);
  if (row == JNOADR) {
    secondOrderNamed(name);
    MSGPUT("No transfer function data stored");
    MSGUSE(2);
    status = kRsMissing;
    return;
  }
  const auto& d = gTrc.td2;
  const ListFields lists{c.tab, c.fld[k2Di1], c.fld[k2Di2], c.fld[k2Fws], c.fld[k2Tfd], true};
  const int rec = recordToStore(lists, row, d.tab, direction1, direction2, froude, tol);
  if (rec == JNOADR) {
    storeDone(false);
    status = kRsMissing;
    return;
  }
  const int n = std::clamp(npairs, 0, static_cast<int>(std::min({fr1.size(), fr2.size(), rea.size(), ima.size(),
                                                                   static_cast<std::size_t>(kRs2MaxPairs)})));
  const auto un = static_cast<std::size_t>(n);
  std::vector<float> f1(fr1.begin(), fr1.begin() + n), f2(fr2.begin(), fr2.begin() + n);
  std::vector<float> re(rea.begin(), rea.begin() + n), im(ima.begin(), ima.begin() + n);
  // Exchange sort by the second frequency: a later entry moves forward
  // when its second frequency is strictly smaller.
  for (std::size_t i = 0; i < un; ++i)
    for (std::size_t j = i + 1; j < un; ++j)
      if (f2[j] < f2[i]) {
        std::swap(f1[i], f1[j]);
        std::swap(f2[i], f2[j]);
        std::swap(re[i], re[j]);
        std::swap(im[i], im[j]);
      }
  // Within a group of equal second frequencies (within the tolerance of the
  // group's first), by the first frequency; the second frequency stays.
  for (std::size_t start = 0; start < un;) {
    std::size_t end = start + 1;
    while (end < un && rsWithin(f2[end], f2[start], tol.frequency)) ++end;
    for (std::size_t i = start; i < end; ++i)
      for (std::size_t j = i + 1; j < end; ++j)
        if (f1[j] < f1[i]) {
          std::swap(f1[i], f1[j]);
          std::swap(re[i], re[j]);
          std::swap(im[i], im[j]);
        }
    start = end;
  }
  const bool ok = rsReplaceReals(d.tab, rec, d.fld[0], n, f1) && rsReplaceReals(d.tab, rec, d.fld[1], n, f2) &&
                  rsReplaceReals(d.tab, rec, d.fld[2], n, re) && rsReplaceReals(d.tab, rec, d.fld[3], n, im);
  storeDone(ok);
  if (!ok) status = kRsMissing;
}

void RS2TCD(std::string_view name, float froude, int capacity, int& ndir, std::span<float> dirs, int& status) {
  status = kRsDone;
  ndir = 0;
  const RsTolerances tol = rsTolerances();
  const bool known = tc2Ids();
  const auto& c = gTrc.tc2;
  const int row = rsFindRow(known, c.tab, c.fld[k2Nam], name);
  if (row == JNOADR) {
    secondOrderNamed(name);
    MSGAPT(1, "Cannot read set of directions.");
    MSGUSE(2);
    status = kRsMissing;
    return;
  }
  const RsControlArrays a = rsReadControlArrays(c.tab, row, c.fld[k2Di1], c.fld[k2Di2], c.fld[k2Fws], JNONE);
  if (a.directions == 0 || a.directions2 == 0 || a.froude == 0) return;
  RsWork& w = rswork();
  // Keep the pairs at the asked speed, compacted to the front.
  std::vector<float> d1;
  std::vector<float> d2;
  const int last = std::min({a.directions, a.directions2, a.froude});
  for (int k = 0; k < last; ++k) {
    const auto i = static_cast<std::size_t>(k);
    if (!rsWithin(froude, w.forwardSpeeds[i], tol.froude)) continue;
    d1.push_back(w.controlDirections[i]);
    d2.push_back(w.controlDirections2[i]);
  }
  capacity = std::min(capacity, static_cast<int>(dirs.size()));
  if (d1.empty()) return;
  if (capacity < 1) {
    status = kRsTooMany;
    return;
  }
  int n = 1;
  dirs[0] = d1[0];
  for (std::size_t k = 1; k < d1.size(); ++k) {
    if (MOIXTL(d1[k], dirs, n, tol.direction) != kIxtlNone) continue;
    if (n >= capacity) {
      status = kRsTooMany;
      ndir = n;
      return;
    }
    dirs[static_cast<std::size_t>(n++)] = d1[k];
  }
  ndir = n;
  const auto m = static_cast<long>(d1.size());
  if (m != static_cast<long>(n) * n) status = kRsNotMatched;
  if (status == kRsDone) {
    for (float v : d2) {
      if (MOIXTL(v, dirs, n, tol.direction) == kIxtlNone) {
        status = kRsNotMatched;
        break;
      }
    }
  }
  for (int j = 2; j <= n; ++j) {
    for (int k = 1; k <= j - 1; ++k) {
      auto& x = dirs[static_cast<std::size_t>(k - 1)];
      auto& y = dirs[static_cast<std::size_t>(j - 1)];
      if (x > y) std::swap(x, y);
    }
  }
}

void RSNTYP(std::string_view keyField, std::string_view typeFilter, int& count) {
  count = 0;
  const std::string typField = std::string(keyField.substr(0, std::min<std::size_t>(4, keyField.size()))) + "TYP";
  int idtab = 0;
  int idkey = 0;
  int kind = 0;
  int st = 0;
  RKIDFN(keyField, idtab, idkey, kind, st);
  if (st != 0) return;
  const std::string_view filter = ftTrimmed(typeFilter);
  int total = 0;
  RKKYCT(idtab, total);
  if (filter.empty()) {
    count = total;
    return;
  }
  int typTab = 0;
  int idtyp = 0;
  RKIDFN(typField, typTab, idtyp, kind, st);
  if (st != 0) return;
  for (int i = 1; i <= total; ++i) {
    int iarec = JNOADR;
    RKADIX(idtab, idkey, JNONE, i, iarec);
    FixedText<16> type;
    int nchr = 16;
    RKCV1(JGET, idtab, iarec, idtyp, type.span(), nchr);
    if (filter.size() <= type.size() && type.view().substr(0, filter.size()) == filter) ++count;
  }
}

}  // namespace liskavor
