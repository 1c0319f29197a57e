// The menu-description reader's attribute values and references.
//
// Each parsed attribute becomes a ZbAttrValue that ZbAttrSet checks against
// the declared kind and applies to an item. Named blocks are placed in the
// tree through references: RefCopy puts the block's item (the first
// reference) or a copy of it (every further one) where the reference
// stood; RefJump makes a button open the block's dialog itself.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/lexlib.h"
#include "ui/zbitem.h"

namespace liskavor {

// Value forms.
inline constexpr int kZbFormText = 0;
inline constexpr int kZbFormList = 1;
inline constexpr int kZbFormNumber = 2;
inline constexpr int kZbFormPos = 3;
inline constexpr int kZbFormDouble = 4;
inline constexpr int kZbFormBounds = 5;
inline constexpr int kZbFormRoutine = 6;

// The declared kind that stores attributes in the last RefCopy.
inline constexpr int kZbDeclaredRef = -99;
inline constexpr int kZbRefAttributeLimit = 20;

// Kinds of reference.
inline constexpr int kZbRefCopy = 0;
inline constexpr int kZbRefJump = 1;

struct ZbAttrValue {
  int attribute = 0;
  int form = kZbFormRoutine;
  MaybeText text;  // text, or routine name (none for a switch)
  LxTextList list;
  int number = 0;
  ZbPos pos;
  double dvalue = 0.0;
  ZbBounds bounds;

  ZbAttrValue() = default;
  ZbAttrValue(const ZbAttrValue& other);
  ZbAttrValue& operator=(const ZbAttrValue& other);
};

struct ZbMenuRef {
  int kind = kZbRefCopy;
  std::string name;
  // The item that receives the copy, or the button that jumps.
  ZbMenuItem* item = nullptr;
  // A copy's stand-in among the receiving item's children.
  ZbMenuItem* placeholder = nullptr;
  int line = 0;
  // The file the reference stood in; empty for the compiled-in text.
  std::string file;
  std::vector<ZbAttrValue> values;
  // Placed (copy) or given its target (jump).
  bool resolved = false;
};

struct ZbMenuRefCom {
  std::vector<std::unique_ptr<ZbMenuRef>> refs;
};

ZbMenuRefCom& zbmenurefcom();
void zbmenurefReset();

// Applies one value to ITEM as the declared kind (-99: stores it in the last
// RefCopy). Errors are reported (message box text) and give false.
bool ZbAttrSet(const ZbAttrValue& value, int declaredKind, ZbMenuItem* item);
MaybeText ZbAttrName(int attribute);

bool ZbMenuRefAdd(int kind, NullableText name, ZbMenuItem* item, int line);
// The unresolved references of that kind and exactly that name, in order.
std::vector<ZbMenuRef*> ZbMenuRefFind(int kind, NullableText name);
bool ZbMenuRefApply(const ZbMenuRef* ref, ZbMenuItem* item);
void ZbMenuRefPlace(ZbMenuRef* ref, ZbMenuItem* item);
bool ZbMenuRefCopy(ZbMenuItem* blockItem, ZbMenuRef* ref);
// A copied button takes over the pending RefJumps of its model.
void ZbMenuRefDuplicate(const ZbMenuItem* button, ZbMenuItem* copy);
// A placeholder copied with its subtree: the pending RefCopy is recorded
// again for the copy. Returns the new placeholder.
ZbMenuItem* zbMenuRefCopyPlaceholder(const ZbMenuItem* placeholder, ZbMenuItem* newParent);

// The path of the file being read, empty for the compiled-in text.
std::string zbMenuSourceName();

// The message-box report of a menu-description error (the caller ends the
// parse through the fatal report).
void zbMenuErrorBox(std::string_view text);

}  // namespace liskavor
