/*
 * Makes short term response rows: for a response variable, a wave direction and a Froude number,
 * one row holding a period and a response value for each wave spectrum in a numbered run. CRSTRS
 * reads and checks the dialog's values, counts the rows to come against the numbers still free,
 * and only then calls STRROW for each variable. STRROW reads the transfer function and the
 * spectra, computes the points, and stores and reports each row through the st helpers. The
 * running number behind the row names is kept per directory, so the current directory must stay
 * the same between reading and storing it.
 */
#include "app/statistics/crstrs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "app/rsaccess.h"
#include "app/rsdirkeep.h"
#include "app/rstrc.h"
#include "app/rswork.h"
#include "app/statistics/stfinite.h"
#include "app/statistics/strsea.h"
#include "app/statistics/sttiny.h"
#include "database/rasett.h"
#include "database/rkdir.h"
#include "environment/mosort.h"
#include "environment/motab.h"
#include "foundation/messag.h"
#include "platform/recio.h"
#include "ui/zbvalue.h"

namespace liskavor {

namespace {

constexpr int kCommonDirectory = 1;
constexpr int kRefused = 1;
constexpr int kSlot = kRsNameSlotLength;
constexpr int kMaxPoints = kRsMaxFrequencies;
constexpr int kDescriptionLength = 46;

int currentDirectory() {
  int d = 0;
  RSGETD(d);
  return d;
}

// The first line that the message module would make of the pieces: each
// appended after its blanks, a piece that passes the line width broken at
// its last blank that fits, or moved whole to a line of its own.
class FirstLine {
 public:
  // Gathers only the first line of text. Once a piece has not fitted whole, full_ drops all later
  // pieces, even short ones that would still fit.
  explicit FirstLine(std::string_view first) : line_(ftTrimmed(first)) {}
  void append(int blanks, std::string_view piece) {
    piece = ftTrimmed(piece);
    if (full_ || piece.empty()) return;
    // The usable width shrinks with the message module's nstars.
    const int limit = 78 - msgcom().nstars;
    const int begin = static_cast<int>(line_.size()) + blanks;
    if (begin + static_cast<int>(piece.size()) <= limit) {
      line_ += std::string(static_cast<std::size_t>(blanks), ' ') + std::string(piece);
      return;
    }
    full_ = true;
    // Looks back from the last free column for a blank to break at. With a limit of 78, 70
    // characters on the line and 2 blanks to add, 6 columns are free: a piece of 8 with no blank
    // among its first 6 adds nothing, not even the blanks.
    for (int k = limit - begin; k >= 1; --k) {
      if (piece[static_cast<std::size_t>(k - 1)] != ' ') continue;
      line_ += std::string(static_cast<std::size_t>(blanks), ' ') + std::string(piece.substr(0, static_cast<std::size_t>(k)));
      return;
    }
  }
  const std::string& text() const { return line_; }

 private:
  std::string line_;
  bool full_ = false;
};

// Writes the number 6 wide with one decimal and strips the leading blanks, so 45 becomes "45.0"
// and can follow "Dir=" directly.
std::string leftF61(float value) {
  const std::string f = rioEditFixed(value, 6, 1);
  const std::size_t begin = f.find_first_not_of(' ');
  return begin == std::string::npos ? std::string() : f.substr(begin);
}

// The value is kept per directory, with directory d at index d - 1. A directory beyond the stored
// count gives 0, which leaves the Froude number out of the description.
int forwardSpeedOfBody() {
  std::array<int, kRsMaxDirectories> values{};
  int count = 0, status = 0;
  RAGEIA("FORWARD SPEED", kRsMaxDirectories, 1, count, values, status);
  const int d = currentDirectory();
  return d >= 1 && d <= count ? values[static_cast<std::size_t>(d - 1)] : 0;
}

bool readTextValue(std::string_view ident, FText text) {
  int xs = 0;
  XSGTXT(ident, text, xs);
  return xs == kXsOk;
}

}  // namespace

// Returns the last number used in the current directory, or 0 when none is stored there. The next
// row takes this plus one: a counter of 12 makes the next row 13.
int stCounter(std::string_view key) {
  std::array<int, kRsMaxDirectories> values{};
  int count = 0, status = 0;
  RAGEIA(key, kRsMaxDirectories, 1, count, values, status);
  const int d = currentDirectory();
  return d >= 1 && d <= count ? values[static_cast<std::size_t>(d - 1)] : 0;
}

// All directories share one stored array, so it is read first and written back whole with only the
// current entry changed.
void stStoreCounter(std::string_view key, int value) {
  std::array<int, kRsMaxDirectories> values{};
  int count = 0, status = 0;
  RAGEIA(key, kRsMaxDirectories, 1, count, values, status);
  const int d = currentDirectory();
  if (d < 1 || d > kRsMaxDirectories) return;
  values[static_cast<std::size_t>(d - 1)] = value;
  // The length grows when this directory lies beyond the stored ones but never shrinks. With 2
  // values stored and directory 4 current, 4 values are written.
  RACHIA(key, std::max(count, d), values, 1, status);
}

// Counts the rows a variable would get: the asked directions that are stored, times the Froude
// numbers. Five directions asked, four of them stored, with 2 Froude numbers give 8. A direction
// asked twice counts twice. With countDrift false, a drift transfer function counts as 0.
long long stRowsOf(std::string_view tfName, int ndir, std::span<const float> dirs, bool countDrift) {
  // A name without a row is left to the command's own message.
  if (!MOKEYX("TRC.NAM", " ", tfName)) return 0;
  if (!countDrift) {
    FixedText<16> type;
    std::array<char, 3 * 72> lines;
    int cpx = 0, status = 0;
    float depth = 0.0f;
    RSTRCA("GET", tfName, type.span(), RkTexts{FText(lines), 72}, cpx, depth, status);
    if (status != 0 || stIsDrift(type.view())) return 0;
  }
  std::array<float, kRsMaxDirections> stored{};
  std::array<float, kRsMaxFroude> froudes{};
  int nstored = 0, nfn = 0, status = 0;
  RSTRDF(tfName, nstored, stored, nfn, froudes, status);
  if (status != 0) return 0;
  // Tolerance and lookup must stay the same as in STRROW, or the count checked beforehand would
  // differ from the rows really made.
  const float tol = rsTolerances().direction;
  const MoValueIndex storedByValue(stored, nstored);
  long long held = 0;
  for (int i = 0; i < ndir; ++i)
    if (storedByValue.first(dirs[static_cast<std::size_t>(i)], tol) != kIxtlNone) ++held;
  return held * std::max(nfn, 0);
}

bool stNumbersLeft(std::string_view key, long long rows, std::string_view one, std::string_view many,
                   std::string_view fewer) {
  // Worked in long long so that a large row count cannot overflow. With a counter of 9990 and 20
  // rows the numbers run from 9991 to 10010, and the last one is compared with kStLastNumber. A
  // count of zero passes, leaving the command to go on and give its own message.
  const long long first = static_cast<long long>(stCounter(key)) + 1;
  const long long last = first + rows - 1;
  if (rows <= 0 || last <= kStLastNumber) return true;
  const std::string numbers = rows == 1 ? std::to_string(first) : std::to_string(first) + " to " + std::to_string(last);
  MSGPUT("Cannot create " + std::to_string(rows) + " " + std::string(rows == 1 ? one : many) + ", numbered " + numbers +
         ":");
  MSGPUT("running numbers end at " + std::to_string(kStLastNumber) + ". Nothing is created: choose fewer");
  MSGPUT(std::string(fewer) + ".");
  MSGUSE(2);
  return false;
}

// Stores the row's description first and its points second. The points are skipped when the
// description fails or when npts is 0. The three texts lie side by side in one blank-filled block
// of 72 characters each.
void stWriteRow(std::string_view name, std::string_view type, std::string_view txt1, std::string_view txt2,
                std::string_view txt3, int npar, std::span<float> par, int npts, std::span<const float> frq,
                std::span<const float> amp, int& status) {
  FixedText<16> typ(type);
  std::array<char, 3 * 72> lines;
  lines.fill(' ');
  ftAssign(FText(lines.data(), 72), txt1);
  ftAssign(FText(lines.data() + 72, 72), txt2);
  ftAssign(FText(lines.data() + 144, 72), txt3);
  std::array<int, 2> scl = {1, 1};
  status = 0;
  MOFNCD("PUT", name, typ.span(), RkTexts{FText(lines), 72}, scl, npar, par, status);
  if (status == 0 && npts > 0) MOFUNP(name, npts, frq, amp, status);
}

// The caller owns started and passes the same variable for each row, so the header is printed once
// per message page. The last page stays open: the caller must end it with MSGUSE(0) if started is
// still true.
void stReportRow(bool& started, std::string_view header, int counter, std::string_view txt1) {
  // Two lines per row may be needed when the description wraps.
  if (started && msgcom().linesUsed >= kMsgLines - 2) {
    MSGUSE(0);
    started = false;
  }
  if (!started) MSGPUT(header);
  started = true;
  MSGPUT("  Number: $$$$");
  MSGPTI(counter);
  MSGAPT(2, "using:");
  MSGAPT(1, ftTrimmed(txt1));
}

// Builds the row's description, for example "HEAVE  Dir=45.0  W1-W9" for direction 45 and spectra
// W1 to W9 with no forward speed and no spreading. A last name that is blank or equal to the first
// is left out, and so is a spreading function of "NONE".
void RSDTXT(std::string_view name, std::string_view second, float direction, std::string_view first,
            std::string_view last, std::string_view sprName, float froude, FText description) {
  FirstLine line(name);
  if (!ftTrimmed(second).empty()) {
    line.append(0, "-");
    line.append(0, second);
  }
  line.append(2, "Dir=");
  line.append(0, leftF61(direction));
  if (forwardSpeedOfBody() > 0) {
    line.append(2, "Fro=");
    line.append(0, leftF61(froude));
  }
  line.append(2, first);
  if (!ftTrimmed(last).empty() && !ftEqual(last, first)) {
    line.append(0, "-");
    line.append(0, last);
  }
  if (!ftEqual(sprName, "NONE")) line.append(2, sprName);
  ftBlank(description);
  // At most 46 characters are kept, fewer if the caller's text is shorter.
  ftAssign(description.first(std::min<std::size_t>(description.size(), kDescriptionLength)), line.text());
}

// Makes one row for each asked direction that is stored and each Froude number, with up to nspc
// points. The caller must hold nspc to kMaxPoints, the size of the point arrays, and supply
// spcNames as nspc slots of kSlot characters. status keeps a failure once set: it is never cleared
// inside the loops, so no further Froude number or direction is begun after one.
void STRROW(std::string_view tfName, int ndir, int nspc, std::span<const float> dirs, FText spcNames,
            std::string_view sprName, int& status) {
  status = 0;
  const bool shortCrested = !ftEqual(sprName, "NONE");
  int counter = stCounter("MAX_ST_RESP");
  const RsTolerances tol = rsTolerances();

  FixedText<16> type;
  std::array<char, 3 * 72> tfText;
  int cpx = 0;
  float depth = 0.0f;
  RSTRCA("GET", tfName, type.span(), RkTexts{FText(tfText), 72}, cpx, depth, status);
  if (status != 0) {
    status = -1;
    return;
  }
  std::array<float, kRsMaxDirections> stored{};
  std::array<float, kRsMaxFroude> froudes{};
  int nstored = 0, nfn = 0;
  RSTRDF(tfName, nstored, stored, nfn, froudes, status);
  if (status != 0) return;

  // The drift flag goes to the calculation as well as choosing the text, since drift values are
  // per wave height squared and the others per wave height.
  const int drift = stIsDrift(type.view()) ? 1 : 0;
  const std::string_view txt2 = "Zero upcrossing period (s)";
  const std::string_view txt3 = drift == 1 ? "Expected value (unit per HS*HS)" : "Significant response (unit per HS)";
  const auto slot = [&](int k) {
    return std::string_view(spcNames.data() + static_cast<std::size_t>(k) * kSlot, kSlot);
  };

  // Each spectrum is read once, when it is first needed.
  std::vector<StSpectrum> spectra(static_cast<std::size_t>(std::max(nspc, 0)));
  std::vector<int> spectrumStatus(spectra.size(), 1);
  std::vector<bool> spectrumRead(spectra.size(), false);

  FixedText<16> sprType;
  std::array<int, 2 * kRsMaxDirections> index{};
  std::array<int, kRsMaxDirections> flag{};
  std::array<float, 2 * kRsMaxDirections> w{};
  std::vector<StRecord> records(static_cast<std::size_t>(std::max(nstored, 1)));
  // A short-crested sea takes the records of every stored direction, the
  // same for each direction asked: those of each Froude number are read
  // once, when they all read.
  std::vector<std::vector<StRecord>> spreadRecords(static_cast<std::size_t>(shortCrested ? std::max(nfn, 0) : 0));
  // The stored directions by value, for the directions asked.
  const MoValueIndex storedByValue(stored, nstored);
  // The encounter-frequency factor of each Froude number, read once.
  std::vector<float> encfrqFactors;
  for (int f = 0; f < nfn; ++f) encfrqFactors.push_back(encfrqFactor(froudes[static_cast<std::size_t>(f)]));
  bool messageStarted = false;
  stFoldCaution(tfName, nstored, stored, sprName);
  StTinyNote tiny;  // sea states too small for the statistics

  for (int i = 0; i < ndir; ++i) {
    const float direction = dirs[static_cast<std::size_t>(i)];
    // A direction that is not stored gets no row and no message, just as stRowsOf leaves it
    // uncounted.
    if (storedByValue.first(direction, tol.direction) == kIxtlNone) continue;
    if (shortCrested) {
      int st = 0;
      // The weights depend on the asked direction and are renewed for each one, while the records
      // they are applied to can be reused.
      SPRWGT(direction, nstored, stored, sprName, sprType.span(), index, flag, w, st);
      if (st != 0) {
        status = st;
        continue;
      }
    }
    for (int f = 0; f < nfn && status == 0; ++f) {
      const float froude = froudes[static_cast<std::size_t>(f)];
      const float factor = encfrqFactors[static_cast<std::size_t>(f)];
      // The transfer function's records of this Froude number, read once for
      // all sea states.
      const int visits = shortCrested ? nstored : 1;
      int recordStatus = 0;
      std::vector<StRecord>* held = shortCrested ? &spreadRecords[static_cast<std::size_t>(f)] : nullptr;
      // This is a view of records, not a copy. The vector never changes size, so the reads below
      // show through it.
      std::span<const StRecord> taken = records;
      if (held != nullptr && !held->empty()) {
        taken = *held;
      } else {
        for (int k = 0; k < visits && recordStatus == 0; ++k) {
          StRecord& r = records[static_cast<std::size_t>(k)];
          RSTRDG(tfName, shortCrested ? stored[static_cast<std::size_t>(k)] : direction, froude, r.n, r.frq, r.re,
                 r.im, recordStatus);
        }
        // A copy is needed because the next Froude number overwrites records. An empty entry means
        // not yet read, so a set that failed part way is not kept.
        if (held != nullptr && recordStatus == 0) *held = records;
      }
      std::array<float, kMaxPoints> frq{}, amp{};
      int npts = 0;
      for (int s = 0; s < nspc; ++s) {
        if (recordStatus != 0) {
          status = recordStatus;
          break;
        }
        const auto sz = static_cast<std::size_t>(s);
        if (!spectrumRead[sz]) {
          spectrumStatus[sz] = stReadSpectrum(slot(s), spectra[sz]);
          spectrumRead[sz] = true;
        }
        if (spectrumStatus[sz] != 0) {
          // No value is carried over from the spectrum before: the point is
          // left out of the row.
          status = spectrumStatus[sz];
          continue;
        }
        float period = 0.0f, tz = 0.0f, value = 0.0f;
        bool lost = false;
        int st = 0;
        stSeaState(taken, direction, factor, nstored, stored, spectra[sz], shortCrested, sprType.view(), w, index,
                   flag, drift, period, tz, value, lost, st);
        if (st != 0) {
          status = st;
          continue;
        }
        // Numbers each pair of Froude number and spectrum uniquely: with 5 spectra, f = 1 and s =
        // 2 give 7.
        if (lost) tiny.noteSpectrum(direction, f * nspc + s, nfn * nspc);
        if (!std::isfinite(value)) {
          // The rows made so far go with the refused command: so do the
          // lines that would say they were made.
          if (messageStarted) MSGCLR();
          stFinite(value, std::string(drift == 1 ? "The expected value of " : "The significant response of ") +
                              std::string(ftTrimmed(tfName)) + ", direction " + stNumber(direction) +
                              ", wave spectrum " + std::string(ftTrimmed(slot(s))) + ",");
          status = kStNotFinite;
          return;
        }
        // Points are packed: npts moves on only for a good value, so a spectrum left out makes no
        // gap, and the row's parameter holds the true count.
        frq[static_cast<std::size_t>(npts)] = period;
        amp[static_cast<std::size_t>(npts)] = value;
        ++npts;
      }
      FixedText<46> txt1;
      RSDTXT(tfName, " ", direction, nspc > 0 ? slot(0) : " ", nspc > 0 ? slot(nspc - 1) : " ", sprName, froude,
             txt1.span());
      ++counter;
      FixedText<8> name;
      int st = 0;
      MORNAM(kMoNameShortTerm, counter, name.span(), st);
      std::array<float, 1> par = {static_cast<float>(npts)};
      int wst = 0;
      stWriteRow(name.view(), "SHO-TRM-RESP", txt1.view(), txt2, txt3, 1, par, npts, frq, amp, wst);
      if (wst != 0) status = wst;
      // A row is announced only if nothing has failed so far, including a spectrum left out of
      // this very row.
      if (status == 0) stReportRow(messageStarted, "Created short term response", counter, txt1.view());
    }
  }
  if (messageStarted) MSGUSE(0);
  if (status == 0) tiny.report(tfName);
  // Stored once, after the loops, and also when they ended in a failure, because rows already
  // written hold these numbers. The return on a non-finite value leaves the stored counter as it
  // was.
  stStoreCounter("MAX_ST_RESP", counter);
}

// Checks run in order and each refusal returns before any row is made. The arguments come from the
// dialog's named values, not from RsWorkerArgs.
void CRSTRS(const RsWorkerArgs&, int& status) {
  status = 0;
  RsWork& work = rswork();
  int ndir = 0, xs = 0;
  XSGRVC("WavDir", work.realList, kRsMaxRecords, ndir, xs);
  if (xs != kXsOk || ndir < 1) {
    MSGPUT("No wave directions selected.");
    MSGUSE(2);
    status = kRefused;
    return;
  }
  FixedText<4> prefix;
  int minS = 0, maxS = 0;
  if (!readTextValue("Prefix", prefix.span())) xs = 1;
  if (xs == kXsOk) XSGINT("MinS", minS, xs);
  if (xs == kXsOk) XSGINT("MaxS", maxS, xs);
  if (xs != kXsOk) {
    status = kRefused;
    return;
  }
  if (maxS < minS) {
    MSGPUT("The last wave spectrum number is less than the first.");
    MSGPUT("No short term response created.");
    MSGUSE(2);
    status = kRefused;
    return;
  }
  // Both ends count, so 3 to 7 is 5 spectra. The subtraction is done in long long because far
  // apart ends could overflow an int.
  const long long nspcLong = static_cast<long long>(maxS) - minS + 1;
  if (nspcLong > kMaxPoints) {
    MSGPUT("At most 201 wave spectra can be used in one short term response.");
    MSGUSE(2);
    status = kRefused;
    return;
  }
  const int nspc = static_cast<int>(nspcLong);
  std::fill(work.names.begin(), work.names.begin() + static_cast<std::ptrdiff_t>(nspc) * kSlot, ' ');
  // Builds the spectrum names from prefix and number: "W" with MinS 3 gives W3, W4 and so on.
  // nameSlot counts from 1.
  for (int k = 0; k < nspc; ++k)
    ftAssign(work.nameSlot(k + 1), std::string(prefix.trimmed()) + std::to_string(minS + k));

  FixedText<8> spread;
  if (!readTextValue("WavSpr", spread.span())) {
    status = kRefused;
    return;
  }
  if (!ftEqual(spread.view(), "NONE")) {
    bool known = false;
    {
      // The spreading function is looked up in the common directory. The inner block ends the
      // keeper's life before the work that follows, which picks its counters by the current
      // directory.
      RsDirectoryKeeper keeper;
      keeper.enter(kCommonDirectory);
      known = MOKEYX("FUN.NAM", " ", spread.view());
    }
    if (!known) {
      MSGPUT("Wave spreading function " + std::string(spread.trimmed()) + " does not exist.");
      MSGUSE(2);
      status = kRefused;
      return;
    }
  }
  int nres = 0, length = 0;
  XSGNVL("ResNam", nres, length, xs);
  if (xs != kXsOk || nres < 1) {
    MSGPUT("No response variable is selected.");
    MSGUSE(2);
    status = kRefused;
    return;
  }
  // The directions are copied: the rows' work may reuse the shared lists.
  const std::vector<float> dirs(work.realList.begin(), work.realList.begin() + ndir);
  const std::vector<char> names(work.names.begin(), work.names.begin() + static_cast<std::ptrdiff_t>(nspc) * kSlot);
  // STRROW takes the names as writable text, so it gets this copy.
  std::vector<char> slots = names;
  std::vector<FixedText<8>> variables(static_cast<std::size_t>(nres));
  long long rows = 0;
  for (int r = 1; r <= nres; ++r) {
    FixedText<8>& tf = variables[static_cast<std::size_t>(r - 1)];
    XSGTV1("ResNam", r, tf.span(), xs);
    if (xs != kXsOk) {
      status = kRefused;
      return;
    }
    // Drift variables are counted too, since STRROW makes rows for them. The sum covers all
    // variables, as they draw on the same counter.
    rows += stRowsOf(tf.view(), ndir, dirs, true);
  }
  // The rows are numbered before any is made: a command that would pass
  // the last running number makes none.
  if (!stNumbersLeft("MAX_ST_RESP", rows, "short term response", "short term responses",
                     "response variables or wave directions")) {
    status = kRefused;
    return;
  }
  // One variable that fails refuses the command, whatever the variables
  // after it do.
  int failed = 0;
  for (const FixedText<8>& tf : variables) {
    int st = 0;
    STRROW(tf.view(), ndir, nspc, dirs, FText(slots.data(), slots.size()), spread.view(), st);
    // Keeps the first failure. The variables after it are still worked through, except after a
    // non-finite value, which stops the command at once.
    if (failed == 0) failed = st;
    if (st == kStNotFinite) break;
  }
  status = failed == 0 ? 0 : kRefused;
}

void registerShortTermWorkers() { rsRegisterWorker("CRSTRS", &CRSTRS); }

}  // namespace liskavor
