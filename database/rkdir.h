// RK directories: the directory table of a model file, a directory's
// control area on file and its control block in the RK COMMON block, the
// slots of the open directories and the current directory.
//
// A directory is named by its file unit and its number (1 to MXDIR of the
// file). Exactly one open directory is current; every table, field and
// record operation works on it. A routine that switches directories for a
// moment sets the previous one current again before it returns.
#pragma once

#include <cstdint>

#include "platform/ftext.h"

namespace liskavor {

// Opens directory IDDIR of the file on DBUNI and makes it current.
// JSTAT JNEWRW creates it (TITLE, MXTAB, MXFLD, MSDIR in: 0 or less for
// the defaults; the values used come back), JOLDRW/JOLDR open it (they
// come back from the file). DBUNI 0 with JNEWRW: a directory only in
// memory. JTYPE JCOMON or JPARAM.
void RKDIRO(int dbuni, int iddir, int jstat, int xxuni, int jtype, FText title, int& mxtab, int& mxfld, int& msdir,
            int& status);
// Ends the definition of a directory's tables and fields (OPTION 0). With
// description errors counted it reports -60, discards the directory
// (closed without writing) and returns -60.
void RKDIRU(int dbuni, int iddir, int option, FText title, int& status);
// Makes an open directory current; 0 and 0 change nothing.
void RKDIRC(int dbuni, int iddir, int& status);
// Unit and number of the current directory (0 and 0: none).
void RKGETD(int& dbuni, int& iddir);
// Closes an open directory: mode 0, 1 write and release (0 keeps the
// slot's unit for RKDBFS option 0), 2 writes and keeps it open, 3 releases
// without writing, 5 releases and deletes it from the file.
// DBUNI and IDDIR return the slot's unit and number.
void RKDIRS(int& dbuni, int& iddir, int mode, int& status);
// Request 0: the slot of an open directory. A J-code request (JNEWRW,
// JOLDRW, JOLDR): minus the slot to open it in, after checking that it
// can be opened.
void RKIDRL(int request, int dbuni, int iddir, int& slot, int& status);
// Makes SLOT current (0 or less: none).
void RKCURD(int slot);
// Reads (OP 1) or writes (OP 2) the directory-table entry IDDIR of the file
// on DBUNI. -62 (not reported here) for a number outside 1 .. MXDIR.
void RKIDTE(int op, int dbuni, int iddir, FText title, int& dbdir, int& szddt, int& msdir, int& status);

// After the file on DBUNI was restored under the open session (an undone
// command): every page of its open directories is dropped without being
// written and each control block is read back from the file, as an open
// reads it; a directory the file no longer has is released. The current
// directory stays current when it is still open (else none is). False
// when the file does not match the session's open directories (one the
// file has that is not open, another size): the caller must not go on
// with them.
bool rkReloadDirectories(int dbuni);

// The model file's current directory number, and making directory IDDIR of
// the model file current.
void RSGETD(int& iddir);
void RSSETD(int iddir, int& status);

}  // namespace liskavor
