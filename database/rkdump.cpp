// The dump of the RK COMMON block: the pool, the frames, the open
// directories and, per directory, its control words, tables, fields,
// record access entries, the blocks of its resident pages and its names.
//
// The dump is written while a fatal error is reported, so it trusts none of
// the numbers it prints: every word it follows is range-checked first, and
// it only walks pages that are already in memory (the deleted-area list,
// which is not part of the full dump, is the one part that reads pages).
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "database/rkcom.h"
#include "database/rkdir.h"
#include "database/rkerr.h"
#include "database/rkpool.h"
#include "foundation/utxlib.h"
#include "platform/recio.h"

namespace liskavor {

namespace {

// A safe word read: 0 for an index outside the block.
std::int64_t peek(std::int64_t k) { return rkInBlock(k) ? rkWord(k) : 0; }

// Checks only the first and last word of the text, which is enough for a contiguous run: 4 words
// at k need k and k + 3 inside the block. Otherwise the result is blanks of the full length, so
// the columns after it stay in place.
std::string unpackSafe(std::int64_t k, int words, std::size_t length) {
  if (!rkInBlock(k) || !rkInBlock(k + words - 1)) return std::string(length, ' ');
  return rkUnpackAt(k, words, length);
}

// Output target for one dump part. The first failed write is remembered and line() then does
// nothing, so the dump functions ignore its result and just test failed() in their loops to stop
// early.
class DumpWriter {
 public:
  explicit DumpWriter(int unit) : unit_(unit) {}

  // Writes one line (a leading blank is added). False once a write failed;
  // the failure is reported on the error unit once.
  bool line(std::string_view text) {
    if (failed_) return false;
    int ios = 0;
    rioWriteLine(unit_, " " + std::string(text), ios);
    if (ios != 0) {
      // Set before the report. The report writes to the error unit directly and not through
      // line(), so it can neither recurse nor be suppressed by this flag.
      failed_ = true;
      reportFailure(ios);
    }
    return !failed_;
  }
  bool failed() const { return failed_; }

  void blank() { line(""); }
  void section(std::string_view heading, char underline) {
    blank();
    line(heading);
    line(std::string(heading.size(), underline));
    blank();
  }
  // Label lines: up to three "NAME=" + value items per line.
  void labels(std::initializer_list<std::pair<std::string_view, std::int64_t>> items, std::size_t labelWidth,
              std::size_t valueWidth) {
    // labelWidth counts the "=": with 6, "SIZIA" fills its 5 characters and "=" follows. A shorter
    // name is padded and a longer one is cut, so labelWidth must be at least 1 and one more than
    // the longest name.
    std::string text;
    int n = 0;
    for (const auto& [name, value] : items) {
      if (n > 0) text += "     ";
      std::string label(name);
      label.resize(labelWidth - 1, ' ');
      text += label + "=" + rioEditInt(value, static_cast<int>(valueWidth));
      ++n;
    }
    line(text);
  }
  // A column heading and the dashes under each column name.
  void columns(std::initializer_list<std::pair<std::string_view, std::size_t>> cols) {
    std::string names;
    std::string dashes;
    for (const auto& [name, width] : cols) {
      // Names are right-aligned to match the numbers below them: IDPAG with 5 and ALPAG with 7
      // give "IDPAG  ALPAG". An empty name leaves a blank gap of its width in both lines, which
      // the functions below use for text and separators. The widths given here have to match the
      // edit widths in the rows.
      const std::size_t w = std::max(width, name.size());
      names += std::string(w - name.size(), ' ') + std::string(name);
      dashes += std::string(w - name.size(), ' ') + std::string(name.size(), name.empty() ? ' ' : '-');
    }
    line(names);
    line(dashes);
  }

 private:
  void reportFailure(int ios) {
    // The failure may come while the block does not exist yet, since the fixed parameters are
    // dumped without it. The error unit then falls back to 6.
    const int eunit = rkInBlock(RkCtl::IEUNI) ? rkWord(RkCtl::IEUNI) : 6;
    std::array<char, 70> text;
    RKIIOE(ios, FText(text));
    int ignored = 0;
    rioWriteLine(eunit, "%RK--------INFORMATION", ignored);
    rioWriteLine(eunit, std::string(12, ' ') + "Failed to write to RKDUMP file", ignored);
    rioWriteLine(eunit, std::string(12, ' ') + std::string(text.data(), text.size()), ignored);
  }

  int unit_;
  bool failed_ = false;
};

// The block must be allocated and reach at least SLOTEND. Code that uses rkWord, rkSlot or rkFrame
// without a check of its own relies on this test having passed first.
bool poolStarted() { return !rkcom().ia.empty() && rkInBlock(RkCtl::SLOTEND); }

// Name of table t of the current directory, or blanks when t is outside 1 to MXTAB. The nested
// peek first fetches the offset of the control area and then the word in it; if that offset points
// outside the block, MXTAB reads as 0 and every number gives blanks.
std::string tableName(std::int64_t t) {
  const std::int64_t mxtab = peek(peek(RkCtl::OFDCT) + RkDct::MXTAB);
  if (t < 1 || t > mxtab) return std::string(kRkNameLength, ' ');
  return unpackSafe(peek(RkCtl::OFTAB) + kRkTableWords * t + RkTabW::NMTAB, 4, kRkNameLength);
}

// Part 1: constants first, then the control words, the frames and the slots of the open
// directories. It needs no current directory, unlike the other parts.
void dumpPool(DumpWriter& out) {
  out.blank();
  out.line("RK DATABASE SYSTEM DUMP  " + rkTimeStamp());
  out.line(std::string(47, '#'));
  out.blank();
  out.blank();
  out.line("FIXED PARAMETERS");
  out.line(std::string(18, '*'));
  out.blank();
  // Width 34 ends this number under the second column of the label lines below: 7 + 34 = 41, and
  // there 7 + 11 for the first item, 5 blanks and 7 + 11 for the second also make 41.
  out.line("JMXINT=" + rioEditInt(JMXINT, 34));
  out.labels({{"JNBYIN", 4}, {"JNBYRE", 4}, {"JNBYDP", 8}}, 7, 11);
  out.labels({{"JNALLO", 2}, {"JNGBTS", 3}, {"JMXCKY", kRkLongestKey}}, 7, 11);
  out.labels({{"JCODEW", kRkMagic}, {"JRKVNO", kRkVersion}}, 7, 11);
  out.labels({{"JMXPAG", kRkDefaultPages}, {"JLNPAG", kRkPageWords}, {"JLNFRC", kRkPageWords}}, 7, 11);
  out.labels({{"JSIZIA", kRkDefaultSize}, {"JSIZRA", kRkDefaultSize}, {"JSIZDA", kRkDefaultSize / 2}}, 7, 11);
  out.labels({{"MTDIR", kRkTitleLength}, {"WDBCT", kRkHeaderWords}, {"WDBDR", kRkDirEntryWords}}, 7, 11);
  out.labels({{"WCBCT", kRkDefaultTables}, {"WDDCT", kRkDirControlWords}}, 7, 11);
  out.labels({{"WWTAB", kRkTableWords}, {"WWFLD", kRkFieldWords}, {"WWRCA", kRkAccessWords}}, 7, 11);
  out.labels({{"WWHED", kRkRecordHeadWords}, {"WWTAL", kRkRecordTailWords}}, 7, 11);
  out.blank();
  out.blank();
  // What is above comes from constants and can be printed without a block. Everything below reads
  // the block.
  if (!poolStarted() || out.failed()) return;

  out.section("COMMON BLOCK CONTROL TABLE", '*');
  out.labels({{"SIZIA", peek(RkCtl::SIZIA)}}, 6, 12);
  out.labels({{"MXPAG", peek(RkCtl::MXPAG)}, {"NOPAG", peek(RkCtl::NOPAG)}, {"RBPAG", peek(RkCtl::RBPAG)}}, 6, 12);
  out.labels({{"ACPAG", peek(RkCtl::ACPAG)}, {"FLPAG", peek(RkCtl::FLPAG)}, {"TIMEC", peek(RkCtl::TIMEC)}}, 6, 12);
  out.labels({{"ICHCK", peek(RkCtl::ICHCK)}, {"IEUNI", peek(RkCtl::IEUNI)}, {"IDUNI", peek(RkCtl::IDUNI)}}, 6, 12);
  out.labels({{"MCDIR", peek(RkCtl::MCDIR)}, {"NODIR", peek(RkCtl::NODIR)}, {"CCDIR", peek(RkCtl::CCDIR)}}, 6, 12);
  out.labels({{"OFDCT", peek(RkCtl::OFDCT)}, {"OFTAB", peek(RkCtl::OFTAB)}, {"OFFLD", peek(RkCtl::OFFLD)}}, 6, 12);
  out.labels({{"OFRCA", peek(RkCtl::OFRCA)}, {"OFDBA", peek(RkCtl::OFDBA)}, {"OFCMA", peek(RkCtl::OFCMA)}}, 6, 12);

  out.section("PAGES IN COMMON BLOCK", '=');
  out.columns({{"IDPAG", 5}, {"ALPAG", 7}, {"", 17}, {"CDPAG", 7}, {"", 6}, {"FXPAG", 7}, {"TMPAG", 14}});
  const std::int64_t mxpag = peek(RkCtl::MXPAG);
  const std::int64_t mcdir = peek(RkCtl::MCDIR);
  // The sign and size of ALPAG tell the owner. With MCDIR 10, 3 is a data page of slot 3, -3 an
  // administration page of slot 3, -11 the administration of the COMMON block, anything below -11
  // scratch, and 0 a free frame.
  for (std::int64_t f = 0; f < mxpag && !out.failed(); ++f) {
    std::int64_t owner = rkFrame(RkCtl::ALPAG, f);
    const std::int64_t state = rkFrame(RkCtl::CDPAG, f);
    const bool last = f == mxpag - 1;
    // Free and scratch frames are left out, except that the last frame is printed whatever it
    // holds, so the listing ends with the highest frame number.
    if ((owner == 0 || owner < -(mcdir + 1)) && !last) continue;
    std::string ownerText;
    if (owner == 0) {
      ownerText = "FREE";
    } else if (owner > 0) {
      ownerText = "DATA ICDIR=";
    } else if (owner == -(mcdir + 1)) {
      ownerText = "ADM. COMMON";
    } else if (owner < -(mcdir + 1)) {
      ownerText = "SCRATCH";
      // Scratch owners are not slot numbers, so both number columns show 0. Only the last frame
      // gets here, as the test above skips the other scratch frames.
      owner = 0;
    } else {
      ownerText = "ADM. ICDIR=";
    }
    // A state that is neither kClean nor kDirty is shown as FREE; the raw number stands beside it
    // in the row.
    const std::string stateText = state == RkFrameState::kClean ? "CLEAN" : state == RkFrameState::kDirty ? "DIRTY" : "FREE";
    // The owner appears twice: signed under ALPAG, then without its sign after the text so that
    // "ICDIR=" is followed by a plain slot number. The blank, the 11 characters of text and the 5
    // digits fill the unnamed column of 17.
    out.line(rioEditInt(f, 5) + rioEditInt(owner, 7) + " " + ftPadded(ownerText, 11) + rioEditInt(owner < 0 ? -owner : owner, 5) +
             rioEditInt(state, 7) + " " + ftPadded(stateText, 5) + rioEditInt(rkFrame(RkCtl::FXPAG, f), 7) +
             rioEditInt(rkFrame(RkCtl::TMPAG, f), 14));
  }

  out.section("DIRECTORIES IN COMMON BLOCK", '=');
  out.columns({{"ICDIR", 5}, {"UNDIR", 6}, {"IDDIR", 6}, {"CMDIR", 9}, {"DBDIR", 6}, {"SZDDT", 6}, {"SZPAV", 6},
               {"MSDIR", 9}, {"", 1}, {"TXDIR", 5}});
  for (std::int64_t s = 1; s <= mcdir && !out.failed(); ++s) {
    // An IDDIR of 0 marks an unused slot. Slots in use need not be adjacent, so the scan runs
    // through all MCDIR of them.
    if (rkSlot(RkSlot::IDDIR, s) == 0) continue;
    const std::int64_t msdir = rkSlot(RkSlot::MSDIR, s);
    // Titles lie one after another, kRkTitleWords each, and the first begins one word after the
    // offset kept in TXDIR: slot 1 starts at offset + 1, slot 2 at offset + 1 + kRkTitleWords.
    const std::string title =
        unpackSafe(rkWord(RkSlot::TXDIR) + kRkTitleWords * (s - 1) + 1, kRkTitleWords, kRkTitleLength);
    out.line(rioEditInt(s, 5) + rioEditInt(rkSlot(RkSlot::UNDIR, s), 6) + rioEditInt(rkSlot(RkSlot::IDDIR, s), 6) +
             rioEditInt(rkSlot(RkSlot::CMDIR, s), 9) + rioEditInt(rkSlot(RkSlot::DBDIR, s), 6) + rioEditInt(rkSlot(RkSlot::SZDDT, s), 6) +
             rioEditInt(rkPagesOf(msdir), 6) + rioEditInt(msdir, 9) + " " + ftPadded(title, 24));
  }
}

// Part 2: the slot words and the control area of the current directory. The slot number is used as
// an index here, so CCDIR must be positive; dumpPart checks that before the call.
void dumpDirectory(DumpWriter& out) {
  const std::int64_t s = peek(RkCtl::CCDIR);
  const std::int64_t a = peek(RkCtl::OFDCT);
  out.section("DIRECTORY", '*');
  out.labels({{"ICDIR", s}, {"UNDIR", rkSlot(RkSlot::UNDIR, s)}, {"IDDIR", rkSlot(RkSlot::IDDIR, s)}}, 6, 12);
  out.labels({{"DOSTA", rkSlot(RkSlot::DOSTA, s)}, {"XXUNI", rkSlot(RkSlot::XXUNI, s)}, {"PMDIR", rkSlot(RkSlot::PMDIR, s)}},
             6, 12);
  out.labels({{"NEDIR", rkSlot(RkSlot::NEDIR, s)}, {"CMDIR", rkSlot(RkSlot::CMDIR, s)}, {"DBDIR", rkSlot(RkSlot::DBDIR, s)}},
             6, 12);
  out.labels({{"SZDDT", rkSlot(RkSlot::SZDDT, s)}, {"MSDIR", rkSlot(RkSlot::MSDIR, s)}, {"LSTRC", rkSlot(RkSlot::LSTRC, s)}},
             6, 12);
  out.line("TXDIR= " + unpackSafe(rkWord(RkSlot::TXDIR) + kRkTitleWords * (s - 1) + 1, kRkTitleWords, kRkTitleLength));
  out.line("ITIME= " + unpackSafe(a + RkDct::ITIME, kRkStampWords, 18));
  out.line("CTIME= " + unpackSafe(a + RkDct::CTIME, kRkStampWords, 18));
  out.line("WTIME= " + unpackSafe(a + RkDct::WTIME, kRkStampWords, 18));
  out.line("RTIME= " + unpackSafe(a + RkDct::RTIME, kRkStampWords, 18));
  out.labels({{"MXTAB", peek(a + RkDct::MXTAB)}, {"MXFLD", peek(a + RkDct::MXFLD)}}, 6, 12);
  out.labels({{"IDTBC", peek(a + RkDct::IDTBC)}, {"IDFLC", peek(a + RkDct::IDFLC)}}, 6, 12);
  out.labels({{"SZDIR", peek(a + RkDct::SZDIR)}, {"SDDIR", peek(a + RkDct::SDDIR)}, {"NDDIR", peek(a + RkDct::NDDIR)}}, 6, 12);
  out.labels({{"SZMIN", peek(a + RkDct::SZMIN)}, {"MXDEL", peek(a + RkDct::MXDEL)}, {"IADEL", peek(a + RkDct::IADEL)}}, 6, 12);
}

void dumpTables(DumpWriter& out) {
  const std::int64_t mxtab = peek(peek(RkCtl::OFDCT) + RkDct::MXTAB);
  const std::int64_t base = peek(RkCtl::OFTAB);
  out.section("TABLES TABLE", '=');
  out.columns({{"IDTAB", 5}, {"", 1}, {"NMTAB", 12}, {"INIST", 6}, {"ICODE", 6}, {"ILTAB", 6}, {"IFFLD", 6},
               {"IVFLD", 6}, {"NOKEY", 6}, {"IFKEY", 6}});
  for (std::int64_t t = 1; t <= mxtab && !out.failed(); ++t) {
    const std::int64_t d = base + kRkTableWords * t;
    // A table counts as unused only when both words are 0. The record access listing tests ICODE
    // alone, so a table with INIST set and ICODE 0 shows up here but not there.
    if (peek(d + RkTabW::INIST) == 0 && peek(d + RkTabW::ICODE) == 0) continue;
    std::string row = rioEditInt(t, 5) + " " + ftPadded(tableName(t), 12);
    // The words are printed in stored order from 0 to IFKEY. The column headings above must keep
    // that order, and a word added to the entry before IFKEY needs a heading too.
    for (int k = 0; k <= RkTabW::IFKEY; ++k) row += rioEditInt(peek(d + k), 6);
    out.line(row);
  }
}

void dumpFields(DumpWriter& out) {
  const std::int64_t mxfld = peek(peek(RkCtl::OFDCT) + RkDct::MXFLD);
  const std::int64_t base = peek(RkCtl::OFFLD);
  out.section("FIELDS TABLE", '=');
  out.columns({{"IDFLD", 5}, {"", 1}, {"NMFLD", 12}, {"KDFLD", 6}, {"IOFLD", 6}, {"IPFLD", 6}, {"INFLD", 6},
               {"IDTBF", 6}, {"LAFLD", 6}, {"LSFLD", 6}, {"IKTAB", 6}, {"LBLCK", 6}});
  for (std::int64_t f = 1; f <= mxfld && !out.failed(); ++f) {
    const std::int64_t d = base + kRkFieldWords * f;
    // A KDFLD of 0 marks an unused field entry, here and in dumpNames.
    if (peek(d + RkFldW::KDFLD) == 0) continue;
    std::string row = rioEditInt(f, 5) + " " + ftPadded(unpackSafe(d + RkFldW::NMFLD, 4, kRkNameLength), 12);
    // Same scheme as in the tables listing: words 0 to LBLCK in stored order under the headings
    // KDFLD to LBLCK.
    for (int k = 0; k <= RkFldW::LBLCK; ++k) row += rioEditInt(peek(d + k), 6);
    out.line(row);
  }
}

void dumpAccess(DumpWriter& out) {
  const std::int64_t mxtab = peek(peek(RkCtl::OFDCT) + RkDct::MXTAB);
  const std::int64_t tab = peek(RkCtl::OFTAB);
  const std::int64_t rca = peek(RkCtl::OFRCA);
  out.section("RECORD ACCESS TABLE", '=');
  out.columns({{"IDTAB", 5}, {"", 2}, {"NMTAB", 12}, {"NOREC", 8}, {"IAFST", 10}, {"IALST", 10}, {"SZREC", 10},
               {"NDREC", 10}, {"NAREC", 10}});
  for (std::int64_t t = 1; t <= mxtab && !out.failed(); ++t) {
    if (peek(tab + kRkTableWords * t + RkTabW::ICODE) == 0) continue;
    // Access entries run parallel to the table entries: table t has its entry at t times the entry
    // length in both areas, and there is no entry 0 in the listing.
    const std::int64_t e = rca + kRkAccessWords * t;
    std::string row = rioEditInt(t, 5) + "  " + ftPadded(tableName(t), 12) + rioEditInt(peek(e + RkRcaW::NOREC), 8);
    for (int k = RkRcaW::IAFST; k <= RkRcaW::NAREC; ++k) row += rioEditInt(peek(e + k), 10);
    out.line(row);
  }
  out.section("RECORD ACCESS TABLE  -  KEY INFORMATION", '=');
  out.columns({{"IDTAB", 5}, {"", 2}, {"NMTAB", 12}, {"ISKEY", 8}, {"NLEVL", 8}, {"IATBL", 10}, {"IATB2", 10}});
  for (std::int64_t t = 1; t <= mxtab && !out.failed(); ++t) {
    if (peek(tab + kRkTableWords * t + RkTabW::ICODE) == 0) continue;
    const std::int64_t e = rca + kRkAccessWords * t;
    out.line(rioEditInt(t, 5) + "  " + ftPadded(tableName(t), 12) + rioEditInt(peek(e + RkRcaW::ISKEY), 8) +
             rioEditInt(peek(e + RkRcaW::NLEVL), 8) + rioEditInt(peek(e + RkRcaW::IATBL), 10) + rioEditInt(peek(e + RkRcaW::IATB2), 10));
  }
}

// The blocks of the resident pages, in address order.
void dumpBlocks(DumpWriter& out) {
  const std::int64_t a = peek(RkCtl::OFDCT);
  const std::int64_t s = peek(RkCtl::CCDIR);
  const std::int64_t szdir = peek(a + RkDct::SZDIR);
  const std::int64_t np = rkPagesOf(rkSlot(RkSlot::MSDIR, s));
  const std::int64_t mapBase = peek(RkCtl::OFCMA);
  out.section("VIRTUAL DATA ARRAY", '=');
  out.line(" VIRTUAL      IARR   ADDRESS  G ALLOCATED  TABLE   PREVIOUS      NEXT  ERROR");
  out.line("   INDEX     INDEX                 LENGTH           ADDRESS   ADDRESS  TEXT");
  // w is the word index in the directory's virtual data, while idx below is the place of the same
  // word in the block. w moves forward on every path, by a checked block length or to the next
  // page start, so the walk ends even on damaged data.
  std::int64_t w = 0;
  // The run that the current page belongs to: its first word and its end.
  while (w < szdir && !out.failed()) {
    const std::int64_t p = w / kRkPageWords;
    if (p >= np) break;
    const std::int64_t map = peek(mapBase + p);
    // The page is not in memory, or its map word cannot be followed. The walk resumes at the next
    // page start without reading anything in; if no block begins there, the address test below
    // marks the row HEAD-ADR.
    if (map == kRkUndefined || map < 1 || !rkInBlock(map)) {
      w = (p + 1) * kRkPageWords;
      continue;
    }
    // A block can be longer than a page and continue in the following frames of the same run.
    // runEnd is the first index past that run, and the length, the links and the tail are read
    // only below it.
    const std::int64_t runEnd = map + static_cast<std::int64_t>(rkRunLength(rkFrameOf(map))) * kRkPageWords;
    // Walk the blocks that start in this page.
    std::int64_t idx = map + (w - p * kRkPageWords);
    // idx starts at the offset of w within its page, because a block that began in an earlier page
    // may end in the middle of this one. Both advance by the same length, and once idx leaves the
    // page the outer loop looks up the map again for the new page.
    while (w < szdir && idx < map + kRkPageWords && !out.failed()) {
      const std::int64_t head = peek(idx);
      const std::int64_t length = idx + 4 < runEnd ? peek(idx + 4) : 0;
      const std::int64_t address = head < 0 ? -head : head;
      std::string error;
      std::int64_t tail = 0;
      // The smallest block has 6 words: the head address, two links, the table number and the
      // length at 0 to 4, and the tail that repeats the head. The tail is read only when the whole
      // block lies inside the run.
      const bool lengthOk = length >= 6 && idx + length - 1 < runEnd;
      if (lengthOk) tail = peek(idx + length - 1);
      // An address is 8 times the word index plus a remainder, which the G column shows. A head of
      // 4099 belongs to word 512 with G 3, since 8 * 512 + 3 = 4099. The sign is dropped first, as
      // a deleted area carries its address negated.
      if (address / 8 != w) {
        error = "HEAD-ADR";
      } else if (length < 6) {
        error = "ALLO-LEN";
      } else if (lengthOk && tail != head) {
        error = "TAIL-ADR";
      }
      // Only a positive head is a block in use with a table to name; a deleted area leaves the
      // column blank.
      const std::string table = head > 0 ? tableName(peek(idx + 3)).substr(0, 6) : std::string(6, ' ');
      out.line(rioEditInt(w, 8) + rioEditInt(idx, 10) + rioEditInt(address, 10) + rioEditInt(address % 8, 2) + rioEditInt(length, 10) + "  " +
               ftPadded(table, 6) + rioEditInt(idx + 1 < runEnd ? peek(idx + 1) : 0, 10) +
               rioEditInt(idx + 2 < runEnd ? peek(idx + 2) : 0, 10) + "  " + ftPadded(error, 8));
      // A length that is too short, reaches past the run or is odd is not used to find the next
      // block.
      if (!lengthOk || length % 2 != 0) {
        w = (p + 1) * kRkPageWords;  // nothing sure to step by: go on at the next page
        break;
      }
      w += length;
      idx += length;
    }
    if (w < (p + 1) * kRkPageWords && idx >= map + kRkPageWords) w = (p + 1) * kRkPageWords;
  }
}

// The ring of deleted areas, from its head; pages are brought in.
void dumpDeleted(DumpWriter& out) {
  const std::int64_t a = peek(RkCtl::OFDCT);
  out.section("DELETED AREA LIST", '=');
  out.labels({{"IADEL", peek(a + RkDct::IADEL)}, {"SDDIR", peek(a + RkDct::SDDIR)}, {"NDDIR", peek(a + RkDct::NDDIR)}}, 6, 12);
  out.labels({{"MXDEL", peek(a + RkDct::MXDEL)}}, 6, 12);
  out.line("    HEAD PRECEDING SUCCEEDING  TABLE           ALLOCATED      TAIL  ERROR");
  out.line(" ADDRESS    ADDRESS    ADDRESS  IDENTIFIER         LENGTH   ADDRESS  TEXT");
  std::int64_t address = peek(a + RkDct::IADEL);
  const std::int64_t count = std::max<std::int64_t>(peek(a + RkDct::NDDIR), 0);
  // An intact ring ends at the test against IADEL below. The count bounds a damaged one that never
  // returns to its head: with NDDIR 3 at most 4 rows are printed.
  for (std::int64_t n = 0; n <= count && address > 0 && !out.failed(); ++n) {
    int iarec = -static_cast<int>(address);  // no resizing by the stored length
    const std::int64_t idx = RKAFRM(iarec, 1, 0);
    // Without the page there is no successor to follow, so the list ends here.
    if (idx == kRkUndefined || !rkInBlock(idx) || !rkInBlock(idx + 4)) break;
    const std::int64_t length = peek(idx + 4);
    // Frames begin at indexes one above a multiple of the page length, hence the idx - 1. If a
    // page had 512 words, idx 1030 would give 1030 - 1029 % 512 = 1025, the first word of its
    // frame. From there the run length gives the end.
    const std::int64_t runEnd = idx - (idx - 1) % kRkPageWords + rkRunLength(rkFrameOf(idx)) * kRkPageWords;
    // A tail that lies outside the run is taken as 0. As the address is positive, that can never
    // match, so such an area is reported as TAIL-ADR if its head and length pass.
    const std::int64_t tail = length >= 6 && idx + length - 1 < runEnd ? peek(idx + length - 1) : 0;
    std::string error;
    // The head and tail of a deleted area must both hold the negated address by which the ring
    // refers to it. Only the first mismatch is named.
    if (peek(idx) != -address) {
      error = "HEAD-ADR";
    } else if (length < 6) {
      error = "ALLO-LEN";
    } else if (tail != -address) {
      error = "TAIL-ADR";
    }
    out.line(rioEditInt(address, 8) + rioEditInt(peek(idx + 1), 10) + rioEditInt(peek(idx + 2), 10) + "  " +
             ftPadded(tableName(peek(idx + 3)), 12) + rioEditInt(length, 10) + rioEditInt(tail, 10) + "  " + ftPadded(error, 8));
    const std::int64_t next = peek(idx + 2);
    // The successor of the last area is the head again, which closes the ring.
    if (next == peek(a + RkDct::IADEL)) break;
    address = next;
  }
}

// Part 8: names and texts, with the fields grouped under their table. The grouping follows the
// order of the field entries, so a table whose fields are not consecutive gets its heading again
// for each group.
void dumpNames(DumpWriter& out) {
  const std::int64_t mxfld = peek(peek(RkCtl::OFDCT) + RkDct::MXFLD);
  const std::int64_t fld = peek(RkCtl::OFFLD);
  const std::int64_t tab = peek(RkCtl::OFTAB);
  out.section("NAME and DESCRIPTION", '=');
  out.line(ftPadded("NMTAB", 17) + "TXTAB");
  out.line(ftPadded("  NMFLD", 17) + "  TXFLD");
  out.line(ftPadded("-----", 17) + "-----");
  // No stored table number is expected to be -1, so the first field starts a heading, even if its
  // table number is 0.
  std::int64_t previous = -1;
  for (std::int64_t f = 1; f <= mxfld && !out.failed(); ++f) {
    const std::int64_t d = fld + kRkFieldWords * f;
    if (peek(d + RkFldW::KDFLD) == 0) continue;
    const std::int64_t t = peek(d + RkFldW::IDTBF);
    if (t != previous) {
      out.blank();
      out.line(ftPadded(tableName(t), 17) + unpackSafe(tab + kRkTableWords * t + RkTabW::TXTAB, 18, kRkTextLength));
      previous = t;
    }
    out.line(ftPadded(unpackSafe(d + RkFldW::NMFLD, 4, kRkNameLength), 17) +
             unpackSafe(d + RkFldW::TXFLD, 18, kRkTextLength));
  }
}

void dumpPart(int unit, int part) {
  // Each part has its own writer, so the failure flag does not carry over: in a full dump to a
  // unit that cannot be written, every part that tries to write reports the failure once.
  DumpWriter out(unit);
  if (part == 1) {
    dumpPool(out);
    return;
  }
  // Parts 2 to 8 describe the current directory and print nothing when there is none.
  if (!poolStarted() || peek(RkCtl::CCDIR) <= 0) return;
  switch (part) {
    case 2: dumpDirectory(out); break;
    case 3: dumpTables(out); break;
    case 4: dumpFields(out); break;
    case 5: dumpAccess(out); break;
    case 6: dumpBlocks(out); break;
    case 7: dumpDeleted(out); break;
    case 8: dumpNames(out); break;
    default: break;
  }
}

}  // namespace

// Writes one part to a unit that is already open. A valid number comes back unchanged.
void RKDUMP(int unit, int& part) {
  if (part < 1 || part > 8) {
    // An invalid number comes back one lower: 9 returns 8, the highest part there is, and 0
    // returns -1.
    part = part - 1;
    return;
  }
  dumpPart(unit, part);
}

// A positive unit is opened as a new dump file and closed at the end; a negative one stands for
// unit -unit, which the caller has open and keeps open. Part 0 dumps the pool and then every open
// directory, 1 to 8 a single part for the current directory.
void RKIDMP(int unit, int part) {
  RkCom& c = rkcom();
  // The previous value is kept so that a dump called from within another does not clear the flag
  // for the outer one.
  const bool nested = c.inDump;
  c.inDump = true;
  // Restores the flag on every way out, including the early return when the file cannot be opened.
  struct Clear {
    RkCom& c;
    bool keep;
    ~Clear() { c.inDump = keep; }
  } clear{c, nested};

  const int u = unit < 0 ? -unit : unit;
  if (unit > 0) {
    int ios = 0;
    UXOPEN(u, " ", "rkdump", ".dmp", "NEW", "FORMATTED", ios);
    if (ios != 0) {
      int ignored = 0;
      UXCLOS(u, ignored);
      return;
    }
  }
  if (part == 0) {
    int p = 1;
    RKDUMP(u, p);
    if (poolStarted()) {
      // The parts read the offsets of the current directory, so each open slot is made current in
      // turn. The slot that was current is kept here and set again after the loop; 0 leaves none
      // current.
      const int saved = static_cast<int>(peek(RkCtl::CCDIR));
      const std::int64_t mcdir = peek(RkCtl::MCDIR);
      const std::int64_t nodir = peek(RkCtl::NODIR);
      std::int64_t done = 0;
      // Stops as soon as NODIR used slots were seen. The limit MCDIR ends the scan if NODIR is
      // larger than the number of slots actually in use.
      for (std::int64_t s = 1; s <= mcdir && done < nodir; ++s) {
        if (rkSlot(RkSlot::IDDIR, s) == 0) continue;
        ++done;
        RKCURD(static_cast<int>(s));
        // A new part has to be entered here as well as in the switch of dumpPart and the range
        // check of RKDUMP.
        for (int q : {2, 3, 4, 5, 6, 8}) {
          // RKDUMP takes the part by reference and may change it, so it gets a copy.
          int qq = q;
          RKDUMP(u, qq);
        }
      }
      RKCURD(saved);
    }
  } else if (part > 0) {
    int p = part;
    RKDUMP(u, p);
  }
  if (unit > 0) {
    int ignored = 0;
    UXCLOS(u, ignored);
  }
}

}  // namespace liskavor
