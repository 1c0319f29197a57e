// Shared set-up of the item tests: every module state reset, output
// captured in temporary files, the process exit turned into ProcessExit.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "foundation/cmdline.h"
#include "foundation/lexlib.h"
#include "foundation/messag.h"
#include "foundation/utxlib.h"
#include "ui/databuf.h"
#include "ui/zbdialog.h"
#include "ui/zbitem.h"
#include "ui/zbmenu.h"
#include "ui/zbmenuref.h"
#include "ui/zboutput.h"
#include "ui/zbstate.h"
#include "ui/zbvalue.h"
#include "tests/support/process_state.h"

namespace liskavor {

// Stand-ins for the list kinds, which are built elsewhere: the common part
// only, with every attribute of their row taken (kind attributes dropped).
// The DefineList stand-in answers the names in stubListNames.
struct StubListItem : ZbMenuItem {
  // Filled by a test directly; stubListNames hands it out as the names of the list.
  LxTextArray names;
};

inline ZbMenuItem* stubNew(ZbMenuItem* parent, int kind) {
  auto* item = zbItemAlloc<StubListItem>();
  ZbMenuItemAddChild(parent, item);
  return ZbMenuItemInit(item, kind);
}

// The constructor callback is not told which kind it is to build, so the kind is fixed as a
// template argument and each kind gets a function of its own. The value type is ignored.
template <int Kind>
ZbMenuItem* stubConstruct(ZbMenuItem* parent, int) {
  return stubNew(parent, Kind);
}

inline ZbMenuItem* stubCopy(const ZbMenuItem* model, ZbMenuItem* parent) {
  ZbMenuItem* item = stubNew(parent, model->kind);
  ZbMenuItemCopyCommon(model, item);
  return item;
}

// Answers 1 whatever the common part made of the attribute, so a list attribute it does not know
// still counts as set.
inline int stubSet(ZbMenuItem* item, int attribute, const ZbAttrArg& value) {
  ZbMenuItemSetCommon(item, attribute, value);
  return 1;
}

// Stricter than stubSet: an attribute outside the row of the kind gives 0, and for the others the
// answer of the common part is passed on.
inline int stubGet(ZbMenuItem* item, int attribute, ZbAttrArg& value) {
  if (!zbKindAccepts(item->kind, attribute)) return 0;
  return ZbMenuItemGetCommon(item, attribute, value);
}

inline LxTextArray stubListNames(const ZbMenuItem* list) {
  const auto* stub = dynamic_cast<const StubListItem*>(list);
  return stub != nullptr ? stub->names : LxTextArray{};
}

// Only the constructor differs from kind to kind; copy, set and get are shared. A test that needs
// list kinds calls this after SetUp, since it writes to the module state.
inline void registerStubKinds() {
  zbRegisterKind(kZbDefineList, {stubConstruct<kZbDefineList>, stubCopy, stubSet, stubGet});
  zbRegisterKind(kZbListBox, {stubConstruct<kZbListBox>, stubCopy, stubSet, stubGet});
  zbRegisterKind(kZbPFListBox, {stubConstruct<kZbPFListBox>, stubCopy, stubSet, stubGet});
  zbRegisterKind(kZbMListBox, {stubConstruct<kZbMListBox>, stubCopy, stubSet, stubGet});
  zbRegisterKind(kZbMatrix, {stubConstruct<kZbMatrix>, stubCopy, stubSet, stubGet});
  zbRegisterKind(kZbSelection, {stubConstruct<kZbSelection>, stubCopy, stubSet, stubGet});
  zbitemcom().hooks.defineListNames = stubListNames;
}

// Gives each test a root with a main window below it, to which make() adds items. Derived fixtures
// that override SetUp or TearDown have to call these as well.
class ItemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset comes first, so that it cannot undo the exit hook and the stream binding made
    // below.
    resetProcessState();
    int nstars = 5;
    int mstaru = 2;
    MESSAG(6, nstars, mstaru);
    setExitHook(throwProcessExit);
    out_ = std::tmpfile();
    err_ = std::tmpfile();
    // A failed assertion leaves SetUp at once, so null streams are never bound and the test body
    // does not run.
    ASSERT_NE(out_, nullptr);
    ASSERT_NE(err_, nullptr);
    zbOutBindStreams(out_, err_);
    root_ = ZbMenuItemInit(zbItemAlloc<ZbMenuItem>(), kZbRoot);
    mainWindow_ = ZbMenuItemInit(zbItemAlloc<ZbMenuItem>(), kZbMainWindow);
    ZbMenuItemAddChild(root_, mainWindow_);
  }

  void TearDown() override {
    // Reset while the bound streams are still open; they are closed only when the modules are done
    // with them.
    resetProcessState();
    std::fclose(out_);
    std::fclose(err_);
  }

  // Returns what was written since the last call and empties the file, so successive checks do not
  // see each other's output.
  static std::string drain(std::FILE* f) {
    std::fflush(f);
    std::rewind(f);
    std::string text;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    // Truncating does not move the position; without the rewind the next write would land at the
    // old offset, behind a gap of zero bytes.
    std::rewind(f);
    if (ftruncate(fileno(f), 0) != 0) ADD_FAILURE() << "cannot empty capture file";
    return text;
  }
  std::string out() { return drain(out_); }
  std::string err() { return drain(err_); }
  // What the queue holds, without issuing it.
  static std::string queued() {
    // The pieces are joined as they stand and the queue is then discarded, so this text never
    // turns up in out().
    std::string text;
    for (const std::string& piece : zboutcom().queue) text += piece;
    ZbOutDiscard();
    return text;
  }

  // A null label leaves the item as its constructor made it. When the kind cannot be built the
  // failure is recorded and null returned, so the test goes on.
  ZbMenuItem* make(ZbMenuItem* parent, int kind, NullableText label = nullptr, int valueType = 0) {
    ZbMenuItem* item = ZbMenuItemNew(parent, kind, valueType);
    EXPECT_NE(item, nullptr) << "kind " << kind;
    if (item != nullptr && !label.null()) item->label.reset(LxListNodeNewText(label));
    return item;
  }

  // Keeps the last node so that each text is appended without walking the list; no texts give an
  // empty list.
  static LxTextList list(std::initializer_list<const char*> texts) {
    LxTextList l;
    LxTextNode* last = nullptr;
    for (const char* t : texts) {
      if (last == nullptr) {
        l.reset(LxListNodeNewText(t));
        last = l.head();
      } else {
        last = LxListInsertAfter(last, t);
      }
    }
    return l;
  }
  // The nodes are held by the local l and v carries only the head, so l has to stay in scope until
  // the call has returned.
  static int setList(ZbMenuItem* item, int attribute, std::initializer_list<const char*> texts) {
    LxTextList l = list(texts);
    ZbAttrArg v;
    v.list = l.head();
    return ZbMenuItemSetAttrib(item, attribute, v);
  }
  static int setNumber(ZbMenuItem* item, int attribute, int number) {
    ZbAttrArg v;
    v.number = number;
    return ZbMenuItemSetAttrib(item, attribute, v);
  }
  // The text must not be null, as a std::string is made from it.
  static int setText(ZbMenuItem* item, int attribute, const char* text) {
    ZbAttrArg v;
    v.text = std::string(text);
    return ZbMenuItemSetAttrib(item, attribute, v);
  }

  std::FILE* out_ = nullptr;
  std::FILE* err_ = nullptr;
  ZbMenuItem* root_ = nullptr;
  ZbMenuItem* mainWindow_ = nullptr;
};

}  // namespace liskavor
