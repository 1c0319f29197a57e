// Reading the next record of a sequential input file: formatted card
// images or unformatted records, one per card, with their special records
// (FORMAT, IRECSIZE, IEND, ENDFILE), pointer-table declarations and the
// record kinds with and without a count.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "filestore/kaplmsg.h"
#include "foundation/utxlib.h"
#include "interface_file/rif.h"
#include "interface_file/rifcard.h"
#include "interface_file/rifseq.h"
#include "platform/recio.h"

namespace liskavor {

namespace {

// Longest pointer-table declaration read (values).
constexpr std::int64_t kMaxDeclaration = 64;
// Above any width code a FORMAT record may carry, well inside 64 bits.
constexpr double kMaxWidthCode = 2147483647.0;
// Longest text line packed.
constexpr std::size_t kMaxLine = 80;

int ps() { return rifcom().printSwitch; }

enum class Got { Card, End, Error };

struct Reader {
  RifFileSlot& slot;
  int unit;
  bool formatted;
  int& IERR;
  int ios = 0;

  // The next card: name and four values.
  Got card(std::string& name, std::array<double, 4>& v) {
    if (formatted) {
      std::string line;
      rioReadLine(unit, line, ios);
      counted();
      if (ios == kIoEndOfFile) return Got::End;
      if (ios != 0) return Got::Error;
      if (!rifParseCard(line, slot.width, name, v)) {
        ios = kIoInputConversionError;
        return Got::Error;
      }
      return Got::Card;
    }
    std::vector<std::byte> rec;
    rioReadUnfBytes(unit, rec, ios);
    counted();
    if (ios == kIoEndOfFile) return Got::End;
    if (ios != 0) return Got::Error;
    if (!rifParseUnformattedCard(rec, slot.width, name, v)) {
      ios = kIoInputNeedsTooMuchData;
      return Got::Error;
    }
    return Got::Card;
  }
  // A text line: columns `from` .. `from` + n - 1 of a formatted line, or
  // an unformatted record of n characters.
  Got line(std::size_t from, std::size_t n, std::string& text) {
    if (formatted) {
      std::string l;
      rioReadLine(unit, l, ios);
      counted();
      if (ios == kIoEndOfFile) return Got::End;
      if (ios != 0) return Got::Error;
      l.resize(std::max(l.size(), from - 1 + n), ' ');
      text = l.substr(from - 1, n);
      return Got::Card;
    }
    std::vector<std::byte> rec;
    rioReadUnfBytes(unit, rec, ios);
    counted();
    if (ios == kIoEndOfFile) return Got::End;
    if (ios != 0) return Got::Error;
    text.assign(reinterpret_cast<const char*>(rec.data()), rec.size());
    text.resize(n, ' ');
    return Got::Card;
  }
  // An unformatted value record.
  Got values(std::vector<double>& v) {
    std::vector<std::byte> rec;
    rioReadUnfBytes(unit, rec, ios);
    counted();
    if (ios == kIoEndOfFile) return Got::End;
    if (ios != 0) return Got::Error;
    if (!rifParseUnformattedValues(rec, slot.width, v)) {
      ios = kIoInputNeedsTooMuchData;
      return Got::Error;
    }
    return Got::Card;
  }

  // A line or record taken from the file, read or not.
  void counted() {
    if (ios != kIoEndOfFile) ++slot.recordsRead;
  }

  void readError(std::string_view routine = "GREC73") {
    IERR = formatted ? kRifReadFormattedFailed : kRifReadUnformattedFailed;
    slot.readStatus = ios;
    FixedText<80> text;
    UXIOER(ios, text.span());
    if (formatted) {
      rifPrint("     Error reading formatted results file.");
      rifPrint("     Status" + rioEditInt(ios, 6) + " Unit" + rioEditInt(unit, 6));
    } else {
      rifPrint("     Error reading unformatted results file.");
      rifPrint("     Status" + rioEditInt(ios, 6) + " Unit" + rioEditInt(unit, 6) + " Record length" +
               rioEditInt(slot.valueRecordSize, 8));
    }
    rifPrint("     " + text.str());
    rifErrorReturn(routine, IERR);
  }
};

// Stores value k (from 1) of the record when it fits; overflow is noted,
// and the first value no 4-byte real holds with the card that holds it
// (the card read last).
struct Output {
  std::span<float> record;
  int limit;
  RifFileSlot& slot;
  int count = 0;
  bool overflow = false;
  bool put(double v) {
    if (count >= limit) return false;
    float f = 0;
    const int single = rifToSingle(v, f);
    if (single != 0) overflow = true;
    if (single == kRifSingleOverflow && slot.valueBeyondAt == 0) {
      slot.valueBeyond = v;
      slot.valueBeyondAt = slot.recordsRead;
    }
    record[static_cast<std::size_t>(count++)] = f;
    return true;
  }
};

// Whether the name field of a card names a record: a special record, DATE
// or TEXT, or a data type that a group of the input or output file or the
// predefined types know. A formatted continuation card is read by its
// position, whatever its name field holds, unless it names a record: then
// it is the heading of the next record, which a count too large would
// otherwise take in as words.
bool namesRecord(std::string_view name) {
  const std::string_view t = ftTrimmed(name);
  if (t.empty()) return false;
  if (t == "IEND" || t == "ENDFILE" || t == "IRECSIZE" || t == "DATE" || t == "TEXT" || t.starts_with("FORMAT"))
    return true;
  int IND = 0, NREF = 0, IREC = 0, status = 0;
  FDGI73(rifName8(name), IND, NREF, IREC, status);
  return status != kRifUnknownType;
}

void pending(RifFileSlot& s, std::string_view name, const std::array<double, 4>& v) {
  s.cardPending = true;
  s.pendingRead = s.recordsRead;
  s.cardName = name;
  s.cardValues = v;
}

void packLine(Output& out, std::string text) {
  if (text.size() > kMaxLine) text.resize(kMaxLine);
  std::array<std::int32_t, 21> words{};
  std::int64_t nchar = 0, nw = 0;
  TPAK73(FText(text.data(), text.size()), nchar, words, nw, 1);
  for (std::int64_t k = 0; k < nw; ++k) {
    float f = 0;
    std::memcpy(&f, &words[static_cast<std::size_t>(k)], 4);
    if (out.count < out.limit) out.record[static_cast<std::size_t>(out.count++)] = f;
  }
}

std::int64_t wordsOfLine(std::int64_t n) { return (std::min<std::int64_t>(std::max<std::int64_t>(n, 1), 80) - 1) / 4 + 2; }

}  // namespace

RifSequentialPosition rifSequentialInputPosition() {
  const RifCom& r = rifcom();
  if (r.inputSlot <= 0) return {};
  const RifFileSlot& slot = r.slots[static_cast<std::size_t>(r.inputSlot)];
  const bool formatted = slot.kind.trimmed() == kKindFormatted;
  if (!formatted && slot.kind.trimmed() != kKindUnformatted) return {};
  return {true,
          formatted,
          slot.recordsRead,
          slot.readStatus,
          slot.headingRead,
          slot.endedBeforeCount,
          slot.valueBeyond,
          slot.valueBeyondAt};
}

bool rifRewindSequentialInput() {
  RifCom& r = rifcom();
  if (!rifSequentialInputPosition().sequential) return false;
  RifFileSlot& slot = r.slots[static_cast<std::size_t>(r.inputSlot)];
  int status = 0;
  rioRewind(static_cast<int>(slot.number), status);
  if (status != 0) return false;
  // What reading the file set up is set up again as the file is read.
  RifFileSlot fresh;
  fresh.number = slot.number;
  fresh.kind = slot.kind;
  slot = fresh;
  return true;
}

void rifReadSequential(FText IDGR, int& NW, std::span<float> RECORD, int NDIM, int& IERR) {
  RifCom& r = rifcom();
  RifFileSlot& slot = r.slots[static_cast<std::size_t>(r.inputSlot)];
  Reader in{slot, static_cast<int>(slot.number), slot.kind.trimmed() == kKindFormatted, IERR};
  const int limit = static_cast<int>(std::clamp<std::int64_t>(NDIM, 0, static_cast<std::int64_t>(RECORD.size())));
  for (int guard = 0;; ++guard) {
    std::string name;
    std::array<double, 4> h{};
    if (slot.cardPending) {
      name = std::string(slot.cardName.view());
      h = slot.cardValues;
      slot.cardPending = false;
      slot.cardName = FixedText<8>{};
      slot.headingRead = slot.pendingRead;
    } else {
      const Got got = in.card(name, h);
      if (got == Got::End) {
        IERR = kRifEndOfFile;
        rifPrint("     End of result file data.");
        return;
      }
      if (got == Got::Error) return in.readError();
      slot.headingRead = slot.recordsRead;
    }
    // A new record: what a cut of the last one left to continue is spent.
    slot.cardValues = {};
    slot.endedBeforeCount = false;
    slot.valueBeyond = 0.0;
    slot.valueBeyondAt = 0;
    ftAssign(IDGR, name);
    const std::string trimmed(ftTrimmed(name));
    if (ps() >= 1) rifPrint("     GREC73, IDGR: " + name);
    // The heading card echoed: at level 2, for DATE and TEXT already at 1.
    if (ps() >= 2 || (ps() >= 1 && (trimmed == "TEXT" || trimmed == "DATE"))) {
      std::string echo = std::string(19, ' ') + name;
      for (double v : h) echo += rifFormatNumber(v, 16);
      rifPrint(echo);
    }
    const std::int64_t n1 = rifNearest(h[0]);
    Output out{RECORD, limit, slot};
    if (n1 < 0 && !trimmed.empty()) {
      // A pointer-table declaration.
      std::int64_t T = 0;
      std::array<std::int64_t, 5> w{n1, rifNearest(h[1]), rifNearest(h[2]), rifNearest(h[3]), 0};
      std::array<int, 3> itab{};
      // Counts and codes from the file are kept inside 32 bits, so that no
      // arithmetic on them can overflow.
      const std::int64_t size = n1 < -kMaxDeclaration ? kMaxDeclaration + 1 : -n1;
      std::vector<double> rest;
      if (n1 >= -3) {
        T = -n1 - 1;
        itab = {static_cast<int>(std::clamp<std::int64_t>(w[1], -2147483647, 2147483647)),
                static_cast<int>(std::clamp<std::int64_t>(w[2], -2147483647, 2147483647)), 0};
      } else {
        if (size > kMaxDeclaration) {
          IERR = kRifTruncated;
          return;
        }
        if (size > 4) {
          if (in.formatted) {
            for (std::int64_t k = 5; k <= size; k += 4) {
              std::string cn;
              std::array<double, 4> cv{};
              const Got got = in.card(cn, cv);
              if (got == Got::Error) return in.readError();
              if (got == Got::End) break;
              rest.insert(rest.end(), cv.begin(), cv.end());
            }
          } else {
            const Got got = in.values(rest);
            if (got == Got::Error) return in.readError();
          }
          if (!rest.empty()) w[4] = rifNearest(rest[0]);
        }
        T = std::clamp<std::int64_t>(w[1], -2147483647, 2147483647);
        auto clamp32 = [](std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, -2147483647, 2147483647)); };
        itab = {clamp32(w[2]), clamp32(w[3]), clamp32(w[4])};
      }
      const int outSlot = r.outputSlot;
      const int inWidth = slot.width;
      if (T >= 0 && size > T + 2 && T + 3 <= 4 + static_cast<std::int64_t>(rest.size())) {
        const std::int64_t word = T + 3 <= 4 ? w[static_cast<std::size_t>(T + 2)] : rifNearest(rest[static_cast<std::size_t>(T + 3 - 5)]);
        if (outSlot > 0) r.slots[static_cast<std::size_t>(outSlot)].width = word == 24 ? 24 : 16;
        if (word == 24) T += 200;
      } else if (outSlot > 0) {
        r.slots[static_cast<std::size_t>(outSlot)].width = inWidth;
      }
      int status = 0;
      rifDeclareFromInput(name, itab, static_cast<int>(std::clamp<std::int64_t>(T, -2147483647, 2147483647)), status);
      if (status < 0) {
        IERR = status;
        rifErrorReturn("GREC73", IERR);
        return;
      }
      continue;
    }
    if (trimmed == "IEND") {
      if (n1 == 0 || n1 == 2 || n1 == 4 || n1 == 1) {
        for (double v : h) out.put(v);
        NW = out.count;
        IERR = n1 == 1 ? kRifEndOfSuperelement : kRifEndOfData;
        if (ps() >= 1) rifPrint(n1 == 1 ? "     End of superelement results." : "     End of result file data.");
        return;
      }
    } else if (trimmed == "ENDFILE") {
      IERR = kRifEndOfFile;
      rifPrint("     End of result file data.");
      return;
    } else if (trimmed == "IRECSIZE") {
      slot.valueRecordSize = std::max<std::int64_t>(rifNearest(h[1]), 0);
      continue;
    } else if (trimmed == "FORMAT16") {
      slot.width = 16;
      continue;
    } else if (trimmed == "FORMAT24") {
      slot.width = 24;
      NW = 0;
      IERR = kRifFormat24;
      return;
    } else if (trimmed.starts_with("FORMAT")) {
      // Width codes are small whole numbers; a header value that no integer
      // holds (or no number at all) is a damaged file, not a width.
      if (!(std::fabs(h[0]) <= kMaxWidthCode && std::fabs(h[1]) <= kMaxWidthCode)) {
        IERR = in.formatted ? kRifReadFormattedFailed : kRifReadUnformattedFailed;
        rifPrint(in.formatted ? "     Error reading formatted results file." : "     Error reading unformatted results file.");
        rifPrint("     " + trimmed + " header value out of range.");
        return;
      }
      const std::int64_t h2 = static_cast<std::int64_t>(h[1]);
      const std::int64_t h1 = static_cast<std::int64_t>(h[0]);
      if (h2 <= 16 || h2 == 24) {
        slot.width = h1 == 24 ? 24 : 16;
        if (h2 == 24) {
          NW = 0;
          IERR = kRifFormat24;
          return;
        }
        continue;
      }
    } else if (trimmed.empty()) {
      rifPrint("     Unsupported data type ignored." + name);
      if (guard > 100000000) return;
      continue;
    }
    if (trimmed == "TEXT" || trimmed == "DATE") {
      out.put(0);
      for (double v : h) out.put(v);
      const std::int64_t lines = std::max<std::int64_t>(rifNearest(h[2]), 0);
      for (std::int64_t k = 1; k <= lines; ++k) {
        // A line that does not fit is left for GREM73: the look-ahead
        // values 3 and 4 note where the record goes on.
        if (out.count + 19 > out.limit) {
          IERR = kRifTruncated;
          slot.cardValues[2] = static_cast<double>(k);
          slot.cardValues[3] = static_cast<double>(lines);
          break;
        }
        std::string text;
        const Got got = in.line(1, 72, text);
        if (got == Got::Error) return in.readError();
        if (got == Got::End) {
          pending(slot, "ENDFILE", {});
          break;
        }
        if (ps() >= 1) rifPrint("     " + text);
        packLine(out, text);
      }
      NW = out.count;
      if (NW > 0 && IERR != kRifTruncated) RECORD[0] = static_cast<float>(NW);
      return;
    }
    std::int64_t fixed = 0;
    const std::int64_t n3 = std::clamp<std::int64_t>(rifNearest(h[2]), -(std::int64_t{1} << 30), std::int64_t{1} << 30);
    const std::int64_t n4 = std::clamp<std::int64_t>(rifNearest(h[3]), -(std::int64_t{1} << 30), std::int64_t{1} << 30);
    if (trimmed == "BNWALO") fixed = 5 + n4 * (n3 + 1);
    if (trimmed == "BEWALO1") fixed = 6 + n4 * (3 * n3 + 4);
    if (trimmed == "BNWALO" || trimmed == "BEWALO1") {
      fixed = std::clamp<std::int64_t>(fixed, 5, std::int64_t{1} << 40);
      out.put(static_cast<double>(fixed));
      for (double v : h) out.put(v);
      const std::int64_t want = std::min<std::int64_t>(fixed, limit);
      if (in.formatted) {
        while (out.count < want) {
          std::string cn;
          std::array<double, 4> cv{};
          const Got got = in.card(cn, cv);
          if (got == Got::Error) return in.readError();
          if (got == Got::End) break;
          for (double v : cv)
            if (out.count < want) out.put(v);
        }
      } else if (fixed > 5) {
        std::vector<double> v;
        const Got got = in.values(v);
        if (got == Got::Error) return in.readError();
        for (double x : v)
          if (out.count < want) out.put(x);
      }
      if (fixed > limit) IERR = kRifTruncated;
      NW = out.count;
      return;
    }
    int IND = 0, NREF = 0, IREC = 0, status = 0;
    FDGI73(name, IND, NREF, IREC, status);
    IERR = trimmed == "IEND" ? 0 : status;
    if (IREC == 0 || IREC == 1) {
      // Count first: the heading carries the count and words 2 to 4.
      std::int64_t total = std::max<std::int64_t>(n1, 0);
      std::int64_t take = total;
      if (total > limit) {
        // Formatted: whole cards that fit; unformatted: cut below.
        take = in.formatted ? limit / 4 * 4 : limit;
        if (in.formatted) IERR = kRifTruncated;
      }
      for (std::size_t k = 0; k < 4 && out.count < std::min<std::int64_t>(take, 4); ++k) out.put(h[k]);
      std::int64_t missing = take - out.count;
      while (missing > 0) {
        if (!in.formatted && slot.valueRecordSize > 0) {
          // A value record that would pass the array is left unread.
          if (out.count + std::min(slot.valueRecordSize, total - out.count) > limit) {
            IERR = kRifTruncated;
            slot.cardValues[0] = static_cast<double>(total - out.count);
            break;
          }
          std::vector<double> v;
          const Got got = in.values(v);
          if (got == Got::Error) return in.readError();
          if (got == Got::End) {
            pending(slot, "ENDFILE", {});
            break;
          }
          for (double x : v)
            if (out.count < take) out.put(x);
          missing = take - out.count;
          continue;
        }
        // An unformatted card whose four values would pass the array is
        // left unread (it is met later as a blank card).
        if (!in.formatted && out.count + 4 > limit) {
          IERR = kRifTruncated;
          break;
        }
        std::string cn;
        std::array<double, 4> cv{};
        const Got got = in.card(cn, cv);
        if (got == Got::Error) return in.readError();
        if (got == Got::End) {
          if (!in.formatted) pending(slot, "ENDFILE", {});
          break;
        }
        // A named card ends the record: any name in an unformatted file,
        // the name of a record in a formatted one.
        if (in.formatted ? namesRecord(cn) : !ftTrimmed(cn).empty()) {
          pending(slot, cn, cv);
          slot.endedBeforeCount = true;
          break;
        }
        for (double x : cv)
          if (out.count < take) out.put(x);
        missing = take - out.count;
      }
      // Unformatted: the array is full and the record goes on (the next
      // card or value record would pass it).
      if (!in.formatted && IERR != kRifTruncated && !slot.cardPending && out.count < total) IERR = kRifTruncated;
      // The words not returned are noted with a blank name for GREM73:
      // nothing is pending, and a reader that does not continue the record
      // meets its remaining cards as blank cards.
      if (IERR == kRifTruncated && !slot.cardPending) slot.cardValues[0] = static_cast<double>(total - out.count);
      if (out.overflow && in.formatted) {
        rifPrint("     Overflow or Underflow occurred when reading formatted results file.");
        rifPrint("     Status");
      }
      NW = out.count;
      return;
    }
    if (IREC == 4) {
      out.put(0);
      for (std::size_t k = 1; k < 4; ++k) out.put(h[k]);
      const std::array<std::pair<std::int64_t, std::int64_t>, 2> parts{{{n3 / 100, n3 % 100}, {n4 / 100, n4 % 100}}};
      const std::int64_t lines = std::max<std::int64_t>(n3 / 100, 0) + std::max<std::int64_t>(n4 / 100, 0);
      std::int64_t line = 0;
      bool stop = false;
      for (const auto& [count, chars] : parts) {
        for (std::int64_t k = 0; k < std::max<std::int64_t>(count, 0) && !stop; ++k) {
          ++line;
          if (out.count + wordsOfLine(chars) > out.limit) {
            IERR = kRifTruncated;
            slot.cardValues[2] = static_cast<double>(line);
            slot.cardValues[3] = static_cast<double>(lines);
            stop = true;
            break;
          }
          std::string text;
          const std::size_t width = static_cast<std::size_t>(std::clamp<std::int64_t>(chars, 1, 99));
          const Got got = in.line(9, width, text);
          if (got == Got::Error) return in.readError();
          if (got == Got::End) {
            pending(slot, "ENDFILE", {});
            stop = true;
            break;
          }
          if (ps() >= 2) rifPrint(std::string(8, ' ') + text);
          packLine(out, text);
        }
      }
      NW = out.count;
      if (NW > 0) RECORD[0] = static_cast<float>(NW);
      return;
    }
    // Without a count: cards until a named one.
    for (double v : h) {
      if (out.count == 0) out.put(0);
      out.put(v);
    }
    if (out.count < 5) IERR = kRifTruncated;
    for (;;) {
      std::string cn;
      std::array<double, 4> cv{};
      const Got got = in.card(cn, cv);
      if (got == Got::Error) return in.readError();
      if (got == Got::End) {
        pending(slot, "ENDFILE", {});
        break;
      }
      if (!ftTrimmed(cn).empty()) {
        pending(slot, cn, cv);
        break;
      }
      if (out.count + 4 > out.limit) {
        // The card is met again as a blank-name card.
        pending(slot, cn, cv);
        IERR = kRifTruncated;
        break;
      }
      for (double x : cv) out.put(x);
    }
    NW = out.count;
    if (NW > 0) RECORD[0] = static_cast<float>(NW);
    return;
  }
}

void rifReadRemainder(std::string_view CNAME, int& NWR, int IPREC, std::span<float> RECORD, int& NREC, int& IERR) {
  RifCom& r = rifcom();
  RifFileSlot& slot = r.slots[static_cast<std::size_t>(r.inputSlot)];
  Reader in{slot, static_cast<int>(slot.number), slot.kind.trimmed() == kKindFormatted, IERR};
  const std::string name = rifName8(CNAME);
  const std::string trimmed(ftTrimmed(name));
  const int limit = static_cast<int>(std::clamp<std::int64_t>(NREC, 0, static_cast<std::int64_t>(RECORD.size())));
  Output out{RECORD, limit, slot};
  int IND = 0, NREF = 0, IREC = 4, status = 0;
  const bool dateText = trimmed == "DATE" || trimmed == "TEXT";
  if (!dateText) FDGI73(name, IND, NREF, IREC, status);

  if (IREC == 4) {
    // Lines from the look-ahead value 3 to value 4, 72 characters each.
    const std::int64_t lines = std::clamp<std::int64_t>(rifNearest(slot.cardValues[3]), 0, 2147483647);
    std::int64_t next = slot.cardPending ? lines + 1 : std::max<std::int64_t>(rifNearest(slot.cardValues[2]), 1);
    const std::int64_t lineWords = wordsOfLine(72);
    for (; next <= lines; ++next) {
      if (out.count + lineWords > out.limit) {
        IERR = kRifTruncated;
        NREC = out.count;
        break;
      }
      std::string text;
      const Got got = in.line(dateText ? 1 : 9, 72, text);
      if (got == Got::Error) return in.readError("GREM73");
      if (got == Got::End) {
        pending(slot, "ENDFILE", {});
        break;
      }
      packLine(out, text);
      if (ps() > 0) rifPrint("     " + text);
    }
    if (!slot.cardPending) {
      slot.cardValues[2] = IERR == kRifTruncated ? static_cast<double>(next) : 0.0;
      slot.cardValues[3] = IERR == kRifTruncated ? static_cast<double>(lines) : 0.0;
    }
    NWR += out.count;
    return;
  }

  if (IREC == 0 || IREC == 1) {
    // The words still missing (look-ahead value 1): value records of the
    // IRECSIZE size in an unformatted file that has one, else cards.
    std::int64_t missing = slot.cardPending ? 0 : std::clamp<std::int64_t>(rifNearest(slot.cardValues[0]), 0, 2147483647);
    while (missing > 0) {
      if (!in.formatted && slot.valueRecordSize > 0) {
        const std::int64_t m = std::min(slot.valueRecordSize, missing);
        if (out.count + m > limit) {
          if (m > limit) {
            IERR = kRifUiuTooLong;
            rifPrint("     Record is too long to fit in record array.");
            rifPrint("     IDGR: " + name + " NWR: " + rioEditInt(out.count, 6) + " NREC:" + rioEditInt(NREC, 6) +
                     " LENREC:" + rioEditInt(m, 6));
            slot.cardValues[0] = static_cast<double>(missing);
            NWR = out.count;
            rifErrorReturn("GREM73", IERR);
            return;
          }
          IERR = kRifTruncated;
          break;
        }
        std::vector<double> v;
        const Got got = in.values(v);
        if (got == Got::Error) return in.readError("GREM73");
        if (got == Got::End) {
          pending(slot, "ENDFILE", {});
          break;
        }
        const std::int64_t taken = std::min<std::int64_t>(static_cast<std::int64_t>(v.size()), missing);
        for (std::int64_t k = 0; k < taken; ++k) out.put(v[static_cast<std::size_t>(k)]);
        missing -= taken;
        // An empty value record would never bring the count down.
        if (taken == 0) break;
        continue;
      }
      const std::int64_t m = std::min<std::int64_t>(4, missing);
      if (out.count + m > limit) {
        IERR = kRifTruncated;
        break;
      }
      std::string cn;
      std::array<double, 4> cv{};
      const Got got = in.card(cn, cv);
      if (got == Got::Error) return in.readError("GREM73");
      if (got == Got::End) {
        pending(slot, "ENDFILE", {});
        break;
      }
      // A named card (formatted: one naming a record) ends the record and
      // heads the next one.
      if (in.formatted ? namesRecord(cn) : !ftTrimmed(cn).empty()) {
        pending(slot, cn, cv);
        break;
      }
      for (std::int64_t k = 0; k < m; ++k) out.put(cv[static_cast<std::size_t>(k)]);
      missing -= m;
    }
    if (!slot.cardPending) slot.cardValues[0] = IERR == kRifTruncated ? static_cast<double>(missing) : 0.0;
    if (IERR == kRifTruncated) NREC = out.count;
    if (out.overflow && in.formatted) {
      rifPrint("     Overflow or Underflow occurred when reading formatted results file.");
      rifPrint("     Status");
    }
    NWR = out.count;
    return;
  }

  // Without a count: blank-name cards until a named one, which heads the
  // next record.
  for (;;) {
    std::string cn;
    std::array<double, 4> cv{};
    if (slot.cardPending) {
      if (!slot.cardName.trimmed().empty()) break;
      cv = slot.cardValues;
      slot.cardPending = false;
      slot.cardValues = {};
    } else {
      const Got got = in.card(cn, cv);
      if (got == Got::Error) return in.readError("GREM73");
      if (got == Got::End) {
        pending(slot, "ENDFILE", {});
        break;
      }
      if (!ftTrimmed(cn).empty()) {
        pending(slot, cn, cv);
        break;
      }
    }
    if (out.count + 4 > out.limit) {
      pending(slot, "", cv);
      IERR = kRifTruncated;
      NREC = out.count;
      break;
    }
    for (double x : cv) out.put(x);
  }
  NWR = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{IPREC} - 1 + out.count, -2147483647, 2147483647));
}

}  // namespace liskavor
