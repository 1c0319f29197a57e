// Start-up of the interface-file toolkit and its table of scratch-array
// slots, from which temporary pointer tables take their arrays.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "filestore/kaplctrl.h"
#include "filestore/kaplmsg.h"
#include "filestore/kaplstart.h"
#include "foundation/messag.h"
#include "foundation/utxlib.h"
#include "interface_file/rif.h"
#include "interface_file/rifversion.h"

namespace liskavor {

namespace {

constexpr int kMaxMdFiles = 99;
constexpr int kSlotNotOpened = -2;
constexpr int kSlotFree = 0;
constexpr int kSlotTaken = 1;
constexpr int kSlotInternal = 2;

// Slots are numbered from 1 and the number is used directly as the index, so element 0 is not used
// by the loops here.
RifScratchSlot& slot(int k) { return rifcom().scratch[static_cast<std::size_t>(k)]; }

void setSlot(int k, int state, std::string_view owner, std::string_view description) {
  RifScratchSlot& s = slot(k);
  s.state = state;
  s.owner = owner;
  s.description = description;
}

void freeSlot(int k) { setSlot(k, kSlotFree, "<NONE>", "FREE"); }

void errorLine(int IERR) {
  MSGPUT("ERROR RETURN FROM UIFTOL, ERROR FLAG = $$$$$$ ");
  MSGPTI(IERR);
  MSGUSE(2);
}

// Later steps overwrite earlier ones, so the order matters. With NCDA = 30, slots 1 to 30 are
// freed and 7 to 10 are then made internal, so UNSGET hands out 1 to 6 and goes on at 11. From 50
// up, slots 10 to 50 are internal, and 10 and 45 to 50 carry the owner UIFTOL.
void fillSlots(int NCDA) {
  RifCom& r = rifcom();
  for (int k = 1; k <= kRifScratchSlots; ++k) setSlot(k, kSlotNotOpened, "", "NOT OPENED");
  for (int k = 1; k <= std::min(NCDA, kRifScratchSlots); ++k) freeSlot(k);
  if (NCDA >= 50)
    for (int k = 10; k <= std::min(NCDA, 50); ++k) setSlot(k, kSlotInternal, "KAPLIN", "INTERNAL KAPLIN ARRAY");
  std::vector<int> reserved = NCDA < 50 ? std::vector<int>{10, 7, 8, 9} : std::vector<int>{10, 45, 46, 47, 48, 49, 50};
  for (int k : reserved) setSlot(k, kSlotInternal, "UIFTOL", "INTERNAL UIFTOOL ARRAY");
  r.lastFoundSlot = 0;
}

}  // namespace

// Starts the message units, the slot table and the file system, in that order. NCDA is changed for
// the caller too: a request for 10 arrays becomes 30.
void UIFTOL(int IW, int IWD, int& NCDA, std::span<const int> ICDU, int NMD, std::span<const int> IMDU, int& IERR) {
  KaplState& k = kaplState();
  RifCom& r = rifcom();
  // When the system is already running and IRST00 is even, nothing is set up again, and slots in
  // use stay taken. IERR is then read, not set, so callers should pass it initialized.
  if (NSTA00() > 0 && IRST00() % 2 == 0) {
    if (IERR != 0) errorLine(IERR);
    return;
  }
  ISTA00();
  int in = 5;
  int out = IW;
  UXUNIT(1, in, out);
  {
    FixedText<80> inst, proc, os;
    int host = 0;
    bool upper = false;
    UXINST(inst.span(), proc.span(), os.span(), host, upper);
  }

  FixedText<20> name, version, update, date;
  FixedText<255> subtitle;
  FixedText<100> remark;
  VERSION_3(name.span(), subtitle.span(), version.span(), update.span(), remark.span(), date.span());
  MSGPUT("Uiftool    version $$$$$$$$ $$$$$$$$$$$");
  MSGPTS(version.view());
  MSGPTS(date.view().substr(0, 11));
  MSGUSE(0);
  MSGPUT(" ");
  MSGUSE(0);

  if (NMD > kMaxMdFiles) {
    MSGPUT("*****    UIFTOOL ACCESS IS REFUSED      *****");
    MSGPUT("*****   TOO MANY MD-FILES SPECIFIED     *****");
    MSGPUT("*****      NMD= $$$$$$$, MAX= $$$$$     *****");
    MSGPTI(NMD);
    MSGPTI(kMaxMdFiles);
    MSGUSE(0);
    IERR = kUiftolRefused;
    errorLine(IERR);
    return;
  }
  IERR = 0;
  KaplCtrl& c = k.ctrl;
  // IWD serves as the output unit only while OPEN00 runs; IW is put back afterwards. An IWD of -1
  // sets the four switches to -1 and leaves output on IW.
  c.IW = IWD;
  if (IWD == -1) {
    c.IPSWCD = c.IPSWMD = c.IPSWAL = c.IPSWSA = -1;
    c.IW = IW;
  }
  if (NCDA == 10) NCDA = 30;
  fillSlots(NCDA);

  const int nmd = std::max(NMD, 0);
  std::vector<std::int64_t> units(static_cast<std::size_t>(nmd), 0);
  // A negative unit is passed to OPEN00 as 0, while mdUnits below keeps its absolute value: -12
  // gives 0 here and 12 there.
  for (int i = 0; i < nmd && i < static_cast<int>(IMDU.size()); ++i)
    units[static_cast<std::size_t>(i)] = std::max(IMDU[static_cast<std::size_t>(i)], 0);
  std::vector<std::int64_t> blocks(static_cast<std::size_t>(nmd), 1);
  std::array<std::int64_t, 2> cdUnits{ICDU.size() > 0 ? ICDU[0] : 0, ICDU.size() > 1 ? ICDU[1] : 0};
  std::int64_t nsf = 0;
  std::int64_t nwr = 0;
  OPEN00(NCDA, nmd, nsf, nwr, {}, blocks, cdUnits, units, {});
  r.mdFileCount = nmd;
  r.mdUnits.assign(static_cast<std::size_t>(nmd), 0);
  for (int i = 0; i < nmd && i < static_cast<int>(IMDU.size()); ++i)
    r.mdUnits[static_cast<std::size_t>(i)] = std::abs(IMDU[static_cast<std::size_t>(i)]);
  c.IW = IW;
  if (c.IERR < 0) {
    MSGPUT("*****    UIFTOOL ACCESS IS REFUSED      *****");
    MSGPUT("*****    CANNOT INITIATE I/O SYSTEM     *****");
    MSGPUT("*****        (  KAPLIN/REZ  )           *****");
    MSGUSE(0);
    // Codes below -999999 are reported as -999999.
    IERR = static_cast<int>(std::max<std::int64_t>(c.IERR, -999999));
  }
  if (IERR != 0) errorLine(IERR);
}

// Takes the lowest free slot. If there is none, ISLOT keeps the value it came with, so IERR must
// be checked first.
void UNSGET(std::string_view OWNER, std::string_view DESC, int& ISLOT, int& IERR) {
  for (int k = 1; k <= kRifScratchSlots; ++k) {
    if (slot(k).state != kSlotFree) continue;
    setSlot(k, kSlotTaken, OWNER, DESC);
    ISLOT = k;
    IERR = 0;
    return;
  }
  IERR = kUnsNoSlot;
}

void UNSFRE(int ISLOT, int& IERR) {
  IERR = 0;
  // Slot -1 frees all slots taken through UNSGET; internal and unopened ones keep their state.
  if (ISLOT == -1) {
    for (int k = 1; k <= kRifScratchSlots; ++k)
      if (slot(k).state == kSlotTaken) freeSlot(k);
    return;
  }
  if (ISLOT < 1 || ISLOT > kRifScratchSlots) {
    IERR = kUnsNoSlot;
    return;
  }
  switch (slot(ISLOT).state) {
    case kSlotTaken: freeSlot(ISLOT); return;
    case kSlotInternal: IERR = kUnsInternal; return;
    default:
      // Freeing a slot that is already free leaves it free, but the caller is told it was not
      // taken.
      freeSlot(ISLOT);
      IERR = kUnsWasNotTaken;
      return;
  }
}

// DESC goes in as the beginning of the wanted description and comes back as the full one. Only
// taken slots are considered, and if none matches, ISLOT and DESC stay as they were.
void UNSFND(std::string_view OWNER, FText DESC, int& ISLOT, int& IERR) {
  RifCom& r = rifcom();
  const std::string want(ftTrimmed(std::string_view(DESC.data(), DESC.size())));
  auto matches = [&](int k) {
    const RifScratchSlot& s = slot(k);
    return s.state == kSlotTaken && ftEqual(s.owner.view(), OWNER) && s.description.view().starts_with(want);
  };
  // With a given slot the search begins (and ends) there; otherwise it
  // begins after the slot found last.
  std::vector<int> order;
  // With five slots and ISLOT = 3 the order is 3, 4, 5, 1, 2, 3.
  if (ISLOT >= 1 && ISLOT <= kRifScratchSlots) {
    for (int k = ISLOT; k <= kRifScratchSlots; ++k) order.push_back(k);
    for (int k = 1; k <= ISLOT; ++k) order.push_back(k);
  } else {
    // After slot 3 was found, the order is 4, 5, 1, 2, 3, so repeated calls step through the
    // matches. The caller must reset ISLOT to a value outside the range each time, as the slot
    // found is stored in it and would be found again first.
    for (int k = r.lastFoundSlot + 1; k <= kRifScratchSlots; ++k) order.push_back(k);
    for (int k = 1; k <= r.lastFoundSlot; ++k) order.push_back(k);
  }
  for (int k : order) {
    if (!matches(k)) continue;
    ISLOT = k;
    ftAssign(DESC, slot(k).description.view());
    r.lastFoundSlot = k;
    IERR = 0;
    return;
  }
  IERR = kUnsNotFound;
}

}  // namespace liskavor
