// Texts that may be absent: copies, comparison, quoting, fixed layouts and
// the name matching of line mode and the command line.
#include <algorithm>
#include <new>

#include "foundation/lexlib.h"

namespace liskavor {
namespace {

// The set is fixed and does not follow the locale. It serves the blank test and trimming; the
// quoting and abbreviation code below looks for the space character alone.
bool isWhite(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Runs an allocating step; memory exhaustion gives "no text" instead of an
// exception leaving the library.
template <class Make>
MaybeText allocating(Make make) {
  try {
    return make();
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

// Compares at most n characters. Texts that end together before n are equal, while one ending
// earlier than the other is not: "AB" and "ABC" agree for n = 2 but differ for n = 3. With n zero
// or negative the loop does not run and the answer is true.
bool equalUpTo(std::string_view a, std::string_view b, int n, bool ignoreCase) {
  for (int i = 0; i < n; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    const bool aEnded = k >= a.size();
    const bool bEnded = k >= b.size();
    if (aEnded || bEnded) return aEnded && bEnded;
    const char ca = ignoreCase ? ftUpperChar(a[k]) : a[k];
    const char cb = ignoreCase ? ftUpperChar(b[k]) : b[k];
    if (ca != cb) return false;
  }
  return true;
}

// Gives the zero-based start of the first occurrence, or -1. An empty pattern is found at 0, even
// in an empty text.
int findFrom(std::string_view pattern, std::string_view text, bool ignoreCase) {
  if (pattern.size() > text.size()) return -1;
  for (std::size_t i = 0; i + pattern.size() <= text.size(); ++i) {
    std::size_t k = 0;
    while (k < pattern.size() &&
           (ignoreCase ? ftUpperChar(text[i + k]) == ftUpperChar(pattern[k]) : text[i + k] == pattern[k]))
      ++k;
    if (k == pattern.size()) return static_cast<int>(i);
  }
  return -1;
}

// Walks pattern and text side by side. A "*" consumes nothing itself but sets mayskip, which takes
// effect at the next literal character. Since "&" takes its one character at once, "*&" matches
// "A" but not "AB", whereas "*&B" matches "XXB": "&" takes the first X and the pending skip passes
// over the second.
bool wildMatch(std::string_view pattern, std::string_view text, bool exact) {
  std::size_t p = 0;
  std::size_t t = 0;
  bool mayskip = false;
  while (p < pattern.size()) {
    const char c = pattern[p];
    if (c == '*') {
      // A closing "*" accepts whatever is left, including nothing, so "AB*" matches "AB".
      if (p + 1 == pattern.size()) return true;
      mayskip = true;
      ++p;
      continue;
    }
    if (c == '&') {
      // Exactly one character, even right after a "*": the run before it is
      // not widened to let the "&" match later.
      if (t >= text.size()) return false;
      ++p;
      ++t;
      continue;
    }
    if (mayskip) {
      // Tries the rest of the pattern at each remaining position. The nested call starts with
      // mayskip off, so its first literal must match exactly where it starts, and its result
      // settles the whole match.
      for (std::size_t from = t; from < text.size(); ++from)
        if (wildMatch(pattern.substr(p), text.substr(from), exact)) return true;
      return false;
    }
    if (t >= text.size()) return false;
    const bool same = exact ? c == text[t] : ftUpperChar(c) == ftUpperChar(text[t]);
    if (!same) return false;
    ++p;
    ++t;
  }
  // Without a closing "*" the text must be used up too: "AB" does not match "ABC".
  return t == text.size();
}

}  // namespace

// ---------------------------------------------------------------------------
// Basic texts

int LxStrLen(NullableText text) { return static_cast<int>(text.view().size()); }

MaybeText LxStrDup(NullableText text) {
  return allocating([&] { return text.copy(); });
}

// A negative n counts as 0 and gives an empty text, not an absent one; an n beyond the end keeps
// the whole text.
MaybeText LxStrNDup(NullableText text, int n) {
  if (text.null()) return std::nullopt;
  const std::size_t keep = std::min(text.view().size(), static_cast<std::size_t>(std::max(n, 0)));
  return allocating([&] { return MaybeText(std::string(text.view().substr(0, keep))); });
}

// An empty text counts as blank, because all_of holds for an empty range; an absent one does not.
bool LxIsBlank(NullableText text) {
  if (text.null()) return false;
  return std::all_of(text.view().begin(), text.view().end(), isWhite);
}

bool LxIsEmpty(NullableText text) { return text.null() || text.view().empty(); }

MaybeText LxStrCat(NullableText a, NullableText b) {
  if (a.null() && b.null()) return std::nullopt;
  return allocating([&] {
    std::string out(a.view());
    out += b.view();
    return MaybeText(std::move(out));
  });
}

// Returns the appended text b, not the joined result, which is left in holder. If b is absent or
// the join runs out of memory, holder keeps its former text.
NullableText LxStrAppend(MaybeText& holder, NullableText b) {
  if (!b.null()) {
    MaybeText joined = LxStrCat(holder, b);
    if (joined) holder = std::move(joined);
  }
  return b;
}

void LxStrFree(MaybeText& holder) { holder.reset(); }

// An absent text clears holder. The returned reference is to holder itself, so it shows later
// changes and is valid only as long as holder exists.
const MaybeText& LxStrReplace(MaybeText& holder, MaybeText text) {
  holder = std::move(text);
  return holder;
}

MaybeText LxStrTrim(NullableText text) {
  if (text.null()) return std::nullopt;
  std::string_view v = text.view();
  std::size_t first = 0;
  while (first < v.size() && isWhite(v[first])) ++first;
  // Nothing but white space, or an empty text, gives "no text" rather than an empty one.
  if (first == v.size()) return std::nullopt;
  // The backward scan needs no lower bound: the character at first is not white and stops it.
  std::size_t last = v.size();
  while (isWhite(v[last - 1])) --last;
  return allocating([&] { return MaybeText(std::string(v.substr(first, last - first))); });
}

void LxStrCase(MaybeText& holder, char mode) {
  if (!holder) return;
  if (mode == 'L' || mode == 'l') *holder = ftLowerCopy(*holder);
  if (mode == 'U' || mode == 'u') *holder = ftUpperCopy(*holder);
}

MaybeText LxStrUpper(NullableText text) {
  if (text.null()) return std::nullopt;
  return allocating([&] { return MaybeText(ftUpperCopy(text.view())); });
}

MaybeText LxStrLower(NullableText text) {
  if (text.null()) return std::nullopt;
  return allocating([&] { return MaybeText(ftLowerCopy(text.view())); });
}

// ---------------------------------------------------------------------------
// Quoting and fixed layouts

MaybeText LxQuote(NullableText text, char quote) {
  if (text.null() || quote == '\0') return std::nullopt;
  const std::string_view t = text.view();
  return allocating([&] {
    if (t.empty()) return MaybeText(std::string{quote, ' ', quote});
    // Already enclosed: taken as quoted (a lone quote character too).
    if (t.front() == quote && t.back() == quote) return MaybeText(std::string(t));
    std::string out(1, quote);
    // Inner quotes are doubled so that LxUnquote can tell them from the closing one: A'B becomes
    // 'A''B'.
    for (char c : t) {
      out += c;
      if (c == quote) out += quote;
    }
    out += quote;
    return MaybeText(std::move(out));
  });
}

// Only a space or an empty text leads to quoting. A text with tabs or quote characters but no
// space is copied as it stands.
MaybeText LxQuoteIfBlank(NullableText text, char quote) {
  if (text.null() || quote == '\0') return std::nullopt;
  const std::string_view t = text.view();
  if (t.empty() || t.find(' ') != std::string_view::npos) return LxQuote(text, quote);
  return LxStrDup(text);
}

// position is the zero-based index of the opening quote and moves just past the closing one on
// success; on failure it is unchanged. From 'A''B' at position 0 the token is A'B and position
// becomes 6.
MaybeText LxUnquote(NullableText text, char quote, int& position) {
  if (text.null() || quote == '\0') return std::nullopt;
  const std::string_view t = text.view();
  if (position < 0 || static_cast<std::size_t>(position) >= t.size()) return std::nullopt;
  const std::size_t open = static_cast<std::size_t>(position);
  if (t[open] != quote) return std::nullopt;
  std::string token;
  std::size_t k = open + 1;
  for (;;) {
    if (k >= t.size()) return std::nullopt;  // no closing quote
    if (t[k] != quote) {
      token += t[k++];
      continue;
    }
    if (k + 1 < t.size() && t[k + 1] == quote) {
      token += quote;
      k += 2;
      continue;
    }
    break;
  }
  // An empty pair of quotes reads as one blank, the counterpart of LxQuote writing a blank between
  // quotes for an empty text.
  if (k == open + 1) {
    position += 2;
    return std::string(" ");
  }
  position = static_cast<int>(k + 1);
  return token;
}

LxTextArray LxSplitFields(NullableText text, int n, std::span<const int> widths, int gap) {
  if (n <= 0 || text.null()) return {};
  n = std::min(n, static_cast<int>(widths.size()));
  gap = std::max(gap, 0);
  std::size_t total = 0;
  for (int i = 0; i < n; ++i) total += static_cast<std::size_t>(std::max(widths[i], 0) + gap);
  std::string padded(text.view().substr(0, std::min(total, text.view().size())));
  // Padding to the full layout keeps each offset within the text, as substr throws when it starts
  // past the end. With widths 3 and 2 and gap 1, "ABCDEF" gives "ABC" and "EF"; the D lies in the
  // gap and is dropped.
  padded.resize(total, ' ');
  LxTextArray fields;
  fields.reserve(static_cast<std::size_t>(n));
  std::size_t offset = 0;
  for (int i = 0; i < n; ++i) {
    const std::size_t width = static_cast<std::size_t>(std::max(widths[i], 0));
    fields.emplace_back(padded.substr(offset, width));
    offset += width + static_cast<std::size_t>(gap);
  }
  return fields;
}

MaybeText LxJoinFields(std::span<const MaybeText> texts, int n, std::span<const int> widths, int gap) {
  if (n <= 0) return std::nullopt;
  n = std::min({n, static_cast<int>(widths.size()), static_cast<int>(texts.size())});
  if (n <= 0) return std::nullopt;
  gap = std::max(gap, 0);
  // Gaps count between fields only, none after the last: widths 3 and 2 with gap 1 make 6
  // characters.
  std::size_t total = static_cast<std::size_t>((n - 1) * gap);
  for (int i = 0; i < n; ++i) total += static_cast<std::size_t>(std::max(widths[i], 0));
  return allocating([&] {
    std::string out(total, ' ');
    std::size_t offset = 0;
    for (int i = 0; i < n; ++i) {
      if (texts[i] && offset < total) {
        // A text longer than its field runs on into the gap and the next
        // field; it never runs past the end of the joined text.
        const std::size_t room = total - offset;
        // The count replaced equals the count inserted, so out keeps its length. A later field
        // overwrites what ran into it: "ABCDE" and "X" in widths 3 and 2 with gap 1 give "ABCDX"
        // and a blank.
        out.replace(offset, std::min(room, texts[i]->size()), texts[i]->substr(0, room));
      }
      offset += static_cast<std::size_t>(std::max(widths[i], 0) + gap);
    }
    return MaybeText(std::move(out));
  });
}

// ---------------------------------------------------------------------------
// Comparison and search

bool LxStrEqual(NullableText a, NullableText b) {
  // The shared counter rises on each call, even with absent texts. Two absent texts are not equal
  // here, though LxCompareNatural returns 0 for them.
  ++lexcom().comparisons;
  return !a.null() && !b.null() && a.view() == b.view();
}

bool LxStrNEqual(NullableText a, NullableText b, int n) {
  ++lexcom().comparisons;
  return !a.null() && !b.null() && equalUpTo(a.view(), b.view(), n, false);
}

bool LxStrEqualNoCase(NullableText a, NullableText b) {
  ++lexcom().comparisons;
  return !a.null() && !b.null() && a.view().size() == b.view().size() &&
         equalUpTo(a.view(), b.view(), static_cast<int>(a.view().size()), true);
}

// Both texts must agree through n characters or end together sooner, so an a shorter than n does
// not pass as a prefix of a longer b.
bool LxPrefixNoCase(NullableText a, NullableText b, int n) {
  ++lexcom().comparisons;
  return !a.null() && !b.null() && equalUpTo(a.view(), b.view(), n, true);
}

// An absent pattern or text gives -1, the same answer as not found.
int LxStrPos(NullableText pattern, NullableText text) {
  if (pattern.null() || text.null()) return -1;
  return findFrom(pattern.view(), text.view(), false);
}

int LxStrPosNoCase(NullableText pattern, NullableText text) {
  if (pattern.null() || text.null()) return -1;
  return findFrom(pattern.view(), text.view(), true);
}

// Orders without regard to case, with an absent text before any present one.
int LxCompareNatural(NullableText a, NullableText b) {
  ++lexcom().comparisons;
  if (a.null()) return b.null() ? 0 : -1;
  if (b.null()) return 1;
  std::string x(a.view());
  std::string y(b.view());
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  if (x.size() != y.size() && !x.empty() && !y.empty() && isDigit(x.back()) && isDigit(y.back())) {
    // Right-align the trailing numbers with blanks so that A2 meets A10 as
    // "A 2" against "A10".
    const std::size_t length = std::max(x.size(), y.size());
    for (std::string* s : {&x, &y}) {
      std::size_t digits = s->size();
      while (digits > 0 && isDigit((*s)[digits - 1])) --digits;
      // The longer text gets no blanks. A blank sorts below the digits, so fewer digits come
      // first; "A1" and "A01" therefore differ, as "A 1" comes before "A01".
      s->insert(digits, length - s->size(), ' ');
    }
  }
  const std::size_t common = std::min(x.size(), y.size());
  for (std::size_t i = 0; i < common; ++i) {
    // Signed 8-bit codes: characters above 127 come before all of ASCII.
    const signed char cx = static_cast<signed char>(ftUpperChar(x[i]));
    const signed char cy = static_cast<signed char>(ftUpperChar(y[i]));
    if (cx != cy) return cx < cy ? -1 : 1;
  }
  if (x.size() == y.size()) return 0;
  return x.size() < y.size() ? -1 : 1;
}

// ---------------------------------------------------------------------------
// Matching

bool LxHasWildcard(NullableText text) {
  return !text.null() && text.view().find_first_of("&*") != std::string_view::npos;
}

bool LxWildMatch(NullableText pattern, NullableText text, int exact) {
  ++lexcom().comparisons;
  if (pattern.null() || text.null()) return false;
  return wildMatch(pattern.view(), text.view(), exact != 0);
}

// A shortened word yields the length of the whole name, not of what was typed. For SET-COLOR,
// "s-c" matches S, skips to after the hyphen, matches C and returns 9.
int LxAbbrevMatch(NullableText name, NullableText word) {
  ++lexcom().comparisons;
  if (name.null() || word.null() || word.view().empty()) return kLxNoMatch;
  const std::string upper = ftUpperCopy(name.view());
  const std::string_view w = word.view();
  const bool nameHasBlank = upper.find(' ') != std::string::npos;
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < upper.size() && j < w.size()) {
    if (upper[i] == ftUpperChar(w[j])) {
      ++i;
      ++j;
      continue;
    }
    // A hyphen typed where the name goes on skips the rest of the name's
    // current hyphen-separated part.
    if (j == 0 || w[j] != '-' || nameHasBlank) return kLxNoMatch;
    const std::size_t hyphen = upper.find('-', i);
    if (hyphen == std::string::npos) break;
    i = hyphen + 1;
    ++j;
  }
  if (j < w.size()) return kLxNoMatch;
  // Equal lengths prove a full match: each hyphen skip passes at least two name characters for one
  // typed, so a word that used one is shorter than the name.
  if (w.size() == upper.size()) return kLxFullMatch;
  if (upper == "EXIT") return kLxNoMatch;  // answers only when typed in full
  return static_cast<int>(upper.size());
}

bool LxNameMatch(NullableText name, NullableText pattern) {
  if (name.null() || pattern.null()) return false;
  // The arguments change places here, as LxWildMatch takes the pattern first. Exact 0 ignores
  // case, as LxAbbrevMatch does.
  if (LxHasWildcard(pattern)) return LxWildMatch(pattern, name, 0);
  return LxAbbrevMatch(name, pattern) != kLxNoMatch;
}

}  // namespace liskavor
