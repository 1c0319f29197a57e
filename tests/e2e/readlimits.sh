#!/usr/bin/env bash
# FILE READ of interface files at and past what it reads, formatted and
# unformatted alike (tests/e2e/fileread/limits_uif.py), one model taking
# every file in turn:
# 1. Conditions are read from 1 up to the first without a WBODCON record;
#    the bodies after it are named. A file without one for condition 1
#    reads no body, and the model stays whole.
# 2. A record longer than the 10000 words the read takes is refused, naming
#    its line (record) and the limit; one of 10000 words is read.
# 3. A scatter diagram whose parts hold other cells than it gives is refused
#    naming its line; one of 625 cells in one record is read.
# Every session opens the model the one before it left without calling it
# incomplete; the refused reads add nothing to it (the six bodies read are
# BODY1 to BODY6), and its journal replays to the same model.
set -u
liskavor="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../support/e2e.sh"
e2e_begin

python3 "$here/fileread/limits_uif.py" . || { echo "cannot write the fixtures"; exit 2; }
printf 'EXIT\n' >exit.cmd
"$liskavor" -L /PREFIX=./ /NAME=M1 /STATUS=NEW <exit.cmd >new.txt 2>&1
expect_code $? 0 "new model"

# kind|exit code|line (record) refused, 0 none|texts, "~" between them
while IFS='|' read -r kind code at texts; do
  for format in UIF-FORMATTED UIU-UNFORMATTED; do
    ext="${format%%-*}"
    out="$kind.$ext.txt"
    printf "FILE READ %s '' %s\nEXIT\n" "$format" "$kind" >read.cmd
    "$liskavor" -L /PREFIX=./ /NAME=M1 /STATUS=OLD <read.cmd >"$out" 2>&1
    expect_code $? "$code" "FILE READ of $kind.$ext"
    expect_no_text "$out" "incorrect or incomplete"
    expect_no_text "$out" "runtime error"
    IFS='~' read -ra lines <<<"$texts"
    for line in "${lines[@]}"; do expect_text "$out" "$line"; done
    if [ "$at" -gt 0 ]; then
      unit=Line
      [ "$ext" = UIU ] && unit=Record
      expect_text "$out" "$unit $at of the Result Interface File cannot be read:"
      expect_text "$out" "$kind.$ext"
    fi
  done
done <<'CASES'
condition2|0|0|has no WBODCON record of condition 1,~so the records of the conditions after it are not read:~  body 1 (condition 2)
conditions13|0|0|has no WBODCON record of condition 2,~  body 3 (condition 3)~Current body is now: BODY
bodcon10000|0|0|Current body is now: BODY
bodcon10003|1|3|Its WBODCON record has 10003 words; the limit is 10000.
scatter625|0|0|Current body is now: BODY~Transferring scatter diagrams
scatter3340|1|99|Its WSCATTER record has 10028 words; the limit is 10000.
scatter5of1|1|99|Its WSCATTER record gives scatter diagram 1 of 5 cells of 3 values,~15 values in all, but the diagram's parts hold 3.
CASES
# The file without a body for condition 1 read nothing; the diagram of 625
# cells was read (the second time its name exists).
expect_no_text condition2.UIF.txt "Transferring data for body"
expect_text scatter625.UIF.txt "Total probability of the scatter diagram:   1.00"

# The model after it all: the six bodies read, opened as any other.
printf 'SELECT DATA-SET ?\n..\n' >list.cmd
"$liskavor" -L /PREFIX=./ /NAME=M1 /STATUS=OLD <list.cmd >list.txt 2>&1
expect_code $? 0 "the model opened after the reads"
expect_no_text list.txt "incorrect or incomplete"
expect_text list.txt "BODY6"
expect_replay M1
e2e_end "readlimits"
