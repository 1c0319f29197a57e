/*
 * Prints one stored function as a table of frequency and ordinate pairs. DMPSPC takes the running
 * number from a result name, reads the type and description, and defines the columns; body then
 * writes the heading lines and the rows. A false from body means that the output stopped, and
 * becomes status -1. The screen and file layouts differ in pairs per row and in where the heading
 * goes, so DMPSPC and body must choose the same number of pairs.
 */
#include "environment/commands/dmpspc.h"

#include <algorithm>
#include <array>
#include <string>

#include "environment/commands/prframe.h"
#include "environment/motab.h"
#include "foundation/messag.h"
#include "foundation/typlex.h"

namespace liskavor {

namespace {

constexpr std::string_view kTable = "DMPSPC";
constexpr int kScreen = 1;
constexpr int kScreenPairs = 3;
constexpr int kParameters = 10;
constexpr int kTextLines = 3;
constexpr int kTextLength = 72;

constexpr PrColumn kFrequency = {"Freq", 'E', 10, 3, "Angular frequency"};
constexpr PrColumn kOrdinate = {"Ordinate", 'E', 10, 3, "Spectrum/function ordinate"};

// The heading of the print: the title (file) or the screen line.
std::string heading(int kind, std::string_view name, int number, bool screen) {
  // For an all-blank name the search gives npos; the minimum turns that into the length, so substr
  // yields an empty text instead of throwing.
  const std::size_t from = std::min(name.find_first_not_of(' '), name.size());
  const std::string trimmed(ftTrimmed(name.substr(from)));
  switch (kind) {
    case kDmpWaveSpectrum:
      return (screen ? "   " : "") + std::string("Print of wave spectrum: ") + trimmed;
    case kDmpEarthquake:
      return (screen ? "    " : "") + std::string("Print of response spectrum/function: ") + trimmed;
    case kDmpCrossSpectrum:
      return (screen ? "   " : "") + std::string("Print of cross response spectrum: ") + std::to_string(number);
    default:
      return (screen ? "   " : "") + std::string("Print of auto response spectrum: ") + std::to_string(number);
  }
}

// Everything after the table is started; false when the output was
// stopped.
bool body(PrTable& t, int kind, std::string_view name, int number, bool screen, std::string_view type,
          std::string_view description) {
  if (screen) {
    if (!t.blank(2) || !t.text(heading(kind, name, number, true))) return false;
    // Three blanks and 69 characters fill the 72 of one text line.
    if (!ftTrimmed(description).empty() && !t.text("   " + std::string(description.substr(0, 69)))) return false;
  }
  if (!t.blank() || !t.spacing()) return false;

  std::array<float, kMoFunctionValues> frq{};
  std::array<float, kMoFunctionValues> amp{};
  int n = 0;
  int st = 0;
  MOFUNG(name, n, frq, amp, st);
  // A function without readable points ends the print without rows but still counts as success.
  if (st != 0) return true;
  if (ftTrimmed(type) == "WAV-SPC-GAMMA") {
    return t.text("No spectrum ordinates exist for a general gamma spectrum") && t.blank();
  }
  PrTable::clearPageHeadings();
  // The points MOFUNG returned, never more than the arrays hold.
  n = std::clamp(n, 0, kMoFunctionValues);
  const int pairs = screen ? kScreenPairs : 1;
  // With 7 points on the screen the rows start at points 0, 3 and 6, and the last row fills one
  // pair only.
  for (int first = 0; first < n; first += pairs) {
    for (int j = 0; j < pairs && first + j < n; ++j) {
      // Columns count from 1: pair j = 2 goes to columns 5 and 6, which are entries 4 and 5 of the
      // array given to define.
      t.put(2 * j + 1, frq[static_cast<std::size_t>(first + j)]);
      t.put(2 * j + 2, amp[static_cast<std::size_t>(first + j)]);
    }
    if (!t.row()) return false;
  }
  return t.blank();
}

}  // namespace

void DMPSPC(int kind, int destination, std::string_view name, int& status) {
  status = 0;
  int number = 0;
  if (kind > 3) {
    // The running number stands in characters 5 to 8 of the result name.
    std::string padded(name.substr(0, std::min<std::size_t>(name.size(), 8)));
    // Padding to eight characters keeps substr(4) valid for a name shorter than four.
    padded.resize(8, ' ');
    MORNUM(padded, number, status);
    if (status != 0 || ftTrimmed(padded.substr(4)).empty()) {
      status = -1;
      MSGPUT("Result name $$$$$$$$ holds no running number");
      MSGPTS(name);
      MSGUSE(2);
    }
  }

  FixedText<16> type;
  std::array<char, kTextLines * kTextLength> text{};
  text.fill(' ');
  std::array<int, 2> scl{};
  std::array<float, kParameters> par{};
  int npar = kParameters;
  int st = 0;
  MOFNCD("GET", name, type.span(), RkTexts{FText(text), kTextLength}, scl, npar, par, st);
  int dst = 0;
  if (st != 0) {
    PTDELT(kTable, dst);
    return;
  }
  // A view of the first of the three text lines, so text must outlive its use in body.
  const std::string_view description(text.data(), kTextLength);

  const bool screen = destination <= kScreen;
  PrTable t(kTable);
  std::array<std::string, 2> titles;
  if (!screen) {
    titles[0] = heading(kind, name, number, false);
    if (!ftTrimmed(description).empty()) titles[1] = std::string(description.substr(0, 44));
  }
  std::array<PrColumn, 2 * kScreenPairs> columns{};
  const int pairs = screen ? kScreenPairs : 1;
  for (int j = 0; j < pairs; ++j) {
    columns[static_cast<std::size_t>(2 * j)] = kFrequency;
    columns[static_cast<std::size_t>(2 * j + 1)] = kOrdinate;
  }
  // Passes on just the columns in use: six for the screen, two otherwise.
  if (!t.define(titles, std::span<const PrColumn>(columns.data(), static_cast<std::size_t>(2 * pairs)),
                PrTable::kNoNomenclature)) {
    status = -1;
    t.remove();
    return;
  }
  if (!body(t, kind, name, number, screen, type.view(), description) || PrTable::stopped()) status = -1;
  t.remove();
}

}  // namespace liskavor
