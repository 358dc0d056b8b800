#!/usr/bin/env python3
"""Screenshots a local page with headless chromium and reads the PNG back, stdlib only.

    screenshot.py PAGE.html OUT.png [--size 1280x900] [--fragment frame=120]

As a module: screenshot(page, out, width, height, fragment=...), dump_dom(page, fragment=...)
-> the page's markup after its scripts ran, and read_png(path) -> Image.
"""
import argparse
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib
from pathlib import Path


def chromium():
    for name in ("chromium", "chromium-browser"):
        found = shutil.which(name)
        if found:
            return found
    raise RuntimeError("chromium is not installed (scripts/bootstrap.sh installs it)")


def _run(page, what, width, height, timeout, fragment):
    """Chromium headless on a local page; `fragment` goes after '#' (the page reads it)."""
    uri = Path(page).resolve().as_uri() + (f"#{fragment}" if fragment else "")
    with tempfile.TemporaryDirectory(prefix="shooter-chromium-") as profile:
        cmd = [chromium(), "--headless", "--disable-gpu", "--hide-scrollbars",
               "--no-first-run", "--no-default-browser-check", "--disable-extensions",
               f"--user-data-dir={profile}", f"--window-size={width},{height}"] + what + [uri]
        # Chromium's sandbox cannot start as root; anyone else keeps it.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            cmd.insert(1, "--no-sandbox")
        return subprocess.run(cmd, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                              timeout=timeout)


def dump_dom(page, width=1280, height=900, timeout=60, fragment=""):
    run = _run(page, ["--dump-dom"], width, height, timeout, fragment)
    if run.returncode != 0 or "<html" not in run.stdout:
        raise RuntimeError(f"chromium dumped no page (exit {run.returncode}): {run.stderr[-2000:]}")
    return run.stdout


def screenshot(page, out, width=1280, height=900, timeout=60, fragment=""):
    out = Path(out).resolve()
    out.unlink(missing_ok=True)
    run = _run(page, [f"--screenshot={out}"], width, height, timeout, fragment)
    if not out.is_file():
        raise RuntimeError(f"chromium wrote no screenshot (exit {run.returncode}): {run.stderr[-2000:]}")
    return out


class Image:
    def __init__(self, width, height, channels, rows):
        self.width, self.height, self.channels, self.rows = width, height, channels, rows

    def pixel(self, x, y):
        i = x * self.channels
        return tuple(self.rows[y][i:i + 3])


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def read_png(path):
    data = Path(path).read_bytes()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path} is not a PNG")
    pos, idat, header = 8, bytearray(), None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    if header is None:
        raise ValueError(f"{path} has no header")
    width, height, depth, colour, _, _, interlace = header
    channels = {2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace:
        raise ValueError(f"{path}: only 8-bit RGB or RGBA, not interlaced, is read here")
    raw = zlib.decompress(bytes(idat))
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + b) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + ((a + b) >> 1)) & 0xFF
            elif kind == 4:
                line[i] = (line[i] + _paeth(a, b, c)) & 0xFF
        rows.append(bytes(line))
        prev = line
    return Image(width, height, channels, rows)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("page")
    parser.add_argument("out")
    parser.add_argument("--size", default="1280x900", help="window WxH")
    parser.add_argument("--fragment", default="", help="what follows '#' in the address, e.g. frame=120")
    args = parser.parse_args()
    width, height = (int(v) for v in args.size.split("x"))
    try:
        screenshot(args.page, args.out, width, height, fragment=args.fragment)
    except (RuntimeError, subprocess.TimeoutExpired) as e:
        print(f"screenshot: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
