// The program's own bitmap resources: the pictures of the main window's
// tool-bar buttons and of the tool buttons along the top of the DISPLAY
// dialogs. Each button has a normal picture (its resource name with "U"),
// a pressed one ("D") and an insensitive one ("I"); all show a short text
// that says what the button does: dark on light grey in a raised frame,
// light on dark grey in a sunken frame when pressed, grey when insensitive.
#pragma once

#include <string_view>

namespace liskavor {

// Width and height of the main window's tool-bar pictures and of the
// dialogs' tool-button pictures (these fit the 26 x 23 pixel cells that
// the menu description gives them).
inline constexpr int kWiToolBitmapWidth = 36;
inline constexpr int kWiToolBitmapHeight = 24;
inline constexpr int kWiDialogBitmapWidth = 24;
inline constexpr int kWiDialogBitmapHeight = 22;

// A new bitmap (a number of the window-system layer) with the picture of
// the resource NAME (case-insensitive); 0 when the program has no such
// resource.
int wiBitmapLoad(std::string_view name);
// The text a resource's picture shows ("" when there is no such resource).
std::string_view wiBitmapText(std::string_view name);

}  // namespace liskavor
