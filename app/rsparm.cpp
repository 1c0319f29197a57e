/*
 * Installs the default settings of a new model file. RSINCD first lets the environment library
 * install its own parameters, then builds the application's list in memory and walks it in order,
 * sending each entry to the settings call for its type. The first failure ends the walk. No state
 * is kept between calls.
 */
#include "app/rsparm.h"

#include <string_view>
#include <vector>

#include "database/rasett.h"
#include "environment/mofram.h"

namespace liskavor {

namespace {

// One parameter of the installation list.
struct RsParameter {
  // The type decides which one of the value members RSINCD reads; the others keep their initial
  // values.
  enum class Type { Text, Integer, Real, IntegerArray, RealArray };
  // KEY and TEXT are views that copy nothing, so the strings behind them must outlive the list.
  // The literals used below do.
  std::string_view key;
  Type type = Type::Text;
  std::string_view text;       // Text
  int integer = 0;             // Integer
  float real = 0.0f;           // Real
  std::vector<int> integers;   // IntegerArray
  std::vector<float> reals;    // RealArray
};

using T = RsParameter::Type;

// Common start of the five builders that follow. Each sets the type and fills the matching member,
// which keeps the two in step; add entries through them rather than by hand.
RsParameter parameter(std::string_view key, T type) {
  RsParameter p;
  p.key = key;
  p.type = type;
  return p;
}
RsParameter text(std::string_view key, std::string_view value) {
  RsParameter p = parameter(key, T::Text);
  p.text = value;
  return p;
}
RsParameter integer(std::string_view key, int value) {
  RsParameter p = parameter(key, T::Integer);
  p.integer = value;
  return p;
}
RsParameter real(std::string_view key, float value) {
  RsParameter p = parameter(key, T::Real);
  p.real = value;
  return p;
}
RsParameter integers(std::string_view key, std::vector<int> values) {
  RsParameter p = parameter(key, T::IntegerArray);
  p.integers = std::move(values);
  return p;
}
RsParameter reals(std::string_view key, std::vector<float> values) {
  RsParameter p = parameter(key, T::RealArray);
  p.reals = std::move(values);
  return p;
}

// The reset flag of every scalar: blank, so that nothing goes back to its
// default when the file is reopened.
constexpr std::string_view kNoReset = " ";

// The parameters in their order of installation; SCRATCH RIF takes the
// scratch unit given.
std::vector<RsParameter> rsParameters(int scratchUnit) {
  // The length of each vector is the length installed. Round brackets repeat a value, so (10,
  // 0.1f) is ten times 0.1, while braces list the elements, so {0} for SPEED_REDUCT is a single
  // zero.
  return {
      text("BODY NAME", "COMMON"),
      text("DISPLAY ID RVaS", " "),
      text("DISPLAY ID RVaC", " "),
      text("DISPLAY ID Body", " "),
      text("DISPLAY ID Absc", "Wave Direction"),
      text("DISPLAY ID Plane", "XZ Plane"),
      text("DISPLAY ID Order", "First Order"),
      text("DISPLAY ID 2ndType", "Surface"),
      integer("SCRATCH RIF", scratchUnit),
      integer("MULTIPLE BODY", 0),
      integer("SMOOTHING", 0),
      integer("AVERAGING", 1),
      integer("SEA STATE DUR", 21600),
      integer("REMOVE MAD", 4),
      integer("BODY ON PLOT", 1),
      integer("ORDINATE VALUES", 1),
      integer("ORDINATE UNITS", 1),
      integer("SECOND ORDER FIXED", 1),
      integer("SECOND ORDER SUMX", 1),
      integer("SECOND ORDER DIFX", 1),
      integer("DISPLAY ID DoF", 1),
      integer("DISPLAY ID LSeq", 1),
      integer("DISPLAY ID USeq", 1),
      integer("DISPLAY ID Elem", 11),
      real("TOLER FROUDE", 0.0005f),
      real("RVAR CONTOUR LOW", -1.0f),
      real("RVAR CONTOUR HIGH", 1.0f),
      real("RVAR CONTOUR STEP", 0.2f),
      real("DISPLAY ID Prob", 0.5f),
      real("DISPLAY ID WavDir", 0.0f),
      real("DISPLAY ID WavDi1", 0.0f),
      real("DISPLAY ID WavDi2", 0.0f),
      real("DISPLAY ID WavDi3", 0.0f),
      real("DISPLAY ID WavDi4", 0.0f),
      real("DISPLAY ID Fixval", 1.0f),
      real("STRUCT ORIENT", 0.0f),
      integers("MAX_CO_SPEC", std::vector<int>(10, 0)),
      integers("MAX_RE_SPEC", std::vector<int>(10, 0)),
      integers("MAX_ST_RESP", std::vector<int>(10, 0)),
      integers("FORWARD SPEED", {-1, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
      integers("L_T_PROBABILITY", {2, 4, 6, 8, 10, 0, 0, 0, 0, 0}),
      integers("SPEED_REDUCT", {0}),
      reals("LOWER FREQ", std::vector<float>(10, 0.1f)),
      reals("UPPER FREQ", std::vector<float>(10, 1.0f)),
      reals("CHAR LENGTH", std::vector<float>(10, 1.0f)),
      reals("RETURN PERIOD", {1.0f, 5.0f, 10.0f, 50.0f, 100.0f}),
  };
}

}  // namespace

// A failure of MOSETD returns its status unchanged before any entry is installed.
void RSINCD(int scratchUnit, int& status) {
  MOSETD(status);
  if (status != 0) return;
  for (const RsParameter& p : rsParameters(scratchUnit)) {
    // Fresh for each entry, so that one result is not mistaken for the next.
    int st = 0;
    switch (p.type) {
      case T::Text: RADFTC(p.key, p.text, kNoReset, st); break;
      case T::Integer: RADFIC(p.key, p.integer, kNoReset, st); break;
      case T::Real: RADFRC(p.key, p.real, kNoReset, st); break;
      case T::IntegerArray:
        // Arrays pass their element count where scalars pass kNoReset: FORWARD SPEED gives 10,
        // SPEED_REDUCT 1.
        RACHIA(p.key, static_cast<int>(p.integers.size()), p.integers, 1, st);
        break;
      case T::RealArray: RACHRA(p.key, static_cast<int>(p.reals.size()), p.reals, 1, st); break;
    }
    if (st != 0) {
      // The rest of the list is skipped, and entries installed before this one are not taken back.
      status = kRsParmFailed;
      return;
    }
  }
  status = 0;
}

}  // namespace liskavor
