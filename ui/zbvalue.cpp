// The named-value buffer "Zorbel", its text conversions, the request
// vectors and the XS routines of record-I/O callers.
#include "ui/zbvalue.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "foundation/messag.h"
#include "ui/databuf.h"
#include "ui/zboutput.h"

namespace liskavor {

namespace {

ZbValueCom gZbValue;

// MSGSTU display modes.
constexpr int kIssue = 9;
constexpr int kDiscard = -1;

std::string undefinedKey(std::string_view name) { return std::string(kZbUndefinedPrefix) + std::string(name); }
std::string validateKey(std::string_view name) { return std::string(kZbValidatePrefix) + std::string(name); }

// Every operation starts on the value buffer with no status left over from
// earlier work, so the status it maps is its own.
void startOp() {
  MSGSTC();
  ZbAiSelect();
}

bool isAsciiAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Uses the ASCII test instead of isalnum, so the answer does not depend on the locale. "a_1" and
// "7-b" are names; "_a" and the empty text are not.
bool isValidName(std::string_view text) {
  if (text.empty() || !isAsciiAlnum(text.front())) return false;
  return std::all_of(text.begin() + 1, text.end(), [](char c) { return isAsciiAlnum(c) || c == '_' || c == '-'; });
}

void illegalFieldType(std::string_view routine, int type, NullableText ident) {
  char number[32];
  std::snprintf(number, sizeof number, " %d and Ident ", type);
  ZbOutAppend(std::string(routine) + " called with illegal fieldtype:");
  ZbOutAppend(number);
  ZbOutAppend(ident.null() ? std::string_view("NULL") : ident.view());
  ZbOutAppend("\n");
  ZbOutFlush(kZbChannelError, kZbOwnerNoWindow);
}

bool blankOrNone(const MaybeText& text) { return !text || LxIsBlank(*text); }

}  // namespace

ZbValueCom& zbvaluecom() { return gZbValue; }

void zbvalueReset() { gZbValue = ZbValueCom(); }

// Ends an operation begun by startOp: it turns the message status left by the BF calls into an XS
// result and then disposes of that status. The caller must take the result before further buffer
// work, which could change the status.
int ZbAiStatus() {
  const int code = MsgStatusCode();
  const int severity = MsgStatusSeverity();
  const int level = gZbValue.ZbXsPrintLevel;
  int result = kXsOther;
  switch (code) {
    case 0: result = kXsOk; break;
    case -99: case -5: case -4: case -3: case -2: result = code; break;
    case -1: result = kXsNoEntry; break;
    default: break;
  }
  bool issue = false;
  // A missing entry is often an ordinary answer, so it is shown only at the level kZbXsPrintAll.
  // An error is shown at every level, a warning at every level but kZbXsPrintOff. The code is
  // tested before the severity, so -1 follows its own rule even when it is marked as an error.
  if (code == -1)
    issue = level == kZbXsPrintAll;
  else if (severity == kMsgStatusWarning)
    issue = level != kZbXsPrintOff;
  else if (severity == kMsgStatusError)
    issue = true;
  else
    issue = level > kZbXsPrintError;
  // Called in both cases: a status that is not to be shown is discarded rather than left behind
  // for the next operation.
  MsgIssueStatus(issue ? kIssue : kDiscard);
  return result;
}

// ---- The value buffer ----------------------------------------------------------

void ZbAiSelect() {
  // Whether the buffer exists has to be asked before it is selected, since selecting can create
  // it. The exact key comparison is then set once, on creation, and only if the buffer is really
  // there.
  const bool first = BfFindBuffer(kZbValueBufferName) == nullptr;
  BfSelectBuffer(kZbValueBufferName);
  // Idents are compared exactly, by case; other buffers keep the module's
  // default.
  if (first && BfFindBuffer(kZbValueBufferName) != nullptr) BfSetExactKeys(1);
}

void ZbAiClear() {
  ZbAiSelect();
  BfClearBuffer();
}

// Takes a snapshot of the given idents that can be compared with a later one. Each entry becomes
// type, count and content, so the integer 1 and the text "1" differ. The undefined marker is
// recorded under its own key, and an ident without an entry leaves no key in the map.
std::map<std::string, std::string> zbAiValuesOf(const std::vector<std::string>& idents) {
  ZbAiSelect();
  std::map<std::string, std::string> values;
  // Floating-point values are written as the hex of their bytes, so a change too small for a
  // decimal format still shows. The result also tells 0.0 from -0.0.
  auto bits = [](const void* v, std::size_t n) {
    std::string out;
    const auto* b = static_cast<const unsigned char*>(v);
    for (std::size_t i = 0; i < n; ++i) out += bfFormatted("%02x", b[i]);
    return out + ' ';
  };
  for (const std::string& ident : idents) {
    for (const std::string& key : {ident, undefinedKey(ident)}) {
      const BfEntry* e = BfFindEntry(key);
      if (e == nullptr) continue;
      std::string v = std::to_string(e->type) + ':' + std::to_string(e->count) + ':';
      switch (e->type) {
        case kBfInt: v += std::to_string(e->ival); break;
        case kBfRea: v += bits(&e->rval, sizeof e->rval); break;
        case kBfDbl: v += bits(&e->dval, sizeof e->dval); break;
        case kBfIvc:
          for (int x : e->ivec) v += std::to_string(x) + ' ';
          break;
        case kBfRvc:
          for (const float& x : e->rvec) v += bits(&x, sizeof x);
          break;
        case kBfDvc:
          for (const double& x : e->dvec) v += bits(&x, sizeof x);
          break;
        case kBfTxt: v += e->tval ? std::to_string(e->tval->size()) + '=' + *e->tval : std::string("-"); break;
        case kBfTvc:
          // The length before "=" keeps neighbouring texts apart whatever they contain: "a" and
          // "b" give "1=a 1=b ", while the single text "a b" gives "3=a b ". An unset text is "-"
          // and an empty one "0=".
          for (const MaybeText& t : e->tvec) v += (t ? std::to_string(t->size()) + '=' + *t : std::string("-")) + ' ';
          break;
        default: break;
      }
      values[e->key] = std::move(v);
    }
  }
  return values;
}

// An ident marked as undefined also counts as existing, although it has no value to read. Callers
// that need a value must still look at the status of the get.
bool ZbAiExists(NullableText name) {
  if (name.null()) return false;
  ZbAiSelect();
  return BfNumValues(name.view()) > 0 || BfFindEntry(undefinedKey(name.view())) != nullptr;
}

int ZbAiDelete(NullableText name) {
  if (name.null()) return kXsMissingArgument;
  ZbAiSelect();
  if (BfFindEntry(name.view()) == nullptr) return kXsNoEntry;
  BfDelete(name.view());
  const std::string marker = undefinedKey(name.view());
  if (BfFindEntry(marker) == nullptr) return kXsNoEntry;
  BfDelete(marker);
  return kXsOk;
}

MaybeText ZbAiGetType(NullableText name) {
  if (name.null()) return std::nullopt;
  ZbAiSelect();
  // A stored value goes before the marker: "UND" is the answer only when the ident has no entry
  // type of its own.
  if (MaybeText type = BfEntryTypeText(name.view())) return type;
  if (BfNumValues(undefinedKey(name.view())) > 0) return std::string("UND");
  return std::nullopt;
}

// The pattern of the getters: the output is cleared first so that a missing name leaves a defined
// value, then startOp clears old status, one BF call reads, and ZbAiStatus maps what that call
// reported.
int ZbAiGetInt(NullableText name, int& value) {
  value = 0;
  if (name.null()) return kXsMissingArgument;
  startOp();
  BfGetInt(name.view(), value);
  return ZbAiStatus();
}

int ZbAiGetRea(NullableText name, float& value) {
  value = 0.0F;
  if (name.null()) return kXsMissingArgument;
  startOp();
  BfGetRea(name.view(), value);
  return ZbAiStatus();
}

int ZbAiGetDbl(NullableText name, double& value) {
  value = 0.0;
  if (name.null()) return kXsMissingArgument;
  startOp();
  BfGetDbl(name.view(), value);
  return ZbAiStatus();
}

// Reduces whatever integer is stored to 0 or 1, so a stored -1 reads as 1. XSGLOG gives true as -1
// instead.
int ZbAiGetLog(NullableText name, int& value) {
  const int status = ZbAiGetInt(name, value);
  if (value != 0) value = 1;
  return status;
}

int ZbAiGetTxt(NullableText name, MaybeText& text) {
  text.reset();
  if (name.null()) return kXsMissingArgument;
  startOp();
  BfGetTxt(name.view(), text);
  return ZbAiStatus();
}

int ZbAiGetIvc(NullableText name, std::vector<int>& values, int& count) {
  values.clear();
  count = 0;
  if (name.null()) return kXsMissingArgument;
  startOp();
  BfGetIvc(name.view(), 0, 0, count, values);
  return ZbAiStatus();
}

int ZbAiGetRvc(NullableText name, std::vector<float>& values, int& count) {
  values.clear();
  count = 0;
  if (name.null()) return kXsMissingArgument;
  startOp();
  BfGetRvc(name.view(), 0, 0, count, values);
  return ZbAiStatus();
}

int ZbAiGetDvc(NullableText name, std::vector<double>& values, int& count) {
  values.clear();
  count = 0;
  if (name.null()) return kXsMissingArgument;
  startOp();
  BfGetDvc(name.view(), 0, 0, count, values);
  return ZbAiStatus();
}

int ZbAiGetTvc(NullableText name, LxTextArray& values, int& count) {
  values.clear();
  count = 0;
  if (name.null()) return kXsMissingArgument;
  startOp();
  BfGetTvc(name.view(), 0, 0, count, values);
  return ZbAiStatus();
}

namespace {
// A put removes the Ident's undefined marker first.
template <class Put>
int putValue(NullableText name, Put put) {
  if (name.null()) return kXsMissingArgument;
  startOp();
  // The marker goes before the value is stored, so the ident is no longer marked undefined whether
  // or not the put succeeds. It must come after startOp, which selects the buffer the marker lives
  // in.
  BfDelete(undefinedKey(name.view()));
  put(name.view());
  return ZbAiStatus();
}
}  // namespace

int ZbAiPutInt(NullableText name, int value) {
  return putValue(name, [&](std::string_view k) { BfPutInt(k, value); });
}

int ZbAiPutRea(NullableText name, float value) {
  return putValue(name, [&](std::string_view k) { BfPutRea(k, value); });
}

int ZbAiPutDbl(NullableText name, double value) {
  return putValue(name, [&](std::string_view k) { BfPutDbl(k, value); });
}

int ZbAiPutTxt(NullableText name, NullableText text) {
  return putValue(name, [&](std::string_view k) { BfPutTxt(k, text); });
}

int ZbAiPutLog(NullableText name, int value) { return ZbAiPutInt(name, value != 0 ? 1 : 0); }

int ZbAiPutIvc(NullableText name, std::span<const int> values, int count) {
  return putValue(name, [&](std::string_view k) { BfPutIvc(k, count, values); });
}

int ZbAiPutRvc(NullableText name, std::span<const float> values, int count) {
  return putValue(name, [&](std::string_view k) { BfPutRvc(k, count, values); });
}

int ZbAiPutDvc(NullableText name, std::span<const double> values, int count) {
  return putValue(name, [&](std::string_view k) { BfPutDvc(k, count, values); });
}

int ZbAiPutTvc(NullableText name, std::span<const MaybeText> values, int count) {
  return putValue(name, [&](std::string_view k) { BfPutTvc(k, count, values); });
}

int ZbAiSetUndefined(NullableText name) {
  if (name.null()) return kXsMissingArgument;
  startOp();
  // The old value is deleted only once the marker has been stored. If storing the marker fails,
  // the ident keeps its value.
  if (BfPutInt(undefinedKey(name.view()), 0) == kBfOk) BfDelete(name.view());
  return ZbAiStatus();
}

int ZbAiClearUndefined(NullableText name) {
  if (name.null()) return kXsMissingArgument;
  ZbAiSelect();
  BfDelete(undefinedKey(name.view()));
  return kXsOk;
}

int ZbAiPutValidity(NullableText ident, int logical) {
  if (ident.null()) return kXsMissingArgument;
  startOp();
  // Only the lowest bit of the logical counts: 1 and -1 store -1, while 0 and 2 store 0.
  BfPutInt(validateKey(ident.view()), (logical & 1) != 0 ? -1 : 0);
  return ZbAiStatus();
}

// An explicit mark made by ZbAiPutValidity decides. Without one, an ident is valid as soon as it
// exists, and that includes one marked undefined.
int ZbAiGetValidity(NullableText ident) {
  if (ident.null()) return 0;
  ZbAiSelect();
  const std::string key = validateKey(ident.view());
  if (BfFindEntry(key) != nullptr) {
    int value = 0;
    MSGSTC();
    BfGetInt(key, value);
    // The status of this inner read is dropped, so asking for validity prints nothing whatever the
    // print level.
    MsgIssueStatus(kDiscard);
    return value;
  }
  return ZbAiExists(ident) ? -1 : 0;
}

// ---- Conversions by value type ---------------------------------------------------

MaybeText ZbAiGetValAsText(NullableText ident, int type, int& status) {
  status = kXsOk;
  if (type < kZbInteger || type > kZbText) {
    status = kXsBadValueType;
    illegalFieldType("ZbAiGetValAsText", type, ident);
    return std::nullopt;
  }
  if (ident.null()) {
    status = kXsMissingArgument;
    return std::nullopt;
  }
  MaybeText text;
  switch (type) {
    case kZbInteger: {
      int v = 0;
      status = ZbAiGetInt(ident, v);
      if (status == kXsOk) text = LxIntToText(v);
      break;
    }
    case kZbReal: {
      float v = 0.0F;
      status = ZbAiGetRea(ident, v);
      if (status == kXsOk) text = LxFloatToText(v);
      break;
    }
    case kZbDouble: {
      double v = 0.0;
      status = ZbAiGetDbl(ident, v);
      if (status == kXsOk) text = LxDoubleToText(v);
      break;
    }
    case kZbName:
    case kZbFilename:
    case kZbDirname: {
      MaybeText stored;
      status = ZbAiGetTxt(ident, stored);
      if (status != kXsOk) break;
      text = LxStrTrim(stored);
      if (type == kZbName) {
        // A stored text that is no valid name is still returned, together with kXsNotConvertible,
        // so the caller can show what was found. An unset text is left unset with the status of
        // the read.
        if (text && !isValidName(*text)) status = kXsNotConvertible;
      } else if (!text) {
        text = " ";
      }
      break;
    }
    default:
      status = ZbAiGetTxt(ident, text);
      break;
  }
  if (status == kXsNoMemory) text.reset();
  return text;
}

// Converts a stored vector element by element; count is required, status may be null. Names, file
// names and directory names are trimmed, while plain text is handed over as stored. On kXsNoMemory
// the result is empty and count stays 0.
LxTextArray ZbAiGetVecAsText(NullableText ident, int type, int* count, int* status) {
  if (count != nullptr) *count = 0;
  auto report = [&](int s) {
    if (status != nullptr) *status = s;
  };
  if (ident.null() || count == nullptr) {
    report(kXsMissingArgument);
    return {};
  }
  if (type < kZbInteger || type > kZbText) {
    report(kXsBadValueType);
    illegalFieldType("ZbAiGetVecAsText", type, ident);
    return {};
  }
  LxTextArray texts;
  int n = 0;
  int s = kXsOk;
  switch (type) {
    case kZbInteger: {
      std::vector<int> v;
      s = ZbAiGetIvc(ident, v, n);
      for (int x : v) texts.emplace_back(LxIntToText(x));
      break;
    }
    case kZbReal: {
      std::vector<float> v;
      s = ZbAiGetRvc(ident, v, n);
      for (float x : v) texts.emplace_back(LxFloatToText(x));
      break;
    }
    case kZbDouble: {
      std::vector<double> v;
      s = ZbAiGetDvc(ident, v, n);
      for (double x : v) texts.emplace_back(LxDoubleToText(x));
      break;
    }
    case kZbText:
      s = ZbAiGetTvc(ident, texts, n);
      break;
    default:
      s = ZbAiGetTvc(ident, texts, n);
      for (MaybeText& t : texts) t = LxStrTrim(t);
      break;
  }
  report(s);
  if (s == kXsNoMemory) return {};
  *count = n;
  return texts;
}

namespace {

// The limits of the value checks, which include their ends.
constexpr double kLargestWhole = 2147483647.0;
constexpr double kLargestReal = 3.4028235e38;

// The numbers the value checks accept, read for the buffer with the same
// limits: the text readers of the library leave out 2147483647 and
// 3.4028235e38 themselves, and a value that a field took would then be lost
// on its way to the application. 3.4028235e38 is FLT_MAX rounded up to 8
// digits, so it stands for FLT_MAX.
bool readWhole(NullableText text, int& value) {
  double v = 0.0;
  // Takes numbers by value: "1e3" gives 1000 and "2.5" is refused. Testing the size before the
  // cast matters, because a double beyond the int range cannot be converted. -2147483648 is
  // refused too, as its magnitude is above kLargestWhole.
  if (!LxTextToDouble(text, v) || v != std::trunc(v) || std::fabs(v) > kLargestWhole) return false;
  value = static_cast<int>(v);
  return true;
}

bool readReal(NullableText text, float& value) {
  double v = 0.0;
  if (!LxTextToDouble(text, v) || std::fabs(v) > kLargestReal) return false;
  // As a double, 3.4028235e38 lies slightly above FLT_MAX, so it passes the limit and is brought
  // down to FLT_MAX here, with its sign kept.
  if (std::fabs(v) > FLT_MAX) v = v < 0.0 ? -FLT_MAX : FLT_MAX;
  value = static_cast<float>(v);
  return true;
}

bool isWhiteChar(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A number text as the library's reader takes it (no leading blank,
// exponent letters E and D, trailing white space), whatever its magnitude:
// beyond the double range it reads as infinite, below it as 0. NONZERO
// tells whether its digits are other than 0. Infinity written out, as a
// calculated value that overflowed is written, reads as infinite.
bool readAnyMagnitude(NullableText text, double& value, bool& nonZero) {
  value = 0.0;
  nonZero = false;
  if (text.null()) return false;
  std::string t(text.view());
  while (!t.empty() && isWhiteChar(t.back())) t.pop_back();
  if (t.empty()) return false;
  const bool signed_ = t[0] == '-' || t[0] == '+';
  const std::string_view magnitude = std::string_view(t).substr(signed_ ? 1 : 0);
  if (LxStrEqualNoCase(magnitude, "inf") || LxStrEqualNoCase(magnitude, "infinity")) {
    value = t[0] == '-' ? -HUGE_VAL : HUGE_VAL;
    nonZero = true;
    return true;
  }
  if (t.find_first_not_of("0123456789.+-eEdD") != std::string::npos) return false;
  // The first character must be a digit, a point or a sign, so a lone exponent such as "e5" is
  // refused. The character filter before it also keeps strtod from accepting hexadecimal numbers.
  if (std::string_view("0123456789.+-").find(t[0]) == std::string_view::npos) return false;
  for (char& c : t)
    if (c == 'd' || c == 'D') c = 'e';
  char* end = nullptr;
  value = std::strtod(t.c_str(), &end);
  // strtod stops at the first character it cannot use. "1.2.3" ends after "1.2", so the text was
  // not read in full and is refused.
  if (end != t.c_str() + t.size()) return false;
  nonZero = t.substr(0, t.find('e')).find_first_of("123456789") != std::string::npos;
  return true;
}

}  // namespace

// Tells on which side a number leaves the range of its type. A text that is no number gives
// kZbNumberFits, so its form must be checked separately. For kZbDouble, "1e-400" reads as 0 but
// has a digit other than 0, so it is too small, while "0" fits. "1e400" reads as infinite and is
// too large.
int zbNumberRange(int type, NullableText text, double& value) {
  bool nonZero = false;
  if (!readAnyMagnitude(text, value, nonZero)) return kZbNumberFits;
  const double magnitude = std::fabs(value);
  switch (type) {
    case kZbInteger: return magnitude > kLargestWhole ? kZbNumberTooLarge : kZbNumberFits;
    case kZbReal:
      if (magnitude > kLargestReal) return kZbNumberTooLarge;
      return nonZero && magnitude < FLT_MIN ? kZbNumberTooSmall : kZbNumberFits;
    case kZbDouble:
      if (magnitude > DBL_MAX) return kZbNumberTooLarge;
      return nonZero && magnitude < DBL_MIN ? kZbNumberTooSmall : kZbNumberFits;
    default: return kZbNumberFits;
  }
}

// These limits are rounded down so that the number shown is itself accepted: 3.4E+38 lies below
// FLT_MAX and 1.7E+308 below DBL_MAX.
std::string_view zbNumberLargest(int type) {
  switch (type) {
    case kZbInteger: return "2147483647";
    case kZbReal: return "3.4E+38";
    default: return "1.7E+308";
  }
}

// Rounded up for the same reason: FLT_MIN is about 1.175E-38 and DBL_MIN about 2.225E-308, so the
// texts name values that still fit.
std::string_view zbNumberSmallest(int type) { return type == kZbReal ? "1.2E-38" : "2.3E-308"; }

// A text that cannot be converted returns before the put, so the buffer keeps its old value and
// its undefined marker. Names must be valid as they stand, since nothing is trimmed here; file
// names, directory names and texts are stored unchecked.
int ZbAiPutValFromText(NullableText ident, int type, NullableText text) {
  if (ident.null() || text.null()) return kXsMissingArgument;
  switch (type) {
    case kZbInteger: {
      int v = 0;
      return readWhole(text, v) ? ZbAiPutInt(ident, v) : kXsNotConvertible;
    }
    case kZbReal: {
      float v = 0.0F;
      return readReal(text, v) ? ZbAiPutRea(ident, v) : kXsNotConvertible;
    }
    case kZbDouble: {
      double v = 0.0;
      return LxTextToDouble(text, v) ? ZbAiPutDbl(ident, v) : kXsNotConvertible;
    }
    case kZbName:
      return isValidName(text.view()) ? ZbAiPutTxt(ident, text) : kXsNotConvertible;
    case kZbFilename:
    case kZbDirname:
    case kZbText:
      return ZbAiPutTxt(ident, text);
    default:
      return kXsBadValueType;
  }
}

namespace {
template <class T, class Parse, class Put>
int putParsed(NullableText ident, const LxTextArray& texts, int count, Parse parse, Put put) {
  std::vector<T> values;
  try {
    values.resize(static_cast<std::size_t>(count));
  } catch (const std::bad_alloc&) {
    return kXsNoMemory;
  }
  // The whole vector is parsed before put is called. One bad element, even the last, leaves the
  // stored vector as it was.
  for (int i = 0; i < count; ++i)
    if (!parse(NullableText(texts[static_cast<std::size_t>(i)]), values[static_cast<std::size_t>(i)]))
      return kXsNotConvertible;
  return put(ident, std::span<const T>(values), count);
}
}  // namespace

int ZbAiPutVecFromText(NullableText ident, int type, int count, const LxTextArray* texts) {
  if (ident.null() || texts == nullptr) return kXsMissingArgument;
  // A count of 0 or less succeeds without touching what is stored. This and the size test come
  // before the first element is read below.
  if (count <= 0) return kXsOk;
  if (count > static_cast<int>(texts->size())) return kXsBadIndex;
  const bool numeric = type == kZbInteger || type == kZbReal || type == kZbDouble;
  // A single blank or unset text for a numeric type means that no number was given, so the ident
  // is marked undefined. In a longer vector a blank element goes to the parser like the others.
  if (numeric && count == 1 && blankOrNone((*texts)[0])) {
    ZbAiSetUndefined(ident);
    return kXsOk;
  }
  switch (type) {
    case kZbInteger:
      return putParsed<int>(ident, *texts, count, readWhole, ZbAiPutIvc);
    case kZbReal:
      return putParsed<float>(ident, *texts, count, readReal, ZbAiPutRvc);
    case kZbDouble:
      return putParsed<double>(ident, *texts, count,
                               [](NullableText t, double& v) { return LxTextToDouble(t, v); }, ZbAiPutDvc);
    case kZbName:
    case kZbFilename:
    case kZbDirname:
    case kZbText:
      return ZbAiPutTvc(ident, *texts, count);
    default:
      return kXsBadValueType;
  }
}

// ---- Request vectors -------------------------------------------------------------

namespace {

bool holds(const LxTextArray& names, std::string_view name) {
  return std::any_of(names.begin(), names.end(), [&](const MaybeText& t) { return t && LxStrEqualNoCase(*t, name); });
}

// Adds NAME to the request vector OWN and takes it out of OPPOSITE, so that
// a later request for a name cancels an earlier opposite one.
int request(std::string_view own, std::string_view opposite, NullableText name) {
  if (name.null() || LxIsBlank(name)) return kXsOk;
  LxTextArray names;
  int count = 0;
  if (ZbAiExists(own)) {
    const int status = ZbAiGetTvc(own, names, count);
    if (status != kXsOk) return status;
  }
  // A name already requested needs no more work, because adding it through this function has taken
  // it out of the opposite vector. Names are compared without regard to case, but stored as given.
  if (holds(names, name.view())) return kXsOk;
  names.emplace_back(std::string(name.view()));
  // The own vector is stored first and the opposite one is changed only after that succeeded. For
  // example, with "Edit" in ClrAppState, a set request puts "Edit" into SetAppState and then
  // erases it from ClrAppState.
  int status = ZbAiPutTvc(own, names, static_cast<int>(names.size()));
  if (status != kXsOk) return status;
  if (!ZbAiExists(opposite)) return kXsOk;
  LxTextArray others;
  status = ZbAiGetTvc(opposite, others, count);
  if (status != kXsOk) return status;
  std::erase_if(others, [&](const MaybeText& t) { return t && LxStrEqualNoCase(*t, name.view()); });
  return ZbAiPutTvc(opposite, others, static_cast<int>(others.size()));
}

}  // namespace

int ZbAiRequestSetAppState(NullableText name) { return request("SetAppState", "ClrAppState", name); }
int ZbAiRequestClrAppState(NullableText name) { return request("ClrAppState", "SetAppState", name); }
int ZbAiRequestSetAppFlag(NullableText name) { return request("SetAppFlag", "ClrAppFlag", name); }
int ZbAiRequestClrAppFlag(NullableText name) { return request("ClrAppFlag", "SetAppFlag", name); }

int ZbXsNewTry() {
  startOp();
  int value = 0;
  // A failed read counts as 0, and its status is discarded, so asking before XSNTRY has stored a
  // number gives no message.
  if (BfGetInt(kZbXsNewTryName, value) != kBfOk) value = 0;
  MsgIssueStatus(kDiscard);
  return value;
}

// ---- XS routines -----------------------------------------------------------------

namespace {

// The XS routines use -1 for true, which has its lowest bit set. This fits XSPLOG and
// ZbAiPutValidity, which look at that bit alone.
constexpr int kLogTrue = -1;
constexpr int kLogFalse = 0;

// Keys of this buffer are compared exactly, so an ident that arrives padded with blanks must be
// trimmed before it is used as a key.
std::string identOf(std::string_view ident) { return std::string(ftTrimmed(ident)); }

// After a successful store the Ident is no longer undefined.
void storedClearsUndefined(std::string_view ident, int status) {
  // The XS puts call the BF routines directly and so bypass putValue, which removes the marker
  // itself. Here the marker goes only after a successful store, and the status must already have
  // been taken.
  if (status == kXsOk) ZbAiClearUndefined(identOf(ident));
}

// Reads at most MAXV values of a vector; a vector longer than what was
// fetched is reported as truncated with its own message.
template <class Fetch>
void vectorRead(std::string_view routine, std::string_view typeWord, std::string_view ident, int& n, int& status,
                Fetch fetch) {
  startOp();
  n = 0;
  int stored = 0;
  BFGNVL(ident, stored);
  if (!MSGSER()) {
    fetch(n);
    // With 5 values stored and room for 3, n is 3, the message names both numbers and an error
    // status is set. The 3 values fetched stay in the caller's array.
    if (!MSGSER() && n < stored) {
      MSGPUT("ERROR from " + std::string(routine) + ":");
      MSGPUT(std::string(typeWord) + " vector with key");
      MSGAPT(1, identOf(ident));
      MSGAPT(1, "truncated from");
      MSGAPI(1, stored);
      MSGAPT(1, "values (stored) to");
      MSGAPI(1, n);
      MSGAPT(1, "values (fetched).");
      MSGSTS("ZORBEL", routine, kXsBadIndex, kMsgStatusError);
    }
  }
  status = ZbAiStatus();
}

// The caller's array as far as MAXV reaches; nothing for MAXV below 1.
template <class T>
std::span<T> upTo(std::span<T> array, int maxv) {
  // Capping at the array's size keeps a MAXV larger than the array from reaching past its end.
  // Testing for less than 1 first keeps a negative number from turning into a huge unsigned one.
  return array.first(maxv < 1 ? 0 : std::min<std::size_t>(array.size(), static_cast<std::size_t>(maxv)));
}

}  // namespace

// Answers a question chosen by the keyword, in upper case or not: whether an action ends in given
// letters, whether a flag or application state is current, or whether an ident has a given type.
// The answer is -1 or 0 with no separate status, so a failed read counts as false.
int XSTEST(std::string_view keyword, std::string_view value) {
  FixedText<8> field(keyword);
  ftUpper(field.span());
  const std::string key = field.str();
  const std::string_view prefix = std::string_view(key).substr(0, std::min<std::size_t>(3, key.size()));
  if (prefix == "ACC" || prefix == "FIL" || prefix == "PCK" || prefix == "UPD") {
    const std::string_view action = ftTrimmed(value.substr(0, std::min<std::size_t>(80, value.size())));
    if (action.size() < 3) return kLogFalse;
    // Compares the last three letters of the action with the first three of the keyword: keyword
    // "UPD" and value "DoUpd" give true. Actions shorter than three letters have returned already,
    // since substr would be called with a wrapped position.
    return ftUpperCopy(action.substr(action.size() - 3)) == prefix ? kLogTrue : kLogFalse;
  }
  if (key == "FLAG" || key == "APPSTATE") {
    const std::string name = ftUpperCopy(ftTrimmed(value.substr(0, std::min<std::size_t>(80, value.size()))));
    const std::string_view vector = key == "FLAG" ? "CurAppFlag" : "CurAppState";
    // Counted first, so that reading stops at the last text instead of
    // failing past it with an index message.
    int count = 0;
    int length = 0;
    int status = 0;
    XSGNVL(vector, count, length, status);
    FixedText<80> text;
    // XSGNVL reports kXsNoEntry for a missing or empty vector, so the loop is then not entered. A
    // read error inside the loop also ends it, and the answer is false.
    for (int index = 1; status == kXsOk && index <= count; ++index) {
      XSGTV1(vector, index, text.span(), status);
      if (status == kXsOk && ftUpperCopy(text.trimmed()) == name) return kLogTrue;
    }
    return kLogFalse;
  }
  // For the other keywords the value is an ident. An undefined one has the type "UND", so IDENT is
  // true for it while INT or TXT is not. Logicals are stored as integers, which is why LOG and INT
  // ask for the same type.
  const MaybeText type = ZbAiGetType(identOf(value));
  const std::string typeText = type.value_or("");
  bool result = false;
  if (key == "IDENT")
    result = !typeText.empty();
  else if (key == "TEXT" || key == "TXT" || key == "ALT")
    result = typeText == "TXT";
  else if (key == "LOG" || key == "INT")
    result = typeText == "INT";
  else
    result = !typeText.empty() && typeText == key;
  return result ? kLogTrue : kLogFalse;
}

void XSGINT(std::string_view ident, int& val, int& status) {
  startOp();
  BFGINT(ident, val);
  status = ZbAiStatus();
}

void XSGREA(std::string_view ident, float& val, int& status) {
  startOp();
  BFGREA(ident, val);
  status = ZbAiStatus();
}

void XSGDBL(std::string_view ident, double& val, int& status) {
  startOp();
  BFGDBL(ident, val);
  status = ZbAiStatus();
}

void XSPINT(std::string_view ident, int val, int& status) {
  startOp();
  BFPINT(ident, val);
  status = ZbAiStatus();
  storedClearsUndefined(ident, status);
}

void XSPREA(std::string_view ident, float val, int& status) {
  startOp();
  BFPREA(ident, val);
  status = ZbAiStatus();
  storedClearsUndefined(ident, status);
}

void XSPDBL(std::string_view ident, double val, int& status) {
  startOp();
  BFPDBL(ident, val);
  status = ZbAiStatus();
  storedClearsUndefined(ident, status);
}

void XSGLOG(std::string_view ident, int& lval, int& status) {
  int value = 0;
  XSGINT(ident, value, status);
  // A failed read gives false, so lval is defined even when status is not kXsOk. Any stored number
  // other than 0 is true.
  lval = status == kXsOk && value != 0 ? kLogTrue : kLogFalse;
}

void XSPLOG(std::string_view ident, int lval, int& status) { XSPINT(ident, (lval & 1) != 0 ? 1 : 0, status); }

void XSGTXT(std::string_view ident, FText text, int& status) {
  startOp();
  BFGTXT(ident, text);
  status = ZbAiStatus();
}

void XSPTXT(std::string_view ident, std::string_view text, int& status) {
  startOp();
  BFPTXT(ident, text);
  status = ZbAiStatus();
  storedClearsUndefined(ident, status);
}

void XSGALT(std::string_view ident, FText text, int& status) { XSGTXT(ident, text, status); }

void XSPALT(std::string_view ident, std::string_view text, int& status) { XSPTXT(ident, text, status); }

void XSGTV1(std::string_view ident, int index, FText text, int& status) {
  startOp();
  BFGTV1(ident, index, text);
  status = ZbAiStatus();
}

void XSGTVC(std::string_view ident, std::span<const FText> texts, int maxv, int& n, int& status) {
  vectorRead("XSGTVC", "TXT", ident, n, status,
             [&](int& got) { BFGTVC(ident, maxv, 1, got, upTo(texts, maxv)); });
}

void XSGIVC(std::string_view ident, std::span<int> vals, int maxv, int& n, int& status) {
  vectorRead("XSGIVC", "INT", ident, n, status, [&](int& got) { BFGIVC(ident, maxv, 1, got, upTo(vals, maxv)); });
}

void XSGRVC(std::string_view ident, std::span<float> vals, int maxv, int& n, int& status) {
  vectorRead("XSGRVC", "REA", ident, n, status, [&](int& got) { BFGRVC(ident, maxv, 1, got, upTo(vals, maxv)); });
}

void XSPTVC(std::string_view ident, std::span<const std::string_view> texts, int n, int& nstored, int& status) {
  nstored = 0;
  if (n > static_cast<int>(texts.size())) {
    status = kXsBadIndex;
    return;
  }
  using Request = int (*)(NullableText);
  Request request = nullptr;
  // These four idents are not stored as plain vectors: their names are merged one at a time by
  // request, which also cancels opposite requests. Storing them directly would overwrite names
  // requested earlier.
  if (ftEqual(ident, "SetAppState")) request = ZbAiRequestSetAppState;
  if (ftEqual(ident, "ClrAppState")) request = ZbAiRequestClrAppState;
  if (ftEqual(ident, "SetAppFlag")) request = ZbAiRequestSetAppFlag;
  if (ftEqual(ident, "ClrAppFlag")) request = ZbAiRequestClrAppFlag;
  if (request != nullptr) {
    status = kXsOk;
    for (int i = 0; i < n; ++i) {
      const FixedText<80> name(texts[static_cast<std::size_t>(i)]);
      const int s = request(name.trimmed());
      // A failure does not stop the loop, so later names are still requested, and the last failing
      // status is the one reported. nstored then stays 0.
      if (s != kXsOk) status = s;
    }
    if (status == kXsOk) nstored = std::max(n, 0);
    return;
  }
  startOp();
  BFPTVC(ident, n, texts);
  status = ZbAiStatus();
  if (status == kXsOk) nstored = std::max(n, 0);
  storedClearsUndefined(ident, status);
}

void XSPIVC(std::string_view ident, std::span<const int> vals, int n, int& nstored, int& status) {
  startOp();
  BFPIVC(ident, n, vals);
  status = ZbAiStatus();
  // All or nothing for the caller: n values after a successful store, otherwise 0. A negative n is
  // reported as 0.
  nstored = status == kXsOk ? std::max(n, 0) : 0;
  storedClearsUndefined(ident, status);
}

void XSPRVC(std::string_view ident, std::span<const float> vals, int n, int& nstored, int& status) {
  startOp();
  BFPRVC(ident, n, vals);
  status = ZbAiStatus();
  nstored = status == kXsOk ? std::max(n, 0) : 0;
  storedClearsUndefined(ident, status);
}

// The length is asked for only when there are values; otherwise the caller's variable keeps what
// it held. A read that succeeds but finds no values is turned into kXsNoEntry, which XSTEST relies
// on.
void XSGNVL(std::string_view ident, int& n, int& length, int& status) {
  startOp();
  BFGNVL(ident, n);
  if (n > 0) BFGTLN(ident, length);
  status = ZbAiStatus();
  if (status == kXsOk && n <= 0) status = kXsNoEntry;
}

void XSPUND(std::string_view ident, int& status) { status = ZbAiSetUndefined(identOf(ident)); }

void XSPVLD(std::string_view ident, int lval, int& status) { status = ZbAiPutValidity(identOf(ident), lval); }

// Stores the number that ZbXsNewTry reads back, under the same key. It goes through ZbAiPutInt, so
// the result is an XS status and not the number.
int XSNTRY(int newtry) { return ZbAiPutInt(kZbXsNewTryName, newtry); }

}  // namespace liskavor
