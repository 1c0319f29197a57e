// Dynamic arrays in chains of VAR records.
#include "database/dedyn.h"

#include <algorithm>
#include <string>
#include <vector>

#include "database/rkcom.h"
#include "database/rkdir.h"
#include "database/rkid.h"
#include "database/rkrec.h"
#include "database/rktab.h"
#include "foundation/messag.h"
#include "foundation/utxlib.h"

namespace liskavor {

namespace {

// A slot of -1 means that the field has no dynamic kind; dedyFieldKind hands the same value out
// for ids outside the slots.
DedynCom gDedyn = [] {
  DedynCom c;
  c.slots.fill(-1);
  return c;
}();

const std::string kBlankText(72, ' ');

using Descriptor = std::array<int, 6>;
// Positions in the six integers that a dynamic field stores in its own record. The elements
// themselves lie in VAR records, linked from kFirst to kLast; both are -1 while the chain is
// empty, and kCount is the total over the chain.
enum : std::size_t { kKind, kFirst, kVarTab, kStorage, kCount, kLast };

// The result is the error code, so a caller can report and leave with a single return statement.
int message(std::string_view text) {
  MSGPUT(text);
  MSGUSE(2);
  return 1;
}

// The identifiers of the current directory kept among those known.
void keepVarIds() {
  // The six identifiers must be set before this call. The cache is brought up to date first
  // because the map key is taken from its unit and directory. A new directory epoch empties the
  // map, since its entries belong to the old one.
  DedynCom& s = dedyncom();
  s.varCache.keep();
  if (s.varEpoch != rkcom().dirEpoch) {
    s.varKnown.clear();
    s.varEpoch = rkcom().dirEpoch;
  }
  s.varKnown[{s.varCache.unit, s.varCache.dir}] = {s.varTab, s.pointFld, s.intFld, s.reaFld, s.dblFld, s.chrFld};
}

// The VAR table's identifiers in the current directory.
bool varIds() {
  // Three sources are tried, cheapest first: the identifiers already in place, those remembered
  // for this unit and directory in the same epoch, and a lookup by name. Only the lookup can fail,
  // and then the result is false.
  DedynCom& s = dedyncom();
  if (s.varCache.current()) return true;
  if (s.varEpoch == rkcom().dirEpoch) {
    int unit = 0;
    int dir = 0;
    RKGETD(unit, dir);
    if (const auto known = s.varKnown.find({unit, dir}); known != s.varKnown.end()) {
      // The order must match the list stored by keepVarIds: table, link, integer, real, double,
      // character.
      const std::array<int, 6>& ids = known->second;
      s.varTab = ids[0];
      s.pointFld = ids[1];
      s.intFld = ids[2];
      s.reaFld = ids[3];
      s.dblFld = ids[4];
      s.chrFld = ids[5];
      s.varCache.keep();
      return true;
    }
  }
  int t = 0;
  int f = 0;
  int k = 0;
  int st = 0;
  RKIDFN("VAR", s.varTab, f, k, st);
  if (st != 0) return false;
  const std::pair<const char*, int*> fields[] = {{"VAR.POINT", &s.pointFld},
                                                 {"VAR.INT", &s.intFld},
                                                 {"VAR.REA", &s.reaFld},
                                                 {"VAR.DBL", &s.dblFld},
                                                 {"VAR.CHR", &s.chrFld}};
  for (const auto& [name, id] : fields) {
    RKIDFN(name, t, *id, k, st);
    if (st != 0) return false;
  }
  keepVarIds();
  return true;
}

Descriptor readDescriptor(int idtab, int iarec, int idfld) {
  Descriptor d{};
  int nval = 0;
  RKIA1(JGET, idtab, iarec, idfld, d, 6, nval);
  return d;
}
void writeDescriptor(int idtab, int iarec, int idfld, Descriptor d) {
  int nval = 6;
  RKIA1(JPUT, idtab, iarec, idfld, d, 6, nval);
}

int nextOf(int rec) {
  int next = -1;
  RKIV1(JGET, dedyncom().varTab, rec, dedyncom().pointFld, next);
  return next;
}
// A link of -1 ends the chain, so each new last record must be given one.
void setNext(int rec, int next) { RKIV1(JPUT, dedyncom().varTab, rec, dedyncom().pointFld, next); }

// The catalogue records of table IDTAB's fields, in storage order.
template <typename F>
void forEachCatalogueField(int idtab, F f) {
  // The walk starts at the record DEDYFT finds for the table and ends at the first one whose
  // owner, v[0], is another table. It relies on a table's fields standing together in that order.
  // The callback gets the field and its kind.
  int rec = -1;
  DEDYFT(idtab, rec);
  const RkIdCom& id = rkidcom();
  while (rec != -1) {
    std::array<int, 3> v{};
    int nval = 0;
    RKIA1(JGET, id.idTab, rec, id.tblFld, v, 3, nval);
    if (v[0] != idtab) break;
    f(v[1], v[2]);
    RKADAD(id.idTab, JALLNX, rec);
  }
}

// The table fills the upper 32 bits and the record the lower, so (2, 5) becomes
// 0x0000000200000005. Going through 32-bit unsigned first keeps a negative record number from
// spreading its sign bits over the table half.
std::uint64_t watchKey(int idtab, int iarec) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(idtab)) << 32) | static_cast<std::uint32_t>(iarec);
}

// Counts a write to the arrays of record IAREC, and stamps the record when
// it is watched.
void noteWrite(int idtab, int iarec) {
  // The count rises even when nothing is watched, because dedyWatch takes it as the starting stamp
  // of a record.
  DedynCom& s = dedyncom();
  ++s.writes;
  if (s.watched.empty()) return;
  const auto it = s.watched.find(watchKey(idtab, iarec));
  if (it != s.watched.end()) it->second = s.writes;
}

bool isDynamicKind(int kind) { return kind == JIARD || kind == JRARD || kind == JDARD || kind == JCARD; }

// The dynamic fields (field, logical kind) of table IDTAB in the current
// directory, in storage order: walked in the catalogue once per table and
// directory while no directory is opened or closed and the catalogue does
// not change, instead of for every record made or deleted.
const std::vector<std::pair<int, int>>& dynamicFieldsOf(int idtab) {
  DedynCom& s = dedyncom();
  // Either change drops the lists of all tables, not just this one's.
  if (s.fieldsEpoch != rkcom().dirEpoch || s.fieldsChanges != rkidcom().changes) {
    s.dynamicFields.clear();
    s.fieldsEpoch = rkcom().dirEpoch;
    s.fieldsChanges = rkidcom().changes;
  }
  int unit = 0;
  int dir = 0;
  RKGETD(unit, dir);
  // A table without dynamic fields keeps an empty list, and try_emplace tells it from a table not
  // yet walked, so it is not walked again either.
  const auto [it, added] = s.dynamicFields.try_emplace({unit, dir, idtab});
  std::vector<std::pair<int, int>>& fields = it->second;
  if (added) {
    forEachCatalogueField(idtab, [&fields](int idfld, int kind) {
      if (isDynamicKind(kind)) fields.emplace_back(idfld, kind);
    });
  }
  return fields;
}

void initDynamicFields(int idtab, int iarec) {
  // A copy: DEDYIF may look identifiers up, which must not move the list.
  const std::vector<std::pair<int, int>> fields = dynamicFieldsOf(idtab);
  for (const auto& [idfld, kind] : fields) DEDYIF(idtab, idfld, iarec, kind);
}

// Element moves of one chunk, by element type.
void chunkGet(int rec, std::span<int> v, int n) {
  int nval = 0;
  RKIA1(JGET, dedyncom().varTab, rec, dedyncom().intFld, v, n, nval);
}
void chunkGet(int rec, std::span<float> v, int n) {
  int nval = 0;
  RKRA1(JGET, dedyncom().varTab, rec, dedyncom().reaFld, v, n, nval);
}
void chunkPut(int rec, std::span<int> v, int n) {
  int nval = n;
  RKIA1(JPUT, dedyncom().varTab, rec, dedyncom().intFld, v, n, nval);
}
void chunkPut(int rec, std::span<float> v, int n) {
  int nval = n;
  RKRA1(JPUT, dedyncom().varTab, rec, dedyncom().reaFld, v, n, nval);
}
// Reads up to NDIM elements of chunk REC into V in one move, with the
// record that follows it in NEXT; the chunk's element count.
int chunkGetLinked(int rec, std::span<int> v, int ndim, int& next) {
  // The two JNONE pairs fill the places of this combined move that are not needed here. The count
  // is held at 0 or above, because the caller adds it to its position.
  const DedynCom& s = dedyncom();
  int none = 0;
  int nval = 0;
  RKMX49(JGET, s.varTab, rec, s.pointFld, next, JNONE, none, JNONE, none, s.intFld, v, ndim, nval);
  return std::max(nval, 0);
}
int chunkGetLinked(int rec, std::span<float> v, int ndim, int& next) {
  const DedynCom& s = dedyncom();
  int none = 0;
  int nval = 0;
  RKMX51(JGET, s.varTab, rec, s.pointFld, next, JNONE, none, JNONE, none, s.reaFld, v, ndim, nval);
  return std::max(nval, 0);
}
// The element count of a chunk.
int chunkLength(int rec, bool reals) {
  int la = 0;
  int la2 = 0;
  int ls = 0;
  int ls2 = 0;
  // A negative la2 means that la gives the length: la = 100 with la2 = -1 yields 100, while la2 =
  // 40 yields 40.
  RKFLDL(dedyncom().varTab, rec, reals ? dedyncom().reaFld : dedyncom().intFld, la, la2, ls, ls2);
  // A damaged count must not size a buffer: no chunk holds fewer than 0.
  return std::max(la2 < 0 ? la : la2, 0);
}

// The chunk of the chain from REC that holds element IPOS, with START, the
// position of its first element, and LENGTH, its element count; -1 when
// the chain ends before it.
int chunkHolding(int rec, bool reals, int ipos, int& start, int& length) {
  // The lengths are read one by one because chunks need not be equally long. With chunks of 100,
  // 100 and 50 elements, position 130 is found in the second, with start 101 and length 100.
  start = 1;
  length = 0;
  while (rec != -1) {
    length = chunkLength(rec, reals);
    if (ipos < start + length) return rec;
    start += length;
    rec = nextOf(rec);
  }
  return -1;
}

// The shared body of DEDYIA and DEDYAR. T picks the element moves, while reals picks the kind
// check, the storage field and the message, so the two must agree. It returns 0 when done and 1
// after a message.
template <typename T>
int numbers(bool reals, int op, int idtab, int iarec, int idfld, int ipos, int& n, std::span<T> values) {
  const int wanted = reals ? JRARD : JIARD;
  const char* wrongKind =
      reals ? "ERROR: DEDYAR can only access REAL fields" : "ERROR: DEDYIA can only access integer fields";
  constexpr const char* kTooBig = "ERROR: REQUESTED LENGTH OF DATA IS TOO BIG";
  // Counted before the checks, so a refused write counts too. dedyWrittenSince may then report a
  // write that changed nothing, but it does not miss one that did.
  if (op != JGET) noteWrite(idtab, iarec);
  // The clear has to come before the descriptor is read below, so that the append sees an empty
  // chain and sets a new first record.
  if (op == kDedyReplace) {
    DEDYCL(idtab, iarec, idfld);
    op = JAPP;
  }
  Descriptor d = readDescriptor(idtab, iarec, idfld);
  if (d[kKind] != wanted) return message(wrongKind);
  const bool empty = d[kFirst] == -1 || d[kCount] < 1;
  if (op == JGET && empty) {
    n = 0;
    return 0;
  }
  // There is nothing to overwrite in an empty chain, so a put at position 1 becomes an append; any
  // other position would leave a gap and is refused.
  if (op == JPUT && d[kFirst] == -1) {
    if (ipos != 1) return message("ERROR: JPUT, Creating a new record with wrong IPOS");
    op = JAPP;
  }
  if (op != JAPP && op != JPUT && op != JGET) return 0;
  if (!varIds()) return message("ERROR: from RKRECV");
  const DedynCom& s = dedyncom();

  if (op == JAPP) {
    // The smaller of the array's size and JMXINT is taken before the cast, so a very large span
    // cannot wrap to a negative limit.
    if (n > static_cast<int>(std::min<std::size_t>(values.size(), JMXINT))) return message(kTooBig);
    const int fields[4] = {s.intFld, s.reaFld, s.dblFld, s.chrFld};
    // Every append starts a new record and does not top up the last one. Two appends of 3 elements
    // therefore give two chunks of 3, which is why readers ask each chunk for its length.
    for (int done = 0; done < n;) {
      const int piece = std::min(n - done, kDedyChunk);
      // The sizes follow the order of the fields array, and only the field of the wanted type gets
      // room; the other three stay empty in this record.
      const int sizes[4] = {reals ? 0 : piece, reals ? piece : 0, 0, 0};
      int rec = -1;
      int status = 0;
      RKRECV(s.varTab, 4, sizes, fields, rec, status);
      if (status != 0) return message("ERROR: from RKRECV");
      d[kCount] += piece;
      if (d[kFirst] == -1) {
        d[kFirst] = rec;
      } else {
        setNext(d[kLast], rec);
      }
      d[kLast] = rec;
      // Stored for each piece, so if a later RKRECV fails, the pieces already made stay counted
      // and DEDYCL can still find them.
      writeDescriptor(idtab, iarec, idfld, d);
      setNext(rec, -1);
      chunkPut(rec, values.subspan(static_cast<std::size_t>(done), static_cast<std::size_t>(piece)), piece);
      done += piece;
    }
    return 0;
  }

  const int count = d[kCount];
  if (op == JPUT) {
    if (n > static_cast<int>(std::min<std::size_t>(values.size(), JMXINT))) return message(kTooBig);
    // The sum is formed in 64 bits because ipos + n could overflow an int. With 10 elements, ipos
    // = 8 and n = 3 end exactly at 10 and pass; n = 4 is refused. A put does not lengthen the
    // array.
    if (ipos < 1 || static_cast<std::int64_t>(count) < static_cast<std::int64_t>(ipos) + n - 1) {
      return message("ERROR: JPUT, Storing beyond the allocated area");
    }
    if (n <= 0) return 0;
    int start = 1;
    int length = 0;
    int rec = chunkHolding(d[kFirst], reals, ipos, start, length);
    if (rec == -1) return message(kTooBig);
    std::vector<T> chunk(static_cast<std::size_t>(length));
    chunkGet(rec, chunk, length);
    // The first chunk is read, patched and written back whole, which keeps the elements around the
    // new ones. With start = 101, length = 100, ipos = 151 and n = 80, the offset is 50 and fit is
    // 50, leaving 30 for the next chunk.
    const int fit = std::min(n, start + length - ipos);
    std::copy_n(values.begin(), fit, chunk.begin() + (ipos - start));
    chunkPut(rec, chunk, length);
    int done = fit;
    while (done < n) {
      rec = nextOf(rec);
      if (rec == -1) return message(kTooBig);
      length = chunkLength(rec, reals);
      // When the values end inside this chunk it is read first, so that its remaining elements
      // survive the write of its full length. Chunks covered completely need no read.
      if (n - done < length) {
        chunk.assign(static_cast<std::size_t>(length), T{});
        chunkGet(rec, chunk, length);
        std::copy_n(values.begin() + done, n - done, chunk.begin());
        chunkPut(rec, chunk, length);
        done = n;
      } else {
        chunkPut(rec, values.subspan(static_cast<std::size_t>(done), static_cast<std::size_t>(length)), length);
        done += length;
      }
    }
    return 0;
  }

  // JGET.
  if (ipos == 0) {
    n = count;
    ipos = 1;
  }
  if (n == 0) n = count - ipos + 1;
  if (ipos < 1 || ipos > count || n < 0) {
    n = 0;
    return message(kTooBig);
  }
  // Only the total count limits n here, not the position. With 10 elements, ipos = 1 and n = 12
  // deliver 10 and return 0; ipos = 8 and n = 5 deliver 3, then the chain ends and the call
  // returns 1 with n = 3.
  const int want = std::min(count, n);
  // A read of more values than the caller's array holds is refused whole.
  if (want > static_cast<int>(std::min<std::size_t>(values.size(), JMXINT))) {
    n = 0;
    return message(kTooBig);
  }
  int rec = d[kFirst];
  int done = 0;
  if (ipos > 1) {
    // The chunk that holds element IPOS, and what it holds from there on.
    int start = 1;
    int length = 0;
    rec = chunkHolding(rec, reals, ipos, start, length);
    if (rec == -1) {
      n = 0;
      return message(kTooBig);
    }
    // A chunk is read from its first element, so this one goes through a buffer and only the part
    // from ipos on is copied out.
    std::vector<T> chunk(static_cast<std::size_t>(length));
    chunkGet(rec, chunk, length);
    done = std::min(want, start + length - ipos);
    std::copy_n(chunk.begin() + (ipos - start), done, values.begin());
    rec = nextOf(rec);
  }
  // Each further chunk straight into the caller's array, with the link to
  // the next one read in the same move.
  while (done < want) {
    if (rec == -1) {
      n = done;
      return message(kTooBig);
    }
    int next = -1;
    const int count =
        chunkGetLinked(rec, values.subspan(static_cast<std::size_t>(done)), want - done, next);
    done += std::min(count, want - done);
    rec = next;
  }
  n = done;
  return 0;
}

}  // namespace

DedynCom& dedyncom() { return gDedyn; }

// Watching a record again keeps its stamp, so a write noted earlier is not forgotten.
void dedyWatch(int idtab, int iarec) {
  DedynCom& s = dedyncom();
  s.watched.try_emplace(watchKey(idtab, iarec), s.writes);
}

// SEEN is the write count at the time the caller took its copy. A copy taken at 10 is out of date
// once the record is stamped 11. A record that is not watched counts as written, so after
// dedyUnwatchAll the answer is true for all until they are watched again.
bool dedyWrittenSince(int idtab, int iarec, std::uint64_t seen) {
  const DedynCom& s = dedyncom();
  const auto it = s.watched.find(watchKey(idtab, iarec));
  return it == s.watched.end() || it->second > seen;
}

void dedyUnwatchAll() { dedyncom().watched.clear(); }

void dedyncomReset() {
  // The write count only grows, also across a reset: a copy taken before
  // must never look as recent as the records read after.
  const std::uint64_t writes = gDedyn.writes;
  gDedyn = DedynCom{};
  gDedyn.slots.fill(-1);
  gDedyn.writes = writes + 1;
}

// Slots are indexed by the field identifier itself, from 1 to kDedySlots inclusive.
int dedyFieldKind(int idfld) {
  if (idfld < 1 || idfld > kDedySlots) return -1;
  return dedyncom().slots[static_cast<std::size_t>(idfld)];
}

// Defines the VAR table with its link field and one array field per element type, and remembers
// their identifiers for the current directory. It wipes the slots, so it must run before the
// DEDYFD calls whose kinds are to be kept.
void DEDYDT(int& status) {
  status = 0;
  // Field identifiers index the slots, so a database that allows more fields than there are slots
  // is turned down at once.
  if (rkDct(RkDct::MXFLD) > kDedySlots) {
    MSGPUT(" ERROR from dedydf, to many fields");
    MSGUSE(2);
    UXEXIT(1);
  }
  DedynCom& s = dedyncom();
  s.slots.fill(-1);
  int varTab = 0;
  RKTAB(varTab, "VAR", JINIT, kBlankText);
  int ids[5] = {0, 0, 0, 0, 0};
  const std::pair<const char*, int> fields[] = {
      {"VAR.POINT", JAVAR}, {"VAR.INT", JIARV}, {"VAR.REA", JRARV}, {"VAR.DBL", JDARV}, {"VAR.CHR", JCVAV}};
  for (int k = 0; k < 5; ++k) {
    int iktab = JNONE;
    RKFLD(ids[k], fields[k].first, fields[k].second, iktab, JNONE, JNONE, JNONE, kBlankText);
  }
  s.varTab = varTab;
  s.pointFld = ids[0];
  s.intFld = ids[1];
  s.reaFld = ids[2];
  s.dblFld = ids[3];
  s.chrFld = ids[4];
  keepVarIds();
}

void DEDYFD(int& idfld, std::string_view name, int kind, std::string_view description) {
  idfld = 0;
  int iktab = JNONE;
  // The field is created as a fixed array of 6 integers, the size of a Descriptor, whatever its
  // elements are. The element kind is not passed here and goes into the slot below.
  RKFLD(idfld, name, JIARF, iktab, JNONE, 6, JNONE, description);
  if (idfld >= 1 && idfld <= kDedySlots) dedyncom().slots[static_cast<std::size_t>(idfld)] = kind;
}

void RKDYRN(int idtab, int& iarec, int& status) {
  RKRECN(idtab, iarec, status);
  if (status != 0) {
    iarec = -1;
    return;
  }
  // A new record needs its descriptors before the access routines can use it, because they compare
  // the stored kind with the one they serve.
  initDynamicFields(idtab, iarec);
}

void DEDYRV(int idtab, int nvfld, std::span<const int> aszfld, std::span<const int> aidfld, int& iarec, int& status) {
  RKRECV(idtab, nvfld, aszfld, aidfld, iarec, status);
  if (status != 0) {
    iarec = -1;
    return;
  }
  initDynamicFields(idtab, iarec);
}

// Writes an empty descriptor without looking at the old one. It suits a record just made; on a
// field that already holds elements their chain would no longer be reachable, so DEDYCL is the
// call for emptying.
void DEDYIF(int idtab, int idfld, int iarec, int kind) {
  noteWrite(idtab, iarec);
  int storage = 0;
  int varTab = 0;
  if (varIds()) {
    const DedynCom& s = dedyncom();
    varTab = s.varTab;
    switch (kind) {
      case JIARD:
        storage = s.intFld;
        break;
      case JRARD:
        storage = s.reaFld;
        break;
      case JDARD:
        storage = s.dblFld;
        break;
      case JCARD:
        storage = s.chrFld;
        break;
      default:
        break;
    }
  }
  // Another kind is reported, yet a descriptor is still written, with storage 0 and no chain.
  if (kind != JIARD && kind != JRARD && kind != JDARD && kind != JCARD) {
    MSGPUT("DEDYIF only implements JIARD,JRARD,JDARD,JCARD");
    MSGUSE(3);
    storage = 0;
  }
  writeDescriptor(idtab, iarec, idfld, {kind, -1, varTab, storage, 0, -1});
}

void DEDYRD(int idtab, int iarec) {
  noteWrite(idtab, iarec);
  const std::vector<std::pair<int, int>> fields = dynamicFieldsOf(idtab);
  // The elements lie in VAR records that only the descriptors lead to, so the chains must go
  // before the record that holds those descriptors.
  for (const auto& [idfld, kind] : fields) DEDYCL(idtab, iarec, idfld);
  RKRECD(idtab, iarec);
}

int DEDYIA(int op, int idtab, int iarec, int idfld, int ipos, int& n, std::span<int> values) {
  return numbers(false, op, idtab, iarec, idfld, ipos, n, values);
}

int DEDYAR(int op, int idtab, int iarec, int idfld, int ipos, int& n, std::span<float> values) {
  return numbers(true, op, idtab, iarec, idfld, ipos, n, values);
}

// Works like the number routines, except that each text has a VAR record of its own. Element 5 is
// thus reached by following four links, and no chunk lengths are involved. The caller's texts lie
// end to end, each texts.length characters long.
int DEDYAC(int op, int idtab, int iarec, int idfld, int ipos, int& n, RkTexts texts) {
  constexpr const char* kToBig = "ERROR: REQUESTED LENGTH OF DATA IS TO BIG";
  if (op != JGET) noteWrite(idtab, iarec);
  if (op == kDedyReplace) {
    DEDYCL(idtab, iarec, idfld);
    op = JAPP;
  }
  if (op == JPUT && n <= 0) return message("ERROR: JPUT, N is ZERO");
  Descriptor d = readDescriptor(idtab, iarec, idfld);
  if (d[kKind] != JCARD) return message("ERROR: DEDYAC can only access Character fields");
  if (op == JGET && (d[kFirst] == -1 || d[kCount] < 1)) {
    n = 0;
    return 0;
  }
  if (op == JPUT && d[kFirst] == -1) {
    if (ipos != 1) return message("ERROR: JPUT, Creating a new record with wrong IPOS");
    op = JAPP;
  }
  if (op != JAPP && op != JPUT && op != JGET) return 0;
  if (!varIds()) return message("ERROR: from RKRECV");
  const DedynCom& s = dedyncom();
  const int len = std::max(texts.length, 0);
  auto text = [&](int i) {
    // With a length of 8, text 2 (counted from 0) covers characters 16 to 23.
    return texts.chars.subspan(static_cast<std::size_t>(i) * static_cast<std::size_t>(len),
                               static_cast<std::size_t>(len));
  };
  auto fits = [&](int count) {
    // The product is formed in size_t, since count times length could overflow an int.
    return count <= 0 || static_cast<std::size_t>(count) * static_cast<std::size_t>(len) <= texts.chars.size();
  };
  auto storedLength = [&](int rec) {
    int la = 0;
    int la2 = 0;
    int ls = 0;
    int ls2 = 0;
    RKFLDL(s.varTab, rec, s.chrFld, la, la2, ls, ls2);
    return ls;
  };

  if (op == JAPP) {
    if (n <= 0) return 0;
    if (!fits(n)) return message(kToBig);
    const int fields[4] = {s.intFld, s.reaFld, s.dblFld, s.chrFld};
    const int sizes[4] = {0, 0, 0, len};
    const Descriptor before = d;
    std::vector<int> made;
    for (int i = 0; i < n; ++i) {
      int rec = -1;
      int status = 0;
      RKRECV(s.varTab, 4, sizes, fields, rec, status);
      if (status != 0) {
        // The descriptor is written only at the end: take back what this
        // append linked, so that no record hangs on the chain uncounted.
        for (int made1 : made) RKRECD(s.varTab, made1);
        // If the chain was empty before, there is no older record whose link needs undoing, and
        // the stored descriptor still says empty.
        if (before[kLast] != -1) setNext(before[kLast], -1);
        return message("ERROR: from RKRECV");
      }
      made.push_back(rec);
      d[kCount] += 1;
      if (d[kFirst] == -1) {
        d[kFirst] = rec;
      } else {
        setNext(d[kLast], rec);
      }
      d[kLast] = rec;
      int nchr = len;
      RKCV1(JPUT, s.varTab, rec, s.chrFld, text(i), nchr);
    }
    // Written once after the last text, so until then the stored descriptor shows the array as it
    // was. Since n is at least 1 here, kLast is a real record.
    writeDescriptor(idtab, iarec, idfld, d);
    setNext(d[kLast], -1);
    return 0;
  }

  const int count = d[kCount];
  if (op == JPUT) {
    if (!fits(n)) return message(kToBig);
    if (ipos < 1 || static_cast<std::int64_t>(count) < static_cast<std::int64_t>(ipos) + n - 1) {
      return message("ERROR: JPUT, Storing beyond the allocated area");
    }
    int rec = d[kFirst];
    for (int k = 1; k < ipos && rec != -1; ++k) rec = nextOf(rec);
    for (int i = 0; i < n; ++i) {
      if (rec == -1) return message(kToBig);
      int stored = storedLength(rec);
      // A stored text may be longer than the new one but not shorter. The check is made element by
      // element, so texts before a refused one have already been replaced.
      if (stored < len) return message("ERROR: JPUT, An entry in the array has wrong length");
      RKCV1(JPUT, s.varTab, rec, s.chrFld, text(i), stored);
      rec = nextOf(rec);
    }
    return 0;
  }

  // JGET.
  if (ipos == 0) {
    n = count;
    ipos = 1;
  }
  const int have = count - ipos + 1;
  // Unlike the number routines, this cuts n to what is left after ipos: with 10 texts, ipos = 8
  // and n = 5 give n = 3. At ipos = 11 nothing is left, have is 0 and the read is refused.
  if (n == 0 || static_cast<std::int64_t>(ipos) + n - 1 > count) n = have;
  if (ipos < 1 || have <= 0 || n < 0) {
    n = 0;
    return message(kToBig);
  }
  if (!fits(n)) {
    n = 0;
    return message(kToBig);
  }
  int rec = d[kFirst];
  for (int k = 1; k < ipos && rec != -1; ++k) rec = nextOf(rec);
  for (int i = 0; i < n; ++i) {
    if (rec == -1) return message(kToBig);
    const int stored = storedLength(rec);
    // A longer text would run into the next element of the caller's array. A shorter one is read
    // into the first part of its element only, so the caller should not count on the rest being
    // blanked.
    if (stored > len) return message("ERROR: JGET, An entry in the array is too short");
    int nchr = 0;
    RKCV1(JGET, s.varTab, rec, s.chrFld, text(i).first(static_cast<std::size_t>(std::max(stored, 0))), nchr);
    rec = nextOf(rec);
  }
  return 0;
}

void DEDYCL(int idtab, int iarec, int idfld) {
  noteWrite(idtab, iarec);
  Descriptor d = readDescriptor(idtab, iarec, idfld);
  if (d[kFirst] != -1 && varIds()) {
    const int varTab = dedyncom().varTab;
    int rec = d[kFirst];
    while (rec != -1) {
      // The link must be read before the record that holds it is deleted.
      const int next = nextOf(rec);
      RKRECD(varTab, rec);
      rec = next;
    }
  }
  // Kind, VAR table and storage field stay as they were, so the field can be appended to again
  // without another DEDYIF.
  d[kFirst] = -1;
  d[kCount] = 0;
  d[kLast] = -1;
  writeDescriptor(idtab, iarec, idfld, d);
}

void DEDYLN(int idtab, int iarec, int idfld, int& n) { n = readDescriptor(idtab, iarec, idfld)[kCount]; }

void DEDYFL(int idtab, int iarec, int idfld, int& la, int& la2, int& ls, int& ls2) {
  const RkIdCom& id = rkidcom();
  // Without a usable catalogue in the current directory the call returns early and leaves all four
  // results as the caller set them.
  if (id.idTab < 1 || rkWord(RkCtl::CCDIR) <= 0 || id.idTab > rkDct(RkDct::MXTAB) ||
      rkTab(id.idTab, RkTabW::ICODE) == 0) {
    return;
  }
  RKFLDL(idtab, iarec, idfld, la, la2, ls, ls2);
  const std::vector<std::pair<int, int>>& fields = dynamicFieldsOf(idtab);
  // For an ordinary field the lengths from RKFLDL stand. For a dynamic one they would describe the
  // 6-integer descriptor, so la and la2 are replaced by the element count, or by 0 and -1 when the
  // chain is empty.
  if (std::none_of(fields.begin(), fields.end(), [idfld](const auto& f) { return f.first == idfld; })) return;
  const Descriptor d = readDescriptor(idtab, iarec, idfld);
  if (d[kFirst] == -1) {
    la = 0;
    la2 = -1;
  } else {
    la = la2 = d[kCount];
  }
}

}  // namespace liskavor
