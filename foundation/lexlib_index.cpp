// A text array with an index of its entries: sorted views of the entries in
// upper case and as numbers, so that a typed word finds its matches by
// binary search.
#include <algorithm>
#include <cmath>
#include <optional>

#include "foundation/lexlib.h"

namespace liskavor {

namespace {

// An entry by its text in upper case, or by its value.
struct Name {
  std::string upper;
  int index = 0;
};
template <typename Number>
struct Value {
  Number value{};
  int index = 0;
};

// A number entry as its decimal digits, and its value to find it by.
struct Written {
  double value = 0.0;
  int index = 0;
  LxDecimal number;
};
// The number entries of one count of decimals, by (value, index).
struct SameDecimals {
  int decimals = 0;
  std::vector<Written> entries;
};

}  // namespace

struct LxIndexedArray::Index {
  // Built on the first question that needs them: the present entries by
  // (upper case, index), and those that read as numbers by (value, index).
  std::optional<std::vector<Name>> names;
  std::optional<std::vector<Value<float>>> floats;
  std::optional<std::vector<Value<double>>> doubles;
  std::optional<std::vector<SameDecimals>> written;
};

namespace {

// Each comparison of an entry counts as the library's work (LexCommon).
void countStep() { ++lexcom().comparisons; }

bool beginsWith(std::string_view text, std::string_view prefix) {
  countStep();
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// The names whose upper-case text begins with PREFIX (already upper case).
std::pair<std::vector<Name>::const_iterator, std::vector<Name>::const_iterator> beginningWith(
    const std::vector<Name>& names, std::string_view prefix) {
  const auto first = std::lower_bound(names.begin(), names.end(), prefix,
                                      [](const Name& n, std::string_view p) {
                                        countStep();
                                        return n.upper < p;
                                      });
  auto last = first;
  while (last != names.end() && beginsWith(last->upper, prefix)) ++last;
  return {first, last};
}

// The names whose upper-case text is TEXT, by increasing index.
std::pair<std::vector<Name>::const_iterator, std::vector<Name>::const_iterator> equalTo(
    const std::vector<Name>& names, std::string_view text) {
  const auto first = std::lower_bound(names.begin(), names.end(), text,
                                      [](const Name& n, std::string_view t) {
                                        countStep();
                                        return n.upper < t;
                                      });
  const auto last = std::upper_bound(first, names.end(), text, [](std::string_view t, const Name& n) {
    countStep();
    return t < n.upper;
  });
  return {first, last};
}

template <typename Number>
std::vector<Value<Number>> numbersOf(const LxTextArray& texts,
                                                            bool (*read)(NullableText, Number&)) {
  std::vector<Value<Number>> values;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    Number v{};
    // Read as LxArrayFloatEqual and LxArrayDoubleEqual read them: an entry
    // that is no number matches nothing. The readers refuse NaN, so the
    // order below is a strict one.
    if (read(texts[i], v)) values.push_back({v, static_cast<int>(i)});
  }
  std::sort(values.begin(), values.end(), [](const auto& a, const auto& b) {
    countStep();
    return a.value < b.value || (!(b.value < a.value) && a.index < b.index);
  });
  return values;
}

template <typename Number>
std::vector<int> numbersEqual(const std::vector<Value<Number>>& values, NullableText text,
                              bool (*read)(NullableText, Number&)) {
  Number wanted{};
  if (text.null() || !read(text, wanted)) return {};
  const auto first = std::lower_bound(values.begin(), values.end(), wanted,
                                      [](const auto& v, Number w) {
                                        countStep();
                                        return v.value < w;
                                      });
  std::vector<int> found;
  // Equal values (0.0 and -0.0 among them) stand together, by index.
  for (auto it = first; it != values.end() && !(wanted < it->value); ++it) {
    countStep();
    found.push_back(it->index);
  }
  return found;
}

// The number entries grouped by their count of decimals: a list of
// numbers written alike has one group or a few.
std::vector<SameDecimals> writtenOf(const LxTextArray& texts) {
  std::vector<SameDecimals> groups;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    Written w;
    if (!LxTextToDecimal(texts[i], w.number)) continue;
    LxTextToDouble(texts[i], w.value);
    w.index = static_cast<int>(i);
    auto group = std::find_if(groups.begin(), groups.end(),
                              [&](const SameDecimals& g) { return g.decimals == w.number.decimals; });
    if (group == groups.end()) group = groups.insert(groups.end(), SameDecimals{w.number.decimals, {}});
    group->entries.push_back(std::move(w));
  }
  for (SameDecimals& g : groups)
    std::sort(g.entries.begin(), g.entries.end(), [](const Written& a, const Written& b) {
      countStep();
      return a.value < b.value || (!(b.value < a.value) && a.index < b.index);
    });
  return groups;
}

}  // namespace

LxIndexedArray::LxIndexedArray() = default;
LxIndexedArray::LxIndexedArray(LxTextArray texts) : texts_(std::move(texts)) {}
LxIndexedArray::LxIndexedArray(const LxIndexedArray& other) : texts_(other.texts_) {}
LxIndexedArray::LxIndexedArray(LxIndexedArray&& other) noexcept
    : texts_(std::move(other.texts_)), index_(std::move(other.index_)) {
  other.forget();
}
LxIndexedArray& LxIndexedArray::operator=(const LxIndexedArray& other) {
  if (this != &other) {
    texts_ = other.texts_;
    forget();
  }
  return *this;
}
LxIndexedArray& LxIndexedArray::operator=(LxIndexedArray&& other) noexcept {
  if (this != &other) {
    texts_ = std::move(other.texts_);
    index_ = std::move(other.index_);
    other.texts_.clear();
    other.forget();
  }
  return *this;
}
LxIndexedArray& LxIndexedArray::operator=(LxTextArray texts) {
  texts_ = std::move(texts);
  forget();
  return *this;
}
LxIndexedArray::~LxIndexedArray() = default;

void LxIndexedArray::clear() {
  texts_.clear();
  forget();
}

void LxIndexedArray::push_back(MaybeText text) {
  texts_.push_back(std::move(text));
  forget();
}

void LxIndexedArray::forget() { index_.reset(); }

const LxIndexedArray::Index& LxIndexedArray::index() const {
  if (!index_) index_ = std::make_unique<Index>();
  if (!index_->names) {
    std::vector<Name> names;
    names.reserve(texts_.size());
    for (std::size_t i = 0; i < texts_.size(); ++i)
      if (texts_[i]) names.push_back({ftUpperCopy(*texts_[i]), static_cast<int>(i)});
    std::sort(names.begin(), names.end(), [](const Name& a, const Name& b) {
      countStep();
      return a.upper < b.upper || (a.upper == b.upper && a.index < b.index);
    });
    index_->names = std::move(names);
  }
  return *index_;
}

int LxIndexedArray::abbrevMatch(NullableText word) const {
  if (word.null() || texts_.empty()) return kLxNoneMatched;
  const std::string upper = ftUpperCopy(word.view());
  if (upper.empty()) return kLxNoneMatched;
  const std::vector<Name>& names = *index().names;
  // A name matches in full exactly when it is the word in upper case: a
  // hyphen that skips part of the name leaves the word the shorter. One
  // full match wins, two are ambiguous.
  const auto [fullFirst, fullLast] = equalTo(names, upper);
  if (fullLast - fullFirst >= 2) return kLxAmbiguous;
  if (fullLast - fullFirst == 1) return fullFirst->index;
  // The characters of the word before its first hyphen (after its first
  // character) are compared one by one with the name's, so every
  // abbreviation begins with them. With no full match two abbreviations
  // decide the answer.
  const std::string_view prefix = std::string_view(upper).substr(0, upper.find('-', 1));
  const auto [first, last] = beginningWith(names, prefix);
  int found = kLxNoneMatched;
  int count = 0;
  for (auto it = first; it != last; ++it) {
    if (LxAbbrevMatch(texts_[static_cast<std::size_t>(it->index)], word) == kLxNoMatch) continue;
    if (++count == 2) return kLxAmbiguous;
    found = it->index;
  }
  return found;
}

int LxIndexedArray::indexNoCase(NullableText text) const {
  if (text.null()) return -1;
  const std::vector<Name>& names = *index().names;
  const auto [first, last] = equalTo(names, ftUpperCopy(text.view()));
  return first == last ? -1 : first->index;
}

std::vector<int> LxIndexedArray::equalNoCase(NullableText text) const {
  if (text.null()) return {};
  const std::vector<Name>& names = *index().names;
  const auto [first, last] = equalTo(names, ftUpperCopy(text.view()));
  std::vector<int> found;
  for (auto it = first; it != last; ++it) found.push_back(it->index);
  return found;
}

std::vector<int> LxIndexedArray::wildMatch(NullableText pattern) const {
  if (pattern.null() || texts_.empty()) return {};
  const std::string_view p = pattern.view();
  // Characters before the first wildcard are compared one by one with the
  // text's, ignoring case.
  const std::string literal = ftUpperCopy(p.substr(0, p.find_first_of("&*")));
  std::vector<int> found;
  if (literal.empty()) {
    for (std::size_t i = 0; i < texts_.size(); ++i)
      if (LxWildMatch(pattern, texts_[i], 0)) found.push_back(static_cast<int>(i));
    return found;
  }
  const std::vector<Name>& names = *index().names;
  const auto [first, last] = beginningWith(names, literal);
  for (auto it = first; it != last; ++it)
    if (LxWildMatch(pattern, texts_[static_cast<std::size_t>(it->index)], 0)) found.push_back(it->index);
  std::sort(found.begin(), found.end());
  return found;
}

std::vector<int> LxIndexedArray::floatEqual(NullableText text) const {
  if (!index_) index_ = std::make_unique<Index>();
  if (!index_->floats) index_->floats = numbersOf<float>(texts_, LxTextToFloat);
  return numbersEqual<float>(*index_->floats, text, LxTextToFloat);
}

std::vector<int> LxIndexedArray::doubleEqual(NullableText text) const {
  if (!index_) index_ = std::make_unique<Index>();
  if (!index_->doubles) index_->doubles = numbersOf<double>(texts_, LxTextToDouble);
  return numbersEqual<double>(*index_->doubles, text, LxTextToDouble);
}

std::vector<int> LxIndexedArray::roundedEqual(NullableText text) const {
  LxDecimal typed;
  double value = 0.0;
  if (!LxTextToDecimal(text, typed) || !LxTextToDouble(text, value)) return {};
  if (!index_) index_ = std::make_unique<Index>();
  if (!index_->written) index_->written = writtenOf(texts_);
  std::vector<int> found;
  for (const SameDecimals& group : *index_->written) {
    // Equal at D decimals, the two lie within half a unit of D decimals of
    // the same rounded number. The window is widened for the error of the
    // values read in binary, which only the test on the digits decides.
    const double unit = std::pow(10.0, -std::min(typed.decimals, group.decimals));
    const double reach = unit * (1.0 + 1e-9) + 1e-12 * (std::fabs(value) + unit) + 1e-300;
    const auto first = std::lower_bound(group.entries.begin(), group.entries.end(), value - reach,
                                        [](const Written& w, double v) {
                                          countStep();
                                          return w.value < v;
                                        });
    for (auto it = first; it != group.entries.end() && it->value <= value + reach; ++it)
      if (LxRoundedEqual(it->number, typed)) found.push_back(it->index);
  }
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace liskavor
