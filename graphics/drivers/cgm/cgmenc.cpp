// The element writers of the CGM driver in its three encodings:
//   2 character (ISO/IEC 8632-2): opcodes, 5-bit basic integer and real
//     formats, 6-bit direct colours, strings between ESC X and ESC \;
//   3 binary (ISO/IEC 8632-3): 16-bit headers in the short or long form,
//     16-bit integers, 32-bit fixed-point reals (16.16), byte colours;
//   4 clear text (ISO/IEC 8632-4): one record a name, a parameter group and
//     a terminator, on a record unit.
// The binary and character bytes collect in a 320-byte buffer that is
// written out at fixed checkpoints; the binary element lengths are set in
// place in that buffer, so an element's header must still be in it when
// its length is set.
#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "foundation/rtsup.h"
#include "graphics/drivers/cgm/drvcgm.h"
#include "graphics/drvstream.h"
#include "platform/recio.h"
#include "platform/recio_outfile.h"

namespace liskavor {

namespace {

// ---- Output ----------------------------------------------------------------

// Writes out the first N bytes of the buffer and moves the rest to its
// start.
void writeOut(int n) {
  CgmState& s = cgmcom();
  if (n <= 0) return;
  errno = 0;
  if (!s.failed && SYSWRITE(s.output, std::span<const std::int32_t>(s.buf.data(), static_cast<std::size_t>(n)), n) < 0) {
    s.failed = true;
    drvNoteWriteFailure(s.output, false, errno);
  }
  s.written += n;
  std::copy(s.buf.begin() + n, s.buf.begin() + s.count, s.buf.begin());
  s.count -= n;
}

void put(int byte) {
  CgmState& s = cgmcom();
  s.buf[static_cast<std::size_t>(s.count++)] = byte & 0xFF;
  if (s.count < kCgmBufferCapacity) return;
  // A binary element whose length is not set yet must keep its header in
  // the buffer: only what comes before it goes out. An arc begun at the
  // last checkpoint (288 bytes) does not fit in the 32 bytes after it.
  if (s.encoding == kCgmBinary && !s.headerDone && !s.defaults && s.headerPos > 0) {
    const int n = s.headerPos;
    writeOut(n);
    s.headerPos = 0;
    s.paramStart -= n;
    return;
  }
  cgmFlush();
}

void put16(int v) {
  put((v >> 8) & 0xFF);
  put(v & 0xFF);
}

// One clear-text record; after a failed write nothing more goes to the
// unit: the file is incomplete already and the failure is reported once.
void record(std::string_view text) {
  CgmState& s = cgmcom();
  if (s.failed) return;
  int status = 0;
  rioWriteLine(s.output, text, status);
  if (status != 0) {
    s.failed = true;
    drvNoteWriteFailure(s.output, true, rioWriteError(s.output));
  }
}

const std::string kIndent = "    ";

// ---- Character-encoding numbers --------------------------------------------

// A magnitude in 5-bit groups, most significant first: the first byte
// carries the sign and 4 bits, every further byte 5 bits, and every byte
// but the last the flag 20 (more bytes follow).
std::string charGroups(std::uint64_t magnitude, bool negative, int maxGroups) {
  std::array<int, 8> g{};
  for (int i = 0; i < maxGroups; ++i) {
    g[static_cast<std::size_t>(i)] = static_cast<int>(magnitude & 31);
    magnitude >>= 5;
  }
  int top = 0;
  for (int i = maxGroups - 1; i > 0; --i)
    if (g[static_cast<std::size_t>(i)] != 0) {
      top = i;
      break;
    }
  std::string groups;
  // The first byte has room for 4 magnitude bits only.
  if (g[static_cast<std::size_t>(top)] >= 16) groups += '\0';
  for (int i = top; i >= 0; --i) groups += static_cast<char>(g[static_cast<std::size_t>(i)]);
  std::string bytes;
  for (std::size_t k = 0; k < groups.size(); ++k) {
    int b = 0x40 + groups[k];
    if (k == 0 && negative) b += 0x10;
    if (k + 1 < groups.size()) b += 0x20;
    bytes += static_cast<char>(b);
  }
  return bytes;
}

// trunc(|x| x 65536) by halves, so no product rounds.
std::uint64_t fixedMagnitude(double a) {
  const double whole = std::trunc(a);
  const double f2 = 2.0 * (a - whole);
  return static_cast<std::uint64_t>(whole) * 65536u + static_cast<std::uint64_t>(std::trunc(f2)) * 32768u +
         static_cast<std::uint64_t>(std::trunc((f2 - std::trunc(f2)) * 32768.0));
}

void putText(std::string_view bytes) {
  for (const char c : bytes) put(static_cast<unsigned char>(c));
}

// ---- Binary-encoding headers -----------------------------------------------

// Sets the length L of the element whose header is at the header position:
// the short form (L up to 30) moves the header two bytes on behind a NO-OP
// pair, the long form keeps it and puts L into the placeholder word.
void finishHeader(int length) {
  CgmState& s = cgmcom();
  const std::size_t hp = static_cast<std::size_t>(s.headerPos);
  int word = (s.buf[hp] << 8) | s.buf[hp + 1];
  if (length <= 30) {
    word += length;
    s.buf[hp] = 0;
    s.buf[hp + 1] = 0;
    s.buf[hp + 2] = (word >> 8) & 0xFF;
    s.buf[hp + 3] = word & 0xFF;
  } else {
    word |= 31;
    s.buf[hp] = (word >> 8) & 0xFF;
    s.buf[hp + 1] = word & 0xFF;
    // Bit 15 (more partitions follow) stays 0: one partition an element.
    s.buf[hp + 2] = (length >> 8) & 0x7F;
    s.buf[hp + 3] = length & 0xFF;
  }
  s.headerDone = true;
}

// ---- Clear-text element names ----------------------------------------------

constexpr std::string_view kClass0[] = {"Beg_MF", "End_MF", "BegPic", "BegPicBody", "EndPic"};
constexpr std::string_view kClass1[] = {"MF_Version",    "MF_Desc",      "VDC_Type",       "INTEGER_Prec",
                                        "REAL_Prec",     "INDEX_Prec",   "ColrPrec",       "ColrIndexPrec",
                                        "MaxColrIndex",  "ColrValueExt", "MF_ElemList",    "BegMF_Defaults ;",
                                        "FontList",      "CharSetList",  "CharCoding"};
constexpr std::string_view kClass2[] = {"ScaleMode",      "ColrMode", "LineWidthMode", "MarkerSizeMode",
                                        "EdgeWidthMode", "VDC_Ext",  "BackColr"};
constexpr std::string_view kClass3[] = {"VDC_IntegerPrec", "VDC_RealPrec", "AUX_Colr", "Transparency", "ClipRect", "Clip"};
constexpr std::string_view kClass4[] = {"Line",    "DisjtLine",  "Marker",      "Text",         "RestrText",
                                        "ApndText", "Polygon",   "PolygonSet",  "CellArray",    "GDP",
                                        "Rect",    "Circle",     "Arc3pt",      "Arc3ptClose",  "ArcCtr",
                                        "ArcCtrClose", "Ellipse", "EllipArc",   "EllipArcClose"};
constexpr std::string_view kClass5[] = {
    "LineIndex", "LineType",   "LineWidth",  "LineColr",  "MarkerIndex", "MarkerType",   "MarkerSize",
    "MarkerColr", "TextIndex", "TextFontIndex", "TextPrec", "CharExpan", "CharSpace",    "TextColr",
    "CharHeight", "CharOri",   "TextPath",   "TextAlign", "CharSetIndex", "AltCharSetIndex", "FillIndex",
    "IntStyle",  "FillColr",   "HatchIndex", "PatIndex",  "EdgeIndex",   "EdgeType",     "EdgeWidth",
    "EdgeColr",  "EdgeVis",    "FillRefPt",  "PatTable",  "PatSize",     "ColrTable",    "ASF"};
constexpr std::string_view kClass7[] = {"Message", "ApplData"};

std::string_view clearName(int cls, int id) {
  auto pick = [id](std::span<const std::string_view> names) -> std::string_view {
    return id >= 1 && static_cast<std::size_t>(id) <= names.size() ? names[static_cast<std::size_t>(id - 1)]
                                                                    : std::string_view();
  };
  switch (cls) {
    case 0: return pick(kClass0);
    case 1: return pick(kClass1);
    case 2: return pick(kClass2);
    case 3: return pick(kClass3);
    case 4: return pick(kClass4);
    case 5: return pick(kClass5);
    case 6: return "ESCAPE";
    case 7: return pick(kClass7);
    default: return {};
  }
}

// The two opcode bytes (or one) of the character encoding.
std::string charOpcode(int c, int e, bool& defaultsToggle) {
  defaultsToggle = false;
  auto two = [](int a, int b) { return std::string{static_cast<char>(a), static_cast<char>(b)}; };
  switch (c) {
    case 0:
    case 2:
    case 3: return two(0x30 + c, 0x1F + e);
    case 1:
      if (e <= 11) return two(0x31, 0x1F + e);
      if (e == 12) {
        defaultsToggle = true;
        return two(0x31, cgmcom().defaults ? 0x2C : 0x2B);
      }
      return two(0x31, 0x20 + e);
    case 4:
      if (e <= 11) return std::string(1, static_cast<char>(0x1F + e));
      return two(0x34, 0x14 + e);
    case 5:
      if (e <= 8) return two(0x35, 0x1F + e);
      if (e <= 20) return two(0x35, 0x27 + e);
      if (e <= 33) return two(0x36, 0x0B + e);
      return two(0x36, 0x0E + e);
    case 6: return two(0x37, e < 0 ? 0x30 : 0x1F + e);
    case 7: return two(0x37, 0x20 + e);
    default: return {};
  }
}

}  // namespace

// ---- Buffer ------------------------------------------------------------------

void cgmFlush() { writeOut(cgmcom().count); }

void cgmCheck(int limit) {
  CgmState& s = cgmcom();
  if (s.encoding == kCgmClearText || s.defaults) return;
  if (s.count > limit) cgmFlush();
}

// ---- Texts of numbers ----------------------------------------------------------

std::string cgmCharInteger(int v) {
  const long long wide = v;
  // Magnitudes beyond 32767 lose their high bits, as the descriptor declares.
  return charGroups(static_cast<std::uint64_t>(std::llabs(wide)) & 0x7FFF, v < 0, 3);
}

namespace {
// A value that no fixed-point form holds (not a number, infinite) is
// written as 0 rather than as whatever a conversion would make of it.
double finiteOrZero(float x) { return std::isfinite(x) ? static_cast<double>(x) : 0.0; }
}  // namespace

std::string cgmCharReal(float x) {
  const double a = finiteOrZero(x);
  if (a == 0.0) return std::string(1, '\x40');
  // Exponent -16 by default and no exponent: the mantissa is the 16.16
  // fixed-point value; integer parts from 524288 on lose their high bits.
  const std::uint64_t v = fixedMagnitude(std::fmod(std::fabs(a), 524288.0));
  return charGroups(v, a < 0, 7);
}

std::string cgmClearReal(float x) {
  // Fixed point with 5 decimals while it fits the 11 columns, else with an
  // exponent: both read as ISO/IEC 8632-4 reals.
  std::string t = rioEditFixed(x, 11, 5);
  if (t.find('*') != std::string::npos) t = rioEditExp(x, 11, 5);
  if (t.find('*') != std::string::npos) t = rioEditExp(x, 11, 4, 0, 1);
  return t;
}

// ---- Element begin and end -------------------------------------------------------

void CGMBEL(int cls, int id) {
  CgmState& s = cgmcom();
  const bool replacement = cls == 1 && id == 12;
  switch (s.encoding) {
    case kCgmClearText:
      if (replacement) {
        record(s.defaults ? " EndMF_Defaults" : " BegMF_Defaults ;");
        s.defaults = !s.defaults;
        return;
      }
      record(" " + std::string(clearName(cls, id)));
      return;
    case kCgmBinary: {
      s.headerDone = false;
      if (replacement) {
        if (!s.defaults) {
          cgmFlush();
          s.headerPos = s.count;
          put16(cls * 4096 + id * 32);
          put16(0);
          s.paramStart = s.count;
          s.savedHeaderPos = s.headerPos;
          s.savedParamStart = s.paramStart;
          s.defaults = true;
        } else {
          // The element end that follows closes the whole replacement.
          s.headerPos = s.savedHeaderPos;
          s.paramStart = s.savedParamStart;
          s.defaults = false;
        }
        return;
      }
      cgmCheck();
      s.headerPos = s.count;
      put16(cls * 4096 + id * 32);
      put16(0);
      s.paramStart = s.count;
      return;
    }
    default: {
      cgmCheck();
      bool toggle = false;
      putText(charOpcode(cls, id, toggle));
      if (toggle) s.defaults = !s.defaults;
      return;
    }
  }
}

void CGMEEL() {
  CgmState& s = cgmcom();
  switch (s.encoding) {
    case kCgmClearText:
      record(" ;");
      return;
    case kCgmBinary:
      if (!s.headerDone) finishHeader(s.count - s.paramStart);
      // Every element starts on an even byte of the file, whatever was
      // written out in its middle.
      if ((s.written + s.count) % 2 != 0) put(0);
      cgmCheck();
      return;
    default:
      put(0x0A);
      cgmCheck();
      return;
  }
}

void cgmBytes(std::string_view bytes) {
  if (cgmcom().encoding != kCgmClearText) putText(bytes);
}

void cgmSetLength(int length) {
  CgmState& s = cgmcom();
  if (s.encoding != kCgmBinary || s.headerDone) return;
  finishHeader(length);
}

// ---- Parameters ----------------------------------------------------------------------

void CGMINT(std::span<const int> values, int n) {
  CgmState& s = cgmcom();
  n = std::clamp(n, 0, static_cast<int>(values.size()));
  if (s.encoding == kCgmClearText) {
    if (n <= 1) {
      // A count of 0 still writes one value.
      record(kIndent + rioEditInt(values.empty() ? 0 : values[0], 6));
      return;
    }
    std::string line = "  ";
    for (int i = 0; i < n; ++i) {
      line += "  " + rioEditInt(values[static_cast<std::size_t>(i)], 6);
      if ((i + 1) % 8 == 0 || i + 1 == n) {
        record(line);
        line.clear();
      }
    }
    return;
  }
  for (int i = 0; i < n; ++i) {
    const int v = values[static_cast<std::size_t>(i)];
    if (s.encoding == kCgmBinary) put16(v & 0xFFFF);
    else putText(cgmCharInteger(v));
  }
}

void CGMREA(float x) {
  CgmState& s = cgmcom();
  if (s.encoding == kCgmClearText) {
    record(kIndent + cgmClearReal(x));
    return;
  }
  if (s.encoding != kCgmBinary) {
    putText(cgmCharReal(x));
    return;
  }
  // 16 whole bits (the floor, so -0.25 is -1 + 0.75) and 16 fraction bits;
  // whole parts beyond 16 bits keep their low bits.
  const double a = finiteOrZero(x);
  const double whole = std::floor(a);
  const std::uint64_t fraction = fixedMagnitude(a - whole);
  const long long low = static_cast<long long>(std::fmod(whole, 65536.0));
  put16(static_cast<int>(low & 0xFFFF));
  put16(static_cast<int>(fraction & 0xFFFF));
}

void CGMRGB(int red, int green, int blue) {
  CgmState& s = cgmcom();
  const int r = std::clamp(red, 0, 255);
  const int g = std::clamp(green, 0, 255);
  const int b = std::clamp(blue, 0, 255);
  switch (s.encoding) {
    case kCgmClearText:
      record(kIndent + rioEditInt(r, 3) + "," + rioEditInt(g, 3) + "," + rioEditInt(b, 3));
      return;
    case kCgmBinary:
      put(r);
      put(g);
      put(b);
      return;
    default:
      // Byte k holds bit 9 - 2k of red, green, blue in bits 5-3 and bit
      // 8 - 2k in bits 2-0.
      for (int k = 1; k <= 4; ++k) {
        const int hi = 9 - 2 * k;
        const int lo = 8 - 2 * k;
        int v = 0x40;
        v |= ((r >> hi) & 1) << 5 | ((g >> hi) & 1) << 4 | ((b >> hi) & 1) << 3;
        v |= ((r >> lo) & 1) << 2 | ((g >> lo) & 1) << 1 | ((b >> lo) & 1);
        put(v);
      }
      return;
  }
}

void cgmString(std::string_view text) {
  CgmState& s = cgmcom();
  text = text.substr(0, static_cast<std::size_t>(kCgmMaxTextLength));
  switch (s.encoding) {
    case kCgmClearText: {
      // Clear text is printable text: a control character has no form in
      // it (a line end would split the string's record). A quote inside
      // the string is doubled, as the clear-text encoding reads it back.
      std::string t = kIndent + "\"";
      for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) continue;
        t += c;
        if (c == '"') t += '"';
      }
      record(t + "\"");
      return;
    }
    case kCgmBinary:
      // The length comes first: every character can stand in the string.
      put(static_cast<int>(text.size()));
      putText(text);
      return;
    default: {
      // Between ESC X and ESC \ every character can stand but ESC itself,
      // which would end the string or begin an escape sequence there.
      std::string t(text);
      std::erase(t, '\x1B');
      put(0x1B);
      put(0x58);
      putText(t);
      put(0x1B);
      put(0x5C);
      return;
    }
  }
}

void cgmEnum(int value, std::string_view keyword) {
  if (cgmcom().encoding == kCgmClearText) {
    record(kIndent + std::string(keyword));
    return;
  }
  const int v[] = {value};
  CGMINT(v, 1);
}

void cgmPoint(float x, float y) {
  if (cgmcom().encoding == kCgmClearText) {
    record(kIndent + "(" + cgmClearReal(x) + "," + cgmClearReal(y) + ")");
    return;
  }
  CGMREA(x);
  CGMREA(y);
}

void cgmScaleFactor(float factor) {
  if (cgmcom().encoding != kCgmBinary) {
    CGMREA(factor);
    return;
  }
  // ISO/IEC 8632-3 fixes this parameter as a 32-bit IEEE floating-point
  // number, whatever the REAL PRECISION says.
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(factor);
  put16(static_cast<int>(bits >> 16));
  put16(static_cast<int>(bits & 0xFFFF));
}

void cgmIndexList(std::span<const int> indices) {
  // Groups of eight: one clear-text record each, a buffer check before each.
  for (std::size_t k = 0; k < indices.size(); k += 8) {
    const std::size_t n = std::min<std::size_t>(8, indices.size() - k);
    cgmCheck();
    CGMINT(indices.subspan(k, n), static_cast<int>(n));
  }
}

}  // namespace liskavor
