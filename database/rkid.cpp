// The identifier catalogue.
#include "database/rkid.h"

#include <array>
#include <string>

#include "database/dedyn.h"
#include "database/rkcom.h"
#include "database/rkdir.h"
#include "database/rkfld.h"
#include "database/rkkey.h"
#include "database/rkrec.h"
#include "database/rktab.h"

namespace liskavor {

namespace {

RkIdCom gRkId;

const std::string kBlankText(72, ' ');

// ID.TBL of catalogue record IAREC.
std::array<int, 3> tableEntry(int iarec) {
  RkIdCom& s = rkidcom();
  std::array<int, 3> v{};
  int nval = 0;
  RKIA1(JGET, s.idTab, iarec, s.tblFld, v, 3, nval);
  return v;
}

// The recorded identifiers may come from another directory than the current one, so they are
// tested against it. The range tests come first because rkTab and rkFld are then read at these
// numbers; identifiers still 0, as before any DEDIDT, fail there.
bool catalogueReady() {
  const RkIdCom& s = rkidcom();
  if (rkWord(RkCtl::CCDIR) <= 0 || s.idTab < 1 || s.idTab > rkDct(RkDct::MXTAB)) return false;
  if (s.keyFld < 1 || s.tblFld < 1 || s.keyFld > rkDct(RkDct::MXFLD) || s.tblFld > rkDct(RkDct::MXFLD)) return false;
  return rkTab(s.idTab, RkTabW::ICODE) != 0 && rkFld(s.keyFld, RkFldW::KDFLD) == JCKEY &&
         rkFld(s.tblFld, RkFldW::KDFLD) == JIARF;
}

// Creates a catalogue record for NAME unless it is there.
bool enter(std::string_view name, std::array<int, 3> value) {
  RkIdCom& s = rkidcom();
  int position = 0;
  int iarec = -1;
  RKKEYC(s.idTab, s.keyFld, name, position, iarec);
  // An existing record is left as it is, even if its ID.TBL differs from VALUE, so entering a name
  // twice is harmless.
  if (iarec != -1) return true;
  int status = 0;
  RKRECN(s.idTab, iarec, status);
  if (status != 0) return false;
  std::array<char, 16> text{};
  ftAssign(text, name);
  int nchr = 16;
  RKCV1(JPUT, s.idTab, iarec, s.keyFld, text, nchr);
  int nval = 3;
  RKIA1(JPUT, s.idTab, iarec, s.tblFld, value, 3, nval);
  // The new record may be the first field record of its table, which an index built earlier would
  // miss.
  rkidForgetIndex();
  return true;
}

void buildIndex() {
  RkIdCom& s = rkidcom();
  if (s.indexCache.current()) return;
  s.firstField.fill(-1);
  s.highest = 0;
  // Marked as kept before the test below, so a directory without a catalogue keeps an index of -1
  // throughout and is not examined again until the index is dropped or the directory changes.
  s.indexCache.keep();
  if (!catalogueReady()) return;
  int iarec = -1;
  for (;;) {
    RKADAD(s.idTab, JALLNX, iarec);
    if (iarec == -1) break;
    const std::array<int, 3> v = tableEntry(iarec);
    // The walk meets records in storage order and the first one wins: after (3, -1, 0), (3, 7, -1)
    // and (3, 8, -1), slot 3 holds the record of field 7. The table's own record is passed over
    // for its -1. Slot 0 stays unused.
    if (v[1] >= 0 && v[0] >= 1 && v[0] <= 256 && s.firstField[static_cast<std::size_t>(v[0])] == -1) {
      s.firstField[static_cast<std::size_t>(v[0])] = iarec;
      s.highest = std::max(s.highest, v[0]);
    }
  }
}

}  // namespace

RkIdCom& rkidcom() { return gRkId; }
void rkidcomReset() { gRkId = RkIdCom{}; }
void rkidForgetIndex() {
  gRkId.indexCache.drop();
  ++gRkId.changes;
}

void DEDIDT(int& status) {
  status = 0;
  RkIdCom& s = rkidcom();
  int idtab = s.idTab;
  RKTAB(idtab, "ID", JINIT, kBlankText);
  int keyFld = s.keyFld;
  int keyTab = s.keyTab;
  RKFLD(keyFld, "ID.KEY", JCKEY, keyTab, s.blockLength, JNONE, 16, kBlankText);
  int tblFld = s.tblFld;
  int unused = JNONE;
  RKFLD(tblFld, "ID.TBL", JIARF, unused, JNONE, 3, JNONE, kBlankText);
  // Stored only after all three definitions, which work on local copies; the index goes last,
  // since it may describe the former table.
  s.idTab = idtab;
  s.keyFld = keyFld;
  s.keyTab = keyTab;
  s.tblFld = tblFld;
  rkidForgetIndex();
}

// Can be repeated after tables or fields are added, as enter skips names already there. A failure
// stops at once and leaves the records made so far.
void DEDCID(int& status) {
  status = 0;
  if (!catalogueReady()) {
    status = -1;
    return;
  }
  const int mxtab = rkDct(RkDct::MXTAB);
  for (int t = 1; t <= mxtab; ++t) {
    if (rkTab(t, RkTabW::ICODE) != JAPPL) continue;
    const std::string name = rkUnpackAt(rkWord(RkCtl::OFTAB) + kRkTableWords * t + RkTabW::NMTAB, 4, 16);
    if (!enter(name, {t, -1, 0})) {
      status = -1;
      return;
    }
  }
  const int mxfld = rkDct(RkDct::MXFLD);
  for (int f = 1; f <= mxfld; ++f) {
    if (rkFld(f, RkFldW::KDFLD) <= 0) continue;
    const std::string name = rkUnpackAt(rkWord(RkCtl::OFFLD) + kRkFieldWords * f + RkFldW::NMFLD, 4, 16);
    if (!enter(name, {rkFld(f, RkFldW::IDTBF), f, dedyFieldKind(f)})) {
      status = -1;
      return;
    }
  }
}

void RKIDFN(std::string_view name, int& idtab, int& idfld, int& kind, int& status) {
  status = -1;
  if (!catalogueReady()) return;
  const RkIdCom& s = rkidcom();
  std::array<char, 80> buffer{};
  // Cut to the 16 characters of the key, so a longer name finds the record that shares its first
  // 16.
  ftAssign(buffer, name.substr(0, std::min<std::size_t>(name.size(), 16)));
  int position = 0;
  int iarec = -1;
  RKKEYC(s.idTab, s.keyFld, std::string_view(buffer.data(), buffer.size()), position, iarec);
  if (iarec == -1) return;
  const std::array<int, 3> v = tableEntry(iarec);
  idtab = v[0];
  idfld = v[1];
  kind = v[2];
  status = 0;
}

void DEDYFT(int idtab, int& iarec) {
  iarec = -1;
  buildIndex();
  RkIdCom& s = rkidcom();
  if (idtab < 1 || !catalogueReady()) return;
  if (idtab <= 256) {
    iarec = s.firstField[static_cast<std::size_t>(idtab)];
    return;
  }
  // Tables above 256 have no slot, so they are searched record by record, starting behind the
  // first field record of the highest indexed table. That record needs no test, its table being
  // 256 at most; with nothing indexed, -1 starts the walk at the beginning.
  int at = s.highest >= 1 ? s.firstField[static_cast<std::size_t>(s.highest)] : -1;
  for (;;) {
    RKADAD(s.idTab, JALLNX, at);
    if (at == -1) return;
    if (tableEntry(at)[0] == idtab) {
      iarec = at;
      return;
    }
  }
}

}  // namespace liskavor
