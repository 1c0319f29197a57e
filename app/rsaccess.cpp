#include "app/rsaccess.h"

#include <algorithm>
#include <vector>

#include "app/rswork.h"
#include "database/dedyn.h"
#include "database/rasett.h"
#include "database/rkcom.h"
#include "database/rkfld.h"
#include "database/rkkey.h"
#include "environment/mosort.h"
#include "foundation/messag.h"

namespace liskavor {

RsTolerances rsTolerances() {
  RsTolerances t;
  RAGERC("TOLER DIR DEG", t.direction);
  RAGERC("TOLER FROUDE", t.froude);
  RAGERC("TOLERANCE FR", t.frequency);
  return t;
}

bool rsGetReals(int idtab, int iarec, int idfld, int capacity, int& n, std::span<float> values) {
  n = std::clamp(capacity, 0, static_cast<int>(values.size()));
  if (n == 0) return true;
  // The field may hold more than the capacity: read only the first ones.
  if (DEDYAR(JGET, idtab, iarec, idfld, 1, n, values) != 0) {
    n = 0;
    return false;
  }
  return true;
}

bool rsGetInts(int idtab, int iarec, int idfld, int capacity, int& n, std::span<int> values) {
  n = std::clamp(capacity, 0, static_cast<int>(values.size()));
  if (n == 0) return true;
  if (DEDYIA(JGET, idtab, iarec, idfld, 1, n, values) != 0) {
    n = 0;
    return false;
  }
  return true;
}

bool rsReplaceReals(int idtab, int iarec, int idfld, int n, std::span<const float> values) {
  n = std::clamp(n, 0, static_cast<int>(values.size()));
  std::vector<float> copy(values.begin(), values.begin() + n);
  int held = 0;
  DEDYLN(idtab, iarec, idfld, held);
  if (held <= 0 && n == 0) return true;
  const int op = held > 0 ? kDedyReplace : JPUT;
  return DEDYAR(op, idtab, iarec, idfld, 1, n, copy) == 0;
}

bool rsAppendReal(int idtab, int iarec, int idfld, float value) {
  int one = 1;
  float v[1] = {value};
  return DEDYAR(JAPP, idtab, iarec, idfld, 1, one, v) == 0;
}

bool rsAppendInt(int idtab, int iarec, int idfld, int value) {
  int one = 1;
  int v[1] = {value};
  return DEDYIA(JAPP, idtab, iarec, idfld, 1, one, v) == 0;
}

bool rsAppendText(int idtab, int iarec, int idfld, std::string_view text, int length) {
  std::vector<char> chars(static_cast<std::size_t>(length), ' ');
  ftAssign(FText(chars.data(), chars.size()), text);
  int one = 1;
  return DEDYAC(JAPP, idtab, iarec, idfld, 1, one, RkTexts{FText(chars.data(), chars.size()), length}) == 0;
}

RsControlArrays rsReadControlArrays(int idtab, int iarec, int fdir, int fdir2, int ffws, int fadr) {
  RsWork& w = rswork();
  RsControlArrays a;
  rsGetReals(idtab, iarec, fdir, kRsMaxControlDirs, a.directions, w.controlDirections);
  for (int k = 0; k < a.directions; ++k) w.controlDirections[static_cast<std::size_t>(k)] *= kRsRadToDeg;
  if (fdir2 != JNONE) {
    a.second = true;
    rsGetReals(idtab, iarec, fdir2, kRsMaxControlDirs, a.directions2, w.controlDirections2);
    for (int k = 0; k < a.directions2; ++k) w.controlDirections2[static_cast<std::size_t>(k)] *= kRsRadToDeg;
  }
  rsGetReals(idtab, iarec, ffws, kRsMaxRecords, a.froude, w.forwardSpeeds);
  if (fadr != JNONE) rsGetInts(idtab, iarec, fadr, kRsMaxRecords, a.addresses, w.recordAddresses);
  return a;
}

int rsFindElement(const RsControlArrays& a, float direction, float froude, const RsTolerances& tol,
                  float direction2) {
  const RsWork& w = rswork();
  auto first = [](const auto& array, int n) {
    return std::span<const float>(array.data(), static_cast<std::size_t>(std::max(n, 0)));
  };
  return rsFindElement(RsElementLists{first(w.controlDirections, a.directions),
                                      first(w.controlDirections2, a.directions2), a.second,
                                      first(w.forwardSpeeds, a.froude)},
                       direction, froude, tol, direction2);
}

int rsFindElement(const RsElementLists& lists, float direction, float froude, const RsTolerances& tol,
                  float direction2) {
  // Only elements whose directions were read take part: a row with more
  // records than the direction capacity is searched over its first ones.
  std::size_t last = std::min(lists.froude.size(), lists.directions.size());
  if (lists.second) last = std::min(last, lists.directions2.size());
  for (std::size_t i = 0; i < last; ++i) {
    if (!rsWithin(direction, lists.directions[i], tol.direction)) continue;
    if (lists.second && !rsWithin(direction2, lists.directions2[i], tol.direction)) continue;
    if (!rsWithin(froude, lists.froude[i], tol.froude)) continue;
    return static_cast<int>(i) + 1;
  }
  return 0;
}

void rsDistinct(const RsControlArrays& a, const RsTolerances& tol, int& ndir, std::span<float> dirs, int& nfn,
                std::span<float> fns) {
  const RsWork& w = rswork();
  ndir = 0;
  nfn = 0;
  const int last = std::min(a.froude, a.directions);
  for (int k = 0; k < last; ++k) {
    const float d = w.controlDirections[static_cast<std::size_t>(k)];
    if (MOIXTL(d, dirs, ndir, tol.direction) == kIxtlNone && ndir < static_cast<int>(dirs.size()))
      dirs[static_cast<std::size_t>(ndir++)] = d;
    const float f = w.forwardSpeeds[static_cast<std::size_t>(k)];
    if (MOIXTL(f, fns, nfn, tol.froude) == kIxtlNone && nfn < static_cast<int>(fns.size()))
      fns[static_cast<std::size_t>(nfn++)] = f;
  }
}

void rsDistinctOfRow(bool known, int idtab, int fnam, int fdir, int ffws, std::string_view name,
                     std::string_view missing, int& ndir, std::span<float> dirs, int& nfn, std::span<float> fns,
                     int& status) {
  status = kRsDone;
  ndir = 0;
  nfn = 0;
  const int row = rsFindRow(known, idtab, fnam, name);
  if (row == JNOADR) {
    rsNamedMessage(missing, name, "");
    status = kRsMissing;
    return;
  }
  const RsTolerances tol = rsTolerances();
  const RsControlArrays a = rsReadControlArrays(idtab, row, fdir, JNONE, ffws, JNONE);
  rsDistinct(a, tol, ndir, dirs, nfn, fns);
}

FixedText<8> rsName8(std::string_view name) { return FixedText<8>(name); }

int rsFindRow(bool known, int idtab, int fkey, std::string_view name) {
  if (!known) return JNOADR;
  int position = 0;
  int iarec = JNOADR;
  RKKEYC(idtab, fkey, rsName8(name).view(), position, iarec);
  return iarec;
}

int rsCreateKeyed(int idtab, int fkey, std::string_view name) {
  int iarec = JNOADR;
  int status = 0;
  RKDYRN(idtab, iarec, status);
  if (status != 0 || iarec == JNOADR) return JNOADR;
  FixedText<8> key = rsName8(name);
  int nchr = 8;
  RKCV1(JPUT, idtab, iarec, fkey, key.span(), nchr);
  return iarec;
}

void rsNamedMessage(std::string_view line1, std::string_view name, std::string_view line2, int severity) {
  MSGPUT(line1);
  MSGPTS(name);
  if (!line2.empty()) MSGPUT(line2);
  MSGUSE(severity);
}

void rsRecordMessage(std::string_view what, std::string_view name, float direction, float froude,
                     std::string_view tail) {
  MSGPUT(std::string(what) + " $$$$$$$$, for wave direction $$$$G$$$");
  MSGPTS(name);
  MSGPTR(direction);
  MSGPUT("and Froude number $$$$G$$$ does not exist.");
  MSGPTR(froude);
  MSGPUT(tail);
  MSGUSE(2);
}

}  // namespace liskavor
