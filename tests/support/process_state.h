// The state of a fresh process, for test fixtures.
#pragma once

namespace liskavor {

// Puts the state of every module the test program holds back to what a
// fresh process starts with: all units closed (5 and 6 connected again), no
// shutdown steps, no exit hook, no open model database, empty message and
// output buffers, every cached identifier dropped. A fixture calls it first
// in SetUp (and in TearDown when it leaves state behind), then sets up what
// its tests need.
void resetProcessState();

}  // namespace liskavor
