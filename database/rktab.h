// RK tables and fields: their definition in the current directory, the
// checks of table and field identifiers, a field's dimensions in a record,
// and the J-codes by name.
//
// Definitions come in the order table, its fields, next table, ... while a
// directory is being defined (between RKDIRO and RKDIRU). For an existing
// directory the same calls find the stored definitions and compare them.
// A description error is reported and counted in the directory's slot; it
// never stops the program by itself: RKDIRU then discards the directory.
#pragma once

#include <string_view>

namespace liskavor {

// Defines table IDTAB (0 in a JCOMON directory: by name) or checks an
// existing one; returns IDTAB. INIST JINIT or JNONE.
void RKTAB(int& idtab, std::string_view nmtab, int inist, std::string_view txtab);
// Defines a field of the table being defined, or checks an existing one;
// returns IDFLD and, for key and dynamic kinds, IKTAB.
void RKFLD(int& idfld, std::string_view nmfld, int kdfld, int& iktab, int lblck, int lafld, int lsfld,
           std::string_view txfld);
// Checks a table or field identifier of the current directory. Modes: 1
// defined (fatal when not), 2 defined (description error), 3 in range, 4
// not yet defined.
void RKICTB(int mode, int idtab, int& status);
void RKICFL(int mode, int idfld, int& status);
// The array and string dimensions of field IDFLD in record IAREC of table
// IDTAB (JNONE where a dimension does not apply).
void RKFLDL(int idtab, int iarec, int idfld, int& la, int& la2, int& ls, int& ls2);
// The value of the J-code NAME, 0 for a name that is not one.
void RKJCOD(std::string_view name, int& value);

// Size in bytes in the fixed part of a record and alignment of a field
// kind (0 and 0 for a kind outside 101 .. 127).
void rkKindLayout(int kind, int lafld, int lsfld, int& size, int& alignment);
// Kind classes.
bool rkKindIsKey(int kind);
bool rkKindIsDynamic(int kind);
bool rkKindIsVariable(int kind);
bool rkKindHasArray(int kind);
bool rkKindHasString(int kind);

}  // namespace liskavor
