// FILE READ of a WAMIT run: the run's files become the hydrodynamic records
// of a scratch interface file, left open as the current input and output
// file for the transfer of bodies and matrices that follows.
#include <array>
#include <limits>
#include <string>

#include "app/import/hdrecords.h"
#include "app/import/wamit.h"
#include "app/import/wamutil.h"
#include "database/rasett.h"
#include "foundation/messag.h"
#include "interface_file/rif.h"
#include "interface_file/rifcom.h"
#include "platform/ftext.h"

namespace liskavor {

namespace {

constexpr double kSmallestNormal = static_cast<double>(std::numeric_limits<float>::min());

// What became of the geometry file: not there, read, or refused after its
// message.
enum class Geometry { kAbsent, kRead, kRefused };

// Gravity and characteristic length from line 2 of the geometry file (ULEN
// GRAV, perhaps followed by a comment). A file that is there must hold
// them: without them the run would be scaled with a length it does not
// have.
Geometry readGeometry(std::string_view prefix, std::string_view name, float& length, float& gravity) {
  if (!wamOpen(kWamUnitMain, prefix, name, ".GDF"))
    return wamcom().refusedFile ? Geometry::kRefused : Geometry::kAbsent;
  double v[2];
  int count = 0;
  // The first line is a title, whatever it holds.
  int read = wamSkipLine(kWamUnitMain);
  if (read == kWamLineOk) read = wamReadLine(kWamUnitMain, v, count);
  // Both are stored in single precision, where they must stay above 0
  // (1e-300 would become 0) and normal.
  const bool ok = read == kWamLineOk && count == 2 && v[0] >= kSmallestNormal && v[1] >= kSmallestNormal;
  if (read == kWamLineBad) {
    wamBadLine(kWamUnitMain);
  } else if (!ok) {
    MSGPUT("Line 2 of the WAMIT geometry file holds no characteristic");
    MSGPUT("length and gravity above 0:");
    MSGPUT(wamFileName(kWamUnitMain));
    MSGUSE(2);
  }
  if (ok) {
    length = static_cast<float>(v[0]);
    gravity = static_cast<float>(v[1]);
    wamcom().summary.push_back({"Geometry (length, gravity)", wamFileName(kWamUnitMain), "read"});
  }
  wamClose(kWamUnitMain);
  return ok ? Geometry::kRead : Geometry::kRefused;
}

void scaling(bool fromFiles, float gravity, float length, float density) {
  MSGPUT(" ");
  MSGPUT(fromFiles ? "Gravity and characteristic length read from WAMIT files."
                   : "Default values for gravity and characteristic length used.");
  MSGPUT("Gravity:               $$$$$$$$G$$$");
  MSGPTR(gravity);
  MSGPUT("Characteristic length: $$$$$$$$G$$$");
  MSGPTR(length);
  MSGPUT("Water density:         $$$$$$$$G$$$");
  MSGPTR(density);
  MSGUSE(0);
}

void summary() {
  const std::vector<WamSummaryLine>& lines = wamcom().summary;
  if (lines.empty()) return;
  MSGPUT("WAMIT files of the conversion:");
  for (const WamSummaryLine& s : lines) {
    MSGPUT("  " + s.quantity + ": " + s.outcome);
    MSGPUT("    " + s.file);
  }
  MSGUSE(0);
}

void aborted() {
  MSGPUT("Error detected when transferring");
  MSGPUT("data from WAMIT files.");
  MSGPUT("The operation has been aborted.");
  MSGUSE(2);
}

// Writes a record the conversion cannot do without; false (after the
// toolkit's report) when it was not written whole.
bool put(std::string_view name, std::span<const float> words) {
  const int ierr = wamPut(name, words);
  return ierr >= 0 && ierr != kRifRecordExists;
}

}  // namespace

void RSWAMI(std::string_view PREFIX, std::string_view NAME, int& IFILE, int& status) {
  status = kWamOk;
  IFILE = 1;
  wamcom().summary.clear();
  wamcom().refusedFile = false;
  wamcom().directoryWords = 0;
  float dirTol = 0.0f, frqTol = 0.0f, density = 0.0f;
  RAGERC("TOLER DIR DEG", dirTol);
  RAGERC("TOLERANCE FR", frqTol);
  RAGERC("WATER DENSITY", density);

  float gravity = 0.0f, length = 0.0f;
  const Geometry geometry = readGeometry(PREFIX, NAME, length, gravity);
  if (geometry == Geometry::kRefused || wamcom().refusedFile) {
    aborted();
    status = kWamFailed;
    return;
  }
  const bool fromFiles = geometry == Geometry::kRead;
  if (fromFiles) {
    RACHRC("GRAVITY", gravity);
    const std::array<float, 1> first{length};
    int st = 0;
    RACHRA("CHAR LENGTH", 1, first, 1, st);
  } else {
    RAGERC("GRAVITY", gravity);
    std::array<float, 1> first{1.0f};
    int count = 0, st = 0;
    RAGERA("CHAR LENGTH", 1, 1, count, first, st);
    length = first[0];
  }
  scaling(fromFiles, gravity, length, density);

  // The force or motion file gives the pairs: .3 is preferred to .2, and a
  // run with neither still has its motions.
  std::array<int, kWamOptionCount> iop{1, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
  // A name of the run that is no regular file refuses the whole read.
  auto open = [&](std::string_view ext) { return !wamcom().refusedFile && wamOpen(kWamUnitMain, PREFIX, NAME, ext); };
  if (open(".3")) {
    iop[2] = 1;
  } else if (open(".2")) {
    iop[1] = 1;
  } else if (!open(".4")) {
    if (wamcom().refusedFile) {
      aborted();
      status = kWamFailed;
      return;
    }
    MSGPUT("Error locating WAMIT results file:");
    MSGPUT(std::string(ftTrimmed(PREFIX)) + std::string(ftTrimmed(NAME)) + ".4");
    MSGPUT("Transfer of data requires that FORCES or MOTIONS exist");
    MSGUSE(2);
    status = kWamFailed;
    return;
  }

  FixedText<16> opened("SCRATCH");
  OPEN73(1, "", "", "UIN", opened.span());
  if (ftEqual(opened.view(), "ERROR")) {
    wamClose(kWamUnitMain);
    MSGPUT("Cannot open scratch UIN file");
    MSGUSE(2);
    status = kWamFailed;
    return;
  }
  int in = 1, out = 1, ierr = 0;
  SFIL73(in, "KAPLIN", out, "KAPLIN", -1, ierr);
  if (ierr >= 0) RSRIFD(ierr);
  bool ok = ierr >= 0;
  const std::array<float, 5> global{5.0f, gravity, density, 0.0f, 0.0f};
  const std::array<float, 7> condition{7.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f};
  std::array<float, HdBody::kWords> body{};
  body[0] = HdBody::kWords;
  body[1] = 1.0f;
  body[2] = length;
  // The reference volume is not known from WAMIT's files: VOL stays 0.
  ok = ok && put(kHdIdent, kHdIdentWords) && put(kHdGlobalDefinitions, global) &&
       put(kHdBodyCondition, condition) && put(kHdBody, body);

  std::vector<WamPair> pairs(ok ? kWamMaxPairs : 0);
  int npair = 0;
  if (ok) {
    int st = 0;
    WAMWDR(kWamUnitMain, dirTol, frqTol, npair, pairs, st);
    ok = st == kWamOk;
  }
  wamClose(kWamUnitMain);
  if (ok) {
    int nsym = 0, st = 0;
    WAMCNV(" ", PREFIX, NAME, kWamOptionCount, iop, npair, pairs, dirTol, frqTol, density, gravity, length, 0.0f,
           nsym, 0, 0, 0, 0, 0.0f, st);
    ok = st == kWamOk;
  }
  ok = ok && !wamcom().refusedFile && put(kHdIend, kHdIendWords);
  summary();
  if (!ok) {
    aborted();
    status = kWamFailed;
  }
}

}  // namespace liskavor
