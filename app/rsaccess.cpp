/*
 * Reads, replaces and appends fields of table rows, finds and creates rows by name, and puts
 * together messages about missing names and records. Searches work on copies of a row's direction,
 * Froude number and record address lists: a reader fills them through shared work arrays, a holder
 * keeps them per table and row, and a search returns the first position within tolerance. After
 * appending to a row, a caller reports the new values so that the held copy stays in step.
 * Tolerances are read afresh on each request unless a scope object is alive.
 */
#include "app/rsaccess.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "app/rswork.h"
#include "database/dedyn.h"
#include "database/rasett.h"
#include "database/rkcom.h"
#include "database/rkdir.h"
#include "database/rkfld.h"
#include "database/rkkey.h"
#include "environment/mosort.h"
#include "foundation/messag.h"

namespace liskavor {

namespace {

// Invariant: held is filled only while scopes is above zero, and is emptied when the count returns
// to zero.
struct RsToleranceCom {
  int scopes = 0;
  std::optional<RsTolerances> held;
};

RsToleranceCom& tolerancecom() {
  static RsToleranceCom c;
  return c;
}

}  // namespace

// Inside a scope the first call stores what it read and later calls return that copy, so a
// parameter changed meanwhile is not seen until the outermost scope has ended.
RsTolerances rsTolerances() {
  RsToleranceCom& c = tolerancecom();
  if (c.held) return *c.held;
  RsTolerances t;
  RAGERC("TOLER DIR DEG", t.direction);
  RAGERC("TOLER FROUDE", t.froude);
  RAGERC("TOLERANCE FR", t.frequency);
  if (c.scopes > 0) c.held = t;
  return t;
}

RsToleranceScope::RsToleranceScope() { ++tolerancecom().scopes; }

// Scopes may nest: with two open, ending the inner one leaves the count at 1 and the tolerances
// held.
RsToleranceScope::~RsToleranceScope() {
  RsToleranceCom& c = tolerancecom();
  if (c.scopes > 0 && --c.scopes == 0) c.held.reset();
}

// The count asked for is limited by both the capacity and the span, so the read cannot run past
// the caller's storage. A limit of zero or less succeeds without touching the table.
bool rsGetReals(int idtab, int iarec, int idfld, int capacity, int& n, std::span<float> values) {
  n = std::clamp(capacity, 0, static_cast<int>(values.size()));
  if (n == 0) return true;
  // The field may hold more than the capacity: read only the first ones.
  if (DEDYAR(JGET, idtab, iarec, idfld, 1, n, values) != 0) {
    n = 0;
    return false;
  }
  return true;
}

bool rsGetInts(int idtab, int iarec, int idfld, int capacity, int& n, std::span<int> values) {
  n = std::clamp(capacity, 0, static_cast<int>(values.size()));
  if (n == 0) return true;
  if (DEDYIA(JGET, idtab, iarec, idfld, 1, n, values) != 0) {
    n = 0;
    return false;
  }
  return true;
}

// The field length decides the operation: a field with elements is replaced, an empty one gets a
// plain put. The values go through a copy because the table routine takes a writable buffer.
bool rsReplaceReals(int idtab, int iarec, int idfld, int n, std::span<const float> values) {
  n = std::clamp(n, 0, static_cast<int>(values.size()));
  std::vector<float> copy(values.begin(), values.begin() + n);
  int held = 0;
  DEDYLN(idtab, iarec, idfld, held);
  // Nothing stored and nothing to store is already the wanted state. With elements stored and n
  // zero, the replace still runs.
  if (held <= 0 && n == 0) return true;
  const int op = held > 0 ? kDedyReplace : JPUT;
  return DEDYAR(op, idtab, iarec, idfld, 1, n, copy) == 0;
}

bool rsAppendReal(int idtab, int iarec, int idfld, float value) {
  int one = 1;
  float v[1] = {value};
  return DEDYAR(JAPP, idtab, iarec, idfld, 1, one, v) == 0;
}

bool rsAppendInt(int idtab, int iarec, int idfld, int value) {
  int one = 1;
  int v[1] = {value};
  return DEDYIA(JAPP, idtab, iarec, idfld, 1, one, v) == 0;
}

// The buffer starts as blanks, so a text shorter than length is stored blank-padded. Length must
// not be negative, as the cast would turn it into a huge size.
bool rsAppendText(int idtab, int iarec, int idfld, std::string_view text, int length) {
  std::vector<char> chars(static_cast<std::size_t>(length), ' ');
  ftAssign(FText(chars.data(), chars.size()), text);
  int one = 1;
  return DEDYAC(JAPP, idtab, iarec, idfld, 1, one, RkTexts{FText(chars.data(), chars.size()), length}) == 0;
}

// The unit and directory current at the call are part of the key, because table and row numbers
// alone do not tell one directory's rows from another's.
RsHeldKey rsHeldKey(int tab, int row) {
  RsHeldKey key;
  RKGETD(key.unit, key.dir);
  key.tab = tab;
  key.row = row;
  return key;
}

std::pair<std::uint64_t, std::uint64_t> rsHeldEpochs() { return {rkcom().dirEpoch, rkcom().fileEpoch}; }

namespace {

RsHeldRows<RsRowLists>& heldRows() {
  static RsHeldRows<RsRowLists> rows;
  return rows;
}

// Reads the lists of ROW through the work arrays (directions converted to
// degrees); false when a list did not read whole.
bool readRowLists(const RsListFields& f, int row, RsRowLists& out) {
  // These work arrays are shared, so every list is copied into out before returning, and earlier
  // contents of the arrays are overwritten.
  RsWork& w = rswork();
  out = RsRowLists{};
  out.second = f.dir2 != JNONE;
  std::array<int, 4>& n = out.counts;
  DEDYLN(f.tab, row, f.dir, n[0]);
  if (out.second) DEDYLN(f.tab, row, f.dir2, n[1]);
  DEDYLN(f.tab, row, f.fws, n[2]);
  if (f.adr != JNONE) DEDYLN(f.tab, row, f.adr, n[3]);
  for (int& count : n) count = std::max(count, 0);
  // The directions read, converted to degrees.
  auto degrees = [&](int fld, std::array<float, kRsMaxControlDirs>& work, std::vector<float>& list) {
    int m = 0;
    rsGetReals(f.tab, row, fld, kRsMaxControlDirs, m, work);
    for (int k = 0; k < m; ++k) work[static_cast<std::size_t>(k)] *= kRsRadToDeg;
    list.assign(work.begin(), work.begin() + m);
    return m;
  };
  const int ndir = degrees(f.dir, w.controlDirections, out.directions);
  const int ndir2 = out.second ? degrees(f.dir2, w.controlDirections2, out.directions2) : 0;
  int nfws = 0;
  rsGetReals(f.tab, row, f.fws, kRsMaxRecords, nfws, w.forwardSpeeds);
  out.froude.assign(w.forwardSpeeds.begin(), w.forwardSpeeds.begin() + nfws);
  int nadr = 0;
  if (f.adr != JNONE) rsGetInts(f.tab, row, f.adr, kRsMaxRecords, nadr, w.recordAddresses);
  out.addresses.assign(w.recordAddresses.begin(), w.recordAddresses.begin() + nadr);
  // Whole means read up to the capacity, while counts keeps the full stored lengths. A failed read
  // yields zero elements, which differs from the expected number unless the field is empty.
  return ndir == std::min(n[0], kRsMaxControlDirs) && ndir2 == std::min(n[1], kRsMaxControlDirs) &&
         nfws == std::min(n[2], kRsMaxRecords) && nadr == std::min(n[3], kRsMaxRecords);
}

}  // namespace

// An element is searchable only if each list used in matching has it: 5 Froude numbers and 3
// directions give 3.
std::size_t RsRowLists::searched() const {
  std::size_t last = std::min(froude.size(), directions.size());
  if (second) last = std::min(last, directions2.size());
  return last;
}

namespace {

// Directions whose whole degrees lie beyond this are searched element by
// element.
constexpr double kIndexedDirections = 1e15;
// A tolerance window of more whole degrees is searched element by element.
constexpr double kIndexedDegrees = 64;

}  // namespace

// Returns the 1-based position of the earliest match, or 0 for none. Candidates come from buckets
// keyed by whole degree: a window from 29.7 to 30.7 visits buckets 29 and 30, and each candidate
// still has to pass the full test.
int RsRowLists::find(float direction, float fn, const RsTolerances& tol, float direction2) const {
  // Only elements whose lists were all read take part: a row with more
  // records than a list's capacity is searched over its first ones.
  const std::size_t last = searched();
  auto matches = [&](std::size_t i) {
    return rsWithin(direction, directions[i], tol.direction) &&
           (!second || rsWithin(direction2, directions2[i], tol.direction)) && rsWithin(fn, froude[i], tol.froude);
  };
  const auto [from, to] = rsWindow(direction, tol.direction);
  const double low = std::floor(double(from));
  const double high = std::floor(double(to));
  // The condition is a negated range test because comparisons with NaN are false, which sends NaN
  // here. The limits also keep the integer casts below in range.
  if (!(low >= -kIndexedDirections && high <= kIndexedDirections && high - low <= kIndexedDegrees)) {
    // A NaN, a huge direction or a wide tolerance: the walk down the list.
    for (std::size_t i = 0; i < last; ++i)
      if (matches(i)) return static_cast<int>(i) + 1;
    return 0;
  }
  // The index is extended on demand and continues where the last search stopped, so lists may only
  // grow at the end; changing an indexed element would leave it in the wrong bucket.
  for (; indexed_ < last; ++indexed_) {
    const double degree = std::floor(double(directions[indexed_]));
    if (std::fabs(degree) <= kIndexedDirections)
      byDegree_[static_cast<std::int64_t>(degree)].push_back(static_cast<int>(indexed_));
  }
  // The earliest position wins, not the nearest value: a match at index 7 in bucket 29 gives way
  // to one at index 4 in bucket 30, and the result is 5.
  int best = -1;
  for (auto b = static_cast<std::int64_t>(low); b <= static_cast<std::int64_t>(high); ++b) {
    const auto bucket = byDegree_.find(b);
    if (bucket == byDegree_.end()) continue;
    // Positions ascend within a bucket: its first match is its earliest.
    for (const int k : bucket->second) {
      if (best >= 0 && k > best) break;
      if (matches(static_cast<std::size_t>(k))) {
        best = k;
        break;
      }
    }
  }
  return best + 1;
}

// Takes degrees. A count goes on rising after its list is full, as it does when a longer row is
// read, so counts still tells how many elements the row has.
void RsRowLists::append(float direction, float direction2, float fn, int record) {
  auto add = [this](auto& list, std::size_t which, int capacity, auto value) {
    int& n = counts[which];
    if (n < capacity) list.push_back(value);
    ++n;
  };
  // The row holds the radians; a read gives them back in degrees.
  add(directions, 0, kRsMaxControlDirs, (direction * kRsDegToRad) * kRsRadToDeg);
  if (second) add(directions2, 1, kRsMaxControlDirs, (direction2 * kRsDegToRad) * kRsRadToDeg);
  add(froude, 2, kRsMaxRecords, fn);
  add(addresses, 3, kRsMaxRecords, record);
}

std::size_t RsRowLists::elements() const {
  return directions.size() + directions2.size() + froude.size() + addresses.size();
}

const RsRowLists& rsRowLists(const RsListFields& f, int row) {
  return heldRows().get(f.tab, row, [&](RsRowLists& lists) { return readRowLists(f, row, lists); });
}

// Changes only the held lists and writes nothing to the table; the caller stores the same values
// in the row itself.
void rsRowAppended(const RsListFields& f, int row, float direction, float direction2, float froude, int record) {
  heldRows().appended(f.tab, row,
                      [&](RsRowLists& lists) { lists.append(direction, direction2, froude, record); });
}

void rsRowListsReset() { heldRows().reset(); }

void rsDistinct(const RsRowLists& lists, const RsTolerances& tol, int& ndir, std::span<float> dirs, int& nfn,
                std::span<float> fns) {
  ndir = 0;
  nfn = 0;
  // The values listed so far, by value: each element is looked up among
  // them without walking the list.
  MoValueIndex listedDirs;
  MoValueIndex listedFns;
  const std::size_t last = std::min(lists.froude.size(), lists.directions.size());
  for (std::size_t k = 0; k < last; ++k) {
    const float d = lists.directions[k];
    if (listedDirs.first(d, tol.direction) == kIxtlNone && ndir < static_cast<int>(dirs.size())) {
      dirs[static_cast<std::size_t>(ndir++)] = d;
      listedDirs.append(d);
    }
    const float f = lists.froude[k];
    if (listedFns.first(f, tol.froude) == kIxtlNone && nfn < static_cast<int>(fns.size())) {
      fns[static_cast<std::size_t>(nfn++)] = f;
      listedFns.append(f);
    }
  }
}

// A missing name gives a message, zero counts and kRsMissing. A row that exists but has empty
// lists also gives zero counts, yet the status stays kRsDone.
void rsDistinctOfRow(bool known, const RsListFields& f, int fnam, std::string_view name, std::string_view missing,
                     int& ndir, std::span<float> dirs, int& nfn, std::span<float> fns, int& status) {
  status = kRsDone;
  ndir = 0;
  nfn = 0;
  const int row = rsFindRow(known, f.tab, fnam, name);
  if (row == JNOADR) {
    rsNamedMessage(missing, name, "");
    status = kRsMissing;
    return;
  }
  const RsTolerances tol = rsTolerances();
  rsDistinct(rsRowLists(f, row), tol, ndir, dirs, nfn, fns);
}

FixedText<8> rsName8(std::string_view name) { return FixedText<8>(name); }

// When known is false no lookup is made and the result is the same as for a name not found.
int rsFindRow(bool known, int idtab, int fkey, std::string_view name) {
  if (!known) return JNOADR;
  int position = 0;
  int iarec = JNOADR;
  RKKEYC(idtab, fkey, rsName8(name).view(), position, iarec);
  return iarec;
}

// The row must exist before its key can be written, since the key goes to the address the creation
// returned. JNOADR tells the caller that no row was made.
int rsCreateKeyed(int idtab, int fkey, std::string_view name) {
  int iarec = JNOADR;
  int status = 0;
  RKDYRN(idtab, iarec, status);
  if (status != 0 || iarec == JNOADR) return JNOADR;
  FixedText<8> key = rsName8(name);
  int nchr = 8;
  RKCV1(JPUT, idtab, iarec, fkey, key.span(), nchr);
  return iarec;
}

void rsNamedMessage(std::string_view line1, std::string_view name, std::string_view line2, int severity) {
  MSGPUT(line1);
  MSGPTS(name);
  if (!line2.empty()) MSGPUT(line2);
  MSGUSE(severity);
}

// Each value is put right after the line holding its $ field, so lines and values must keep this
// order. MSGUSE comes last, when the text is complete.
void rsRecordMessage(std::string_view what, std::string_view name, float direction, float froude,
                     std::string_view tail) {
  MSGPUT(std::string(what) + " $$$$$$$$, for wave direction $$$$G$$$");
  MSGPTS(name);
  MSGPTR(direction);
  MSGPUT("and Froude number $$$$G$$$ does not exist.");
  MSGPTR(froude);
  MSGPUT(tail);
  MSGUSE(2);
}

}  // namespace liskavor
