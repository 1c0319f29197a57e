// Global matrices of a body or of a coupled pair of bodies (control rows
// MAC, one MAD record per frequency) and specific points (SPP).
//
// A matrix is named by its kind ("ADDMASS", "POTENTIA", "DAMPING",
// "VISCOUS", "BODYMASS", "RESTORIN", "ANCHORIN") and a qualifier. A
// qualifier whose third character is "." names two coupled bodies (" 1. 2"
// for bodies 1 and 2); their coupling matrix lives in the common directory
// under the first three characters of the kind followed by the first five
// of the qualifier ("ADD 1. 2"). Any other qualifier selects the current
// body's matrix, kept in the current directory under the kind itself. The
// routines that switch to the common directory set the directory they
// found back before they return, on every path.
//
// Frequencies match within "TOLERANCE FR"; the first stored one wins.
// Statuses: 0 done; -1 no such row; -2 RSMATG: no matrix at the frequency;
// -3 RSMATG: the stored dimension differs from the one asked; 1 RSSPPP:
// refused.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "database/rkfld.h"
#include "platform/ftext.h"

namespace liskavor {

// The key under which a matrix of KIND with QUALIFIER is kept, and whether
// it lives in the common directory.
FixedText<8> rsMatrixKey(std::string_view qualifier, std::string_view kind, bool& coupling);

// Text (2 lines of 72) and parameters (8) of a MAC row: "PUT" writes them,
// creating the row when absent; any other operation reads them. NPAR out:
// the number of parameters moved.
void RSMACG(std::string_view operation, std::string_view qualifier, std::string_view kind, RkTexts text, int& npar,
            std::span<float> par, int& status);
// Stores the ROWS x COLS matrix of one frequency (columns ROWS apart in
// MATRIX). An existing record keeps its first dimension.
void RSMATP(std::string_view qualifier, std::string_view kind, float frequency, int rows, int cols,
            std::span<const float> matrix, int& status);
// The row of one matrix and its frequency and record lists, held by a
// caller that stores many frequencies of the same matrix in a row (FILE
// READ stores one per frequency): the lists are read on the first store
// only, not once per frequency. Valid while nothing but rsMatrixPut with
// this holder changes the matrix.
struct RsMatrixLists {
  bool valid = false;
  int row = 0;
  float tolerance = 0.0f;  // "TOLERANCE FR", read with the lists
  std::vector<float> frequencies;
  std::vector<int> addresses;
};
// RSMATP with the row's lists kept in LISTS between calls.
void rsMatrixPut(RsMatrixLists& lists, std::string_view qualifier, std::string_view kind, float frequency, int rows,
                 int cols, std::span<const float> matrix, int& status);
// Reads the matrix of one frequency into MATRIX with ROWS (requested) as
// leading dimension; ROWS and COLS return the stored dimension.
void RSMATG(std::string_view qualifier, std::string_view kind, float frequency, int& rows, int& cols,
            std::span<float> matrix, int& status);
// Whether RSMATG would find the matrix of KIND with QUALIFIER (at any
// frequency when none is given), without a message: a caller that needs a
// matrix says itself what is missing and how to give it.
bool rsMatrixFound(std::string_view qualifier, std::string_view kind, std::optional<float> frequency);
// The frequencies for which the matrix exists; NFRQ in: capacity, out: the
// number returned.
void RSMATE(std::string_view qualifier, std::string_view kind, int& nfrq, std::span<float> frq, int& status);

// Creates (mode 1) or changes (mode 2) a specific point of the current
// directory: text (72) and three coordinates.
void RSSPPP(int mode, std::string_view name, std::string_view text, std::span<const float> coords, int& status);
// Reads a specific point.
void RSSPPG(std::string_view name, FText text, std::span<float> coords, int& status);

void rsmacReset();

}  // namespace liskavor
