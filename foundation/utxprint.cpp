// UTXLIB: the default printer and numbered job files.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "foundation/utxlib.h"

namespace liskavor {

namespace {

// The profile value holds at most 120 characters.
constexpr std::size_t kPrinterEntryMax = 120;
constexpr int kMaxNumberedFiles = 999;

// The token of ENTRY from FROM up to the first of STOPS; FROM moves past
// the stop (or to the end).
std::string_view token(std::string_view entry, std::size_t& from, std::string_view stops) {
  if (from >= entry.size()) {
    from = entry.size();
    return {};
  }
  const std::size_t end = entry.find_first_of(stops, from);
  const std::string_view t = entry.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from);
  from = end == std::string_view::npos ? entry.size() : end + 1;
  return t;
}

}  // namespace

std::optional<UxPrinterEntry> uxDefaultPrinter() {
  const std::string value = UxIniGet("windows", "device", "printer.ini").value_or(",,,");
  const std::string_view entry = std::string_view(value).substr(0, kPrinterEntryMax);
  std::size_t at = 0;
  UxPrinterEntry e;
  e.device = std::string(ftStripped(token(entry, at, ",")));
  // The driver and the port end at a comma or a blank; blanks before them
  // are not part of them.
  while (at < entry.size() && entry[at] == ' ') ++at;
  e.driver = std::string(token(entry, at, ", "));
  while (at < entry.size() && entry[at] == ' ') ++at;
  e.port = std::string(token(entry, at, ", "));
  if (e.device.empty() || e.driver.empty() || e.port.empty()) return std::nullopt;
  return e;
}

std::optional<std::string> uxPrintFolder(std::string_view device) {
  constexpr std::string_view kPrefix = "file:";
  if (device.size() < kPrefix.size() || !ftEqualNoCase(device.substr(0, kPrefix.size()), kPrefix))
    return std::nullopt;
  return std::string(device.substr(kPrefix.size()));
}

int uxCreateNumbered(std::string_view dir, std::string_view stem, std::string_view ext,
                     std::string& path) {
  for (int n = 1; n <= kMaxNumberedFiles; ++n) {
    char number[8];
    std::snprintf(number, sizeof number, "%03d", n);
    path = std::string(dir) + "/" + std::string(stem) + "-" + number + "." + std::string(ext);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd >= 0) return fd;
    if (errno != EEXIST) return -1;
  }
  return -1;
}

}  // namespace liskavor
