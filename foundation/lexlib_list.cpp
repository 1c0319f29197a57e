// Doubly linked text lists and counted text arrays.
#include <algorithm>
#include <cmath>
#include <new>

#include "foundation/lexlib.h"

namespace liskavor {
namespace {

// Unique abbreviation over a sequence of names: an exact match wins over any
// number of abbreviations, two exact matches or two abbreviations are
// ambiguous.
class UniqueAbbreviation {
 public:
  // Returns false when the search is over (a second full match).
  bool offer(int index, NullableText name, NullableText word) {
    const int answer = LxAbbrevMatch(name, word);
    if (answer == kLxFullMatch) {
      // A second full match settles the answer as ambiguous, so the caller can stop offering
      // names.
      if (fullSeen_) {
        ambiguousFull_ = true;
        return false;
      }
      fullSeen_ = true;
      // Overwrites the index of an abbreviation seen earlier; once fullSeen_ is set, later
      // abbreviations no longer change it.
      result_ = index;
    } else if (answer != kLxNoMatch && !fullSeen_) {
      result_ = index;
    }
    if (answer != kLxNoMatch) ++count_;
    return true;
  }

  // The order of the tests carries the rule: abbreviations at 3 and 5 with a full match at 7 give
  // 7, although count_ is 3.
  int result() const {
    if (ambiguousFull_) return kLxAmbiguous;
    if (fullSeen_) return result_;
    if (count_ == 0) return kLxNoneMatched;
    return count_ == 1 ? result_ : kLxAmbiguous;
  }

 private:
  bool fullSeen_ = false;
  bool ambiguousFull_ = false;
  // Holds the latest abbreviation until a full match comes, so without one it is meaningful only
  // while count_ is 1.
  int result_ = kLxNoneMatched;
  int count_ = 0;
};

// Answers null if either the node or its text cannot be allocated, so callers check one pointer
// and need no exception handling for it.
LxTextNode* newNode(NullableText text) {
  LxTextNode* node = new (std::nothrow) LxTextNode;
  if (node == nullptr) return nullptr;
  try {
    node->text = text.copy();
  } catch (const std::bad_alloc&) {
    // The node exists already when copying its text fails, and nobody else holds it yet.
    delete node;
    return nullptr;
  }
  return node;
}

// The count actually usable: never past the array's own end.
int usable(int n, std::size_t size) { return std::clamp(n, 0, static_cast<int>(size)); }

// The lowest matching index wins. A null text is answered with -1 before the array is looked at,
// so it cannot be used to find a null entry.
int arrayIndex(NullableText text, std::span<const MaybeText> array, int n, bool ignoreCase) {
  if (text.null()) return -1;
  n = usable(n, array.size());
  for (int i = 0; i < n; ++i) {
    const bool same = ignoreCase ? LxStrEqualNoCase(array[i], text) : LxStrEqual(array[i], text);
    if (same) return i;
  }
  return -1;
}

}  // namespace

// ---------------------------------------------------------------------------
// Text lists

LxTextNode* LxListNodeNew() { return new (std::nothrow) LxTextNode; }

LxTextNode* LxListNodeNewText(NullableText text) { return newNode(text); }

// Joins the neighbours to each other before deleting. A caller whose head pointer is this node
// must take the next one beforehand, as LxListRemove does.
void LxListNodeFree(LxTextNode* node) {
  if (node == nullptr) return;
  if (node->previous) node->previous->next = node->next;
  if (node->next) node->next->previous = node->previous;
  delete node;
}

LxTextNode* LxListFirst(LxTextNode* node) {
  while (node && node->previous) node = node->previous;
  return node;
}

LxTextNode* LxListLast(LxTextNode* node) {
  while (node && node->next) node = node->next;
  return node;
}

// Looks from the given node onwards, not at nodes before it. Mode 1 respects case; every other
// value ignores it.
LxTextNode* LxListFind(LxTextNode* node, NullableText name, int mode) {
  for (; node; node = node->next) {
    const bool same = mode == 1 ? LxStrEqual(node->text, name) : LxStrEqualNoCase(node->text, name);
    if (same) return node;
  }
  return nullptr;
}

LxTextNode* LxListFindSub(LxTextNode* node, NullableText pattern, int caseSensitive, int& position) {
  for (; node; node = node->next) {
    // Nodes without a text are passed over; position is set to -1 when the search ends with
    // nothing found.
    if (!node->text) continue;
    const int at = caseSensitive != 0 ? LxStrPos(pattern, node->text) : LxStrPosNoCase(pattern, node->text);
    if (at >= 0) {
      position = at;
      return node;
    }
  }
  position = -1;
  return nullptr;
}

// With a null node the new one is returned unlinked, as the start of a list; LxListDup and
// LxListAddUnique rely on this. A null result means allocation failed and the list is unchanged.
LxTextNode* LxListInsertAfter(LxTextNode* node, NullableText text) {
  LxTextNode* added = newNode(text);
  if (added == nullptr || node == nullptr) return added;
  added->previous = node;
  // The old successor must be taken over and linked back before node->next is overwritten below,
  // or the rest of the list would be lost.
  added->next = node->next;
  if (node->next) node->next->previous = added;
  node->next = added;
  return added;
}

// Inserting before the first node makes the returned node the new first one, so a caller keeping a
// head pointer has to update it.
LxTextNode* LxListInsertBefore(LxTextNode* node, NullableText text) {
  LxTextNode* added = newNode(text);
  if (added == nullptr || node == nullptr) return added;
  added->next = node;
  added->previous = node->previous;
  if (node->previous) node->previous->next = added;
  node->previous = added;
  return added;
}

// Returns the head to go on using: the old one, or the new node if the list was empty. When
// allocation fails, the old head comes back with added at 0.
LxTextNode* LxListAddUnique(LxTextNode* head, NullableText text, int mode, int& added) {
  added = 0;
  if (LxListFind(head, text, mode)) return head;
  LxTextNode* node = LxListInsertAfter(LxListLast(head), text);
  if (node == nullptr) return head;
  added = 1;
  return head ? head : node;
}

LxTextNode* LxListRemove(LxTextNode* head, NullableText text, int mode, int& removed) {
  removed = 0;
  LxTextNode* found = LxListFind(head, text, mode);
  if (found == nullptr) return head;
  removed = 1;
  // Worked out before the node is freed, since its next link cannot be read afterwards. Removing
  // the only node gives null.
  LxTextNode* newHead = found == head ? head->next : head;
  LxListNodeFree(found);
  return newHead;
}

// Positive n steps forward, negative n backward and 0 stays: from A in A, B, C, n = 2 gives C.
// Stepping off either end gives null.
NullableText LxListNth(const LxTextNode* node, int n) {
  for (; node && n > 0; --n) node = node->next;
  for (; node && n < 0; ++n) node = node->previous;
  if (node == nullptr) return nullptr;
  return NullableText(node->text);
}

int LxListCount(const LxTextNode* node) {
  int count = 0;
  for (; node; node = node->next) ++count;
  return count;
}

LxTextNode* LxListDup(const LxTextNode* node) {
  LxTextNode* first = nullptr;
  LxTextNode* last = nullptr;
  for (; node; node = node->next) {
    LxTextNode* copy = LxListInsertAfter(last, node->text);
    if (copy == nullptr) {
      // A failed copy is released whole, so the caller gets either a complete list or null, which
      // is also the answer for an empty list.
      LxListFree(first);
      return nullptr;
    }
    if (first == nullptr) first = copy;
    last = copy;
  }
  return first;
}

void LxListFree(LxTextNode* node) {
  // Nodes before this one stay, and must not keep a link into freed ones.
  if (node && node->previous) node->previous->next = nullptr;
  while (node) {
    // The link has to be read while the node still exists.
    LxTextNode* next = node->next;
    delete node;
    node = next;
  }
}

LxTextArray LxListToArray(const LxTextNode* node, int& count) {
  LxTextArray array;
  try {
    for (; node; node = node->next) array.push_back(node->text);
  } catch (const std::bad_alloc&) {
    // A partly filled array is dropped, so running out of memory looks the same as an empty list:
    // count is 0.
    array.clear();
  }
  count = static_cast<int>(array.size());
  return array;
}

int LxListAbbrevMatch(const LxTextNode* node, NullableText word) {
  UniqueAbbreviation search;
  for (int index = 0; node; node = node->next, ++index) {
    // The loop still advances index for a node without text, so the answer is a position from 0 in
    // the list that LxListNth can use.
    if (!node->text) continue;
    if (!search.offer(index, node->text, word)) break;
  }
  return search.result();
}

int LxListWildMatch(NullableText pattern, const LxTextNode* node, std::span<int> flags, int exact) {
  int matches = 0;
  for (std::size_t i = 0; node; node = node->next, ++i) {
    const bool match = LxWildMatch(pattern, node->text, exact);
    // Matches beyond the end of flags are still counted: with 2 flags and 5 nodes the result
    // covers all 5. Flags beyond the last node keep their old values.
    if (i < flags.size()) flags[i] = match ? 1 : 0;
    if (match) ++matches;
  }
  return matches;
}

// ---------------------------------------------------------------------------
// Text arrays

LxTextArray LxArrayNew(int n) {
  if (n <= 0) return {};
  try {
    return LxTextArray(static_cast<std::size_t>(n));
  } catch (const std::bad_alloc&) {
    return {};
  }
}

void LxArrayFree(int /*n*/, LxTextArray& array) {
  array.clear();
  // Clearing alone keeps the array's capacity; this asks for the memory to be given back.
  array.shrink_to_fit();
}

LxTextArray LxArrayDup(int n, std::span<const MaybeText> array) {
  n = usable(n, array.size());
  try {
    return LxTextArray(array.begin(), array.begin() + n);
  } catch (const std::bad_alloc&) {
    return {};
  }
}

int LxArrayMaxLen(int n, std::span<const MaybeText> array) {
  n = usable(n, array.size());
  int longest = 0;
  // Lengths are full sizes, trailing blanks included; null entries are skipped, and 0 is the
  // answer if no entry has a text.
  for (int i = 0; i < n; ++i)
    if (array[i]) longest = std::max(longest, static_cast<int>(array[i]->size()));
  return longest;
}

int LxArrayIndex(NullableText text, std::span<const MaybeText> array, int n) {
  return arrayIndex(text, array, n, false);
}

int LxArrayIndexNoCase(NullableText text, std::span<const MaybeText> array, int n) {
  return arrayIndex(text, array, n, true);
}

int LxArrayWildMatch(NullableText pattern, std::span<const MaybeText> array, int n, std::span<int> flags,
                     int exact) {
  n = usable(n, array.size());
  // Clearing comes before the early return so that a null pattern leaves zeros, not old values, in
  // the flags. Those from n onwards are untouched.
  std::fill(flags.begin(), flags.begin() + std::min(flags.size(), static_cast<std::size_t>(n)), 0);
  if (pattern.null() || array.empty()) return 0;
  int matches = 0;
  for (int i = 0; i < n; ++i) {
    const bool match = LxWildMatch(pattern, array[i], exact);
    if (static_cast<std::size_t>(i) < flags.size()) flags[i] = match ? 1 : 0;
    if (match) ++matches;
  }
  return matches;
}

int LxArrayAbbrevMatch(std::span<const MaybeText> array, int n, NullableText word) {
  n = usable(n, array.size());
  if (word.null() || n == 0) return kLxNoneMatched;
  UniqueAbbreviation search;
  // Null entries are offered too and left to LxAbbrevMatch, whereas LxListAbbrevMatch skips them
  // itself.
  for (int i = 0; i < n; ++i)
    if (!search.offer(i, array[i], word)) break;
  return search.result();
}

void LxArraySort(int n, std::span<MaybeText> array) {
  n = usable(n, array.size());
  // Also keeps 0 away from the logarithm below.
  if (n < 1) return;
  // Shell sort with the gaps 2^k - 1; equal entries are never exchanged, so
  // the order of equal names is this sort's own, not their input order.
  const int m = static_cast<int>(std::log2(static_cast<double>(n)) + 0.00001);
  // For n = 10, m is 3 and the gaps run 15, 7, 3, 1. The first gap is at least n, so that pass
  // does nothing. The small addend to the logarithm keeps a power of two from being rounded down
  // to the exponent below.
  for (int gap = (1 << (m + 1)) - 1; gap >= 1; gap /= 2) {
    for (int i = gap; i < n; ++i) {
      // Each entry sinks through its chain of gap-spaced neighbours until the one before it is not
      // greater. The last pass, with gap 1, is a plain insertion sort and completes the order.
      for (int j = i; j >= gap && LxCompareNatural(array[j], array[j - gap]) < 0; j -= gap)
        std::swap(array[j], array[j - gap]);
    }
  }
}

}  // namespace liskavor
