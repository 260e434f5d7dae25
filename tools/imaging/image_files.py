"""Writers for the generated pictures: Windows BMP (bottom-up DIB with a
BITMAPINFOHEADER) for the resources and PNG for looking at them."""

import struct
import zlib


def _bmp(path, width, height, bits, palette, rows):
    stride = (width * bits // 8 + 3) & ~3
    body = bytearray()
    for row in reversed(rows):  # bottom-up DIB
        body += row
        body += bytes(stride - len(row))
    colours = len(palette)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, bits, 0, len(body),
                       2835, 2835, colours, colours)  # 72 dpi
    table = b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in palette)
    offset = 14 + len(info) + len(table)
    header = struct.pack('<2sIHHI', b'BM', offset + len(body), 0, 0, offset)
    with open(path, 'wb') as f:
        f.write(header + info + table + body)


def write_bmp24(path, pixels):
    """pixels: rows of (r, g, b) tuples, top row first."""
    rows = [bytes(c for r, g, b in row for c in (b, g, r)) for row in pixels]
    _bmp(path, len(pixels[0]), len(pixels), 24, [], rows)


def write_bmp32(path, pixels):
    """pixels: rows of (r, g, b, a) with straight alpha, top row first. Stored
    premultiplied, the form AlphaBlend with AC_SRC_ALPHA expects."""
    rows = [bytes(c for r, g, b, a in row
                  for c in (round(b * a / 255), round(g * a / 255), round(r * a / 255), a))
            for row in pixels]
    _bmp(path, len(pixels[0]), len(pixels), 32, [], rows)


def write_bmp8(path, palette, indices):
    """palette: up to 256 (r, g, b); indices: rows of palette indices, top first.
    The table is always written with all 256 entries."""
    full = list(palette) + [(0, 0, 0)] * (256 - len(palette))
    _bmp(path, len(indices[0]), len(indices), 8, full, [bytes(r) for r in indices])


def write_png(path, pixels, scale=1):
    """Nearest-neighbour enlargement, for inspection only."""
    raw = bytearray()
    for row in pixels:
        line = bytearray([0])
        for rgb in row:
            line += bytes(rgb) * scale
        raw += bytes(line) * scale

    def chunk(kind, data):
        return (struct.pack('>I', len(data)) + kind + data
                + struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF))

    width, height = len(pixels[0]) * scale, len(pixels) * scale
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n')
        f.write(chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b'IDAT', zlib.compress(bytes(raw), 9)))
        f.write(chunk(b'IEND', b''))
