#include "environment/commands/mocmd.h"

#include <array>

#include "database/rasett.h"
#include "database/rkcom.h"
#include "database/rkdir.h"
#include "database/rkid.h"
#include "database/rkkey.h"
#include "environment/commands/mocdis.h"
#include "environment/commands/mopri.h"
#include "foundation/invokr.h"
#include "foundation/messag.h"
#include "ui/zbmain.h"
#include "ui/zbvalue.h"

namespace liskavor {

namespace {

MoCmdCom gCmd;  // the command side's one state, reached through mocmdcom()

// Length of the alternative text the rainflow dialog shows.
constexpr std::size_t kAlternativeLength = 18;

// One row of a dispatch table: characters 5 to 7 of the action text and
// the worker that takes the action.
struct Dispatch {
  std::string_view code;
  void (*worker)(FText, int&);
};

constexpr std::array<Dispatch, 8> kAssign{{
    {"EqD", MOAEQD},
    {"EqS", MOAEQS},
    {"WDP", MOAWDP},
    {"WSS", MOAWSS},
    {"WSF", MOAWSF},
    {"WSt", MOAWST},
    {"IWa", MOAINW},
    {"SNT", MOASNT},
}};

constexpr std::array<Dispatch, 5> kCreate{{
    {"EqD", MOCEQD},
    {"EqS", MOCEQS},
    {"WSF", MOCWSF},
    {"WSt", MOCWST},
    {"SNC", MOCSNC},
}};

constexpr std::array<Dispatch, 5> kDelete{{
    {"EqD", MODLQD},
    {"EqS", MODLQS},
    {"Spr", MODLSP},
    {"WaS", MODLWS},
    {"SNC", MODLSN},
}};

// The worker for characters 5 to 7 of the action, or null.
template <std::size_t N>
void (*findWorker(const std::array<Dispatch, N>& table, FText action))(FText, int&) {
  if (action.size() < 7) return nullptr;
  const std::string_view code(action.data() + 4, 3);
  for (const Dispatch& d : table)
    if (d.code == code) return d.worker;
  return nullptr;
}

// The frame every command routine runs in: the bracket is closed again
// whatever the work did. The bracket's own status is not the caller's.
template <class Work>
void inFrame(int& status, Work work) {
  status = kMoCbkDone;
  int bracket = 0;
  MOSDIR("MO", bracket);
  work();
  MOSDIR("RESET", bracket);
}

// The rainflow dialog. Each value call that fails ends the action with
// status 1, so that a half-read dialog never sets the option.
void rainflow(FText action, int& status) {
  const std::string_view act = moAction(action);
  int xs = kXsOk;
  if (act == "Def+RFC+Upd" || act == "+RFC+Upd") {
    int option = 0;
    RAGEIC("RAINFLOW OPTION", option);
    FixedText<kAlternativeLength> alternative(option != 0 ? "On" : "Off");
    XSPALT("RFOpt", alternative.view(), xs);
    if (xs == kXsOk) {
      float step = 0.0f;
      RAGERC("RAINFLOW TIME STEPS", step);
      XSPREA("TimStp", step, xs);
    }
    if (xs == kXsOk) {
      int steps = 0;
      RAGEIC("RAINFLOW NOF STEPS", steps);
      XSPINT("StpNum", steps, xs);
    }
    if (xs == kXsOk) {
      int seed = 0;
      RAGEIC("RAINFLOW SEED", seed);
      XSPINT("Seed", seed, xs);
    }
    status = xs == kXsOk ? kMoCbkDone : kMoCbkRefused;
    return;
  }
  if (act == "Def+RFC+Acc" || act == "+RFC+Acc") {
    FixedText<kAlternativeLength> alternative;
    XSGALT("RFOpt", alternative.span(), xs);
    if (xs != kXsOk) {
      status = kMoCbkRefused;
      return;
    }
    const bool on = !ftEqual(alternative.view(), "Off");
    if (!on) {
      RACHIC("RAINFLOW OPTION", 0);
      status = kMoCbkDone;
      return;
    }
    float step = 0.0f;
    int steps = 0;
    int seed = 0;
    XSGREA("TimStp", step, xs);
    if (xs == kXsOk) XSGINT("StpNum", steps, xs);
    if (xs == kXsOk) XSGINT("Seed", seed, xs);
    if (xs != kXsOk) {
      status = kMoCbkRefused;
      return;
    }
    RACHIC("RAINFLOW OPTION", 1);
    RACHRC("RAINFLOW TIME STEPS", step);
    RACHIC("RAINFLOW NOF STEPS", steps);
    RACHIC("RAINFLOW SEED", seed);
    status = kMoCbkDone;
    return;
  }
  moIllegalAction("MOCASS", action, status);
}

void recordLibraryDirectory() {
  MoCmdCom& c = gCmd;
  int switched = 0;
  RASELD("RA", switched);
  if (switched != 0) {
    MSGPUT("PROGRAMMING ERROR:");
    MSGAPT(1, "MOSDIR cannot be called with an option other");
    MSGAPT(1, "than INSTALL before RASDIR has been");
    MSGAPT(1, "called with the INSTALL option.");
    MSGSYS("MOSDIR");
  }
  RKGETD(c.libUnit, c.libDir);
  RASELD("RESET", switched);
}

void makeCurrent(int unit, int dir) {
  int status = 0;
  RKDIRC(unit, dir, status);
}

}  // namespace

MoCmdCom& mocmdcom() { return gCmd; }

void mocmdReset() { gCmd = MoCmdCom{}; }

void moFollowModelFile() {
  MoCmdCom& c = gCmd;
  const std::uint64_t epoch = rkcom().fileEpoch;
  if (c.epochKnown && c.fileEpoch == epoch) return;
  const bool snSwitch = c.snSwitch;
  const bool groupKnown = c.groupKnown;
  const std::string groupPrefix = c.groupPrefix;
  c = MoCmdCom{};
  // The switch and the remembered group are the run's, not the model's.
  c.snSwitch = snSwitch;
  c.groupKnown = groupKnown;
  c.groupPrefix = groupPrefix;
  c.fileEpoch = epoch;
  c.epochKnown = true;
}

std::string_view moAction(FText action) { return ftTrimmed(std::string_view(action.data(), action.size())); }

void moIllegalAction(std::string_view routine, FText action, int& status) {
  MSGPUT("Callback to S/R " + std::string(routine) + " is illegal. Action code:");
  MSGPUT(moAction(action));
  MSGUSE(kMoSevIllegal);
  status = kMoCbkRefused;
}

int moFindRow(std::string_view keyField, std::string_view name, int& idtab) {
  int idfld = 0;
  int kind = 0;
  int status = 0;
  RKIDFN(keyField, idtab, idfld, kind, status);
  if (status != 0) return JNOADR;
  int position = 0;
  int iarec = JNOADR;
  RKKEYC(idtab, idfld, name, position, iarec);
  return iarec;
}

void registerEnvironmentCommandRoutines() {
  AIRGCB(kIvConventionF77, ivRoutine(&MOCASS), "MOCASS");
  AIRGCB(kIvConventionF77, ivRoutine(&MOCCRE), "MOCCRE");
  AIRGCB(kIvConventionF77, ivRoutine(&MOCDEL), "MOCDEL");
  AIRGCB(kIvConventionF77, ivRoutine(&MOCLST), "MOCLST");
  AIRGCB(kIvConventionF77, ivRoutine(&MOCPRI), "MOCPRI");
  AIRGCB(kIvConventionF77, ivRoutine(&MOCDIS), "MOCDIS");
  AIRGCB(kIvConventionF77, ivRoutine(&MOCPLO), "MOCPLO");
}

void MOSDIR(std::string_view option, int& status) {
  moFollowModelFile();
  MoCmdCom& c = gCmd;
  status = kMoDirOk;
  const std::string_view op = ftTrimmed(option);
  if (c.libDir == -1 && op != "INSTALL") recordLibraryDirectory();
  if (op == "INSTALL") {
    // No caller of this program installs a directory of its own: the
    // current one is taken as the library's.
    RKGETD(c.libUnit, c.libDir);
    return;
  }
  if (op == "MO") {
    if (c.bracketOpen) return;
    RKGETD(c.callerUnit, c.callerDir);
    c.bracketOpen = true;
    if (c.libUnit == c.callerUnit && c.libDir == c.callerDir) return;
    if (c.libDir == -1) {
      status = kMoDirNone;
      return;
    }
    makeCurrent(c.libUnit, c.libDir);
    return;
  }
  if (op == "RESET") {
    if (!c.bracketOpen) return;
    c.bracketOpen = false;
    if (c.libUnit != c.callerUnit || c.libDir != c.callerDir) makeCurrent(c.callerUnit, c.callerDir);
    return;
  }
  status = kMoDirBadOption;
}

void MOCASS(FText action, int& status) {
  inFrame(status, [&] {
    if (auto worker = findWorker(kAssign, action)) {
      worker(action, status);
      return;
    }
    rainflow(action, status);
  });
}

void MOCCRE(FText action, int& status) {
  inFrame(status, [&] {
    if (auto worker = findWorker(kCreate, action)) {
      worker(action, status);
      return;
    }
    moIllegalAction("MOCCRE", action, status);
  });
}

void MOCDEL(FText action, int& status) {
  inFrame(status, [&] {
    if (auto worker = findWorker(kDelete, action)) {
      worker(action, status);
      return;
    }
    moIllegalAction("MOCDEL", action, status);
  });
}

}  // namespace liskavor
