/*
 * Creates response variables from the dialog. CRERVA checks that the new name is free and that the
 * list has room, reads the fields of the chosen kind and passes them to one builder. The builders
 * share a path: they write a control row, then store one record of frequencies with real and
 * imaginary parts for each direction and Froude number. Derived and combined kinds take their
 * control data and mesh from a source variable, while user values bring their own. A builder's
 * nonzero code becomes 1 in CRERVA. The registration at the end also connects CHRVAL and MIRRVA to
 * the dialog.
 */
#include "app/statistics/crerva.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "app/rsaccess.h"
#include "app/rsdirkeep.h"
#include "app/rsfwd.h"
#include "app/rsmac.h"
#include "app/rstrc.h"
#include "app/rswork.h"
#include "app/statistics/strsea.h"
#include "database/rasett.h"
#include "database/rkdir.h"
#include "environment/modisp.h"
#include "environment/mosort.h"
#include "environment/motab.h"
#include "foundation/lexlib.h"
#include "foundation/messag.h"
#include "ui/zbvalue.h"

namespace liskavor {

namespace {

constexpr int kCommonDirectory = 1;
constexpr int kRefused = 1;
constexpr int kFailed = -1;
constexpr int kMaxF = kRsMaxFrequencies;
constexpr int kMaxUserRows = 21600;
constexpr int kMaxCombined = 10000;
constexpr int kMaxRigid = 6;
// Froude numbers or directions this close count as equal: 45 and 45.005 degrees are one direction,
// 45 and 45.02 are two.
constexpr float kRunTolerance = 0.01f;

using Lines = std::array<char, 3 * 72>;

// Places the description, the axis text and the amplitude text at offsets 0, 72 and 144 of one
// block, the layout RSTRCA is given as 72-character lines.
Lines textLines(std::string_view description, std::string_view axis) {
  Lines lines;
  lines.fill(' ');
  ftAssign(FText(lines.data(), 72), description);
  ftAssign(FText(lines.data() + 72, 72), axis);
  ftAssign(FText(lines.data() + 144, 72), "Amplitude");
  return lines;
}

bool putControl(std::string_view name, std::string_view type, Lines& lines, int cpx, float depth) {
  // RSTRCA takes the type as a writable span because the same call also serves GET, so the
  // constant text is copied first.
  FixedText<16> typ(type);
  int status = 0;
  RSTRCA("PUT", name, typ.span(), RkTexts{FText(lines), 72}, cpx, depth, status);
  return status == 0;
}

struct Control {
  FixedText<16> type;
  Lines lines{};
  int cpx = 0;
  float depth = 0.0f;
};

bool getControl(std::string_view name, Control& c) {
  int status = 0;
  RSTRCA("GET", name, c.type.span(), RkTexts{FText(c.lines), 72}, c.cpx, c.depth, status);
  return status == 0;
}

// The directions and Froude numbers of a variable. Its records are addressed by one value from
// each list, so ndir = 8 and nfn = 2 mean up to 16 records.
struct Mesh {
  int ndir = 0, nfn = 0;
  std::array<float, kRsMaxDirections> dirs{};
  std::array<float, kRsMaxFroude> fns{};
};

bool getMesh(std::string_view name, Mesh& m) {
  int status = 0;
  RSTRDF(name, m.ndir, m.dirs, m.nfn, m.fns, status);
  return status == 0;
}

// Enters the direction in the directory of wave directions with blank text, probability 0 and
// statistics NONE. The status is not passed on, so the stored record does not depend on it.
void registerDirection(float direction) {
  FixedText<72> text;
  FixedText<8> statistics("NONE");
  float probability = 0.0f;
  int status = 0;
  RSFWDA("PUT", direction, text.span(), probability, statistics.span(), status);
}

bool variableExists(std::string_view name) { return MOKEYX("TRC.NAM", " ", name); }

// MSGPTS fills the $ field of line1, so it has to come after that line and before line2 is put.
void namedRefusal(std::string_view line1, std::string_view name, std::string_view line2, int& status) {
  MSGPUT(line1);
  MSGPTS(name);
  MSGPUT(line2);
  MSGUSE(2);
  status = kRefused;
}

bool readText(std::string_view ident, FText text) {
  int xs = 0;
  XSGTXT(ident, text, xs);
  return xs == kXsOk;
}

// Returns the one-based position of the chosen text in the list, which the callers compare with
// fixed numbers; reordering a list therefore changes what they do. When the field cannot be read,
// ok is false and the result is 0.
int alternative(std::string_view ident, std::span<const std::string_view> list, bool& ok) {
  FixedText<20> value;
  int xs = 0;
  XSGALT(ident, value.span(), xs);
  ok = xs == kXsOk;
  return ok ? LXKWMT(value.trimmed(), list, static_cast<int>(list.size())) : 0;
}

// A real vector of the dialog; false when it cannot be read (none is 0).
bool readReals(std::string_view ident, std::vector<float>& v, int capacity) {
  // The vector gets its full capacity first because XSGRVC writes into it, and is then cut to the
  // n values read. A missing entry gives an empty vector and still returns true.
  v.assign(static_cast<std::size_t>(capacity), 0.0f);
  int n = 0, xs = 0;
  XSGRVC(ident, v, capacity, n, xs);
  if (xs != kXsOk && xs != kXsNoEntry) return false;
  v.resize(static_cast<std::size_t>(std::max(n, 0)));
  return true;
}

// Derivative of one record: i we H (first) or -we^2 H (second).
void differentiate(bool second, int n, std::span<const float> frq, float froude, float heading, std::span<float> re,
                   std::span<float> im) {
  for (int j = 0; j < n; ++j) {
    const auto jz = static_cast<std::size_t>(j);
    // ENCFRQ replaces the frequency in place, so it works on a one-element copy. The record itself
    // keeps its wave frequencies and only its real and imaginary parts change.
    std::array<float, 1> we = {frq[jz]};
    ENCFRQ(1, froude, heading, we);
    // Both parts are saved first because the first derivative exchanges them. With we = 2 and H =
    // 3 + 4i, the first derivative is -8 + 6i and the second is -12 - 16i.
    const float r = re[jz], i = im[jz];
    if (second) {
      re[jz] = -we[0] * we[0] * r;
      im[jz] = -we[0] * we[0] * i;
    } else {
      re[jz] = -we[0] * i;
      im[jz] = we[0] * r;
    }
  }
}

// Shared by RVFDER and RVSDER. The new variable takes over cpx, depth and the whole mesh of the
// source, so each source record gets a counterpart, an empty one included. The source must differ
// from NAME, since its records are read while those of NAME are written; CRERVA ensures this by
// refusing a name that exists.
void derive(bool second, std::string_view name, std::string_view description, std::string_view source,
            int& status) {
  status = 0;
  Control c;
  Mesh m;
  if (!getControl(source, c) || !getMesh(source, m)) {
    status = kRefused;
    return;
  }
  Lines lines = textLines(description, second ? "Angular Frequency (rad/s)" : "Angular frequency (rad/s)");
  if (!putControl(name, second ? "RES-VAR-SEC-DER" : "RES-VAR-FIR-DER", lines, c.cpx, c.depth)) {
    status = kRefused;
    return;
  }
  for (int f = 0; f < m.nfn; ++f) {
    for (int d = 0; d < m.ndir; ++d) {
      const float fn = m.fns[static_cast<std::size_t>(f)], dir = m.dirs[static_cast<std::size_t>(d)];
      StRecord r;
      int st = 0;
      RSTRDG(source, dir, fn, r.n, r.frq, r.re, r.im, st);
      if (st != 0) r.n = 0;  // stored empty, as the source has none
      // The mesh holds degrees, while the heading goes to the encounter frequency in radians.
      differentiate(second, r.n, r.frq, fn, dir * kStDegToRad, r.re, r.im);
      RSTRDP(name, dir, fn, r.n, r.frq, r.re, r.im, st);
      if (st != 0) {
        status = kRefused;
        return;
      }
    }
  }
}

}  // namespace

// Sorts the frequencies inside each run of equal Froude number and direction, without moving a row
// from one run to another. The rows must already be grouped, because a run is found by comparing
// neighbours. froude and dirs are left as they are; perm tells the caller how to move the columns
// that were not passed in.
void RVSRTF(int order, float tol, int n, std::span<const float> froude, std::span<const float> dirs,
            std::span<float> frq, std::span<int> perm) {
  // perm starts as the one-based identity and follows each exchange. Frequencies 0.9, 0.5, 0.7 in
  // one run become 0.5, 0.7, 0.9 with perm 2, 3, 1, so the new first row is the old second one.
  for (int i = 0; i < n; ++i) perm[static_cast<std::size_t>(i)] = i + 1;
  int begin = 0;
  while (begin < n) {
    int end = begin + 1;
    while (end < n &&
           std::fabs(froude[static_cast<std::size_t>(end)] - froude[static_cast<std::size_t>(end - 1)]) <= tol &&
           std::fabs(dirs[static_cast<std::size_t>(end)] - dirs[static_cast<std::size_t>(end - 1)]) <= tol)
      ++end;
    // Exchange sort of the run's frequencies.
    for (int i = begin; i < end; ++i)
      for (int k = i + 1; k < end; ++k) {
        const float a = frq[static_cast<std::size_t>(i)], b = frq[static_cast<std::size_t>(k)];
        if (order == kSortAscending ? b < a : b > a) {
          std::swap(frq[static_cast<std::size_t>(i)], frq[static_cast<std::size_t>(k)]);
          std::swap(perm[static_cast<std::size_t>(i)], perm[static_cast<std::size_t>(k)]);
        }
      }
    begin = end;
  }
}

// Turns loose rows of user values into records: read the columns, cut them to equal length, sort,
// split into runs and store each run. The checks on emptiness and run length come before the
// control row is written, so those refusals store nothing.
void RVUSER(std::string_view name, std::string_view description, float depth, std::string_view speedOption,
            int& status) {
  status = 0;
  static constexpr std::array<std::string_view, 2> kOptions = {"Zero-speed", "Speed-included"};
  const bool withSpeed = LXKWMT(ftTrimmed(speedOption), kOptions, 2) == 2;
  std::vector<float> fn, dir, frq, re, im;
  bool ok = true;
  if (withSpeed) {
    ok = readReals("SFronu", fn, kMaxUserRows) && readReals("SUDir", dir, kMaxUserRows) &&
         readReals("SUFreq", frq, kMaxUserRows) && readReals("SReal", re, kMaxUserRows) &&
         readReals("SImag", im, kMaxUserRows);
  } else {
    ok = readReals("UDir", dir, kMaxUserRows) && readReals("UFreq", frq, kMaxUserRows) &&
         readReals("Real", re, kMaxUserRows) && readReals("Imag", im, kMaxUserRows);
  }
  if (!ok) {
    status = kRefused;
    return;
  }
  // The shortest column decides how many rows count. Froude numbers take part only when speed is
  // included, because otherwise that column was never read.
  int n = static_cast<int>(std::min({dir.size(), frq.size(), re.size(), im.size()}));
  if (withSpeed) n = std::min(n, static_cast<int>(fn.size()));
  if (n < 1) {
    MSGPUT("No values for a user specifed response");
    MSGPUT("variable given. The variable is not stored");
    MSGUSE(2);
    status = kRefused;
    return;
  }
  const auto nz = static_cast<std::size_t>(n);
  // Without speed this fills the empty column with zeros, so the run search below can treat both
  // options alike.
  fn.resize(nz, 0.0f);
  dir.resize(nz);
  frq.resize(nz);
  re.resize(nz);
  im.resize(nz);
  std::vector<int> perm(nz);
  // Moves a column into the order given by perm, whose entries are one-based: perm 2, 3, 1 takes
  // the old second value first. It copies the column beforehand because the values are overwritten
  // on the way.
  const auto carry = [&](std::vector<float>& v) {
    std::vector<float> old = v;
    for (std::size_t i = 0; i < nz; ++i) v[i] = old[static_cast<std::size_t>(perm[i] - 1)];
  };
  if (withSpeed) {
    // Froude number, then direction within a group of Froude numbers, then
    // frequency within each run of both.
    MOGRPS(kSortAscending, kRunTolerance, n, fn, dir, frq, perm);
    carry(re);
    carry(im);
    RVSRTF(kSortAscending, kRunTolerance, n, fn, dir, frq, perm);
    carry(re);
    carry(im);
  } else {
    // Here the real parts fit in the call as the third column, which leaves only the imaginary
    // parts to be moved by hand.
    MOGRPS(kSortAscending, 0.0001f, n, dir, frq, re, perm);
    std::vector<float> oldIm = im;
    for (std::size_t i = 0; i < nz; ++i) im[i] = oldIm[static_cast<std::size_t>(perm[i] - 1)];
  }
  // The runs of one direction and Froude number, each a record.
  struct Run {
    int first, count;
    bool newFroude;
  };
  std::vector<Run> runs;
  // The start values lie far outside real Froude numbers and headings, so the first row opens a
  // run and runs.back() has an element to count in.
  float curFn = -500.0f, curDir = -400.0f;
  for (int i = 0; i < n; ++i) {
    const auto iz = static_cast<std::size_t>(i);
    // newFroude marks the first run of each Froude number. Rows with (Froude, direction) of (0,
    // 0), (0, 90), (0.2, 0) and (0.2, 90) make four runs, of which the first and third are marked,
    // and distinctFroude ends at 2.
    const bool fnChange = std::fabs(fn[iz] - curFn) > kRunTolerance;
    if (fnChange || std::fabs(dir[iz] - curDir) > kRunTolerance) {
      runs.push_back(Run{i, 0, fnChange});
      curFn = fn[iz];
      curDir = dir[iz];
    }
    ++runs.back().count;
  }
  // Checked for all runs before anything is stored, so a run that is too long does not leave a
  // variable with part of its records.
  for (const Run& r : runs) {
    if (r.count <= kMaxF) continue;
    MSGPUT("A response variable holds at most 201 frequencies for one");
    MSGPUT("wave direction and Froude number. The variable is not stored");
    MSGUSE(2);
    status = kRefused;
    return;
  }
  Lines lines = textLines(description, "Angular Frequency (rad/s)");
  if (!putControl(name, withSpeed ? "RES-VAR-USER-FWS" : "RES-VAR-USER", lines, 1, depth)) {
    status = kRefused;
    return;
  }
  int distinctFroude = 0;
  for (const Run& r : runs) {
    const auto f = static_cast<std::size_t>(r.first);
    const auto sub = [&](std::vector<float>& v) { return std::span<const float>(v.data() + f, static_cast<std::size_t>(r.count)); };
    int st = 0;
    RSTRDP(name, dir[f], fn[f], r.count, sub(frq), sub(re), sub(im), st);
    if (st != 0) {
      status = kRefused;
      return;
    }
    registerDirection(dir[f]);
    if (r.newFroude) ++distinctFroude;
  }
  if (withSpeed) {
    std::array<int, kRsMaxDirectories> values{};
    int count = 0, st = 0, directory = 0;
    RAGEIA("FORWARD SPEED", kRsMaxDirectories, 1, count, values, st);
    RSGETD(directory);
    if (directory >= 1 && directory <= kRsMaxDirectories) {
      // The list has one entry per directory. Writing max(count, directory) values keeps the
      // entries of other directories and extends the list where needed: with 2 stored and
      // directory 5, five values are written, and the third and fourth are 0.
      values[static_cast<std::size_t>(directory - 1)] = distinctFroude;
      RACHIA("FORWARD SPEED", std::max(count, directory), values, 1, st);
    }
  }
}

void RVFDER(std::string_view name, std::string_view description, std::string_view source, int& status) {
  derive(false, name, description, source, status);
}

void RVSDER(std::string_view name, std::string_view description, std::string_view source, int& status) {
  derive(true, name, description, source, status);
}

// Forms the weighted sum of the named variables. The first one, times its factor, is stored as the
// start of the result; each later one is added by reading the stored sum back, adding to it and
// storing it again. COUNT must be at least 1, because the first name and factor are used without a
// check; CRERVA refuses an empty selection beforehand.
void RVGCMB(std::string_view name, std::string_view description, FText names, std::span<const float> factors,
            int count, int& status) {
  status = 0;
  // The names stand in slots of 72 characters, although a variable name uses at most 8.
  const auto nameOf = [&](int k) {
    return FixedText<8>(ftTrimmed(std::string_view(names.data() + static_cast<std::size_t>(k) * 72, 72)));
  };
  const FixedText<8> first = nameOf(0);
  Control c;
  Mesh m1;
  if (!getControl(first.view(), c) || !getMesh(first.view(), m1)) {
    status = kRefused;
    return;
  }
  Lines lines = textLines(description, "Angular Frequency (rad/s)");
  if (!putControl(name, "RES-VAR-GENERAL", lines, c.cpx, c.depth)) {
    status = kRefused;
    return;
  }
  for (int f = 0; f < m1.nfn; ++f)
    for (int d = 0; d < m1.ndir; ++d) {
      const float fn = m1.fns[static_cast<std::size_t>(f)], dir = m1.dirs[static_cast<std::size_t>(d)];
      StRecord r;
      int st = 0;
      RSTRDG(first.view(), dir, fn, r.n, r.frq, r.re, r.im, st);
      if (st != 0) r.n = 0;
      for (int j = 0; j < r.n; ++j) {
        r.re[static_cast<std::size_t>(j)] *= factors[0];
        r.im[static_cast<std::size_t>(j)] *= factors[0];
      }
      RSTRDP(name, dir, fn, r.n, r.frq, r.re, r.im, st);
      // A record that cannot be stored refuses the variable: it is never
      // kept without some of its directions.
      if (st != 0) {
        status = kRefused;
        return;
      }
    }
  for (int k = 1; k < count; ++k) {
    const FixedText<8> var = nameOf(k);
    Mesh m;
    if (!getMesh(var.view(), m)) {
      status = kRefused;
      return;
    }
    // A variable with another number of directions or Froude numbers is reported and passed over.
    // The status stays 0 and the combination goes on with the next name.
    if (m.ndir != m1.ndir || m.nfn != m1.nfn) {
      const bool dirs = m.ndir != m1.ndir;
      MSGPUT(dirs ? "Number of wave direction: $$$ for variable $$$$$$$$" : "Number of Froude numbers: $$$ for variable $$$$$$$$");
      MSGPTI(dirs ? m.ndir : m.nfn);
      MSGPTS(var.view());
      MSGPUT("is different from the rest of variables: $$$");
      MSGPTI(dirs ? m1.ndir : m1.nfn);
      MSGPUT("The variable is not included in the combination");
      MSGUSE(2);
      continue;
    }
    // With factors 2 and 0.5, real parts 3 and 4 add up to 2 * 3 + 0.5 * 4 = 8; the first product
    // is already in the stored sum.
    const float factor = factors[static_cast<std::size_t>(k)];
    for (int f = 0; f < m.nfn; ++f)
      for (int d = 0; d < m.ndir; ++d) {
        const float fn = m.fns[static_cast<std::size_t>(f)], dir = m.dirs[static_cast<std::size_t>(d)];
        StRecord sum, add;
        int st = 0;
        RSTRDG(name, dir, fn, sum.n, sum.frq, sum.re, sum.im, st);
        if (st != 0) sum.n = 0;
        RSTRDG(var.view(), dir, fn, add.n, add.frq, add.re, add.im, st);
        if (st != 0) add.n = 0;
        if (sum.n != add.n) {
          MSGPUT("Number of Frequencies: $$$ for variable $$$$$$$$");
          MSGPTI(add.n);
          MSGPTS(var.view());
          MSGPUT("wave direction: $$$.$$ and Froude number: $$.$$$$$");
          MSGPTR(dir);
          MSGPTR(fn);
          MSGPUT("is different from the rest of variables: $$$");
          MSGPTI(sum.n);
          MSGPUT("The variable is not included in the combination");
          MSGUSE(2);
          continue;
        }
        for (int j = 0; j < sum.n; ++j) {
          const auto jz = static_cast<std::size_t>(j);
          sum.re[jz] += factor * add.re[jz];
          sum.im[jz] += factor * add.im[jz];
        }
        RSTRDP(name, dir, fn, sum.n, sum.frq, sum.re, sum.im, st);
        if (st != 0) {
          status = kRefused;
          return;
        }
      }
  }
}

// Transfers the six rigid body motions to a point, one frequency at a time: subtract the wave if
// relative, differentiate if asked, then project on the chosen axis. MOTIONS is changed in place,
// so the caller has to fill it anew for each record.
void RVPTRF(int n, std::span<const float> point, std::span<float> motions, std::span<const float> frq, float gravity,
            float depth, float direction, float froude, int mtype, int ref, int mdir, std::span<float> result) {
  const float beta = kStTwoPi * direction / 360.0f;
  // Each frequency owns 12 values, the real parts of the six motions in columns 0 to 5 and their
  // imaginary parts in 6 to 11. Heave is therefore the pair 2 and 8.
  const auto at = [&](int j, int c) -> float& { return motions[static_cast<std::size_t>(j * 12 + c)]; };
  const float x = point[0], y = point[1], z = point[2];
  for (int j = 0; j < n; ++j) {
    const float w = frq[static_cast<std::size_t>(j)];
    if (ref == 2) {
      float k = 0.0f;
      if (depth <= 0.0f) {
        // A depth of zero or less means deep water, where k = w^2 / g: w = 1 and g = 9.81 give
        // about 0.102. For a finite depth MODISP solves for k instead.
        k = gravity > 0.0f ? w * w / gravity : 0.0f;
      } else {
        int iterations = 0;
        MODISP(w, k, gravity, depth, 0.0f, iterations);
      }
      // p is the wave's phase at the point, and cos p - i sin p is subtracted from heave. At x = y
      // = 0 this takes 1 from the real part and leaves the imaginary part alone. It has to happen
      // before the derivative, so that velocity and acceleration are relative too.
      const float p = k * (x * std::cos(beta) + y * std::sin(beta));
      at(j, 2) -= std::cos(p);
      at(j, 8) += std::sin(p);
    }
    // Velocity multiplies by i we and acceleration by -we^2, using the encounter frequency as in
    // differentiate; type 2, displacement, skips the step.
    if (mtype == 1 || mtype == 3) {
      std::array<float, 1> we = {w};
      ENCFRQ(1, froude, beta, we);
      for (int c = 0; c < 6; ++c) {
        const float r = at(j, c), i = at(j, c + 6);
        if (mtype == 3) {
          at(j, c) = -we[0] * i;
          at(j, c + 6) = we[0] * r;
        } else {
          at(j, c) = -we[0] * we[0] * r;
          at(j, c + 6) = -we[0] * we[0] * i;
        }
      }
    }
    std::array<float, 6> t{};
    // The weights are the translation along the axis plus the rotation crossed with the point's
    // position. For the point (10, 2, 5) the vertical motion is heave + 2 * roll - 10 * pitch.
    if (mdir == 1) t = {1, 0, 0, 0, z, -y};
    else if (mdir == 2) t = {0, 1, 0, -z, 0, x};
    else t = {0, 0, 1, y, -x, 0};
    float re = 0.0f, im = 0.0f;
    for (int c = 0; c < 6; ++c) {
      re += t[static_cast<std::size_t>(c)] * at(j, c);
      im += t[static_cast<std::size_t>(c)] * at(j, c + 6);
    }
    // Real and imaginary parts alternate in the result, so it needs room for 2 * n values.
    result[static_cast<std::size_t>(2 * j)] = re;
    result[static_cast<std::size_t>(2 * j + 1)] = im;
  }
}

// Builds the motion of a specific point from up to six rigid body variables. The first one
// supplies the control data and the mesh, and the others are read at its directions and Froude
// numbers. Failures return -1, which CRERVA turns into its refusal code.
void RVPNTM(std::string_view name, std::string_view description, std::string_view point, FText names, int count,
            int mtype, int ref, int mdir, int& status) {
  float gravity = 9.81f;
  RAGERC("GRAVITY", gravity);
  count = std::clamp(count, 0, kMaxRigid);
  std::vector<FixedText<8>> rigid;
  std::vector<int> code;
  static constexpr std::array<std::string_view, 5> kMotions = {"SURGE", "SWAY", "HEAVE", "ROLL", "PITCH"};
  for (int l = 0; l < count; ++l) {
    rigid.emplace_back(ftTrimmed(std::string_view(names.data() + static_cast<std::size_t>(l) * 8, 8)));
    // The five listed names give the codes 1 to 5; a name that matches none of them keeps 6, the
    // last motion column.
    int c = 6;
    for (std::size_t m = 0; m < kMotions.size(); ++m)
      if (ftEqual(rigid.back().view(), kMotions[m])) c = static_cast<int>(m) + 1;
    code.push_back(c);
  }
  Control c;
  if (count < 1 || !getControl(rigid[0].view(), c)) {
    status = kFailed;
    return;
  }
  std::array<float, 3> xyz{};
  {
    // The block confines the keeper to the lookup of the point, so the keeper is gone before the
    // records of the variables are read.
    RsDirectoryKeeper keeper;
    keeper.enter(kCommonDirectory);
    FixedText<72> text;
    int st = 0;
    RSSPPG(point, text.span(), xyz, st);
    if (st != 0) {
      status = kFailed;
      return;
    }
  }
  Mesh m;
  if (!getMesh(rigid[0].view(), m)) {
    status = kFailed;
    return;
  }
  Lines lines = textLines(description, "Angular Frequency (rad/s)");
  const std::string_view type = mtype == 1 ? "RES-VAR-ACCEL" : mtype == 2 ? "RES-VAR-DISP" : "RES-VAR-VELOCITY";
  if (!putControl(name, type, lines, c.cpx, c.depth)) {
    status = kFailed;
    return;
  }
  std::vector<float> motions(static_cast<std::size_t>(kMaxF) * 12);
  std::vector<float> result(static_cast<std::size_t>(kMaxF) * 2);
  for (int d = 0; d < m.ndir; ++d)
    for (int f = 0; f < m.nfn; ++f) {
      const float dir = m.dirs[static_cast<std::size_t>(d)], fn = m.fns[static_cast<std::size_t>(f)];
      // Motions that were not selected must count as zero, and RVPTRF has overwritten the array
      // for the previous record, so it is cleared each time.
      std::fill(motions.begin(), motions.end(), 0.0f);
      StRecord r;
      int nfirst = 0;
      for (int l = 0; l < count; ++l) {
        int st = 0;
        RSTRDG(rigid[static_cast<std::size_t>(l)].view(), dir, fn, r.n, r.frq, r.re, r.im, st);
        if (st != 0) {
          status = kFailed;
          return;
        }
        if (l == 0) nfirst = r.n;
        if (l > 0 && r.n != nfirst) {
          MSGPUT("Illegal combination detected for wave direction: $$$$G$$");
          MSGPTR(dir);
          MSGPUT("No. of frequencies for variable $$$$$$$$ : $$$$$$");
          MSGPTS(rigid[0].view());
          MSGPTI(nfirst);
          MSGPUT("and for corresponding variable  $$$$$$$$ : $$$$$$");
          MSGPTS(rigid[static_cast<std::size_t>(l)].view());
          MSGPTI(r.n);
          // The last line names the variable left out.
          MSGPUT("does not correspond to variable: $$$$$$$$");
          MSGPTS(rigid[0].view());
          MSGUSE(2);
          continue;
        }
        // PITCH has code 5, so its real part goes to column 4 and its imaginary part to column 10
        // of the frequency's row.
        const int col = code[static_cast<std::size_t>(l)] - 1;
        for (int j = 0; j < r.n; ++j) {
          motions[static_cast<std::size_t>(j * 12 + col)] = r.re[static_cast<std::size_t>(j)];
          motions[static_cast<std::size_t>(j * 12 + col + 6)] = r.im[static_cast<std::size_t>(j)];
        }
      }
      RVPTRF(r.n, xyz, motions, r.frq, gravity, c.depth, dir, fn, mtype, ref, mdir, result);
      // RSTRDP takes the two parts as separate arrays, so the alternating result is split here.
      std::array<float, kMaxF> re{}, im{};
      for (int j = 0; j < r.n; ++j) {
        re[static_cast<std::size_t>(j)] = result[static_cast<std::size_t>(2 * j)];
        im[static_cast<std::size_t>(j)] = result[static_cast<std::size_t>(2 * j + 1)];
      }
      int st = 0;
      RSTRDP(name, dir, fn, r.n, r.frq, re, im, st);
      if (st != 0) {
        status = kFailed;
        return;
      }
    }
}

// The checks run from cheap to specific: free name, room in the list, description, then the fields
// of the chosen kind. The builders rely on this order, as they write under NAME without testing
// whether it is taken.
void CRERVA(const RsWorkerArgs&, int& status) {
  status = 0;
  FixedText<8> name;
  if (!readText("Name", name.span())) {
    status = kRefused;
    return;
  }
  // namedRefusal sets the status itself, so its void result can be returned directly.
  if (variableExists(name.view()))
    return namedRefusal("Response variable $$$$$$$$ already exist", name.view(), "Combination terminated", status);
  // Every list of response variables holds at most kRsMaxNames: one more
  // would leave one of them out of every list, where no command reaches it.
  int held = 0;
  RSNTYP("TRC.NAM", " ", held);
  if (held >= kRsMaxNames) {
    MSGPUT("Response variable " + std::string(name.trimmed()) + " is not created: the body has " + std::to_string(held));
    MSGPUT("response variables, and a list holds at most " + std::to_string(kRsMaxNames) + ", so one would be");
    MSGPUT("left out of every list. Delete response variables to make room.");
    MSGUSE(2);
    status = kRefused;
    return;
  }
  FixedText<72> description;
  if (!readText("Descr", description.span())) {
    status = kRefused;
    return;
  }
  static constexpr std::array<std::string_view, 5> kKinds = {"Combined Motion", "First Derivated",
                                                             "General Combination", "Second Derivated",
                                                             "User Specified"};
  bool ok = true;
  // The case numbers below are positions in kKinds, so the list and the switch have to be changed
  // together.
  const int kind = alternative("RType", kKinds, ok);
  if (!ok) {
    status = kRefused;
    return;
  }
  int worker = 0;
  switch (kind) {
    case 5: {
      FixedText<20> option;
      int xs = 0;
      XSGALT("Spedopt", option.span(), xs);
      float depth = 0.0f;
      // The two options have their own depth fields; the first letter, S or Z, is enough to tell
      // Speed-included from Zero-speed.
      if (xs == kXsOk) XSGREA(option.view()[0] == 'S' ? "SDepth" : "Depth", depth, xs);
      if (xs != kXsOk) {
        status = kRefused;
        return;
      }
      RVUSER(name.view(), description.view(), depth, option.view(), worker);
      break;
    }
    case 2:
    case 4: {
      FixedText<8> source;
      if (!readText(kind == 4 ? "SecNam" : "FirNam", source.span())) {
        status = kRefused;
        return;
      }
      if (!variableExists(source.view()))
        return namedRefusal("Response variable $$$$$$$$ does not exist", source.view(), "Derivation terminated",
                            status);
      if (kind == 4)
        RVSDER(name.view(), description.view(), source.view(), worker);
      else
        RVFDER(name.view(), description.view(), source.view(), worker);
      break;
    }
    case 3: {
      std::vector<char> names(static_cast<std::size_t>(kMaxCombined) * 72, ' ');
      int n = 0, length = 0, xs = 0;
      XSGNVL("GResp", n, length, xs);
      // A list that cannot be counted is treated as empty, which leads to the message that nothing
      // is selected.
      n = xs == kXsOk ? std::min(n, kMaxCombined) : 0;
      for (int k = 0; k < n; ++k) {
        FText slot(names.data() + static_cast<std::size_t>(k) * 72, 72);
        XSGTV1("GResp", k + 1, slot, xs);
        if (xs != kXsOk) {
          status = kRefused;
          return;
        }
        // The name is put in upper case in its slot before the lookup, so the check and RVGCMB use
        // the same spelling.
        LXTOPR(slot, "Upper");
        if (!variableExists(ftTrimmed(std::string_view(slot.data(), 72)).substr(0, 8)))
          return namedRefusal("Response variable $$$$$$$$ does not exist", std::string_view(slot.data(), 72),
                              "Combination terminated", status);
      }
      std::vector<float> factors;
      if (!readReals("Fact", factors, kMaxCombined)) {
        status = kRefused;
        return;
      }
      // The number of factors decides how many names are combined.
      const int count = std::min(static_cast<int>(factors.size()), n);
      if (count == 0) {
        MSGPUT("No response variables selected");
        MSGPUT("Combination terminated");
        MSGUSE(2);
        status = kRefused;
        return;
      }
      RVGCMB(name.view(), description.view(), FText(names.data(), names.size()), factors, count, worker);
      break;
    }
    case 1: {
      FixedText<8> point;
      if (!readText("PoiNam", point.span())) {
        status = kRefused;
        return;
      }
      bool known = false;
      {
        // Specific points are looked up in the common directory, response variables in the
        // caller's, so the keeper lives just for this one test.
        RsDirectoryKeeper keeper;
        keeper.enter(kCommonDirectory);
        known = MOKEYX("SPP.NAM", " ", point.view());
      }
      if (!known)
        return namedRefusal("Specific point $$$$$$$$ does not exist", point.view(),
                            "Please use the CREATE SPECIFIC-POINT command", status);
      std::array<char, kMaxRigid * 8> rigid;
      rigid.fill(' ');
      int n = 0, length = 0, xs = 0;
      XSGNVL("ResNam", n, length, xs);
      n = xs == kXsOk ? std::min(n, kMaxRigid) : 0;
      for (int k = 0; k < n; ++k) {
        XSGTV1("ResNam", k + 1, FText(rigid.data() + static_cast<std::size_t>(k) * 8, 8), xs);
        if (xs != kXsOk) {
          status = kRefused;
          return;
        }
      }
      if (n == 0) {
        MSGPUT("No rigid body response variables selected");
        MSGPUT("Combination terminated");
        MSGUSE(2);
        status = kRefused;
        return;
      }
      static constexpr std::array<std::string_view, 3> kTypes = {"Acceleration", "Displacement", "Velocity"};
      static constexpr std::array<std::string_view, 2> kRefs = {"Absolute", "Relative"};
      static constexpr std::array<std::string_view, 3> kAxes = {"X", "Y", "Z"};
      const int mtype = alternative("MType", kTypes, ok);
      // Each choice is read only if the one before succeeded, so ok still shows an earlier failure
      // when it is tested below.
      const int ref = ok ? alternative("RelAbs", kRefs, ok) : 0;
      // The relative motion is always the vertical one.
      const int mdir = ok && ref == 1 ? alternative("AMode", kAxes, ok) : 3;
      if (!ok) {
        status = kRefused;
        return;
      }
      RVPNTM(name.view(), description.view(), point.view(), FText(rigid), n, mtype, ref, mdir, worker);
      break;
    }
    default:
      MSGPUT("Error in calling S/R CRERVA. Type of response");
      MSGPUT("varialble requested $$. No variable created");
      MSGPTI(kind);
      MSGUSE(5);
      status = kRefused;
      return;
  }
  // The builders report failure as 1 or -1; callers of the worker see 1 in both cases.
  status = worker == 0 ? 0 : kRefused;
}

void registerResponseVariableWorkers() {
  rsRegisterWorker("CRERVA", &CRERVA);
  // CHRVAL takes its name and description as arguments, so they are read here first; if either is
  // missing, the variable is not touched.
  rsRegisterWorker("CHRVAL", [](const RsWorkerArgs&, int& status) {
    FixedText<8> name;
    FixedText<72> description;
    if (!readText("Name", name.span()) || !readText("Descr", description.span())) {
      status = kRefused;
      return;
    }
    CHRVAL(name.view(), description.view(), status);
  });
  rsRegisterWorker("MIRRVA", [](const RsWorkerArgs&, int& status) {
    std::vector<char> names(static_cast<std::size_t>(kRsMaxNames) * 72, ' ');
    int n = 0, length = 0, xs = 0;
    XSGNVL("Names", n, length, xs);
    // A list that cannot be read counts as empty, and MIRRVA then returns 0 without doing
    // anything.
    n = xs == kXsOk ? std::min(n, kRsMaxNames) : 0;
    for (int k = 0; k < n; ++k) {
      XSGTV1("Names", k + 1, FText(names.data() + static_cast<std::size_t>(k) * 72, 72), xs);
      if (xs != kXsOk) {
        status = kRefused;
        return;
      }
    }
    // The 72 is the slot width used above; MIRRVA steps through the names by it, so the two must
    // agree.
    MIRRVA(n, FText(names.data(), names.size()), 72, status);
  });
}

}  // namespace liskavor
