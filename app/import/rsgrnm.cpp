/*
 * Turns a result type, a component number and a location into a readable text. RSGRNM gets the
 * component's name from CMPNAM and puts the node or element and point numbers after it, with a
 * generic prefix when the look-up fails. CMPNAM takes the name from the list that componentList
 * picks for the type, and has APPNUM build a dummy name for a number outside that list.
 */
#include "app/import/rsgrnm.h"

#include <array>
#include <string>
#include <vector>

#include "foundation/messag.h"

namespace liskavor {

namespace {

using Names = std::vector<std::string_view>;

// In each of these lists the position is the component number, counted from 1, so an entry put in
// anywhere but at the end renumbers those after it.
const Names kNodeComponents{"X", "Y", "Z", "RX", "RY", "RZ"};
// COMP27 to COMP29 fill positions 27 to 29, which keeps SIGEQU at 30.
const Names kStress{"SIGXX",  "SIGYY",  "SIGZZ",  "TAUXY",  "TAUXZ",  "TAUYZ",  "SIGMX",  "SIGMY",  "SIGBYX",
                    "SIGBZX", "SIGBXY", "SIGBZY", "SIGBXZ", "SIGBYZ", "TAUBXY", "TAUBXZ", "TAUBYX", "TAUBYZ",
                    "TAUBZX", "TAUBZY", "TAUTXY", "TAUTXZ", "TAUTZY", "SIGRR",  "TAURZ",  "HOOP",   "COMP27",
                    "COMP28", "COMP29", "SIGEQU", "SIGP1",  "SIGP2",  "SIGP3"};
const Names kStrain{"EPSXX",  "EPSYY",  "EPSZZ",  "GAMXY",  "GAMXZ",  "GAMYZ",  "EPSMX",  "EPSMY",  "EPSBYX",
                    "EPSBZX", "EPSBXY", "EPSBZY", "EPSBXZ", "EPSBYZ", "GAMBXY", "GAMBXZ", "GAMBYX", "GAMBYZ",
                    "GAMBZX", "GAMBZY", "GAMTXY", "GAMTXZ", "GAMTZY", "EPSRR",  "GAMRZ",  "HOOP"};
const Names kSectionForce{"NXX", "NXY", "NXZ", "NYX", "NYY", "NYZ", "NZX", "NZY", "NZZ", "MXX",
                          "MXY", "MXZ", "MYX", "MYY", "MYZ", "MZX", "MZY", "MZZ", "NXXE"};
const Names kNodeForce{"FX", "FY", "FZ", "MX", "MY", "MZ"};

const Names& componentList(int itype) {
  switch (itype) {
    case 4: return kStress;
    case 5: return kStrain;
    case 6: return kSectionForce;
    case 7: return kNodeForce;
    // Types 1 to 3 come here, but so would a number out of range; CMPNAM checks the range first.
    default: return kNodeComponents;
  }
}

}  // namespace

void APPNUM(FText text, int nblank, int number) {
  const std::size_t used = ftTrimmed(std::string_view(text.data(), text.size())).size();
  // A blank text gets no gap, so its number starts at the first position.
  const std::size_t gap = used == 0 ? 0 : static_cast<std::size_t>(nblank < 0 ? 0 : nblank);
  const std::size_t at = used + gap;
  if (at >= text.size()) return;
  const std::string digits = std::to_string(number);
  for (std::size_t i = used; i < at; ++i) text[i] = ' ';
  // Digits that do not fit are cut without notice: COMP in 8 positions with 123456 becomes
  // COMP1234.
  for (std::size_t i = 0; i < digits.size() && at + i < text.size(); ++i) text[at + i] = digits[i];
}

void CMPNAM(int itype, int n, std::span<const int> components, std::span<FixedText<8>> names, int& status) {
  status = 0;
  if (itype < 1 || itype > 7) {
    MSGPUT("SPECIFIED RESULT TYPE: $$$$$$$$ IS UNKNOWN,");
    MSGPTI(itype);
    MSGPUT("IT SHOULD BE IN THE REGION [1,$].");
    MSGPTI(7);
    MSGPUT("REPORTED BY ROUTINE \"CMPNAM\".");
    MSGUSE(1);
    status = kCmpUnknownType;
    return;
  }
  const Names& list = componentList(itype);
  const int count = std::min<int>({n, static_cast<int>(components.size()), static_cast<int>(names.size())});
  for (int i = 0; i < count; ++i) {
    const int c = components[static_cast<std::size_t>(i)];
    FixedText<8>& name = names[static_cast<std::size_t>(i)];
    if (c >= 1 && c <= static_cast<int>(list.size())) {
      name = list[static_cast<std::size_t>(c - 1)];
      continue;
    }
    // The dummy name goes into this entry only; entries before it keep the names found and those
    // after it are left as they came.
    name = "COMP";
    APPNUM(name.span(), 0, c);
    MSGPUT("TYPDEC::CMPNAM WARNING: Comp.");
    MSGAPI(1, c);
    MSGAPT(0, ", result type");
    MSGAPI(1, itype);
    MSGPUT("is out of range [1,");
    MSGAPI(0, static_cast<int>(list.size()));
    MSGAPT(0, "].");
    MSGPUT("Dummy component name generated:");
    MSGAPT(1, name.trimmed());
    MSGUSE(1);
    status = kCmpOutOfRange;
    return;
  }
}

void RSGRNM(int itype, int component, int node, int point, FText text) {
  // Checked here as well, so that an unknown type gives a general text without the message of
  // CMPNAM.
  if (itype < 1 || itype > 7) {
    ftAssign(text, "General response variable");
    return;
  }
  std::array<FixedText<8>, 1> names{};
  const std::array<int, 1> wanted{component};
  int status = 0;
  CMPNAM(itype, 1, wanted, names, status);
  // On failure the dummy name is dropped for a generic prefix, though the warning has been given.
  const bool found = status == 0;
  const std::string name(names[0].trimmed());
  const std::string nodeText = std::to_string(node);
  const std::string pointText = std::to_string(point);
  std::string s;
  switch (itype) {
    case 1:
    case 2:
    case 3: {
      static constexpr std::array<std::string_view, 3> kPrefix{"Dis_", "Vel_", "Acc_"};
      // Type 2, component 3, node 15 gives Vel_Z_Node_15; with component 9 it is Disp_Node_15.
      s = found ? std::string(kPrefix[static_cast<std::size_t>(itype - 1)]) + name + "_" : std::string("Disp_");
      s += "Node_" + nodeText;
      break;
    }
    case 4:
      s = (found ? name + "_" : std::string("Stress_")) + "Element_" + nodeText + "_StrPt_" + pointText;
      break;
    case 5:
      s = (found ? name + "_" : std::string("Strain_")) + "Element_" + nodeText + "_StrPt_" + pointText;
      break;
    case 6:
      s = (found ? name + "_" : std::string("Force_")) + "Element_" + nodeText + "_Section_" + pointText;
      break;
    default:
      s = (found ? name + "_" : std::string("Force_")) + "Node_" + nodeText;
      break;
  }
  ftAssign(text, s);
}

}  // namespace liskavor
