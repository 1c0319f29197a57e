// PRINT of global matrices and of the statistics of response spectra.
#include <array>
#include <cmath>
#include <string>

#include "app/presentation/prworkers.h"
#include "app/rsmac.h"
#include "app/rswork.h"
#include "database/rkfld.h"
#include "environment/commands/prframe.h"
#include "environment/modisp.h"
#include "environment/motab.h"

namespace liskavor {

namespace {

// Prints two kinds of table through PrTable. PRIMTX does a whole matrix listing in one call: it
// reads the description, defines the table, writes the rows through matrixRows and removes the
// table again. PRIRSP spreads its table over several calls, chosen by its mode: 1 defines it, 2
// writes one spectrum per call and 3 removes it. The table index kept in prcom().rsfun ties those
// calls together, so mode 1 has to succeed before the other two are used.
constexpr int kRefused = 1;
constexpr int kOrder = 6;
constexpr int kLandscape = 1;
constexpr float kTiny = 1e-30f;

// The frequency column is written with decimals: without them every
// frequency below 1 rad/s would print as "0.".
constexpr std::array<PrColumn, 4> kElementColumns = {{
    {"Frequency", 'F', 10, 3, "Angular frequency"},
    {"Value", 'E', 10, 3, "Element value"},
    {"Period", 'E', 10, 3, "Wave period"},
    {"WaveLen", 'E', 10, 3, "Wave length"},
}};
// Matrix column c stands in table column c + 1, after the row number, so the number of entries
// here has to stay kOrder + 1.
constexpr std::array<PrColumn, 7> kFrequencyColumns = {{
    {"Row", 'I', 3, 0, "Element row number"},
    {"Col-1", 'E', 10, 3, "Column number 1"},
    {"Col-2", 'E', 10, 3, "Column number 2"},
    {"Col-3", 'E', 10, 3, "Column number 3"},
    {"Col-4", 'E', 10, 3, "Column number 4"},
    {"Col-5", 'E', 10, 3, "Column number 5"},
    {"Col-6", 'E', 10, 3, "Column number 6"},
}};

// The third title of a matrix print.
std::string identTitle(std::string_view ident, bool perFrequency, int element) {
  const std::string_view id = ftTrimmed(ident);
  // A point as third character marks a coupling, as in "AB.CD". The size test comes first so that
  // a shorter identification is never indexed past its end.
  const bool coupling = ident.size() >= 3 && ident[2] == '.';
  if (perFrequency) return (coupling ? "Coupling identification: " : "Current body: ") + std::string(ident);
  // The text so far takes 18 characters for a two-digit element, so what is placed at 21 starts
  // clear of the number.
  std::string line = "Element number: " + prPad(prInt(element), 2);
  if (coupling) {
    prPlace(line, 21, "for coupling: " + std::string(ident));
  } else if (!id.empty()) {
    prPlace(line, 21, "for body " + std::string(ident));
  }
  return line;
}

// The rows; false when the output was stopped or a read failed (STATUS
// says which).
bool matrixRows(PrTable& t, std::string_view ident, bool perFrequency, std::string_view kind, float frequency,
                int element, float depth, int& status) {
  // Holds the matrix column by column: row r, column c (both from 1) is at (c - 1) * 6 + r - 1, so
  // row 2, column 3 is at 13.
  std::array<float, kOrder * kOrder> m{};
  int rows = kOrder;
  int cols = kOrder;
  int st = 0;
  if (perFrequency) {
    RSMATG(ident, kind, frequency, rows, cols, m, st);
    if (st != 0) {
      status = kRefused;
      return false;
    }
    for (int r = 1; r <= kOrder; ++r) {
      t.putInt(1, r);
      for (int c = 1; c <= kOrder; ++c) t.put(c + 1, m[static_cast<std::size_t>((c - 1) * kOrder + r - 1)]);
      // Returns with STATUS still 0, which is how PRIMTX tells a stop of the output from a failed
      // read.
      if (!t.row()) return false;
    }
    return true;
  }
  // The element is a two-digit number, row then column: 35 is row 3, column 5. PRIMTX has checked
  // both digits, so the index below stays inside the matrix.
  const int i = element / 10;
  const int j = element % 10;
  std::array<float, kRsMaxMatrixFreqs> frq{};
  // Goes in as the room in frq and is the number of frequencies to print after the call.
  int nfrq = static_cast<int>(frq.size());
  RSMATE(ident, kind, nfrq, frq, st);
  if (st != 0) {
    status = kRefused;
    return false;
  }
  for (int k = 0; k < nfrq; ++k) {
    const float w = frq[static_cast<std::size_t>(k)];
    rows = kOrder;
    // The whole matrix is read again at each frequency, though a single element of it is printed.
    RSMATG(ident, kind, w, rows, cols, m, st);
    if (st != 0) {
      status = kRefused;
      return false;
    }
    t.put(1, w);
    t.put(2, m[static_cast<std::size_t>((j - 1) * kOrder + i - 1)]);
    t.put(3, MOABSV(2, w, depth));
    t.put(4, MOABSV(3, w, depth));
    if (!t.row()) return false;
  }
  return true;
}

}  // namespace

void PRIMTX(std::string_view ident, bool perFrequency, std::string_view kind, float frequency, int element,
            int& status) {
  status = 0;
  PrTable t("PRIMAT");
  std::array<char, 2 * 72> text{};
  text.fill(' ');
  std::array<float, 8> par{};
  int npar = 0;
  int st = 0;
  RSMACG("GET", ident, kind, RkTexts{FText(text), 72}, npar, par, st);
  const int i = element / 10;
  const int j = element % 10;
  // The element is checked only when it is used as an index. Both digits must be 1 to 6: 40 fails
  // on its column 0, 17 on its column 7 and 123 on its row 12.
  if (st != 0 || (!perFrequency && (i < 1 || i > kOrder || j < 1 || j > kOrder))) {
    status = kRefused;
    t.remove();
    return;
  }
  const std::string description(ftTrimmed(std::string_view(text.data(), 72)));
  const std::array<std::string, 3> titles = {"Print of matrix: " + std::string(ftTrimmed(kind)),
                                             description.substr(0, std::min<std::size_t>(44, description.size())),
                                             identTitle(ident, perFrequency, element)};
  const bool defined = perFrequency ? t.define(titles, kFrequencyColumns, PrTable::kNoNomenclature)
                                    : t.define(titles, kElementColumns, PrTable::kNoNomenclature);
  if (!defined) {
    status = kRefused;
    t.remove();
    return;
  }
  // Once a step fails, going short-circuits every later one, so nothing more is written but the
  // table is still removed at the end.
  bool going = t.blank(2);
  const std::string_view k3 = kind.substr(0, std::min<std::size_t>(3, kind.size()));
  if (going && perFrequency && k3 != "BOD" && k3 != "RES") {
    std::string line = "Matrix given for frequency: ";
    prPlace(line, 29, prReal(frequency, "(F7.3)", 7));
    going = t.text(line) && t.blank();
  }
  going = going && t.spacing() && t.row();
  going = going && matrixRows(t, ident, perFrequency, kind, frequency, element, par[0], status) && t.blank();
  // A failed read has already set kRefused, which must not be overwritten; a failure that left 0
  // was a stop of the output.
  if (!going && status == 0) status = kPrStopped;
  t.remove();
}

// KIND 2 selects cross spectra, any other value plain response spectra; it must be the same in
// every call for one table, since the cells are filled by column number.
void PRIRSP(int mode, int kind, int number, int& status) {
  static constexpr std::array<PrColumn, 8> kAuto = {{
      {"Number", 'I', 6, 0, "Response spectrum number"},
      {"Response", 'E', 10, 3, "Significant response"},
      {"RespTz", 'F', 7, 3, "Zero upcrossing period for the response spectrum"},
      {"Moment0", 'E', 10, 3, "Zero spectrum moment"},
      {"Moment1", 'E', 10, 3, "First spectrum moment"},
      {"Moment2", 'E', 10, 3, "Second spectrum moment"},
      {"Moment4", 'E', 10, 3, "Fourth spectrum moment"},
      {"Description", 'A', 50, 0, "Description of the response spectrum"},
  }};
  static constexpr std::array<PrColumn, 6> kCross = {{
      {"Number", 'I', 6, 0, "Response Cross spectrum number"},
      {"CoVariance", 'E', 10, 3, "Covariance of the response variables"},
      {"CorCoeff", 'E', 10, 3, "Correlation coeffient"},
      {"Moment01", 'E', 10, 3, "Zero spectrum moment for the first variable"},
      {"Moment02", 'E', 10, 3, "Zero spectrum moment for the second variable"},
      {"Description", 'A', 50, 0, "Description of the cross spectrum"},
  }};
  const bool landscape = prInt("PRINT ORIENT", 2) == kLandscape;
  const bool cross = kind == 2;
  PrTable t("RSPFUN", prcom().rsfun);
  switch (mode) {
    case 1: {
      const std::array<std::string_view, 1> titles = {cross ? "Response Cross Spectra" : "Response Spectra"};
      std::span<const PrColumn> columns = cross ? std::span<const PrColumn>(kCross) : std::span<const PrColumn>(kAuto);
      // Portrait drops the last column, the description. Mode 2 tests the orientation again before
      // filling it, so the setting must not change between the calls.
      if (!landscape) columns = columns.first(columns.size() - 1);
      if (!t.define(titles, columns, PrTable::kNomenclature)) {
        status = kPrStopped;
        return;
      }
      prcom().rsfun = t.index();
      status = t.blank(2) && t.bodyLine() && t.spacing() ? kPrDone : kPrStopped;
      return;
    }
    case 2: {
      PrTable::clearPageHeadings();
      FixedText<8> name;
      int st = 0;
      MORNAM(cross ? kMoNameCoSpectrum : kMoNameSpectrum, number, name.span(), st);
      // A spectrum whose name or data cannot be read gives no row, and STATUS keeps the value the
      // caller passed in.
      if (st != 0) return;
      FixedText<16> type;
      std::array<char, 3 * 72> text{};
      text.fill(' ');
      std::array<int, 2> scl{};
      std::array<float, 9> par{};
      int npar = static_cast<int>(par.size());
      MOFNCD("GET", name.view(), type.span(), RkTexts{FText(text), 72}, scl, npar, par, st);
      if (st != 0) return;
      t.putInt(1, number);
      if (cross) {
        for (int c = 2; c <= 5; ++c) t.put(c, par[static_cast<std::size_t>(c - 1)]);
      } else {
        const float m0 = par[1];
        // Four times the root of the zero moment: 2.25 gives 6. The limit also keeps a negative
        // moment away from the square root.
        t.put(2, m0 > kTiny ? 4.0f * std::sqrt(m0) : 0.0f);
        t.put(3, par[6]);
        // Columns 4 to 7 take par[1] to par[4], so Moment0 is the same value the significant
        // response was made from.
        for (int c = 4; c <= 7; ++c) t.put(c, par[static_cast<std::size_t>(c - 3)]);
      }
      if (landscape) t.put(cross ? 6 : 8, std::string_view(text.data(), 72));
      status = t.row() ? kPrDone : kPrStopped;
      return;
    }
    case 3:
      t.remove();
      status = kPrDone;
      return;
    default:
      status = kPrStopped;
  }
}

}  // namespace liskavor
