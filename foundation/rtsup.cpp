// Support routines for record-I/O code.
#include "foundation/rtsup.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <thread>

#include "foundation/invokr.h"
#include "foundation/lexlib.h"
#include "platform/recio.h"
#include "platform/rollback.h"

namespace liskavor {

namespace {

// Wraps descriptor I/O, heap blocks, dynamic arrays and number-to-text conversion for callers that
// pass integer words, offsets and status arguments. The routines share one unlocked state object:
// input left over per descriptor, the registry of shifted 8-byte arrays, and the capture buffer.
// SYSRDLIN fills the leftovers and SYSCLOSE drops them. DYNAL8 allocates through DYNREG, which may
// register a shift, and DYNFR8 must look that shift up again before it can free the block. The
// 4-byte and 1-byte arrays use no registry, so each array must be released by the routine for its
// element size.
RtsupCommon gRtsup;

constexpr std::size_t kPiece = 80;
constexpr std::size_t kShiftStep = 100;
constexpr double kIntLimit = 2147483647.0;

std::ptrdiff_t distance(const void* from, const void* to) {
  // Addresses of unrelated objects: the difference is taken on integers.
  return static_cast<std::ptrdiff_t>(reinterpret_cast<std::uintptr_t>(to) -
                                     reinterpret_cast<std::uintptr_t>(from));
}

// Smallest k with 8k >= d.
std::ptrdiff_t ceilDiv8(std::ptrdiff_t d) { return d >= 0 ? (d + 7) / 8 : -((-d) / 8); }

// The limit is checked by division before multiplying, so the product cannot wrap around to a
// small size. With n = 10, element 8 and extra 8, bytes becomes 88; on a refusal bytes stays as it
// was.
bool sizeFits(std::ptrdiff_t n, std::size_t element, std::size_t extra, std::size_t& bytes) {
  if (n <= 0) return false;
  const auto un = static_cast<std::size_t>(n);
  if (un > (SIZE_MAX - extra) / element) return false;
  bytes = un * element + extra;
  return true;
}

// False when the write fails; a short write is continued. A plot file is
// in the transaction of the command that writes it before its first byte
// is (a failure there is the write's).
bool writeAll(int fd, const char* data, std::size_t n) {
  // The returned error code is copied to errno, so a caller finds the reason in the same place as
  // after a failed write.
  if (const int error = rbkBeforeOutput(fd); error != 0) {
    errno = error;
    return false;
  }
  while (n > 0) {
    const ssize_t w = ::write(fd, data, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A write that accepts nothing counts as a failure, because continuing would loop forever on
    // the same bytes.
    if (w == 0) return false;
    data += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

}  // namespace

RtsupCommon& rtsupcom() { return gRtsup; }

void rtsupReset() { gRtsup = RtsupCommon{}; }

// ---- System routines ------------------------------------------------------

int SYSWRITE(int fd, std::span<const std::int32_t> chars, int n) {
  if (n <= 0) return n;
  if (static_cast<std::size_t>(n) > chars.size()) return -1;
  // Mapped before the comparison with captureFd, so a capture set for descriptor 1 also takes what
  // is addressed to 0.
  if (fd == 0) fd = 1;
  if (fd == gRtsup.captureFd) {
    for (int i = 0; i < n; ++i) gRtsup.captured.push_back(static_cast<char>(chars[static_cast<std::size_t>(i)] & 0xFF));
    return n;
  }
  char piece[kPiece];
  for (std::size_t done = 0; done < static_cast<std::size_t>(n);) {
    // 200 characters go out as pieces of 80, 80 and 40. When a later piece fails, the earlier ones
    // have already been written although the result is -1.
    const std::size_t len = std::min(kPiece, static_cast<std::size_t>(n) - done);
    for (std::size_t i = 0; i < len; ++i) piece[i] = static_cast<char>(chars[done + i] & 0xFF);
    // A plot file that could not be written must not look written.
    if (!writeAll(fd, piece, len)) return -1;
    done += len;
  }
  return n;
}

int SYSRDLIN(int fd, std::span<std::int32_t> chars, int max) {
  // Mapped before the leftovers are looked up, so that 0 and 1 share one pending text for standard
  // input.
  if (fd == 1) fd = 0;
  // A negative max leaves no room, but the line is still read and consumed, so the next call
  // starts on the following line.
  const std::size_t room = std::min(chars.size(), max < 0 ? std::size_t{0} : static_cast<std::size_t>(max));
  std::string& pending = rtsupcom().pendingInput[fd];
  std::size_t stored = 0;
  auto take = [&](char c) {
    if (stored < room) chars[stored++] = static_cast<unsigned char>(c);
  };
  for (;;) {
    if (pending.empty()) {
      char piece[kPiece];
      const ssize_t got = ::read(fd, piece, kPiece);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;  // end of input ends the line
      pending.assign(piece, static_cast<std::size_t>(got));
    }
    // With "ab\ncd" pending, the line end is at 2: "ab" is stored and "cd" stays for the next
    // call. Without a line end the whole text is used up and the loop reads on, so a line may span
    // several reads.
    const std::size_t nl = pending.find('\n');
    const std::size_t use = nl == std::string::npos ? pending.size() : nl;
    for (std::size_t i = 0; i < use; ++i) take(pending[i]);
    if (nl == std::string::npos) {
      pending.clear();
      continue;
    }
    // What followed the line end in the same piece is the start of the
    // next line.
    pending.erase(0, nl + 1);
    break;
  }
  // The result 0 stands for an empty line as well as for end of input or a read error.
  return static_cast<int>(stored);
}

std::intptr_t SYSADDR(const void* x) { return reinterpret_cast<std::intptr_t>(x); }

void SYSMOVW(std::intptr_t addr, std::ptrdiff_t offset, std::span<std::int32_t> array, int n, int into) {
  if (n <= 0 || static_cast<std::size_t>(n) > array.size() || addr == 0) return;
  // Offsets count 4-byte words from 1, so offset 3 begins 8 bytes after addr. The length is
  // checked against array alone; the caller must know that the area is large enough.
  auto* area = reinterpret_cast<char*>(addr) + 4 * (offset - 1);
  const std::size_t bytes = 4 * static_cast<std::size_t>(n);
  if (into != 0)
    std::memcpy(area, array.data(), bytes);
  else
    std::memcpy(array.data(), area, bytes);
}

void SYSALLOC(std::ptrdiff_t n, std::intptr_t& addr) {
  // A request for 0 bytes still allocates one, so that addr 0 means a negative n or no memory and
  // not an empty block.
  addr = n < 0 ? 0 : reinterpret_cast<std::intptr_t>(std::malloc(std::max<std::size_t>(1, static_cast<std::size_t>(n))));
}

void SYSFREE(std::intptr_t addr) { std::free(reinterpret_cast<void*>(addr)); }

int sysSleepMillis(int ms) {
  // Zero gives one second, and a negative or too large value gives the upper limit of ten seconds;
  // 250 stays 250.
  if (ms == 0) return 1000;
  if (ms > 10000 || ms < 0) return 10000;
  return ms;
}

void SYSSLEEP(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(sysSleepMillis(ms))); }

int SYSOPEN(std::span<const std::int32_t> name, int n) {
  // The whole name is opened, however long: a cut name would be another file.
  if (n <= 0 || static_cast<std::size_t>(n) > name.size()) return -1;
  std::string path;
  for (int i = 0; i < n; ++i) path += static_cast<char>(name[static_cast<std::size_t>(i)] & 0xFF);
  // A plot file begun by a command was made already (and recorded by its
  // rollback file): it takes the name here.
  int error = 0;
  // There are three outcomes: a descriptor is returned as it is, an error is passed on through
  // errno, and neither of the two means that the file is opened in the ordinary way below.
  if (const int fd = rbkOutputPlace(path, error); fd >= 0 || error != 0) {
    errno = error;
    return fd;
  }
  return ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}

int SYSCLOSE(int fd) {
  // The system may give the same descriptor number to the next file opened, which would otherwise
  // begin with the old file's unread text.
  rtsupcom().pendingInput.erase(fd);
  return ::close(fd);
}

void SYSDATE(int kind, std::span<std::int32_t> chars, int& n) {
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  n = 0;
  // Kind 3 asks for the date, 4 for the time and 5 for both; any other kind returns no characters.
  if (kind < 3 || kind > 5) return;
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  // The standard 24-character text: "Sun Dec 13 07:18:19 2026".
  char full[32];
  // The fixed field widths keep each part at its column, on which the cuts below rely: the date in
  // 0 to 9, the time in 11 to 18, the year in 20 to 23.
  std::snprintf(full, sizeof full, "%.3s %.3s%3d %.2d:%.2d:%.2d %04d", kDays[tm.tm_wday % 7],
                kMonths[tm.tm_mon % 12], tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                (tm.tm_year + 1900) % 10000);
  const std::string_view s(full, 24);
  std::string text;
  // The first 11 characters include the blank after the day, so joining the year gives "Sun Dec 13
  // 2026".
  if (kind == 3)
    text = std::string(s.substr(0, 11)) + std::string(s.substr(20, 4));
  else if (kind == 4)
    text = std::string(s.substr(11, 8));
  else
    text = std::string(s);
  const std::size_t m = std::min(text.size(), chars.size());
  for (std::size_t i = 0; i < m; ++i) chars[i] = static_cast<unsigned char>(text[i]);
  n = static_cast<int>(m);
}

// ---- Dynamic arrays -------------------------------------------------------

bool DYNALN(std::uintptr_t a, std::uintptr_t b) { return (a & 7u) == (b & 7u); }

DYNOFFSET DYNREG(const void* base, void* block) {
  const std::ptrdiff_t d = distance(base, block);
  if (DYNALN(reinterpret_cast<std::uintptr_t>(base), reinterpret_cast<std::uintptr_t>(block)))
    return d / 8;
  // Rounding up puts the array's start inside the block, at most 7 bytes in. With the base at
  // 0x1004 and the block at 0x2000 the distance is 4092, the offset 512 and the address used
  // 0x2004.
  const DYNOFFSET offset = ceilDiv8(d);
  const std::uintptr_t used = reinterpret_cast<std::uintptr_t>(base) + static_cast<std::uintptr_t>(8 * offset);
  auto& shifts = rtsupcom().shifts;
  try {
    auto slot = std::find(shifts.begin(), shifts.end(), std::pair<std::uintptr_t, std::uintptr_t>{0, 0});
    // Slots emptied by DYNLKP are taken first; the registry grows by 100 empty slots when none is
    // left.
    if (slot == shifts.end()) {
      const std::size_t first = shifts.size();
      shifts.resize(first + kShiftStep);
      slot = shifts.begin() + static_cast<std::ptrdiff_t>(first);
    }
    *slot = {used, reinterpret_cast<std::uintptr_t>(block)};
  } catch (const std::bad_alloc&) {
    // The block still belongs to the caller here, and DYNAL8 frees it on this result.
    return 0;
  }
  return offset;
}

void* DYNLKP(const void* base, DYNOFFSET offset, bool drop) {
  const std::uintptr_t used = reinterpret_cast<std::uintptr_t>(base) + static_cast<std::uintptr_t>(8 * offset);
  for (auto& slot : rtsupcom().shifts) {
    if (slot.first == used && slot.second != 0) {
      const std::uintptr_t allocated = slot.second;
      if (drop) slot = {0, 0};
      return reinterpret_cast<void*>(allocated);
    }
  }
  // An address without a registered shift is the allocated address itself.
  return reinterpret_cast<void*>(used);
}

void DYNAL8(std::ptrdiff_t n, const void* base, DYNOFFSET& offset) {
  offset = 0;
  std::size_t bytes = 0;
  if (!sizeFits(n, 8, 0, bytes)) return;
  void* block = std::malloc(bytes);
  if (block == nullptr) return;
  if (!DYNALN(reinterpret_cast<std::uintptr_t>(base), reinterpret_cast<std::uintptr_t>(block))) {
    // One word more, so that the array can start on the base's alignment
    // within the block's first 8 bytes and still end inside it.
    std::free(block);
    if (!sizeFits(n, 8, 8, bytes) || (block = std::malloc(bytes)) == nullptr) return;
  }
  offset = DYNREG(base, block);
  if (offset == 0) std::free(block);
}

void DYNFR8(const void* base, DYNOFFSET& offset) {
  // The slot has to be emptied along with the free: a later array starting at the same address
  // would otherwise be looked up as the old block.
  if (offset != 0) std::free(DYNLKP(base, offset, true));
  offset = 0;
}

void DYNAL4(std::ptrdiff_t n, const void* base, DYNOFFSET& offset) {
  offset = 0;
  std::size_t bytes = 0;
  if (!sizeFits(n, 4, 0, bytes)) return;
  void* block = std::malloc(bytes);
  if (block == nullptr) return;
  const std::ptrdiff_t d = distance(base, block);
  // A block off the base's 4-byte alignment could not be addressed as
  // elements of the base array.
  if (d % 4 != 0) {
    std::free(block);
    return;
  }
  // With a distance of 256 bytes the offset is 64, and element 1 lies at base + 4 * 64, which is
  // the start of the block.
  offset = d / 4;
}

void DYNALB(std::ptrdiff_t n, const void* base, DYNOFFSET& offset) {
  offset = 0;
  std::size_t bytes = 0;
  if (!sizeFits(n, 1, 0, bytes)) return;
  void* block = std::malloc(bytes);
  if (block != nullptr) offset = distance(base, block);
}

void DYNFR4(const void* base, DYNOFFSET& offset) {
  // Element 1 is the start of the allocated block, since 4-byte arrays are not shifted. An 8-byte
  // array may be, so it must go through DYNFR8.
  if (offset != 0) std::free(reinterpret_cast<void*>(dynElementAddress(base, offset, 1, 4)));
  offset = 0;
}

void DYNFRB(const void* base, DYNOFFSET& offset) {
  if (offset != 0) std::free(reinterpret_cast<void*>(dynElementAddress(base, offset, 1, 1)));
  offset = 0;
}

void DYNRE4(std::ptrdiff_t n, const void* base, DYNOFFSET& offset, int& status) {
  status = 0;
  if (n <= 0) {
    DYNFR4(base, offset);
    return;
  }
  if (offset == 0) {
    DYNAL4(n, base, offset);
    if (offset == 0) status = kDynNoMemory;
    return;
  }
  std::size_t bytes = 0;
  if (!sizeFits(n, 4, 0, bytes)) {
    status = kDynNoMemory;
    return;
  }
  void* old = reinterpret_cast<void*>(dynElementAddress(base, offset, 1, 4));
  void* block = std::realloc(old, bytes);
  // A failed realloc leaves the old block alive, so offset is kept and the caller still owns the
  // old contents.
  if (block == nullptr) {
    status = kDynNoMemory;
    return;
  }
  // The allocator keeps at least 4-byte alignment, so the new block stays on
  // the base's alignment as the old one was.
  offset = distance(base, block) / 4;
}

// ---- Numbers and texts ----------------------------------------------------

float RMCONS(int i) {
  switch (i) {
    case 1: {
      const std::uint32_t bits = 0x00800001u;
      float v;
      // Copying the bytes keeps the bit pattern; a numeric conversion of bits would give 8388609.0
      // instead.
      std::memcpy(&v, &bits, sizeof v);
      return v;
    }
    case 2:
      return std::ldexp(1.0f, 127);
    case 3:
      return std::ldexp(1.0f, -24);
    case 4:
      return std::ldexp(1.0f, -23);
    case 5:
      return static_cast<float>(std::log10(2.0));
    default:
      return 0.0f;
  }
}

void ITOTXT(int value, std::string_view just, FText text, int width, int& nchar) {
  const std::string number = std::to_string(value);
  const std::size_t c = number.size();
  const char mode = just.empty() ? ' ' : just[0];
  const std::size_t w = std::min(text.size(), width < 0 ? std::size_t{0} : static_cast<std::size_t>(width));
  ftBlank(text);
  // Any other mode, lower-case letters included, is left-aligned and ignores width; nchar is then
  // the number's length and not the field's.
  if (mode != 'C' && mode != 'R' && mode != 'Z') {
    ftAssign(text, number);
    nchar = static_cast<int>(std::min(c, text.size()));
    return;
  }
  nchar = static_cast<int>(w);
  if (c > w) {
    // A number wider than its field is shown as a field of asterisks, never
    // cut to other digits.
    std::fill_n(text.begin(), w, '*');
    return;
  }
  std::size_t start = w - c;  // right-aligned
  // An odd remainder leaves the extra blank on the right: 42 in a field of 7 starts at index 2.
  if (mode == 'C') start = (w - c) / 2;
  std::copy(number.begin(), number.end(), text.begin() + static_cast<std::ptrdiff_t>(start));
  if (mode == 'Z') {
    std::fill_n(text.begin(), start, '0');
    // The minus sign moves in front of the zeros: -42 in a field of 6 becomes "-00042". The zero
    // is set before the sign, because both go to index 0 when the number fills the field.
    if (value < 0) {
      text[start] = '0';
      text[0] = '-';
    }
  }
}

double TXTORL(std::string_view text, int& status) {
  status = 0;
  const std::size_t len = ftTrimmed(text).size();
  if (len == 0) return 0.0;
  text = text.substr(0, len);
  if (text.find_first_of("0123456789") == std::string_view::npos) {
    status = kTxtNoDigits;
    return 0.0;
  }
  double value = 0.0;
  const std::string format = "(F" + std::to_string(len) + ".0)";
  rioReadInternal(text, format, {value}, status);
  if (status != 0) {
    // End of record and the like are conversion failures here too.
    if (status < 0) status = kIoInputConversionError;
    return 0.0;
  }
  return value;
}

int TXTOIN(std::string_view text, int& status) {
  const double x = TXTORL(text, status);
  if (status != 0) return 0;
  // Tested before the conversion, since casting a double outside the int range is undefined. The
  // bounds are symmetric, so -2147483648 is out of range too.
  if (std::fabs(x) > kIntLimit) {
    status = kTxtOutOfRange;
    return x < 0 ? -2147483647 : 2147483647;
  }
  const double whole = std::trunc(x);
  // The truncated value is returned along with this status: 2.7 gives 2 and kTxtNotWhole.
  status = whole != x ? kTxtNotWhole : 0;
  return static_cast<int>(whole);
}

void APPTXT(FText text, int n, std::string_view add) {
  // New text begins n blanks after the used length: "AB" with n = 1 and "CD" gives "AB CD". If
  // that start lies outside the field, the text stays unchanged.
  const std::size_t start =
      static_cast<std::size_t>(LXLENT(std::string_view(text.data(), text.size()))) +
      static_cast<std::size_t>(std::max(n, 0));
  if (add.empty() || start >= text.size()) return;
  std::fill(text.begin() + static_cast<std::ptrdiff_t>(start - std::max(n, 0)),
            text.begin() + static_cast<std::ptrdiff_t>(start), ' ');
  ftAssign(text.subspan(start), add);
}

void LXWILS(std::string_view text, std::string_view pattern, int exact, int& status) {
  const std::string t = CF77StrFromF77(text);
  const std::string p = CF77StrFromF77(pattern);
  status = LxWildMatch(p, t, exact) ? kLxWildMatch : kLxWildNoMatch;
}

bool LXWILD(std::string_view text, int ntext, std::string_view pattern, int npattern) {
  const std::size_t nt = std::min(text.size(), static_cast<std::size_t>(std::max(ntext, 0)));
  const std::size_t np = std::min(pattern.size(), static_cast<std::size_t>(std::max(npattern, 0)));
  int status = 0;
  LXWILS(text.substr(0, nt), pattern.substr(0, np), 1, status);
  return status == kLxWildMatch;
}

void ENZERO(int& n) { n = 0; }

}  // namespace liskavor
