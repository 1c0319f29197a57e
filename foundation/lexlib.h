// LEXLIB, the text library shared by every interface module.
//
// Two sides:
//  - texts that may be absent (the interface modules' "no text" is distinct
//    from an empty one), text lists and text arrays, with comparison, search,
//    quoting, fixed-layout fields and the three kinds of name matching on
//    which line mode and the command line rest: unique abbreviation of
//    hyphen-separated parts, wildcards "*" and "&", natural order (A2 before
//    A10);
//  - fixed-length blank-padded texts of the record-I/O modules (trimmed
//    length, justification and case operations by keyword, keyword matching)
//    and number texts (reading with range checks, the two process-wide output
//    formats, tidy number texts and the "Pretty" form).
//
// Results that the caller owns are values (std::optional<std::string>,
// std::vector); nothing needs freeing by hand except text lists, whose nodes
// link to each other and are released with LxListFree or held by LxTextList.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ftext.h"

namespace liskavor {

// A text handed back by the library: nullopt stands for "no text".
using MaybeText = std::optional<std::string>;

// A text argument that may be absent. Built implicitly from a C text
// (nullptr is absent), a view, a string or a MaybeText; it only looks at the
// caller's characters, so it must not outlive them.
class NullableText {
 public:
  NullableText() = default;
  NullableText(std::nullptr_t) {}                                      // NOLINT
  NullableText(const char* text) : present_(text != nullptr), view_(text ? text : "") {}  // NOLINT
  NullableText(std::string_view text) : present_(true), view_(text) {}  // NOLINT
  NullableText(const std::string& text) : present_(true), view_(text) {}  // NOLINT
  NullableText(const MaybeText& text)                                    // NOLINT
      : present_(text.has_value()), view_(text ? std::string_view(*text) : std::string_view()) {}

  bool null() const { return !present_; }
  std::string_view view() const { return view_; }
  MaybeText copy() const { return present_ ? MaybeText(std::string(view_)) : std::nullopt; }

 private:
  bool present_ = false;
  std::string_view view_;
};

// A counted text array; entries may be absent.
using LxTextArray = std::vector<MaybeText>;

// ---------------------------------------------------------------------------
// Basic texts

int LxStrLen(NullableText text);
MaybeText LxStrDup(NullableText text);
MaybeText LxStrNDup(NullableText text, int n);
bool LxIsBlank(NullableText text);
bool LxIsEmpty(NullableText text);
MaybeText LxStrCat(NullableText a, NullableText b);
// The holder receives its text with b appended (a copy of b when it held
// none); nothing happens when b is absent. Returns b.
NullableText LxStrAppend(MaybeText& holder, NullableText b);
void LxStrFree(MaybeText& holder);
// The holder takes the text over; returns what it now holds.
const MaybeText& LxStrReplace(MaybeText& holder, MaybeText text);
MaybeText LxStrTrim(NullableText text);
// Mode 'L' or 'l' lowers the held text in place, 'U' or 'u' raises it.
void LxStrCase(MaybeText& holder, char mode);
MaybeText LxStrUpper(NullableText text);
MaybeText LxStrLower(NullableText text);

// ---------------------------------------------------------------------------
// Quoting and fixed layouts

MaybeText LxQuote(NullableText text, char quote);
MaybeText LxQuoteIfBlank(NullableText text, char quote);
// The token quoted at `position` (from 0); on success `position` moves just
// past its closing quote, otherwise it is left and the result is absent.
MaybeText LxUnquote(NullableText text, char quote, int& position);
LxTextArray LxSplitFields(NullableText text, int n, std::span<const int> widths, int gap);
MaybeText LxJoinFields(std::span<const MaybeText> texts, int n, std::span<const int> widths, int gap);

// ---------------------------------------------------------------------------
// Comparison and search

bool LxStrEqual(NullableText a, NullableText b);
bool LxStrNEqual(NullableText a, NullableText b, int n);
bool LxStrEqualNoCase(NullableText a, NullableText b);
bool LxPrefixNoCase(NullableText a, NullableText b, int n);
int LxStrPos(NullableText pattern, NullableText text);
int LxStrPosNoCase(NullableText pattern, NullableText text);
int LxCompareNatural(NullableText a, NullableText b);

// ---------------------------------------------------------------------------
// Matching

// LxAbbrevMatch answers.
constexpr int kLxFullMatch = -1;
constexpr int kLxNoMatch = 0;
// Unique abbreviation answers over lists and arrays (otherwise an index).
constexpr int kLxAmbiguous = -1;
constexpr int kLxNoneMatched = -2;

bool LxHasWildcard(NullableText text);
bool LxWildMatch(NullableText pattern, NullableText text, int exact);
int LxAbbrevMatch(NullableText name, NullableText word);
bool LxNameMatch(NullableText name, NullableText pattern);

// ---------------------------------------------------------------------------
// Text lists
//
// A list is designated by any of its nodes, as a rule its first; the list
// owns its nodes and their texts. Routines that walk from a node go forward.

struct LxTextNode {
  LxTextNode* next = nullptr;
  LxTextNode* previous = nullptr;
  MaybeText text;
};

LxTextNode* LxListNodeNew();
LxTextNode* LxListNodeNewText(NullableText text);
void LxListNodeFree(LxTextNode* node);
LxTextNode* LxListFirst(LxTextNode* node);
LxTextNode* LxListLast(LxTextNode* node);
// Mode 1 compares character for character, any other mode ignores case.
LxTextNode* LxListFind(LxTextNode* node, NullableText name, int mode);
LxTextNode* LxListFindSub(LxTextNode* node, NullableText pattern, int caseSensitive, int& position);
LxTextNode* LxListInsertAfter(LxTextNode* node, NullableText text);
LxTextNode* LxListInsertBefore(LxTextNode* node, NullableText text);
LxTextNode* LxListAddUnique(LxTextNode* head, NullableText text, int mode, int& added);
LxTextNode* LxListRemove(LxTextNode* head, NullableText text, int mode, int& removed);
// The node's own text, not a copy: valid while the node lives unchanged.
NullableText LxListNth(const LxTextNode* node, int n);
int LxListCount(const LxTextNode* node);
LxTextNode* LxListDup(const LxTextNode* node);
void LxListFree(LxTextNode* node);
LxTextArray LxListToArray(const LxTextNode* node, int& count);
int LxListAbbrevMatch(const LxTextNode* node, NullableText word);
int LxListWildMatch(NullableText pattern, const LxTextNode* node, std::span<int> flags, int exact);

// Holds a whole list through its first node and frees it when it goes.
class LxTextList {
 public:
  LxTextList() = default;
  explicit LxTextList(LxTextNode* head) : head_(head) {}
  ~LxTextList() { LxListFree(head_); }
  LxTextList(LxTextList&& other) noexcept : head_(other.release()) {}
  LxTextList& operator=(LxTextList&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  LxTextList(const LxTextList&) = delete;
  LxTextList& operator=(const LxTextList&) = delete;

  // The head may change (LxListAddUnique, LxListRemove return the new one).
  LxTextNode*& head() { return head_; }
  const LxTextNode* head() const { return head_; }
  void reset(LxTextNode* head = nullptr) {
    if (head != head_) LxListFree(head_);
    head_ = head;
  }
  LxTextNode* release() {
    LxTextNode* head = head_;
    head_ = nullptr;
    return head;
  }

 private:
  LxTextNode* head_ = nullptr;
};

// ---------------------------------------------------------------------------
// Text arrays. The count n never reaches past the array's own size.

LxTextArray LxArrayNew(int n);
void LxArrayFree(int n, LxTextArray& array);
LxTextArray LxArrayDup(int n, std::span<const MaybeText> array);
int LxArrayMaxLen(int n, std::span<const MaybeText> array);
int LxArrayIndex(NullableText text, std::span<const MaybeText> array, int n);
int LxArrayIndexNoCase(NullableText text, std::span<const MaybeText> array, int n);
int LxArrayWildMatch(NullableText pattern, std::span<const MaybeText> array, int n, std::span<int> flags,
                     int exact);
int LxArrayAbbrevMatch(std::span<const MaybeText> array, int n, NullableText word);
void LxArraySort(int n, std::span<MaybeText> array);

// A text array held with an index of its entries, for lists that are
// matched against many typed words: each answer below is the one the
// array routine named with it gives over all the entries (n the array's
// size), found in logarithmic time instead of by a walk over the array.
// The index is built on the first question of each kind and dropped by
// every change of the texts.
//  - abbrevMatch: LxArrayAbbrevMatch. Only the names that begin with the
//    word's first hyphen-separated part (at least its first character) can
//    match; a word with a hyphen tests each of them.
//  - indexNoCase: LxArrayIndexNoCase.
//  - equalNoCase, wildMatch (exact 0), floatEqual, doubleEqual: the indexes
//    of the entries that LxStrEqualNoCase, LxArrayWildMatch,
//    LxArrayFloatEqual and LxArrayDoubleEqual flag, in increasing order. A
//    pattern is tested on the names that begin with its characters before
//    the first wildcard, on every name when it begins with one.
//  - roundedEqual: the indexes, in increasing order, of the number entries
//    that LxRoundedEqual finds equal to the number TEXT. Two numbers equal
//    at D decimals lie less than 10^-D apart, so for each count of decimals
//    among the entries only those within that distance of TEXT are tested.
class LxIndexedArray {
 public:
  LxIndexedArray();
  explicit LxIndexedArray(LxTextArray texts);
  LxIndexedArray(const LxIndexedArray& other);
  LxIndexedArray(LxIndexedArray&& other) noexcept;
  LxIndexedArray& operator=(const LxIndexedArray& other);
  LxIndexedArray& operator=(LxIndexedArray&& other) noexcept;
  LxIndexedArray& operator=(LxTextArray texts);
  ~LxIndexedArray();

  // The texts, read as the array itself.
  const LxTextArray& texts() const { return texts_; }
  operator const LxTextArray&() const { return texts_; }  // NOLINT
  std::size_t size() const { return texts_.size(); }
  bool empty() const { return texts_.empty(); }
  const MaybeText& operator[](std::size_t i) const { return texts_[i]; }
  const MaybeText& front() const { return texts_.front(); }
  LxTextArray::const_iterator begin() const { return texts_.begin(); }
  LxTextArray::const_iterator end() const { return texts_.end(); }
  const MaybeText* data() const { return texts_.data(); }

  void clear();
  void push_back(MaybeText text);
  template <typename... Args>
  void emplace_back(Args&&... args) {
    texts_.emplace_back(std::forward<Args>(args)...);
    forget();
  }

  int abbrevMatch(NullableText word) const;
  int indexNoCase(NullableText text) const;
  std::vector<int> equalNoCase(NullableText text) const;
  std::vector<int> wildMatch(NullableText pattern) const;
  std::vector<int> floatEqual(NullableText text) const;
  std::vector<int> doubleEqual(NullableText text) const;
  std::vector<int> roundedEqual(NullableText text) const;

 private:
  struct Index;
  const Index& index() const;
  void forget();

  LxTextArray texts_;
  mutable std::unique_ptr<Index> index_;
};

// ---------------------------------------------------------------------------
// Fixed-length texts (positions from 1; blank and NUL both count as padding)

int LXLENT(std::string_view text);
int LXFNBK(std::string_view text);
// Operation keywords as the program passes them: "Upper", "Lower",
// "Initial", "Left", "Right", "Center", "+H", "-H", "-T", "X:<characters>".
void LXTOPR(FText text, std::string_view operation);
// Index (from 1) of the keyword the word matches, 0 for none, minus the
// number of matches when several match.
int LXKWMT(std::string_view word, std::span<const std::string_view> keywords, int n);
// A value as text: justification "Left", "Right" or "Center"; format
// "Pretty" with `digits` significant digits, or an edit format such as
// "(F7.3)" or "(1PE10.3)"; the result is written into `text` and `length`
// tells how many of its characters count.
void LXRTXT(float value, std::string_view justification, std::string_view format, int digits, FText text,
            int width, int& length);
void LXDTXT(double value, std::string_view justification, std::string_view format, int digits, FText text,
            int width, int& length);

// The library's version record.
void VERSION_17(FText name, FText subtitle, FText version, FText implupd, FText remark, FText date);

// ---------------------------------------------------------------------------
// Number texts

bool LxTextToDouble(NullableText text, double& value);
bool LxTextToInt(NullableText text, int& value);
bool LxTextToFloat(NullableText text, float& value);
void LxSetFloatFormat(NullableText format);
void LxSetDoubleFormat(NullableText format);
std::string LxIntToText(int value);
std::string LxFloatToText(float value);
std::string LxDoubleToText(double value);
MaybeText LxTidyNumber(NullableText text);
int LxArrayFloatEqual(NullableText text, std::span<const MaybeText> array, int n, std::span<int> flags);
int LxArrayDoubleEqual(NullableText text, std::span<const MaybeText> array, int n, std::span<int> flags);

// A number text as the decimal digits written in it, so that it can be
// rounded at the precision it was written with instead of through binary
// floating point: the value is (-1)^negative x digits x 10^-decimals.
// Decimals count the digits after the point of the number written out
// without an exponent, never below 0: 0.410 and 4.10e-1 have 3, 1.5e3 has
// none (its digits are 1500). Digits have no leading zeros; zero has none.
struct LxDecimal {
  bool negative = false;
  std::string digits;
  int decimals = 0;
};
// Reads the texts that LxTextToDouble reads; false for any other.
bool LxTextToDecimal(NullableText text, LxDecimal& number);
// True when A and B are equal once both are rounded, half away from zero,
// to the fewer decimals of the two: 0.41 and 0.41013 (at 2), 5.983986 and
// 5.98399 (at 5), 0.125 and 0.13, -0.125 and -0.13; 5 and 10.0 are not.
bool LxRoundedEqual(const LxDecimal& a, const LxDecimal& b);

// The library's only state: the two output formats, unset until first used
// or set by the user interface's start-up, and a count of its work.
struct LexCommon {
  MaybeText floatFormat;
  MaybeText doubleFormat;
  // Texts compared with each other (equality, order, abbreviation and
  // pattern matches, the steps of an indexed array's searches and sorts)
  // and number texts read, since the count was last cleared: the work that
  // matching typed words costs, which tests hold flat as lists grow, as the
  // database's tests count page operations. Nothing else reads it.
  std::uint64_t comparisons = 0;
};
LexCommon& lexcom();
void lexcomReset();

}  // namespace liskavor
