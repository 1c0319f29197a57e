#include "app/statistics/eqsolv.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/rsaccess.h"
#include "app/rsbody.h"
#include "app/rsdirkeep.h"
#include "app/rsmac.h"
#include "app/rstrc.h"
#include "app/rswork.h"
#include "app/rsworkers.h"
#include "app/statistics/stfinite.h"
#include "database/rasett.h"
#include "environment/mosort.h"
#include "environment/motab.h"
#include "foundation/messag.h"
#include "numerics/csolve.h"
#include "numerics/nmutil.h"
#include "ui/zbvalue.h"

namespace liskavor {

namespace {

using Complex = std::complex<float>;
using Matrix6 = std::array<float, 36>;

constexpr int kCommonDirectory = 1;
constexpr int kRefused = 1;
constexpr int kDof = 6;
constexpr int kLd = kEqMaxUnknowns;  // leading dimension of the system matrix
constexpr int kForceNameLength = 8;
// Room for more forces than a body may have, so that a seventh is seen.
constexpr int kForceListCapacity = 50;
constexpr int kDialogCapacity = 5000;
constexpr std::array<std::string_view, kDof> kMotionNames = {"SURGE", "SWAY", "HEAVE", "ROLL", "PITCH", "YAW"};

// Ends the message in the buffer (if any) with the line that says the
// command is refused, and issues it.
void terminated() {
  MSGPUT("The equation solver is terminated");
  MSGUSE(2);
}

// Says that BODY lacks a matrix (LACKS: "no body mass matrix", ...; at
// FREQUENCY when one is given) without which its motions are not defined,
// and how the user gives it (HOW, one line or two), and ends the command:
// a zero in the place of such a matrix would give motions that look like
// results.
void missingMatrix(std::string_view body, std::string_view lacks, std::optional<float> frequency,
                   std::string_view how, std::string_view howMore = {}) {
  MSGPUT("Body " + std::string(body) + " has " + std::string(lacks) +
         (frequency ? " for frequency $$$$G$$$," : ","));
  if (frequency) MSGPTR(*frequency);
  MSGPUT("without which its motions cannot be solved.");
  MSGPUT(how);
  if (!howMore.empty()) MSGPUT(howMore);
  terminated();
}

// The terms of one 6 x 6 block of the system that do not depend on the
// frequency, and those that do.
struct StaticBlock {
  Matrix6 mass{};       // M
  Matrix6 stiffness{};  // C + Ca
  Matrix6 viscous{};    // Bv
};
struct DynamicBlock {
  Matrix6 added{};    // A(w)
  Matrix6 damping{};  // B(w)
};

// A record of one motion variable for one direction: frequencies ascending
// with the complex values.
struct Points {
  std::vector<float> frq, re, im;
};

// The excitation forces of every unknown for one direction, at the
// excitation frequencies f.
struct Forces {
  std::vector<float> f;
  std::vector<std::vector<Complex>> value;  // [unknown][frequency]
};

class EquationSolver {
 public:
  EquationSolver(int option, std::span<float> frq, int nfrq)
      : option_(option), frq_(frq.first(static_cast<std::size_t>(std::max(nfrq, 0)))), tol_(rsTolerances()) {}

  bool run(std::span<const float> directions);

 private:
  struct Body {
    std::string name;
    std::array<FixedText<kForceNameLength>, kDof> forces;
  };

  int unknowns() const { return kDof * static_cast<int>(bodies_.size()); }
  std::size_t blockIndex(std::size_t i, std::size_t j) const { return i * bodies_.size() + j; }

  bool selectBodies();
  bool enterBody(std::size_t b);
  bool prepareBody(std::size_t b);
  bool requireMatrices(std::size_t b);
  bool requireHydrodynamics(std::string_view body, std::optional<float> frequency);
  int readMatrix(std::string_view qualifier, std::string_view owner, std::string_view kind, float frequency,
                 Matrix6& m);
  std::string coupling(std::size_t i, std::size_t j) const;
  template <typename Read>
  bool forEachBlock(Read read);
  bool readStaticBlocks();
  bool readDynamicBlocks(float frequency, std::vector<DynamicBlock>& blocks);
  bool readForces(float direction, Forces& forces);
  bool solve(float w, std::span<const DynamicBlock> blocks, std::span<Complex> x);
  bool solveGiven(float direction, const Forces& forces, std::vector<Points>& records);
  bool solveExcitation(const Forces& forces, std::vector<Points>& records);
  void markStored(const Points& stored, float w, std::vector<bool>& removed) const;

  int option_;
  std::span<float> frq_;
  RsTolerances tol_;
  bool multiple_ = false;
  float froude_ = 0.0f;
  std::vector<Body> bodies_;
  std::vector<StaticBlock> static_;
  // The added mass and damping of every block at each frequency read so
  // far: the directions share their excitation frequencies, so each
  // frequency's matrices are read once in a run, not once per direction.
  std::map<float, std::vector<DynamicBlock>> dynamic_;
  // Matrices already reported missing, so that each is reported once.
  std::set<std::string> reported_;
};

bool EquationSolver::selectBodies() {
  int multiple = 0;
  RAGEIC("MULTIPLE BODY", multiple);
  multiple_ = multiple != 0;
  if (!multiple_) {
    FixedText<kRaTextLength> name;
    RAGETC("BODY NAME", name.span());
    bodies_.push_back(Body{std::string(name.trimmed()), {}});
    return true;
  }
  // Every body of the model, in the order of the body table; a model holds
  // at most as many as it has directories.
  RsDirectoryKeeper keeper;
  keeper.enter(kCommonDirectory);
  std::array<char, kRsMaxDirectories * kRsBodyNameLength> names;
  names.fill(' ');
  int n = 0;
  MOFLNA("SUP.NAM", " ", kRsMaxDirectories, n, RkTexts{FText(names), kRsBodyNameLength});
  for (int i = 0; i < n; ++i) {
    const std::string name(
        ftTrimmed(std::string_view(names.data() + static_cast<std::size_t>(i) * kRsBodyNameLength, kRsBodyNameLength)));
    if (name != kRsCommonName) bodies_.push_back(Body{name, {}});
  }
  if (static_cast<int>(bodies_.size()) > kEqMaxBodies) {
    MSGPUT("The equation solver can solve for at most $ bodies together;");
    MSGPTI(kEqMaxBodies);
    MSGPUT("the model has");
    MSGAPI(1, static_cast<int>(bodies_.size()));
    MSGAPT(1, "bodies");
    terminated();
    return false;
  }
  return true;
}

// With several bodies each is solved in its own directory; a single body is
// solved in the current one.
bool EquationSolver::enterBody(std::size_t b) {
  if (!multiple_) return true;
  int status = 0;
  RSBODD(bodies_[b].name, status);
  if (status == 0) return true;
  MSGPUT("Cannot find a body named:");
  MSGAPT(1, bodies_[b].name);
  MSGUSE(1);
  terminated();
  return false;
}

// The body's six excitation forces, and its six motion variables, which
// must exist before anything is solved.
bool EquationSolver::prepareBody(std::size_t b) {
  if (!enterBody(b)) return false;
  std::array<char, kForceListCapacity * kForceNameLength> names;
  names.fill(' ');
  int n = 0;
  MOFLNA("TRC.NAM", "EXCITATION-FORCE", kForceListCapacity, n, RkTexts{FText(names), kForceNameLength});
  if (n != kDof) {
    MSGPUT("Number of excitation forces is not 6");
    MSGPUT("The equation solver is terminated");
    MSGUSE(2);
    return false;
  }
  for (std::size_t k = 0; k < kDof; ++k)
    bodies_[b].forces[k] = FixedText<kForceNameLength>(
        std::string_view(names.data() + k * kForceNameLength, kForceNameLength));
  for (std::string_view motion : kMotionNames) {
    FixedText<16> type;
    std::array<char, 3 * 72> text;
    int cpx = 0, status = 0;
    float depth = 0.0f;
    RSTRCA("GET", motion, type.span(), RkTexts{FText(text), 72}, cpx, depth, status);
    if (status != 0) {
      terminated();
      return false;
    }
  }
  return true;
}

// The matrices body B must have, in its own directory: a body mass
// matrix, a restoring or an anchoring matrix (either alone counts the
// other as zero, as a missing viscous damping matrix counts as zero), and
// added mass and potential damping.
bool EquationSolver::requireMatrices(std::size_t b) {
  if (!enterBody(b)) return false;
  const std::string& body = bodies_[b].name;
  // With several bodies the dialog names the body whose matrix it changes.
  const std::string change = "CHANGE MATRIX " + (multiple_ ? body + " " : std::string());
  if (!rsMatrixFound(" ", "BODYMASS", std::nullopt)) {
    missingMatrix(body, "no body mass matrix", std::nullopt, "Give it an element at a time with",
                  change + "BODY-MATRIX ij value (ij from 11 to 66).");
    return false;
  }
  if (!rsMatrixFound(" ", "RESTORIN", std::nullopt) && !rsMatrixFound(" ", "ANCHORIN", std::nullopt)) {
    missingMatrix(body, "neither a restoring nor an anchoring matrix", std::nullopt,
                  "Give the restoring matrix an element at a time with",
                  change + "RESTORING ij value (ij from 11 to 66).");
    return false;
  }
  return requireHydrodynamics(body, std::nullopt);
}

// Whether the current body (BODY) has added mass and potential damping at
// FREQUENCY (at some frequency when none is given); when not, says which it
// lacks.
bool EquationSolver::requireHydrodynamics(std::string_view body, std::optional<float> frequency) {
  for (const auto& [kind, lacks] : {std::pair<std::string_view, std::string_view>{"ADDMASS", "no added mass matrix"},
                                    std::pair<std::string_view, std::string_view>{"POTENTIA",
                                                                                  "no potential damping matrix"}}) {
    if (rsMatrixFound(" ", kind, frequency)) continue;
    missingMatrix(body, lacks, frequency, "Read it with FILE READ from the hydrodynamic results that hold it.");
    return false;
  }
  return true;
}

// A global matrix, or zero when it cannot be read (the access routine has
// said why; a matrix missing altogether is reported once per run). The
// status of the read: 0, or that of the access routine (kRsMissing also
// for a matrix reported before).
int EquationSolver::readMatrix(std::string_view qualifier, std::string_view owner, std::string_view kind,
                               float frequency, Matrix6& m) {
  m.fill(0.0f);
  const std::string key = std::string(owner) + '/' + std::string(kind);
  if (reported_.contains(key)) return kRsMissing;
  int rows = kDof, cols = kDof, status = 0;
  RSMATG(qualifier, kind, frequency, rows, cols, m, status);
  if (status == kRsDone) return kRsDone;
  m.fill(0.0f);
  if (status != kRsNotMatched) reported_.insert(key);
  return status;
}

// The qualifier of the block coupling the rows of body I with the columns
// of body J (from 0): " 1. 2" for the first two.
std::string EquationSolver::coupling(std::size_t i, std::size_t j) const {
  char text[16];
  std::snprintf(text, sizeof text, "%2d.%2d", static_cast<int>(i + 1), static_cast<int>(j + 1));
  return text;
}

// Calls READ(qualifier, owner, block) for every block of the system, row
// body by row body; a body's own block is read with its directory current.
// A body's own matrices are kept under the kind's name alone (the blank
// qualifier), so a body name is never taken for a coupling qualifier.
template <typename Read>
bool EquationSolver::forEachBlock(Read read) {
  const std::size_t nb = bodies_.size();
  for (std::size_t i = 0; i < nb; ++i) {
    for (std::size_t j = 0; j < nb; ++j) {
      if (i == j && !enterBody(i)) return false;
      const std::string qualifier = i == j ? std::string(" ") : coupling(i, j);
      const std::string owner = i == j ? bodies_[i].name : qualifier;
      read(qualifier, owner, blockIndex(i, j));
    }
  }
  return true;
}

bool EquationSolver::readStaticBlocks() {
  static_.assign(bodies_.size() * bodies_.size(), StaticBlock{});
  // A body's own mass that is there but cannot be read (its message is
  // out) ends the command as a missing one does.
  bool massRead = true;
  const bool ok = forEachBlock([&](const std::string& qualifier, const std::string& owner, std::size_t k) {
    StaticBlock& s = static_[k];
    Matrix6 anchoring{};
    const int mass = readMatrix(qualifier, owner, "BODYMASS", 0.0f, s.mass);
    if (qualifier == " " && mass != kRsDone) massRead = false;
    readMatrix(qualifier, owner, "RESTORIN", 0.0f, s.stiffness);
    readMatrix(qualifier, owner, "ANCHORIN", 0.0f, anchoring);
    readMatrix(qualifier, owner, "VISCOUS", 0.0f, s.viscous);
    for (std::size_t t = 0; t < s.stiffness.size(); ++t) s.stiffness[t] += anchoring[t];
  });
  if (ok && !massRead) terminated();
  return ok && massRead;
}

bool EquationSolver::readDynamicBlocks(float frequency, std::vector<DynamicBlock>& blocks) {
  if (const auto held = dynamic_.find(frequency); held != dynamic_.end()) {
    blocks = held->second;
    return true;
  }
  blocks.assign(bodies_.size() * bodies_.size(), DynamicBlock{});
  // A body's own added mass and damping must be there at every frequency
  // solved. A coupling matrix that holds no record at this frequency says
  // so at every read, as it always did: such a frequency is not kept. A
  // coupling matrix missing altogether is reported once and reads as zero
  // after that.
  bool keep = true;
  bool complete = true;
  const bool ok = forEachBlock([&](const std::string& qualifier, const std::string& owner, std::size_t k) {
    if (!complete) return;
    if (qualifier == " " && !requireHydrodynamics(owner, frequency)) {
      complete = false;
      return;
    }
    for (const auto& [kind, m] : {std::pair<std::string_view, Matrix6*>{"ADDMASS", &blocks[k].added},
                                  std::pair<std::string_view, Matrix6*>{"POTENTIA", &blocks[k].damping}}) {
      const int read = readMatrix(qualifier, owner, kind, frequency, *m);
      if (read == kRsNotMatched) keep = false;
      if (qualifier == " " && read != kRsDone) complete = false;
    }
    if (!complete) terminated();
  });
  if (ok && complete && keep) dynamic_.emplace(frequency, blocks);
  return ok && complete;
}

// The six forces of every body for one direction. Every force must be
// given at the same frequencies: the k-th value of each is taken at the
// k-th excitation frequency.
bool EquationSolver::readForces(float direction, Forces& forces) {
  const int n = unknowns();
  forces.f.clear();
  forces.value.assign(static_cast<std::size_t>(n), {});
  std::array<float, kRsMaxFrequencies> f{}, re{}, im{};
  for (std::size_t b = 0; b < bodies_.size(); ++b) {
    if (!enterBody(b)) return false;
    for (std::size_t k = 0; k < kDof; ++k) {
      int count = 0, status = 0;
      const std::string_view name = bodies_[b].forces[k].trimmed();
      RSTRDG(name, direction, froude_, count, f, re, im, status);
      if (status != 0 || count < 1) {
        terminated();
        return false;
      }
      const auto nf = static_cast<std::size_t>(count);
      bool same = forces.f.empty() || forces.f.size() == nf;
      for (std::size_t m = 0; same && !forces.f.empty() && m < nf; ++m) same = rsWithin(f[m], forces.f[m], tol_.frequency);
      for (std::size_t m = 1; same && m < nf; ++m) same = f[m] > f[m - 1];
      if (!same) {
        MSGPUT("Excitation force $$$$$$$$ is not given at ascending frequencies");
        MSGPTS(name);
        MSGPUT("common to all excitation forces");
        terminated();
        return false;
      }
      if (forces.f.empty()) forces.f.assign(f.begin(), f.begin() + count);
      std::vector<Complex>& v = forces.value[b * kDof + k];
      v.resize(nf);
      for (std::size_t m = 0; m < nf; ++m) v[m] = Complex(re[m], im[m]);
    }
  }
  return true;
}

// Assembles and solves the system at W with the forces in X (replaced by
// the motions). False after the singular-system message.
bool EquationSolver::solve(float w, std::span<const DynamicBlock> blocks, std::span<Complex> x) {
  const int n = unknowns();
  std::array<Complex, static_cast<std::size_t>(kLd) * kLd> a{};
  const std::size_t nb = bodies_.size();
  for (std::size_t i = 0; i < nb; ++i) {
    for (std::size_t j = 0; j < nb; ++j) {
      const StaticBlock& s = static_[blockIndex(i, j)];
      const DynamicBlock& d = blocks[blockIndex(i, j)];
      for (std::size_t c = 0; c < kDof; ++c) {
        for (std::size_t r = 0; r < kDof; ++r) {
          const std::size_t t = r + kDof * c;
          const float re = s.stiffness[t] - w * w * (s.mass[t] + d.added[t]);
          const float im = w * (d.damping[t] + s.viscous[t]);
          a[(kDof * i + r) + static_cast<std::size_t>(kLd) * (kDof * j + c)] = Complex(re, im);
        }
      }
    }
  }
  std::array<int, kLd> ipvt{};
  std::array<Complex, kLd> z{};
  float rcond = 0.0f;
  CGECO(a, kLd, n, ipvt, rcond, z);
  // The test in single precision: a reciprocal condition below the unit
  // round-off makes the solution meaningless.
  const float one = 1.0f + rcond;
  if (one == 1.0f) {
    MSGPUT("Singular system of equations");
    MSGAPT(1, "for frequency $$$$G$$$");
    MSGPTR(w);
    MSGUSE(1);
    return false;
  }
  CGESL(a, kLd, n, ipvt, x, 0);
  return true;
}

// Marks for removal the first stored point next to W that lies within the
// frequency tolerance of W: the new point at W takes its place.
void EquationSolver::markStored(const Points& stored, float w, std::vector<bool>& removed) const {
  const int m = static_cast<int>(stored.frq.size());
  if (m == 0) return;
  int lower = 0, upper = 0;  // 1-based neighbours
  if (m == 1) {
    lower = upper = 1;
  } else {
    const int i = INTSRC("[+", w, m - 1, stored.frq);
    if (i <= 0) {
      lower = upper = 1;
    } else if (i >= m) {
      lower = upper = m;
    } else {
      lower = i;
      upper = i + 1;
    }
  }
  for (int k : {lower, upper}) {
    const auto kz = static_cast<std::size_t>(k - 1);
    if (rsWithin(w, stored.frq[kz], tol_.frequency)) {
      removed[kz] = true;
      return;
    }
  }
}

bool EquationSolver::solveGiven(float direction, const Forces& forces, std::vector<Points>& records) {
  const int n = unknowns();
  const std::vector<float>& f = forces.f;
  const int nf = static_cast<int>(f.size());
  const std::size_t nw = frq_.size();
  std::vector<float> given(nw);
  std::vector<std::vector<Complex>> x(nw, std::vector<Complex>(static_cast<std::size_t>(n)));
  std::vector<DynamicBlock> low, high;
  for (std::size_t j = 0; j < nw; ++j) {
    float w = frq_[j];
    given[j] = w;
    if (w < f.front() || w > f.back()) {
      MSGPUT("Frequency $$$$G$$$ is outside the");
      MSGAPT(1, "frequency range of the excitation forces");
      MSGPTR(w);
      MSGUSE(2);
      return false;
    }
    // f(i) <= w < f(i+1), from 0; w = f(n) falls in the last interval.
    const int i = nf == 1 ? 0 : INTSRC("[+", w, nf - 1, f) - 1;
    const auto iz = static_cast<std::size_t>(std::clamp(i, 0, nf - 1));
    const std::size_t iz1 = std::min(iz + 1, f.size() - 1);
    int at = -1;  // the excitation frequency w is taken as
    if (rsWithin(w, f[iz], tol_.frequency))
      at = static_cast<int>(iz);
    else if (rsWithin(w, f[iz1], tol_.frequency))
      at = static_cast<int>(iz1);
    std::vector<Complex>& xj = x[j];
    if (at >= 0) {
      const auto az = static_cast<std::size_t>(at);
      w = f[az];
      frq_[j] = w;
      for (int u = 0; u < n; ++u) xj[static_cast<std::size_t>(u)] = forces.value[static_cast<std::size_t>(u)][az];
      if (!readDynamicBlocks(w, low)) return false;
    } else {
      const float t = (w - f[iz]) / (f[iz1] - f[iz]);
      for (int u = 0; u < n; ++u) {
        const std::vector<Complex>& v = forces.value[static_cast<std::size_t>(u)];
        const Complex d = v[iz1] - v[iz];
        xj[static_cast<std::size_t>(u)] = Complex(v[iz].real() + t * d.real(), v[iz].imag() + t * d.imag());
      }
      if (!readDynamicBlocks(f[iz], low) || !readDynamicBlocks(f[iz1], high)) return false;
      for (std::size_t b = 0; b < low.size(); ++b) {
        for (std::size_t k = 0; k < low[b].added.size(); ++k) {
          low[b].added[k] += t * (high[b].added[k] - low[b].added[k]);
          low[b].damping[k] += t * (high[b].damping[k] - low[b].damping[k]);
        }
      }
    }
    if (!solve(w, low, xj)) return false;
  }

  // The new points first, then the stored points that they do not replace,
  // sorted by frequency.
  records.assign(static_cast<std::size_t>(n), Points{});
  std::array<float, kRsMaxFrequencies> sf{}, sr{}, si{};
  for (std::size_t b = 0; b < bodies_.size(); ++b) {
    if (!enterBody(b)) return false;
    for (std::size_t c = 0; c < kDof; ++c) {
      int count = 0, status = 0;
      RSTRDG(kMotionNames[c], direction, froude_, count, sf, sr, si, status);
      if (status != 0) count = 0;  // its message is out; the record is made new
      const auto sc = static_cast<std::size_t>(count);
      const Points stored{std::vector<float>(sf.begin(), sf.begin() + count),
                          std::vector<float>(sr.begin(), sr.begin() + count),
                          std::vector<float>(si.begin(), si.begin() + count)};
      std::vector<bool> removed(sc, false);
      for (float w : given) markStored(stored, w, removed);
      Points& p = records[b * kDof + c];
      for (std::size_t j = 0; j < nw; ++j) {
        // A frequency given twice (or two taken as the same excitation
        // frequency) is one point: a record never holds a frequency twice.
        const auto same = [&](float e) { return rsWithin(frq_[j], e, tol_.frequency); };
        if (std::any_of(p.frq.begin(), p.frq.end(), same)) continue;
        p.frq.push_back(frq_[j]);
        p.re.push_back(x[j][b * kDof + c].real());
        p.im.push_back(x[j][b * kDof + c].imag());
      }
      for (std::size_t k = 0; k < sc; ++k) {
        if (removed[k]) continue;
        p.frq.push_back(stored.frq[k]);
        p.re.push_back(stored.re[k]);
        p.im.push_back(stored.im[k]);
      }
      if (p.frq.size() > static_cast<std::size_t>(kEqMaxFrequencies)) {
        MSGPUT("Transfer function $$$$$$$$ would hold more than $$$ frequencies");
        MSGPTS(kMotionNames[c]);
        MSGPTI(kEqMaxFrequencies);
        terminated();
        return false;
      }
      std::vector<int> perm(p.frq.size());
      for (std::size_t k = 0; k < perm.size(); ++k) perm[k] = static_cast<int>(k + 1);
      MOSRT3(kSortAscending, static_cast<int>(p.frq.size()), p.frq, p.re, p.im, perm);
    }
  }
  return true;
}

bool EquationSolver::solveExcitation(const Forces& forces, std::vector<Points>& records) {
  const auto n = static_cast<std::size_t>(unknowns());
  records.assign(n, Points{});
  std::vector<DynamicBlock> blocks;
  std::vector<Complex> x(n);
  for (std::size_t k = 0; k < forces.f.size(); ++k) {
    const float w = forces.f[k];
    for (std::size_t u = 0; u < n; ++u) x[u] = forces.value[u][k];
    if (!readDynamicBlocks(w, blocks) || !solve(w, blocks, x)) return false;
    for (std::size_t u = 0; u < n; ++u) {
      records[u].frq.push_back(w);
      records[u].re.push_back(x[u].real());
      records[u].im.push_back(x[u].imag());
    }
  }
  return true;
}

bool EquationSolver::run(std::span<const float> directions) {
  if (option_ == kEqGivenFrequencies && frq_.size() > static_cast<std::size_t>(kEqMaxFrequencies)) {
    MSGPUT("The equation solver can solve at most $$$ frequencies");
    MSGPTI(kEqMaxFrequencies);
    terminated();
    return false;
  }
  if (!selectBodies()) return false;
  for (std::size_t b = 0; b < bodies_.size(); ++b)
    if (!prepareBody(b) || !requireMatrices(b)) return false;
  if (bodies_.empty()) return true;

  // The dialog gives no speed: the motions are solved at the first Froude
  // number stored for the first body's excitation forces.
  if (!enterBody(0)) return false;
  {
    std::array<float, kRsMaxDirections> dirs{};
    std::array<float, kRsMaxFroude> fns{};
    int ndir = 0, nfn = 0, status = 0;
    RSTRDF(bodies_[0].forces[0].trimmed(), ndir, dirs, nfn, fns, status);
    if (status == 0 && nfn > 0) froude_ = fns[0];
  }
  MSGPUT("The motions are solved for Froude number");
  MSGAPR(1, froude_, "Pretty", 0);
  MSGUSE(0);

  if (!readStaticBlocks()) return false;

  // A direction given twice is solved once: its second solution would
  // store the same records again.
  std::vector<float> dirs;
  MoValueIndex listed;
  for (float d : directions) {
    if (listed.first(d, tol_.direction) != kIxtlNone) continue;
    dirs.push_back(d);
    listed.append(d);
  }

  // Everything is solved before the first record is written.
  std::vector<std::vector<Points>> results(dirs.size());
  Forces forces;
  for (std::size_t k = 0; k < dirs.size(); ++k) {
    if (!readForces(dirs[k], forces)) return false;
    const bool solved = option_ == kEqGivenFrequencies ? solveGiven(dirs[k], forces, results[k])
                                                       : solveExcitation(forces, results[k]);
    if (!solved) return false;
  }
  // A motion that overflowed makes the others of its solution undefined
  // (infinity times 0 in the back substitution): it is named first.
  for (const bool infinite : {true, false}) {
    const auto bad = [infinite](float v) { return infinite ? std::isinf(v) : !std::isfinite(v); };
    for (std::size_t k = 0; k < dirs.size(); ++k) {
      for (std::size_t u = 0; u < results[k].size(); ++u) {
        const Points& p = results[k][u];
        if (std::none_of(p.re.begin(), p.re.end(), bad) && std::none_of(p.im.begin(), p.im.end(), bad)) continue;
        const std::string what = "The " + std::string(kMotionNames[u % kDof]) + " motion of " +
                                 bodies_[u / kDof].name + ", direction " + stNumber(dirs[k]) + ",";
        if (!stFinite(p.re, what) || !stFinite(p.im, what)) return false;
      }
    }
  }
  const RsStoreBatch batch;
  for (std::size_t k = 0; k < dirs.size(); ++k) {
    for (std::size_t b = 0; b < bodies_.size(); ++b) {
      if (!enterBody(b)) return false;
      for (std::size_t c = 0; c < kDof; ++c) {
        const Points& p = results[k][b * kDof + c];
        int status = 0;
        RSTRDP(kMotionNames[c], dirs[k], froude_, static_cast<int>(p.frq.size()), p.frq, p.re, p.im, status);
        if (status != 0) {
          terminated();
          return false;
        }
      }
    }
  }
  return true;
}

// A real vector of the dialog (none is no values).
bool dialogReals(std::string_view ident, std::vector<float>& values) {
  values.assign(kDialogCapacity, 0.0f);
  int n = 0, xs = 0;
  XSGRVC(ident, values, kDialogCapacity, n, xs);
  if (xs != kXsOk && xs != kXsNoEntry) return false;
  values.resize(static_cast<std::size_t>(std::max(n, 0)));
  return true;
}

}  // namespace

void EQSOLV(int option, std::span<float> frq, int nfrq, std::span<const float> dir, int ndir, int& status) {
  status = 0;
  RsDirectoryKeeper keeper;
  // Forces and motions are read and stored one direction at a time: the
  // tolerances are read once for the run.
  const RsToleranceScope tolerances;
  nfrq = std::clamp(nfrq, 0, static_cast<int>(frq.size()));
  ndir = std::clamp(ndir, 0, static_cast<int>(dir.size()));
  if (option != kEqGivenFrequencies) nfrq = 0;
  EquationSolver solver(option, frq, nfrq);
  if (!solver.run(dir.first(static_cast<std::size_t>(ndir)))) status = kRefused;
}

void registerEquationSolverWorker() {
  rsRegisterWorker("EQSOLV", [](const RsWorkerArgs& args, int& status) {
    std::vector<float> directions, frequencies;
    if (!dialogReals("WavDir", directions) ||
        (args.mode == kEqGivenFrequencies && !dialogReals("Freq", frequencies))) {
      status = kRefused;
      return;
    }
    EQSOLV(args.mode, frequencies, static_cast<int>(frequencies.size()), directions,
           static_cast<int>(directions.size()), status);
  });
}

}  // namespace liskavor
