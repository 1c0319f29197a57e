/*
 * Opens and closes direct-access files whose blocks pass through a shared buffer pool. Per-file
 * state lives in a fixed-length entry of the work array: word 15 (KMAX) is zero when closed and
 * negative when read-only, word 19 (MRC) is the file's length. An open fills the entry, then
 * writes or reads a chain of keyword records at the start of the file, which can lead on to an
 * extension file. A close brings those records up to date, writes changed buffers, returns them to
 * the pool and releases the slot, in that order. A negative IERR, shared through the control
 * block, stops most steps early.
 */
#include "filestore/mdfile.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "filestore/alacct.h"
#include "filestore/bufpool.h"
#include "filestore/cdstore.h"
#include "filestore/cio.h"
#include "filestore/kaplctrl.h"
#include "filestore/kaplmsg.h"
#include "filestore/kaplparm.h"
#include "filestore/mdxfer.h"
#include "filestore/slots.h"
#include "platform/ftext.h"
#include "foundation/messag.h"

namespace liskavor {

// Packs a keyword into 32-bit values by way of TPAK73 (last argument 1 packs, 2 unpacks). Three
// values are enough for the eight-character maximum: one leading value and two holding four
// characters apiece. The result is cut to the count TPAK73 gives back, so callers can append a
// record's data directly behind it.
std::vector<std::int32_t> mdPackKeyword(std::string_view keyword) {
  FixedText<8> text(keyword);
  std::vector<std::int32_t> values(3);
  std::int64_t nchar = 0;
  std::int64_t nw = 0;
  TPAK73(text.span(), nchar, values, nw, 1);
  values.resize(static_cast<std::size_t>(nw));
  return values;
}

// Characters of a file read with swapped byte order come back reversed
// within each value; the repair works on 8-byte words.
void mdRepairSwappedKeyword(std::int64_t F, std::span<std::int32_t, 6> v) {
  // The slot index of a file lies 18 words below its INDX, as set up in openFrom.
  const std::int64_t slot = slotNumber(kEntryLength * F - 18);
  if (ISWP00(0, slot) <= 0) return;
  std::array<std::int64_t, 6> words{};
  for (std::size_t i = 0; i < 6; ++i) {
    // The four bytes of a value go into a word filled up with blanks, the 8-byte form SWTX73 works
    // on.
    std::memset(&words[i], ' ', 8);
    std::memcpy(&words[i], &v[i], 4);
  }
  // The first value is a number, not text, so it goes in as a number and is not copied back below;
  // v[0] leaves this routine unchanged.
  words[0] = v[0];
  SWTX73(slot, words);
  for (std::size_t i = 1; i < 6; ++i) std::memcpy(&v[i], &words[i], 4);
}

namespace {

std::int64_t& w(std::int64_t k) { return kaplState().word(k); }

}  // namespace

// Makes the file read-only by giving KMAX a negative sign. Taking the absolute value first makes a
// second call harmless, and a closed file's zero stays zero.
void mdProtect(std::int64_t F) {
  std::int64_t& kmax = w(kEntryLength * F - kEntryLength + 15);
  kmax = -std::abs(kmax);
}

// Gives the file's length in words, or -1 when that number can't be relied on. It answers for
// read-only files without an open extension: length 4096 with KMAX -8192 gives 4096, while the
// same file with KMAX 8192 gives -1 because it may still grow.
std::int64_t mdWordsOnDisk(std::int64_t F) {
  if (F < 1 || F > kaplState().ctrl.NMDF) return -1;
  const std::int64_t first = kEntryLength * F - kEntryLength;
  // Word 1 is the slot's length word (negative: a lower bound), 9 the link
  // to an extension file (positive once one is open), 15 KMAX.
  const std::int64_t length = w(first + 1);
  // The KMAX test also rejects closed files, whose word 15 is zero.
  if (w(first + 15) >= 0 || w(first + 9) > 0 || length < 0) return -1;
  return length;
}

namespace {

// Entry word p of the file whose entry ends at INDX.
std::int64_t& entry(std::int64_t INDX, std::int64_t p) { return w(INDX - kEntryLength + p); }

// File numbers are taken modulo 2^30, so 2^30 + 3 means file 3. The remainder keeps the sign of a
// negative number, which MACL02 relies on to tell "close all" variants apart.
constexpr std::int64_t kFileNumberModulus = std::int64_t{1} << 30;
// Records read before the control information is taken as damaged; a file
// written by this system has six at most.
constexpr int kMaxRecords = 1000;
// Largest value pointer the reading follows (a damaged IEXT or length must
// not send it to the end of the address range).
constexpr std::int64_t kMaxValuePointer = std::int64_t{1} << 40;

// Values per word of this library, that is, how many 32-bit units the control records count for
// one word. It stays 2 if IDHS00 stores nothing in v.
std::int64_t nspi() {
  std::int64_t v = 2;
  IDHS00("NSPI", v, kParmGet);
  return v;
}

// Turns a status keyword into the slot open's mode number. Several keywords share a mode, so
// openFrom still looks at the keyword itself to decide what happens to the control records.
std::int64_t modeOf(std::string_view status) {
  struct Mode {
    std::string_view keyword;
    std::int64_t mode;
  };
  static constexpr std::array<Mode, 9> kModes{{{"NEW", 1},
                                                {"OLD", 2},
                                                {"ANY", 3},
                                                {"UNKNOWN", 3},
                                                {"RESTART", 2},
                                                {"EXTEND", 2},
                                                {"SCRATCH", 5},
                                                {"READ", 6},
                                                {"EMPTY", 3}}};
  for (const Mode& m : kModes)
    if (ftEqual(status, m.keyword)) return m.mode;
  return 4;  // refused by the slot open
}

std::int32_t low(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }
std::int32_t high(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint64_t>(v) >> 32); }
// Inverse of low and high: 5000000000 splits into 705032704 and 1 and is rebuilt from them. The
// low half goes through an unsigned type because a negative lo would otherwise sign-extend and
// overwrite the high half.
std::int64_t join(std::int32_t lo, std::int32_t hi) {
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(hi)) << 32) |
                                   static_cast<std::uint32_t>(lo));
}

void writeValues(std::int64_t F, std::int64_t& P, const std::vector<std::int32_t>& values) {
  mdWriteValues(F, P, static_cast<std::int64_t>(values.size()), values);
}

// A keyword read at P (P unchanged): its text, its value count n, and the
// value that follows it (the record length).
struct Keyword {
  std::string text;
  std::int64_t n = 0;
  std::int64_t length = 0;
  bool ok = false;
};

// Reads six values at once, which normally covers both the keyword and the length behind it. ok
// stays false on a read error, on empty text or on a count below 2, and callers take that as the
// end of the record chain.
Keyword readKeyword(std::int64_t F, std::int64_t P) {
  KaplCtrl& c = kaplState().ctrl;
  Keyword k;
  std::array<std::int32_t, 6> v{};
  std::int64_t p = P;
  mdReadValues(F, p, 6, v);
  if (c.IERR < 0) return k;
  // Must come before the unpacking, which would otherwise see reversed characters.
  mdRepairSwappedKeyword(F, v);
  std::array<char, 8> text{};
  std::int64_t nchar = 0;
  std::int64_t nw = 0;
  TPAK73(text, nchar, v, nw, 2);
  k.text = std::string(ftTrimmed(std::string_view(text.data(), text.size())));
  k.n = nw;
  if (nchar == 0 || nw < 2) return k;
  if (nw < 6) {
    // The keyword fills v[0] to v[nw - 1], so the length is v[nw]: index 3 for a three-value
    // keyword. With six or more values it lies outside the array and needs a read of its own at P
    // + nw.
    k.length = v[static_cast<std::size_t>(nw)];
  } else {
    std::array<std::int32_t, 1> one{};
    p = P + nw;
    mdReadValues(F, p, 1, one);
    if (c.IERR < 0) return k;
    k.length = one[0];
  }
  k.ok = true;
  return k;
}

// Reads L values starting with the length value itself, so r[0] equals L and the record's data
// begin at r[1]. P moves past the record; a length of zero or less gives an empty vector and
// leaves P alone.
std::vector<std::int32_t> readRecord(std::int64_t F, std::int64_t& P, std::int64_t L) {
  std::vector<std::int32_t> r(static_cast<std::size_t>(std::max<std::int64_t>(L, 0)));
  if (L > 0) mdReadValues(F, P, L, r);
  return r;
}

// IERR is set before ERRH00 is called. Callers return straight after this, so the open goes no
// further if ERRH00 comes back.
void errorExit(std::int64_t code) {
  KaplCtrl& c = kaplState().ctrl;
  c.IERR = code;
  kaplPrint("");
  kaplPrint("");
  kaplPrint("");
  kaplPrint(" *** ERROR RETURN FROM MAOP02 ***");
  kaplPrint("     ERROR FLAG =" + rioEditInt(code, 8));
  ERRH00();
}

// The first record's data for a file written now.
std::vector<std::int32_t> firstRecord(bool kaplin, std::int64_t MRC, std::int64_t R, std::int64_t NSPI) {
  if (NSPI <= 1) {
    if (kaplin) return {5, low(MRC), low(R), low(NSPI), 0};
    return {3, low(MRC), low(R)};
  }
  return {low(NSPI + 5), 0, low(R), low(NSPI), low(MRC), high(MRC), 0};
}

// Passed by reference through the whole extension chain, so a RESULTS record found in an extension
// file also reaches MAOP02.
struct OpenState {
  bool results = false;
};

// Writes the control records from value 1 onward: the first record, for NEW also FILENAME, an
// account when IU is positive, and last IEND. P runs through all the writes, so their order is the
// order on the file. MRC is still zero when the first record is built; the close puts the final
// length in.
void writeControl(std::int64_t F, std::int64_t IU, std::int64_t& MXPHYS, std::string_view status,
                  std::span<char> CNAME, std::span<char> STATUS) {
  KaplState& s = kaplState();
  KaplCtrl& c = s.ctrl;
  const std::int64_t INDX = kEntryLength * F;
  const std::int64_t NSPI = nspi();
  const bool isNew = ftEqual(status, "NEW");
  std::int64_t P = 1;
  const std::int64_t R = entry(INDX, 13) % 1000;
  // A NEW file starts with "KAPLIN"; the other statuses written here use their own keyword as the
  // first one.
  std::vector<std::int32_t> first = mdPackKeyword(isNew ? "KAPLIN" : std::string(ftTrimmed(status)));
  const std::vector<std::int32_t> data = firstRecord(isNew, entry(INDX, 19), R, NSPI);
  first.insert(first.end(), data.begin(), data.end());
  // Word 13 combines two numbers: NSPI in the thousands and R below. NSPI 2 and R 4 give 2004,
  // which is why R is taken out modulo 1000 and the thousands are replaced, not added.
  entry(INDX, 13) = 1000 * NSPI + entry(INDX, 13) % 1000;
  writeValues(F, P, first);
  if (isNew) {
    writeValues(F, P, mdPackKeyword("FILENAME"));
    std::vector<std::int32_t> name(21);
    std::string text(ftTrimmed(std::string_view(CNAME.data(), CNAME.size())));
    std::int64_t nchar = 0;
    std::int64_t nw = 0;
    TPAK73(text, nchar, name, nw, 1);
    name.resize(static_cast<std::size_t>(nw));
    // The length value counts itself, hence 1 + nw. readControl then skips the record by adding
    // keyword count and length.
    name.insert(name.begin(), low(1 + nw));
    writeValues(F, P, name);
  }
  if (IU > 0) ALMD03(F, c.NWR, IU, MXPHYS, status, P);
  // IEND matches no keyword in readControl, so the reading stops there.
  std::vector<std::int32_t> end = mdPackKeyword("IEND");
  end.insert(end.end(), {5, 0, 0, 0, 0});
  writeValues(F, P, end);
  if (c.IERR >= 0) ftAssign(STATUS, "EMPTY");
}

void openFrom(std::int64_t F, std::int64_t NWS, std::int64_t IU, std::span<char> CNAME, std::span<char> STATUS,
              std::string status, OpenState& os, int depth);

// Reads the control information of an opened file.
void readControl(std::int64_t F, std::int64_t NWS, std::int64_t IU, std::int64_t& MXPHYS, const std::string& status,
                 std::span<char> CNAME, std::span<char> STATUS, OpenState& os, int depth) {
  KaplState& s = kaplState();
  KaplCtrl& c = s.ctrl;
  const std::int64_t INDX = kEntryLength * F;
  const std::int64_t NSPI = nspi();
  const bool restart = status == "RESTART";
  const bool readOnly = status == "READ";
  std::int64_t P = 1;
  // Provisional length of one buffer, in force until the first record supplies the real MRC. A
  // file without a KAPLIN record keeps it.
  entry(INDX, 19) = c.NWR;
  auto unusable = [&]() {
    ftAssign(STATUS, "ERROR");
    errorExit(kMdUnusableRecord);
    const std::string line =
        " *** Integer data type in file:" + rioEditInt(F, 8) + " cannot be processed by this library version.";
    kaplPrint(line);
    kaplWrline(line);
  };
  for (int records = 0; records < kMaxRecords && c.IERR >= 0; ++records) {
    // IEXT can set P to an arbitrary place, so the range is checked before each read; kMaxRecords
    // ends a chain that loops back on itself.
    if (P <= 0 || P > kMaxValuePointer) return;
    const Keyword k = readKeyword(F, P);
    if (c.IERR < 0 || !k.ok) return;
    const std::int64_t n = k.n;
    const std::int64_t L = k.length;
    if (k.text == "KAPLIN") {
      P += n;
      if (!restart && (L < 3 || L > 10)) return unusable();
      if (L < 3 || L > 10) return;
      const std::vector<std::int32_t> r = readRecord(F, P, L);
      if (c.IERR < 0) return;
      // Counts from 1 like the record positions, and gives 0 for a place the record does not have.
      const auto R = [&](std::size_t i) -> std::int64_t { return i <= r.size() ? r[i - 1] : 0; };
      std::int64_t MRC = R(2);
      entry(INDX, 13) = R(3);
      // RESTART takes MRC as recorded, without converting units; the other statuses convert it to
      // words of this library.
      if (restart) {
        if (L > 4 && R(4) == 2) {
          entry(INDX, 13) = 2000 + R(3);
          MRC = join(static_cast<std::int32_t>(R(5)), static_cast<std::int32_t>(R(6)));
        }
      } else if (L == 3) {
        if (NSPI != 0 && NSPI != 1) {
          // A short record counts MRC in single values, so it is divided by NSPI and rounded up
          // for NSPI 2: 101 values become 51 words. The 1000 added to word 13 marks the file as
          // having one value per word.
          MRC = (R(2) + 1) / NSPI;
          entry(INDX, 13) = R(3) + 1000;
        }
      } else if (R(4) == NSPI) {
        // The record's units match this library. In the two-value form MRC is a 64-bit number
        // split over places 5 and 6, and the value from place 2 set above is replaced.
        if (L >= 5 && R(4) == 2) {
          entry(INDX, 13) = 2000 + R(3);
          MRC = join(static_cast<std::int32_t>(R(5)), static_cast<std::int32_t>(R(6)));
        }
      } else if (R(4) != 1) {
        return unusable();
      } else {
        // Longer record with one value per word: the same conversion as for the three-value
        // record.
        MRC = (R(2) + 1) / NSPI;
        entry(INDX, 13) = 1000 + R(3);
      }
      entry(INDX, 19) = MRC;
      // The file counts as EMPTY when its data end within the control records, or for OLD also
      // within the first buffer. With NWR 512, an MRC of 400 is EMPTY for OLD, but not for RESTART
      // with P at 11.
      if ((status == "OLD" && (MRC <= P || MRC <= c.NWR)) || (restart && MRC <= P)) ftAssign(STATUS, "EMPTY");
      continue;
    }
    if (k.text == "FILENAME") {
      P += n + L;
      continue;
    }
    if (k.text == "ALLOCATE") {
      if (IU > 0) ALMD03(F, c.NWR, IU, MXPHYS, status, P);
      else P += n + L;
      continue;
    }
    // RESTART stops at the first record past these three kinds, so it follows neither an extension
    // nor an IEXT jump.
    if (restart) return;
    if (k.text == "EXTEND") {
      P += n;
      if (L < 6 || L > 40) return;
      const std::vector<std::int32_t> r = readRecord(F, P, L);
      if (c.IERR < 0) return;
      // The record's second value replaces the KMAX set at the open; READ keeps its negative sign
      // so that the file remains read-only.
      entry(INDX, 15) = readOnly ? -std::abs(static_cast<std::int64_t>(r[1])) : r[1];
      // The extension file's name starts at the sixth value, which is why L must be at least 6. It
      // is unpacked into the caller's CNAME, which then holds the extension's name.
      std::vector<std::int32_t> packed(r.begin() + 5, r.end());
      std::int64_t nchar = 0;
      std::int64_t nw = 0;
      TPAK73(CNAME, nchar, packed, nw, 2);
      // Word 9 must hold the extension's INDX with a minus sign: negative means prepared, positive
      // means open. closeChain turns it negative again, so the same file can be opened a second
      // time.
      if (entry(INDX, 9) >= 0) {
        kaplPrint("");
        kaplPrint("     Extension file control packet not defined.");
        kaplPrint("     Unable to open Extension file:" +
                  std::string(ftTrimmed(std::string_view(CNAME.data(), CNAME.size()))));
        return errorExit(-7);
      }
      entry(INDX, 9) = -entry(INDX, 9);
      const std::int64_t next = entry(INDX, 9);
      // The link must be a whole multiple of the entry length that names a file from 1 to NMDF.
      // The depth limit ends a chain of extension records that would otherwise recurse without
      // end.
      if (next % kEntryLength != 0 || next / kEntryLength < 1 || next / kEntryLength > c.NMDF || depth > c.NMDF)
        return errorExit(kMdOpenBadNumber);
      const std::int64_t G = next / kEntryLength;
      const std::int64_t nextIU = -entry(next, 16);
      if (entry(next, 15) != 0 && entry(next, 19) != 0) {
        kaplPrint("");
        kaplPrint(" *** File is open, IFILE:" + rioEditInt(G, 8));
        return errorExit(kMdAlreadyOpen);
      }
      return openFrom(G, NWS, nextIU, CNAME, STATUS, "EXTEND", os, depth + 1);
    }
    if (k.text == "RESULTS") {
      os.results = true;
      if (c.IPSWMD > 0) kaplPrint("     MD-FILE" + rioEditInt(F, 5) + " Is Kaplin direct access Results file.");
      P += n + L;
      continue;
    }
    if (k.text == "IEXT") {
      P += n;
      if (L < 3 || L > 10) return;
      const std::vector<std::int32_t> r = readRecord(F, P, L);
      if (c.IERR < 0) return;
      // IEXT continues the record chain elsewhere. The new position is a 64-bit number in two
      // halves, unless the file has one value per word or the record is too short to hold the
      // second half.
      P = (entry(INDX, 13) / 1000 != 1 && L >= 4) ? join(r[2], r[3]) : r[2];
      continue;
    }
    return;
  }
}

// Opens one file's slot, fills its entry and hands over to readControl or writeControl.
// readControl calls it again for an extension file, with depth one higher.
void openFrom(std::int64_t F, std::int64_t NWS, std::int64_t IU, std::span<char> CNAME, std::span<char> STATUS,
              std::string status, OpenState& os, int depth) {
  KaplState& s = kaplState();
  KaplCtrl& c = s.ctrl;
  const std::int64_t INDX = kEntryLength * F;
  const std::int64_t mode = modeOf(status);
  if (NWS == 0) {
    kaplPrint("     *** NWS=0 I=" + rioEditInt(F, 8) + " ILLEGAL FOR STANDARD VERSION ***");
    return errorExit(kMdBadBlockSize);
  }
  // NWS 1 means the current buffer size; otherwise the block size is the absolute value, so -512
  // gives blocks of 512 words. The sign is used further down to leave out the control records.
  const std::int64_t block = NWS == 1 ? c.NWR : std::abs(NWS);
  if (status == "NEW") {
    // DAOP00 deals with the name before the slot open; if it fails, the entry has not been touched
    // yet.
    const std::int64_t r = DAOP00(std::string_view(CNAME.data(), CNAME.size()), 1);
    if (r < 0) {
      kaplWrline("     RENAME failed, IER = " + rioEditInt(r, 10));
      return errorExit(kMdRenameFailed);
    }
  }
  const std::int64_t unit = std::abs(IU);
  std::int64_t MXPHYS = 0;
  // Goes in as the requested mode and is looked at again after ICAT00, to find a file with swapped
  // byte order.
  std::int64_t istat = mode;
  const std::string name(std::string_view(CNAME.data(), CNAME.size()));
  const std::int64_t r = ICAT00(INDX - 18, block, MXPHYS, unit, name, istat, kOrgDirect);
  auto nameLines = [&]() {
    kaplPrint(std::string(17, ' ') + " NAME   " + name);
    kaplPrint(std::string(17, ' ') + " STATUS " + std::string(STATUS.data(), STATUS.size()));
  };
  if (r < 0) {
    c.IERR = r;
    if (c.IPSWMD != -1) {
      kaplPrint(" *** MD-FILE" + rioEditInt(F, 5) + " NOT OPENED. UNIT" + rioEditInt(unit, 4) + " INDEX" + rioEditInt(INDX - 18, 4) +
                " STATUS:" + rioEditInt(r, 8));
      nameLines();
    }
    ftAssign(STATUS, "ERROR");
    // Clearing words 13 to 19 leaves KMAX zero, so the entry counts as closed after the failure.
    for (std::int64_t p = 13; p <= 19; ++p) entry(INDX, p) = 0;
    return;
  }
  if (c.IPSWMD >= 0) {
    kaplPrint("     MD-FILE" + rioEditInt(F, 5) + " OPENED ON UNIT" + rioEditInt(unit, 4) + " WITH INDEX" + rioEditInt(INDX - 18, 4) +
              " MAX LENGTH=" + rioEditInt(MXPHYS, 15) + " WORDS" + " AND BLOCKSIZE=" + rioEditInt(block, 6));
    nameLines();
  }
  entry(INDX, 11) = -1;
  entry(INDX, 12) = 0;
  // A value already in the entry is kept; NIPRL is just the default for an empty one.
  if (entry(INDX, 13) == 0) entry(INDX, 13) = s.parm.NIPRL;
  entry(INDX, 14) = block;
  entry(INDX, 15) = MXPHYS;
  entry(INDX, 16) = INDX - 18;
  // Words 17 and 18 are the links of the file's buffer ring. Pointing both at INDX makes the ring
  // empty, which is the state the walk in closeChain ends on.
  entry(INDX, 17) = INDX;
  entry(INDX, 18) = INDX;
  entry(INDX, 19) = 0;
  if (status == "READ" || mode == 6) entry(INDX, 15) = -std::abs(MXPHYS);
  // Such a file is made read-only whatever status was asked for; the message appears for modes
  // that open an existing file.
  if (istat == kSlotSwappedReadOnly) {
    entry(INDX, 15) = -std::abs(MXPHYS);
    if (mode == 2) {
      MSGPUT("Only Reading is allowed from existing file ");
      MSGUSE(2);
    }
  }
  // With a negative NWS the entry is ready but control records are neither read nor written, and
  // MRC stays zero.
  if (NWS < 0) return;
  if (status == "OLD" || status == "EXTEND" || status == "READ" || status == "RESTART")
    return readControl(F, NWS, IU, MXPHYS, status, CNAME, STATUS, os, depth);
  if (status == "NEW" || status == "SCRATCH" || status == "UNKNOWN" || status == "EMPTY")
    return writeControl(F, IU, MXPHYS, status, CNAME, STATUS);
}

}  // namespace

// Checks the file number and the entry, then opens the file and the extensions its records name.
// It does nothing when IERR is already negative. On return STATUS can be changed to EMPTY, RESULTS
// or ERROR.
void MAOP02(std::int64_t IFILE, std::int64_t NWS, std::int64_t IU, std::span<char> CNAME, std::span<char> STATUS) {
  KaplState& s = kaplState();
  KaplCtrl& c = s.ctrl;
  if (c.IERR < 0) return;
  const std::int64_t F = IFILE % kFileNumberModulus;
  if (F <= 0 || F > c.NMDF) {
    kaplPrint("");
    kaplPrint(" *** FILE NUMBER IS WRONG" + rioEditInt(F, 8) + " MAXIMUM" + rioEditInt(c.NMDF, 8));
    return errorExit(kMdOpenBadNumber);
  }
  const std::int64_t INDX = kEntryLength * F;
  // Both KMAX and MRC must be nonzero for the entry to count as open here.
  if (entry(INDX, 15) != 0 && entry(INDX, 19) != 0) {
    kaplPrint("");
    kaplPrint(" *** File is open, IFILE:" + rioEditInt(F, 8));
    return errorExit(kMdAlreadyOpen);
  }
  std::string status(ftTrimmed(std::string_view(STATUS.data(), STATUS.size())));
  OpenState os;
  openFrom(F, NWS, IU, CNAME, STATUS, status, os, 0);
  // Set after the whole chain is open, so RESULTS replaces an EMPTY stored on the way.
  if (c.IERR >= 0 && os.results) ftAssign(STATUS, "RESULTS");
}

namespace {

// Brings the first control-information record (its MRC) of file F up to
// date; V receives the file's values per word as that record gives it.
void updateFirstRecord(std::int64_t F, std::int64_t P, std::int64_t& V, std::int64_t& after) {
  KaplCtrl& c = kaplState().ctrl;
  const std::int64_t INDX = kEntryLength * F;
  const std::int64_t NSPI = nspi();
  const std::int64_t MRC = entry(INDX, 19);
  std::array<std::int32_t, 6> v{};
  std::int64_t p = P;
  mdReadValues(F, p, 6, v);
  V = 1;
  after = P;
  if (c.IERR < 0 || v[1] == 0) return;
  // The low eight bits of the first value give the keyword's count of values.
  const std::int64_t n = v[0] % 256;
  if (n < 1) return;
  std::int64_t L = n < 6 ? v[static_cast<std::size_t>(n)] : 0;
  if (n >= 6) {
    std::array<std::int32_t, 1> one{};
    p = P + n;
    mdReadValues(F, p, 1, one);
    L = one[0];
  }
  if (L < 1 || L > 10 || c.IERR < 0) return;
  p = P + n;
  const std::int64_t start = p;
  std::vector<std::int32_t> r = readRecord(F, p, L);
  if (c.IERR < 0) return;
  const std::int64_t fourth = L >= 4 ? r[3] : 0;
  V = L <= 3 ? 1 : fourth;
  // Writes MRC back in the unit the record uses, the reverse of readControl: with NSPI 2, 51 words
  // are stored as 102, and (102 + 1) / 2 gives 51 again at the next open.
  if (L <= 3 || fourth == 1) {
    std::int64_t q = start + 1;
    // The record keeps 32 bits; the product is taken modulo 2^64 first.
    const std::array<std::int32_t, 1> value{
        low(static_cast<std::int64_t>(static_cast<std::uint64_t>(NSPI) * static_cast<std::uint64_t>(MRC)))};
    mdWriteValues(F, q, 1, value);
  } else if (L > 4 && fourth == 2) {
    // Places 5 and 6 of the record, the two halves that readControl joins.
    std::int64_t q = start + 4;
    const std::array<std::int32_t, 2> value{low(MRC), high(MRC)};
    mdWriteValues(F, q, 2, value);
  }
  after = start + L;
}

// Writes the account header of file F back into its "ALLOCATE" record.
void updateAccount(std::int64_t F, std::int64_t V) {
  KaplState& s = kaplState();
  KaplCtrl& c = s.ctrl;
  if (c.NCDF == 0 || c.NCDA < kAccountArray) return;
  if (ICDR00(kAccountArray, kAccountArray * F + 1) <= 1 || c.IERR < 0) return;
  std::array<std::int64_t, 10> h{};
  std::int64_t ip = kAccountArray * F + 1;
  NCDR01(kAccountArray, ip, 10, h);
  if (c.IERR < 0) return;
  const std::int64_t NSPI = nspi();
  std::int64_t P = h[1];
  if (P <= 0) return;
  std::vector<std::int32_t> values;
  // The header goes out with V values per word: for V 2 a low and a high half, so ten words become
  // twenty values. Places beyond the second are filled with zero.
  if (V != 1 || NSPI != 2) {
    for (std::int64_t word : h) {
      values.push_back(low(word));
      if (V >= 2) values.push_back(high(word));
      for (std::int64_t extra = 2; extra < V; ++extra) values.push_back(0);
    }
  } else {
    values = {low(h[0]), low(h[1])};
    // These five are positions counted from 1 in words and are turned into positions in values:
    // with NSPI 2, word 51 becomes value 101. The other words are stored unconverted.
    for (std::size_t i = 2; i <= 6; ++i) values.push_back(low((h[i] - 1) * NSPI + 1));
    values.insert(values.end(), {low(h[7]), low(h[8]), low(h[9])});
  }
  writeValues(F, P, values);
}

// Walks the records of one file for a close of all files. V must come from the first record before
// ALLOCATE is reached, since it sets the account's layout; the walk ends with the account.
void updateAllRecords(std::int64_t F) {
  KaplCtrl& c = kaplState().ctrl;
  std::int64_t P = 1;
  std::int64_t V = 0;
  for (int records = 0; records < kMaxRecords && c.IERR >= 0 && P > 0 && P < kMaxValuePointer; ++records) {
    const Keyword k = readKeyword(F, P);
    if (c.IERR < 0 || !k.ok || k.n <= 0) return;
    if (k.text == "KAPLIN" || k.text == "SCRATCH") {
      std::int64_t after = P;
      updateFirstRecord(F, P, V, after);
      // If the first record could not be used, after has not moved, and the record is skipped by
      // its keyword count and length.
      P = after > P ? after : P + k.n + k.length;
      continue;
    }
    if (k.text == "FILENAME" || k.text == "UNKNOWN") {
      P += k.n + k.length;
      continue;
    }
    if (k.text == "ALLOCATE") updateAccount(F, V);
    return;
  }
}

void closeError(std::int64_t code, const std::string& line) {
  KaplCtrl& c = kaplState().ctrl;
  c.IERR = code;
  if (!line.empty()) kaplPrint(line);
  kaplPrint("");
  kaplPrint("");
  kaplPrint("");
  kaplPrint(" *** ERROR RETURN FROM MACL02 ***");
  kaplPrint("");
  kaplPrint("     ERROR FLAG =" + rioEditInt(code, 5));
  ERRH00();
}

// Zero in words 15 and 19 is what marks the entry as closed, so whatever needs KMAX or MRC must
// read them before this call.
void closeSlot(std::int64_t INDX) {
  ICLO00(entry(INDX, 16));
  entry(INDX, 15) = 0;
  entry(INDX, 19) = 0;
}

// Steps a to f of the close of one file and its extensions. Returns false
// after an error or the not-open warning.
bool closeChain(std::int64_t F, std::int64_t& lastL) {
  KaplState& s = kaplState();
  KaplCtrl& c = s.ctrl;
  // The hop limit keeps extension links that form a circle from running forever.
  for (int hops = 0; hops <= c.NMDF; ++hops) {
    const std::int64_t INDX = kEntryLength * F;
    if (entry(INDX, 15) == 0) {
      // An earlier negative IERR is kept and not replaced by the warning.
      if (c.IERR >= 0) c.IERR = kMdNotOpen;
      if (c.IPSWMD >= 0)
        kaplPrint(" *** MD-FILE" + rioEditInt(F, 5) + " IS NOT OPEN." + "     NIPREA" + rioEditInt(entry(INDX, 13), 4) + " MRC" +
                  rioEditInt(entry(INDX, 19), 12) + " KMAX" + rioEditInt(entry(INDX, 15), 12));
      entry(INDX, 19) = 0;
      return false;
    }
    // Updates the records while the file is still open and before its buffers are written, so that
    // blocks changed by the update go out in the loop below. Read-only files are left alone.
    if (entry(INDX, 15) > 0 && entry(INDX, 14) >= 0 && entry(INDX, 19) >= 6) {
      std::int64_t V = 1;
      std::int64_t after = 1;
      updateFirstRecord(F, 1, V, after);
      if (c.IERR >= 0) updateAccount(F, V);
      if (c.IERR < 0) return false;
    }
    // Word 12 is negative while an asynchronous transfer is pending; it has to finish before the
    // buffers are written and released.
    if (entry(INDX, 12) < 0) {
      const std::int64_t r = poolEndPending(INDX);
      if (r < 0) {
        closeError(kMdPendingFailed, " *** Error from finish of asyncronous transfer. IST:" + rioEditInt(r, 6));
        return false;
      }
    }
    std::int64_t count = 0;
    const std::int64_t NWR = c.NWR;
    // A scratch file's changed blocks go back to the pool unwritten: the
    // file has no name, and its handle is closed below, so nothing could
    // ever read them (and writing them would only make the kernel cache
    // and then drop a file that is already gone).
    const bool writeBack = !slotUnlinked(entry(INDX, 16));
    // Walks the file's ring until the link leads back to INDX. More steps than there are buffers
    // means the links are damaged, and the close stops with an error.
    for (std::int64_t E = w(INDX + kNodeForward); E > INDX;) {
      if (++count > c.NRBUF) {
        closeError(kMdUnusableRecord, "     CHAIN OF BUFFERS IS LINKED IN LOOP. N:" + rioEditInt(count, 8));
        return false;
      }
      // Fetched now because poolUnlink and poolPushBack below relink the node.
      const std::int64_t next = w(E + kNodeForward);
      // A positive owner marks a changed buffer, a negative one an unchanged copy.
      if (writeBack && w(E + kNodeOwner) > 0) {
        if (c.IPSWMD != 0) {
          s.xfer.INDX = INDX;
          s.xfer.buffer = E;
          s.xfer.traceCode = 6;
          TRIO02(0);
        }
        const std::int64_t r = IOUT00(entry(INDX, 16), NWR,
                                      std::span<const std::int64_t>(s.words(E + kNodeData, NWR), NWR),
                                      w(E + kNodeLad), INDX - 18);
        if (r != NWR) {
          closeError(-2, " *** Error writing buffer to disk. IST:" + rioEditInt(r, 6));
          return false;
        }
      }
      poolUnlink(E);
      poolPushBack(c.IXHASH, E);
      if (!poolHashRemove(E)) {
        // Recomputes the table place for the report: INDX 57, LAD 1025 and a table of 101 give
        // 1082 % 101 = 72, found at IXHASH + 75.
        const std::int64_t h = (INDX + w(E + kNodeLad)) % w(c.IXHASH + 1);
        c.IERR = kHashCorrupt;
        kaplPrint(" MACL02 Undetected error in hashing table." + std::string("        Hash value        ") +
                  rioEditInt(h, 8));
        kaplPrint("        Hash table index  " + rioEditInt(c.IXHASH + 3 + h, 8));
        kaplPrint("        Hash table entry L" + rioEditInt(w(c.IXHASH + 3 + h), 8));
        kaplPrint("        Buffer index   LAD" + rioEditInt(E, 8));
        kaplPrint("        NRBUF=" + rioEditInt(c.NRBUF, 8));
        kaplPrint("        Record address" + rioEditInt(w(E + kNodeLad), 12));
        s.xfer.traceCode = 3;
        TRIO02(0);
        HCHK02();
        closeError(kHashCorrupt, "");
        return false;
      }
      // Cleared after the hash removal, because the buffer's table place is worked out from its
      // file and block address.
      w(E + kNodeOwner) = 0;
      w(E + kNodeLad) = 0;
      w(E + kNodeStamp) = 0;
      E = next;
    }
    // Taken before closeSlot clears the words: 0 for a negative block size, -1 for a read-only
    // file, otherwise MRC. After a chain, the last file's value remains.
    lastL = entry(INDX, 14) < 0 ? 0 : (entry(INDX, 15) < 0 ? -1 : entry(INDX, 19));
    closeSlot(INDX);
    if (entry(INDX, 9) > 0) {
      const std::int64_t link = entry(INDX, 9);
      // Turns the link back to prepared, the form readControl asks for at the next open. An
      // unusable link ends the chain here without an error.
      entry(INDX, 9) = -link;
      if (link % kEntryLength != 0 || link / kEntryLength < 1 || link / kEntryLength > c.NMDF) return true;
      F = link / kEntryLength;
      continue;
    }
    return true;
  }
  return true;
}

}  // namespace

// A positive number closes that file and its extensions. Zero closes all files after updating
// their control records, and a negative number closes all without that update. The number is
// checked against NMDF before IERR is looked at.
void MACL02(std::int64_t IFIL) {
  KaplState& s = kaplState();
  KaplCtrl& c = s.ctrl;
  const std::int64_t F = IFIL % kFileNumberModulus;
  std::int64_t lastL = 0;
  if (c.IPSWMD > 2) {
    kaplPrint("");
    kaplPrint("     ENTERING MACL02 : IFIL=" + rioEditInt(F, 5));
  }
  auto leaving = [&]() {
    if (c.IPSWMD > 0) {
      kaplPrint("");
      kaplPrint("     LEAVING MACL02 : NW=" + rioEditInt(lastL, 8));
    }
  };
  if (F > c.NMDF) {
    closeError(kMdCloseBadNumber, " *** FILE NUMBER IS WRONG" + rioEditInt(F, 8) + " MAXIMUM" + rioEditInt(c.NMDF, 8));
    return leaving();
  }
  if (F > 0) {
    if (c.IERR < 0) return;
    closeChain(F, lastL);
    return leaving();
  }
  if (F == 0) {
    for (std::int64_t f = 1; f <= c.NMDF && c.IERR >= 0; ++f) {
      const std::int64_t INDX = kEntryLength * f;
      if (entry(INDX, 15) > 0 && entry(INDX, 14) >= 0) updateAllRecords(f);
    }
  }
  // The pool must be emptied while the slots are still open, since its writes go through them.
  CLOS02();
  // IERR is not tested here, so the slots are released after a failed update or flush as well.
  for (std::int64_t f = 1; f <= c.NMDF; ++f) {
    const std::int64_t INDX = kEntryLength * f;
    if (entry(INDX, 15) != 0) {
      lastL = entry(INDX, 14) < 0 ? 0 : (entry(INDX, 15) < 0 ? -1 : entry(INDX, 19));
      closeSlot(INDX);
    }
    entry(INDX, 19) = 0;
  }
  if (c.NCDF == 2) {
    // The two CD entries use the same word layout, so closeSlot works for them too. NCDF becomes
    // zero to show that no CD files are in use.
    for (const std::int64_t INDX : {s.cd.INDXM, s.cd.INDXC}) {
      if (INDX <= 0 || entry(INDX, 15) == 0) continue;
      closeSlot(INDX);
    }
    c.NCDF = 0;
  }
  leaving();
}

// Writes the changed buffers of all files and hands the whole pool back empty. It works in two
// passes: all writes come first, so that a failure returns with the buffers still linked to their
// files and their contents intact.
void CLOS02() {
  KaplState& s = kaplState();
  KaplCtrl& c = s.ctrl;
  if (c.IERR < 0) return;
  if (c.IPSWCD > 0 || c.IPSWMD > 0) {
    kaplPrint("");
    kaplPrint("     ENTERING CLOS02");
  }
  s.xfer.traceCode = 6;
  auto fail = [&](std::int64_t code) {
    c.IERR = code;
    kaplPrint("");
    kaplPrint(" *** ERROR RETURN FROM CLOS02 ***");
    kaplPrint("     ERROR FLAG =" + rioEditInt(code, 3));
    ERRH00();
  };
  if (c.IXHASH <= 0 || s.firstNode <= 0) return;
  // A buffer is five header words and NWR data words: with NWR 512 the nodes lie 517 words apart.
  // The main buffers start at firstNode, the remaining ones at XF.
  const std::int64_t S = c.NWR + 5;
  std::vector<std::int64_t> nodes;
  for (std::int64_t i = 0; i < s.mainBuffers; ++i) nodes.push_back(s.firstNode + i * S);
  for (std::int64_t i = 0; i < c.NRBUF - s.mainBuffers; ++i) nodes.push_back(s.XF + i * S);
  for (const std::int64_t E : nodes) {
    // The sign only marks a change; the absolute value is the owner's INDX, and zero means the
    // buffer is free.
    const std::int64_t owner = std::abs(w(E + kNodeOwner));
    if (owner == 0) continue;
    // owner - 7 is entry word 12, the pending mark, and owner - 3 further down is word 16, the
    // slot. A transfer still under way is finished before the buffer is written.
    if (w(owner - 7) < 0) {
      const std::int64_t r = poolEndPending(owner);
      if (r < 0) {
        if (r == kDiskFull) {
          kaplPrint("     Unable to extend file when writing.");
          kaplPrint("     Buffer index" + rioEditInt(E, 8) + " File address" + rioEditInt(w(E + kNodeLad), 12) + " MRC" +
                    rioEditInt(w(owner), 12));
          return fail(kDiskFull);
        }
        kaplPrint("     ERROR RETURN FROM ICHK00. IST:" + rioEditInt(r, 4) + " UNIT:" + rioEditInt(w(owner - 3), 10) +
                  " INDT:" + rioEditInt(owner, 10));
        return fail(-11);
      }
    }
    // Every file is closed after the pool is released; a scratch file's
    // blocks could not be read again (see closeChain).
    if (w(E + kNodeOwner) > 0 && !slotUnlinked(w(owner - 3))) {
      if (c.IPSWMD != 0) {
        s.xfer.INDX = owner;
        s.xfer.buffer = E;
        TRIO02(0);
      }
      const std::int64_t r = IOUT00(w(owner - 3), c.NWR,
                                    std::span<const std::int64_t>(s.words(E + kNodeData, c.NWR), c.NWR),
                                    w(E + kNodeLad), owner - 18);
      if (r != c.NWR) return fail(-1);
    }
  }
  // Second pass: with the contents on disk, the nodes go to the free ring and their headers and
  // data are cleared. The hash table is not touched per buffer, because it is wiped as a whole
  // further down.
  for (const std::int64_t E : nodes) {
    poolUnlink(E);
    poolPushBack(c.IXHASH, E);
    w(E + kNodeOwner) = 0;
    w(E + kNodeLad) = 0;
    w(E + kNodeStamp) = 0;
    // Most buffers of a short session were never used: their pages were
    // never touched and need not be written (which would make the kernel
    // allocate every page of the pool). The work array clears them by
    // dropping whole pages; an extended-area buffer is written.
    const std::int64_t data = E + kNodeData;
    // The last data word is data + NWR - 1 and must lie within the work array: with 10000 words
    // and NWR 512, data may be at most 9489.
    if (data + c.NWR <= s.workSize() + 1)
      c.KAPLWORK.clear(static_cast<std::size_t>(data), static_cast<std::size_t>(c.NWR));
    else
      std::fill_n(s.words(data, c.NWR), c.NWR, 0);
  }
  // Every ring that held a buffer is empty now.
  for (std::int64_t f = 1; f <= c.NMDF + c.NSF; ++f) {
    const std::int64_t INDX = kEntryLength * f;
    w(INDX - 2) = INDX;
    w(INDX - 1) = INDX;
  }
  if (c.NCDF == 2) {
    for (const std::int64_t INDX : {s.cd.INDXM, s.cd.INDXC}) {
      w(INDX - 2) = INDX;
      w(INDX - 1) = INDX;
    }
    // The CD arrays have ring heads of their own, one per descriptor, and these must be reset like
    // the file entries.
    for (std::int64_t ia = 1; ia <= s.cd.NCDAC; ++ia) {
      const std::int64_t D = s.cd.INDXC + s.cd.LDESC * ia;
      w(D - 2) = D;
      w(D - 1) = D;
    }
  }
  // The table's length is the word after IXHASH and its places start at IXHASH + 3. Zeroing them
  // drops all references to the released buffers.
  const std::int64_t NWHASH = w(c.IXHASH + 1);
  std::fill_n(s.words(c.IXHASH + 3, NWHASH), NWHASH, 0);
  if (c.IPSWCD > 0 || c.IPSWMD > 0) {
    kaplPrint("");
    kaplPrint("     LEAVING CLOS02");
  }
}

}  // namespace liskavor
