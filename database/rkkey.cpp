// Key indexes, finders and walks.
#include "database/rkkey.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "database/rkcom.h"
#include "database/rkerr.h"
#include "database/rkid.h"
#include "database/rkpage.h"
#include "database/rkrec.h"
#include "database/rktab.h"
#include "foundation/messag.h"
#include "foundation/utxlib.h"

namespace liskavor {

// The entries of one key index that wait for their places until their
// directory is written, in key order (equal keys in the order they reached
// the key). The index pages hold the same records at positions SETTLED + 1
// to N in the order the records came; positions 1 to SETTLED hold the other
// entries in key order. An entry's BEFORE counts the
// settled entries that come before it, so its position in the index is
// BEFORE + its rank + 1. The entries are kept in chunks, so that a key that
// lands among thousands of waiting ones moves a few hundred at most.
struct RkPendingIndex {
  struct Entry {
    int iarec = 0;
    int before = 0;
    std::size_t key = 0;  // first word of the key in WORDS
  };
  int slot = 0;
  int idfld = 0;
  int jksign = JFORWD;  // JREVER for the reverse order of a two-order key
  int nkw = 1;
  int settled = 0;
  int count = 0;
  std::vector<std::vector<Entry>> chunks;
  std::vector<std::int32_t> words;
};

namespace {

std::int32_t& W(std::int64_t k) { return rkWord(k); }

int checkLevel() { return static_cast<int>(W(RkCtl::ICHCK)); }

bool twoOrders(int kind) { return kind == JIAK2 || kind == JAAK2; }

// E**K, saturated far above any position count.
std::int64_t powE(std::int64_t e, int k) {
  std::int64_t v = 1;
  for (int i = 0; i < k; ++i) {
    v *= e;
    if (v > (std::int64_t{1} << 40)) return std::int64_t{1} << 40;
  }
  return v;
}

int blockLength(int idfld) {
  const int e = rkFld(idfld, RkFldW::LBLCK);
  if (e < 2) RKERRO(-2, "RKARIX", {}, " ");
  return e;
}

int rootWord(int jksign) { return jksign == JREVER ? RkRcaW::IATB2 : RkRcaW::IATBL; }

// Entry I (from 1) of index block BLOCK.
std::int32_t entry(int block, std::int64_t i) { return W(rkRecordIndex(block, "RKARIX") + 4 + i); }
void setEntry(int block, std::int64_t i, std::int32_t value) {
  W(rkRecordIndex(block, "RKARIX") + 4 + i) = value;
  RKPAGE(kRkDirty, block);
}

// RKARIX without the pending entries: the pages as they are.
void addressPosition(int idfld, int jksign, int pos, int& first, int& last, std::int32_t& base, int& leaf) {
  const std::int64_t e = blockLength(idfld);
  const int iktab = rkFld(idfld, RkFldW::IKTAB);
  const int levels = rkRca(iktab, RkRcaW::NLEVL);
  int block = rkRca(iktab, rootWord(jksign));
  std::int64_t pp = pos;
  for (int k = levels; k >= 2 && block != -1; --k) {
    const std::int64_t span = powE(e, k - 1);
    const std::int64_t i = (pp - 1) / span + 1;
    pp = (pp - 1) % span + 1;
    if (i < 1 || i > e) RKERRO(-2, "RKARIX", {}, " ");
    block = entry(block, i);
  }
  if (block == -1 || pp < 1 || pp > e) RKERRO(-2, "RKARIX", {}, " ");
  first = static_cast<int>(pos - pp + 1);
  last = static_cast<int>(first + e - 1);
  leaf = block;
  base = static_cast<std::int32_t>(rkRecordIndex(block, "RKARIX") + 5 - first);
}

// The entry at position POS of the pages.
std::int32_t entryAt(int idfld, int jksign, int pos) {
  int first = 0;
  int last = 0;
  std::int32_t base = 0;
  int leaf = 0;
  addressPosition(idfld, jksign, pos, first, last, base, leaf);
  return W(static_cast<std::int64_t>(base) + pos);
}
void setEntryAt(int idfld, int jksign, int pos, std::int32_t value) {
  int first = 0;
  int last = 0;
  std::int32_t base = 0;
  int leaf = 0;
  addressPosition(idfld, jksign, pos, first, last, base, leaf);
  W(static_cast<std::int64_t>(base) + pos) = value;
  RKPAGE(kRkDirty, leaf);
}

// Entries of the pages position by position: a leaf is addressed again only
// when a position leaves it. With PIN its frame stays pinned while it is in
// hand, for readers that bring record pages in between; without, nothing
// else may bring a page in between two positions. Leaves written to are
// marked dirty when they are left.
class LeafCursor {
 public:
  LeafCursor(int idfld, int jksign, bool pin) : idfld_(idfld), jksign_(jksign), pin_(pin) {}
  ~LeafCursor() { release(); }
  LeafCursor(const LeafCursor&) = delete;
  LeafCursor& operator=(const LeafCursor&) = delete;

  std::int32_t& at(int pos) {
    if (leaf_ == -1 || pos < first_ || pos > last_) move(pos);
    return W(static_cast<std::int64_t>(base_) + pos);
  }
  void written() { dirty_ = true; }

 private:
  void move(int pos) {
    release();
    int leaf = -1;
    addressPosition(idfld_, jksign_, pos, first_, last_, base_, leaf);
    leaf_ = leaf;
    if (pin_) RKPAGE(kRkPin, leaf_);
  }
  void release() {
    if (leaf_ == -1) return;
    if (pin_) RKPAGE(dirty_ ? kRkUnpinDirty : kRkUnpin, leaf_);
    else if (dirty_) RKPAGE(kRkDirty, leaf_);
    leaf_ = -1;
    dirty_ = false;
  }

  int idfld_;
  int jksign_;
  bool pin_;
  int leaf_ = -1;
  int first_ = 0;
  int last_ = 0;
  std::int32_t base_ = 0;
  bool dirty_ = false;
};

// Pool index of the first key word of IDFLD in record IAREC.
std::int64_t keyIndex(int iarec, int idfld) {
  return static_cast<std::int64_t>(rkRecordIndex(iarec, "RKIFND")) + rkFld(idfld, RkFldW::IOFLD);
}

// Sign of (given key - key of record IAREC), words compared in ORDER.
int compareKey(std::span<const std::int32_t> key, int nkw, int iarec, int idfld, bool reverse) {
  const std::int64_t at = keyIndex(iarec, idfld);
  for (int k = 0; k < nkw; ++k) {
    const int i = reverse ? nkw - 1 - k : k;
    const std::int32_t stored = W(at + i);
    const std::int32_t given = key[static_cast<std::size_t>(i)];
    if (given != stored) return given < stored ? -1 : 1;
  }
  return 0;
}

std::vector<std::int32_t> keyOf(int iarec, int idfld, int nkw) {
  const std::int64_t at = keyIndex(iarec, idfld);
  std::vector<std::int32_t> key(static_cast<std::size_t>(nkw));
  for (int k = 0; k < nkw; ++k) key[static_cast<std::size_t>(k)] = W(at + k);
  return key;
}

// Releases an index block of key table IKTAB and, for LEVEL > 1, the chain
// of first entries below it.
void releaseChain(int iktab, int block, int level) {
  for (int lev = level; lev >= 1 && block != -1; --lev) {
    const int below = lev > 1 ? entry(block, 1) : -1;
    RKIRCD(iktab, rkRecordIndex(block, "RKIKYD"), block);
    RKIDLB(rkRecordIndex(block, "RKIKYD"), block);
    block = below;
  }
}

int allocateBlock(int iktab, int e, int& status) {
  int length = e + 6;
  std::int32_t index = 0;
  int block = -1;
  RKIDAL(iktab, length, index, block, status);
  if (status != 0) return -1;
  RKIRCA(iktab, length, index, block);
  const std::int32_t bi = rkRecordIndex(block, "RKIKYA");
  for (int i = 1; i <= e; ++i) W(bi + 4 + i) = -1;
  RKPAGE(kRkDirty, block);
  return block;
}

// The key fields of table IDTAB, in field order.
template <typename F>
void forEachKey(int idtab, int nokey, F f) {
  const int mxfld = static_cast<int>(rkDct(RkDct::MXFLD));
  int id = rkTab(idtab, RkTabW::IFKEY);
  for (int seen = 0, guard = 0; seen < nokey && id >= 1 && id <= mxfld && guard < mxfld; ++guard) {
    if (rkKindIsKey(rkFld(id, RkFldW::KDFLD))) {
      f(id);
      ++seen;
    }
    id = rkFld(id, RkFldW::INFLD);
  }
}

// Blocks that appending position N needs below the root of one order.
int pathNeeds(int idfld, int jksign, int n, int levels, bool grow) {
  if (levels < 2) return 0;
  if (grow) return levels - 1;
  const std::int64_t e = rkFld(idfld, RkFldW::LBLCK);
  int block = rkRca(rkFld(idfld, RkFldW::IKTAB), rootWord(jksign));
  std::int64_t pp = n;
  for (int k = levels; k >= 2; --k) {
    const std::int64_t span = powE(e, k - 1);
    const std::int64_t i = (pp - 1) / span + 1;
    pp = (pp - 1) % span + 1;
    const int child = entry(block, i);
    if (child == -1) return k - 1;
    block = child;
  }
  return 0;
}

void checkOrderCode(const char* routine, int idfld, int jksign) {
  const int kind = rkFld(idfld, RkFldW::KDFLD);
  const bool ok = twoOrders(kind) ? (jksign == JFORWD || jksign == JREVER) : jksign == JNONE;
  if (!ok) RKERRO(-90, routine, {jksign}, " ");
}

// ---- Search of the pages --------------------------------------------------------------

// RKIFND over positions 1 .. N of the pages, which hold their entries in
// key order. A one-word key is searched by interpolation between the keys
// at the ends of the interval, with a bisection after every guess that did
// not halve it: on evenly spread keys two or three probes find the
// position where bisection reads some seventeen records, most of them from
// disk. A longer key is searched by halving steps from fixed positions
// (the largest power of two that fits, then half of it further on or not,
// and so on), so that the first probes of every search of an index read
// the same few records, which stay in memory, where bisection from the
// middle of a growing index reads new ones. Every probe keeps the
// invariant of the bisection, so the position and record found are the
// same. The probed records' frames are touched, so the pages a search
// works on are the last to be evicted.
void searchPages(int mode, int idfld, int jksign, int n, int nkw, std::span<const std::int32_t> key, int& iarec,
                 int& position) {
  const int given = iarec;
  if (n <= 0) {
    iarec = -1;
    position = mode == 3 ? 0 : 1;
    return;
  }
  const bool reverse = jksign == JREVER;
  LeafCursor leaf(idfld, jksign, true);
  auto probe = [&](int p, int& rec) {
    rec = leaf.at(p);
    const int c = compareKey(key, nkw, rec, idfld, reverse);
    RKPAGE(kRkTouch, rec);
    return c;
  };
  auto scanBack = [&](int from) {
    for (int q = from - 1; q >= 1; --q) {
      int rec = 0;
      const int c = probe(q, rec);
      if (rec == given) {
        position = q;
        iarec = rec;
        return;
      }
      if (c != 0) break;
    }
    position = 0;
    iarec = -1;
  };

  int rec = 0;
  const bool interpolate = nkw == 1;
  const double target = interpolate ? key[0] : 0.0;
  auto storedKey = [&](int record) { return static_cast<double>(W(keyIndex(record, idfld))); };
  int lo = 0;
  int hi = n + 1;
  bool loKnown = false;
  bool hiKnown = false;
  double vlo = 0.0;
  double vhi = 0.0;
  int found = -1;
  if (mode == 1) {
    const int c = probe(1, rec);
    if (c < 0) {
      position = 1;
      iarec = -1;
      return;
    }
    if (c == 0) {
      position = 1;
      iarec = rec;
      return;
    }
    if (!interpolate) {
      // The count of keys below the given one: each step moves on when the
      // key there is below it; the last step that did not is the first
      // position at or above.
      int below = 0;
      int atOrAbove = -1;
      int atOrAboveSign = 1;
      for (int step = static_cast<int>(std::bit_floor(static_cast<unsigned>(n))); step > 0; step >>= 1) {
        const int p = below + step;
        if (p > n) continue;
        const int d = probe(p, rec);
        if (d > 0) {
          below = p;
        } else {
          atOrAbove = rec;
          atOrAboveSign = d;
        }
      }
      position = below + 1;
      iarec = below < n && atOrAboveSign == 0 ? atOrAbove : -1;
      return;
    }
    lo = 1;
    vlo = storedKey(rec);
    loKnown = true;
    if (n > 1) {
      const int d = probe(n, rec);
      if (d > 0) {
        position = n + 1;
        iarec = -1;
        return;
      }
      hi = n;
      vhi = storedKey(rec);
      hiKnown = true;
      if (d == 0) found = rec;
    }
  } else {
    const int c = probe(n, rec);
    if (c > 0) {
      position = mode == 2 ? n + 1 : 0;
      iarec = -1;
      return;
    }
    if (c == 0) {
      if (mode == 2 || rec == given) {
        position = n;
        iarec = rec;
        return;
      }
      return scanBack(n);
    }
    if (!interpolate) {
      // The count of keys at or below the given one; the last step that
      // moved on holds the last of them.
      int atOrBelow = 0;
      int last = -1;
      int lastSign = 1;
      for (int step = static_cast<int>(std::bit_floor(static_cast<unsigned>(n))); step > 0; step >>= 1) {
        const int p = atOrBelow + step;
        if (p > n) continue;
        const int d = probe(p, rec);
        if (d >= 0) {
          atOrBelow = p;
          last = rec;
          lastSign = d;
        }
      }
      if (atOrBelow == 0 || lastSign != 0) {
        position = mode == 2 ? atOrBelow + 1 : 0;
        iarec = -1;
        return;
      }
      position = atOrBelow;
      iarec = last;
      if (mode == 3 && iarec != given) scanBack(atOrBelow);
      return;
    }
    hi = n;
    vhi = storedKey(rec);
    hiKnown = true;
  }

  bool bisectNext = false;
  while (lo + 1 < hi) {
    int m = lo + (hi - lo) / 2;
    const bool guessed = loKnown && hiKnown && !bisectNext && vhi > vlo;
    if (guessed) {
      const double at = lo + (target - vlo) / (vhi - vlo) * (hi - lo);
      m = static_cast<int>(std::clamp(at, static_cast<double>(lo + 1), static_cast<double>(hi - 1)));
    }
    const int before = hi - lo;
    const int c = probe(m, rec);
    bool toLo = false;
    if (c == 0) {
      found = rec;
      toLo = mode != 1;
    } else {
      toLo = c > 0;
    }
    if (toLo) {
      lo = m;
      vlo = storedKey(rec);
      loKnown = true;
    } else {
      hi = m;
      vhi = storedKey(rec);
      hiKnown = true;
    }
    bisectNext = guessed && 2 * (hi - lo) > before;
  }
  if (mode == 1) {
    position = hi;
    iarec = found == -1 ? -1 : leaf.at(hi);
    return;
  }
  if (found == -1) {
    position = mode == 2 ? lo + 1 : 0;
    iarec = -1;
    return;
  }
  position = lo;
  iarec = leaf.at(lo);
  if (mode == 3 && iarec != given) scanBack(lo);
}

// The settled entries of P at or below KEY, and the last of them when its
// key is KEY (else -1).
int settledUpTo(const RkPendingIndex& p, std::span<const std::int32_t> key, int& last) {
  int position = 0;
  last = -1;
  searchPages(2, p.idfld, p.jksign, p.settled, p.nkw, key, last, position);
  return last != -1 ? position : position - 1;
}

// ---- Pending entries ----------------------------------------------------------------------

using PendingEntry = RkPendingIndex::Entry;

constexpr std::size_t kPendingChunk = 256;

int orderOf(int jksign) { return jksign == JREVER ? JREVER : JFORWD; }

RkPendingIndex* pendingOf(int idfld, int jksign) {
  const int slot = static_cast<int>(W(RkCtl::CCDIR));
  for (const auto& p : rkcom().pendingKeys)
    if (p->slot == slot && p->idfld == idfld && p->jksign == orderOf(jksign)) return p.get();
  return nullptr;
}

std::span<const std::int32_t> keyOfEntry(const RkPendingIndex& p, const PendingEntry& e) {
  return std::span<const std::int32_t>(p.words).subspan(e.key, static_cast<std::size_t>(p.nkw));
}

// Sign of (A - B), words compared in the index's order.
int compareWords(const RkPendingIndex& p, std::span<const std::int32_t> a, std::span<const std::int32_t> b) {
  for (int k = 0; k < p.nkw; ++k) {
    const auto i = static_cast<std::size_t>(p.jksign == JREVER ? p.nkw - 1 - k : k);
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return 0;
}

// A place among the pending entries: chunk, offset and rank (the entries
// before it).
struct Place {
  std::size_t chunk = 0;
  std::size_t at = 0;
  int rank = 0;
};

// The first entry whose key is above KEY (ABOVE) or not below it. Searched
// from the last chunk, where the keys of one run of new records land.
Place locate(const RkPendingIndex& p, std::span<const std::int32_t> key, bool above) {
  int after = 0;
  for (std::size_t c = p.chunks.size(); c-- > 0;) {
    const std::vector<PendingEntry>& chunk = p.chunks[c];
    const int first = compareWords(p, key, keyOfEntry(p, chunk.front()));
    if (above ? first >= 0 : first > 0) {
      const auto it =
          above ? std::upper_bound(chunk.begin(), chunk.end(), key,
                                   [&](std::span<const std::int32_t> k, const PendingEntry& e) {
                                     return compareWords(p, k, keyOfEntry(p, e)) < 0;
                                   })
                : std::lower_bound(chunk.begin(), chunk.end(), key,
                                   [&](const PendingEntry& e, std::span<const std::int32_t> k) {
                                     return compareWords(p, keyOfEntry(p, e), k) < 0;
                                   });
      const auto at = static_cast<std::size_t>(it - chunk.begin());
      return {c, at, p.count - after - static_cast<int>(chunk.size()) + static_cast<int>(at)};
    }
    after += static_cast<int>(chunk.size());
  }
  return {};
}

// The entry at a place, the one before it; null past either end.
const PendingEntry* entryAtPlace(const RkPendingIndex& p, const Place& place) {
  if (place.chunk >= p.chunks.size()) return nullptr;
  if (place.at < p.chunks[place.chunk].size()) return &p.chunks[place.chunk][place.at];
  return place.chunk + 1 < p.chunks.size() ? &p.chunks[place.chunk + 1].front() : nullptr;
}
const PendingEntry* entryBefore(const RkPendingIndex& p, const Place& place) {
  if (place.rank == 0) return nullptr;
  if (place.at > 0) return &p.chunks[place.chunk][place.at - 1];
  return &p.chunks[place.chunk - 1].back();
}

// The place of record IAREC among the pending entries of key KEY.
std::optional<Place> findPending(const RkPendingIndex& p, std::span<const std::int32_t> key, int iarec) {
  Place place = locate(p, key, false);
  while (place.chunk < p.chunks.size()) {
    const std::vector<PendingEntry>& chunk = p.chunks[place.chunk];
    if (place.at == chunk.size()) {
      ++place.chunk;
      place.at = 0;
      continue;
    }
    const PendingEntry& e = chunk[place.at];
    if (compareWords(p, key, keyOfEntry(p, e)) != 0) break;
    if (e.iarec == iarec) return place;
    ++place.at;
    ++place.rank;
  }
  return std::nullopt;
}

// Adds record IAREC with KEY after the entries whose key is not above it;
// BEFORE settled entries are not above it.
void addPending(RkPendingIndex& p, int iarec, std::span<const std::int32_t> key, int before) {
  const Place place = locate(p, key, true);
  const std::size_t at = p.words.size();
  p.words.insert(p.words.end(), key.begin(), key.begin() + p.nkw);
  const PendingEntry e{iarec, before, at};
  if (p.chunks.empty()) {
    p.chunks.push_back({e});
  } else {
    std::vector<PendingEntry>& chunk = p.chunks[place.chunk];
    chunk.insert(chunk.begin() + static_cast<std::ptrdiff_t>(place.at), e);
    if (chunk.size() > 2 * kPendingChunk) {
      std::vector<PendingEntry> upper(chunk.begin() + kPendingChunk, chunk.end());
      chunk.resize(kPendingChunk);
      p.chunks.insert(p.chunks.begin() + static_cast<std::ptrdiff_t>(place.chunk) + 1, std::move(upper));
    }
  }
  ++p.count;
}

void removePending(RkPendingIndex& p, const Place& place) {
  std::vector<PendingEntry>& chunk = p.chunks[place.chunk];
  chunk.erase(chunk.begin() + static_cast<std::ptrdiff_t>(place.at));
  if (chunk.empty()) p.chunks.erase(p.chunks.begin() + static_cast<std::ptrdiff_t>(place.chunk));
  --p.count;
}

// A pending index of IDFLD in ORDER for a table of N records, the last of
// them the first to wait.
RkPendingIndex& startPending(int idfld, int jksign, int n) {
  auto p = std::make_shared<RkPendingIndex>();
  p->slot = static_cast<int>(W(RkCtl::CCDIR));
  p->idfld = idfld;
  p->jksign = orderOf(jksign);
  p->nkw = rkKeyWords(idfld);
  p->settled = n - 1;
  rkcom().pendingKeys.push_back(p);
  return *p;
}

void dropPending(const RkPendingIndex* p) {
  auto& all = rkcom().pendingKeys;
  all.erase(std::remove_if(all.begin(), all.end(), [&](const auto& q) { return q.get() == p; }), all.end());
}

// Writes the entries of P in key order to the pages, from the first place
// a pending entry goes to, in one pass, and forgets P.
void settle(RkPendingIndex& p) {
  if (p.count > 0) {
    const int n = p.settled + p.count;
    const int from = p.chunks.front().front().before + 1;
    std::vector<std::int32_t> merged;
    merged.reserve(static_cast<std::size_t>(n - from + 1));
    {
      LeafCursor read(p.idfld, p.jksign, false);
      int s = from;
      for (const std::vector<PendingEntry>& chunk : p.chunks) {
        for (const PendingEntry& e : chunk) {
          while (s <= e.before) merged.push_back(read.at(s++));
          merged.push_back(e.iarec);
        }
      }
      while (s <= p.settled) merged.push_back(read.at(s++));
    }
    LeafCursor write(p.idfld, p.jksign, false);
    for (int q = from; q <= n; ++q) {
      std::int32_t& slot = write.at(q);
      const std::int32_t value = merged[static_cast<std::size_t>(q - from)];
      if (slot != value) {
        slot = value;
        write.written();
      }
    }
  }
  dropPending(&p);
}

void settleIndex(int idfld, int jksign) {
  if (RkPendingIndex* p = pendingOf(idfld, jksign)) settle(*p);
}

// The record at position POS of the index, pending entries in their place.
int recordAt(int idfld, int jksign, int pos) {
  const RkPendingIndex* p = pendingOf(idfld, jksign);
  if (p == nullptr) return entryAt(idfld, jksign, pos);
  int rank = 0;
  for (const std::vector<PendingEntry>& chunk : p->chunks) {
    const int size = static_cast<int>(chunk.size());
    // Entry j of the chunk stands at BEFORE + rank + j + 1, rising with j.
    auto positionOf = [&](int j) { return chunk[static_cast<std::size_t>(j)].before + rank + j + 1; };
    if (pos <= positionOf(size - 1)) {
      int lo = 0;
      int hi = size - 1;
      while (lo < hi) {
        const int m = lo + (hi - lo) / 2;
        if (positionOf(m) < pos) lo = m + 1;
        else hi = m;
      }
      if (positionOf(lo) == pos) return chunk[static_cast<std::size_t>(lo)].iarec;
      return entryAt(idfld, jksign, pos - rank - lo);
    }
    rank += size;
  }
  return entryAt(idfld, jksign, pos - rank);
}

// RKIFND over the whole index of P: the settled entries searched on the
// pages, the pending ones in memory; a settled key comes before a pending
// equal one.
void searchWithPending(int mode, const RkPendingIndex& p, std::span<const std::int32_t> key, int& iarec,
                       int& position) {
  const int given = iarec;
  const Place low = locate(p, key, false);
  if (mode == 1) {
    int first = -1;
    int at = 0;
    searchPages(1, p.idfld, p.jksign, p.settled, p.nkw, key, first, at);
    position = at + low.rank;
    const PendingEntry* e = entryAtPlace(p, low);
    iarec = first != -1 ? first : e != nullptr && compareWords(p, key, keyOfEntry(p, *e)) == 0 ? e->iarec : -1;
    return;
  }
  if (mode == 2) {
    int last = -1;
    const int upTo = settledUpTo(p, key, last);
    const Place high = locate(p, key, true);
    if (high.rank > low.rank) {
      position = upTo + high.rank;
      iarec = entryBefore(p, high)->iarec;
    } else if (last != -1) {
      position = upTo + low.rank;
      iarec = last;
    } else {
      position = upTo + low.rank + 1;
      iarec = -1;
    }
    return;
  }
  if (const std::optional<Place> place = findPending(p, key, given)) {
    position = entryAtPlace(p, *place)->before + place->rank + 1;
    iarec = given;
    return;
  }
  int at = 0;
  iarec = given;
  searchPages(3, p.idfld, p.jksign, p.settled, p.nkw, key, iarec, at);
  position = at == 0 ? 0 : at + low.rank;
}

// RKIKYX for a record whose entry is pending in P: the entry leaves its
// place and goes after the keys not above the new one. False, with nothing
// moved, when the key must be unique and is there already (among the other
// records when this one stands last, as the search of the pages would find
// it).
bool moveWithPending(RkPendingIndex& p, const Place& place, std::span<const std::int32_t> old,
                     std::span<const std::int32_t> newKey, int n, int unique) {
  const PendingEntry entry = *entryAtPlace(p, place);
  int lastSettled = -1;
  const int before = settledUpTo(p, newKey, lastSettled);
  if (unique != 0) {
    int equal = locate(p, newKey, true).rank - locate(p, newKey, false).rank;
    const bool last = entry.before + place.rank + 1 == n;
    if (last && compareWords(p, old, newKey) == 0) --equal;
    if (lastSettled != -1 || equal > 0) return false;
  }
  removePending(p, place);
  addPending(p, entry.iarec, newKey, before);
  return true;
}

}  // namespace

int rkKeyWords(int idfld) {
  const int kind = rkFld(idfld, RkFldW::KDFLD);
  if (kind == JIKEY || kind == JAKEY) return 1;
  if (kind == JCKEY) return (rkFld(idfld, RkFldW::LSFLD) - 1) / 4 + 1;
  return std::max(rkFld(idfld, RkFldW::LAFLD), 1);
}

void rkSettleKeys(int slot) {
  // Settling one index never makes another.
  std::vector<RkPendingIndex*> ours;
  for (const auto& p : rkcom().pendingKeys)
    if (p->slot == slot) ours.push_back(p.get());
  for (RkPendingIndex* p : ours) settle(*p);
}

bool rkHasPendingKeys(int slot) {
  return std::any_of(rkcom().pendingKeys.begin(), rkcom().pendingKeys.end(),
                     [&](const auto& p) { return p->slot == slot; });
}

void rkForgetPendingKeys(int slot) {
  auto& all = rkcom().pendingKeys;
  all.erase(std::remove_if(all.begin(), all.end(), [&](const auto& p) { return slot == 0 || p->slot == slot; }),
            all.end());
}

// ---- Addressing and search ---------------------------------------------------------

void RKARIX(int idfld, int jksign, int pos, int& first, int& last, std::int32_t& base, int& leaf) {
  settleIndex(idfld, jksign);
  addressPosition(idfld, jksign, pos, first, last, base, leaf);
}

void RKIFND(int mode, int idtab, int idfld, int jksign, int n, int nkw, std::span<const std::int32_t> key, int& iarec,
            int& position) {
  if (n <= 0) {
    searchPages(mode, idfld, jksign, n, nkw, key, iarec, position);
    return;
  }
  const bool reverse = jksign == JREVER;
  const int iskey = rkRca(rkFld(idfld, RkFldW::IKTAB), RkRcaW::ISKEY);
  const bool kept = reverse ? (iskey == 2 || iskey == 3) : (iskey == 1 || iskey == 3);
  if (!kept) RKERRO(-2, "RKIFND", {}, " ");
  if (static_cast<int>(key.size()) < nkw) RKERRO(-2, "RKIFND", {}, " ");
  if (RkPendingIndex* p = pendingOf(idfld, jksign)) {
    // Over the whole index, as the finders ask; over a part of it only on
    // the pages in order.
    if (n == p->settled + p->count && nkw == p->nkw && rkRca(idtab, RkRcaW::NOREC) == n) {
      searchWithPending(mode, *p, key, iarec, position);
      return;
    }
    settle(*p);
  }
  searchPages(mode, idfld, jksign, n, nkw, key, iarec, position);
}

// ---- Maintenance ------------------------------------------------------------------------

void RKIKYA(int nokey, int idtab, int n, std::int32_t index, int iarec, int& status) {
  (void)index;
  status = 0;
  RKPAGE(kRkPin, iarec);
  // First everything that can fail: the key space and the blocks. Nothing
  // of the record reaches an index before all of them are in hand.
  struct Plan {
    int idfld;
    bool grow;
    int levels;
    std::int32_t firstKey;
    std::vector<int> blocks;
  };
  std::vector<Plan> plans;
  bool refused = false;
  forEachKey(idtab, nokey, [&](int f) {
    if (refused || status != 0) return;
    const int e = blockLength(f);
    const int iktab = rkFld(f, RkFldW::IKTAB);
    const int levels = rkRca(iktab, RkRcaW::NLEVL);
    const bool grow = levels <= 0 || powE(e, levels) < n;
    Plan plan{f, grow, grow ? levels + 1 : levels, 1, {}};
    const int kind = rkFld(f, RkFldW::KDFLD);
    if ((kind == JIKEY || kind == JAKEY) && n > 1) {
      const std::int32_t last = W(keyIndex(recordAt(f, JFORWD, n - 1), f));
      if (last == JMXINT) {
        refused = true;
        return;
      }
      plan.firstKey = last + 1;
    }
    if (n % e == 1) {
      int need = 0;
      for (int order : {JFORWD, JREVER}) {
        if (order == JREVER && !twoOrders(kind)) break;
        need += (grow ? 1 : 0) + pathNeeds(f, order, n, plan.levels, grow);
      }
      for (int k = 0; k < need && status == 0; ++k) {
        const int block = allocateBlock(iktab, e, status);
        if (status == 0) plan.blocks.push_back(block);
      }
    }
    plans.push_back(std::move(plan));
  });
  if (refused || status != 0) {
    for (const Plan& plan : plans) {
      for (int block : plan.blocks) releaseChain(rkFld(plan.idfld, RkFldW::IKTAB), block, 1);
    }
    if (refused) {
      MSGPUT("Integer KEY after 2147483647 is refused");
      MSGUSE(2);
      status = -9;
    }
    RKPAGE(kRkUnpin, iarec);
    return;
  }

  for (Plan& plan : plans) {
    const int f = plan.idfld;
    const std::int64_t e = rkFld(f, RkFldW::LBLCK);
    const int iktab = rkFld(f, RkFldW::IKTAB);
    const int kind = rkFld(f, RkFldW::KDFLD);
    if (plan.grow) rkRca(iktab, RkRcaW::NLEVL) = plan.levels;
    std::size_t next = 0;
    for (int order : {JFORWD, JREVER}) {
      if (order == JREVER && !twoOrders(kind)) break;
      if (n % e == 1) {
        if (plan.grow) {
          const int root = plan.blocks[next++];
          setEntry(root, 1, rkRca(iktab, rootWord(order)));
          rkRca(iktab, rootWord(order)) = root;
        }
        int block = rkRca(iktab, rootWord(order));
        std::int64_t pp = n;
        for (int k = plan.levels; k >= 2; --k) {
          const std::int64_t span = powE(e, k - 1);
          const std::int64_t i = (pp - 1) / span + 1;
          pp = (pp - 1) % span + 1;
          int child = entry(block, i);
          if (child == -1) {
            child = plan.blocks[next++];
            setEntry(block, i, child);
          }
          block = child;
        }
      }
      setEntryAt(f, order, n, iarec);
    }
    const std::int64_t at = keyIndex(iarec, f);
    const int nkw = rkKeyWords(f);
    for (int k = 0; k < nkw; ++k) {
      W(at + k) = kind == JIKEY || kind == JAKEY ? plan.firstKey : kind == JCKEY ? 0x7E7E7E7E : JMXINT;
    }
    // Position N is the new entry's place, its first key following the
    // others; while entries of the index wait for their places, it waits
    // with them.
    for (int order : {JFORWD, JREVER}) {
      if (order == JREVER && !twoOrders(kind)) break;
      RkPendingIndex* p = pendingOf(f, order);
      if (p == nullptr) continue;
      if (p->settled + p->count != n - 1) RKERRO(-2, "RKIKYA", {}, " ");
      const std::vector<std::int32_t> first = keyOf(iarec, f, nkw);
      int last = -1;
      addPending(*p, iarec, first, settledUpTo(*p, first, last));
    }
  }
  RKPAGE(kRkUnpinDirty, iarec);
}

void RKIKYM(int idfld, int jksign, int from, int to) {
  if (from == to) return;
  settleIndex(idfld, jksign);
  const std::int32_t moving = entryAt(idfld, jksign, from);
  const int step = to > from ? 1 : -1;
  // Leaf by leaf toward TO: each leaf shifts its own entries by one and
  // hands the entry at its near edge to the slot left open in the leaf
  // before (reached again through that leaf's address, not from the root).
  int openLeaf = -1;
  int openSlot = 0;
  int q = from;
  for (;;) {
    int first = 0;
    int last = 0;
    std::int32_t base = 0;
    int leaf = 0;
    addressPosition(idfld, jksign, q, first, last, base, leaf);
    const int edge = step > 0 ? std::min(last, to) : std::max(first, to);
    const std::int32_t nearValue = W(static_cast<std::int64_t>(base) + q);
    const std::int64_t lo = std::min(q, edge);
    const std::int64_t hi = std::max(q, edge);
    if (hi > lo) {
      std::int32_t* p = &W(base + lo);
      W(base + hi);  // both ends inside the block
      if (step > 0)
        std::memmove(p, p + 1, static_cast<std::size_t>(hi - lo) * 4);
      else
        std::memmove(p + 1, p, static_cast<std::size_t>(hi - lo) * 4);
    }
    RKPAGE(kRkDirty, leaf);
    if (openLeaf != -1) {
      W(rkRecordIndex(openLeaf, "RKIKYM") + 4 + openSlot) = nearValue;
      RKPAGE(kRkDirty, openLeaf);
    }
    if (edge == to) break;
    openLeaf = leaf;
    openSlot = edge - first + 1;
    q = edge + step;
  }
  setEntryAt(idfld, jksign, to, moving);
}

void RKIKYX(int idtab, int iarec, std::int32_t index, int idfld, int nkw, std::span<const std::int32_t> newKey,
            int unique, int& result) {
  (void)index;
  rkRecordIndex(iarec, "RKIKYX");
  RKPAGE(kRkPin, iarec);
  const int iktab = rkFld(idfld, RkFldW::IKTAB);
  const int iskey = rkRca(iktab, RkRcaW::ISKEY);
  const int kind = rkFld(idfld, RkFldW::KDFLD);
  const int n = rkRca(idtab, RkRcaW::NOREC);
  const std::vector<std::int32_t> old = keyOf(iarec, idfld, nkw);
  for (int order : {JFORWD, JREVER}) {
    if (order == JFORWD && iskey != 1 && iskey != 3) continue;
    if (order == JREVER && (!twoOrders(kind) || (iskey != 2 && iskey != 3))) continue;
    if (RkPendingIndex* p = pendingOf(idfld, order)) {
      if (const std::optional<Place> place = p->nkw == nkw ? findPending(*p, old, iarec) : std::nullopt) {
        if (!moveWithPending(*p, *place, old, newKey, n, unique)) {
          result = 0;
          RKPAGE(kRkUnpinDirty, iarec);
          return;
        }
        continue;
      }
      // An older record: the index is put in order on its pages first.
      settle(*p);
    }
    int rec = iarec;
    int h = 0;
    searchPages(3, idfld, order, n, nkw, old, rec, h);
    if (h == 0) RKERRO(-2, "RKIKYX", {}, " ");
    int found = 0;
    int j = 0;
    searchPages(2, idfld, order, h == n ? n - 1 : n, nkw, newKey, found, j);
    if (found != -1) {
      if (unique != 0) {
        result = 0;
        RKPAGE(kRkUnpinDirty, iarec);
        return;
      }
      j += 1;
    }
    if (j > h) j -= 1;
    if (j == h) continue;
    if (h == n) {
      // The last record (as a rule the one just made) goes before others:
      // instead of moving every entry after its place on by one, it waits
      // at position N for its place, and so do the records made after it.
      addPending(startPending(idfld, order, n), iarec, newKey, j - 1);
      continue;
    }
    RKIKYM(idfld, order, h, j);
  }
  RKPAGE(kRkUnpinDirty, iarec);
}

void RKIKYD(bool mode, int nokey, int idtab, int n, int iarec) {
  // Positions of the pages are taken out below: every index of the table
  // is put in order on its pages first.
  forEachKey(idtab, nokey, [&](int f) {
    settleIndex(f, JFORWD);
    settleIndex(f, JREVER);
  });
  forEachKey(idtab, nokey, [&](int f) {
    const std::int64_t e = blockLength(f);
    const int iktab = rkFld(f, RkFldW::IKTAB);
    const int levels = rkRca(iktab, RkRcaW::NLEVL);
    const int kind = rkFld(f, RkFldW::KDFLD);
    const int nkw = rkKeyWords(f);
    if (rkRca(iktab, RkRcaW::ISKEY) != (twoOrders(kind) ? 3 : 1)) RKERRO(-98, "RKIKYD", {f}, " ");
    const bool shrink = n == 1 || n - 1 <= (levels >= 1 ? powE(e, levels - 1) : 0);
    for (int order : {JFORWD, JREVER}) {
      if (order == JREVER && !twoOrders(kind)) break;
      if (mode) {
        const std::vector<std::int32_t> key = keyOf(iarec, f, nkw);
        int rec = iarec;
        int h = 0;
        searchPages(3, f, order, n, nkw, key, rec, h);
        if (h == 0) RKERRO(-2, "RKIKYD", {}, " ");
        if (h != n) RKIKYM(f, order, h, n);
      }
      if (n % e != 1) {
        setEntryAt(f, order, n, -1);
      } else if (shrink) {
        const int root = rkRca(iktab, rootWord(order));
        int newRoot = -1;
        if (n != 1 && root != -1) {
          newRoot = entry(root, 1);
          releaseChain(iktab, entry(root, 2), levels - 1);
        }
        if (root != -1) releaseChain(iktab, root, 1);
        rkRca(iktab, rootWord(order)) = newRoot;
      } else {
        int block = rkRca(iktab, rootWord(order));
        std::int64_t pp = n;
        for (int k = levels; k >= 2 && block != -1; --k) {
          const std::int64_t span = powE(e, k - 1);
          const std::int64_t i = (pp - 1) / span + 1;
          pp = (pp - 1) % span + 1;
          const int child = entry(block, i);
          if (pp == 1) {
            setEntry(block, i, -1);
            releaseChain(iktab, child, k - 1);
            break;
          }
          block = child;
        }
      }
    }
    if (shrink) rkRca(iktab, RkRcaW::NLEVL) = levels - 1;
  });
}

// ---- Checks and finders ------------------------------------------------------------------

void RKICKY(int idtab, int idfld, int keyClass, int sorted, int length, int& status) {
  status = 0;
  RKICTB(1, idtab, status);
  RKICFL(1, idfld, status);
  if (rkFld(idfld, RkFldW::IDTBF) != idtab) RKERRO(-84, "RKICKY", {idfld, idtab}, " ");
  const int kind = rkFld(idfld, RkFldW::KDFLD);
  switch (keyClass) {
    case 1:
      if (kind != JIKEY && kind != JAKEY) RKERRO(-93, "RKICKY", {idfld}, " ");
      break;
    case 2:
      if (kind != JCKEY) RKERRO(-94, "RKICKY", {idfld}, " ");
      if (length < rkFld(idfld, RkFldW::LSFLD)) {
        RKERRO(-96, "RKICKY", {length, rkFld(idfld, RkFldW::LSFLD), idtab, idfld}, " ");
      }
      break;
    case 3:
      if (kind != JIAKY && kind != JIAK2 && kind != JAAKY && kind != JAAK2) RKERRO(-95, "RKICKY", {idfld}, " ");
      if (length < rkFld(idfld, RkFldW::LAFLD)) {
        RKERRO(-97, "RKICKY", {length, rkFld(idfld, RkFldW::LAFLD), idtab, idfld}, " ");
      }
      break;
    default:
      if (keyClass != 0) RKERRO(-2, "RKICKY", {}, " ");
      if (!rkKindIsKey(kind)) RKERRO(-92, "RKICKY", {idfld}, " ");
      break;
  }
  if (sorted != 0 && rkRca(rkFld(idfld, RkFldW::IKTAB), RkRcaW::ISKEY) <= 0) RKERRO(-98, "RKICKY", {idfld}, " ");
}

void RKKEYC(int idtab, int idfld, std::string_view key, int& position, int& iarec) {
  int status = 0;
  // The text is blank-padded to the key's length, so a shorter one is no
  // fault here.
  if (checkLevel() == 5) RKICKY(idtab, idfld, 2, 1, kRkLongestKey, status);
  const int lsfld = rkFld(idfld, RkFldW::LSFLD);
  const int nkw = (lsfld - 1) / 4 + 1;
  if (nkw < 1 || nkw > kRkLongestKey / 4) RKERRO(-96, "RKKEYC", {lsfld, kRkLongestKey, idtab, idfld}, " ");
  std::array<std::int32_t, kRkLongestKey / 4> words{};
  UXPACK(words, key.substr(0, static_cast<std::size_t>(lsfld)), nkw);
  iarec = -1;
  RKIFND(1, idtab, idfld, JNONE, rkRca(idtab, RkRcaW::NOREC), nkw,
         std::span<const std::int32_t>(words.data(), static_cast<std::size_t>(nkw)), iarec, position);
}

void RKKEYI(int idtab, int idfld, int key, int& position, int& iarec) {
  int status = 0;
  if (checkLevel() == 5) RKICKY(idtab, idfld, 1, 1, 1, status);
  const std::array<std::int32_t, 1> words{key};
  iarec = -1;
  RKIFND(1, idtab, idfld, JNONE, rkRca(idtab, RkRcaW::NOREC), 1, words, iarec, position);
}

void RKKIA1(int idtab, int idfld, int jksign, std::span<const int> key, int n, int& position, int& iarec) {
  int status = 0;
  // Never more words than the caller owns.
  const int given = std::min(n, static_cast<int>(key.size()));
  if (checkLevel() == 5) {
    RKICKY(idtab, idfld, 3, 1, given, status);
    checkOrderCode("RKKIA1", idfld, jksign);
  }
  const int nkw = rkFld(idfld, RkFldW::LAFLD);
  if (nkw < 1 || nkw > static_cast<int>(key.size())) {
    RKERRO(-97, "RKKIA1", {given, nkw, idtab, idfld}, " ");
  }
  iarec = -1;
  RKIFND(1, idtab, idfld, jksign, rkRca(idtab, RkRcaW::NOREC), nkw, key.first(static_cast<std::size_t>(nkw)), iarec,
         position);
}

int RKKFND(std::string_view name, int n, std::span<const int> keys, std::string_view text, int& status) {
  int idtab = 0;
  int idfld = 0;
  int kind = 0;
  int found = 0;
  RKIDFN(name, idtab, idfld, kind, found);
  if (found != 0) {
    status = 2;
    return -1;
  }
  int position = 0;
  int iarec = -1;
  if (n == 1) {
    if (keys.empty()) RKERRO(-97, "RKKFND", {0, 1, idtab, idfld}, " ");
    RKKEYI(idtab, idfld, keys[0], position, iarec);
  } else if (n <= 0) {
    RKKEYC(idtab, idfld, text, position, iarec);
  } else {
    const std::string_view order = ftTrimmed(text);
    const int jksign = order == "FORWARD" ? JFORWD : order == "REVERSE" ? JREVER : JNONE;
    RKKIA1(idtab, idfld, jksign, keys, n, position, iarec);
  }
  status = iarec == -1 ? 1 : 0;
  return iarec;
}

void RKADIX(int idtab, int idfld, int jksign, int ixkey, int& iarec) {
  const int level = checkLevel();
  if (level < 1 || level > 5) RKERRO(-2, "RKADIX", {}, " ");
  int status = 0;
  if (level == 5) {
    RKICKY(idtab, idfld, 0, 1, 0, status);
    checkOrderCode("RKADIX", idfld, jksign);
  }
  const int n = rkRca(idtab, RkRcaW::NOREC);
  if (level >= 3 && (ixkey < 1 || ixkey > n)) RKERRO(-91, "RKADIX", {ixkey, n}, " ");
  if (pendingOf(idfld, jksign) != nullptr) {
    iarec = recordAt(idfld, jksign, ixkey);
    return;
  }
  int first = 0;
  int last = 0;
  std::int32_t base = 0;
  int leaf = 0;
  addressPosition(idfld, jksign, ixkey, first, last, base, leaf);
  iarec = W(static_cast<std::int64_t>(base) + ixkey);
  RKPAGE(kRkTouch, leaf);
}

int RKKYCT(int idtab, int& count) {
  int status = 0;
  if (checkLevel() == 5) RKICTB(1, idtab, status);
  count = rkRca(idtab, RkRcaW::NOREC);
  return count;
}

void RKWALK(int idtab, int idfld, int jksign, int jdirct, const RkWalkRoutine& routine, int& status) {
  status = 0;
  routine(1, idtab, -1, status);
  int result = 0;
  if (status != -1) {
    auto visit = [&](int iarec) {
      status = 0;
      routine(2, idtab, iarec, status);
      if (status == -1) result = -1;
      return status != -1;
    };
    if (idfld == JNONE) {
      int iarec = -1;
      for (;;) {
        RKADAD(idtab, jdirct, iarec);
        if (iarec == -1 || !visit(iarec)) break;
      }
    } else {
      int n = 0;
      RKKYCT(idtab, n);
      int iarec = -1;
      if (jdirct == JALLNX) {
        for (int p = 1; p <= n; ++p) {
          RKADIX(idtab, idfld, jksign, p, iarec);
          if (!visit(iarec)) break;
        }
      } else if (jdirct == JALLPV) {
        for (int p = n; p >= 1; --p) {
          RKADIX(idtab, idfld, jksign, p, iarec);
          if (!visit(iarec)) break;
        }
      }
    }
  } else {
    result = -1;
  }
  status = result;
  routine(3, idtab, -1, status);
  status = result;
}

}  // namespace liskavor
