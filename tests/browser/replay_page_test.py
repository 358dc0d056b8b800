#!/usr/bin/env python3
"""The replay page as a browser draws it: a seeded match is traced, written as a page and opened
in headless chromium at a known frame; the player and both teams must be drawn on a map, the end
must show the result panel, outside text must stay text, and the same page with its drawing
taken out must not pass.

    replay_page_test.py SHOOTER_BINARY
"""
import json
import re
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "scripts"))
import screenshot  # noqa: E402

PLAYER = (0xFF, 0xD4, 0x00)
TEAMS = {"the player's team": (0x2E, 0x9B, 0xFF), "the enemy team": (0xFF, 0x3B, 0x3B)}
NEAR = 10  # antialiased edges stray a little from the colour
VIEW = (11, 11, 911, 651)  # the map's canvas on the page: left, top, right, bottom


def near(p, colour):
    return all(abs(a - b) <= NEAR for a, b in zip(p, colour))


def drawn(image):
    """Why the screenshot shows no replay, or None when it shows the map and the fighters."""
    left, top, right, bottom = VIEW
    seen, counts = set(), {"the player": 0, **{k: 0 for k in TEAMS}}
    for y in range(top, min(bottom, image.height)):
        row, c = image.rows[y], image.channels
        for x in range(left, min(right, image.width)):
            p = tuple(row[x * c:x * c + 3])
            seen.add(p)
            if near(p, PLAYER):
                counts["the player"] += 1
            for name, colour in TEAMS.items():
                if near(p, colour):
                    counts[name] += 1
    if len(seen) < 12:
        return f"the view is nearly uniform ({len(seen)} colours)"
    missing = [f"{k} ({v} pixels)" for k, v in counts.items() if v < 25]
    return "not drawn: " + ", ".join(missing) if missing else None


def panels_text(dom):
    m = re.search(r'<div id="panels">(.*?)</div>', dom, re.S)
    return m.group(1) if m else None


def mid_fight(trace):
    """A written frame in the middle of the fight: the controls up and the player on the field."""
    frames = [d["frame"] for d in map(json.loads, trace.read_text().splitlines())
              if d.get("player") and "Controls" in d.get("panels", [])]
    assert frames, "the trace shows no fight"
    return frames[len(frames) // 2]


def run(cmd):
    r = subprocess.run(cmd, capture_output=True, text=True, timeout=60)
    assert r.returncode == 0, f"{cmd}: {r.stderr}"
    return r


def main():
    shooter = str(Path(sys.argv[1]).resolve())
    failures = []
    with tempfile.TemporaryDirectory(prefix="shooter-replay-") as tmp:
        tmp = Path(tmp)
        trace, page = tmp / "m.jsonl", tmp / "m.html"
        run([shooter, "play", "--mode", "4", "--seed", "3", "--store", ":memory:", "--quiet",
             "--trace", str(trace), "--trace-every", "6"])
        run([shooter, "replay", str(trace), "--out", str(page)])
        html = page.read_text()
        # Nothing fetched: no scripts, styles or images from elsewhere.
        outside = re.findall(r'(?:src|href)\s*=|<link|<script[^>]*src|url\(', html)
        if outside:
            failures.append(f"the page fetches from elsewhere: {outside[:3]}")

        # Mid-match, the fight is on: both teams and the player are on the field.
        frame = mid_fight(trace)
        why = drawn(screenshot.read_png(screenshot.screenshot(page, tmp / "m.png", 1280, 900,
                                                              fragment=f"frame={frame}")))
        if why:
            failures.append(f"frame {frame}: {why}")

        end = panels_text(screenshot.dump_dom(page, fragment="frame=end"))
        if end is None or not re.search(r"\b(Won|Lost)\b", end):
            failures.append(f"the end shows no result panel (panels: {end!r})")
        start = panels_text(screenshot.dump_dom(page, fragment="frame=1"))
        if start is None or "MatchMaking" not in start:
            failures.append(f"frame 1 does not show the match-making screen (panels: {start!r})")

        bare = tmp / "bare.html"
        bare.write_text(re.sub(r"\bg\.(?:fill|stroke|drawImage)\w*\(", "(() => 0)(", html))
        if drawn(screenshot.read_png(screenshot.screenshot(bare, tmp / "bare.png", 1280, 900,
                                                           fragment=f"frame={frame}"))) is None:
            failures.append("a page without its drawing passed as drawn")

        # Text from outside (a name in the trace) stays text: it neither ends the data block
        # nor becomes markup.
        lines = trace.read_text().splitlines()
        line = json.loads(lines[-1])
        line["panels"] = ["</script><img id=pwned src=x>"]
        hostile, hostile_page = tmp / "hostile.jsonl", tmp / "hostile.html"
        hostile.write_text("\n".join(lines[:-1] + [json.dumps(line)]) + "\n")
        run([shooter, "replay", str(hostile), "--out", str(hostile_page)])
        dom = screenshot.dump_dom(hostile_page, fragment="frame=end")
        shown = panels_text(dom) or ""
        if "<img" in dom.replace("\\u003cimg", "") or "&lt;/script&gt;&lt;img" not in shown:
            failures.append(f"a name from the trace became markup (panels: {shown!r})")

    for f in failures:
        print(f"FAIL {f}")
    print(f"{len(failures)} failed" if failures else "all passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
