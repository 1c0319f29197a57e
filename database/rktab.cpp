// RK tables, fields and J-codes.
#include "database/rktab.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "database/rkcom.h"
#include "database/rkerr.h"
#include "database/rkpage.h"
#include "database/rkpool.h"
#include "foundation/utxlib.h"

namespace liskavor {

namespace {

// RKICTB and RKICFL report under these two names when they check a number the application gave, so
// the message names the definition call; their mode 1 uses their own names instead.
constexpr std::string_view kTab = "RKTAB ";
constexpr std::string_view kFld = "RKFLD ";

std::int64_t W(int k) { return rkWord(k); }

// Every definition and check routine here starts with this call: CCDIR holds the slot of the
// current directory, and zero or less means there is none, which is error -71. RKICTB and RKICFL
// call it just for that check and drop the result.
int currentSlot(std::string_view routine) {
  const int slot = static_cast<int>(W(RkCtl::CCDIR));
  if (slot <= 0) RKERRO(-71, routine, {}, " ");
  return slot;
}

// The count is kept per directory. Errors are counted beside each report, so a definition with
// several wrong arguments adds several to NEDIR.
void countError(int slot) { rkSlot(RkSlot::NEDIR, slot) += 1; }

// The mode in which a JPARAM directory's identifiers are checked.
int checkModeFor(int dosta) {
  // A directory being created needs unused numbers (mode 4), one open read-only needs numbers
  // already defined (mode 2), and one open for update may meet both, so mode 3 tests the range
  // alone.
  if (dosta == JNEWRW) return 4;
  if (dosta == JOLDRW) return 3;
  if (dosta == JOLDR) return 2;
  RKERRO(-2, "RKTAB ", {}, " ");
  return 3;
}

// Names are compared as the database stores them: packed.
bool sameName(std::int64_t word, std::string_view name) {
  // The comparison covers four packed words, the same number that the definition routines store,
  // so two names that pack to the same four words count as one name.
  std::array<std::int32_t, 4> packed{};
  UXPACK(packed, name, 4);
  for (int k = 0; k < 4; ++k)
    if (rkWord(word + k) != packed[static_cast<std::size_t>(k)]) return false;
  return true;
}

// Table and field numbers start at 1, so the offset in the control block is one entry length
// before the first entry.
std::int64_t tabWord(std::int64_t t) { return W(RkCtl::OFTAB) + kRkTableWords * t; }
std::int64_t fldWord(std::int64_t f) { return W(RkCtl::OFFLD) + kRkFieldWords * f; }

// The access entry runs parallel to the table entry and has the same number t. Record addresses
// use -1 for "none", so they have to be set after the zero fill. ISKEY is -1 for an application
// table and 1 or 3 for the table behind a field.
void initAccessEntry(std::int64_t t, int iskey) {
  for (int k = 0; k < kRkAccessWords; ++k) rkRca(t, k) = 0;
  rkRca(t, RkRcaW::IAFST) = -1;
  rkRca(t, RkRcaW::IALST) = -1;
  rkRca(t, RkRcaW::ISKEY) = iskey;
  rkRca(t, RkRcaW::IATBL) = -1;
  rkRca(t, RkRcaW::IATB2) = -1;
}

// Turns a length stored as a real number back into an integer. NaN gives 0 and values outside the
// integer range are clamped before lround, whose result could not be narrowed otherwise. Halves go
// away from zero: 2.5 gives 3 and -2.5 gives -3.
int roundNearest(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return JMXINT;
  if (v <= -2147483648.0) return -JMXINT - 1;
  return static_cast<int>(std::lround(v));
}

// The J-codes in the order in which a name is looked up.
constexpr std::pair<std::string_view, int> kCodes[] = {
    {"JNONE", JNONE},   {"JNOADR", JNOADR}, {"JPUT", JPUT},     {"JGET", JGET},     {"JINS", JINS},
    {"JREM", JREM},     {"JAPP", JAPP},     {"JIARR", JIARR},   {"JRARR", JRARR},   {"JDARR", JDARR},
    {"JALLNX", JALLNX}, {"JALLPV", JALLPV}, {"JINIT", JINIT},   {"JAPPL", JAPPL},   {"JSTOFF", JSTOFF},
    {"JSTON", JSTON},   {"JSTONL", JSTONL}, {"JSTONR", JSTONR}, {"JFORWD", JFORWD}, {"JREVER", JREVER},
    {"JPF", JPF},       {"JPRT", JPRT},     {"JPRDT", JPRDT},   {"JPDT", JPDT},     {"JPT", JPT},
    {"JCOMON", JCOMON}, {"JPARAM", JPARAM}, {"JNEW", JNEW},     {"JOLD", JOLD},     {"JNEWRW", JNEWRW},
    {"JOLDRW", JOLDRW}, {"JOLDR", JOLDR},   {"JSCR", JSCR},     {"JICHCK", JICHCK}, {"JIEUNI", JIEUNI},
    {"JIDUNI", JIDUNI}, {"JFALMD", JFALMD}, {"JFIOMD", JFIOMD}, {"JFSWMD", JFSWMD}, {"JFIODP", JFIODP},
    {"JFSWDP", JFSWDP}, {"JIVAR", JIVAR},   {"JIARF", JIARF},   {"JIARV", JIARV},   {"JIARD", JIARD},
    {"JIKEY", JIKEY},   {"JIAKY", JIAKY},   {"JIAK2", JIAK2},   {"JAVAR", JAVAR},   {"JAARF", JAARF},
    {"JAARV", JAARV},   {"JAARD", JAARD},   {"JAKEY", JAKEY},   {"JAAKY", JAAKY},   {"JAAK2", JAAK2},
    {"JRVAR", JRVAR},   {"JRARF", JRARF},   {"JRARV", JRARV},   {"JRARD", JRARD},   {"JDVAR", JDVAR},
    {"JDARF", JDARF},   {"JDARV", JDARV},   {"JDARD", JDARD},   {"JCVAF", JCVAF},   {"JCVAV", JCVAV},
    {"JCAFF", JCAFF},   {"JCAVF", JCAVF},   {"JCKEY", JCKEY},   {"JCARD", JCARD},   {"JMXINT", JMXINT},
};
// Pins the number of names, so a row dropped or added by accident stops the build; change it
// together with the list.
static_assert(std::size(kCodes) == 70);

}  // namespace

bool rkKindIsKey(int kind) {
  return kind == JIKEY || kind == JIAKY || kind == JIAK2 || kind == JAKEY || kind == JAAKY || kind == JAAK2 ||
         kind == JCKEY;
}
// Dynamic arrays are not keys, but RKFLD treats them alike in one respect: each such field gets a
// table of its own.
bool rkKindIsDynamic(int kind) { return kind == JIARD || kind == JAARD || kind == JRARD || kind == JDARD; }
// One field of these kinds makes its table variable-length, which RKFLD marks by a negative ILTAB.
bool rkKindIsVariable(int kind) {
  return kind == JIARV || kind == JAARV || kind == JRARV || kind == JDARV || kind == JCVAV || kind == JCAVF;
}
// These kinds take their array length from the definition. Variable arrays, JCAVF among them, are
// left out because their length lies in the record, so RKFLD expects JNONE as LAFLD for them.
bool rkKindHasArray(int kind) {
  return kind == JIARF || kind == JIAKY || kind == JIAK2 || kind == JAARF || kind == JAAKY || kind == JAAK2 ||
         kind == JRARF || kind == JDARF || kind == JCAFF;
}
// JCVAV is missing on purpose of the rule: its string length is kept in each record. JCAVF is here
// because its elements have a fixed string length although their number varies.
bool rkKindHasString(int kind) { return kind == JCVAF || kind == JCAFF || kind == JCAVF || kind == JCKEY; }

// Size and alignment are in bytes. Strings are rounded up to whole words, so JCAFF with LAFLD 3
// and LSFLD 5 takes 3 * 8 = 24 bytes. A variable field takes a fixed descriptor of three elements
// here, whatever its data length. An unknown kind gives alignment 0, so a caller must not divide
// by it unchecked.
void rkKindLayout(int kind, int lafld, int lsfld, int& size, int& alignment) {
  const std::int64_t la = lafld < 0 ? 0 : lafld;
  const std::int64_t ls4 = lsfld < 1 ? 0 : (static_cast<std::int64_t>(lsfld) + 3) / 4 * 4;
  std::int64_t s = 0;
  alignment = 4;
  switch (kind) {
    case JIVAR: case JIKEY: case JAVAR: case JAKEY: case JRVAR: s = 4; break;
    case JIARF: case JIAKY: case JIAK2: case JAARF: case JAAKY: case JAAK2: case JRARF: s = 4 * la; break;
    case JIARV: case JAARV: case JRARV: case JCVAV: case JCAVF: s = 12; break;
    case JIARD: case JAARD: case JRARD: case JDARD: s = 8; break;
    case JDVAR: s = 8; alignment = 8; break;
    case JDARF: s = 8 * la; alignment = 8; break;
    case JDARV: s = 24; alignment = 8; break;
    case JCVAF: case JCKEY: s = ls4; break;
    case JCAFF: s = la * ls4; break;
    default: s = 0; alignment = 0; break;
  }
  // The products are formed in 64 bits and capped, so huge lengths cannot wrap into a small or
  // negative size.
  size = static_cast<int>(std::min<std::int64_t>(s, JMXINT / 2));
}

// Mode 1 demands a defined table on behalf of internal callers, mode 2 demands a defined one, mode
// 3 checks the range alone and mode 4 demands an unused number. Status -31 means the number cannot
// index the table entries at all; with -32 and -33 it still can, which is why RKTAB gives up on
// -31 but goes on after the others.
void RKICTB(int mode, int idtab, int& status) {
  status = 0;
  currentSlot("RKICTB");
  if (mode < 1 || mode > 4) RKERRO(-2, "RKICTB", {}, " ");
  const int mxtab = static_cast<int>(rkDct(RkDct::MXTAB));
  if (idtab < 1 || idtab > mxtab) {
    if (mode == 1) RKERRO(-36, "RKICTB", {idtab, mxtab}, " ");
    RKERRO(-31, kTab, {idtab, mxtab}, " ");
    status = -31;
    return;
  }
  // A zero ICODE is what marks an entry as free, so each defined table must carry a nonzero code.
  const bool defined = rkTab(idtab, RkTabW::ICODE) != 0;
  if (mode == 1 && !defined) RKERRO(-37, "RKICTB", {idtab}, " ");
  if (mode == 2 && !defined) {
    RKERRO(-33, kTab, {idtab}, " ");
    status = -33;
  } else if (mode == 4 && defined) {
    RKERRO(-32, kTab, {idtab}, " ");
    status = -32;
  }
}

// The modes are those of RKICTB, applied to fields, with a nonzero KDFLD as the mark of a defined
// field. Status -55 means out of range.
void RKICFL(int mode, int idfld, int& status) {
  status = 0;
  currentSlot("RKICFL");
  if (mode < 1 || mode > 4) RKERRO(-2, "RKICFL", {}, " ");
  const int mxfld = static_cast<int>(rkDct(RkDct::MXFLD));
  if (idfld < 1 || idfld > mxfld) {
    if (mode == 1) RKERRO(-41, "RKICFL", {idfld, mxfld}, " ");
    RKERRO(-55, kFld, {idfld, mxfld}, " ");
    status = -55;
    return;
  }
  const bool defined = rkFld(idfld, RkFldW::KDFLD) != 0;
  if (mode == 1 && !defined) RKERRO(-42, "RKICFL", {idfld}, " ");
  if (mode == 2 && !defined) {
    RKERRO(-57, kFld, {idfld}, " ");
    status = -57;
    return;
  }
  if (mode == 4 && defined) {
    RKERRO(-56, kFld, {idfld}, " ");
    status = -56;
    return;
  }
  // Modes 3 and 4 are used where a field may be created, and that needs a table under definition
  // to receive it.
  if ((mode == 3 || mode == 4) && rkDct(RkDct::IDTBC) == 0) {
    RKERRO(-44, kFld, {}, " ");
    status = -44;
  }
}

void RKTAB(int& idtab, std::string_view nmtab, int inist, std::string_view txtab) {
  const int slot = currentSlot("RKTAB");
  const int pmdir = rkSlot(RkSlot::PMDIR, slot);
  const int mxtab = static_cast<int>(rkDct(RkDct::MXTAB));
  int status = 0;
  // Level 5 is full checking. The range test further down is repeated outside this block because
  // it protects the indexing at every level.
  if (W(RkCtl::ICHCK) == 5) {
    if (pmdir == JPARAM) {
      RKICTB(checkModeFor(rkSlot(RkSlot::DOSTA, slot)), idtab, status);
      if (status != 0) countError(slot);
      if (status == -31) return;
    }
    if (inist != JINIT && inist != JNONE) {
      RKERRO(-34, kTab, {inist, idtab}, " ");
      countError(slot);
    }
  }

  bool existing = false;
  // The caller's number is binding in a JPARAM directory or when it is not zero. Otherwise the
  // table is found by name, and the number is handed back through IDTAB.
  if (pmdir == JPARAM || idtab != 0) {
    if (idtab < 1 || idtab > mxtab) {
      if (status != -31) {
        RKERRO(-31, kTab, {idtab, mxtab}, " ");
        countError(slot);
      }
      return;
    }
    if (rkTab(idtab, RkTabW::ICODE) != 0) {
      if (sameName(tabWord(idtab) + RkTabW::NMTAB, nmtab)) {
        existing = true;
      } else {
        RKERRO(-54, kTab, {0, 0, idtab}, "NMTAB of IKTAB");
        countError(slot);
      }
    }
  } else {
    int firstFree = 0;
    // The scan does not stop at the first free entry, since the name may be defined further on:
    // with entry 2 free and the name in entry 3, the result is 3. The free entry is used when the
    // whole scan finds no match.
    for (int t = 1; t <= mxtab; ++t) {
      if (rkTab(t, RkTabW::ICODE) == 0) {
        if (firstFree == 0) firstFree = t;
      } else if (sameName(tabWord(t) + RkTabW::NMTAB, nmtab)) {
        idtab = t;
        existing = true;
        break;
      }
    }
    if (!existing) {
      if (firstFree == 0) {
        // With no entry left, the message shows the number that would have been needed, one above
        // the limit.
        RKERRO(-31, kTab, {mxtab + 1, mxtab}, " ");
        countError(slot);
        return;
      }
      idtab = firstFree;
    }
  }

  // The smallest area worth keeping follows the record lengths defined.
  const int previous = static_cast<int>(rkDct(RkDct::IDTBC));
  // A table's length is known once its fields are placed, so the previous table is accounted for
  // when the next one begins.
  if (previous != 0) {
    std::int64_t length = rkTab(previous, RkTabW::ILTAB);
    if (length < 0) length = -length;
    // Bytes are rounded up to words and one word is added for the trailer, then the sum is made
    // even as blocks require. A length of 20 gives 4 + 2 = 6 words; 24 gives 5 + 2 = 7, raised to
    // 8.
    std::int64_t words = (length - 1) / 4 + 2;
    if (words % 2 != 0) ++words;
    const std::int64_t szmin = rkDct(RkDct::SZMIN);
    // The starting value 6 stands for "no length taken yet" and is replaced outright; a plain
    // minimum would keep it at 6 for good.
    rkDct(RkDct::SZMIN) = static_cast<std::int32_t>(szmin == 6 ? words : std::min(szmin, words));
  } else {
    rkDct(RkDct::SZMIN) = 6;
  }
  // From here on RKFLD puts fields into this table.
  rkDct(RkDct::IDTBC) = idtab;

  if (!existing) {
    // A new table starts a new field chain, so its first field must not be linked behind the last
    // field of the table before.
    rkDct(RkDct::IDFLC) = 0;
    for (int k = 0; k < kRkTableWords; ++k) rkTab(idtab, k) = 0;
    // The 20 bytes are the five header words of a block; the fields follow from word 6.
    rkTab(idtab, RkTabW::ILTAB) = 20;
    rkTab(idtab, RkTabW::INIST) = inist;
    // JAPPL marks an application table and also makes the entry count as used. The table behind a
    // key or dynamic field holds the field's kind here instead.
    rkTab(idtab, RkTabW::ICODE) = JAPPL;
    rkPackAt(tabWord(idtab) + RkTabW::NMTAB, nmtab, 4);
    initAccessEntry(idtab, -1);
  } else {
    // For a table that is already defined the arguments are compared and differences reported, but
    // the stored values stay. The descriptive text is the exception: it is written in both cases.
    if (rkTab(idtab, RkTabW::INIST) != inist) {
      RKERRO(-34, kTab, {inist, idtab}, " ");
      countError(slot);
    }
    if (rkTab(idtab, RkTabW::ICODE) != JAPPL) {
      RKERRO(-35, kTab, {JAPPL, rkTab(idtab, RkTabW::ICODE), idtab}, "ICODE");
      countError(slot);
    }
  }
  rkPackAt(tabWord(idtab) + RkTabW::TXTAB, txtab, 18);
}

void RKFLD(int& idfld, std::string_view nmfld, int kdfld, int& iktab, int lblck, int lafld, int lsfld,
           std::string_view txfld) {
  const int slot = currentSlot("RKFLD");
  const int pmdir = rkSlot(RkSlot::PMDIR, slot);
  const int mxfld = static_cast<int>(rkDct(RkDct::MXFLD));
  const int mxtab = static_cast<int>(rkDct(RkDct::MXTAB));
  const int idtbc = static_cast<int>(rkDct(RkDct::IDTBC));
  auto report = [&](int number, std::initializer_list<int> values, std::string_view text = " ") {
    RKERRO(number, kFld, values, text);
    countError(slot);
  };
  // Without a table being defined there is no table to put the field in.
  if (idtbc == 0) return report(-44, {});
  // Both groups of kinds need a table of their own, and so a valid IKTAB and a block length LBLCK
  // of at least 2.
  const bool keyed = rkKindIsKey(kdfld) || rkKindIsDynamic(kdfld);
  const bool kindOk = kdfld >= JIVAR && kdfld <= JCKEY;
  int status = 0;
  if (W(RkCtl::ICHCK) == 5) {
    if (pmdir == JPARAM) {
      RKICFL(checkModeFor(rkSlot(RkSlot::DOSTA, slot)), idfld, status);
      if (status != 0) countError(slot);
      // Just an out-of-range number ends the call here. Other errors are counted and checking goes
      // on, so that one call can report several wrong arguments.
      if (status == -55) return;
    }
    if (!kindOk) report(-45, {kdfld, idfld});
    if (keyed) {
      if (pmdir == JPARAM) {
        int st = 0;
        RKICTB(checkModeFor(rkSlot(RkSlot::DOSTA, slot)), iktab, st);
        if (st != 0) countError(slot);
      }
      if (lblck < 2) report(-46, {lblck, idfld});
    } else {
      if (iktab != JNONE) report(-47, {iktab, idfld});
      if (lblck != JNONE) report(-48, {lblck, idfld});
    }
    if (rkKindHasArray(kdfld)) {
      if (lafld < 1) report(-49, {lafld, idfld});
    } else if (lafld != JNONE) {
      report(-50, {lafld, idfld});
    }
    // A key length below 1 is reported twice, as -51 here and as -52 by the general string check
    // that follows.
    if (kdfld == JCKEY && (lsfld < 1 || lsfld > kRkLongestKey)) report(-51, {lsfld, kRkLongestKey, idfld});
    if (rkKindHasString(kdfld)) {
      if (lsfld < 1) report(-52, {lsfld, idfld});
    } else if (lsfld != JNONE) {
      report(-53, {lsfld, idfld});
    }
  } else if (!kindOk) {
    report(-45, {kdfld, idfld});
  }
  // A field of no known kind has no size or alignment: it is not placed.
  if (!kindOk) return;

  bool existing = false;
  if (pmdir == JPARAM || idfld != 0) {
    if (idfld < 1 || idfld > mxfld) {
      if (status != -55) report(-55, {idfld, mxfld});
      return;
    }
    if (rkFld(idfld, RkFldW::KDFLD) != 0) {
      if (sameName(fldWord(idfld) + RkFldW::NMFLD, nmfld)) {
        existing = true;
      } else {
        report(-54, {0, 0, idfld}, "NMFLD of IDFLD");
      }
    }
  } else {
    // As in RKTAB, the search covers all entries before a free one is taken, because the name may
    // stand behind a gap.
    int firstFree = 0;
    for (int f = 1; f <= mxfld; ++f) {
      if (rkFld(f, RkFldW::KDFLD) == 0) {
        if (firstFree == 0) firstFree = f;
      } else if (sameName(fldWord(f) + RkFldW::NMFLD, nmfld)) {
        idfld = f;
        existing = true;
        break;
      }
    }
    if (!existing) {
      if (firstFree == 0) return report(-55, {mxfld + 1, mxfld});
      idfld = firstFree;
    }
  }

  if (rkTab(idtbc, RkTabW::IFFLD) == 0) rkTab(idtbc, RkTabW::IFFLD) = idfld;

  if (existing) {
    const std::pair<std::string_view, std::pair<int, int>> compared[] = {
        {"KDFLD", {kdfld, rkFld(idfld, RkFldW::KDFLD)}},
        {"IDTBC", {idtbc, rkFld(idfld, RkFldW::IDTBF)}},
        {"LAFLD", {lafld, rkFld(idfld, RkFldW::LAFLD)}},
        {"LSFLD", {lsfld, rkFld(idfld, RkFldW::LSFLD)}},
    };
    // Each difference is reported and counted by itself. The stored definition is not changed, so
    // the offsets of existing records stay valid.
    for (const auto& [name, values] : compared)
      if (values.first != values.second) report(-54, {values.first, values.second, idfld}, name);
    // Makes this field the insertion point, so a new field defined next is linked right behind it.
    rkDct(RkDct::IDFLC) = idfld;
    if (keyed) {
      const int stored = rkFld(idfld, RkFldW::IKTAB);
      // In a JCOMON directory a zero IKTAB asks for the number; it is filled in before the
      // comparisons so that it does not count as a difference.
      if (iktab == 0 && pmdir == JCOMON) iktab = stored;
      // The table behind a field carries the field's own name, given to it when the field is
      // defined. The range test comes first because the stored number is used as an index.
      if (stored >= 1 && stored <= mxtab && !sameName(tabWord(stored) + RkTabW::NMTAB, nmfld))
        report(-54, {iktab, stored, idfld}, "NMTAB of IKTAB");
      if (iktab != stored) report(-54, {iktab, stored, idfld}, "IKTAB");
      if (lblck != rkFld(idfld, RkFldW::LBLCK)) report(-54, {lblck, rkFld(idfld, RkFldW::LBLCK), idfld}, "LBLCK");
    }
    return;
  }

  // The key table is chosen before anything of the field is written, so a
  // refused key table leaves the definitions as they were.
  int keyTable = iktab;
  if (keyed) {
    if (pmdir == JPARAM || iktab != 0) {
      if (iktab < 1 || iktab > mxtab) return report(-31, {iktab, mxtab});
      // A key table given by number must be unused, because its entry is cleared and filled below.
      if (rkTab(iktab, RkTabW::ICODE) != 0) return report(-32, {iktab});
    } else {
      int firstFree = 0;
      int named = 0;
      for (int t = 1; t <= mxtab; ++t) {
        if (rkTab(t, RkTabW::ICODE) == 0) {
          if (firstFree == 0) firstFree = t;
        } else if (named == 0 && sameName(tabWord(t) + RkTabW::NMTAB, nmfld)) {
          named = t;
        }
      }
      if (named != 0) {
        RKERRO(-54, kFld, {named, 0, idfld}, "NMTAB of IKTAB");
        countError(slot);
        keyTable = named;
      } else if (firstFree != 0) {
        keyTable = firstFree;
      } else {
        return report(-31, {mxtab + 1, mxtab});
      }
    }
  }

  for (int k = 0; k < kRkFieldWords; ++k) rkFld(idfld, k) = 0;
  rkFld(idfld, RkFldW::KDFLD) = kdfld;
  const int after = static_cast<int>(rkDct(RkDct::IDFLC));
  // The field goes into a doubly linked chain behind the last one handled; 0 ends the chain either
  // way. With chain 4, 7 and IDFLC 4, new field 9 gives 4, 9, 7, and field 7 then points back to
  // 9.
  rkFld(idfld, RkFldW::IPFLD) = after;
  if (after > 0 && after <= mxfld) {
    // The successor has to be read before the link of the preceding field is overwritten, or the
    // rest of the chain would be lost.
    const int next = rkFld(after, RkFldW::INFLD);
    rkFld(idfld, RkFldW::INFLD) = next;
    rkFld(after, RkFldW::INFLD) = idfld;
    if (next > 0 && next <= mxfld) rkFld(next, RkFldW::IPFLD) = idfld;
  }
  rkDct(RkDct::IDFLC) = idfld;
  rkFld(idfld, RkFldW::IDTBF) = idtbc;
  rkFld(idfld, RkFldW::LAFLD) = lafld;
  rkFld(idfld, RkFldW::LSFLD) = lsfld;
  rkFld(idfld, RkFldW::IKTAB) = keyTable;
  rkFld(idfld, RkFldW::LBLCK) = lblck;
  // Hands the chosen table number back to the caller, who may have passed 0.
  if (keyed) iktab = keyTable;
  rkPackAt(fldWord(idfld) + RkFldW::NMFLD, nmfld, 4);
  rkPackAt(fldWord(idfld) + RkFldW::TXFLD, txfld, 18);

  int size = 0;
  int align = 0;
  rkKindLayout(kdfld, lafld, lsfld, size, align);
  // The sign of ILTAB is a flag for a variable-length table and its magnitude is the length in
  // bytes, so the arithmetic works on the magnitude.
  const std::int64_t iltab = rkTab(idtbc, RkTabW::ILTAB);
  const std::int64_t length = iltab < 0 ? -iltab : iltab;
  const std::int64_t rounded = (length + align - 1) / align * align;
  // The offset is kept in units of the field's alignment. In a table of length 20, a JDVAR starts
  // at byte 24 and gets offset 3, and the length grows to 32; a JIVAR would get offset 5. RKFLDL
  // reverses this with the same alignment.
  rkFld(idfld, RkFldW::IOFLD) = static_cast<std::int32_t>(rounded / align);
  // The cap keeps the length, and its negative, within a 32-bit word.
  const std::int64_t grown = std::min<std::int64_t>(rounded + size, JMXINT);
  // Once negative, the length stays negative for all later fields: 32 with a JIARV added becomes
  // -44, and a JIVAR after that makes it -48.
  if (iltab < 0 || rkKindIsVariable(kdfld)) {
    rkTab(idtbc, RkTabW::ILTAB) = static_cast<std::int32_t>(-grown);
    if (rkKindIsVariable(kdfld)) rkTab(idtbc, RkTabW::IVFLD) += 1;
  } else {
    rkTab(idtbc, RkTabW::ILTAB) = static_cast<std::int32_t>(grown);
  }
  // Dynamic arrays have a table but are not counted as keys, hence the narrower test than the one
  // below.
  if (rkKindIsKey(kdfld)) {
    rkTab(idtbc, RkTabW::NOKEY) += 1;
    if (rkTab(idtbc, RkTabW::IFKEY) == 0) rkTab(idtbc, RkTabW::IFKEY) = idfld;
  }
  if (keyed) {
    // The entry is cleared first so that nothing of an earlier use remains. The table starts with
    // the bare header length of 20 bytes, and IFFLD leads back to the field that owns it.
    for (int k = 0; k < kRkTableWords; ++k) rkTab(keyTable, k) = 0;
    rkTab(keyTable, RkTabW::INIST) = JNONE;
    rkTab(keyTable, RkTabW::ICODE) = kdfld;
    rkTab(keyTable, RkTabW::ILTAB) = 20;
    rkTab(keyTable, RkTabW::IFFLD) = idfld;
    rkPackAt(tabWord(keyTable) + RkTabW::NMTAB, nmfld, 4);
    rkPackAt(tabWord(keyTable) + RkTabW::TXTAB, " ", 18);
    // The two second-form array keys get ISKEY 3; the other keys and the dynamic arrays get 1.
    initAccessEntry(keyTable, kdfld == JIAK2 || kdfld == JAAK2 ? 3 : 1);
  }
}

// Returns two array lengths and two string lengths of one field in one record, from the definition
// where they are fixed and from the record where they vary. Lengths that do not apply to the kind
// come back as JNONE.
void RKFLDL(int idtab, int iarec, int idfld, int& la, int& la2, int& ls, int& ls2) {
  currentSlot("RKFLDL");
  const int level = static_cast<int>(W(RkCtl::ICHCK));
  if (level < 1 || level > 5) RKERRO(-2, "RKFLDL", {}, " ");
  int status = 0;
  // Checking grows with the level: the record address from level 2 on, table and field definitions
  // at level 5. The field's range is tested below at every level because it indexes the
  // definitions.
  if (level >= 2) RKICAD(idtab, iarec, status);
  if (level == 5) {
    RKICTB(1, idtab, status);
    RKICFL(1, idfld, status);
  }
  const int mxfld = static_cast<int>(rkDct(RkDct::MXFLD));
  if (idfld < 1 || idfld > mxfld) RKERRO(-41, "RKFLDL", {idfld, mxfld}, " ");

  int address = iarec;
  const std::int64_t index = RKAFRM(address, 0, 0);
  if (index == kRkUndefined) RKERRO(-40, "RKFLDL", {iarec, iarec / 8 / kRkPageWords}, " ");
  const int kind = rkFld(idfld, RkFldW::KDFLD);
  int size = 0;
  int align = 0;
  // The alignment does not depend on the lengths, so zeros will do; the size is not used.
  rkKindLayout(kind, 0, 0, size, align);
  // Alignment over 4 turns the stored offset into words: offset 3 with alignment 8 is 6 words past
  // the start of the record.
  const std::int64_t data = index + static_cast<std::int64_t>(rkFld(idfld, RkFldW::IOFLD)) * (align / 4);
  const int lafld = rkFld(idfld, RkFldW::LAFLD);
  const int lsfld = rkFld(idfld, RkFldW::LSFLD);
  la = la2 = ls = ls2 = JNONE;
  switch (kind) {
    case JIVAR: case JIKEY: case JAVAR: case JAKEY: case JRVAR: case JDVAR:
      break;
    case JIARF: case JIAKY: case JIAK2: case JAARF: case JAAKY: case JAAK2: case JRARF: case JDARF:
      la = la2 = lafld;
      break;
    case JIARV: case JAARV:
      la = rkWord(data);
      la2 = rkWord(data + 1);
      break;
    // A real array keeps its lengths as reals in its first two elements. The words are copied bit
    // for bit into floats and then rounded; converting them as integers would give wrong values.
    case JRARV: {
      float v[2];
      const std::int32_t words[2] = {rkWord(data), rkWord(data + 1)};
      std::memcpy(v, words, sizeof v);
      la = roundNearest(v[0]);
      la2 = roundNearest(v[1]);
      break;
    }
    // The lengths are doubles here, so the two of them take four words.
    case JDARV: {
      double v[2];
      const std::int32_t words[4] = {rkWord(data), rkWord(data + 1), rkWord(data + 2), rkWord(data + 3)};
      std::memcpy(v, words, sizeof v);
      la = roundNearest(v[0]);
      la2 = roundNearest(v[1]);
      break;
    }
    case JCVAF: case JCKEY:
      ls = ls2 = lsfld;
      break;
    case JCVAV:
      ls = rkWord(data);
      ls2 = rkWord(data + 1);
      break;
    case JCAFF:
      la = la2 = lafld;
      ls = ls2 = lsfld;
      break;
    // The number of elements varies per record, while the length of each string comes from the
    // definition.
    case JCAVF:
      la = rkWord(data);
      la2 = rkWord(data + 1);
      ls = ls2 = lsfld;
      break;
    // Lengths of dynamic arrays are not served by this routine: error -110 is reported and the
    // four results stay JNONE.
    case JIARD: case JAARD: case JRARD: case JDARD:
      RKERRO(-110, "RKFLDL", {kind, idfld}, " ");
      break;
    default:
      RKERRO(-2, "RKFLDL", {}, " ");
      break;
  }
}

// An unknown name gives 0 without an error report. The trimmed name must match exactly, including
// upper case.
void RKJCOD(std::string_view name, int& value) {
  value = 0;
  const std::string_view wanted = ftTrimmed(name);
  for (const auto& [code, v] : kCodes) {
    if (code == wanted) {
      value = v;
      return;
    }
  }
}

}  // namespace liskavor
