// The conversion of a WAMIT run's files: WAMCNV opens every file its option
// array asks for, runs the file's reader and keeps a summary of what became
// of each file.
#include <array>
#include <string>

#include "app/import/wamit.h"
#include "app/import/wamutil.h"
#include "foundation/messag.h"

namespace liskavor {

namespace {

void note(std::string quantity, std::string file, std::string outcome) {
  wamcom().summary.push_back({std::move(quantity), std::move(file), std::move(outcome)});
}

std::string joined(std::string_view prefix, std::string_view name, std::string_view ext) {
  return std::string(ftTrimmed(prefix)) + std::string(ftTrimmed(name)) + std::string(ext);
}

void announce(bool report, int unit, std::string_view heading = "Now reading results from WAMIT file:") {
  if (!report) return;
  if (!heading.empty()) MSGPUT(heading);
  MSGPUT(wamFileName(unit));
  MSGUSE(0);
}

// Opens one file of a quantity; a file that does not open is noted and
// passed over.
bool openFile(int unit, std::string_view prefix, std::string_view name, std::string_view ext,
              std::string_view quantity) {
  if (wamOpen(unit, prefix, name, ext)) return true;
  if (wamcom().refusedFile) return false;  // its own message said why
  note(std::string(quantity), joined(prefix, name, ext), "not found, not read");
  return false;
}

void outcome(std::string_view quantity, int unit, int status) {
  note(std::string(quantity), wamFileName(unit), status == kWamOk ? "read" : "failed, not converted");
}

}  // namespace

void WAMCNV(std::string_view REPORT, std::string_view PREFIX, std::string_view NAME, int NOPT,
            std::span<const int> IOP, int NPAIR, std::span<const WamPair> PAIRS, float DIRTOL, float FRQTOL,
            float RHO, float GRAV, float CLEN, float VOLUME, int& NSYM, int NFSP, int ISUM, int IDIF, int ICUR,
            float UCUR, int& status) {
  status = kWamOk;
  if (NOPT < kWamOptionCount || static_cast<int>(IOP.size()) < kWamOptionCount) {
    MSGPUT("Array IOP does not have the required length");
    MSGUSE(2);
    status = kWamFailed;
    return;
  }
  auto iop = [&](int k) { return IOP[static_cast<std::size_t>(k - 1)]; };
  const bool report = ftEqual(ftTrimmed(REPORT), "R");
  const bool current = ICUR == 1 && UCUR > 1.0e-5f;
  constexpr int M = kWamUnitMain, C = kWamUnitCompanion, T = kWamUnitThird;
  RWDIMI(RHO, CLEN, 1.0f, GRAV, VOLUME);
  int st = 0;

  // A file of the run that is there but fails its reader (a line that
  // cannot be read, a pair it does not match, more values than the body's
  // directory can hold) ends the conversion, whatever its quantity: the
  // read is refused as a whole, rather than giving a model that lacks what
  // the run holds and saying the transfer was completed. A file that is
  // not there is passed over.
  auto failed = [&]() {
    if (st == kWamOk) return false;
    status = kWamConversionFailed;
    return true;
  };
  if (iop(3) == 1 || iop(2) == 1) {
    const char* ext = iop(3) == 1 ? ".3" : ".2";
    if (openFile(M, PREFIX, NAME, ext, "Excitation forces")) {
      announce(report, M);
      WAMEXF(M, "W1EXFORC", NPAIR, PAIRS, DIRTOL, FRQTOL, st);
      outcome("Excitation forces", M, st);
      wamClose(M);
      if (failed()) return;
    }
  }
  if (iop(1) == 1 && openFile(M, PREFIX, NAME, ".1", "Added mass and damping")) {
    announce(report, M);
    WAMMTX(M, "W1MATRIX", NPAIR, PAIRS, DIRTOL, FRQTOL, st);
    outcome("Added mass and damping", M, st);
    wamClose(M);
    if (failed()) return;
  }
  if (iop(4) > 0 && openFile(M, PREFIX, NAME, ".4", "Motions")) {
    announce(report, M);
    if (current && openFile(C, PREFIX, NAME, ".4U", "Motions under current")) {
      announce(report, C);
      WAMMOC(M, C, "W1MOTION", NPAIR, PAIRS, DIRTOL, FRQTOL, UCUR, GRAV, st);
      wamClose(C);
    } else {
      WAMMOT(M, "W1MOTION", NPAIR, PAIRS, DIRTOL, FRQTOL, st);
    }
    outcome("Motions", M, st);
    wamClose(M);
    if (failed()) return;
  }
  if (iop(5) == 1 || iop(5) == 3 || iop(5) == 11 || iop(5) == 13) {
    if (openFile(M, PREFIX, NAME, ".5p", "Panel pressures")) {
      announce(report, M);
      WAMPNP(M, "W1PANPRE", NPAIR, PAIRS, DIRTOL, FRQTOL, NSYM, st);
      outcome("Panel pressures", M, st);
      wamClose(M);
      if (failed()) return;
    }
    if (iop(5) >= 11) {
      int nsym = 0;
      if (openFile(M, PREFIX, NAME, ".5pd", "Diffraction panel pressures")) {
        announce(report, M);
        WAMPNP(M, "W1DPANPR", NPAIR, PAIRS, DIRTOL, FRQTOL, nsym, st);
        outcome("Diffraction panel pressures", M, st);
        wamClose(M);
        if (failed()) return;
      }
      if (openFile(M, PREFIX, NAME, ".5pr", "Radiation panel pressures")) {
        announce(report, M);
        WAMRPP(M, "W1RPANPR", NPAIR, PAIRS, DIRTOL, FRQTOL, st);
        outcome("Radiation panel pressures", M, st);
        wamClose(M);
        if (failed()) return;
      }
    }
  }
  if (iop(6) > 0 && openFile(M, PREFIX, NAME, ".6", "Fluid pressures")) {
    st = kWamOk;
    // Without the coordinates the points would all be point 0 at the
    // origin: the pressures are not converted.
    if (!wamOpen(C, PREFIX, NAME, ".fpt")) {
      MSGPUT("No WAMIT file of field-point coordinates found:");
      MSGPUT(joined(PREFIX, NAME, ".fpt"));
      MSGPUT("The fluid pressures are not converted.");
      MSGUSE(1);
      note("Fluid pressures", wamFileName(M), "not read, no .fpt file of point coordinates");
    } else {
      announce(report, M);
      announce(report, C, "and WAMIT file containing coordinates:");
      if (current && openFile(T, PREFIX, NAME, ".6U", "Fluid pressures under current")) {
        announce(report, T);
        WAMFPC(M, T, C, "WFLUIDKN", NPAIR, PAIRS, DIRTOL, FRQTOL, NFSP, UCUR, GRAV, st);
        wamClose(T);
      } else {
        WAMFPR(M, C, "WFLUIDKN", NPAIR, PAIRS, DIRTOL, FRQTOL, NFSP, st);
      }
      outcome("Fluid pressures", M, st);
      wamClose(C);
    }
    wamClose(M);
    if (failed()) return;
  }
  if (iop(7) > 0) {
    const std::array<int, 3> units{M, C, T};
    const std::array<const char*, 3> exts{".7x", ".7y", ".7z"};
    int opened = 0;
    for (int k = 0; k < 3 && opened == k; ++k)
      if (openFile(units[static_cast<std::size_t>(k)], PREFIX, NAME, exts[static_cast<std::size_t>(k)],
                   "Fluid velocities"))
        ++opened;
    if (opened == 3) {
      if (report) {
        MSGPUT("Now reading results from WAMIT files:");
        for (const int u : units) MSGPUT(wamFileName(u));
        MSGUSE(0);
      }
      WAMFVL(units, "WFLUIDKN", NPAIR, PAIRS, DIRTOL, FRQTOL, st);
      outcome("Fluid velocities", M, st);
    }
    for (int k = 0; k < opened; ++k) wamClose(units[static_cast<std::size_t>(k)]);
    if (opened == 3 && failed()) return;
  }
  if (iop(8) > 0) {
    if (openFile(M, PREFIX, NAME, ".8", "Horizontal drift")) {
      announce(report, M);
      WAMHDR(M, "W2HDRIFT", NPAIR, PAIRS, DIRTOL, FRQTOL, st);
      outcome("Horizontal drift", M, st);
      wamClose(M);
      if (failed()) return;
    }
    if (ICUR == 1 && openFile(M, PREFIX, NAME, ".8BD", "Wave drift damping")) {
      announce(report, M);
      WAMWDD(M, "W2WDDMAT", NPAIR, PAIRS, DIRTOL, FRQTOL, st);
      outcome("Wave drift damping", M, st);
      wamClose(M);
      if (failed()) return;
    }
  }
  if (iop(9) > 0 && openFile(M, PREFIX, NAME, ".9", "Mean drift")) {
    announce(report, M);
    WAMMDR(M, "W2MDRIFT", NPAIR, PAIRS, DIRTOL, FRQTOL, st);
    outcome("Mean drift", M, st);
    wamClose(M);
    if (failed()) return;
  }
  // Second-order results: sum files with the sum flag, difference files
  // with the difference flag; a file whose reader failed ends the
  // conversion as well, and the files after it are not read.
  auto secondOrder = [&](const char* ext, const char* quantity, auto reader) {
    if (status != kWamOk || !openFile(M, PREFIX, NAME, ext, quantity)) return;
    announce(report, M);
    reader(M, st);
    outcome(quantity, M, st);
    wamClose(M);
    failed();
  };
  auto recordOf = [](auto reader, const char* record) {
    return [reader, record](int unit, int& status) { reader(unit, record, status); };
  };
  const bool forces12 = iop(12) > 0 && (iop(11) == 0 || iop(16) == 2);
  if (forces12 || iop(11) > 0) {
    if (ISUM != 0)
      secondOrder(forces12 ? ".12s" : ".11s", "Second-order sum-frequency forces", recordOf(WAM2ND, "W2EXFSUM"));
    if (IDIF != 0)
      secondOrder(forces12 ? ".12d" : ".11d", "Second-order difference-frequency forces",
                  recordOf(WAM2ND, "W2EXFDIF"));
  }
  if (iop(9) > 0 && IDIF != 0) secondOrder(".9", "Diagonal difference-frequency forces", recordOf(WAMDFF, "W2EXFDIF"));
  if (iop(13) == 1) {
    if (ISUM != 0) secondOrder(".13s", "Second-order sum-frequency panel pressures", recordOf(WAMP2P, "W2PANSUM"));
    if (IDIF != 0)
      secondOrder(".13d", "Second-order difference-frequency panel pressures", recordOf(WAMP2P, "W2PANDIF"));
  }
  if (iop(16) > 0) {
    if (ISUM != 0) secondOrder(".16s", "Second-order sum-frequency motions", recordOf(WAM2ND, "W2MOTSUM"));
    if (IDIF != 0) secondOrder(".16d", "Second-order difference-frequency motions", recordOf(WAM2ND, "W2MOTDIF"));
    if (iop(9) > 0 && IDIF != 0)
      secondOrder(".9", "Diagonal difference-frequency motions", recordOf(WAMDFM, "W2MOTDIF"));
  }
}

}  // namespace liskavor
