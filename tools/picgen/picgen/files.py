"""The file writers: pictures as the bytes the program reads."""

import io
import struct

JPEG_QUALITY = 85


def bmp_bytes(img):
    """Uncompressed 24-bit bottom-up Windows bitmap, no colour table."""
    img = img.convert("RGB")
    w, h = img.size
    stride = (w * 3 + 3) & ~3
    raw = img.tobytes()
    rows = []
    pad = b"\0" * (stride - w * 3)
    for y in range(h - 1, -1, -1):
        line = bytearray(raw[y * w * 3:(y + 1) * w * 3])
        line[0::3], line[2::3] = line[2::3], line[0::3]  # RGB -> BGR
        rows.append(bytes(line) + pad)
    pixels = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    head = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    return head + info + pixels


def jpeg_bytes(img):
    buf = io.BytesIO()
    img.convert("RGB").save(buf, "JPEG", quality=JPEG_QUALITY, optimize=False,
                            progressive=False, subsampling=2)
    return buf.getvalue()
