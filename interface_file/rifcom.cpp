/*
 * Holds the toolkit's shared state and the basic operations on it: finding groups and file slots,
 * packing names and table headers, reading and writing integers, and bounding table sizes. One
 * global state is reached through rifcom(), and its input and output slots decide which file the
 * lookups mean. Transfers report through the data handling system's flag, which the helpers here
 * turn into true or false. For a new table, the room is worked out first, the extents are tested
 * against it, and a refusal waits in the state until it is taken.
 */
#include "interface_file/rifcom.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "filestore/alacct.h"
#include "filestore/cdstore.h"
#include "filestore/kaplctrl.h"
#include "filestore/kaplmsg.h"
#include "filestore/mdfile.h"
#include "filestore/mdxfer.h"
#include "platform/recio.h"

namespace liskavor {

namespace {

RifCom gRif;  // the toolkit's one state, reached through rifcom()

// Slot k of the predefined types at index k - 1. Blank slots have code 0;
// a blank name therefore finds slot 44 with code 0.
constexpr std::array<RifType, kRifTypeSlots> kTypes{{
    {"CPDATA", 0}, {"GGELDES", 0}, {"CADATA", 0}, {"ASTR", 0}, {"RSUMMASS", 0},  // 1-5
    {"AMATRIX", 1}, {"HIERARCH", 1}, {"HSUPTRAN", 1}, {"HSUPSTAT", 1}, {"AMDFREQ", 1},  // 6-10
    {"SCONCEPT", 1}, {"SCONMESH", 1}, {"SCONPLIS", 1}, {"SPROSELE", 1}, {"SPROSECT", 1},  // 11-15
    {"SPROMATR", 1}, {"SPROSEGM", 1}, {"SPROHYDR", 1}, {"SPROCODE", 1}, {"SPROORIE", 1},  // 16-20
    {"SPROECCE", 1}, {"SPROPILE", 1}, {"SPROSOIL", 1}, {"RSUMLOAD", 1}, {"RSUMREAC", 1},  // 21-25
    {"AMDSTIFF", 3}, {"AMDMASS", 3}, {"AMDDAMP", 3}, {"AMDLOAD", 3}, {"GSETMEMB", 3},  // 26-30
    {"AMDDISP", 3}, {"AMDACCL", 3}, {"AMDVELO", 3}, {"IDENT", 20}, {"GBEAMG", 20},  // 31-35
    {"GIORH", 20}, {"GUSYI", 20}, {"GCHAN", 20}, {"GBOX", 20}, {"GPIPE", 20},  // 36-40
    {"GBARM", 20}, {"GTONP", 20}, {"MISOSEL", 20}, {"", 0}, {"MISOPL", 20},  // 41-45
    {"MISOHL", 20}, {"MISOHNL", 20}, {"MISOEML", 20}, {"MISOAL", 20}, {"MORSMEL", 20},  // 46-50
    {"MORSSEL", 20}, {"MAXSPR", 20}, {"MAXDMP", 20}, {"MGSPRNG", 20}, {"MGDAMP", 20},  // 51-55
    {"GLMASS", 20}, {"", 0}, {"BROT", 20}, {"MORSSOL", 20}, {"ACFD", 20},  // 56-60
    {"GDOBO", 20}, {"GLSEC", 20}, {"GIORHR", 20}, {"GCHANR", 20}, {"GLSECR", 20},  // 61-65
    {"MSHGLSP", 20}, {"MGLMASS", 20}, {"MGLDAMP", 20}, {"MGMASS", 20}, {"MCNT", 20},  // 66-70
    {"GCOORD", 21}, {"GELREF1", 21}, {"GELTH", 21}, {"ADDATA", 21}, {"BNBCD", 21},  // 71-75
    {"BQDP", 21}, {"BNDOF", 21}, {"BNTRCOS", 21}, {"GELMNT2", 21}, {"GELINT", 21},  // 76-80
    {"GCROINT", 21}, {"GECCEN", 21}, {"GUNIVEC", 21}, {"GELSTRP", 21}, {"BELFIX", 21},  // 81-85
    {"MTRSOL", 21}, {"MTRMEL", 21}, {"MTRSEL", 21}, {"", 0}, {"GSLAYER", 21},  // 86-90
    {"GSLPLATE", 21}, {"GSLSTIFF", 21}, {"GSEPSPEC", 21}, {"GECC", 21}, {"GSLSOLID", 21},  // 91-95
    {"BRIGDI", 21}, {"BRIGVE", 21}, {"AME", 22}, {"BSELL", 22}, {"BNWALO", 22},  // 96-100
    {"BEWALO1", 22}, {"GNODE", 31}, {"GELMNT1", 31}, {"BEMASS1", 31}, {"BEDRAG1", 31},  // 101-105
    {"DATE", 40}, {"TEXT", 40}, {"TDNODE", 41}, {"TDELEM", 41}, {"", 0},  // 106-110
    {"TDRESREF", 41}, {"TDSERIES", 41}, {"TDSUPNAM", 41}, {"TDSETNAM", 41}, {"TDLOAD", 41},  // 111-115
    {"", 0}, {"", 0}, {"", 0}, {"", 0}, {"", 0},  // 116-120
    {"TDSECT", 41}, {"TDMATER", 41}, {"TSLAYER", 41}, {"TDSCONC", 41}, {"", 0},  // 121-125
    {"", 0}, {"", 0}, {"", 0}, {"", 0}, {"", 0},  // 126-130
    {"BLDEP", 51}, {"BNMASS", 51}, {"BGRAV", 51}, {"BRIGAC", 51}, {"BNIEQ", 51},  // 131-135
    {"BNDISPL", 52}, {"BNLOAD", 52}, {"BEUSLO", 52}, {"BEUVLO", 52}, {"BELLO2", 52},  // 136-140
    {"BELOAD1", 52}, {"BEISTE", 52}, {"BNTEMP", 52}, {"BNINCO", 52}, {"", 0},  // 141-145
    {"", 0}, {"", 0}, {"", 0}, {"", 0}, {"", 0},  // 146-150
    {"BNACCLO", 52}, {"BELLAX", 52}, {"BNLOAX", 52}, {"", 0}, {"", 0},  // 151-155
    {"", 0}, {"", 0}, {"", 0}, {"", 0}, {"", 0},  // 156-160
    {"WDRESREF", 1}, {"", 0}, {"", 0}, {"", 0}, {"", 0},  // 161-165
    {"", 0}, {"", 0}, {"", 0}, {"", 0}, {"", 0},  // 166-170
    {"", 0}, {"W1PANEL", 2}, {"W1MOTION", 2}, {"W1VELOCI", 2}, {"W1ACCELE", 2},  // 171-175
    {"", 0}, {"", 0}, {"", 0}, {"", 0}, {"", 0},  // 176-180
    {"RVFATDAM", 2}, {"TDFATDAM", 41}, {"", 0}, {"", 0}, {"", 0},  // 181-185
    {"", 0}, {"", 0}, {"", 0}, {"", 0}, {"", 0},  // 186-190
    {"", 0}, {"", 0}, {"", 0}, {"", 0}, {"", 0},  // 191-195
    {"", 0}, {"", 0}, {"", 0}, {"", 0}, {"", 0},  // 196-200
}};

// Largest value of a packed compatible header field.
constexpr std::int64_t kPackedLimit = std::int64_t{1} << 31;

// Integers read after a header's name: LH and at most 8 more.
constexpr std::int64_t kMaxHeaderIntegers = 9;

// Slots are indexed by their own number, whereas groups sit at their number less one. An empty
// kind means that no file is in the slot.
std::string_view slotKind(int slot) {
  if (slot < 1 || slot > kRifFileSlots) return {};
  const RifFileSlot& s = rifcom().slots[static_cast<std::size_t>(slot)];
  return s.free() ? std::string_view{} : s.kind.trimmed();
}

// Only a direct-access file gives its number. A sequential one gives -1 like an empty slot, though
// its kind can still be asked for.
std::int64_t slotFile(int slot) {
  if (slot < 1 || slot > kRifFileSlots) return -1;
  const RifFileSlot& s = rifcom().slots[static_cast<std::size_t>(slot)];
  if (s.free() || s.kind.trimmed() != kKindKaplin) return -1;
  return s.number;
}

}  // namespace

RifCom& rifcom() { return gRif; }

// The fresh state is assigned into the same object, so references from rifcom() stay valid but now
// see the starting values.
void rifReset() { gRif = RifCom{}; }

// Slot 34 is read at index 33, IDENT. A number outside the table gives the first or last slot
// instead of failing.
const RifType& rifType(int slot) { return kTypes[static_cast<std::size_t>(std::clamp(slot, 1, kRifTypeSlots) - 1)]; }

// Clamping only keeps the access inside the array. It does not report a position that belongs to
// no group, so callers must test for that first.
RifGroup& rifGroupAt(std::int64_t IND) {
  const int g = std::clamp(rifGroupOf(IND), 1, kRifMaxGroups);
  return rifcom().groups[static_cast<std::size_t>(g - 1)];
}

// Names and groups are parallel arrays under the same index and have to be changed together.
std::string_view rifGroupName(std::int64_t IND) {
  const int g = std::clamp(rifGroupOf(IND), 1, kRifMaxGroups);
  return rifcom().names[static_cast<std::size_t>(g - 1)].view();
}

std::int64_t rifInputFile() { return slotFile(rifcom().inputSlot); }
std::int64_t rifOutputFile() { return slotFile(rifcom().outputSlot); }
std::string_view rifInputKind() { return slotKind(rifcom().inputSlot); }
std::string_view rifOutputKind() { return slotKind(rifcom().outputSlot); }

// Setting limits starts the account anew: a waiting refusal is dropped, and so is the count of
// entries that replaced tables have left behind.
void rifLimitTables(const RifTableLimits& limits) {
  RifCom& r = rifcom();
  r.tableLimits = limits;
  r.tableRefusal.reset();
  r.replacedTableEntries = 0;
}

// Multiplies the extents but stops at cap + 1, which stands for any larger size. Extents of 100
// and 50 with a cap of 4000 give 4001. An extent of 0 or less counts as 1, and cap must be 0 or
// more. Stopping early and clamping each factor keep the product from overflowing for caps up to
// about 3E+09.
std::int64_t rifTableEntries(std::int64_t nref, std::span<const std::int64_t, 3> extents, std::int64_t cap) {
  const std::size_t n = static_cast<std::size_t>(std::clamp<std::int64_t>(nref, 1, 3));
  std::int64_t entries = 1;
  for (std::size_t k = 0; k < n && entries <= cap; ++k) entries *= std::clamp<std::int64_t>(extents[k], 1, cap + 1);
  return std::min(entries, cap + 1);
}

// The entries that a table of group g may still take on the output file: the limit less what the
// other tables there use. A null g stands for a table without a group so far. With no limit set,
// only the general maximum applies.
std::int64_t rifTableRoom(const RifGroup* g) {
  const RifCom& r = rifcom();
  const std::int64_t limit = r.tableLimits.entries;
  if (limit <= 0) return kRifMaxTableExtent;
  const std::int64_t file = rifOutputFile();
  std::int64_t others = r.replacedTableEntries;
  // A table on the file grows by being replaced: its space stays in the
  // file beside its successor's.
  if (g != nullptr && !g->temporary() && g->IHTAB > 0 && g->IFTAB == file)
    others += rifTableEntries(g->nref(), std::array<std::int64_t, 3>{g->NWALL, g->NWALL2, g->NWALL3}, limit);
  // The sum may stop once it passes the limit, since the result is then 0 whatever follows.
  for (int k = 0; k < r.groupCount && others <= limit; ++k) {
    const RifGroup& o = r.groups[static_cast<std::size_t>(k)];
    if (&o == g || o.IFTAB != file || r.names[static_cast<std::size_t>(k)].trimmed().empty()) continue;
    if (!o.temporary()) {
      others += rifTableEntries(o.nref(), std::array<std::int64_t, 3>{o.NWALL, o.NWALL2, o.NWALL3}, limit);
      continue;
    }
    // A temporary table: indexed by reference (one or none), or a list
    // that becomes the table of the highest references used.
    const std::int64_t used = rifTableEntries(o.nref(), std::array<std::int64_t, 3>{o.NWTAB, o.NWTAB2, o.NWTAB3}, limit);
    // The larger of the two counts is taken, so a list longer than the table made from it is still
    // covered.
    others += o.nref() <= 1 ? o.NWTAB : std::max(used, o.IDSEQ);
  }
  // With a limit of 1000 and 300 entries elsewhere, 700 remain. An overdrawn account gives 0,
  // never a negative room, which rifTableEntries could not take as its cap. A room of 0 refuses
  // even a table of one entry.
  return std::clamp<std::int64_t>(std::min(limit, kRifMaxTableExtent) - others, 0, kRifMaxTableExtent);
}

// The room comes from rifTableRoom. A refusal overwrites an earlier one that has not been taken,
// so the state holds the latest.
bool rifTableAllowed(std::string_view name, std::int64_t nref, std::span<const std::int64_t, 3> extents,
                     std::int64_t room) {
  if (rifTableEntries(nref, extents, room) <= room) return true;
  rifcom().tableRefusal = RifTableRefusal{FixedText<8>(rifName8(name)), std::clamp<std::int64_t>(nref, 1, 3),
                                          {extents[0], extents[1], extents[2]}, room, rifcom().tableLimits.entries};
  return false;
}

// The swap empties the stored refusal, so it is handed out once and a second call returns nothing.
std::optional<RifTableRefusal> rifTakeTableRefusal() {
  std::optional<RifTableRefusal> refusal;
  refusal.swap(rifcom().tableRefusal);
  return refusal;
}

void rifPrint(std::string_view line) { kaplPrint(line); }

void rifErrorReturn(std::string_view routine, int status) {
  rifPrint(" *** ERROR RETURN FROM " + std::string(routine) + ", ERROR FLAG =" + rioEditInt(status, 6));
}

std::string rifName8(std::string_view name) {
  std::string n(name.substr(0, std::min<std::size_t>(name.size(), 8)));
  n.resize(8, ' ');
  return n;
}

// Rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3. The limit lies just under 2^63,
// because the result of llround is unspecified beyond the integer range; larger values and
// infinities become the extreme integers.
std::int64_t rifNearest(double value) {
  if (std::isnan(value)) return 0;
  constexpr double kLimit = 9.2e18;
  if (value >= kLimit) return std::numeric_limits<std::int64_t>::max();
  if (value <= -kLimit) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(std::llround(value));
}

// The text is filled with blanks first, so a short name packs the same as its blank-padded form.
// The low byte of the first word holds the number of words, which readers use to find where the
// name ends.
std::array<std::int32_t, 3> rifPackName(std::string_view name) {
  std::array<char, 8> text{};
  text.fill(' ');
  std::copy_n(name.begin(), std::min<std::size_t>(name.size(), 8), text.begin());
  std::array<std::int32_t, 3> words{};
  std::int64_t nchar = 0;
  std::int64_t nw = 0;
  TPAK73(text, nchar, words, nw, 1);
  return words;
}

std::string rifUnpackName(std::span<const std::int32_t> words) {
  std::array<std::int32_t, 3> w{};
  // Words that were not given count as 0.
  std::copy_n(words.begin(), std::min<std::size_t>(words.size(), 3), w.begin());
  // A name of more than 8 characters would need more words than given.
  if (w[0] % 256 > 3 || w[0] % 256 < 2) return std::string(8, ' ');
  std::array<char, 8> text{};
  std::int64_t nchar = 0;
  std::int64_t nw = 0;
  TPAK73(text, nchar, w, nw, 2);
  return std::string(text.data(), text.size());
}

// The products are formed without an overflow check, so a group loaded from a file should have
// passed rifCheckLoadedGroup before.
std::int64_t rifTableExtent(const RifGroup& g) {
  switch (g.nref()) {
    case 2: return g.NWALL * g.NWALL2;
    case 3: return g.NWALL * g.NWALL2 * g.NWALL3;
    default: return g.NWALL;
  }
}

// The first word is the header's own length, 5, 7 or 9. Short headers pack the extents of several
// references into one integer, and long ones list the used and allocated extent of each reference
// in turn. rifHeaderRead is the inverse, so both must change together.
std::vector<std::int64_t> rifHeaderWords(const RifGroup& g) {
  const std::int64_t nref = g.nref();
  // Single precision loses its hundreds digit: 102 is written as 2.
  const std::int64_t code = g.ntab() == 1 ? g.NRTAB % 100 : g.NRTAB;
  if (nref <= 1) return {5, code, g.IPTAB, g.NWTAB, g.NWALL};
  if (nref == 2) {
    const std::int64_t alloc = g.NWALL * 100000 + g.NWALL2;
    // Only the allocated extents are tested, since the used ones are no larger. Used extents of 3
    // and 12 pack to 300012.
    if (g.NWALL <= 21473 && g.NWALL2 <= 99999 && alloc < kPackedLimit)
      return {5, code, g.IPTAB, g.NWTAB * 100000 + g.NWTAB2, alloc};
    return {7, code, g.IPTAB, g.NWTAB, g.NWALL, g.NWTAB2, g.NWALL2};
  }
  const std::int64_t alloc = g.NWALL * 1000000 + g.NWALL2 * 1000 + g.NWALL3;
  // The separate limits are not enough here: 2147, 483 and 647 just fit below 2^31, while 2147,
  // 484 and 0 do not and take the long form.
  if (g.NWALL <= 2147 && g.NWALL2 <= 999 && g.NWALL3 <= 999 && alloc < kPackedLimit)
    return {5, code, g.IPTAB, g.NWTAB * 1000000 + g.NWTAB2 * 1000 + g.NWTAB3, alloc};
  return {9, code, g.IPTAB, g.NWTAB, g.NWALL, g.NWTAB2, g.NWALL2, g.NWTAB3, g.NWALL3};
}

// The group is filled in step by step, so after a false return it may be partly changed and must
// not be used.
bool rifHeaderRead(std::span<const std::int64_t> header, RifGroup& g) {
  if (header.size() < 5) return false;
  const std::int64_t LH = header[0];
  if ((LH != 5 && LH != 7 && LH != 9) || static_cast<std::int64_t>(header.size()) < LH) return false;
  const std::int64_t code = header[1];
  if (code < 0 || code >= 1000) return false;
  // Codes of single precision are written without their hundreds digit.
  g.NRTAB = code < 100 ? code + 100 : code;
  g.IPTAB = header[2];
  const std::int64_t nref = g.nref();
  if (nref > 3) return false;
  // Clearing these first keeps a group of fewer references from holding on to extents of an
  // earlier load.
  g.NWTAB2 = g.NWTAB3 = g.NWALL2 = g.NWALL3 = 0;
  if (LH == 5) {
    const std::int64_t used = header[3];
    const std::int64_t alloc = header[4];
    if (used < 0 || alloc < 0) return false;
    if (nref <= 1) {
      g.NWTAB = used;
      g.NWALL = alloc;
    } else if (nref == 2) {
      // 300012 splits into 3 and 12.
      g.NWTAB = used / 100000;
      g.NWTAB2 = used % 100000;
      g.NWALL = alloc / 100000;
      g.NWALL2 = alloc % 100000;
    } else {
      // 2003004 splits into 2, 3 and 4.
      g.NWTAB = used / 1000000;
      g.NWTAB2 = used / 1000 % 1000;
      g.NWTAB3 = used % 1000;
      g.NWALL = alloc / 1000000;
      g.NWALL2 = alloc / 1000 % 1000;
      g.NWALL3 = alloc % 1000;
    }
    return true;
  }
  if (nref <= 1) return false;  // one reference: always the compatible form
  // The long form has 7 integers for two references and 9 for three; another pairing is refused.
  if ((nref == 3) != (LH == 9)) return false;
  g.NWTAB = header[3];
  g.NWALL = header[4];
  g.NWTAB2 = header[5];
  g.NWALL2 = header[6];
  if (LH == 9) {
    g.NWTAB3 = header[7];
    g.NWALL3 = header[8];
  }
  return true;
}

// Only a negative flag counts as a failure.
bool rifKaplFailed() { return kaplState().ctrl.IERR < 0; }
std::int64_t rifKaplFlag() { return kaplState().ctrl.IERR; }
void rifKaplClear() { kaplState().ctrl.IERR = 0; }

bool rifReadIntegers(std::int64_t F, std::int64_t IPT, std::span<std::int64_t> out) {
  // An empty request succeeds without touching the file or looking at the flag.
  if (out.empty()) return true;
  std::int64_t p = IPT;
  MARI02(F, p, static_cast<std::int64_t>(out.size()), out);
  return !rifKaplFailed();
}

// Entries come from the data handling system's store when the group has an address there, and
// otherwise from the group's file. They are counted before the read, so failed reads count too.
bool rifTableRead(const RifGroup& g, std::int64_t IPT, std::span<std::int64_t> out) {
  if (out.empty()) return true;
  rifcom().tableEntriesRead += static_cast<std::int64_t>(out.size());
  if (g.IATAB > 0) {
    std::int64_t p = IPT;
    NCDR01(g.IATAB, p, static_cast<std::int64_t>(out.size()), out);
    return !rifKaplFailed();
  }
  return rifReadIntegers(g.IFTAB, IPT, out);
}

bool rifWriteIntegers(std::int64_t F, std::int64_t IPT, std::span<const std::int64_t> values) {
  if (values.empty()) return true;
  std::int64_t p = IPT;
  MAWI02(F, p, static_cast<std::int64_t>(values.size()), values);
  return !rifKaplFailed();
}

// Any answer other than 1 is taken as 2, so callers have just two cases to handle.
std::int64_t rifIntegerLength(std::int64_t F) {
  const std::int64_t L = MDIP02(F);
  return L == 1 ? 1 : 2;
}

// An upper bound on the positions in the file, counted as two 4-byte integers per 8-byte word and
// two spare: 500 words give 1002. A file number out of range gives 0, within which no table fits.
std::int64_t rifFileIntegers(std::int64_t F) {
  KaplState& s = kaplState();
  if (F <= 0 || F > s.ctrl.NMDF) return 0;
  // The word count comes from the file itself: one beyond any file bounds
  // nothing, and must not overflow the doubling.
  const std::int64_t words = std::max<std::int64_t>(s.word(kEntryLength * F), 0);
  if (words > (std::numeric_limits<std::int64_t>::max() - 2) / 2) return std::numeric_limits<std::int64_t>::max();
  return words * 2 + 2;
}

bool rifReadHeaderStart(std::int64_t F, std::int64_t IPT, std::int64_t count, std::string& name, std::int64_t& IB,
                        std::vector<std::int64_t>& after) {
  const std::int64_t n = std::clamp<std::int64_t>(count, 0, kMaxHeaderIntegers);
  std::array<std::int32_t, 6> words{};
  // Room for the longest name is read along with the header, because the name's real length is
  // known only after the read.
  std::vector<std::int64_t> all(static_cast<std::size_t>(3 + n));
  if (rifIntegerLength(F) == 1) {
    // Files of 4-byte integers: name and integers are 4-byte values alike.
    std::vector<std::int32_t> values(all.size());
    std::int64_t p = IPT;
    mdReadValues(F, p, static_cast<std::int64_t>(values.size()), values);
    if (rifKaplFailed()) return false;
    std::copy(values.begin(), values.end(), all.begin());
  } else if (!rifReadIntegers(F, IPT, all)) {
    return false;
  }
  // The repair works on a copy, so the header integers keep the values read.
  for (std::size_t i = 0; i < 3; ++i) words[i] = static_cast<std::int32_t>(all[i]);
  mdRepairSwappedKeyword(F, words);
  name = rifUnpackName(std::span<const std::int32_t>(words.data(), 3));
  IB = words[0] % 256;
  if (IB < 2 || IB > 3) IB = 3;
  // A two-word name (at most 4 characters) leaves its third integer to the
  // header.
  const std::size_t first = static_cast<std::size_t>(IB);
  after.assign(all.begin() + static_cast<std::ptrdiff_t>(first), all.end());
  // With a count of 5, eight integers are read; behind a two-word name six remain, and the last is
  // dropped.
  if (IB == 2 && n > 0) after.pop_back();
  return true;
}

// Destroyed means extents that contradict each other, TooLarge ones that exceed the maximum or the
// file. Negative values are ruled out first, as the divisions below rely on that. The table's
// entries are not looked at.
RifLoadedTable rifCheckLoadedGroup(const RifGroup& g) {
  const std::int64_t nref = g.nref();
  if (g.IPTAB <= 0 || g.NWTAB < 0 || g.NWALL < 0) return RifLoadedTable::Destroyed;
  if (nref >= 2 && (g.NWTAB2 < 0 || g.NWALL2 < 0)) return RifLoadedTable::Destroyed;
  if (nref == 3 && (g.NWTAB3 < 0 || g.NWALL3 < 0)) return RifLoadedTable::Destroyed;
  if (g.NWTAB > g.NWALL) return RifLoadedTable::Destroyed;
  if (nref >= 2 && g.NWTAB2 > g.NWALL2) return RifLoadedTable::Destroyed;
  if (nref == 3 && g.NWTAB3 > g.NWALL3) return RifLoadedTable::Destroyed;
  // Extents are multiplied below; each is far below 2^31 in any valid table.
  if (g.NWALL > kRifMaxTableExtent || g.NWALL2 > kRifMaxTableExtent || g.NWALL3 > kRifMaxTableExtent)
    return RifLoadedTable::TooLarge;
  std::int64_t extent = g.NWALL;
  if (nref >= 2) {
    // Dividing before multiplying finds an excess without overflowing; the test for 0 guards the
    // division.
    if (g.NWALL2 != 0 && extent > kRifMaxTableExtent / g.NWALL2) return RifLoadedTable::TooLarge;
    extent *= g.NWALL2;
  }
  if (nref == 3) {
    if (g.NWALL3 != 0 && extent > kRifMaxTableExtent / g.NWALL3) return RifLoadedTable::TooLarge;
    extent *= g.NWALL3;
  }
  if (extent > kRifMaxTableExtent) return RifLoadedTable::TooLarge;
  const std::int64_t limit = rifFileIntegers(g.IFTAB);
  // Subtracting avoids a sum that could overflow. With a limit of 1002 and a table at 900, 102
  // entries fit and 103 do not.
  return g.IPTAB <= limit && extent <= limit - g.IPTAB ? RifLoadedTable::Fits : RifLoadedTable::TooLarge;
}

// How many items can be read from the file, as 4-byte values or as integers of its own length: 512
// words hold 1024 values or 512 long integers. The result is -1 when the size on disk cannot be
// had.
std::int64_t rifReadableItems(std::int64_t F, bool values) {
  const std::int64_t onDisk = mdWordsOnDisk(F);
  if (onDisk < 0) return -1;
  // The words written, as the file's control information gives them
  // (MRC): the disk holds more, up to the end of the last sector, but
  // reads past them fail. A file cut short on disk holds fewer.
  const std::int64_t written = std::max<std::int64_t>(kaplState().word(kEntryLength * F), 0);
  const std::int64_t words = std::min(onDisk, written);
  const std::int64_t bytes = values || rifIntegerLength(F) == 1 ? 4 : 8;
  return words * 8 / bytes;
}

// False also covers an unknown file size and a position or count below 1, so it does not prove
// that the range can be read.
bool rifPastFileEnd(std::int64_t F, std::int64_t p, std::int64_t count, bool values) {
  const std::int64_t items = rifReadableItems(F, values);
  if (items < 0 || p < 1 || count < 1) return false;
  // The last item, p + count - 1, must lie within them.
  return p > items || count - 1 > items - p;
}

// Other groups keep their numbers. Clearing a middle group leaves a blank name that searches must
// skip, and the count drops by one only when the last group goes: clearing 2 and then 3 of three
// groups leaves a count of 2.
void rifClearGroup(int g) {
  RifCom& r = rifcom();
  if (g < 1 || g > kRifMaxGroups) return;
  r.groups[static_cast<std::size_t>(g - 1)] = RifGroup{};
  r.names[static_cast<std::size_t>(g - 1)] = FixedText<8>{};
  // The remembered groups must not go on naming an entry that is now empty.
  if (r.lastInput == g) r.lastInput = 0;
  if (r.lastOutput == g) r.lastOutput = 0;
  if (g == r.groupCount) --r.groupCount;
}

}  // namespace liskavor
