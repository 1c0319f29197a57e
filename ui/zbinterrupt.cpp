#include "ui/zbinterrupt.h"

#include <csignal>

#include "platform/recio.h"
#include "ui/wioutput.h"

namespace liskavor {

namespace {
ZbInterruptCom gInterrupt;

// The handler may touch nothing but this flag and call the wake routine,
// which is set before the handler is installed and is safe in a handler.
volatile std::sig_atomic_t gTermination = 0;
void (*gWake)() = nullptr;

// The first signal is the one the session is ended by: one that comes
// while it closes (a second Ctrl-C, the shutdown's SIGTERM after a hang-up)
// changes nothing.
extern "C" void onTermination(int signal) {
  if (gTermination == 0) gTermination = signal;
  if (gWake != nullptr) gWake();
}

void catchTermination(int signal) {
  struct sigaction old {};
  sigaction(signal, nullptr, &old);
  // A hang-up ignored by whoever started us (nohup) stays ignored, and so
  // does an interrupt ignored by a shell that started us in the background
  // without job control: the Ctrl-C typed to that shell is not for us.
  if ((signal == SIGHUP || signal == SIGINT) && old.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = onTermination;
  // The handlers of the other ending signals wait until this one is done.
  sigemptyset(&action.sa_mask);
  sigaddset(&action.sa_mask, SIGTERM);
  sigaddset(&action.sa_mask, SIGHUP);
  sigaddset(&action.sa_mask, SIGINT);
  // No SA_RESTART: a read waiting for input returns, so the request is
  // noticed at once instead of after the next line.
  action.sa_flags = 0;
  sigaction(signal, &action, nullptr);
}
}  // namespace

void ZbInterruptCatchSignals() {
  wiInterruptCatchSigint();
  ZbTerminationCatchSignals(nullptr, false);
}

void ZbTerminationCatchSignals(void (*wake)(), bool sigintEnds) {
  gWake = wake;
  catchTermination(SIGTERM);
  catchTermination(SIGHUP);
  if (sigintEnds) catchTermination(SIGINT);
  // A read that the signal interrupts gives up instead of waiting again,
  // so that input that never comes does not hold the end of the session.
  rioSetStopCheck([] { return gTermination != 0; });
}

int ZbTerminationPending() { return gTermination; }

ZbInterruptCom& zbinterruptcom() { return gInterrupt; }

void zbInterruptReset() { gInterrupt = ZbInterruptCom(); }

bool ZbInterruptPending() {
  // A requested end stops a long command as Ctrl-C does.
  if (gInterrupt.requested || gTermination != 0) return true;
  WiInterruptPoll();  // records an arrived interrupt through ZbInterruptSet
  return gInterrupt.requested;
}

void ZbInterruptSet() { gInterrupt.requested = true; }

void ZbInterruptClear() { gInterrupt.requested = false; }

void ZbInterruptShow(NullableText text) {
  WiInterruptShow(text);
  gInterrupt.dialogShown = true;
  gInterrupt.requested = false;
}

void ZbInterruptHide() {
  WiInterruptClose();
  gInterrupt.dialogShown = false;
}

}  // namespace liskavor
