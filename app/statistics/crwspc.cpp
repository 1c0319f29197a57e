#include "app/statistics/crwspc.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "app/rsdirkeep.h"
#include "app/rswork.h"
#include "app/statistics/wspceval.h"
#include "database/rasett.h"
#include "database/rkdir.h"
#include "environment/motab.h"
#include "foundation/lexlib.h"
#include "foundation/messag.h"
#include "ui/zbvalue.h"

namespace liskavor {

namespace {

constexpr int kCommonDirectory = 1;
constexpr int kRefused = 1;
constexpr int kNameLength = 8;
constexpr int kPrefixLength = 4;
constexpr int kDescriptionCut = 25;
constexpr int kMaxClasses = 25;

// What differs between the types: the texts of the swept quantity and the
// Idents of each mode.
struct TypeTexts {
  WspKind kind;
  std::string_view descLabel;    // with a description, ": Tz = "
  std::string_view aloneLabel;   // without one, "Tz ="
  std::string_view reportLabel;  // "(Tz ="
  std::string_view range1, range2;
  std::string_view title;    // full-range and scatter reports
  std::string_view created;  // single report
  // Idents: full range min, max, increment; scatter name; single Hs, T.
  std::string_view fMin, fMax, fInc, sdName, sHs, sT;
};

const TypeTexts kPm{WspKind::PiersonMoskowitz,
                    ": Tz = ",
                    "Tz =",
                    "(Tz =",
                    "Maximum Tz value must be greater or",
                    "equal to minimum Tz value specified",
                    "Creating full range of Pierson Moskowitz spectra",
                    "Created Pierson Moskowitz spectrum",
                    "PTzMin",
                    "PTzMax",
                    "PInc",
                    "PSDNam",
                    "PHs",
                    "PTz"};
const TypeTexts kIssc{WspKind::Issc,
                      ": T1 = ",
                      "T1 =",
                      "(T1 =",
                      "Maximum T1 value must be greater or",
                      "equal to minimum T1 value specified",
                      "Creating full range of ISSC spectra",
                      "Created ISSC spectrum",
                      "IT1Min",
                      "IT1Max",
                      "IInc",
                      "ISDNam",
                      "IHs",
                      "IT1"};
const TypeTexts kTors{WspKind::Torsethaugen,
                      ": Tp = ",
                      "Tp =",
                      "(Tp =",
                      "Maximum Tp value must be greater or",
                      "equal to minimum Tp value specified",
                      "Creating full range of Torsethaugen spectra",
                      "Created Torsethaugen spectrum",
                      "TTpMin",
                      "TTpMax",
                      "TInc",
                      "",
                      "THs",
                      "TTp"};
const TypeTexts kJonHsTz{WspKind::Jonswap,
                         ": Tz = ",
                         "Tz =",
                         "(Tz =",
                         "Maximum Tz value must be greater or",
                         "equal to minimum Tz value specified",
                         "Creating full range of Jonswap spectra",
                         "Created Jonswap spectrum",
                         "JTzMin",
                         "JTzMax",
                         "JTInc",
                         "JSDNam",
                         "JHs",
                         "JTz"};
const TypeTexts kJonAlpha{WspKind::Jonswap,
                          ": Omega P = ",
                          "Omega P = ",
                          "(OmegaP =",
                          "Maximum peak frequency must be greater or",
                          "equal to minimum peak frequency specified",
                          "Creating full range of Jonswap spectra",
                          "Created Jonswap spectrum",
                          "JOmPMin",
                          "JOmPMax",
                          "JAInc",
                          "JSDNam",
                          "JAlp",
                          "JOmP"};
const TypeTexts kGamma{WspKind::Gamma,
                       ": Tz = ",
                       "Tz =",
                       "(Tz =",
                       "Maximum Tz value must be greater or",
                       "equal to minimum Tz value specified",
                       "Creating full range of General Gamma spectra",
                       "Created General Gamma spectrum",
                       "GTzMin",
                       "GTzMax",
                       "GInc",
                       "GSDNam",
                       "GHs",
                       "GTz"};

std::string pretty(float value) {
  FixedText<24> text;
  int length = 0;
  LXRTXT(value, "Left", "Pretty", 0, text.span(), static_cast<int>(text.size()), length);
  return std::string(text.view().substr(0, static_cast<std::size_t>(std::clamp(length, 0, 24))));
}

// The name of member J of a series: the prefix and J left-justified in the
// remaining characters, cut to its leading digits.
std::string memberName(std::string_view prefix, int j) {
  const std::string digits = std::to_string(j);
  const std::size_t room = kNameLength - prefix.size();
  return std::string(prefix) + digits.substr(0, room);
}

std::string memberDescription(std::string_view description, const TypeTexts& t, float value) {
  const std::string_view d = ftTrimmed(description);
  std::string text;
  if (d.empty()) {
    text = std::string(ftTrimmed(t.aloneLabel));
  } else {
    text = std::string(d.substr(0, std::min<std::size_t>(kDescriptionCut, d.size()))) +
           std::string(ftTrimmed(t.descLabel));
  }
  return text + " " + pretty(value);
}

// The swept values of a range: min, min + inc, ... and max itself last.
std::vector<float> sweep(float lo, float hi, float inc) {
  std::vector<float> values;
  // A non-positive increment would never reach the maximum: the range is
  // then its two ends.
  if (!(inc > 0.0f)) {
    values.push_back(lo);
    if (hi > lo) values.push_back(hi);
    return values;
  }
  for (int k = 0;; ++k) {
    const float t = std::min(hi, lo + static_cast<float>(k) * inc);
    values.push_back(t);
    if (!(t < hi)) break;
  }
  return values;
}

void appendReport(std::string_view prefix, int number, std::string_view label, float value) {
  MSGAPT(1, prefix);
  MSGAPI(0, number);
  MSGAPT(1, label);
  MSGAPR(1, value, "Pretty", 0);
}

// The procedure every parametric worker follows. IN carries the shape
// parameters already read; SHAPE reads them for the mode (false: a failed
// read).
template <typename Shape>
void createSpectra(const TypeTexts& t, int mode, WspInput in, Shape readShape, int& status) {
  status = 0;
  RsDirectoryKeeper keeper;
  const int body = keeper.saved();
  keeper.enter(kCommonDirectory);
  float tolHs = 0.0f;
  float tolTz = 0.0f;
  RAGERC("TOLERANCE HS", tolHs);
  RAGERC("TOLERANCE TZ", tolTz);

  FixedText<kNameLength> name;
  FixedText<72> description;
  FixedText<kNameLength> diagram;
  int xs = 0;
  XSGTXT("Name", name.span(), xs);
  if (xs == kXsOk && mode == kWspScatter) XSGTXT(t.sdName, diagram.span(), xs);
  if (xs == kXsOk) XSGTXT("Descr", description.span(), xs);
  if (xs != kXsOk) {
    status = kRefused;
    return;
  }
  const std::string_view full = name.trimmed();
  const std::string prefix(full.substr(0, std::min<std::size_t>(kPrefixLength, full.size())));

  std::array<float, kRsMaxFrequencies> frq{};
  wspGrid(body, frq);

  std::vector<float> values;
  if (mode == kWspFullRange) {
    float lo = 0.0f, hi = 0.0f, inc = 0.0f;
    if (!wspReadReals({{t.fMin, &lo}, {t.fMax, &hi}, {t.fInc, &inc}}) || !readShape(mode, in)) {
      status = kRefused;
      return;
    }
    if (hi < lo) {
      MSGPUT(t.range1);
      MSGPUT(t.range2);
      MSGUSE(2);
      status = kRefused;
      return;
    }
    in.hs = 1.0f;
    in.alpha = 1.0f;
    values = sweep(lo, hi, inc);
    MSGPUT(t.title);
    if (in.kind == WspKind::Jonswap) {
      MSGAPT(1, "named from");
      MSGPUT(prefix);
      MSGAPI(0, 1);
    } else {
      MSGAPT(1, "named");
      MSGPUT("from");
      MSGAPT(1, prefix);
      MSGAPI(0, 1);
    }
    MSGAPT(1, t.reportLabel);
    MSGAPR(1, lo, "Pretty", 0);
    MSGAPT(0, ") to");
    appendReport(prefix, static_cast<int>(values.size()), t.reportLabel, hi);
    MSGAPT(0, ")");
    MSGUSE(0);
  } else if (mode == kWspScatter) {
    std::array<float, kMoScatterCells> hs{};
    std::array<float, kMoScatterCells> tz{};
    int nHs = 0, nTz = 0, st = 0;
    MOWSTG(diagram.view(), tolHs, tolTz, nHs, hs, nTz, tz, st);
    if (st != 0 || nTz < 1) {
      MSGPUT("Cannot read the scatter diagram $$$$$$$$. No wave spectra created");
      MSGPTS(diagram.view());
      MSGUSE(2);
      status = kRefused;
      return;
    }
    if (!readShape(mode, in)) {
      status = kRefused;
      return;
    }
    in.hs = 1.0f;
    values.assign(tz.begin(), tz.begin() + std::min(nTz, kMaxClasses));
    MSGPUT(t.title);
    MSGAPT(1, "using the scatter diagram");
    MSGAPT(1, diagram.trimmed());
    MSGAPT(0, ". The spectra are named from");
    appendReport(prefix, 1, t.reportLabel, values.front());
    MSGAPT(0, ") to");
    appendReport(prefix, static_cast<int>(values.size()), t.reportLabel, values.back());
    MSGAPT(0, ")");
    MSGUSE(0);
  } else {
    float value = 0.0f;
    float level = 0.0f;
    if (!wspReadReals({{t.sHs, &level}, {t.sT, &value}}) || !readShape(mode, in)) {
      status = kRefused;
      return;
    }
    if (in.kind == WspKind::Jonswap && in.form == kWspFormAlpha)
      in.alpha = level;
    else
      in.hs = level;
    values.push_back(value);
  }

  int j = 0;
  bool stored = false;
  WspResult last;
  for (float value : values) {
    ++j;
    const bool series = mode != kWspSingle;
    const std::string member = series ? memberName(prefix, j) : std::string(full);
    const std::string text = series ? memberDescription(description.view(), t, value)
                                    : std::string(description.trimmed());
    if (MOKEYX("FUN.NAM", " ", member)) {
      MSGPUT("Cannot create wave spectrum $$$$$$$$");
      MSGPTS(member);
      MSGAPT(2, "The name has already been used.");
      MSGUSE(2);
      continue;
    }
    in.t = value;
    last = wspEvaluate(in, frq);
    wspStore(member, in.kind, text, last, frq);
    stored = true;
  }
  if (mode != kWspSingle || !stored) return;
  MSGPUT(t.created);
  MSGAPT(1, full);
  if (in.kind == WspKind::Jonswap && in.form == kWspFormAlpha) {
    MSGAPT(1, "with Alpha =");
    MSGAPR(1, last.alpha, "Pretty", 0);
    MSGAPT(1, "and OmegaP =");
    MSGAPR(1, last.wp, "Pretty", 0);
  } else {
    MSGAPT(1, "with Hs =");
    MSGAPR(1, last.hs, "Pretty", 0);
    MSGAPT(1, in.kind == WspKind::Issc ? "and T1 =" : "and Tz =");
    MSGAPR(1, last.tz, "Pretty", 0);
  }
  MSGUSE(0);
}

bool noShape(int /*mode*/, WspInput& /*in*/) { return true; }

}  // namespace

void CRWPMS(int mode, int& status) {
  createSpectra(kPm, mode, WspInput{WspKind::PiersonMoskowitz}, noShape, status);
}

void CRWISS(int mode, int& status) { createSpectra(kIssc, mode, WspInput{WspKind::Issc}, noShape, status); }

void CRWTOR(int mode, int& status) {
  // The scatter-diagram mode is not offered for this type.
  if (mode == kWspScatter) {
    status = kRefused;
    return;
  }
  createSpectra(kTors, mode, WspInput{WspKind::Torsethaugen}, noShape, status);
}

void CRWJON(int mode, int form, int& status) {
  WspInput in{WspKind::Jonswap};
  in.form = mode == kWspScatter ? kWspFormScatter : form;
  const bool alpha = in.form == kWspFormAlpha;
  auto shape = [alpha](int m, WspInput& v) {
    if (m == kWspScatter) return wspReadReals({{"JSDGam", &v.gamma}, {"JSDSiA", &v.sigmaA}, {"JSDSiB", &v.sigmaB}});
    if (m == kWspFullRange && !alpha)
      return wspReadReals({{"JFHGam", &v.gamma}, {"JFHSiA", &v.sigmaA}, {"JFHSiB", &v.sigmaB}});
    if (m == kWspFullRange) return wspReadReals({{"JFAGam", &v.gamma}, {"JFASiA", &v.sigmaA}, {"JFASiB", &v.sigmaB}});
    if (!alpha) return wspReadReals({{"JSHGam", &v.gamma}, {"JSHSiA", &v.sigmaA}, {"JSHSiB", &v.sigmaB}});
    return wspReadReals({{"JSAGam", &v.gamma}, {"JSASiA", &v.sigmaA}, {"JSASiB", &v.sigmaB}});
  };
  createSpectra(alpha ? kJonAlpha : kJonHsTz, mode, in, shape, status);
}

void CRWGAM(int mode, int& status) {
  auto shape = [](int m, WspInput& v) {
    if (m == kWspFullRange) return wspReadReals({{"GFL", &v.l}, {"GFN", &v.n}});
    if (m == kWspScatter) return wspReadReals({{"GSDL", &v.l}, {"GSDN", &v.n}});
    return wspReadReals({{"GSL", &v.l}, {"GSN", &v.n}});
  };
  createSpectra(kGamma, mode, WspInput{WspKind::Gamma}, shape, status);
}

void CRWOCH(int /*mode*/, int& status) {
  status = 0;
  RsDirectoryKeeper keeper;
  const int body = keeper.saved();
  keeper.enter(kCommonDirectory);
  FixedText<kNameLength> name;
  FixedText<72> description;
  WspInput in{WspKind::OchiHubble};
  int xs = 0;
  XSGTXT("Name", name.span(), xs);
  if (xs == kXsOk) XSGTXT("Descr", description.span(), xs);
  if (xs != kXsOk || !wspReadReals({{"OHHss", &in.hsSwell},
                                 {"OHTps", &in.tpSwell},
                                 {"OHShs", &in.shapeSwell},
                                 {"OHHsw", &in.hsWind},
                                 {"OHTpw", &in.tpWind},
                                 {"OHShw", &in.shapeWind}})) {
    status = kRefused;
    return;
  }
  if (MOKEYX("FUN.NAM", " ", name.view())) {
    MSGPUT("Cannot create wave spectrum $$$$$$$$");
    MSGPTS(name.view());
    MSGAPT(2, "The name has already been used.");
    MSGUSE(2);
    return;
  }
  std::array<float, kRsMaxFrequencies> frq{};
  wspGrid(body, frq);
  const WspResult r = wspEvaluate(in, frq);
  wspStore(name.view(), in.kind, description.trimmed(), r, frq);
  MSGPUT("Created Ochi-Hubble spectrum");
  MSGAPT(1, name.trimmed());
  MSGAPT(1, "with Hs swell =");
  MSGAPR(1, in.hsSwell, "Pretty", 0);
  MSGAPT(1, ", Tp swell =");
  MSGAPR(1, in.tpSwell, "Pretty", 0);
  MSGAPT(1, ", Hs wind =");
  MSGAPR(1, in.hsWind, "Pretty", 0);
  MSGAPT(1, "and Tp wind =");
  MSGAPR(1, in.tpWind, "Pretty", 0);
  MSGUSE(0);
}

void registerParametricSpectrumWorkers() {
  rsRegisterWorker("CRWPMS", [](const RsWorkerArgs& a, int& s) { CRWPMS(a.mode, s); });
  rsRegisterWorker("CRWISS", [](const RsWorkerArgs& a, int& s) { CRWISS(a.mode, s); });
  rsRegisterWorker("CRWTOR", [](const RsWorkerArgs& a, int& s) { CRWTOR(a.mode, s); });
  rsRegisterWorker("CRWJON", [](const RsWorkerArgs& a, int& s) { CRWJON(a.mode, a.form, s); });
  rsRegisterWorker("CRWGAM", [](const RsWorkerArgs& a, int& s) { CRWGAM(a.mode, s); });
  rsRegisterWorker("CRWOCH", [](const RsWorkerArgs& a, int& s) { CRWOCH(a.mode, s); });
}

}  // namespace liskavor
