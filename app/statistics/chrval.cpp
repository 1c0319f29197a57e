// CHANGE RESPONSE-VARIABLE: the values of one record ("Data") and the
// mirroring of one side's records onto the other ("Mirror").
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "app/rsaccess.h"
#include "app/rsfwd.h"
#include "app/rstrc.h"
#include "app/rswork.h"
#include "app/statistics/crerva.h"
#include "app/statistics/strsea.h"
#include "database/rasett.h"
#include "environment/mosort.h"
#include "foundation/messag.h"
#include "platform/recio.h"
#include "ui/zbvalue.h"

namespace liskavor {

namespace {

constexpr int kRefused = 1;
constexpr int kMaxF = kRsMaxFrequencies;

// A value in its message field, right-justified in the field's width.
std::string fixed(float value, int w, int d) { return rioEditFixed(value, w, d); }

}  // namespace

// The stored control row supplies type, cpx and depth, and the dialog supplies the new values.
// Nothing is written until the inputs have been read and found usable, so a refusal before the
// first PUT leaves the variable as it was. Error codes from the calls are folded into 1.
void CHRVAL(std::string_view name, std::string_view description, int& status) {
  status = 0;
  FixedText<16> type;
  std::array<char, 3 * 72> lines;
  int cpx = 0;
  float depth = 0.0f;
  RSTRCA("GET", name, type.span(), RkTexts{FText(lines), 72}, cpx, depth, status);
  if (status != 0) {
    status = kRefused;
    return;
  }
  // Only the first 72-character line is replaced; the other two go back as they were read.
  ftAssign(FText(lines.data(), 72), description);
  std::array<float, kRsMaxDirections> dirs{};
  std::array<float, kRsMaxFroude> fns{};
  int ndir = 0, nfn = 0;
  RSTRDF(name, ndir, dirs, nfn, fns, status);
  if (status != 0) {
    status = kRefused;
    return;
  }
  // With a single Froude number the stored one is used and the dialog is not asked; the field is
  // read when there are two or more to choose from.
  float froude = nfn >= 1 ? fns[0] : 0.0f;
  float direction = 0.0f;
  int xs = 0;
  if (nfn >= 2) XSGREA("Froud", froude, xs);
  if (xs == kXsOk) XSGREA("WavDir", direction, xs);
  std::vector<float> frq(kMaxF), re(kMaxF), im(kMaxF);
  int n1 = 0, n2 = 0, n3 = 0;
  // The three reads share xs, so a real error in one makes the later ones return at once. A
  // missing vector counts as empty and ends in the refusal for n < 1.
  const auto vec = [&xs](std::string_view ident, std::vector<float>& v, int& n) {
    if (xs != kXsOk) return;
    XSGRVC(ident, v, kMaxF, n, xs);
    if (xs == kXsNoEntry) {
      xs = kXsOk;
      n = 0;
    }
  };
  vec("Freq", frq, n1);
  vec("RPart", re, n2);
  vec("IPart", im, n3);
  if (xs != kXsOk) {
    status = kRefused;
    return;
  }
  // Rows count as far as all three columns reach: 10 frequencies, 10 real parts and 8 imaginary
  // parts give n = 8.
  const int n = std::min({n1, n2, n3});
  if (n < 1) {
    MSGPUT("All values of the response variable removed");
    MSGPUT("The reponse variable is not changed");
    MSGUSE(2);
    status = kRefused;
    return;
  }
  std::vector<int> perm(static_cast<std::size_t>(n));
  MOSRT3(kSortAscending, n, frq, re, im, perm);
  int cpxPut = cpx;
  RSTRCA("PUT", name, type.span(), RkTexts{FText(lines), 72}, cpxPut, depth, status);
  if (status == 0) RSTRDP(name, direction, froude, n, frq, re, im, status);
  status = status == 0 ? 0 : kRefused;
}

void MIRRVA(int count, FText names, int length, int& status) {
  status = 0;
  const RsTolerances tol = rsTolerances();
  int last = 0;
  for (int v = 0; v < count; ++v) {
    const std::string_view full(names.data() + static_cast<std::size_t>(v) * length, static_cast<std::size_t>(length));
    const FixedText<8> name(ftTrimmed(full));
    const int symmetry = stMirrorClass(name.view());
    if (symmetry == 0) continue;
    std::array<float, kRsMaxDirections> dirs{};
    std::array<float, kRsMaxFroude> fns{};
    int ndir = 0, nfn = 0;
    RSTRDF(name.view(), ndir, dirs, nfn, fns, last);
    if (last != 0) continue;
    for (int f = 0; f < nfn; ++f) {
      const float froude = fns[static_cast<std::size_t>(f)];
      // dirs was filled before any record was written, so directions added by this loop are not
      // mirrored back in turn.
      for (int d = ndir - 1; d >= 0; --d) {
        const float beta = dirs[static_cast<std::size_t>(d)];
        // Headings of 0 and 180 degrees lie on the mirror line and have no opposite side.
        if (std::fabs(beta) < tol.direction || std::fabs(beta - 180.0f) < tol.direction) continue;
        StRecord r;
        RSTRDG(name.view(), beta, froude, r.n, r.frq, r.re, r.im, last);
        if (last != 0) r.n = 0;
        // A heading of 30 degrees is stored again at 330.
        const float target = 360.0f - beta;
        FixedText<72> text;
        FixedText<8> statistics("NONE");
        float probability = 0.0f;
        RSFWDA("PUT", target, text.span(), probability, statistics.span(), last);
        // A negative class changes sign across the mirror line, so both parts are negated: (3, -1)
        // becomes (-3, 1). A positive class is copied unchanged.
        if (symmetry < 0)
          for (int j = 0; j < r.n; ++j) {
            r.re[static_cast<std::size_t>(j)] = -r.re[static_cast<std::size_t>(j)];
            r.im[static_cast<std::size_t>(j)] = -r.im[static_cast<std::size_t>(j)];
          }
        RSTRDP(name.view(), target, froude, r.n, r.frq, r.re, r.im, last);
        MSGPUT("Response variable");
        MSGAPT(1, name.view());
        MSGAPT(1, "for Froude number: " + fixed(froude, 5, 3));
        MSGAPT(1, "and direction: " + fixed(beta, 6, 2));
        MSGAPT(1, "is mirrored onto direction " + fixed(target, 6, 2));
        MSGUSE(0);
      }
    }
  }
  status = last == 0 ? 0 : kRefused;
}

}  // namespace liskavor
