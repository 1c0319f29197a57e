// PRINT of specific points and of speed-reduction curves.
#include <array>
#include <string>

#include "app/presentation/prworkers.h"
#include "app/rsfwd.h"
#include "app/rsmac.h"
#include "app/rswork.h"
#include "environment/commands/prframe.h"

namespace liskavor {

namespace {

// Any "PRINT ORIENT" value other than 2 gets the wide layout; 2 is also the default handed to
// prInt.
constexpr int kPortrait = 2;
constexpr int kTextLength = 72;

// Mode 1 and 3 of a listing of one table; mode 2 is ROWS. INDEX keeps the
// table's index between the calls.
template <typename Rows>
void listing(int mode, std::string_view table, std::string_view title, std::span<const PrColumn> columns,
             bool nomenclature, int& index, Rows rows, int& status) {
  // The table object lives for one call only. What ties modes 1, 2 and 3 together is INDEX, a
  // reference into prcom(), so each caller must pass the same field in all three modes.
  PrTable t(table, index);
  switch (mode) {
    case 1: {
      const std::array<std::string_view, 1> titles = {title};
      if (!t.define(titles, columns, nomenclature)) {
        status = kPrStopped;
        return;
      }
      // Stored only after define succeeds, so a refused definition leaves the previous index in
      // place.
      index = t.index();
      // The && chain stops at the first output call that returns false, and that becomes the
      // stopped status.
      status = t.blank(2) && t.spacing() ? kPrDone : kPrStopped;
      return;
    }
    case 2:
      // ROWS sets the status itself. When it returns early after a failed read, the caller's value
      // stays.
      rows(t, status);
      return;
    case 3:
      t.remove();
      status = kPrDone;
      return;
    default:
      status = kPrStopped;
  }
}

}  // namespace

void PRISPP(int mode, std::string_view name, int& status) {
  const bool portrait = prInt("PRINT ORIENT", kPortrait) == kPortrait;
  const std::array<PrColumn, 5> columns = {{
      {"Name", 'A', 8, 0, "Name of the specific point"},
      {"X-coord", 'E', 10, 3, "X-coordinate of the point"},
      {"Y-coord", 'E', 10, 3, "Y-coordinate of the point"},
      {"Z-coord", 'E', 10, 3, "Z-coordinate of the point"},
      {"Description", 'A', portrait ? 30 : 70, 0, "Description of the specific point"},
  }};
  listing(mode, "POINTS", "Specific Points", columns, PrTable::kNoNomenclature, prcom().points,
          [&](PrTable& t, int& st) {
            FixedText<kTextLength> text;
            std::array<float, 3> xyz{};
            int read = 0;
            RSSPPG(name, text.span(), xyz, read);
            if (read != 0) return;
            t.put(1, prPad(name, 8));
            // Coordinates 0 to 2 go to columns 2 to 4, since column 1 holds the name.
            for (int c = 0; c < 3; ++c) t.put(c + 2, xyz[static_cast<std::size_t>(c)]);
            t.put(5, text.view());
            st = t.row() ? kPrDone : kPrStopped;
          },
          status);
}

void PRISCC(int mode, std::string_view name, int& status) {
  static constexpr std::array<PrColumn, 2> kColumns = {{
      {"Name", 'A', 8, 0, "Name of the Speed-Reduction Curve"},
      {"WaveDir", 'F', 7, 2, "Assigned wave direction, in degrees"},
  }};
  listing(mode, "SPCCOR", "Speed-Reduction Curve Correspondence ", kColumns, PrTable::kNomenclature,
          prcom().spccor,
          [&](PrTable& t, int& st) {
            std::array<float, kRsMaxDirections> dirs{};
            // Passed in as the capacity of dirs and used afterwards as the number of directions.
            // The min in the loop keeps the index inside the array even if a larger count comes
            // back.
            int ndir = kRsMaxDirections;
            int read = 0;
            RSSPCA("GET", name, ndir, dirs, read);
            if (read != 0) return;
            // Put once before the loop, not again for each direction. With no directions no row is
            // written, only the closing blank, and the status is still done.
            t.put(1, prPad(name, 8));
            for (int k = 0; k < std::min(ndir, kRsMaxDirections); ++k) {
              t.put(2, dirs[static_cast<std::size_t>(k)]);
              if (!t.row()) {
                st = kPrStopped;
                return;
              }
            }
            st = t.blank() ? kPrDone : kPrStopped;
          },
          status);
}

void PRISRC(int mode, std::string_view name, int& status) {
  static constexpr std::array<PrColumn, 3> kColumns = {{
      {"Name", 'A', 8, 0, "Name of the Speed-Reduction Curve"},
      {"HS", 'F', 8, 3, "Significant wave height"},
      {"Froudeno.", 'E', 10, 3, "Froude number"},
  }};
  listing(mode, "SPCURV", "Speed-Reduction Curve", kColumns, PrTable::kNomenclature, prcom().spcurv,
          [&](PrTable& t, int& st) {
            std::array<char, 3 * kTextLength> text{};
            text.fill(' ');
            // The curve is read into the shared work lists, not local arrays, so nothing else may
            // use realList or secondRealList until the loop has printed them.
            RsWork& w = rswork();
            int npts = 0;
            int read = 0;
            RSSPDA("GET", name, RkTexts{FText(text), kTextLength}, npts, w.realList, w.secondRealList, read);
            if (read != 0) return;
            t.put(1, prPad(name, 8));
            // Entry k of the two lists forms one point: the wave height from the first, the Froude
            // number from the second. The bound is capped at kRsMaxRecords whatever count was
            // read.
            for (int k = 0; k < std::min(npts, kRsMaxRecords); ++k) {
              t.put(2, w.realList[static_cast<std::size_t>(k)]);
              t.put(3, w.secondRealList[static_cast<std::size_t>(k)]);
              if (!t.row()) {
                st = kPrStopped;
                return;
              }
            }
            st = t.blank() ? kPrDone : kPrStopped;
          },
          status);
}

}  // namespace liskavor
