// lineprobe: the program's start and line mode, driven by a test menu
// description (MENUFILE) and test callbacks registered by name, so that the
// whole road of a typed command can be checked from the shell before the
// application's command routines exist. Test-only; never installed.
//
// Every callback appends one line to "trace.txt" in the working directory:
// the routine, the action text and the dialog values it received.
// TSTACC refuses a Name value "BAD" (status 1) and asks for TSTNEXT as the
// follow-up routine when the action is a print-file action.
#include <cstdio>
#include <optional>
#include <string>

#include "app/entry.h"
#include "foundation/invokr.h"
#include "foundation/messag.h"
#include "ui/zbvalue.h"

namespace liskavor {
namespace {

constexpr const char* kIdents[] = {"name", "hs", "count", "kind", "comment", "stat", "verbose"};

void trace(const char* routine, const std::string* action) {
  std::string line = std::string(routine) + "(" + (action != nullptr ? *action : std::string()) + ")";
  for (const char* ident : kIdents) {
    const MaybeText stored = ZbAiGetType(ident);
    if (!stored) continue;
    const int type = *stored == "INT" ? kZbInteger : *stored == "REA" ? kZbReal : *stored == "DBL" ? kZbDouble : kZbText;
    int status = 0;
    const MaybeText value = ZbAiGetValAsText(ident, type, status);
    if (status == kXsOk && value) line += " " + std::string(ident) + "=[" + *value + "]";
  }
  if (std::FILE* f = std::fopen("trace.txt", "a")) {
    std::fputs((line + "\n").c_str(), f);
    std::fclose(f);
  }
}

void TSTUPD(std::string* action, int& status) {
  trace("TSTUPD", action);
  status = 0;
}

void TSTACC(std::string* action, int& status) {
  trace("TSTACC", action);
  status = 0;
  int type = 0;
  const MaybeText name = ZbAiGetValAsText("name", kZbText, type);
  if (type == kXsOk && name && *name == "BAD") {
    MSGPUT("The name BAD is not accepted.");
    MSGUSE(2);
    status = 1;
    return;
  }
  if (action != nullptr && action->find("+PF") != std::string::npos) {
    int s = 0;
    XSPTXT("NextCallback", "TSTNEXT", s);
    XSPTXT("NextAction", "Next+Step", s);
  }
}

void TSTNEXT(std::string* action, int& status) {
  trace("TSTNEXT", action);
  status = 0;
}

void TSTEXIT(std::string* action, int& status) {
  trace("TSTEXIT", action);
  status = 0;
}

}  // namespace
}  // namespace liskavor

int main(int argc, char** argv) {
  using namespace liskavor;
  IvRegister(ivRoutine(&TSTUPD), "TSTUPD", kIvConventionC);
  IvRegister(ivRoutine(&TSTACC), "TSTACC", kIvConventionC);
  IvRegister(ivRoutine(&TSTNEXT), "TSTNEXT", kIvConventionC);
  IvRegister(ivRoutine(&TSTEXIT), "TSTEXIT", kIvConventionC);
  const std::optional<std::string> tail = commandLineTail(argc, argv);
  return WinMain(nullptr, nullptr, tail ? tail->c_str() : nullptr, 0);
}
