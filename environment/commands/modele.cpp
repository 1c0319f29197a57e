// The DELETE workers: S-N curves, wave statistics, spreading functions,
// earthquake spectra and damping functions, removed by name.
//
// Rows that name a deleted object (scatter-diagram cells naming a
// spreading function, wave directions naming statistics, fatigue results
// naming a curve) are left as they are: their readers report the missing
// object when they meet it.
#include <string>
#include <vector>

#include "database/dedyn.h"
#include "database/rkcom.h"
#include "database/rkid.h"
#include "database/rkkey.h"
#include "environment/commands/mocmd.h"
#include "environment/motab.h"
#include "foundation/invokr.h"
#include "foundation/messag.h"
#include "ui/zbvalue.h"

namespace liskavor {

namespace {

constexpr std::size_t kShortName = 8;
constexpr std::size_t kLongName = 16;

// The names selected in the dialog, each `length` characters; false when
// the value buffer refuses them.
bool selectedNames(std::size_t length, std::vector<std::string>& names) {
  std::string chars(static_cast<std::size_t>(kMoListNames) * length, ' ');
  std::vector<FText> slots;
  slots.reserve(kMoListNames);
  for (int i = 0; i < kMoListNames; ++i)
    slots.emplace_back(chars.data() + static_cast<std::size_t>(i) * length, length);
  int count = 0;
  int xs = kXsOk;
  XSGTVC("Name", slots, kMoListNames, count, xs);
  if (xs != kXsOk) return false;
  names.clear();
  for (int i = 0; i < count && i < kMoListNames; ++i)
    names.emplace_back(slots[static_cast<std::size_t>(i)].data(), length);
  return true;
}

// Marks the dialog's name list undefined.
int clearNames() {
  int xs = kXsOk;
  XSPUND("Name", xs);
  return xs == kXsOk ? kMoCbkDone : kMoCbkRefused;
}

// Deletes every selected row of the table. `before` runs for each row
// found before it goes, `after` once it has gone. Status 1 when the names
// cannot be read.
template <class Before, class After>
int deleteSelected(std::string_view keyField, std::size_t length, Before before, After after) {
  std::vector<std::string> names;
  if (!selectedNames(length, names)) return kMoCbkRefused;
  for (std::string& name : names) {
    int idtab = 0;
    const int iarec = moFindRow(keyField, name, idtab);
    if (iarec == JNOADR) continue;
    before(name);
    DEDYRD(idtab, iarec);
    after(name);
  }
  return kMoCbkDone;
}

// Puts the names of the table's rows of the type prefix as "Name"; count:
// how many there were.
int putTableNames(std::string_view keyField, std::string_view prefix, int& count) {
  std::string chars(static_cast<std::size_t>(kMoListNames) * kShortName, ' ');
  count = 0;
  MOFLNA(keyField, prefix, kMoListNames, count,
         RkTexts{FText(chars.data(), chars.size()), static_cast<int>(kShortName)});
  std::vector<std::string_view> names;
  for (int i = 0; i < count; ++i)
    names.emplace_back(chars.data() + static_cast<std::size_t>(i) * kShortName, kShortName);
  int stored = 0;
  int xs = kXsOk;
  XSPTVC("Name", names, count, stored, xs);
  return xs == kXsOk ? kMoCbkDone : kMoCbkRefused;
}

// The fill of a name list for a deletion dialog. An empty table is told
// of, unless the last deletion emptied it: that fill only clears the mark.
int fillForDeletion(std::string_view keyField, std::string_view prefix, bool& deletedMark, std::string_view message1,
                    std::string_view message2) {
  int count = 0;
  const int put = putTableNames(keyField, prefix, count);
  if (count > 0) return put;
  const int undefined = clearNames();
  if (undefined != kMoCbkDone) return undefined;
  if (deletedMark) {
    deletedMark = false;
    return kMoCbkDone;
  }
  MSGPUT(message1);
  MSGAPT(1, message2);
  MSGUSE(kMoSevNote);
  return kMoCbkRefused;
}

int fillFunctions(std::string_view prefix) {
  int count = 0;
  return putTableNames("FUN.NAM", prefix, count);
}

void nothing(std::string&) {}

}  // namespace

void MODLSN(FText action, int& status) {
  const std::string_view act = moAction(action);
  if (act == "Del+SNC+Upd") {
    status = clearNames();
  } else if (act == "Del+SNC+Acc") {
    status = deleteSelected(
        "SNC.NAM", kLongName, [](std::string& name) { IVCALX("SNMDSN", FText(name.data(), name.size())); },
        [](std::string& name) {
          MSGPUT("SN-curve");
          MSGAPT(1, ftTrimmed(name));
          MSGAPT(1, "deleted");
          MSGUSE(kMoSevInfo);
        });
  } else {
    moIllegalAction("MODLSN", action, status);
  }
}

void MODLWS(FText action, int& status) {
  const std::string_view act = moAction(action);
  MoCmdCom& c = mocmdcom();
  if (act == "Del+WaS+Upd") {
    status = clearNames();
  } else if (act == "Del+WaS+Nam+Fil") {
    status =
        fillForDeletion("WST.NAM", " ", c.statisticsDeleted, "No wave statistics exist,", "thus none can be deleted.");
  } else if (act == "Del+WaS+Acc") {
    status = deleteSelected(
        "WST.NAM", kShortName, [](std::string& name) { IVCALX("WSSDEN", FText(name.data(), name.size())); }, nothing);
    if (status == kMoCbkDone) c.statisticsDeleted = true;
  } else {
    moIllegalAction("MODLWS", action, status);
  }
}

void MODLSP(FText action, int& status) {
  const std::string_view act = moAction(action);
  MoCmdCom& c = mocmdcom();
  if (act == "Del+Spr+Upd") {
    status = clearNames();
  } else if (act == "Del+Spr+Nam+Fil") {
    status = fillForDeletion("FUN.NAM", "WAV-SPR", c.spreadingDeleted, "No wave spreading function",
                             "exist, thus none can be deleted.");
  } else if (act == "Del+Spr+Acc") {
    status = deleteSelected("FUN.NAM", kShortName, nothing, nothing);
    if (status == kMoCbkDone) c.spreadingDeleted = true;
  } else {
    moIllegalAction("MODLSP", action, status);
  }
}

void MODLQS(FText action, int& status) {
  const std::string_view act = moAction(action);
  if (act == "Del+EqS+Nam+Fil") {
    status = fillFunctions("EQU-SPC");
  } else if (act == "Del+EqS+Acc") {
    status = deleteSelected("FUN.NAM", kShortName, nothing, nothing);
  } else {
    moIllegalAction("MODLQS", action, status);
  }
}

void MODLQD(FText action, int& status) {
  const std::string_view act = moAction(action);
  if (act == "Del+EqD+Nam+Fil") {
    status = fillFunctions("EQU-DMP");
  } else if (act == "Del+EqD+Acc") {
    status = deleteSelected("FUN.NAM", kShortName, nothing, nothing);
  } else {
    moIllegalAction("MODLQD", action, status);
  }
}

}  // namespace liskavor
