/*
 * Keeps global matrices and named points in the model database and reads them back. A matrix call
 * works out its key, switches directory for a coupled pair, refreshes the table ids and finds the
 * MAC row before it touches any data. The row holds two lists that belong together by position:
 * the frequency at place k has its values in the MAD record whose address is at place k. Searches
 * by frequency share one held copy of these lists, while a store works on the holder its caller
 * passes in. Points use the current directory and need no switch.
 */
#include "app/rsmac.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "app/rsaccess.h"
#include "app/rsdirkeep.h"
#include "app/rsidcache.h"
#include "app/rswork.h"
#include "database/dedyn.h"
#include "database/rkcom.h"
#include "database/rkkey.h"
#include "database/rkrec.h"
#include "environment/mosort.h"
#include "foundation/messag.h"

namespace liskavor {

namespace {

// The order of each enumeration is the order of the names passed to refresh in macIds and sppIds:
// kFrq is 3 and so picks "MAC.FRQ", the fourth name. Insert a field in both places or every later
// index points to the wrong field.
enum MacField { kNam, kTxt, kPar, kFrq, kMad };
enum MadField { kDim, kMat };
enum SppField { kSpNam, kSpTxt, kSpPar };

// The sizes 5, 2 and 3 equal the number of enumerators and of names for each table, and have to
// grow with them.
struct RsMacCom {
  RsTableIds<5> mac;
  RsTableIds<2> mad;
  RsTableIds<3> spp;
};
// Shared by all routines here. The ids are read only after macIds or sppIds has run in the same
// call, which is why each entry point calls one of them first.
RsMacCom gMac;

constexpr int kCommonDirectory = 1;
// Used both as the limit of a store and as the capacity of the read in RSMATG, so that whatever is
// accepted can be read back whole. The refusal text in rsMatrixPut spells the number out and has
// to change with it.
constexpr int kMaxMatrixValues = 10000;

// Both refreshes run before their results are combined; calling them inside the && would skip MAD
// whenever MAC failed.
bool macIds() {
  const bool a = gMac.mac.refresh({"MAC.NAM", "MAC.TXT", "MAC.PAR", "MAC.FRQ", "MAC.MAD"});
  const bool b = gMac.mad.refresh({"MAD.DIM", "MAD.MAT"});
  return a && b;
}
bool sppIds() { return gMac.spp.refresh({"SPP.NAM", "SPP.TXT", "SPP.PAR"}); }

// The frequencies and record addresses of a MAC row as RSMATG reads them,
// with the frequencies searched by value: a solver reads a matrix at each
// of its frequencies, and each read then costs the same whatever the
// number of frequencies.
struct MatrixRowLists {
  // Parallel lists in the order the frequencies were first stored, which is not necessarily
  // ascending.
  std::vector<float> frequencies;
  std::vector<int> addresses;
  MoValueIndex byFrequency;  // the frequencies that have an address
  std::size_t elements() const { return frequencies.size() + addresses.size(); }
};

// Reads the frequencies and record addresses of MAC row ROW through the
// work arrays; false when the database refused a read (and said so).
bool readMatrixLists(int row, std::vector<float>& frequencies, std::vector<int>& addresses) {
  const auto& c = gMac.mac;
  RsWork& w = rswork();
  int nfrq = 0;
  int nadr = 0;
  // Both reads are made even if the first is refused. The counts start at 0, so a read that leaves
  // its count alone gives an empty list.
  const bool frq = rsGetReals(c.tab, row, c.fld[kFrq], kRsMaxFrequencies, nfrq, w.matrixFrequencies);
  const bool adr = rsGetInts(c.tab, row, c.fld[kMad], kRsMaxRecords, nadr, w.recordAddresses);
  // The work arrays are reused by the next row read, so the part that was filled is copied out at
  // once.
  frequencies.assign(w.matrixFrequencies.begin(), w.matrixFrequencies.begin() + nfrq);
  addresses.assign(w.recordAddresses.begin(), w.recordAddresses.begin() + nadr);
  return frq && adr;
}

// One holder, built on first use, serves RSMATG and rsMatrixFound and is emptied by rsmacReset.
RsHeldRows<MatrixRowLists>& heldMatrixRows() {
  static RsHeldRows<MatrixRowLists> rows;
  return rows;
}

// Needs macIds to have run, as the table id is part of the lookup. The reference points into the
// holder, so callers use it at once and do not keep it.
const MatrixRowLists& matrixRowLists(int row) {
  return heldMatrixRows().get(gMac.mac.tab, row, [&](MatrixRowLists& lists) {
    const bool whole = readMatrixLists(row, lists.frequencies, lists.addresses);
    // Only places present in both lists are indexed: with 5 frequencies and 4 addresses the first
    // 4 can match, so a match can always be turned into an address.
    lists.byFrequency = MoValueIndex(lists.frequencies, static_cast<int>(std::min(lists.frequencies.size(),
                                                                                  lists.addresses.size())));
    return whole;
  });
}

// The matrix's text by its whole kind name, for RSMACG.
std::string_view kindTitle(std::string_view kind) {
  // The whole kind has to match here, unlike in missingLine. An unlisted kind gives an empty
  // title, and RSMACG then names the key instead.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kTitles = {{
      {"ADDMASS", "Added mass matrix"},
      {"POTENTIA", "Potential damping matrix"},
      {"DAMPING", "Total damping matrix"},
      {"VISCOUS", "Viscous damping matrix"},
      {"BODYMASS", "Body mass matrix"},
      {"RESTORIN", "Hydrostatic restoring matrix"},
      {"ANCHORIN", "Anchoring restoring matrix"},
  }};
  for (const auto& [k, t] : kTitles)
    if (ftEqual(kind, k)) return t;
  return {};
}

// "... does not exist" by the first three characters of a key or kind, for
// RSMATG and RSMATE.
std::string_view missingLine(std::string_view key) {
  // Three characters are enough for both forms of key: "ADDMASS" and the coupling key "ADD 1. 2"
  // find the same line.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kLines = {{
      {"BOD", "Body mass matrix does not exist"},
      {"RES", "Restoring matrix does not exist"},
      {"ANC", "Anchoring matrix does not exist"},
      {"ADD", "Added mass matrix does not exist"},
      {"DAM", "Total damping matrix does not exist"},
      {"VIS", "Viscous damping matrix does not exist"},
      {"POT", "Potential damping matrix does not exist"},
  }};
  const std::string_view head = key.substr(0, std::min<std::size_t>(3, key.size()));
  for (const auto& [k, t] : kLines)
    if (head == k) return t;
  return {};
}

// A key without a line of its own is named in the message. TAIL becomes a second line when it is
// not empty; RSMATG passes one, RSMATE does not.
void matrixMissing(std::string_view key, std::string_view tail) {
  const std::string_view line = missingLine(key);
  if (line.empty()) {
    MSGPUT("Matrix named $$$$$$$$ does not exist");
    MSGPTS(key);
  } else {
    MSGPUT(line);
  }
  if (!tail.empty()) MSGPUT(tail);
  MSGUSE(2);
}

// Switches to the common directory for a coupling matrix; the keeper sets
// the caller's directory back.
FixedText<8> enterKey(RsDirectoryKeeper& keeper, std::string_view qualifier, std::string_view kind) {
  bool coupling = false;
  FixedText<8> key = rsMatrixKey(qualifier, kind, coupling);
  // KEEPER belongs to the caller because the switch has to outlast this function: the row lookup
  // and all later reads and writes need the common directory too.
  if (coupling) keeper.enter(kCommonDirectory);
  return key;
}

}  // namespace

// Held lists are looked up by table id and row number, which lose their meaning when the ids are
// dropped, so both go in one step.
void rsmacReset() {
  gMac = RsMacCom{};
  heldMatrixRows().reset();
}

// The qualifier is first widened to eight characters, so its third one can be tested even if it is
// shorter. For "12. 3" and "DAMPING" the third character is a point, and "DAM" with "12. 3" gives
// "DAM12. 3", which fills the eight characters exactly.
FixedText<8> rsMatrixKey(std::string_view qualifier, std::string_view kind, bool& coupling) {
  FixedText<8> q(qualifier);
  FixedText<8> k(kind);
  coupling = q[2] == '.';
  if (!coupling) return k;
  return FixedText<8>(std::string(k.view().substr(0, 3)) + std::string(q.view().substr(0, 5)));
}

void RSMACG(std::string_view operation, std::string_view qualifier, std::string_view kind, RkTexts text, int& npar,
            std::span<float> par, int& status) {
  status = kRsDone;
  RsDirectoryKeeper keeper;
  const FixedText<8> key = enterKey(keeper, qualifier, kind);
  const bool known = macIds();
  const auto& c = gMac.mac;
  const bool put = ftEqual(operation, "PUT");
  const int action = put ? JPUT : JGET;
  int row = rsFindRow(known, c.tab, c.fld[kNam], key.view());
  // A row is created only for a PUT and only when the ids were found. If the creation gives no row
  // either, the call ends in the same message as a missing one.
  if (row == JNOADR && put && known) row = rsCreateKeyed(c.tab, c.fld[kNam], key.view());
  if (row == JNOADR) {
    const std::string_view title = kindTitle(kind);
    if (title.empty()) {
      MSGPUT("Matrix named");
      MSGAPT(1, key.trimmed());
    } else {
      MSGPUT(title);
    }
    MSGAPT(1, "does not exist");
    MSGUSE(2);
    npar = 0;
    status = kRsMissing;
    return;
  }
  // Blanked before the read so that lines the read does not fill come back blank rather than with
  // the caller's old text.
  if (!put) ftBlank(text.chars);
  int nval = 2;
  int nchr = text.length;
  RKCA1(action, c.tab, row, c.fld[kTxt], text, 2, nval, nchr);
  if (!put) rsNulsToBlanks(text.chars);
  // A shorter PAR limits the transfer: a span of 5 moves 5 of the 8 parameters, and NPAR reports
  // the count after the call.
  int count = std::min<int>(8, static_cast<int>(par.size()));
  RKRA1(action, c.tab, row, c.fld[kPar], par, count, count);
  npar = count;
}

// Finds or reuses the row, checks the size, then looks for the frequency. A match gives the record
// to overwrite; otherwise a new MAD record is made, and the frequency and its address are appended
// to the row and to LISTS alike, which keeps both in step. The values are written last.
void rsMatrixPut(RsMatrixLists& lists, std::string_view qualifier, std::string_view kind, float frequency, int rows,
                 int cols, std::span<const float> matrix, int& status) {
  status = kRsDone;
  RsDirectoryKeeper keeper;
  const FixedText<8> key = enterKey(keeper, qualifier, kind);
  const bool known = macIds();
  const auto& c = gMac.mac;
  const auto& d = gMac.mad;
  // Every path that may leave the row's lists other than as held here
  // makes the next store read them again.
  const bool held = lists.valid;
  lists.valid = false;
  // A held row is taken without comparing it with KEY, so one holder must serve one matrix only.
  // The directory switch above is still needed on each call, as the row number counts within its
  // directory.
  const int row = held ? lists.row : rsFindRow(known, c.tab, c.fld[kNam], key.view());
  if (row == JNOADR) {
    rsNamedMessage("Matrix named $$$$$$$$ does not exist", key.view(), "No matrix data stored");
    status = kRsMissing;
    return;
  }
  const long nvalues = static_cast<long>(rows) * cols;
  // 100 x 100 gives 10000 values and passes, 101 x 100 gives 10100 and is refused. MATRIX must
  // also hold at least that many values, since they are read from it without a further check.
  if (rows < 1 || cols < 1 || nvalues > kMaxMatrixValues || nvalues > static_cast<long>(matrix.size())) {
    MSGPUT("Matrix $$$$$$$$ of $$$$$ values exceeds the limit of 10000 values. No matrix data stored");
    MSGPTS(key.view());
    // Cut to five digits, the width of the $$$$$ field.
    MSGPTI(static_cast<int>(std::min<long>(nvalues, 99999)));
    MSGUSE(2);
    status = kRsMissing;
    return;
  }
  bool readable = true;
  if (!held) {
    readable = readMatrixLists(row, lists.frequencies, lists.addresses);
    lists.row = row;
    lists.tolerance = rsTolerances().frequency;
  }
  // Only the first ones that a read would return take part in the match.
  const int searched = std::min({static_cast<int>(lists.frequencies.size()), kRsMaxFrequencies,
                                 static_cast<int>(lists.addresses.size()), kRsMaxRecords});
  const int k = MOIXTL(frequency, lists.frequencies, searched, lists.tolerance);
  int rec = JNOADR;
  if (k != kIxtlNone) {
    // MOIXTL counts places from 1: a match at 3 uses addresses[2].
    rec = lists.addresses[static_cast<std::size_t>(k - 1)];
  } else {
    int st = 0;
    RKDYRN(d.tab, rec, st);
    if (st != 0 || rec == JNOADR) {
      status = kRsMissing;
      return;
    }
    if (!rsAppendReal(c.tab, row, c.fld[kFrq], frequency) || !rsAppendInt(c.tab, row, c.fld[kMad], rec)) {
      status = kRsMissing;
      return;
    }
    // A read cut at its capacity holds fewer than the row: what lies
    // beyond is never matched, so the new element need not be kept.
    if (lists.frequencies.size() < static_cast<std::size_t>(kRsMaxFrequencies)) lists.frequencies.push_back(frequency);
    if (lists.addresses.size() < static_cast<std::size_t>(kRsMaxRecords)) lists.addresses.push_back(rec);
    std::array<int, 2> dim = {rows, cols};
    int two = 2;
    RKIA1(JPUT, d.tab, rec, d.fld[kDim], dim, 2, two);
  }
  // The caller's array has ROWS as leading dimension, which is the dense
  // column-by-column layout of the record.
  if (!rsReplaceReals(d.tab, rec, d.fld[kMat], static_cast<int>(nvalues), matrix)) {
    status = kRsMissing;
    return;
  }
  // Reached only after every write succeeded, when LISTS again mirrors the row. If the lists could
  // not be read whole, the next store reads them afresh.
  lists.valid = readable;
}

void RSMATP(std::string_view qualifier, std::string_view kind, float frequency, int rows, int cols,
            std::span<const float> matrix, int& status) {
  RsMatrixLists lists;
  rsMatrixPut(lists, qualifier, kind, frequency, rows, cols, matrix, status);
}

// ROWS and COLS are request and answer in one, and keep the caller's values on every failing path.
// The lists come from the shared holder, and the place of the matching frequency leads to the MAD
// record.
void RSMATG(std::string_view qualifier, std::string_view kind, float frequency, int& rows, int& cols,
            std::span<float> matrix, int& status) {
  status = kRsDone;
  RsDirectoryKeeper keeper;
  const FixedText<8> key = enterKey(keeper, qualifier, kind);
  const bool known = macIds();
  const auto& c = gMac.mac;
  const auto& d = gMac.mad;
  const int row = rsFindRow(known, c.tab, c.fld[kNam], key.view());
  if (row == JNOADR) {
    matrixMissing(key.view(), "No matrix data returned");
    status = kRsMissing;
    return;
  }
  const RsTolerances tol = rsTolerances();
  const MatrixRowLists& lists = matrixRowLists(row);
  const int k = lists.byFrequency.first(frequency, tol.frequency);
  if (k == kIxtlNone) {
    const std::string_view head = key.view().substr(0, 3);
    if (head == "ADD")
      MSGPUT("Added mass matrix for frequency $$$$G$$$ does not exist.");
    else if (head == "DAM")
      MSGPUT("Total damping matrix for frequency $$$$G$$$ does not exist.");
    else if (head == "POT")
      MSGPUT("Potential damping for frequency $$$$G$$$ does not exist.");
    else
      MSGPUT("$$$$G$$$");
    MSGPTR(frequency);
    MSGUSE(1);
    status = kRsNotMatched;
    return;
  }
  const int rec = lists.addresses[static_cast<std::size_t>(k - 1)];
  // Zeros make a read that leaves the array untouched fail the comparison for any request of at
  // least 1 x 1.
  std::array<int, 2> dim = {0, 0};
  int two = 2;
  RKIA1(JGET, d.tab, rec, d.fld[kDim], dim, 2, two);
  if (dim[0] != rows || dim[1] != cols) {
    MSGPUT("Matrix $$$$$$$$, for frequency $$$$G$$$ has the dimension");
    // Values are put in the order of the $ fields in the line before them: key and frequency, then
    // the stored pair, then the requested pair.
    MSGPTS(key.view());
    MSGPTR(frequency);
    MSGPUT("MATRIX($$,$$) stored. This does not match requested");
    MSGPTI(dim[0]);
    MSGPTI(dim[1]);
    MSGPUT("dimension MATRIX($$,$$). No matrix data returned");
    MSGPTI(rows);
    MSGPTI(cols);
    MSGUSE(2);
    status = kRsBadDimension;
    return;
  }
  rows = dim[0];
  cols = dim[1];
  if (rows < 1 || cols < 1) return;
  RsWork& w = rswork();
  int n = 0;
  // The forwardSpeeds work array serves only as a buffer here; whatever it held before is
  // overwritten.
  rsGetReals(d.tab, rec, d.fld[kMat], kMaxMatrixValues, n, w.forwardSpeeds);
  // The smallest of three counts is copied: for a 6 x 6 matrix with 36 values stored, a span of 30
  // receives the first 30.
  n = std::min({n, rows * cols, static_cast<int>(matrix.size())});
  std::copy_n(w.forwardSpeeds.begin(), n, matrix.begin());
}

bool rsMatrixFound(std::string_view qualifier, std::string_view kind, std::optional<float> frequency) {
  RsDirectoryKeeper keeper;
  const FixedText<8> key = enterKey(keeper, qualifier, kind);
  const bool known = macIds();
  const int row = rsFindRow(known, gMac.mac.tab, gMac.mac.fld[kNam], key.view());
  if (row == JNOADR) return false;
  // Without a frequency the row alone decides, and its lists are not read.
  if (!frequency) return true;
  return matrixRowLists(row).byFrequency.first(*frequency, rsTolerances().frequency) != kIxtlNone;
}

void RSMATE(std::string_view qualifier, std::string_view kind, int& nfrq, std::span<float> frq, int& status) {
  status = kRsDone;
  RsDirectoryKeeper keeper;
  const FixedText<8> key = enterKey(keeper, qualifier, kind);
  const bool known = macIds();
  const auto& c = gMac.mac;
  const int row = rsFindRow(known, c.tab, c.fld[kNam], key.view());
  if (row == JNOADR) {
    // The kind is used instead of the key, so an unlisted matrix is named without its qualifier.
    // The listed lines are the same either way, as both start with the same three characters.
    matrixMissing(FixedText<8>(kind).view(), "");
    nfrq = 0;
    status = kRsMissing;
    return;
  }
  int n = 0;
  rsGetReals(c.tab, row, c.fld[kFrq], nfrq, n, frq);
  nfrq = n;
}

// Mode 1 creates and any other value changes. The two branches only settle the row; the text and
// coordinates are then written by the same lines for both.
void RSSPPP(int mode, std::string_view name, std::string_view text, std::span<const float> coords, int& status) {
  status = kRsDone;
  const FixedText<8> key(name);
  const bool known = sppIds();
  const auto& s = gMac.spp;
  int row = rsFindRow(known, s.tab, s.fld[kSpNam], key.view());
  if (mode == 1) {
    if (row != JNOADR || !known) {
      rsNamedMessage("Specific point named $$$$$$$$ already exist", key.view(),
                     "Creation of specific point terminated");
      status = kRsTooMany;
      return;
    }
    int st = 0;
    RKRECN(s.tab, row, st);
    if (st != 0 || row == JNOADR) {
      status = kRsTooMany;
      return;
    }
    FixedText<8> k8 = key;
    int nchr = 8;
    RKCV1(JPUT, s.tab, row, s.fld[kSpNam], k8.span(), nchr);
  } else if (row == JNOADR) {
    rsNamedMessage("Specific point named $$$$$$$$ does not exist", key.view(),
                   "Changing the specific point is terminated");
    status = kRsTooMany;
    return;
  }
  FixedText<72> t(text);
  int nchr = 72;
  RKCV1(JPUT, s.tab, row, s.fld[kSpTxt], t.span(), nchr);
  // Coordinates that are not given are stored as zero: a span holding only 5.0 is written as 5, 0,
  // 0. Values after the third are ignored.
  std::array<float, 3> xyz{};
  std::copy_n(coords.begin(), std::min<std::size_t>(3, coords.size()), xyz.begin());
  int three = 3;
  RKRA1(JPUT, s.tab, row, s.fld[kSpPar], xyz, 3, three);
}

// When the point is missing, TEXT and COORDS are left as they were. A COORDS shorter than three
// receives the leading values only.
void RSSPPG(std::string_view name, FText text, std::span<float> coords, int& status) {
  status = kRsDone;
  const FixedText<8> key(name);
  const bool known = sppIds();
  const auto& s = gMac.spp;
  const int row = rsFindRow(known, s.tab, s.fld[kSpNam], key.view());
  if (row == JNOADR) {
    rsNamedMessage("Specific point: $$$$$$$$ does not exist", key.view(), "");
    status = kRsMissing;
    return;
  }
  FixedText<72> t;
  int nchr = 72;
  RKCV1(JGET, s.tab, row, s.fld[kSpTxt], t.span(), nchr);
  rsNulsToBlanks(t.span());
  ftAssign(text, t.view());
  std::array<float, 3> xyz{};
  int three = 3;
  RKRA1(JGET, s.tab, row, s.fld[kSpPar], xyz, 3, three);
  std::copy_n(xyz.begin(), std::min<std::size_t>(3, coords.size()), coords.begin());
}

}  // namespace liskavor
