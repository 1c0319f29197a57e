#!/usr/bin/env bash
# Help in line mode with the help probe's menu: "??" shows the help file's
# texts marked for line mode (and leaves out those for the main window),
# followed by the alternatives and the general selection help; the help
# file is found through HELPFILE or, without it, by the menu description's
# name; the Help menu's pages and the Debug switches answer line-mode
# commands with their exact texts.
set -u
probe="$1"
src="$2"
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e.sh"
e2e_begin

run() {  # run PREFIX COMMAND-FILE [ARGUMENT...]
  local prefix="$1" file="$2"
  shift 2
  "$probe" -L /MENUFILE="$src/help.mnu" /PREFIX="$prefix" /NAME=j /STATUS=new /COMMAND-FILE="$file" "$@" \
    </dev/null >"${prefix}out.txt" 2>&1
}
dashes="----------------------------------------------------------------------"

# 1. The help file named by HELPFILE.
cat >cmds.txt <<'CMDS'
??
print ??
..
debug callback header all
debug callback xs-print-switch error
debug callback data-buffer-dump off
debug hidden
exit
CMDS
run h1_ cmds.txt /HELPFILE="$src/help.hlp"
rc=$?
[ "$rc" -eq 0 ] || fail "help file run: exit code $rc, expected 0"
# The menu bar's entry: header, both-mode lines, not the window-only line;
# then the alternatives and the selection help without its wildcard part.
cat >expected.txt <<EXPECTED
??
     ----------------------------- Help probe -----------------------------

     The probe's own menu bar.
     Back to both modes.
     FILE    PRINT   DEBUG   EXIT    HELP    
     ------------------------ Line mode selection -------------------------


     ----  Abbreviation:

     Alternatives can be abbreviated up to each hyphen (-). For example,
     COMMAND-INPUT-FILE can be abbreviated: C-I-F or COM or C-IN .
     An abbreviation must be unique. An exact match is always preferred.

     ----  Help:

     Typing: text?   will list all alternatives matching: text .
     Typing: text??  may give specific info on all items matching: text .

     $dashes
print ??
     Print help for line mode.

     ----  Second entry

     Second print entry.
     PRINT        PRINT-FILE   
EXPECTED
sed -n '/^??$/,/^     PRINT        PRINT-FILE/p' h1_out.txt >got.txt
diff got.txt expected.txt >/dev/null || { fail "help texts of ??"; diff got.txt expected.txt; }
expect_no_text h1_out.txt "Only in the main window."
expect_no_text h1_out.txt "never shown"
expect_no_text h1_out.txt "Help file comment"
# The Debug switches: the header switch announces itself and then makes
# every later callback call visible.
cat >expected.txt <<'EXPECTED'
debug callback header all
Setting Callback Header Debug option to: All
debug callback xs-print-switch error
Calling: ZbDebugCbkCbk(Dbg+Cbk+Upd)
Calling: ZbDebugCbkCbk(Dbg+Cbk+Acc)
Setting XS print switch to: Error
debug callback data-buffer-dump off
Calling: ZbDebugCbkCbk(Dbg+Cbk+Upd)
Calling: ZbDebugCbkCbk(Dbg+Cbk+Acc)
debug hidden
Calling: ZbDebugVisCbk(Dbg+Hid+Acc)
exit
Calling: TSTEXIT(Exit+Acc)
EXPECTED
sed -n '/^debug callback header all$/,$p' h1_out.txt >got.txt
diff got.txt expected.txt >/dev/null || { fail "Debug switches"; diff got.txt expected.txt; }
grep -q '^debug' h1_j.jnl && fail "Debug commands are not journalled"

# 2. Without HELPFILE the menu description's name gives the file; the
# Help menu's pages answer line-mode commands.
cp "$src/help.hlp" HELPPROG.hlp
cat >cmds.txt <<'CMDS'
??
help about-help
help line-mode selecting
help line-mode defaults
$ depth = 2 $
help programming-mode variables
help command-input-file
exit
CMDS
run h2_ cmds.txt
rc=$?
[ "$rc" -eq 0 ] || fail "help pages run: exit code $rc, expected 0"
expect_line h2_out.txt "     The probe's own menu bar."
expect_line h2_out.txt "     ----------------------------- About Help -----------------------------"
expect_line h2_out.txt "     Select: Command Input File   to get information about using"
expect_line h2_out.txt "                                  command input files."
expect_line h2_out.txt "     Type: ??   to get more specific information."
expect_no_text h2_out.txt "using the mouse"
expect_line h2_out.txt "     ----  Wildcards:"
expect_line h2_out.txt "     For example, x*y&&1 matches xabycc1 and xy111 but not xaby11 ."
expect_line h2_out.txt "     --------------------- Line mode - Default values ---------------------"
expect_line h2_out.txt "     Type: ;         to accept several defaults, until no default exists"
expect_line h2_out.txt "  The following variables have been defined:"
expect_line h2_out.txt "     depth   "
expect_line h2_out.txt "     Type: @..            to close the last opened input file."
expect_line h2_out.txt "     $dashes"

# 3. No help file at all: "??" still lists the alternatives.
rm HELPPROG.hlp
printf '??\nexit\n' >cmds.txt
run h3_ cmds.txt
rc=$?
[ "$rc" -eq 0 ] || fail "no help file: exit code $rc, expected 0"
expect_no_text h3_out.txt "menu bar."
expect_line h3_out.txt "     FILE    PRINT   DEBUG   EXIT    HELP    "

e2e_end "line-mode help"
