// The standard S-N curve library: 144 built-in curves in nine groups,
// stored as SNC rows of a new model file by four installers.
//
//   MOSNOL  6 older curves                      LIBRARY-KELOLD
//   MOSNSO  82 curves: KEL-X, NS, API, NORSOK, HSE, DOE, ABS
//   MOSNCN  3 curves                            LIBRARY-KELTN61.4-2010
//   MOSNRP  53 curves                           LIBRARY-KELFRM512-2010
//
// A segment is log10 N = logA - M log10 S with S in N/m^2. Status 0: every
// curve of the installer was stored; -1: one was not (its message issued),
// the later ones are not stored and the earlier ones stay.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "environment/moids.h"

namespace liskavor {

inline constexpr int kSnInstalled = 0;
inline constexpr int kSnNotInstalled = -1;

void MOSNOL(int& status);
void MOSNSO(int& status);
void MOSNCN(int& status);
void MOSNRP(int& status);

// One library curve in the table's representation.
struct MoSnRow {
  std::string name;   // at most 16 characters
  std::string text;   // 72 characters, in columns
  std::string type;   // group text
  std::string opt1;   // form of the second segment
  std::string opt2;   // form of the third
  std::array<float, 10> par{};
  std::array<float, 3> thi{};
  float slk = 0.0f;
};

// The curves of one installer, in installation order.
enum class MoSnInstaller { Older, Standards, Tn2010, Frm2010 };
std::vector<MoSnRow> moSnCurves(MoSnInstaller installer);

// Each installer's identifiers of SNC and its fields.
struct MoSnIds {
  MoIdCache cache;
  int idtab = -1;
  std::array<int, 8> fields{};  // NAM TXT TYP PAR OPT THI UTS SLK
  bool hasSlk = false;
};
struct MoSncvCom {
  std::array<MoSnIds, 4> installers;
};
MoSncvCom& mosncvcom();
void mosncvReset();

}  // namespace liskavor
