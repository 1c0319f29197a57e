#!/usr/bin/env bash
# The journal of the whole menu walk (every command a new model offers,
# ":" at every prompt that shows a default) replays in line mode into a new
# model that prints as the walked one does.
set -u
liskavor="$1"
walk="$2"
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e.sh"
e2e_begin

"$walk" --gtest_filter='MenuWalkTest.*' >walk.txt 2>&1 || { fail "the menu walk failed"; show walk.txt; }
[ -f WALK.JNL ] || { fail "the walk left no journal"; e2e_end "menu walk replay"; }
expect_replay WALK

e2e_end "menu walk replay"
