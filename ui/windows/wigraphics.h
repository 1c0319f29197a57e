// The device windows of the screen driver as windows of the window-system
// layer: the windowed program installs this at start, line mode and tests
// of the drawing keep the headless graphics window layer.
//
// A device window is a Graphics control that shows the layer's client
// surface and hands its messages to the layer's window procedure: kind 1
// fills a top-level window of its own, kind 2 lies in the window of device
// window p, kind 3 in the window whose handle is p (the main window, which
// the new window announces itself to and which takes the first one as its
// graphics pane).
#pragma once

#include "platform/wsys/wsys.h"

namespace liskavor {

// Makes the graphics window layer create, show, move, size and destroy its
// windows through the window-system layer, and announce new ones.
void wiGraphicsInstall();
// The procedure of a device window's control: its messages go on to the
// graphics window layer's window procedure.
long wiGraphicsWndProc(const WsMessage& message);

}  // namespace liskavor
