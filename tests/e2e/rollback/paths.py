#!/usr/bin/env python3
"""Recovery follows its model whatever path reaches it.

    paths.py LISKAVOR TEARWRITE

A model M holding a WAMIT run is made in folder A (/PREFIX=./); sessions
on copies of it are killed inside CREATE WAVE-SPECTRUM, before its commit
record (at the command's last write to the model) or after it (at its
journal line), or inside the session's close (tests/support/tearwrite.cpp).
1. A backup copy of the killed folder (model, rollback file, journal) in
   folder C, opened after the original was reopened and went on with
   another command: the original's files are byte for byte as they were,
   and C's journal agrees with C's model (replayed into a fresh model, it
   prints the same).
2. A's close rollback file beside a model Y made by the same sessions and
   one more spectrum is refused, naming both files, and nothing changes.
3. The killed model opened through a hard link H.MOD, or through a
   symbolic link L.MOD: the command is undone through the rollback file of
   the name it was written under, and M opens afterwards. A session killed
   through the symbolic link leaves its rollback file beside M.MOD. A copy
   of the killed model under another name opens without the rollback
   file, which is M's while M is there and is the file it was written
   for: M's files stay as they were, and M's open then undoes the command.
4. A full disk at the journal's trailer says that the session's close
   could not be journalled, not that a command was not.
5. The killed model opened through a hard link in another folder, where
   nothing of the killed session lies: killed inside CREATE WAVE-SPECTRUM
   or FILE READ at a spread of the command's writes to the model (before
   its commit record) or at its journal line (after it), the open through
   the link is refused with exit 1, saying to open the model by the name
   it was used under, and leaves every file byte for byte; the own name
   then undoes or completes the command, and the link opens the model
   afterwards. A session killed between commands leaves no rollback file:
   the link is refused as well, and the own name opens the model with the
   command; with its own name removed, the model opens through the link
   alone. A model closed properly opens through the link as ever.
   (ROLLBACK_SPREAD, 5 in the test suite, sets how many writes of the
   spectrum are tried, half as many of the read.)
"""
import os
import shutil
import sys
import tempfile

from harness import (FATAL, PRINTS, READ, SPECTRUM, SPECTRUM_LINE, Checks, Sessions, Terminal, files, journal_lines,
                     masked, spread)

LISKAVOR, TEARWRITE = sys.argv[1:3]
SPREAD = int(os.environ.get("ROLLBACK_SPREAD", "5"))
JS7 = "CREATE WAVE-SPECTRUM JS7 'later' JONSWAP SINGLE HS-TZ 4 9 3.3 0.07 0.09"
J2 = "CREATE WAVE-SPECTRUM J2 'more' JONSWAP SINGLE HS-TZ 5 10 3.3 0.07 0.09"
UNDONE = "was not completed: it has been undone"
COMPLETED = "was completed: the model file holds it"

CHECKS = Checks("paths")
fail = CHECKS.fail


def kind(folder, name="M"):
    """The kind of transaction of the rollback file of NAME.MOD in FOLDER
    (the byte after its layout tag: S start, C command, E close), or None."""
    path = os.path.join(folder, name + ".MOD-rollback")
    if not os.path.exists(path):
        return None
    data = open(path, "rb").read()
    return chr(data[8]) if len(data) > 8 else None


def kill_in(base, folder, commands, wanted, name="M", link=False):
    """A copy of BASE in FOLDER whose session of COMMANDS on NAME (LINK: a
    symbolic link to M.MOD) was killed at the last write to the model of a
    transaction of kind WANTED: the writes are tried from the session's
    last one back. The rollback file is looked for beside the link too."""
    total = SESSIONS.count_writes(base, commands, "M.MOD")
    for n in range(total, 0, -1):
        shutil.rmtree(folder, ignore_errors=True)
        SESSIONS.copy(base, folder)
        if link:
            os.symlink("M.MOD", os.path.join(folder, name + ".MOD"))
        run(folder, commands, name=name,
            fault={"TEARWRITE_NAME": "M.MOD", "TEARWRITE_MODE": "kill", "TEARWRITE_AT": str(n)})
        if wanted in (kind(folder), kind(folder, name)):
            return
    raise AssertionError("no write of %s's session to the model is in a transaction of kind %s" % (commands, wanted))


def backup_copy(base):
    """1. A backup copy of a crashed folder, opened after the original went
    on."""
    for moment, kill in (("before the commit record", lambda a: kill_in(base, a, [SPECTRUM], "C")),
                         ("after the commit record", SESSIONS.kill_in_commit)):
        a = os.path.join(WORK, "A1 " + moment)
        c = os.path.join(WORK, "C1 " + moment)
        if moment.startswith("after"):
            SESSIONS.copy(base, a)
        kill(a)
        SESSIONS.copy(a, c, names=("M.MOD", "M.MOD-rollback", "M.JNL"))
        code, out = run(a, [JS7])
        if code != 0 or FATAL.search(out):
            fail("1, %s: the original does not reopen and go on cleanly:\n%s" % (moment, out[-2000:]))
        original = files(a)
        code, out = run(c, [])
        if code != 0 or FATAL.search(out) or (UNDONE if moment.startswith("before") else COMPLETED) not in out:
            fail("1, %s: the copy does not recover cleanly (%d):\n%s" % (moment, code, out[-2000:]))
        if files(a) != original:
            fail("1, %s: opening the copy changed the original's files" % moment)
        if journal_lines(a, "CREATE WAVE-SPECTRUM JS7") != 1:
            fail("1, %s: the original's journal lost the command that followed" % moment)
        shown = prints(c)
        if shown is None or replayed(c) != shown:
            fail("1, %s: the copy's journal does not replay to the copy's model" % moment)
        holds, probe = SESSIONS.holds_spectrum(c)
        if holds is None or journal_lines(c, SPECTRUM_LINE) != (1 if holds else 0):
            fail("1, %s: the copy's journal holds the spectrum %d times, its model %s it:\n%s" %
                 (moment, journal_lines(c, SPECTRUM_LINE), "holds" if holds else "lacks", probe[-2000:]))


def same_commands(base):
    """2. A's close rollback file beside Y, made by the same sessions and one
    more spectrum."""
    a = os.path.join(WORK, "A2")
    kill_in(base, a, [SPECTRUM], "E")
    y = os.path.join(WORK, "Y2")
    SESSIONS.copy(base, y)
    code, out = run(y, [SPECTRUM, J2])
    assert code == 0, out
    shutil.copy(os.path.join(a, "M.MOD-rollback"), os.path.join(y, "M.MOD-rollback"))
    before = files(y)
    code, out = run(y, [])
    if code != 1 or "rollback file ./M.MOD-rollback was not written for the model file ./M.MOD" not in out:
        fail("2: another model's close rollback file is not refused (%d):\n%s" % (code, out[-2000:]))
    if files(y) != before:
        fail("2: the refused open changed the model, its journal or the rollback file")


def other_names(base):
    """3. The killed model opened through a hard and a symbolic link."""
    for how in ("hard link", "symbolic link"):
        a = os.path.join(WORK, "A3 " + how)
        kill_in(base, a, [SPECTRUM], "C")
        if how == "hard link":
            os.link(os.path.join(a, "M.MOD"), os.path.join(a, "H.MOD"))
        else:
            os.symlink("M.MOD", os.path.join(a, "H.MOD"))
        code, out = run(a, [], name="H")
        if code != 0 or FATAL.search(out) or UNDONE not in out:
            fail("3, %s: the killed command is not undone through the other name (%d):\n%s" %
                 (how, code, out[-2000:]))
        if os.path.exists(os.path.join(a, "M.MOD-rollback")):
            fail("3, %s: the rollback file is still there" % how)
        code, out = run(a, [])
        if code != 0 or FATAL.search(out) or "rollback" in out:
            fail("3, %s: the model does not open by its own name afterwards (%d):\n%s" % (how, code, out[-2000:]))
        holds, probe = SESSIONS.holds_spectrum(a)
        if holds is not False:
            fail("3, %s: the undone spectrum is in the model:\n%s" % (how, probe[-2000:]))
    # A copy of a killed model under another name: the rollback file bound
    # to it belongs to M, which is another file, there.
    a = os.path.join(WORK, "A3 copied")
    kill_in(base, a, [SPECTRUM], "C")
    shutil.copy(os.path.join(a, "M.MOD"), os.path.join(a, "K.MOD"))
    before = files(a)
    code, out = run(a, [], name="K")
    if code != 0 or FATAL.search(out) or "rollback" in out:
        fail("3: a copy under another name does not open beside the model the rollback file belongs to "
             "(%d):\n%s" % (code, out[-2000:]))
    if files(a) != before:
        fail("3: the open of the copy changed a file of the model's")
    code, out = run(a, [])
    if code != 0 or FATAL.search(out) or UNDONE not in out:
        fail("3: the model does not undo its command after its copy opened (%d):\n%s" % (code, out[-2000:]))


def symlink_session(base):
    """3. A session through a symbolic link killed inside the command: its
    rollback file lies beside M.MOD, and the next open by the model's own
    name undoes the command."""
    a = os.path.join(WORK, "A3 through a symbolic link")
    kill_in(base, a, [SPECTRUM], "C", name="L", link=True)
    if os.path.exists(os.path.join(a, "L.MOD-rollback")):
        fail("3: a session through a symbolic link left its rollback file beside the link")
    code, out = run(a, [])
    if code != 0 or FATAL.search(out) or UNDONE not in out:
        fail("3: the command killed through a symbolic link is not undone by the model's own name (%d):\n%s" %
             (code, out[-2000:]))
    # Killed at its journal line, after the commit record: reopened through
    # the link, the command is completed in the journal the session wrote,
    # the one beside the link.
    b = os.path.join(WORK, "B3 through a symbolic link")
    SESSIONS.copy(base, b)
    os.symlink("M.MOD", os.path.join(b, "L.MOD"))
    run(b, [SPECTRUM], name="L", fault={"TEARWRITE_NAME": "L.JNL", "TEARWRITE_MODE": "kill", "TEARWRITE_AT": "2"})
    if kind(b) != "C":
        fail("3: the session through the link was not killed inside its command's commit")
    code, out = run(b, [], name="L")
    if code != 0 or FATAL.search(out) or COMPLETED not in out:
        fail("3: the committed command is not completed through the link (%d):\n%s" % (code, out[-2000:]))
    if journal_lines(b, SPECTRUM_LINE, name="L.JNL") != 1:
        fail("3: the journal beside the link does not hold the completed command once")


def trailer(base):
    """4. A full disk at the journal's trailer (its writes: the header, the
    command's line, the trailer)."""
    folder = os.path.join(WORK, "trailer")
    SESSIONS.copy(base, folder)
    code, out = run(folder, [SPECTRUM], fault={"TEARWRITE_NAME": "M.JNL", "TEARWRITE_MODE": "enospc",
                                               "TEARWRITE_AT": "3"})
    if code != 1 or "Cannot write the journal file ./M.JNL: No space left on device" not in out:
        fail("4: a full disk at the trailer is not reported, or ends with %d:\n%s" % (code, out[-2000:]))
    if "The session's close could not be journalled." not in out or "The command is not journalled." in out:
        fail("4: the failed trailer is not told as the session's close:\n" + out[-2000:])


def refused_through_link(where, a, b):
    """The open of H.MOD in B, a hard link of A's M.MOD left open by a
    killed session: refused, every file of both folders as it was."""
    before = files(a, names=("M.MOD", "M.JNL", "M.MOD-rollback", "M.MOD.lock"))
    code, out = run(b, [], name="H")
    if code != 1 or FATAL.search(out) or "The model file ./H.MOD is not opened by this name:" not in out or \
            "Open it by the name it was used under" not in out or \
            "names (links) and open it again." not in out:
        fail(where + ": the open through the link is not refused plainly (%d):\n%s" % (code, out[-2000:]))
    if files(a, names=("M.MOD", "M.JNL", "M.MOD-rollback", "M.MOD.lock")) != before:
        fail(where + ": the refused open through the link changed a file of the model's own name")
    left = sorted(name for name in os.listdir(b) if name.startswith("H.") and name != "H.MOD")
    if left:
        fail(where + ": the refused open through the link left files beside it: %s" % left)


def linked(where, a):
    """Folder B beside A with a hard link H.MOD of A's M.MOD."""
    b = os.path.join(WORK, "B " + where)
    SESSIONS.copy(WORK, b, names=())
    os.link(os.path.join(a, "M.MOD"), os.path.join(b, "H.MOD"))
    return b


def other_folder(base):
    """5. The killed model opened through a hard link in another folder."""
    # Killed inside the command, at writes whose rollback file is left
    # beside M.MOD, before the commit record (undone) or after it
    # (completed). The session's start writes the model first, its close
    # last: the command's writes are those of its session less those of a
    # session without it, and begin at the first write that leaves the
    # rollback file of a command.
    def killed(where, command, target, n):
        a = os.path.join(WORK, "A " + where)
        shutil.rmtree(a, ignore_errors=True)
        SESSIONS.copy(base, a)
        run(a, [command], fault={"TEARWRITE_NAME": target, "TEARWRITE_MODE": "kill", "TEARWRITE_AT": str(n)})
        return a

    around = SESSIONS.count_writes(base, [], "M.MOD")
    kinds = {}
    low, high = 1, around
    while low < high:
        middle = (low + high) // 2
        kinds[middle] = kind(killed("5, first", SPECTRUM, "M.MOD", middle))
        low, high = (middle + 1, high) if kinds[middle] == "S" else (low, middle)
    first = low
    if (kinds[first] if first in kinds else kind(killed("5, first", SPECTRUM, "M.MOD", first))) != "C":
        raise AssertionError("no write of the spectrum's session leaves the rollback file of a command")
    points = []
    states = {}
    before = prints(base)
    for command, tried in ((SPECTRUM, SPREAD), (READ, max(2, SPREAD // 2))):
        after = os.path.join(WORK, "A5 after " + command.split(" ")[0])
        SESSIONS.copy(base, after)
        code, out = run(after, [command])
        assert code == 0, out
        states[command] = {"before": before, "after": prints(after)}
        assert None not in states[command].values() and states[command]["before"] != states[command]["after"]
        own = SESSIONS.count_writes(base, [command], "M.MOD") - around
        points += [(command, "M.MOD", first - 1 + n) for n in spread(own, tried)]
        points.append((command, "M.JNL", 2))
    inside = 0
    print("5: killed at %s" % ", ".join("write %d of %s in %s" % (n, target, command.split(" ")[0])
                                        for command, target, n in points), flush=True)
    for command, target, n in points:
        where = "5, %s killed at write %d of %s" % (command.split(" ")[0], n, target)
        a = killed(where, command, target, n)
        if kind(a) != "C":
            print(where + ": not inside the command", flush=True)
            continue
        inside += 1
        b = linked(where, a)
        refused_through_link(where, a, b)
        code, out = run(a, [])
        if code != 0 or FATAL.search(out) or "rollback" in out or os.path.exists(os.path.join(a, "M.MOD-rollback")) \
                or (target == "M.JNL" and COMPLETED not in out):
            fail(where + ": the own name does not recover the model (%d):\n%s" % (code, out[-2000:]))
        # Through the link the model prints as after the command when it
        # was completed, as before it when it was undone.
        code, out = run(b, PRINTS, name="H")
        shown = os.path.join(b, "prx.csv")
        shown = masked(open(shown, errors="replace").read()) if os.path.exists(shown) else None
        wanted = "after" if target == "M.JNL" else "before"
        if code != 0 or FATAL.search(out) or "not opened by this name" in out or shown != states[command][wanted]:
            fail(where + ": the recovered model does not open through the link as %s the command (%d):\n%s" %
                 (wanted, code, out[-2000:]))
    if inside < 4:
        fail("5: only %d of the writes tried were inside a command" % inside)

    # Killed between commands, at a terminal: no rollback file anywhere.
    for alone in (False, True):
        where = "5, killed between commands" + (", its own name removed" if alone else "")
        a = os.path.join(WORK, "A " + where)
        SESSIONS.copy(base, a)
        session = Terminal(LISKAVOR, a)
        answer = session.read_until("\n# ") and session.command(SPECTRUM)
        session.kill()
        if answer is None or os.path.exists(os.path.join(a, "M.MOD-rollback")):
            fail(where + ": the session was not killed between commands:\n" + session.seen[-2000:])
            continue
        b = linked(where, a)
        if alone:
            os.remove(os.path.join(a, "M.MOD"))
            code, out = run(b, [], name="H")
            os.rename(os.path.join(b, "H.MOD"), os.path.join(b, "M.MOD"))
            holds, probe = SESSIONS.holds_spectrum(b) if code == 0 else (None, out)
        else:
            refused_through_link(where, a, b)
            code, out = run(a, [])
            holds, probe = SESSIONS.holds_spectrum(a) if code == 0 else (None, out)
        if code != 0 or FATAL.search(out) or "NOT BEEN CLOSED" not in out or "not opened by this name" in out:
            fail(where + ": the model does not open as left by the session (%d):\n%s" % (code, out[-2000:]))
        if holds is not True:
            fail(where + ": the model lost the accepted command:\n" + probe[-2000:])

    # Closed properly: the link opens the model and goes on with it.
    a = os.path.join(WORK, "A5 closed")
    SESSIONS.copy(base, a)
    b = linked("closed", a)
    code, out = run(b, [JS7], name="H")
    if code != 0 or FATAL.search(out) or "not opened by this name" in out:
        fail("5: the model closed properly does not open through the link (%d):\n%s" % (code, out[-2000:]))


WORK = tempfile.mkdtemp(prefix="liskavor-paths-", dir=os.environ.get("TMPDIR"))
SESSIONS = Sessions(LISKAVOR, TEARWRITE, WORK)
run, prints, replayed = SESSIONS.run, SESSIONS.prints, SESSIONS.replayed
with CHECKS.ending(WORK):
    BASE = SESSIONS.make_base()
    backup_copy(BASE)
    same_commands(BASE)
    other_names(BASE)
    symlink_session(BASE)
    trailer(BASE)
    other_folder(BASE)
