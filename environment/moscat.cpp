/*
 * Installs two built-in wave scatter diagrams, and the spectrum shape their cells refer to, as
 * rows of database tables. MOSTSC looks up the table and field numbers, then takes the diagrams in
 * turn: it searches for the name, reports the total probability and stores the row. A name that is
 * already present ends the run at once, so diagrams stored before it stay and the shape step is
 * not reached. The numbers live in gScat, which the storing functions read without checking, so
 * findFields has to run first.
 */
#include "environment/moscat.h"

#include <cmath>
#include <initializer_list>
#include <string>

#include "database/dedyn.h"
#include "database/rkfld.h"
#include "database/rkid.h"
#include "database/rkkey.h"
#include "foundation/invokr.h"
#include "foundation/messag.h"

namespace liskavor {

namespace {

MoScatCom gScat;  // the module's one state, reached through moscatcom()

constexpr int kSevInformation = 0;
constexpr int kSevWarning = 2;
// Values no further apart than this count as one Hs or Tz class.
constexpr float kClassTolerance = 0.001f;
// The diagrams hold whole counts per 100000, so a count of 4594 is stored as the probability
// 0.04594.
constexpr float kCountsPerUnit = 100000.0f;

// One Tz class of a diagram: its Hs values run in steps of 1 m from the
// first to the last, one count each.
struct TzClass {
  float tz;
  int firstHs;
  std::initializer_list<int> counts;
};

// Flattens the classes into one cell per count. The class {14.5f, 2, {3, 12, ...}} becomes Hs 2
// with count 3, Hs 3 with count 12 and so on, all at Tz 14.5. The counts are copied here because
// an initializer_list does not own its elements, so a TzClass must not be kept beyond the call.
std::vector<MoScatterCell> cellsOf(std::initializer_list<TzClass> classes) {
  std::vector<MoScatterCell> cells;
  for (const TzClass& c : classes) {
    int hs = c.firstHs;
    for (int count : c.counts) cells.push_back({static_cast<float>(hs++), c.tz, count});
  }
  return cells;
}


void findFields() {
  // While no WST table number has been found, this test fails and the lookup is repeated at the
  // next call.
  if (gScat.wstTab > 0 && gScat.cache.current()) return;
  // The order matters: the storing functions pick fields by index, such as f[3] for WST.PAR and
  // f[6] for WST.PRB. A new name therefore has to keep the existing positions and match the size
  // of the array in gScat.
  constexpr std::string_view kWst[] = {"WST.NAM", "WST.TXT", "WST.TYP", "WST.PAR", "WST.HSI",
                                              "WST.TZI", "WST.PRB", "WST.SPC", "WST.SPR"};
  constexpr std::string_view kFun[] = {"FUN.NAM", "FUN.PAR", "FUN.TYP"};
  int status = 0;
  int kind = 0;
  for (std::size_t i = 0; i < gScat.wst.size(); ++i) RKIDFN(kWst[i], gScat.wstTab, gScat.wst[i], kind, status);
  for (std::size_t i = 0; i < gScat.fun.size(); ++i) RKIDFN(kFun[i], gScat.funTab, gScat.fun[i], kind, status);
  if (gScat.wstTab > 0) gScat.cache.keep();
}

// Stores one diagram as a WST row.
void storeScatter(const MoScatter& d, float total) {
  const auto& f = gScat.wst;
  const int n = static_cast<int>(d.cells.size());
  std::vector<float> hs;
  std::vector<float> tz;
  std::vector<float> prb;
  // The three lists are filled in step, so equal positions in WST.HSI, WST.TZI and WST.PRB
  // describe the same cell.
  for (const MoScatterCell& c : d.cells) {
    hs.push_back(c.hs);
    tz.push_back(c.tz);
    prb.push_back(static_cast<float>(c.count) / kCountsPerUnit);
  }
  const int sizes[] = {3};
  const int fields[] = {f[3]};
  int iarec = JNOADR;
  int status = 0;
  // The row has to exist before any field is written, since iarec from this call addresses all the
  // transfers below.
  DEDYRV(gScat.wstTab, 1, sizes, fields, iarec, status);
  if (status != 0) return;  // reported by the database
  FixedText<8> name(d.name);
  FixedText<72> text(d.text);
  FixedText<16> type("SCATTER");
  int nName = 8, nText = 72, nType = 16;
  RKCV1(JPUT, gScat.wstTab, iarec, f[0], name.span(), nName);
  RKCV1(JPUT, gScat.wstTab, iarec, f[1], text.span(), nText);
  RKCV1(JPUT, gScat.wstTab, iarec, f[2], type.span(), nType);
  // Holds the number of distinct Hs values, the number of distinct Tz values and the total. For
  // KEL-NA the first two are 16 and 14.
  std::array<float, 3> par{static_cast<float>(moDistinctValues(hs)), static_cast<float>(moDistinctValues(tz)), total};
  int nPar = 3;
  RKRA1(JPUT, gScat.wstTab, iarec, f[3], par, 3, nPar);
  // The count is set afresh before each transfer, so none depends on what the previous call left
  // in it.
  int count = n;
  DEDYAR(JPUT, gScat.wstTab, iarec, f[4], 1, count, hs);
  count = n;
  DEDYAR(JPUT, gScat.wstTab, iarec, f[5], 1, count, tz);
  count = n;
  DEDYAR(JPUT, gScat.wstTab, iarec, f[6], 1, count, prb);
  FixedText<8> shape("PDPM1");
  FixedText<8> spreading("NONE");
  for (int cell = 1; cell <= n; ++cell) {
    // The first cell puts and the later ones append, which gives both text fields one entry per
    // cell in the same order as the numeric lists.
    const int op = cell == 1 ? JPUT : JAPP;
    int one = 1;
    DEDYAC(op, gScat.wstTab, iarec, f[7], 1, one, RkTexts{shape.span(), 8});
    one = 1;
    DEDYAC(op, gScat.wstTab, iarec, f[8], 1, one, RkTexts{spreading.span(), 8});
  }
  // Comes after all the transfers, so that WSSNEW receives the name of a row whose fields have
  // been written.
  int hook = 0;
  IVCALT("WSSNEW", name.span(), hook);
}

void storeShape() {
  const auto& f = gScat.fun;
  // This must be the same name that storeScatter writes into WST.SPC for each cell.
  FixedText<8> name("PDPM1");
  int position = 0;
  int iarec = JNOADR;
  RKKEYC(gScat.funTab, f[0], name.view(), position, iarec);
  // A shape row already stored under this name is left as it is.
  if (iarec != JNOADR) return;
  const int sizes[] = {4};
  const int fields[] = {f[1]};
  int status = 0;
  DEDYRV(gScat.funTab, 1, sizes, fields, iarec, status);
  if (status != 0) return;
  FixedText<16> type("WAV-SHA-PM");
  int nName = 8, nType = 16;
  RKCV1(JPUT, gScat.funTab, iarec, f[0], name.span(), nName);
  RKCV1(JPUT, gScat.funTab, iarec, f[2], type.span(), nType);
}

}  // namespace

// Compares each value with the first member of every class found so far, so the result can depend
// on the order: 1.0, 1.0008, 1.0016 gives 2, but starting with 1.0008 gives 1. An empty list gives
// 0.
int moDistinctValues(const std::vector<float>& values) {
  std::vector<float> seen;
  for (float v : values) {
    bool known = false;
    for (float s : seen) known = known || std::fabs(s - v) <= kClassTolerance;
    if (!known) seen.push_back(v);
  }
  return static_cast<int>(seen.size());
}

MoScatCom& moscatcom() { return gScat; }
void moscatReset() { gScat = MoScatCom{}; }

std::array<MoScatter, 2> moStandardScatters() {
  return {{
      {"KEL-NA",
       "KEL North Atlantic",
       cellsOf({
           {4.5f, 1, {72, 5}},
           {5.5f, 1, {1416, 365, 62, 12, 2, 1}},
           {6.5f, 1, {4594, 3299, 1084, 318, 89, 25, 7, 2, 1}},
           {7.5f, 1, {4937, 8001, 4428, 1898, 721, 254, 85, 27, 8, 3, 1}},
           {8.5f, 1, {2590, 8022, 6920, 4126, 2039, 896, 363, 138, 50, 17, 6, 2, 1}},
           {9.5f, 1, {839, 4393, 5567, 4440, 2772, 1482, 709, 312, 128, 50, 18, 7, 2, 1}},
           {10.5f, 1, {195, 1571, 2791, 2889, 2225, 1418, 791, 398, 184, 80, 33, 13, 5, 2, 1}},
           {11.5f, 1, {36, 414, 993, 1301, 1212, 907, 580, 330, 171, 82, 37, 15, 6, 2, 1}},
           {12.5f, 1, {5, 87, 274, 445, 494, 428, 311, 197, 113, 59, 29, 13, 6, 2, 1, 1}},
           {13.5f, 1, {1, 16, 63, 124, 162, 160, 131, 92, 58, 33, 17, 8, 4, 2, 1}},
           {14.5f, 2, {3, 12, 30, 45, 50, 46, 35, 24, 15, 8, 4, 2, 1}},
           {15.5f, 3, {2, 6, 11, 14, 14, 12, 9, 6, 3, 2, 1, 1}},
           {16.5f, 4, {1, 2, 3, 4, 3, 3, 2, 1, 1}},
           {17.5f, 5, {1, 1, 1, 1, 1, 1}},
       })},
      {"KEL-WW",
       "KEL World Wide trade",
       cellsOf({
           {3.5f, 1, {311, 20}},
           {4.5f, 1, {2734, 764, 57, 4}},
           {5.5f, 1, {6402, 4453, 902, 150, 25, 4, 1}},
           {6.5f, 1, {7132, 8841, 3474, 1007, 258, 63, 15, 4, 1}},
           {7.5f, 1, {5071, 9045, 5549, 2401, 859, 277, 84, 25, 7, 2, 1}},
           {8.5f, 1, {2711, 6020, 4973, 2881, 1338, 540, 198, 69, 23, 7, 2, 1}},
           {9.5f, 1, {1202, 3000, 3004, 2156, 1230, 597, 258, 103, 39, 14, 5, 2, 1}},
           {10.5f, 1, {470, 1225, 1377, 1154, 776, 440, 219, 99, 42, 16, 6, 2, 1}},
           {11.5f, 1, {169, 435, 518, 485, 372, 240, 136, 69, 32, 14, 6, 2, 1, 1}},
           {12.5f, 1, {57, 140, 169, 171, 146, 105, 66, 37, 19, 9, 4, 2, 1}},
           {13.5f, 1, {19, 42, 50, 53, 49, 39, 27, 17, 9, 5, 2, 1}},
           {14.5f, 1, {6, 12, 14, 15, 15, 13, 10, 6, 4, 2, 1, 1}},
           {15.5f, 1, {2, 3, 4, 4, 4, 4, 3, 2, 1, 1, 1}},
           {16.5f, 1, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
       })},
  }};
}

void MOSTSC(int& status) {
  status = kStscInstalled;
  findFields();
  for (const MoScatter& d : moStandardScatters()) {
    FixedText<8> name(d.name);
    // Both are reset for each diagram, so the search does not start from the result of the
    // previous name.
    int position = 0;
    int iarec = JNOADR;
    RKKEYC(gScat.wstTab, gScat.wst[0], name.view(), position, iarec);
    if (iarec != JNOADR) {
      MSGPUT("Wave statistics $$$$$$$$$$$$ already exists");
      MSGPTS(name.view());
      MSGUSE(kSevWarning);
      status = kStscExists;
      return;
    }
    // The same sum is printed and then stored as the third value of WST.PAR.
    float total = 0.0f;
    for (const MoScatterCell& c : d.cells) total += static_cast<float>(c.count) / kCountsPerUnit;
    MSGPUT("Total probability of the scatter diagram is: $$$$$$G$$$");
    MSGPTR(total);
    MSGUSE(kSevInformation);
    storeScatter(d, total);
  }
  storeShape();
}

}  // namespace liskavor
