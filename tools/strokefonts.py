#!/usr/bin/env python3
"""Writes graphics/vorp_fontdata.cpp: the graphics package's eight stroke fonts.

Font 0, the simple font on a 4 x 6 grid, is drawn here (FONT0 below) and
coded as command bytes. Fonts 1-7 are converted from the Hershey fonts of
Debian's hershey-fonts-data (/usr/share/hershey-fonts/*.jhf):

  1 rowmans (roman simplex)   2 rowmand (roman duplex)   3 timesr (roman complex)
  4 timesi (italic complex)   5 scripts (script)         6 greeks (Greek)
  7 gothgbt (gothic)

A Hershey glyph with bounds L and R maps x to x - L + 10 and y to 9 - y
(y upward, baseline 0); its width is R - L. Strokes that share an end point
are joined into one path. A glyph that reaches below y = -11, the lowest y a
stroke word holds, is shifted up until it fits. Latin-1 letters are composed
of their letter (called as a sub-sequence) and accent strokes; codes without
a Hershey glyph or a composition are left blank (they draw as a space).

Usage: strokefonts.py [HERSHEY_DIR] > graphics/vorp_fontdata.cpp
"""
import sys

HERSHEY_DIR = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/hershey-fonts"

FONT_FILES = ["rowmans", "rowmand", "timesr", "timesi", "scripts", "greeks", "gothgbt"]
HIGHEST = [255, 255, 255, 255, 127, 241, 127]
# National code positions, k = 1..12.
NATIONAL = [35, 36, 64, 91, 92, 93, 94, 96, 123, 124, 125, 126]
VARIANT_USED = 2  # the package draws national variant 2 (Danish/Norwegian)

# ---------------------------------------------------------------------------
# Latin-1 compositions: code -> (letter, accent)
# ---------------------------------------------------------------------------
ACCENTED = {}
for base, codes in (("A", range(192, 198)), ("a", range(224, 230))):
    for code, acc in zip(codes, ["grave", "acute", "circumflex", "tilde", "dieresis", "ring"]):
        ACCENTED[code] = (base, acc)
for base, first in (("E", 200), ("e", 232), ("I", 204), ("i", 236)):
    for k, acc in enumerate(["grave", "acute", "circumflex", "dieresis"]):
        ACCENTED[first + k] = (base, acc)
for base, first in (("O", 210), ("o", 242)):
    for k, acc in enumerate(["grave", "acute", "circumflex", "tilde", "dieresis"]):
        ACCENTED[first + k] = (base, acc)
for base, first in (("U", 217), ("u", 249)):
    for k, acc in enumerate(["grave", "acute", "circumflex", "dieresis"]):
        ACCENTED[first + k] = (base, acc)
ACCENTED.update({199: ("C", "cedilla"), 231: ("c", "cedilla"), 209: ("N", "tilde"), 241: ("n", "tilde"),
                 216: ("O", "slash"), 248: ("o", "slash"), 221: ("Y", "acute"), 253: ("y", "acute"),
                 255: ("y", "dieresis")})
# Accents on their own: code -> accent.
SPACING_ACCENTS = {168: "dieresis", 175: "macron", 176: "ring", 180: "acute", 184: "cedilla"}
# National variant 2: position -> what it holds.
NATIONAL_V2 = {91: "AE", 92: ("O", "slash"), 93: ("A", "ring"), 123: "ae", 124: ("o", "slash"),
               125: ("a", "ring"), 126: "macron"}

# ---------------------------------------------------------------------------
# Font 0: points "x,y" drawn from the last point, "m" before a point moves.
# Every glyph starts at its cell origin (0, 0); x = 4 is the body width,
# y = 6 the body height.
# ---------------------------------------------------------------------------
FONT0 = {
    " ": "",
    "!": "m2,6 2,2 m2,1 2,0",
    '"': "m1,6 1,4 m3,6 3,4",
    "#": "m1,0 1,6 m3,6 3,0 m0,2 4,2 m4,4 0,4",
    "$": "m4,5 1,5 0,4 1,3 3,3 4,2 3,1 0,1 m2,6 2,0",
    "%": "m0,0 4,6 m0,6 0,5 1,5 1,6 0,6 m3,0 3,1 4,1 4,0 3,0",
    "&": "m4,0 1,4 1,5 2,6 3,5 3,4 0,2 0,1 1,0 2,0 4,2",
    "'": "m2,6 2,4",
    "(": "m3,6 2,5 2,1 3,0",
    ")": "m1,6 2,5 2,1 1,0",
    "*": "m2,1 2,5 m0,4 4,2 m0,2 4,4",
    "+": "m2,1 2,5 m0,3 4,3",
    ",": "m2,1 2,0 1,-1",
    "-": "m0,3 4,3",
    ".": "m2,1 2,0",
    "/": "m0,0 4,6",
    "0": "m1,0 0,1 0,5 1,6 3,6 4,5 4,1 3,0 1,0 m0,1 4,5",
    "1": "m1,5 2,6 2,0 m1,0 3,0",
    "2": "m0,5 1,6 3,6 4,5 4,4 0,0 4,0",
    "3": "m0,5 1,6 3,6 4,5 4,4 3,3 2,3 m3,3 4,2 4,1 3,0 1,0 0,1",
    "4": "m3,0 3,6 0,2 4,2",
    "5": "m4,6 0,6 0,3 3,3 4,2 4,1 3,0 0,0",
    "6": "m4,5 3,6 1,6 0,5 0,1 1,0 3,0 4,1 4,2 3,3 0,3",
    "7": "m0,6 4,6 1,0",
    "8": "m1,3 0,4 0,5 1,6 3,6 4,5 4,4 3,3 1,3 0,2 0,1 1,0 3,0 4,1 4,2 3,3",
    "9": "m0,1 1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,4 1,3 4,3",
    ":": "m2,4 2,3 m2,1 2,0",
    ";": "m2,4 2,3 m2,1 2,0 1,-1",
    "<": "m4,5 0,3 4,1",
    "=": "m0,2 4,2 m0,4 4,4",
    ">": "m0,5 4,3 0,1",
    "?": "m0,5 1,6 3,6 4,5 4,4 2,3 2,2 m2,1 2,0",
    "@": "m3,2 1,2 1,4 3,4 3,1 4,1 4,5 3,6 1,6 0,5 0,1 1,0 4,0",
    "A": "2,6 4,0 m3,3 1,3",
    "B": "m0,0 0,6 3,6 4,5 4,4 3,3 0,3 m3,3 4,2 4,1 3,0 0,0",
    "C": "m4,5 3,6 1,6 0,5 0,1 1,0 3,0 4,1",
    "D": "m0,0 0,6 2,6 4,4 4,2 2,0 0,0",
    "E": "m4,0 0,0 0,6 4,6 m0,3 3,3",
    "F": "m0,0 0,6 4,6 m0,3 3,3",
    "G": "m4,5 3,6 1,6 0,5 0,1 1,0 3,0 4,1 4,3 2,3",
    "H": "m0,0 0,6 m4,6 4,0 m0,3 4,3",
    "I": "m1,0 3,0 m2,0 2,6 m1,6 3,6",
    "J": "m0,1 1,0 2,0 3,1 3,6 m2,6 4,6",
    "K": "m0,0 0,6 m4,6 0,2 m1,3 4,0",
    "L": "m0,6 0,0 4,0",
    "M": "m0,0 0,6 2,3 4,6 4,0",
    "N": "m0,0 0,6 4,0 4,6",
    "O": "m1,0 0,1 0,5 1,6 3,6 4,5 4,1 3,0 1,0",
    "P": "m0,0 0,6 3,6 4,5 4,4 3,3 0,3",
    "Q": "m1,0 0,1 0,5 1,6 3,6 4,5 4,1 3,0 1,0 m2,2 4,0",
    "R": "m0,0 0,6 3,6 4,5 4,4 3,3 0,3 m2,3 4,0",
    "S": "m0,1 1,0 3,0 4,1 4,2 3,3 1,3 0,4 0,5 1,6 3,6 4,5",
    "T": "m2,0 2,6 m0,6 4,6",
    "U": "m0,6 0,1 1,0 3,0 4,1 4,6",
    "V": "m0,6 2,0 4,6",
    "W": "m0,6 1,0 2,3 3,0 4,6",
    "X": "m0,0 4,6 m0,6 4,0",
    "Y": "m0,6 2,3 4,6 m2,3 2,0",
    "Z": "m0,6 4,6 0,0 4,0",
    "[": "m3,6 1,6 1,0 3,0",
    "\\": "m0,6 4,0",
    "]": "m1,6 3,6 3,0 1,0",
    "^": "m0,4 2,6 4,4",
    "_": "m0,-1 4,-1",
    "`": "m1,6 2,4",
    "a": "m1,4 3,4 4,3 4,0 m4,2 1,2 0,1 1,0 3,0 4,1",
    "b": "m0,6 0,0 3,0 4,1 4,3 3,4 0,4",
    "c": "m4,4 1,4 0,3 0,1 1,0 4,0",
    "d": "m4,6 4,0 1,0 0,1 0,3 1,4 4,4",
    "e": "m0,2 4,2 4,3 3,4 1,4 0,3 0,1 1,0 4,0",
    "f": "m1,0 1,5 2,6 4,6 m0,3 3,3",
    "g": "m4,4 1,4 0,3 0,1 1,0 4,0 m4,4 4,-1 3,-2 0,-2",
    "h": "m0,6 0,0 m0,3 1,4 3,4 4,3 4,0",
    "i": "m2,0 2,4 m2,5 2,6",
    "j": "m3,4 3,-1 2,-2 1,-2 0,-1 m3,5 3,6",
    "k": "m0,6 0,0 m4,4 0,1 m1,2 4,0",
    "l": "m1,6 2,6 2,0 m1,0 3,0",
    "m": "m0,0 0,4 m0,3 1,4 2,3 2,0 m2,3 3,4 4,3 4,0",
    "n": "m0,0 0,4 m0,3 1,4 3,4 4,3 4,0",
    "o": "m1,0 0,1 0,3 1,4 3,4 4,3 4,1 3,0 1,0",
    "p": "m0,-2 0,4 3,4 4,3 4,1 3,0 0,0",
    "q": "m4,-2 4,4 1,4 0,3 0,1 1,0 4,0",
    "r": "m0,0 0,4 m0,2 2,4 4,4",
    "s": "m0,0 3,0 4,1 3,2 1,2 0,3 1,4 4,4",
    "t": "m1,6 1,1 2,0 4,0 m0,4 3,4",
    "u": "m0,4 0,1 1,0 3,0 4,1 m4,4 4,0",
    "v": "m0,4 2,0 4,4",
    "w": "m0,4 1,0 2,2 3,0 4,4",
    "x": "m0,0 4,4 m0,4 4,0",
    "y": "m0,4 2,0 m4,4 2,0 1,-2 0,-2",
    "z": "m0,4 4,4 0,0 4,0",
    "{": "m3,6 2,5 2,4 1,3 2,2 2,1 3,0",
    "|": "m2,6 2,-1",
    "}": "m1,6 2,5 2,4 3,3 2,2 2,1 1,0",
    "~": "m0,4 1,5 3,4 4,5",
    "AE": "m0,0 2,6 4,6 m2,6 2,0 4,0 m1,3 4,3",
    "ae": "m0,3 1,4 2,3 2,0 1,0 0,1 1,2 4,2 4,3 3,4 2,3 m2,1 3,0 4,0",
    "dotless i": "m2,0 2,4",
}
# Font 0 accents: (capital form, small form).
FONT0_ACCENTS = {
    "grave": ("m1,8 2,7", "m1,6 2,5"),
    "acute": ("m2,7 3,8", "m2,5 3,6"),
    "circumflex": ("m1,7 2,8 3,7", "m1,5 2,6 3,5"),
    "tilde": ("m0,7 1,8 3,7 4,8", "m0,5 1,6 3,5 4,6"),
    "dieresis": ("m1,7 1,8 m3,7 3,8", "m1,5 1,6 m3,5 3,6"),
    "ring": ("m2,6 1,7 2,8 3,7 2,6", "m2,5 1,6 2,7 3,6 2,5"),
    "cedilla": ("m2,0 2,-1 3,-1 3,-2 1,-2", "m2,0 2,-1 3,-1 3,-2 1,-2"),
    "slash": ("m0,0 4,6", "m0,0 4,4"),
    "macron": ("m0,7 4,7", "m0,7 4,7"),
}


def parse_points(text):
    out = []
    for tok in text.split():
        pen = 0 if tok.startswith("m") else 1
        x, y = tok.lstrip("m").split(",")
        out.append((pen, int(x), int(y)))
    return out


def font0_value(v):
    if not -5 <= v <= 10:
        raise SystemExit(f"font 0 value {v} out of range")
    return v if v >= 0 else 10 - v


def font0_bytes(points, last=(0, 0)):
    """Command bytes of POINTS (no end byte)."""
    out = []
    lx, ly = last
    for pen, x, y in points:
        p = pen << 4
        if y == ly:
            out.append(p | 0x20 | font0_value(x))
        elif x == lx:
            out.append(p | 0x40 | font0_value(y))
        else:
            out += [p | 0x60 | font0_value(y), font0_value(x)]
        lx, ly = x, y
    return out


def build_font0():
    data = []
    starts = {}

    def add(name, points_bytes):
        starts[name] = len(data)
        data.extend(points_bytes + [0])

    for code in range(32, 127):
        add(chr(code), font0_bytes(parse_points(FONT0[chr(code)])))
    add("blank", [])
    for name in ("AE", "ae", "dotless i"):
        add(name, font0_bytes(parse_points(FONT0[name])))

    def call(name):
        a = starts[name]
        return [0x80 | (a >> 8), a & 0xFF]

    def composed(letter, accent):
        small = letter.islower()
        base = "dotless i" if letter == "i" else letter
        # The letter leaves the pen somewhere unknown: the accent starts
        # with a move, which is coded with both coordinates.
        acc = parse_points(FONT0_ACCENTS[accent][1 if small else 0])
        return call(base) + font0_bytes(acc, last=(99, 99))

    index = {}
    for code in range(32, 127):
        index[code] = starts[chr(code)]
    index[127] = starts["blank"]
    for code in range(160, 256):
        index[code] = starts[" "] if code == 160 else starts["blank"]
    for code, (letter, accent) in sorted(ACCENTED.items()):
        index[code] = len(data)
        data.extend(composed(letter, accent) + [0])
    index[198] = starts["AE"]
    index[230] = starts["ae"]
    for code, accent in sorted(SPACING_ACCENTS.items()):
        index[code] = len(data)
        data.extend(font0_bytes(parse_points(FONT0_ACCENTS[accent][0]), last=(99, 99)) + [0])
    variant2 = {}
    for code, what in sorted(NATIONAL_V2.items()):
        variant2[code] = len(data)
        if what in ("AE", "ae"):
            variant2[code] = starts[what]
            continue
        if what == "macron":
            data.extend(font0_bytes(parse_points(FONT0_ACCENTS["macron"][0]), last=(99, 99)) + [0])
        else:
            data.extend(composed(*what) + [0])
    rows = []
    for variant in range(1, 12):
        row = []
        for code in NATIONAL:
            row.append(variant2.get(code, index[code]) if variant == VARIANT_USED else index[code])
        rows.append(row)
    for k, code in enumerate(NATIONAL):
        index[code] = -(k + 1)
    if len(data) >= 4096:
        raise SystemExit("font 0 command bytes beyond the reach of a call")
    if len(data) % 2:
        data.append(0)
    words = [(data[2 * j] << 8) | data[2 * j + 1] for j in range(len(data) // 2)]
    idx = [index[c] for c in list(range(32, 128)) + list(range(160, 256))]
    return words, idx, rows, len(data)


# ---------------------------------------------------------------------------
# Fonts 1-7
# ---------------------------------------------------------------------------
def read_jhf(path):
    glyphs = []
    with open(path, encoding="ascii") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line.strip():
                continue
            count = int(line[5:8])
            body = line[8:]
            pairs = [body[2 * i:2 * i + 2] for i in range(count)]
            left = ord(pairs[0][0]) - ord("R")
            right = ord(pairs[0][1]) - ord("R")
            paths, cur = [], []
            for p in pairs[1:]:
                if p == " R":
                    if cur:
                        paths.append(cur)
                    cur = []
                    continue
                cur.append((ord(p[0]) - ord("R"), ord(p[1]) - ord("R")))
            if cur:
                paths.append(cur)
            glyphs.append((left, right, paths))
    if len(glyphs) != 96:
        raise SystemExit(f"{path}: {len(glyphs)} glyphs, expected 96")
    return glyphs


def map_glyph(left, right, paths):
    """Paths in font units with the descender shift; the shift."""
    mapped = [[(x - left + 10, 9 - y) for x, y in p] for p in paths]
    low = min((y for p in mapped for _, y in p), default=0)
    shift = max(0, -11 - low)
    return [[(x, y + shift) for x, y in p] for p in mapped], shift


def join_paths(paths):
    out = []
    for p in paths:
        p = list(p)
        if out and len(p) >= 2:
            q = out[-1]
            if p[0] == q[-1]:
                q.extend(p[1:])
                continue
            if p[-1] == q[-1]:
                q.extend(reversed(p[:-1]))
                continue
            if p[0] == q[0]:
                out[-1] = list(reversed(q)) + p[1:]
                continue
            if p[-1] == q[0]:
                out[-1] = p + q[1:]
                continue
        out.append(p)
    return out


def stroke_word(cmd, x, y):
    if not (0 <= x <= 63 and -11 <= y <= 52):
        raise SystemExit(f"point ({x}, {y}) outside the stroke word's range")
    return cmd * 4096 + x * 64 + (y + 11)


def path_words(paths):
    words = []
    for p in paths:
        words.append(stroke_word(3, *p[0]))
        for x, y in p[1:]:
            words.append(stroke_word(2, x, y))
    return words


def hershey_accent(accent, width, small):
    c = 10 + width // 2
    yb = 16 if small else 23
    shapes = {
        "grave": [[(c - 2, yb + 3), (c + 1, yb)]],
        "acute": [[(c - 1, yb), (c + 2, yb + 3)]],
        "circumflex": [[(c - 3, yb), (c, yb + 3), (c + 3, yb)]],
        "tilde": [[(c - 3, yb + 1), (c - 2, yb + 2), (c - 1, yb + 2), (c + 1, yb + 1), (c + 2, yb + 1),
                   (c + 3, yb + 2)]],
        "dieresis": [[(c - 2, yb + 1), (c - 2, yb + 2)], [(c + 2, yb + 1), (c + 2, yb + 2)]],
        "ring": [[(c - 1, yb), (c + 1, yb), (c + 2, yb + 1), (c + 2, yb + 2), (c + 1, yb + 3), (c - 1, yb + 3),
                  (c - 2, yb + 2), (c - 2, yb + 1), (c - 1, yb)]],
        "cedilla": [[(c, 0), (c, -2), (c + 2, -3), (c, -5)]],
        "slash": [[(10 + 1, -1), (10 + width - 1, 15 if small else 22)]],
        "macron": [[(c - 3, 24), (c + 3, 24)]],
    }
    return shapes[accent]


def build_fonts():
    strokes, starts, widths = [], [], []
    fonts, vstart, vwidth = [], [0] * (5 * 132), [0] * (5 * 132)
    for f, name in enumerate(FONT_FILES):
        font = f + 1
        glyphs = read_jhf(f"{HERSHEY_DIR}/{name}.jhf")
        base = len(strokes)
        local = []  # this font's stroke words
        gstart, gwidth, gpaths = {}, {}, {}
        for i, (left, right, paths) in enumerate(glyphs):
            code = 32 + i
            mapped, _ = map_glyph(left, right, paths)
            joined = join_paths(mapped)
            gstart[code] = len(local)
            gwidth[code] = right - left
            gpaths[code] = joined
            local.extend(path_words(joined) + [0])
        space = 32

        def composed(letter, accent):
            lc = ord(letter)
            w = gwidth[lc]
            if letter == "i":
                # The dot would collide with the accent: the letter's
                # strokes below the x-height, drawn in place.
                body = [p for p in gpaths[lc] if min(y for _, y in p) < 15]
                head = path_words(body)
            else:
                if gstart[lc] >= 4096:
                    raise SystemExit("letter beyond the reach of a call")
                head = [4096 + gstart[lc]]
            return head + path_words(hershey_accent(accent, w, letter.islower())) + [0], w

        highest = HIGHEST[f]
        codes = [c for c in range(32, min(highest, 127) + 1)]
        if highest > 127:
            codes += [c for c in range(160 if font != 6 else 224, highest + 1)]
            if font == 6:
                codes = list(range(32, 176)) + list(range(224, 242))
        cstart, cwidth = {}, {}
        for code in codes:
            if code < 128:
                cstart[code], cwidth[code] = gstart[code], gwidth[code]
            elif font <= 4 and code in ACCENTED:
                cstart[code] = len(local)
                words, w = composed(*ACCENTED[code])
                cwidth[code] = w
                local.extend(words)
            elif font <= 4 and code in SPACING_ACCENTS:
                cstart[code] = len(local)
                cwidth[code] = gwidth[space]
                local.extend(path_words(hershey_accent(SPACING_ACCENTS[code], gwidth[space], False)) + [0])
            else:
                cstart[code], cwidth[code] = gstart[space], gwidth[space]
        group = f if font <= 4 else 4
        if font <= 4:
            national = {}
            for code, what in sorted(NATIONAL_V2.items()):
                if what in ("AE", "ae"):
                    national[code] = (gstart[space], gwidth[space])
                elif what == "macron":
                    national[code] = (len(local), gwidth[space])
                    local.extend(path_words(hershey_accent("macron", gwidth[space], False)) + [0])
                else:
                    s = len(local)
                    words, w = composed(*what)
                    local.extend(words)
                    national[code] = (s, w)
            for variant in range(1, 12):
                for k, code in enumerate(NATIONAL):
                    s, w = national.get(code, (gstart[code], gwidth[code])) if variant == VARIANT_USED \
                        else (gstart[code], gwidth[code])
                    vstart[group * 132 + (variant - 1) * 12 + k] = s
                    vwidth[group * 132 + (variant - 1) * 12 + k] = w
            for k, code in enumerate(NATIONAL):
                cstart[code] = cwidth[code] = -(k + 1)
        index_base = len(starts)
        for code in codes:
            starts.append(cstart[code])
            widths.append(cwidth[code])
        fonts.append((group, highest, base, index_base))
        strokes.extend(local)
    return strokes, starts, widths, vstart, vwidth, fonts


def table(name, ctype, values, per_line=12):
    lines = [f"const {ctype} {name}[{len(values)}] = {{"]
    for i in range(0, len(values), per_line):
        lines.append("    " + ", ".join(str(v) for v in values[i:i + per_line]) + ",")
    lines.append("};")
    return "\n".join(lines)


def main():
    words0, idx0, rows0, nbytes0 = build_font0()
    strokes, starts, widths, vstart, vwidth, fonts = build_fonts()
    out = []
    out.append("// Generated by tools/strokefonts.py from Debian's hershey-fonts-data; do not edit.")
    out.append("//")
    out.append("// Fonts 1-7 are the Hershey fonts, converted. The acknowledgements their")
    out.append("// licence asks to be distributed with the font data:")
    out.append("//   - The Hershey Fonts were originally created by Dr. A. V. Hershey while")
    out.append("//     working at the U. S. National Bureau of Standards.")
    out.append("//   - The format of the Font data in this distribution was originally")
    out.append("//     created by James Hurt, Cognition, Inc., 900 Technology Park Drive,")
    out.append("//     Billerica, MA 01821 (mit-eddie!ci-dandelion!hurt).")
    out.append("// Font 0 is this program's own drawing.")
    out.append("#include \"graphics/vorp_fonts.h\"")
    out.append("")
    out.append("namespace liskavor {")
    out.append("")
    out.append(f"// Font 0: {nbytes0} command bytes, two to a word.")
    out.append(table("kFont0Words", "std::uint32_t", words0))
    out.append(table("kFont0Index", "std::int16_t", idx0, 16))
    out.append(table("kFont0Variants", "std::int16_t", [v for r in rows0 for v in r]))
    out.append("")
    out.append("// Fonts 1-7: variant group, highest code, stroke base, index base.")
    out.append("const VorpDetailFont kDetailFonts[7] = {")
    for g, h, b, i in fonts:
        out.append(f"    {{{g}, {h}, {b}, {i}}},")
    out.append("};")
    out.append(table("kFontStrokes", "std::int16_t", strokes, 14))
    out.append(table("kFontStarts", "std::int16_t", starts, 16))
    out.append(table("kFontWidths", "std::int16_t", widths, 16))
    out.append(table("kFontVariantStarts", "std::int16_t", vstart, 12))
    out.append(table("kFontVariantWidths", "std::int16_t", vwidth, 12))
    out.append("")
    out.append("VorpFontTables vorpFontTables() {")
    out.append("  return {kFont0Words, kFont0Index, kFont0Variants, kDetailFonts, kFontStrokes,")
    out.append("          kFontStarts, kFontWidths, kFontVariantStarts, kFontVariantWidths};")
    out.append("}")
    out.append("")
    out.append("}  // namespace liskavor")
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
