#!/usr/bin/env python3
"""Checks the surface page of the graphics test sheet against rays of its own.

The page shows a bump of height 1 at (0.45, 0.35) over the unit square on a
25 x 25 grid, seen in parallel from azimuth -30 and elevation 30 degrees
(the sheet program draws it with the same numbers). This script projects
the mesh itself, decides for points along every mesh edge whether the
straight line from the point towards the eye crosses the bilinear surface,
and looks at a ghostscript rendering of the page: visible points must have
ink under them, hidden points none, unless something that may be drawn
(another visible point, a wall-grid line) lies close by on the page.

    check_surface.py FILE.ps PAGE
"""
import math
import subprocess
import sys
import tempfile

N = 25
AZIMUTH, ELEVATION = -30.0, 30.0
# Plot areas of x and y in window units (the window is 1 x 0.7) and of z.
PAGE = ((0.1, 0.9), (0.05, 0.65), (0.1, 0.9))
DPI = 150


def node(i, j):
    x, y = i / (N - 1), j / (N - 1)
    return math.exp(-((x - 0.45) ** 2 + (y - 0.35) ** 2) / 0.03)


Z = [[node(i, j) for j in range(N)] for i in range(N)]


def height(x, y):
    u = min(max(x, 0.0), 1.0) * (N - 1)
    v = min(max(y, 0.0), 1.0) * (N - 1)
    i, j = min(int(u), N - 2), min(int(v), N - 2)
    fx, fy = u - i, v - j
    a = Z[i][j] + fy * (Z[i][j + 1] - Z[i][j])
    b = Z[i + 1][j] + fy * (Z[i + 1][j + 1] - Z[i + 1][j])
    return a + fx * (b - a)


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return sum(p * q for p, q in zip(a, b))


r = math.pi / 180
EYE = (math.sin(AZIMUTH * r) * math.cos(ELEVATION * r), -math.cos(AZIMUTH * r) * math.cos(ELEVATION * r),
       math.sin(ELEVATION * r))
RIGHT = cross((0, 0, 1), EYE)
RIGHT = tuple(c / math.sqrt(dot(RIGHT, RIGHT)) for c in RIGHT)
UP = cross(EYE, RIGHT)
corners = [(x, y, z) for x in (0, 1) for y in (0, 1) for z in (0, 1)]
axes = (RIGHT, UP, EYE)
lo = [min(dot(a, c) for c in corners) for a in axes]
hi = [max(dot(a, c) for c in corners) for a in axes]
# The parallel projection fitted into the plot areas, centre on centre.
FIT = min((PAGE[k][1] - PAGE[k][0]) / (hi[k] - lo[k]) for k in range(3))


def project(p):
    return tuple((PAGE[k][0] + PAGE[k][1]) / 2 + FIT * (dot(axes[k], p) - (lo[k] + hi[k]) / 2) for k in range(2))


def seen(p, delta=2e-2):
    """'visible', 'hidden' or None (too close to call) for a point of the surface.

    Between two grid-line crossings the ray runs inside one cell, where the
    bilinear surface along it is a parabola: the ray's clearance is at its
    extremes at the crossings or at the parabola's vertex. A ray that dips
    under the surface inside one cell only, by less than DELTA, is too close
    to call: the mesh is tested where rays cross grid lines.
    """
    ends = []
    for k in range(2):
        if EYE[k] > 0:
            ends.append((1 - p[k]) / EYE[k])
        elif EYE[k] < 0:
            ends.append(-p[k] / EYE[k])
    end = min(ends)
    ts = [0.0, end]
    for k in range(2):
        if EYE[k] != 0:
            ts += [t for t in ((n / (N - 1) - p[k]) / EYE[k] for n in range(N)) if 0 < t < end]
    ts.sort()

    def clearance(t):
        return p[2] + t * EYE[2] - height(p[0] + t * EYE[0], p[1] + t * EYE[1])

    values = [0.0]
    for t0, t1 in zip(ts, ts[1:]):
        if t1 - t0 < 1e-12:
            continue
        c0, cm, c1 = clearance(t0), clearance((t0 + t1) / 2), clearance(t1)
        values.append(c1)
        curve = c0 - 2 * cm + c1
        if abs(curve) > 1e-15:
            u = (c0 - c1) / (2 * curve) + 0.5
            if 0 < u < 1:
                values.append(clearance(t0 + u * (t1 - t0)))
    low, high = min(values), max(values)
    if low < -delta and high > delta:
        return 'hidden'
    if low > -delta / 100 or high < delta / 100:
        return 'visible'
    return None


def edges():
    for i in range(N):
        for j in range(N):
            for i1, j1 in ((i + 1, j), (i, j + 1)):
                if i1 < N and j1 < N:
                    yield (i / (N - 1), j / (N - 1), Z[i][j]), (i1 / (N - 1), j1 / (N - 1), Z[i1][j1])


def along(a, b, s):
    return tuple(a[k] + s * (b[k] - a[k]) for k in range(3))


def main():
    ps, page = sys.argv[1], sys.argv[2]
    gs = ['gs', '-q', '-dSAFER', '-dBATCH', '-dNOPAUSE', f'-dFirstPage={page}', f'-dLastPage={page}']
    out = subprocess.run(gs + ['-sDEVICE=bbox', ps], capture_output=True, text=True).stderr
    box = [float(v) for line in out.splitlines() if line.startswith('%%HiResBoundingBox:') for v in line.split()[1:]]
    with tempfile.NamedTemporaryFile(suffix='.pgm') as f:
        subprocess.run(gs + ['-sDEVICE=pgmraw', f'-r{DPI}', f'-sOutputFile={f.name}', ps], check=True)
        data = open(f.name, 'rb').read()
    # A binary PGM: magic, width, height, maximum (comment lines between
    # them), then one byte per pixel.
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b'#':
            pos = data.index(b'\n', pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    width, rows = int(fields[1]), int(fields[2])
    pixels = data[pos + 1:]
    ink = lambda col, row: 0 <= col < width and 0 <= row < rows and pixels[row * width + col] < 128
    # The corner marks span the window: window (0, 0) .. (1, 0.7) onto the
    # drawn box in points. A landscape picture on a portrait sheet is turned
    # a quarter clockwise: the window's x runs down the sheet, its y right.
    left, bottom, right, top = box
    turned = (right - left) < (top - bottom)

    def pixel(q):
        if turned:
            xp = left + q[1] / 0.7 * (right - left)
            yp = top - q[0] * (top - bottom)
        else:
            xp = left + q[0] * (right - left)
            yp = bottom + q[1] / 0.7 * (top - bottom)
        return xp * DPI / 72, rows - yp * DPI / 72

    def inked(q, radius):
        cx, cy = pixel(q)
        rr = int(math.ceil(radius))
        return any(ink(int(round(cx)) + dx, int(round(cy)) + dy) for dx in range(-rr, rr + 1)
                   for dy in range(-rr, rr + 1) if dx * dx + dy * dy <= radius * radius)

    # Everything that may carry ink: points of the mesh not known hidden,
    # the wall grids on the back walls (x = 1 and y = 1 from this side)
    # wherever they run, and the box's edges.
    samples = [[(along(a, b, k / 20), None) for k in range(21)] for a, b in edges()]
    samples = [[(p, seen(p)) for p, _ in edge] for edge in samples]
    maybe = [pixel(project(p)) for edge in samples for p, what in edge if what != 'hidden']
    for v in [k / 5 for k in range(6)]:
        for k in range(101):
            t = k / 100
            for p in ((1, v, t), (v, 1, t), (1, t, v), (t, 1, v)):
                maybe.append(pixel(project(p)))
    # The box's edges, where the 3-D axes may run.
    for k in range(101):
        t = k / 100
        for a in (0, 1):
            for b in (0, 1):
                for p in ((t, a, b), (a, t, b), (a, b, t)):
                    maybe.append(pixel(project(p)))
    cell = 6
    grid = {}
    for q in maybe:
        grid.setdefault((int(q[0] // cell), int(q[1] // cell)), []).append(q)

    def near_maybe(q, radius):
        cx, cy = q
        gx, gy = int(cx // cell), int(cy // cell)
        return any(math.hypot(cx - x, cy - y) < radius for dx in (-1, 0, 1) for dy in (-1, 0, 1)
                   for x, y in grid.get((gx + dx, gy + dy), ()))

    visible = hidden = 0
    failures = []
    for edge in samples:
        for p, what in edge[2:-2:2]:
            q = project(p)
            if what == 'visible':
                visible += 1
                if not inked(q, 2.0):
                    failures.append(f'visible {p} has no ink at {pixel(q)}')
            elif what == 'hidden' and not near_maybe(pixel(q), 5.0):
                hidden += 1
                if inked(q, 2.0):
                    failures.append(f'hidden {p} is drawn at {pixel(q)}')
    print(f'surface page: {visible} visible and {hidden} hidden points checked, {len(failures)} wrong')
    if failures or visible < 1000 or hidden < 50:
        sys.exit('\n'.join(failures[:20]) or 'surface page: too few points to check')


if __name__ == '__main__':
    main()
