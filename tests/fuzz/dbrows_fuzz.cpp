// Fuzz target: rows of a keyed table of the model database and their
// dynamic arrays, made, renamed, deleted and written in the order the
// input gives, checked against a copy kept beside the database.
//
// Every input starts a new model file with one directory: table OBJ with a
// name key of 8 characters (index blocks of 4 entries, so that the index
// has several levels after a few records) and an integer, a real and a
// character dynamic array (the elements live in chains of VAR records of
// at most 5000 values). The input is a list of operations, one byte each
// followed by its arguments (bytes missing at the end read as 0):
//   0 a b      new row named by a and b (one of four letters and a number:
//              many names equal, many before every older one, whose entries
//              wait for their places until the directory is written)
//   1 r a b    row r (modulo the rows) renamed; when b is odd and another
//              row has the name, the index is asked to take it as unique,
//              and must refuse
//   2 r        row r deleted with its arrays
//   3          the open directories written (the waiting entries put in
//              place)
//   4 r k p n  integer array of row r: k % 5 chooses get, put, append,
//              replace or clear; p and n give the position and a count of
//              up to 12 750 elements (a few chunks), values made from them
//   5 r k p n  the same for the real array
//   6 r k p n  the same for the character array (texts of 8 characters,
//              counts up to 12)
//   7          the model closed and opened again
// After every operation on the rows the name index is read every way (by
// position, walked both ways, and the first and last record of names looked
// up), and after every array operation the array is read whole; a refused request
// must leave the array as it was. A difference from the copy, a fatal
// database error and anything the sanitizers find are faults.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "database/dedyn.h"
#include "database/rkcom.h"
#include "database/rkdir.h"
#include "database/rkfile.h"
#include "database/rkfld.h"
#include "database/rkid.h"
#include "database/rkkey.h"
#include "database/rkpool.h"
#include "database/rkrec.h"
#include "database/rktab.h"
#include "foundation/messag.h"
#include "foundation/utxlib.h"
#include "platform/recio.h"
#include "tests/fuzz/fuzz_files.h"
#include "ui/zboutput.h"

namespace {

using namespace liskavor;

constexpr const char* kFile = "rows.mod";
constexpr int kTextLength = 8;
constexpr std::size_t kMaxOperations = 300;
std::FILE* gNull = nullptr;

// A fault: libFuzzer reports the abort with the input.
[[noreturn]] void fault(const char* what) {
  std::fprintf(stderr, "dbrows_fuzz: %s\n", what);
  std::abort();
}

struct Row {
  std::string name;
  int arrival = 0;
  int iarec = -1;
  std::vector<int> ints;
  std::vector<float> reals;
  std::vector<std::string> texts;
};

class Model {
 public:
  bool open() {
    rioReset();
    msgcomReset();
    zboutReset();
    zbOutBindStreams(gNull, gNull);
    int nstars = 5, mstaru = 2;
    MESSAG(6, nstars, mstaru);
    setExitHook(throwProcessExit);
    rkcomReset();
    rkidcomReset();
    dedyncomReset();
    RKINIT(10, 4, 4, 8, 5, 6, 6, 0);
    std::remove(kFile);
    std::remove((std::string(kFile) + ".bak").c_str());
    int mxdir = 10, status = 0;
    RKDBFO(kRkModelUnit, JNEW, kFile, mxdir, status);
    if (status != 0) return false;
    FixedText<80> title("Directory 1");
    int mxtab = 0, mxfld = 0, msdir = 0;
    RKDIRO(kRkModelUnit, 1, JNEWRW, 0, JCOMON, title.span(), mxtab, mxfld, msdir, status);
    if (status != 0) return false;
    DEDIDT(status);
    DEDYDT(status);
    RKTAB(tab_, "OBJ", JINIT, " ");
    int iktab = 0;
    RKFLD(name_, "OBJ.NAME", JCKEY, iktab, 4, JNONE, kTextLength, " ");
    DEDYFD(ints_, "OBJ.INTS", JIARD, " ");
    DEDYFD(reals_, "OBJ.REAS", JRARD, " ");
    DEDYFD(texts_, "OBJ.TXT", JCARD, " ");
    RKDIRU(kRkModelUnit, 1, 0, title.span(), status);
    if (status != 0) return false;
    DEDCID(status);
    return status == 0;
  }

  void close() {
    int status = 0;
    RKDBFS(0, 0, status);
  }

  void run(const std::uint8_t* data, std::size_t size) {
    std::size_t at = 0;
    auto next = [&]() -> int { return at < size ? data[at++] : 0; };
    for (std::size_t k = 0; k < kMaxOperations && at < size; ++k) {
      const int op = next() % 8;
      switch (op) {
        case 0: {
          const int a = next(), b = next();
          add(nameOf(a, b));
          break;
        }
        case 1: {
          const int r = next(), a = next(), b = next();
          if (!rows_.empty()) rename(rows_[static_cast<std::size_t>(r) % rows_.size()], nameOf(a, b), b % 2 == 1);
          break;
        }
        case 2: {
          const int r = next();
          if (!rows_.empty()) remove(static_cast<std::size_t>(r) % rows_.size());
          break;
        }
        case 3: {
          int status = 0;
          rkWriteOpenDirectories(status);
          if (status != 0) fault("the directories could not be written");
          break;
        }
        case 7: reopen(); break;
        default: {
          const int r = next(), kind = next() % 5, p = next(), n = next();
          if (rows_.empty()) break;
          Row& row = rows_[static_cast<std::size_t>(r) % rows_.size()];
          if (op == 4) numbers(row, ints_, row.ints, kind, p, n);
          if (op == 5) numbers(row, reals_, row.reals, kind, p, n);
          if (op == 6) texts(row, kind, p, n);
          break;
        }
      }
      // Array requests leave the index alone.
      if (op < 4 || op > 6) checkIndex();
    }
    checkIndex();
  }

 private:
  static std::string nameOf(int a, int b) {
    static constexpr char kLetters[] = {'A', 'M', 'M', 'Z'};
    char text[16];
    std::snprintf(text, sizeof text, "%c%03d", kLetters[a % 4], b % 64);
    return text;
  }

  void putName(int iarec, const std::string& name) {
    FixedText<kTextLength> text(name);
    int nchr = kTextLength;
    RKCV1(JPUT, tab_, iarec, name_, text.span(), nchr);
  }

  void add(const std::string& name) {
    int iarec = -1, status = 0;
    RKDYRN(tab_, iarec, status);
    if (status != 0 || iarec < 0) fault("a new row was refused");
    putName(iarec, name);
    Row row;
    row.name = name;
    row.arrival = ++arrivals_;
    row.iarec = iarec;
    rows_.push_back(row);
  }

  void rename(Row& row, const std::string& name, bool unique) {
    // A key is stored again only when it changes.
    if (name == row.name) return;
    // A name another row has, asked unique of the index, is refused and
    // nothing moves (an accepted one would have moved the record already,
    // before its value is stored: the value goes in as always).
    const bool taken = std::any_of(rows_.begin(), rows_.end(), [&](const Row& o) { return o.name == name; });
    if (unique && taken) {
      std::array<std::int32_t, 2> words{};
      UXPACK(words, FixedText<kTextLength>(name).view(), 2);
      int result = 1;
      RKIKYX(tab_, row.iarec, 0, name_, 2, words, 1, result);
      if (result != 0) fault("a unique name another row has was taken");
      return;
    }
    putName(row.iarec, name);
    row.name = name;
    row.arrival = ++arrivals_;
  }

  void remove(std::size_t k) {
    DEDYRD(tab_, rows_[k].iarec);
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(k));
  }

  void reopen() {
    int status = 0;
    RKDBFS(kRkModelUnit, 1, status);
    if (status != 0) fault("the model could not be closed");
    int mxdir = 0;
    RKDBFO(kRkModelUnit, JOLD, kFile, mxdir, status);
    if (status != 0) fault("the model could not be opened again");
    FixedText<80> title;
    int mxtab = 0, mxfld = 0, msdir = 0;
    RKDIRO(kRkModelUnit, 1, JOLDRW, 0, JCOMON, title.span(), mxtab, mxfld, msdir, status);
    if (status != 0) fault("the directory could not be opened again");
    for (const Row& row : rows_) {
      checkArray(row, ints_, row.ints);
      checkArray(row, reals_, row.reals);
      checkTexts(row);
    }
  }

  // The rows in name order, equal names in the order they reached it.
  std::vector<const Row*> byName() const {
    std::vector<const Row*> sorted;
    for (const Row& r : rows_) sorted.push_back(&r);
    std::stable_sort(sorted.begin(), sorted.end(), [](const Row* a, const Row* b) {
      return a->name < b->name || (a->name == b->name && a->arrival < b->arrival);
    });
    return sorted;
  }

  void checkIndex() const {
    const std::vector<const Row*> sorted = byName();
    int n = 0;
    RKKYCT(tab_, n);
    if (n != static_cast<int>(sorted.size())) fault("the table counts another number of rows");
    for (int p = 1; p <= n; ++p) {
      int iarec = 0;
      RKADIX(tab_, name_, JNONE, p, iarec);
      if (iarec != sorted[static_cast<std::size_t>(p - 1)]->iarec) fault("the index is out of name order");
    }
    for (const int direction : {JALLNX, JALLPV}) {
      std::vector<int> walked;
      int status = 0;
      RKWALK(tab_, name_, JNONE, direction, [&](int action, int, int iarec, int&) {
        if (action == 2) walked.push_back(iarec);
      }, status);
      if (direction == JALLPV) std::reverse(walked.begin(), walked.end());
      if (walked.size() != sorted.size()) fault("a walk of the index misses rows");
      for (std::size_t k = 0; k < walked.size(); ++k)
        if (walked[k] != sorted[k]->iarec) fault("a walk of the index is out of name order");
    }
    // The first and the last row of names spread over the index (every
    // name of a small one), and a name not there.
    std::vector<std::size_t> asked;
    for (std::size_t k = 0; k < sorted.size(); k += 1 + sorted.size() / 16) asked.push_back(k);
    asked.push_back(sorted.size());
    for (const std::size_t k : asked) {
      const bool there = k < sorted.size();
      const std::string name = there ? sorted[k]->name : "N999";
      const auto first = std::find_if(sorted.begin(), sorted.end(), [&](const Row* r) { return r->name >= name; });
      const auto past = std::find_if(first, sorted.end(), [&](const Row* r) { return r->name != name; });
      int position = 0, found = 0;
      RKKEYC(tab_, name_, name, position, found);
      if (position != static_cast<int>(first - sorted.begin()) + 1) fault("a name is looked up at another place");
      if (found != (first != past ? (*first)->iarec : -1)) fault("a name finds another row");
      if (first == past) continue;
      std::array<std::int32_t, 2> words{};
      UXPACK(words, FixedText<kTextLength>(name).view(), 2);
      RKIFND(2, tab_, name_, JNONE, n, 2, words, found, position);
      if (position != static_cast<int>(past - sorted.begin()) || found != (*(past - 1))->iarec)
        fault("the last row of a name is another");
    }
  }

  // The element values of an operation: the position and count give them.
  template <typename T>
  static std::vector<T> valuesOf(int p, int n, int count) {
    std::vector<T> v(static_cast<std::size_t>(std::max(count, 0)));
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = static_cast<T>(static_cast<int>(i) * 7 + p * 131 + n);
    return v;
  }

  static int access(int idfld, int op, int tab, int iarec, int ipos, int& n, std::vector<int>& v) {
    return DEDYIA(op, tab, iarec, idfld, ipos, n, v);
  }
  static int access(int idfld, int op, int tab, int iarec, int ipos, int& n, std::vector<float>& v) {
    return DEDYAR(op, tab, iarec, idfld, ipos, n, v);
  }

  template <typename T>
  void numbers(const Row& row, int idfld, std::vector<T>& copy, int kind, int p, int n) {
    const int count = n * 50;  // up to 12 750: chunks of 5000 and a piece
    const int ipos = p == 0 ? 0 : 1 + p * static_cast<int>(copy.size() + 1) / 256;
    const int size = static_cast<int>(copy.size());
    if (kind == 0) {
      // A read of part of the array within it.
      if (ipos == 0 || size == 0) return;
      const int want = std::min(count, size - ipos + 1);
      if (want < 1) return;
      std::vector<T> got(static_cast<std::size_t>(want));
      int m = want;
      if (access(idfld, JGET, tab_, row.iarec, ipos, m, got) != 0 || m != want) fault("a read within an array failed");
      if (!std::equal(got.begin(), got.end(), copy.begin() + (ipos - 1))) fault("part of an array reads wrong");
      return;
    }
    if (kind == 4) {
      DEDYCL(tab_, row.iarec, idfld);
      copy.clear();
      checkArray(row, idfld, copy);
      return;
    }
    std::vector<T> values = valuesOf<T>(p, n, count);
    int m = count;
    const int op = kind == 1 ? JPUT : kind == 2 ? JAPP : kDedyReplace;
    const int at = op == JPUT ? std::max(ipos, 1) : 0;
    const int result = access(idfld, op, tab_, row.iarec, at, m, values);
    bool accepted = true;
    if (op == JPUT) {
      // Within the array, or at 1 of an empty one (an append).
      accepted = size == 0 ? at == 1 : at + count - 1 <= size;
      if (accepted && size == 0) {
        copy = values;
      } else if (accepted) {
        std::copy(values.begin(), values.end(), copy.begin() + (at - 1));
      }
    } else if (op == JAPP) {
      copy.insert(copy.end(), values.begin(), values.end());
    } else {
      copy = values;
    }
    if ((result == 0) != accepted) fault("an array request was accepted or refused wrongly");
    checkArray(row, idfld, copy);
  }

  template <typename T>
  void checkArray(const Row& row, int idfld, const std::vector<T>& copy) const {
    int n = 0;
    DEDYLN(tab_, row.iarec, idfld, n);
    if (n != static_cast<int>(copy.size())) fault("an array has another length");
    std::vector<T> got(copy.size() + 1);
    int m = 0;
    if (access(idfld, JGET, tab_, row.iarec, 0, m, got) != 0 || m != n) fault("an array cannot be read whole");
    if (!std::equal(copy.begin(), copy.end(), got.begin())) fault("an array reads wrong");
  }

  void texts(Row& row, int kind, int p, int n) {
    const int count = n % 13;
    const int size = static_cast<int>(row.texts.size());
    const int ipos = 1 + p % (size + 2);
    if (kind == 0 || kind == 4) {
      if (kind == 4) {
        DEDYCL(tab_, row.iarec, texts_);
        row.texts.clear();
      }
      checkTexts(row);
      return;
    }
    std::vector<std::string> values;
    for (int i = 0; i < count; ++i) {
      char text[16];
      std::snprintf(text, sizeof text, "T%03d-%03d", p, i);
      values.push_back(text);
    }
    std::string chars;
    for (const std::string& t : values) chars += t;
    chars.resize(static_cast<std::size_t>(std::max(count, 1)) * kTextLength, ' ');
    RkTexts t{FText(chars.data(), chars.size()), kTextLength};
    int m = count;
    const int op = kind == 1 ? JPUT : kind == 2 ? JAPP : kDedyReplace;
    const int result = DEDYAC(op, tab_, row.iarec, texts_, op == JPUT ? ipos : 0, m, t);
    bool accepted = true;
    if (op == JPUT) {
      // At least one text, within the array or at 1 of an empty one.
      accepted = count > 0 && (size == 0 ? ipos == 1 : ipos + count - 1 <= size);
      if (accepted && size == 0) {
        row.texts = values;
      } else if (accepted) {
        std::copy(values.begin(), values.end(), row.texts.begin() + (ipos - 1));
      }
    } else if (op == JAPP) {
      row.texts.insert(row.texts.end(), values.begin(), values.end());
    } else {
      row.texts = values;
    }
    if ((result == 0) != accepted) fault("a text request was accepted or refused wrongly");
    checkTexts(row);
  }

  void checkTexts(const Row& row) const {
    int n = 0;
    DEDYLN(tab_, row.iarec, texts_, n);
    if (n != static_cast<int>(row.texts.size())) fault("a text array has another length");
    std::string chars(static_cast<std::size_t>(std::max(n, 1)) * kTextLength, '?');
    RkTexts t{FText(chars.data(), chars.size()), kTextLength};
    int m = 0;
    if (DEDYAC(JGET, tab_, row.iarec, texts_, 0, m, t) != 0 || m != n) fault("a text array cannot be read whole");
    for (int i = 0; i < n; ++i)
      if (chars.compare(static_cast<std::size_t>(i) * kTextLength, kTextLength, row.texts[static_cast<std::size_t>(i)]) != 0)
        fault("a text array reads wrong");
  }

  int tab_ = 0, name_ = 0, ints_ = 0, reals_ = 0, texts_ = 0;
  int arrivals_ = 0;
  std::vector<Row> rows_;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Messages go to standard output, silenced; the fuzzer keeps its own
  // reports on standard error.
  const std::string dir = fuzzScratchSetUp("dbrows_fuzz");
  gNull = std::fopen("/dev/null", "w");
  if (gNull == nullptr || chdir(dir.c_str()) != 0) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Model model;
  try {
    if (!model.open()) fault("a new model could not be made");
    model.run(data, size);
    model.close();
  } catch (const ProcessExit&) {
    fault("a fatal database error");
  }
  setExitHook({});
  return 0;
}
