// CREATE and CHANGE WAVE-SPREADING-FUNCTION: one FUN row, either a cosine
// power function (PAR holds the power) or a table of relative directions
// and weights (PAR holds their number, FRQ the directions in radians
// ascending, AMP the weights as given, not scaled).
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "database/rkcom.h"
#include "environment/commands/mocmd.h"
#include "environment/mosort.h"
#include "environment/motab.h"
#include "foundation/lexlib.h"
#include "foundation/messag.h"
#include "ui/zbvalue.h"

namespace liskavor {

namespace {

constexpr std::string_view kCosineType = "WAV-SPR-COS";
constexpr std::string_view kUserType = "WAV-SPR-USER";
constexpr std::string_view kCosineLabel = "Cosine Power";
constexpr std::string_view kUserLabel = "User Defined";
constexpr std::size_t kLabelLength = 20;
constexpr int kDefaultPower = 2;
// Rows of the dialog's direction table.
constexpr int kDialogRows = 360;
constexpr float kPi = 3.14159265f;

using Name = FixedText<8>;
using Type = FixedText<16>;

// The function's three texts of 72 characters.
struct Texts {
  std::array<char, 3 * 72> chars;
  Texts() { chars.fill(' '); }
  RkTexts texts() { return RkTexts{FText(chars.data(), chars.size()), 72}; }
  FText line(std::size_t i) { return FText(chars.data() + 72 * i, 72); }
};

int functionRow(const Name& name) {
  int idtab = 0;
  return moFindRow("FUN.NAM", name.view(), idtab);
}

// The type of an existing function, read without a message.
Type functionType(const Name& name, Texts* texts = nullptr, float* parameter = nullptr) {
  Type type;
  Texts own;
  std::array<int, 2> scl{};
  std::array<float, 1> par{};
  int npar = 1;
  int status = 0;
  MOFNCD("GET", name.view(), type.span(), (texts != nullptr ? *texts : own).texts(), scl, npar, par, status);
  if (parameter != nullptr) *parameter = npar > 0 ? par[0] : 0.0f;
  return type;
}

void alreadyExists(const Name& name, const Type& type) { moFunctionExists(name.view(), type.view()); }

int readName(Name& name) {
  int xs = kXsOk;
  XSGTXT("Name", name.span(), xs);
  return xs == kXsOk && !name.blank() ? kMoCbkDone : kMoCbkRefused;
}

int opened() {
  int xs = kXsOk;
  int failed = kXsOk;
  const auto keep = [&] {
    if (failed == kXsOk) failed = xs;
  };
  XSPALT("Type", FixedText<kLabelLength>(kCosineLabel).view(), xs);
  keep();
  XSPINT("Power", kDefaultPower, xs);
  keep();
  for (std::string_view ident : {"Descr", "Dir", "Weight"}) {
    XSPUND(ident, xs);
    keep();
  }
  return failed == kXsOk ? kMoCbkDone : kMoCbkRefused;
}

int nameAccepted() {
  Name name;
  if (readName(name) != kMoCbkDone) return kMoCbkRefused;
  if (functionRow(name) == JNOADR) return kMoCbkDone;
  alreadyExists(name, functionType(name));
  return kMoCbkRefused;
}

int load() {
  Name name;
  if (readName(name) != kMoCbkDone) return kMoCbkRefused;
  if (functionRow(name) == JNOADR) {
    MSGPUT("Wave spreading function $$$$$$$$ does not exist");
    MSGPTS(name.trimmed());
    MSGUSE(kMoSevRefusal);
    return kMoCbkRefused;
  }
  Texts texts;
  float parameter = 0.0f;
  const Type type = functionType(name, &texts, &parameter);
  int xs = kXsOk;
  int failed = kXsOk;
  const auto keep = [&] {
    if (failed == kXsOk) failed = xs;
  };
  if (ftEqual(type.view(), kCosineType)) {
    XSPALT("Type", FixedText<kLabelLength>(kCosineLabel).view(), xs);
    keep();
    XSPINT("Power", static_cast<int>(std::lround(parameter)), xs);
    keep();
    XSPUND("Dir", xs);
    keep();
    XSPUND("Weight", xs);
    keep();
  } else if (ftEqual(type.view(), kUserType)) {
    // The dialog shows what the library can read back; a longer table
    // would be cut when accepted again, so it is not offered for change.
    if (std::lround(parameter) > kMoFunctionValues) {
      MSGPUT("Wave spreading function $$$$$$$$ has $$$$$ directions;");
      MSGPTS(name.trimmed());
      MSGPTI(static_cast<int>(std::lround(parameter)));
      MSGPUT("at most $$$ directions can be changed");
      MSGPTI(kMoFunctionValues);
      MSGUSE(kMoSevRefusal);
      return kMoCbkRefused;
    }
    std::vector<float> directions(kMoFunctionValues);
    std::vector<float> weights(kMoFunctionValues);
    int count = 0;
    int status = 0;
    MOFUNG(name.view(), count, directions, weights, status);
    if (status != kMoOk) return kMoCbkRefused;
    for (int i = 0; i < count; ++i)
      directions[static_cast<std::size_t>(i)] = directions[static_cast<std::size_t>(i)] * 180.0f / kPi;
    XSPALT("Type", FixedText<kLabelLength>(kUserLabel).view(), xs);
    keep();
    XSPUND("Power", xs);
    keep();
    int stored = 0;
    XSPRVC("Dir", directions, count, stored, xs);
    keep();
    XSPRVC("Weight", weights, count, stored, xs);
    keep();
  } else {
    alreadyExists(name, type);
    return kMoCbkRefused;
  }
  XSPTXT("Descr", std::string_view(texts.chars.data(), 72), xs);
  keep();
  return failed == kXsOk ? kMoCbkDone : kMoCbkRefused;
}

int namesForChange() {
  std::string chars(static_cast<std::size_t>(kMoListNames) * 8, ' ');
  int count = 0;
  MOFLNA("FUN.NAM", "WAV-SPR", kMoListNames, count, RkTexts{FText(chars.data(), chars.size()), 8});
  std::vector<std::string_view> names;
  for (int i = 0; i < count; ++i) names.emplace_back(chars.data() + 8 * static_cast<std::size_t>(i), 8);
  int stored = 0;
  int xs = kXsOk;
  XSPTVC("Name", names, count, stored, xs);
  return xs == kXsOk ? kMoCbkDone : kMoCbkRefused;
}

int store(bool change) {
  Name name;
  if (readName(name) != kMoCbkDone) return kMoCbkRefused;
  Texts texts;
  int xs = kXsOk;
  XSGTXT("Descr", texts.line(0), xs);
  if (xs != kXsOk) ftBlank(texts.line(0));
  ftAssign(texts.line(1), "Wave direction");
  ftAssign(texts.line(2), "Density");
  FixedText<kLabelLength> label;
  XSGALT("Type", label.span(), xs);
  if (xs != kXsOk) return kMoCbkRefused;
  const std::array<std::string_view, 2> labels = {kCosineLabel, kUserLabel};
  const int kind = LXKWMT(label.trimmed(), labels, 2);
  if (kind != 1 && kind != 2) return kMoCbkRefused;
  std::array<int, 2> scl = {1, 1};

  const bool exists = functionRow(name) != JNOADR;
  if (!change && exists) {
    // The name field of the dialog is not checked on its own in every
    // mode: an existing name is refused here with the same message.
    alreadyExists(name, functionType(name));
    return kMoCbkRefused;
  }
  if (change && !exists) return kMoCbkRefused;

  Type type;
  std::array<float, 1> par{};
  std::vector<float> directions(kDialogRows);
  std::vector<float> weights(kDialogRows);
  int count = 0;
  if (kind == 1) {
    int power = 0;
    XSGINT("Power", power, xs);
    if (xs != kXsOk) return kMoCbkRefused;
    par[0] = static_cast<float>(power);
    type = kCosineType;
  } else {
    int nDir = 0;
    int nWeight = 0;
    XSGRVC("Dir", directions, kDialogRows, nDir, xs);
    if (xs == kXsNoEntry) nDir = 0, xs = kXsOk;
    if (xs != kXsOk) return kMoCbkRefused;
    XSGRVC("Weight", weights, kDialogRows, nWeight, xs);
    if (xs == kXsNoEntry) nWeight = 0, xs = kXsOk;
    if (xs != kXsOk) return kMoCbkRefused;
    count = std::min(nDir, nWeight);
    if (count <= 0) {
      MSGPUT("No wave directions specified");
      MSGPUT("The wave spreading function is not stored");
      MSGUSE(kMoSevRefusal);
      return kMoCbkRefused;
    }
    std::vector<int> order(static_cast<std::size_t>(count));
    MOSRTP(kSortAscending, count, directions, weights, order);
    for (int i = 0; i < count; ++i)
      directions[static_cast<std::size_t>(i)] = directions[static_cast<std::size_t>(i)] * kPi / 180.0f;
    par[0] = static_cast<float>(count);
    type = kUserType;
  }
  int npar = 1;
  int status = 0;
  MOFNCD("PUT", name.view(), type.span(), texts.texts(), scl, npar, par, status);
  if (status != kMoOk) return kMoCbkRefused;
  if (kind == 2) {
    MOFUNP(name.view(), count, directions, weights, status);
    if (status != kMoOk) return kMoCbkRefused;
  }
  return kMoCbkDone;
}

}  // namespace

void MOCWSF(FText action, int& status) {
  status = kMoCbkDone;
  const std::string_view act = moAction(action);
  if (act == "Cre+WSF+Upd" || act == "Cha+WSF+Upd") {
    status = opened();
  } else if (act == "Cha+WSF+Nam+Fil") {
    status = namesForChange();
  } else if (act == "Cha+WSF+Nam+Upd") {
    status = load();
  } else if (act == "Cre+WSF+Nam+Acc") {
    status = nameAccepted();
  } else if (act == "Cre+WSF+Acc") {
    status = store(false);
  } else if (act == "Cha+WSF+Acc") {
    status = store(true);
  } else {
    moIllegalAction("MOCWSF", action, status);
  }
}

}  // namespace liskavor
