// Key indexes, finders and walks.
#include "database/rkkey.h"

#include <algorithm>
#include <array>
#include <cstring>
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

std::int32_t entryAt(int idfld, int jksign, int pos) {
  int first = 0;
  int last = 0;
  std::int32_t base = 0;
  int leaf = 0;
  RKARIX(idfld, jksign, pos, first, last, base, leaf);
  return W(static_cast<std::int64_t>(base) + pos);
}
void setEntryAt(int idfld, int jksign, int pos, std::int32_t value) {
  int first = 0;
  int last = 0;
  std::int32_t base = 0;
  int leaf = 0;
  RKARIX(idfld, jksign, pos, first, last, base, leaf);
  W(static_cast<std::int64_t>(base) + pos) = value;
  RKPAGE(kRkDirty, leaf);
}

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

}  // namespace

int rkKeyWords(int idfld) {
  const int kind = rkFld(idfld, RkFldW::KDFLD);
  if (kind == JIKEY || kind == JAKEY) return 1;
  if (kind == JCKEY) return (rkFld(idfld, RkFldW::LSFLD) - 1) / 4 + 1;
  return std::max(rkFld(idfld, RkFldW::LAFLD), 1);
}

// ---- Addressing and search ---------------------------------------------------------

void RKARIX(int idfld, int jksign, int pos, int& first, int& last, std::int32_t& base, int& leaf) {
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

void RKIFND(int mode, int idtab, int idfld, int jksign, int n, int nkw, std::span<const std::int32_t> key, int& iarec,
            int& position) {
  (void)idtab;
  const int given = iarec;
  if (n <= 0) {
    iarec = -1;
    position = mode == 3 ? 0 : 1;
    return;
  }
  const bool reverse = jksign == JREVER;
  const int iskey = rkRca(rkFld(idfld, RkFldW::IKTAB), RkRcaW::ISKEY);
  const bool kept = reverse ? (iskey == 2 || iskey == 3) : (iskey == 1 || iskey == 3);
  if (!kept) RKERRO(-2, "RKIFND", {}, " ");
  if (static_cast<int>(key.size()) < nkw) RKERRO(-2, "RKIFND", {}, " ");

  auto probe = [&](int p, int& rec) {
    rec = entryAt(idfld, jksign, p);
    return compareKey(key, nkw, rec, idfld, reverse);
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

  // A one-word key is searched by interpolation between the keys at the
  // ends of the interval, with a bisection after every guess that did not
  // halve it. On evenly spread keys two or three probes find the position
  // where bisection reads some seventeen records, most of them from disk.
  // Every probe keeps the invariant of the bisection (the key at lo is
  // below, at hi not below, the given key; for modes 2 and 3 at most and
  // above), so the position and record found are the same.
  const bool interpolate = nkw == 1;
  const double target = interpolate ? key[0] : 0.0;
  auto storedKey = [&](int record) { return static_cast<double>(W(keyIndex(record, idfld))); };
  int lo = 0;
  int hi = n + 1;
  bool loKnown = false;
  bool hiKnown = false;
  double vlo = 0.0;
  double vhi = 0.0;

  int rec = 0;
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
    if (interpolate) {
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
    if (interpolate) {
      hi = n;
      vhi = storedKey(rec);
      hiKnown = true;
    }
  }

  bool bisectNext = false;
  while (lo + 1 < hi) {
    int m = lo + (hi - lo) / 2;
    const bool guessed = interpolate && loKnown && hiKnown && !bisectNext && vhi > vlo;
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
      if (interpolate) {
        vlo = storedKey(rec);
        loKnown = true;
      }
    } else {
      hi = m;
      if (interpolate) {
        vhi = storedKey(rec);
        hiKnown = true;
      }
    }
    bisectNext = guessed && 2 * (hi - lo) > before;
  }
  if (mode == 1) {
    position = hi;
    iarec = found == -1 ? -1 : entryAt(idfld, jksign, hi);
    return;
  }
  if (found == -1) {
    position = mode == 2 ? lo + 1 : 0;
    iarec = -1;
    return;
  }
  position = lo;
  iarec = entryAt(idfld, jksign, lo);
  if (mode == 3 && iarec != given) scanBack(lo);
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
      const std::int32_t last = W(keyIndex(entryAt(f, JFORWD, n - 1), f));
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
  }
  RKPAGE(kRkUnpinDirty, iarec);
}

void RKIKYM(int idfld, int jksign, int from, int to) {
  if (from == to) return;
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
    RKARIX(idfld, jksign, q, first, last, base, leaf);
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
    int rec = iarec;
    int h = 0;
    RKIFND(3, idtab, idfld, order, n, nkw, old, rec, h);
    if (h == 0) RKERRO(-2, "RKIKYX", {}, " ");
    int found = 0;
    int j = 0;
    RKIFND(2, idtab, idfld, order, h == n ? n - 1 : n, nkw, newKey, found, j);
    if (found != -1) {
      if (unique != 0) {
        result = 0;
        RKPAGE(kRkUnpinDirty, iarec);
        return;
      }
      j += 1;
    }
    if (j > h) j -= 1;
    if (j != h) RKIKYM(idfld, order, h, j);
  }
  RKPAGE(kRkUnpinDirty, iarec);
}

void RKIKYD(bool mode, int nokey, int idtab, int n, int iarec) {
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
        RKIFND(3, idtab, f, order, n, nkw, key, rec, h);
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
  int first = 0;
  int last = 0;
  std::int32_t base = 0;
  int leaf = 0;
  RKARIX(idfld, jksign, ixkey, first, last, base, leaf);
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
