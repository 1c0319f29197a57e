// The results interface file toolkit: its status codes, its one state object
// (file table, table of data groups, scratch-array slots, record chunk
// streams) and the helpers its routines share.
//
// Word pointers. Headers, pointer tables, directory entries and chain
// targets of headers are integer pointers (the unit of MARI02/IAMI03: one
// integer of the file's integer length L). Record addresses in table
// entries are positions of the record's precision: 4-byte positions
// (MARS02/IAMS03) for single-precision groups, 8-byte items (MARD02/IAMD03)
// for double-precision ones. The block chain of the MD-file is read as
// 4-byte positions from position 1.
//
// Invariants of a data group (RifGroup):
//  - NWALL == -1: temporary table in scratch array IATAB, word 0 at IPTAB;
//    one reference: indexed like a file table; two or three: a list of
//    record addresses in write order, IDSEQ of them.
//  - NWALL >= 0 and IHTAB > 0: header at IHTAB, table at IPTAB with
//    extent + 1 integers (extent = NWALL, NWALL*NWALL2 or
//    NWALL*NWALL2*NWALL3), NWTABk <= NWALLk.
//  - A group loaded from a file is accepted only when these hold and the
//    table lies inside the file (rifCheckLoadedGroup), outside its header
//    with word 0 holding 0, and no other entry of the directory gives its
//    header or its name (CSEL73).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ftext.h"

namespace liskavor {

// ---------------------------------------------------------------------------
// Status codes (RIFSTATUS)
// ---------------------------------------------------------------------------
inline constexpr int kRifOk = 0;
inline constexpr int kRifEndOfData = 7301;
inline constexpr int kRifEndOfFile = -7301;
inline constexpr int kRifEndOfSuperelement = 7302;
inline constexpr int kRifEndOfGroup = 7303;
inline constexpr int kRifTruncated = 7304;
inline constexpr int kRifUiuTooLong = -7304;
inline constexpr int kRifOutsideTable = 7305;  // reading; on writing: table extended
inline constexpr int kRifNoRecord = 7306;
inline constexpr int kRifRecordExists = 7307;
inline constexpr int kRifBadFileType = -7308;
inline constexpr int kRifNoGroup = 7309;
inline constexpr int kRifTableExists = 7310;
inline constexpr int kRifNoScratchArray = -7311;
inline constexpr int kRifCreateFailed = -7312;
inline constexpr int kRifAllocTableFailed = -7313;
inline constexpr int kRifWriteTableFailed = -7314;
inline constexpr int kRifWriteDirectFailed = -7315;
inline constexpr int kRifWriteFormattedFailed = -7316;
inline constexpr int kRifWriteUnformattedFailed = -7317;
inline constexpr int kRifAllocRecordFailed = -7318;
inline constexpr int kRifWriteProtected = -7319;
inline constexpr int kRifTemporaryTable = 7321;
inline constexpr int kRifReleaseFailed = -7322;
inline constexpr int kRifReadTableFailed = -7324;
inline constexpr int kRifReadDirectFailed = -7325;
inline constexpr int kRifReadFormattedFailed = -7326;
inline constexpr int kRifReadUnformattedFailed = -7327;
inline constexpr int kRifUnknownType = 7331;
inline constexpr int kRifPointerOutside = 7332;
inline constexpr int kRifReduceIgnored = 7333;
inline constexpr int kRifTooManyGroups = -7334;
inline constexpr int kRifMaxReference = -7335;
inline constexpr int kRifZeroReference = -7336;
inline constexpr int kRifHeaderCorrupt = -7337;
inline constexpr int kRifBlankHeaderSkipped = 7337;
inline constexpr int kRifUiuBadKind = -7339;
inline constexpr int kRifEmptyFile = 7341;
inline constexpr int kRifSetNotFound = 7345;
inline constexpr int kRifSuperelementNotFound = -7346;
inline constexpr int kRifCloseFailed = -7349;
inline constexpr int kRifChainMore = 7351;
inline constexpr int kRifChainLast = 7352;
inline constexpr int kRifCannotLengthen = -7353;
inline constexpr int kRifFormat24 = 7354;
inline constexpr int kRifRecordDestroyed = -7356;
inline constexpr int kRifHeaderOnFile = -7399;
inline constexpr int kRifNoFileSlot = 7399;

// ---------------------------------------------------------------------------
// Capacities
// ---------------------------------------------------------------------------
inline constexpr int kRifMaxGroups = 200;
inline constexpr int kRifGroupWords = 18;  // IND = 18 (group - 1) + 1
inline constexpr int kRifFileSlots = 10;
inline constexpr int kRifScratchSlots = 99;
inline constexpr int kRifMaxStreams = 50;
inline constexpr int kRifTypeSlots = 200;
// Largest product of the extents of one pointer table.
inline constexpr std::int64_t kRifMaxTableExtent = 2147300000;
// Entries of a directory: its NWTAB modulo this.
inline constexpr std::int64_t kRifDirectoryModulus = 8192;
// Words moved at a time between tables and buffers.
inline constexpr std::int64_t kRifCopyBlock = 300;

// The file kinds of a slot.
inline constexpr std::string_view kKindFormatted = "FORMATTED";
inline constexpr std::string_view kKindUnformatted = "UNFORMATTED";
inline constexpr std::string_view kKindKaplin = "KAPLIN";

// ---------------------------------------------------------------------------
// State
// ---------------------------------------------------------------------------

// RIFDGROUP, in field order.
struct RifGroup {
  std::int64_t IATAB = 0;
  std::int64_t IPTAB = 0;
  std::int64_t NWTAB = 0;
  std::int64_t NWALL = 0;
  std::int64_t IDSEQ = 0;
  std::int64_t IFTAB = 0;
  std::int64_t NRTAB = 0;
  std::int64_t IPSEQ = 0;
  std::int64_t ISQORD = 0;
  std::int64_t IHTAB = 0;
  std::int64_t IPDIR = 0;
  std::int64_t IRSET = 0;
  std::int64_t NWTAB2 = 0;
  std::int64_t NWTAB3 = 0;
  std::int64_t NWALL2 = 0;
  std::int64_t NWALL3 = 0;
  std::int64_t IDSEQ2 = 0;
  std::int64_t IDSEQ3 = 0;

  std::int64_t nref() const { return NRTAB % 10; }
  std::int64_t irec() const { return (NRTAB % 100) / 10; }
  // Precision of the record values: 1 four-byte, 2 eight-byte reals.
  std::int64_t ntab() const { return NRTAB / 100 >= 2 ? 2 : 1; }
  bool temporary() const { return NWALL == -1; }
};

// One slot of the file table (RIFFILETAB).
struct RifFileSlot {
  std::int64_t number = 0;  // MD-file number or record-I/O unit; 0 free
  FixedText<11> kind;
  FixedText<8> lastName;
  std::int64_t recordSize = 0;
  int width = 16;  // card number width of a sequential slot
  std::int64_t selectedSet = -1;
  std::int64_t directoryPointer = 0;
  // Sequential input: the card read ahead (the heading of the next record)
  // and whether one is pending; IRECSIZE's value-record size.
  bool cardPending = false;
  FixedText<8> cardName;
  std::array<double, 4> cardValues{};
  std::int64_t valueRecordSize = 0;
  // Sequential input: the lines (formatted) or records (unformatted) read
  // from the file so far, one that failed included, and the record-I/O
  // status of the read that failed (0 while none did).
  std::int64_t recordsRead = 0;
  int readStatus = 0;
  // Sequential input: the line or record of the heading card of the record
  // (or declaration) read last, and of the card read ahead.
  std::int64_t headingRead = 0;
  std::int64_t pendingRead = 0;
  // Sequential input: the last count-first record ended at the heading of
  // the next record before its count of words was met.
  bool endedBeforeCount = false;
  // Sequential input: the first value of the last record that no 4-byte
  // real holds (NaN, an infinity, or one past the largest 4-byte real),
  // and the line or record of its card (0: none).
  double valueBeyond = 0.0;
  std::int64_t valueBeyondAt = 0;

  bool free() const { return number == 0; }
};

// One slot of UIFTSLOT.
struct RifScratchSlot {
  int state = -2;  // -2 not opened, 0 free, 1 taken, 2 internal
  FixedText<6> owner;
  FixedText<50> description;
};

// What the tables of the output file are held to (rifLimitTables): the
// most entries of all of them together (0: no more than kRifMaxTableExtent
// each), and of a table that a declaration read from a sequential input
// makes ahead of its records (0: as many as it may have).
struct RifTableLimits {
  std::int64_t entries = 0;
  std::int64_t declared = 0;
};

// A pointer table refused for its size (status -7335): the group, the
// extents asked for (of its nref reference numbers), the entries their
// product passed (`room`), and the limit of all tables together that left
// that room (0: the largest table was the limit).
struct RifTableRefusal {
  FixedText<8> name;
  std::int64_t nref = 1;
  std::array<std::int64_t, 3> extents{};
  std::int64_t room = 0;
  std::int64_t limit = 0;
};

// The record PRES73 was given last on a direct-access output file: its
// group and the reference numbers it is filed under, and the address of
// the record already filed there when PRES73 wrote nothing for that reason
// (7307), else 0.
struct RifWrittenRecord {
  FixedText<8> name;
  std::int64_t nref = 0;
  std::array<std::int64_t, 3> ref{};
  int IND = 0;
  std::int64_t existing = 0;
};

struct RifChunkStream {
  std::int64_t position = 0;
  std::int64_t remaining = 0;
};

struct RifCom {
  // Table of data groups (RIFDGTAB).
  std::array<FixedText<8>, kRifMaxGroups> names{};
  std::array<RifGroup, kRifMaxGroups> groups{};
  int groupCount = 0;
  int lastInput = 0;   // group number found last on the input side (0 none)
  int lastOutput = 0;  // the same on the output side

  // File table.
  std::array<RifFileSlot, kRifFileSlots + 1> slots{};  // 1 .. 10
  int inputSlot = 0;
  int outputSlot = 0;
  int printSwitch = 0;

  // Set up at the first selection of a direct-access file in the run.
  bool kaplinSetUp = false;
  std::int64_t defaultOrder = 1;
  std::int64_t kind1Array = 7;
  std::vector<std::int64_t> spareArrays;

  // Toolkit start-up: the MD-file units and the scratch-array slots.
  std::int64_t mdFileCount = 0;
  std::vector<std::int64_t> mdUnits;  // unit of MD-file k at k - 1
  std::array<RifScratchSlot, kRifScratchSlots + 1> scratch{};  // 1 .. 99
  int lastFoundSlot = 0;

  // The first value of the last direct-access record read that its 4-byte
  // word cannot hold (an 8-byte value: it reads as 0 or the largest 4-byte
  // real), and that word of the record (0: none).
  double valueBeyond = 0.0;
  std::int64_t valueBeyondWord = 0;
  // The count (word 1) of the last direct-access record read, when it is
  // below 1 and the record so empty (none: that record's count was 1 or
  // more, or could not be read).
  std::optional<std::int64_t> emptyCount;
  // The count of the last direct-access record read, when its words could
  // not be read after it: the file ends before them (none: that record's
  // words were read, or its count could not be).
  std::optional<std::int64_t> unreadCount;
  // The position of the last direct-access record read, when it lies
  // outside the data the file holds, so that not even its count could be
  // read (none: its count was read, or failed otherwise).
  std::optional<std::int64_t> outsideAt;

  // Record chunks of the output file.
  std::int64_t chunkFile = 0;
  FixedText<8> chunkGroup;
  std::int64_t chunkSize = 0;
  std::int64_t chunkNspi = 2;
  int streamCount = 0;
  std::array<RifChunkStream, kRifMaxStreams + 1> streams{};  // 1 .. 50

  // Names of the predefined types of code 41 (collected on first use).
  std::vector<std::string> textTypeNames;

  // Why the last OPEN73, SFIL73 or CSEL73 did not do what it was asked,
  // in a sentence for the user, who does not see the toolkit's print unit:
  // OPEN73 of a file to read that answered "EMPTY" or "ERROR" although the
  // file opened, a file that could not be selected, a results set that
  // could not be made current. Each of them empties it on entry (OPEN73
  // keeps an empty old file's warning). A reason too long for one line of
  // a message is given as two, parted by a newline.
  std::string fault;

  // What the output file's tables are held to while a sequential file is
  // copied into it, and the last table refused for its size.
  RifTableLimits tableLimits;
  std::optional<RifTableRefusal> tableRefusal;
  // Entries of the tables that extensions replaced on the output file
  // while limits were named: their space stays in the file, so it counts
  // against the limit as the tables in use do.
  std::int64_t replacedTableEntries = 0;

  RifWrittenRecord lastWrite;

  // Table words written by extensions into the tables that replace the
  // extended ones: what growing tables cost, watched by tests.
  std::int64_t extensionWordsCopied = 0;
  // Pointer-table entries read to find or count records (by reference, in
  // sequence, counting them, and a writer's look at the entry it fills):
  // what finding records costs, watched by tests. Extensions are counted
  // above.
  std::int64_t tableEntriesRead = 0;
};

RifCom& rifcom();
void rifReset();

// ---------------------------------------------------------------------------
// Predefined data types (RIFTYPES)
// ---------------------------------------------------------------------------
struct RifType {
  std::string_view name;
  int code;
};
// Slot k (1 .. 200) of the table.
const RifType& rifType(int slot);

// ---------------------------------------------------------------------------
// Helpers shared by the toolkit's routines
// ---------------------------------------------------------------------------

// Group number g (1 .. 200) of index IND = 18 (g - 1) + 1, and back.
inline int rifGroupOf(std::int64_t IND) { return static_cast<int>((IND - 1) / kRifGroupWords + 1); }
inline int rifIndOf(int group) { return kRifGroupWords * (group - 1) + 1; }
// The group at IND (IND from FDGI73/FDGO73, never 0).
RifGroup& rifGroupAt(std::int64_t IND);
std::string_view rifGroupName(std::int64_t IND);

// The MD-file number of the current input (output) file when that slot is
// a direct-access file, else -1 (matches no group).
std::int64_t rifInputFile();
std::int64_t rifOutputFile();
// The kind of the input (output) slot, blank when there is none.
std::string_view rifInputKind();
std::string_view rifOutputKind();

// Where the reading of the current sequential input file stands, for a
// caller that must say where a file it copies failed.
struct RifSequentialPosition {
  bool sequential = false;  // the input slot is a sequential file
  bool formatted = false;
  std::int64_t recordsRead = 0;
  int readStatus = 0;
  std::int64_t headingRead = 0;  // the heading card of the last record
  // The last record was a count-first one that the heading of the next
  // record ended before its count of words was met: it holds fewer words
  // than its count gives.
  bool endedBeforeCount = false;
  // A value of the last record that its 4-byte word cannot hold (NaN, an
  // infinity, or one past the largest 4-byte real; the record holds 0 or
  // that largest real in its place), and the line or record of the card
  // that holds it (0: none).
  double valueBeyond = 0.0;
  std::int64_t valueBeyondAt = 0;
};
RifSequentialPosition rifSequentialInputPosition();
// Takes the current sequential input file back to its start, to be read
// again from its first record (its position counts start again). False
// when the input is no sequential file or cannot be rewound.
bool rifRewindSequentialInput();

// Pointer-table sizes. A table is counted by its entries, the product of
// the extents of its nref reference numbers (each at least 1). No table
// may have more than kRifMaxTableExtent. While a sequential file is copied
// into the output file, the copy holds its tables to smaller limits
// (rifLimitTables), and names the default ones after. A declaration read
// from the input gives its group's kind and reference numbers, but its
// extents are only the largest reference numbers its writer expected
// (which may be sparse; a few bytes can declare billions): a table of more
// entries than `declared` is not made ahead of the records, which extend
// it as far as their reference numbers need (rifDeclareFromInput). The
// tables of the output file together may not pass `entries`: a record
// whose reference numbers would make its table pass what the others leave
// is refused before the table is made.
void rifLimitTables(const RifTableLimits& limits);
// The entries of a table of nref reference numbers with the given extents
// (each taken as at least 1), or `cap` + 1 when they pass `cap` (the
// product is stopped there, so that it cannot overflow).
std::int64_t rifTableEntries(std::int64_t nref, std::span<const std::int64_t, 3> extents, std::int64_t cap);
// The most entries the table of group g (nullptr: a group not yet made)
// may have: kRifMaxTableExtent, and while limits are named no more than
// they leave beside the other tables of the output file (a temporary
// table counted as the table it becomes when completed), the tables that
// extensions replaced since the limits were named, and g's own table on
// the file, which a larger one replaces: the limit bounds the space the
// tables take in the file.
std::int64_t rifTableRoom(const RifGroup* g);
// Whether extents multiply to at most `room` entries; when not, the
// refusal is kept (replacing an earlier one) and false returned.
bool rifTableAllowed(std::string_view name, std::int64_t nref, std::span<const std::int64_t, 3> extents,
                     std::int64_t room);
// The refusal kept since the limits were named, if any, forgotten once
// taken.
std::optional<RifTableRefusal> rifTakeTableRefusal();
// PTAB73 for a declaration read from the sequential input. A declaration
// whose table would have more entries than the limits allow a declaration
// makes or extends no table beyond the extents its group already has, at
// least one entry per reference number (an extent not given still asks
// for a temporary table).
void rifDeclareFromInput(std::string_view IDGR, std::span<const int> ITAB, int ITYP, int& IERR);

// The closing line of an error: " *** ERROR RETURN FROM <routine>, ERROR
// FLAG =" with the status in 6 digits.
void rifErrorReturn(std::string_view routine, int status);
// A line on the toolkit's print unit.
void rifPrint(std::string_view line);

// A data-group name as its 8-character blank-padded text.
std::string rifName8(std::string_view name);

// Rounds a real to the nearest integer, halves away from zero; values
// beyond the 64-bit range give that range's ends.
std::int64_t rifNearest(double value);

// An 8-character name packed as a RIFTEXT (3 words).
std::array<std::int32_t, 3> rifPackName(std::string_view name);
// The name of packed words (blank when they hold no valid text).
std::string rifUnpackName(std::span<const std::int32_t> words);

// The header integers of a pointer table (from LH on) for a group of
// reference count nref with the given used and allocated extents: the
// compatible form (LH 5) whenever every packed value stays below 2^31,
// the expanded one (LH 7 or 9) otherwise. The type code is written less
// 100 for single precision.
std::vector<std::int64_t> rifHeaderWords(const RifGroup& g);
// Fills the extents, code and IPTAB of g from header integers read from a
// file (LH first). False when the header is not one of the three forms.
bool rifHeaderRead(std::span<const std::int64_t> header, RifGroup& g);

// The number of words of a table's extent (without word 0).
std::int64_t rifTableExtent(const RifGroup& g);

// The extents to which a writer extends the table on the file of group g
// when the record's reference numbers `ref` (as many as the group has, at
// least one) pass it. A table of a group made in this run (no directory
// entry: it lives in a file this program writes) grows by at least
// doubling each extent passed, so that records with rising references
// extend it a few times instead of once a record; the growth stays within
// the largest table (rifTableRoom), down to the references themselves,
// beyond which the declaration refuses as before. A table loaded from a
// file grows to the references exactly.
std::array<int, 3> rifGrownExtents(const RifGroup& g, std::span<const std::int64_t, 3> ref);

// Integer and 4-byte transfers at integer pointers of file F; false (the
// data handling system's flag negative) on failure.
bool rifReadIntegers(std::int64_t F, std::int64_t IPT, std::span<std::int64_t> out);
bool rifWriteIntegers(std::int64_t F, std::int64_t IPT, std::span<const std::int64_t> values);
// Reads out.size() entries of group g's pointer table at integer pointer
// IPT, from its scratch array when it has one (IATAB > 0), else from its
// file; counted in tableEntriesRead. False when the flag is negative.
bool rifTableRead(const RifGroup& g, std::int64_t IPT, std::span<std::int64_t> out);
// The packed name words and the integers that follow them, read at integer
// pointer IPT of file F (the name restored on a byte-swapped file): the
// header's start. `count` integers after the name, at most 9.
bool rifReadHeaderStart(std::int64_t F, std::int64_t IPT, std::int64_t count, std::string& name,
                        std::int64_t& IB, std::vector<std::int64_t>& after);

// The file's integer length L (1 or 2).
std::int64_t rifIntegerLength(std::int64_t F);
// An upper bound of the integer pointers of file F (from its length).
std::int64_t rifFileIntegers(std::int64_t F);
// Whether the data handling system's flag is negative; clear it.
bool rifKaplFailed();
std::int64_t rifKaplFlag();
void rifKaplClear();

// The items of file F that reads reach: 4-byte values when `values`,
// else integers of the file's integer length, up to the end of the words
// written (its control information's count) or of its bytes on disk,
// whichever comes first. Past the words written the data handling system's
// reads fail; past the disk's end, within them, they read zeros, so a file
// cut short shows as blocks and headers that are empty or damaged. -1 when
// not known (a file open for writing).
std::int64_t rifReadableItems(std::int64_t F, bool values);
// Whether `count` items of file F from position p on reach past its
// readable items (above): the file is cut short there. False when they are
// not known.
bool rifPastFileEnd(std::int64_t F, std::int64_t p, std::int64_t count, bool values);

// What the header of a group loaded from a file describes: a table that
// fits, values that describe no table (negative counts, more used than
// allocated, no table position), or a table larger than the largest table
// or than the file.
enum class RifLoadedTable { Fits, Destroyed, TooLarge };
// Checks a group loaded from a file against the table capacities and the
// file's size.
RifLoadedTable rifCheckLoadedGroup(const RifGroup& g);

// Frees the group at number g (clears name and entry; the count shrinks when
// it was the last).
void rifClearGroup(int g);

}  // namespace liskavor
