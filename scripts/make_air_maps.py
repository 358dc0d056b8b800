#!/usr/bin/env python3
"""Writes the fifteen air-combat mission maps into assets/maps/aircombat/. The files are the
source of truth for the game; this only saves placing a few hundred units by hand. Rerun after an
edit here and commit its output:  scripts/make_air_maps.py [FOLDER]

The terrain is stored as a seed and a few shapes; heights here are worked out exactly as the
loader does (scenes/maps/air_map_file.cpp), so units can be stood on the ground the game builds.
Coordinates: x east, z north, y up, metres; yaw in degrees about +y (90 turns +z to +x).
"""
import json
import math
import pathlib
import random
import sys

M32 = 0xFFFFFFFF

# How much room a unit takes, and so how far apart two must stand (the loader's table).
RADIUS = {"turret": 6, "tower": 5, "ship": 15, "tanker": 6, "boss": 20, "aircraft": 10}
PREFIX = {"turret": "Turret", "tower": "WatchTower", "ship": "Ship", "tanker": "Tanker",
          "boss": "Boss", "aircraft": "EnemyJet"}
DRAFT = 4.0  # water under a ship at least this deep


def r2(v):
    return round(v, 2)


# ----------------------------------------------------------------------------- terrain


def mix(x):
    x &= M32
    x ^= x >> 15
    x = (x * 0x2C1B3C6D) & M32
    x ^= x >> 12
    x = (x * 0x297A2D39) & M32
    x ^= x >> 15
    return x


def lattice(i, j, seed):
    h = ((seed & M32) * 0x9E3779B1 + (i & M32) * 0x85EBCA77 + (j & M32) * 0xC2B2AE3D) & M32
    return mix(h) / 4294967296.0


def value_noise(u, v, seed):
    i0, j0 = math.floor(u), math.floor(v)
    fu, fv = u - i0, v - j0
    su, sv = fu * fu * (3 - 2 * fu), fv * fv * (3 - 2 * fv)
    a, b = lattice(i0, j0, seed), lattice(i0 + 1, j0, seed)
    c, d = lattice(i0, j0 + 1, seed), lattice(i0 + 1, j0 + 1, seed)
    return (a + (b - a) * su) + ((c + (d - c) * su) - (a + (b - a) * su)) * sv


def bump(t):
    return 0.5 * (1 + math.cos(math.pi * t)) if t < 1 else 0.0


def segment_distance(px, pz, a, b):
    dx, dz = b[0] - a[0], b[1] - a[1]
    ll = dx * dx + dz * dz
    t = 0.0 if ll == 0 else max(0.0, min(1.0, ((px - a[0]) * dx + (pz - a[1]) * dz) / ll))
    return math.hypot(px - (a[0] + dx * t), pz - (a[1] + dz * t))


def raw_height(t, x, z):
    h = t["base"]
    n = t.get("noise")
    if n:
        amp, scale = n["amplitude"], n["scale"]
        for k in range(n.get("octaves", 3)):
            h += amp * (2 * value_noise(x / scale, z / scale, n["seed"] + k) - 1)
            amp, scale = amp / 2, scale / 2
    for f in t["features"]:
        kind = f["type"]
        if kind == "hill":
            h += f["height"] * bump(math.hypot(x - f["center"][0], z - f["center"][1]) / f["radius"])
        elif kind == "ridge":
            h += f["height"] * bump(segment_distance(x, z, f["from"], f["to"]) / f["width"])
        elif kind == "flat":
            ox = max(0.0, abs(x - f["center"][0]) - f["size"][0] / 2)
            oz = max(0.0, abs(z - f["center"][1]) - f["size"][1] / 2)
            w = bump(math.hypot(ox, oz) / f["edge"])
            h += (f["level"] - h) * w
    return h


class Terrain:
    def __init__(self, layout):
        self.layout = layout
        self.ox, self.oz = layout["origin"]
        self.cell, self.cols, self.rows = layout["cellSize"], layout["columns"], layout["rows"]
        # Stored as floats by the loader: round the same way so both stand units alike.
        import array
        self.h = array.array("f", [raw_height(layout, self.ox + i * self.cell, self.oz + j * self.cell)
                                   for j in range(self.rows) for i in range(self.cols)])

    def at(self, i, j):
        return self.h[j * self.cols + i]

    def height(self, x, z):
        gx = min(max((x - self.ox) / self.cell, 0.0), self.cols - 1.0)
        gz = min(max((z - self.oz) / self.cell, 0.0), self.rows - 1.0)
        i, j = min(int(gx), self.cols - 2), min(int(gz), self.rows - 2)
        u, v = gx - i, gz - j
        if u + v <= 1:
            return self.at(i, j) + u * (self.at(i + 1, j) - self.at(i, j)) + v * (self.at(i, j + 1) - self.at(i, j))
        return (self.at(i + 1, j + 1) + (1 - u) * (self.at(i, j + 1) - self.at(i + 1, j + 1))
                + (1 - v) * (self.at(i + 1, j) - self.at(i + 1, j + 1)))

    def highest(self, x0, z0, x1, z1):
        best = -1e9
        for j in range(self.rows):
            for i in range(self.cols):
                x, z = self.ox + i * self.cell, self.oz + j * self.cell
                if x0 <= x <= x1 and z0 <= z <= z1:
                    best = max(best, self.at(i, j))
        return best


# ----------------------------------------------------------------------------- a mission


class Mission:
    HALF_IN, HALF_OUT = 750, 900

    def __init__(self, level, character, terrain, water, seed):
        self.level, self.character = level, character
        self.name = f"Level{level:02d}"
        self.layout = {"origin": [-1000, -1000], "cellSize": 25, "columns": 81, "rows": 81,
                     "base": terrain.pop("base", 30), "noise": terrain.pop("noise", None),
                     "features": terrain.pop("features", [])}
        if self.layout["noise"] is None:
            del self.layout["noise"]
        self.t = Terrain(self.layout)
        self.water = water  # level, or None
        self.rng = random.Random(seed)
        self.units, self.areas, self.groups, self.hidden = [], [], [], []
        self.pickups, self.scenery = [], []
        self.counts = {}
        peak = self.t.highest(-self.HALF_IN, -self.HALF_IN, self.HALF_IN, self.HALF_IN)
        self.altitude = [15.0 if water is None else water + 15.0, r2(max(350.0, peak + 120))]
        sx, sz = 0.0, -640.0
        self.player = [sx, r2(max(self.t.height(sx, sz) + 80, 120.0)), sz]

    # --- where things may stand --------------------------------------------------------------
    def wet(self, x, z, r):
        if self.water is None:
            return False
        return all(self.t.height(x + dx, z + dz) <= self.water - DRAFT
                   for dx, dz in [(0, 0), (r, 0), (-r, 0), (0, r), (0, -r)])

    def dry(self, x, z, r):
        hs = [self.t.height(x + dx, z + dz) for dx, dz in [(0, 0), (r, 0), (-r, 0), (0, r), (0, -r)]]
        low = self.water + 1.5 if self.water is not None else -1e9
        return min(hs) >= low and max(hs) - min(hs) <= 0.35 * r + 1.0

    def inside(self, x, z, margin):
        return abs(x) <= self.HALF_IN - margin and abs(z) <= self.HALF_IN - margin

    def free(self, x, z, r):
        return all(math.hypot(x - u["position"][0], z - u["position"][2]) >= r + RADIUS[u["kind"]] + 4
                   for u in self.units)

    def path_ok(self, pts, on, r):
        for a, b in zip(pts, pts[1:] + pts[:1]):
            for k in range(9):
                x, z = a[0] + (b[0] - a[0]) * k / 8, a[2] + (b[2] - a[2]) * k / 8
                if not self.inside(x, z, r):
                    return False
                if on == "water" and not self.wet(x, z, r):
                    return False
                if on == "ground" and not self.dry(x, z, r * 0.5):
                    return False
        return True

    def in_sight(self, x, y, z):
        """Open to most of the ways an aircraft comes at it (the map check asks 6 of 8)."""
        open_ways = 0
        for k in range(8):
            a = k * 0.785398
            fx, fy, fz = x + 150 * math.cos(a), y + 80, z + 150 * math.sin(a)
            tx, ty, tz = x, y + 2, z
            steps = max(2, int(math.dist((fx, fy, fz), (tx, ty, tz)) / 5))
            clear = True
            for i in range(1, steps):
                f = i / steps
                px, py, pz = fx + (tx - fx) * f, fy + (ty - fy) * f, fz + (tz - fz) * f
                if py < self.t.height(px, pz) + 1.0:
                    clear = False
                    break
            open_ways += clear
        return open_ways >= 7

    def y_for(self, x, z, on):
        if on == "water":
            return self.water
        if on == "air":
            return self.t.height(x, z) + 90
        return self.t.height(x, z)

    # --- units ---------------------------------------------------------------------------------
    def place(self, kind, count, center, spread, on=None, loop=0.0, weapon=None, terrorist=False,
              group=None):
        on = on or {"ship": "water", "aircraft": "air"}.get(kind, "ground")
        r = RADIUS[kind]
        placed = []
        for _ in range(count):
            for attempt in range(4000):
                a = self.rng.uniform(0, 2 * math.pi)
                d = spread * math.sqrt(self.rng.random())
                x, z = center[0] + d * math.cos(a), center[1] + d * math.sin(a)
                if not self.inside(x, z, r + loop) or not self.free(x, z, r):
                    continue
                if on == "water" and not self.wet(x, z, r):
                    continue
                if on == "ground" and not self.dry(x, z, r):
                    continue
                if kind in ("turret", "ship", "boss") and not self.in_sight(x, self.y_for(x, z, on), z):
                    continue
                way = []
                if loop > 0:
                    turn = self.rng.uniform(0, 2 * math.pi)
                    way = [[r2(x + loop * math.cos(turn + q * math.pi / 2)), 0,
                            r2(z + loop * math.sin(turn + q * math.pi / 2))] for q in range(4)]
                    for w in way:
                        w[1] = r2(self.y_for(w[0], w[2], on))
                    if not self.path_ok(way, on, r):
                        continue
                break
            else:
                raise SystemExit(f"{self.name}: no room for {kind} #{len(placed) + 1} near {center}")
            self.counts[kind] = self.counts.get(kind, 0) + 1
            unit = {"kind": kind, "name": f"{PREFIX[kind]}_{self.counts[kind]:02d}",
                    "position": [r2(x), r2(self.y_for(x, z, on)), r2(z)],
                    "yaw": r2(self.rng.uniform(0, 360))}
            if on != {"ship": "water", "aircraft": "air"}.get(kind, "ground"):
                unit["on"] = on
            if kind == "turret":
                unit["weapon"] = weapon or self.rng.choice(["bullet", "missile"])
                if terrorist:
                    unit["name"] = f"Turret_terrorist_{self.counts[kind]:02d}"
            if way:
                unit["wayPoints"] = way
            self.units.append(unit)
            placed.append(unit["name"])
        return placed

    def reinforce(self, names, active):
        self.groups.append({"activeCount": active, "units": names})

    def hide(self, name, objects, reveals):
        self.hidden.append({"name": name, "objects": objects, "reveals": reveals})

    def area(self, x, z, size=120):
        ground = self.t.height(x, z)
        self.areas.append({"name": f"Area_{len(self.areas) + 1}",
                           "center": [r2(x), r2(ground + 100), r2(z)], "size": [size, 200, size]})

    def pickup(self, x, z):
        self.pickups.append({"kind": "health", "name": f"HealthPickUp_{len(self.pickups) + 1}",
                             "position": [r2(x), r2(self.t.height(x, z) + 60), r2(z)]})

    def scene(self, kind, x, z, **extra):
        n = sum(1 for s in self.scenery if s["kind"] == kind) + 1
        names = {"helicopter": "Helicopter", "ship": "SceneryShip", "lightning": "Lightning",
                 "billboard": "Billboard", "cloud": "Cloud"}
        if kind == "ship":
            y = self.water
        elif kind == "billboard":
            y = self.t.height(x, z)
        else:
            y = self.t.height(x, z) + {"helicopter": 70, "cloud": 250}.get(kind, 300)
        item = {"kind": kind, "name": f"{names[kind]}_{n:02d}", "position": [r2(x), r2(y), r2(z)]}
        if kind == "cloud":  # drifting with the wind: its heading and speed
            item["yaw"] = extra.get("yaw", 0)
            item["speed"] = extra.get("speed", 3)
        if "target" in extra:
            tx, tz = extra["target"]
            for k in range(11):
                if not self.wet(x + (tx - x) * k / 10, z + (tz - z) * k / 10, 10):
                    raise SystemExit(f"{self.name}: {item['name']} would sail aground")
            item["target"] = [r2(tx), r2(self.water), r2(tz)]
        self.scenery.append(item)

    # --- the file ------------------------------------------------------------------------------
    def doc(self):
        d = {"name": self.name, "buildIndex": self.level, "kind": "air", "character": self.character,
             "terrain": self.layout}
        if self.water is not None:
            d["water"] = {"level": self.water, "min": [-1000, -1000], "max": [1000, 1000]}
        top = self.altitude[1] + 100
        d["boundIn"] = {"min": [-self.HALF_IN, -100, -self.HALF_IN], "max": [self.HALF_IN, top, self.HALF_IN]}
        d["boundOut"] = {"min": [-self.HALF_OUT, -100, -self.HALF_OUT], "max": [self.HALF_OUT, top + 100, self.HALF_OUT]}
        d["altitude"] = self.altitude
        d["player"] = {"position": self.player, "yaw": 0}
        for key, value in [("areas", self.areas), ("units", self.units), ("reinforcements", self.groups),
                           ("hidden", self.hidden), ("pickups", self.pickups), ("scenery", self.scenery)]:
            if value:
                d[key] = value
        return d

    def write(self, folder):
        d = self.doc()
        lines = ["{"]
        keys = list(d)
        for n, key in enumerate(keys):
            end = "," if n < len(keys) - 1 else ""
            value = d[key]
            if isinstance(value, list) and value and isinstance(value[0], dict):
                lines.append(f' "{key}": [')
                for i, v in enumerate(value):
                    lines.append("  " + json.dumps(v) + ("," if i < len(value) - 1 else ""))
                lines.append(" ]" + end)
            elif key == "terrain":
                t = dict(value)
                feats = t.pop("features")
                head = json.dumps(t)[1:-1]
                lines.append(f' "terrain": {{{head}, "features": [')
                for i, f in enumerate(feats):
                    lines.append("  " + json.dumps(f) + ("," if i < len(feats) - 1 else ""))
                lines.append(" ]}" + end)
            else:
                lines.append(f' "{key}": ' + json.dumps(value) + end)
        lines.append("}")
        (folder / f"{self.name}.json").write_text("\n".join(lines) + "\n")


# ----------------------------------------------------------------------------- the fifteen


def hill(x, z, r, h):
    return {"type": "hill", "center": [x, z], "radius": r, "height": h}


def ridge(a, b, w, h):
    return {"type": "ridge", "from": list(a), "to": list(b), "width": w, "height": h}


def flat(x, z, sx, sz, level, edge=80):
    return {"type": "flat", "center": [x, z], "size": [sx, sz], "level": level, "edge": edge}


def noise(seed, amp, scale=300, octaves=3):
    return {"seed": seed, "amplitude": amp, "scale": scale, "octaves": octaves}


def missions():
    out = []

    # 1: a coast, land to the west rising to hills, the sea to the east.
    m = Mission(1, "coast: hills to the west falling to beaches and an open sea to the east",
                {"base": 0, "noise": noise(101, 6),
                 "features": [ridge((-900, -1000), (-900, 1000), 900, 60), ridge((1000, -1000), (1000, 1000), 700, -40),
                              flat(-250, 0, 300, 700, 12)]}, 0, 1)
    m.place("tower", 4, (-250, -50), 260)
    m.place("tanker", 4, (-250, 150), 200, loop=30)
    m.place("turret", 3, (-300, 300), 160, weapon="bullet")
    m.place("ship", 2, (500, 100), 150, loop=60)
    m.scene("ship", 700, -500, target=(700, 500))
    m.scene("cloud", -300, 100, yaw=80, speed=3)
    m.scene("cloud", 200, -300, yaw=80, speed=4)
    m.scene("helicopter", -100, 200)
    m.scene("billboard", -200, -250)
    m.pickup(-100, -200)
    out.append(m)

    # 2: islands scattered over a shallow sea, each with its watch towers.
    m = Mission(2, "islands: a string of green islands in a shallow sea", {"base": -25, "noise": noise(202, 5),
                "features": [hill(-350, -200, 260, 50), hill(250, 0, 240, 48), hill(-150, 350, 230, 46),
                             hill(400, 450, 200, 44), flat(-350, -200, 160, 160, 14), flat(250, 0, 150, 150, 14),
                             flat(-150, 350, 140, 140, 14), flat(400, 450, 110, 110, 14)]}, 0, 2)
    first = m.place("tower", 3, (-350, -200), 80)
    m.place("tower", 3, (250, 0), 75)
    m.place("tower", 2, (-150, 350), 70)
    revealed = m.place("tower", 2, (400, 450), 55)
    m.hide("Outpost_North", first[:2], revealed)
    m.scene("ship", -500, 100, target=(0, 150))
    m.scene("billboard", 250, 30)
    m.pickup(0, 100)
    out.append(m)

    # 3: a canyon cut through a high plateau; the turrets hold its floor and rims.
    m = Mission(3, "canyon: a winding canyon through a red plateau", {"base": 90, "noise": noise(303, 8),
                "features": [ridge((-200, -800), (50, 0), 170, -75), ridge((50, 0), (-100, 700), 170, -75),
                             flat(-60, -250, 200, 300, 15, 60), flat(20, 250, 200, 300, 15, 60)]}, None, 3)
    m.place("turret", 5, (-40, -180), 150, weapon="missile")
    m.place("turret", 4, (20, 280), 150)
    m.scene("helicopter", 0, 100)
    m.scene("lightning", 0, 0)
    m.pickup(0, 0)
    out.append(m)

    # 4: a desert base on a flat plain between dunes, held by the bosses.
    m = Mission(4, "desert base: a fortified plain ringed by dunes", {"base": 20, "noise": noise(404, 10, 200),
                "features": [flat(0, 100, 700, 600, 22, 120)]}, None, 4)
    m.place("boss", 3, (0, 150), 260)
    m.place("turret", 2, (0, 100), 250, weapon="bullet")
    m.place("tanker", 2, (0, 200), 250, loop=35)
    m.scene("billboard", -200, -100)
    m.scene("billboard", 200, -100)
    m.pickup(0, -150)
    out.append(m)

    # 5: a harbour: a bay with moles, ships at anchor and a town on the shore.
    m = Mission(5, "harbour: a sheltered bay with moles and a town on the hills", {"base": -30, "noise": noise(505, 4),
                "features": [ridge((-1000, -1000), (-1000, 1000), 700, 75), ridge((1000, -1000), (1000, 1000), 700, 75),
                             ridge((-1000, 1000), (1000, 1000), 500, 75), flat(-400, 0, 150, 800, 10, 60),
                             flat(400, 0, 150, 800, 10, 60)]}, 0, 5)
    m.place("ship", 4, (0, 200), 220, loop=50)
    m.place("tower", 2, (-400, 0), 250)
    m.place("turret", 2, (400, 0), 250, weapon="missile")
    m.scene("ship", -150, -400, target=(-100, 350))
    m.scene("cloud", -100, 250, yaw=120, speed=3)
    m.scene("helicopter", 0, 0)
    m.pickup(0, -100)
    out.append(m)

    # 6: mountains; the areas to detect lie in the valleys between the peaks.
    m = Mission(6, "mountains: snowy peaks and three valleys to scout", {"base": 40, "noise": noise(606, 15, 250),
                "features": [hill(-400, 100, 300, 170), hill(350, 250, 280, 160), hill(0, 600, 260, 150),
                             flat(-450, -300, 200, 200, 45), flat(0, 0, 200, 200, 40)]}, None, 6)
    m.area(-450, -300)
    m.area(0, 0)
    m.area(450, -250)
    m.place("tower", 3, (-450, -300), 90)
    m.place("turret", 2, (0, 0), 90, weapon="bullet")
    m.place("aircraft", 2, (0, 200), 300, loop=150)
    m.scene("lightning", 0, 300)
    m.scene("helicopter", -200, -200)
    m.pickup(-200, -400)
    out.append(m)

    # 7: a river valley with a road on each bank and the tankers driving it.
    m = Mission(7, "river valley: a green valley with a river and roads on both banks", {"base": 45, "noise": noise(707, 6),
                "features": [ridge((0, -1000), (0, 1000), 180, -55), flat(-180, 0, 90, 1300, 12, 50),
                             flat(180, 0, 90, 1300, 12, 50)]}, 0, 7)
    left = m.place("tanker", 4, (-180, 0), 500, loop=25)
    right = m.place("tanker", 5, (180, 0), 500, loop=25)
    m.reinforce(right[2:], 1)
    m.place("ship", 1, (0, 200), 300, loop=40)
    m.scene("billboard", -250, -400)
    m.pickup(0, -300)
    out.append(m)

    # 8: highlands of parallel ridges, a turret nest on each.
    m = Mission(8, "highlands: long ridges with turret nests on their shoulders", {"base": 30, "noise": noise(808, 10),
                "features": [ridge((-700, -200), (700, -200), 150, 60), ridge((-700, 300), (700, 300), 150, 70),
                             flat(-300, -200, 200, 80, 80, 50), flat(250, -200, 200, 80, 80, 50),
                             flat(-200, 300, 220, 80, 92, 50), flat(300, 300, 220, 80, 92, 50)]}, None, 8)
    m.place("turret", 3, (-300, -200), 80, weapon="missile")
    m.place("turret", 3, (250, -200), 80)
    m.place("turret", 3, (-200, 300), 80)
    hidden = m.place("turret", 2, (300, 300), 80, weapon="bullet")
    m.hide("Nest_East", [m.units[3]["name"], m.units[4]["name"]], hidden)
    m.scene("helicopter", 0, 50)
    m.scene("lightning", 0, 0)
    m.pickup(0, 50)
    out.append(m)

    # 9: an oil field on open plains, the tankers in convoys between the rigs.
    m = Mission(9, "plains: an oil field on open steppe with tanker convoys", {"base": 15, "noise": noise(909, 5, 400),
                "features": [flat(0, 100, 1100, 900, 16, 150)]}, None, 9)
    convoy = m.place("tanker", 13, (0, 100), 500, loop=30)
    m.reinforce(convoy[8:], 2)
    m.place("tower", 2, (0, 100), 400)
    m.scene("billboard", 0, -300)
    m.scene("cloud", -300, 0, yaw=90, speed=5)
    m.scene("cloud", 100, 300, yaw=90, speed=4)
    m.pickup(0, 0)
    out.append(m)

    # 10: a delta of low islands and channels, depots on the islands.
    m = Mission(10, "delta: low marshy islands between river channels", {"base": -12, "noise": noise(1010, 3),
                "features": [flat(-300, 0, 250, 700, 6, 60), flat(300, 100, 250, 600, 6, 60)]}, 0, 10)
    m.place("tanker", 5, (-300, 0), 300, loop=20)
    m.place("turret", 5, (300, 100), 260)
    m.place("ship", 1, (0, 0), 100, loop=40)
    m.scene("ship", 0, -400, target=(0, 500))
    m.scene("billboard", -300, -350)
    m.pickup(0, -200)
    out.append(m)

    # 11: a strait between two coasts, ships in the channel, tankers on the quays.
    m = Mission(11, "strait: a narrow sea between two rocky coasts", {"base": -30, "noise": noise(1111, 5),
                "features": [ridge((-800, -1000), (-800, 1000), 550, 70), ridge((800, -1000), (800, 1000), 550, 70),
                             flat(-400, 0, 120, 900, 10, 50)]}, 0, 11)
    m.place("ship", 6, (0, 100), 350, loop=50)
    m.place("tanker", 5, (-400, 0), 400, loop=20)
    m.scene("ship", 0, -600, target=(50, 600))
    m.scene("lightning", 0, 0)
    m.pickup(0, -200)
    out.append(m)

    # 12: a fjord; every target in open water or on the open shore, in sight from the approach.
    # The shore guns stand far enough apart, and across from each other, to be fought one at a
    # time; the ships lie between them.
    m = Mission(12, "fjord: a long sea inlet under steep walls, turrets on the shore flats", {"base": 70, "noise": noise(1212, 8),
                "features": [ridge((0, -1000), (0, 1000), 330, -110), flat(-230, 0, 70, 1400, 8, 40),
                             flat(230, 0, 70, 1400, 8, 40)]}, 0, 12)
    for z in (-560, -300, -60, 180, 420, 640):
        m.place("ship", 1, (0, z), 40, loop=30)
    for z in (-420, 60, 540):
        m.place("turret", 1, (-230, z), 20, weapon="missile")
    for z in (-180, 300, 640):
        m.place("turret", 1, (230, z), 20, weapon="bullet")
    m.scene("helicopter", 0, -100)
    m.pickup(0, -100)
    m.pickup(0, 400)
    out.append(m)

    # 13: open sea round an atoll; the bosses are the carriers in the lagoon's mouth.
    m = Mission(13, "atoll: a ring reef in the open sea with a carrier group", {"base": -40, "noise": noise(1313, 4),
                "features": [hill(0, 200, 300, 55), hill(0, 200, 180, -55), flat(-350, -50, 90, 90, 8, 40)]}, 0, 13)
    m.place("ship", 6, (0, -150), 420, loop=50)
    m.place("boss", 4, (0, 250), 420, on="water")
    m.place("tower", 2, (-350, -50), 40)
    m.place("aircraft", 2, (0, 0), 300, loop=200)
    m.scene("ship", 500, -500, target=(500, 500))
    m.scene("cloud", 0, 0, yaw=45, speed=3)
    m.scene("cloud", -250, -250, yaw=45, speed=2)
    m.scene("lightning", 200, 200)
    m.pickup(0, 0)
    out.append(m)

    # 14: a desert canyon road with a long convoy and its escort of bosses.
    m = Mission(14, "desert convoy: a dry wadi road between mesas", {"base": 60, "noise": noise(1414, 10, 220),
                "features": [ridge((-600, -700), (600, 700), 200, -45), flat(0, 0, 350, 350, 18, 80)]}, None, 14)
    road = m.place("tanker", 12, (0, 0), 420, loop=20)
    m.reinforce(road[7:], 1)
    m.place("boss", 5, (0, 0), 400)
    m.scene("billboard", -100, -100)
    m.scene("helicopter", 100, 100)
    m.pickup(0, -200)
    out.append(m)

    # 15: a mountain fortress: the bosses' keep on a raised terrace in the middle of a ring of
    # turrets, spaced so that each can be fought on its own from outside the ring.
    m = Mission(15, "fortress: a mountain keep on open terraces, ringed by turrets", {"base": 35, "noise": noise(1515, 10),
                "features": [hill(0, 150, 700, 40), flat(0, 150, 1150, 1150, 60, 120),
                             flat(0, 150, 220, 220, 85, 70)]}, None, 15)
    m.place("boss", 6, (0, 150), 80)
    ring = []
    for k in range(11):
        a = -math.pi / 2 + 2 * math.pi * k / 11  # the first faces the approach from the south
        ring += m.place("turret", 1, (r2(500 * math.cos(a)), r2(150 + 500 * math.sin(a))), 8, weapon="bullet")
    m.reinforce(ring[8:], 1)
    m.scene("lightning", 0, 150)
    m.scene("helicopter", -300, -300)
    m.pickup(0, -250)
    m.pickup(0, 150)
    out.append(m)
    return out


def main():
    folder = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else \
        pathlib.Path(__file__).resolve().parent.parent / "assets" / "maps" / "aircombat"
    folder.mkdir(parents=True, exist_ok=True)
    for m in missions():
        m.write(folder)
        kinds = {}
        for u in m.units:
            kinds[u["kind"]] = kinds.get(u["kind"], 0) + 1
        print(m.name, m.character.split(":")[0], kinds, "areas", len(m.areas))


if __name__ == "__main__":
    main()
