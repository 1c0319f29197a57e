// RK field access: one mover, RKXXXX, behind 73 named entries. An entry
// fixes how many fields one call moves (1 to 6) and the value class of each
// position; the action JPUT writes the caller's values into record IAREC of
// table IDTAB, JGET reads them out. An IDFLD of JNONE skips its position.
//
// Argument groups after each IDFLD, by value class:
//   integer          int&                                  value
//   integer array    std::span<int>, NDIM, int& NVAL       array, capacity used, count
//   real             float&
//   real array       std::span<float>, NDIM, int& NVAL
//   double           double&
//   double array     std::span<double>, NDIM, int& NVAL
//   text             FText, int& NCHR
//   text array       RkTexts, NDIM, int& NVAL, int& NCHR
//
// Every error found is fatal (reported as from "RKXXXX"): nothing returns
// to the caller, the positions moved before the failing one stay moved.
// Beyond the checks the check level selects, NDIM is always held to the
// span the caller gives and no value is moved outside its record.
#pragma once

#include <span>

#include "platform/ftext.h"

namespace liskavor {

// NDIM texts of LENGTH characters each, one after the other in CHARS.
struct RkTexts {
  // The struct holds no count of its own texts; that comes as NDIM beside it. With LENGTH 8 and
  // NDIM 3 the three texts start at offsets 0, 8 and 16, so CHARS has to cover 24 characters.
  FText chars;
  // One width serves all texts of the array and is also the step from one text to the next. It
  // starts at 0, so it has to be set along with CHARS before the pair describes any text.
  int length = 0;
};

// The value class of a field kind (0 for a kind no entry moves).
int rkValueClass(int kind);

// The value goes by reference because one signature serves both actions: JPUT reads v1, JGET
// stores into it. A literal or a const int therefore doesn't bind, even for JPUT. The four leading
// arguments are all plain int, so the compiler can't notice if two of them change places.
void RKIV1(int jxxx, int idtab, int iarec, int idfld1, int& v1);
// There are no default arguments, so a position skipped with JNONE still needs a variable for its
// value.
void RKIV2(int jxxx, int idtab, int iarec, int idfld1, int& v1, int idfld2, int& v2);
// Skipping works at any position, not just at the end: with idfld2 set to JNONE this entry moves
// fields 1 and 3.
void RKIV3(int jxxx, int idtab, int iarec, int idfld1, int& v1, int idfld2, int& v2, int idfld3, int& v3);
// Field numbers and values alternate and share the type int, so a swapped pair such as idfld4 and
// v4 compiles whenever both are variables.
void RKIV4(int jxxx, int idtab, int iarec, int idfld1, int& v1, int idfld2, int& v2, int idfld3, int& v3, int idfld4,
           int& v4);
// If position 4 fails on a JPUT, fields 1 to 3 already hold their new values in the record and
// field 5 keeps its old one.
void RKIV5(int jxxx, int idtab, int iarec, int idfld1, int& v1, int idfld2, int& v2, int idfld3, int& v3, int idfld4,
           int& v4, int idfld5, int& v5);
// Six positions are the most one call takes. A seventh field needs a second call, and an error
// there leaves the work of the first in place.
void RKIV6(int jxxx, int idtab, int iarec, int idfld1, int& v1, int idfld2, int& v2, int idfld3, int& v3, int idfld4,
           int& v4, int idfld5, int& v5, int idfld6, int& v6);
// nval1 is a reference for the same reason as the values: it gives the number of elements on JPUT
// and receives it on JGET. ndim1 is only an input. For a span of 10 with ndim1 10 and nval1 4,
// four elements take part and the other six are spare room; ndim1 12 would be more than that span
// allows.
void RKIA1(int jxxx, int idtab, int iarec, int idfld1, std::span<int> a1, int ndim1, int& nval1);
// Each array has its own ndim and nval. Give a separate count variable to each on JGET, since two
// counts stored into one variable leave just the later of them.
void RKIA2(int jxxx, int idtab, int iarec, int idfld1, std::span<int> a1, int ndim1, int& nval1, int idfld2,
           std::span<int> a2, int ndim2, int& nval2);
// A span passed by value copies the view, not the elements, so what JGET stores lands in the
// caller's own array. That array has to stay alive for the whole call.
void RKIA3(int jxxx, int idtab, int iarec, int idfld1, std::span<int> a1, int ndim1, int& nval1, int idfld2,
           std::span<int> a2, int ndim2, int& nval2, int idfld3, std::span<int> a3, int ndim3, int& nval3);
// A std::vector<int> or a C array converts to the span with its full size, and ndim can then limit
// the call to a leading part of it. The element type is not const, so a const array isn't
// accepted, even for JPUT.
void RKIA4(int jxxx, int idtab, int iarec, int idfld1, std::span<int> a1, int ndim1, int& nval1, int idfld2,
           std::span<int> a2, int ndim2, int& nval2, int idfld3, std::span<int> a3, int ndim3, int& nval3, int idfld4,
           std::span<int> a4, int ndim4, int& nval4);
// A position skipped with JNONE can take an empty span and ndim 0, but its nval still needs a
// variable to bind to.
void RKIA5(int jxxx, int idtab, int iarec, int idfld1, std::span<int> a1, int ndim1, int& nval1, int idfld2,
           std::span<int> a2, int ndim2, int& nval2, int idfld3, std::span<int> a3, int ndim3, int& nval3, int idfld4,
           std::span<int> a4, int ndim4, int& nval4, int idfld5, std::span<int> a5, int ndim5, int& nval5);
void RKIA6(int jxxx, int idtab, int iarec, int idfld1, std::span<int> a1, int ndim1, int& nval1, int idfld2,
           std::span<int> a2, int ndim2, int& nval2, int idfld3, std::span<int> a3, int ndim3, int& nval3, int idfld4,
           std::span<int> a4, int ndim4, int& nval4, int idfld5, std::span<int> a5, int ndim5, int& nval5, int idfld6,
           std::span<int> a6, int ndim6, int& nval6);
// float& binds only to a float, so a double or int variable is refused at compile time rather than
// converted. rkValueClass tells which class a field kind belongs to, and with it which family of
// entries fits.
void RKRV1(int jxxx, int idtab, int iarec, int idfld1, float& v1);
void RKRV2(int jxxx, int idtab, int iarec, int idfld1, float& v1, int idfld2, float& v2);
void RKRV3(int jxxx, int idtab, int iarec, int idfld1, float& v1, int idfld2, float& v2, int idfld3, float& v3);
void RKRV4(int jxxx, int idtab, int iarec, int idfld1, float& v1, int idfld2, float& v2, int idfld3, float& v3,
           int idfld4, float& v4);
void RKRV5(int jxxx, int idtab, int iarec, int idfld1, float& v1, int idfld2, float& v2, int idfld3, float& v3,
           int idfld4, float& v4, int idfld5, float& v5);
void RKRV6(int jxxx, int idtab, int iarec, int idfld1, float& v1, int idfld2, float& v2, int idfld3, float& v3,
           int idfld4, float& v4, int idfld5, float& v5, int idfld6, float& v6);
// The span has to view float elements: an array of double doesn't convert, so such data needs its
// own float copy or the RKDA entries.
void RKRA1(int jxxx, int idtab, int iarec, int idfld1, std::span<float> a1, int ndim1, int& nval1);
void RKRA2(int jxxx, int idtab, int iarec, int idfld1, std::span<float> a1, int ndim1, int& nval1, int idfld2,
           std::span<float> a2, int ndim2, int& nval2);
void RKRA3(int jxxx, int idtab, int iarec, int idfld1, std::span<float> a1, int ndim1, int& nval1, int idfld2,
           std::span<float> a2, int ndim2, int& nval2, int idfld3, std::span<float> a3, int ndim3, int& nval3);
void RKRA4(int jxxx, int idtab, int iarec, int idfld1, std::span<float> a1, int ndim1, int& nval1, int idfld2,
           std::span<float> a2, int ndim2, int& nval2, int idfld3, std::span<float> a3, int ndim3, int& nval3,
           int idfld4, std::span<float> a4, int ndim4, int& nval4);
void RKRA5(int jxxx, int idtab, int iarec, int idfld1, std::span<float> a1, int ndim1, int& nval1, int idfld2,
           std::span<float> a2, int ndim2, int& nval2, int idfld3, std::span<float> a3, int ndim3, int& nval3,
           int idfld4, std::span<float> a4, int ndim4, int& nval4, int idfld5, std::span<float> a5, int ndim5,
           int& nval5);
void RKRA6(int jxxx, int idtab, int iarec, int idfld1, std::span<float> a1, int ndim1, int& nval1, int idfld2,
           std::span<float> a2, int ndim2, int& nval2, int idfld3, std::span<float> a3, int ndim3, int& nval3,
           int idfld4, std::span<float> a4, int ndim4, int& nval4, int idfld5, std::span<float> a5, int ndim5,
           int& nval5, int idfld6, std::span<float> a6, int ndim6, int& nval6);
// A text has no NDIM beside it. The one extra argument is nchr1, a reference, so that it can carry
// the character count in either direction.
void RKCV1(int jxxx, int idtab, int iarec, int idfld1, FText t1, int& nchr1);
void RKCV2(int jxxx, int idtab, int iarec, int idfld1, FText t1, int& nchr1, int idfld2, FText t2, int& nchr2);
void RKCV3(int jxxx, int idtab, int iarec, int idfld1, FText t1, int& nchr1, int idfld2, FText t2, int& nchr2,
           int idfld3, FText t3, int& nchr3);
void RKCV4(int jxxx, int idtab, int iarec, int idfld1, FText t1, int& nchr1, int idfld2, FText t2, int& nchr2,
           int idfld3, FText t3, int& nchr3, int idfld4, FText t4, int& nchr4);
void RKCV5(int jxxx, int idtab, int iarec, int idfld1, FText t1, int& nchr1, int idfld2, FText t2, int& nchr2,
           int idfld3, FText t3, int& nchr3, int idfld4, FText t4, int& nchr4, int idfld5, FText t5, int& nchr5);
void RKCV6(int jxxx, int idtab, int iarec, int idfld1, FText t1, int& nchr1, int idfld2, FText t2, int& nchr2,
           int idfld3, FText t3, int& nchr3, int idfld4, FText t4, int& nchr4, int idfld5, FText t5, int& nchr5,
           int idfld6, FText t6, int& nchr6);
// Two counts go with a text array: nval1 for the texts and a single nchr1 for the characters,
// shared by all of them. With length 8, ndim1 5, nval1 3 and nchr1 6, three texts of 6 characters
// are meant, still starting at 0, 8 and 16, because the step is the length and not nchr1. The
// order ndim, nval, nchr matters, as all three are int.
void RKCA1(int jxxx, int idtab, int iarec, int idfld1, RkTexts t1, int ndim1, int& nval1, int& nchr1);
void RKCA2(int jxxx, int idtab, int iarec, int idfld1, RkTexts t1, int ndim1, int& nval1, int& nchr1, int idfld2,
           RkTexts t2, int ndim2, int& nval2, int& nchr2);
void RKCA3(int jxxx, int idtab, int iarec, int idfld1, RkTexts t1, int ndim1, int& nval1, int& nchr1, int idfld2,
           RkTexts t2, int ndim2, int& nval2, int& nchr2, int idfld3, RkTexts t3, int ndim3, int& nval3, int& nchr3);
void RKCA4(int jxxx, int idtab, int iarec, int idfld1, RkTexts t1, int ndim1, int& nval1, int& nchr1, int idfld2,
           RkTexts t2, int ndim2, int& nval2, int& nchr2, int idfld3, RkTexts t3, int ndim3, int& nval3, int& nchr3,
           int idfld4, RkTexts t4, int ndim4, int& nval4, int& nchr4);
void RKCA5(int jxxx, int idtab, int iarec, int idfld1, RkTexts t1, int ndim1, int& nval1, int& nchr1, int idfld2,
           RkTexts t2, int ndim2, int& nval2, int& nchr2, int idfld3, RkTexts t3, int ndim3, int& nval3, int& nchr3,
           int idfld4, RkTexts t4, int ndim4, int& nval4, int& nchr4, int idfld5, RkTexts t5, int ndim5, int& nval5,
           int& nchr5);
void RKCA6(int jxxx, int idtab, int iarec, int idfld1, RkTexts t1, int ndim1, int& nval1, int& nchr1, int idfld2,
           RkTexts t2, int ndim2, int& nval2, int& nchr2, int idfld3, RkTexts t3, int ndim3, int& nval3, int& nchr3,
           int idfld4, RkTexts t4, int ndim4, int& nval4, int& nchr4, int idfld5, RkTexts t5, int ndim5, int& nval5,
           int& nchr5, int idfld6, RkTexts t6, int ndim6, int& nval6, int& nchr6);
// Doubles have entries of their own because a double& can't bind to a float. None of the mixed
// entries below takes a double, so a record with both needs a separate call for these fields.
void RKDV1(int jxxx, int idtab, int iarec, int idfld1, double& v1);
void RKDV2(int jxxx, int idtab, int iarec, int idfld1, double& v1, int idfld2, double& v2);
void RKDV3(int jxxx, int idtab, int iarec, int idfld1, double& v1, int idfld2, double& v2, int idfld3, double& v3);
void RKDV4(int jxxx, int idtab, int iarec, int idfld1, double& v1, int idfld2, double& v2, int idfld3, double& v3,
           int idfld4, double& v4);
void RKDV5(int jxxx, int idtab, int iarec, int idfld1, double& v1, int idfld2, double& v2, int idfld3, double& v3,
           int idfld4, double& v4, int idfld5, double& v5);
void RKDV6(int jxxx, int idtab, int iarec, int idfld1, double& v1, int idfld2, double& v2, int idfld3, double& v3,
           int idfld4, double& v4, int idfld5, double& v5, int idfld6, double& v6);
// Works like the other number arrays: ndim1 and nval1 count elements, not bytes, so the wider type
// changes nothing in them.
void RKDA1(int jxxx, int idtab, int iarec, int idfld1, std::span<double> a1, int ndim1, int& nval1);
void RKDA2(int jxxx, int idtab, int iarec, int idfld1, std::span<double> a1, int ndim1, int& nval1, int idfld2,
           std::span<double> a2, int ndim2, int& nval2);
void RKDA3(int jxxx, int idtab, int iarec, int idfld1, std::span<double> a1, int ndim1, int& nval1, int idfld2,
           std::span<double> a2, int ndim2, int& nval2, int idfld3, std::span<double> a3, int ndim3, int& nval3);
void RKDA4(int jxxx, int idtab, int iarec, int idfld1, std::span<double> a1, int ndim1, int& nval1, int idfld2,
           std::span<double> a2, int ndim2, int& nval2, int idfld3, std::span<double> a3, int ndim3, int& nval3,
           int idfld4, std::span<double> a4, int ndim4, int& nval4);
void RKDA5(int jxxx, int idtab, int iarec, int idfld1, std::span<double> a1, int ndim1, int& nval1, int idfld2,
           std::span<double> a2, int ndim2, int& nval2, int idfld3, std::span<double> a3, int ndim3, int& nval3,
           int idfld4, std::span<double> a4, int ndim4, int& nval4, int idfld5, std::span<double> a5, int ndim5,
           int& nval5);
void RKDA6(int jxxx, int idtab, int iarec, int idfld1, std::span<double> a1, int ndim1, int& nval1, int idfld2,
           std::span<double> a2, int ndim2, int& nval2, int idfld3, std::span<double> a3, int ndim3, int& nval3,
           int idfld4, std::span<double> a4, int ndim4, int& nval4, int idfld5, std::span<double> a5, int ndim5,
           int& nval5, int idfld6, std::span<double> a6, int ndim6, int& nval6);
// From here on the number in the name is a running one, not a field count: the eight families
// above make up entries 1 to 48. Classes stand in the fixed order integer, integer array, real,
// real array, text. Entries 49 to 58 cover each pair of these five, with three positions for a
// single number class, one for an array and two for text.
void RKMX49(int jxxx, int idtab, int iarec, int idfld1, int& v1, int idfld2, int& v2, int idfld3, int& v3, int idfld4,
            std::span<int> a4, int ndim4, int& nval4);
// Two single number classes at three positions each, which makes this the only mixed entry with
// six positions.
void RKMX50(int jxxx, int idtab, int iarec, int idfld1, int& v1, int idfld2, int& v2, int idfld3, int& v3, int idfld4,
            float& v4, int idfld5, float& v5, int idfld6, float& v6);
void RKMX51(int jxxx, int idtab, int iarec, int idfld1, int& v1, int idfld2, int& v2, int idfld3, int& v3, int idfld4,
            std::span<float> a4, int ndim4, int& nval4);
void RKMX52(int jxxx, int idtab, int iarec, int idfld1, int& v1, int idfld2, int& v2, int idfld3, int& v3, int idfld4,
            FText t4, int& nchr4, int idfld5, FText t5, int& nchr5);
void RKMX53(int jxxx, int idtab, int iarec, int idfld1, std::span<int> a1, int ndim1, int& nval1, int idfld2, float& v2,
            int idfld3, float& v3, int idfld4, float& v4);
void RKMX54(int jxxx, int idtab, int iarec, int idfld1, std::span<int> a1, int ndim1, int& nval1, int idfld2,
            std::span<float> a2, int ndim2, int& nval2);
void RKMX55(int jxxx, int idtab, int iarec, int idfld1, std::span<int> a1, int ndim1, int& nval1, int idfld2, FText t2,
            int& nchr2, int idfld3, FText t3, int& nchr3);
void RKMX56(int jxxx, int idtab, int iarec, int idfld1, float& v1, int idfld2, float& v2, int idfld3, float& v3,
            int idfld4, std::span<float> a4, int ndim4, int& nval4);
void RKMX57(int jxxx, int idtab, int iarec, int idfld1, float& v1, int idfld2, float& v2, int idfld3, float& v3,
            int idfld4, FText t4, int& nchr4, int idfld5, FText t5, int& nchr5);
void RKMX58(int jxxx, int idtab, int iarec, int idfld1, std::span<float> a1, int ndim1, int& nval1, int idfld2,
            FText t2, int& nchr2, int idfld3, FText t3, int& nchr3);
// Entries 59 to 68 cover each choice of three classes out of the five. Integers, where present,
// get two positions and the other classes one. For one integer, one real and one text, RKMX63 fits
// with idfld2 set to JNONE.
void RKMX59(int jxxx, int idtab, int iarec, int idfld1, int& v1, int idfld2, int& v2, int idfld3, std::span<int> a3,
            int ndim3, int& nval3, int idfld4, float& v4);
void RKMX60(int jxxx, int idtab, int iarec, int idfld1, int& v1, int idfld2, int& v2, int idfld3, std::span<int> a3,
            int ndim3, int& nval3, int idfld4, std::span<float> a4, int ndim4, int& nval4);
void RKMX61(int jxxx, int idtab, int iarec, int idfld1, int& v1, int idfld2, int& v2, int idfld3, std::span<int> a3,
            int ndim3, int& nval3, int idfld4, FText t4, int& nchr4);
void RKMX62(int jxxx, int idtab, int iarec, int idfld1, int& v1, int idfld2, int& v2, int idfld3, float& v3, int idfld4,
            std::span<float> a4, int ndim4, int& nval4);
void RKMX63(int jxxx, int idtab, int iarec, int idfld1, int& v1, int idfld2, int& v2, int idfld3, float& v3, int idfld4,
            FText t4, int& nchr4);
void RKMX64(int jxxx, int idtab, int iarec, int idfld1, int& v1, int idfld2, int& v2, int idfld3, std::span<float> a3,
            int ndim3, int& nval3, int idfld4, FText t4, int& nchr4);
void RKMX65(int jxxx, int idtab, int iarec, int idfld1, std::span<int> a1, int ndim1, int& nval1, int idfld2, float& v2,
            int idfld3, std::span<float> a3, int ndim3, int& nval3);
void RKMX66(int jxxx, int idtab, int iarec, int idfld1, std::span<int> a1, int ndim1, int& nval1, int idfld2, float& v2,
            int idfld3, FText t3, int& nchr3);
void RKMX67(int jxxx, int idtab, int iarec, int idfld1, std::span<int> a1, int ndim1, int& nval1, int idfld2,
            std::span<float> a2, int ndim2, int& nval2, int idfld3, FText t3, int& nchr3);
void RKMX68(int jxxx, int idtab, int iarec, int idfld1, float& v1, int idfld2, std::span<float> a2, int ndim2,
            int& nval2, int idfld3, FText t3, int& nchr3);
// Entries 69 to 73 combine four classes with one position each, and each leaves out a different
// one: text here, then real array, real, integer array and integer. Fields of all five classes
// need two calls.
void RKMX69(int jxxx, int idtab, int iarec, int idfld1, int& v1, int idfld2, std::span<int> a2, int ndim2, int& nval2,
            int idfld3, float& v3, int idfld4, std::span<float> a4, int ndim4, int& nval4);
void RKMX70(int jxxx, int idtab, int iarec, int idfld1, int& v1, int idfld2, std::span<int> a2, int ndim2, int& nval2,
            int idfld3, float& v3, int idfld4, FText t4, int& nchr4);
void RKMX71(int jxxx, int idtab, int iarec, int idfld1, int& v1, int idfld2, std::span<int> a2, int ndim2, int& nval2,
            int idfld3, std::span<float> a3, int ndim3, int& nval3, int idfld4, FText t4, int& nchr4);
void RKMX72(int jxxx, int idtab, int iarec, int idfld1, int& v1, int idfld2, float& v2, int idfld3, std::span<float> a3,
            int ndim3, int& nval3, int idfld4, FText t4, int& nchr4);
// Text arrays appear in no mixed entry, this last one included; they go through the RKCA entries
// in a call of their own.
void RKMX73(int jxxx, int idtab, int iarec, int idfld1, std::span<int> a1, int ndim1, int& nval1, int idfld2, float& v2,
            int idfld3, std::span<float> a3, int ndim3, int& nval3, int idfld4, FText t4, int& nchr4);

}  // namespace liskavor
