// DATABUF, the data-buffer module: named buffers of typed values in memory.
//
// A buffer is an ordered list of entries; an entry is a key with a type
// (BfEntryType) and one value or a vector of values. One buffer is current
// at a time and every entry operation works on it. The user interface's
// value buffer is the buffer "Zorbel"; the process-talk channel uses a
// buffer named after its peer.
//
// The module never shows anything itself: every failure is recorded as the
// message module's last status (module "DATABUF", the routine's name, the
// code, severity 2) after its explanatory lines have been composed there.
// The caller decides whether to issue or discard them.
//
// Two faces: routines on zero-terminated texts (Bf...), which return the
// code they recorded (0 when done), and record-I/O routines (BF...) on
// blank-padded texts.
#pragma once

#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ftext.h"
#include "foundation/lexlib.h"

namespace liskavor {

// BfEntryType.
inline constexpr int kBfInt = 1;
inline constexpr int kBfIvc = 2;
inline constexpr int kBfRea = 3;
inline constexpr int kBfRvc = 4;
inline constexpr int kBfDbl = 5;
inline constexpr int kBfDvc = 6;
inline constexpr int kBfTxt = 7;
inline constexpr int kBfTvc = 8;

// Codes recorded by the module.
inline constexpr int kBfOk = 0;
inline constexpr int kBfNoEntry = -1;
inline constexpr int kBfWrongType = -2;
inline constexpr int kBfBadIndex = -3;
inline constexpr int kBfTextCut = -4;
inline constexpr int kBfTextsCut = -5;
inline constexpr int kBfFileError = -11;
inline constexpr int kBfNoMemory = -99;

inline constexpr std::string_view kBfModule = "DATABUF";

struct BfEntry {
  std::string key;
  int type = 0;
  // 1 for a scalar once set, 0 while it has no value; the length of a vector.
  int count = 0;
  int ival = 0;
  float rval = 0.0F;
  double dval = 0.0;
  MaybeText tval;
  std::vector<int> ivec;
  std::vector<float> rvec;
  std::vector<double> dvec;
  LxTextArray tvec;
};

struct BfBuffer {
  std::string name;
  // Entries in the order created; replacing a value keeps the place.
  std::vector<BfEntry> entries;
  // Index of the entry the iteration returned last; -1 when none.
  int cursor = -1;
  int exactKeys = 0;
};

struct DataBufCom {
  // In the order created; the buffers never move in memory.
  std::vector<std::unique_ptr<BfBuffer>> buffers;
  BfBuffer* defaultBuffer = nullptr;
  BfBuffer* current = nullptr;
  // The exact-keys setting new buffers get; nothing changes it.
  int defaultExactKeys = 0;
  // Entry operations work here while not even the DEFAULT buffer could be
  // created (memory exhausted; the failure has been recorded).
  BfBuffer lastResort;
};

DataBufCom& databufcom();
// No buffers at all (tests).
void databufReset();

// ---- Buffers -----------------------------------------------------------------

BfBuffer* BfAppendBuffer(std::string_view name);
void BfDefaultBuffer();
BfBuffer* BfFindBuffer(std::string_view name);
// The buffer of that name becomes current, created when absent. 0, or -99.
int BfSelectBuffer(std::string_view name);
void BfClearBuffer();
void BfSetExactKeys(int flag);
// Debug dump of the current buffer; without a path to standard output.
int BfBufDump(NullableText path, int append);
// The current buffer in its readable text form; without a path to standard
// output.
int BfBufWrite(NullableText path);

// ---- Entries of the current buffer -------------------------------------------

BfEntry* BfAppendEntry(std::string_view key, int type);
BfEntry* BfFindEntry(std::string_view key);
void BfDelete(std::string_view key);
int BfNumValues(std::string_view key);
int BfTextLength(std::string_view key);
MaybeText BfEntryTypeText(std::string_view key);
MaybeText BfTypeName(int type);
// The key is absent after the last entry.
void BfFirstEntry(MaybeText& key, int& type);
void BfNextEntry(MaybeText& key, int& type);

int BfPutInt(std::string_view key, int value);
int BfPutRea(std::string_view key, float value);
int BfPutDbl(std::string_view key, double value);
int BfPutTxt(std::string_view key, NullableText value);
int BfGetInt(std::string_view key, int& value);
int BfGetRea(std::string_view key, float& value);
int BfGetDbl(std::string_view key, double& value);
int BfGetTxt(std::string_view key, MaybeText& value);

// COUNT values are taken from VALUES; a count beyond the array is refused.
int BfPutIvc(std::string_view key, int count, std::span<const int> values);
int BfPutRvc(std::string_view key, int count, std::span<const float> values);
int BfPutDvc(std::string_view key, int count, std::span<const double> values);
int BfPutTvc(std::string_view key, int count, std::span<const MaybeText> values);
// Values from FIRST (from 0) on, at most MAXCOUNT when that is positive.
int BfGetIvc(std::string_view key, int maxCount, int first, int& count, std::vector<int>& values);
int BfGetRvc(std::string_view key, int maxCount, int first, int& count, std::vector<float>& values);
int BfGetDvc(std::string_view key, int maxCount, int first, int& count, std::vector<double>& values);
int BfGetTvc(std::string_view key, int maxCount, int first, int& count, LxTextArray& values);
int BfGetTv1(std::string_view key, int index, MaybeText& value);

// ---- Record-I/O routines -------------------------------------------------------
//
// Keys and put texts lose their trailing blanks on the way in; texts are
// blank-padded (or cut) on the way out. Arrays of texts are spans of
// fields, all of the length of the first. Vector indexes count from 1.

void BFGNVL(std::string_view key, int& n);
void BFGTLN(std::string_view key, int& n);
void BFPTXT(std::string_view key, std::string_view text);
void BFGTXT(std::string_view key, FText text);
void BFPTVC(std::string_view key, int n, std::span<const std::string_view> texts);
void BFGTVC(std::string_view key, int nmax, int ifirst, int& n, std::span<const FText> texts);
void BFGTV1(std::string_view key, int index, FText text);
void BFPINT(std::string_view key, int i);
void BFGINT(std::string_view key, int& i);
void BFPIVC(std::string_view key, int n, std::span<const int> ivals);
void BFGIVC(std::string_view key, int nmax, int ifirst, int& n, std::span<int> ivals);
void BFPREA(std::string_view key, float r);
void BFGREA(std::string_view key, float& r);
void BFPRVC(std::string_view key, int n, std::span<const float> rvals);
void BFGRVC(std::string_view key, int nmax, int ifirst, int& n, std::span<float> rvals);
void BFPDBL(std::string_view key, double d);
void BFGDBL(std::string_view key, double& d);

// A printf-style text for the module's message lines.
std::string bfFormatted(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Opens a text file for the dump, text form or trace: anew (an existing file
// moves to name.bak first) or, with `append`, at its end. Null on failure.
std::FILE* bfOpenOutputFile(const std::string& path, bool append);

}  // namespace liskavor
