// The RK database's shared state: the RK COMMON block and the constants
// that describe its layout, the model file's header and the directory's
// control block.
//
// The RK COMMON block is one array of 32-bit words numbered from 1 (word k
// is ia[k]; ia[0] is never used), so that every formula of the layout, the
// dump and the file agree on the same numbers:
//
//   words 1 .. 48              control words (RkCtl)
//   words 49 ..                four frame arrays, look-aside words, the
//                              twelve directory-slot arrays, the unit table
//   frame f (0-based)          words f*4096+1 .. (f+1)*4096
//
// The control table sits in the first frame(s) and owns them. Every other
// frame holds a page of a directory or a piece of a directory's control
// block. Nothing is allocated after RKINIT: a pool index stays a plain
// array index for as long as its frame is resident.
//
// Every access goes through rkWord(), which refuses an index outside the
// block with the fatal addressing error: a model file with damaged numbers
// can stop the program, but never make it write past the array.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/largeblock.h"

namespace liskavor {

// The entries of new records waiting for their place in one key index
// (rkkey.cpp).
struct RkPendingIndex;

// ---- J-codes ---------------------------------------------------------------
inline constexpr int JNONE = -2;
inline constexpr int JNOADR = -1;
inline constexpr int JPUT = 1;
inline constexpr int JGET = 2;
inline constexpr int JINS = 3;
inline constexpr int JREM = 4;
inline constexpr int JAPP = 6;
inline constexpr int JIARR = 1;
inline constexpr int JRARR = 2;
inline constexpr int JDARR = 3;
inline constexpr int JALLNX = 11;
inline constexpr int JALLPV = 12;
inline constexpr int JINIT = 21;
inline constexpr int JAPPL = 22;
inline constexpr int JSTOFF = 31;
inline constexpr int JSTON = 32;
inline constexpr int JSTONL = 33;
inline constexpr int JSTONR = 34;
inline constexpr int JFORWD = 35;
inline constexpr int JREVER = 36;
inline constexpr int JPF = 41;
inline constexpr int JPRT = 42;
inline constexpr int JPRDT = 43;
inline constexpr int JPDT = 44;
inline constexpr int JPT = 45;
inline constexpr int JCOMON = 51;
inline constexpr int JPARAM = 52;
inline constexpr int JNEW = 53;
inline constexpr int JOLD = 54;
inline constexpr int JNEWRW = 55;
inline constexpr int JOLDRW = 56;
inline constexpr int JOLDR = 57;
inline constexpr int JSCR = 58;
inline constexpr int JICHCK = 61;
inline constexpr int JIEUNI = 62;
inline constexpr int JIDUNI = 63;
inline constexpr int JFALMD = 64;
inline constexpr int JFIOMD = 65;
inline constexpr int JFSWMD = 66;
inline constexpr int JFIODP = 67;
inline constexpr int JFSWDP = 68;
inline constexpr int JIVAR = 101;
inline constexpr int JIARF = 102;
inline constexpr int JIARV = 103;
inline constexpr int JIARD = 104;
inline constexpr int JIKEY = 105;
inline constexpr int JIAKY = 106;
inline constexpr int JIAK2 = 107;
inline constexpr int JAVAR = 108;
inline constexpr int JAARF = 109;
inline constexpr int JAARV = 110;
inline constexpr int JAARD = 111;
inline constexpr int JAKEY = 112;
inline constexpr int JAAKY = 113;
inline constexpr int JAAK2 = 114;
inline constexpr int JRVAR = 115;
inline constexpr int JRARF = 116;
inline constexpr int JRARV = 117;
inline constexpr int JRARD = 118;
inline constexpr int JDVAR = 119;
inline constexpr int JDARF = 120;
inline constexpr int JDARV = 121;
inline constexpr int JDARD = 122;
inline constexpr int JCVAF = 123;
inline constexpr int JCVAV = 124;
inline constexpr int JCAFF = 125;
inline constexpr int JCAVF = 126;
inline constexpr int JCKEY = 127;
inline constexpr int JCARD = 128;
inline constexpr int JMXINT = 2147483647;

// ---- Fixed sizes -----------------------------------------------------------
inline constexpr int kRkVersion = 941101;        // JRKVNO, written into every file
inline constexpr int kRkOldestVersion = 870122;  // files of this version or older are refused
inline constexpr int kRkMagic = -13579;          // JCODEW
inline constexpr int kRkPageWords = 4096;        // LNPAG
inline constexpr int kRkBytesPerInt = 4;         // NBYIN
inline constexpr int kRkBytesPerReal = 4;        // NBYRE
inline constexpr int kRkBytesPerDouble = 8;      // NBYDP
inline constexpr int kRkAllocUnit = 2;           // NALLO
inline constexpr int kRkGenBits = 3;             // NGBTS
inline constexpr int kRkHeaderWords = 28;        // WDBCT
inline constexpr int kRkDirEntryWords = 23;      // WDBDR
inline constexpr int kRkDirControlWords = 30;    // WDDCT
inline constexpr int kRkTableWords = 29;         // WWTAB
inline constexpr int kRkFieldWords = 31;         // WWFLD
inline constexpr int kRkAccessWords = 10;        // WWRCA
inline constexpr int kRkRecordHeadWords = 5;     // WWHED
inline constexpr int kRkRecordTailWords = 1;     // WWTAL
inline constexpr int kRkNameLength = 16;
inline constexpr int kRkTextLength = 72;
inline constexpr int kRkTitleLength = 80;
inline constexpr int kRkTitleWords = 20;
inline constexpr int kRkStampWords = 5;          // an 18-character time stamp, packed
inline constexpr int kRkDefaultSize = 262144;    // JSIZIA
inline constexpr int kRkDefaultPages = 64;
inline constexpr int kRkDefaultTables = 48;
inline constexpr int kRkDefaultFields = 144;
inline constexpr int kRkDefaultDirSize = 16777216;
// The largest MSDIR / 2: 2**(8*NBYIN - NGBTS - 1).
inline constexpr int kRkDirSizeLimitHalf = 134217728;
inline constexpr int kRkLongestKey = 80;         // JMXCKY
// The word that marks a page not in memory, a page without a file record,
// no current directory, and a failed pool look-up.
inline constexpr std::int32_t kRkUndefined = -2147483647;
// The file unit the program keeps its model file on.
inline constexpr int kRkModelUnit = 9;
// Units of the control table's unit table (1 to 99).
inline constexpr int kRkMaxUnit = 99;
// Units on which a model file can be open (those of the file facility).
inline constexpr int kRkFileUnits = 1000;

// ---- Control words of the RK COMMON block ----------------------------------
struct RkCtl {
  static constexpr int SIZIA = 1;
  static constexpr int MXPAG = 2;
  static constexpr int NOPAG = 3;
  static constexpr int RBPAG = 4;
  static constexpr int ACPAG = 5;
  static constexpr int FLPAG = 6;
  static constexpr int ALPAG = 7;   // base words of the four frame arrays
  static constexpr int FXPAG = 8;
  static constexpr int CDPAG = 9;
  static constexpr int TMPAG = 10;
  static constexpr int TIMEC = 11;
  static constexpr int ICHCK = 12;
  static constexpr int IEUNI = 13;
  static constexpr int IDUNI = 14;
  static constexpr int JFALMD = 15;  // file-handling mode words, all 0
  static constexpr int JFIOMD = 16;
  static constexpr int JFSWMD = 17;
  static constexpr int JFIODP = 18;
  static constexpr int JFSWDP = 19;
  static constexpr int LOOKASIDE = 20;  // 20 to 26: the empty look-aside table
  static constexpr int MCDIR = 27;
  static constexpr int NODIR = 28;
  static constexpr int CCDIR = 29;
  static constexpr int OFDCT = 30;
  static constexpr int OFTAB = 31;
  static constexpr int OFFLD = 32;
  static constexpr int OFRCA = 33;
  static constexpr int OFDBA = 34;
  static constexpr int OFCMA = 35;
  static constexpr int SLOTEND = 48;  // end of the slot arrays; unit table after it
};

// Base words of the directory-slot arrays (slot s's entry: base + s).
struct RkSlot {
  static constexpr int UNDIR = 36;
  static constexpr int IDDIR = 37;
  static constexpr int DOSTA = 38;
  static constexpr int XXUNI = 39;
  static constexpr int PMDIR = 40;
  static constexpr int NEDIR = 41;
  static constexpr int TXDIR = 42;  // 20 words per slot
  static constexpr int CMDIR = 43;
  static constexpr int DBDIR = 44;
  static constexpr int SZDDT = 45;
  static constexpr int MSDIR = 46;
  static constexpr int LSTRC = 47;
};

// Owner, state and age entries of a frame.
struct RkFrameState {
  static constexpr int kFree = 0;
  static constexpr int kClean = 1;
  static constexpr int kDirty = -1;
};

// Words of the model file's header (numbered from 1).
struct RkHdr {
  static constexpr int JCODEW = 1;
  static constexpr int JRKVNO = 2;
  static constexpr int WDBCT = 3;
  static constexpr int WDBDR = 4;
  static constexpr int OPENS = 5;
  static constexpr int CLOSES = 6;
  static constexpr int FRAME = 7;
  static constexpr int NBYIN = 11;
  static constexpr int NBYRE = 12;
  static constexpr int NBYDP = 13;
  static constexpr int NALLO = 14;
  static constexpr int NGBTS = 15;
  static constexpr int LNPAG = 16;
  static constexpr int MXDIR = 27;
  static constexpr int LASTREC = 28;
};

// Words 0 .. 29 of a directory's control block.
struct RkDct {
  static constexpr int MXTAB = 0;
  static constexpr int MXFLD = 1;
  static constexpr int IDTBC = 2;
  static constexpr int IDFLC = 3;
  static constexpr int SZDIR = 4;
  static constexpr int IADEL = 5;
  static constexpr int SDDIR = 6;
  static constexpr int NDDIR = 7;
  static constexpr int MXDEL = 8;
  static constexpr int SZMIN = 9;
  static constexpr int ITIME = 10;
  static constexpr int CTIME = 15;
  static constexpr int WTIME = 20;
  static constexpr int RTIME = 25;
};

// Words 0 .. 28 of a table descriptor.
struct RkTabW {
  static constexpr int INIST = 0;
  static constexpr int ICODE = 1;
  static constexpr int ILTAB = 2;
  static constexpr int IFFLD = 3;
  static constexpr int IVFLD = 4;
  static constexpr int NOKEY = 5;
  static constexpr int IFKEY = 6;
  static constexpr int NMTAB = 7;   // 4 words
  static constexpr int TXTAB = 11;  // 18 words
};

// Words 0 .. 30 of a field descriptor.
struct RkFldW {
  static constexpr int KDFLD = 0;
  static constexpr int IOFLD = 1;
  static constexpr int IPFLD = 2;
  static constexpr int INFLD = 3;
  static constexpr int IDTBF = 4;
  static constexpr int LAFLD = 5;
  static constexpr int LSFLD = 6;
  static constexpr int IKTAB = 7;
  static constexpr int LBLCK = 8;
  static constexpr int NMFLD = 9;   // 4 words
  static constexpr int TXFLD = 13;  // 18 words
};

// Words 0 .. 9 of a record access entry.
struct RkRcaW {
  static constexpr int NOREC = 0;
  static constexpr int IAFST = 1;
  static constexpr int IALST = 2;
  static constexpr int SZREC = 3;
  static constexpr int NDREC = 4;
  static constexpr int NAREC = 5;
  static constexpr int ISKEY = 6;
  static constexpr int NLEVL = 7;
  static constexpr int IATBL = 8;
  static constexpr int IATB2 = 9;
};

// ---- Module state ------------------------------------------------------------

struct RkCom {
  // The RK COMMON block, word k = ia[k]. It is 2 MB for the run and is
  // written whole when the pool starts, so it comes in huge pages where the
  // system has them.
  std::vector<std::int32_t, LargeBlockAllocator<std::int32_t>> ia;
  std::array<std::int32_t, kRkPageWords> scratch{};  // partial records of RKIRDW/RKIWRW
  bool started = false;
  // Units on which a model file is open (RKDBFO until its close), so that
  // closing everything reaches a file even when none of its directories
  // is open.
  std::array<bool, kRkFileUnits> fileOpen{};
  // Set while the first fatal error is reported; never cleared.
  bool inFatal = false;
  // The number of the last failure to allocate disc space for, or to
  // write, a file since rkWriteOpenDirectories last reported: what was done
  // since then is not on disk as it should be.
  int ioFailure = 0;
  // Set by the caller of RKDBFO when a rollback file left by the file's
  // last session has just been applied to it: that session ended without
  // closing the file, and the file now holds every command it completed.
  // The open then says so instead of warning that the file may be
  // incomplete. RKDBFO clears it.
  bool uncleanEndRecovered = false;
  // Set while a dump is written, so that a fault inside the dump does not
  // start another dump.
  bool inDump = false;
  // While set, an error that would end the run as fatal is handed to it,
  // with the first line that says what went wrong, instead of being
  // reported and dumped: the caller is reading a file that does not hold
  // what its own records say, and refuses it. It does not return.
  std::function<void(const std::string& what)> refuseFatal;
  // Allocations refused because the address space of their directory is
  // full (error -9), and the number and size (words) of the directory of
  // the last one. While fullWatches is above 0 they are not reported in
  // the database's own lines: the caller says it in its own words
  // (RkFullDirectoryWatch).
  std::uint64_t fullRefusals = 0;
  int fullDirectory = 0;
  int fullSize = 0;
  int fullWatches = 0;
  // Raised whenever a directory is opened or closed, so that the caches of
  // the layers above (identifiers looked up by name) see a new model.
  std::uint64_t dirEpoch = 0;
  // Raised whenever a model file is opened or closed (not when its pages are
  // only written), for state that lasts a session but not across models.
  std::uint64_t fileEpoch = 0;
  // Key indexes with records that were created since their directory was
  // last written: their entries wait, in memory, for one pass that puts
  // them in their places on the index pages (rkSettleKeys) before the
  // directory is written.
  std::vector<std::shared_ptr<RkPendingIndex>> pendingKeys;
};

RkCom& rkcom();
// Back to the state before RKINIT (tests). Closes nothing.
void rkcomReset();

// Word k of the RK COMMON block. An index outside 1 .. SIZIA is the fatal
// addressing error -3.
std::int32_t& rkWord(std::int64_t k);
// True when k is a word of the block.
bool rkInBlock(std::int64_t k);

// Frame f's entry of a frame array (base word RkCtl::ALPAG .. TMPAG).
inline std::int32_t& rkFrame(int baseWord, std::int64_t f) { return rkWord(rkWord(baseWord) + f); }
// Slot s's entry of a slot array (base word RkSlot::...).
inline std::int32_t& rkSlot(int baseWord, std::int64_t s) { return rkWord(rkWord(baseWord) + s); }

// The current directory's control block (valid only while CCDIR > 0).
inline std::int32_t& rkDct(int k) { return rkWord(static_cast<std::int64_t>(rkWord(RkCtl::OFDCT)) + k); }
inline std::int32_t& rkTab(std::int64_t t, int k) {
  return rkWord(rkWord(RkCtl::OFTAB) + kRkTableWords * t + k);
}
inline std::int32_t& rkFld(std::int64_t f, int k) {
  return rkWord(rkWord(RkCtl::OFFLD) + kRkFieldWords * f + k);
}
inline std::int32_t& rkRca(std::int64_t t, int k) {
  return rkWord(rkWord(RkCtl::OFRCA) + kRkAccessWords * t + k);
}
// Page index (file record) and page map (pool index) of page P.
inline std::int32_t& rkPageRecord(std::int64_t p) { return rkWord(rkWord(RkCtl::OFDBA) + p); }
inline std::int32_t& rkPageMap(std::int64_t p) { return rkWord(rkWord(RkCtl::OFCMA) + p); }

// Number of pages of a directory of MSDIR words.
inline std::int64_t rkPagesOf(std::int64_t msdir) { return (msdir - 1) / kRkPageWords + 1; }

// Packs a text into N words of the block from word K on (UXPACK), and
// unpacks N words from word K into a text.
void rkPackAt(std::int64_t k, std::string_view text, int n);
std::string rkUnpackAt(std::int64_t k, int n, std::size_t length);

}  // namespace liskavor
