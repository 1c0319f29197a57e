#!/usr/bin/python3
"""A small walker of binary Computer Graphics Metafiles (ISO/IEC 8632-3).

Reads a binary CGM from BEGIN METAFILE to END METAFILE and prints one line
per element, with the parameters of the elements it knows decoded by the
precisions the metafile itself declares. It checks the structure on the
way: every element header on an even byte, every length within the file,
every pad byte zero, the parameters of each decoded element filling its
length exactly, the elements inside METAFILE DEFAULTS REPLACEMENT filling
it exactly, pictures nested right and nothing after END METAFILE.

    cgm_walk.py FILE        prints the listing; exit 1 with a message on
                            the first fault

It is written from the standard alone, independently of the program's
writers, so the program's tests can read what those writers wrote.
"""
import struct
import sys

NAMES = {
    (0, 0): "NO-OP", (0, 1): "BEGIN METAFILE", (0, 2): "END METAFILE", (0, 3): "BEGIN PICTURE",
    (0, 4): "BEGIN PICTURE BODY", (0, 5): "END PICTURE",
    (1, 1): "METAFILE VERSION", (1, 2): "METAFILE DESCRIPTION", (1, 3): "VDC TYPE",
    (1, 4): "INTEGER PRECISION", (1, 5): "REAL PRECISION", (1, 6): "INDEX PRECISION",
    (1, 7): "COLOUR PRECISION", (1, 8): "COLOUR INDEX PRECISION", (1, 9): "MAXIMUM COLOUR INDEX",
    (1, 10): "COLOUR VALUE EXTENT", (1, 11): "METAFILE ELEMENT LIST",
    (1, 12): "METAFILE DEFAULTS REPLACEMENT", (1, 13): "FONT LIST", (1, 14): "CHARACTER SET LIST",
    (2, 1): "SCALING MODE", (2, 2): "COLOUR SELECTION MODE", (2, 3): "LINE WIDTH SPECIFICATION MODE",
    (2, 4): "MARKER SIZE SPECIFICATION MODE", (2, 6): "VDC EXTENT", (2, 7): "BACKGROUND COLOUR",
    (3, 1): "VDC INTEGER PRECISION", (3, 2): "VDC REAL PRECISION",
    (4, 1): "POLYLINE", (4, 3): "POLYMARKER", (4, 4): "TEXT", (4, 7): "POLYGON", (4, 9): "CELL ARRAY",
    (4, 12): "CIRCLE", (4, 15): "CIRCULAR ARC CENTRE",
    (5, 2): "LINE TYPE", (5, 3): "LINE WIDTH", (5, 4): "LINE COLOUR", (5, 6): "MARKER TYPE",
    (5, 7): "MARKER SIZE", (5, 8): "MARKER COLOUR", (5, 10): "TEXT FONT INDEX", (5, 11): "TEXT PRECISION",
    (5, 12): "CHARACTER EXPANSION FACTOR", (5, 13): "CHARACTER SPACING", (5, 14): "TEXT COLOUR",
    (5, 15): "CHARACTER HEIGHT", (5, 16): "CHARACTER ORIENTATION", (5, 19): "CHARACTER SET INDEX",
    (5, 22): "INTERIOR STYLE", (5, 23): "FILL COLOUR", (5, 24): "HATCH INDEX", (5, 25): "PATTERN INDEX",
    (5, 32): "PATTERN TABLE", (5, 33): "PATTERN SIZE", (5, 34): "COLOUR TABLE",
}


class WalkError(Exception):
    pass


def num(v):
    """A number as the listing shows it: 4 decimals at most."""
    r = round(v, 4)
    if r == 0:
        r = 0.0
    return "%g" % r


class Params:
    """The parameter bytes of one element, read by the current precisions."""

    def __init__(self, data, prec):
        self.data = data
        self.pos = 0
        self.prec = prec

    def left(self):
        return len(self.data) - self.pos

    def take(self, n):
        if self.pos + n > len(self.data):
            raise WalkError("parameters end early (%d bytes, %d more wanted)" % (len(self.data), self.pos + n - len(self.data)))
        b = self.data[self.pos:self.pos + n]
        self.pos += n
        return b

    def signed(self, bits):
        return int.from_bytes(self.take(bits // 8), "big", signed=True)

    def unsigned(self, bits):
        return int.from_bytes(self.take(bits // 8), "big", signed=False)

    def integer(self):
        return self.signed(self.prec["integer"])

    def index(self):
        return self.signed(self.prec["index"])

    def colour_index(self):
        return self.unsigned(self.prec["colour_index"])

    def enum(self):
        return self.signed(16)

    def real_of(self, form, whole, frac):
        if form == 0:  # floating point
            if whole + frac == 32:
                return struct.unpack(">f", self.take(4))[0]
            return struct.unpack(">d", self.take(8))[0]
        w = self.signed(whole)
        f = self.unsigned(frac)
        return w + f / float(1 << frac)

    def real(self):
        return self.real_of(*self.prec["real"])

    def vdc(self):
        if self.prec["vdc_type"] == 0:
            return self.signed(self.prec["vdc_integer"])
        return self.real_of(*self.prec["vdc_real"])

    def point(self):
        x = self.vdc()
        y = self.vdc()
        return "(%s, %s)" % (num(x), num(y))

    def points(self):
        out = []
        while self.left() > 0:
            out.append(self.point())
        return out

    def colour(self):
        bits = self.prec["colour"]
        return "(%d, %d, %d)" % (self.unsigned(bits), self.unsigned(bits), self.unsigned(bits))

    def string(self):
        n = self.unsigned(8)
        if n == 255:
            raise WalkError("long strings are not read")
        return self.take(n).decode("latin-1")


def decode(cls, eid, p, prec, listing, depth):
    """The text of the parameters of element (cls, eid); updates PREC."""
    key = (cls, eid)
    if key in ((0, 1), (0, 3), (1, 2)):
        return repr(p.string())
    if key == (1, 1) or key in ((1, 4), (1, 6), (1, 7), (1, 8)):
        v = p.integer()
        names = {(1, 4): "integer", (1, 6): "index", (1, 7): "colour", (1, 8): "colour_index"}
        if key in names:
            prec[names[key]] = v
        return str(v)
    if key == (1, 3):
        prec["vdc_type"] = p.enum()
        return ["integer", "real"][prec["vdc_type"]] if prec["vdc_type"] in (0, 1) else str(prec["vdc_type"])
    if key in ((1, 5), (3, 2)):
        form = p.enum()
        whole = p.integer()
        frac = p.integer()
        prec["real" if key == (1, 5) else "vdc_real"] = (form, whole, frac)
        return "%s %d %d" % ("fixed" if form == 1 else "floating", whole, frac)
    if key == (3, 1):
        prec["vdc_integer"] = p.integer()
        return str(prec["vdc_integer"])
    if key == (1, 9):
        return str(p.colour_index())
    if key == (1, 10):
        return "%s %s" % (p.colour(), p.colour())
    if key == (1, 11):
        n = p.integer()
        pairs = ["(%d, %d)" % (p.index(), p.index()) for _ in range(n)]
        return "%d %s" % (n, " ".join(pairs))
    if key == (1, 14):
        out = []
        while p.left() > 0:
            kind = p.enum()
            out.append("%d %r" % (kind, p.string()))
        return " ".join(out)
    if key == (1, 12):
        inner = walk_elements(p.data, prec, listing, depth + 1, inside_defaults=True)
        p.pos = len(p.data)
        return "(%d elements)" % inner
    if key == (2, 1):
        mode = p.enum()
        raw = p.take(4)
        # The scale factor is always a 32-bit floating-point number.
        factor = struct.unpack(">f", raw)[0]
        return "%s %s [%s]" % ("metric" if mode == 1 else "abstract", num(factor), raw.hex(" "))
    if key in ((2, 2), (2, 3), (2, 4), (5, 11), (5, 22)):
        return str(p.enum())
    if key == (2, 6):
        return "%s %s" % (p.point(), p.point())
    if key == (2, 7):
        return p.colour()
    if key in ((4, 1), (4, 3), (4, 7)):
        return " ".join(p.points())
    if key == (4, 4):
        at = p.point()
        final = p.enum()
        return "%s %d %r" % (at, final, p.string())
    if key == (4, 9):
        corners = [p.point() for _ in range(3)]
        nx, ny, local = p.integer(), p.integer(), p.integer()
        mode = p.enum()
        bits = local if local else prec["colour_index"]
        cells = []
        for _ in range(ny):
            row = [p.unsigned(bits) for _ in range(nx)]
            cells.extend(row)
            # Rows start on a 16-bit boundary.
            if (nx * bits // 8) % 2:
                p.take(1)
        return "%s nx=%d ny=%d prec=%d mode=%d %s" % (" ".join(corners), nx, ny, local, mode, cells)
    if key == (4, 12):
        return "%s %s" % (p.point(), num(p.vdc()))
    if key == (4, 15):
        return "%s %s %s %s" % (p.point(), p.point(), p.point(), num(p.vdc()))
    if key in ((5, 2), (5, 6), (5, 10), (5, 19), (5, 24), (5, 25)):
        return str(p.index())
    if key in ((5, 4), (5, 8), (5, 14), (5, 23)):
        return str(p.colour_index())
    if key in ((5, 3), (5, 12), (5, 13)):
        return num(p.real())
    if key in ((5, 7), (5, 15)):
        return num(p.vdc())
    if key in ((5, 16), (5, 33)):
        return " ".join(num(p.vdc()) for _ in range(4))
    if key == (5, 32):
        index, nx, ny, local = p.index(), p.integer(), p.integer(), p.integer()
        bits = local if local else prec["colour_index"]
        cells = [p.unsigned(bits) for _ in range(nx * ny)]
        return "%d nx=%d ny=%d prec=%d %s" % (index, nx, ny, local, cells)
    if key == (5, 34):
        start = p.colour_index()
        colours = []
        while p.left() > 0:
            colours.append(p.colour())
        return "%d %s" % (start, " ".join(colours))
    if cls == 0 and eid in (2, 4, 5):
        return ""
    # Not decoded: its bytes count as read.
    p.pos = len(p.data)
    return "[%d bytes]" % len(p.data)


def read_element(data, pos):
    """(class, id, parameters, next position) of the element at POS."""
    if pos % 2:
        raise WalkError("element header at odd offset %d" % pos)
    if pos + 2 > len(data):
        raise WalkError("header cut off at offset %d" % pos)
    word = int.from_bytes(data[pos:pos + 2], "big")
    cls, eid, length = word >> 12, (word >> 5) & 0x7F, word & 0x1F
    pos += 2
    params = b""
    if length < 31:
        params = data[pos:pos + length]
        if len(params) != length:
            raise WalkError("element (%d, %d) at %d runs past the end" % (cls, eid, pos - 2))
        pos += length
        if length % 2:
            if pos >= len(data) or data[pos] != 0:
                raise WalkError("element (%d, %d): pad byte missing or not zero at %d" % (cls, eid, pos))
            pos += 1
        return cls, eid, params, pos
    # Long form: partitions of up to 32767 bytes, the top bit saying that
    # another partition follows.
    while True:
        if pos + 2 > len(data):
            raise WalkError("long-form length cut off at %d" % pos)
        word = int.from_bytes(data[pos:pos + 2], "big")
        pos += 2
        n = word & 0x7FFF
        part = data[pos:pos + n]
        if len(part) != n:
            raise WalkError("element (%d, %d) partition runs past the end at %d" % (cls, eid, pos))
        params += part
        pos += n
        if n % 2:
            if pos >= len(data) or data[pos] != 0:
                raise WalkError("element (%d, %d): pad byte missing or not zero at %d" % (cls, eid, pos))
            pos += 1
        if not word & 0x8000:
            return cls, eid, params, pos


def walk_elements(data, prec, listing, depth, inside_defaults=False):
    """Walks the elements of DATA; returns how many there were."""
    pos = 0
    count = 0
    while pos < len(data):
        cls, eid, params, pos = read_element(data, pos)
        if (cls, eid) == (0, 0):
            continue
        if inside_defaults and cls == 0:
            raise WalkError("delimiter (0, %d) inside the defaults replacement" % eid)
        count += 1
        p = Params(params, prec)
        try:
            text = decode(cls, eid, p, prec, listing, depth)
        except WalkError as e:
            raise WalkError("%s: %s" % (NAMES.get((cls, eid), "(%d, %d)" % (cls, eid)), e))
        if p.left() != 0:
            raise WalkError("%s: %d parameter bytes left over" % (NAMES.get((cls, eid), "(%d, %d)" % (cls, eid)), p.left()))
        name = NAMES.get((cls, eid), "ELEMENT %d %d" % (cls, eid))
        listing.append(("  " * depth + name + (" " + text if text else "")).rstrip())
        if not inside_defaults:
            listing_state(listing, cls, eid)
    return count


def listing_state(listing, cls, eid):
    """Checks that the delimiters nest: metafile, pictures, bodies."""
    state = listing_state.state
    if (cls, eid) == (0, 1):
        if state != "start":
            raise WalkError("BEGIN METAFILE not first")
        state = "metafile"
    elif state == "start":
        raise WalkError("element before BEGIN METAFILE")
    elif state == "ended":
        raise WalkError("element after END METAFILE")
    elif (cls, eid) == (0, 3):
        if state != "metafile":
            raise WalkError("BEGIN PICTURE inside a picture")
        state = "picture"
    elif (cls, eid) == (0, 4):
        if state != "picture":
            raise WalkError("BEGIN PICTURE BODY outside a picture")
        state = "body"
    elif (cls, eid) == (0, 5):
        if state != "body":
            raise WalkError("END PICTURE outside a picture body")
        state = "metafile"
    elif (cls, eid) == (0, 2):
        if state != "metafile":
            raise WalkError("END METAFILE inside a picture")
        state = "ended"
    elif cls == 1 and state != "metafile":
        raise WalkError("metafile descriptor element inside a picture")
    elif cls in (4, 5) and state != "body":
        raise WalkError("%s outside a picture body" % NAMES.get((cls, eid), "(%d, %d)" % (cls, eid)))
    listing_state.state = state


def walk(data):
    """The listing of a whole metafile; raises WalkError on a fault."""
    prec = {
        # The defaults of ISO/IEC 8632-1 and -3.
        "integer": 16, "index": 16, "colour": 8, "colour_index": 8, "vdc_type": 0, "vdc_integer": 16,
        "real": (1, 16, 16), "vdc_real": (1, 16, 16),
    }
    listing = []
    listing_state.state = "start"
    walk_elements(data, prec, listing, 0)
    if listing_state.state != "ended":
        raise WalkError("no END METAFILE")
    return listing


def main(argv):
    if len(argv) != 2:
        print("usage: cgm_walk.py FILE", file=sys.stderr)
        return 2
    with open(argv[1], "rb") as f:
        data = f.read()
    try:
        listing = walk(data)
    except WalkError as e:
        print("cgm_walk: %s" % e, file=sys.stderr)
        return 1
    print("\n".join(listing))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
