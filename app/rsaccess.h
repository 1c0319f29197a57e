// Pieces shared by the typed table routines of the application: the
// tolerances, the degree/radian factors, a control row's parallel lists
// held in memory between calls and the search for the element of one
// direction and speed, and the failure messages.
//
// Control rows hold one element per data record in three (or more)
// parallel dynamic arrays: direction (radians), Froude number and record
// address. Callers speak degrees.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "database/dedyn.h"
#include "database/rkcom.h"
#include "environment/mosort.h"
#include "platform/ftext.h"

namespace liskavor {

// Statuses of the typed table routines.
inline constexpr int kRsDone = 0;
inline constexpr int kRsMissing = -1;
inline constexpr int kRsNotMatched = -2;
inline constexpr int kRsBadDimension = -3;
inline constexpr int kRsTooMany = 1;

// Conversion factors, as 4-byte reals.
inline constexpr float kRsDegToRad = 0.017453292f;
inline constexpr float kRsRadToDeg = 57.29578f;

// The three matching tolerances of the settings, read afresh on each call
// (but see RsToleranceScope).
struct RsTolerances {
  float direction = 0.0f;  // degrees
  float froude = 0.0f;
  float frequency = 0.0f;
};
RsTolerances rsTolerances();

// While a scope is alive, rsTolerances gives the values it read at its
// first call in the scope instead of reading the three settings again: a
// command's loop that reads or stores one direction at a time (and
// changes no setting) reads them once, not at every call. Scopes nest; the
// values are read afresh once the outermost one ends.
class RsToleranceScope {
 public:
  RsToleranceScope();
  ~RsToleranceScope();
  RsToleranceScope(const RsToleranceScope&) = delete;
  RsToleranceScope& operator=(const RsToleranceScope&) = delete;
};

// Whether X matches the stored V within TOL (absolute difference, with
// the rounding of 4-byte reals: moWithin).
inline bool rsWithin(float x, float v, float tol) { return moWithin(x, v, tol); }

// The keys of a sorted list that can match X within TOL (moWindow):
// rsWithin decides on the keys in the range.
inline std::pair<float, float> rsWindow(float x, float tol) { return moWindow(x, tol); }

// Copies of rows' lists kept in memory between calls while nothing writes
// the rows, so that a routine called once per direction (or frequency)
// does not read a row's whole lists at every call. The database's write
// stamps (dedyWatch) tell when anything wrote a row since its copy was
// read; a directory or model file opened, closed or read again (an undo
// among them) drops every copy. LISTS is what one row's copy holds; it
// tells its size by elements().
struct RsHeldKey {
  int unit = 0;
  int dir = 0;
  int tab = 0;
  int row = 0;
  auto operator<=>(const RsHeldKey&) const = default;
};
// ROW of table TAB in the current directory.
RsHeldKey rsHeldKey(int tab, int row);
// The epochs of the directories and model files opened and closed.
std::pair<std::uint64_t, std::uint64_t> rsHeldEpochs();

template <typename Lists>
class RsHeldRows {
 public:
  // The copy of ROW of table TAB, read by READ(Lists&) when none is held
  // or anything wrote the row since. READ returns whether the row read
  // whole; a row that did not (the database refused, and said so) is not
  // kept: what was read is returned, valid until the next call.
  template <typename Read>
  const Lists& get(int tab, int row, Read read) {
    dropOnNewEpochs();
    taken_.reset();
    // Watched before it is read, so that no write after the read goes
    // unseen.
    dedyWatch(tab, row);
    const RsHeldKey key = rsHeldKey(tab, row);
    if (const auto it = rows_.find(key); it != rows_.end()) {
      if (!dedyWrittenSince(tab, row, it->second.seen)) {
        it->second.seen = dedyncom().writes;
        taken_ = key;
        return it->second.lists;
      }
      elements_ -= it->second.lists.elements();
      rows_.erase(it);
    }
    Lists lists;
    if (!read(lists)) {
      scratch_ = std::move(lists);
      return scratch_;
    }
    const std::size_t size = lists.elements();
    if (elements_ + size > kMaxElements) {
      dropAll();
      dedyWatch(tab, row);
    }
    Held& h = rows_[key];
    h.seen = dedyncom().writes;
    h.lists = std::move(lists);
    elements_ += size;
    taken_ = key;
    return h.lists;
  }

  // For a caller that took the copy of ROW by get() just before and has
  // since appended to the row's lists (and written nothing else into the
  // row): UPDATE(Lists&) brings the copy up to date. When no copy of the
  // row is held as it was taken, the row is read again at its next use.
  template <typename Update>
  void appended(int tab, int row, Update update) {
    const RsHeldKey key = rsHeldKey(tab, row);
    const bool current = taken_ == key && epochs_ == rsHeldEpochs();
    taken_.reset();
    const auto it = rows_.find(key);
    if (it == rows_.end()) return;
    elements_ -= it->second.lists.elements();
    if (!current) {
      rows_.erase(it);
      return;
    }
    update(it->second.lists);
    elements_ += it->second.lists.elements();
    // The caller's own writes are the only ones since the copy was taken.
    it->second.seen = dedyncom().writes;
  }

  void reset() { *this = RsHeldRows{}; }

 private:
  // The rows of one command fit well below this; a larger set is read
  // again rather than held without bound.
  static constexpr std::size_t kMaxElements = 4'000'000;

  struct Held {
    // The write count after which nothing wrote the row as far as the copy
    // knows: the copy is trusted while the row's stamp is not beyond it.
    std::uint64_t seen = 0;
    Lists lists;
  };

  void dropAll() {
    rows_.clear();
    elements_ = 0;
    taken_.reset();
    dedyUnwatchAll();
  }
  void dropOnNewEpochs() {
    const auto now = rsHeldEpochs();
    if (epochsKnown_ && epochs_ == now) return;
    dropAll();
    epochsKnown_ = true;
    epochs_ = now;
  }

  bool epochsKnown_ = false;
  std::pair<std::uint64_t, std::uint64_t> epochs_;
  std::map<RsHeldKey, Held> rows_;
  std::size_t elements_ = 0;
  std::optional<RsHeldKey> taken_;
  Lists scratch_;
};

// The list fields of a control row: directions (radians in the row), the
// second directions of second-order rows (JNONE for first-order ones),
// Froude numbers and record addresses, one element per data record.
struct RsListFields {
  int tab = 0;
  int dir = JNONE;
  int dir2 = JNONE;
  int fws = JNONE;
  int adr = JNONE;
};

// The lists of one control row as a read of them gives them: at most
// 10000 elements of each (the capacity of the work arrays), the directions
// converted to degrees. Elements are searched only as far as every list
// was read.
class RsRowLists {
 public:
  std::vector<float> directions;
  std::vector<float> directions2;
  bool second = false;  // the row has second directions
  std::vector<float> froude;
  std::vector<int> addresses;
  // Elements of each list in the row (directions, second directions,
  // Froude numbers, addresses), beyond what was read.
  std::array<int, 4> counts{};

  // The first element k (1-based) whose direction (and second direction)
  // and Froude number match within the tolerances; 0 when none. The
  // elements are looked up by direction, so a search costs little more
  // for a row of many directions than for one of few.
  int find(float direction, float froude, const RsTolerances& tol, float direction2 = 0.0f) const;
  // Adds one element to every list as a read of the row gives it once the
  // element has been appended to the row's lists.
  void append(float direction, float direction2, float froude, int record);
  std::size_t elements() const;

 private:
  // The elements searched: as far as every direction and Froude list was
  // read.
  std::size_t searched() const;
  // Positions (from 0) of the elements searched, by the whole degree
  // below their direction (NaN and infinite directions, which match
  // nothing within a tolerance that spans few degrees, left out): built
  // as far as needed at a search and kept while elements are appended. A
  // few words an element, so that the rows of a large transfer can be held.
  mutable std::unordered_map<std::int64_t, std::vector<int>> byDegree_;
  mutable std::size_t indexed_ = 0;
};

// The lists of control row ROW (held, RsHeldRows): every reader and
// writer of control rows takes them from here, so reading or storing one
// direction of a function of n directions costs the same whatever n is.
const RsRowLists& rsRowLists(const RsListFields& f, int row);
// After the caller has appended one element to every list of ROW (and
// written nothing else into its lists) since it took them: the held copy
// takes it too, so that the next call need not read the lists again.
void rsRowAppended(const RsListFields& f, int row, float direction, float direction2, float froude, int record);
// Forgets every row held (tests, a new model).
void rsRowListsReset();

// Distinct directions (degrees) and Froude numbers of a row's lists, in
// order of first appearance, held to the caller's arrays: an element's
// value is listed unless one listed before matches it within the
// tolerance.
void rsDistinct(const RsRowLists& lists, const RsTolerances& tol, int& ndir, std::span<float> dirs, int& nfn,
                std::span<float> fns);

// The row of NAME (padded or cut to 8 characters) in the table IDTAB with
// key field FKEY; JNOADR when there is none or when the identifiers are
// not KNOWN (the directory has no such table).
int rsFindRow(bool known, int idtab, int fkey, std::string_view name);

// The distinct directions (degrees) and Froude numbers of the control row
// NAME (lists F), for the listing routines; a missing row gives MISSING
// (with the name in its field), counts 0 and status -1.
void rsDistinctOfRow(bool known, const RsListFields& f, int fnam, std::string_view name, std::string_view missing,
                     int& ndir, std::span<float> dirs, int& nfn, std::span<float> fns, int& status);

// Creates a record of IDTAB with empty dynamic arrays and writes its 8
// character key. Returns the record, or -1.
int rsCreateKeyed(int idtab, int fkey, std::string_view name);

// The name, padded or cut to 8 characters, as the key fields hold it.
FixedText<8> rsName8(std::string_view name);

// A text field that was never written reads as NULs; callers see blanks.
inline void rsNulsToBlanks(FText text) {
  for (char& c : text)
    if (c == '\0') c = ' ';
}

// Messages of severity 2 (or SEVERITY): LINE1 with the name in its
// $-field, then LINE2 when given.
void rsNamedMessage(std::string_view line1, std::string_view name, std::string_view line2, int severity = 2);
// "<what> $$$$$$$$, for wave direction $$$$G$$$" / "and Froude number
// $$$$G$$$ does not exist." / TAIL.
void rsRecordMessage(std::string_view what, std::string_view name, float direction, float froude,
                     std::string_view tail);

// Dynamic-array moves that report a refusal of the database as false.
bool rsGetReals(int idtab, int iarec, int idfld, int capacity, int& n, std::span<float> values);
bool rsGetInts(int idtab, int iarec, int idfld, int capacity, int& n, std::span<int> values);
// Writes N values from position 1: JPUT into an empty field, else the
// replace operation, so no old value remains behind a shorter set.
bool rsReplaceReals(int idtab, int iarec, int idfld, int n, std::span<const float> values);
bool rsAppendReal(int idtab, int iarec, int idfld, float value);
bool rsAppendInt(int idtab, int iarec, int idfld, int value);
bool rsAppendText(int idtab, int iarec, int idfld, std::string_view text, int length);

}  // namespace liskavor
