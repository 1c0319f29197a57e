// The field-access mover and its named entries.
#include "database/rkfld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "database/rkcom.h"
#include "database/rkerr.h"
#include "database/rkkey.h"
#include "database/rkpage.h"
#include "database/rkrec.h"
#include "database/rktab.h"
#include "foundation/utxlib.h"

namespace liskavor {

namespace {

// Moves field values between a record in the page pool and the caller's variables. Each named
// entry wraps its fields and variables as an array of RkPos and hands it to rkMove, which checks
// the call as deeply as the check level asks, finds and pins the record, and passes each position
// to the move for its value class. The moves take offset and size from the field's descriptor
// words, test the range with Call::within and copy through W, in the direction given by JXXX. Key
// fields go through keyRule, so that the key index is changed before the record. The pool and the
// descriptors are shared state, and CCDIR must be positive before an entry is called.
constexpr const char* kMover = "RKXXXX";

// One position of a call: its field and the caller's variables.
struct RkPos {
  // Value class in the numbering of rkValueClass. It picks the move in rkMove and tells which of
  // the pointers and spans below are set; 0 fits no move and ends in error -2.
  int cls = 0;
  // JNONE leaves the position out: rkMove passes over it both in the checks and in the moves, so
  // an entry with six positions can serve a call that needs fewer, and the variables of that
  // position keep their values.
  int idfld = JNONE;
  // A scalar position holds the address of the caller's variable, because the value goes in or
  // comes out depending on JXXX. The positions live only as long as the entry's call, so the
  // address stays good throughout.
  int* iv = nullptr;
  float* rv = nullptr;
  double* dv = nullptr;
  std::span<int> ia;
  std::span<float> ra;
  std::span<double> da;
  FText text;
  RkTexts texts;
  // How many elements the caller offers or can take, which may be less than the span holds. More
  // than the span holds is reported as -104, and a negative figure counts as 0.
  int ndim = 0;
  // Input on a put, the number of values to store. Output on a get, the number the field holds,
  // which can be above NDIM.
  int* nval = nullptr;
  // Input on a put, the number of characters to store. Output on a get, the stored length. An
  // array of texts has one figure for all its elements.
  int* nchr = nullptr;

  // The factories set the class and just those members that its move reads. A class number changed
  // here has to change in rkValueClass and in the switch of rkMove too, or level 5 refuses the
  // call with -103.
  static RkPos integer(int f, int& v) {
    RkPos p;
    p.cls = 1;
    p.idfld = f;
    p.iv = &v;
    return p;
  }
  // The span brings the size of the caller's array along, which moveArray compares with NDIM
  // before it touches any data.
  static RkPos integers(int f, std::span<int> a, int ndim, int& nval) {
    RkPos p;
    p.cls = 2;
    p.idfld = f;
    p.ia = a;
    p.ndim = ndim;
    p.nval = &nval;
    return p;
  }
  // Reals have a class of their own although they fill one word like integers: the bits are copied
  // as they are, with no conversion between the two.
  static RkPos real(int f, float& v) {
    RkPos p;
    p.cls = 4;
    p.idfld = f;
    p.rv = &v;
    return p;
  }
  static RkPos reals(int f, std::span<float> a, int ndim, int& nval) {
    RkPos p;
    p.cls = 5;
    p.idfld = f;
    p.ra = a;
    p.ndim = ndim;
    p.nval = &nval;
    return p;
  }
  // A double fills two words and its field offset counts in pairs of words, which is why
  // moveScalar works out a separate address for class 7.
  static RkPos dbl(int f, double& v) {
    RkPos p;
    p.cls = 7;
    p.idfld = f;
    p.dv = &v;
    return p;
  }
  static RkPos doubles(int f, std::span<double> a, int ndim, int& nval) {
    RkPos p;
    p.cls = 8;
    p.idfld = f;
    p.da = a;
    p.ndim = ndim;
    p.nval = &nval;
    return p;
  }
  // There is no NDIM here: the size of the text itself limits how many characters are taken or
  // returned.
  static RkPos oneText(int f, FText t, int& nchr) {
    RkPos p;
    p.cls = 10;
    p.idfld = f;
    p.text = t;
    p.nchr = &nchr;
    return p;
  }
  static RkPos manyTexts(int f, RkTexts t, int ndim, int& nval, int& nchr) {
    RkPos p;
    p.cls = 11;
    p.idfld = f;
    p.texts = t;
    p.ndim = ndim;
    p.nval = &nval;
    p.nchr = &nchr;
    return p;
  }
};

// Returns a reference, so the same call reads and stores. The array copies start at &W(k) and run
// on from there, which holds only while consecutive pool words lie side by side in memory.
std::int32_t& W(std::int64_t k) { return rkWord(k); }

// Words needed for N characters at four to a word, rounded up: 4 gives 1, 5 gives 2 and 8 gives 2.
// Zero or less still gives 1, so an empty text occupies a word, which packText fills with blanks.
std::int64_t textWords(std::int64_t n) { return n <= 0 ? 1 : (n - 1) / 4 + 1; }

// The state of one call: the record in the pool and its bounds.
struct Call {
  int entry;
  // Either JPUT or JGET: rkMove turns any other value into JGET, so the moves need to test for one
  // of the two only.
  int jxxx;
  int idtab;
  // Kept for keyRule, which has to tell RKIKYX whose key is changing.
  int iarec;
  std::int64_t index;   // pool index of block word 1
  std::int64_t length;  // block length in words
  bool counts;          // count and length checks (levels 3 to 5)

  // Refuses a move that would leave the record: a damaged descriptor or a
  // field of another table must not reach a neighbouring block.
  void within(std::int64_t first, std::int64_t words) const {
    // The first five words of the block and its last one are closed to field data; the fifth holds
    // the length itself. With INDEX 100 and LENGTH 20 the block is words 100 to 119 and fields may
    // use 105 to 118: FIRST 105 with 14 words ends exactly at the limit of 119 and passes, with 15
    // words it is refused.
    if (words < 0 || first < index + 5 || first + words > index + length - 1) RKERRO(-2, kMover, {}, " ");
  }
};

// A header element (allocated count, used count, offset) of a variable
// field, in the field's own element type.
std::int64_t headerGet(std::int64_t at, int kind, int k) {
  // K picks the element: 0 the allocated count, 1 the used count, 2 the offset. A real field keeps
  // them as reals, so the bits must be taken as a float and rounded; read as an integer, a count
  // of 1.0 would come out as 1065353216.
  if (kind == JRARV) {
    float v;
    std::memcpy(&v, &W(at + k), 4);
    // NaN counts as 0, and the clamp keeps the rounded value inside 32 bits, so that a damaged
    // header yields a number which the capacity and range tests can then judge.
    return std::isnan(v) ? 0 : static_cast<std::int64_t>(std::lround(std::clamp<double>(v, -2e9, 2e9)));
  }
  if (kind == JDARV) {
    // Each element fills two words here: the used count lies in words 2 and 3 after AT, the offset
    // in words 4 and 5.
    const std::int32_t words[2] = {W(at + 2 * k), W(at + 2 * k + 1)};
    double v;
    std::memcpy(&v, words, 8);
    return std::isnan(v) ? 0 : static_cast<std::int64_t>(std::llround(std::clamp(v, -2e9, 2e9)));
  }
  return W(at + k);
}
// A put changes the used count alone. The allocated count and the offset are only ever read by the
// moves, so a put cannot enlarge a field or shift its data.
void headerSetUsed(std::int64_t at, int kind, int used) {
  if (kind == JRARV) {
    // The count is stored as a real because headerGet reads it back as one. A float holds whole
    // numbers exactly up to 16777216.
    const float v = static_cast<float>(used);
    std::memcpy(&W(at + 1), &v, 4);
  } else if (kind == JDARV) {
    const double v = used;
    std::int32_t words[2];
    std::memcpy(words, &v, 8);
    W(at + 2) = words[0];
    W(at + 3) = words[1];
  } else {
    W(at + 1) = used;
  }
}

// Stores NEW words of a key field at AT, moving the record in its key
// index first when the value changes.
void keyRule(const Call& c, int idfld, std::int64_t at, std::span<const std::int32_t> words) {
  const int nkw = static_cast<int>(words.size());
  // Tested before the comparison, since that already reads the words at AT.
  c.within(at, nkw);
  const int iktab = rkFld(idfld, RkFldW::IKTAB);
  // IKTAB names the table that belongs to the key. Unless its ISKEY is positive, the index is left
  // alone and the words are simply stored.
  if (rkRca(iktab, RkRcaW::ISKEY) > 0) {
    bool same = true;
    // Compares packed words, not characters or counts. For a key of several words a single
    // difference is enough, and all NKW words are then handed over together.
    for (int k = 0; k < nkw && same; ++k) same = W(at + k) == words[static_cast<std::size_t>(k)];
    // An unchanged key costs no index work, and nothing needs storing because the record already
    // holds these words.
    if (same) return;
    int result = -1;
    // Runs while the record still holds the old key. Storing the new words first would wipe out
    // the old value before the index had been changed.
    RKIKYX(c.idtab, c.iarec, static_cast<std::int32_t>(at), idfld, nkw, words, 0, result);
  }
  for (int k = 0; k < nkw; ++k) W(at + k) = words[static_cast<std::size_t>(k)];
}

// Reports VALUE with the range it should have been in, then the table and the field. ERR is -104
// for counts of elements and -106 for numbers of characters.
void badCount(int value, int low, int high, const Call& c, int idfld, int err) {
  RKERRO(err, kMover, {value, low, high, c.idtab, idfld}, " ");
}

// Packs the first NCHR characters of TEXT (blanks beyond it) into the
// words from AT on, as a value of WIDTH characters.
void packText(std::int64_t at, std::string_view text, std::int64_t nchr, std::int64_t width) {
  // WIDTH, not NCHR, sets how many words are written, so the tail of a fixed field is blanked and
  // nothing of a longer earlier value remains. With NCHR 5 and WIDTH 8 the text "ABCDE" is stored
  // as "ABCD" and "E   ".
  const std::int64_t nw = textWords(width);
  // Packing goes one word at a time, so no buffer has to be sized for the longest text.
  std::array<std::int32_t, 1> word{};
  for (std::int64_t k = 0; k < nw; ++k) {
    char chunk[4] = {' ', ' ', ' ', ' '};
    for (int j = 0; j < 4; ++j) {
      const std::int64_t i = 4 * k + j;
      // Both limits are needed: NCHR may be larger than the caller's text, and a position past
      // either of them stays blank.
      if (i < nchr && i < static_cast<std::int64_t>(text.size())) chunk[j] = text[static_cast<std::size_t>(i)];
    }
    UXPACK(word, std::string_view(chunk, 4), 1);
    W(at + k) = word[0];
  }
}

// Unpacks N stored characters from AT into TEXT: blanks first, then as
// many characters as the text holds.
void unpackText(std::int64_t at, std::int64_t n, FText text) {
  // Blanking first keeps the caller's old characters from showing behind a shorter stored text.
  // With N zero or negative the text comes back all blank and no pool word is read.
  ftBlank(text);
  const auto m = static_cast<std::size_t>(std::clamp<std::int64_t>(n, 0, static_cast<std::int64_t>(text.size())));
  if (m == 0) return;
  const std::int64_t nw = textWords(static_cast<std::int64_t>(m));
  std::array<std::int32_t, 1> word{};
  for (std::int64_t k = 0; k < nw; ++k) {
    word[0] = W(at + k);
    const std::size_t from = static_cast<std::size_t>(4 * k);
    // The last word may be wanted only in part: with M 6 the first word fills characters 0 to 3
    // and the second just 4 and 5, so nothing is written past M.
    UXUNPK(text.subspan(from, std::min<std::size_t>(4, m - from)), word, 1);
  }
}

// ---- Moves by class ----------------------------------------------------------------

void moveScalar(const Call& c, const RkPos& p, std::int64_t field, int kind) {
  // FIELD adds the offset in single words and is right for one-word values only. A double's offset
  // counts in pairs: INDEX 100 and IOFLD 4 give word 108, where FIELD would say 104.
  if (p.cls == 7) {
    const std::int64_t at = c.index + 2 * static_cast<std::int64_t>(rkFld(p.idfld, RkFldW::IOFLD));
    c.within(at, 2);
    // The value travels through two local words and memcpy, as a pool word need not lie on an
    // address that suits a double.
    std::int32_t words[2] = {W(at), W(at + 1)};
    if (c.jxxx == JPUT) {
      std::memcpy(words, p.dv, 8);
      W(at) = words[0];
      W(at + 1) = words[1];
    } else {
      std::memcpy(p.dv, words, 8);
    }
    return;
  }
  c.within(field, 1);
  // The bits are copied unchanged; an assignment through W would convert the real to an integer
  // and lose its fraction.
  if (p.cls == 4) {
    if (c.jxxx == JPUT)
      std::memcpy(&W(field), p.rv, 4);
    else
      std::memcpy(p.rv, &W(field), 4);
    return;
  }
  // A key is read like any other integer, so a get leaves before the key test.
  if (c.jxxx == JGET) {
    *p.iv = W(field);
    return;
  }
  // A scalar key goes to keyRule as a key of one word. Stored directly, a changed value would
  // leave the index with the old one.
  if (kind == JIKEY || kind == JAKEY) {
    const std::array<std::int32_t, 1> words{*p.iv};
    keyRule(c, p.idfld, field, words);
    return;
  }
  W(field) = *p.iv;
}

// Moves an array field of integers, reals or doubles. T gives the size of an element and KIND the
// layout: a fixed array starts right at its offset, a variable one starts with a three-element
// header that says where its data lie.
template <typename T>
void moveArray(const Call& c, const RkPos& p, int kind, std::span<T> values) {
  const int idfld = p.idfld;
  const int unitWords = sizeof(T) / 4;
  const std::int64_t io = rkFld(idfld, RkFldW::IOFLD);
  // Offsets of array fields count in elements, so for doubles they are doubled to give words.
  const std::int64_t head = c.index + unitWords * io;
  const bool variable = rkKindIsVariable(kind);
  const int lafld = rkFld(idfld, RkFldW::LAFLD);
  std::int64_t capacity = lafld;
  std::int64_t data = head;
  if (variable) {
    // The header has to lie inside the record before its figures are used: three words, or six for
    // doubles.
    c.within(head, 3 * unitWords);
    capacity = headerGet(head, kind, 0);
    // The offset in the header counts elements from the header's own start. For doubles with INDEX
    // 200, IOFLD 4 and offset 3 the header fills words 208 to 213, and the data begin at 200 + 2 *
    // (4 + 3) = 214, right behind it.
    data = c.index + unitWords * (io + headerGet(head, kind, 2));
  }
  capacity = std::max<std::int64_t>(capacity, 0);
  // Tested at every check level, because NDIM is what bounds the copies to and from the caller's
  // memory.
  if (p.ndim > static_cast<int>(std::min<std::size_t>(values.size(), JMXINT))) {
    badCount(p.ndim, 0, static_cast<int>(values.size()), c, idfld, -104);
  }
  const std::int64_t ndim = std::max(p.ndim, 0);
  if (c.jxxx == JPUT) {
    const int nval = *p.nval;
    // A variable array may be emptied with a count of 0. A fixed one has no header in which to
    // record that, so at least 1 value is required.
    const int low = variable ? 0 : 1;
    // Only levels 3 to 5 report a count out of range. Below that the count is quietly cut to fit
    // by the clamp and the minimum that follow.
    if (c.counts && (nval < low || nval > capacity)) badCount(nval, low, static_cast<int>(capacity), c, idfld, -104);
    // The used count is kept within 0 and the capacity whatever the caller gave: NVAL 7 for a
    // capacity of 5, unreported below level 3, is recorded as 5.
    if (variable) headerSetUsed(head, kind, std::clamp<int>(nval, 0, static_cast<int>(capacity)));
    // For key arrays NVAL is checked above but does not shorten what is stored: all LAFLD words
    // form the key, so the caller must supply that many.
    if (kind == JIAKY || kind == JIAK2 || kind == JAAKY || kind == JAAK2) {
      // A key array is always written whole.
      if (values.size() < static_cast<std::size_t>(std::max(lafld, 0))) {
        RKERRO(-97, kMover, {static_cast<int>(values.size()), lafld, c.idtab, idfld}, " ");
      }
      // The new key is gathered outside the record, so that keyRule can still compare it with the
      // old one in place.
      std::vector<std::int32_t> words(static_cast<std::size_t>(std::max(lafld, 0)));
      for (std::size_t k = 0; k < std::min(words.size(), values.size()); ++k) std::memcpy(&words[k], &values[k], 4);
      keyRule(c, idfld, data, words);
      return;
    }
    // Three limits apply: what the caller offers, what it asks to store and what the field can
    // hold. NDIM 10, NVAL 4 and a capacity of 8 move 4 elements.
    const std::int64_t n = std::min({ndim, static_cast<std::int64_t>(std::max(nval, 0)), capacity});
    c.within(data, n * unitWords);
    // An empty span may have no data pointer at all.
    if (n > 0) std::memcpy(&W(data), values.data(), static_cast<std::size_t>(n) * sizeof(T));
    return;
  }
  // A fixed array reports its full capacity, as the record does not keep how many of its elements
  // were given.
  std::int64_t count = capacity;
  if (variable) {
    const std::int64_t used = headerGet(head, kind, 1);
    // A negative used count is taken as a full field, and one above the capacity is cut back to
    // it.
    count = used < 0 ? capacity : std::min(used, capacity);
  }
  // NVAL returns COUNT and not N. With 7 values in use and NDIM 3, three are copied and NVAL comes
  // back as 7, which tells the caller that its array was too short.
  const std::int64_t n = std::min(ndim, count);
  c.within(data, n * unitWords);
  if (n > 0) std::memcpy(values.data(), &W(data), static_cast<std::size_t>(n) * sizeof(T));
  *p.nval = static_cast<int>(count);
}

// Moves one text. Plain fixed texts, texts with a header (JCVAV) and text keys (JCKEY) share the
// range checks but differ in where the characters start and what is stored besides them. Offsets
// count in words, capacities and lengths in characters.
void moveText(const Call& c, const RkPos& p, int kind) {
  const int idfld = p.idfld;
  const std::int64_t io = rkFld(idfld, RkFldW::IOFLD);
  const int lsfld = rkFld(idfld, RkFldW::LSFLD);
  std::int64_t data = c.index + io;
  std::int64_t capacity = lsfld;
  const bool variable = kind == JCVAV;
  if (variable) {
    // The header is three integer words: allocated characters, used characters, and the offset in
    // words from the header to the text. With INDEX 100, IOFLD 10 and offset 3 the text starts at
    // word 113.
    c.within(data, 3);
    capacity = std::max(W(data), 0);
    data = c.index + io + W(data + 2);
  }
  const std::string_view text(p.text.data(), p.text.size());
  if (c.jxxx == JPUT) {
    const int nchr = *p.nchr;
    // A text with a header can be stored empty; a fixed one needs at least one character.
    const int low = variable ? 0 : 1;
    if (c.counts && (nchr < low || nchr > capacity)) badCount(nchr, low, static_cast<int>(capacity), c, idfld, -106);
    // Below level 3 this clamp is what keeps a wrong NCHR from reaching past the field.
    const std::int64_t n = std::clamp<std::int64_t>(nchr, 0, capacity);
    if (variable) {
      // An empty text still claims one word, since packText writes a blank word even for a width
      // of 0.
      c.within(data, textWords(n));
      W(c.index + io + 1) = static_cast<std::int32_t>(n);
      // Only the words in use are rewritten. Replacing 12 characters by 5 fills two words and
      // leaves the third with its old contents, which the used count then hides from a get.
      packText(data, text, n, n);
      return;
    }
    if (kind == JCKEY) {
      // A buffer of fixed size, so that storing a key needs no allocation; a field longer than
      // kRkLongestKey is reported as -96.
      std::array<std::int32_t, kRkLongestKey / 4> words{};
      const std::int64_t nw = textWords(lsfld);
      if (nw > static_cast<std::int64_t>(words.size()))
        RKERRO(-96, kMover, {lsfld, kRkLongestKey, c.idtab, idfld}, " ");
      // Built in the work buffer, then handed to the key rule.
      for (std::int64_t k = 0; k < nw; ++k) {
        char chunk[4] = {' ', ' ', ' ', ' '};
        for (int j = 0; j < 4; ++j) {
          const std::int64_t i = 4 * k + j;
          // Characters from N on are taken as blanks, so "ABC" with NCHR 3 and "ABC " with NCHR 4
          // make the same key words and keyRule sees no change between them.
          if (i < n && i < static_cast<std::int64_t>(text.size())) chunk[j] = text[static_cast<std::size_t>(i)];
        }
        std::array<std::int32_t, 1> word{};
        UXPACK(word, std::string_view(chunk, 4), 1);
        words[static_cast<std::size_t>(k)] = word[0];
      }
      keyRule(c, idfld, data, std::span<const std::int32_t>(words.data(), static_cast<std::size_t>(nw)));
      return;
    }
    // A fixed text is filled with blanks up to LSFLD and NCHR itself is not kept: "ABC" stored in
    // a field of 8 characters comes back with five trailing blanks and NCHR 8.
    c.within(data, textWords(lsfld));
    packText(data, text, n, lsfld);
    return;
  }
  std::int64_t n = capacity;
  if (variable) {
    // The used count is read with the same caution as in moveArray: negative means full, too large
    // is cut to the capacity.
    const std::int64_t used = W(c.index + io + 1);
    n = used < 0 ? capacity : std::min<std::int64_t>(used, capacity);
  }
  // Only the words that will really be read are tested. NCHR still returns the full stored length:
  // 12 characters read into a text of 8 give the first 8 and NCHR 12.
  c.within(data, textWords(std::min<std::int64_t>(n, static_cast<std::int64_t>(p.text.size()))));
  unpackText(data, n, p.text);
  *p.nchr = static_cast<int>(n);
}

// Moves an array of texts of equal length. Fixed arrays take their capacity from the descriptor;
// for JCAVF a header of three integer words gives capacity, used count and offset, counted in
// texts, texts and words.
void moveTexts(const Call& c, const RkPos& p, int kind) {
  const int idfld = p.idfld;
  const std::int64_t io = rkFld(idfld, RkFldW::IOFLD);
  const int lsfld = rkFld(idfld, RkFldW::LSFLD);
  // Every text starts on a word boundary. With LSFLD 6 each takes 2 words, so the text with index
  // 3 starts 6 words after DATA.
  const std::int64_t ew = textWords(lsfld);
  std::int64_t data = c.index + io;
  std::int64_t capacity = rkFld(idfld, RkFldW::LAFLD);
  const bool variable = kind == JCAVF;
  if (variable) {
    c.within(data, 3);
    capacity = W(data);
    data = c.index + io + W(data + 2);
  }
  capacity = std::max<std::int64_t>(capacity, 0);
  const std::int64_t length = std::max(p.texts.length, 0);
  // The caller's run of characters must hold NDIM texts of its own length. The product is formed
  // in size_t so that it does not overflow an int, and the test applies at every level because the
  // cutting below relies on it.
  if (p.ndim > 0 && static_cast<std::size_t>(p.ndim) * static_cast<std::size_t>(length) > p.texts.chars.size()) {
    badCount(p.ndim, 0, length == 0 ? 0 : static_cast<int>(p.texts.chars.size() / static_cast<std::size_t>(length)), c,
             idfld, -104);
  }
  const std::int64_t ndim = std::max(p.ndim, 0);
  // The caller's element length and the field's LSFLD are independent: this steps by the caller's
  // length, the pool side steps by EW words.
  auto caller = [&](std::int64_t i) {
    return p.texts.chars.subspan(static_cast<std::size_t>(i * length), static_cast<std::size_t>(length));
  };
  if (c.jxxx == JPUT) {
    const int nchr = *p.nchr;
    // One NCHR serves all texts and must be at least 1 even for a variable array, whose number of
    // texts may be 0.
    if (c.counts && (nchr < 1 || nchr > lsfld)) badCount(nchr, 1, lsfld, c, idfld, -106);
    const int nval = *p.nval;
    const int low = variable ? 0 : 1;
    if (c.counts && (nval < low || nval > capacity)) badCount(nval, low, static_cast<int>(capacity), c, idfld, -104);
    if (variable) W(c.index + io + 1) = std::clamp<int>(nval, 0, static_cast<int>(capacity));
    const std::int64_t n = std::min({ndim, static_cast<std::int64_t>(std::max(nval, 0)), capacity});
    // A length above that of the caller's elements does no harm to the neighbouring one: packText
    // stops at the end of the element it was given and fills up with blanks.
    const std::int64_t chars = std::clamp<std::int64_t>(nchr, 0, lsfld);
    c.within(data, n * ew);
    for (std::int64_t i = 0; i < n; ++i) {
      const FText t = caller(i);
      // Each text is written at its full width of LSFLD, which keeps the next one at a fixed
      // distance and clears leftovers of a longer earlier value.
      packText(data + i * ew, std::string_view(t.data(), t.size()), chars, lsfld);
    }
    return;
  }
  std::int64_t count = capacity;
  if (variable) {
    const std::int64_t used = W(c.index + io + 1);
    // Same reading of the used count as for number arrays, here counted in texts.
    count = used < 0 ? capacity : std::min(used, capacity);
  }
  const std::int64_t n = std::min(ndim, count);
  c.within(data, n * ew);
  // The lengths of single texts are not stored, so each is unpacked as LSFLD characters: a shorter
  // caller's element receives the front part, a longer one ends in blanks. NVAL then returns
  // COUNT, which may exceed NDIM, and NCHR returns LSFLD.
  for (std::int64_t i = 0; i < n; ++i) unpackText(data + i * ew, lsfld, caller(i));
  *p.nval = static_cast<int>(count);
  *p.nchr = lsfld;
}

// The one body behind every entry.
void rkMove(int entry, int jxxx, int idtab, int iarec, std::span<RkPos> positions) {
  // Comes first because everything after it reads directory, table or field words.
  if (W(RkCtl::CCDIR) <= 0) RKERRO(-71, "RKICTB", {}, " ");
  // The level trades checking for speed. From 2 on RKICAD is called for the record, from 3 on
  // counts and lengths are checked, from 4 on accesses are counted, and 5 examines every position
  // beforehand. The identifier ranges, the caller's array sizes and the record bounds are tested
  // at every level.
  const int level = static_cast<int>(W(RkCtl::ICHCK));
  const int mxfld = static_cast<int>(rkDct(RkDct::MXFLD));
  // All positions are examined before any is moved, so a wrong field in the last one is found
  // while the record and the caller's variables are still untouched.
  if (level == 5) {
    if (jxxx != JPUT && jxxx != JGET) RKERRO(-102, kMover, {entry, jxxx}, " ");
    int status = 0;
    RKICTB(1, idtab, status);
    for (const RkPos& p : positions) {
      if (p.idfld == JNONE) continue;
      if (p.idfld < 1 || p.idfld > mxfld) RKERRO(-41, kMover, {p.idfld, mxfld}, " ");
      const int kind = rkFld(p.idfld, RkFldW::KDFLD);
      // A range test suffices only as long as the kind numbers run without a gap from JIVAR to
      // JCKEY.
      if (kind < JIVAR || kind > JCKEY) RKERRO(-42, kMover, {p.idfld}, " ");
      // The field must be of the class the entry moves: a real field asked for through RKIV1 has
      // class 4 against 1. Fields of classes 3, 6 and 9 are refused for every entry, as no factory
      // makes such a position.
      if (rkValueClass(kind) != p.cls) RKERRO(-103, kMover, {entry, p.idfld}, " ");
      // A field of another table would have its offset applied to the wrong record layout.
      if (rkFld(p.idfld, RkFldW::IDTBF) != idtab) RKERRO(-84, kMover, {p.idfld, idtab}, " ");
    }
  }
  // Whatever the level, the identifiers must name descriptor words.
  if (idtab < 1 || idtab > rkDct(RkDct::MXTAB)) RKERRO(-36, "RKICTB", {idtab, rkDct(RkDct::MXTAB)}, " ");
  // Raised once per call, by gets as well as puts, however many positions the call has. Reading at
  // levels 4 and 5 therefore changes a table's control words.
  if (level >= 4) rkRca(idtab, RkRcaW::NAREC) += 1;
  if (level >= 2) {
    int status = 0;
    RKICAD(idtab, iarec, status);
  }
  // Below level 5 JXXX has not been checked, and whatever is not JPUT is treated as a get, which
  // leaves the record's fields as they are.
  Call c{entry, jxxx == JPUT ? JPUT : JGET, idtab, iarec, 0, 0, level >= 3};
  c.index = rkRecordIndex(iarec, kMover);
  // The length is taken from the record's own fifth word; together with INDEX it gives
  // Call::within its limits.
  c.length = W(c.index + 4);
  // The page is marked before the first word changes, so that a put which stops at a later
  // position has still left its page marked as dirty.
  RKPAGE(c.jxxx == JPUT ? kRkDirty : kRkTouch, iarec);
  // INDEX is worked out once and used for all positions, also after keyRule has called RKIKYX in
  // between. The record must therefore keep its place in the pool until the last move is done.
  RKPAGE(kRkPin, iarec);
  for (const RkPos& p : positions) {
    if (p.idfld == JNONE) continue;
    // Repeated for the levels that skip the examination above: rkFld must not be asked for a
    // descriptor outside 1 to MXFLD.
    if (p.idfld < 1 || p.idfld > mxfld) RKERRO(-41, kMover, {p.idfld, mxfld}, " ");
    const int kind = rkFld(p.idfld, RkFldW::KDFLD);
    // The address in single words, of use to one-word scalars only; the other moves derive their
    // own from IOFLD.
    const std::int64_t field = c.index + rkFld(p.idfld, RkFldW::IOFLD);
    switch (p.cls) {
      case 1:
      case 4:
      case 7:
        moveScalar(c, p, field, kind);
        break;
      case 2:
        moveArray(c, p, kind, p.ia);
        break;
      case 5:
        moveArray(c, p, kind, p.ra);
        break;
      case 8:
        moveArray(c, p, kind, p.da);
        break;
      case 10:
        moveText(c, p, kind);
        break;
      case 11:
        moveTexts(c, p, kind);
        break;
      default:
        RKERRO(-2, kMover, {}, " ");
    }
  }
  // Released only after the last position, since each move addresses the pool through INDEX.
  RKPAGE(kRkUnpin, iarec);
}

}  // namespace

// Maps a field kind to the class of variable that can receive it. Fixed, variable and key forms of
// one type share a class, because the caller's side looks the same and only the storage differs;
// the JI and JA kinds share theirs as both move through int variables.
int rkValueClass(int kind) {
  switch (kind) {
    case JIVAR:
    case JIKEY:
    case JAVAR:
    case JAKEY:
      return 1;
    case JIARF:
    case JIARV:
    case JIAKY:
    case JIAK2:
    case JAARF:
    case JAARV:
    case JAAKY:
    case JAAK2:
      return 2;
    // Classes 3, 6 and 9 exist so that these kinds are told apart from the arrays that can be
    // moved; no position carries them.
    case JIARD:
    case JAARD:
      return 3;
    case JRVAR:
      return 4;
    case JRARF:
    case JRARV:
      return 5;
    case JRARD:
      return 6;
    case JDVAR:
      return 7;
    case JDARF:
    case JDARV:
      return 8;
    case JDARD:
      return 9;
    case JCVAF:
    case JCVAV:
    case JCKEY:
      return 10;
    case JCAFF:
    case JCAVF:
      return 11;
    // 0 matches no position either, so at level 5 a kind not listed here ends in -103 instead of
    // being moved as the wrong type.
    default:
      return 0;
  }
}

// ---- The named entries -------------------------------------------------------------

void RKIV1(int jxxx, int idtab, int iarec, int idfld1, int& v1) {
  // The entries differ only in the number and types of their positions. The first argument of
  // rkMove is the entry's own number, which appears in the reports -102 and -103. The variables
  // are plain references even for a put, which only reads them, so a constant has to be placed in
  // a variable first.
  RkPos p[] = {RkPos::integer(idfld1, v1)};
  rkMove(1, jxxx, idtab, iarec, p);
}

void RKIV2(int jxxx, int idtab, int iarec, int idfld1, int& v1, int idfld2, int& v2) {
  // Positions are moved in the order given. If a put names the same field twice, the later value
  // is the one that stays.
  RkPos p[] = {RkPos::integer(idfld1, v1), RkPos::integer(idfld2, v2)};
  rkMove(2, jxxx, idtab, iarec, p);
}

void RKIV3(int jxxx, int idtab, int iarec, int idfld1, int& v1, int idfld2, int& v2, int idfld3, int& v3) {
  RkPos p[] = {RkPos::integer(idfld1, v1), RkPos::integer(idfld2, v2), RkPos::integer(idfld3, v3)};
  rkMove(3, jxxx, idtab, iarec, p);
}

void RKIV4(int jxxx, int idtab, int iarec, int idfld1, int& v1, int idfld2, int& v2, int idfld3, int& v3, int idfld4,
           int& v4) {
  RkPos p[] = {RkPos::integer(idfld1, v1), RkPos::integer(idfld2, v2), RkPos::integer(idfld3, v3),
               RkPos::integer(idfld4, v4)};
  rkMove(4, jxxx, idtab, iarec, p);
}

void RKIV5(int jxxx, int idtab, int iarec, int idfld1, int& v1, int idfld2, int& v2, int idfld3, int& v3, int idfld4,
           int& v4, int idfld5, int& v5) {
  RkPos p[] = {RkPos::integer(idfld1, v1), RkPos::integer(idfld2, v2), RkPos::integer(idfld3, v3),
               RkPos::integer(idfld4, v4), RkPos::integer(idfld5, v5)};
  rkMove(5, jxxx, idtab, iarec, p);
}

void RKIV6(int jxxx, int idtab, int iarec, int idfld1, int& v1, int idfld2, int& v2, int idfld3, int& v3, int idfld4,
           int& v4, int idfld5, int& v5, int idfld6, int& v6) {
  // Six is the largest number of positions in any entry; a record with more fields to move needs
  // several calls, each of which finds and pins the record anew.
  RkPos p[] = {RkPos::integer(idfld1, v1), RkPos::integer(idfld2, v2), RkPos::integer(idfld3, v3),
               RkPos::integer(idfld4, v4), RkPos::integer(idfld5, v5), RkPos::integer(idfld6, v6)};
  rkMove(6, jxxx, idtab, iarec, p);
}

void RKIA1(int jxxx, int idtab, int iarec, int idfld1, std::span<int> a1, int ndim1, int& nval1) {
  // NVAL is read on a put and overwritten on a get, so a variable reused between calls must be set
  // again before the next put.
  RkPos p[] = {RkPos::integers(idfld1, a1, ndim1, nval1)};
  rkMove(7, jxxx, idtab, iarec, p);
}

void RKIA2(int jxxx, int idtab, int iarec, int idfld1, std::span<int> a1, int ndim1, int& nval1, int idfld2,
           std::span<int> a2, int ndim2, int& nval2) {
  // Each array has its own NDIM and NVAL, so long and short arrays can go in one call.
  RkPos p[] = {RkPos::integers(idfld1, a1, ndim1, nval1), RkPos::integers(idfld2, a2, ndim2, nval2)};
  rkMove(8, jxxx, idtab, iarec, p);
}

void RKIA3(int jxxx, int idtab, int iarec, int idfld1, std::span<int> a1, int ndim1, int& nval1, int idfld2,
           std::span<int> a2, int ndim2, int& nval2, int idfld3, std::span<int> a3, int ndim3, int& nval3) {
  RkPos p[] = {RkPos::integers(idfld1, a1, ndim1, nval1), RkPos::integers(idfld2, a2, ndim2, nval2),
               RkPos::integers(idfld3, a3, ndim3, nval3)};
  rkMove(9, jxxx, idtab, iarec, p);
}

void RKIA4(int jxxx, int idtab, int iarec, int idfld1, std::span<int> a1, int ndim1, int& nval1, int idfld2,
           std::span<int> a2, int ndim2, int& nval2, int idfld3, std::span<int> a3, int ndim3, int& nval3, int idfld4,
           std::span<int> a4, int ndim4, int& nval4) {
  RkPos p[] = {RkPos::integers(idfld1, a1, ndim1, nval1), RkPos::integers(idfld2, a2, ndim2, nval2),
               RkPos::integers(idfld3, a3, ndim3, nval3), RkPos::integers(idfld4, a4, ndim4, nval4)};
  rkMove(10, jxxx, idtab, iarec, p);
}

void RKIA5(int jxxx, int idtab, int iarec, int idfld1, std::span<int> a1, int ndim1, int& nval1, int idfld2,
           std::span<int> a2, int ndim2, int& nval2, int idfld3, std::span<int> a3, int ndim3, int& nval3, int idfld4,
           std::span<int> a4, int ndim4, int& nval4, int idfld5, std::span<int> a5, int ndim5, int& nval5) {
  RkPos p[] = {RkPos::integers(idfld1, a1, ndim1, nval1), RkPos::integers(idfld2, a2, ndim2, nval2),
               RkPos::integers(idfld3, a3, ndim3, nval3), RkPos::integers(idfld4, a4, ndim4, nval4),
               RkPos::integers(idfld5, a5, ndim5, nval5)};
  rkMove(11, jxxx, idtab, iarec, p);
}

void RKIA6(int jxxx, int idtab, int iarec, int idfld1, std::span<int> a1, int ndim1, int& nval1, int idfld2,
           std::span<int> a2, int ndim2, int& nval2, int idfld3, std::span<int> a3, int ndim3, int& nval3, int idfld4,
           std::span<int> a4, int ndim4, int& nval4, int idfld5, std::span<int> a5, int ndim5, int& nval5, int idfld6,
           std::span<int> a6, int ndim6, int& nval6) {
  RkPos p[] = {RkPos::integers(idfld1, a1, ndim1, nval1), RkPos::integers(idfld2, a2, ndim2, nval2),
               RkPos::integers(idfld3, a3, ndim3, nval3), RkPos::integers(idfld4, a4, ndim4, nval4),
               RkPos::integers(idfld5, a5, ndim5, nval5), RkPos::integers(idfld6, a6, ndim6, nval6)};
  rkMove(12, jxxx, idtab, iarec, p);
}

void RKRV1(int jxxx, int idtab, int iarec, int idfld1, float& v1) {
  // Entries 13 to 24 repeat the integer pattern for reals, scalars first and then arrays.
  RkPos p[] = {RkPos::real(idfld1, v1)};
  rkMove(13, jxxx, idtab, iarec, p);
}

void RKRV2(int jxxx, int idtab, int iarec, int idfld1, float& v1, int idfld2, float& v2) {
  RkPos p[] = {RkPos::real(idfld1, v1), RkPos::real(idfld2, v2)};
  rkMove(14, jxxx, idtab, iarec, p);
}

void RKRV3(int jxxx, int idtab, int iarec, int idfld1, float& v1, int idfld2, float& v2, int idfld3, float& v3) {
  RkPos p[] = {RkPos::real(idfld1, v1), RkPos::real(idfld2, v2), RkPos::real(idfld3, v3)};
  rkMove(15, jxxx, idtab, iarec, p);
}

void RKRV4(int jxxx, int idtab, int iarec, int idfld1, float& v1, int idfld2, float& v2, int idfld3, float& v3,
           int idfld4, float& v4) {
  RkPos p[] = {RkPos::real(idfld1, v1), RkPos::real(idfld2, v2), RkPos::real(idfld3, v3), RkPos::real(idfld4, v4)};
  rkMove(16, jxxx, idtab, iarec, p);
}

void RKRV5(int jxxx, int idtab, int iarec, int idfld1, float& v1, int idfld2, float& v2, int idfld3, float& v3,
           int idfld4, float& v4, int idfld5, float& v5) {
  RkPos p[] = {RkPos::real(idfld1, v1), RkPos::real(idfld2, v2), RkPos::real(idfld3, v3), RkPos::real(idfld4, v4),
               RkPos::real(idfld5, v5)};
  rkMove(17, jxxx, idtab, iarec, p);
}

void RKRV6(int jxxx, int idtab, int iarec, int idfld1, float& v1, int idfld2, float& v2, int idfld3, float& v3,
           int idfld4, float& v4, int idfld5, float& v5, int idfld6, float& v6) {
  RkPos p[] = {RkPos::real(idfld1, v1), RkPos::real(idfld2, v2), RkPos::real(idfld3, v3),
               RkPos::real(idfld4, v4), RkPos::real(idfld5, v5), RkPos::real(idfld6, v6)};
  rkMove(18, jxxx, idtab, iarec, p);
}

void RKRA1(int jxxx, int idtab, int iarec, int idfld1, std::span<float> a1, int ndim1, int& nval1) {
  // A variable real array keeps its header as reals, but NDIM and NVAL remain integers here;
  // headerGet and headerSetUsed convert.
  RkPos p[] = {RkPos::reals(idfld1, a1, ndim1, nval1)};
  rkMove(19, jxxx, idtab, iarec, p);
}

void RKRA2(int jxxx, int idtab, int iarec, int idfld1, std::span<float> a1, int ndim1, int& nval1, int idfld2,
           std::span<float> a2, int ndim2, int& nval2) {
  RkPos p[] = {RkPos::reals(idfld1, a1, ndim1, nval1), RkPos::reals(idfld2, a2, ndim2, nval2)};
  rkMove(20, jxxx, idtab, iarec, p);
}

void RKRA3(int jxxx, int idtab, int iarec, int idfld1, std::span<float> a1, int ndim1, int& nval1, int idfld2,
           std::span<float> a2, int ndim2, int& nval2, int idfld3, std::span<float> a3, int ndim3, int& nval3) {
  RkPos p[] = {RkPos::reals(idfld1, a1, ndim1, nval1), RkPos::reals(idfld2, a2, ndim2, nval2),
               RkPos::reals(idfld3, a3, ndim3, nval3)};
  rkMove(21, jxxx, idtab, iarec, p);
}

void RKRA4(int jxxx, int idtab, int iarec, int idfld1, std::span<float> a1, int ndim1, int& nval1, int idfld2,
           std::span<float> a2, int ndim2, int& nval2, int idfld3, std::span<float> a3, int ndim3, int& nval3,
           int idfld4, std::span<float> a4, int ndim4, int& nval4) {
  RkPos p[] = {RkPos::reals(idfld1, a1, ndim1, nval1), RkPos::reals(idfld2, a2, ndim2, nval2),
               RkPos::reals(idfld3, a3, ndim3, nval3), RkPos::reals(idfld4, a4, ndim4, nval4)};
  rkMove(22, jxxx, idtab, iarec, p);
}

void RKRA5(int jxxx, int idtab, int iarec, int idfld1, std::span<float> a1, int ndim1, int& nval1, int idfld2,
           std::span<float> a2, int ndim2, int& nval2, int idfld3, std::span<float> a3, int ndim3, int& nval3,
           int idfld4, std::span<float> a4, int ndim4, int& nval4, int idfld5, std::span<float> a5, int ndim5,
           int& nval5) {
  RkPos p[] = {RkPos::reals(idfld1, a1, ndim1, nval1), RkPos::reals(idfld2, a2, ndim2, nval2),
               RkPos::reals(idfld3, a3, ndim3, nval3), RkPos::reals(idfld4, a4, ndim4, nval4),
               RkPos::reals(idfld5, a5, ndim5, nval5)};
  rkMove(23, jxxx, idtab, iarec, p);
}

void RKRA6(int jxxx, int idtab, int iarec, int idfld1, std::span<float> a1, int ndim1, int& nval1, int idfld2,
           std::span<float> a2, int ndim2, int& nval2, int idfld3, std::span<float> a3, int ndim3, int& nval3,
           int idfld4, std::span<float> a4, int ndim4, int& nval4, int idfld5, std::span<float> a5, int ndim5,
           int& nval5, int idfld6, std::span<float> a6, int ndim6, int& nval6) {
  RkPos p[] = {RkPos::reals(idfld1, a1, ndim1, nval1), RkPos::reals(idfld2, a2, ndim2, nval2),
               RkPos::reals(idfld3, a3, ndim3, nval3), RkPos::reals(idfld4, a4, ndim4, nval4),
               RkPos::reals(idfld5, a5, ndim5, nval5), RkPos::reals(idfld6, a6, ndim6, nval6)};
  rkMove(24, jxxx, idtab, iarec, p);
}

void RKCV1(int jxxx, int idtab, int iarec, int idfld1, FText t1, int& nchr1) {
  // Plain, counted and key texts all come through these entries; the field's kind decides in
  // moveText which of them is meant.
  RkPos p[] = {RkPos::oneText(idfld1, t1, nchr1)};
  rkMove(25, jxxx, idtab, iarec, p);
}

void RKCV2(int jxxx, int idtab, int iarec, int idfld1, FText t1, int& nchr1, int idfld2, FText t2, int& nchr2) {
  RkPos p[] = {RkPos::oneText(idfld1, t1, nchr1), RkPos::oneText(idfld2, t2, nchr2)};
  rkMove(26, jxxx, idtab, iarec, p);
}

void RKCV3(int jxxx, int idtab, int iarec, int idfld1, FText t1, int& nchr1, int idfld2, FText t2, int& nchr2,
           int idfld3, FText t3, int& nchr3) {
  RkPos p[] = {RkPos::oneText(idfld1, t1, nchr1), RkPos::oneText(idfld2, t2, nchr2), RkPos::oneText(idfld3, t3, nchr3)};
  rkMove(27, jxxx, idtab, iarec, p);
}

void RKCV4(int jxxx, int idtab, int iarec, int idfld1, FText t1, int& nchr1, int idfld2, FText t2, int& nchr2,
           int idfld3, FText t3, int& nchr3, int idfld4, FText t4, int& nchr4) {
  RkPos p[] = {RkPos::oneText(idfld1, t1, nchr1), RkPos::oneText(idfld2, t2, nchr2), RkPos::oneText(idfld3, t3, nchr3),
               RkPos::oneText(idfld4, t4, nchr4)};
  rkMove(28, jxxx, idtab, iarec, p);
}

void RKCV5(int jxxx, int idtab, int iarec, int idfld1, FText t1, int& nchr1, int idfld2, FText t2, int& nchr2,
           int idfld3, FText t3, int& nchr3, int idfld4, FText t4, int& nchr4, int idfld5, FText t5, int& nchr5) {
  RkPos p[] = {RkPos::oneText(idfld1, t1, nchr1), RkPos::oneText(idfld2, t2, nchr2), RkPos::oneText(idfld3, t3, nchr3),
               RkPos::oneText(idfld4, t4, nchr4), RkPos::oneText(idfld5, t5, nchr5)};
  rkMove(29, jxxx, idtab, iarec, p);
}

void RKCV6(int jxxx, int idtab, int iarec, int idfld1, FText t1, int& nchr1, int idfld2, FText t2, int& nchr2,
           int idfld3, FText t3, int& nchr3, int idfld4, FText t4, int& nchr4, int idfld5, FText t5, int& nchr5,
           int idfld6, FText t6, int& nchr6) {
  RkPos p[] = {RkPos::oneText(idfld1, t1, nchr1), RkPos::oneText(idfld2, t2, nchr2), RkPos::oneText(idfld3, t3, nchr3),
               RkPos::oneText(idfld4, t4, nchr4), RkPos::oneText(idfld5, t5, nchr5), RkPos::oneText(idfld6, t6, nchr6)};
  rkMove(30, jxxx, idtab, iarec, p);
}

void RKCA1(int jxxx, int idtab, int iarec, int idfld1, RkTexts t1, int ndim1, int& nval1, int& nchr1) {
  // NVAL counts texts and NCHR characters per text. A put with either out of range is reported
  // from level 3 on, NCHR being looked at first.
  RkPos p[] = {RkPos::manyTexts(idfld1, t1, ndim1, nval1, nchr1)};
  rkMove(31, jxxx, idtab, iarec, p);
}

void RKCA2(int jxxx, int idtab, int iarec, int idfld1, RkTexts t1, int ndim1, int& nval1, int& nchr1, int idfld2,
           RkTexts t2, int ndim2, int& nval2, int& nchr2) {
  RkPos p[] = {RkPos::manyTexts(idfld1, t1, ndim1, nval1, nchr1), RkPos::manyTexts(idfld2, t2, ndim2, nval2, nchr2)};
  rkMove(32, jxxx, idtab, iarec, p);
}

void RKCA3(int jxxx, int idtab, int iarec, int idfld1, RkTexts t1, int ndim1, int& nval1, int& nchr1, int idfld2,
           RkTexts t2, int ndim2, int& nval2, int& nchr2, int idfld3, RkTexts t3, int ndim3, int& nval3, int& nchr3) {
  RkPos p[] = {RkPos::manyTexts(idfld1, t1, ndim1, nval1, nchr1), RkPos::manyTexts(idfld2, t2, ndim2, nval2, nchr2),
               RkPos::manyTexts(idfld3, t3, ndim3, nval3, nchr3)};
  rkMove(33, jxxx, idtab, iarec, p);
}

void RKCA4(int jxxx, int idtab, int iarec, int idfld1, RkTexts t1, int ndim1, int& nval1, int& nchr1, int idfld2,
           RkTexts t2, int ndim2, int& nval2, int& nchr2, int idfld3, RkTexts t3, int ndim3, int& nval3, int& nchr3,
           int idfld4, RkTexts t4, int ndim4, int& nval4, int& nchr4) {
  RkPos p[] = {RkPos::manyTexts(idfld1, t1, ndim1, nval1, nchr1), RkPos::manyTexts(idfld2, t2, ndim2, nval2, nchr2),
               RkPos::manyTexts(idfld3, t3, ndim3, nval3, nchr3), RkPos::manyTexts(idfld4, t4, ndim4, nval4, nchr4)};
  rkMove(34, jxxx, idtab, iarec, p);
}

void RKCA5(int jxxx, int idtab, int iarec, int idfld1, RkTexts t1, int ndim1, int& nval1, int& nchr1, int idfld2,
           RkTexts t2, int ndim2, int& nval2, int& nchr2, int idfld3, RkTexts t3, int ndim3, int& nval3, int& nchr3,
           int idfld4, RkTexts t4, int ndim4, int& nval4, int& nchr4, int idfld5, RkTexts t5, int ndim5, int& nval5,
           int& nchr5) {
  RkPos p[] = {RkPos::manyTexts(idfld1, t1, ndim1, nval1, nchr1), RkPos::manyTexts(idfld2, t2, ndim2, nval2, nchr2),
               RkPos::manyTexts(idfld3, t3, ndim3, nval3, nchr3), RkPos::manyTexts(idfld4, t4, ndim4, nval4, nchr4),
               RkPos::manyTexts(idfld5, t5, ndim5, nval5, nchr5)};
  rkMove(35, jxxx, idtab, iarec, p);
}

void RKCA6(int jxxx, int idtab, int iarec, int idfld1, RkTexts t1, int ndim1, int& nval1, int& nchr1, int idfld2,
           RkTexts t2, int ndim2, int& nval2, int& nchr2, int idfld3, RkTexts t3, int ndim3, int& nval3, int& nchr3,
           int idfld4, RkTexts t4, int ndim4, int& nval4, int& nchr4, int idfld5, RkTexts t5, int ndim5, int& nval5,
           int& nchr5, int idfld6, RkTexts t6, int ndim6, int& nval6, int& nchr6) {
  RkPos p[] = {RkPos::manyTexts(idfld1, t1, ndim1, nval1, nchr1), RkPos::manyTexts(idfld2, t2, ndim2, nval2, nchr2),
               RkPos::manyTexts(idfld3, t3, ndim3, nval3, nchr3), RkPos::manyTexts(idfld4, t4, ndim4, nval4, nchr4),
               RkPos::manyTexts(idfld5, t5, ndim5, nval5, nchr5), RkPos::manyTexts(idfld6, t6, ndim6, nval6, nchr6)};
  rkMove(36, jxxx, idtab, iarec, p);
}

void RKDV1(int jxxx, int idtab, int iarec, int idfld1, double& v1) {
  // The numbering puts the doubles after the texts, although their classes 7 and 8 come before 10
  // and 11; entry numbers and class numbers are separate series.
  RkPos p[] = {RkPos::dbl(idfld1, v1)};
  rkMove(37, jxxx, idtab, iarec, p);
}

void RKDV2(int jxxx, int idtab, int iarec, int idfld1, double& v1, int idfld2, double& v2) {
  RkPos p[] = {RkPos::dbl(idfld1, v1), RkPos::dbl(idfld2, v2)};
  rkMove(38, jxxx, idtab, iarec, p);
}

void RKDV3(int jxxx, int idtab, int iarec, int idfld1, double& v1, int idfld2, double& v2, int idfld3, double& v3) {
  RkPos p[] = {RkPos::dbl(idfld1, v1), RkPos::dbl(idfld2, v2), RkPos::dbl(idfld3, v3)};
  rkMove(39, jxxx, idtab, iarec, p);
}

void RKDV4(int jxxx, int idtab, int iarec, int idfld1, double& v1, int idfld2, double& v2, int idfld3, double& v3,
           int idfld4, double& v4) {
  RkPos p[] = {RkPos::dbl(idfld1, v1), RkPos::dbl(idfld2, v2), RkPos::dbl(idfld3, v3), RkPos::dbl(idfld4, v4)};
  rkMove(40, jxxx, idtab, iarec, p);
}

void RKDV5(int jxxx, int idtab, int iarec, int idfld1, double& v1, int idfld2, double& v2, int idfld3, double& v3,
           int idfld4, double& v4, int idfld5, double& v5) {
  RkPos p[] = {RkPos::dbl(idfld1, v1), RkPos::dbl(idfld2, v2), RkPos::dbl(idfld3, v3), RkPos::dbl(idfld4, v4),
               RkPos::dbl(idfld5, v5)};
  rkMove(41, jxxx, idtab, iarec, p);
}

void RKDV6(int jxxx, int idtab, int iarec, int idfld1, double& v1, int idfld2, double& v2, int idfld3, double& v3,
           int idfld4, double& v4, int idfld5, double& v5, int idfld6, double& v6) {
  RkPos p[] = {RkPos::dbl(idfld1, v1), RkPos::dbl(idfld2, v2), RkPos::dbl(idfld3, v3),
               RkPos::dbl(idfld4, v4), RkPos::dbl(idfld5, v5), RkPos::dbl(idfld6, v6)};
  rkMove(42, jxxx, idtab, iarec, p);
}

void RKDA1(int jxxx, int idtab, int iarec, int idfld1, std::span<double> a1, int ndim1, int& nval1) {
  // NDIM and NVAL count doubles, not words; moveArray does the doubling for the pool side.
  RkPos p[] = {RkPos::doubles(idfld1, a1, ndim1, nval1)};
  rkMove(43, jxxx, idtab, iarec, p);
}

void RKDA2(int jxxx, int idtab, int iarec, int idfld1, std::span<double> a1, int ndim1, int& nval1, int idfld2,
           std::span<double> a2, int ndim2, int& nval2) {
  RkPos p[] = {RkPos::doubles(idfld1, a1, ndim1, nval1), RkPos::doubles(idfld2, a2, ndim2, nval2)};
  rkMove(44, jxxx, idtab, iarec, p);
}

void RKDA3(int jxxx, int idtab, int iarec, int idfld1, std::span<double> a1, int ndim1, int& nval1, int idfld2,
           std::span<double> a2, int ndim2, int& nval2, int idfld3, std::span<double> a3, int ndim3, int& nval3) {
  RkPos p[] = {RkPos::doubles(idfld1, a1, ndim1, nval1), RkPos::doubles(idfld2, a2, ndim2, nval2),
               RkPos::doubles(idfld3, a3, ndim3, nval3)};
  rkMove(45, jxxx, idtab, iarec, p);
}

void RKDA4(int jxxx, int idtab, int iarec, int idfld1, std::span<double> a1, int ndim1, int& nval1, int idfld2,
           std::span<double> a2, int ndim2, int& nval2, int idfld3, std::span<double> a3, int ndim3, int& nval3,
           int idfld4, std::span<double> a4, int ndim4, int& nval4) {
  RkPos p[] = {RkPos::doubles(idfld1, a1, ndim1, nval1), RkPos::doubles(idfld2, a2, ndim2, nval2),
               RkPos::doubles(idfld3, a3, ndim3, nval3), RkPos::doubles(idfld4, a4, ndim4, nval4)};
  rkMove(46, jxxx, idtab, iarec, p);
}

void RKDA5(int jxxx, int idtab, int iarec, int idfld1, std::span<double> a1, int ndim1, int& nval1, int idfld2,
           std::span<double> a2, int ndim2, int& nval2, int idfld3, std::span<double> a3, int ndim3, int& nval3,
           int idfld4, std::span<double> a4, int ndim4, int& nval4, int idfld5, std::span<double> a5, int ndim5,
           int& nval5) {
  RkPos p[] = {RkPos::doubles(idfld1, a1, ndim1, nval1), RkPos::doubles(idfld2, a2, ndim2, nval2),
               RkPos::doubles(idfld3, a3, ndim3, nval3), RkPos::doubles(idfld4, a4, ndim4, nval4),
               RkPos::doubles(idfld5, a5, ndim5, nval5)};
  rkMove(47, jxxx, idtab, iarec, p);
}

void RKDA6(int jxxx, int idtab, int iarec, int idfld1, std::span<double> a1, int ndim1, int& nval1, int idfld2,
           std::span<double> a2, int ndim2, int& nval2, int idfld3, std::span<double> a3, int ndim3, int& nval3,
           int idfld4, std::span<double> a4, int ndim4, int& nval4, int idfld5, std::span<double> a5, int ndim5,
           int& nval5, int idfld6, std::span<double> a6, int ndim6, int& nval6) {
  RkPos p[] = {RkPos::doubles(idfld1, a1, ndim1, nval1), RkPos::doubles(idfld2, a2, ndim2, nval2),
               RkPos::doubles(idfld3, a3, ndim3, nval3), RkPos::doubles(idfld4, a4, ndim4, nval4),
               RkPos::doubles(idfld5, a5, ndim5, nval5), RkPos::doubles(idfld6, a6, ndim6, nval6)};
  rkMove(48, jxxx, idtab, iarec, p);
}

void RKMX49(int jxxx, int idtab, int iarec, int idfld1, int& v1, int idfld2, int& v2, int idfld3, int& v3, int idfld4,
            std::span<int> a4, int ndim4, int& nval4) {
  // The mixed entries, 49 to 73, save calls when fields of several types of one record are wanted:
  // the record is looked up, marked and pinned once for all of them. Counts are checked only when
  // a position's turn comes, so NVAL4 is looked at after the first three values have been moved.
  RkPos p[] = {RkPos::integer(idfld1, v1), RkPos::integer(idfld2, v2), RkPos::integer(idfld3, v3),
               RkPos::integers(idfld4, a4, ndim4, nval4)};
  rkMove(49, jxxx, idtab, iarec, p);
}

void RKMX50(int jxxx, int idtab, int iarec, int idfld1, int& v1, int idfld2, int& v2, int idfld3, int& v3, int idfld4,
            float& v4, int idfld5, float& v5, int idfld6, float& v6) {
  // A call that needs fewer fields passes JNONE for the rest, but still has to supply a variable
  // for each position.
  RkPos p[] = {RkPos::integer(idfld1, v1), RkPos::integer(idfld2, v2), RkPos::integer(idfld3, v3),
               RkPos::real(idfld4, v4),    RkPos::real(idfld5, v5),    RkPos::real(idfld6, v6)};
  rkMove(50, jxxx, idtab, iarec, p);
}

void RKMX51(int jxxx, int idtab, int iarec, int idfld1, int& v1, int idfld2, int& v2, int idfld3, int& v3, int idfld4,
            std::span<float> a4, int ndim4, int& nval4) {
  RkPos p[] = {RkPos::integer(idfld1, v1), RkPos::integer(idfld2, v2), RkPos::integer(idfld3, v3),
               RkPos::reals(idfld4, a4, ndim4, nval4)};
  rkMove(51, jxxx, idtab, iarec, p);
}

void RKMX52(int jxxx, int idtab, int iarec, int idfld1, int& v1, int idfld2, int& v2, int idfld3, int& v3, int idfld4,
            FText t4, int& nchr4, int idfld5, FText t5, int& nchr5) {
  // The two texts keep separate lengths, so a put must set both NCHR4 and NCHR5.
  RkPos p[] = {RkPos::integer(idfld1, v1), RkPos::integer(idfld2, v2), RkPos::integer(idfld3, v3),
               RkPos::oneText(idfld4, t4, nchr4), RkPos::oneText(idfld5, t5, nchr5)};
  rkMove(52, jxxx, idtab, iarec, p);
}

void RKMX53(int jxxx, int idtab, int iarec, int idfld1, std::span<int> a1, int ndim1, int& nval1, int idfld2, float& v2,
            int idfld3, float& v3, int idfld4, float& v4) {
  // The order of positions is that of the argument list and need not follow the order of the
  // fields in the record, as each address is derived from the field's own offset.
  RkPos p[] = {RkPos::integers(idfld1, a1, ndim1, nval1), RkPos::real(idfld2, v2), RkPos::real(idfld3, v3),
               RkPos::real(idfld4, v4)};
  rkMove(53, jxxx, idtab, iarec, p);
}

void RKMX54(int jxxx, int idtab, int iarec, int idfld1, std::span<int> a1, int ndim1, int& nval1, int idfld2,
            std::span<float> a2, int ndim2, int& nval2) {
  // Two arrays that belong together still have independent counts: a get can return different
  // figures in NVAL1 and NVAL2.
  RkPos p[] = {RkPos::integers(idfld1, a1, ndim1, nval1), RkPos::reals(idfld2, a2, ndim2, nval2)};
  rkMove(54, jxxx, idtab, iarec, p);
}

void RKMX55(int jxxx, int idtab, int iarec, int idfld1, std::span<int> a1, int ndim1, int& nval1, int idfld2, FText t2,
            int& nchr2, int idfld3, FText t3, int& nchr3) {
  RkPos p[] = {RkPos::integers(idfld1, a1, ndim1, nval1), RkPos::oneText(idfld2, t2, nchr2),
               RkPos::oneText(idfld3, t3, nchr3)};
  rkMove(55, jxxx, idtab, iarec, p);
}

void RKMX56(int jxxx, int idtab, int iarec, int idfld1, float& v1, int idfld2, float& v2, int idfld3, float& v3,
            int idfld4, std::span<float> a4, int ndim4, int& nval4) {
  RkPos p[] = {RkPos::real(idfld1, v1), RkPos::real(idfld2, v2), RkPos::real(idfld3, v3),
               RkPos::reals(idfld4, a4, ndim4, nval4)};
  rkMove(56, jxxx, idtab, iarec, p);
}

void RKMX57(int jxxx, int idtab, int iarec, int idfld1, float& v1, int idfld2, float& v2, int idfld3, float& v3,
            int idfld4, FText t4, int& nchr4, int idfld5, FText t5, int& nchr5) {
  RkPos p[] = {RkPos::real(idfld1, v1), RkPos::real(idfld2, v2), RkPos::real(idfld3, v3),
               RkPos::oneText(idfld4, t4, nchr4), RkPos::oneText(idfld5, t5, nchr5)};
  rkMove(57, jxxx, idtab, iarec, p);
}

void RKMX58(int jxxx, int idtab, int iarec, int idfld1, std::span<float> a1, int ndim1, int& nval1, int idfld2,
            FText t2, int& nchr2, int idfld3, FText t3, int& nchr3) {
  RkPos p[] = {RkPos::reals(idfld1, a1, ndim1, nval1), RkPos::oneText(idfld2, t2, nchr2),
               RkPos::oneText(idfld3, t3, nchr3)};
  rkMove(58, jxxx, idtab, iarec, p);
}

void RKMX59(int jxxx, int idtab, int iarec, int idfld1, int& v1, int idfld2, int& v2, int idfld3, std::span<int> a3,
            int ndim3, int& nval3, int idfld4, float& v4) {
  // Scalars and arrays may alternate; each position carries its own class, so the switch in rkMove
  // needs no knowledge of the entry.
  RkPos p[] = {RkPos::integer(idfld1, v1), RkPos::integer(idfld2, v2), RkPos::integers(idfld3, a3, ndim3, nval3),
               RkPos::real(idfld4, v4)};
  rkMove(59, jxxx, idtab, iarec, p);
}

void RKMX60(int jxxx, int idtab, int iarec, int idfld1, int& v1, int idfld2, int& v2, int idfld3, std::span<int> a3,
            int ndim3, int& nval3, int idfld4, std::span<float> a4, int ndim4, int& nval4) {
  RkPos p[] = {RkPos::integer(idfld1, v1), RkPos::integer(idfld2, v2), RkPos::integers(idfld3, a3, ndim3, nval3),
               RkPos::reals(idfld4, a4, ndim4, nval4)};
  rkMove(60, jxxx, idtab, iarec, p);
}

void RKMX61(int jxxx, int idtab, int iarec, int idfld1, int& v1, int idfld2, int& v2, int idfld3, std::span<int> a3,
            int ndim3, int& nval3, int idfld4, FText t4, int& nchr4) {
  RkPos p[] = {RkPos::integer(idfld1, v1), RkPos::integer(idfld2, v2), RkPos::integers(idfld3, a3, ndim3, nval3),
               RkPos::oneText(idfld4, t4, nchr4)};
  rkMove(61, jxxx, idtab, iarec, p);
}

void RKMX62(int jxxx, int idtab, int iarec, int idfld1, int& v1, int idfld2, int& v2, int idfld3, float& v3, int idfld4,
            std::span<float> a4, int ndim4, int& nval4) {
  RkPos p[] = {RkPos::integer(idfld1, v1), RkPos::integer(idfld2, v2), RkPos::real(idfld3, v3),
               RkPos::reals(idfld4, a4, ndim4, nval4)};
  rkMove(62, jxxx, idtab, iarec, p);
}

void RKMX63(int jxxx, int idtab, int iarec, int idfld1, int& v1, int idfld2, int& v2, int idfld3, float& v3, int idfld4,
            FText t4, int& nchr4) {
  RkPos p[] = {RkPos::integer(idfld1, v1), RkPos::integer(idfld2, v2), RkPos::real(idfld3, v3),
               RkPos::oneText(idfld4, t4, nchr4)};
  rkMove(63, jxxx, idtab, iarec, p);
}

void RKMX64(int jxxx, int idtab, int iarec, int idfld1, int& v1, int idfld2, int& v2, int idfld3, std::span<float> a3,
            int ndim3, int& nval3, int idfld4, FText t4, int& nchr4) {
  // Four positions of three classes: 1 twice, then 5 and 10. At level 5 each is compared with the
  // kind of its field before the first value moves.
  RkPos p[] = {RkPos::integer(idfld1, v1), RkPos::integer(idfld2, v2), RkPos::reals(idfld3, a3, ndim3, nval3),
               RkPos::oneText(idfld4, t4, nchr4)};
  rkMove(64, jxxx, idtab, iarec, p);
}

void RKMX65(int jxxx, int idtab, int iarec, int idfld1, std::span<int> a1, int ndim1, int& nval1, int idfld2, float& v2,
            int idfld3, std::span<float> a3, int ndim3, int& nval3) {
  RkPos p[] = {RkPos::integers(idfld1, a1, ndim1, nval1), RkPos::real(idfld2, v2),
               RkPos::reals(idfld3, a3, ndim3, nval3)};
  rkMove(65, jxxx, idtab, iarec, p);
}

void RKMX66(int jxxx, int idtab, int iarec, int idfld1, std::span<int> a1, int ndim1, int& nval1, int idfld2, float& v2,
            int idfld3, FText t3, int& nchr3) {
  RkPos p[] = {RkPos::integers(idfld1, a1, ndim1, nval1), RkPos::real(idfld2, v2), RkPos::oneText(idfld3, t3, nchr3)};
  rkMove(66, jxxx, idtab, iarec, p);
}

void RKMX67(int jxxx, int idtab, int iarec, int idfld1, std::span<int> a1, int ndim1, int& nval1, int idfld2,
            std::span<float> a2, int ndim2, int& nval2, int idfld3, FText t3, int& nchr3) {
  RkPos p[] = {RkPos::integers(idfld1, a1, ndim1, nval1), RkPos::reals(idfld2, a2, ndim2, nval2),
               RkPos::oneText(idfld3, t3, nchr3)};
  rkMove(67, jxxx, idtab, iarec, p);
}

void RKMX68(int jxxx, int idtab, int iarec, int idfld1, float& v1, int idfld2, std::span<float> a2, int ndim2,
            int& nval2, int idfld3, FText t3, int& nchr3) {
  RkPos p[] = {RkPos::real(idfld1, v1), RkPos::reals(idfld2, a2, ndim2, nval2), RkPos::oneText(idfld3, t3, nchr3)};
  rkMove(68, jxxx, idtab, iarec, p);
}

void RKMX69(int jxxx, int idtab, int iarec, int idfld1, int& v1, int idfld2, std::span<int> a2, int ndim2, int& nval2,
            int idfld3, float& v3, int idfld4, std::span<float> a4, int ndim4, int& nval4) {
  RkPos p[] = {RkPos::integer(idfld1, v1), RkPos::integers(idfld2, a2, ndim2, nval2), RkPos::real(idfld3, v3),
               RkPos::reals(idfld4, a4, ndim4, nval4)};
  rkMove(69, jxxx, idtab, iarec, p);
}

void RKMX70(int jxxx, int idtab, int iarec, int idfld1, int& v1, int idfld2, std::span<int> a2, int ndim2, int& nval2,
            int idfld3, float& v3, int idfld4, FText t4, int& nchr4) {
  RkPos p[] = {RkPos::integer(idfld1, v1), RkPos::integers(idfld2, a2, ndim2, nval2), RkPos::real(idfld3, v3),
               RkPos::oneText(idfld4, t4, nchr4)};
  rkMove(70, jxxx, idtab, iarec, p);
}

void RKMX71(int jxxx, int idtab, int iarec, int idfld1, int& v1, int idfld2, std::span<int> a2, int ndim2, int& nval2,
            int idfld3, std::span<float> a3, int ndim3, int& nval3, int idfld4, FText t4, int& nchr4) {
  RkPos p[] = {RkPos::integer(idfld1, v1), RkPos::integers(idfld2, a2, ndim2, nval2),
               RkPos::reals(idfld3, a3, ndim3, nval3), RkPos::oneText(idfld4, t4, nchr4)};
  rkMove(71, jxxx, idtab, iarec, p);
}

void RKMX72(int jxxx, int idtab, int iarec, int idfld1, int& v1, int idfld2, float& v2, int idfld3, std::span<float> a3,
            int ndim3, int& nval3, int idfld4, FText t4, int& nchr4) {
  RkPos p[] = {RkPos::integer(idfld1, v1), RkPos::real(idfld2, v2), RkPos::reals(idfld3, a3, ndim3, nval3),
               RkPos::oneText(idfld4, t4, nchr4)};
  rkMove(72, jxxx, idtab, iarec, p);
}

void RKMX73(int jxxx, int idtab, int iarec, int idfld1, std::span<int> a1, int ndim1, int& nval1, int idfld2, float& v2,
            int idfld3, std::span<float> a3, int ndim3, int& nval3, int idfld4, FText t4, int& nchr4) {
  // The last of the numbered entries. A new one needs a number of its own, or the reports -102 and
  // -103 would name two entries alike; a new type of variable would also need a factory, a class
  // and a case in rkMove.
  RkPos p[] = {RkPos::integers(idfld1, a1, ndim1, nval1), RkPos::real(idfld2, v2),
               RkPos::reals(idfld3, a3, ndim3, nval3), RkPos::oneText(idfld4, t4, nchr4)};
  rkMove(73, jxxx, idtab, iarec, p);
}

}  // namespace liskavor
