// The extended print module: state, destinations, table definitions, the
// stores and the column layout.
#include "foundation/typlex.h"

#include <algorithm>
#include <string>

#include "foundation/typlex_internal.h"
#include "foundation/typlor.h"
#include "foundation/utxlib.h"
#include "foundation/version.h"
#include "platform/recio.h"

namespace liskavor {

namespace {

constinit PTCOM gPtcom;  // the module's one state, reached through ptcom()

constexpr int kLayoutMode = 2;
constexpr int kWrapRight = 2;
constexpr int kRuleCentred = 2;
constexpr int kRuleAfterReference = 5;
constexpr int kScreenRows = 24;
constexpr int kScreenWidth = 79;
constexpr int kFileWidth = 131;

struct DefaultField {
  int kind;
  int width;
  int form;
  int decimals;
  int expDigits;
  int scale;
};
// The order of the rows matters: takeDefaultFields stores row k in defaultField[k], and PTGFPR
// picks that entry with kind - 1. A new kind needs its row in the matching place, and the loop
// bound of 4 raised with it.
constexpr DefaultField kDefaults[4] = {
    {kPtInteger, 8, 0, 0, 2, 0},
    {kPtReal, 10, kPtExponent, 3, 2, 1},
    {kPtText, 8, 0, 0, 2, 0},
    {kPtDouble, 10, kPtExponent, 3, 2, 1},
};

// The reference goes straight into the shared table, so assigning to it changes the module's
// state. Neither index is checked here; callers have to pass a field from 1 to fieldsUsed.
int& prop(int field, int property) {
  return gPtcom.itfld[static_cast<std::size_t>(field)][static_cast<std::size_t>(property)];
}

// A zero stands for "not set", which is what lets PTGFPR fall back to the table's default field.
// Clearing also removes a heading mark of -1, so this is the step that turns a recycled entry from
// free into taken.
void clearField(int field) {
  auto& row = gPtcom.itfld[static_cast<std::size_t>(field)];
  row.fill(0);
}

// A free field is known by the -1 in its heading property, which PTFALC searches for. The mark has
// to follow clearField, which would wipe it. fieldsUsed is not lowered, so the entry stays inside
// the searched range.
void freeField(int field) {
  if (field < 1 || field > gPtcom.fieldsUsed) return;
  clearField(field);
  prop(field, kPtPropHeading) = -1;
}

// Index 0, the value of a column without a heading, falls outside the range and is ignored, so
// callers may pass the heading property untested.
void freeName(int entry) {
  if (entry < 1 || entry > gPtcom.namesUsed) return;
  gPtcom.names[static_cast<std::size_t>(entry)] = std::string_view();
  gPtcom.nameTaken[static_cast<std::size_t>(entry)] = false;
}

void freeText(int first) {
  PTCOM& c = gPtcom;
  // The chain cannot be longer than the store; the bound also keeps a
  // damaged link from looping.
  for (int entry = first, steps = 0; entry >= 1 && entry <= c.textsUsed && steps < kPtTextEntries; ++steps) {
    const auto e = static_cast<std::size_t>(entry);
    // The link has to be read before the entry is cleared, or the rest of the chain would be lost
    // and its entries would stay taken.
    const int next = c.textLink[e];
    c.texts[e] = std::string_view();
    c.textLink[e] = 0;
    c.textTaken[e] = false;
    entry = next;
  }
}

// Stores a long text in pieces of 131 characters. FIRST receives the first
// entry (0 when not even that was stored).
void storeLongText(std::string_view text, int& first, int& status) {
  PTCOM& c = gPtcom;
  first = 0;
  status = kPtOk;
  int previous = 0;
  // A text of 300 characters is cut at offsets 0, 131 and 262 into pieces of 131, 131 and 38. An
  // empty text never enters the loop and gives FIRST 0 with status kPtOk.
  for (std::size_t start = 0; start < text.size(); start += kPtPieceLength) {
    int entry = 0;
    PTTALC(entry, status);
    // When the store fills up midway, the pieces already stored stay linked and FIRST still points
    // to them. The caller has to keep FIRST even on failure, so that freeText can later release
    // them.
    if (status != kPtOk) return;
    const auto e = static_cast<std::size_t>(entry);
    c.texts[e] = text.substr(start, kPtPieceLength);
    // PTTALC only finds an entry and does not mark it. Without this mark the next round would get
    // the same entry again and overwrite the piece.
    c.textTaken[e] = true;
    c.textLink[e] = 0;
    if (previous == 0) {
      first = entry;
    } else {
      c.textLink[static_cast<std::size_t>(previous)] = entry;
    }
    previous = entry;
  }
}

// Destination numbers count from 1 while the array counts from 0. Number 0, meaning none selected
// or none found, gives a null pointer, so the result of findDestination can be passed in directly.
PtDestination* registeredDestination(int index) {
  if (index < 1 || index > gPtcom.destinationCount) return nullptr;
  return &gPtcom.destinations[static_cast<std::size_t>(index - 1)];
}

int findDestination(std::string_view name) {
  for (int i = 1; i <= gPtcom.destinationCount; ++i)
    if (ftEqual(gPtcom.destinations[static_cast<std::size_t>(i - 1)].name.view(), name)) return i;
  return 0;
}

// The destination is const here: closing the unit leaves its open flag as it was. A caller that
// goes on to reuse the destination, as PTFFIL does, has to clear the flag itself.
void closeUnit(const PtDestination& d, int& status) {
  int ios = 0;
  UXCLOS(d.unit, ios);
  status = ios == 0 ? kPtOk : kPtCloseFailed;
}

bool isFileDestination(const PtDestination& d) { return d.kind == kPtListFile || d.kind == kPtCsvFile; }

// The common checks of the column routines after 8 and 17: 35, 38, 39.
PtTable* blockTable(int index, int block, int& status) {
  PtTable* t = ptDefinedTable(index, status);
  if (t == nullptr) return nullptr;
  // The order of the tests decides which status is reported when several conditions fail: first
  // the definition, then the open block, then its existence, then the block number. A table has
  // one block, so 1 is the sole valid number.
  if (!t->blockOpen) {
    status = kPtBlockNotOpen;
    return nullptr;
  }
  if (!t->hasBlock) {
    status = kPtNoBlock;
    return nullptr;
  }
  if (block != 1) {
    status = kPtBadBlock;
    return nullptr;
  }
  return t;
}

bool takeDefaultFields(PtTable& t, int& status) {
  for (int k = 0; k < 4; ++k) {
    int field = 0;
    PTFALC(field, status);
    if (status != kPtOk) {
      // Either all four default fields are taken or none. If the third allocation fails (k = 2),
      // fields 0 and 1 are given back, and the zeroes keep a later ptFreeTable from releasing them
      // a second time.
      for (int j = 0; j < k; ++j) freeField(t.defaultField[static_cast<std::size_t>(j)]);
      t.defaultField.fill(0);
      return false;
    }
    // A recycled entry still carries the free mark of -1. Clearing it before the next PTFALC call
    // keeps that call from returning the same entry.
    clearField(field);
    const DefaultField& d = kDefaults[k];
    prop(field, kPtPropKind) = d.kind;
    prop(field, kPtPropWidth) = d.width;
    prop(field, kPtPropForm) = d.form;
    prop(field, kPtPropDecimals) = d.decimals;
    prop(field, kPtPropExpDigits) = d.expDigits;
    prop(field, kPtPropScale) = d.scale;
    t.defaultField[static_cast<std::size_t>(k)] = field;
  }
  return true;
}

}  // namespace

// ---- Shared helpers ---------------------------------------------------------------

int ptFindTable(std::string_view name) {
  // A blank name marks an empty table slot, so a blank search must end here with 0, the answer for
  // "not found".
  if (ftTrimmed(name).empty()) return 0;
  for (int i = 1; i <= kPtMaxTables; ++i) {
    const PtTable& t = gPtcom.tables[static_cast<std::size_t>(i - 1)];
    if (!t.name.blank() && ftEqual(t.name.view(), name)) return i;
  }
  return 0;
}

// The result is a view into the name store, not a copy, so it must not be kept beyond a change to
// that entry. A column without a heading gives an empty view, which PTLAYC counts as width 0.
std::string_view ptColumnHeading(int field) {
  const int entry = gPtcom.itfld[static_cast<std::size_t>(field)][kPtPropHeading];
  if (entry < 1 || entry > gPtcom.namesUsed) return {};
  return gPtcom.names[static_cast<std::size_t>(entry)].trimmed();
}

// The gate for the routines that build a table: it admits just the table that PTDEFT opened. The
// index needs no range test, because it must equal definingTable, which PTDEFT sets to a valid
// slot. Success also sets STATUS to kPtOk, which callers such as PTBEGC and PTCFMT leave standing
// as their own result.
PtTable* ptDefinedTable(int index, int& status) {
  if (!gPtcom.defining) {
    status = kPtNoDefinitionOpen;
    return nullptr;
  }
  if (index != gPtcom.definingTable) {
    status = kPtNotBeingDefined;
    return nullptr;
  }
  status = kPtOk;
  return &gPtcom.tables[static_cast<std::size_t>(index - 1)];
}

// The index must be a valid slot number, as it is not tested here. Everything the table owns goes
// back to the three stores: headings, descriptions, titles, column fields and default fields.
void ptFreeTable(int index) {
  PTCOM& c = gPtcom;
  PtTable& t = c.tables[static_cast<std::size_t>(index - 1)];
  if (c.context.table == index) c.context.table = 0;
  // A definition left open on a freed slot would add to a table that no
  // longer exists.
  if (c.defining && c.definingTable == index) c.defining = false;
  for (int col = 0; col < t.columnCount; ++col) {
    const int field = t.columnField[static_cast<std::size_t>(col)];
    // prop does no range check, so a bad field number has to be skipped before it is used as an
    // index.
    if (field < 1 || field > c.fieldsUsed) continue;
    // Heading and description have to be released before the field, because freeField wipes the
    // row that holds their entry numbers.
    freeName(prop(field, kPtPropHeading));
    freeText(prop(field, kPtPropDescription));
    freeField(field);
  }
  for (int i = 0; i < t.titleCount; ++i) freeText(t.titleFirst[static_cast<std::size_t>(i)]);
  for (int field : t.defaultField) freeField(field);
  // The reset comes last because the loops above read the table's own lists. It also blanks the
  // name, and that is what makes the slot free for PTDEFT.
  t = PtTable{};
}

std::string ptJoinedText(int first) {
  const PTCOM& c = gPtcom;
  std::string text;
  for (int entry = first, steps = 0; entry >= 1 && entry <= c.textsUsed && steps < kPtTextEntries; ++steps) {
    const auto e = static_cast<std::size_t>(entry);
    if (c.textLink[e] == 0) {
      text += c.texts[e].trimmed();
      break;
    }
    // Inner pieces are added at full width, trailing blanks included, because a cut at 131
    // characters may fall beside a blank that separates two words. The last piece alone is trimmed
    // at once.
    text += c.texts[e].view();
    entry = c.textLink[e];
  }
  // This final cut is needed when the last piece is blank or when the walk stopped on a bad link;
  // in both cases the blanks of a full-width piece would otherwise be left at the end.
  text.resize(ftTrimmed(text).size());
  return text;
}

PTCOM& ptcom() { return gPtcom; }

void ptcomReset() { gPtcom = PTCOM{}; }

// ---- Start-up and identification ---------------------------------------------------

void PTINIT(int dumpUnit, int& status) {
  gPtcom = PTCOM{};
  // Every slot is preset, registered or not, because PTFREG sets neither prefix nor file name. A
  // list file registered after this call and given no name by PTFFIL therefore has the path
  // TYPLEX.LIS.
  for (PtDestination& d : gPtcom.destinations) {
    d.prefix = "[]";
    d.fileName = "TYPLEX";
    d.extension = ".LIS";
  }
  gPtcom.dumpUnit = dumpUnit;
  status = kPtOk;
}

void PTPROG(std::string_view systemName, std::string_view programName, std::string_view subtitle,
            std::string_view version, std::string_view implUpdate, std::string_view remark,
            std::string_view date, int n, std::span<const std::string_view> lines, int& status) {
  // Two lines of the identification block are reserved, the composed first line and a blank second
  // one, so at most four free lines are accepted. A negative count is treated as 0.
  if (n >= 5) {
    status = kPtTooManyIdentLines;
    return;
  }
  n = std::max(n, 0);
  PTCOM& c = gPtcom;
  for (auto& line : c.ident) line = std::string_view();
  FixedText<60>& first = c.ident[0];
  first = "PROGRAM: SSSSSSSS PPPPPPPPP VV.V-VV DD-MMM-YYYY";
  // Overlays one part of the pattern, with COLUMN counted from 1. The full width is copied from a
  // padded buffer, so a short text also wipes the pattern's placeholder letters. Version, for
  // example, fills columns 29 to 35, column 36 stays blank, and the date starts at 37.
  auto over = [&](int column, std::string_view text, std::size_t width) {
    FixedText<20> field;
    field = text.substr(0, std::min(text.size(), width));
    for (std::size_t i = 0; i < width; ++i) first[static_cast<std::size_t>(column - 1) + i] = field[i];
  };
  over(10, systemName, 8);
  over(19, programName, 9);
  over(29, version, 7);
  over(37, date, 11);
  // The caller's lines start at index 2 and leave index 1 blank. If N is larger than the number of
  // lines passed, the missing ones become blank instead of being read past the end of the span.
  for (int i = 0; i < n; ++i)
    c.ident[static_cast<std::size_t>(2 + i)] =
        static_cast<std::size_t>(i) < lines.size() ? lines[static_cast<std::size_t>(i)] : std::string_view();
  c.identCount = 2 + n;
  c.systemName = systemName;
  c.programName = programName;
  c.subtitle = subtitle;
  c.version = version;
  c.implUpdate = implUpdate;
  c.remark = remark;
  c.date = date;
  status = kPtOk;
}

void PTLAYO() {
  PTCOM& c = gPtcom;
  const PtDestination* d = registeredDestination(c.current);
  if (d != nullptr) {
    PAGCOM& p = pagcom();
    // Up to 80 columns is narrow, 81 to 132 normal, and above that wide. With the widths PTFREG
    // assigns, a screen (79) is narrow and a file (131) is normal. Without a selected destination
    // the class is left alone.
    p.widthClass = d->width <= 80 ? kPagClassNarrow : (d->width > 132 ? kPagClassWide : kPagClassNormal);
    if (d->kind == kPtScreen) p.lineCounter = 0;
  }
  c.subPageReset = true;
}

// ---- Destinations --------------------------------------------------------------------

void PTFREG(std::string_view name, int unit, int kind, int& index, int& status) {
  const int length = ptLength(name);
  if (length == 0) {
    status = kPtBlankDestinationName;
    return;
  }
  if (length > 10) {
    status = kPtDestinationNameTooLong;
    return;
  }
  if (kind < kPtListFile || kind > kPtCsvFile) {
    status = kPtBadDestinationKind;
    return;
  }
  if (const int existing = findDestination(name); existing != 0) {
    // A repeated registration changes nothing but still returns the number of the existing
    // destination, so a caller may accept kPtDestinationExists and go on with INDEX.
    index = existing;
    status = kPtDestinationExists;
    return;
  }
  PTCOM& c = gPtcom;
  if (c.destinationCount >= kPtMaxDestinations) {
    status = kPtTooManyDestinations;
    return;
  }
  ++c.destinationCount;
  PtDestination& d = c.destinations[static_cast<std::size_t>(c.destinationCount - 1)];
  d.name = ftTrimmed(name);
  d.unit = unit;
  d.kind = kind;
  d.open = false;
  if (kind == kPtScreen) {
    int rows = 0;
    UXTROW(rows);
    d.width = kScreenWidth;
    // UXTROW may give no usable row count; a value of 0 or less is replaced by 24 rows.
    d.pageLength = rows > 0 ? rows : kScreenRows;
  } else {
    d.width = kFileWidth;
    d.pageLength = GETPAG();
  }
  d.extension = kind == kPtCsvFile ? ".csv" : ".LIS";
  index = c.destinationCount;
  status = kPtOk;
}

void PTFSIZ(int destination, int pageLength, int width, int& status) {
  PtDestination* d = registeredDestination(destination);
  if (d == nullptr) {
    status = kPtBadDestinationIndex;
    return;
  }
  // A width or page length of 0 or less means "keep the present value", so either one can be
  // changed alone. The width is capped at kPtLongText.
  if (width > 0) d->width = std::min(width, kPtLongText);
  if (pageLength > 0) d->pageLength = pageLength;
  status = kPtOk;
}

void PTFCLS(int mode, int destination, int& status) {
  status = kPtOk;
  // Mode 0 closes the one destination named by number; any other mode ignores the number and goes
  // through the file destinations flagged open. That loop ends at the first close that fails and
  // reports its status.
  if (mode == 0) {
    const PtDestination* d = registeredDestination(destination);
    if (d == nullptr) {
      status = kPtBadDestinationIndex;
      return;
    }
    closeUnit(*d, status);
    return;
  }
  for (int i = 1; i <= gPtcom.destinationCount; ++i) {
    const PtDestination& d = gPtcom.destinations[static_cast<std::size_t>(i - 1)];
    if (!isFileDestination(d) || !d.open) continue;
    closeUnit(d, status);
    if (status != kPtOk) return;
  }
}

void PTFFIL(std::string_view name, std::string_view prefix, std::string_view fileName, int& status) {
  const int index = findDestination(name);
  if (ftTrimmed(name).empty() || index == 0) {
    status = kPtNoSuchDestination;
    return;
  }
  PtDestination& d = gPtcom.destinations[static_cast<std::size_t>(index - 1)];
  if (d.kind == kPtScreen) {
    status = kPtIsScreen;
    return;
  }
  if (ftTrimmed(fileName).empty()) {
    status = kPtBlankFileName;
    return;
  }
  // The old file has to be closed before its name is replaced, since paths are built from prefix
  // and file name on demand. If closing fails, the old name and the open flag stay as they were.
  if (d.open) {
    closeUnit(d, status);
    if (status != kPtOk) return;
  }
  d.prefix = ftStripped(prefix);
  d.fileName = ftStripped(fileName);
  d.extension = d.kind == kPtCsvFile ? ".csv" : ".LIS";
  d.open = false;
  status = kPtOk;
}

// Prefix and name are joined without a separator, so the prefix must bring its own: "out/" and
// "RUN1" give "out/RUN1.LIS" for a list file. The prefix "[]" stands for no folder and is dropped.
std::string ptFilePath(std::string_view prefix, std::string_view fileName, int kind) {
  const std::string_view folder = ftStripped(prefix);
  std::string path(folder == "[]" ? std::string_view() : folder);
  path += ftStripped(fileName);
  return path + (kind == kPtCsvFile ? ".csv" : ".LIS");
}

// An unknown name gives number 0 and so a null pointer; that case and a screen both return an
// empty path.
std::string ptDestinationFile(std::string_view name) {
  const PtDestination* d = registeredDestination(findDestination(name));
  if (d == nullptr || !isFileDestination(*d)) return {};
  return ptFilePath(d->prefix.view(), d->fileName.view(), d->kind);
}

bool ptFileOpen(const PtDestination& d) {
  if (!isFileDestination(d) || !d.open) return false;
  // Destinations may share a unit: the one whose file the unit holds is
  // the one that is open.
  const RioUnitInfo unit = rioInquire(d.unit);
  // The paths are compared as plain strings, so the test holds only if the file was opened under
  // exactly the spelling that ptFilePath builds.
  return unit.open && unit.file == ptFilePath(d.prefix.view(), d.fileName.view(), d.kind);
}

int ptOpenFileDestination() {
  for (int i = 1; i <= gPtcom.destinationCount; ++i)
    if (ptFileOpen(gPtcom.destinations[static_cast<std::size_t>(i - 1)])) return i;
  return 0;
}

void PTFSEL(std::string_view name, int& destination, int& status) {
  const int length = ptLength(name);
  if (length == 0) {
    status = kPtBlankDestinationName;
    return;
  }
  if (length > 10) {
    status = kPtDestinationNameTooLong;
    return;
  }
  const int index = findDestination(name);
  if (index == 0) {
    status = kPtNoSuchDestination;
    return;
  }
  // The selection changes only after all tests have passed; a failed call leaves the previous
  // destination current and DESTINATION untouched.
  gPtcom.current = index;
  destination = index;
  status = kPtOk;
}

// ---- Table definition -----------------------------------------------------------------

void PTDEFT(std::string_view name, int layoutKind, int& index, bool& exists, int& status) {
  PTCOM& c = gPtcom;
  if (c.defining) {
    status = kPtDefinitionOpen;
    return;
  }
  // The raw length counts here, trailing blanks included, whereas destination names are measured
  // with ptLength.
  if (name.empty() || name.size() > 10) {
    status = kPtBadTableNameLength;
    return;
  }
  if (layoutKind < 1 || layoutKind > 4) {
    status = kPtBadLayoutKind;
    return;
  }
  if (ftTrimmed(name).empty()) {
    status = kPtBlankText;
    return;
  }
  // A known name returns its number but opens no definition. Callers must look at EXISTS and skip
  // the definition calls, which would end with kPtNoDefinitionOpen.
  if (const int existing = ptFindTable(name); existing != 0) {
    index = existing;
    exists = true;
    status = kPtOk;
    return;
  }
  int slot = 0;
  // Slots are sought in three steps: a freed one among those used so far, then a new one while
  // there is room, and last the eviction of an existing table.
  for (int i = 1; i <= c.tablesUsed && slot == 0; ++i)
    if (c.tables[static_cast<std::size_t>(i - 1)].name.blank()) slot = i;
  // For a reused slot the rotation mark becomes tablesUsed instead of the slot number. Once all
  // slots have been in use, the next eviction then starts at slot 1.
  int lastDefined = c.tablesUsed;
  if (slot == 0 && c.tablesUsed < kPtMaxTables) {
    slot = c.tablesUsed + 1;
    lastDefined = slot;
  } else if (slot == 0) {
    // Evictions go round the slots in turn: the one after the last defined is taken, and
    // lastDefined = kPtMaxTables wraps to slot 1.
    slot = c.lastDefined % kPtMaxTables + 1;
    lastDefined = slot;
    // The name passed is a view into the table about to be wiped. This works because PTDELT uses
    // it only for the search, before ptFreeTable resets the table.
    PTDELT(c.tables[static_cast<std::size_t>(slot - 1)].name.view(), status);
    if (status != kPtOk) return;
  }
  PtTable& t = c.tables[static_cast<std::size_t>(slot - 1)];
  t = PtTable{};
  // The name is set only after the default fields are secured. On failure the slot still has a
  // blank name and so counts as free, and no definition is open.
  if (!takeDefaultFields(t, status)) return;
  c.tablesUsed = std::max(c.tablesUsed, slot);
  c.lastDefined = lastDefined;
  t.name = name;
  t.layoutKind = layoutKind;
  t.layoutMode = kLayoutMode;
  c.defining = true;
  c.definingTable = slot;
  index = slot;
  exists = false;
  status = kPtOk;
}

void PTDELT(std::string_view name, int& status) {
  const int index = ptFindTable(name);
  if (index == 0) {
    status = kPtNoSuchTableToDelete;
    return;
  }
  ptFreeTable(index);
  status = kPtOk;
}

void PTTITL(int index, std::string_view text, int& status) {
  PtTable* t = ptDefinedTable(index, status);
  if (t == nullptr) return;
  if (t->titleCount >= kPtMaxTitleLines) {
    status = kPtTooManyTitles;
    return;
  }
  const int length = ptLength(text);
  if (length == 0) {
    status = kPtBlankText;
    return;
  }
  if (length > kPtLongText) {
    status = kPtTitleTooLong;
    return;
  }
  int first = 0;
  storeLongText(text.substr(0, static_cast<std::size_t>(length)), first, status);
  // The title is recorded even if only part of it could be stored, so that the table owns the
  // partial chain and ptFreeTable can release it. STATUS still carries the failure.
  if (first != 0) t->titleFirst[static_cast<std::size_t>(t->titleCount++)] = first;
}

void PTBEGC(int index, int& status) {
  PtTable* t = ptDefinedTable(index, status);
  if (t == nullptr) return;
  if (t->blockOpen) {
    status = kPtBlockOpen;
    return;
  }
  // hasBlock stays true after PTENDC, so a second block is refused for the rest of the table's
  // life; blockOpen covers only the time between PTBEGC and PTENDC.
  if (t->hasBlock) {
    status = kPtHasBlock;
    return;
  }
  t->hasBlock = true;
  t->blockOpen = true;
  t->wrapMode = kWrapRight;
  t->columnCount = 0;
}

void PTDCOL(int index, int block, int column, std::string_view heading, std::string_view description,
            std::string_view typeLetter, int& status) {
  PtTable* t = blockTable(index, block, status);
  if (t == nullptr) return;
  if (column > kPtMaxColumns) {
    status = kPtColumnTooHigh;
    return;
  }
  if (column < 1) {
    status = kPtColumnTooLow;
    return;
  }
  if (column <= t->columnCount) {
    status = kPtColumnDefined;
    return;
  }
  // Columns must be defined in the order 1, 2, 3 without gaps, because columnField is filled by
  // appending. With two columns defined, 2 is reported as already defined and 4 as not next.
  if (column != t->columnCount + 1) {
    status = kPtColumnNotNext;
    return;
  }
  const std::string_view letter = ftTrimmed(typeLetter);
  int kind = 0;
  int form = 0;
  if (letter == "I") {
    kind = kPtInteger;
  } else if (letter == "F") {
    kind = kPtReal;
    form = kPtFixed;
  } else if (letter == "E") {
    kind = kPtReal;
    form = kPtExponent;
  } else if (letter == "A") {
    kind = kPtText;
  } else if (letter == "DF") {
    kind = kPtDouble;
    form = kPtFixed;
  } else if (letter == "DE") {
    kind = kPtDouble;
    form = kPtExponent;
  } else {
    status = kPtBadTypeLetter;
    return;
  }
  int field = 0;
  PTFALC(field, status);
  if (status != kPtOk) return;
  clearField(field);
  prop(field, kPtPropKind) = kind;
  prop(field, kPtPropForm) = form;
  // The field is attached to the table before heading and description are checked. If one of them
  // fails, the column stays defined and counted, and ptFreeTable will release its field. Width and
  // decimals are still 0, meaning that the defaults for the kind apply until PTCFMT sets them.
  t->columnField[static_cast<std::size_t>(t->columnCount++)] = field;

  const int headingLength = ptLength(heading);
  if (headingLength > kPtHeadingLength) {
    status = kPtHeadingTooLong;
    return;
  }
  if (headingLength > 0) {
    int entry = 0;
    PTNALC(entry, status);
    if (status != kPtOk) return;
    gPtcom.names[static_cast<std::size_t>(entry)] = heading.substr(0, static_cast<std::size_t>(headingLength));
    // PTNALC leaves the marking to its caller; without it the next heading would be given the same
    // entry.
    gPtcom.nameTaken[static_cast<std::size_t>(entry)] = true;
    prop(field, kPtPropHeading) = entry;
  }
  const int descriptionLength = ptLength(description);
  if (descriptionLength > kPtLongText) {
    status = kPtDescriptionTooLong;
    return;
  }
  if (descriptionLength > 0) {
    int first = 0;
    storeLongText(description.substr(0, static_cast<std::size_t>(descriptionLength)), first, status);
    // Stored whatever the status, so that a description cut short by a full store is still
    // released with the column.
    prop(field, kPtPropDescription) = first;
  }
}

void PTCFMT(int index, int block, int column, int width, int decimals, int& status) {
  PtTable* t = blockTable(index, block, status);
  if (t == nullptr) return;
  if (column < 1 || column > t->columnCount) {
    status = kPtColumnUndefined;
    return;
  }
  const int field = t->columnField[static_cast<std::size_t>(column - 1)];
  const int kind = prop(field, kPtPropKind);
  if (kind == kPtInteger || kind == kPtText) {
    const int limit = kind == kPtInteger ? 20 : 72;
    if (width < 1 || width > limit) {
      status = kind == kPtInteger ? kPtBadIntegerWidth : kPtBadTextWidth;
      return;
    }
    prop(field, kPtPropWidth) = width;
    return;
  }
  if (prop(field, kPtPropForm) == kPtFixed) {
    if (width < 3 || width > 20) {
      status = kPtBadRealWidth;
      return;
    }
    // Besides the decimals and the point, at least one more position must remain. Width 8 accepts
    // 6 decimals (7 < 8) and refuses 7 (8 >= 8).
    if (decimals + 1 >= width) {
      status = kPtBadDecimals;
      return;
    }
    prop(field, kPtPropWidth) = width;
    prop(field, kPtPropDecimals) = decimals;
    return;
  }
  if (width < 7 || width > 20) {
    status = kPtBadRealWidth;
    return;
  }
  prop(field, kPtPropWidth) = width;
  prop(field, kPtPropDecimals) = decimals;
  prop(field, kPtPropExpDigits) = 2;
}

void PTENDC(int index, int& status) {
  PtTable* t = ptDefinedTable(index, status);
  if (t == nullptr) return;
  if (!t->blockOpen) {
    status = kPtBlockNotOpen;
    return;
  }
  if (!t->hasBlock) {
    status = kPtNoBlock;
    return;
  }
  if (t->columnCount == 0) {
    status = kPtNoColumns;
    return;
  }
  // One block: it is also the block with the most columns, so a column's
  // grid column is its own number.
  for (int col = 1; col <= t->columnCount; ++col) {
    const int field = t->columnField[static_cast<std::size_t>(col - 1)];
    switch (t->layoutKind) {
      case 1:
        // The default fields set no position, so 0 comes back for a column that was never given
        // one. This layout kind takes its positions from the caller and cannot compute them.
        if (PTGFPR(index, field, kPtPropValuePos) == 0) {
          status = kPtNoPosition;
          return;
        }
        break;
      case 2:
      case 4:
        // Each column refers to the one on its left; column 1 has none, so its rule and references
        // are reset to 0.
        if (col > 1) {
          prop(field, kPtPropRule) = kRuleAfterReference;
          prop(field, kPtPropRefColumn) = col - 1;
          prop(field, kPtPropRefLine) = 1;
        } else {
          prop(field, kPtPropRule) = 0;
          prop(field, kPtPropRefColumn) = 0;
          prop(field, kPtPropRefLine) = 0;
        }
        break;
      case 3:
        prop(field, kPtPropRule) = kRuleCentred;
        prop(field, kPtPropRefColumn) = col;
        prop(field, kPtPropRefLine) = 1;
        break;
      default:
        status = kPtBadLayoutAtLayout;
        return;
    }
  }
  // The rules have to be stored first, because PTLAYC reads them back from the fields. If the
  // layout fails, the block stays open, so the columns can still be changed with PTCFMT and PTENDC
  // called again.
  PTLAYC(index, status);
  if (status == kPtOk) t->blockOpen = false;
}

void PTENDD(int index, int& status) {
  PtTable* t = ptDefinedTable(index, status);
  if (t == nullptr) return;
  // A table for which PTBEGC was never called is refused with the same status as one whose block
  // is still open, so a finished definition always has a laid-out block.
  if (t->blockOpen || !t->hasBlock) {
    status = kPtBlockStillOpen;
    return;
  }
  gPtcom.defining = false;
}

void PTSFLG(int index, bool flag, int& status) {
  bool any = false;
  for (const PtTable& t : gPtcom.tables) any = any || !t.name.blank();
  if (!any) {
    status = kPtNoTables;
    return;
  }
  // An index outside the table range changes nothing and still gives kPtOk; the status only tells
  // whether any table exists.
  if (index >= 1 && index <= kPtMaxTables) gPtcom.tables[static_cast<std::size_t>(index - 1)].headingRepeat = flag;
  status = kPtOk;
}

// ---- Stores ---------------------------------------------------------------------------

namespace {

// The first free entry of a store, else the next unused one within its
// capacity; FULL when none is left.
template <typename IsFree>
void allocateEntry(int& used, int capacity, IsFree isFree, int full, int& entry, int& status) {
  // Freed entries are reused before the store grows. With 3 used and entry 2 free, the result is 2
  // and USED stays 3; with none free it is 4. ENTRY is left unchanged when the store is full.
  for (int i = 1; i <= used; ++i)
    if (isFree(i)) {
      entry = i;
      status = kPtOk;
      return;
    }
  if (used >= capacity) {
    status = full;
    return;
  }
  entry = ++used;
  status = kPtOk;
}

}  // namespace

void PTFALC(int& field, int& status) {
  PTCOM& c = gPtcom;
  // Heading 0 means a taken field without a heading, and -1 a free one. Callers have to run
  // clearField on the result, or a recycled field would remain marked as free.
  allocateEntry(c.fieldsUsed, kPtFields, [](int i) { return prop(i, kPtPropHeading) == -1; }, kPtFieldBufferFull,
                field, status);
}

void PTNALC(int& entry, int& status) {
  PTCOM& c = gPtcom;
  allocateEntry(c.namesUsed, kPtNames, [&c](int i) { return !c.nameTaken[static_cast<std::size_t>(i)]; },
                kPtNameBufferFull, entry, status);
}

void PTTALC(int& entry, int& status) {
  // Entries are marked taken apart from their text: a piece of 131 blanks
  // is a taken entry too, and must not be handed out again while its chain
  // lives (the chain would then link to itself).
  PTCOM& c = gPtcom;
  allocateEntry(c.textsUsed, kPtTextEntries, [&c](int i) { return !c.textTaken[static_cast<std::size_t>(i)]; },
                kPtTextBufferFull, entry, status);
}

int PTGFPR(int table, int field, int property) {
  const PTCOM& c = gPtcom;
  if (field < 1 || field > c.fieldsUsed) {
    PTDUMP();
    TYPERR("PTGFPR", "Pointer to ITFLD is out of range", field);
  }
  const int own = c.itfld[static_cast<std::size_t>(field)][static_cast<std::size_t>(property)];
  // The field's own value wins unless it is 0; then the table's default field for the same kind is
  // read. An integer column without a width thus gets 8. With no valid table or kind there is no
  // default to consult and the 0 is returned.
  if (own != 0 || table < 1 || table > kPtMaxTables) return own;
  const int kind = c.itfld[static_cast<std::size_t>(field)][kPtPropKind];
  if (kind < kPtInteger || kind > kPtDouble) return own;
  const int def = c.tables[static_cast<std::size_t>(table - 1)].defaultField[static_cast<std::size_t>(kind - 1)];
  if (def < 1 || def > c.fieldsUsed) {
    PTDUMP();
    TYPERR("PTGFPR", "Pointer to ITFLD is out of range", def);
  }
  return c.itfld[static_cast<std::size_t>(def)][static_cast<std::size_t>(property)];
}

void PTTXAS(int first, FText text, int& length, int& status) {
  const std::string joined = ptJoinedText(first);
  ftAssign(text, joined);
  // The length reported is what fits the receiver: 200 joined characters put into a text of 132
  // give 132.
  length = std::min(static_cast<int>(joined.size()), static_cast<int>(text.size()));
  status = kPtOk;
}

// ---- Column layout --------------------------------------------------------------------

void PTLAYC(int table, int& status) {
  PtTable& t = gPtcom.tables[static_cast<std::size_t>(table - 1)];
  const int n = t.columnCount;
  std::array<int, kPtMaxColumns> valueWidth{};
  std::array<int, kPtMaxColumns> printWidth{};
  std::array<int, kPtMaxColumns> start{};
  std::array<int, kPtMaxColumns> rule{};
  for (int i = 0; i < n; ++i) {
    const auto u = static_cast<std::size_t>(i);
    const int field = t.columnField[u];
    int w = prop(field, kPtPropWidth);
    // The default width is written back to the field, so it is fixed from here on and later reads
    // find it without the table's defaults.
    if (w == 0) {
      w = PTGFPR(table, field, kPtPropWidth);
      prop(field, kPtPropWidth) = w;
    }
    valueWidth[u] = w;
    // A column is as wide as the larger of its values and its heading: width 8 under a heading of
    // 12 characters prints 12 wide.
    printWidth[u] = std::max(w, static_cast<int>(ptColumnHeading(field).size()));
    rule[u] = PTGFPR(table, field, kPtPropRule);
  }
  switch (t.layoutKind) {
    case 1:
      for (int i = 0; i < n; ++i) {
        const auto u = static_cast<std::size_t>(i);
        start[u] = PTGFPR(table, t.columnField[u], kPtPropValuePos);
        // At least one blank must separate the columns. A first column at 1 with width 8 ends at
        // 8, so the next may start at 10, while 9 is refused as an overlap.
        if (i > 0 && start[u] <= start[u - 1] + printWidth[u - 1]) {
          status = kPtOverlap;
          return;
        }
      }
      break;
    case 2:
    case 4:
      // Rule 5 (one blank after the previous column) is where the columns
      // already stand; one block has no other block to align with.
      for (int i = 0; i < n; ++i) {
        const auto u = static_cast<std::size_t>(i);
        // Widths of 8 and 10 give the starts 1 and 1 + 8 + 1 = 10.
        start[u] = i == 0 ? 1 : start[u - 1] + printWidth[u - 1] + 1;
      }
      break;
    case 3: {
      // Grid column i holds column i alone, so it is as wide as that column.
      int gridStart = 1;
      for (int i = 0; i < n; ++i) {
        const auto u = static_cast<std::size_t>(i);
        const int gridWidth = printWidth[u];
        // Rule 1 places the column at the left of its grid column, 3 at the right, and the rest
        // centre it. As the grid width equals the print width, all three give gridStart at
        // present.
        if (rule[u] == 1) {
          start[u] = gridStart;
        } else if (rule[u] == 3) {
          start[u] = gridStart + gridWidth - printWidth[u];
        } else {
          start[u] = gridStart + (gridWidth - printWidth[u]) / 2;
        }
        gridStart += gridWidth + 1;
      }
      break;
    }
    default:
      status = kPtBadLayoutAtLayout;
      return;
  }
  // Shifts the columns together so that the leftmost starts at position 1. Layout kind 1 is left
  // out, because its positions were chosen by the caller.
  if (t.layoutKind != 1) {
    const int smallest = *std::min_element(start.begin(), start.begin() + n);
    for (int i = 0; i < n; ++i) start[static_cast<std::size_t>(i)] += 1 - smallest;
  }
  int width = 0;
  for (int i = 0; i < n; ++i) {
    const auto u = static_cast<std::size_t>(i);
    // The table's width is the last position any column reaches: starts 1 and 10 with widths 8 and
    // 10 give 19.
    width = std::max(width, start[u] + printWidth[u] - 1);
    // For layout kind 1 the value position was the input and must not be overwritten.
    if (t.layoutKind == 1) continue;
    int position = start[u];
    // A value narrower than its heading is centred for rule 2 and otherwise set flush right. Width
    // 8 in a column of 12 starting at 1 goes to 3 when centred and to 5 when flush right.
    if (valueWidth[u] != printWidth[u])
      position += rule[u] == kRuleCentred ? (printWidth[u] - valueWidth[u]) / 2 : printWidth[u] - valueWidth[u];
    prop(t.columnField[u], kPtPropValuePos) = position;
  }
  t.width = width;
  status = kPtOk;
}

// Identifies this module itself, whereas PTPROG records the calling program; the shared state is
// neither read nor changed.
void VERSION_8(FText n, FText s, FText v, FText i, FText r, FText d) {
  versionFill({"TYPLEX", "ULVAR Extended Print Module", "D5.5-05", "", "15-FEB-2011 14:17"}, n, s, v, i, r, d);
}

}  // namespace liskavor
