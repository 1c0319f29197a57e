// Print workers of wave statistics: scatter diagrams of Hs and Tz, ISSC
// scatter diagrams, all-parameter (Ochi-Hubble) scatter diagrams and the
// Nordenstrom model.
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "database/rasett.h"
#include "database/rkdir.h"
#include "environment/commands/mocmd.h"
#include "environment/commands/mopri.h"
#include "environment/commands/mowst.h"
#include "environment/commands/prframe.h"
#include "environment/monord.h"
#include "foundation/lexlib.h"
#include "foundation/messag.h"
#include "foundation/rtsup.h"

namespace liskavor {

namespace {

constexpr int kScreen = 1;
constexpr std::string_view kUnread = "$$$$$$$$";

enum class Diagram { Scatter, Issc, AllParameter };

// A diagram's numbers as a table reads them: the cells that have all of
// Hs, Tz and a probability.
struct Cells {
  MoWstRow row;
  std::size_t n = 0;
  bool occurrences = false;
  std::string_view name(const std::vector<std::string>& names, std::size_t i) const {
    return i < names.size() ? std::string_view(names[i]) : std::string_view("        ");
  }
};

PrColumn probabilityColumn(bool occurrences, int width) {
  return occurrences ? PrColumn{"Occur", 'I', 8, 0, "Number of occurences"}
                     : PrColumn{"Prob", 'E', width, 3, "Probability of occurence"};
}

std::vector<PrColumn> columnsOf(Diagram kind, bool occ) {
  switch (kind) {
    case Diagram::Scatter:
      return {{"Hs", 'E', 9, 3, "Significant wave height"},
              {"Tz", 'F', 7, 3, "Zero upcrossing period"},
              probabilityColumn(occ, 9),
              {"Typ", 'A', 3, 0, "Type of wave spectrum shape"},
              {"L-param", 'F', 6, 3, "L-parameter in the General Gamma spectrum"},
              {"N-param", 'F', 6, 3, "N-parameter in the General Gamma spectrum"},
              {"Gamma", 'F', 7, 3, "Enhancement factor in the JONSWAP spectrum"},
              {"SigmaA", 'F', 6, 3, "Left width of the JONSWAP spectrum"},
              {"SigmaB", 'F', 6, 3, "Right width of the JONSWAP spectrum"},
              {"WaveSpr", 'A', 8, 0, "Name of the spreading function if short crested"}};
    case Diagram::Issc:
      return {{"Hs", 'E', 9, 3, "Significant wave height"},
              {"T1", 'F', 8, 4, "Mean period"},
              probabilityColumn(occ, 10),
              {"Type", 'A', 4, 0, "Type of wave spectrum shape"},
              {"WaveSpr", 'A', 8, 0, "Name of the spreading function if short crested"}};
    case Diagram::AllParameter:
      break;
  }
  return {{"Hs swell", 'E', 9, 3, "Significant wave height, swell"},
          {"Tp swell", 'F', 7, 3, "Wave height period, swell"},
          {"Sh swell", 'F', 7, 3, "Shape factor, swell"},
          {"Hs wind", 'E', 9, 3, "Significant wave height, wind"},
          {"Tp wind", 'F', 7, 3, "Wave height period, wind"},
          {"Sh wind", 'F', 7, 3, "Shape factor, wind"},
          occ ? PrColumn{"Occur", 'I', 8, 0, "Number of occurences"}
              : PrColumn{"Prob", 'E', 9, 3, "Probability of occurence"},
          {"Typ", 'A', 3, 0, "Type of wave spectrum"}};
}

std::string_view tableOf(Diagram kind) {
  switch (kind) {
    case Diagram::Scatter:
      return "PRISCA";
    case Diagram::Issc:
      return "PRISSC";
    case Diagram::AllParameter:
      break;
  }
  return "PRIAPS";
}

// Column of the probability or count.
int probabilityColumnOf(Diagram kind) { return kind == Diagram::AllParameter ? 7 : 3; }

// The spectrum (and spreading) columns of a cell whose spectrum was read.
void spectrumColumns(PrTable& t, Diagram kind, const MoFunctionControl& f) {
  const auto& p = f.par;
  switch (kind) {
    case Diagram::Scatter:
      if (f.type == "WAV-SHA-GAMMA") {
        t.put(4, "Gam");
        t.put(5, p[1]);
        t.put(6, p[2]);
      } else if (f.type == "WAV-SHA-PM") {
        t.put(4, "P-M");
      } else if (f.type == "WAV-SHA-JONSWAP") {
        t.put(4, "JON");
        for (int k = 0; k < 3; ++k) t.put(7 + k, p[static_cast<std::size_t>(1 + k)]);
      }
      return;
    case Diagram::Issc:
      if (f.type == "WAV-SHA-ISSC") t.put(4, "ISSC");
      return;
    case Diagram::AllParameter:
      if (f.type == "WAV-SHA-OCHIHUBB") {
        for (int k = 0; k < 4; ++k) t.put(3 + k, p[static_cast<std::size_t>(1 + k)]);
        t.put(8, "O-H");
      }
      return;
  }
}

// Everything after the table is started. False when the output was
// stopped; MISSING tells that a cell's spectrum could not be read.
bool diagramBody(PrTable& t, Diagram kind, const Cells& c, int destination, bool& missing) {
  const MoWstRow& r = c.row;
  if (kind == Diagram::AllParameter && !t.blank()) return false;
  if (destination == kScreen) {
    if (!t.blank() || !t.text("Name:       " + r.name)) return false;
    if (!ftTrimmed(r.text).empty() && !t.text("Decription: " + std::string(ftTrimmed(r.text)))) return false;
  }
  if (!t.blank(2) || !t.spacing()) return false;

  const float observations = r.par.size() >= 3 ? r.par[2] : 0.0f;
  const int probColumn = probabilityColumnOf(kind);
  float total = 0.0f;
  std::string lastSpc(kUnread);
  std::string lastSpr(kUnread);
  for (std::size_t i = 0; i < c.n; ++i) {
    const std::string_view spc = c.name(r.spc, i);
    if (spc != lastSpc) {
      lastSpc = spc;
      MoFunctionControl f;
      if (!moFunctionControl(spc, f)) {
        missing = true;
        return true;
      }
      spectrumColumns(t, kind, f);
    }
    t.put(1, r.hs[i]);
    t.put(2, r.tz[i]);
    if (c.occurrences) {
      t.putInt(probColumn, static_cast<int>(std::lround(r.prb[i] * observations)));
    } else {
      t.put(probColumn, r.prb[i]);
      total += r.prb[i];
    }
    const std::string_view spr = c.name(r.spr, i);
    if (kind != Diagram::AllParameter && spr != lastSpr) {
      lastSpr = spr;
      t.put(kind == Diagram::Scatter ? 10 : 5, spr);
    }
    if (!t.row()) return false;
  }

  if (!t.row()) return false;
  std::array<char, 16> text{};
  text.fill(' ');
  int length = 0;
  std::string line;
  if (!c.occurrences) {
    LXRTXT(total, "Left", "Pretty", 3, FText(text), 16, length);
    line = "Total probability: ";
    prPlace(line, 20, std::string_view(text.data(), 16));
  } else {
    ITOTXT(static_cast<int>(std::lround(observations)), "Left", FText(text.data(), 8), 8, length);
    line = "Total number of occurences: ";
    prPlace(line, 29, std::string_view(text.data(), 8));
  }
  if (!t.text(line)) return false;
  if (kind != Diagram::AllParameter) {
    text.fill(' ');
    ITOTXT(static_cast<int>(c.n), "Left", FText(text.data(), 6), 6, length);
    line = "Number of statistics points: ";
    prPlace(line, 30, std::string_view(text.data(), 6));
    if (!t.text(line)) return false;
  }
  return t.blank();
}

// A diagram's text in its print titles: its first 44 characters, all that
// a title line holds on a page 79 wide. Where the 44th character cuts a
// word, as it cuts the direction that a diagram read without a text record
// has from column 44 ("... wave direction: 90"), the first line ends before
// that word and the word follows on a line of its own, so that it is shown
// whole at every page width and destination.
constexpr std::size_t kTitleRoom = 44;

std::array<std::string, 2> textTitles(std::string_view text) {
  if (text.size() <= kTitleRoom || text[kTitleRoom - 1] == ' ' || text[kTitleRoom] == ' ')
    return {std::string(ftTrimmed(text.substr(0, std::min(kTitleRoom, text.size())))), ""};
  const std::size_t blank = text.substr(0, kTitleRoom).find_last_of(' ');
  const std::size_t wordBegin = blank == std::string_view::npos ? kTitleRoom : blank + 1;
  const std::size_t wordEnd = std::min(text.find(' ', kTitleRoom), text.size());
  const std::string_view word = text.substr(wordBegin, std::min(wordEnd - wordBegin, kTitleRoom));
  return {std::string(ftTrimmed(text.substr(0, wordBegin))), std::string(word)};
}

void printDiagram(Diagram kind, std::string_view name, int destination, int& status) {
  status = kPrDone;
  const std::string_view table = tableOf(kind);
  PrTable t(table);
  const MoWstIds w = moWstIds();
  const int iarec = moWstRow(w, name);
  if (iarec == JNOADR) {
    t.remove();
    return;
  }
  Cells c;
  c.row = moReadWst(w, iarec);
  c.n = std::min({c.row.hs.size(), c.row.tz.size(), c.row.prb.size()});
  c.occurrences = moWstOccurrences(c.row);

  if (kind == Diagram::AllParameter) {
    // The columns are those of Ochi-Hubble cells: a diagram whose first
    // cell has another spectrum cannot be shown in them.
    MoFunctionControl first;
    if (c.n == 0 || !moFunctionControl(c.name(c.row.spc, 0), first)) {
      t.remove();
      return;
    }
    if (first.type != "WAV-SHA-OCHIHUBB") {
      MSGPUT("Scatter diagram $$$$$$$$ cannot be printed: the spectrum of its first cell");
      MSGPTS(c.row.name);
      MSGPUT("is not an Ochi-Hubble spectrum");
      MSGUSE(2);
      status = kPrStopped;
      t.remove();
      return;
    }
  }

  std::array<std::string, 3> titles = {"Print of scatter diagram: " + c.row.name, "", ""};
  const std::string_view text = ftTrimmed(c.row.text);
  if (!text.empty()) {
    std::array<std::string, 2> lines = textTitles(text);
    titles[1] = std::move(lines[0]);
    titles[2] = std::move(lines[1]);
  }
  const std::vector<PrColumn> columns = columnsOf(kind, c.occurrences);
  if (!t.define(titles, columns, kind == Diagram::AllParameter)) {
    status = kind == Diagram::AllParameter ? kPrStopped : kMopFailed;
    t.remove();
    return;
  }
  bool missing = false;
  if (!diagramBody(t, kind, c, destination, missing)) status = kPrStopped;
  t.remove();
}

// ---- Nordenstrom model ----------------------------------------------------------

constexpr int kFirstVisualParameter = 16;  // PAR(16) holds the first Tv
constexpr int kVisualParameters = 5;

std::string f73(float value) { return prReal(value, "(F7.3)", 7); }

std::string centred(int value, int width) {
  std::string text(static_cast<std::size_t>(width), ' ');
  int length = 0;
  ITOTXT(value, "Center", FText(text.data(), text.size()), width, length);
  return text;
}

// The characteristic length of the current body: the entry of CHAR LENGTH
// for the directory the caller works in, outside the library's bracket.
float characteristicLength() {
  int bracket = 0;
  MOSDIR("RESET", bracket);
  int unit = 0;
  int dir = 0;
  RKGETD(unit, dir);
  std::array<float, 1> value{};
  int count = 1;
  int status = 0;
  RAGERA("CHAR LENGTH", 1, dir, count, value, status);
  MOSDIR("MO", bracket);
  return status == 0 && count == 1 ? value[0] : 0.0f;
}

// The heading of the description column: what the print module can take.
std::string descriptionHeading(std::string_view text, std::string_view name) {
  static constexpr std::size_t kHeadingLimit = 60;
  std::string heading(ftTrimmed(text));
  if (heading.empty()) return " ";
  if (heading.size() > kHeadingLimit) {
    MSGPUT("Description of $$$$$$$$ is shown with its first 60 characters");
    MSGPTS(ftTrimmed(name));
    MSGUSE(1);
    heading.resize(kHeadingLimit);
  }
  return heading;
}

}  // namespace

void MOPSCA(std::string_view name, int destination, float, int& status) {
  printDiagram(Diagram::Scatter, name, destination, status);
}

void MOPISS(std::string_view name, int destination, float, int& status) {
  printDiagram(Diagram::Issc, name, destination, status);
}

void MOPWAP(std::string_view name, int destination, float, int& status) {
  printDiagram(Diagram::AllParameter, name, destination, status);
}

void MOPNOR(std::string_view name, float g, int& status) {
  status = kPrDone;
  const float l = characteristicLength();
  const MoWstIds w = moWstIds();
  const int iarec = moWstRow(w, name);
  if (iarec == JNOADR) return;
  const MoWstRow r = moReadWst(w, iarec);
  std::vector<float> p = r.par;
  p.resize(kMoWstParameters, 0.0f);
  auto par = [&](int k) { return p[static_cast<std::size_t>(k - 1)]; };
  auto whole = [&](int k) { return static_cast<int>(std::lround(par(k))); };
  const int maxRows = (kMoWstParameters - kFirstVisualParameter + 1) / kVisualParameters;
  const int nTv = whole(4);
  const int nHs = whole(5);
  const int nTz = whole(6);
  const int distribution = whole(7);
  const int nsd = whole(8);
  const float maxHs = par(9), ah = par(10), bh = par(11), steep = par(12), at = par(13), bt = par(14),
              cond = par(15);

  // The class grid needs at least two classes and room for all of them;
  // the visual periods bound it and must fit the stored parameters.
  if (nTz < 2 || nTz > kNordMaxClasses || nTv < 1 || nTv > maxRows) {
    MSGPUT("Nordenstrom model $$$$$$$$ cannot be printed:");
    MSGPTS(ftTrimmed(name));
    if (nTz < 2 || nTz > kNordMaxClasses) {
      MSGPUT("number of Tz classes is $$$$$, not 2 to 25");
      MSGPTI(nTz);
    } else {
      MSGPUT("number of visual periods is $$$$$, not 1 to 40");
      MSGPTI(nTv);
    }
    MSGUSE(2);
    status = kMopFailed;
    return;
  }

  const std::array<std::string_view, 2> titles = {"Wave statistic using", "Nordenstroems model"};
  const std::string nameHeading = prPad(name, 8) + ": ";
  const std::string textHeading = descriptionHeading(r.text, name);
  const std::array<PrColumn, 2> columns{{
      {nameHeading, 'A', 10, 0, " "},
      {textHeading, 'A', static_cast<int>(textHeading.size()), 0, " "},
  }};
  PrTable t("NORMOD");
  if (!t.define(titles, columns, PrTable::kNoNomenclature)) {
    status = kMopFailed;
    return;
  }
  auto stopped = [&] {
    status = kPrStopped;
    return;
  };
  if (!t.blank(2) || !t.spacing() || !t.blank(2)) return stopped();

  // Visual wave heights.
  if (!t.need(5, 1)) return stopped();
  for (std::string_view line : {std::string_view("Parameters of Distributions of Visual Wave Heigths (Hv):"),
                                std::string_view("========================================================"),
                                std::string_view(" Period Tv    Prob(Tv)      H0       HC-H0      Gamma"),
                                std::string_view("-----------  ----------  --------  ---------  ---------")}) {
    if (!t.text(line)) return stopped();
  }
  std::vector<float> tv(static_cast<std::size_t>(nTv));
  for (int i = 1; i <= nTv; ++i) {
    const int k = kFirstVisualParameter + kVisualParameters * (i - 1);
    tv[static_cast<std::size_t>(i - 1)] = par(k);
    std::string line;
    prPlace(line, 3, f73(par(k)));
    const float probability = par(k + 1);
    if (probability <= 0.001f) {
      prPlace(line, 14, prReal(probability, "(1PE10.3)", 10));
    } else {
      prPlace(line, 15, f73(probability));
    }
    prPlace(line, 26, f73(par(k + 2)));
    prPlace(line, 37, f73(par(k + 3)));
    prPlace(line, 48, f73(par(k + 4)));
    if (!t.text(line)) return stopped();
  }

  // Zero upcrossing periods against visual periods.
  if (!t.need(11, 1) || !t.blank(2)) return stopped();
  std::vector<std::string_view> lines = {"Relationship, Zero Upcrossing Period (Tz) & Visual Period (Tv):",
                                         "===============================================================", " "};
  if (distribution == 0) {
    lines.push_back("     Probability Distribution of Tz is Normal");
  } else {
    lines.push_back("     Probability Distribution of Tz: Log-Normal");
    lines.push_back("     Standard Formula Used         : Tz = AT * Tv**BT");
  }
  lines.insert(lines.end(), {" ", "NumbOf Tz  NumbOf SD  Cond Coeff     AT        BT",
                             "---------  ---------  ----------  --------  --------"});
  for (std::string_view line : lines)
    if (!t.text(line)) return stopped();
  std::string line = centred(nTz, 9);
  prPlace(line, 12, centred(nsd, 9));
  prPlace(line, 24, f73(cond));
  prPlace(line, 35, f73(at));
  prPlace(line, 45, f73(bt));
  if (!t.text(line)) return stopped();

  // Significant wave heights.
  if (!t.need(10, 1) || !t.blank(2)) return stopped();
  for (std::string_view text : {std::string_view("Significant Wave Heights (Hs) and Wave Height Limitation:"),
                                std::string_view("========================================================="),
                                std::string_view(" "), std::string_view("     Standard Formula Used: Hs = AH * Hv**BH"),
                                std::string_view(" "),
                                std::string_view("NumbOf Hs  Max Value  Steepness     AH        BH"),
                                std::string_view("---------  ---------  ---------  --------  --------")}) {
    if (!t.text(text)) return stopped();
  }
  line = centred(nHs, 9);
  prPlace(line, 13, f73(maxHs));
  prPlace(line, 24, f73(steep));
  prPlace(line, 34, f73(ah));
  prPlace(line, 44, f73(bh));
  if (!t.text(line)) return stopped();

  // The classes are non-dimensional in the body's length: without a
  // length (or gravity) they have no size to print.
  if (!(l > 0.0f) || !(g > 0.0f)) {
    MSGPUT("Characteristic length and gravity must be above 0 to print");
    MSGAPT(1, "the Tz classes of Nordenstrom model");
    MSGAPT(1, ftTrimmed(name));
    MSGUSE(1);
    return;
  }
  std::array<float, kNordMaxClasses> tc{};
  std::array<float, kNordMaxClasses> hl{};
  float d = 0.0f;
  MONOGR(nTz, nTv, distribution, nsd, l, cond, steep, g, at, bt, tv, d, tc, hl);
  if (!t.need(nTz + 7, 1) || !t.blank(2)) return stopped();
  for (std::string_view text : {std::string_view("Zero Upcrossing Periods and Limiting Sign. Wave Heigths Used:"),
                                std::string_view("============================================================="),
                                std::string_view(" "), std::string_view("Period Tz    Limit Of Hs"),
                                std::string_view("---------    -----------")}) {
    if (!t.text(text)) return stopped();
  }
  const float scale = std::sqrt(l / g);
  for (int k = 0; k < nTz; ++k) {
    line.clear();
    prPlace(line, 2, f73(scale * tc[static_cast<std::size_t>(k)]));
    prPlace(line, 16, f73(l * hl[static_cast<std::size_t>(k)]));
    if (!t.text(line)) return stopped();
  }
}

}  // namespace liskavor
