// Writing records to a sequential output file: card images (formatted) or
// one unformatted record per card, with value records of the slot's size.
#include "interface_file/rifseq.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "filestore/kaplmsg.h"
#include "interface_file/rif.h"
#include "interface_file/rifcard.h"
#include "platform/recio.h"

namespace liskavor {

namespace {

// Carries the output slot, its unit and the last write status through one call. The slot is held
// by reference, so a new width or record size set through it lasts for later calls, while ios
// starts at 0 each time.
struct Writer {
  RifFileSlot& slot;
  int unit;
  bool formatted;
  int ios = 0;

  // The slot's width is looked up at each call, so a change of width takes effect from the next
  // card on.
  bool card(std::string_view name, std::span<const double> values) {
    if (formatted) rioWriteLine(unit, rifFormatCard(name, values, slot.width), ios);
    else rioWriteUnfBytes(unit, rifUnformattedCard(name, values, slot.width), ios);
    return ios == 0;
  }
  // Writes a text line whatever the file's kind and does not use the slot's width; callers must
  // have checked that the file is formatted.
  bool fixedCard(std::string_view name, std::span<const double> values) {
    std::string line(name.substr(0, std::min<std::size_t>(name.size(), 8)));
    line.resize(8, ' ');
    for (double v : values) line += rifFormatFixed(v);
    rioWriteLine(unit, line, ios);
    return ios == 0;
  }
  // A value record has no name and no padding, and belongs to unformatted files only, which
  // callers check first.
  bool values(std::span<const double> v) {
    rioWriteUnfBytes(unit, rifUnformattedValues(v, slot.width), ios);
    return ios == 0;
  }
  // The indent leaves the 8 columns of the name blank and applies to formatted files; an
  // unformatted record holds just the bytes of the line.
  bool text(std::string_view line, bool indented) {
    if (formatted) {
      rioWriteLine(unit, (indented ? std::string(8, ' ') : std::string()) + std::string(line), ios);
    } else {
      std::vector<std::byte> b(line.size());
      std::memcpy(b.data(), line.data(), line.size());
      rioWriteUnfBytes(unit, b, ios);
    }
    return ios == 0;
  }
  // Returns nothing, so callers can leave with it in one statement. IERR tells the kind of file,
  // and the printed status is that of the write that failed last.
  void failed(int& IERR, std::string_view routine = "PRES73") {
    IERR = formatted ? kRifWriteFormattedFailed : kRifWriteUnformattedFailed;
    rifPrint(formatted ? "     Error writing to formatted results file." : "     Error writing to unformatted results file.");
    rifPrint("     Status" + rioEditInt(ios, 6));
    if (routine == "PRES73") rifPrint(" *** ERROR RETURN FROM PRES73, ERROR FLAG =" + rioEditInt(IERR, 6) + rioEditInt(0, 6));
    else rifErrorReturn(routine, IERR);
  }
};

Writer writerOfOutput() {
  RifCom& r = rifcom();
  RifFileSlot& slot = r.slots[static_cast<std::size_t>(r.outputSlot)];
  return Writer{slot, static_cast<int>(slot.number), slot.kind.trimmed() == kKindFormatted};
}

int ps() { return rifcom().printSwitch; }

// The trace of a value record: a line with the record's first and last
// word positions and its count, then its values four to a line after 8
// blanks.
void traceValues(const std::string& head, std::int64_t first, std::int64_t count, std::span<const double> values) {
  rifPrint(head + rioEditInt(first, 8) + rioEditInt(first + count - 1, 8) + rioEditInt(count, 8));
  for (std::size_t k = 0; k < values.size(); k += 4) {
    std::string line(8, ' ');
    for (std::size_t j = k; j < k + 4 && j < values.size(); ++j) line += rifFormatNumber(values[j], 16);
    rifPrint(line);
  }
}

// Cards of values `from` .. `to` (1-based, inclusive), four to a card, the
// first one named.
bool cards(Writer& w, std::string_view name, const std::vector<double>& v, std::int64_t from, std::int64_t to,
           bool padded) {
  bool first = true;
  // The test on first lets one pass run even when from is past to, so a record without values
  // still gets its named card. Values 1 to 6 give a named card with 1 to 4 and an unnamed one with
  // 5 and 6.
  for (std::int64_t k = from; k <= to || first; k += 4) {
    std::vector<double> four;
    for (std::int64_t j = k; j < k + 4 && j <= to; ++j) four.push_back(v[static_cast<std::size_t>(j - 1)]);
    // Fills a short or empty card with zeros to four values.
    if (padded) four.resize(4, 0.0);
    if (!w.card(first ? name : "", four)) return false;
    first = false;
  }
  return true;
}

}  // namespace

// The declaration goes out at the width in force, its first four values on the named card; the
// record must therefore have at least four. Values past the fourth follow as unnamed cards in a
// formatted file, or together as a single value record in an unformatted one.
void rifWriteDeclaration(std::string_view IDGR, std::span<const int> ITAB, int ITYP, int& IERR) {
  IERR = 0;
  Writer w = writerOfOutput();
  const std::vector<double> v = rifDeclarationRecord(ITYP, ITAB);
  const auto n = static_cast<std::int64_t>(v.size());
  bool ok = w.card(IDGR, std::span(v).first(4));
  if (ok && n > 4) {
    if (w.formatted) ok = cards(w, "", v, 5, n, false);
    else ok = w.values(std::span(v).subspan(4));
  }
  // The hundreds of ITYP decide: 213 / 100 is 2 and announces wide numbers, while types below 100
  // count as 1.
  if (ok && std::max(1, ITYP / 100) == 2 && ITYP % 10 >= 0) {
    const std::array<double, 2> f{2.0, 24.16};
    ok = w.formatted ? w.fixedCard("FORMAT24", f) : w.card("FORMAT24", std::array<double, 4>{2.0, 24.16, 0, 0});
    // Set only after the FORMAT24 card is written, so that card still has the old width when
    // unformatted and the following ones have 24.
    if (ok) w.slot.width = 24;
  }
  if (!ok) return w.failed(IERR);
  if (rifcom().printSwitch >= 2)
    rifPrint("     Pointer table information stored. IDGR: " + std::string(IDGR) + rioEditInt(ITYP, 8) +
             rioEditInt(ITAB.size() > 0 ? ITAB[0] : 0, 8) + rioEditInt(ITAB.size() > 1 ? ITAB[1] : 0, 8) +
             rioEditInt(ITAB.size() > 2 ? ITAB[2] : 0, 8));
}

// Writes one named record, laid out by its name and by the kind FDGI73 finds for it. When the
// array holds less than the record needs, it writes the part that ends on a card, value record or
// line boundary, sets IERR to kRifTruncated and returns in NDIM the number of values used, so that
// rifWriteRemainder can go on from there.
void rifWriteSequential(std::string_view CNAME, int NW, std::span<const float> RECORD, int& NDIM, int& IERR) {
  Writer w = writerOfOutput();
  std::string name(CNAME.substr(0, std::min<std::size_t>(CNAME.size(), 8)));
  name.resize(8, ' ');
  w.slot.lastName = name;
  // Clears the line position a cut text record may have left, so that a later continuation does
  // not take it up.
  w.slot.cardValues = {};
  const std::string trimmed(ftTrimmed(name));
  int IND = 0, NREF = 0, IREC = 0, status = 0;
  FDGI73(name, IND, NREF, IREC, status);
  // The values really at hand: no more than NW, NDIM or the array's size, and not below 0.
  std::int64_t n = std::clamp<std::int64_t>(std::min(NW, NDIM), 0, static_cast<std::int64_t>(RECORD.size()));
  const std::vector<double> v(RECORD.begin(), RECORD.begin() + n);
  // Counts from 1 and gives 0 past the values at hand, so the short records below need no checks
  // of their own.
  auto at = [&](std::int64_t k) { return k <= n ? v[static_cast<std::size_t>(k - 1)] : 0.0; };
  const std::int64_t count = n > 0 ? rifNearest(v[0]) : 0;
  if (trimmed == "IEND" || trimmed.starts_with("FORMAT")) {
    std::vector<double> four(v.begin(), v.begin() + std::min<std::int64_t>(n, 4));
    bool ok = true;
    if (w.formatted) {
      ok = w.fixedCard(name, four);
    } else {
      four.resize(4, 0.0);
      ok = w.card(name, four);
      // An unformatted file takes its width from value 2 of the card just written: 24 when it is
      // nearest to 24, otherwise 16.
      if (ok && trimmed.starts_with("FORMAT")) w.slot.width = rifNearest(at(2)) == 24 ? 24 : 16;
    }
    if (!ok) w.failed(IERR);
    return;
  }
  // Value 2 sets how many values each later value record takes; at least 1, as the loops step by
  // it and 0 would not advance.
  if (trimmed == "IRECSIZE") w.slot.recordSize = std::max<std::int64_t>(rifNearest(at(2)), 1);
  if (IREC == 4) {
    // Text records: a heading card and one line per text.
    const bool dateText = NREF == 0;
    std::vector<double> head = dateText ? std::vector<double>{at(2), at(3), at(4), at(5)}
                                        : std::vector<double>{4, at(2), at(3), at(4)};
    if (!w.card(name, head)) return w.failed(IERR);
    std::int64_t lines = 0, start = dateText ? 6 : 5;
    if (dateText) lines = std::max<std::int64_t>(rifNearest(at(4)), 0);
    else lines = std::max<std::int64_t>(rifNearest(at(3)) / 100, 0) + std::max<std::int64_t>(rifNearest(at(4)) / 100, 0);
    // A cut notes the next line and the number of lines, for PREM73.
    auto cut = [&](std::int64_t k) {
      IERR = kRifTruncated;
      NDIM = static_cast<int>(start - 1);
      w.slot.cardValues[2] = static_cast<double>(k + 1);
      w.slot.cardValues[3] = static_cast<double>(lines);
    };
    for (std::int64_t k = 0; k < lines; ++k) {
      if (start > n) return cut(k);
      std::vector<std::int32_t> words(static_cast<std::size_t>(std::min<std::int64_t>(n - start + 1, 21)));
      // The text is packed into the bytes of the floats, so it is copied bit for bit from RECORD;
      // the doubles in v no longer have those bytes.
      std::memcpy(words.data(), &RECORD[static_cast<std::size_t>(start - 1)], words.size() * 4);
      std::string text(80, ' ');
      std::int64_t nchar = 0, nw = 0;
      TPAK73(FText(text.data(), text.size()), nchar, words, nw, 2);
      // Tested before the line is written, so a text whose words run past the array is left whole
      // for the continuation.
      if (nw < 2 || start + nw - 1 > n) return cut(k);
      if (!w.text(dateText ? text.substr(0, 72) : text.substr(0, static_cast<std::size_t>(nchar)), !dateText))
        return w.failed(IERR);
      start += nw;
    }
    return;
  }
  if (IREC == 0 || IREC == 1) {
    if (count > NDIM) {
      // Keeps whole cards only: 10 values at hand become 8, and the continuation starts with a new
      // card.
      if (w.formatted) n = n / 4 * 4;
      IERR = kRifTruncated;
    }
    if (w.formatted) {
      if (!cards(w, name, v, 1, n, false)) return w.failed(IERR);
    } else {
      // The heading record of an unformatted file always has four values, padded with zeros; the
      // value records begin with value 5.
      std::vector<double> head(v.begin(), v.begin() + std::min<std::int64_t>(n, 4));
      head.resize(4, 0.0);
      if (!w.card(name, head)) return w.failed(IERR);
      const std::int64_t K = std::max<std::int64_t>(w.slot.recordSize, 1);
      const std::int64_t X = std::min<std::int64_t>(count, n);
      std::int64_t k = 5;
      for (; k <= X; k += K) {
        const std::int64_t m = std::min(K, X - k + 1);
        if (!w.values(std::span(v).subspan(static_cast<std::size_t>(k - 1), static_cast<std::size_t>(m))))
          return w.failed(IERR);
        // A cut record stops before a value record that would come out short. With a record size
        // of 10 and 30 of 50 values at hand, values 5 to 14 and 15 to 24 are written, the 6 left
        // are fewer than 10, and NDIM returns 24.
        if (IERR == kRifTruncated && X - (k + m - 1) < K) {
          n = k + m - 1;
          break;
        }
      }
    }
    if (IERR == kRifTruncated) NDIM = static_cast<int>(n);
    return;
  }
  // Without a count: values 2 .. n, the first four on the heading card.
  if (count > NDIM) {
    // Value 1 is not written, so whole cards are counted from value 2: with 12 values at hand, 11
    // / 4 * 4 + 1 = 9, which is two cards with values 2 to 9.
    n = n >= 1 ? (n - 1) / 4 * 4 + 1 : 0;
    IERR = kRifTruncated;
    NDIM = static_cast<int>(n);
  }
  if (!cards(w, name, v, 2, n, !w.formatted)) return w.failed(IERR);
}

// Continues a record that was cut, without a new heading. Text lines resume from the position kept
// in the slot, whereas numbers are simply the next NWR values of RECORD. If the array is again too
// short, IERR and NREC report the cut as before, and the call can be repeated with the rest.
void rifWriteRemainder(std::string_view CNAME, int NWR, std::span<const float> RECORD, int& NREC, int& IERR) {
  Writer w = writerOfOutput();
  const std::string name(CNAME);
  const std::string trimmed(ftTrimmed(name));
  if (!w.formatted && trimmed == "IRECSIZE") return;
  // DATE and TEXT are text records by name and skip the lookup, so they keep the kind 4 set here.
  int IND = 0, NREF = 0, IREC = 4, status = 0;
  const bool dateText = trimmed == "DATE" || trimmed == "TEXT";
  if (!dateText) FDGI73(name, IND, NREF, IREC, status);
  const std::int64_t limit = std::clamp<std::int64_t>(NREC, 0, static_cast<std::int64_t>(RECORD.size()));

  if (IREC == 4) {
    // Lines from the look-ahead value 3 to value 4, each unpacked from
    // RECORD as 72 characters.
    const std::int64_t lines = std::clamp<std::int64_t>(rifNearest(w.slot.cardValues[3]), 0, 2147483647);
    std::int64_t next = std::max<std::int64_t>(rifNearest(w.slot.cardValues[2]), 1);
    std::int64_t used = 0;
    bool cut = false;
    for (; next <= lines; ++next) {
      std::int64_t nchar = 0, nw = 0;
      std::string text(80, ' ');
      if (used < limit) {
        std::vector<std::int32_t> words(static_cast<std::size_t>(std::min<std::int64_t>(limit - used, 21)));
        std::memcpy(words.data(), &RECORD[static_cast<std::size_t>(used)], words.size() * 4);
        TPAK73(FText(text.data(), text.size()), nchar, words, nw, 2);
      }
      // When the array is used up nothing is unpacked and nw stays 0, so this test also catches
      // that case.
      if (nw < 2 || used + nw > limit) {
        cut = true;
        break;
      }
      text.resize(72);
      if (!w.text(text, !dateText)) return w.failed(IERR, "PREM73");
      if (ps() > 2) rifPrint(std::string(8, ' ') + text);
      used += nw;
    }
    if (cut) {
      IERR = kRifTruncated;
      NREC = static_cast<int>(used);
      // The first line not yet written; NREC has the values used, and the next call's array must
      // begin with that line's words.
      w.slot.cardValues[2] = static_cast<double>(next);
    } else {
      // With the line count at 0, a further call finds nothing left to write.
      w.slot.cardValues[2] = w.slot.cardValues[3] = 0.0;
    }
    return;
  }

  // In an unformatted file only kinds 0 and 1 put their values in value records that can be
  // continued; a formatted file continues any kind with plain cards.
  if (!w.formatted && IREC != 0 && IREC != 1) {
    IERR = kRifUiuBadKind;
    rifPrint("     Impossible data group type. IDGR: " + name);
    rifErrorReturn("PREM73", IERR);
    return;
  }
  std::int64_t n = std::max(NWR, 0);
  const std::int64_t K = std::max<std::int64_t>(w.slot.recordSize, 1);
  if (n > NREC) {
    // Only whole cards (whole value records) of what the array provides.
    n = w.formatted ? std::max(NREC, 0) / 4 * 4 : std::max(NREC, 0) / K * K;
    IERR = kRifTruncated;
    NREC = static_cast<int>(n);
  }
  n = std::min(n, static_cast<std::int64_t>(RECORD.size()));
  const std::vector<double> v(RECORD.begin(), RECORD.begin() + n);
  if (w.formatted) {
    for (std::int64_t k = 0; k < n; k += 4) {
      // The last card may have fewer than four values, as formatted cards are not padded here.
      const auto m = static_cast<std::size_t>(std::min<std::int64_t>(4, n - k));
      if (!w.card("", std::span(v).subspan(static_cast<std::size_t>(k), m))) return w.failed(IERR, "PREM73");
    }
    return;
  }
  w.slot.lastName = FixedText<8>{};
  for (std::int64_t k = 0; k < n; k += K) {
    const std::int64_t m = std::min(K, n - k);
    const auto values = std::span(v).subspan(static_cast<std::size_t>(k), static_cast<std::size_t>(m));
    if (!w.values(values)) return w.failed(IERR, "PREM73");
    // The positions traced count from the start of this call's array, not from the start of the
    // whole record.
    if (ps() > 1) traceValues("     PREM73, IDGR: " + name, k + 1, m, values);
  }
}

}  // namespace liskavor
