// UTXLIB: site idents, host facts, dates and times.
//
// The host facts come from POSIX: the computer name from gethostname, the
// processor from uname's machine field, the operating-system text from
// uname's system name and release, the user from the password entry of the
// effective user, the host number from the hardware address of the first
// network interface that is not the loopback.
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "foundation/utxlib.h"

namespace liskavor {

namespace {

constexpr std::size_t kIdentWidth = 70;
constexpr std::string_view kMonths = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";

// Field number k (from 1) of an ident line, empty when absent.
std::string_view identField(std::string_view line, int k) {
  std::size_t col = 0;
  for (int i = 0; i < k; ++i) {
    col = line.find(' ', col);
    if (col == std::string_view::npos) return {};
    col = line.find_first_not_of(' ', col);
    if (col == std::string_view::npos) return {};
  }
  const std::size_t end = line.find(' ', col);
  return line.substr(col, end == std::string_view::npos ? std::string_view::npos : end - col);
}

// Fills slots from NFOUND on with fields 1, 2, ... of LINE, then NFOUND :=
// the number of the last slot that is not blank.
void identFillSlots(std::string_view line, std::span<const FText> slots, int nmax, int& nfound) {
  for (int j = nfound + 1; j <= nmax; ++j) ftAssign(slots[j - 1], identField(line, j - nfound));
  nfound = 0;
  for (int j = nmax; j >= 1; --j) {
    if (!ftTrimmed(std::string_view(slots[j - 1].data(), slots[j - 1].size())).empty()) {
      nfound = j;
      break;
    }
  }
}

std::string_view fieldView(FText f) { return std::string_view(f.data(), f.size()); }

struct LocalNow {
  int year, month, day, hour, minute, second;
};

LocalNow localNow() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

// Copies TEXT into the first COUNT places of CHARS; COUNT := characters
// delivered.
void deliver(std::string_view text, FText chars, int& count) {
  std::size_t room = count < 0 ? 0 : static_cast<std::size_t>(count);
  room = std::min(room, chars.size());
  const std::size_t n = std::min(room, text.size());
  std::copy_n(text.data(), n, chars.data());
  count = static_cast<int>(n);
}

// Gathers a text fact once through its platform routine.
template <std::size_t N>
void gatherText(std::optional<FixedText<N>>& saved, void (*platform)(FText, int&), FText out) {
  if (!saved) {
    FixedText<N> value;
    int count = static_cast<int>(N);
    platform(value.span(), count);
    // A refused fact is a blank; the platform routine delivered COUNT
    // characters, the rest stays blank.
    saved = value;
  }
  ftAssign(out, saved->view());
}

}  // namespace

void uxSetIdentLines(std::span<const std::string_view> lines) {
  auto& tab = utxcom().identTab;
  tab.clear();
  for (std::string_view line : lines) tab.emplace_back(line);
}

void UXIDNT(std::string_view option, std::string_view key, std::span<const FText> values, int nmax,
            int& nfound) {
  nmax = std::clamp(nmax, 0, static_cast<int>(values.size()));
  for (int j = 0; j < nmax; ++j) ftBlank(values[j]);
  nfound = 0;

  const int keyLen = std::min(UXLENT(key), 50);
  const bool getTail = ftEqual(option, "GET-TAIL");
  const bool idents = ftEqual(option, "IDENTS");
  FixedText<50> search(key.substr(0, static_cast<std::size_t>(keyLen)));
  if (getTail && keyLen < 50) search[keyLen] = ':';
  const std::size_t width = static_cast<std::size_t>(idents ? keyLen : keyLen + 1);
  // The key padded with blanks, as far as the comparison reaches.
  std::string pattern(search.view());
  pattern.resize(std::max(pattern.size(), width), ' ');
  pattern.resize(width);

  const auto& tab = utxcom().identTab;
  for (std::size_t i = 0; i < tab.size(); ++i) {
    const std::string_view line = tab[i].view();
    if (line.substr(0, width) != pattern) continue;

    if (getTail) {
      if (nmax < 1) break;
      const std::size_t p = line.find(':');  // 0-based: column p + 1
      if (p != std::string_view::npos && p + 1 < kIdentWidth) {
        const std::size_t start = p + 1;
        std::string_view value;
        if (line[start] == ' ') {
          value = line.substr(start);
        } else {
          const std::size_t blank = line.find(' ', start);
          if (blank != std::string_view::npos) value = line.substr(start, blank - start);
        }
        ftAssign(values[0], value);
        nfound = 1;
      }
      break;
    }

    if (idents) {
      if (nfound < nmax) {
        const std::size_t blank = line.find(' ');
        ftAssign(values[nfound], blank == std::string_view::npos ? line : line.substr(0, blank + 1));
        ++nfound;
      }
      continue;
    }

    identFillSlots(line, values, nmax, nfound);
    for (std::size_t k = i + 1; k < tab.size() && tab[k][0] == ' '; ++k)
      identFillSlots(tab[k].view(), values, nmax, nfound);
    break;
  }

  for (int j = 0; j < nmax; ++j)
    if (ftTrimmed(fieldView(values[j])).empty()) ftAssign(values[j], ",");
}

bool UXLCAS() {
  FixedText<15> slot;
  const FText slots[1] = {slot.span()};
  int nfound = 0;
  UXIDNT("GET", "LETTER-CASE", slots, 1, nfound);
  return slot == "UPPER";
}

void UXINST(FText inst, FText proc, FText ostext, int& hostno, bool& upper) {
  UtxCommon& c = utxcom();
  if (!c.instGathered) {
    const FText slots[1] = {c.instText.span()};
    int nfound = 0;
    UXIDNT("GET", "INSTALLATION", slots, 1, nfound);
    const std::size_t len = c.instText.trimmed().size();
    if (len + 2 <= 50) {
      FixedText<80> computer;
      UXCOMP(computer.span());
      ftAssign(c.instText.span().subspan(len + 1), computer.view());
    }
    UXSYSI(c.instProc.span());
    UXHOST(c.instHost);
    UXOSVR(c.instOs.span());
    c.instUpper = UXLCAS();
    c.instGathered = true;
  }
  ftAssign(inst, c.instText.view());
  ftAssign(proc, c.instProc.view());
  ftAssign(ostext, c.instOs.view());
  hostno = c.instHost;
  upper = c.instUpper;
}

void UXCCMP(FText chars, int& count) {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) name[0] = '\0';
  deliver(name, chars, count);
}

void UXCSYS(FText chars, int& count) {
  utsname u{};
  deliver(uname(&u) == 0 ? std::string_view(u.machine) : std::string_view(), chars, count);
}

void UXCOSV(FText chars, int& count) {
  utsname u{};
  std::string text;
  if (uname(&u) == 0) text = std::string(u.sysname) + " " + u.release;
  deliver(text, chars, count);
}

void UXCUSR(FText chars, int& count) {
  passwd pw{};
  passwd* found = nullptr;
  char buffer[4096];
  std::string_view name;
  if (getpwuid_r(geteuid(), &pw, buffer, sizeof buffer, &found) == 0 && found != nullptr)
    name = found->pw_name;
  deliver(name, chars, count);
}

void UXCOMP(FText text) { gatherText(utxcom().computerName, UXCCMP, text); }
void UXSYSI(FText text) { gatherText(utxcom().processorText, UXCSYS, text); }
void UXOSVR(FText text) { gatherText(utxcom().osText, UXCOSV, text); }
void UXUSER(FText text) { gatherText(utxcom().userName, UXCUSR, text); }

void UXHOST(int& n) {
  UtxCommon& c = utxcom();
  if (c.hostNumber == kNotGathered) {
    int number = 0;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) == 0) {
      for (ifaddrs* a = list; a != nullptr; a = a->ifa_next) {
        if (a->ifa_addr == nullptr || a->ifa_addr->sa_family != AF_PACKET) continue;
        if ((a->ifa_flags & IFF_LOOPBACK) != 0) continue;
        const auto* ll = reinterpret_cast<const sockaddr_ll*>(a->ifa_addr);
        if (ll->sll_halen < 6) continue;
        const unsigned char* b = ll->sll_addr;
        number = ((b[3] & 127) << 24) + (b[2] << 16) + (b[5] << 8) + b[4];
        if (number > 0) break;
      }
      freeifaddrs(list);
    }
    if (number <= 0) {
      const LocalNow now = localNow();
      number = now.year * 10000 + now.month * 100 + now.day;
    }
    c.hostNumber = number;
  }
  n = c.hostNumber;
}

void UXDTIM(FText text) {
  const LocalNow now = localNow();
  char buf[40];  // room for any int, so the compiler can see nothing is cut
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", now.year % 10000, now.month, now.day);
  ftAssign(text, buf);
}

void UXTIME(FText text) {
  const LocalNow now = localNow();
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", now.hour, now.minute, now.second);
  ftAssign(text, buf);
}

void UXDATE(FText text) {
  ftBlank(text);
  FixedText<8> digits;
  UXDTIM(digits.span());
  UXDFMT(digits.view(), text);
}

void UXDFMT(std::string_view source, FText target) {
  const std::string_view trimmed = ftTrimmed(source);
  std::size_t n = trimmed.size();
  if (trimmed.size() > 1) {
    const std::size_t blank = trimmed.find(' ', 1);
    if (blank != std::string_view::npos) n = blank;
  }
  auto put = [&](std::string_view text) { std::copy(text.begin(), text.end(), target.begin()); };
  auto dayOf = [](std::string_view dd) {
    std::string day(dd);
    if (day[0] == ' ') day[0] = '0';
    return day;
  };
  // Month number from its two digits; 0 when it names no month.
  auto monthNumber = [](std::string_view mm) {
    if (mm[0] < '0' || mm[0] > '9' || mm[1] < '0' || mm[1] > '9') return 0;
    const int m = (mm[0] - '0') * 10 + (mm[1] - '0');
    return m >= 1 && m <= 12 ? m : 0;
  };
  // Two digits of the month whose letters are found in the table ("00"
  // when they are not).
  auto monthDigits = [](std::string_view mon) {
    const std::size_t pos = kMonths.find(mon);
    const int m = pos == std::string_view::npos ? 0 : static_cast<int>(pos + 3) / 3;
    return std::string{static_cast<char>('0' + m / 10), static_cast<char>('0' + m % 10)};
  };

  switch (n) {
    case 6: {  // YYMMDD -> DD-MON-YY
      const int m = monthNumber(source.substr(2, 2));
      if (target.size() < 9 || m == 0) return;
      put(std::string(source.substr(4, 2)) + "-" + std::string(kMonths.substr(3 * (m - 1), 3)) +
          "-" + std::string(source.substr(0, 2)));
      return;
    }
    case 8: {  // YYYYMMDD -> DD-MON-YYYY
      const int m = monthNumber(source.substr(4, 2));
      if (target.size() < 11 || m == 0) return;
      put(std::string(source.substr(6, 2)) + "-" + std::string(kMonths.substr(3 * (m - 1), 3)) +
          "-" + std::string(source.substr(0, 4)));
      return;
    }
    case 9:  // DD-MON-YY -> YYMMDD
      if (target.size() < 6) return;
      put(std::string(source.substr(7, 2)) + monthDigits(source.substr(3, 3)) +
          dayOf(source.substr(0, 2)));
      return;
    case 11:  // DD-MON-YYYY -> YYYYMMDD
      if (target.size() < 8) return;
      put(std::string(source.substr(7, 4)) + monthDigits(source.substr(3, 3)) +
          dayOf(source.substr(0, 2)));
      return;
    default:
      return;
  }
}

}  // namespace liskavor
