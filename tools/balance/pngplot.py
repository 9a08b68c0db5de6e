"""A small line-chart writer for the balance tool: RGB canvas, lines, dots, a 5x7 pixel
font for labels, PNG out through zlib. Standard library only."""
import struct
import zlib

# 5x7 glyphs, one string of 7 rows of 5 bits per character.
_FONT = {
    "0": "01110 10001 10011 10101 11001 10001 01110", "1": "00100 01100 00100 00100 00100 00100 01110",
    "2": "01110 10001 00001 00010 00100 01000 11111", "3": "11110 00001 00001 01110 00001 00001 11110",
    "4": "00010 00110 01010 10010 11111 00010 00010", "5": "11111 10000 11110 00001 00001 10001 01110",
    "6": "00110 01000 10000 11110 10001 10001 01110", "7": "11111 00001 00010 00100 01000 01000 01000",
    "8": "01110 10001 10001 01110 10001 10001 01110", "9": "01110 10001 10001 01111 00001 00010 01100",
    "A": "01110 10001 10001 11111 10001 10001 10001", "B": "11110 10001 10001 11110 10001 10001 11110",
    "C": "01110 10001 10000 10000 10000 10001 01110", "D": "11100 10010 10001 10001 10001 10010 11100",
    "E": "11111 10000 10000 11110 10000 10000 11111", "F": "11111 10000 10000 11110 10000 10000 10000",
    "G": "01110 10001 10000 10111 10001 10001 01111", "H": "10001 10001 10001 11111 10001 10001 10001",
    "I": "01110 00100 00100 00100 00100 00100 01110", "J": "00111 00010 00010 00010 00010 10010 01100",
    "K": "10001 10010 10100 11000 10100 10010 10001", "L": "10000 10000 10000 10000 10000 10000 11111",
    "M": "10001 11011 10101 10101 10001 10001 10001", "N": "10001 10001 11001 10101 10011 10001 10001",
    "O": "01110 10001 10001 10001 10001 10001 01110", "P": "11110 10001 10001 11110 10000 10000 10000",
    "Q": "01110 10001 10001 10001 10101 10010 01101", "R": "11110 10001 10001 11110 10100 10010 10001",
    "S": "01111 10000 10000 01110 00001 00001 11110", "T": "11111 00100 00100 00100 00100 00100 00100",
    "U": "10001 10001 10001 10001 10001 10001 01110", "V": "10001 10001 10001 10001 10001 01010 00100",
    "W": "10001 10001 10001 10101 10101 10101 01010", "X": "10001 10001 01010 00100 01010 10001 10001",
    "Y": "10001 10001 01010 00100 00100 00100 00100", "Z": "11111 00001 00010 00100 01000 10000 11111",
    " ": "00000 00000 00000 00000 00000 00000 00000", "$": "00100 01111 10100 01110 00101 11110 00100",
    ".": "00000 00000 00000 00000 00000 01100 01100", ",": "00000 00000 00000 00000 01100 00100 01000",
    "-": "00000 00000 00000 11111 00000 00000 00000", "(": "00010 00100 01000 01000 01000 00100 00010",
    ")": "01000 00100 00010 00010 00010 00100 01000", ":": "00000 01100 01100 00000 01100 01100 00000",
    "/": "00001 00010 00010 00100 01000 01000 10000", "+": "00000 00100 00100 11111 00100 00100 00000",
}


class Canvas:
    def __init__(self, w, h, bg=(255, 255, 255)):
        self.w, self.h = w, h
        self.px = bytearray(bytes(bg) * (w * h))

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            i = (y * self.w + x) * 3
            self.px[i:i + 3] = bytes(c)

    def rect(self, x0, y0, x1, y1, c):
        for y in range(max(0, int(y0)), min(self.h, int(y1) + 1)):
            for x in range(max(0, int(x0)), min(self.w, int(x1) + 1)):
                self.set(x, y, c)

    def line(self, x0, y0, x1, y1, c, width=1):
        steps = int(max(abs(x1 - x0), abs(y1 - y0), 1))
        r = width // 2
        for s in range(steps + 1):
            x = round(x0 + (x1 - x0) * s / steps)
            y = round(y0 + (y1 - y0) * s / steps)
            if r:
                self.rect(x - r, y - r, x + r, y + r, c)
            else:
                self.set(x, y, c)

    def text(self, x, y, s, c=(0, 0, 0), scale=2):
        for ch in s.upper():
            g = _FONT.get(ch, _FONT[" "]).split()
            for row, bits in enumerate(g):
                for col, b in enumerate(bits):
                    if b == "1":
                        self.rect(x + col * scale, y + row * scale, x + col * scale + scale - 1,
                                  y + row * scale + scale - 1, c)
            x += 6 * scale

    @staticmethod
    def text_width(s, scale=2):
        return len(s) * 6 * scale

    def png(self):
        raw = b"".join(b"\x00" + bytes(self.px[y * self.w * 3:(y + 1) * self.w * 3]) for y in range(self.h))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def nice_step(span, ticks=6):
    raw = span / max(1, ticks)
    mag = 10 ** len(str(int(raw))) / 10 if raw >= 1 else 1
    for m in (1, 2, 2.5, 5, 10):
        if raw <= m * mag:
            return m * mag
    return 10 * mag


def chart(path, title, xs, series, xlabel, ylabel, bands=(), w=1200, h=640):
    """series: list of (name, colour, [y or None per x], style) with style "line" or "dots".
    bands: (x0, x1, colour) shaded backgrounds, e.g. the map pages."""
    c = Canvas(w, h)
    left, right, top, bottom = 110, w - 30, 70, h - 80
    ys = [y for _, _, vals, _ in series for y in vals if y is not None]
    ymax = max(ys + [1]) * 1.08
    step = nice_step(ymax)
    ymax = step * (int(ymax / step) + 1)
    x0, x1 = min(xs) - 0.5, max(xs) + 0.5

    def px(x):
        return left + (x - x0) / (x1 - x0) * (right - left)

    def py(y):
        return bottom - y / ymax * (bottom - top)

    for bx0, bx1, col in bands:
        c.rect(px(bx0 - 0.5), top, px(bx1 + 0.5), bottom, col)
    yv = 0
    while yv <= ymax + 1e-9:
        c.line(left, py(yv), right, py(yv), (225, 225, 225))
        lab = f"{int(yv)}"
        c.text(left - 10 - Canvas.text_width(lab), int(py(yv)) - 7, lab)
        yv += step
    for x in xs:
        if x == 1 or x % 5 == 0:
            c.line(px(x), bottom, px(x), bottom + 6, (0, 0, 0))
            lab = str(x)
            c.text(int(px(x)) - Canvas.text_width(lab) // 2, bottom + 12, lab)
    c.line(left, bottom, right, bottom, (0, 0, 0), 2)
    c.line(left, top, left, bottom, (0, 0, 0), 2)
    for name, col, vals, style in series:
        pts = [(px(x), py(y)) for x, y in zip(xs, vals) if y is not None]
        if style == "line":
            for (ax, ay), (bx, by) in zip(pts, pts[1:]):
                c.line(ax, ay, bx, by, col, 3)
        for ax, ay in pts:
            c.rect(ax - 3, ay - 3, ax + 3, ay + 3, col)
    c.text(left, 10, title, scale=3)
    c.text(left + Canvas.text_width(title, 3) + 20, 20, f"({ylabel})")
    c.text((left + right) // 2 - Canvas.text_width(xlabel) // 2, h - 36, xlabel)
    lx = right - 10
    for name, col, _, _ in reversed(series):
        lx -= Canvas.text_width(name) + 40
        c.rect(lx, top - 26, lx + 20, top - 14, col)
        c.text(lx + 26, top - 27, name)
    with open(path, "wb") as f:
        f.write(c.png())
