/*
 * Carries the display dialogs from their values to a finished drawing, and draws the last one
 * again on request. An action code selects one of three phases: resetting the dialog's values,
 * filling a choice list, or accepting, where the choices are read from the value buffer, a drawing
 * is begun and one of the DIS workers draws into it. The values used are gathered during the
 * accept phase and written to settings, together with the action code, after the drawing has ended
 * without a failure. A replay puts those settings back into the value buffer and runs the accept
 * phase again with the stored action, so slot names and types must agree on both sides. Many steps
 * depend on the current directory, which is why directory keepers surround those that change it.
 */
#include "app/presentation/pcdisf.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "app/pccommon.h"
#include "app/presentation/disworkers.h"
#include "app/rsbody.h"
#include "app/rsdirkeep.h"
#include "app/rslstk.h"
#include "app/rsworkers.h"
#include "app/rswork.h"
#include "database/rasett.h"
#include "environment/commands/mocdis.h"
#include "environment/motab.h"
#include "foundation/lexlib.h"
#include "foundation/messag.h"
#include "plot/plinor.h"
#include "ui/zbmain.h"
#include "ui/zbvalue.h"

namespace liskavor {

namespace {

// The refusal status of the routines here. The workers count differently, with -1 for nothing
// drawn and positive numbers for objects left out, so accept has to translate their status.
constexpr int kRefused = 1;
constexpr int kCommonDirectory = 1;
// Validity values handed to XSPVLD: prepare uses them to open or close a dialog value according to
// what the model holds.
constexpr int kAvailable = -1;
constexpr int kUnavailable = 0;
constexpr int kMaxBodies = 10;
constexpr int kMaxFroude = 10;
constexpr int kMaxSecondOrderDirections = 360;
constexpr int kListCapacity = kRsMaxNames;
// Width of one text in the flat blocks passed to the settings and the value buffer. Writer and
// reader must use the same width, because element i is found at i * 72.
constexpr int kSlotTextLength = 72;
constexpr std::string_view kOrigin = "LISKAVOR FREQ";

// A plain substring test, so the order of tests matters: "+RVa+Acc" is also found in
// "LTR+RVa+Acc", and the longer piece has to be tried first.
bool contains(std::string_view action, std::string_view piece) { return action.find(piece) != std::string_view::npos; }

int intSetting(std::string_view key, int fallback = 0) {
  // The fallback is in place before the call, so it is the result whenever RAGEIC leaves the value
  // alone.
  int value = fallback;
  RAGEIC(key, value);
  return value;
}

float realSetting(std::string_view key) {
  float value = 0.0f;
  RAGERC(key, value);
  return value;
}

std::string textSetting(std::string_view key) {
  FixedText<kRaTextLength> value;
  RAGETC(key, value.span());
  // A blank setting comes back as an empty string; PCPLOT relies on this to notice that no display
  // has been stored.
  return std::string(value.trimmed());
}

// ---- The replay record ------------------------------------------------------------
//
// Thirty slots, each a setting "DISPLAY ID <slot>", put back into the value
// buffer under the slot's name by PLOT and Refresh. Each keeps its own
// type, so that the buffer gets the values as the dialog gave them.

enum class SlotType { Alt, Txt, Int, Rea, Ivc, Rvc, Tvc };

struct Slot {
  // Serves twice: as the Ident in the value buffer and as the last part of the setting's key.
  std::string_view name;
  SlotType type;
};

// The type picks the reader in replaySlot, so it must match the SlotValues method that stores the
// slot: Fixval is Rea and stored by real(), RVaG is Tvc and stored by names(). Alt and Txt are
// both stored by text() and differ only in how they are put into the buffer. Replay follows the
// order of this table.
constexpr std::array<Slot, 30> kSlots = {{
    {"Spec", SlotType::Tvc},     {"RVar", SlotType::Tvc},    {"Absc", SlotType::Alt},    {"Prob", SlotType::Rea},
    {"DoF", SlotType::Int},      {"LSeq", SlotType::Int},    {"USeq", SlotType::Int},    {"RCSp", SlotType::Ivc},
    {"RSpec", SlotType::Ivc},    {"STR", SlotType::Ivc},     {"Froude", SlotType::Rvc},  {"WavDir", SlotType::Rea},
    {"Plane", SlotType::Alt},    {"MBody", SlotType::Tvc},   {"MWavDir", SlotType::Rvc}, {"Body", SlotType::Txt},
    {"Freq", SlotType::Rvc},     {"Elem", SlotType::Ivc},    {"RVaS", SlotType::Txt},    {"RVaC", SlotType::Txt},
    {"RVaG", SlotType::Tvc},     {"WavDi1", SlotType::Rea},  {"WavDi2", SlotType::Rea},  {"WavDi3", SlotType::Rea},
    {"WavDi4", SlotType::Rea},   {"MWavDi5", SlotType::Rvc}, {"MWavDi6", SlotType::Rvc}, {"Fixval", SlotType::Rea},
    {"Order", SlotType::Alt},    {"2ndType", SlotType::Alt},
}};

std::string slotKey(std::string_view slot) { return "DISPLAY ID " + std::string(slot); }

// The values of one accepted display, stored only when the display drew.
class SlotValues {
 public:
  // The value is copied but the slot name is kept as a view, so the name must outlive this object.
  // The callers pass literals or names from static tables.
  void text(std::string_view slot, std::string_view value) { texts_.emplace_back(slot, std::string(value)); }
  void integer(std::string_view slot, int value) { ints_.emplace_back(slot, value); }
  void real(std::string_view slot, float value) { reals_.emplace_back(slot, value); }
  void integers(std::string_view slot, std::vector<int> values) { intVectors_.emplace_back(slot, std::move(values)); }
  void reals(std::string_view slot, std::vector<float> values) { realVectors_.emplace_back(slot, std::move(values)); }
  void names(std::string_view slot, std::vector<std::string> values) {
    textVectors_.emplace_back(slot, std::move(values));
  }

  // Writes by type, not in the order of collection. Slots that this display did not collect keep
  // what an earlier display stored: drawing a surface leaves an older Fixval in place.
  void store() const {
    for (const auto& [slot, value] : texts_) RACHTC(slotKey(slot), value);
    for (const auto& [slot, value] : ints_) RACHIC(slotKey(slot), value);
    for (const auto& [slot, value] : reals_) RACHRC(slotKey(slot), value);
    // A vector is removed first, so that it never keeps elements of an
    // older, longer display.
    int st = 0;
    for (const auto& [slot, values] : intVectors_) {
      RARSIA(slotKey(slot));
      // An empty vector stays removed, and replaySlot then puts its Ident as undefined instead of
      // as a list of no elements.
      if (!values.empty()) RACHIA(slotKey(slot), static_cast<int>(values.size()), values, 1, st);
    }
    for (const auto& [slot, values] : realVectors_) {
      RARSRA(slotKey(slot));
      if (!values.empty()) RACHRA(slotKey(slot), static_cast<int>(values.size()), values, 1, st);
    }
    for (const auto& [slot, values] : textVectors_) {
      RARSTA(slotKey(slot));
      if (values.empty()) continue;
      // One blank-filled block with fixed-width fields: two names take 144 characters, the second
      // starting at 72. The blanks are what lets the reader trim each name again.
      std::string block(values.size() * kSlotTextLength, ' ');
      for (std::size_t i = 0; i < values.size(); ++i)
        ftAssign(FText(block.data() + i * kSlotTextLength, kSlotTextLength), values[i]);
      RACHTA(slotKey(slot), static_cast<int>(values.size()), RkTexts{FText(block.data(), block.size()), kSlotTextLength},
             1, st);
    }
  }

 private:
  std::vector<std::pair<std::string_view, std::string>> texts_;
  std::vector<std::pair<std::string_view, int>> ints_;
  std::vector<std::pair<std::string_view, float>> reals_;
  std::vector<std::pair<std::string_view, std::vector<int>>> intVectors_;
  std::vector<std::pair<std::string_view, std::vector<float>>> realVectors_;
  std::vector<std::pair<std::string_view, std::vector<std::string>>> textVectors_;
};

// Puts slot S back into the value buffer under its name; the buffer's
// status (a vector that is not stored is put as undefined).
int replaySlot(const Slot& s) {
  // Scalars are put as they are read, while a vector is put only if its setting can be read and
  // has at least one element. Every slot is answered one way or the other, so the buffer knows
  // each Ident of the table after a replay.
  const std::string key = slotKey(s.name);
  int xs = kXsOk;
  int count = 0;
  int st = 0;
  int stored = 0;
  switch (s.type) {
    case SlotType::Alt:
    case SlotType::Txt: {
      const std::string value = textSetting(key);
      // An empty text is passed on as one blank, not as a view of length zero.
      if (s.type == SlotType::Alt)
        XSPALT(s.name, value.empty() ? std::string_view(" ") : std::string_view(value), xs);
      else
        XSPTXT(s.name, value.empty() ? std::string_view(" ") : std::string_view(value), xs);
      return xs;
    }
    case SlotType::Int:
      XSPINT(s.name, intSetting(key), xs);
      return xs;
    case SlotType::Rea:
      XSPREA(s.name, realSetting(key), xs);
      return xs;
    case SlotType::Ivc: {
      // Sized to the full capacity because RAGEIA writes into it; COUNT then tells how many of the
      // elements are real.
      std::vector<int> values(kListCapacity);
      RAGEIA(key, kListCapacity, 1, count, values, st);
      if (st < 0 || count <= 0) break;
      XSPIVC(s.name, values, count, stored, xs);
      return xs;
    }
    case SlotType::Rvc: {
      std::vector<float> values(kListCapacity);
      RAGERA(key, kListCapacity, 1, count, values, st);
      if (st < 0 || count <= 0) break;
      XSPRVC(s.name, values, count, stored, xs);
      return xs;
    }
    case SlotType::Tvc: {
      std::string block(static_cast<std::size_t>(kListCapacity) * kSlotTextLength, ' ');
      RAGETA(key, kListCapacity, 1, count, RkTexts{FText(block.data(), block.size()), kSlotTextLength}, st);
      if (st < 0 || count <= 0) break;
      // The views point into BLOCK, which must stay alive and unchanged until XSPTVC has returned.
      std::vector<std::string_view> views;
      for (int i = 0; i < count; ++i)
        views.push_back(ftTrimmed(std::string_view(block).substr(static_cast<std::size_t>(i) * kSlotTextLength,
                                                                 kSlotTextLength)));
      XSPTVC(s.name, views, count, stored, xs);
      return xs;
    }
  }
  // Reached by the break of the three vector cases, when the setting is unreadable or has no
  // elements.
  XSPUND(s.name, xs);
  return xs;
}

// ---- Values read from the dialog ------------------------------------------------

bool holds(std::string_view ident) { return XSTEST("IDENT", ident) != 0; }

// "No <what> has been selected" (severity 2): the refusal of an empty
// choice.
void noneSelected(std::string_view what, int& status) {
  MSGPUT("No " + std::string(what) + " has been selected");
  MSGUSE(2);
  status = kRefused;
}

// A choice read back: its values, or nothing after the message of an
// empty choice (STATUS 1).
template <class T>
bool chosen(int xs, int n, std::vector<T>& values, std::string_view what, int& status) {
  // On entry VALUES has the capacity as its size, and here it is cut to what was read: capacity 10
  // with n = 3 leaves 3 elements. A count above the capacity is held down to the capacity, so
  // resize cannot add elements that were never read.
  if (xs == kXsOk && n > 0) {
    values.resize(static_cast<std::size_t>(std::min<std::size_t>(static_cast<std::size_t>(n), values.size())));
    return true;
  }
  values.clear();
  // No entry and an entry with zero elements are the same mistake for the user and get the same
  // message. Other codes add no second message.
  if (xs == kXsOk || xs == kXsNoEntry)
    noneSelected(what, status);
  else
    status = kRefused;  // the buffer has said why
  return false;
}

// An Ident the buffer does not hold at all (a replay whose display keeps
// no slot for it) is an empty choice as well.
bool missing(std::string_view ident, std::string_view what, int& status) {
  // True means refused, with the message given and STATUS set, so callers return at once.
  if (holds(ident)) return false;
  noneSelected(what, status);
  return true;
}

bool readNames(std::string_view ident, int capacity, std::string_view what, std::vector<std::string>& names,
               int& status) {
  if (missing(ident, what, status)) return false;
  std::string block(static_cast<std::size_t>(capacity) * kSlotTextLength, ' ');
  // The fields are windows into BLOCK, one per possible name. BLOCK must not be resized while they
  // are in use.
  std::vector<FText> fields;
  fields.reserve(static_cast<std::size_t>(capacity));
  for (int i = 0; i < capacity; ++i)
    fields.emplace_back(block.data() + static_cast<std::size_t>(i) * kSlotTextLength, kSlotTextLength);
  int n = 0;
  int xs = 0;
  XSGTVC(ident, fields, capacity, n, xs);
  // Its contents do not matter. It lets chosen apply its count and message rules to texts, and its
  // size afterwards is the number of names to copy.
  std::vector<int> index(static_cast<std::size_t>(capacity));
  if (!chosen(xs, n, index, what, status)) return false;
  // Cleared only after a successful read, so a refusal leaves the caller's names as they were.
  names.clear();
  for (std::size_t i = 0; i < index.size(); ++i)
    names.emplace_back(ftTrimmed(std::string_view(fields[i].data(), fields[i].size())));
  return true;
}

bool readInts(std::string_view ident, int capacity, std::string_view what, std::vector<int>& values, int& status) {
  if (missing(ident, what, status)) return false;
  // Gives XSGIVC room for CAPACITY values; chosen cuts the vector to the number read, or empties
  // it on refusal.
  values.assign(static_cast<std::size_t>(capacity), 0);
  int n = 0;
  int xs = 0;
  XSGIVC(ident, values, capacity, n, xs);
  return chosen(xs, n, values, what, status);
}

bool readReals(std::string_view ident, int capacity, std::string_view what, std::vector<float>& values,
               int& status) {
  if (missing(ident, what, status)) return false;
  values.assign(static_cast<std::size_t>(capacity), 0.0f);
  int n = 0;
  int xs = 0;
  XSGRVC(ident, values, capacity, n, xs);
  return chosen(xs, n, values, what, status);
}

// One name: a blank one is an empty choice.
bool readName(std::string_view ident, std::string_view what, std::string& name, int& status) {
  if (missing(ident, what, status)) return false;
  FixedText<kSlotTextLength> text;
  int xs = 0;
  XSGTXT(ident, text.span(), xs);
  name = std::string(text.trimmed());
  if (xs == kXsOk && !name.empty()) return true;
  // A blank name that was read without error is refused with the same message as a missing entry.
  if (xs == kXsOk || xs == kXsNoEntry)
    noneSelected(what, status);
  else
    status = kRefused;
  return false;
}

bool readInt(std::string_view ident, int& value, int& status) {
  int xs = 0;
  XSGINT(ident, value, xs);
  // STATUS is set on failure and left alone otherwise. Callers chain several reads with ||, which
  // stops at the first failure without a later success hiding it. No message is added here.
  if (xs != kXsOk) status = kRefused;
  return xs == kXsOk;
}

bool readReal(std::string_view ident, float& value, int& status) {
  int xs = 0;
  XSGREA(ident, value, xs);
  if (xs != kXsOk) status = kRefused;
  return xs == kXsOk;
}

// The number (from 1) of the alternative chosen under IDENT among
// CHOICES; 0 after the programming-error message when it matches none.
int alternative(std::string_view ident, std::span<const std::string_view> choices, std::string_view action,
                std::string& text, int& status) {
  // The text is handed back as well as its number, because the text is what the replay slot keeps.
  // The number is the position in CHOICES, so for the two abscissae "Log-Q" gives 1 and "Wave
  // Direction" gives 2.
  FixedText<20> value;
  int xs = 0;
  XSGALT(ident, value.span(), xs);
  text = std::string(value.trimmed());
  if (xs != kXsOk) {
    status = kRefused;
    return 0;
  }
  const int k = LXKWMT(text, choices, static_cast<int>(choices.size()));
  if (k >= 1) return k;
  MSGPUT("Programming error: PCDISF does not recognise");
  MSGPUT("the alternative:");
  MSGAPT(1, text);
  MSGPUT("Action code:");
  MSGAPT(1, action);
  MSGPUT("Ident:");
  MSGAPT(1, ident);
  MSGUSE(5);
  status = kRefused;
  return 0;
}

// ---- Facts of the model the dialogs depend on ------------------------------------

// A display of several bodies: BODY ON PLOT 2, or MULTIPLE BODY 1 for the
// matrix displays.
bool severalBodies(std::string_view action) {
  // Without a value for BODY ON PLOT the fallback 1 means a single body, the current directory.
  return intSetting("BODY ON PLOT", 1) == 2 || (contains(action, "+Mat") && intSetting("MULTIPLE BODY") == 1);
}

// The current body has forward speeds: its directory's element of the
// setting FORWARD SPEED is positive.
bool forwardSpeeds() {
  // The answer belongs to the directory that is current at the call, so ask before entering the
  // common directory or letting a worker change it. Directories count from 1: directory 3 reads
  // values[2].
  int directory = 0;
  RSGETD(directory);
  std::array<int, kRsMaxDirectories> values{};
  int count = 0;
  int st = 0;
  RAGEIA("FORWARD SPEED", kRsMaxDirectories, 1, count, values, st);
  // Rejects a directory number beyond the elements stored or beyond the array, so the index below
  // stays in range. Such a body counts as having no forward speed.
  if (st < 0 || directory < 1 || directory > std::min(count, kRsMaxDirectories)) return false;
  return values[static_cast<std::size_t>(directory - 1)] > 0;
}

bool speedReduction() {
  std::array<int, 1> value{};
  int count = 0;
  int st = 0;
  RAGEIA("SPEED_REDUCT", 1, 1, count, value, st);
  // Anything but a stored 1 means no speed reduction, including a setting that cannot be read.
  return st >= 0 && count >= 1 && value[0] == 1;
}

// Froude numbers are chosen unless the body has no forward speed, or a
// long-term display works with speed reduction.
bool froudeChosen(std::string_view action) {
  // Decides both whether the dialog offers the list in prepare and whether accept reads it, so the
  // two phases stay in step.
  return forwardSpeeds() && !(contains(action, "Dis+LTR") && speedReduction());
}

// ---- Preparation ----------------------------------------------------------------

int prepare(std::string_view action) {
  // Stops at the first step the buffer refuses and returns its status. Idents the dialog does not
  // have are passed over, which lets one sequence serve the different dialogs.
  int xs = kXsOk;
  if (contains(action, "+RVa") && !contains(action, "+LTR")) {
    // Second order can be chosen only when MOKEYX finds a "2TC.NAM" entry; long-term dialogs are
    // excluded by the condition above.
    XSPVLD("Second", MOKEYX("2TC.NAM", " ", " ") ? kAvailable : kUnavailable, xs);
    if (xs != kXsOk) return xs;
  }
  const bool several = severalBodies(action);
  const auto availableAndUndefined = [&](std::string_view ident, bool available) {
    if (!holds(ident)) return kXsOk;
    int st = kXsOk;
    XSPVLD(ident, available ? kAvailable : kUnavailable, st);
    // Validity is set first, and the old value is dropped only for an Ident that is open for
    // input. A closed one keeps its value.
    if (st == kXsOk && available) XSPUND(ident, st);
    return st;
  };
  const auto undefined = [&](std::initializer_list<std::string_view> idents) {
    for (std::string_view ident : idents) {
      if (!holds(ident)) continue;
      int st = kXsOk;
      XSPUND(ident, st);
      if (st != kXsOk) return st;
    }
    return kXsOk;
  };
  if ((xs = availableAndUndefined("MBody", several)) != kXsOk) return xs;
  if ((xs = undefined({"RVar", "RVaG", "SPC", "MWavDir", "MWavDi5", "MWavDi6", "Spec"})) != kXsOk) return xs;
  if ((xs = availableAndUndefined("Body", several)) != kXsOk) return xs;
  if ((xs = undefined({"RCSp", "RSpec", "STR"})) != kXsOk) return xs;
  if ((xs = availableAndUndefined("Froude", froudeChosen(action))) != kXsOk) return xs;
  return undefined({"WavDir", "Freq", "Elem"});
}

// ---- List fills ----------------------------------------------------------------

// "No <what> exist" (severity 2), status 1.
void noneExist(std::string_view what, int& status) {
  MSGPUT("No " + std::string(what) + " exist");
  MSGUSE(2);
  status = kRefused;
}

// Puts a filled list; an empty one is refused with "No <what> exist".
template <class Values, class Put>
void fill(std::string_view ident, const Values& values, std::string_view what, Put put, int& status) {
  // PUT receives the Ident and the values and returns a buffer status. An empty list never reaches
  // it.
  if (values.empty()) {
    noneExist(what, status);
    return;
  }
  if (put(ident, values) != kXsOk) status = kRefused;
}

void fillBodies(std::string_view action, int& status) {
  // With a single body there is no list to fill, and STATUS stays 0.
  if (!severalBodies(action)) return;
  // A dialog has either the list MBody or the single choice Body; the list is preferred when the
  // buffer holds it.
  const std::string_view ident = holds("MBody") ? "MBody" : "Body";
  RsDirectoryKeeper keeper;
  keeper.enter(kCommonDirectory);
  RsWork& w = rswork();
  int n = 0;
  RSLSTK("SUP.NAM", " ", kRsMaxNames, n, w.nameSlots(), kRsNameSlotLength);
  // The matrix displays pass the names and their count through RSBODL in place, so the names must
  // not be copied out before this step.
  if (contains(action, "+Mat")) {
    int notFit = 0;
    RSBODL(kRsMaxNames, w.nameSlots(), kRsNameSlotLength, n, notFit);
  }
  std::vector<std::string> names;
  // Name slots are numbered from 1, unlike the vector they are copied to.
  for (int i = 1; i <= n; ++i)
    names.emplace_back(ftTrimmed(std::string_view(w.nameSlot(i).data(), kRsNameSlotLength)));
  fill(ident, names, "Body", pcPutTexts, status);
}

void fillDirections(std::string_view action, std::string_view which, int& status) {
  std::string ident;
  if (pcPart(action, 4, 7) == "SFD+Dir") {
    ident = "WavDir";
  } else {
    // The third letter tells a list from a single choice: "Dir" gives MWavDir and "Di5" gives
    // MWavDi5, but "Di1" gives WavDi1. The sectional force diagram takes one direction, hence its
    // own branch above.
    const char next = which.size() > 2 ? which[2] : ' ';
    ident = (next == 'r' || next == '5' || next == '6' ? "MWav" : "Wav") + std::string(which);
  }
  RsDirectoryKeeper keeper;
  keeper.enter(kCommonDirectory);
  RsWork& w = rswork();
  int count = 0;
  int overflow = 0;
  MOFWDA(kRsMaxRecords, count, w.realList, overflow);
  if (overflow != 0) {
    // Issued with the next message: how many directions the list lacks.
    MSGPUT("Internal storage restriction hit.");
    MSGPUT(std::to_string(overflow));
    MSGAPT(1, "wave directions not available.");
  }
  // The count is clamped before it becomes a span over the shared work array. The values must be
  // put before anything else reuses that array.
  const std::span<const float> directions(w.realList.data(), static_cast<std::size_t>(std::clamp(count, 0, kRsMaxRecords)));
  const auto put = [](std::string_view name, std::span<const float> values) {
    const int xs = pcPutReals(name, values);
    // MOFWDS gets the same Ident and length as the list just put, so it runs only after the put
    // has succeeded.
    return xs == kXsOk ? MOFWDS(name, static_cast<int>(values.size())) : xs;
  };
  fill(ident, directions, "Wave direction", put, status);
}

void fillList(std::string_view action, int& status) {
  struct Names {
    std::string_view piece, ident, keyField, filter;
    int directory;
    std::string_view what;
  };
  // The first row whose piece occurs in the action is used. The pieces differ partly by letter
  // case alone, as "+RVa+Fil" and "+RVS+Fil" do not but "+SPP" and "+SPC" show by one letter.
  // Specific points and speed-reduction curves are looked up in the common directory, the other
  // rows in the current one.
  static constexpr std::array<Names, 8> kNames = {{
      {"+RVS+Fil", "RVaS", "2TC.NAM", " ", kPcCurrentDirectory, "Second order response variable"},
      {"+RVC+Fil", "RVaC", "2TC.NAM", " ", kPcCurrentDirectory, "Second order response variable"},
      {"+RVG+Fil", "RVaG", "2TC.NAM", " ", kPcCurrentDirectory, "Second order response variable"},
      {"+RVL+Fil", "RVar", "LTC.NAM", "RESPONSE", kPcCurrentDirectory, "Response variable"},
      {"+SPL+Fil", "Spec", "LTC.NAM", "SLAMMING", kPcCurrentDirectory, "Slamming stations"},
      {"+SPP+Fil", "Spec", "SPP.NAM", " ", kCommonDirectory, "Specific point"},
      {"+SPC+Fil", "SPC", "SPD.NAM", " ", kCommonDirectory, "Speed-reduction curve"},
      {"+RVa+Fil", "RVar", "TRC.NAM", " ", kPcCurrentDirectory, "Response variable"},
  }};
  struct Numbers {
    std::string_view piece, ident, filter, what;
  };
  static constexpr std::array<Numbers, 3> kNumbers = {{
      {"+RCS+Fil", "RCSp", "RES-SPC-CROSS", "Response Co spectrum"},
      {"+RSp+Fil", "RSpec", "RES-SPC-AUTO", "Response spectrum"},
      {"+STR+Fil", "STR", "SHO-TRM-RESP", "Short term response"},
  }};

  if (contains(action, "+Bdy+Fil")) {
    fillBodies(action, status);
    return;
  }
  for (const Names& f : kNames) {
    if (!contains(action, f.piece)) continue;
    const std::vector<std::string> names = pcListNames(f.keyField, f.filter, f.directory);
    // Ends with STATUS 0 and no list put, where fill would have refused the empty list and with it
    // the dialog.
    if (names.empty() && f.piece == "+RVa+Fil" && MOKEYX("2TC.NAM", " ", " ")) {
      // Second-order variables can still be chosen in the same dialog.
      MSGPUT("No first order response variable exist");
      MSGUSE(1);
      return;
    }
    fill(f.ident, names, f.what, pcPutTexts, status);
    return;
  }
  for (std::string_view which : {"Dir", "Di1", "Di2", "Di3", "Di4", "Di5", "Di6"}) {
    if (!contains(action, "+" + std::string(which) + "+Fil")) continue;
    fillDirections(action, which, status);
    return;
  }
  for (const Numbers& f : kNumbers) {
    if (!contains(action, f.piece)) continue;
    fill(f.ident, pcResultNumbers(f.filter), f.what, pcPutInts, status);
    return;
  }
  if (contains(action, "+Ele+Fil")) {
    std::vector<int> elements;
    // Gives the 36 codes 11 to 16, 21 to 26 and so on up to 66; i = 2 and j = 3 make 23. DISMAT
    // takes its elements in this coding.
    for (int i = 1; i <= 6; ++i)
      for (int j = 1; j <= 6; ++j) elements.push_back(10 * i + j);
    if (pcPutInts("Elem", elements) != kXsOk) status = kRefused;
    return;
  }
  // Copied because FText is built over writable characters and ACTION is a read-only view.
  std::string text(action);
  rsIllegalAction("PCDISF", FText(text.data(), text.size()), status);
}

// ---- Accept ------------------------------------------------------------------------

// What every worker gets besides its own values.
struct Selection {
  bool several = false;
  std::vector<std::string> bodies;  // empty: the current directory
  // Tells a list that is absent from one that is present but empty. Only a list that is held can
  // be refused as an empty choice or have its slot written.
  bool directionsHeld = false;
  std::vector<float> directions;
  bool froudeHeld = false;
  std::vector<float> froudes;  // empty: Froude number 0 alone
  bool froudeSlot = false;     // the slot is written again (emptied when none was read)
};

// Values of a list the buffer holds, empty when it holds none.
std::vector<float> heldReals(std::string_view ident, int capacity) {
  std::vector<float> values(static_cast<std::size_t>(capacity));
  int n = 0;
  int xs = 0;
  if (holds(ident)) XSGRVC(ident, values, capacity, n, xs);
  // A failed read and an absent Ident both give an empty vector without a message; readSelection
  // decides whether that is an error for the display at hand.
  values.resize(xs == kXsOk ? static_cast<std::size_t>(std::clamp(n, 0, capacity)) : 0);
  return values;
}

// The order carries meaning: position 1 leads to DISLTQ and position 2 to DISLTD.
constexpr std::array<std::string_view, 2> kAbscissas = {"Log-Q", "Wave Direction"};

// The displays drawn per wave direction and Froude number: the first-order
// response variables, the long-term displays and the sectional force
// diagram. Only they need a choice of both; the other displays pass over
// what the buffer holds of them (a replay puts every slot back, also the
// lists of an older display of another kind, or undefined ones).
bool drawnPerDirection(std::string_view action) {
  // Long-term displays qualify whatever they show. For response variables it depends on the order
  // chosen, since second order has direction Idents of its own.
  if (contains(action, "LTR+")) return true;
  if (!contains(action, "+RVa+Acc")) return false;
  FixedText<20> order;
  int xs = 0;
  XSGALT("Order", order.span(), xs);
  return xs == kXsOk && order.trimmed() == "First Order";
}

// Of those, the long-term display against the wave direction draws every
// stored direction: its dialog has no direction list of its own.
bool directionsChosen(std::string_view action) {
  if (!drawnPerDirection(action)) return false;
  if (!contains(action, "LTR+RVa+") && !contains(action, "LTR+Sla+")) return true;
  FixedText<20> abscissa;
  int xs = 0;
  XSGALT("Absc", abscissa.span(), xs);
  // If the abscissa cannot be read, directions count as required; only a recognised "Wave
  // Direction" lifts the demand.
  return !(xs == kXsOk && LXKWMT(abscissa.trimmed(), kAbscissas, static_cast<int>(kAbscissas.size())) == 2);
}

bool readSelection(std::string_view action, Selection& s, int& status) {
  // Without several bodies the list stays empty, which the workers take as the current directory.
  s.several = severalBodies(action);
  if (s.several) {
    if (holds("MBody")) {
      if (!readNames("MBody", kMaxBodies, "Body", s.bodies, status)) return false;
    } else {
      std::string body;
      if (!readName("Body", "Body", body, status)) return false;
      s.bodies = {body};
    }
  }
  const bool perDirection = drawnPerDirection(action);
  s.directionsHeld = holds("MWavDir");
  s.directions = heldReals("MWavDir", kListCapacity);
  if (directionsChosen(action) && s.directionsHeld && s.directions.empty()) {
    noneSelected("Wave direction", status);
    return false;
  }
  // Wider than froudeHeld on purpose: for a long-term display with speed reduction the numbers are
  // not read, yet the slot is rewritten empty, so a replay does not bring back Froude numbers of
  // an older display.
  s.froudeSlot = holds("Froude") && forwardSpeeds();
  s.froudeHeld = holds("Froude") && froudeChosen(action);
  if (s.froudeHeld) s.froudes = heldReals("Froude", kMaxFroude);
  // The sectional force diagram is added here because it loops over Froude numbers too, although
  // it reads its single direction itself.
  if ((perDirection || contains(action, "SFD+Acc")) && s.froudeHeld && s.froudes.empty()) {
    noneSelected("Froude number", status);
    return false;
  }
  return true;
}

constexpr std::array<std::string_view, 2> kOrders = {"First Order", "Second Order"};
constexpr std::array<std::string_view, 3> kSecondTypes = {"Surface", "Contour", "Graph"};
constexpr std::array<std::string_view, 3> kPlanes = {"XY Plane", "XZ Plane", "YZ Plane"};

void longTermResponse(std::string_view action, const Selection& s, SlotValues& slots, int& status, int& worker) {
  // A refusal in this and the following display functions sets STATUS and leaves WORKER at 0.
  // Slots are collected whatever the worker reports, because accept discards them when the display
  // fails.
  const bool slamming = contains(action, "LTR+Sla+Acc");
  const std::string_view ident = slamming ? "Spec" : "RVar";
  std::vector<std::string> names;
  if (!readNames(ident, kListCapacity, slamming ? "Specific point" : "Response variable", names, status)) return;
  std::string abscissa;
  const int k = alternative("Absc", kAbscissas, action, abscissa, status);
  if (k == 0) return;
  if (k == 1) {
    DISLTQ(slamming, s.bodies, names, s.directions, s.froudes, worker);
  } else {
    float probability = 0.0f;
    if (!readReal("Prob", probability, status)) return;
    DISLTD(slamming, s.bodies, names, probability, s.froudes, worker);
    slots.real("Prob", probability);
  }
  slots.names(ident, names);
  slots.text("Absc", abscissa);
}

void longTermSections(const Selection& s, SlotValues& slots, int& status, int& worker) {
  int dof = 0;
  int lower = 0;
  int upper = 0;
  float probability = 0.0f;
  // Evaluated from left to right and stopped at the first value that fails, so the worker runs
  // with four valid readings or not at all.
  if (!readInt("DoF", dof, status) || !readReal("Prob", probability, status) || !readInt("LSeq", lower, status) ||
      !readInt("USeq", upper, status))
    return;
  DISLTS(s.bodies, dof, probability, s.directions, lower, upper, s.froudes, worker);
  slots.integer("DoF", dof);
  slots.real("Prob", probability);
  slots.integer("LSeq", lower);
  slots.integer("USeq", upper);
}

void matrix(std::string_view action, const Selection& s, SlotValues& slots, int& status, int& worker) {
  std::vector<int> elements;
  if (!readInts("Elem", kListCapacity, "Matrix element", elements, status)) return;
  // Damping is the kind left when the action names neither of the other two.
  std::string_view kind = "DAMPING";
  if (contains(action, "+AdM")) kind = "ADDMASS";
  if (contains(action, "+Pot")) kind = "POTENTIA";
  DISMAT(s.bodies, kind, elements, worker);
  slots.integers("Elem", elements);
}

void spectra(std::string_view action, const Selection& s, SlotValues& slots, int& status, int& worker) {
  struct Kind {
    std::string_view piece, ident, what;
  };
  static constexpr std::array<Kind, 3> kKinds = {{{"+RCS+Acc", "RCSp", "Response Co spectrum"},
                                                  {"+RSp+Acc", "RSpec", "Response spectrum"},
                                                  {"+STR+Acc", "STR", "Short term response"}}};
  // The first matching piece decides the Ident to read, the worker and the slot. The co-spectra
  // share DISRSP with the spectra and are told apart by its first argument.
  for (const Kind& k : kKinds) {
    if (!contains(action, k.piece)) continue;
    std::vector<int> numbers;
    if (!readInts(k.ident, kListCapacity, k.what, numbers, status)) return;
    if (k.ident == "STR")
      DISSTR(s.bodies, numbers, worker);
    else
      DISRSP(k.ident == "RCSp", s.bodies, numbers, worker);
    slots.integers(k.ident, numbers);
    return;
  }
}

void secondOrder(std::string_view action, const Selection& s, SlotValues& slots, int& status, int& worker) {
  std::string type;
  const int k = alternative("2ndType", kSecondTypes, action, type, status);
  if (k == 0) return;
  // DISRVS draws one variable of one body, so only the first chosen body is used; a blank name
  // stands for the current directory.
  const std::string firstBody = s.bodies.empty() ? std::string(" ") : s.bodies.front();
  if (k == 1 || k == 2) {
    // Surface and contour have separate Idents for the variable and both directions. Storing one
    // therefore leaves the stored choices of the other untouched.
    const bool surface = k == 1;
    const std::string_view ident = surface ? "RVaS" : "RVaC";
    const std::string_view first = surface ? "WavDi1" : "WavDi3";
    const std::string_view second = surface ? "WavDi2" : "WavDi4";
    std::string name;
    float d1 = 0.0f;
    float d2 = 0.0f;
    if (!readName(ident, "Second order response variable", name, status) || !readReal(first, d1, status) ||
        !readReal(second, d2, status))
      return;
    float low = 0.0f;
    float high = 0.0f;
    float step = 0.0f;
    // The levels come from settings and are not kept as slots, so a replayed contour uses the
    // levels in force at that time. A surface passes zeros.
    if (!surface) {
      low = realSetting("RVAR CONTOUR LOW");
      high = realSetting("RVAR CONTOUR HIGH");
      step = realSetting("RVAR CONTOUR STEP");
    }
    DISRVS(type, firstBody, name, d1, d2, low, high, step, worker);
    slots.text(ident, name);
    slots.real(first, d1);
    slots.real(second, d2);
  } else {
    std::vector<std::string> names;
    if (!readNames("RVaG", kListCapacity, "Second order response variable", names, status)) return;
    std::vector<float> first;
    std::vector<float> second;
    // The check for a held Ident comes first, so an absent list is passed on empty instead of
    // being refused here.
    if (holds("MWavDi5") && !readReals("MWavDi5", kMaxSecondOrderDirections, "Wave direction", first, status)) return;
    if (holds("MWavDi6") && !readReals("MWavDi6", kMaxSecondOrderDirections, "Wave direction", second, status))
      return;
    float fixed = 0.0f;
    if (!readReal("Fixval", fixed, status)) return;
    // The frequency along the line: the other one of the pair when a
    // single frequency is fixed, else the one the settings choose.
    const int ifix = intSetting("SECOND ORDER FIXED", 1);
    int iabsc = 0;
    if (ifix == 1)
      iabsc = 2;
    else if (ifix == 2)
      iabsc = 1;
    else if (ifix == 3)
      iabsc = intSetting("SECOND ORDER DIFX", 1);
    else
      iabsc = intSetting("SECOND ORDER SUMX", 1);
    DISRV2(s.bodies, names, first, second, ifix, fixed, iabsc, worker);
    slots.names("RVaG", names);
    slots.reals("MWavDi5", first);
    slots.reals("MWavDi6", second);
    slots.real("Fixval", fixed);
  }
  slots.text("2ndType", type);
}

void responseVariables(std::string_view action, const Selection& s, SlotValues& slots, int& status, int& worker) {
  std::string order;
  const int k = alternative("Order", kOrders, action, order, status);
  if (k == 0) return;
  if (k == 1) {
    std::vector<std::string> names;
    if (!readNames("RVar", kListCapacity, "Response variable", names, status)) return;
    DISRV1(s.bodies, names, s.directions, s.froudes, worker);
    slots.names("RVar", names);
  } else {
    secondOrder(action, s, slots, status, worker);
    // Leaves "Order" out when the second-order values could not be read. A worker that drew
    // nothing does not show here, since it reports through WORKER.
    if (status != 0) return;
  }
  slots.text("Order", order);
}

void sections(const Selection& s, SlotValues& slots, int& status, int& worker) {
  int dof = 0;
  float direction = 0.0f;
  std::vector<float> frequencies;
  int lower = 0;
  int upper = 0;
  // "Freq" is a list and is refused when empty, while the other four are single values; any
  // failure ends the display before the worker is called.
  if (!readInt("DoF", dof, status) || !readReal("WavDir", direction, status) ||
      !readReals("Freq", kListCapacity, "Frequency", frequencies, status) || !readInt("LSeq", lower, status) ||
      !readInt("USeq", upper, status))
    return;
  DISSFD(s.bodies, frequencies, dof, direction, lower, upper, s.froudes, worker);
  slots.integer("DoF", dof);
  slots.real("WavDir", direction);
  slots.reals("Freq", frequencies);
  slots.integer("LSeq", lower);
  slots.integer("USeq", upper);
}

void specificPoints(std::string_view action, SlotValues& slots, int& status, int& worker) {
  std::vector<std::string> names;
  if (!readNames("Spec", kListCapacity, "Specific point", names, status)) return;
  std::string plane;
  if (alternative("Plane", kPlanes, action, plane, status) == 0) return;
  // DISSPP runs with the common directory current, the same one the list of specific points was
  // filled from.
  RsDirectoryKeeper keeper;
  keeper.enter(kCommonDirectory);
  DISSPP(names, plane, worker);
  slots.names("Spec", names);
  slots.text("Plane", plane);
}

// Reads the values of the display, calls its worker (WORKER its status)
// and collects the slots to keep. STATUS 1 when the values could not be
// read or the action names no display.
void runWorker(std::string_view action, const Selection& s, SlotValues& slots, int& status, int& worker) {
  // The long-term tests come first because their actions also contain "+RVa+Acc" and "SFD+Acc",
  // which further down select the other displays.
  if (contains(action, "LTR+RVa+Acc") || contains(action, "LTR+Sla+Acc")) {
    longTermResponse(action, s, slots, status, worker);
  } else if (contains(action, "LTR+SFD+Acc")) {
    longTermSections(s, slots, status, worker);
  } else if (contains(action, "+Mat")) {
    matrix(action, s, slots, status, worker);
  } else if (contains(action, "+RCS+Acc") || contains(action, "+RSp+Acc") || contains(action, "+STR+Acc")) {
    spectra(action, s, slots, status, worker);
  } else if (contains(action, "+SPC+Acc")) {
    std::vector<std::string> names;
    if (readNames("SPC", kListCapacity, "Speed-reduction curve", names, status)) DISSPC(s.bodies, names, worker);
  } else if (contains(action, "+RVa+Acc")) {
    responseVariables(action, s, slots, status, worker);
  } else if (contains(action, "SFD+Acc")) {
    sections(s, slots, status, worker);
  } else if (contains(action, "+SPP+Acc")) {
    specificPoints(action, slots, status, worker);
  } else {
    std::string text(action);
    rsIllegalAction("PCDISF", FText(text.data(), text.size()), status);
  }
}

// The slots every display shares: bodies, directions and Froude numbers.
void commonSlots(const Selection& s, SlotValues& slots) {
  // Both slots are written so that a replay can answer either Ident: bodies A and B store MBody as
  // A and B, and Body as A. For a display of the current directory alone both keep their older
  // contents.
  if (s.several && !s.bodies.empty()) {
    slots.names("MBody", s.bodies);
    slots.text("Body", s.bodies.front());
  }
  if (s.directionsHeld) slots.reals("MWavDir", s.directions);
  if (s.froudeSlot) slots.reals("Froude", s.froudes);
}

void accept(std::string_view action, int& status) {
  // The workers expect a graph without old curves or data vectors, so these are deleted before
  // anything is selected or drawn.
  PNKCUR(-1);
  PNKVEC(-1);
  int st = 0;
  PNIDIS("GRAPH", kDisGraph, st);
  if (st == 0) PNGSET(st);
  if (st != 0) {
    status = kRefused;
    return;
  }
  // The shared choices are read before the drawing begins, so an empty one is refused with no
  // drawing to end.
  Selection selection;
  if (!readSelection(action, selection, status)) return;

  // A plot file that cannot be opened (its name too long, say) or a device
  // that cannot start refuses the display before anything is read.
  PNBDRW(st);
  if (st != 0) {
    // Starting a device can stop the graphics package as well.
    pnRecoverReleasedDevices();
    status = kRefused;
    return;
  }
  PNBDIS("GRAPH", kDisGraph, st);
  if (st != 0) {
    // The drawing is already open at this point and must be ended before leaving. The call
    // overwrites ST, which is no longer needed.
    PNEDRW(st);
    status = kRefused;
    return;
  }
  FixedText<20> adjust("Adjust");
  PNOGAD("PUT", adjust.span());

  SlotValues slots;
  // Kept apart from STATUS: it stays 0 when the values are refused before a worker is called.
  int worker = 0;
  {
    RsDirectoryKeeper keeper;  // some workers leave a body's directory current
    runWorker(action, selection, slots, status, worker);
  }
  // A positive worker status means that some objects were left out but the graph was drawn, so the
  // display still counts and is stored.
  if (status == 0 && worker < 0) status = kRefused;

  // A serious graphics error released every device: the drawing is gone
  // with them, and the display is refused.
  if (pnRecoverReleasedDevices()) {
    status = kRefused;
    return;
  }
  // Also run when the display has been refused, so that a failed worker does not leave the drawing
  // open.
  PNEDIS(st);
  PNEDRW(st);
  // Asked again because ending the drawing can itself hit a serious graphics error.
  if (pnRecoverReleasedDevices()) status = kRefused;
  if (status != 0) return;

  // Nothing is stored before this point, so a refused display leaves the record of the previous
  // one available for PLOT and Refresh.
  commonSlots(selection, slots);
  slots.store();
  RACHTC("DISPLAY ACTION", action);
  RACHTC("DISPLAY ORIGIN", kOrigin);
}

}  // namespace

void PCDISF(FText actionText, int& status) {
  status = 0;
  RsDirectoryKeeper keeper;
  const std::string action(rsActionText(actionText));
  // The three phases exclude each other and are recognised from the action by XSTEST. Only the
  // accept phase draws and writes the replay record.
  if (XSTEST("UPD", action) != 0) {
    if (prepare(action) != kXsOk) status = kRefused;
  } else if (XSTEST("FIL", action) != 0) {
    fillList(action, status);
  } else if (XSTEST("ACC", action) != 0) {
    accept(action, status);
  } else {
    rsIllegalAction("PCDISF", actionText, status);
  }
}

void PCPLOT(FText actionText, int& status) {
  status = 0;
  RsDirectoryKeeper keeper;
  const std::string action(rsActionText(actionText));
  // Read before anything changes it, since the keeper below restores this value.
  const int destination = intSetting("DISP DESTINA", 1);
  // DISP DESTINA is the user's, whatever happens below.
  struct DestinationKeeper {
    int value;
    // Runs on every return below, so the temporary destination 2 does not outlive the call.
    ~DestinationKeeper() { RACHIC("DISP DESTINA", value); }
  } destinationKeeper{destination};

  if (action != "Plo+Acc" && action != "Fil+Plo+Acc" && action != "Dis+Ref+Acc") {
    rsIllegalAction("PCPLOT", actionText, status);
    return;
  }
  // A display made by the other origin has its own replay routine, so it is handed over before the
  // record kept here is looked at.
  if (textSetting("DISPLAY ORIGIN") == "MOLIB") {
    MOCPLO(actionText, status);
    return;
  }
  std::string last = textSetting("DISPLAY ACTION");
  if (last.empty()) {
    MSGPUT("No display has been performed");
    MSGUSE(2);
    status = kRefused;
    return;
  }
  // Matches both "Plo+Acc" and "Fil+Plo+Acc"; "Dis+Ref+Acc" does not match and draws to the user's
  // own destination.
  if (contains(action, "Plo+Acc")) RACHIC("DISP DESTINA", 2);
  // Comes before the slots are put, so that the accept phase works on the replayed values.
  ZbAiClear();
  for (const Slot& s : kSlots) {
    // The first slot the buffer refuses ends the replay, before any drawing has been touched.
    if (replaySlot(s) != kXsOk) {
      status = kRefused;
      return;
    }
  }
  // The stored action was written by accept, so this enters the accept phase again. A successful
  // replay stores its record anew.
  PCDISF(FText(last.data(), last.size()), status);
}

void registerDisplayRoutines() {
  // Makes the two routines callable by name, both under the Fortran 77 convention that their text
  // and status arguments follow.
  AIRGCB(kIvConventionF77, ivRoutine(&PCDISF), "PCDISF");
  AIRGCB(kIvConventionF77, ivRoutine(&PCPLOT), "PCPLOT");
}

}  // namespace liskavor
