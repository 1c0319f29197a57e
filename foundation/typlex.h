// TYPLEX: the extended print module.
//
// Prints reports as tables on one of up to five print destinations (a list
// file, the screen, a comma-separated file). A print goes:
//
//   PTLAYO();
//   PTDEFT("PRIFUN", 3, index, exists, st);          // PTDELT + PTDEFT again when it exists
//   PTTITL(index, "Wave spectra", st);
//   PTBEGC(index, st);
//   PTDCOL(index, 1, 1, "Name", "Name of the spectrum", "A", st);
//   PTCFMT(index, 1, 1, 8, 0, st);
//   ...                                             // one PTDCOL + PTCFMT per column
//   PTENDC(index, st);  PTENDD(index, st);
//   PTSTRT("PRIFUN", index, st);
//   PTTEXT(index, " ", st);  PTTEXT(index, " ", st);  PTHEAD(index, 2, st);
//   for each object: PTPTXT / PTPINT / PTPVAL ..., PTPROW(index, st); if (PTSTOP()) break;
//   PTDELT("PRIFUN", st);
//
// Pages, headings and lines go through the low-level print module
// (typlor.h). Every routine with a status sets it to 0 when it succeeds and
// otherwise to one of the kPt... codes below; no message is issued. The one
// fatal stop is the internal field check of PTGFPR, which first writes the
// dump file PTDUMP.DMP.
//
// Settings a user can change (destination width and page length, title
// lines) never stop the program: page heads that do not fit are cut, a page
// too short for its heads is lengthened with a warning, and a destination
// wider than 132 characters is printed in the wide class.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ftext.h"
#include "platform/recio_outfile.h"

namespace liskavor {

// ---- Capacities -------------------------------------------------------------
inline constexpr int kPtMaxDestinations = 5;
inline constexpr int kPtMaxTables = 5;
inline constexpr int kPtMaxColumns = 36;
inline constexpr int kPtMaxTitleLines = 10;
inline constexpr int kPtMaxIdentLines = 6;
inline constexpr int kPtFields = 200;
inline constexpr int kPtProperties = 23;
inline constexpr int kPtNames = 220;
inline constexpr int kPtTextEntries = 600;
inline constexpr int kPtPieceLength = 131;
inline constexpr int kPtLongText = 1310;
inline constexpr int kPtHeadingLength = 60;
inline constexpr int kPtMaxPrintLines = 15;
inline constexpr int kPtMaxHeadingLines = 19;
// Room of one row or heading line: the widest destination, a semicolon after
// its last cell, and some slack for headings that reach beyond their cells.
inline constexpr int kPtLineRoom = 1320;
// Print files of the session's own that it knows (PTCOM::sessionFiles).
inline constexpr std::size_t kPtMaxSessionFiles = 256;

// ---- Destination kinds ------------------------------------------------------
inline constexpr int kPtListFile = 0;
inline constexpr int kPtScreen = 1;
inline constexpr int kPtCsvFile = 2;

// ---- Value kinds and forms (field properties 3 and 5) -------------------------
inline constexpr int kPtInteger = 1;
inline constexpr int kPtReal = 2;
inline constexpr int kPtText = 3;
inline constexpr int kPtDouble = 4;
inline constexpr int kPtFixed = 1;
inline constexpr int kPtExponent = 2;

// Field property numbers (1-based, as the dump lists them).
inline constexpr int kPtPropHeading = 1;
inline constexpr int kPtPropDescription = 2;
inline constexpr int kPtPropKind = 3;
inline constexpr int kPtPropWidth = 4;
inline constexpr int kPtPropForm = 5;
inline constexpr int kPtPropDecimals = 6;
inline constexpr int kPtPropExpDigits = 7;
inline constexpr int kPtPropValuePos = 8;
inline constexpr int kPtPropScale = 17;
inline constexpr int kPtPropRule = 19;
inline constexpr int kPtPropRefColumn = 20;
inline constexpr int kPtPropRefLine = 21;

// ---- PTSTATUS -----------------------------------------------------------------
inline constexpr int kPtOk = 0;
inline constexpr int kPtTooManyDestinations = 1;
inline constexpr int kPtBadDestinationIndex = 2;
inline constexpr int kPtTooManyIdentLines = 3;
inline constexpr int kPtBadTableNameLength = 4;
inline constexpr int kPtBadLayoutKind = 5;
inline constexpr int kPtBlankText = 6;
inline constexpr int kPtDefinitionOpen = 7;
inline constexpr int kPtNoDefinitionOpen = 8;
inline constexpr int kPtTooManyTitles = 9;
inline constexpr int kPtTitleTooLong = 10;
inline constexpr int kPtNoTables = 15;
inline constexpr int kPtTextBufferFull = 16;
inline constexpr int kPtNotBeingDefined = 17;
inline constexpr int kPtBadTypeLetter = 26;
inline constexpr int kPtBlockOpen = 28;
inline constexpr int kPtHasBlock = 29;
inline constexpr int kPtBadIntegerWidth = 31;
inline constexpr int kPtBadRealWidth = 33;
inline constexpr int kPtBadTextWidth = 34;
inline constexpr int kPtBlockNotOpen = 35;
inline constexpr int kPtNoBlock = 38;
inline constexpr int kPtBadBlock = 39;
inline constexpr int kPtColumnTooHigh = 40;
inline constexpr int kPtColumnTooLow = 41;
inline constexpr int kPtColumnDefined = 42;
inline constexpr int kPtColumnNotNext = 43;
inline constexpr int kPtFieldBufferFull = 44;
inline constexpr int kPtColumnUndefined = 45;
inline constexpr int kPtHeadingTooLong = 47;
inline constexpr int kPtNameBufferFull = 49;
inline constexpr int kPtDescriptionTooLong = 53;
inline constexpr int kPtNoColumns = 55;
inline constexpr int kPtBadDestinationKind = 62;
inline constexpr int kPtBadLayoutAtLayout = 63;
inline constexpr int kPtNoPosition = 64;
inline constexpr int kPtOverlap = 65;
inline constexpr int kPtBadDecimals = 67;
inline constexpr int kPtBlockStillOpen = 74;
inline constexpr int kPtNoSuchTable = 88;
inline constexpr int kPtNoSuchDestination = 89;
inline constexpr int kPtColumnTooWide = 90;
inline constexpr int kPtBlankDestinationName = 92;
inline constexpr int kPtDestinationNameTooLong = 93;
inline constexpr int kPtDestinationExists = 95;
inline constexpr int kPtBadPageAnswer = 100;
inline constexpr int kPtNotStarted = 101;
inline constexpr int kPtNomNameTooWide = 102;
inline constexpr int kPtNomNoBreak = 103;
inline constexpr int kPtNomIndentTooLarge = 104;
inline constexpr int kPtNotInteger = 107;
inline constexpr int kPtNotReal = 113;
inline constexpr int kPtNotText = 114;
inline constexpr int kPtNoDestination = 116;
inline constexpr int kPtBlankFileName = 117;
inline constexpr int kPtIsScreen = 118;
inline constexpr int kPtCloseFailed = 119;
inline constexpr int kPtOpenFailed = 120;
inline constexpr int kPtNoSuchTableToDelete = 121;
inline constexpr int kPtIntegerNotPlaced = -2;
inline constexpr int kPtRealNotPlaced = -4;
inline constexpr int kPtTextNotPlaced = -6;
inline constexpr int kPtColumnNotPlaced = -9;

// ---- State ----------------------------------------------------------------------

struct PtDestination {
  FixedText<10> name;
  int unit = 0;
  int kind = kPtListFile;
  int width = 0;
  int pageLength = 0;
  FixedText<80> prefix;
  FixedText<80> fileName;
  FixedText<4> extension;
  bool open = false;
};

// A print file this session created, whatever name reaches it now, held
// so that no file of the user's can take its place in the file system's
// numbering (RioHeldFile). SERIAL counts the files made in the session: a
// command taken back forgets those it made.
struct PtSessionFile {
  RioHeldFile file;
  std::uint64_t serial = 0;
};

struct PtTable {
  FixedText<10> name;  // blank: a free slot
  int layoutKind = 0;
  int layoutMode = 0;
  int titleCount = 0;
  std::array<int, kPtMaxTitleLines> titleFirst{};  // first text entry of each title line
  bool hasBlock = false;
  bool blockOpen = false;
  int wrapMode = 0;
  int columnCount = 0;
  std::array<int, kPtMaxColumns> columnField{};    // field of each column number
  std::array<int, 4> defaultField{};               // integer, real, text, double
  int width = 0;
  bool headingRepeat = true;
};

struct PtCell {
  int column = 0;    // column number in the block
  int field = 0;
  int width = 0;
  int position = 0;  // 1-based
};

struct PtPrintLine {
  std::array<PtCell, kPtMaxColumns> cells{};
  int cellCount = 0;
  int end = 0;  // recorded before the lines are right-aligned
};

// The print context of the one started table.
struct PtContext {
  int table = 0;        // 0: no table started
  int destination = 0;
  bool pageStarted = false;
  int lineCount = 0;
  std::array<PtPrintLine, kPtMaxPrintLines> lines{};
  std::array<std::array<char, kPtLineRoom>, kPtMaxPrintLines> row{};
  std::array<std::array<char, kPtLineRoom>, kPtMaxHeadingLines> heading{};
  int headingCount = 0;
  // A screen has no page heads: the titles of the table, placed as on a
  // page of a file (as many as a page head holds), wait here for the
  // table's first output. A vector rather than an array of strings, so
  // that the module's state stays a constant that every compiler can
  // build when the program is compiled.
  std::vector<std::string> screenTitles;
};

struct PTCOM {
  // Destinations.
  std::array<PtDestination, kPtMaxDestinations> destinations{};
  int destinationCount = 0;
  int current = 0;

  // Program identification and banner texts.
  std::array<FixedText<60>, kPtMaxIdentLines> ident{};
  int identCount = 0;
  FixedText<8> systemName;
  FixedText<9> programName;
  FixedText<256> subtitle;
  FixedText<8> version;
  FixedText<8> implUpdate;
  FixedText<131> remark;
  FixedText<11> date;

  // Tables and the definition state.
  std::array<PtTable, kPtMaxTables> tables{};
  int tablesUsed = 0;       // slots used so far
  bool defining = false;
  int definingTable = 0;    // the table whose definition was opened last
  int lastDefined = 0;      // where a sixth definition drops a table

  // Stores. Fields and entries are 1-based as their numbers are stored;
  // element 0 is unused.
  std::array<std::array<int, kPtProperties + 1>, kPtFields + 1> itfld{};
  int fieldsUsed = 0;
  std::array<FixedText<kPtHeadingLength>, kPtNames + 1> names{};
  std::array<bool, kPtNames + 1> nameTaken{};
  int namesUsed = 0;
  std::array<FixedText<kPtPieceLength>, kPtTextEntries + 1> texts{};
  std::array<int, kPtTextEntries + 1> textLink{};
  std::array<bool, kPtTextEntries + 1> textTaken{};
  int textsUsed = 0;

  // Print state.
  PtContext context;
  int pageBreakOption = 0;
  bool subPageReset = false;
  bool stopRequest = false;
  int dumpUnit = 0;

  // The destination whose file the last PTSTRT could not open (status
  // 120; 0 when none), the file facility's status of that open and the
  // system's error (errno; 0 when the system gave none), and whether the
  // open failed because every name of the file's own was taken (the
  // rollback layer keeps which: rbkOutputNamesTaken). The state holds no
  // string, so that it is set up when the program is loaded.
  int openFailedDestination = 0;
  int openFailedIos = 0;
  int openFailedError = 0;
  bool openFailedNamesTaken = false;

  // The print files this session created. A destination that comes back
  // to one of them (after another file, or after the other destination on
  // the same unit) goes on at its end: starting it anew would move the
  // session's earlier prints aside, to be lost at the next such turn. Each
  // holds a descriptor: past kPtMaxSessionFiles the oldest is let go and
  // becomes a file like any other, so that the session never runs out of
  // descriptors for the files it must open.
  std::vector<PtSessionFile> sessionFiles;
  std::uint64_t sessionFilesMade = 0;
};

PTCOM& ptcom();
// Back to the state before PTINIT (tests).
void ptcomReset();

// ---- Start-up and identification ------------------------------------------------
void PTINIT(int dumpUnit, int& status);
void PTPROG(std::string_view systemName, std::string_view programName, std::string_view subtitle,
            std::string_view version, std::string_view implUpdate, std::string_view remark,
            std::string_view date, int n, std::span<const std::string_view> lines, int& status);
void PTLAYO();

// ---- Destinations ----------------------------------------------------------------
void PTFREG(std::string_view name, int unit, int kind, int& index, int& status);
void PTFSIZ(int destination, int pageLength, int width, int& status);
void PTFCLS(int mode, int destination, int& status);
void PTFFIL(std::string_view name, std::string_view prefix, std::string_view fileName, int& status);
void PTFSEL(std::string_view name, int& destination, int& status);
// The file a destination of KIND opens for PREFIX and FILENAME as PTFFIL
// stores them (the prefix "[]" is the current folder).
std::string ptFilePath(std::string_view prefix, std::string_view fileName, int kind);
// The file the file destination NAME prints to, as ptFilePath forms it
// (empty when NAME is no file destination).
std::string ptDestinationFile(std::string_view name);
// The file destination whose print file is open now, its unit holding that
// very file (0: none). Its file is opened by the first table started on
// it, so the print settings ask here rather than remember it.
int ptOpenFileDestination();
// After PTSTRT's status 120, for the caller's message (the module issues
// none): the print file it could not open and why (its folder, an old
// file of that name that could not be moved aside, or the file facility's
// error). Both empty when the last PTSTRT opened no file in vain.
struct PtOpenFailure {
  std::string file;
  std::string reason;
};
PtOpenFailure ptOpenFailure();

// ---- Table definition ------------------------------------------------------------
void PTDEFT(std::string_view name, int layoutKind, int& index, bool& exists, int& status);
void PTDELT(std::string_view name, int& status);
void PTTITL(int index, std::string_view text, int& status);
void PTBEGC(int index, int& status);
void PTDCOL(int index, int block, int column, std::string_view heading, std::string_view description,
            std::string_view typeLetter, int& status);
void PTCFMT(int index, int block, int column, int width, int decimals, int& status);
void PTENDC(int index, int& status);
void PTENDD(int index, int& status);

// ---- Printing --------------------------------------------------------------------
void PTSTRT(std::string_view name, int& index, int& status);
void PTTEXT(int index, std::string_view text, int& status);
void PTNOMC(int index, int& status);
bool PTSTOP();
void PTHEAD(int index, int& mode, int& status);
void PTNEED(int index, int n, int mode, int& status);
void PTPVAL(int index, int block, int column, float value, int& status);
void PTPINT(int index, int block, int column, int value, int& status);
void PTPTXT(int index, int block, int column, std::string_view text, int& status);
void PTPCTX(int index, int block, int column, std::string_view text, int& mode, int& status);
void PTPROW(int index, int& status);
void PTHOPT(int option, int unused);
// Whether a real does not fit a fixed-form field of WIDTH and DECIMALS, so
// that PTPVAL fills the cell with asterisks.
bool ptFixedOverflows(float value, int width, int decimals);
// The value field of COLUMN of the started table INDEX: its kind (kPtInteger,
// kPtReal, ...; 0 when INDEX is not started or COLUMN not defined), its
// width and, for a real, its form and decimals.
struct PtValueField {
  int kind = 0;
  int width = 0;
  int form = 0;
  int decimals = 0;
};
PtValueField ptValueField(int index, int column);
void PTSFLG(int index, bool flag, int& status);

// ---- Internal routines -------------------------------------------------------------
void PTFALC(int& field, int& status);
void PTNALC(int& entry, int& status);
void PTTALC(int& entry, int& status);
// A property with inheritance from the table's default field; an out-of-range
// field number writes the dump file and stops the program.
int PTGFPR(int table, int field, int property);
void PTLAYC(int table, int& status);
// TEXT receives the joined pieces (blank-padded); LENGTH their length.
void PTTXAS(int first, FText text, int& length, int& status);
void PTDUMP();

// The module's version record.
void VERSION_8(FText name, FText subtitle, FText version, FText implUpdate, FText remark, FText date);

}  // namespace liskavor
