#!/usr/bin/env bash
# Axis titles that the user specifies (SET GRAPH X/Y/ZAXIS-ATTRIBUTES TITLE
# SPECIFIED) are the ones drawn, over the titles every display gives its
# axes: on a response-variable graph, on a second-order surface (the Z
# axis too) and on a graph of the environment library. Back to DEFAULT,
# the displays' own titles return. Each display goes to a PostScript file
# of its own, drawn with hardware characters so that its texts can be read.
set -u
liskavor="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../support/e2e.sh"
e2e_begin

python3 "$here/printall/p1_uif.py" P1.UIF || { echo "cannot write the fixture"; exit 2; }
printf "FILE READ UIF-FORMATTED '' P1\nCREATE WAVE-SPECTRUM J1 'jonswap' JONSWAP SINGLE HS-TZ 3 8 3.3 0.07 0.09\nEXIT\n" |
  "$liskavor" -L /PREFIX=./ /NAME=M /STATUS=NEW >new.txt 2>&1
expect_code $? 0 "new model with the fixture"

# file | DISPLAY command | the display's own axis titles, X Y [Z], as
# the PostScript file writes them (up to a character that it escapes)
displays=(
  "rv|RESPONSE-VARIABLE HEAVE ( 0 90 )|(Angular Frequency |(Amplitude)"
  "surface|RESPONSE-VARIABLE SECOND-ORDER SURFACE MOTSUM3 0 0|(Angular Frequency |(Angular Frequency |(Amplitude)"
  "spectrum|WAVE-SPECTRUM ( J1 )|(Angular Frequency |(Energy density "
)
# session PREFIX TITLE...: the displays into PREFIXfile.PS after the X, Y
# and Z titles are set to TITLE... .
session() {
  local prefix="$1" axis
  shift
  echo "SET DRAWING CHARACTER-TYPE HARDWARE"
  echo "SET PLOT FORMAT POSTSCRIPT"
  echo "SET DISPLAY DESTINATION FILE"
  for axis in X Y Z; do
    echo "SET GRAPH ${axis}AXIS-ATTRIBUTES TITLE $1"
    shift
  done
  for entry in "${displays[@]}"; do
    IFS='|' read -r file command _ <<<"$entry"
    echo "SET PLOT FILE $prefix $file"
    echo "DISPLAY $command"
  done
  echo "EXIT"
}

session u_ "SPECIFIED 'My X title'" "SPECIFIED 'My Y title'" "SPECIFIED 'My Z title'" >user.cmd
"$liskavor" -L /PREFIX=./ /NAME=M /STATUS=OLD <user.cmd >user.txt 2>&1
expect_code $? 0 "displays with the user's titles"
session d_ DEFAULT DEFAULT DEFAULT >default.cmd
"$liskavor" -L /PREFIX=./ /NAME=M /STATUS=OLD <default.cmd >default.txt 2>&1
expect_code $? 0 "displays with their own titles"

for entry in "${displays[@]}"; do
  IFS='|' read -r file _ own <<<"$entry"
  IFS='|' read -r -a titles <<<"$own"
  [ -f "u_$file.PS" ] && [ -f "d_$file.PS" ] || { fail "$file: no plot file"; continue; }
  for k in "${!titles[@]}"; do
    axis="XYZ"
    axis="${axis:$k:1}"
    expect_text "u_$file.PS" "(My $axis title)"
    expect_no_text "d_$file.PS" "(My $axis title)"
    expect_text "d_$file.PS" "${titles[$k]}"
  done
  # None of the display's own axis titles is drawn over the user's.
  for title in "${titles[@]}"; do expect_no_text "u_$file.PS" "$title"; done
done

e2e_end "axis titles"
