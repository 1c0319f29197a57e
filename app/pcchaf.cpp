/*
 * Serves the Change dialogs by moving values between the value buffer (XSG calls read it, XSP
 * calls write it) and the stored objects. PCCHAF tries an action as a list fill first, then as an
 * update that shows stored values, then as an accept that stores them or runs a worker. The state
 * in gChaf links the calls: the direction list, the Froude and direction updates and the spectrum
 * parameter list work on what an earlier call left there. Response variables are looked up in the
 * current directory, points and spectra in the common one, so directory keepers surround the
 * switches.
 */
#include "app/pcchaf.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "app/rsaccess.h"
#include "app/rsbody.h"
#include "app/pccommon.h"
#include "app/rsdirkeep.h"
#include "app/rslstk.h"
#include "app/rsmac.h"
#include "app/rstrc.h"
#include "app/rsworkers.h"
#include "app/rswork.h"
#include "database/rasett.h"
#include "environment/motab.h"
#include "foundation/messag.h"
#include "ui/zbcbk.h"
#include "ui/zbvalue.h"

namespace liskavor {

namespace {

// Lives across calls, since an update for a single field carries only that field. Names start
// blank and the Froude number at 0 until a dialog update or accept sets them.
PcChafCom gChaf;

constexpr int kCommonDirectory = 1;
constexpr int kCurrent = kPcCurrentDirectory;
constexpr int kRefused = 1;
// Rows and columns run from 1 to 6, so each fits one decimal digit of the element codes the dialog
// uses.
constexpr int kMatrixSize = 6;

// Turns the value-buffer status into a bool, so that reads can be chained with || and stop at the
// first one that fails, as pointAccept does.
bool readText(std::string_view ident, FText text) {
  int xs = 0;
  XSGTXT(ident, text, xs);
  return xs == kXsOk;
}
bool readReal(std::string_view ident, float& value) {
  int xs = 0;
  XSGREA(ident, value, xs);
  return xs == kXsOk;
}

// The dialog's name as it opens: the one it showed chosen the last time,
// while NAMES still holds it, as every Change dialog keeps its choice;
// else the first of NAMES (not empty).
std::string chosenOrFirst(const std::vector<std::string>& names) {
  FixedText<8> shown;
  if (readText("Name", shown.span()) && !shown.blank()) {
    // A name left in the dialog that NAMES does not hold, say after its object was deleted,
    // matches nothing here and the first name is taken instead.
    for (const std::string& n : names)
      if (ftEqual(n, shown.view())) return n;
  }
  return names.front();
}

// ---- Response variables ----------------------------------------------------------

// Directions and Froude numbers of a response variable.
struct DirsFns {
  // The arrays start at zero, so element 0 can be read even when no direction or Froude number was
  // filled in; the counts tell how many entries are real.
  std::array<float, kRsMaxDirections> dirs{};
  std::array<float, kRsMaxRecords> fns{};
  int ndir = 0;
  int nfn = 0;
};
DirsFns readDirsFns(std::string_view name) {
  DirsFns d;
  int st = 0;
  RSTRDF(name, d.ndir, d.dirs, d.nfn, d.fns, st);
  return d;
}

// Each action settles one direction and one Froude number, then the common tail reads and shows
// the values for that pair. Choosing a variable takes its first direction and first Froude number;
// choosing a Froude number goes back to the first direction; choosing a direction keeps the
// remembered Froude number.
void responseUpdate(std::string_view action, std::string_view item, int& status) {
  // Must come before the branches: chosenOrFirst takes the front of the list and needs at least
  // one name.
  if (pcListNames("TRC.NAM", " ", kCurrent, kRsObjectNameLength).empty()) {
    pcRefuseAgain("No response variables exist", "The CHANGE command is terminated", status);
    return;
  }
  int xs = 0;
  float direction = 0.0f;
  float froude = gChaf.froude;
  if (action == "Cha+RVa+Upd") {
    const std::string first = chosenOrFirst(pcListNames("TRC.NAM", " ", kCurrent, kRsObjectNameLength));
    const DirsFns d = readDirsFns(first);
    gChaf.responseName = first;
    XSPTXT("Name", first, xs);
    // The Froude field is open when there is something to tell: several values, or a single one
    // that is not 0. One value of 0 closes it (0), one value of 0.2 opens it (-1).
    const bool speeds = d.nfn > 1 || (d.nfn == 1 && d.fns[0] != 0.0f);
    if (xs == kXsOk) XSPVLD("Froud", speeds ? -1 : 0, xs);
    direction = d.dirs[0];
    froude = d.fns[0];
  } else if (action == "Cha+RVa+Nam+Upd") {
    FixedText<8> name;
    if (!readText("Name", name.span())) {
      status = kRefused;
      return;
    }
    gChaf.responseName = name.str();
    const DirsFns d = readDirsFns(name.view());
    XSPREA("Froud", d.fns[0], xs);
    if (xs == kXsOk) XSPVLD("Froud", d.nfn < 2 ? 0 : -1, xs);
    if (xs == kXsOk) XSPREA("WavDir", d.dirs[0], xs);
    direction = d.dirs[0];
    froude = d.fns[0];
  } else if (action == "Cha+RVa+Nms+Upd") {
    XSPUND("Names", xs);
  } else if (action == "Cha+RVa+Fro+Upd") {
    // Read straight into the remembered state, so a later direction update works with this Froude
    // number.
    if (!readReal("Froud", gChaf.froude)) {
      status = kRefused;
      return;
    }
    froude = gChaf.froude;
    const DirsFns d = readDirsFns(gChaf.responseName);
    XSPREA("WavDir", d.dirs[0], xs);
    direction = d.dirs[0];
  } else if (action == "Cha+RVa+Dir+Upd") {
    // Only the direction is read; froude still has the remembered value it was given at the top.
    if (!readReal("WavDir", direction)) {
      status = kRefused;
      return;
    }
  }
  if (xs != kXsOk) {
    status = kRefused;
    return;
  }
  // Several names are being chosen here, so there is no single variable to show, and the
  // remembered Froude number stays as it was.
  if (action == "Cha+RVa+Nms+Upd") return;
  gChaf.froude = froude;
  // The common tail: description and values of the remembered variable.
  FixedText<16> type;
  // Room for three texts of 72 characters; only the first is shown as the description.
  std::array<char, 216> lines;
  int cpx = 0, st = 0;
  float depth = 0.0f;
  RSTRCA("GET", gChaf.responseName, type.span(), RkTexts{FText(lines), 72}, cpx, depth, st);
  // The curve goes through the shared work area and is put into the value buffer at once, before
  // another routine can use the same arrays.
  RsWork& w = rswork();
  int n = 0;
  RSTRDG(gChaf.responseName, direction, froude, n, w.frequencies, w.realParts, w.imaginaryParts, st);
  // Only these two items can change the variable, and with it the description. A new Froude number
  // or direction leaves that text alone and replaces just the three vectors.
  if (item == "Upd" || item == "Nam") XSPTXT("Descr", ftTrimmed(std::string_view(lines.data(), 72)), xs);
  int stored = 0;
  if (xs == kXsOk) XSPRVC("Freq", w.frequencies, n, stored, xs);
  if (xs == kXsOk) XSPRVC("RPart", w.realParts, n, stored, xs);
  if (xs == kXsOk) XSPRVC("IPart", w.imaginaryParts, n, stored, xs);
  if (xs != kXsOk) status = kRefused;
}

// ---- Matrices --------------------------------------------------------------------

// The qualifier of the body text read from "Body" (MULTIPLE BODY 1) or of
// the current body; false after the message of a body text that names no
// body.
bool bodyQualifier(int multiple, FixedText<8>& qualifier, int& status) {
  // With MULTIPLE BODY other than 1 the blank qualifier is the answer: "Body" is not read and the
  // current directory stays as it is.
  qualifier = " ";
  if (multiple != 1) return true;
  FixedText<72> body;
  if (!readText("Body", body.span())) {
    status = kRefused;
    return false;
  }
  FixedText<16> first;
  FixedText<16> second;
  FixedText<72> q;
  int st = 0;
  RSBODS(body.trimmed(), q.span(), first.span(), second.span(), st);
  if (st != 0) {
    MSGPUT("Cannot find body specification:");
    MSGAPT(1, body.trimmed());
    MSGUSE(2);
    status = kRefused;
    return false;
  }
  // A pair's qualifier selects the coupling matrix; one body's its own,
  // kept in its directory (the caller's keeper sets the directory back).
  if (q.view()[2] == '.') {
    // A dot as third character marks a pair. The first 8 characters become the qualifier, and the
    // directory is not changed.
    qualifier = q.view().substr(0, 8);
    return true;
  }
  // For one body the qualifier stays blank and the current directory is moved instead, so the
  // matrix calls that follow must run before the directory is set back.
  RSBODD(first.trimmed(), st);
  if (st != 0) {
    status = kRefused;
    return false;
  }
  return true;
}

// The body mass or restoring matrix at frequency 0 as stored, or zeros when
// it has not been given yet: the change gives it. FOUND tells which.
bool readBodyMatrix(std::string_view qualifier, std::string_view kind, std::array<float, 36>& m, bool& found) {
  // A matrix that is absent is no failure: the result is true with zeros in M and FOUND false.
  // False is returned only when a matrix that was found cannot be read.
  m.fill(0.0f);
  found = rsMatrixFound(qualifier, kind, 0.0f);
  if (!found) return true;
  int rows = kMatrixSize, cols = kMatrixSize, st = 0;
  RSMATG(qualifier, kind, 0.0f, rows, cols, m, st);
  return st == 0;
}

// When the dialog opens, the body field is set up and the elements are cleared. Any other update
// shows the stored value of the element code chosen, and sets the matrix type to match it.
void matrixUpdate(std::string_view action, int multiple, int& status) {
  int xs = 0;
  std::string_view alternative = "Body Matrix";
  if (action == "Cha+Mat+Upd") {
    if (multiple != 1) {
      XSPVLD("Body", 0, xs);
    } else {
      // Body names are listed from the common directory, and the first one is shown as the
      // starting choice.
      XSPVLD("Body", -1, xs);
      const std::vector<std::string> bodies = pcListNames("SUP.NAM", " ", kCommonDirectory, kRsBodyNameLength);
      if (xs == kXsOk && !bodies.empty()) XSPTXT("Body", bodies.front(), xs);
    }
    // Cleared so that no element or value from an earlier body stands beside the body now shown.
    for (std::string_view ident : {"BElem", "RElem", "BVal", "RVal"})
      if (xs == kXsOk) XSPUND(ident, xs);
  } else {
    // The item at position 8 decides: "REl" means the restoring matrix, and any other item is
    // handled as the body mass matrix.
    const bool restoring = pcPart(action, 8, 3) == "REl";
    alternative = restoring ? "Restoring" : "Body Matrix";
    FixedText<8> qualifier;
    if (!bodyQualifier(multiple, qualifier, status)) return;
    int code = 0;
    XSGINT(restoring ? "RElem" : "BElem", code, xs);
    if (xs != kXsOk) {
      status = kRefused;
      return;
    }
    std::array<float, kMatrixSize * kMatrixSize> m{};
    bool found = false;
    const bool read = readBodyMatrix(qualifier.view(), restoring ? "RESTORIN" : "BODYMASS", m, found);
    // The code holds the row in its tens and the column in its units. Code 35 gives i = 3 and j =
    // 5, stored column by column at index (5 - 1) * 6 + (3 - 1) = 26.
    const int i = code / 10;
    const int j = code % 10;
    // Stays 0 when the matrix cannot be read or the code lies outside 11 to 66 with digits 1 to 6;
    // the update shows that 0 and does not refuse.
    float value = 0.0f;
    if (read && i >= 1 && i <= kMatrixSize && j >= 1 && j <= kMatrixSize)
      value = m[static_cast<std::size_t>((j - 1) * kMatrixSize + (i - 1))];
    XSPINT(restoring ? "RElem" : "BElem", code, xs);
    if (xs == kXsOk) XSPREA(restoring ? "RVal" : "BVal", value, xs);
  }
  // matrixAccept reads "MatTyp" to decide which element and value fields count, so it has to
  // follow the kind of element just shown.
  if (xs == kXsOk) XSPALT("MatTyp", alternative, xs);
  if (xs != kXsOk) status = kRefused;
}

// Changes one element by reading the whole 6 by 6 matrix, replacing that element and writing the
// matrix back, so the other 35 keep their values.
void matrixAccept(int multiple, int& status) {
  FixedText<8> qualifier;
  if (!bodyQualifier(multiple, qualifier, status)) return;
  FixedText<20> type;
  if (!readText("MatTyp", type.span())) {
    status = kRefused;
    return;
  }
  const bool body = type.trimmed() == "Body Matrix";
  int code = 0, xs = 0;
  float value = 0.0f;
  XSGINT(body ? "BElem" : "RElem", code, xs);
  if (xs == kXsOk) XSGREA(body ? "BVal" : "RVal", value, xs);
  // The same code split as in matrixUpdate, but here a bad digit refuses: 37 gives column 7 and 30
  // gives column 0, and either would address a wrong element.
  const int i = code / 10;
  const int j = code % 10;
  if (xs != kXsOk || i < 1 || i > kMatrixSize || j < 1 || j > kMatrixSize) {
    status = kRefused;
    return;
  }
  const std::string_view kind = body ? "BODYMASS" : "RESTORIN";
  std::array<float, kMatrixSize * kMatrixSize> m{};
  bool found = false;
  // A failed read must stop here. Going on would write a matrix of zeros over the stored one, with
  // just the new element filled in.
  if (!readBodyMatrix(qualifier.view(), kind, m, found)) {
    status = kRefused;
    return;
  }
  int st = 0;
  // A body read from results that hold no such matrix gets it here, one
  // element at a time, under the texts FILE READ gives it.
  if (!rsMatrixFound(qualifier.view(), kind, std::nullopt)) {
    // The two texts lie end to end in one buffer, 72 characters each, and the blanks pad whatever
    // the assignments leave.
    std::array<char, 2 * 72> text;
    text.fill(' ');
    ftAssign(FText(text.data(), 72), body ? "Body mass and inertia matrix" : "Hydrostatic restoring matrix");
    ftAssign(FText(text.data() + 72, 72), body ? "Mass" : "Force");
    std::array<float, 8> par{};
    int npar = static_cast<int>(par.size());
    RSMACG("PUT", qualifier.view(), kind, RkTexts{FText(text), 72}, npar, par, st);
    if (st != 0) {
      status = kRefused;
      return;
    }
  }
  // Only the element named is set. Code 35 changes index 26, while its mirror, code 53 at index
  // 16, keeps its value and needs a change of its own.
  m[static_cast<std::size_t>((j - 1) * kMatrixSize + (i - 1))] = value;
  RSMATP(qualifier.view(), kind, 0.0f, kMatrixSize, kMatrixSize, m, st);
  if (st != 0) {
    status = kRefused;
    return;
  }
  // FOUND was taken before the write, so the message comes only when this accept started from
  // zeros.
  if (!found) {
    MSGPUT(body ? "Body mass matrix created: its other elements are 0."
                : "Restoring matrix created: its other elements are 0.");
    MSGUSE(0);
  }
}

// ---- Specific points and wave spectra ---------------------------------------------

void pointUpdate(std::string_view action, int& status) {
  // Sets the caller's directory back on each way out, the refusals included.
  RsDirectoryKeeper keeper;
  keeper.enter(kCommonDirectory);
  // The current directory is the common one by now, so kCurrent lists the points there.
  if (pcListNames("SPP.NAM", " ", kCurrent, kRsObjectNameLength).empty()) {
    pcRefuseAgain("No specific points exist", "The CHANGE command is terminated", status);
    return;
  }
  int xs = 0;
  if (action == "Cha+SPP+Upd") {
    // No point is chosen yet when the dialog opens, so the fields are cleared; the branch below
    // fills them once a name can be read.
    for (std::string_view ident : {"Descr", "XCoor", "YCoor", "ZCoor"})
      if (xs == kXsOk) XSPUND(ident, xs);
  } else {
    FixedText<8> name;
    if (!readText("Name", name.span())) {
      status = kRefused;
      return;
    }
    FixedText<72> text;
    std::array<float, 3> xyz{};
    int st = 0;
    RSSPPG(name.view(), text.span(), xyz, st);
    XSPTXT("Descr", text.trimmed(), xs);
    if (xs == kXsOk) XSPREA("XCoor", xyz[0], xs);
    if (xs == kXsOk) XSPREA("YCoor", xyz[1], xs);
    if (xs == kXsOk) XSPREA("ZCoor", xyz[2], xs);
  }
  if (xs != kXsOk) status = kRefused;
}

// All five fields are read before the directory is entered or anything is stored, so a missing one
// leaves the point unchanged.
void pointAccept(int& status) {
  FixedText<8> name;
  FixedText<72> text;
  std::array<float, 3> xyz{};
  if (!readText("Name", name.span()) || !readText("Descr", text.span()) || !readReal("XCoor", xyz[0]) ||
      !readReal("YCoor", xyz[1]) || !readReal("ZCoor", xyz[2])) {
    status = kRefused;
    return;
  }
  RsDirectoryKeeper keeper;
  keeper.enter(kCommonDirectory);
  int st = 0;
  // The Change passes 2 here, where the Create's accept passes 1 to the same routine.
  RSSPPP(2, name.view(), text.view(), xyz, st);
  if (st != 0) status = kRefused;
}

void spectrumUpdate(std::string_view action, int& status) {
  RsDirectoryKeeper keeper;
  keeper.enter(kCommonDirectory);
  const std::vector<std::string> names = pcListNames("FUN.NAM", "WAV-SPC", kCurrent, kRsObjectNameLength);
  if (names.empty()) {
    pcRefuseAgain("No wave spectra exist", "The CHANGE command is terminated", status);
    return;
  }
  int xs = 0;
  if (action == "Cha+WSP+Upd") {
    const std::string name = chosenOrFirst(names);
    XSPTXT("Name", name, xs);
    // Kept for the parameter list, which gets no name of its own and looks up this one.
    gChaf.spectrumName = name;
  } else {
    FixedText<8> name;
    XSGTXT("Name", name.span(), xs);
    gChaf.spectrumName = name.str();
  }
  if (xs != kXsOk) {
    status = kRefused;
    return;
  }
  // Runs while the common directory is still current, unlike the changers of spectrumAccept, which
  // start from the caller's directory.
  rsCallWorker("CHWSPC", "Change of wave spectra", RsWorkerArgs{action, 0, 0}, status);
}

// The stored type of a spectrum (DWC first, then FUN); blank when neither
// holds it.
FixedText<16> spectrumType(std::string_view name) {
  // Only the type is wanted; the texts, scales and parameters are buffers the two calls require.
  FixedText<16> type;
  std::array<char, 216> lines;
  std::array<int, 2> scl{};
  std::array<float, 9> par{};
  int npar = 9, st = 0;
  MODWCG("GET", name, type.span(), RkTexts{FText(lines), 72}, scl, npar, par, st);
  if (st == 0) return type;
  // The count is passed by reference and may have been altered by the first call, so the full size
  // is set again.
  npar = 9;
  MOFNCD("GET", name, type.span(), RkTexts{FText(lines), 72}, scl, npar, par, st);
  // A fresh blank text is returned on failure, so that nothing a failed read left in TYPE can
  // match a spectrum type.
  return st == 0 ? type : FixedText<16>();
}

// Picks the changer by the stored type of the spectrum, not by anything the dialog says about its
// type.
void spectrumAccept(std::string_view action, int& status) {
  RsDirectoryKeeper keeper;
  keeper.enter(kCommonDirectory);
  FixedText<8> name;
  if (!readText("Name", name.span())) {
    status = kRefused;
    return;
  }
  // The accept works on the spectrum it names, also when no update loaded
  // it (a replayed journal): never on the one shown last.
  gChaf.spectrumName = name.str();
  struct Changer {
    std::string_view type, worker, kind;
  };
  static constexpr std::array<Changer, 8> kChangers = {{
      {"WAV-SPC-GAMMA", "CHWGAM", "Change of general gamma wave spectra"},
      {"WAV-SPC-JONSWAP", "CHWJON", "Change of JONSWAP wave spectra"},
      {"WAV-SPC-PM", "CHWPMS", "Change of Pierson-Moskowitz wave spectra"},
      {"WAV-SPC-TH", "CHWTOR", "Change of Torsethaugen wave spectra"},
      {"WAV-SPC-OCHIHUBB", "CHWOCH", "Change of Ochi-Hubble wave spectra"},
      {"WAV-SPC-USER", "CHWUSR", "Change of user specified wave spectra"},
      {"WAV-SPC-US2D", "CHWU2D", "Change of 2D user specified wave spectra"},
      {"WAV-SPC-ISSC", "CHWISS", "Change of ISSC wave spectra"},
  }};
  // Has to come before the restore below: the type is looked up in the directory current at the
  // time, and the spectra are in the common one.
  const FixedText<16> type = spectrumType(name.view());
  // The changer evaluates on the grid of the body current for the command,
  // so it starts from that body's directory, not from the common one.
  keeper.restore();
  for (const Changer& c : kChangers) {
    if (type == c.type) {
      rsCallWorker(c.worker, c.kind, RsWorkerArgs{action, 0, 0}, status);
      return;
    }
  }
  // Reached when the spectrum is in neither table or its type has no changer.
  status = kRefused;
}

// ---- Fills -------------------------------------------------------------------------

struct ListFill {
  // One row per plain name list: the action that asks for it, the item to fill, where the names
  // come from, and the message when there are none.
  std::string_view action, ident, keyField, filter;
  int directory;
  std::string_view empty;
};
constexpr std::array<ListFill, 4> kListFills = {{
    {"Cha+RVa+Nam+Fil", "Name", "TRC.NAM", " ", kCurrent, "No response variables exist"},
    {"Cha+RVa+Nms+Fil", "Names", "TRC.NAM", "BASIC", kCurrent, "No response variables exist"},
    {"Cha+SPP+Nam+Fil", "Name", "SPP.NAM", " ", kCommonDirectory, "No specific points exist"},
    {"Cha+WSP+Nam+Fil", "Name", "FUN.NAM", "WAV-SPC", kCommonDirectory, "No wave spectra exist"},
}};

// True means the action was a fill, even one that was refused; STATUS tells how it went. False
// lets PCCHAF go on to the updates and accepts.
bool fill(std::string_view action, int multiple, int& status) {
  for (const ListFill& f : kListFills) {
    if (action != f.action) continue;
    const std::vector<std::string> names = pcListNames(f.keyField, f.filter, f.directory, kRsObjectNameLength);
    if (names.empty()) {
      pcRefuseAgain(f.empty, "", status);
    } else if (pcPutTexts(f.ident, names) != kXsOk) {
      status = kRefused;
    }
    return true;
  }
  int xs = 0;
  if (action == "Cha+Mat+Bdy+Fil") {
    RsDirectoryKeeper keeper;
    keeper.enter(kCommonDirectory);
    RsWork& w = rswork();
    int n = 0;
    // Listed by hand and not with pcListNames, because RSBODL must work on the raw slots before
    // the names are copied out of them.
    RSLSTK("SUP.NAM", " ", kRsMaxNames, n, w.nameSlots(), kRsNameSlotLength);
    if (multiple == 1) {
      int notFit = 0;
      RSBODL(kRsMaxNames, w.nameSlots(), kRsNameSlotLength, n, notFit);
    }
    std::vector<std::string> names;
    for (int i = 1; i <= n; ++i) names.emplace_back(ftTrimmed(std::string_view(w.nameSlot(i).data(), kRsNameSlotLength)));
    if (pcPutTexts("Body", names) != kXsOk) status = kRefused;
    return true;
  }
  if (action == "Cha+Mat+BEl+Fil" || action == "Cha+Mat+REl+Fil") {
    // Builds the codes 11 to 16, 21 to 26 and so on to 66, 36 in all, which matrixUpdate and
    // matrixAccept split again with / 10 and % 10.
    std::vector<int> codes;
    for (int i = 1; i <= kMatrixSize; ++i)
      for (int j = 1; j <= kMatrixSize; ++j) codes.push_back(10 * i + j);
    int stored = 0;
    XSPIVC(pcPart(action, 8, 3) == "BEl" ? "BElem" : "RElem", codes, static_cast<int>(codes.size()), stored, xs);
    if (xs != kXsOk) status = kRefused;
    return true;
  }
  if (action == "Cha+RVa+Dir+Fil") {
    // Lists the directions of the variable remembered by the last update, so that update has to
    // come first.
    const DirsFns d = readDirsFns(gChaf.responseName);
    int stored = 0;
    XSPRVC("WavDir", d.dirs, d.ndir, stored, xs);
    if (xs != kXsOk) status = kRefused;
    return true;
  }
  if (action == "Cha+WSP+Par+Fil") {
    RsDirectoryKeeper keeper;
    keeper.enter(kCommonDirectory);
    FixedText<16> type = spectrumType(gChaf.spectrumName);
    std::vector<std::string> params;
    // The names follow the stored type. A type not named here, or a blank one, leaves the list
    // empty, and the empty list is put all the same.
    if (type == "WAV-SPC-PM") params = {"Hs", "Tz"};
    else if (type == "WAV-SPC-ISSC") params = {"Hs", "T1"};
    else if (type == "WAV-SPC-GAMMA") params = {"Hs", "Tz", "L", "N"};
    else if (type == "WAV-SPC-TH") params = {"Hs", "Tp"};
    else if (type == "WAV-SPC-OCHIHUBB") params = {"HsS", "TpS", "GamS", "HsW", "TpW", "GamW"};
    else if (type == "WAV-SPC-US2D") params = {"Hs", "Tz"};
    else if (type == "WAV-SPC-JONSWAP") {
      std::array<char, 216> lines;
      std::array<int, 2> scl{};
      std::array<float, 9> par{};
      int npar = 9, st = 0;
      MOFNCD("GET", gChaf.spectrumName, type.span(), RkTexts{FText(lines), 72}, scl, npar, par, st);
      // The ninth parameter is a form flag held as a real, hence the rounding. The value 1 gives
      // the Hs and Tz pair, any other value Alpha and Omega-p; the three shape parameters follow
      // either pair.
      if (std::lround(par[8]) == 1)
        params = {"Hs", "Tz"};
      else
        params = {"Alpha", "Omega-p"};
      for (const char* p : {"Gamma", "Sigma-A", "Sigma-B"}) params.emplace_back(p);
    }
    if (pcPutTexts("Param", params) != kXsOk) status = kRefused;
    XSPREA("Rot", 0.0f, xs);
    if (xs != kXsOk) status = kRefused;
    return true;
  }
  return false;
}

}  // namespace

PcChafCom& pcchafcom() { return gChaf; }

bool pcShowsStoredValues(const ZbMenuItem* dialog) {
  static constexpr std::array<std::string_view, 7> kShowing = {"Cha+RVa", "Cha+Mat", "Cha+SPP", "Cha+WSP",
                                                              "Cha+WSF", "Cha+WSt", "Cha+SNC"};
  const MaybeText action = ZbCbkActionTxt(dialog, kZbCbkUpdate);
  // A dialog without an update action shows nothing stored. With one, the first 7 characters
  // decide, so "Cha+RVa+Upd" is matched as "Cha+RVa".
  if (!action) return false;
  const std::string_view command = pcPart(*action, 0, 7);
  return std::find(kShowing.begin(), kShowing.end(), command) != kShowing.end();
}

void pcchafReset() { gChaf = PcChafCom{}; }

void PCCHAF(FText actionText, int& status) {
  status = 0;
  int multiple = 0;
  RAGEIC("MULTIPLE BODY", multiple);
  // Covers the whole command, because bodyQualifier may move the current directory without setting
  // it back.
  RsDirectoryKeeper keeper;
  const std::string_view action = rsActionText(actionText);
  const std::string_view command = pcPart(action, 0, 7);
  const std::string_view item = pcPart(action, 8, 3);
  // Fills go first, matched on their full action text, so the tests below see only what is no
  // fill.
  if (fill(action, multiple, status)) return;
  // The whole action is tested, since the item alone does not show an update: in "Cha+RVa+Nam+Upd"
  // it is "Nam".
  if (XSTEST("UPD", action) != 0) {
    if (command == "Cha+RVa") {
      responseUpdate(action, item, status);
    } else if (command == "Cha+Mat") {
      matrixUpdate(action, multiple, status);
    } else if (command == "Cha+SPP") {
      pointUpdate(action, status);
    } else if (command == "Cha+WSP") {
      spectrumUpdate(action, status);
    }
    return;
  }
  // An accept of a command not named below returns with status 0 and does nothing.
  if (item == "Acc") {
    if (command == "Cha+RVa") {
      FixedText<20> type;
      if (!readText("Type", type.span())) {
        status = kRefused;
        return;
      }
      if (type.trimmed() == "Mirror")
        rsCallWorker("MIRRVA", "Mirroring of response variables", RsWorkerArgs{action, 0, 0}, status);
      else
        rsCallWorker("CHRVAL", "Change of response variables", RsWorkerArgs{action, 0, 0}, status);
    } else if (command == "Cha+Mat") {
      matrixAccept(multiple, status);
    } else if (command == "Cha+SPP") {
      pointAccept(status);
    } else if (command == "Cha+WSP") {
      spectrumAccept(action, status);
    }
    return;
  }
  rsIllegalAction("PCCHAF", actionText, status);
}

}  // namespace liskavor
