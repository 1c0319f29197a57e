// The PostScript prolog: the procedures the page content calls. '^' ends a
// line (written only when the line is not empty).
#include <string>

#include "graphics/drivers/postscript/drvpsc.h"

namespace liskavor {

namespace {

// Encoding names for codes 32 to 138, in code order: space at 32 through asciitilde at 126,
// .notdef at 127, then eleven accents from dotlessi at 128 to cedilla at 138. Adding or dropping a
// name shifts the characters after it.
constexpr const char* kLatinLow =
    "/space/exclam/quotedbl/numbersign/dollar/percent/ampersand/quoteright^"
    "/parenleft/parenright/asterisk/plus/comma/hyphen/period/slash/zero/one/two^"
    "/three/four/five/six/seven/eight/nine/colon/semicolon/less/equal/greater^"
    "/question/at/A/B/C/D/E/F/G/H/I/J/K/L/M/N/O/P/Q/R/S/T/U/V/W/X/Y/Z^"
    "/bracketleft/backslash/bracketright/asciicircum/underscore/quoteleft^"
    "/a/b/c/d/e/f/g/h/i/j/k/l/m/n/o/p/q/r/s/t/u/v/w/x/y/z/braceleft/bar^"
    "/braceright/asciitilde/.notdef^"
    "/dotlessi/dieresis/ring/grave/acute/circumflex/tilde/macron/breve^"
    "/dotaccent/cedilla^";

// Codes 160 to 255, again one name per code, so Egrave lands on 200 (octal 310).
constexpr const char* kLatinHigh =
    "/space/exclamdown/cent/sterling/currency/yen/brokenbar/section/dieresis^"
    "/copyright/ordfeminine/guillemotleft/logicalnot/hyphen/registered/macron^"
    "/degree/plusminus/twosuperior/threesuperior/acute/mu/paragraph^"
    "/periodcentered/cedilla/onesuperior/ordmasculine/guillemotright^"
    "/onequarter/onehalf/threequarters/questiondown/Agrave/Aacute/Acircumflex^"
    "/Atilde/Adieresis/Aring/AE/Ccedilla/Egrave/Eacute/Ecircumflex/Edieresis^"
    "/Igrave/Iacute/Icircumflex/Idieresis/Eth/Ntilde/Ograve/Oacute/Ocircumflex^"
    "/Otilde/Odieresis/multiply/Oslash/Ugrave/Uacute/Ucircumflex/Udieresis^"
    "/Yacute/Thorn/germandbls/agrave/aacute/acircumflex/atilde/adieresis^"
    "/aring/ae/ccedilla/egrave/eacute/ecircumflex/edieresis/igrave/iacute^"
    "/icircumflex/idieresis/eth/ntilde/ograve/oacute/ocircumflex/otilde^"
    "/odieresis/divide/oslash/ugrave/uacute/ucircumflex/udieresis/yacute^"
    "/thorn/ydieresis^";

// Font procedures: set a slot's font, re-encode a copy, make an outline
// copy; text placement with the next position kept for continued text.
constexpr const char* kFontProcs =
    "/Sfont{FdB Gfont exch get findfont exch makefont setfont end}def^"
    "/Cfont{FdB/fs exch def/fn exch def findfont dup length dict/nf exch def^"
    "{1 index/FID ne{nf 3 1 roll put}{pop pop}ifelse}forall^"
    "nf/Encoding ISO-Latin-1 put nf/FontName fn put fn nf definefont pop^"
    "Gfont fs fn put end}def^"
    "/MfO{FdB/bs exch def/fs exch def/fn exch def Gfont bs get findfont^"
    "dup length 1 add dict/nf exch def^"
    "{1 index/FID ne{nf 3 1 roll put}{pop pop}ifelse}forall^"
    "nf/FontName fn put nf/PaintType 2 put nf/StrokeWidth 50 put^"
    "nf/UniqueID known{nf/UniqueID nf/UniqueID get 1 add put}{nf/UniqueID 1 put}ifelse^"
    "fn nf definefont pop Gfont fs fn put end}def^"
    "/NxtP{currentpoint/ynxt exch def/xnxt exch def grestore}def^"
    "/GtX{moveto gsave rotate show NxtP}def^"
    "/GaX{moveto gsave rotate 0 exch ashow NxtP}def^"
    "/Gtx2{gsave rotate xnxt ynxt moveto rotate show NxtP}def^"
    "/Gax2{gsave rotate xnxt ynxt moveto rotate 0 exch ashow NxtP}def^"
    "/GtxJ{moveto/XjF exch def gsave rotate dup stringwidth pop XjF mul neg 0 rmoveto^"
    "show grestore}def^"
    "/GaxJ{moveto/XjF exch def/XoF exch def gsave rotate dup stringwidth pop XoF add^"
    "XjF mul neg 0 rmoveto 0 exch ashow grestore}def^";

// Dash patterns from the type and size L, with the current line width w.
constexpr const char* kLdef =
    "/Ldef{/L exch def/w currentlinewidth def^"
    "dup 3 eq{[w L w sub]}{dup 4 eq{[L]}{dup 5 eq{/g L w sub 0.5 mul def[L g w g]}^"
    "{dup 7 eq{/g L w 2 mul sub 3 div def[L g w g w g]}^"
    "{dup 8 eq{[L 0.5 mul L 0.25 mul L 0.5 mul L 0.75 mul]}{[L 1.5 mul L 0.5 mul]}ifelse}^"
    "ifelse}ifelse}ifelse}ifelse exch pop 0 setdash}def^";

// VpV and VpP take a flag, the offset pairs and their count. The pair next to the count is drawn
// first, so callers push pairs last to first. In "0 0 231.2 231.2 0 2 VpV" the pen goes right,
// then up, and flag 0 leaves the path open for VpR to continue. GcA's last operand 1 starts a new
// path; with 0 the arc joins the current one. Mark takes type, size, x, y and draws in units of
// half the size.
constexpr const char* kPaths =
    "/VpS{newpath moveto}def^"
    "/VpV{{rlineto}repeat 1 eq{stroke}if}def^"
    "/VpP{{rlineto}repeat 1 eq{closepath eofill}if}def^"
    "/VpR{rmoveto VpV}def^"
    "/Vp2{{rmoveto 0 0 rlineto}repeat stroke}def/VpE{stroke}def^"
    "/GcA{1 eq{newpath}if 0 eq{arc}{arcn}ifelse}def^"
    "/Mark{gsave[]0 setdash translate 2 div dup scale 0.2 setlinewidth newpath^"
    "dup 0 eq{1 setlinecap 2.0 setlinewidth 0 0 moveto 0 0 lineto}if^"
    "dup 1 eq{0 2 moveto -2 -2 lineto 2 -2 lineto closepath}if^"
    "dup 2 eq{0 -2 moveto 2 2 lineto -2 2 lineto closepath}if^"
    "dup 3 eq{2 0 moveto -2 0 lineto 0 2 moveto 0 -2 lineto}if^"
    "dup 4 eq{2 -2 moveto -2 2 lineto 2 2 moveto -2 -2 lineto}if^"
    "dup 5 eq{-2 -2 moveto 2 -2 lineto 2 2 lineto -2 2 lineto closepath}if^"
    "dup 6 eq{-2 0 moveto 0 -2 lineto 2 0 lineto 0 2 lineto closepath}if^"
    "dup 7 eq{-1 -2 moveto 1 -2 lineto 2 -1 lineto 2 1 lineto 1 2 lineto -1 2 lineto^"
    "-2 1 lineto -2 -1 lineto closepath}if^"
    "7 gt{2 0 moveto -2 0 lineto 0 2 moveto 0 -2 lineto 2 -2 moveto -2 2 lineto^"
    "2 2 moveto -2 -2 lineto}if stroke grestore}def^";

// Each entry is eight bytes in hex, read by Fpdf as one-bit rows of eight cells. The fill
// operators pass the index into this table, so its order matters.
constexpr const char* kPpat[26] = {
    "77afddaf77ffddff", "0777777707fffdff", "efd7bb6dbbd7effe", "70afdfaf70777777", "f7f7c1dd1cddc1f7",
    "e3ddbe7f7f7fbedd", "e7dbbd7ee7dbbd7e", "77bbddeeeeddbb77", "e0eeeeee0eeeeeee", "007f7f7f00f7f7f7",
    "eef5fbf7efdfbf5f", "77afdfeff7fbfdfa", "8850225088002200", "f8888888f8000200", "1028449244281001",
    "8f5020508f888888", "08083e22e3223e08", "1c22418080804122", "1824428118244281", "8844221111224488",
    "1f111111f1111111", "ff808080ff080808", "110a0408102040a0", "8850201008040205", "0000000000000000",
    "ffffffffffffffff"};

// Run-length decoding into the sample buffers.
constexpr const char* kUnPGrey =
    "/lsv 0 def/UnP{/ix 0 def{dup 128 gt{128 sub{rpat ix lsv put/ix ix 1 add def}repeat}^"
    "{2 mul dup 128 gt{1 add}if/lsv exch def rpat ix lsv put/ix ix 1 add def}ifelse}forall}def^";
// The components share one string, and each reads its next byte only when its own count is back to
// 1. A byte above 128 repeats the last value for (byte - 128) cells; a smaller one is a 7-bit
// value widened to 8 bits. Three red cells are <7f0000828282>: the first cell reads 7f 00 00, the
// second reads three 82 counts, and the third only counts down. nx must be set before the call.
constexpr const char* kUnPColour =
    "/UnC{/hs exch def/hp 0 def 0 1 nx 1 sub{/ci exch def^"
    "ncr 1 eq{hs hp get/hp hp 1 add def dup 128 gt{128 sub/ncr exch def}^"
    "{2 mul dup 128 gt{1 add}if/lsr exch def}ifelse}{/ncr ncr 1 sub def}ifelse rpat ci lsr put^"
    "ncg 1 eq{hs hp get/hp hp 1 add def dup 128 gt{128 sub/ncg exch def}^"
    "{2 mul dup 128 gt{1 add}if/lsg exch def}ifelse}{/ncg ncg 1 sub def}ifelse gpat ci lsg put^"
    "ncb 1 eq{hs hp get/hp hp 1 add def dup 128 gt{128 sub/ncb exch def}^"
    "{2 mul dup 128 gt{1 add}if/lsb exch def}ifelse}{/ncb ncb 1 sub def}ifelse bpat ci lsb put^"
    "}for}def/UnP{UnC}def^";

}  // namespace

// Builds the text in dependency order: Vp$Dict is opened first, the shared tables go into Pdict,
// and the operators that use them are defined after Pdict is closed. Only the procedures of the
// chosen mode, colour or grey, are written, so page content must use the same mode.
std::string pscPrologText(const PscState& s) {
  std::string t;
  t += "save/Vp$Ps exch def/Vp$Sta{Vp$Dict begin}def^";
  // The 43 names defined here plus the values the procedures store while running (gpag, L, w, g,
  // xnxt, ynxt, XjF, XoF, PwS) take all 52 entries. Level 1 dictionaries do not grow, so a new
  // name needs a larger size.
  t += "/Vp$Dict 52 dict def Vp$Dict begin/Vp$End{end}def^";
  t += "/PgSta{/gpag save def " + pscIntText(s.xMargin);
  if (s.rotated) {
    // Moves the origin up by the page length before turning, so x runs down the sheet: for paper 0
    // that is 25 + 791 = 816.
    t += pscIntText(s.yMargin + s.widthC) + "translate -90 rotate";
  } else {
    t += pscIntText(s.yMargin) + "translate";
  }
  // One dot is 1/300 inch, 72 / 300 = 0.24 points. PgEnd's restore also drops fonts defined on the
  // page, so the next page must define its own.
  t += "^0.24 dup scale}def/PgEnd{gpag restore";
  if (!s.eps) t += " showpage";
  t += "}def^";
  t += "/ISO-Latin-1 [ 32 {/.notdef} repeat^";
  t += kLatinLow;
  // Fills codes 139 to 159; 32 + 107 + 21 + 96 gives the 256 entries an encoding needs.
  t += "21 {/.notdef} repeat^";
  t += kLatinHigh;
  t += "] def^";
  // Gfont maps a font slot to its font name; its 20 entries match fontDefined in PscState.
  t += "/Fdict 20 dict def/FdB{Fdict begin}def Fdict/Gfont 20 array put^";
  t += kFontProcs;
  t += "/SlW{setlinewidth}def/SlC{setlinecap}def/SmL{setmiterlimit}def";
  t += s.colour ? "/RGB{setrgbcolor}def" : "/Gv{setgray}def";
  t += "/SlJ{setlinejoin}def/Lt1{[] 0 setdash}def^";
  t += kLdef;
  t += kPaths;
  // ClP leaves a gsave and Pdict open, which Fpdf and Fudf close with "end grestore", so one of
  // them must follow each ClP.
  t += "/Pdict 32 dict def/PdB{Pdict begin}def^/ClP{closepath gsave eoclip PdB}def Pdict begin^";
  // Dots per raster cell: 300 / 150 = 2 at the default resolution.
  t += "/PxR 300 " + pscIntText(s.dpi) + "div def^";
  t += "/Ppat [";
  for (int i = 0; i < 26; ++i) {
    t += std::string("<") + kPpat[i] + ">";
    if (i % 6 == 5) t += "^";
  }
  // Each pass of the repeat makes a new matrix, so the three names never share storage.
  t += "] def^/PmX [8 0 0 1 0 0] def/UmX/ImX/SmX 3{matrix def}repeat^";
  // Colour keeps a slot's red, green and blue samples at sl, sl + 5 and sl + 10; Upl holds the
  // sample count. The 1024-byte strings limit a row or a whole tile to 1024 cells.
  t += s.colour ? "/Urp [15{1024 string}repeat]def" : "/Urp [5{1024 string}repeat]def";
  t += "/Upl 5 array def/rpat 1024 string def";
  if (s.colour) {
    t += "/gpat 1024 string def/bpat 1024 string def^/GiM{true 3 colorimage}def^";
    t += "/ncr/ncg/ncb 3{1 def}repeat/lsr/lsg/lsb 3{0 def}repeat^";
    t += kUnPColour;
  } else {
    t += "^/GiM{image}def^";
    t += kUnPGrey;
  }
  // Closes Pdict, so the operators below land in Vp$Dict and can be found before Pdict is opened.
  t += "end^";
  // Samples of nx cells as the image data procedures of the mode.
  const std::string data = s.colour ? "{rpat 0 nx getinterval}{gpat 0 nx getinterval}{bpat 0 nx getinterval}"
                                    : "{rpat 0 nx getinterval}";
  if (s.colour) {
    // Operands are count, x, y, the pattern index per component and the rows. Scaling to one tile
    // makes "1 0 translate" step exactly one tile to the right.
    t += "/Fpdf{/rows exch def/pb exch def/pg exch def/pr exch def translate/cnt exch def^"
         "PmX 3 rows put 8 PxR mul rows PxR mul scale^"
         "cnt{8 rows 1 PmX{Ppat pr get}{Ppat pg get}{Ppat pb get}true 3 colorimage 1 0 translate}repeat^"
         "end grestore}def^";
    // The negative row count makes the tile hang below the given point with its first row on top,
    // whereas Fpdf builds upward from its point.
    t += "/Fudf{/rows exch def/wd exch def/sl exch def translate/cnt exch def^"
         "UmX 0 wd put UmX 3 rows neg put wd PxR mul rows PxR mul scale^"
         "/ur Urp sl get 0 Upl sl get getinterval def/ug Urp sl 5 add get 0 Upl sl get getinterval def^"
         "/ub Urp sl 10 add get 0 Upl sl get getinterval def^"
         "cnt{wd rows 8 UmX{ur}{ug}{ub}true 3 colorimage 1 0 translate}repeat end grestore}def^";
    // nx is set before UnP because UnC loops over it.
    t += "/UdP{PdB/n exch def/nx n def UnP/sl exch def Urp sl get 0 rpat 0 n getinterval putinterval^"
         "Urp sl 5 add get 0 gpat 0 n getinterval putinterval^"
         "Urp sl 10 add get 0 bpat 0 n getinterval putinterval Upl sl n put end}def^";
  } else {
    t += "/Fpdf{/rows exch def/pt exch def translate/cnt exch def^"
         "PmX 3 rows put 8 PxR mul rows PxR mul scale^"
         "cnt{8 rows 1 PmX{Ppat pt get}image 1 0 translate}repeat end grestore}def^";
    t += "/Fudf{/rows exch def/wd exch def/sl exch def translate/cnt exch def^"
         "UmX 0 wd put UmX 3 rows neg put wd PxR mul rows PxR mul scale^"
         "/ur Urp sl get 0 Upl sl get getinterval def^"
         "cnt{wd rows 8 UmX{ur}image 1 0 translate}repeat end grestore}def^";
    // Takes slot, packed string and cell count: "0 <00fe> 127 UdP" stores one value and 126
    // repeats.
    t += "/UdP{PdB/n exch def/nx n def UnP/sl exch def Urp sl get 0 rpat 0 n getinterval putinterval^"
         "Upl sl n put end}def^";
  }
  // PsS also saves the matrix in SmX, which PxW needs to return to after each row.
  t += "/PxS{/PwS save def PdB}def/PxE{end PwS restore}def/PsS{PxS SmX currentmatrix pop}def^";
  // Each row gives its own position, so the matrix is reset afterwards. "0 0 <00f3> 116 PxW"
  // unpacks 1 + 115 cells and, at 2 dots a cell, paints 232 by 2 dots.
  t += "/PxW{/nx exch def UnP translate ImX 0 nx put nx PxR mul PxR scale^nx 1 8 ImX" + data +
       " GiM SmX setmatrix}def^";
  // Keeps the scale set by PhS and steps down one row height, so rows must arrive top to bottom
  // without positions.
  t += "/PhP{UnP nx 1 8 ImX" + data + " GiM 0 -1 translate}def^";
  // Takes row width, row height, x, y and cells per row; y is the lower edge of the top row.
  t += "/PhS{PxS/nx exch def translate scale ImX 0 nx put}def^";
  // Vp$Dict is closed and opened again through Vp$Sta, so it is on the dictionary stack when page
  // content starts.
  t += "end^Vp$Sta^%%EndProlog^";
  return t;
}

}  // namespace liskavor
