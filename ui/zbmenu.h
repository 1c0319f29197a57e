// The menu-description language: the reader that turns the description
// into the item tree.
//
// The description comes from the file named by the MENUFILE argument, or
// from the compiled-in text that the application hands over with
// ZbMenuSetDescription. Files may include further files; every error of the
// description ends the process with exit code 1 after a report that names
// the line and the chain of include files.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "foundation/lexlib.h"
#include "ui/zbitem.h"

namespace liskavor {

inline constexpr int kZbMenuMaxVariables = 200;
inline constexpr int kZbMenuMaxDepth = 500;

struct ZbMenuFileCloser {
  void operator()(std::FILE* file) const {
    if (file != nullptr) std::fclose(file);
  }
};

struct ZbMenuInclude {
  std::string path;
  std::unique_ptr<std::FILE, ZbMenuFileCloser> file;
  int lines = 0;  // line ends read in this file so far
  // Characters read ahead in this file before an include took over.
  std::string pushback;
};

struct ZbMenuVariable {
  std::string name;
  double value = 0.0;
};

struct ZbMenuCom {
  // The compiled-in description: lines ending with a null entry.
  const char* const* description = nullptr;
  bool readingCompiled = false;
  std::size_t compiledLine = 0;
  std::size_t compiledPos = 0;
  // Newest last.
  std::vector<ZbMenuInclude> includes;
  // Characters read ahead and given back, next one last; those of the
  // compiled-in text while an include is read.
  std::string pushback;
  std::string compiledPushback;
  int line = 1;
  std::string caseNote;
  bool variablesMade = false;
  std::vector<ZbMenuVariable> variables;
};

ZbMenuCom& zbmenucom();
// Closes the include files and forgets the parse (tests; the description
// handed over stays).
void zbmenuReset();

void ZbMenuSetDescription(const char* const* lines);

// Parses the description into MAINWINDOW (whose parent is the Root) and
// returns the MenuBar.
ZbMenuItem* ZbMenuParse(ZbMenuItem* mainWindow);
void ZbMenuCollectStates(ZbMenuItem* mainWindow);

// The next character, or EOF.
int ZbMenuNextChar();
void ZbMenuIncludeOpen(NullableText path);
[[noreturn]] void ZbMenuError(NullableText message);
bool LegalMenuChild(int parentKind, int childKind);
int ZbMenuKeywordFind(NullableText name);
int ZbMenuVarNew(NullableText name, double value);
int ZbMenuVarFind(NullableText name);
void ZbMenuVarSet(int index, double value);
double ZbMenuVarGet(int index);

}  // namespace liskavor
