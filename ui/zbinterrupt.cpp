#include "ui/zbinterrupt.h"

#include "ui/wioutput.h"

namespace liskavor {

namespace {
ZbInterruptCom gInterrupt;
}  // namespace

ZbInterruptCom& zbinterruptcom() { return gInterrupt; }

void zbInterruptReset() { gInterrupt = ZbInterruptCom(); }

bool ZbInterruptPending() {
  if (gInterrupt.requested) return true;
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
