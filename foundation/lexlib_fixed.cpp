// Fixed-length blank-padded texts: trimmed length, operations by keyword,
// keyword matching, and the library's version record.
#include <algorithm>
#include <string>

#include "foundation/lexlib.h"

namespace liskavor {
namespace {

// Edits fixed-length texts in place and matches typed words against keyword lists. Blanks and NULs
// at either end count as padding, so the useful part of a text is the span between the first and
// last other character. LXTOPR finds that span through LXFNBK and LXLENT, picks an operation by
// its first one or two characters and passes the work to the helpers here. LXKWMT uses the same
// trimmed length, so padding on a word or keyword does not affect a match.
bool isPadding(char c) { return c == ' ' || c == '\0'; }

// Moves the characters from `first` to `last` (0-based, inclusive) so that
// they start at `to`; every other position becomes blank.
void moveSpan(FText text, std::size_t first, std::size_t last, std::size_t to) {
  // The span is copied out first because blanking the text wipes the very characters to be moved.
  const std::string span(text.data() + first, last - first + 1);
  ftBlank(text);
  std::copy_n(span.data(), std::min(span.size(), text.size() - std::min(to, text.size())), text.data() + to);
}

// Leaves the first character of each blank-separated word and lowers the rest, so NEW YORK becomes
// New York. Only a blank starts a word: A-B becomes A-b.
void initialCapitals(FText text) {
  const bool hasLower = std::any_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
  if (hasLower) return;  // somebody already chose the case
  for (std::size_t i = 1; i < text.size(); ++i)
    if (text[i - 1] != ' ') text[i] = ftLowerChar(text[i]);
}

void replaceInside(FText text, char from, char to) {
  // Limiting the loop to the span keeps the outer padding: replacing blanks by hyphens turns " A B
  // " (first 2, last 4) into " A-B ".
  const int first = LXFNBK(std::string_view(text.data(), text.size()));
  const int last = LXLENT(std::string_view(text.data(), text.size()));
  for (int i = first; i <= last; ++i)
    if (text[static_cast<std::size_t>(i - 1)] == from) text[static_cast<std::size_t>(i - 1)] = to;
}

}  // namespace

int LXLENT(std::string_view text) {
  std::size_t n = text.size();
  while (n > 0 && isPadding(text[n - 1])) --n;
  return static_cast<int>(n);
}

// Counts positions from 1 and answers size + 1 when there is nothing but padding, so a loop from
// here to LXLENT then runs zero times.
int LXFNBK(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && isPadding(text[i])) ++i;
  return static_cast<int>(i + 1);
}

void LXTOPR(FText text, std::string_view operation) {
  const char op0 = operation.size() > 0 ? ftUpperChar(operation[0]) : ' ';
  const char op1 = operation.size() > 1 ? ftUpperChar(operation[1]) : ' ';
  const std::string_view view(text.data(), text.size());
  const int first = LXFNBK(view);  // positions from 1
  const int last = LXLENT(view);
  // Without a span, f is the text size and l is 0, and l - f + 1 would wrap around; the branches
  // that use them test this first.
  const bool hasSpan = last > 0;
  const std::size_t f = static_cast<std::size_t>(first - 1);
  const std::size_t l = static_cast<std::size_t>(std::max(last - 1, 0));

  if (op0 == 'U') {
    ftUpper(text);
  } else if (op0 == 'L' && op1 == 'O') {
    ftLower(text);
  } else if (op0 == 'I') {
    initialCapitals(text);
  } else if (op0 == 'L' && op1 == 'E') {
    if (hasSpan) moveSpan(text, f, l, 0);
  } else if (op0 == 'R') {
    if (hasSpan && l + 1 < text.size()) moveSpan(text, f, l, text.size() - (l - f + 1));
  } else if (op0 == 'C') {
    if (!hasSpan) return;
    const std::size_t spanLength = l - f + 1;
    const std::size_t blanks = text.size() - spanLength;
    // Ten positions with a span of 7 leave 3 blanks, so the span starts at offset 1, or at 2 when
    // the seventh character of the operation is L.
    std::size_t to = blanks / 2;
    const bool leanRight = operation.size() >= 7 && (operation[6] == 'L' || operation[6] == 'l');
    if (blanks % 2 == 1 && leanRight) ++to;
    moveSpan(text, f, l, to);
  } else if (op0 == '+' && op1 == 'H') {
    if (hasSpan) replaceInside(text, ' ', '-');
  } else if (op0 == '-' && op1 == 'H') {
    if (hasSpan) replaceInside(text, '-', ' ');
  } else if (op0 == '-' && op1 == 'T') {
    if (hasSpan) replaceInside(text, '\t', ' ');
  } else if (op0 == 'X' && op1 == ':') {
    // Everything after the colon is a set of characters to drop, case respected: "X:-." turns
    // "A-B.C" into "ABC" and two blanks.
    const std::string_view removed = operation.substr(2);
    const auto kept = std::remove_if(text.begin(), text.end(),
                                     [&](char c) { return removed.find(c) != std::string_view::npos; });
    std::fill(kept, text.end(), ' ');
  }
}

// Answers the keyword's position from 1, 0 for no match, or minus the number of matches when
// several fit.
int LXKWMT(std::string_view word, std::span<const std::string_view> keywords, int n) {
  n = std::clamp(n, 0, static_cast<int>(keywords.size()));
  const int wordLength = LXLENT(word);
  int matches = 0;
  int lastMatch = 0;
  for (int k = 0; k < n; ++k) {
    const std::string_view keyword = keywords[static_cast<std::size_t>(k)];
    const int keyLength = LXLENT(keyword);
    // Past the end, either text reads as blank.
    auto wordAt = [&](int i) { return i < wordLength ? ftUpperChar(word[static_cast<std::size_t>(i)]) : ' '; };
    auto keyAt = [&](int j) { return j < keyLength ? ftUpperChar(keyword[static_cast<std::size_t>(j)]) : ' '; };
    int i = 0;
    int j = 0;
    bool skipped = false;
    for (;;) {
      const char w = wordAt(i);
      const char c = keyAt(j);
      if (w == c) {
        // Stops at the end of the shorter text: a word also matches a
        // keyword that is a beginning of it (SURGEX matches SURGE).
        if (i >= wordLength - 1 || j >= keyLength - 1) {
          // A full match returns at once, whatever was counted before. The skipped test matters
          // because lengths can agree by chance: A-BXY reaches the end of AXX-B and both have 5
          // characters.
          if (!skipped && wordLength == keyLength) return k + 1;
          ++matches;
          lastMatch = k + 1;
          break;
        }
        ++i;
        ++j;
        continue;
      }
      if (w != '-') break;
      // A hyphen in the word jumps past the next hyphen of the keyword: with A-C against
      // ALPHA-CODE, j goes from 1 to 6 and C meets C. A blank before that hyphen ends the attempt.
      int h = j + 1;
      while (h < keyLength && keyword[static_cast<std::size_t>(h)] != '-' &&
             keyword[static_cast<std::size_t>(h)] != ' ')
        ++h;
      if (h >= keyLength || keyword[static_cast<std::size_t>(h)] != '-') break;
      skipped = true;
      i += 1;
      j = h + 1;
    }
  }
  if (matches == 1) return lastMatch;
  return matches == 0 ? 0 : -matches;
}

void VERSION_17(FText name, FText subtitle, FText version, FText implupd, FText remark, FText date) {
  ftAssign(name, "LEXLIB");
  ftAssign(subtitle, "Text handling routines");
  ftAssign(version, "D2.5-02");
  ftAssign(implupd, " ");
  ftAssign(remark, " ");
  ftAssign(date, "15-FEB-2011 14:14");
}

}  // namespace liskavor
