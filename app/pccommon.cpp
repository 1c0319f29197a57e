/*
 * Wraps key listing, value-buffer puts and refusals for the command routines. Name lists pass
 * through the slots of the shared work area and are copied before return, so a caller may use that
 * area again. The put helpers hand back the value buffer's status for the caller to judge, while
 * pcRefuseAgain sets the caller's status itself.
 */
#include "app/pccommon.h"

#include "app/rsdirkeep.h"
#include "app/rslstk.h"
#include "environment/motab.h"
#include "foundation/messag.h"
#include "ui/zbvalue.h"

namespace liskavor {

std::string_view pcPart(std::string_view action, std::size_t from, std::size_t length) {
  if (action.size() <= from) return {};
  // A short tail comes back as it is. The result points into ACTION and must not outlive it.
  return action.substr(from, length);
}

std::vector<std::string> pcListNames(std::string_view keyField, std::string_view filter, int directory,
                                     int length) {
  RsDirectoryKeeper keeper;
  if (directory != kPcCurrentDirectory) keeper.enter(directory);
  RsWork& w = rswork();
  int count = 0;
  RSLSTK(keyField, filter, kRsMaxNames, count, w.nameSlots(), kRsNameSlotLength);
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i)
    names.emplace_back(ftTrimmed(std::string_view(w.nameSlot(i).data(), static_cast<std::size_t>(length))));
  return names;
}

int pcPutTexts(std::string_view ident, const std::vector<std::string>& names) {
  // The views borrow from NAMES, which must stay unchanged until the put is done.
  std::vector<std::string_view> views(names.begin(), names.end());
  int stored = 0;
  int xs = 0;
  XSPTVC(ident, views, static_cast<int>(views.size()), stored, xs);
  return xs;
}

int pcPutInts(std::string_view ident, const std::vector<int>& values) {
  int stored = 0;
  int xs = 0;
  XSPIVC(ident, values, static_cast<int>(values.size()), stored, xs);
  return xs;
}

int pcPutReals(std::string_view ident, std::span<const float> values) {
  int stored = 0;
  int xs = 0;
  XSPRVC(ident, values, static_cast<int>(values.size()), stored, xs);
  return xs;
}

std::vector<int> pcResultNumbers(std::string_view filter) {
  std::vector<int> numbers;
  for (const std::string& name : pcListNames("FUN.NAM", filter, kPcCurrentDirectory)) {
    int number = 0;
    int st = 0;
    MORNUM(name, number, st);
    // Names that yield no number are left out.
    if (st == 0) numbers.push_back(number);
  }
  return numbers;
}

void pcRefuseAgain(std::string_view line1, std::string_view line2, int& status) {
  MSGPUT(line1);
  if (!line2.empty()) MSGPUT(line2);
  MSGUSE(2);
  XSNTRY(1);
  status = 1;
}

}  // namespace liskavor
