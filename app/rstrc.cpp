#include "app/rstrc.h"

#include <algorithm>
#include <array>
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

struct RsTrcCom {
  RsTableIds<8> trc;
  RsTableIds<3> trd;
  RsTableIds<9> tc2;
  RsTableIds<4> td2;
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

// The list fields of the control rows.
RsListFields trcLists() {
  const auto& c = gTrc.trc;
  return {c.tab, c.fld[kDir], JNONE, c.fld[kFws], c.fld[kTfd]};
}
RsListFields tc2Lists() {
  const auto& c = gTrc.tc2;
  return {c.tab, c.fld[k2Di1], c.fld[k2Di2], c.fld[k2Fws], c.fld[k2Tfd]};
}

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
  if (iarec == JNOADR && put && known) {
    // A row the database cannot make is no row that does not exist: the
    // database has said why.
    iarec = rsCreateKeyed(ids.tab, ids.fld[0], name);
    if (iarec == JNOADR) {
      status = kRsMissing;
      return;
    }
  }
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
  const RsRowLists& lists = rsRowLists(trcLists(), row);
  const int k = lists.find(direction, froude, tol);
  if (k == 0 || k > static_cast<int>(lists.addresses.size())) {
    rsRecordMessage("Transfer function", name, direction, froude, kNoDataReturned);
    return JNOADR;
  }
  return lists.addresses[static_cast<std::size_t>(k - 1)];
}

// The data record (of table DATATAB) that a store into control row ROW
// writes: the record of the first element whose directions and Froude
// number match within the tolerances, else a new record whose element is
// appended to the row's lists (the address first when ADDRESSFIRST, the
// order in which the import makes their storage). JNOADR when the
// database refused.
//
// The row's lists are held in memory between stores (rsRowLists), so
// storing the n-th direction of a function costs what the first did.
int recordToStore(const RsListFields& f, bool addressFirst, int row, int dataTab, float direction, float direction2,
                  float froude, const RsTolerances& tol) {
  const bool second = f.dir2 != JNONE;
  {
    const RsRowLists& lists = rsRowLists(f, row);
    const int k = lists.find(direction, froude, tol, direction2);
    if (k > 0 && k <= static_cast<int>(lists.addresses.size())) return lists.addresses[static_cast<std::size_t>(k - 1)];
  }
  int rec = JNOADR;
  int st = 0;
  RKDYRN(dataTab, rec, st);
  if (st != 0 || rec == JNOADR) return JNOADR;
  auto directions = [&] {
    return rsAppendReal(f.tab, row, f.dir, direction * kRsDegToRad) &&
           (!second || rsAppendReal(f.tab, row, f.dir2, direction2 * kRsDegToRad));
  };
  const bool ok = addressFirst ? rsAppendInt(f.tab, row, f.adr, rec) && directions() &&
                                     rsAppendReal(f.tab, row, f.fws, froude)
                               : directions() && rsAppendReal(f.tab, row, f.fws, froude) &&
                                     rsAppendInt(f.tab, row, f.adr, rec);
  // A row appended to in part is read again at its next use.
  if (!ok) return JNOADR;
  rsRowAppended(f, row, direction, direction2, froude, rec);
  return rec;
}

}  // namespace

void rstrcReset() {
  gTrc = RsTrcCom{};
  rsRowListsReset();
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
  const RsTolerances tol = rsTolerances();
  const auto& d = gTrc.trd;
  const int rec = recordToStore(trcLists(), false, row, d.tab, direction, 0.0f, froude, tol);
  if (rec == JNOADR) {
    status = kRsMissing;
    return;
  }
  nfrq = std::clamp(nfrq, 0, static_cast<int>(std::min({frq.size(), rea.size(), ima.size()})));
  const bool ok = rsReplaceReals(d.tab, rec, d.fld[0], nfrq, frq) && rsReplaceReals(d.tab, rec, d.fld[1], nfrq, rea) &&
                  rsReplaceReals(d.tab, rec, d.fld[2], nfrq, ima);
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
  rsDistinctOfRow(known, trcLists(), c.fld[kNam], name, kTfNamed, ndir, dirs, nfn, fns, status);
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
  const RsRowLists& lists = rsRowLists(tc2Lists(), row);
  const int k = lists.find(direction1, froude, tol, direction2);
  if (k == 0 || k > static_cast<int>(lists.addresses.size())) {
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
  const int rec = lists.addresses[static_cast<std::size_t>(k - 1)];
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
  const RsTolerances tol = rsTolerances();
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
  const int rec = recordToStore(tc2Lists(), true, row, d.tab, direction1, direction2, froude, tol);
  if (rec == JNOADR) {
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
  const RsRowLists& a = rsRowLists(tc2Lists(), row);
  if (a.directions.empty() || a.directions2.empty() || a.froude.empty()) return;
  // Keep the pairs at the asked speed, compacted to the front.
  std::vector<float> d1;
  std::vector<float> d2;
  const std::size_t last = std::min({a.directions.size(), a.directions2.size(), a.froude.size()});
  for (std::size_t i = 0; i < last; ++i) {
    if (!rsWithin(froude, a.froude[i], tol.froude)) continue;
    d1.push_back(a.directions[i]);
    d2.push_back(a.directions2[i]);
  }
  capacity = std::min(capacity, static_cast<int>(dirs.size()));
  if (d1.empty()) return;
  if (capacity < 1) {
    status = kRsTooMany;
    return;
  }
  // The directions listed, by value: a grid of n x n pairs is checked in
  // about n x n lookups, not n x n x n comparisons.
  MoValueIndex listed;
  int n = 1;
  dirs[0] = d1[0];
  listed.append(d1[0]);
  for (std::size_t k = 1; k < d1.size(); ++k) {
    if (listed.first(d1[k], tol.direction) != kIxtlNone) continue;
    if (n >= capacity) {
      status = kRsTooMany;
      ndir = n;
      return;
    }
    dirs[static_cast<std::size_t>(n++)] = d1[k];
    listed.append(d1[k]);
  }
  ndir = n;
  const auto m = static_cast<long>(d1.size());
  if (m != static_cast<long>(n) * n) status = kRsNotMatched;
  if (status == kRsDone) {
    for (float v : d2) {
      if (listed.first(v, tol.direction) == kIxtlNone) {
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
