// The application's table schema: one definition routine per table, and the
// two sets that the common directory and a body's directory receive.
//
// Each routine defines its table (kind JINIT) and then its fields in a fixed
// order in the current directory; the description texts are stored with the
// definitions. Errors of a definition are reported and counted by the
// database itself (RKDIRU then refuses the directory), so the routines set
// their status to 0 and the caller tests the directory's end of definition.
//
// Control tables hold one row per named object; their last dynamic integer
// array holds the addresses of the object's data records in the paired data
// table (TRC->TRD, 2TC->2TD, LTC->LTD, MAC->MAD, WAC->WAD, FAC->FAD), element
// k going with element k of the row's parallel arrays. Directions in control
// rows are stored in radians.
#pragma once

namespace liskavor {

// Key block length of every key field of the schema.
inline constexpr int kRsKeyBlock = 1000;

void RSDSUP(int& status);
void RSDRIF(int& status);
void RSDBOD(int& status);
void RSDLTC(int& status);
void RSDLTD(int& status);
void RSDMAC(int& status);
void RSDMAD(int& status);
void RSDSPP(int& status);
void RSDTIC(int& status);
void RSDTRC(int& status);
void RSDTRD(int& status);
void RSD2TC(int& status);
void RSD2TD(int& status);
void RSDWAC(int& status);
void RSDWAD(int& status);
void RSDFAC(int& status);
void RSDFAD(int& status);
void RSDSPD(int& status);
void RSDSPC(int& status);

// The per-body set: BOD, LTC, LTD, MAC, MAD, SPP, TIC, TRC, TRD, 2TC, 2TD,
// WAC, WAD, FAC, FAD, SPD, SPC. The calls run one after the other; the
// status is passed through.
void RSINBD(int& status);
// The common directory's set: SUP, RIF, the per-body set, then the
// environment library's FUN, FWD, SNC, WST, DWC and DWF.
void RSINTB(int& status);

}  // namespace liskavor
