// The library's selection lists and the small routines they use.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "database/rasett.h"
#include "database/rkcom.h"
#include "database/rkid.h"
#include "database/rkkey.h"
#include "environment/commands/mocmd.h"
#include "environment/motab.h"
#include "ui/zbvalue.h"

namespace liskavor {

namespace {

// Fills the selection lists of the dialogs from the database tables. MOCLST picks a helper by the
// action text; the helper collects fixed-length names in a NameBlock, or angles in a vector, and
// puts them under the list's ident. The S-N curve groups go through MOSNGL, which turns an ident
// or the user's settings into a type prefix. The block from mocmdcom keeps the last group prefix,
// the field numbers of DWD and the S-N switch between calls.
constexpr int kShortName = 8;
constexpr int kLongName = 16;
constexpr std::size_t kSettingLength = 16;

// A block of fixed-length names as MOFLNA fills it.
class NameBlock {
 public:
  // All names share one string filled with blanks, so a slot not yet written reads as a blank
  // name. The string keeps its size, which keeps the views handed out below valid as long as the
  // block lives.
  NameBlock(int capacity, int length)
      : length_(length), chars_(static_cast<std::size_t>(capacity) * static_cast<std::size_t>(length), ' ') {}

  RkTexts texts() { return RkTexts{FText(chars_.data(), chars_.size()), length_}; }
  // Room from name `first` (0-based) on.
  RkTexts from(int first) {
    // With names of 8 characters, first = 3 starts at character 24. The room shrinks by the same
    // amount, so a second list can be added behind the first.
    const std::size_t at = static_cast<std::size_t>(first) * static_cast<std::size_t>(length_);
    return RkTexts{FText(chars_.data() + at, chars_.size() - at), length_};
  }
  // Gives the name at its full length with trailing blanks. The index is not checked, so callers
  // stay below the count they have filled.
  std::string_view name(int i) const {
    return std::string_view(chars_.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(length_),
                            static_cast<std::size_t>(length_));
  }
  FText slot(int i) {
    return FText(chars_.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(length_),
                 static_cast<std::size_t>(length_));
  }
  int capacity() const { return static_cast<int>(chars_.size() / static_cast<std::size_t>(length_)); }

 private:
  int length_;
  std::string chars_;
};

// Puts the first count names of the block under the ident.
int putNames(std::string_view ident, const NameBlock& block, int count) {
  std::vector<std::string_view> names;
  // A negative count yields an empty vector instead of a huge size after the conversion to an
  // unsigned type.
  names.reserve(static_cast<std::size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) names.push_back(block.name(i));
  int stored = 0;
  int xs = kXsOk;
  XSPTVC(ident, names, count, stored, xs);
  return xs;
}

int putReals(std::string_view ident, std::span<const float> values, int count) {
  int stored = 0;
  int xs = kXsOk;
  XSPRVC(ident, values, count, stored, xs);
  return xs;
}

// A list of names of one table, optionally of one type prefix.
int tableList(std::string_view ident, std::string_view keyField, std::string_view prefix, int length,
              std::string_view first = {}) {
  // A fixed entry such as "NONE" takes slot 0 and one place of the capacity, so the table's names
  // follow from slot 1 with room for kMoListNames - 1.
  NameBlock block(kMoListNames, length);
  int count = 0;
  if (!first.empty()) {
    ftAssign(block.slot(0), first);
    count = 1;
  }
  int found = 0;
  MOFLNA(keyField, prefix, kMoListNames - count, found, block.from(count));
  count += found;
  return putNames(ident, block, count);
}

void leftJustify(FText name) {
  // The copy is needed because the stripped view lies in the same buffer that is about to be
  // overwritten.
  const std::string copy(ftStripped(std::string_view(name.data(), name.size())));
  ftAssign(name, copy);
}

// The user S-N curves: plain, log-linear and stochastic ones, each group in
// key order; sorted ascending as a whole once a stochastic curve exists.
int userCurves() {
  // Names are justified before sorting, so that leading blanks do not decide the order.
  NameBlock block(kMoLongNames, kLongName);
  int count = 0;
  int stochastic = 0;
  for (std::string_view prefix : {"USER", "LOGA", "STOCHASTIC"}) {
    int found = 0;
    if (count < kMoLongNames) MOFLNA("SNC.NAM", prefix, kMoLongNames - count, found, block.from(count));
    count += found;
    // Overwritten in each pass, so it ends as the count of the last prefix. "STOCHASTIC" must
    // therefore stay last in the list.
    stochastic = found;
  }
  for (int i = 0; i < count; ++i) leftJustify(block.slot(i));
  if (stochastic > 0) {
    // Sorts in place by exchanging the characters of two slots, since the names are pieces of one
    // string and not separate objects.
    for (int i = 0; i < count - 1; ++i)
      for (int j = i + 1; j < count; ++j)
        if (ftCompare(block.name(i), block.name(j)) > 0)
          std::swap_ranges(block.slot(i).begin(), block.slot(i).end(), block.slot(j).begin());
  }
  return putNames("SNCuser", block, count);
}

// The ident does double duty: it selects the curve group in MOSNGL and names the dialog list to
// fill. When MOSNGL finds no group, count stays 0 and the list is put empty.
int libraryCurves(std::string_view ident) {
  NameBlock block(kMoLongNames, kLongName);
  int count = 0;
  MOSNGL(ident, kMoLongNames, count, block.texts());
  for (int i = 0; i < count; ++i) leftJustify(block.slot(i));
  return putNames(ident, block, count);
}

int allCurves() {
  NameBlock block(kMoLongNames, kLongName);
  int count = 0;
  MOFLNA("SNC.NAM", " ", kMoLongNames, count, block.texts());
  for (int i = 0; i < count; ++i) leftJustify(block.slot(i));
  return putNames("SNCurve", block, count);
}

// Joins names from two tables in one list, the second part starting at the slot after the first.
// Its room is limited both by kMoListNames and by what is left of the block.
int waveSpectra() {
  NameBlock block(kMoShortNames, kShortName);
  int spectra = 0;
  MOFLNA("FUN.NAM", "WAV-SPC", kMoListNames, spectra, block.texts());
  int directional = 0;
  MOFLNA("DWC.NAM", " ", std::min(kMoListNames, kMoShortNames - spectra), directional, block.from(spectra));
  return putNames("WaveSpec", block, spectra + directional);
}

int waveDirections() {
  std::vector<float> directions(kMoLongNames);
  int count = 0;
  int overflow = 0;
  MOFWDA(kMoLongNames, count, directions, overflow);
  const int xs = putReals("WaveDirec", directions, count);
  // The follow-up call refers to the list just put, by the same ident and count, so it is made
  // after the list has been accepted.
  return xs == kXsOk ? MOFWDS("WaveDirec", count) : xs;
}

int deterministicDirections() {
  std::vector<float> directions(kMoLongNames);
  int count = 0;
  int overflow = 0;
  MODWDA(kMoLongNames, count, directions, overflow);
  return putReals("WaveDirD", directions, count);
}

// Society texts of the S-N curve groups and their type prefixes.
struct Society {
  // Pairs a text from the settings with the type prefix of its curves. An empty prefix stands for
  // the whole table.
  std::string_view society;
  std::string_view prefix;
};
// The two entries with a year are not reached by a society setting of "KEL" directly:
// settingsPrefix puts the group text in place of the society first.
constexpr std::array<Society, 10> kSocieties{{
    {"KEL", "LIBRARY-KELOLD"},
    {"ABS", "LIBRARY-ABS"},
    {"API", "LIBRARY-API"},
    {"DOE", "LIBRARY-DOE"},
    {"HSE", "LIBRARY-HSE"},
    {"NS", "LIBRARY-NS"},
    {"NORSOK", "LIBRARY-NORSOK"},
    {"TN-61.4-2010", "LIBRARY-KELTN61.4-2010"},
    {"FR-M512-2010", "LIBRARY-KELFRM512-2010"},
    {"ALL", ""},
}};

// Pairs the ident of a dialog list with a type prefix, for lists whose group is fixed and does not
// depend on the settings.
struct GroupList {
  std::string_view ident;
  std::string_view prefix;
};
constexpr std::array<GroupList, 10> kGroupLists{{
    {"SNCrvABS", "LIBRARY-ABS"},
    {"SNCrvAPI", "LIBRARY-API"},
    {"SNCrvKELOld", "LIBRARY-KELOLD"},
    {"SNCrvKEL2010M512", "LIBRARY-KELFRM512-2010"},
    {"SNCrvKEL2010N614", "LIBRARY-KELTN61.4-2010"},
    {"SNCrvDOE", "LIBRARY-DOE"},
    {"SNCrvHSE", "LIBRARY-HSE"},
    {"SNCrvNO", "LIBRARY-NORSOK"},
    {"SNCrvNS", "LIBRARY-NS"},
    {"SNCrvAll", ""},
}};

// The prefix of the group the settings choose for SNCurveNew; false when
// they choose no library group ("User").
bool settingsPrefix(std::string& prefix) {
  // Blank settings count as "KEL" and "Older". "Older" matches neither of the two dated groups, so
  // the society stays "KEL" and gives LIBRARY-KELOLD.
  FixedText<kSettingLength> society;
  RAGETC("SN CURVE SOCIETY", society.span());
  if (society.blank()) society = "KEL";
  if (ftEqual(society.view(), "User")) return false;
  FixedText<kSettingLength> group;
  RAGETC("SN CURVE GROUP", group.span());
  if (group.blank()) group = "Older";
  if (ftEqual(society.view(), "KEL") &&
      (ftEqual(group.view(), "FR-M512-2010") || ftEqual(group.view(), "TN-61.4-2010")))
    society = group.view();
  MoCmdCom& c = mocmdcom();
  // A match is remembered in the common block. A society text without an entry falls back on the
  // prefix remembered there, and the result is false while none is known.
  for (const Society& s : kSocieties) {
    if (!ftEqual(society.view(), s.society)) continue;
    c.groupPrefix = s.prefix;
    c.groupKnown = true;
    break;
  }
  if (!c.groupKnown) return false;
  prefix = c.groupPrefix;
  return true;
}

}  // namespace

void MOCLST(FText action, int& status) {
  status = kMoCbkDone;
  int bracket = 0;
  // The bracket opened here is closed by the RESET at the end with the same variable. A new branch
  // must therefore not return early.
  MOSDIR("MO", bracket);
  const std::string_view act = moAction(action);
  int xs = kXsOk;
  bool known = true;
  if (act == "WaveSpr+Fil") {
    xs = tableList("WaveSpr", "FUN.NAM", "WAV-SPR", kShortName);
  } else if (act == "WaveSprN+Fil") {
    xs = tableList("WaveSprN", "FUN.NAM", "WAV-SPR", kShortName, "NONE");
  } else if (act == "WaveStat+Fil") {
    xs = tableList("WaveStat", "WST.NAM", " ", kShortName);
  } else if (act == "WaveScat+Fil") {
    xs = tableList("WaveScat", "WST.NAM", "SCATTER", kShortName);
  } else if (act == "WaveDirec+Fil") {
    xs = waveDirections();
  } else if (act == "WaveDirD+Fil") {
    xs = deterministicDirections();
  } else if (act == "SNCurve+Fil") {
    xs = allCurves();
  } else if (act.find("SNCrv") != std::string_view::npos || act == "SNCurveNew+Fil") {
    // The settings' group list is one of the curve groups too, though its
    // ident does not say so.
    const std::string_view ident = act.size() > 4 ? act.substr(0, act.size() - 4) : std::string_view();
    // The last four characters, "+Fil", are cut off to get the ident: "SNCrvABS+Fil" has 12
    // characters and leaves the 8 of "SNCrvABS".
    xs = libraryCurves(FixedText<20>(ident).trimmed());
  } else if (act == "SNCuser+Fil") {
    xs = userCurves();
  } else if (act == "EQDamp+Fil") {
    xs = tableList("EQDamp", "FUN.NAM", "EQU-DMP", kShortName);
  } else if (act == "EQSpec+Fil") {
    xs = tableList("EQSpec", "FUN.NAM", "EQU-SPC", kShortName);
  } else if (act == "WaveSpec+Fil") {
    xs = waveSpectra();
  } else {
    known = false;
    moIllegalAction("MOCLST", action, status);
  }
  // For an unknown action the status is left as moIllegalAction handled it.
  if (known) status = xs == kXsOk ? kMoCbkDone : kMoCbkRefused;
  MOSDIR("RESET", bracket);
}

// When the ident is unknown or the settings choose no library group, count and names are left
// untouched, so the caller must set count to 0 first.
void MOSNGL(std::string_view ident, int capacity, int& count, RkTexts names) {
  std::string prefix;
  bool found = false;
  for (const GroupList& g : kGroupLists) {
    if (!ftEqual(ident, g.ident)) continue;
    prefix = g.prefix;
    found = true;
    break;
  }
  if (!found) {
    if (!ftEqual(ident, "SNCurveNew")) return;
    if (!settingsPrefix(prefix)) return;
  }
  // An empty prefix is passed on as one blank, the form used here to ask for curves of any type.
  MOFLNA("SNC.NAM", prefix.empty() ? std::string_view(" ") : std::string_view(prefix), capacity, count, names);
}

void MODWDA(int capacity, int& count, std::span<float> directions, int& overflow) {
  count = 0;
  overflow = 0;
  MoFieldIds& ids = mocmdcom().dwd;
  // The field numbers are looked up again when the cache is no longer current. optionalFound
  // becomes true if both the direction and the angle field exist.
  if (!ids.cache.current()) {
    int kind = 0;
    int status = 0;
    int angTab = 0;
    RKIDFN("DWD.DIR", ids.idtab, ids.fields[0], kind, status);
    if (status == 0) RKIDFN("DWD.ANG", angTab, ids.fields[1], kind, status);
    ids.optionalFound = status == 0;
    ids.cache.keep();
  }
  // Without an angle field there is nothing to list, and the count of 0 set above is the answer.
  if (!ids.optionalFound) return;
  int rows = 0;
  RKKYCT(ids.idtab, rows);
  // The span's size limits the capacity as well, and a negative capacity counts as 0. With 120
  // rows and room for 100, count is 100 and overflow 20.
  capacity = std::min<int>(capacity, static_cast<int>(directions.size()));
  count = std::min(rows, std::max(capacity, 0));
  overflow = rows - count;
  for (int i = 1; i <= count; ++i) {
    int iarec = JNOADR;
    // Positions in the key index count from 1, while the vector counts from 0.
    RKADIX(ids.idtab, ids.fields[0], JNONE, i, iarec);
    float angle = 0.0f;
    RKRV1(JGET, ids.idtab, iarec, ids.fields[1], angle);
    // Hundredths of a degree as every list of directions gives them, so
    // that the value listed finds its row (moDirectionKey).
    const double hundredths = moAngleHundredths(angle);
    // The comparison also catches a negative zero and lists it as plain 0. Otherwise 4500
    // hundredths become 45 degrees.
    directions[static_cast<std::size_t>(i - 1)] = hundredths == 0.0 ? 0.0f : static_cast<float>(hundredths) / 100.0f;
  }
}

// With "GET" value is an output of 1 or 0. With any other option it is an input, and a number
// other than 0 turns the switch on.
void MOSNSW(std::string_view option, int& value) {
  MoCmdCom& c = mocmdcom();
  if (ftEqual(option, "GET")) {
    value = c.snSwitch ? 1 : 0;
    return;
  }
  c.snSwitch = value != 0;
}

// The position counts from 1 and the first match wins. A count beyond the table is cut to its
// size, and a count of 0 or less gives -1.
int MOTXIX(std::string_view text, std::span<const std::string_view> texts, int count) {
  count = std::min<int>(count, static_cast<int>(texts.size()));
  for (int i = 0; i < count; ++i)
    if (ftEqual(texts[static_cast<std::size_t>(i)], text)) return i + 1;
  return -1;
}

}  // namespace liskavor
