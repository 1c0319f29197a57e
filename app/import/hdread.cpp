#include "app/import/hdread.h"

#include <algorithm>
#include <array>
#include <vector>

#include "app/import/hdrecords.h"
#include "interface_file/rif.h"

namespace liskavor {

namespace {
constexpr int kLineLength = 72;
constexpr int kNameLength = 80;
}  // namespace

float HdRecord::word(int k) const { return hdWord(words, nw, k); }

int HdRecord::integer(int k) const { return hdInt(word(k)); }

HdRecord hdRead(std::string_view type, std::span<const int> refs) {
  HdRecord r;
  // The toolkit wants room for the longest record, but the records read
  // here are mostly a few words long: they are read into one buffer kept
  // for the whole run and copied out at their own length. Words beyond NW
  // read as 0 whatever the buffer holds.
  static std::vector<float> buffer(static_cast<std::size_t>(kHdRecordWords));
  GRES73(type, r.nw, refs, static_cast<int>(refs.size()), buffer, kHdRecordWords, r.status);
  // A record cut to the buffer is still the record asked for.
  r.found = (r.status == 0 || r.status == kRifTruncated) && r.nw > 0;
  if (!r.found) r.nw = 0;
  r.nw = std::clamp(r.nw, 0, kHdRecordWords);
  r.words.assign(buffer.begin(), buffer.begin() + r.nw);
  return r;
}

int hdCount(std::string_view type, int* highest) {
  int nrec = 0;
  std::array<int, 3> imax{};
  int nref = 0;
  int ierr = 0;
  GNRC73(type, nrec, imax, nref, ierr);
  if (ierr != 0 || nrec < 0) nrec = 0;
  if (highest != nullptr) *highest = nrec > 0 ? std::max(imax[0], 0) : 0;
  return nrec;
}

bool hdForEachRecord(std::string_view type, const HdVisit& visit, bool unreadable) {
  // The pointer table is read in blocks: a sparse table of many entries
  // is looked through once, not stepped through entry by entry.
  std::vector<std::array<int, 3>> filed;
  int ierr = 0;
  rifFiledReferenceSets(type, filed, ierr);
  if (ierr != 0) return true;
  int ind = 0, nref = 0, irec = 0;
  FDGI73(type, ind, nref, irec, ierr);
  const int n = std::clamp(nref, 0, 3);
  std::vector<float> record(static_cast<std::size_t>(kHdRecordWords));
  for (const std::array<int, 3>& ref : filed) {
    int nw = 0;
    GRES73(type, nw, std::span<const int>(ref.data(), static_cast<std::size_t>(std::max(n, 1))), n, record,
           kHdRecordWords, ierr);
    const bool read = ierr == 0 || ierr == kRifTruncated;
    if (!read && !unreadable) continue;  // left to the transfer, which passes it over
    nw = read ? std::clamp(nw, 0, kHdRecordWords) : 0;
    const std::vector<std::int64_t> refs(ref.begin(), ref.begin() + std::max(n, 1));
    if (!visit(std::span<const float>(record.data(), static_cast<std::size_t>(nw)), nw, refs, ierr)) return false;
  }
  return true;
}

bool hdReferenceValue(int ref, int code, float& value) {
  const HdRecord rec = hdRead(kHdResultReference, std::array<int, 1>{ref});
  return rec.found && hdEntryValue(rec.words, rec.nw, code, value);
}

bool hdEntryValue(std::span<const float> record, int nw, int code, float& value) {
  const int m = hdInt(hdWord(record, nw, HdResultReference::kEntries));
  for (int e = 0; e < m; ++e) {
    const int w = HdResultReference::kFirstEntry + HdResultReference::kFirstOrderEntryWords * e;
    if (w + 2 > nw) break;
    if (hdInt(hdWord(record, nw, w)) == code) {
      value = hdWord(record, nw, w + 2);
      return true;
    }
  }
  return false;
}

bool hdText(std::string_view type, int ref, std::string& name, std::string& line) {
  std::array<int, 1> refs{ref};
  std::array<char, kNameLength> tname{};
  tname.fill(' ');
  std::array<char, kLineLength> first{};
  first.fill(' ');
  const std::array<FText, 1> lines{FText(first.data(), first.size())};
  int nname = 0;
  int nlines = 0;
  int ierr = 0;
  GTXT73(type, refs, 1, tname, nname, 1, lines, nlines, ierr);
  if (ierr != 0) return false;
  name = std::string(ftTrimmed(std::string_view(tname.data(), tname.size())));
  line = nlines > 0 ? std::string(ftTrimmed(std::string_view(first.data(), first.size()))) : std::string();
  return true;
}

std::vector<std::string> hdLines(std::string_view type, int ref, int maxl) {
  std::array<int, 1> refs{ref};
  std::array<char, kNameLength> tname{};
  tname.fill(' ');
  std::vector<std::string> store(static_cast<std::size_t>(maxl), std::string(kLineLength, ' '));
  std::vector<FText> lines;
  for (std::string& s : store) lines.emplace_back(s.data(), s.size());
  int nname = 0;
  int nlines = 0;
  int ierr = 0;
  GTXT73(type, refs, 1, tname, nname, maxl, lines, nlines, ierr);
  if (ierr != 0) return {};
  store.resize(static_cast<std::size_t>(std::clamp(nlines, 0, maxl)));
  return store;
}

}  // namespace liskavor
