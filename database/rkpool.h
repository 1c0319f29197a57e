// The RK page pool: the RK COMMON block's frames, the look-up of a record
// address in the pool, frame allocation with least-recently-used eviction,
// and the word and record transfers between the pool and a model file.
//
// Invariants the routines below keep:
//  - A run of frames holds consecutive pages of one directory read from
//    consecutive file records. Its head frame carries the positive age
//    stamp, the other frames its negation; only the head page has a page
//    map entry (pool index of the run's first word).
//  - A frame with a negative owner (control table, directory control
//    blocks) or a positive fix count is never evicted.
//  - A dirty run is written back, whole, before its frames are reused.
//  - The file on disk holds every record that a page index names: new
//    records are written as empty pages at once.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/ftext.h"

namespace liskavor {

// Starts the layer. Errors are fatal.
void RKINIT(int mcdir, int nbyin, int nbyre, int nbydp, int ichck, int ieuni, int iduni, int sizia);
// Version, word sizes, title length, pages (at least 64) and page length.
void RKINQP(int& version, int& nbyin, int& nbyre, int& nbydp, int& titleLength, int& pages, int& pageLength);

// Pool index of the word that IAREC addresses in the current directory,
// bringing its run into memory (LEN: the block's length in words, used on
// a miss). A negative IAREC is made positive and the run is not resized to
// the stored block length. The undefined marker when no run could be had.
std::int32_t RKAFRM(int& iarec, int len, int mode);

// Finds NPAGE contiguous frames (evicting the least recently used run when
// no free run exists), gives them OWNER and STATE and returns in FIRST the
// pool index of the first word. Status 0 or -10 (dump written and
// reported when REPORT is odd), or the error of a failed write-back.
void RKIPAL(int report, int npage, int owner, int state, int page, std::int32_t& first, int& status);
// Frees N frames from the frame of pool index FIRST on; with N = 0 every
// frame whose owner has the absolute value of OWNER.
void RKIFRE(int n, int owner, std::int32_t first);

// COUNT consecutive records of UNIT from record IREC on, to or from the
// pool from pool index INDEX on. STATUS: the I/O status of the first
// failing transfer (-3: a read met the end of the file).
void RKIPRD(int unit, int nwpr, std::int64_t irec, int count, std::int64_t index, int& status);
void RKIPWR(int unit, int nwpr, std::int64_t irec, int count, std::int64_t index, int& status);

// Elements FIRST .. LAST of ARRAY (element e is array[e - 1]) whose element
// BASE lies at word 1 of record IREC. STATUS: I/O status.
void RKIRDW(int unit, int nwpr, std::int64_t irec, std::int64_t base, std::int64_t first, std::int64_t last,
            std::span<std::int32_t> array, int& status);
void RKIWRW(int unit, int nwpr, std::int64_t irec, std::int64_t base, std::int64_t first, std::int64_t last,
            std::span<std::int32_t> array, int& status);
// The whole RK COMMON block as such an array (element k = word k).
std::span<std::int32_t> rkPool();

// Appends NPAGE records to the file on UNIT; FIRST receives the first new
// record (0 on failure). An odd WFLAG writes them as empty pages.
void RKIADP(int unit, int npage, int wflag, std::int32_t& first, int& status);
// Writes COUNT all-zero records from record IREC on. STATUS: I/O status.
void RKIFA1(int unit, int nwpr, std::int64_t irec, std::int64_t count, int& status);
// Opens UNIT as an unformatted direct-access file ("NEW", "OLD",
// "SCRATCH"). STATUS: I/O status.
void RKIFOP(int unit, std::string_view statusText, int nwpr, std::string_view fileName, int& status);
// Closes UNIT with "keep" or "delete". STATUS: I/O status.
void RKIFCL(int unit, std::string_view disposition, int& status);

// "DD-MMM-YY" and "HH:MM:SS".
void RKIDAT(FText text);
void RKITIM(FText text);
// The 18-character time stamp: date, a blank, time.
std::string rkTimeStamp();

// The frame of a pool index, and the run length (head and continuation
// frames) of the run headed by frame F.
inline std::int64_t rkFrameOf(std::int64_t index) { return (index - 1) / 4096; }
int rkRunLength(std::int64_t f);
// Writes the dirty run headed by frame F back to the file of its owner's
// directory (the owner's slot must be current). Status 0 or -14 (reported).
void rkiWriteRun(std::int64_t f, int& status);
// The page of the owner's directory (current) whose page map names frame F
// as the run's head; -1 when none does.
std::int64_t rkPageOfFrame(std::int64_t f);
// Moves the clock on by one (from JMXINT back to 1) and stamps frame F.
void rkTouch(std::int64_t f);

}  // namespace liskavor
