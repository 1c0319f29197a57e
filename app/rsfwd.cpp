/*
 * Stores and reads data per wave direction (FWD), named speed-reduction curves (SPD) and the
 * directions assigned to each curve (SPC), and answers the dialog that makes those assignments.
 * RSFWDA, RSSPDA and PCASSC enter directory 1 through an RsDirectoryKeeper, whose destructor sets
 * the caller's directory back on every return. RSSPCA does not switch, so its caller must have the
 * right directory current, as PCASSC does. The table identifiers are shared in gFwd, and each
 * table routine refreshes its own set before touching a row.
 */
#include "app/rsfwd.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "app/rsaccess.h"
#include "app/rsdirkeep.h"
#include "app/rsidcache.h"
#include "app/rslstk.h"
#include "app/rswork.h"
#include "database/dedyn.h"
#include "database/rasett.h"
#include "database/rkcom.h"
#include "database/rkkey.h"
#include "database/rkrec.h"
#include "environment/mosort.h"
#include "environment/motab.h"
#include "foundation/messag.h"
#include "ui/zbvalue.h"

namespace liskavor {

namespace {

// The enumerators are indexes into fld and follow the order of the names passed to refresh below;
// a field added or moved must change in the enum, the name list and the RsTableIds size together.
enum FwdField { kDir, kTxt, kAng, kPrb, kSta, kOmg, kRes };
enum SpdField { kSNam, kSTxt, kSHs, kSFro };
enum SpcField { kCNam, kCDir };

struct RsFwdCom {
  RsTableIds<7> fwd;
  RsTableIds<4> spd;
  RsTableIds<2> spc;
};
RsFwdCom gFwd;

constexpr int kCommonDirectory = 1;
constexpr int kMaxCurveDirections = 360;
constexpr int kRefused = 1;

bool fwdIds() {
  return gFwd.fwd.refresh({"FWD.DIR", "FWD.TXT", "FWD.ANG", "FWD.PRB", "FWD.STA", "FWD.OMG", "FWD.RES"});
}
bool spdIds() { return gFwd.spd.refresh({"SPD.NAM", "SPD.TXT", "SPD.HS", "SPD.FRO"}); }
bool spcIds() { return gFwd.spc.refresh({"SPC.NAM", "SPC.DIR"}); }

}  // namespace

void rsfwdReset() { gFwd = RsFwdCom{}; }

int rsFwdKey(float degrees) { return moDirectionKey(degrees); }

// Any operation other than "GET" stores. A GET without a matching row returns status -1 and leaves
// the caller's text, probability and statistics as they were.
void RSFWDA(std::string_view operation, float direction, FText text, float& probability, FText statistics,
            int& status) {
  status = kRsDone;
  RsDirectoryKeeper keeper;
  keeper.enter(kCommonDirectory);
  const bool known = fwdIds();
  const auto& f = gFwd.fwd;
  int key = rsFwdKey(direction);
  // The row is searched by the direction itself, with both the key and the angle field; without
  // identifiers the search is skipped, and the row counts as absent.
  int row = known ? moDirectionRow(f.tab, f.fld[kDir], f.fld[kAng], direction) : JNOADR;
  const bool get = ftEqual(operation, "GET");
  if (get) {
    if (row == JNOADR) {
      status = kRsMissing;
      return;
    }
    FixedText<72> t;
    FixedText<8> s;
    int nt = 72;
    int ns = 8;
    RKRV1(JGET, f.tab, row, f.fld[kPrb], probability);
    RKCV1(JGET, f.tab, row, f.fld[kTxt], t.span(), nt);
    RKCV1(JGET, f.tab, row, f.fld[kSta], s.span(), ns);
    rsNulsToBlanks(t.span());
    rsNulsToBlanks(s.span());
    ftAssign(text, t.view());
    ftAssign(statistics, s.view());
    return;
  }
  if (!known) {
    status = kRsMissing;
    return;
  }
  if (row == JNOADR) {
    const std::array<int, 2> sizes = {1, 1};
    const std::array<int, 2> fields = {f.fld[kOmg], f.fld[kRes]};
    int st = 0;
    RKRECV(f.tab, 2, sizes, fields, row, st);
    if (st != 0 || row == JNOADR) {
      status = kRsMissing;
      return;
    }
    // Key and angle are written only when the row is created. Storing again for a direction that
    // finds this row replaces its text, probability and statistics but keeps the angle it was
    // created with.
    RKIV1(JPUT, f.tab, row, f.fld[kDir], key);
    float angle = moDirectionAngle(direction);
    RKRV1(JPUT, f.tab, row, f.fld[kAng], angle);
  }
  FixedText<72> t(std::string_view(text.data(), text.size()));
  FixedText<8> s(std::string_view(statistics.data(), statistics.size()));
  // The full field widths are written, padding included, so a shorter text leaves no tail of a
  // longer one stored earlier.
  int nt = 72;
  int ns = 8;
  RKRV1(JPUT, f.tab, row, f.fld[kPrb], probability);
  RKCV1(JPUT, f.tab, row, f.fld[kTxt], t.span(), nt);
  RKCV1(JPUT, f.tab, row, f.fld[kSta], s.span(), ns);
}

void RSSPDA(std::string_view operation, std::string_view name, RkTexts text, int& npts, std::span<float> hs,
            std::span<float> froude, int& status) {
  status = kRsDone;
  RsDirectoryKeeper keeper;
  keeper.enter(kCommonDirectory);
  const bool known = spdIds();
  const auto& s = gFwd.spd;
  const bool get = ftEqual(operation, "GET");
  int row = rsFindRow(known, s.tab, s.fld[kSNam], name);
  // Only a store creates a missing curve. When creation gives no row, the message below is issued
  // just as for a GET of an unknown name.
  if (row == JNOADR && !get && known) row = rsCreateKeyed(s.tab, s.fld[kSNam], name);
  if (row == JNOADR) {
    rsNamedMessage("Speed-reduction curve named $$$$$$$$ does not exist", name, "No speed reduction data returned");
    npts = 0;
    status = kRsMissing;
    return;
  }
  const int action = get ? JGET : JPUT;
  if (get) ftBlank(text.chars);
  int nval = 3;
  int nchr = text.length;
  RKCA1(action, s.tab, row, s.fld[kSTxt], text, 3, nval, nchr);
  if (get) rsNulsToBlanks(text.chars);
  // Heights and Froude numbers are paired by position, so the shorter of the two arrays limits
  // both.
  const int room = static_cast<int>(std::min(hs.size(), froude.size()));
  if (get) {
    // Every point of the curve, whatever count the caller passed.
    int held = 0;
    DEDYLN(s.tab, row, s.fld[kSHs], held);
    // A curve that does not fit is refused whole instead of being cut: 30 points with room for 20
    // give count 0 and status -1. The text lines have been returned by then.
    if (held > room) {
      MSGPUT("Speed-reduction curve $$$$$$$$ has more points than $$$$$. No speed reduction data returned");
      MSGPTS(name);
      MSGPTI(room);
      MSGUSE(2);
      npts = 0;
      status = kRsMissing;
      return;
    }
    int n = 0;
    rsGetReals(s.tab, row, s.fld[kSHs], held, n, hs);
    rsGetReals(s.tab, row, s.fld[kSFro], held, n, froude);
    npts = n;
    return;
  }
  // Keeps a negative or too large count from reaching past the caller's arrays. The Froude numbers
  // are written only after the heights went in, and a refusal of either gives status -1.
  npts = std::clamp(npts, 0, room);
  if (!rsReplaceReals(s.tab, row, s.fld[kSHs], npts, hs) || !rsReplaceReals(s.tab, row, s.fld[kSFro], npts, froude))
    status = kRsMissing;
}

// Any operation other than "PUT" reads, with NDIR as the capacity on entry and the number read on
// return. A PUT stores one direction, DIRS[0], whatever NDIR says.
void RSSPCA(std::string_view operation, std::string_view name, int& ndir, std::span<float> dirs, int& status) {
  status = kRsDone;
  const bool known = spcIds();
  const auto& c = gFwd.spc;
  const int row = rsFindRow(known, c.tab, c.fld[kCNam], name);
  if (!ftEqual(operation, "PUT")) {
    if (row == JNOADR) {
      ndir = 0;
      status = kRsMissing;
      return;
    }
    int n = 0;
    rsGetReals(c.tab, row, c.fld[kCDir], ndir, n, dirs);
    ndir = n;
    return;
  }
  if (!known || dirs.empty()) {
    status = kRsMissing;
    return;
  }
  const float d = dirs[0];
  float tolerance = 0.0f;
  RAGERC("TOLER DIR DEG", tolerance);
  // Reused for one row after another; the count N from each read bounds the search, so values left
  // from a longer row are not matched.
  std::array<float, kMaxCurveDirections> held{};

  // A direction belongs to at most one curve: another curve holding it
  // loses its whole assignment.
  RsWork& w = rswork();
  int count = 0;
  RSLSTK("SPD.NAM", " ", kRsMaxNames, count, w.nameSlots(), kRsNameSlotLength);
  // Copied out of the shared work area, because database calls follow for each name while the list
  // is still being walked.
  std::vector<std::string> curves;
  for (int i = 1; i <= count; ++i)
    curves.emplace_back(ftTrimmed(std::string_view(w.nameSlot(i).data(), kRsObjectNameLength)));
  for (const std::string& other : curves) {
    // The curve being stored must keep its own row. The name is brought to 8 characters first, the
    // form in which key fields hold it.
    if (ftEqual(other, rsName8(name).view())) continue;
    const int orow = rsFindRow(known, c.tab, c.fld[kCNam], other);
    if (orow == JNOADR) continue;
    int n = 0;
    rsGetReals(c.tab, orow, c.fld[kCDir], kMaxCurveDirections, n, held);
    // Deletes the record and not just the one element: with a tolerance of 1 degree, storing 90
    // for one curve removes another that holds 30 and 90.5, so 30 loses its curve too.
    if (MOIXTL(d, held, n, tolerance) != kIxtlNone) DEDYRD(c.tab, orow);
  }

  if (row != JNOADR) {
    int n = 0;
    rsGetReals(c.tab, row, c.fld[kCDir], kMaxCurveDirections, n, held);
    // A direction already held within the tolerance counts as stored and is not appended, so
    // repeating a PUT does not lengthen the list.
    if (MOIXTL(d, held, n, tolerance) == kIxtlNone && !rsAppendReal(c.tab, row, c.fld[kCDir], d))
      status = kRsMissing;
    return;
  }
  // The curve has no row yet, so one is created with empty lists and the direction becomes its
  // first element; hence the count of 1 returned below.
  const int created = rsCreateKeyed(c.tab, c.fld[kCNam], name);
  if (created == JNOADR || !rsAppendReal(c.tab, created, c.fld[kCDir], d)) {
    status = kRsMissing;
    return;
  }
  ndir = 1;
}

namespace {

// The action code may come padded with blanks; it is trimmed so that the exact comparisons in
// PCASSC match.
std::string_view actionText(FText action) { return ftTrimmed(std::string_view(action.data(), action.size())); }

}  // namespace

void PCASSC(FText action, int& status) {
  status = 0;
  RsDirectoryKeeper keeper;
  keeper.enter(kCommonDirectory);
  const std::string_view act = actionText(action);
  if (act == "Ass+SPC+Dir+Upd") {
    float direction = 0.0f;
    int xs = 0;
    // Read only to see whether the field holds a usable number: a failure refuses the action, and
    // the value itself is dropped until the accept action reads it again.
    XSGREA("WavDir", direction, xs);
    if (xs != kXsOk) status = kRefused;
    return;
  }
  if (act == "Ass+SPC+ScNm+Fil") {
    RsWork& w = rswork();
    int count = 0;
    RSLSTK("SPD.NAM", " ", kRsMaxNames, count, w.nameSlots(), kRsNameSlotLength);
    if (count == 0) {
      MSGPUT("No");
      MSGAPT(1, "Speed-reduction curve");
      MSGAPT(1, "exist");
      MSGUSE(2);
      status = kRefused;
      return;
    }
    // These are views into the work area's name slots, not copies, so the list must be handed to
    // XSPTVC before anything fills the slots again.
    std::vector<std::string_view> names;
    for (int i = 1; i <= count; ++i)
      names.push_back(ftTrimmed(std::string_view(w.nameSlot(i).data(), kRsObjectNameLength)));
    int stored = 0;
    int xs = 0;
    XSPTVC("SpcNam", names, count, stored, xs);
    if (xs != kXsOk) status = kRefused;
    return;
  }
  if (act == "Ass+SPC+Acc") {
    float direction = 0.0f;
    FixedText<8> curve;
    int xs = 0;
    XSGREA("WavDir", direction, xs);
    // The curve name is read only after the direction was accepted, so XS holds the first failure
    // and one test covers both fields.
    if (xs == kXsOk) XSGTXT("SpcNam", curve.span(), xs);
    if (xs != kXsOk) {
      status = kRefused;
      return;
    }
    int one = 1;
    std::array<float, 1> d = {direction};
    int st = 0;
    // Runs with directory 1 current, set by the keeper above; RSSPCA looks up SPC and lists the
    // SPD names in whatever directory it finds.
    RSSPCA("PUT", curve.view(), one, d, st);
    return;
  }
  MSGPUT("Callback to S/R PCASSC is illegal. Action code:");
  MSGPUT(std::string_view(action.data(), action.size()));
  MSGUSE(5);
  status = kRefused;
}

}  // namespace liskavor
