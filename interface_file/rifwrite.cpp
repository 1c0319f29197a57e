// Writing a record to the output file. On a direct-access file the record
// is placed by its reference numbers in its group's table (the group and a
// temporary table are made for the first record of an undeclared type; a
// table on the file is extended when a reference exceeds it).
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "filestore/alacct.h"
#include "filestore/cdstore.h"
#include "filestore/kaplmsg.h"
#include "filestore/mdxfer.h"
#include "interface_file/rif.h"
#include "interface_file/rifrec.h"
#include "interface_file/rifseq.h"
#include "platform/recio.h"

namespace liskavor {

namespace {

constexpr std::int64_t kKaplWriteProtected = -219;
constexpr std::int64_t kKaplAllocProtected = -319;
constexpr std::int64_t kConversionSize = 1088;

int ps() { return rifcom().printSwitch; }

struct Call {
  std::string name;
  int IND = 0;
  std::int64_t nref = 0;
  std::array<std::int64_t, 3> ref{};
  int& IERR;
};

void closing(const Call& c) {
  rifPrint(" *** ERROR RETURN FROM PRES73, ERROR FLAG =" + rioEditInt(c.IERR, 6) + rioEditInt(rifKaplFlag(), 6));
  if (ps() >= 0) {
    std::string line = "     Pointer table error. IDGR:" + c.name + rioEditInt(c.nref, 8);
    for (std::int64_t k = 0; k < std::max<std::int64_t>(c.nref, 1); ++k) line += rioEditInt(c.ref[static_cast<std::size_t>(k)], 8);
    rifPrint(line);
  }
}

void fail(Call& c, int code, std::string_view message) {
  c.IERR = code;
  if (!message.empty()) rifPrint(message);
  closing(c);
  rifKaplClear();
}

// A failure of the data handling system while writing (-219) or
// allocating (-319) a protected file, or another failure with `code`.
void kaplFailure(Call& c, int code, std::string_view message) {
  const std::int64_t flag = rifKaplFlag();
  if (flag == kKaplWriteProtected || flag == kKaplAllocProtected)
    return fail(c, kRifWriteProtected, "     Writing is not allowed on this file.");
  fail(c, code, message);
}

bool readEntry(const RifGroup& g, std::int64_t P, std::int64_t& Q) {
  std::array<std::int64_t, 1> v{};
  const bool read = rifTableRead(g, P, v);
  Q = v[0];
  return read;
}

bool writeEntry(const RifGroup& g, std::int64_t P, std::int64_t Q) {
  const std::array<std::int64_t, 1> v{Q};
  std::int64_t p = P;
  if (g.IATAB > 0) NCDW01(g.IATAB, p, 1, v);
  else MAWI02(g.IFTAB, p, 1, v);
  return !rifKaplFailed();
}

// Allocates S values (and a chain word before them when `chained`) in the
// group's precision; returns the record's address, 0 on failure.
std::int64_t allocate(const RifGroup& g, std::int64_t S, bool chained) {
  std::int64_t f = g.IFTAB;
  if (g.ntab() == 2) {
    const std::int64_t p = IAMD03(f, S + (chained ? 1 : 0));
    return rifKaplFailed() || p <= 0 ? 0 : p + (chained ? 1 : 0);
  }
  const std::int64_t L = chained ? rifIntegerLength(g.IFTAB) : 0;
  const std::int64_t p = IAMS03(f, S + L);
  return rifKaplFailed() || p <= 0 ? 0 : p + L;
}

bool writeValues(const RifGroup& g, std::int64_t Q, std::span<const float> values) {
  std::int64_t q = Q;
  if (g.ntab() != 2) {
    if (!values.empty()) MAWS02(g.IFTAB, q, static_cast<std::int64_t>(values.size()), values);
    return !rifKaplFailed();
  }
  std::array<double, kConversionSize> buffer{};
  for (std::size_t done = 0; done < values.size();) {
    const std::size_t m = std::min<std::size_t>(kConversionSize, values.size() - done);
    for (std::size_t i = 0; i < m; ++i) buffer[i] = values[done + i];
    MAWT02(g.IFTAB, q, static_cast<std::int64_t>(m), std::span<const double>(buffer.data(), m));
    if (rifKaplFailed()) return false;
    done += m;
  }
  return true;
}

// The reference numbers a record of NW values is filed under in group g:
// values 2, 3, 4 as the group has them (value 3 alone for kind 3, values 2
// and 6 for kind 5), or the next sequence number of a group without
// references.
std::array<std::int64_t, 3> groupReferences(const RifGroup& g, std::span<const float> RECORD, int NW) {
  auto value = [&](int k) -> std::int64_t {
    return k <= NW && k <= static_cast<int>(RECORD.size()) ? rifNearest(RECORD[static_cast<std::size_t>(k - 1)]) : 0;
  };
  if (g.nref() == 0) return {g.NWTAB + 1, 0, 0};
  const std::array<int, 3> at = rifReferenceValues(g);
  std::array<std::int64_t, 3> ref{};
  for (std::size_t k = 0; k < ref.size() && static_cast<std::int64_t>(k) < g.nref(); ++k) ref[k] = value(at[k]);
  return ref;
}

void directWrite(std::string_view CNAME, int NW, std::span<const float> RECORD, int NDIM, int& IERR) {
  Call c{rifName8(CNAME), 0, 0, {}, IERR};
  int NREF = 0, IREC = 0, status = 0;
  FDGO73(c.name, c.IND, NREF, IREC, status);
  if (c.IND == 0) {
    if (status == kRifUnknownType) {
      NREF = 1;
      IREC = 0;
    }
    const int type = IREC <= 1 ? NREF : (IREC == 4 ? 40 + NREF : 10 * IREC);
    const std::array<int, 3> temporary{-1, 0, 0};
    PTAB73(c.name, temporary, type, status);
    if (status < 0 || rifKaplFailed()) {
      IERR = status < 0 ? status : kRifCreateFailed;
      rifKaplClear();
      return;
    }
    FDGO73(c.name, c.IND, NREF, IREC, status);
    if (c.IND == 0) {
      IERR = kRifCreateFailed;
      return;
    }
  }
  RifGroup* g = &rifGroupAt(c.IND);
  c.nref = g->nref();
  auto value = [&](int k) -> std::int64_t {
    return k <= NW && k <= static_cast<int>(RECORD.size()) ? rifNearest(RECORD[static_cast<std::size_t>(k - 1)]) : 0;
  };
  c.ref = groupReferences(*g, RECORD, NW);
  rifcom().lastWrite = RifWrittenRecord{FixedText<8>(c.name), c.nref, c.ref, c.IND, 0};
  if (ps() > (c.nref == 0 ? 1 : 3)) {
    std::string line = "     PRES73, IDGR: " + c.name;
    for (std::int64_t k = 0; k < c.nref; ++k) line += rioEditInt(c.ref[static_cast<std::size_t>(k)], 8);
    rifPrint(line);
  }
  // A reference number that makes the highest reference numbers used ask
  // for more entries than the group's table may have (rifTableRoom: the
  // largest table, and while a sequential file is copied what the copy's
  // limit leaves beside the other tables) is refused before any table is
  // made for it: a damaged record must not fill the disk. (A temporary
  // table becomes the table of its highest references when it is
  // completed; a table on the file that must grow is checked again, as
  // extended, by PTAB73.)
  const std::array<std::int64_t, 3> used{g->NWTAB, g->NWTAB2, g->NWTAB3};
  const std::array<std::int64_t, 3> alloc{g->NWALL, g->NWALL2, g->NWALL3};
  const std::array<std::int64_t, 3> asked{std::max(used[0], c.ref[0]), std::max(used[1], c.ref[1]),
                                          std::max(used[2], c.ref[2])};
  bool grows = false;
  for (std::size_t k = 0; k < static_cast<std::size_t>(std::max<std::int64_t>(c.nref, 1)); ++k)
    grows = grows || asked[k] > (g->temporary() ? used[k] : alloc[k]);
  if (grows && !rifTableAllowed(c.name, c.nref, asked, rifTableRoom(g))) {
    IERR = kRifMaxReference;
    rifPrint("     Maximum reference value exceeded. IDGR: " + c.name);
    closing(c);
    return;
  }
  for (std::int64_t k = 0; k < std::max<std::int64_t>(c.nref, 1); ++k) {
    if (c.ref[static_cast<std::size_t>(k)] > 0) continue;
    IERR = kRifZeroReference;
    std::string line = "     Reference is zero or negative. IDGR:" + c.name + "  NREF:" + rioEditInt(c.nref, 8) + "  IREF:";
    for (std::int64_t j = 0; j < std::max<std::int64_t>(c.nref, 1); ++j) line += rioEditInt(c.ref[static_cast<std::size_t>(j)], 8);
    rifPrint(line);
    closing(c);
    return;
  }
  // A table with a negative extent other than the temporary mark, or an
  // empty one without references, cannot take a record.
  if (g->NWALL < -1 || (g->NWALL == 0 && c.nref == 0)) {
    IERR = kRifHeaderCorrupt;
    rifPrint("     Pointer table is empty or corrupted, IDGR:" + c.name);
    const std::array<std::pair<const char*, std::int64_t>, 8> fields{{{"IATAB", g->IATAB},
                                                                      {"IPTAB", g->IPTAB},
                                                                      {"NWTAB", g->NWTAB},
                                                                      {"NWALL", g->NWALL},
                                                                      {"IDSEQ", g->IDSEQ},
                                                                      {"IFTAB", g->IFTAB},
                                                                      {"NRTAB", g->NRTAB},
                                                                      {"IPSEQ", g->IPSEQ}}};
    for (const auto& [label, v] : fields) rifPrint(std::string(9, ' ') + label + rioEditInt(v, 10));
    closing(c);
    return;
  }
  std::int64_t P = 0;
  std::int64_t Q = 0;
  bool readQ = true;
  if (g->temporary()) {
    if (c.nref == 0) {
      g->IDSEQ = g->NWTAB + 1;
      P = g->IPTAB + g->IDSEQ;
      readQ = false;
    } else if (c.nref == 1) {
      P = g->IPTAB + c.ref[0];
      if (c.ref[0] > g->NWTAB) {
        // New entries of a scratch table are cleared before use: the array
        // may hold words of an earlier table.
        std::int64_t from = g->IPTAB + g->NWTAB + 1;
        const std::int64_t n = c.ref[0] - 1 - g->NWTAB;
        if (n > 0) CDAC01(g->IATAB, from, n, 0);
        readQ = false;
      }
    } else {
      ++g->IDSEQ;
      P = g->IPTAB + g->IDSEQ;
      readQ = false;
    }
  } else {
    const std::array<std::int64_t, 3> ext{g->NWALL, g->NWALL2, g->NWALL3};
    bool beyond = false;
    for (std::int64_t k = 0; k < std::max<std::int64_t>(c.nref, 1); ++k)
      beyond = beyond || c.ref[static_cast<std::size_t>(k)] > ext[static_cast<std::size_t>(k)];
    if (beyond) {
      PTAB73(c.name, rifGrownExtents(*g, c.ref), static_cast<int>(g->NRTAB), status);
      if (status < 0) {
        IERR = status;
        closing(c);
        return;
      }
      g = &rifGroupAt(c.IND);
      IERR = kRifOutsideTable;
      if (ps() > 0) rifPrint("     Pointer table extended." + c.name + rioEditInt(c.nref, 8));
    }
    switch (c.nref) {
      case 2: P = g->IPTAB + (c.ref[0] - 1) * g->NWALL2 + c.ref[1]; break;
      case 3: P = g->IPTAB + ((c.ref[0] - 1) * g->NWALL2 + (c.ref[1] - 1)) * g->NWALL3 + c.ref[2]; break;
      default: P = g->IPTAB + c.ref[0]; break;
    }
  }
  if (readQ && !readEntry(*g, P, Q)) return fail(c, kRifReadTableFailed, "     Error reading from pointer table.");
  const bool chained = g->irec() == 5;
  if (!chained && Q != 0) {
    IERR = kRifRecordExists;
    rifcom().lastWrite.existing = Q;
    if (ps() >= 0) {
      std::string line = "     Record is already established. IDGR:" + c.name + rioEditInt(c.nref, 8);
      for (std::int64_t k = 0; k < std::max<std::int64_t>(c.nref, 1); ++k) line += rioEditInt(c.ref[static_cast<std::size_t>(k)], 8);
      rifPrint(line);
      rifPrint(std::string(20, ' ') + rioEditInt(c.IND, 16) + rioEditInt(g->IATAB, 16) + rioEditInt(g->IFTAB, 16) + rioEditInt(P, 16) +
               rioEditInt(Q, 16));
    }
    return;
  }
  const std::int64_t count = value(1);
  const std::int64_t S = chained ? std::max<std::int64_t>(count, 1) : std::max<std::int64_t>(NW, count);
  if (S <= 0) return fail(c, kRifAllocRecordFailed, "     Error in allocation of result file record.");
  std::int64_t A = 0;
  if (chained) {
    A = allocate(*g, S, true);
    if (A == 0) return kaplFailure(c, kRifAllocRecordFailed, "     Error in allocation of result file record.");
    if (!rifWriteChainWord(g->IFTAB, g->ntab(), A, 0))
      return kaplFailure(c, kRifWriteTableFailed, "     Error writing to pointer table.");
    if (Q > 0 && (g->NWALL > 0 || c.nref == 1)) {
      std::int64_t last = 0;
      if (!rifAppendToChain(g->IFTAB, g->ntab(), Q, A, last))
        return kaplFailure(c, kRifWriteTableFailed, "     Error writing to pointer table.");
      g->IPSEQ = last;
    } else if (!writeEntry(*g, P, A)) {
      return kaplFailure(c, kRifWriteTableFailed, "     Error writing to pointer table.");
    }
  } else {
    if (c.nref == 2 && g->ntab() == 1) {
      const std::array<int, 1> first{static_cast<int>(std::min<std::int64_t>(c.ref[0], 2147483647))};
      CHNK73(c.name, first, 2, g->IFTAB, A, S, status);
      if (status < 0) {
        IERR = status;
        closing(c);
        return;
      }
    } else {
      A = allocate(*g, S, false);
    }
    if (A == 0) return kaplFailure(c, kRifAllocRecordFailed, "     Error in allocation of result file record.");
    if (!writeEntry(*g, P, A)) return kaplFailure(c, kRifWriteTableFailed, "     Error writing to pointer table.");
  }
  // Used ranges, position and header.
  bool grew = false;
  if (g->temporary() && c.nref == 1) grew = c.ref[0] > g->NWTAB;
  auto raise = [&](std::int64_t& used, std::int64_t r) {
    if (r > used) {
      used = r;
      grew = true;
    }
  };
  raise(g->NWTAB, c.ref[0]);
  if (c.nref >= 2) raise(g->NWTAB2, c.ref[1]);
  if (c.nref == 3) raise(g->NWTAB3, c.ref[2]);
  if (g->temporary()) {
    if (c.nref <= 1) g->IDSEQ = c.ref[0];
    g->IPSEQ = P;
  } else {
    g->IDSEQ = c.ref[0];
    g->IDSEQ2 = c.ref[1];
    g->IDSEQ3 = c.ref[2];
    if (!chained || g->IPSEQ == 0) g->IPSEQ = P;
    if (grew) {
      PHED73(c.name, c.IND, static_cast<int>(c.nref), status);
      if (status < 0) {
        IERR = status;
        closing(c);
        return;
      }
    }
  }
  std::int64_t n = std::min<std::int64_t>(NW, NDIM);
  if (NW > NDIM) IERR = kRifTruncated;
  n = std::clamp<std::int64_t>(n, 0, std::min<std::int64_t>(S, static_cast<std::int64_t>(RECORD.size())));
  if (!writeValues(*g, A, RECORD.first(static_cast<std::size_t>(n))))
    return kaplFailure(c, kRifWriteDirectFailed, "     Error writing to addressable results file.");
}

// ---------------------------------------------------------------------------
// Writing part of a record
// ---------------------------------------------------------------------------

struct PartCall {
  std::string name;
  int NIREF = 0;
  std::array<std::int64_t, 3> ref{};
  std::int64_t shown = 1;  // reference numbers in messages
  int& IERR;

  std::string refs() const {
    std::string t;
    for (std::int64_t k = 0; k < shown; ++k) t += rioEditInt(ref[static_cast<std::size_t>(k)], 8);
    return t;
  }
  void fail(int code, std::string_view message) {
    IERR = code;
    if (!message.empty()) rifPrint(message);
    rifErrorReturn("PREM73", IERR);
    rifKaplClear();
  }
  void outside() {
    IERR = kRifOutsideTable;
    if (ps() > 0)
      rifPrint("     Reference outside pointer table. IDGR:" + name + " NIREF:" + rioEditInt(NIREF, 8) + " IREF:" + refs());
  }
};

// Finds the entry P of the record a partial write addresses; false when the
// call ends (IERR set).
bool partEntry(PartCall& c, int IND, std::int64_t& P) {
  RifGroup* g = &rifGroupAt(IND);
  if (c.NIREF < 0 || c.NIREF > 3) {
    c.outside();
    return false;
  }
  if (g->temporary()) {
    // In a temporary table only the records already written can be
    // addressed: by number (one reference), at the current position, or
    // the last one written (two or three references).
    if (c.NIREF == 1 || c.NIREF == 0) {
      const std::int64_t r = c.NIREF == 1 ? c.ref[0] : g->IDSEQ;
      if (r < 1 || r > g->NWTAB) {
        c.outside();
        return false;
      }
      P = g->IPTAB + r;
      return true;
    }
    if (g->IPSEQ <= g->IPTAB) {
      c.outside();
      return false;
    }
    P = g->IPSEQ;
    return true;
  }
  // Two or three reference numbers address the table by its own extents:
  // a table of another shape would place the entry outside it.
  if (g->NWALL <= 0 || (c.NIREF >= 2 && c.NIREF != g->nref())) {
    c.outside();
    return false;
  }
  const std::int64_t needed = c.NIREF == 0 ? 0 : c.NIREF;
  for (std::int64_t k = 0; k < c.shown; ++k) {
    const std::int64_t r = c.ref[static_cast<std::size_t>(k)];
    if (r > 0 || (k >= needed && r == 0)) continue;
    std::string line = "     Reference is zero or negative. IDGR:" + c.name + "  NREF:" + rioEditInt(c.NIREF, 8) + "  IREF:" + c.refs();
    c.fail(kRifZeroReference, line);
    return false;
  }
  if (c.NIREF <= 1) {
    const std::int64_t r = c.ref[0] > 0 ? c.ref[0] : g->IDSEQ;
    if (g->NWTAB == 0 || r < 1 || r > g->NWTAB) {
      c.outside();
      return false;
    }
    P = g->IPTAB + r;
    g->IDSEQ = r;
    return true;
  }
  if (c.NIREF == 3) {
    const std::array<std::int64_t, 3> ext{g->NWALL, g->NWALL2, g->NWALL3};
    for (std::size_t k = 0; k < 3; ++k) {
      if (c.ref[k] <= ext[k]) continue;
      c.outside();
      return false;
    }
  } else if (c.ref[0] > g->NWALL || c.ref[1] > g->NWALL2) {
    int status = 0;
    PTAB73(c.name, rifGrownExtents(*g, c.ref), static_cast<int>(g->NRTAB), status);
    if (status < 0) {
      c.IERR = status;
      rifErrorReturn("PREM73", c.IERR);
      return false;
    }
    g = &rifGroupAt(IND);
    c.IERR = kRifOutsideTable;
    if (ps() > 0)
      rifPrint("     Reference outside pointer table. IDGR:" + c.name + " NIREF:" + rioEditInt(c.NIREF, 8) + " IREF:" + c.refs());
  }
  // A record beyond the used ranges makes them grow, on the file too.
  bool grew = false;
  auto raise = [&](std::int64_t& used, std::int64_t r) {
    if (r <= used) return;
    used = r;
    grew = true;
  };
  raise(g->NWTAB, c.ref[0]);
  raise(g->NWTAB2, c.ref[1]);
  if (c.NIREF == 3) raise(g->NWTAB3, c.ref[2]);
  if (grew) {
    int status = 0;
    PHED73(c.name, IND, static_cast<int>(g->nref()), status);
    if (status < 0) {
      c.IERR = status;
      rifErrorReturn("PREM73", c.IERR);
      return false;
    }
  }
  P = c.NIREF == 2 ? g->IPTAB + (c.ref[0] - 1) * g->NWALL2 + c.ref[1]
                   : g->IPTAB + ((c.ref[0] - 1) * g->NWALL2 + (c.ref[1] - 1)) * g->NWALL3 + c.ref[2];
  g->IDSEQ = c.ref[0];
  g->IDSEQ2 = c.ref[1];
  g->IDSEQ3 = c.NIREF == 3 ? c.ref[2] : 0;
  return true;
}

// Copies values 2 .. nwg of the record at `from` to the record at `to` in
// the group's own precision, kRifCopyBlock values at a time; the status of
// the first failure (-7325 reading, -7315 writing) or 0.
int copyValues(const RifGroup& g, std::int64_t from, std::int64_t to, std::int64_t nwg) {
  std::int64_t r = from + 1, w = to + 1;
  std::array<float, kRifCopyBlock> single{};
  std::array<double, kRifCopyBlock> twice{};
  for (std::int64_t left = nwg - 1; left > 0;) {
    const std::int64_t m = std::min<std::int64_t>(kRifCopyBlock, left);
    const auto count = static_cast<std::size_t>(m);
    if (g.ntab() == 2) {
      MARD02(g.IFTAB, r, m, std::span(twice.data(), count));
      if (rifKaplFailed()) return kRifReadDirectFailed;
      MAWT02(g.IFTAB, w, m, std::span<const double>(twice.data(), count));
    } else {
      MARS02(g.IFTAB, r, m, std::span(single.data(), count));
      if (rifKaplFailed()) return kRifReadDirectFailed;
      MAWS02(g.IFTAB, w, m, std::span<const float>(single.data(), count));
    }
    if (rifKaplFailed()) return kRifWriteDirectFailed;
    left -= m;
  }
  return 0;
}

void directWritePart(const std::string& name, int NWR, std::span<const int> IREF, int NIREF, int IPREC,
                     std::span<const float> RECORD, int& NREC, int& IERR) {
  PartCall c{name, NIREF, {}, std::clamp(NIREF, 1, 3), IERR};
  for (std::size_t k = 0; k < 3 && k < IREF.size() && static_cast<std::int64_t>(k) < c.shown; ++k) c.ref[k] = IREF[k];
  int IND = 0, nref = 0, irec = 0, status = 0;
  FDGO73(name, IND, nref, irec, status);
  if (IND == 0) {
    IERR = kRifNoGroup;
    rifPrint("     Pointer table does not exist, IDGR:" + name);
    return;
  }
  std::int64_t P = 0;
  if (!partEntry(c, IND, P)) return;
  const RifGroup& g = rifGroupAt(IND);
  std::int64_t Q = 0;
  if (!readEntry(g, P, Q)) return c.fail(kRifReadTableFailed, "     Error reading from pointer table.");
  if (Q < 0) {
    IERR = kRifNoRecord;
    if (ps() > 0)
      rifPrint("     Record does not exist. IDGR:" + name + " NIREF:" + rioEditInt(NIREF, 8) + " IREF:" + c.refs());
    return;
  }
  std::int64_t NWG = 0;
  if (Q > 0) {
    std::int64_t q = Q;
    if (g.ntab() == 2) {
      std::array<double, 1> d{};
      MARD02(g.IFTAB, q, 1, d);
      NWG = rifNearest(d[0]);
    } else {
      std::array<float, 1> f{};
      MARS02(g.IFTAB, q, 1, f);
      NWG = rifNearest(f[0]);
    }
    if (rifKaplFailed()) return c.fail(kRifReadDirectFailed, "     Error reading from results file.");
  }
  if (NWG < NWR) {
    if (g.irec() == 5) {
      rifPrint("     Data group type 5. IDGR: " + name + " cannot be extended by PREM73");
      rifPrint(std::string(24, ' ') + "NWR: " + rioEditInt(NWR, 8) + " NWG: " + rioEditInt(NWG, 8));
      return c.fail(kRifCannotLengthen, "");
    }
    // The new area is entered before the old one is given back, so the
    // entry never points to released space.
    const std::int64_t A = allocate(g, NWR, false);
    if (A == 0) return c.fail(kRifAllocRecordFailed, "     Error in allocation of result file record.");
    if (!writeEntry(g, P, A)) return c.fail(kRifWriteTableFailed, "     Error writing to pointer table.");
    if (Q > 0 && NWG > 0) {
      if (g.ntab() == 2) REMD03(g.IFTAB, Q, NWG);
      else REMS03(g.IFTAB, Q, NWG);
      // Space that could not be given back stays allocated; the record
      // itself is whole, so the write goes on.
      rifKaplClear();
      const std::array<float, 1> count{static_cast<float>(NWR)};
      if (!writeValues(g, A, count))
        return c.fail(kRifWriteDirectFailed, "     Error writing to addressable results file.");
      const int copied = copyValues(g, Q, A, NWG);
      if (copied == kRifReadDirectFailed) return c.fail(copied, "     Error reading from results file.");
      if (copied != 0) return c.fail(copied, "     Error writing to addressable results file.");
    }
    Q = A;
    NWG = NWR;
  }
  // A position before the record's first word is outside it as well.
  if (IPREC > NWG || IPREC < 1) {
    IERR = kRifPointerOutside;
    if (ps() > 0) {
      rifPrint("     Pointer is outside record size. IDGR:" + name + " NIREF:" + rioEditInt(NIREF, 8) + " IREF:" + c.refs());
      rifPrint(std::string(36, ' ') + " IPREC:" + rioEditInt(IPREC, 8) + " NREC:" + rioEditInt(NREC, 8) + " NWR: " +
               rioEditInt(NWG, 8));
    }
    return;
  }
  std::int64_t n = NWG - IPREC + 1;
  const std::int64_t room = std::clamp<std::int64_t>(NREC, 0, static_cast<std::int64_t>(RECORD.size()));
  if (n > room) {
    n = room;
    IERR = kRifTruncated;
  }
  if (!writeValues(g, Q + IPREC - 1, RECORD.first(static_cast<std::size_t>(n))))
    return c.fail(kRifWriteDirectFailed, "     Error writing to addressable results file.");
}

}  // namespace

void PREM73(std::string_view CNAME, int NWR, std::span<const int> IREF, int NIREF, int IPREC,
            std::span<const float> RECORD, int& NREC, int& IERR) {
  IERR = 0;
  const std::string_view kind = rifOutputKind();
  const std::string name = rifName8(CNAME);
  if (kind == kKindKaplin) return directWritePart(name, NWR, IREF, NIREF, IPREC, RECORD, NREC, IERR);
  if (kind == kKindFormatted || kind == kKindUnformatted)
    return rifWriteRemainder(name, NWR, RECORD, NREC, IERR);
  IERR = kRifBadFileType;
  rifPrint("     Impossible file type for operation." + std::string(kind));
  rifErrorReturn("PREM73", IERR);
}

bool rifOutputReferences(std::string_view IDGR, std::span<const float> RECORD, int NW,
                         std::array<std::int64_t, 3>& ref) {
  int IND = 0, NREF = 0, IREC = 0, status = 0;
  FDGO73(rifName8(IDGR), IND, NREF, IREC, status);
  if (IND == 0) return false;
  ref = groupReferences(rifGroupAt(IND), RECORD, NW);
  return true;
}

void PRES73(std::string_view CNAME, int NW, std::span<const float> RECORD, int& NDIM, int& IERR) {
  IERR = 0;
  const std::string_view kind = rifOutputKind();
  if (kind == kKindKaplin) return directWrite(CNAME, NW, RECORD, NDIM, IERR);
  if (kind == kKindFormatted || kind == kKindUnformatted) return rifWriteSequential(CNAME, NW, RECORD, NDIM, IERR);
  IERR = kRifBadFileType;
  rifPrint("     Impossible file type.");
  rifPrint(" *** ERROR RETURN FROM PRES73, ERROR FLAG =" + rioEditInt(IERR, 6) + rioEditInt(rifKaplFlag(), 6));
}

}  // namespace liskavor
