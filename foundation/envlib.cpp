/*
 * Supplies the session services around the program: opening the log and input, printing the start
 * banner, and answering questions about options, dates, times, scratch names and memory size.
 * ENSTRT ties the start together, from program name through log and input to banner, and ENSTOP
 * closes units again. One EnvCom holds what must last between calls, such as the key table, the
 * log name, the batch answer, the time origin and the scratch prefix. Several of these are worked
 * out on first use and then kept, so the arguments must be in the store before the first question
 * that depends on them.
 */
#include "foundation/envlib.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/cmdline.h"
#include "foundation/messag.h"
#include "foundation/lexlib.h"
#include "foundation/outsink.h"
#include "foundation/rtsup.h"
#include "foundation/utxlib.h"
#include "platform/recio.h"

namespace liskavor {

namespace {

EnvCom gEnvcom;  // the module's one state, reached through envcom()

// Three letters a month without separators: month m starts at 3 * (m - 1). Both readDate and the
// LONG form of ENDATE rely on that spacing.
constexpr std::string_view kMonths = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";
constexpr int kBoxError = kOutChannelError;

// The suite's name ULVAR in ten rows of "*": the large logo of the banner.
constexpr std::array<std::string_view, 10> kLargeLogo = {
    "**     **     **              **     **        *         *******  ",
    "**     **     **              **     **       ***        **    ** ",
    "**     **     **              **     **      ** **       **     **",
    "**     **     **               **   **       ** **       **    ** ",
    "**     **     **               **   **      **   **      *******  ",
    "**     **     **               **   **      **   **      ** **    ",
    "**     **     **                ** **      *********     **  **   ",
    "**     **     **                ** **      **     **     **   **  ",
    " **   **      *********          ***       **     **     **    ** ",
    "  *****       *********           *        **     **     **     **",
};
constexpr std::string_view kSmallLogo = "U  L  V  A  R";

// Block-letter glyphs: seven rows each, "#" for a filled cell.
struct Glyph {
  char ch;
  std::array<std::string_view, kEnBlockRows> rows;
};

// A character without a glyph here is left out of the block text and takes no column, so a new one
// needs just a new entry.
constexpr Glyph kGlyphs[] = {
    {'A', {"  ###  ", " #   # ", "#     #", "#     #", "#######", "#     #", "#     #"}},
    {'B', {"###### ", "#     #", "#     #", "###### ", "#     #", "#     #", "###### "}},
    {'C', {" ##### ", "#     #", "#      ", "#      ", "#      ", "#     #", " ##### "}},
    {'D', {"###### ", "#     #", "#     #", "#     #", "#     #", "#     #", "###### "}},
    {'E', {"#######", "#      ", "#      ", "#####  ", "#      ", "#      ", "#######"}},
    {'F', {"#######", "#      ", "#      ", "#####  ", "#      ", "#      ", "#      "}},
    {'G', {" ##### ", "#     #", "#      ", "#  ####", "#     #", "#     #", " ##### "}},
    {'H', {"#     #", "#     #", "#     #", "#######", "#     #", "#     #", "#     #"}},
    {'I', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "#####"}},
    {'J', {"      #", "      #", "      #", "      #", "#     #", "#     #", " ##### "}},
    {'K', {"#    # ", "#   #  ", "#  #   ", "###    ", "#  #   ", "#   #  ", "#    # "}},
    {'L', {"#      ", "#      ", "#      ", "#      ", "#      ", "#      ", "#######"}},
    {'M', {"#     #", "##   ##", "# # # #", "#  #  #", "#     #", "#     #", "#     #"}},
    {'N', {"#     #", "##    #", "# #   #", "#  #  #", "#   # #", "#    ##", "#     #"}},
    {'O', {" ##### ", "#     #", "#     #", "#     #", "#     #", "#     #", " ##### "}},
    {'P', {"###### ", "#     #", "#     #", "###### ", "#      ", "#      ", "#      "}},
    {'Q', {" ##### ", "#     #", "#     #", "#     #", "#   # #", "#    # ", " #### #"}},
    {'R', {"###### ", "#     #", "#     #", "###### ", "#   #  ", "#    # ", "#     #"}},
    {'S', {" ##### ", "#     #", "#      ", " ##### ", "      #", "#     #", " ##### "}},
    {'T', {"#######", "   #   ", "   #   ", "   #   ", "   #   ", "   #   ", "   #   "}},
    {'U', {"#     #", "#     #", "#     #", "#     #", "#     #", "#     #", " ##### "}},
    {'V', {"#     #", "#     #", "#     #", " #   # ", " #   # ", "  # #  ", "   #   "}},
    {'W', {"#     #", "#     #", "#     #", "#  #  #", "# # # #", "##   ##", "#     #"}},
    {'X', {"#     #", " #   # ", "  # #  ", "   #   ", "  # #  ", " #   # ", "#     #"}},
    {'Y', {"#     #", " #   # ", "  # #  ", "   #   ", "   #   ", "   #   ", "   #   "}},
    {'Z', {"#######", "     # ", "    #  ", "   #   ", "  #    ", " #     ", "#######"}},
    {'0', {" ##### ", "#    ##", "#   # #", "#  #  #", "# #   #", "##    #", " ##### "}},
    {'1', {"  #  ", " ##  ", "# #  ", "  #  ", "  #  ", "  #  ", "#####"}},
    {'2', {" ##### ", "#     #", "      #", " ##### ", "#      ", "#      ", "#######"}},
    {'3', {" ##### ", "#     #", "      #", "  #### ", "      #", "#     #", " ##### "}},
    {'4', {"#    # ", "#    # ", "#    # ", "#######", "     # ", "     # ", "     # "}},
    {'5', {"#######", "#      ", "#      ", "###### ", "      #", "#     #", " ##### "}},
    {'6', {" ##### ", "#      ", "#      ", "###### ", "#     #", "#     #", " ##### "}},
    {'7', {"#######", "     # ", "    #  ", "   #   ", "  #    ", "  #    ", "  #    "}},
    {'8', {" ##### ", "#     #", "#     #", " ##### ", "#     #", "#     #", " ##### "}},
    {'9', {" ##### ", "#     #", "#     #", " ######", "      #", "      #", " ##### "}},
    {'.', {"     ", "     ", "     ", "     ", "     ", " ##  ", " ##  "}},
    {' ', {"     ", "     ", "     ", "     ", "     ", "     ", "     "}},
};

// Removes blanks and NUL characters from the right end, because texts may come out of fixed fields
// padded with either. Leading blanks stay.
std::string trimmed(std::string_view text) {
  std::size_t n = text.size();
  while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\0')) --n;
  return std::string(text.substr(0, n));
}

// The banner page: lines and columns counted from 1.
class BannerPage {
 public:
  // The rows must have their full width from the start, because put overwrites single characters
  // by index and does not lengthen a row.
  BannerPage() { lines_.fill(std::string(kEnBannerWidth, ' ')); }

  // Clips instead of failing: a line outside the page is ignored, and characters outside the
  // columns are dropped one by one. The layout code can therefore compute frame edges left of
  // column 1 for a long title, and just the part on the page appears.
  void put(int line, int column, std::string_view text) {
    if (line < 1 || line > kEnBannerLines) return;
    std::string& row = lines_[static_cast<std::size_t>(line - 1)];
    for (std::size_t i = 0; i < text.size(); ++i) {
      const long col = column + static_cast<long>(i);
      if (col < 1 || col > kEnBannerWidth) continue;
      row[static_cast<std::size_t>(col - 1)] = text[i];
    }
    // The highest line touched steers the rest of the banner: later parts are placed below it and
    // the output loop ends at it.
    last_ = std::max(last_, line);
  }

  void frameRow(int line, int left, int right) {
    for (int c = left; c <= right; ++c) put(line, c, "*");
  }
  void frameColumn(int column, int top, int bottom) {
    for (int l = top; l <= bottom; ++l) put(l, column, "*");
  }

  int last() const { return last_; }
  // The number must lie between 1 and kEnBannerLines; unlike put, this access does not check it.
  const std::string& line(int n) const { return lines_[static_cast<std::size_t>(n - 1)]; }

 private:
  std::array<std::string, kEnBannerLines> lines_;
  int last_ = 0;
};

struct BannerFacts {
  std::string version, date, access, user, account;
  std::string computer, implUpdate, os, cpuId, installation;
};

// The two columns of facts from LINE on; the left column leaves out a user
// or account name that is blank.
void putFacts(BannerPage& page, int line, int leftColumn, int rightColumn, const BannerFacts& f) {
  // The two columns count their lines separately, so leaving out a user or account name moves up
  // the left column alone.
  int l = line;
  page.put(l++, leftColumn, "Program id   : " + f.version);
  page.put(l++, leftColumn, "Release date : " + f.date);
  page.put(l++, leftColumn, "Access time  : " + f.access);
  if (!f.user.empty()) page.put(l++, leftColumn, "User id      : " + f.user);
  if (!f.account.empty()) page.put(l++, leftColumn, "Account      : " + f.account);
  int r = line;
  page.put(r++, rightColumn, "Computer         : " + f.computer);
  page.put(r++, rightColumn, "Impl. update     : " + f.implUpdate);
  page.put(r++, rightColumn, "Operating system : " + f.os);
  page.put(r++, rightColumn, "CPU id           : " + f.cpuId);
  page.put(r++, rightColumn, "Installation     : " + f.installation);
}

// Cuts the remark into pieces of 50 characters without regard to words: 120 characters take a
// heading and three lines of 50, 50 and 20.
void putRemark(BannerPage& page, int line, int headingColumn, int pieceColumn, const std::string& remark) {
  if (remark.empty()) return;
  page.put(line, headingColumn, "Special notes for this program version :");
  int l = line + 1;
  for (std::size_t start = 0; start < remark.size(); start += 50)
    page.put(l++, pieceColumn, std::string_view(remark).substr(start, 50));
}

// Gives two columns for a character, so a name of n characters is 2n wide. That is why the layouts
// start it at column 40 - n to centre it.
std::string letterSpaced(std::string_view name) {
  std::string out;
  for (char c : name) {
    out += c;
    out += ' ';
  }
  return out;
}

// Day, month and year of a date text in either form, the form (1 YYYYMMDD,
// 2 DD-MON-YYYY), or false when the text is no valid date.
bool readDate(std::string_view text, int& day, int& month, int& year, int& form) {
  // The length counts up to the first blank after the second character.
  std::size_t n = ftTrimmed(text).size();
  // The search starts at the third character so that a blank in place of the first digit of the
  // day, as in " 5-JAN-2020", does not cut the text short.
  for (std::size_t i = 2; i < n; ++i)
    if (text[i] == ' ') {
      n = i;
      break;
    }
  const std::string t = ftUpperCopy(text.substr(0, n));
  auto number = [](std::string_view digits, int& value) {
    value = 0;
    bool any = false;
    for (char c : digits) {
      if (c == ' ') continue;  // a blank digit reads as nothing, as in an integer edit field
      if (c < '0' || c > '9') return false;
      value = value * 10 + (c - '0');
      any = true;
    }
    return any;
  };
  const std::string_view v(t);
  if (v.size() == 11) {
    if (v[2] != '-' || v[6] != '-') return false;
    // A hit must start on a month border. "MAR" is found at 6 and gives 6 / 3 + 1 = 3, while "ANF"
    // is found at 1, across JAN and FEB, and is refused.
    const std::size_t m = kMonths.find(v.substr(3, 3));
    if (m == std::string_view::npos || m % 3 != 0) return false;
    month = static_cast<int>(m / 3) + 1;
    if (!number(v.substr(0, 2), day) || !number(v.substr(7, 4), year)) return false;
    form = 2;
  } else if (v.size() == 8) {
    if (!number(v.substr(0, 4), year) || !number(v.substr(4, 2), month) || !number(v.substr(6, 2), day))
      return false;
    form = 1;
  } else {
    return false;
  }
  // The day is checked against 31 whatever the month, so the test is one of range and not of the
  // calendar.
  return day >= 1 && day <= 31 && month >= 1 && month <= 12;
}

bool runBatch() { return ENBTCH(); }

// REASON, when not empty, says in words what IOS stands for.
void openFailure(const std::string& name, int ios, const std::string& reason = {}) {
  outputSink().messageBox(kBoxError, "Error opening " + name);
  if (!runBatch()) {
    FixedText<80> text;
    UXIOER(ios, text.span());
    outputSink().messageBox(kBoxError, text.trimmed());
    if (!reason.empty()) outputSink().messageBox(kBoxError, reason);
  }
  UXEXIT(1);
}

}  // namespace

EnvCom& envcom() { return gEnvcom; }

// Also forgets the answers worked out on first use, so the run mode, time origin and scratch
// prefix are determined afresh afterwards.
void envcomReset() { gEnvcom = EnvCom{}; }

int enDayNumber(int d, int m, int y) {
  // The divisions must stay whole-number divisions in this order, as the month lengths come out of
  // their truncation. For 1 January 2000 the terms are 1 + 30 + 734000 - 3500 + 1721014 = 2451545;
  // for 1 March 2000 the result is 2451605, which is 60 days later (31 + 29).
  return d + 275 * m / 9 + 367 * y - ((m + 9) / 12 + y) * 7 / 4 + 1721014;
}

// The name argument works in both directions: an option starting with P stores it, any other
// option fills it in. Storing a blank name is ignored, so an earlier name survives.
void ENPNAM(std::string_view option, FText name) {
  if (!option.empty() && (option[0] == 'P' || option[0] == 'p')) {
    const std::string_view given(name.data(), name.size());
    if (!ftTrimmed(given).empty()) envcom().programName = given;
    return;
  }
  ftAssign(name, envcom().programName.view());
}

// A small table of keys and values. PUT replaces or adds, and GET of an unknown key hands back an
// empty text, which callers recognise with blank(). The option must be in capitals; another word
// does nothing.
void ENKVST(std::string_view option, std::string_view key, FText value) {
  auto& tab = envcom().kvtab;
  const std::string_view opt = ftTrimmed(option);
  auto found = std::find_if(tab.begin(), tab.end(), [&](const EnKeyValue& e) { return ftEqual(e.key.view(), key); });
  if (opt == "PUT") {
    const std::string_view given(value.data(), value.size());
    if (found != tab.end()) {
      found->value = given;
    } else if (tab.size() < static_cast<std::size_t>(kEnKvCapacity)) {
      EnKeyValue entry;
      entry.key = key;
      entry.value = given;
      tab.push_back(entry);
    }
  } else if (opt == "GET") {
    ftAssign(value, found != tab.end() ? found->value.view() : std::string_view());
  }
}

void ENOPPR(int unit, std::string_view prefix, std::string_view name, std::string_view ext,
            std::string_view status, int& ios) {
  const std::string st = ftUpperCopy(ftTrimmed(status));
  // NEW is turned into PRINT for UXOPEN; any other status is passed on exactly as it was given.
  UXOPEN(unit, prefix, name, ext, st == "NEW" ? std::string_view("PRINT") : std::string_view(status),
         "FORMATTED", ios);
}

void ENOPRD(int unit, std::string_view prefix, std::string_view name, std::string_view ext,
            std::string_view status, std::string_view form, int& ios) {
  const std::string st = ftUpperCopy(ftTrimmed(status));
  // An existing file is read only, and only when it is a regular file.
  if (st == "OLD") return uxOpenDataFile(unit, prefix, name, ext, form, ios);
  UXOPEN(unit, prefix, name, ext, status, form, ios);
}

// Chooses the log file in three ways. Without an OUTNAME the log is the program name with ".MLG";
// the word NOOPEN leaves the unit alone; any other OUTNAME is taken as the file name.
void ENOLOG(std::string_view name, int unit) {
  FixedText<90> outName;
  ENKVST("GET", "OUTNAME", outName.span());
  EnvCom& env = envcom();
  int ios = 0;
  if (outName.blank()) {
    // A log of this name that another session is writing is neither moved
    // aside nor written over: this session logs to a name of its own.
    const std::string shared = trimmed(name) + ".MLG";
    std::string own = trimmed(name);
    if (uxLockName(shared) == UxLockResult::Busy) {
      // The process number keeps the names of two running sessions apart: for process 4711 the log
      // becomes the program name followed by "-4711.MLG". That name is then locked in its turn.
      own += "-" + std::to_string(::getpid());
      uxLockName(own + ".MLG");
    }
    ENOPPR(unit, "", own, ".MLG", "NEW", ios);
    // Set before the status is examined, because openFailure below needs the name of the file that
    // failed.
    env.logName = own + ".MLG";
    if (ios == 0 && env.logName.trimmed() != shared)
      outputSink().messageBox(kOutChannelInformation, "The message log " + shared +
                                                          " is in use by another session; this session logs to " +
                                                          env.logName.str());
  } else if (ftEqual(outName.view(), "NOOPEN")) {
    return;
  } else {
    const RioUnitInfo info = rioInquire(unit);
    // The unit may already be connected to this very file. Opening it again as NEW would start the
    // log over, so it is left as it is.
    if (info.open && info.file == outName.trimmed()) return;
    ENOPPR(unit, "", outName.view(), "", "NEW", ios);
    env.logName = outName.view();
  }
  // An old log that cannot be moved aside (a folder we may not write) is
  // the reason, not the open that follows.
  if (ios != 0) openFailure(env.logName.str(), ios, utxcom().moveAsideFailure);
}

void ENOINP(int unit) {
  FixedText<90> inpName;
  ENKVST("GET", "INPNAME", inpName.span());
  // Without an INPNAME the input unit is left untouched.
  if (inpName.blank()) return;
  int ios = 0;
  UXOPEN(unit, "", inpName.view(), "", "READ", "FORMATTED", ios);
  if (ios != 0) openFailure(inpName.str(), ios);
}

// The order of the steps counts: the program name is recorded first, since ENMSIZ builds its keys
// from it, and the log is opened before the banner, which is written to the same unit. An open
// that fails is dealt with inside ENOLOG and ENOINP, so the status set here is 0.
void ENSTRT(std::string_view program, std::string_view subtitle, std::string_view version,
            std::string_view implUpdate, std::string_view remark, std::string_view date,
            std::string_view option, int& status) {
  int inUnit = 0;
  int outUnit = 0;
  UXUNIT(2, inUnit, outUnit);
  // ENPNAM takes a writable field because the same argument also serves for reading, so the
  // constant text is copied first.
  std::string name(program);
  ENPNAM("P", FText(name.data(), name.size()));
  ENOLOG(program, outUnit);
  ENOINP(inUnit);
  ENBANR(outUnit, program, subtitle, version, implUpdate, remark, date, option);
  status = 0;
}

void ENSTOP(std::string_view /*program*/) {
  int inUnit = 0;
  int outUnit = 0;
  // Asks for the units with the same call as ENSTRT and ENBANR, so that all three speak of the
  // same pair.
  UXUNIT(2, inUnit, outUnit);
  int ios = 0;
  UXCLOS(outUnit, ios);
  FixedText<90> inpFile;
  ENKVST("GET", "INPFILE", inpFile.span());
  if (!inpFile.blank()) UXCLOS(inUnit, ios);
}

// Draws the text as block letters into the caller's rows and returns the columns used. The rows
// must number at least kEnBlockRows and share one width, as the first is measured for all. With
// too few rows the width is 0.
void ENBLKL(std::string_view text, char ch, std::span<const FText> rows, int& width) {
  for (FText row : rows) ftBlank(row);
  width = 0;
  if (rows.size() < static_cast<std::size_t>(kEnBlockRows)) return;
  const int rowWidth = static_cast<int>(rows[0].size());
  int column = 0;  // columns used so far, gaps included
  for (char c : ftTrimmed(text)) {
    const char upper = ENUPC1(c);
    const Glyph* glyph = nullptr;
    for (const Glyph& g : kGlyphs)
      if (g.ch == upper) glyph = &g;
    if (glyph == nullptr) continue;
    const int gw = static_cast<int>(glyph->rows[0].size());
    // One blank column separates neighbours, and none precedes the first. For "AB" the A takes
    // columns 0 to 6, B starts at 8, and the width comes out as 15.
    const int start = column == 0 ? 0 : column + 1;
    // A letter that does not fit ends the drawing, so the result holds whole letters and the width
    // counts just those.
    if (start + gw > rowWidth) break;
    for (int r = 0; r < kEnBlockRows; ++r) {
      FText row = rows[static_cast<std::size_t>(r)];
      for (int k = 0; k < gw; ++k)
        if (glyph->rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(k)] != ' ')
          row[static_cast<std::size_t>(start + k)] = ch;
    }
    column = start + gw;
  }
  width = column;
}

// Builds the whole banner on a page in memory and writes it at the end. The option picks one of
// three layouts: large logo, small logo, or a wide page with the name in block letters. Each
// layout sets the lines for facts and notes, which the common part below then fills in.
void ENBANR(int unit, std::string_view program, std::string_view subtitle, std::string_view version,
            std::string_view implUpdate, std::string_view remark, std::string_view date,
            std::string_view option) {
  const std::string opt(ftTrimmed(option));
  // Leaves before any question about the machine or user is asked.
  if (opt == "NONE") return;
  bool wide = false;
  bool smallLogo = false;
  bool eject = false;
  if (opt == "SHORT") {
  } else if (opt == "SHORT/SMALL") {
    smallLogo = true;
  } else if (opt == "NARROW") {
    eject = true;
  } else if (opt == "NARROW/SMALL") {
    smallLogo = true;
    eject = true;
  } else if (opt == "LONG" || opt == "WIDE") {
    wide = true;
    eject = true;
  } else {
    // For any other option, or none, the run mode decides: a batch run gets the wide page with a
    // page eject, an interactive one the short form with the large logo.
    wide = runBatch();
    eject = wide;
  }

  const std::string name = trimmed(program);
  const int n = static_cast<int>(name.size());
  const std::string sub = trimmed(subtitle);
  // The subtitle is split by position into at most 80, 80 and 95 characters. The first part goes
  // into the frame, the second below it, and the third under everything else.
  const std::string sub1 = trimmed(std::string_view(sub).substr(0, std::min<std::size_t>(sub.size(), 80)));
  const std::string sub2 = sub.size() > 80 ? trimmed(std::string_view(sub).substr(80, 80)) : std::string();
  const std::string sub3 = sub.size() > 160 ? trimmed(std::string_view(sub).substr(160, 95)) : std::string();
  const int s = static_cast<int>(sub1.size());
  const int s2 = static_cast<int>(sub2.size());

  FixedText<50> inst;
  FixedText<50> proc;
  FixedText<50> os;
  int hostNo = 0;
  bool upper = false;
  UXINST(inst.span(), proc.span(), os.span(), hostNo, upper);
  FixedText<11> today;
  FixedText<8> now;
  UXDATE(today.span());
  UXTIME(now.span());
  FixedText<20> user;
  FixedText<20> account;
  bool batch = false;
  ENUSER(user.span(), account.span(), batch);
  BannerFacts facts{trimmed(version), trimmed(date), today.str() + " " + now.str(), user.str(), account.str(),
                    proc.str(), trimmed(implUpdate), os.str(), std::to_string(hostNo), inst.str()};
  const std::string remarkText = trimmed(remark);

  BannerPage page;
  // A "1" in the first column is the Fortran carriage control for a new page. The ejecting layouts
  // start their content further down than the short ones.
  if (eject) page.put(1, 1, "1");
  int factsLine = 0;
  int factsLeft = 3;
  int factsRight = 43;
  int notesLine = 0;
  int notesHeading = 3;
  int notesPiece = 6;
  if (!wide && !smallLogo) {
    // The logo stays in place, while the framed block below it moves down four lines when a page
    // eject is asked for.
    const int shift = eject ? 4 : 0;
    for (std::size_t r = 0; r < kLargeLogo.size(); ++r) page.put(4 + static_cast<int>(r), 7, kLargeLogo[r]);
    page.put(18 + shift, 40 - n, letterSpaced(name));
    page.put(20 + shift, 40 - s / 2, sub1);
    // The frame first fits the name, then widens if the subtitle needs more. With a name of 5 the
    // edges are 30 and 49; a subtitle of 30 gives 45 + 30 - 15 = 60, so they become 20 and 60
    // around text in columns 25 to 54.
    int left = 35 - n;
    int right = 44 + n;
    if (45 + s - s / 2 > right) {
      left = 35 - s / 2;
      right = 45 + s - s / 2;
    }
    const int top = 16 + shift;
    const int bottom = 22 + shift;
    page.frameRow(top, left, right);
    page.frameRow(bottom, left, right);
    page.frameColumn(left, top, bottom);
    page.frameColumn(right, top, bottom);
    // Counts the lines that the second subtitle part takes, so that facts and notes move down by
    // the same amount and do not run into it.
    int down = 0;
    if (!sub2.empty()) {
      page.put(eject ? 30 : 24, 40 - s2 / 2, sub2);
      down = eject ? 3 : 2;
    }
    factsLine = (eject ? 34 : 26) + down;
    notesLine = (eject ? 41 : 32) + down;
  } else if (!wide) {
    page.put(eject ? 6 : 5, 33, kSmallLogo);
    page.put(eject ? 8 : 7, 40 - n, letterSpaced(name));
    page.put(eject ? 11 : 9, 40 - s / 2, sub1);
    // The small frame has a minimum width. A name of 5 asks for a right edge of 49 and changes
    // nothing; a name of 8 asks for 52 and moves the edges to 27 and 52. The subtitle is then
    // compared with the edge already widened.
    int left = 28;
    int right = 51;
    if (44 + n > right) {
      left = 35 - n;
      right = 44 + n;
    }
    if (45 + s - s / 2 > right) {
      left = 35 - s / 2;
      right = 45 + s - s / 2;
    }
    const int top = 3;
    const int bottom = eject ? 14 : 11;
    page.frameRow(top, left, right);
    page.frameRow(bottom, left, right);
    page.frameColumn(left, top, bottom);
    page.frameColumn(right, top, bottom);
    int down = 0;
    if (!sub2.empty()) {
      page.put(bottom + 2, 40 - s2 / 2, sub2);
      down = 2;
    }
    factsLine = (eject ? 22 : 15) + down;
    notesLine = (eject ? 29 : 21) + down;
  } else {
    for (std::size_t r = 0; r < kLargeLogo.size(); ++r) page.put(7 + static_cast<int>(r), 32, kLargeLogo[r]);
    // The FText rows are views into this storage, so it has to live as long as they are used.
    // ENBLKL blanks it before drawing, and names wider than 100 columns lose their last letters.
    std::array<std::array<char, 100>, kEnBlockRows> rowStore{};
    std::array<FText, kEnBlockRows> rows;
    for (std::size_t r = 0; r < rows.size(); ++r) rows[r] = FText(rowStore[r].data(), rowStore[r].size());
    int w = 0;
    ENBLKL(name, '*', rows, w);
    for (int r = 0; r < kEnBlockRows; ++r)
      page.put(24 + r, 65 - w / 2, ftTrimmed(std::string_view(rowStore[static_cast<std::size_t>(r)].data(), 100)));
    page.put(33, 65 - s / 2, sub1);
    // The wide page is centred on column 65. The frame is two characters thick, so the edges named
    // here are the outer ones, and the inner ones lie one column or line further in.
    int leftOuter = 58 - w / 2;
    int rightOuter = 72 + w - w / 2;
    if (72 + w - w / 2 < 71 + s - s / 2) {
      leftOuter = 58 - s / 2;
      rightOuter = 72 + s - s / 2;
    }
    for (int line : {20, 21, 36, 37}) page.frameRow(line, leftOuter, rightOuter);
    for (int column : {leftOuter, leftOuter + 1, rightOuter - 1, rightOuter}) page.frameColumn(column, 20, 37);
    int down = 0;
    if (!sub2.empty()) {
      page.put(40, 65 - s2 / 2, sub2);
      down = 2;
    }
    factsLine = 44 + down;
    factsLeft = 16;
    factsRight = 80;
    notesLine = 51 + down;
    notesHeading = 16;
    notesPiece = 19;
  }
  putFacts(page, factsLine, factsLeft, factsRight, facts);
  putRemark(page, notesLine, notesHeading, notesPiece, remarkText);
  // Has to come after the facts and notes, because its place depends on the last line they used.
  if (!sub3.empty()) page.put(page.last() + 2, factsLeft, sub3);
  std::array<FixedText<50>, 3> addresses;
  std::array<FText, 3> slots = {addresses[0].span(), addresses[1].span(), addresses[2].span()};
  int found = 0;
  UXIDNT("GET", "LOCAL-ADDRESSES", slots, 3, found);
  // Each put moves the last line on, so the addresses fall one below the other without a counter
  // of their own.
  for (int i = 0; i < found; ++i) page.put(page.last() + 1, factsLeft, addresses[static_cast<std::size_t>(i)].trimmed());

  int inUnit = 0;
  int outUnit = 0;
  UXUNIT(2, inUnit, outUnit);
  // Lines are cut to fit narrow or wide output, even though the page in memory may hold more
  // columns.
  const std::size_t limit = wide ? 131 : 79;
  for (int l = 1; l <= page.last(); ++l) {
    std::string text = trimmed(std::string_view(page.line(l)).substr(0, limit));
    if (text.empty()) text.push_back(' ');  // every line holds at least one character
    if (upper) UXUPCS(FText(text.data(), text.size()));
    // The program's own output unit goes through the output sink; any other unit is written
    // directly.
    if (unit != outUnit) {
      // Past a failed line nothing more is written: its owner names the
      // failure (rioWriteError) and takes the file back.
      int ios = 0;
      rioWriteLine(unit, text, ios);
      if (ios != 0) return;
    } else {
      outputSink().outputLine(0, text);
    }
  }
  if (unit == outUnit) outputSink().outputLine(1, " ");
}

void ENUSER(FText user, FText account, bool& batch) {
  UXUSER(user);
  // ENACCT returns a blank field, and the banner therefore leaves its account line out.
  ENACCT(account);
  batch = ENBTCH();
}

// The answer is fixed by the first call and kept until envcomReset, so a RUN-MODE stored later has
// no effect. A missing, ambiguous or different value means an interactive run.
bool ENBTCH() {
  EnvCom& env = envcom();
  if (!env.batch) {
    FixedText<20> mode;
    int status = 0;
    ENPRMT("RUN-MODE", mode.span(), status);
    env.batch = status == 0 && ftEqualNoCase(mode.view(), "BATCH");
  }
  return *env.batch;
}

// Fetches an argument as text into a fixed field. The status is that of ArgGetText, with -4 added
// for a text that ftAssign could not place whole. The field is blanked first, so a failed lookup
// does not leave old contents in it.
void ENPRMT(std::string_view name, FText value, int& status) {
  ftBlank(value);
  const std::string key = trimmed(name);
  const MaybeText text = ArgGetText(key.c_str(), status);
  if (status != 0 || !text) return;
  if (!ftAssign(value, *text)) status = -4;
}

void ENPRMI(std::string_view name, int& value, int& status) {
  const std::string key = trimmed(name);
  value = ArgGetInt(key.c_str(), status);
  if (status != 0) value = 0;
}

void ENCMDL(FText text) { ftAssign(text, ArgCommandLine()); }

void ENDTIM(FText text) { UXDTIM(text); }

// One routine for several date jobs. The first date is read and checked for all of them, and the
// option then decides whether the second field is written (LONG, SHORT), read (DIF) or ignored
// (FORMAT, JULIAN). An invalid date, an unknown option or a field that is too short gives -1.
void ENDATE(std::string_view option, std::string_view date1, FText date2, int& result) {
  const std::string opt = ftUpperCopy(ftTrimmed(option));
  int d1 = 0, m1 = 0, y1 = 0, form1 = 0;
  if (!readDate(date1, d1, m1, y1, form1)) {
    result = -1;
    return;
  }
  char buffer[16];
  if (opt == "FORMAT") {
    result = form1;
  } else if (opt == "LONG") {
    if (date2.size() < 11) {
      result = -1;
      return;
    }
    // For 20240305 the month text starts at offset 6, and the result is 05-MAR-2024. The precision
    // of three is needed because the month table has no terminator between names, and the
    // remainder keeps the year at four digits.
    std::snprintf(buffer, sizeof buffer, "%02d-%.3s-%04d", d1, kMonths.data() + 3 * (m1 - 1), y1 % 10000);
    ftAssign(date2, buffer);
    result = 0;
  } else if (opt == "SHORT") {
    if (date2.size() < 8) {
      result = -1;
      return;
    }
    std::snprintf(buffer, sizeof buffer, "%04d%02d%02d", y1 % 10000, m1, d1);
    ftAssign(date2, buffer);
    result = 0;
  } else if (opt == "DIF") {
    int d2 = 0, m2 = 0, y2 = 0, form2 = 0;
    if (!readDate(std::string_view(date2.data(), date2.size()), d2, m2, y2, form2)) {
      result = -1;
      return;
    }
    // First date minus second: 20000301 against 01-JAN-2000 gives 60. The two may be written in
    // different forms.
    result = enDayNumber(d1, m1, y1) - enDayNumber(d2, m2, y2);
  } else if (opt == "JULIAN") {
    result = enDayNumber(d1, m1, y1);
  } else {
    result = -1;
  }
}

// The argument works in both directions: it brings in an earlier reading and takes back the
// difference. Starting from 0 gives the total processor time of the process in hundredths of a
// second.
void ENCPUT(int& t) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // User and system time are added before the division. With 1.25 s and 0.5 s this is 100 + 750000
  // / 10000 = 175; a reading of 100 passed in leaves 75.
  const long long hundredths = (static_cast<long long>(usage.ru_utime.tv_sec) + usage.ru_stime.tv_sec) * 100 +
                               (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 10000;
  t = static_cast<int>(hundredths - t);
}

// Works like ENCPUT but on the clock, with the first call as zero point. The clock is read in
// whole seconds, so the results move in steps of 100.
void ENELAP(int& t) {
  EnvCom& env = envcom();
  const std::time_t now = std::time(nullptr);
  if (!env.elapsedOrigin) env.elapsedOrigin = now;
  t = static_cast<int>(static_cast<long long>(now - *env.elapsedOrigin) * 100 - t);
}

// Builds the start of the scratch file names once and keeps it, so names made at different times
// in a session share one prefix. A later change of TMPDIR has no effect.
void ENSCRN(FText name) {
  EnvCom& env = envcom();
  if (!env.scratchPrefix) {
    // Scratch files live under $TMPDIR, else /tmp, never in the current
    // directory.
    FixedText<20> user;
    UXUSER(user.span());
    int pid = 0;
    ENGPID(pid);
    char digits[8];
    // The last four digits of the process number are used. Process 12345 of a user without a name
    // gives the leaf TMP2345, and with the default directory the prefix is /tmp/TMP2345.
    std::snprintf(digits, sizeof digits, "%04d", pid % 10000);
    const std::string leaf = (user.blank() ? std::string("TMP") : user.str()) + digits;
    auto prefixIn = [&leaf](std::string directory) {
      if (directory.empty() || directory.back() != '/') directory += '/';
      return directory + leaf;
    };
    const char* tmp = std::getenv("TMPDIR");
    std::string prefix = prefixIn(trimmed(tmp && *tmp ? tmp : "/tmp"));
    // A cut prefix would name files somewhere else than the directory asked
    // for, so a TMPDIR too long for the field gives way to /tmp, and says so.
    if (prefix.size() > kEnScratchPrefixLength) {
      prefix = prefixIn("/tmp");
      // The message module may not have been started yet when the first scratch name is asked for;
      // the fallback itself applies either way.
      if (msgcom().initialised) {
        MSGPUT("TMPDIR is too long for scratch file names: /tmp is used instead.");
        MSGUSE(1);
      }
    }
    env.scratchPrefix = FixedText<kEnScratchPrefixLength>(prefix);
  }
  ftAssign(name, env.scratchPrefix->view());
}

// Looks for a memory size from the most particular key to the most general: program with
// qualifier, program alone, then MSIZE. Under one key, a value written for this computer goes
// before the general one. The first number that is not 0 wins.
void ENMSIZ(std::string_view qualifier, int& size) {
  FixedText<20> program;
  ENPNAM("G", program.span());
  FixedText<80> computer;
  UXCOMP(computer.span());
  // A value for one computer is written as its name, "=" and the number. Including the "=" in the
  // comparison keeps a name from matching a longer one that begins the same way.
  const std::string comp = computer.str() + "=";
  std::vector<std::string> keys;
  if (!ftTrimmed(qualifier).empty()) keys.push_back("MSIZE-" + program.str() + "-" + trimmed(qualifier));
  keys.push_back("MSIZE-" + program.str());
  keys.push_back("MSIZE");
  std::vector<int> candidates;
  for (const std::string& key : keys) {
    std::array<FixedText<50>, 3> values;
    std::array<FText, 3> slots = {values[0].span(), values[1].span(), values[2].span()};
    int found = 0;
    UXIDNT("GET", key, slots, 3, found);
    int general = 0;
    int own = 0;
    if (found > 0) {
      int status = 0;
      // The first value serves as the general one. Text that TXTOIN rejects becomes 0, which the
      // choice at the end passes over.
      general = TXTOIN(values[0].trimmed(), status);
      if (status != 0) general = 0;
      for (int i = 0; i < found; ++i) {
        const std::string v = values[static_cast<std::size_t>(i)].str();
        if (v.rfind(comp, 0) == 0) {
          own = TXTOIN(std::string_view(v).substr(comp.size()), status);
          if (status != 0) own = 0;
          break;
        }
      }
    }
    // The order of these two lines is the precedence. With the values "400" and "HOST=600" under
    // one key, a computer named HOST gets 600 and any other gets 400.
    candidates.push_back(own);
    candidates.push_back(general);
  }
  // The size stays 0 when no key gives a number, which tells the caller that nothing was
  // configured.
  size = 0;
  for (int c : candidates)
    if (c != 0) {
      size = c;
      return;
    }
}

// An unset variable and a name longer than 255 characters both leave the field blank, so the
// caller cannot tell them apart.
void ENGENV(std::string_view name, FText value) {
  ftBlank(value);
  const std::string key = trimmed(name);
  if (key.size() > 255) return;
  const char* v = std::getenv(key.c_str());
  if (v != nullptr) ftAssign(value, v);
}

void ENGPID(int& n) {
  const long pid = static_cast<long>(getpid());
  n = static_cast<int>(pid < 0 ? -pid : pid);
}

void ENSERR(int number, FText text) {
  // This field is padded with NUL characters and not with blanks. A message as long as the field
  // fills it completely, and no NUL is then left at its end.
  std::fill(text.begin(), text.end(), '\0');
  const char* message = std::strerror(number);
  const std::size_t len = std::min(std::strlen(message), text.size());
  std::copy_n(message, len, text.data());
}

void ENINIV(std::string_view section, std::string_view key, std::string_view file, FText value) {
  const std::string s = trimmed(section);
  const std::string k = trimmed(key);
  const std::string f = trimmed(file);
  const std::optional<std::string> v = UxIniGet(std::string_view(s), std::string_view(k), std::string_view(f));
  ftAssign(value, v ? std::string_view(*v) : std::string_view());
}

void ENHOME(FText text) {
  const std::optional<std::string> home = UxHomeDir();
  ftAssign(text, home ? std::string_view(*home) : std::string_view());
}

// Opens a file for direct access with a fixed record length. The name is put together before the
// status is looked at, so a name that is refused stops even a scratch file.
void ENOPDA(int unit, std::string_view prefix, std::string_view name, std::string_view ext,
            std::string_view status, int recl, std::string_view form, int& ios) {
  FixedText<255> file;
  int catStatus = 0;
  UXCAT3(prefix, name, ext, file.span(), catStatus);
  if (catStatus != 0) {
    ios = catStatus;  // a name that does not fit is refused, never cut
    return;
  }
  const std::string st = ftUpperCopy(ftTrimmed(status));
  const std::string fm = ftUpperCopy(ftTrimmed(form));
  RioOpenSpec opening;
  opening.access = RioAccess::Direct;
  rioFormFromText(fm, opening.form, ios);
  if (ios != 0) return;
  // For unformatted files the length is counted in units of four bytes, so 128 becomes 512; for
  // formatted ones it is taken as given. The 4LL makes the product a wide integer and keeps a
  // large length from overflowing an int.
  opening.recl = opening.form == RioForm::Unformatted ? 4LL * recl : recl;
  // Handled before the renaming and without handing over a file name, as a scratch file has none.
  if (st == "SCRATCH") {
    opening.status = RioStatus::Scratch;
    rioOpen(unit, opening, ios);
    return;
  }
  if (st == "NEW" && !file.blank()) {
    int renameStatus = 0;
    // An existing file of that name is set aside with ".bak" added before the new one is opened.
    // The outcome of the renaming is not examined, so having nothing to rename is no failure.
    UXRENM(file.view(), file.str() + ".bak", renameStatus);
  }
  rioStatusFromText(st, opening.status, ios);
  if (ios != 0) return;
  const std::string fileName = file.str();
  opening.file = fileName;
  rioOpen(unit, opening, ios);
}

void ENNOOP() {}

// Takes the name as character codes, ended by a 0 or by the end of the span and cut at 79
// characters. The return value is the number of codes written; nothing is added behind them, so
// the caller must go by that count. An unset variable and an empty one both give 0.
int ENGETE(std::span<const int> name, std::span<int> value) {
  std::string key;
  for (int c : name) {
    if (c == 0 || key.size() >= 79) break;
    key += static_cast<char>(c);
  }
  const char* v = std::getenv(trimmed(key).c_str());
  if (v == nullptr) return 0;
  const std::size_t n = std::min(std::strlen(v), value.size());
  // The step through unsigned char keeps characters above 127 as positive codes.
  for (std::size_t i = 0; i < n; ++i) value[i] = static_cast<unsigned char>(v[i]);
  return static_cast<int>(n);
}

void ENACCT(FText account) { ftBlank(account); }

// Changes just the letters a to z and does not depend on the locale, which is enough for the glyph
// table.
char ENUPC1(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace liskavor
