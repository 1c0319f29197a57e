// The program's standard settings.
#include "database/radefs.h"

#include <array>
#include <string>

#include "database/rasett.h"
#include "foundation/utxlib.h"
#include "graphics/grdvce.h"
#include "numerics/machine.h"

namespace liskavor {

namespace {

// Installs the standard settings by making one definition after another through a small Installer
// object. RAINCD builds the Installer on the caller's status, and its definition calls do nothing
// once that status is non-zero, so the long list needs no checks of its own. Scalar definitions
// leave a key that exists alone, while the two line-type arrays are written on each run. The two
// device helpers query the device lists and are called only while their key is still missing.
constexpr std::string_view kKeep = " ";
constexpr std::string_view kReset = "RESET";

// Runs the definitions one by one and stops at the first that fails.
class Installer {
 public:
  explicit Installer(int& status) : status_(status) { status_ = 0; }

  void integer(std::string_view key, int value, std::string_view flag = kKeep) {
    if (status_ == 0) RADFIC(key, value, flag, status_);
  }
  void real(std::string_view key, float value) {
    if (status_ == 0) RADFRC(key, value, kKeep, status_);
  }
  // The settings that exist both as a double and as a real setting.
  void both(std::string_view key, double value) {
    // real() tests status_ again, so a failed double definition skips its real twin too. For the
    // axis limits and the marker size, getDoubleAndReal later writes both.
    if (status_ == 0) RADFDC(key, value, kKeep, status_);
    real(key, static_cast<float>(value));
  }
  void text(std::string_view key, std::string_view value, std::string_view flag = kKeep) {
    if (status_ == 0) RADFTC(key, value, flag, status_);
  }
  void lineTypes(std::string_view key) {
    static constexpr std::array<int, 20> kNone = [] {
      std::array<int, 20> a{};
      a.fill(-1);
      return a;
    }();
    // Elements 1 to 20 become -1, the code that lineTypePosition and markerPosition turn into
    // "Default". A 21st element stored earlier would stay.
    if (status_ == 0) RACHIA(key, static_cast<int>(kNone.size()), kNone, 1, status_);
  }
  bool ok() const { return status_ == 0; }

 private:
  int& status_;
};

// The device a new dictionary starts with: "WINDOWS" when the display list
// knows it, else the list's default display device.
int displayDevice() {
  std::array<FixedText<kDevNameLength>, 1> name;
  std::array<int, 1> numbers{};
  int number = kDevWindows;
  int count = 0;
  int status = 0;
  DEVLST("DEVICE-NAME", name, numbers, number, count, status);
  if (status >= 0) return kDevWindows;
  // Cleared so that kDevWindows, which the first query has just failed to find, is not returned if
  // the second query leaves number alone.
  number = 0;
  DEVLST("DISPLAY-DEFAULT", name, numbers, number, count, status);
  return number;
}

int hardcopyDevice() {
  std::array<FixedText<kDevNameLength>, 1> name;
  std::array<int, 1> numbers{};
  int number = 0;
  int count = 0;
  int status = 0;
  DEVLST("HARDCOPY-DEFAULT", name, numbers, number, count, status);
  return number;
}

}  // namespace

void RAINCD(std::string_view prefix, std::string_view model, std::string_view program, std::string_view versionId,
            std::string_view versionDate, std::string_view /*unused*/, int dbUnit, int& status) {
  // Clears status, so a value left by the caller cannot stop the list. If the settings tables are
  // missing, the first definition gives -1 and the rest is skipped. After a failure part way,
  // another run passes over the scalars that exist and goes on with the others.
  Installer d(status);
  d.text("COMPANY NAME", " ");

  d.integer("DISP COLOUR", 1);
  // kReset stores 1 in the record's RES field, so a later reset of all integer settings puts this
  // value back. Settings without it keep their current value through that reset.
  d.integer("DISP DESTINA", 1, kReset);
  d.integer("DISP WI LEFT", 60);
  d.integer("DISP WI RIGH", 120);
  d.integer("DISP WI BOTT", 40);
  d.integer("DISP WI TOP", 100);
  // The device lists are asked only for a new key.
  if (d.ok()) d.integer("DISP DEVICE", RAKEYX("IC", "DISP DEVICE") ? 0 : displayDevice());
  d.text("DISPLAY ACTION", " ");
  // This key uses all 16 characters of the scalar key field defined in RADCTB.
  d.text("DISPLAY GRAPHNAM", "GRAPH COMMON");
  d.text("DISPLAY ORIGIN", " ");

  d.real("DRAW EYE X", 0.6f);
  d.real("DRAW EYE Y", -1.0f);
  d.real("DRAW EYE Z", 0.5f);
  d.integer("DRAW CHARACT", 1);
  d.integer("DRAW FONT", 0);
  d.integer("DRAW FONT SZ", 2);
  d.real("DRAW FONT MM", 2.0f);
  d.real("DRAW FONT FA", 1.0f);
  d.integer("DRAW FRAME", 0);
  d.integer("DRAW GRID", 1);

  d.integer("FIL DBS UNIT", dbUnit);
  d.integer("FIL DMP UNIT", I1MACH(3));
  d.text("FIL JNL EXT", ".jnl");
  d.integer("FIL JNL UNIT", 9);
  d.text("FIL PLO PRFX", prefix);
  d.text("FIL PLO NAME", model);
  d.text("FIL PRT PRFX", prefix);
  d.text("FIL PRT NAME", model);
  d.integer("FIL PRT STAT", 0, kReset);
  d.integer("FIL PRT UNIT", 4);
  d.text("FIL PRT EXT", ".lis");
  d.text("FIL RIF PRFX", prefix);
  d.text("FIL RIF NAME", "R1");
  d.text("FIL RIF EXT", ".uin");
  d.integer("FIL THD FRST", 0);
  d.text("FIL THD PRFX", prefix);
  d.text("FIL THD NAME", model);
  d.text("FIL THD EXT1", "UIN Direct Access");
  d.text("FIL THD EXT2", "XML Formatted");

  d.integer("GRA BAR 3D-O", 1);
  d.integer("GRA BAR ABSC", 1);
  d.integer("GRA BAR ANNO", 1);
  d.integer("GRA BAR FILL", -1);
  d.both("GRA BAR WIDT", 0.8);
  d.integer("GRA HIS COLU", 20);
  d.integer("GRA HIS FILL", 0);
  d.lineTypes("GRA LIN L-TY");
  d.integer("GRA LIN MARK", 1);
  d.both("GRA LIN M-SI", 2.0);
  d.lineTypes("GRA LIN M-TY");
  d.integer("GRA PIE FILL", 0);
  d.integer("GRA PIE EXPL", 1);
  d.text("GRA PIE SEGM", " ");
  d.integer("GRA PIE LAB VIS", 2);
  d.integer("GRA PIE LAB ORI", 1);
  d.integer("GRA PIE LAB VAL", 2);
  d.integer("GRA PIE LAB POS", 2);
  // The joined keys, such as "GRA X MIN", must match those axisDialog builds, or the dialogs find
  // no setting.
  for (const char* axis : {"GRA X ", "GRA Y ", "GRA Z "}) {
    const std::string a = axis;
    d.integer(a + "DEC-FO", 0);
    d.integer(a + "FIX/FR", 0);
    d.integer(a + "LOGLIN", 1);
    d.both(a + "MIN", 0.0);
    d.both(a + "MAX", 1.0);
    // The same key goes into two tables, integer and text; a key has to be unique only within its
    // table.
    d.integer(a + "TITLE", 1);
    d.text(a + "TITLE", " ");
  }

  d.integer("PLOT COLOUR", 0);
  if (d.ok()) d.integer("PLOT DEVICE", RAKEYX("IC", "PLOT DEVICE") ? 0 : hardcopyDevice());
  d.integer("PLOT PAGE-SI", 4);
  d.integer("PLOT ORIENT", 2);

  int rows = 0;
  UXTROW(rows);
  d.integer("PRINT DEC-FO", 1);
  d.integer("PRINT DESTIN", 1, kReset);
  d.integer("PRINT ORIENT", 2);
  // A row count of 0 falls back to 24.
  d.integer("PRINT SCR-HE", rows != 0 ? rows : 24, kReset);
  d.integer("PRINT PAG-HE", 60, kReset);

  d.text("PROGRAM NAME", program);
  d.text("SYSTEM NAME", "ULVAR");
  d.text("VERSION DATE", versionDate);
  d.text("VERSION ID", versionId);
  // The program titles go back to blank at a reset of all text settings; the user titles below
  // keep their text.
  for (const char* n : {"1", "2", "3", "4"}) d.text(std::string("TITLE PROG ") + n, " ", kReset);
  for (const char* n : {"1", "2", "3", "4"}) d.text(std::string("TITLE USER ") + n, " ");

  for (const char* v : {"CMPNAM", "DISPLAY", "DRAWING", "GRA BAR", "GRA HIS", "GRA LIN", "GRA PIE", "GRA X", "GRA Y",
                        "GRA Z", "GRAPH", "PLOT", "PRINT", "TITLE"}) {
    d.integer(std::string("VLD SET ") + v, 0);
  }
}

}  // namespace liskavor
