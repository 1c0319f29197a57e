// funprobe MODEL: opens the model file MODEL.MOD of the current directory as
// a session would (status OLD) and writes every FUN and DWC row of the
// common directory to standard output: name, type, description, parameters,
// and the frequencies and ordinates (of each heading for a DWC row), each
// value with nine significant digits. Test-only; never installed.
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "app/entry.h"
#include "app/pcinit.h"
#include "app/rslstk.h"
#include "app/rswork.h"
#include "database/dedyn.h"
#include "database/rkcom.h"
#include "database/rkdir.h"
#include "database/rkfile.h"
#include "database/rkid.h"
#include "database/rkkey.h"
#include "environment/motab.h"
#include "ui/zbvalue.h"

namespace liskavor {
namespace {

// Nine significant digits are enough to tell any two different floats apart, so outputs can be
// compared as text. An empty span still gives a line, holding the label alone.
void printValues(const char* label, std::span<const float> values) {
  std::printf("  %s", label);
  for (float v : values) std::printf(" %.9g", static_cast<double>(v));
  std::printf("\n");
}

// Lists through the name slots of the shared work area, which count from 1, and copies the first 8
// characters of each, trimmed, into strings of its own. The loops in run() therefore do not depend
// on the slots staying unchanged.
std::vector<std::string> names(const char* keyField) {
  RsWork& w = rswork();
  int count = 0;
  RSLSTK(keyField, " ", kRsMaxNames, count, w.nameSlots(), kRsNameSlotLength);
  std::vector<std::string> out;
  for (int i = 1; i <= count; ++i) out.emplace_back(ftTrimmed(std::string_view(w.nameSlot(i).data(), 8)));
  return out;
}

void control(bool directional, const std::string& name) {
  FixedText<16> type;
  std::array<char, 216> lines;
  // The array has no initial value of its own; blanks keep the printed text defined if the call
  // stores nothing.
  lines.fill(' ');
  std::array<int, 2> scl{};
  std::array<float, 40> par{};
  // npar goes in as the room in par, 40 values, and is read afterwards as the count to print.
  int npar = static_cast<int>(par.size()), status = 0;
  if (directional)
    MODWCG("GET", name, type.span(), RkTexts{FText(lines), 72}, scl, npar, par, status);
  else
    MOFNCD("GET", name, type.span(), RkTexts{FText(lines), 72}, scl, npar, par, status);
  std::printf("%s %s [%s] status %d\n", directional ? "DWC" : "FUN", name.c_str(), std::string(type.trimmed()).c_str(),
              status);
  std::printf("  text [%s]\n", std::string(ftTrimmed(std::string_view(lines.data(), 72))).c_str());
  // A negative count would turn into a huge size in the cast, hence the floor of 0.
  printValues("par", std::span<const float>(par.data(), static_cast<std::size_t>(std::max(npar, 0))));
}

void headings(const std::string& name) {
  int idtab = 0, nam = 0, dir = 0, kind = 0, status = 0, pos = 0, rec = -1;
  RKIDFN("DWC.NAM", idtab, nam, kind, status);
  RKIDFN("DWC.DIR", idtab, dir, kind, status);
  RKKEYC(idtab, nam, FixedText<8>(name).view(), pos, rec);
  std::array<float, 360> d{};
  int n = 360;
  // rec stays -1 when no row is found, and the array is then not read. Either failure sets n to 0,
  // which leaves a bare "headings" line and skips the loop.
  if (rec == -1 || DEDYAR(JGET, idtab, rec, dir, 1, n, d) != 0) n = 0;
  printValues("headings", std::span<const float>(d.data(), static_cast<std::size_t>(n)));
  for (int i = 0; i < n; ++i) {
    std::array<float, 201> f{}, a{};
    int m = 0;
    // The stored headings are radians and are printed so, but the lookup gets degrees: 1.5707964 *
    // 57.29578 gives 90.
    MODWCS(name, d[static_cast<std::size_t>(i)] * 57.29578f, m, f, a, status);
    printValues("frq", std::span<const float>(f.data(), static_cast<std::size_t>(m)));
    printValues("dns", std::span<const float>(a.data(), static_cast<std::size_t>(m)));
  }
}

int run(const char* model) {
  InstallRoutines();
  int xs = 0;
  // PCINIT receives only an action text, so the model and its status must be stored as named
  // values before the call.
  XSPTXT("Prefix", "./", xs);
  XSPTXT("Model", model, xs);
  XSPALT("Status", "Old", xs);
  XSPTXT("Device", " ", xs);
  std::string action = "Initiate+Acc";
  int status = 0;
  PCINIT(FText(action.data(), action.size()), status);
  if (status != 0) return 1;
  RSSETD(1, status);
  for (const std::string& name : names("FUN.NAM")) {
    control(false, name);
    std::array<float, 201> f{}, a{};
    int n = 0;
    MOFUNG(name, n, f, a, status);
    printValues("frq", std::span<const float>(f.data(), static_cast<std::size_t>(n)));
    printValues("amp", std::span<const float>(a.data(), static_cast<std::size_t>(n)));
  }
  for (const std::string& name : names("DWC.NAM")) {
    control(true, name);
    headings(name);
  }
  // Flushed before the database is closed, so the rows are already out whatever the closing does.
  std::fflush(stdout);
  RKDBFS(0, 0, status);
  return 0;
}

}  // namespace
}  // namespace liskavor

// Exit status: 2 for a wrong argument count, 1 when the session does not start, otherwise 0, even
// if a row printed a nonzero status.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: funprobe MODEL\n");
    return 2;
  }
  return liskavor::run(argv[1]);
}
