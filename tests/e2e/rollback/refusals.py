"""Results files that FILE READ refuses, for the tests of what a session
does after a refused read (tests/e2e/rollback/dataset.py and
tests/windowed/dataset.sh, which runs them as

    python3 refusals.py FOLDER

to write all of them into FOLDER)."""
import os
import subprocess
import sys

from harness import FIXTURE

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
import uif_cards  # noqa: E402


def full_run(folder):
    """A WAMIT run whose field pressures at 70 points and 360 headings of
    one period need more of a body's directory than it has."""
    os.makedirs(folder)
    base = os.path.join(folder, "box")
    line = "%14.6E %10.4f %5d %14.6E %10.4f %14.6E %14.6E\n"
    with open(base + ".3", "w") as f:
        f.writelines(line % (8.0, beta, mode, 1.0, 0.0, 1.0, 0.0) for beta in range(360) for mode in range(1, 7))
    with open(base + ".6", "w") as f:
        f.writelines(line % (8.0, beta, point, 2.0, 0.0, 2.0, 0.0) for beta in range(360) for point in range(1, 71))
    with open(base + ".fpt", "w") as f:
        f.write("   70\n" + "".join("%5d %12.4f %12.4f %12.4f\n" % (p, p, 0.0, -5.0) for p in range(1, 71)))


def bad_run(folder):
    """The fixture's run with a line of its motion file that is not
    numbers."""
    subprocess.run([sys.executable, FIXTURE, folder, "ship"], check=True, stdout=subprocess.DEVNULL)
    path = os.path.join(folder, "ship.4")
    lines = open(path).readlines()
    lines.insert(10, "  1.000000E+01     0.0000     3   bad\n")
    open(path, "w").writelines(lines)


def interface_files(folder):
    """GARBLED.UIF with its third line no record, and SHORT.UIF, the same
    file without its last lines (IEND among them)."""
    records = []
    uif_cards.record(records, "WGLOBDEF", 9.81, 1025.0, 0, 0)
    uif_cards.record(records, "WBODCON", 1, 1, 1, 1, 1, 0.0)
    uif_cards.record(records, "WBODY", 1, 100.0, *([0.0] * 29))
    whole = os.path.join(folder, "whole.uif")
    uif_cards.write(whole, records)
    lines = open(whole).readlines()
    open(os.path.join(folder, "GARBLED.UIF"), "w").writelines(lines[:2] + ["WBODCON  no numbers here\n"] + lines[3:])
    open(os.path.join(folder, "SHORT.UIF"), "w").writelines(lines[:-3])


if __name__ == "__main__":
    full_run(os.path.join(sys.argv[1], "full"))
    bad_run(os.path.join(sys.argv[1], "bad"))
    interface_files(sys.argv[1])
