#!/usr/bin/env python3
"""The balance report as a browser draws it: a small report, screenshotted by headless chromium,
must show its curves in their plot areas; the same page with the curves taken out must not pass.

    report_page_test.py SHOOTER_BINARY
"""
import re
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "scripts"))
import screenshot  # noqa: E402

CURVE = (0xD6, 0x33, 0x6C)  # the first map's colour
PLOT = (0xF6, 0xF6, 0xEE)   # the plot areas' fill
NEAR = 24                   # antialiased edges stray a little from the colour


def near(p, colour):
    return all(abs(a - b) <= NEAR for a, b in zip(p, colour))


def pixels(image, y):
    row, c = image.rows[y], image.channels
    return zip(row[0::c], row[1::c], row[2::c])


def drawn(image):
    """Why the screenshot shows no chart, or None when it shows one."""
    left, right, top, bottom, plot = image.width, -1, image.height, -1, 0
    for y in range(image.height):
        xs = [x for x, p in enumerate(pixels(image, y)) if p == PLOT]
        if xs:
            plot += len(xs)
            left, right = min(left, xs[0]), max(right, xs[-1])
            top, bottom = min(top, y), y
    if plot < 20000:
        return f"no plot area ({plot} pixels of its fill)"
    curve = sum(1 for y in range(top, bottom + 1)
                for x, p in enumerate(pixels(image, y)) if left <= x <= right and near(p, CURVE))
    if curve < 200:
        return f"the plot areas are blank ({curve} pixels of the curve's colour)"
    return None


def main():
    shooter = Path(sys.argv[1]).resolve()
    with tempfile.TemporaryDirectory(prefix="shooter-report-") as tmp:
        tmp = Path(tmp)
        page = tmp / "report.html"
        run = subprocess.run([str(shooter), "balance", "--modes", "0", "--levels", "0-2", "--seeds", "1-2",
                              "--jobs", "2", "--html", str(page)],
                             capture_output=True, text=True, timeout=60)
        assert run.returncode == 0, run.stderr
        html = page.read_text()
        # Nothing fetched: no scripts, styles or images from elsewhere.
        outside = re.findall(r'(?:src|href)\s*=|<link|<script[^>]*src|url\(', html)
        assert not outside, outside

        failures = []
        why = drawn(screenshot.read_png(screenshot.screenshot(page, tmp / "report.png", 1280, 900)))
        if why:
            failures.append(f"the report: {why}")

        bare = tmp / "bare.html"
        bare.write_text(re.sub(r"<polyline[^>]*/>|<circle[^>]*/>", "", html))
        if drawn(screenshot.read_png(screenshot.screenshot(bare, tmp / "bare.png", 1280, 900))) is None:
            failures.append("a page without its curves passed as drawn")

    for f in failures:
        print(f"FAIL {f}")
    print(f"{2 - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
