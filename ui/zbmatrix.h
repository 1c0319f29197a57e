// The Matrix item: a table of at most ten columns and any number of rows,
// for example a user-defined spectrum given as frequency and density
// pairs. Each column has its own Ident, label, value type and a hidden
// InputField that checks the values typed for it; each column travels to
// the application as a text vector under its Ident, all of equal length.
// In line mode the table is edited with EXCLUDE, INCLUDE, INSERT-BEFORE,
// OVERWRITE and ONLY, listed with LIST, and a one-column matrix takes
// ranges with GROUP from to step.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "foundation/lexlib.h"
#include "ui/zbitem.h"
#include "ui/zblistbox.h"
#include "ui/zbtoken.h"

namespace liskavor {

inline constexpr int kZbMatrixMaxColumns = 10;
// The most rows one GROUP may add: a range beyond it is a typing error,
// not a table.
inline constexpr long kZbMatrixMaxGroupRows = 1000000;

// Actions.
inline constexpr int kZbMxInitial = 0;
inline constexpr int kZbMxExclude = 1;
inline constexpr int kZbMxInclude = 2;
inline constexpr int kZbMxInsert = 3;
inline constexpr int kZbMxOnly = 4;
inline constexpr int kZbMxOverwrite = 5;
inline constexpr int kZbMxList = 6;

struct ZbMatrixItem : ZbMenuItem {
  ZbListPart part;
  int columns = 0;
  std::array<int, kZbMatrixMaxColumns> flags{};
  std::array<int, kZbMatrixMaxColumns> types{7, 7, 7, 7, 7, 7, 7, 7, 7, 7};
  ZbBounds bounds;
  int capacity = 0;
  int rows = 0;
  std::array<LxTextArray, kZbMatrixMaxColumns> cells;
  std::array<ZbMenuItem*, kZbMatrixMaxColumns> fields{};
  int length = 0;
  std::int16_t width = 0;
  int current = kZbMxInitial;
  int defaultAction = kZbMxInclude;
  int required = 0;
  int group = 0;
  int positionWanted = 0;
  int position = 0;
  int nextColumn = 0;
  double groupFirst = 0.0;
  double groupLast = 0.0;
  double groupStep = 0.0;
  int outside = 1;
  int logMark = 0;
  // Something of this selection has been taken (a "(" may no longer open
  // one), and the journal's log length when the pending row began.
  int begun = 0;
  std::size_t rowLog = 0;
};

void zbMatrixRegister();

MaybeText ZbMatrixActionName(int action);
void ZbMatrixSetup(ZbMenuItem* item);
void MatrixItemToAi(ZbMenuItem* item);
void MatrixAiToItem(ZbMenuItem* item);
// The rows set back to CELLS (ROWS of them, column by column), and
// nothing kept of a table being typed.
void zbMatrixRestart(ZbMenuItem* item, const std::array<LxTextArray, kZbMatrixMaxColumns>& cells, int rows);
void ZbMatrixInsertRows(ZbMenuItem* item, int position, const LxTextArray& values);
int ZbMatrixFindRows(ZbMenuItem* item, const LxTextArray& patterns, std::vector<int>& flags);
int ZbMatrixApply(ZbMenuItem* item, const LxTextArray& values);
int ZbMatrixSetAction(int action, ZbLineToken& token, ZbMenuItem* item);
void ZbMatrixList(ZbMenuItem* item);
int ZbMatrixInput(ZbMenuItem* item, ZbLineToken& token);
void ZbMatrixListing(ZbMenuItem* item, NullableText word);
void ZbMatrixHelp(ZbMenuItem* item, NullableText word);
MaybeText ZbMatrixDefault(ZbMenuItem* item);
LxTextArray ZbMatrixAlternatives(ZbMenuItem* item);
void ZbMatrixJournal(ZbMenuItem* item);

}  // namespace liskavor
