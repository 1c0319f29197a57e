/*
 * Fills the change dialog from a stored wave spectrum and, once the values are edited, evaluates
 * the spectrum again and writes it back. CHWSPC goes from store to dialog: it finds the control
 * data, switches the dialog to the matching type and puts the parameters in its fields. The
 * parametric changers go the opposite way through changeSpectrum and differ in the fields they
 * read into a WspInput. The ninth stored parameter, the JONSWAP form, steers both directions. The
 * common directory has to be entered before a spectrum is looked up by name.
 */
#include "app/statistics/chwspc.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "app/rsdirkeep.h"
#include "app/rsworkers.h"
#include "app/rswork.h"
#include "app/statistics/wspceval.h"
#include "environment/motab.h"
#include "foundation/messag.h"
#include "ui/zbvalue.h"

namespace liskavor {

namespace {

constexpr int kCommonDirectory = 1;
constexpr int kRefused = 1;

// A stored spectrum's control data.
struct Stored {
  FixedText<16> type;
  // Three text lines of 72 characters laid end to end; the first is the description.
  std::array<char, 216> lines{};
  std::array<int, 2> scl{};
  std::array<float, 9> par{};
  int npar = 0;
  bool directional = false;
};

// Reads the control data of NAME from DWC, else from FUN (whose own message
// reports a missing row). False when neither holds it.
bool readStored(std::string_view name, Stored& s) {
  s.lines.fill(' ');
  s.npar = static_cast<int>(s.par.size());
  int st = 0;
  MODWCG("GET", name, s.type.span(), RkTexts{FText(s.lines), 72}, s.scl, s.npar, s.par, st);
  if (st == 0) {
    s.directional = true;
    return true;
  }
  // The first lookup was handed npar and may have altered it, so the full capacity of nine is set
  // again before FUN is tried.
  s.npar = static_cast<int>(s.par.size());
  MOFNCD("GET", name, s.type.span(), RkTexts{FText(s.lines), 72}, s.scl, s.npar, s.par, st);
  return st == 0;
}

// Ties the type text of a stored row to the choice shown in the dialog and to the application
// state that belongs to it.
struct TypeEntry {
  std::string_view type;
  std::string_view alternative;
  std::string_view state;
};
// The type texts differ from each other, so at most one row matches a spectrum. CHWSPC refuses a
// stored type that is not listed here.
constexpr std::array<TypeEntry, 8> kTypes = {{
    {"WAV-SPC-GAMMA", "General Gamma", "SpcGamma"},
    {"WAV-SPC-JONSWAP", "JONSWAP", "SpcJonswap"},
    {"WAV-SPC-PM", "Pierson Moskowitz", "SpcPM"},
    {"WAV-SPC-USER", "User Specified", "SpcUser"},
    {"WAV-SPC-US2D", "2D User Specified", "SpcUS2D"},
    {"WAV-SPC-TH", "Torsethaugen", "SpcTh"},
    {"WAV-SPC-OCHIHUBB", "Ochi Hubble", "SpcOcciHubb"},
    {"WAV-SPC-ISSC", "ISSC", "SpcISSC"},
}};

// Remembers whether a put has failed: ok_ turns false at the first failure and stays so. Later
// puts are still carried out, so one bad field does not keep the rest of the dialog from being
// filled.
class Puts {
 public:
  void real(std::string_view ident, float v) {
    int xs = 0;
    XSPREA(ident, v, xs);
    ok_ = ok_ && xs == kXsOk;
  }
  void text(std::string_view ident, std::string_view v) {
    int xs = 0;
    XSPTXT(ident, v, xs);
    ok_ = ok_ && xs == kXsOk;
  }
  void reals(std::string_view ident, std::span<const float> v, int n) {
    int stored = 0, xs = 0;
    XSPRVC(ident, v, n, stored, xs);
    ok_ = ok_ && xs == kXsOk;
  }
  bool ok() const { return ok_; }

 private:
  bool ok_ = true;
};

// The common frame of the parametric changers: reads Name, the stored
// control data and Descr, evaluates what READ gives and rewrites the row
// under the stored type.
template <typename Read>
void changeSpectrum(WspKind kind, Read read, int& status) {
  status = 0;
  RsDirectoryKeeper keeper;
  // The caller's directory is noted before the switch, because the frequency grid below is taken
  // for that body while the spectrum itself is looked up in the common directory.
  const int body = keeper.saved();
  keeper.enter(kCommonDirectory);
  FixedText<8> name;
  int xs = 0;
  XSGTXT("Name", name.span(), xs);
  if (xs != kXsOk) {
    status = kRefused;
    return;
  }
  Stored s;
  s.lines.fill(' ');
  s.npar = static_cast<int>(s.par.size());
  int st = 0;
  // The lookup goes to FUN alone, unlike readStored, so a spectrum held just in DWC is refused
  // here as not existing.
  MOFNCD("GET", name.view(), s.type.span(), RkTexts{FText(s.lines), 72}, s.scl, s.npar, s.par, st);
  if (st != 0) {
    MSGPUT("Wave spectrum $$$$$$$$ does not exist");
    MSGPTS(name.view());
    MSGUSE(2);
    status = kRefused;
    return;
  }
  FixedText<72> description;
  XSGTXT("Descr", description.span(), xs);
  WspInput in{kind};
  // The reader also gets the stored data, because the JONSWAP changer takes its form from there. A
  // false result refuses the change before anything has been written.
  if (xs != kXsOk || !read(s, in)) {
    status = kRefused;
    return;
  }
  std::array<float, kRsMaxFrequencies> frq{};
  // The amplitudes are evaluated on this grid and stored together with the same array, so each
  // amplitude stays with its frequency.
  wspGrid(body, frq);
  const WspResult r = wspEvaluate(in, frq);
  ftAssign(FText(s.lines.data(), 72), description.view());
  int npar = r.npar;
  std::array<float, 9> par = r.par;
  // The type goes back exactly as read, so KIND has to be the one that belongs to the stored type.
  // The parameters are the newly evaluated ones, and the span ends after the r.npar values in use.
  MOFNCD("PUT", name.view(), s.type.span(), RkTexts{FText(s.lines), 72}, s.scl, npar,
         std::span<float>(par.data(), static_cast<std::size_t>(r.npar)), st);
  MOFUNP(name.view(), kRsMaxFrequencies, frq, r.amp, st);
}

}  // namespace

void CHWSPC(std::string_view action, int& status) {
  status = 0;
  RsDirectoryKeeper keeper;
  keeper.enter(kCommonDirectory);
  // When the action does not test as UPD, the call ends with status 0 and the dialog is left
  // alone.
  if (XSTEST("UPD", action) == 0) return;
  FixedText<8> name;
  int xs = 0;
  XSGTXT("Name", name.span(), xs);
  Stored s;
  if (xs != kXsOk || !readStored(name.view(), s)) {
    MSGPUT("Change wave spectrum: Wave spectrum");
    MSGAPT(1, name.trimmed());
    MSGAPT(1, "does not exists or is not supported by the");
    MSGAPT(1, "command.");
    MSGUSE(2);
    XSNTRY(1);
    status = kRefused;
    return;
  }
  const TypeEntry* entry = nullptr;
  // The loop runs to the end instead of stopping at the match, because it also clears the states
  // of the other types. The matching state is set afterwards, which leaves one type state on.
  for (const TypeEntry& t : kTypes) {
    if (s.type == t.type) {
      entry = &t;
      continue;
    }
    ZbAiRequestClrAppState(t.state);
  }
  if (entry == nullptr) {
    status = kRefused;
    return;
  }
  ZbAiRequestSetAppState(entry->state);
  // One-based access to the parameters: p(9) is par[8].
  const auto p = [&s](int i) { return s.par[static_cast<std::size_t>(i - 1)]; };
  // A ninth parameter of 1 marks a JONSWAP spectrum given by Hs and Tz; another value shows the
  // alpha and peak frequency fields. CHWJON makes the same choice when it reads them back.
  const bool hsTz = p(9) == 1.0f;
  if (entry->type == "WAV-SPC-JONSWAP") {
    ZbAiRequestSetAppState(hsTz ? "JonHsTz" : "JonOmega");
    ZbAiRequestClrAppState(hsTz ? "JonOmega" : "JonHsTz");
  }
  Puts put;
  put.text("Descr", ftTrimmed(std::string_view(s.lines.data(), 72)));
  put.text("SpcTyp", entry->alternative);
  const std::string_view type = entry->type;
  if (type == "WAV-SPC-GAMMA") {
    put.real("GHs", p(2));
    put.real("GTz", p(3));
    put.real("GSL", p(5));
    put.real("GSN", p(6));
  } else if (type == "WAV-SPC-JONSWAP" && hsTz) {
    put.text("SHsAl", "Hs Tz");
    put.real("JHs", p(2));
    put.real("JTz", p(3));
    put.real("JSHGam", p(6));
    put.real("JSHSiA", p(7));
    put.real("JSHSiB", p(8));
  } else if (type == "WAV-SPC-JONSWAP") {
    put.text("SHsAl", "Alpha OmegaP");
    // Here alpha is parameter 5 and the peak frequency parameter 4, while the shape values sit at
    // 6 to 8 in both forms.
    put.real("JAlp", p(5));
    put.real("JOmP", p(4));
    put.real("JSAGam", p(6));
    put.real("JSASiA", p(7));
    put.real("JSASiB", p(8));
  } else if (type == "WAV-SPC-PM") {
    put.real("PHs", p(2));
    put.real("PTz", p(3));
  } else if (type == "WAV-SPC-USER") {
    std::array<float, kRsMaxFrequencies> frq{}, amp{};
    int n = 0, st = 0;
    MOFUNG(name.view(), n, frq, amp, st);
    // The first parameter holds the number of points. It is kept within the n points actually
    // fetched: 50 with n = 40 gives 40, and a negative count gives 0, which leaves both vectors
    // unset.
    const int count = std::clamp(static_cast<int>(p(1)), 0, n);
    if (count >= 1) {
      put.reals("Freq", frq, count);
      put.reals("Dens", amp, count);
    }
  } else if (type == "WAV-SPC-US2D") {
    put.real("Rot", 0.0f);
  } else if (type == "WAV-SPC-TH") {
    put.real("THs", p(2));
    put.real("TTp", p(5));
  } else if (type == "WAV-SPC-OCHIHUBB") {
    put.real("OHHss", p(4));
    put.real("OHTps", p(5));
    put.real("OHShs", p(6));
    put.real("OHHsw", p(7));
    put.real("OHTpw", p(8));
    put.real("OHShw", p(9));
  } else if (type == "WAV-SPC-ISSC") {
    put.real("IHs", p(2));
    put.real("IT1", p(3));
  }
  if (!put.ok()) status = kRefused;
}

void CHWPMS(int& status) {
  changeSpectrum(WspKind::PiersonMoskowitz,
                 [](const Stored&, WspInput& in) { return wspReadReals({{"PHs", &in.hs}, {"PTz", &in.t}}); }, status);
}

void CHWISS(int& status) {
  changeSpectrum(WspKind::Issc, [](const Stored&, WspInput& in) { return wspReadReals({{"IHs", &in.hs}, {"IT1", &in.t}}); },
                 status);
}

void CHWTOR(int& status) {
  changeSpectrum(WspKind::Torsethaugen,
                 [](const Stored&, WspInput& in) { return wspReadReals({{"THs", &in.hs}, {"TTp", &in.t}}); }, status);
}

void CHWJON(int& status) {
  changeSpectrum(
      WspKind::Jonswap,
      [](const Stored& s, WspInput& in) {
        // The form is kept as stored; a spectrum made from a scatter
        // diagram (form 0) is changed through alpha and the peak frequency.
        in.form = static_cast<int>(std::lround(s.par[8]));
        if (in.form == 1)
          return wspReadReals({{"JHs", &in.hs}, {"JTz", &in.t}, {"JSHGam", &in.gamma}, {"JSHSiA", &in.sigmaA},
                            {"JSHSiB", &in.sigmaB}});
        // In this branch t carries the peak frequency, whereas the branch above puts Tz in the
        // same member.
        in.alphaGiven = true;
        const bool ok = wspReadReals({{"JAlp", &in.alpha}, {"JOmP", &in.t}, {"JSAGam", &in.gamma},
                                   {"JSASiA", &in.sigmaA}, {"JSASiB", &in.sigmaB}});
        return ok;
      },
      status);
}

void CHWGAM(int& status) {
  changeSpectrum(WspKind::Gamma,
                 [](const Stored&, WspInput& in) {
                   return wspReadReals({{"GHs", &in.hs}, {"GTz", &in.t}, {"GSL", &in.l}, {"GSN", &in.n}});
                 },
                 status);
}

// Reads back the six fields that CHWSPC fills from parameters 4 to 9, the swell part first and
// then the wind part.
void CHWOCH(int& status) {
  changeSpectrum(WspKind::OchiHubble,
                 [](const Stored&, WspInput& in) {
                   return wspReadReals({{"OHHss", &in.hsSwell},
                                     {"OHTps", &in.tpSwell},
                                     {"OHShs", &in.shapeSwell},
                                     {"OHHsw", &in.hsWind},
                                     {"OHTpw", &in.tpWind},
                                     {"OHShw", &in.shapeWind}});
                 },
                 status);
}

// The lambdas give the functions the common worker signature. CHWSPC is the one that uses an
// argument, the action.
void registerSpectrumChangeWorkers() {
  rsRegisterWorker("CHWSPC", [](const RsWorkerArgs& a, int& s) { CHWSPC(a.action, s); });
  rsRegisterWorker("CHWPMS", [](const RsWorkerArgs&, int& s) { CHWPMS(s); });
  rsRegisterWorker("CHWISS", [](const RsWorkerArgs&, int& s) { CHWISS(s); });
  rsRegisterWorker("CHWTOR", [](const RsWorkerArgs&, int& s) { CHWTOR(s); });
  rsRegisterWorker("CHWJON", [](const RsWorkerArgs&, int& s) { CHWJON(s); });
  rsRegisterWorker("CHWGAM", [](const RsWorkerArgs&, int& s) { CHWGAM(s); });
  rsRegisterWorker("CHWOCH", [](const RsWorkerArgs&, int& s) { CHWOCH(s); });
}

}  // namespace liskavor
