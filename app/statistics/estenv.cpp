#include "app/statistics/estenv.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/pcdelf.h"
#include "app/rsdirkeep.h"
#include "app/rsfwd.h"
#include "app/rswork.h"
#include "database/rasett.h"
#include "database/rkdir.h"
#include "environment/commands/mowst.h"
#include "environment/monord.h"
#include "environment/motab.h"
#include "environment/mowspc.h"
#include "foundation/messag.h"

namespace liskavor {

namespace {

constexpr int kCommonDirectory = 1;
constexpr int kShapeParameters = 150;
// Header values of a Nordenstrom row before its component records.
constexpr int kNordHeader = 15;
constexpr int kNordRecord = 5;

int nearest(float x) { return static_cast<int>(std::lround(x)); }

// Workability and long-term fatigue take cell lists only and need no
// direction probabilities summing to one.
bool cellsOnly(int mode) { return mode == kEnvCellsOnly || mode == kEnvFatigue; }

// The closing line of a refusal names the analysis that was refused.
void modeLine(int mode) {
  switch (mode) {
    case kEnvLongTerm: MSGPUT("Cannot calculate long term response"); break;
    case kEnvFatigue: MSGPUT("Cannot calculate long term fatigue"); break;
    default: MSGPUT("Cannot perform workability analysis"); break;
  }
}

void refuse(int& status) {
  MSGUSE(2);
  status = kEnvRefused;
}

// The entry of the directory DIRECTORY in a real array setting of one
// entry per directory.
float directorySetting(std::string_view key, int directory) {
  std::array<float, kRsMaxDirectories> values{};
  int count = 0, status = 0;
  RAGERA(key, kRsMaxDirectories, 1, count, values, status);
  if (directory < 1 || directory > std::min(count, kRsMaxDirectories)) return 0.0f;
  return values[static_cast<std::size_t>(directory - 1)];
}

// A cell's spreading function; a cell without one has long-crested sea.
FixedText<8> spreading(std::string_view name) {
  return FixedText<8>(ftTrimmed(name).empty() ? std::string_view("NONE") : name);
}

// The shape row of a pair as read from the function table.
struct Shape {
  bool found = false;
  FixedText<16> type;
  std::array<char, 3 * 72> text{};
  std::array<int, 2> scl{};
  std::array<float, kShapeParameters> par{};
  int npar = 0;
};

Shape readShape(std::string_view name) {
  Shape s;
  s.text.fill(' ');
  if (!MOKEYX("FUN.NAM", " ", name)) return s;
  int npar = kShapeParameters, status = 0;
  MOFNCD("GET", name, s.type.span(), RkTexts{FText(s.text), 72}, s.scl, npar, s.par, status);
  s.found = status == 0;
  s.npar = s.found ? npar : 0;
  return s;
}

// Writes the unit-Hs spectrum of one pair. Status 0, or -1 after a message.
int writeSpectrum(EnvWrk& env, std::string_view name, const Shape& shape, float tz, float grav) {
  if (MOKEYX("FUN.NAM", " ", name)) {
    // Only this object writes names of this form; a row already there is
    // someone else's and is left alone.
    MSGPUT("Function named $$$$$$$$ exists already.");
    MSGPTS(ftTrimmed(name));
    MSGPUT("The name is reserved for the wave environment of long term analyses");
    return -1;
  }
  std::string type(shape.type.trimmed());
  if (type.size() >= 7 && type.compare(4, 3, "SHA") == 0) type.replace(4, 3, "SPC");
  const std::string_view t = shape.type.trimmed();
  std::array<float, 9> par{};
  int npar = 0;
  std::array<float, kEnvGridPoints> dns{};
  bool values = false;
  if (t == "WAV-SHA-PM" || t == "WAV-SHA-ISSC" || t == "WAV-SHA-JONSWAP") {
    const bool jonswap = t == "WAV-SHA-JONSWAP";
    const int code = jonswap ? kWspcJonswap : t == "WAV-SHA-PM" ? kWspcPiersonMoskowitz : kWspcIssc;
    float hs = 1.0f, period = tz, alpha = 0.0f, wp = 0.0f;
    float gamma = shape.par[1], sigmaA = shape.par[2], sigmaB = shape.par[3];
    int st = 0;
    MOWSPC(code, kEnvGridPoints, env.grid, dns, hs, period, alpha, wp, 0.0f, gamma, sigmaA, sigmaB, grav, st);
    values = true;
    if (jonswap) {
      par = {static_cast<float>(kEnvGridPoints), 1.0f, tz, wp, alpha, gamma, sigmaA, sigmaB, 1.0f};
      npar = 9;
    } else {
      par = {static_cast<float>(kEnvGridPoints), 1.0f, tz, wp};
      npar = 4;
    }
  } else {
    par = {0.0f, 1.0f, tz, 0.0f, shape.par[1], shape.par[2]};
    npar = 6;
  }
  FixedText<16> typ(type);
  std::array<char, 3 * 72> text = shape.text;
  std::array<int, 2> scl = shape.scl;
  int status = 0;
  MOFNCD("PUT", name, typ.span(), RkTexts{FText(text), 72}, scl, npar, std::span<float>(par.data(), 9), status);
  if (status != 0) return -1;
  env.ownSpectrum(std::string(ftTrimmed(name)));
  if (values) MOFUNP(name, kEnvGridPoints, env.grid, dns, status);
  return status == 0 ? 0 : -1;
}

// The pairs and cells of a cell-list direction. Status 0 or -1 after a
// message (without its closing line).
int cellList(EnvDirection& e, const MoWstRow& row, float toltz, std::vector<int>& firstCell) {
  const std::size_t n = row.hs.size();
  if (n > static_cast<std::size_t>(kEnvMaxCells) || row.tz.size() < n || row.prb.size() < n) {
    MSGPUT("Wave statistics with name $$$$$$$$ holds more than $$$ cells");
    MSGPTS(row.name);
    MSGPTI(kEnvMaxCells);
    return -1;
  }
  std::vector<std::string> shapes;
  e.hsmax = 0.0f;
  for (std::size_t c = 0; c < n; ++c) {
    const std::string shape = c < row.spc.size() ? row.spc[c] : std::string();
    const float tz = row.tz[c];
    int pair = 0;
    for (std::size_t k = 0; k < shapes.size() && pair == 0; ++k)
      if (ftEqual(shapes[k], shape) && std::fabs(tz - e.pairTz[k]) < toltz) pair = static_cast<int>(k) + 1;
    if (pair == 0) {
      if (shapes.size() >= static_cast<std::size_t>(kEnvMaxPairs)) {
        MSGPUT("Total number of TZ-values/wave spectrum shape too large.");
        MSGPUT("Number of different pairs values must be less than $$$$$");
        MSGPTI(kEnvMaxPairs);
        return -1;
      }
      shapes.push_back(shape);
      e.pairTz.push_back(tz);
      firstCell.push_back(static_cast<int>(c) + 1);
      pair = static_cast<int>(shapes.size());
    }
    e.celpai.push_back(pair);
    e.cellhs.push_back(row.hs[c]);
    e.cellpr.push_back(row.prb[c]);
    e.hsmax = std::max(e.hsmax, row.hs[c]);
  }
  e.ncell = static_cast<int>(n);
  e.npair = static_cast<int>(shapes.size());
  e.shpnam.assign(shapes.begin(), shapes.end());  // the shapes, replaced by the spectrum names later
  if (!row.spr.empty() && n > 0) e.sprnam = spreading(row.spr[std::min(n, row.spr.size()) - 1]);
  e.wsmode = kEnvCellList;
  e.iswltd = 1;
  e.iswstd = 1;
  return 0;
}

// The classes of a Nordenstrom direction. Status 0 or -1 after a message.
int nordenstrom(EnvDirection& e, const MoWstRow& row, float grav, float charl, std::vector<int>& firstCell) {
  std::vector<float> v(static_cast<std::size_t>(kNordHeader), 0.0f);
  std::copy_n(row.par.begin(), std::min<std::size_t>(row.par.size(), kNordHeader), v.begin());
  const auto val = [&](int i) { return v[static_cast<std::size_t>(i - 1)]; };
  e.iswsea = static_cast<int>(val(1));
  e.iswltd = static_cast<int>(val(2));
  e.iswstd = static_cast<int>(val(3));
  e.hsmax = val(9);
  e.hvscal = val(10);
  e.hvexpo = val(11);
  e.ncomp = nearest(val(4));
  e.nhscls = nearest(val(5));
  e.ntzcls = nearest(val(6));
  e.wsmode = kEnvNordenstrom;
  const long long records = static_cast<long long>(row.par.size()) - kNordHeader;
  if (e.ncomp < 0 || e.ncomp > kEnvMaxClasses || e.ntzcls < 0 || e.ntzcls > kEnvMaxClasses || e.nhscls < 0 ||
      static_cast<long long>(e.nhscls) * e.ntzcls > kEnvMaxCells || records < static_cast<long long>(e.ncomp) * kNordRecord) {
    MSGPUT("Nordenstroems model $$$$$$$$ exceeds the limits of the");
    MSGPTS(row.name);
    MSGPUT("environment: at most 25 components, 25 Tz classes and 625 cells");
    return -1;
  }
  std::array<float, kEnvMaxClasses> first{};
  for (int k = 0; k < e.ncomp; ++k) {
    const std::size_t base = static_cast<std::size_t>(kNordHeader + k * kNordRecord);
    first[static_cast<std::size_t>(k)] = row.par[base];
    for (std::size_t j = 0; j < 4; ++j) e.ncmptb[static_cast<std::size_t>(k)][j] = row.par[base + 1 + j];
  }
  std::array<float, kEnvMaxClasses> classes{};
  float step = 0.0f;
  MONOGR(e.ntzcls, e.ncomp, nearest(val(7)), nearest(val(8)), charl, val(15), val(12), grav, val(13), val(14), first,
         step, classes, e.norcls);
  MONOPR(classes, step, e.ntzcls, first, e.ncomp, val(13), val(14), val(15), charl, nearest(val(7)), grav, 1.0e-5f,
         e.norprb);
  const std::string shape = row.spc.empty() ? std::string() : row.spc[0];
  if (!row.spr.empty()) e.sprnam = spreading(row.spr[0]);
  const float scale = std::sqrt(charl / grav);
  for (int m = 1; m <= e.ntzcls; ++m) {
    e.pairTz.push_back(scale * classes[static_cast<std::size_t>(m - 1)]);
    e.shpnam.emplace_back(shape);
    firstCell.push_back(1);
  }
  e.npair = e.ntzcls;
  e.ncell = e.nhscls * e.ntzcls;
  for (int m = 1; m <= e.ntzcls; ++m) {
    for (int j = 1; j <= e.nhscls; ++j) {
      e.celpai.push_back(m);
      e.cellhs.push_back((static_cast<float>(j) - 0.5f) * e.hsmax / static_cast<float>(e.nhscls));
      e.cellpr.push_back(0.0f);
    }
  }
  return 0;
}

}  // namespace

FixedText<8> envSpectrumName(int d, int k) {
  char name[16];
  std::snprintf(name, sizeof name, "#%02d_%04d", std::clamp(d, 0, 99), std::clamp(k, 0, 9999));
  return FixedText<8>(name);
}

EnvWrk::~EnvWrk() { dropSpectra(); }

void EnvWrk::dropSpectra() {
  if (spectra_.empty()) return;
  RsDirectoryKeeper keeper;
  keeper.enter(kCommonDirectory);
  for (const std::string& name : spectra_) {
    int status = 0;
    RSDELF(name, "WAV-SPC", status);
  }
  spectra_.clear();
}

void ESTENV(EnvWrk& env, int mode, int ndir, std::span<const float> dirs, float toltz, float grav, float charl,
            RkTexts wstnam, std::span<float> wstpr3, int& status) {
  status = kEnvDone;
  const std::size_t slots = wstnam.length > 0 ? wstnam.chars.size() / static_cast<std::size_t>(wstnam.length) : 0;
  if (ndir > kEnvMaxDirections || ndir < 0 || static_cast<std::size_t>(ndir) > dirs.size() ||
      static_cast<std::size_t>(ndir) > slots || static_cast<std::size_t>(ndir) > wstpr3.size()) {
    MSGPUT("$$$$$ wave directions are selected. At most $$ wave directions");
    MSGPTI(ndir);
    MSGPTI(kEnvMaxDirections);
    MSGPUT("can be used in one analysis");
    modeLine(mode);
    refuse(status);
    return;
  }
  RsDirectoryKeeper keeper;
  const int entry = keeper.saved();
  MOLINS(directorySetting("UPPER FREQ", entry), directorySetting("LOWER FREQ", entry), env.grid, kEnvGridPoints);
  keeper.enter(kCommonDirectory);

  MSGPUT("Establishing environmental data for $$ wave directions");
  MSGPTI(ndir);
  MSGUSE(0);
  float sum = 0.0f;
  const MoWstIds ids = moWstIds();

  for (int d = 1; d <= ndir; ++d) {
    const float a = dirs[static_cast<std::size_t>(d - 1)];
    EnvDirection& e = env.dir(d);
    e = EnvDirection{};
    wstpr3[static_cast<std::size_t>(d - 1)] = 0.0f;
    FixedText<72> text;
    FixedText<8> sta("NONE");
    float prb = 0.0f;
    int st = 0;
    RSFWDA("GET", a, text.span(), prb, sta.span(), st);
    if (st != 0) {
      // A direction without a row has neither probability nor statistics.
      prb = 0.0f;
      sta = FixedText<8>("NONE");
    }
    if (mode == kEnvLongTerm && prb == 0.0f) {
      MSGPUT("Direction probability is set to zero. Long term");
      MSGPUT("response is not performed for wave direction $$$$$$F$$");
      MSGPTR(a);
      MSGUSE(1);
    }
    const FText slot(wstnam.chars.data() + static_cast<std::size_t>(d - 1) * static_cast<std::size_t>(wstnam.length),
                     static_cast<std::size_t>(wstnam.length));
    ftAssign(slot, sta.view());
    if (mode == kEnvLongTerm && prb == 0.0f) continue;
    if (ftEqual(sta.view(), "NONE") || ftEqual(sta.view(), "$NONE")) {
      MSGPUT("Wave statistics have not been assigned to wave direction $$$$$F$$");
      MSGPTR(a);
      modeLine(mode);
      refuse(status);
      return;
    }
    const int iarec = ids.nam < 0 ? -1 : moWstRow(ids, sta.view());
    if (iarec < 0) {
      MSGPUT("Wave statistics with name $$$$$$$$ does not exist");
      MSGPTS(sta.trimmed());
      MSGPUT("but is referred from direction $$$$$$$$E$$$");
      MSGPTR(a);
      modeLine(mode);
      refuse(status);
      return;
    }
    const MoWstRow row = moReadWst(ids, iarec);
    const std::string type = row.type.substr(0, std::min<std::size_t>(row.type.size(), 16));
    sum += prb;
    e.dirprb = prb;
    wstpr3[static_cast<std::size_t>(d - 1)] = row.par.size() >= 3 ? row.par[2] : 0.0f;
    if (type == "ALL-PARAM-SCATTE") {
      MSGPUT("Wave statistics with name $$$$$$$$ is an All-Parameter");
      MSGPTS(sta.trimmed());
      MSGPUT("scatter diagram. This is not handled in Liskavor");
      refuse(status);
      return;
    }
    std::vector<int> firstCell;
    if (type == "NORDENSTROM") {
      if (cellsOnly(mode)) {
        MSGPUT("Wave statistics with name $$$$$$$$ is a Nordenstroems");
        MSGPTS(sta.trimmed());
        MSGPUT(mode == kEnvFatigue ? "model. It cannot be used in a long term fatigue analysis"
                                   : "model. It cannot be used in a workability analysis");
        refuse(status);
        return;
      }
      if (nordenstrom(e, row, grav, charl, firstCell) != 0) {
        modeLine(mode);
        refuse(status);
        return;
      }
    } else if (cellList(e, row, toltz, firstCell) != 0) {
      modeLine(mode);
      refuse(status);
      return;
    }
    // The pairs' spectra; shpnam holds the shape names until here.
    for (int k = 1; k <= e.npair; ++k) {
      const auto kz = static_cast<std::size_t>(k - 1);
      const std::string shapeName(e.shpnam[kz].trimmed());
      const Shape shape = readShape(shapeName);
      if (!shape.found) {
        // Parameters left from another row would make a spectrum nobody
        // asked for: the cell is reported instead.
        MSGPUT("Wave spectrum shape with name $$$$$$$$ does not exist");
        MSGPTS(shapeName.empty() ? std::string_view("NONE") : std::string_view(shapeName));
        MSGPUT("It is used by cell $$$$ of wave statistics $$$$$$$$");
        MSGPTI(firstCell[kz]);
        MSGPTS(sta.trimmed());
        modeLine(mode);
        refuse(status);
        return;
      }
      e.shpnam[kz] = envSpectrumName(d, k);
      if (writeSpectrum(env, e.shpnam[kz].view(), shape, e.pairTz[kz], grav) != 0) {
        modeLine(mode);
        refuse(status);
        return;
      }
    }
    e.u.assign(static_cast<std::size_t>(e.npair), 0.0f);
    e.p.assign(static_cast<std::size_t>(e.npair), 0.0f);
  }

  if (!cellsOnly(mode)) {
    env.alldir = 1;
    if (sum < 0.001f) {
      MSGPUT("Sum of wave direction probabilities is zero. Cannot");
      MSGPUT("calculate long term response for all directions included");
      MSGUSE(1);
      env.alldir = 0;
    } else if (std::fabs(sum - 1.0f) > 0.001f) {
      MSGPUT("Sum of wave direction probabilities is $$$$$F$$$$ Cannot");
      MSGPTR(sum);
      MSGPUT("calculate long term response for all directions included");
      MSGUSE(1);
      env.alldir = 0;
    }
  }
}

}  // namespace liskavor
