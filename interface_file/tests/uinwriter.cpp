/*
 * Builds a direct-access interface file from in-memory set descriptions, and also parses such
 * descriptions from text and makes a byte-swapped copy of a finished file. For each set, the
 * groups are declared first, then their records are written and entered in the pointer tables, and
 * last comes a directory of the group headers. Damage is applied only after all records of a set
 * are in place, because one entry may point at a record of another group. The directory positions
 * are gathered while the sets are written, and the control blocks naming them replace the end
 * block just before the file is closed. Declared groups live in the shared state behind rifcom(),
 * which is cleared after each finished set.
 */
#include "interface_file/tests/uinwriter.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "filestore/alacct.h"
#include "filestore/kaplmsg.h"
#include "filestore/mdxfer.h"
#include "foundation/messag.h"
#include "interface_file/rif.h"
#include "interface_file/rifchain.h"
#include "interface_file/rifrec.h"

namespace liskavor {

namespace {

constexpr std::int64_t kFile = 1;

// Returns false so that callers can write "return fail(...)". The pending file-system error is
// cleared as well, so that a failure already reported here does not turn up in a later
// rifKaplFailed() check.
bool fail(std::string& error, const std::string& why) {
  error = why;
  rifKaplClear();
  return false;
}

// The reference numbers of a record by the kind of its group.
std::array<std::int64_t, 3> referencesOf(const RifGroup& g, const UinRecord& r, std::int64_t sequence) {
  // An explicit filing place wins over the values, and writeRecord and damageEntries both come
  // through here, so they agree on the entry.
  if (r.filedAs) return *r.filedAs;
  // k counts from 1, as the record's values do. A value beyond the end gives 0, which writeRecord
  // then refuses because references start at 1.
  auto v = [&](std::size_t k) { return k <= r.values.size() ? rifNearest(r.values[k - 1]) : 0; };
  // Without references in the values, records are filed in the order written: the first under 1,
  // the second under 2.
  if (g.nref() == 0) return {sequence, 0, 0};
  if (g.irec() == 3 && g.nref() == 1) return {v(3), 0, 0};
  if (g.irec() == 5) return {v(2), v(6), v(4)};
  return {v(2), v(3), v(4)};
}

// The pointer-table entry of the reference numbers REF in group g.
std::int64_t entryOf(const RifGroup& g, const std::array<std::int64_t, 3>& ref) {
  // The last reference varies fastest. With NWALL2 = 3, references (2, 1) give IPTAB + 1 * 3 + 1 =
  // IPTAB + 4. With NWALL2 = 2 and NWALL3 = 4, references (2, 1, 3) give IPTAB + (1 * 2 + 0) * 4 +
  // 3 = IPTAB + 11.
  if (g.nref() == 2) return g.IPTAB + (ref[0] - 1) * g.NWALL2 + ref[1];
  if (g.nref() == 3) return g.IPTAB + ((ref[0] - 1) * g.NWALL2 + (ref[1] - 1)) * g.NWALL3 + ref[2];
  return g.IPTAB + ref[0];
}

// Writes the values first and enters their position in the pointer table afterwards, so a table
// entry is made only for a record that is on file. P returns the position of the first value,
// which writeSet keeps for damageEntries.
bool writeRecord(const std::string& name, RifGroup& g, const UinRecord& rec, std::int64_t sequence,
                 std::int64_t& p, std::string& error) {
  const auto ref = referencesOf(g, rec, sequence);
  const std::int64_t nref = g.nref();
  const std::array<std::int64_t, 3> ext{g.NWALL, g.NWALL2, g.NWALL3};
  // A group without references still uses one table index, its sequence number, so at least the
  // first is checked. The tables are not extended here: a reference above the declared extent is
  // an error.
  for (std::int64_t k = 0; k < std::max<std::int64_t>(nref, 1); ++k)
    if (ref[static_cast<std::size_t>(k)] < 1 || ref[static_cast<std::size_t>(k)] > ext[static_cast<std::size_t>(k)])
      return fail(error, name + ": reference outside the table");
  const auto n = static_cast<std::int64_t>(rec.values.size());
  const bool chained = g.irec() == 5;
  std::int64_t f = kFile;
  p = 0;
  if (g.ntab() == 2) {
    // A chained record gets room for its chain word in front of the values, and p is moved past it
    // to value 1. In the single-precision branch that room is L words, the length of one integer.
    p = IAMD03(f, n + (chained ? 1 : 0)) + (chained ? 1 : 0);
    // The transfer gets its own copy of the position, so p still marks the start of the record for
    // the chain word and the table entry.
    std::int64_t q = p;
    MAWT02(kFile, q, n, rec.values);
  } else {
    const std::int64_t L = rifIntegerLength(kFile);
    p = IAMS03(f, n + (chained ? L : 0)) + (chained ? L : 0);
    std::vector<float> single(rec.values.begin(), rec.values.end());
    std::int64_t q = p;
    MAWS02(kFile, q, n, single);
  }
  if (rifKaplFailed()) return fail(error, name + ": record not written");
  // Zero ends the chain. It must be on file before the record is linked in, since a reader follows
  // this word to the next record.
  if (chained && !rifWriteChainWord(kFile, g.ntab(), p, 0)) return fail(error, name + ": chain word not written");
  const std::int64_t entry = entryOf(g, ref);
  std::array<std::int64_t, 1> current{};
  if (!rifReadIntegers(kFile, entry, current)) return fail(error, name + ": table not readable");
  // An entry in use already points at a record with these references. Chained groups leave it
  // alone and link the new record behind the existing ones, so the table keeps pointing at the
  // first; other groups refuse the duplicate.
  if (current[0] != 0) {
    std::int64_t last = 0;
    if (!chained || !rifAppendToChain(kFile, g.ntab(), current[0], p, last))
      return fail(error, name + ": two records with the same reference numbers");
  } else {
    const std::array<std::int64_t, 1> v{p};
    if (!rifWriteIntegers(kFile, entry, v)) return fail(error, name + ": table not written");
  }
  // The highest references used are kept here for the header, which writeSet brings up to date
  // with PHED73 after the last record.
  g.NWTAB = std::max(g.NWTAB, ref[0]);
  if (nref >= 2) g.NWTAB2 = std::max(g.NWTAB2, ref[1]);
  if (nref == 3) g.NWTAB3 = std::max(g.NWTAB3, ref[2]);
  return true;
}

// Writes the damaged entries of the set's records, once every record is
// written (POSITIONS: those of each group's records).
bool damageEntries(const UinSet& set, const std::vector<std::vector<std::int64_t>>& positions, std::string& error) {
  for (std::size_t gi = 0; gi < set.groups.size(); ++gi) {
    const UinGroup& group = set.groups[gi];
    int IND = 0, NREF = 0, IREC = 0, status = 0;
    FDGO73(group.name, IND, NREF, IREC, status);
    const RifGroup& g = rifGroupAt(IND);
    for (std::size_t k = 0; k < group.records.size(); ++k) {
      const UinRecord& rec = group.records[k];
      // Undamaged records keep the entry writeRecord made.
      if (rec.shift == 0 && !rec.entry && !rec.sameAs) continue;
      // If several kinds of damage are given, the later one here wins: sameAs over entry, and
      // entry over shift. A record at 500 with shift 3 gets 503, but with entry -1 as well it gets
      // -1.
      std::int64_t value = positions[gi][k] + rec.shift;
      if (rec.entry) value = *rec.entry;
      if (rec.sameAs) {
        const auto other = std::find_if(set.groups.begin(), set.groups.end(),
                                        [&](const UinGroup& o) { return o.name == rec.sameAs->first; });
        const auto oi = static_cast<std::size_t>(other - set.groups.begin());
        // The name is looked up among the groups of this set only, and the index counts from 0, so
        // an index equal to the number of records is already refused.
        if (other == set.groups.end() || rec.sameAs->second >= positions[oi].size())
          return fail(error, group.name + ": no record " + rec.sameAs->first + " " + std::to_string(rec.sameAs->second));
        value = positions[oi][rec.sameAs->second];
      }
      const std::array<std::int64_t, 1> v{value};
      // The sequence number must be k + 1, as writeSet counted it, or a group without references
      // would have another record's entry overwritten.
      if (!rifWriteIntegers(kFile, entryOf(g, referencesOf(g, rec, static_cast<std::int64_t>(k) + 1)), v))
        return fail(error, group.name + ": damaged entry not written");
    }
  }
  return true;
}

bool writeSet(const UinSet& set, std::int64_t& directory, std::string& error) {
  std::vector<std::int64_t> headers;
  std::vector<std::vector<std::int64_t>> positions;
  for (const UinGroup& group : set.groups) {
    int status = 0;
    PTAB73(group.name, group.extents, group.code, status);
    if (status != 0) return fail(error, group.name + ": declaration refused, status " + std::to_string(status));
    int IND = 0, NREF = 0, IREC = 0;
    FDGO73(group.name, IND, NREF, IREC, status);
    RifGroup& g = rifGroupAt(IND);
    std::int64_t sequence = 0;
    positions.emplace_back();
    for (const UinRecord& rec : group.records) {
      std::int64_t p = 0;
      if (!writeRecord(group.name, g, rec, ++sequence, p, error)) return false;
      positions.back().push_back(p);
    }
    PHED73(group.name, IND, NREF, status);
    if (status != 0) return fail(error, group.name + ": header not updated");
    headers.push_back(g.IHTAB);
  }
  // This has to come before the groups are cleared below, as the entries are located through the
  // group tables.
  if (!damageEntries(set, positions, error)) return false;
  if (set.blankHeaderEntry) {
    std::int64_t f = kFile;
    // Its header is twelve zero integers, and it goes last in the directory, behind the real
    // groups.
    const std::int64_t p = IAMI03(f, 12);
    std::int64_t q = p;
    MDCI02(kFile, q, 12, 0);
    if (rifKaplFailed()) return fail(error, "blank header not written");
    headers.push_back(p);
  }
  // A set without groups still gets a directory with room for one entry, but its used count stays
  // 0 apart from the bias.
  const auto count = static_cast<int>(std::max<std::size_t>(headers.size(), 1));
  const std::array<int, 3> extents{count, 0, 0};
  int status = 0;
  PTAB73("PTAB", extents, 1, status);
  if (status != 0) return fail(error, "directory refused, status " + std::to_string(status));
  int IND = 0, NREF = 0, IREC = 0;
  FDGO73("PTAB", IND, NREF, IREC, status);
  RifGroup& dir = rifGroupAt(IND);
  // Entries count from 1, as in entryOf, so the first header position goes to IPTAB + 1.
  if (!headers.empty() && !rifWriteIntegers(kFile, dir.IPTAB + 1, headers)) return fail(error, "directory not written");
  // The bias changes only the count stored in the header, not the entries: 3 headers and a bias of
  // 8192 give 8195. It must be set before PHED73 writes the header.
  dir.NWTAB = static_cast<std::int64_t>(headers.size()) + set.directoryBias;
  PHED73("PTAB", IND, NREF, status);
  if (status != 0) return fail(error, "directory header not updated");
  directory = dir.IHTAB;
  // The next set may use the same names: these groups are done with.
  RifCom& r = rifcom();
  for (int g = r.groupCount; g >= 1; --g) rifClearGroup(g);
  r.groupCount = 0;
  return true;
}

// A control block is its packed name followed by its values. In the blocks made here the first
// value is the count of values after the name, itself included: 4 for "RESULTS" and 5 for "IEND".
std::vector<std::int32_t> block(std::string_view name, std::vector<std::int32_t> values) {
  const auto packed = rifPackName(name);
  std::vector<std::int32_t> all(packed.begin(), packed.end());
  all.insert(all.end(), values.begin(), values.end());
  return all;
}

// Puts one "RESULTS" block per set where the chain's "IEND" block is, and
// the "IEND" block after them.
bool writeBlocks(const std::vector<std::pair<int, std::int64_t>>& sets, std::string& error) {
  RifChainWalk walk(kFile);
  RifBlock b;
  // The bound ends the walk even if the chain never reaches an end block; the check after the loop
  // then reports it.
  for (int i = 0; i < kRifMaxBlocks; ++i) {
    if (!walk.read(b)) return fail(error, "control information not readable");
    if (b.name == "IEND") break;
    walk.next(b);
  }
  if (b.name != "IEND") return fail(error, "no end of the control information");
  std::vector<std::int32_t> values;
  for (const auto& [number, pointer] : sets) {
    // The 64-bit directory position is stored as two 32-bit words, the low one first: 4294967298
    // (2^32 + 2) becomes 2 and 1.
    const auto lo = static_cast<std::int32_t>(static_cast<std::uint32_t>(pointer));
    const auto hi = static_cast<std::int32_t>(static_cast<std::uint64_t>(pointer) >> 32);
    const auto v = block("RESULTS", {4, number, lo, hi});
    values.insert(values.end(), v.begin(), v.end());
  }
  const auto end = block("IEND", {5, 0, 0, 0, 0});
  values.insert(values.end(), end.begin(), end.end());
  // Writing starts on top of the old "IEND" block, so the new blocks continue the chain where it
  // used to end.
  std::int64_t p = b.position;
  mdWriteValues(kFile, p, static_cast<std::int64_t>(values.size()), values);
  if (rifKaplFailed()) return fail(error, "results blocks not written");
  return true;
}

}  // namespace

// Stops at the first set that fails, and then writes no results blocks.
bool writeUinFile(const std::string& path, const std::vector<UinSet>& sets, std::string& error) {
  std::array<char, 16> status{};
  status.fill(' ');
  // The same blank-padded buffer carries the request in and the outcome back, so it is read again
  // after OPEN73.
  ftAssign(status, "NEW");
  OPEN73(static_cast<int>(kFile), "", path, "", status);
  if (ftTrimmed(std::string_view(status.data(), status.size())) == "ERROR") return fail(error, "cannot create " + path);
  std::vector<std::pair<int, std::int64_t>> done;
  bool ok = true;
  for (const UinSet& set : sets) {
    std::int64_t directory = 0;
    if (!writeSet(set, directory, error)) {
      ok = false;
      break;
    }
    done.emplace_back(set.number, directory);
  }
  if (ok) ok = writeBlocks(done, error);
  int ierr = 0;
  // The file is closed after a failure too, so that MD-file 1 is free for the next call. A close
  // error is reported only if all else went well, which keeps the first reason in ERROR.
  CLOS73(1, ierr);
  if (ok && ierr != 0) return fail(error, "close failed, status " + std::to_string(ierr));
  return ok;
}

// Appends to SETS without clearing it, and on a bad line leaves there what was read before. GROUP
// belongs to the last SET, and RECORD to the last GROUP.
bool readUinLayout(const std::string& text, std::vector<UinSet>& sets, std::string& error) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    const auto hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string word;
    if (!(words >> word)) continue;
    // Gives the line number, counted from 1, and the line without its comment.
    auto bad = [&]() {
      error = "line " + std::to_string(number) + ": " + line;
      return false;
    };
    if (word == "SET") {
      UinSet s;
      if (!(words >> s.number)) return bad();
      sets.push_back(s);
      continue;
    }
    if (sets.empty()) return bad();
    UinSet& set = sets.back();
    if (word == "GROUP") {
      UinGroup g;
      if (!(words >> g.name >> g.code >> g.extents[0] >> g.extents[1] >> g.extents[2])) return bad();
      set.groups.push_back(g);
    } else if (word == "RECORD") {
      if (set.groups.empty()) return bad();
      UinRecord r;
      // strtod, unlike a stream, reads nan and inf: records of damaged
      // values are fixtures too.
      for (std::string token; words >> token;) {
        char* end = nullptr;
        r.values.push_back(std::strtod(token.c_str(), &end));
        // The whole token must be a number: "1.5x" stops at the x and makes the line bad.
        if (end != token.c_str() + token.size()) return bad();
      }
      if (r.values.empty()) return bad();
      set.groups.back().records.push_back(r);
    } else if (word == "FILEDAS" || word == "SHIFT" || word == "ENTRY" || word == "SAMEAS") {
      // Damage words change the record read last, so they must follow a RECORD line of the current
      // group.
      if (set.groups.empty() || set.groups.back().records.empty()) return bad();
      UinRecord& r = set.groups.back().records.back();
      std::int64_t v = 0;
      if (word == "FILEDAS") {
        std::array<std::int64_t, 3> refs{};
        if (!(words >> refs[0] >> refs[1] >> refs[2])) return bad();
        r.filedAs = refs;
      } else if (word == "SAMEAS") {
        std::string name;
        std::size_t k = 0;
        if (!(words >> name >> k)) return bad();
        r.sameAs = std::make_pair(name, k);
      } else if (!(words >> v)) {
        return bad();
      } else if (word == "SHIFT") {
        r.shift = v;
      } else {
        r.entry = v;
      }
    } else if (word == "BLANKHEADER") {
      set.blankHeaderEntry = true;
    } else if (word == "BIAS") {
      if (!(words >> set.directoryBias)) return bad();
    } else {
      return bad();
    }
  }
  return true;
}

// Messages are switched off only around the start-up. If the toolkit is already running, UIFTOL
// may return without touching ierr, which then still holds 0 and counts as success.
bool startToolkitForTool() {
  int nstars = 5;
  int mstaru = 2;
  MESSAG(6, nstars, mstaru);
  MSGLVL("OFF", 0);
  int ncda = 10;
  const std::array<int, 2> cdUnits{10, 11};
  const std::array<int, 1> mdUnits{12};
  int ierr = 0;
  UIFTOL(6, -1, ncda, cdUnits, 1, mdUnits, ierr);
  MSGLVL("ON", 0);
  return ierr == 0;
}

bool writeOtherByteOrderCopy(const std::string& from, const std::string& to, std::string& error) {
  std::ifstream in(from, std::ios::binary);
  std::string bytes(std::istreambuf_iterator<char>(in), {});
  // A file that could not be opened leaves the stream failed without reaching its end, which is
  // what this tells apart.
  if (!in.good() && !in.eof()) return fail(error, "cannot read " + from);
  // Only whole groups of four are looked at, so up to three bytes at the end are copied as they
  // are. The bytes 1 0 0 0 become 0 0 0 1, while "IEND" stays.
  for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4) {
    const bool text = std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(i),
                                  bytes.begin() + static_cast<std::ptrdiff_t>(i + 4),
                                  [](char c) { return c >= 32 && c < 127; });
    if (!text) std::reverse(bytes.begin() + static_cast<std::ptrdiff_t>(i), bytes.begin() + static_cast<std::ptrdiff_t>(i + 4));
  }
  std::ofstream out(to, std::ios::binary | std::ios::trunc);
  out << bytes;
  // Closing flushes the buffer, so a write error that shows only then is still seen by the test
  // below.
  out.close();
  if (!out) return fail(error, "cannot write " + to);
  return true;
}

}  // namespace liskavor
