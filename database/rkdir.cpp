// RK directories: creating, opening, selecting and closing them.
#include "database/rkdir.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "database/rkcom.h"
#include "database/rkerr.h"
#include "database/rkkey.h"
#include "database/rkpool.h"
#include "foundation/utxlib.h"
#include "platform/recio.h"

namespace liskavor {

namespace {

// Control words are widened to 64 bits here, so that sums and products built on them cannot
// overflow an int before a range check sees them.
std::int64_t W(int k) { return rkWord(k); }

// Both end-of-file codes are shown as -1 in the message of error -13; any other code passes
// through unchanged.
int readValue(int ios) { return ios == kUxPageEof || ios == kIoEndOfFile ? -1 : ios; }

// Header words 1 .. 28 of the file on UNIT.
bool readHeader(int unit, std::array<std::int32_t, kRkHeaderWords>& header, const char* routine, int& status) {
  int ios = 0;
  // With base 1, word k of record 1 lands in header[k - 1], so an RkHdr number is used as an array
  // index with 1 subtracted.
  RKIRDW(unit, kRkPageWords, 1, 1, 1, kRkHeaderWords, header, ios);
  if (ios != 0) {
    RKERRO(-13, routine, {readValue(ios)}, rkUnitFileName(unit));
    status = -13;
    return false;
  }
  return true;
}

// The last record of the file on UNIT: kept by an open directory of that
// file, else in the header.
bool lastRecordOf(int unit, int exceptSlot, std::int64_t& last, const char* routine, int& status) {
  const std::int64_t mcdir = W(RkCtl::MCDIR);
  for (std::int64_t s = 1; s <= mcdir; ++s) {
    // An open slot is asked before the header, because RKDIRS copies a slot's LSTRC into the
    // header when it writes the directory back, and until then the header can be behind. An
    // exceptSlot of 0 leaves no slot out.
    if (s == exceptSlot || rkSlot(RkSlot::IDDIR, s) <= 0 || rkSlot(RkSlot::UNDIR, s) != unit) continue;
    if (rkSlot(RkSlot::LSTRC, s) > 0) {
      last = rkSlot(RkSlot::LSTRC, s);
      return true;
    }
  }
  std::array<std::int32_t, kRkHeaderWords> header{};
  if (!readHeader(unit, header, routine, status)) return false;
  last = header[RkHdr::LASTREC - 1];
  return true;
}

// Titles take 20 words a slot: slot 1 starts at base + 1, slot 2 at base + 21.
std::int64_t titleWord(std::int64_t slot) { return rkWord(RkSlot::TXDIR) + kRkTitleWords * (slot - 1) + 1; }

// Writes the slot's words and nothing else. The caller raises NODIR and calls RKCURD itself; once
// IDDIR is nonzero, RKIDRL counts the slot as taken, so the two must change together.
void fillSlot(std::int64_t s, int dbuni, int iddir, int jstat, int xxuni, int jtype, std::string_view title,
              std::int64_t a, std::int64_t dbdir, std::int64_t szddt, std::int64_t msdir, std::int64_t lstrc) {
  rkSlot(RkSlot::UNDIR, s) = dbuni;
  rkSlot(RkSlot::IDDIR, s) = iddir;
  rkSlot(RkSlot::DOSTA, s) = jstat;
  rkSlot(RkSlot::XXUNI, s) = xxuni;
  rkSlot(RkSlot::PMDIR, s) = jtype;
  rkSlot(RkSlot::NEDIR, s) = 0;
  rkPackAt(titleWord(s), title, kRkTitleWords);
  rkSlot(RkSlot::CMDIR, s) = static_cast<std::int32_t>(a);
  rkSlot(RkSlot::DBDIR, s) = static_cast<std::int32_t>(dbdir);
  rkSlot(RkSlot::SZDDT, s) = static_cast<std::int32_t>(szddt);
  rkSlot(RkSlot::MSDIR, s) = static_cast<std::int32_t>(msdir);
  rkSlot(RkSlot::LSTRC, s) = static_cast<std::int32_t>(lstrc);
}

// A zero IDDIR makes the slot free for RKIDRL, and a zero CMDIR makes RKCURD refuse it. NODIR and
// the frames are left to the caller. keepUnit serves mode 0 of RKDIRS, which leaves the unit
// number in the slot.
void clearSlot(std::int64_t s, bool keepUnit) {
  rkSlot(RkSlot::IDDIR, s) = 0;
  rkSlot(RkSlot::CMDIR, s) = 0;
  rkSlot(RkSlot::DBDIR, s) = 0;
  rkSlot(RkSlot::SZDDT, s) = 0;
  rkSlot(RkSlot::MSDIR, s) = 0;
  rkSlot(RkSlot::LSTRC, s) = 0;
  if (!keepUnit) rkSlot(RkSlot::UNDIR, s) = 0;
}

// Takes back a directory that could not be opened whole: its slot and
// frames, without writing anything.
void undoOpen(std::int64_t s) {
  // Valid only after NODIR was raised for this slot. Failures before that point release the frames
  // alone, or the count would drop below the number of open directories.
  clearSlot(s, false);
  RKCURD(0);
  rkWord(RkCtl::NODIR) -= 1;
  RKIFRE(0, static_cast<int>(s), 0);
}

// Accepts whole pages only, from 4096 words up to 268435456, which is 65536 pages. Comparing half
// the size keeps the limit itself within a 32-bit word.
bool validDirSize(std::int64_t msdir) {
  return msdir >= kRkPageWords && msdir % kRkPageWords == 0 && msdir / 2 <= kRkDirSizeLimitHalf;
}

// A control block read from a file: every number that later steps use as an
// index must lie in its range, or the file is refused.
bool validControlBlock(std::int64_t a, std::int64_t szddt, std::int64_t msdir, std::int64_t lastRecord) {
  const std::int64_t mxtab = rkWord(a + RkDct::MXTAB);
  const std::int64_t mxfld = rkWord(a + RkDct::MXFLD);
  // This test comes first because it bounds the loops below: each table takes 29 + 10 words and
  // each field 31, after 30 control words. 48 tables and 144 fields need 30 + 1872 + 4464 = 6366
  // words; any other szddt would put the page index in the wrong place.
  if (mxtab < 1 || mxfld < 1 || 30 + 39 * mxtab + 31 * mxfld != szddt) return false;
  const std::int64_t idtbc = rkWord(a + RkDct::IDTBC);
  const std::int64_t idflc = rkWord(a + RkDct::IDFLC);
  const std::int64_t szdir = rkWord(a + RkDct::SZDIR);
  if (idtbc < 0 || idtbc > mxtab || idflc < 0 || idflc > mxfld) return false;
  if (szdir < 0 || szdir > msdir || szdir % 2 != 0) return false;
  // Both bases are shifted back by one entry because tables and fields count from 1: table 1
  // starts at a + 30, right after the control words, and field 1 right after the last table.
  const std::int64_t tab = a + 1;                      // table t's word k: tab + 29 t + k
  const std::int64_t fld = a + 29 * mxtab - 1;         // field f's word k: fld + 31 f + k
  auto inRange = [](std::int64_t v, std::int64_t hi) { return v >= 0 && v <= hi; };
  for (std::int64_t t = 1; t <= mxtab; ++t) {
    // A zero ICODE marks an entry not in use, so its links are not checked. Links of 0 pass the
    // range test.
    if (rkWord(tab + 29 * t + RkTabW::ICODE) == 0) continue;
    if (!inRange(rkWord(tab + 29 * t + RkTabW::IFFLD), mxfld) || !inRange(rkWord(tab + 29 * t + RkTabW::IFKEY), mxfld))
      return false;
  }
  for (std::int64_t f = 1; f <= mxfld; ++f) {
    if (rkWord(fld + 31 * f + RkFldW::KDFLD) == 0) continue;
    // IKTAB may also hold JNONE (-2), which must be let through before the range test would refuse
    // it as negative.
    const std::int64_t iktab = rkWord(fld + 31 * f + RkFldW::IKTAB);
    if (!inRange(rkWord(fld + 31 * f + RkFldW::IPFLD), mxfld) || !inRange(rkWord(fld + 31 * f + RkFldW::INFLD), mxfld) ||
        !inRange(rkWord(fld + 31 * f + RkFldW::IDTBF), mxtab) || (iktab != JNONE && !inRange(iktab, mxtab)))
      return false;
  }
  const std::int64_t pages = msdir / kRkPageWords;
  for (std::int64_t p = 0; p < pages; ++p) {
    const std::int64_t rec = rkWord(a + szddt + p);
    // A page either has no record yet or lies in records 2 to lastRecord. Record 1 is excluded
    // because it holds the header and the directory entries.
    if (rec != kRkUndefined && (rec < 2 || rec > lastRecord)) return false;
  }
  return true;
}

}  // namespace

// Makes a slot current by working out the six offsets that rkDct, rkTab, rkFld, rkRca,
// rkPageRecord and rkPageMap add to. They are derived from MXTAB, MXFLD and MSDIR, so those must
// be in place before the call.
void RKCURD(int slot) {
  const std::int64_t mcdir = W(RkCtl::MCDIR);
  if (slot <= 0 || slot > mcdir || rkSlot(RkSlot::CMDIR, slot) <= 0) {
    rkWord(RkCtl::CCDIR) = 0;
    // Undefined offsets are far below word 1, so an access without a current directory ends in the
    // addressing error instead of reaching another directory's words.
    for (int k = RkCtl::OFDCT; k <= RkCtl::OFCMA; ++k) rkWord(k) = kRkUndefined;
    return;
  }
  const std::int64_t a = rkSlot(RkSlot::CMDIR, slot);
  const std::int64_t mxtab = rkWord(a + RkDct::MXTAB);
  const std::int64_t mxfld = rkWord(a + RkDct::MXFLD);
  // With 48 tables and 144 fields, field 1 starts at a + 1422, access entry 1 at a + 5886 and the
  // page index at a + 6366, which is a + szddt. Pages count from 0, so the last two offsets carry
  // no shift. The page map follows the index directly.
  const std::int64_t w32 = a + 29 * mxtab - 1;
  const std::int64_t w33 = w32 + 31 * mxfld + 21;
  const std::int64_t w34 = w33 + 10 * mxtab + 10;
  const std::int64_t w35 = w34 + rkPagesOf(rkSlot(RkSlot::MSDIR, slot));
  rkWord(RkCtl::CCDIR) = slot;
  rkWord(RkCtl::OFDCT) = static_cast<std::int32_t>(a);
  rkWord(RkCtl::OFTAB) = static_cast<std::int32_t>(a + 1);
  rkWord(RkCtl::OFFLD) = static_cast<std::int32_t>(w32);
  rkWord(RkCtl::OFRCA) = static_cast<std::int32_t>(w33);
  rkWord(RkCtl::OFDBA) = static_cast<std::int32_t>(w34);
  rkWord(RkCtl::OFCMA) = static_cast<std::int32_t>(w35);
}

// Reads directory entry iddir when op is 1 and writes it otherwise. A number outside 1 .. MXDIR
// gives -62 without a message here; RKIDRL words that error itself.
void RKIDTE(int op, int dbuni, int iddir, FText title, int& dbdir, int& szddt, int& msdir, int& status) {
  status = 0;
  std::array<std::int32_t, kRkHeaderWords> header{};
  if (!readHeader(dbuni, header, "RKIDTE", status)) return;
  const int mxdir = header[RkHdr::MXDIR - 1];
  if (iddir < 1 || iddir > mxdir) {
    status = -62;
    return;
  }
  std::array<std::int32_t, kRkDirEntryWords> entry{};
  // Entry n holds file words 29 + 23 (n - 1) onward of record 1.
  const std::int64_t base = 1 - (kRkHeaderWords + static_cast<std::int64_t>(kRkDirEntryWords) * (iddir - 1));
  // The base is chosen so that the entry's first word falls on index 1. Entry 1 has base -27, so
  // file word 29 maps to 1; entry 2 has base -50, so file word 52 maps to 1.
  int ios = 0;
  if (op == 1) {
    RKIRDW(dbuni, kRkPageWords, 1, base, 1, kRkDirEntryWords, entry, ios);
    if (ios != 0) {
      RKERRO(-13, "RKIDTE", {readValue(ios)}, rkUnitFileName(dbuni));
      status = -13;
      return;
    }
    dbdir = entry[0];
    szddt = entry[1];
    msdir = entry[2];
    std::string text(kRkTitleLength, ' ');
    UXUNPK(FText(text.data(), text.size()), std::span<const std::int32_t>(entry.data() + 3, kRkTitleWords),
           kRkTitleWords);
    // Zero bytes in the stored title would otherwise reach the caller's text as NULs.
    std::replace(text.begin(), text.end(), '\0', ' ');
    ftAssign(title, text);
    return;
  }
  // The entry is replaced whole, title included, so a caller that changes one number must supply
  // the other values too.
  entry[0] = dbdir;
  entry[1] = szddt;
  entry[2] = msdir;
  UXPACK(std::span<std::int32_t>(entry.data() + 3, kRkTitleWords), std::string_view(title.data(), title.size()),
         kRkTitleWords);
  RKIWRW(dbuni, kRkPageWords, 1, base, 1, kRkDirEntryWords, entry, ios);
  if (ios != 0) {
    RKERRO(-14, "RKIDTE", {ios}, rkUnitFileName(dbuni));
    status = -14;
  }
}

// Looks a directory up with request 0 and returns its slot as a positive number. With a J-code the
// directory must not be open yet, and the slot to use comes back negative. The caller negates it
// and fills it; nothing is reserved here.
void RKIDRL(int request, int dbuni, int iddir, int& slot, int& status) {
  status = 0;
  slot = 0;
  const bool jcode = request != 0;
  const std::int64_t mcdir = W(RkCtl::MCDIR);
  const std::int64_t nodir = W(RkCtl::NODIR);
  if (jcode && nodir >= mcdir) RKERRO(-64, "RKIDRL", {dbuni, iddir, static_cast<int>(mcdir)}, " ");

  std::int64_t firstFree = 0;
  std::int64_t seen = 0;
  // The scan ends once NODIR taken slots were seen, so NODIR must be exact. With slots 1 and 3
  // taken, slot 2 is remembered and -2 returned; with 1 and 2 taken there is no gap, and seen + 1
  // gives -3.
  for (std::int64_t s = 1; s <= mcdir && seen < nodir; ++s) {
    if (rkSlot(RkSlot::IDDIR, s) == 0) {
      if (firstFree == 0) firstFree = s;
      continue;
    }
    ++seen;
    if (rkSlot(RkSlot::UNDIR, s) == dbuni && rkSlot(RkSlot::IDDIR, s) == iddir) {
      if (jcode) RKERRO(-66, "RKIDRL", {dbuni, iddir}, " ");
      slot = static_cast<int>(s);
      return;
    }
  }
  if (!jcode) RKERRO(-67, "RKIDRL", {dbuni, iddir}, " ");

  // Unit 0 stands for a directory held in memory alone, so there is no file entry to compare with
  // the request.
  if (dbuni > 0) {
    FixedText<kRkTitleLength> title;
    int dbdir = 0;
    int szddt = 0;
    int msdir = 0;
    RKIDTE(1, dbuni, iddir, title.span(), dbdir, szddt, msdir, status);
    if (status == -62) {
      // The header is read again just to name MXDIR in the message; if that fails, 0 is shown.
      std::array<std::int32_t, kRkHeaderWords> header{};
      int ignored = 0;
      const int mxdir = readHeader(dbuni, header, "RKIDRL", ignored) ? header[RkHdr::MXDIR - 1] : 0;
      RKERRO(-62, "RKIDRL", {dbuni, iddir, iddir, mxdir}, " ");
    }
    if (status != 0) return;
    // A positive dbdir means the number is in use in the file: a new directory needs it unused, an
    // old one needs it present.
    if (request == JNEWRW && dbdir > 0) RKERRO(-61, "RKIDRL", {dbuni, iddir}, " ");
    if ((request == JOLDRW || request == JOLDR) && dbdir <= 0) RKERRO(-63, "RKIDRL", {dbuni, iddir}, " ");
  }
  slot = static_cast<int>(-(firstFree > 0 ? firstFree : seen + 1));
}

// Creates a directory (JNEWRW) or opens one that the file holds (JOLDRW, JOLDR) and makes it
// current. The size arguments are requests when creating, with values of 0 or less taking the
// defaults, and return the actual sizes. When opening they are results only.
void RKDIRO(int dbuni, int iddir, int jstat, int xxuni, int jtype, FText title, int& mxtab, int& mxfld, int& msdir,
            int& status) {
  status = 0;
  rkcom().dirEpoch += 1;
  if (dbuni < 0) RKERRO(-28, "RKDIRO", {dbuni}, " ");
  if (jstat < JNEWRW || jstat > JOLDR || (dbuni == 0 && jstat != JNEWRW)) RKERRO(-27, "RKDIRO", {jstat}, " ");
  if (xxuni < 0) RKERRO(-28, "RKDIRO", {xxuni}, " ");
  if (xxuni > 0 && rioIsOpen(xxuni)) RKERRO(-29, "RKDIRO", {xxuni}, " ");
  if (jtype != JCOMON && jtype != JPARAM) RKERRO(-30, "RKDIRO", {jtype}, " ");

  const bool create = jstat == JNEWRW;
  // Rounding up is done in 64 bits, since adding 4095 to a large msdir would overflow an int. A
  // request of 5000 words becomes 8192.
  std::int64_t size = msdir;
  if (create) {
    if (size <= 0) size = kRkDefaultDirSize;
    size = (size + kRkPageWords - 1) / kRkPageWords * kRkPageWords;
    // The rounded size is the one whose addresses must fit a word.
    if (size / 2 > kRkDirSizeLimitHalf) RKERRO(-39, "RKDIRO", {msdir, kRkBytesPerInt, kRkGenBits}, " ");
  }

  int slot = 0;
  RKIDRL(jstat, dbuni, iddir, slot, status);
  if (status != 0) return;
  const std::int64_t s = -static_cast<std::int64_t>(slot);

  if (create) {
    const std::int64_t ntab = mxtab <= 0 ? kRkDefaultTables : mxtab;
    const std::int64_t nfld = mxfld <= 0 ? kRkDefaultFields : mxfld;
    const std::int64_t szddt = 39 * ntab + 31 * nfld + 30;
    const std::int64_t np = size / kRkPageWords;
    // Memory needs both page arrays, the file just the page index, as the page map holds pool
    // indexes that mean nothing in a later run. For szddt 6366 and 4096 pages that makes 4 frames
    // here but 3 records below.
    const std::int64_t frames = (szddt + 2 * np - 1) / kRkPageWords + 1;
    std::int32_t a = 0;
    // The control area is taken under -s, while RKDIRS and rkReloadDirectories look for data pages
    // under +s. That sign lets them handle the data frames without touching the control block.
    RKIPAL(-1, static_cast<int>(std::min<std::int64_t>(frames, JMXINT)), static_cast<int>(-s), RkFrameState::kDirty, 0,
           a, status);
    if (status != 0) return;
    std::int32_t dbdir = 0;
    std::int64_t lstrc = 0;
    if (dbuni > 0) {
      const std::int64_t records = (szddt + np - 1) / kRkPageWords + 1;
      RKIADP(dbuni, static_cast<int>(records), 1, dbdir, status);
      if (status != 0) {
        // The slot is still empty and NODIR unchanged, so giving the frames back undoes everything
        // done so far.
        RKIFRE(static_cast<int>(frames), static_cast<int>(-s), a);
        return;
      }
      lstrc = dbdir + records - 1;
    }
    rkWord(RkCtl::NODIR) += 1;
    mxtab = static_cast<int>(ntab);
    mxfld = static_cast<int>(nfld);
    msdir = static_cast<int>(size);
    fillSlot(s, dbuni, iddir, jstat, xxuni, jtype, std::string_view(title.data(), title.size()), a, dbdir, szddt, size,
             lstrc);
    for (std::int64_t k = 0; k < szddt; ++k) rkWord(a + k) = 0;
    // Page index and page map both start undefined: no page has a file record or a frame yet.
    for (std::int64_t k = 0; k < 2 * np; ++k) rkWord(a + szddt + k) = kRkUndefined;
    // RKCURD reads these two words to place its offsets, so they are set after the clearing and
    // before that call.
    rkWord(a + RkDct::MXTAB) = mxtab;
    rkWord(a + RkDct::MXFLD) = mxfld;
    rkWord(a + RkDct::IADEL) = -1;
    RKCURD(static_cast<int>(s));
    if (dbuni == 0) return;

    const std::string blank(18, ' ');
    rkPackAt(a + RkDct::ITIME, rkTimeStamp(), kRkStampWords);
    rkPackAt(a + RkDct::CTIME, blank, kRkStampWords);
    rkPackAt(a + RkDct::WTIME, blank, kRkStampWords);
    rkPackAt(a + RkDct::RTIME, blank, kRkStampWords);
    int ios = 0;
    // The control area goes to the file before the entry that points to it. If this write fails,
    // the file has no entry leading to a half-written area.
    RKIWRW(dbuni, kRkPageWords, dbdir, a, a, a + szddt + np - 1, rkPool(), ios);
    if (ios != 0) {
      RKERRO(-14, "RKDIRO", {ios}, rkUnitFileName(dbuni));
      status = -14;
      undoOpen(s);
      return;
    }
    // RKIDTE takes its numbers by reference for both directions, hence the local copies.
    int d = dbdir;
    int z = static_cast<int>(szddt);
    int m = static_cast<int>(size);
    RKIDTE(2, dbuni, iddir, title, d, z, m, status);
    if (status != 0) undoOpen(s);
    return;
  }

  // An existing directory.
  ftBlank(title);
  // Cleared before anything can fail, so that an error leaves zeros and a blank title instead of
  // the caller's old values.
  mxtab = 0;
  mxfld = 0;
  msdir = 0;
  FixedText<kRkTitleLength> stored;
  int dbdir = 0;
  int szddtRead = 0;
  int msdirRead = 0;
  RKIDTE(1, dbuni, iddir, stored.span(), dbdir, szddtRead, msdirRead, status);
  if (status != 0) return;
  std::int64_t lastRecord = 0;
  if (!lastRecordOf(dbuni, 0, lastRecord, "RKDIRO", status)) return;
  const std::int64_t szddt = szddtRead;
  const std::int64_t dsize = msdirRead;
  // An invalid size gives 0 pages, which the test below refuses before anything is allocated.
  const std::int64_t np = validDirSize(dsize) ? dsize / kRkPageWords : 0;
  const std::int64_t records = (szddt + np - 1) / kRkPageWords + 1;
  const std::int64_t frames = (szddt + 2 * np - 1) / kRkPageWords + 1;
  // These numbers come from the file and size the allocation and the read, so they are tested
  // first. The smallest control block, one table and one field, is 30 + 39 + 31 = 100 words. Its
  // records must start after record 1 and end by the file's last record, and its frames must fit
  // the pool.
  if (np == 0 || szddt < 100 || szddt > JMXINT / 2 || dbdir < 2 || dbdir + records - 1 > lastRecord ||
      frames > W(RkCtl::MXPAG)) {
    RKERRO(-16, "RKDIRO", {}, rkUnitFileName(dbuni));
    status = -16;
    return;
  }
  std::int32_t a = 0;
  RKIPAL(-1, static_cast<int>(frames), static_cast<int>(-s), RkFrameState::kClean, 0, a, status);
  if (status != 0) return;
  int ios = 0;
  RKIRDW(dbuni, kRkPageWords, dbdir, a, a, a + szddt + np - 1, rkPool(), ios);
  if (ios != 0) {
    RKERRO(-13, "RKDIRO", {readValue(ios)}, rkUnitFileName(dbuni));
    status = -13;
    // NODIR has not been raised yet, so the frames are released directly and undoOpen is not used.
    RKIFRE(0, static_cast<int>(s), 0);
    return;
  }
  if (!validControlBlock(a, szddt, dsize, lastRecord)) {
    RKERRO(-16, "RKDIRO", {}, rkUnitFileName(dbuni));
    status = -16;
    RKIFRE(0, static_cast<int>(s), 0);
    return;
  }
  // The page map was not part of the read, and its frames may hold leftovers of earlier use;
  // without this they would pass for resident pages.
  for (std::int64_t k = 0; k < np; ++k) rkWord(a + szddt + np + k) = kRkUndefined;

  rkWord(RkCtl::NODIR) += 1;
  fillSlot(s, dbuni, iddir, jstat, xxuni, jtype, stored.view(), a, dbdir, szddt, dsize, lastRecord);
  RKCURD(static_cast<int>(s));

  // A directory opened only to be read leaves the file as it found it: its
  // read time is stamped in memory alone.
  rkPackAt(a + RkDct::RTIME, rkTimeStamp(), kRkStampWords);
  // Just the 30 control words are rewritten, enough to carry the new stamp. For JOLDR the write is
  // skipped and ios is still 0 from the read above, so the test below passes.
  if (jstat != JOLDR) RKIWRW(dbuni, kRkPageWords, dbdir, a, a, a + kRkDirControlWords - 1, rkPool(), ios);
  if (ios != 0) {
    RKERRO(-14, "RKDIRO", {ios}, rkUnitFileName(dbuni));
    status = -14;
    undoOpen(s);
    return;
  }
  ftAssign(title, stored.view());
  mxtab = rkWord(a + RkDct::MXTAB);
  mxfld = rkWord(a + RkDct::MXFLD);
  msdir = static_cast<int>(dsize);
}

// Checks a directory's error count. If it is above 0, the directory is released through RKDIRS
// mode 3, so its changed pages are not written, and -60 is returned.
void RKDIRU(int dbuni, int iddir, int option, FText title, int& status) {
  (void)title;
  status = 0;
  if (dbuni < 0) RKERRO(-28, "RKDIRU", {dbuni}, " ");
  if (option != 0) RKERRO(-27, "RKDIRU", {option}, " ");
  int slot = 0;
  RKIDRL(0, dbuni, iddir, slot, status);
  if (status != 0) return;
  const int errors = rkSlot(RkSlot::NEDIR, slot);
  if (errors > 0) {
    RKERRO(-60, "RKDIRU", {errors, dbuni, iddir}, " ");
    status = -60;
    // RKDIRS writes through its first two arguments, so it gets copies. Its own status is dropped
    // to keep -60 as the result.
    int unit = dbuni;
    int number = iddir;
    int ignored = 0;
    RKDIRS(unit, number, 3, ignored);
  }
}

// The pair 0, 0 is what RKGETD gives when no directory is current. Passing it back changes
// nothing, so a saved pair can be handed over without a test; it does not deselect a directory
// chosen in between.
void RKDIRC(int dbuni, int iddir, int& status) {
  status = 0;
  if (dbuni == 0 && iddir == 0) return;
  int slot = 0;
  RKIDRL(0, dbuni, iddir, slot, status);
  if (status == 0) RKCURD(slot);
}

void RKGETD(int& dbuni, int& iddir) {
  const std::int64_t s = W(RkCtl::CCDIR);
  if (s <= 0) {
    dbuni = 0;
    iddir = 0;
    return;
  }
  dbuni = rkSlot(RkSlot::UNDIR, s);
  iddir = rkSlot(RkSlot::IDDIR, s);
}

// Writes back and releases a directory by mode: 0 and 1 write and release, 2 writes and keeps it
// open, 3 releases without writing, 5 does the same and also empties the file's entry. Unit 0 has
// no file, so it is accepted with 3 and 5 alone.
void RKDIRS(int& dbuni, int& iddir, int mode, int& status) {
  rkcom().dirEpoch += 1;
  status = 0;
  if (mode < 0 || mode == 4 || mode > 5) RKERRO(-27, "RKDIRS", {mode}, " ");
  if (dbuni < 0 || (dbuni == 0 && mode < 3)) RKERRO(-28, "RKDIRS", {dbuni}, " ");
  // Kept so that the caller's current directory can be restored, because the work below needs this
  // one to be current.
  const int saved = static_cast<int>(W(RkCtl::CCDIR));
  int slot = 0;
  RKIDRL(0, dbuni, iddir, slot, status);
  if (status != 0) return;
  RKCURD(slot);

  // A read-only directory has nothing to write back.
  const bool writes = mode <= 2 && rkSlot(RkSlot::DOSTA, slot) != JOLDR;
  const bool releases = mode != 2;
  // The key indexes go to the pages in order before the pages are written;
  // a directory let go without writing takes its waiting entries with it.
  if (writes) rkSettleKeys(slot);
  if (releases) rkForgetPendingKeys(slot);
  const int unit = rkSlot(RkSlot::UNDIR, slot);
  // Read now, because clearSlot zeroes these words while np and unit are still needed afterwards.
  const std::int64_t a = rkSlot(RkSlot::CMDIR, slot);
  const std::int64_t szddt = rkSlot(RkSlot::SZDDT, slot);
  const std::int64_t np = rkSlot(RkSlot::MSDIR, slot) / kRkPageWords;
  auto restore = [&]() {
    // If the saved directory is the one just released, its IDDIR is 0 and no directory stays
    // current.
    if (saved > 0 && rkSlot(RkSlot::IDDIR, saved) > 0) RKCURD(saved);
  };

  if (writes) {
    // Data pages first, then the control area that names them. A failed
    // write stops here: the directory stays open with its dirty frames.
    const std::int64_t mxpag = W(RkCtl::MXPAG);
    for (std::int64_t f = 0; f < mxpag; ++f) {
      if (rkFrame(RkCtl::ALPAG, f) != slot || rkFrame(RkCtl::TMPAG, f) <= 0) continue;
      if (rkFrame(RkCtl::CDPAG, f) != RkFrameState::kDirty) continue;
      rkiWriteRun(f, status);
      if (status != 0) {
        restore();
        return;
      }
    }
    // Stamped before the control area is written, so that the stamp reaches the file with it.
    rkPackAt(a + RkDct::WTIME, rkTimeStamp(), kRkStampWords);
    int ios = 0;
    RKIWRW(unit, kRkPageWords, rkSlot(RkSlot::DBDIR, slot), a, a, a + szddt + np - 1, rkPool(), ios);
    if (ios == 0) {
      // RKIDTE replaces the whole entry, so the title is taken from the slot; otherwise it would
      // be lost.
      const std::string title = rkUnpackAt(titleWord(slot), kRkTitleWords, kRkTitleLength);
      FixedText<kRkTitleLength> text(title);
      int d = rkSlot(RkSlot::DBDIR, slot);
      int z = static_cast<int>(szddt);
      int m = rkSlot(RkSlot::MSDIR, slot);
      RKIDTE(2, unit, iddir, text.span(), d, z, m, status);
      if (status != 0) {
        restore();
        return;
      }
      std::array<std::int32_t, kRkHeaderWords> header{};
      header[RkHdr::LASTREC - 1] = rkSlot(RkSlot::LSTRC, slot);
      // The array is zero except for LASTREC, so the write is limited to word 28; a wider range
      // would wipe the rest of the file's header.
      RKIWRW(unit, kRkPageWords, 1, 1, RkHdr::LASTREC, RkHdr::LASTREC, header, ios);
    }
    // Catches a failure of the control area write as well as of the header write, since the header
    // is attempted only when ios was 0.
    if (ios != 0) {
      RKERRO(-14, "RKDIRS", {ios}, rkUnitFileName(unit));
      status = -14;
      restore();
      return;
    }
  }

  dbuni = unit;
  iddir = rkSlot(RkSlot::IDDIR, slot);
  if (releases) {
    // rkPageMap works through the current directory's offsets, so the pages are unmapped before
    // RKCURD(0) and before the frames go.
    for (std::int64_t p = 0; p < np; ++p) rkPageMap(p) = kRkUndefined;
    clearSlot(slot, mode == 0);
    RKCURD(0);
    rkWord(RkCtl::NODIR) -= 1;
    RKIFRE(0, slot, 0);
  }
  // An entry with dbdir 0 is what RKIDRL takes for an unused number, so a later JNEWRW can create
  // a directory under it.
  if (mode == 5 && unit > 0) {
    FixedText<kRkTitleLength> blank;
    int zero1 = 0;
    int zero2 = 0;
    int zero3 = 0;
    RKIDTE(2, unit, iddir, blank.span(), zero1, zero2, zero3, status);
  }
  restore();
}

// Brings the open directories of one unit in line with a file changed underneath them, dropping
// unwritten pages. On false some may be reloaded and others not, and none is current, so the
// caller cannot carry on with them.
bool rkReloadDirectories(int dbuni) {
  rkcom().dirEpoch += 1;
  rkcom().fileEpoch += 1;
  // The pages are read again as the file holds them: entries that waited
  // for their place in a key index are no more.
  rkForgetPendingKeys(0);
  const std::int64_t mcdir = W(RkCtl::MCDIR);
  const std::int64_t mxpag = W(RkCtl::MXPAG);
  const int current = static_cast<int>(W(RkCtl::CCDIR));
  RKCURD(0);
  std::array<std::int32_t, kRkHeaderWords> header{};
  int status = 0;
  if (!readHeader(dbuni, header, "RKDIRO", status)) return false;
  const std::int64_t lastRecord = header[RkHdr::LASTREC - 1];
  const int mxdir = header[RkHdr::MXDIR - 1];
  // Indexed by directory number, with element 0 unused. Marks which directories were reloaded, for
  // the comparison with the file at the end.
  std::vector<bool> open(static_cast<std::size_t>(std::max(mxdir, 0)) + 1, false);
  for (std::int64_t s = 1; s <= mcdir; ++s) {
    if (rkSlot(RkSlot::IDDIR, s) <= 0 || rkSlot(RkSlot::UNDIR, s) != dbuni) continue;
    const int iddir = rkSlot(RkSlot::IDDIR, s);
    // Every page of the directory goes; the pages of the file are read
    // again when they are next asked for.
    const std::int64_t np = rkPagesOf(rkSlot(RkSlot::MSDIR, s));
    // Current just long enough to reach its page map; its control block is about to be
    // overwritten.
    RKCURD(static_cast<int>(s));
    for (std::int64_t p = 0; p < np; ++p) rkPageMap(p) = kRkUndefined;
    RKCURD(0);
    for (std::int64_t f = 0; f < mxpag; ++f) {
      // The control area was allocated under -s, so it does not match and keeps its frames for the
      // new read.
      if (rkFrame(RkCtl::ALPAG, f) != s) continue;
      rkFrame(RkCtl::ALPAG, f) = 0;
      rkFrame(RkCtl::FXPAG, f) = 0;
      // Freed without regard to its state: a dirty page here belongs to the contents that were
      // given up and must not be written.
      rkFrame(RkCtl::CDPAG, f) = RkFrameState::kFree;
      rkFrame(RkCtl::TMPAG, f) = 0;
      rkWord(RkCtl::NOPAG) -= 1;
    }
    FixedText<kRkTitleLength> title;
    int dbdir = 0;
    int szddt = 0;
    int msdir = 0;
    RKIDTE(1, dbuni, iddir, title.span(), dbdir, szddt, msdir, status);
    if (status != 0) return false;
    if (dbdir <= 0) {
      // Made by what was undone: the file no longer has it.
      clearSlot(s, false);
      rkWord(RkCtl::NODIR) -= 1;
      RKIFRE(0, static_cast<int>(s), 0);
      continue;
    }
    // The control block is read into the frames it already has, which works only while its place
    // and sizes are the same.
    if (dbdir != rkSlot(RkSlot::DBDIR, s) || szddt != rkSlot(RkSlot::SZDDT, s) || msdir != rkSlot(RkSlot::MSDIR, s))
      return false;
    const std::int64_t a = rkSlot(RkSlot::CMDIR, s);
    int ios = 0;
    RKIRDW(dbuni, kRkPageWords, dbdir, a, a, a + szddt + np - 1, rkPool(), ios);
    if (ios != 0 || !validControlBlock(a, szddt, msdir, lastRecord)) return false;
    // The read stops at the page index, so the map is reset again here, at its place behind the
    // index.
    for (std::int64_t k = 0; k < np; ++k) rkWord(a + szddt + np + k) = kRkUndefined;
    rkSlot(RkSlot::LSTRC, s) = static_cast<std::int32_t>(lastRecord);
    if (iddir <= mxdir) open[static_cast<std::size_t>(iddir)] = true;
  }
  // A directory of the file that the session had not open (removed by what
  // was undone) would have to be opened as at the start: not done here.
  for (int d = 1; d <= mxdir; ++d) {
    if (open[static_cast<std::size_t>(d)]) continue;
    FixedText<kRkTitleLength> title;
    int dbdir = 0;
    int szddt = 0;
    int msdir = 0;
    RKIDTE(1, dbuni, d, title.span(), dbdir, szddt, msdir, status);
    if (status != 0 || dbdir > 0) return false;
  }
  // Selected again if it survived, which also derives its offsets from the control block just
  // read.
  if (current > 0 && rkSlot(RkSlot::IDDIR, current) > 0) RKCURD(current);
  return true;
}

// The unit is dropped, so the number can be given back to RSSETD only when the current directory
// is on the model unit.
void RSGETD(int& iddir) {
  int unit = 0;
  RKGETD(unit, iddir);
}

// The unit is fixed at 9, so number 0 is not the no-op that the pair 0, 0 is in RKDIRC.
void RSSETD(int iddir, int& status) { RKDIRC(kRkModelUnit, iddir, status); }

}  // namespace liskavor
