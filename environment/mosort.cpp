#include "environment/mosort.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/rtsup.h"

namespace liskavor {

namespace {

constexpr int kMaxNameLength = 80;

// The count held to every array's capacity.
template <typename... Arrays>
std::size_t heldCount(int n, const Arrays&... arrays) {
  if (n <= 0) return 0;
  std::size_t count = static_cast<std::size_t>(n);
  ((count = std::min(count, arrays.size())), ...);
  return count;
}

// The exchange sort on keys x[0..n), moving every companion with them. Each
// comparison reads the current x[i], which changes with every exchange.
// Keys that are all different and no NaN have a single ascending (and a
// single descending) order, whatever way it is reached: the exchange sort
// ends in it too, so an O(n log n) sort gives the same arrays. False, with
// nothing moved, when two keys are equal or one is NaN: then only the
// exchanges themselves give the tie order.
template <typename... Companions>
bool sortDistinct(bool ascending, std::size_t n, std::span<float> x, Companions... companions) {
  for (std::size_t i = 0; i < n; ++i)
    if (std::isnan(x[i])) return false;
  std::vector<std::size_t> order(n);
  for (std::size_t i = 0; i < n; ++i) order[i] = i;
  if (ascending)
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return x[a] < x[b]; });
  else
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return x[a] > x[b]; });
  for (std::size_t k = 0; k + 1 < n; ++k)
    if (x[order[k]] == x[order[k + 1]]) return false;
  auto apply = [&](auto values) {
    std::vector<std::remove_cvref_t<decltype(values[0])>> moved(n);
    for (std::size_t k = 0; k < n; ++k) moved[k] = values[order[k]];
    std::copy(moved.begin(), moved.end(), values.begin());
  };
  apply(x);
  (apply(companions), ...);
  return true;
}

// Below this many keys the exchange sort is as quick as the check above.
constexpr std::size_t kDistinctSortFrom = 16;

template <typename... Companions>
void exchangeSort(int option, std::size_t n, std::span<float> x, Companions... companions) {
  const bool ascending = option == kSortAscending;
  if (n >= kDistinctSortFrom && sortDistinct(ascending, n, x, companions...)) return;
  for (std::size_t i = 0; i + 1 < n; ++i) {
    for (std::size_t j = i + 1; j < n; ++j) {
      const bool exchange = ascending ? x[i] > x[j] : x[j] >= x[i];
      if (!exchange) continue;
      std::swap(x[i], x[j]);
      (std::swap(companions[i], companions[j]), ...);
    }
  }
}

void fillPermutation(std::span<int> perm, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) perm[i] = static_cast<int>(i) + 1;
}

template <typename T>
void sortThree(int option, int n, std::span<float> x, std::span<T> a, std::span<T> b, std::span<int> perm) {
  const std::size_t count = heldCount(n, x, a, b, perm);
  fillPermutation(perm, count);
  exchangeSort(option, count, x, a, b, perm);
}

template <typename T>
void groupSort(int option, float tol, int n, std::span<float> x, std::span<float> y, std::span<T> a,
               std::span<int> perm) {
  const std::size_t count = heldCount(n, x, y, a, perm);
  fillPermutation(perm, count);
  exchangeSort(option, count, x, y, a, perm);
  if (count < 2) return;
  std::size_t first = 0;  // first entry of the group being gathered
  for (std::size_t j = 1; j <= count; ++j) {
    bool joins = false;
    if (j < count) {
      const float gap = std::fabs(x[j] - x[j - 1]);
      // The last entry joins its neighbour's group only when strictly
      // within the tolerance.
      joins = j + 1 < count ? gap <= tol : gap < tol;
    }
    if (joins) continue;
    const std::size_t size = j - first;
    if (size >= 2) {
      exchangeSort(option, size, y.subspan(first, size), a.subspan(first, size), perm.subspan(first, size));
    }
    first = j;
  }
}

// The comparison key of a name: a trailing number right-justified behind
// blanks, so that it compares by its value.
std::string nameKey(std::string_view name) {
  const std::size_t length = name.size();
  const std::size_t t = ftTrimmed(name).size();
  if (t == 0 || t >= length) return std::string(name);
  const char last = name[t - 1];
  if (last < '0' || last > '9') return std::string(name);
  std::size_t p = t;
  while (p > 0 && name[p - 1] >= '0' && name[p - 1] <= '9') --p;
  int status = 0;
  const int number = TXTOIN(name.substr(p), status);
  if (status != 0) return std::string(name);
  std::string key(name.substr(0, p));
  std::string digits(length - p, ' ');
  int nchar = 0;
  ITOTXT(number, "Right", FText(digits.data(), digits.size()), static_cast<int>(digits.size()), nchar);
  return key + digits;
}

// The order in which the insertion by exchanges leaves names of these
// keys: for i = 1 to n, for k = 1 to i - 1, the names at i and k are
// exchanged when key i is below key k. The positions 1 to i are then in
// key order, and the i-th name goes behind those of its own key; the
// exchanges that carry it there move the first name of every block of a
// greater key to that block's end. So each block of equal keys is a queue:
// a name of its key joins at the back, and every later name of a smaller
// key turns it by one. The turns between two names of a block are counted
// by how many names of a smaller key came before each (a Fenwick tree over
// the keys' ranks), which gives the exchanges' order in n log n, ties
// included, without making them. ORDER[k] is the former position of the
// name that ends at position k.
std::vector<std::size_t> exchangeOrder(const std::vector<std::string>& keys) {
  const std::size_t n = keys.size();
  std::vector<std::size_t> byKey(n);
  for (std::size_t i = 0; i < n; ++i) byKey[i] = i;
  std::stable_sort(byKey.begin(), byKey.end(),
                   [&](std::size_t a, std::size_t b) { return ftCompare(keys[a], keys[b]) < 0; });
  // Dense rank of each key (0 the smallest) and the number of names whose
  // key is below each rank.
  std::vector<std::size_t> rank(n);
  std::vector<std::size_t> below;
  for (std::size_t k = 0; k < n; ++k) {
    if (k == 0 || ftCompare(keys[byKey[k - 1]], keys[byKey[k]]) != 0) below.push_back(k);
    rank[byKey[k]] = below.size() - 1;
  }
  // smaller[i]: names before i whose key is below its key.
  std::vector<std::size_t> smaller(n);
  std::vector<std::size_t> tree(below.size() + 1, 0);
  for (std::size_t i = 0; i < n; ++i) {
    std::size_t sum = 0;
    for (std::size_t r = rank[i]; r > 0; r -= r & (~r + 1)) sum += tree[r];
    smaller[i] = sum;
    for (std::size_t r = rank[i] + 1; r < tree.size(); r += r & (~r + 1)) ++tree[r];
  }
  // Each block a ring of its names in arrival order: next[] links it,
  // tail[] is its back; the front follows the back.
  std::vector<std::size_t> next(n), tail(below.size()), size(below.size(), 0), lastSmaller(below.size(), 0);
  const auto turn = [&](std::size_t b, std::size_t turns) {
    if (size[b] < 2) return;
    for (turns %= size[b]; turns > 0; --turns) tail[b] = next[tail[b]];
  };
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t b = rank[i];
    if (size[b] == 0) {
      next[i] = i;
    } else {
      turn(b, smaller[i] - lastSmaller[b]);
      next[i] = next[tail[b]];
      next[tail[b]] = i;
    }
    tail[b] = i;
    ++size[b];
    lastSmaller[b] = smaller[i];
  }
  std::vector<std::size_t> order;
  order.reserve(n);
  for (std::size_t b = 0; b < below.size(); ++b) {
    turn(b, below[b] - lastSmaller[b]);
    std::size_t at = next[tail[b]];
    for (std::size_t k = 0; k < size[b]; ++k, at = next[at]) order.push_back(at);
  }
  return order;
}

}  // namespace

void MOSRTI(int option, int n, std::span<float> x, std::span<int> perm) {
  const std::size_t count = heldCount(n, x, perm);
  fillPermutation(perm, count);
  exchangeSort(option, count, x, perm);
}

void MOSRTP(int option, int n, std::span<float> x, std::span<float> y, std::span<int> perm) {
  const std::size_t count = heldCount(n, x, y, perm);
  fillPermutation(perm, count);
  exchangeSort(option, count, x, y, perm);
}

void MOSRT3(int option, int n, std::span<float> x, std::span<float> a, std::span<float> b, std::span<int> perm) {
  sortThree(option, n, x, a, b, perm);
}

void MOSRT3(int option, int n, std::span<float> x, std::span<int> a, std::span<int> b, std::span<int> perm) {
  sortThree(option, n, x, a, b, perm);
}

void MOGRPS(int option, float tol, int n, std::span<float> x, std::span<float> y, std::span<float> a,
            std::span<int> perm) {
  groupSort(option, tol, n, x, y, a, perm);
}

void MOGRPS(int option, float tol, int n, std::span<float> x, std::span<float> y, std::span<int> a,
            std::span<int> perm) {
  groupSort(option, tol, n, x, y, a, perm);
}

void MOSRTN(int n, FText names, int length) {
  if (n <= 0 || length <= 0 || length > kMaxNameLength) return;
  const auto width = static_cast<std::size_t>(length);
  const std::size_t count = std::min(static_cast<std::size_t>(n), names.size() / width);
  if (count < 2) return;
  std::vector<std::string> keys(count);
  for (std::size_t i = 0; i < count; ++i) keys[i] = nameKey(std::string_view(names.data() + i * width, width));
  const std::vector<std::size_t> order = exchangeOrder(keys);
  const std::string old(names.data(), count * width);
  for (std::size_t k = 0; k < count; ++k) std::copy_n(old.data() + order[k] * width, width, names.data() + k * width);
}

int MOIXTL(float v, std::span<const float> list, int n, float tol) {
  const std::size_t count = heldCount(n, list);
  for (std::size_t i = 0; i < count; ++i) {
    if (moWithin(v, list[i], tol)) return static_cast<int>(i) + 1;
  }
  return kIxtlNone;
}

MoValueIndex::MoValueIndex(std::span<const float> list, int n) {
  const std::size_t count = heldCount(n, list);
  for (std::size_t i = 0; i < count; ++i) append(list[i]);
}

void MoValueIndex::append(float v) {
  ++count_;
  if (!std::isnan(v)) byValue_.emplace_hint(byValue_.upper_bound(v), v, count_);
}

int MoValueIndex::first(float v, float tol) const {
  if (std::isnan(v) || std::isnan(tol) || tol < 0.0f) return kIxtlNone;
  const auto [from, to] = moWindow(v, tol);
  int best = kIxtlNone;
  for (auto it = byValue_.lower_bound(from); it != byValue_.end() && !(to < it->first); ++it)
    if (moWithin(v, it->first, tol) && (best == kIxtlNone || it->second < best)) best = it->second;
  return best;
}

void MoValueIndex::clear() {
  byValue_.clear();
  count_ = 0;
}

}  // namespace liskavor
