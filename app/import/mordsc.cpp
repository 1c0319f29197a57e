#include "app/import/mordsc.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "app/import/hdcheck.h"
#include "app/import/hdread.h"
#include "app/import/hdrecords.h"
#include "app/rsfwd.h"
#include "database/dedyn.h"
#include "database/rasett.h"
#include "database/rkfld.h"
#include "database/rkid.h"
#include "database/rkkey.h"
#include "environment/moscat.h"
#include "foundation/messag.h"

namespace liskavor {

namespace {

constexpr int kInformation = 0;
constexpr int kRefusal = 2;
constexpr int kColumns = HdScatter::kCellValues;


struct Ids {
  int wst = -1;
  std::array<int, 9> w{};  // NAM TXT TYP PAR HSI TZI PRB SPC SPR
  int fun = -1;
  std::array<int, 3> f{};  // NAM PAR TYP
};

Ids findIds() {
  Ids ids;
  constexpr std::array<std::string_view, 9> kWst{"WST.NAM", "WST.TXT", "WST.TYP", "WST.PAR", "WST.HSI",
                                                 "WST.TZI", "WST.PRB", "WST.SPC", "WST.SPR"};
  constexpr std::array<std::string_view, 3> kFun{"FUN.NAM", "FUN.PAR", "FUN.TYP"};
  int kind = 0, status = 0;
  for (std::size_t i = 0; i < kWst.size(); ++i) RKIDFN(kWst[i], ids.wst, ids.w[i], kind, status);
  for (std::size_t i = 0; i < kFun.size(); ++i) RKIDFN(kFun[i], ids.fun, ids.f[i], kind, status);
  return ids;
}

bool rowExists(int idtab, int idfld, std::string_view name) {
  if (idtab <= 0) return false;
  int position = 0, iarec = JNOADR;
  RKKEYC(idtab, idfld, name, position, iarec);
  return iarec != JNOADR;
}

void storeRow(const Ids& ids, const FixedText<8>& name, const FixedText<72>& text, std::vector<float>& hs,
              std::vector<float>& tz, std::vector<float>& prb, float total) {
  const int n = static_cast<int>(hs.size());
  const std::array<int, 1> sizes{3};
  const std::array<int, 1> fields{ids.w[3]};
  int iarec = JNOADR;
  int status = 0;
  DEDYRV(ids.wst, 1, sizes, fields, iarec, status);
  if (status != 0 || iarec == JNOADR) return;  // reported by the database
  FixedText<8> key = name;
  FixedText<72> txt = text;
  FixedText<16> type("SCATTER");
  int nName = 8, nText = 72, nType = 16;
  RKCV1(JPUT, ids.wst, iarec, ids.w[0], key.span(), nName);
  RKCV1(JPUT, ids.wst, iarec, ids.w[1], txt.span(), nText);
  RKCV1(JPUT, ids.wst, iarec, ids.w[2], type.span(), nType);
  std::array<float, 3> par{static_cast<float>(moDistinctValues(hs)), static_cast<float>(moDistinctValues(tz)), total};
  int nPar = 3;
  RKRA1(JPUT, ids.wst, iarec, ids.w[3], par, 3, nPar);
  int count = n;
  DEDYAR(JPUT, ids.wst, iarec, ids.w[4], 1, count, hs);
  count = n;
  DEDYAR(JPUT, ids.wst, iarec, ids.w[5], 1, count, tz);
  count = n;
  DEDYAR(JPUT, ids.wst, iarec, ids.w[6], 1, count, prb);
  FixedText<8> shape("PDPM1");
  FixedText<8> spreading("NONE");
  for (int cell = 1; cell <= n; ++cell) {
    const int op = cell == 1 ? JPUT : JAPP;
    int one = 1;
    DEDYAC(op, ids.wst, iarec, ids.w[7], 1, one, RkTexts{shape.span(), 8});
    one = 1;
    DEDYAC(op, ids.wst, iarec, ids.w[8], 1, one, RkTexts{spreading.span(), 8});
  }
}

void storeShape(const Ids& ids) {
  FixedText<8> name("PDPM1");
  if (ids.fun <= 0 || rowExists(ids.fun, ids.f[0], name.view())) return;
  const std::array<int, 1> sizes{4};
  const std::array<int, 1> fields{ids.f[1]};
  int iarec = JNOADR;
  int status = 0;
  DEDYRV(ids.fun, 1, sizes, fields, iarec, status);
  if (status != 0 || iarec == JNOADR) return;
  FixedText<16> type("WAV-SHA-PM");
  int nName = 8, nType = 16;
  RKCV1(JPUT, ids.fun, iarec, ids.f[0], name.span(), nName);
  RKCV1(JPUT, ids.fun, iarec, ids.f[2], type.span(), nType);
}


// Writes the diagram's name into the wave-direction row of DEGREES
// relative to the structure: the row of that direction as it is (the key
// round((360 - STRUCT ORIENT + direction) x 100), so that a diagram at -90
// degrees finds a file's heading of -90). A direction outside 0 to 360
// degrees that no row holds as it is goes to the row of the same direction
// taken modulo 360, from 0 up to 360 and then from -360 up to 0, whichever
// the file's headings hold first. Each row is looked for once: a direction
// from 0 to 360 is looked for as it is only, as it always was.
void assign(const FixedText<8>& name, float degrees, float orient) {
  const float relative = degrees - orient;
  float turned = std::fmod(relative, 360.0f);
  if (turned < 0.0f) turned += 360.0f;
  const std::array<float, 3> candidates{relative, turned, turned - 360.0f};
  const std::size_t count = turned == relative ? 1 : candidates.size();
  std::vector<int> tried;
  for (std::size_t k = 0; k < count; ++k) {
    const float direction = candidates[k];
    if (!hdDirectionFiled(direction)) continue;
    const int key = rsFwdKey(direction);
    if (std::find(tried.begin(), tried.end(), key) != tried.end()) continue;
    tried.push_back(key);
    FixedText<72> text;
    FixedText<8> statistics;
    float probability = 0.0f;
    int status = 0;
    RSFWDA("GET", direction, text.span(), probability, statistics.span(), status);
    if (status != 0) continue;
    statistics = name.view();
    RSFWDA("PUT", direction, text.span(), probability, statistics.span(), status);
    return;
  }
}

}  // namespace

void MORDSC(int& status) {
  status = 0;
  float orient = 0.0f;
  RAGERC("STRUCT ORIENT", orient);
  const Ids ids = findIds();
  for (int s = 1;; ++s) {
    const HdRecord first = hdRead(kHdScatter, std::array<int, 2>{s, 1});
    if (!first.found) break;
    const int dirRef = first.integer(HdScatter::kDirectionReference);
    const int kind = first.integer(HdScatter::kKind);
    const int ncells = first.integer(HdScatter::kCells);
    const int ncols = first.integer(HdScatter::kColumns);
    float degrees = 0.0f;
    bool directional = false;
    if (dirRef > 0 && hdReferenceValue(dirRef, HdResultReference::kDirectionCode, degrees)) {
      directional = true;
      degrees *= kHdRadToDeg;
    }
    // A direction record that is missing, or gives no direction, is no
    // error: the diagram is stored for no direction, which its text says
    // rather than one of 0 degrees, and the read names it at its end.
    const bool undirected = dirRef > 0 && !directional;

    FixedText<8> name;
    FixedText<72> text;
    std::string tname, tline;
    if (hdText(kHdScatterName, s, tname, tline)) {
      name = tname;
      text = tline;
    } else {
      name = "SCAT" + std::to_string(s);
      if (directional) {
        std::string t = "Scatter diagram for global wave direction: ";
        t.resize(43, ' ');
        t += std::to_string(static_cast<long>(std::lround(degrees)));
        text = t;
      } else if (undirected) {
        text = "Scatter diagram for unknown wave direction";
      } else {
        text = "Omnidirectional scatter diagram for";
      }
    }
    ftUpper(name.span());

    if (rowExists(ids.wst, ids.w[0], name.view())) {
      MSGPUT("Wave statistics $$$$$$$$$$$$ already exists");
      MSGPTS(name.trimmed());
      MSGUSE(kRefusal);
      continue;
    }
    if (ncols != kColumns) {
      MSGPUT("The scatter diagram $$$$$$$$ read from the interface");
      MSGPTS(name.trimmed());
      MSGPUT("file containts $$$ columns. It shall have 3 columns, ");
      MSGPTI(ncols);
      MSGPUT("the first for Hs, second for Tz and third for");
      MSGPUT("probablities or occurencies");
      MSGUSE(kRefusal);
      continue;
    }
    if (ncells < 0 || ncells > kScatterMaxCells) {
      MSGPUT("The scatter diagram $$$$$$$$ read from the interface file");
      MSGPTS(name.trimmed());
      MSGPUT("has more than $$$ cells. The diagram is not stored.");
      MSGPTI(kScatterMaxCells);
      MSGUSE(kRefusal);
      continue;
    }

    // The cells run on from word 9 of every part.
    const std::size_t want = static_cast<std::size_t>(ncells) * kColumns;
    std::vector<float> values;
    for (int w = HdScatter::kFirstCell; w <= first.nw && values.size() < want; ++w) values.push_back(first.word(w));
    for (int part = 2; values.size() < want; ++part) {
      const HdRecord more = hdRead(kHdScatter, std::array<int, 2>{s, part});
      if (!more.found) break;
      for (int w = HdScatter::kFirstCell; w <= more.nw && values.size() < want; ++w) values.push_back(more.word(w));
    }
    const std::size_t cells = values.size() / kColumns;
    std::vector<float> hs(cells), tz(cells), prb(cells);
    for (std::size_t c = 0; c < cells; ++c) {
      hs[c] = values[kColumns * c];
      tz[c] = values[kColumns * c + 1];
      prb[c] = values[kColumns * c + 2];
    }
    float total = 0.0f;
    if (kind == HdScatter::kOccurrencesKind) {
      // The numbers, each rounded to a whole one (none is below 0: the
      // read refuses such a diagram), are added without a bound, so that
      // any total gives each cell its share: a double holds the sum of 625
      // of the largest 4-byte reals, and every whole number to 2^53
      // exactly. (Added as 4-byte integers, each was cut to 2^31 - 1 and
      // a cell of more took a probability above 1.) A total the message's
      // field cannot show fills it with asterisks, as a large one did.
      double occurrences = 0.0;
      for (float p : prb) occurrences += std::round(static_cast<double>(p));
      MSGPUT("Total number occurencies in the scatter diagram: $$$$$$$$");
      if (occurrences <= std::numeric_limits<int>::max()) {
        MSGPTI(static_cast<int>(occurrences));
      } else {
        std::array<char, 64> digits{};
        std::snprintf(digits.data(), digits.size(), "%.0f", occurrences);
        MSGPTS(digits.data());
      }
      MSGUSE(kInformation);
      const double divisor = occurrences != 0.0 ? occurrences : 1.0;
      for (float& p : prb) {
        p = static_cast<float>(p / divisor);
        total += p;
      }
    } else {
      for (float p : prb) total += p;
      MSGPUT("Total probability of the scatter diagram: $$$$$$G$$$");
      MSGPTR(total);
      MSGUSE(kInformation);
    }
    storeRow(ids, name, text, hs, tz, prb, total);
    storeShape(ids);
    if (undirected)
      hdfilerecords().undirected.push_back(
          {s, std::string(name.trimmed()), dirRef, hdRead(kHdResultReference, std::array<int, 1>{dirRef}).found});
    if (directional) assign(name, degrees, orient);
  }
}

}  // namespace liskavor
