// The named-value buffer ZbValueBuffer and the XS routines.
//
// Dialog values, reserved request names and markers travel between the user
// interface and the application only through the data buffer "Zorbel",
// whose keys compare exactly, by case. Every routine here first makes it
// the current data buffer and leaves it current.
//
// Conventions of the buffer:
//   "ZbUndefined_" + Ident  INT 0: the Ident's value is undefined (an
//                           empty field); any put of a value removes it
//   "ZbValidate_" + Ident   INT logical (-1 true, 0 false): the
//                           application's verdict on the item's value
// An Ident is known when its entry holds at least one value or its
// undefined marker exists.
//
// Each operation maps the data-buffer module's last status to an XsStatus
// and issues or discards the composed message as ZbXsPrintLevel allows.
//
// The XS routines are the record-I/O face used by command routines: Idents
// and texts are blank-padded fields; logical values are -1 (true) and 0
// (false), and a logical argument is true when its lowest bit is set.
#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ftext.h"
#include "foundation/lexlib.h"

namespace liskavor {

// XsStatus.
inline constexpr int kXsOk = 0;
inline constexpr int kXsNoEntry = 1;
inline constexpr int kXsWrongType = -2;
inline constexpr int kXsBadIndex = -3;
inline constexpr int kXsTextCut = -4;
inline constexpr int kXsTextsCut = -5;
inline constexpr int kXsBadValueType = -7;
inline constexpr int kXsMissingArgument = -10;
inline constexpr int kXsNotConvertible = -11;
inline constexpr int kXsOther = -90;
inline constexpr int kXsNoMemory = -99;

// ZbValueType.
inline constexpr int kZbInteger = 1;
inline constexpr int kZbReal = 2;
inline constexpr int kZbDouble = 3;
inline constexpr int kZbName = 4;
inline constexpr int kZbFilename = 5;
inline constexpr int kZbDirname = 6;
inline constexpr int kZbText = 7;

// ZbXsPrintLevel values.
inline constexpr int kZbXsPrintOff = 0;
inline constexpr int kZbXsPrintError = 1;
inline constexpr int kZbXsPrintAll = 2;

inline constexpr std::string_view kZbValueBufferName = "Zorbel";
inline constexpr std::string_view kZbUndefinedPrefix = "ZbUndefined_";
inline constexpr std::string_view kZbValidatePrefix = "ZbValidate_";
inline constexpr std::string_view kZbXsNewTryName = "XS New Try";

struct ZbValueCom {
  // "XS print switch": 0 Off, 1 Error, 2 All.
  int ZbXsPrintLevel = kZbXsPrintOff;
  // "data buffer dump switch": 0 Off, 1 From Zorbel, 2 To Zorbel, 3 All.
  int ZbBufferDumpSwitch = 0;
};

ZbValueCom& zbvaluecom();
// Both switches Off (tests).
void zbvalueReset();

// ---- The value buffer ----------------------------------------------------------

void ZbAiSelect();
void ZbAiClear();
// The values the buffer holds under IDENTS, each with its undefined
// marker, keyed by the buffer's key: two values of a key are equal texts
// exactly when they are the same values, bit for bit.
std::map<std::string, std::string> zbAiValuesOf(const std::vector<std::string>& idents);
bool ZbAiExists(NullableText name);
int ZbAiDelete(NullableText name);
MaybeText ZbAiGetType(NullableText name);
int ZbAiGetInt(NullableText name, int& value);
int ZbAiGetRea(NullableText name, float& value);
int ZbAiGetDbl(NullableText name, double& value);
int ZbAiGetLog(NullableText name, int& value);
int ZbAiGetTxt(NullableText name, MaybeText& text);
int ZbAiGetIvc(NullableText name, std::vector<int>& values, int& count);
int ZbAiGetRvc(NullableText name, std::vector<float>& values, int& count);
int ZbAiGetDvc(NullableText name, std::vector<double>& values, int& count);
int ZbAiGetTvc(NullableText name, LxTextArray& values, int& count);
int ZbAiPutInt(NullableText name, int value);
int ZbAiPutRea(NullableText name, float value);
int ZbAiPutDbl(NullableText name, double value);
int ZbAiPutTxt(NullableText name, NullableText text);
int ZbAiPutLog(NullableText name, int value);
// COUNT values of the array; a count beyond the array is refused.
int ZbAiPutIvc(NullableText name, std::span<const int> values, int count);
int ZbAiPutRvc(NullableText name, std::span<const float> values, int count);
int ZbAiPutDvc(NullableText name, std::span<const double> values, int count);
int ZbAiPutTvc(NullableText name, std::span<const MaybeText> values, int count);
int ZbAiSetUndefined(NullableText name);
int ZbAiClearUndefined(NullableText name);
int ZbAiPutValidity(NullableText ident, int logical);
int ZbAiGetValidity(NullableText ident);

// Conversions by ZbValueType. A missing count or status argument is a null
// pointer.
MaybeText ZbAiGetValAsText(NullableText ident, int type, int& status);
LxTextArray ZbAiGetVecAsText(NullableText ident, int type, int* count, int* status);
int ZbAiPutValFromText(NullableText ident, int type, NullableText text);
int ZbAiPutVecFromText(NullableText ident, int type, int count, const LxTextArray* texts);

// How a number text lies against the magnitudes that a numeric value type
// holds: kZbNumberTooLarge beyond its largest (for a Double beyond the
// double range, infinity written out included); kZbNumberTooSmall not 0,
// yet below the smallest normal magnitude of a Real or Double, which would
// be stored as 0 or with its digits lost; kZbNumberFits otherwise, also for
// a text that is no number. VALUE receives the number, infinite beyond the
// double range.
inline constexpr int kZbNumberFits = 0;
inline constexpr int kZbNumberTooLarge = 1;
inline constexpr int kZbNumberTooSmall = 2;
int zbNumberRange(int type, NullableText text, double& value);
// Those magnitudes as the messages write them, rounded towards the range
// so that the number written is itself accepted.
std::string_view zbNumberLargest(int type);
std::string_view zbNumberSmallest(int type);

// Maps and consumes the data-buffer module's last status.
int ZbAiStatus();

// The request vectors "SetAppState", "ClrAppState", "SetAppFlag" and
// "ClrAppFlag": each adds one name to its own vector and takes it out of
// the opposite one. Status of the last buffer operation.
int ZbAiRequestSetAppState(NullableText name);
int ZbAiRequestClrAppState(NullableText name);
int ZbAiRequestSetAppFlag(NullableText name);
int ZbAiRequestClrAppFlag(NullableText name);

// The integer under "XS New Try"; 0 when there is none or it is no integer.
int ZbXsNewTry();

// ---- XS routines -----------------------------------------------------------------
//
// Arrays of texts are spans of fields; a get delivers at most as many as
// the span holds, whatever MAXV says.

int XSTEST(std::string_view keyword, std::string_view value);
void XSGINT(std::string_view ident, int& val, int& status);
void XSGREA(std::string_view ident, float& val, int& status);
void XSGDBL(std::string_view ident, double& val, int& status);
void XSPINT(std::string_view ident, int val, int& status);
void XSPREA(std::string_view ident, float val, int& status);
void XSPDBL(std::string_view ident, double val, int& status);
void XSGLOG(std::string_view ident, int& lval, int& status);
void XSPLOG(std::string_view ident, int lval, int& status);
void XSGTXT(std::string_view ident, FText text, int& status);
void XSPTXT(std::string_view ident, std::string_view text, int& status);
void XSGALT(std::string_view ident, FText text, int& status);
void XSPALT(std::string_view ident, std::string_view text, int& status);
void XSGTV1(std::string_view ident, int index, FText text, int& status);
void XSGTVC(std::string_view ident, std::span<const FText> texts, int maxv, int& n, int& status);
void XSPTVC(std::string_view ident, std::span<const std::string_view> texts, int n, int& nstored, int& status);
void XSGIVC(std::string_view ident, std::span<int> vals, int maxv, int& n, int& status);
void XSGRVC(std::string_view ident, std::span<float> vals, int maxv, int& n, int& status);
void XSPIVC(std::string_view ident, std::span<const int> vals, int n, int& nstored, int& status);
void XSPRVC(std::string_view ident, std::span<const float> vals, int n, int& nstored, int& status);
void XSGNVL(std::string_view ident, int& n, int& length, int& status);
void XSPUND(std::string_view ident, int& status);
void XSPVLD(std::string_view ident, int lval, int& status);
int XSNTRY(int newtry);

}  // namespace liskavor
