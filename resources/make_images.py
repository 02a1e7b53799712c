#!/usr/bin/env python3
"""Draws the program's images from the character grids in images/.

    make_images.py <grid dir> <output dir>

Writes list_images.bmp (bitmap 204), pelloran.ico (icon 128), divider.cur (cursor 202) and
link.cur (cursor 203). Standard library only, so that any build machine with Python 3 can run it.

Grid file format, one directive per line, '#' starts a comment line:
    size W H                  image size in pixels
    hotspot X Y               cursor hot spot (cursors only)
    colour C none             character C is transparent
    colour C RRGGBB [AA]      character C is that colour, AA its opacity (hex, default ff)
    pixels                    followed by exactly H rows of exactly W characters
"""

import struct
import sys
from pathlib import Path

# Bitmap 204: the ten 16 x 16 images of the list control, left to right.
LIST_IMAGES = [
    "list_0_sort_up.txt",
    "list_1_sort_down.txt",
    "list_2_check_clear.txt",
    "list_3_check_blue.txt",
    "list_4_check_green.txt",
    "list_5_check_mixed.txt",
    "list_6_padlock.txt",
    "list_7_paperclip.txt",
    "list_8_frame_tick.txt",
    "list_9_frame_cross.txt",
]
ICON_IMAGES = ["icon_48.txt", "icon_32.txt", "icon_16.txt"]
CURSORS = {"divider.cur": "cursor_divider.txt", "link.cur": "cursor_link.txt"}

MAGENTA = (255, 0, 255)


class GridError(Exception):
    pass


class Image:
    """Pixels as rows of (r, g, b, a) tuples, top row first; a == 0 means transparent."""

    def __init__(self, width, height, rows, hotspot):
        self.width = width
        self.height = height
        self.rows = rows
        self.hotspot = hotspot


def parse_colour(words, where):
    if words == ["none"]:
        return (0, 0, 0, 0)
    if len(words) not in (1, 2) or len(words[0]) != 6:
        raise GridError(f"{where}: colour needs RRGGBB [AA] or none")
    try:
        r, g, b = (int(words[0][i:i + 2], 16) for i in (0, 2, 4))
        a = int(words[1], 16) if len(words) == 2 else 255
    except ValueError:
        raise GridError(f"{where}: bad hex number") from None
    if not 0 < a <= 255:
        raise GridError(f"{where}: opacity must be 01..ff")
    return (r, g, b, a)


def read_grid(path):
    lines = path.read_text(encoding="ascii").splitlines()
    size = None
    hotspot = None
    palette = {}
    rows = []
    in_pixels = False
    for number, line in enumerate(lines, 1):
        where = f"{path.name}:{number}"
        if in_pixels:
            if not line:
                continue
            if len(line) != size[0]:
                raise GridError(f"{where}: row is {len(line)} wide, expected {size[0]}")
            try:
                rows.append([palette[c] for c in line])
            except KeyError as e:
                raise GridError(f"{where}: character {e} has no colour") from None
            continue
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        words = line.split()
        if words[0] == "size" and len(words) == 3:
            size = (int(words[1]), int(words[2]))
        elif words[0] == "hotspot" and len(words) == 3:
            hotspot = (int(words[1]), int(words[2]))
        elif words[0] == "colour" and len(words) >= 3 and len(words[1]) == 1:
            palette[words[1]] = parse_colour(words[2:], where)
        elif words == ["pixels"]:
            if size is None:
                raise GridError(f"{where}: size must come before pixels")
            in_pixels = True
        else:
            raise GridError(f"{where}: cannot read '{line}'")
    if size is None or len(rows) != size[1]:
        raise GridError(f"{path.name}: expected {size[1] if size else '?'} rows, found {len(rows)}")
    return Image(size[0], size[1], rows, hotspot)


def bmp_24bit(images):
    """One 24-bit bottom-up bitmap with the images side by side; transparency becomes magenta."""
    height = images[0].height
    width = sum(image.width for image in images)
    stride = (width * 3 + 3) & ~3
    data = bytearray()
    for y in reversed(range(height)):
        row = bytearray()
        for image in images:
            for r, g, b, a in image.rows[y]:
                if a not in (0, 255):
                    raise GridError("list images must be fully opaque or fully transparent")
                if a and (r, g, b) == MAGENTA:
                    raise GridError("magenta is reserved for transparency in the list images")
                r, g, b = (r, g, b) if a else MAGENTA
                row += bytes((b, g, r))
        data += row + bytes(stride - len(row))
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(data), 0, 0, 14 + len(info))
    return header + info + data


def and_mask(image):
    """1-bit mask, bottom-up, rows padded to 32 bits: 1 where the pixel is transparent."""
    stride = ((image.width + 31) // 32) * 4
    data = bytearray()
    for y in reversed(range(image.height)):
        row = bytearray(stride)
        for x, pixel in enumerate(image.rows[y]):
            if pixel[3] == 0:
                row[x // 8] |= 0x80 >> (x % 8)
        data += row
    return data


def dib_32bit(image):
    """Icon image: BITMAPINFOHEADER of double height, BGRA pixels with straight alpha, AND mask."""
    info = struct.pack("<IiiHHIIiiII", 40, image.width, image.height * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = bytearray()
    for y in reversed(range(image.height)):
        for r, g, b, a in image.rows[y]:
            pixels += bytes((b, g, r, a) if a else (0, 0, 0, 0))
    return info + pixels + and_mask(image)


def dib_1bit(image):
    """Monochrome cursor image: black and white palette, XOR bits, then the AND mask."""
    stride = ((image.width + 31) // 32) * 4
    info = struct.pack("<IiiHHIIiiII", 40, image.width, image.height * 2, 1, 1, 0, 0, 0, 0, 2, 0)
    palette = bytes((0, 0, 0, 0, 255, 255, 255, 0))
    xor = bytearray()
    for y in reversed(range(image.height)):
        row = bytearray(stride)
        for x, (r, g, b, a) in enumerate(image.rows[y]):
            if a not in (0, 255) or (a and (r, g, b) not in ((0, 0, 0), (255, 255, 255))):
                raise GridError("cursors are black, white and transparent only")
            if a and r:
                row[x // 8] |= 0x80 >> (x % 8)
        xor += row
    return info + palette + xor + and_mask(image)


def icon_file(kind, entries):
    """ICO (kind 1) or CUR (kind 2) file. entries: (image, dib, plane-or-x, bits-or-y)."""
    out = bytearray(struct.pack("<HHH", 0, kind, len(entries)))
    offset = 6 + 16 * len(entries)
    for image, dib, field1, field2 in entries:
        out += struct.pack("<BBBBHHII", image.width % 256, image.height % 256, 0, 0,
                           field1, field2, len(dib), offset)
        offset += len(dib)
    for _, dib, _, _ in entries:
        out += dib
    return bytes(out)


def build(source, output):
    list_images = [read_grid(source / name) for name in LIST_IMAGES]
    for name, image in zip(LIST_IMAGES, list_images):
        if (image.width, image.height) != (16, 16):
            raise GridError(f"{name}: list images are 16 x 16")
    files = {"list_images.bmp": bmp_24bit(list_images)}

    icons = [read_grid(source / name) for name in ICON_IMAGES]
    files["pelloran.ico"] = icon_file(1, [(i, dib_32bit(i), 1, 32) for i in icons])

    for target, name in CURSORS.items():
        image = read_grid(source / name)
        if image.hotspot is None:
            raise GridError(f"{name}: a cursor needs a hotspot")
        x, y = image.hotspot
        files[target] = icon_file(2, [(image, dib_1bit(image), x, y)])

    output.mkdir(parents=True, exist_ok=True)
    for name, data in files.items():
        (output / name).write_bytes(data)


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        build(Path(argv[1]), Path(argv[2]))
    except (GridError, OSError, ValueError) as e:
        print(f"make_images: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
