/*
 * Switches the current database directory through a dialog, and builds a list of speeds from the
 * directory that is current. Both callbacks remember the directory first. PCSELF picks its step by
 * the end of the action text and looks up SUP rows in directory 1; only a successful accept leaves
 * another directory current. PCLSTF accepts one exact action, goes through the TRC names and
 * merges their speeds into one list. The names and the speeds lie in separate buffers of the
 * shared work area, so the name slots stay valid while the speeds are read.
 */
#include "app/pcself.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "app/rsbody.h"
#include "app/rslstk.h"
#include "app/rswork.h"
#include "database/dedyn.h"
#include "database/rasett.h"
#include "database/rkcom.h"
#include "database/rkdir.h"
#include "database/rkfld.h"
#include "database/rkid.h"
#include "database/rkkey.h"
#include "environment/mosort.h"
#include "foundation/messag.h"
#include "ui/zbvalue.h"

namespace liskavor {

namespace {

constexpr int kCommonDirectory = 1;
constexpr int kMessageInfo = 0;
constexpr int kMessageRefusal = 2;
constexpr int kMessageIllegal = 5;
constexpr int kFroudeListCapacity = 10;

std::string_view actionView(FText action) { return std::string_view(action.data(), action.size()); }

// Trims the text before comparing, so padding behind the action does not hide its last letters.
bool endsWith(std::string_view text, std::string_view suffix) {
  text = ftTrimmed(text);
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

void illegalAction(std::string_view routine, FText action, int& status) {
  MSGPUT("Callback to S/R " + std::string(routine) + " is illegal. Action code:");
  MSGPUT(actionView(action));
  MSGUSE(kMessageIllegal);
  status = kPcSelfRefused;
}

void setDirectory(int directory) {
  int status = 0;
  RSSETD(directory, status);
}

// Name of the current body or data set: the BOD row of a body directory,
// "COMMON" in directory 1.
std::string currentBodyName(int directory) {
  // Any number up to 1 gets the common name without a lookup. For the others, a failed step gives
  // an empty name and no message.
  if (directory <= kCommonDirectory) return std::string(kRsCommonName);
  int idtab = 0, idfld = 0, kind = 0, status = 0;
  RKIDFN("BOD.NAM", idtab, idfld, kind, status);
  int records = 0;
  if (status != 0 || RKKYCT(idtab, records) < 1) return std::string();
  // Preset to JNOADR so that a lookup which finds nothing can be told from a real address.
  int iarec = JNOADR;
  RKADIX(idtab, idfld, JNONE, 1, iarec);
  if (iarec == JNOADR) return std::string();
  FixedText<kRsBodyNameLength> name;
  int nchr = kRsBodyNameLength;
  RKCV1(JGET, idtab, iarec, idfld, name.span(), nchr);
  return std::string(name.trimmed());
}

// The distinct Froude numbers of one transfer function's records.
std::vector<float> distinctFroude(int idtab, int iarec, int idfws, float tolerance) {
  RsWork& w = rswork();
  int n = 0;
  DEDYLN(idtab, iarec, idfws, n);
  n = std::clamp(n, 0, kRsMaxRecords);
  if (n > 0) DEDYAR(JGET, idtab, iarec, idfws, 1, n, std::span<float>(w.forwardSpeeds));
  std::vector<float> distinct;
  for (int i = 0; i < n; ++i) {
    const float v = w.forwardSpeeds[static_cast<std::size_t>(i)];
    // The first value met stands for all that lie within the tolerance of it: with 0.0005, the
    // speeds 0.2000, 0.2003 and 0.2100 give 0.2000 and 0.2100.
    if (MOIXTL(v, distinct, static_cast<int>(distinct.size()), tolerance) == kIxtlNone) distinct.push_back(v);
  }
  return distinct;
}

}  // namespace

void PCSELF(FText action, int& status) {
  status = 0;
  const std::string_view text = actionView(action);
  int d = 0;
  RSGETD(d);
  // Must be read before any change of directory, because the BOD row is taken from the directory
  // that is current at the call. The accept step still needs this old name for its message.
  const std::string current = currentBodyName(d);
  int xs = 0;

  if (endsWith(text, "Upd")) {
    XSPTXT("Name", current, xs);
  } else if (endsWith(text, "Fil")) {
    setDirectory(kCommonDirectory);
    RsWork& w = rswork();
    int count = 0;
    RSLSTK("SUP.NAM", " ", kRsMaxNames, count, w.nameSlots(), kRsNameSlotLength);
    // Put back at once, so that no later outcome of the fill can leave directory 1 current.
    setDirectory(d);
    if (count == 0) {
      MSGPUT("System error occured in S/R PCSELF");
      MSGPUT("No data sets or bodies exists");
      MSGPUT("Program execution terminated");
      MSGSYS("PCSELF");
    }
    std::vector<std::string_view> names;
    // These views point into the name slots and copy nothing, so the slots must not be refilled
    // before XSPTVC has been called.
    for (int i = 1; i <= count; ++i) names.emplace_back(w.nameSlot(i).data(), kRsNameSlotLength);
    int stored = 0;
    XSPTVC("Name", names, count, stored, xs);
  } else if (endsWith(text, "Acc")) {
    setDirectory(kCommonDirectory);
    FixedText<kRsBodyNameLength> chosen;
    XSGTXT("Name", chosen.span(), xs);
    if (xs == 0) {
      // Raised to upper case in place, so "hull" is looked up, stored and reported as "HULL".
      ftUpper(chosen.span());
      const int iarec = rsSupRow(chosen.view());
      if (iarec == JNOADR) {
        // Only SUP's names are offered, but a command file may give any
        // text: refuse it and let the user choose again.
        rsCannotFindBody(chosen.trimmed(), kMessageRefusal);
        XSNTRY(1);
        // Needed here because xs is still 0 and this branch returns before the common restore at
        // the end.
        setDirectory(d);
        status = kPcSelfRefused;
        return;
      }
      // The directory number is worked out from the SUP row while directory 1 is still current;
      // only then does the switch happen.
      setDirectory(rsSupDirectory(iarec));
      RACHTC("BODY NAME", chosen.trimmed());
      MSGPUT("Current data set or body changed from");
      MSGPUT("$$$$$$$$$$$$$$$$  to  $$$$$$$$$$$$$$$$");
      // The old name has to be handed over before the new one, to match the "from" and "to" of the
      // text.
      MSGPTS(current);
      MSGPTS(chosen.view());
      MSGUSE(kMessageInfo);
    }
  } else {
    illegalAction("PCSELF", action, status);
    return;
  }
  if (xs != 0) {
    status = kPcSelfRefused;
    setDirectory(d);
  }
}

void PCLSTF(FText action, int& status) {
  status = 0;
  int remembered = 0;
  RSGETD(remembered);
  if (!ftEqual(actionView(action), "Froude+Fil")) {
    illegalAction("PCLSTF", action, status);
    return;
  }
  RsWork& w = rswork();
  int count = 0;
  RSLSTK("TRC.NAM", " ", kRsMaxNames, count, w.nameSlots(), kRsNameSlotLength);
  float tolerance = 0.0005f;
  RAGERC("TOLER FROUDE", tolerance);

  std::array<float, kFroudeListCapacity> froude;
  // Slots beyond collected keep this filler. The search, the sort and the hand-over to the dialog
  // all take collected as their length, so it is not shown.
  froude.fill(1000.0f);
  int collected = 0;
  int idtab = 0, idnam = 0, idfws = 0, kind = 0, lookup = 0;
  RKIDFN("TRC.NAM", idtab, idnam, kind, lookup);
  // If either field is unknown, lookup stays nonzero, the loop is skipped and the dialog gets an
  // empty list.
  if (lookup == 0) RKIDFN("TRC.FWS", idtab, idfws, kind, lookup);
  for (int i = 1; i <= count && lookup == 0; ++i) {
    int position = 0, iarec = JNOADR;
    RKKEYC(idtab, idnam, std::string_view(w.nameSlot(i).data(), kRsObjectNameLength), position, iarec);
    if (iarec == JNOADR) continue;
    const std::vector<float> own = distinctFroude(idtab, iarec, idfws, tolerance);
    // A transfer function whose only speed is near zero adds nothing, but a zero beside other
    // speeds counts: {0} is skipped, while {0, 0.2} adds both.
    if (own.size() == 1 && std::fabs(own[0]) < tolerance) continue;
    for (float v : own) {
      if (MOIXTL(v, froude, collected, tolerance) != kIxtlNone) continue;
      // More distinct speeds than the list holds: the first ten are kept.
      if (collected < kFroudeListCapacity) froude[static_cast<std::size_t>(collected++)] = v;
    }
  }
  std::array<int, kFroudeListCapacity> permutation{};
  // Sorting follows the cut to ten, so a longer set yields the first ten speeds met, in ascending
  // order, and not the ten smallest.
  if (collected > 1) MOSRTI(kSortAscending, collected, froude, permutation);
  int stored = 0, xs = 0;
  XSPRVC("FroudeList", std::span<const float>(froude.data(), static_cast<std::size_t>(collected)), collected,
         stored, xs);
  if (xs != 0) status = kPcSelfRefused;
  setDirectory(remembered);
}

}  // namespace liskavor
