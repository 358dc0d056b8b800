#!/usr/bin/env python3
"""Writes the eight map files into assets/maps/. The files are the source of truth for the
game: this only saves laying out hundreds of crates by hand. Rerun after an edit here and
commit its output:  scripts/make_maps.py [FOLDER]

Coordinates: x east, z north, y up, metres; yaw in degrees about +y (90 turns +z to +x).
"""
import json
import math
import pathlib
import sys

CLEAR = 0.8  # a point this close to a solid's side is inside it, for the filters below


def r1(v):
    return round(v, 2)


class Map:
    def __init__(self, name, build_index, kind, character, half):
        self.name, self.build_index, self.kind, self.character = name, build_index, kind, character
        self.half = half
        self.geometry = []
        self.solids = []  # footprints (cx, cz, hx, hz, yaw, top, bottom) for the filters
        self.cover = []
        self.spawns = {}
        self.weather = []
        self.pickups = []
        self.geometry.append({"type": "floor", "name": "Ground", "material": "dirt",
                              "top": [0, 0, 0], "size": [2 * half, 2 * half], "thickness": 1})

    # --- shapes -----------------------------------------------------------------------------
    def solid(self, cx, cz, hx, hz, yaw, top, bottom=0.0):
        self.solids.append((cx, cz, hx, hz, yaw, top, bottom))

    def box(self, cx, cz, sx, sy, sz, yaw=0.0, base=0.0, material="stone", cover=True):
        self.geometry.append({"type": "box", "material": material,
                              "center": [r1(cx), r1(base + sy / 2), r1(cz)],
                              "size": [r1(sx), r1(sy), r1(sz)], "yaw": r1(yaw)})
        self.solid(cx, cz, sx / 2, sz / 2, yaw, base + sy, base)
        if cover and base < 0.5 and 0.9 <= sy:
            self.cover_sides(cx, cz, sx, sz, yaw)

    def cover_sides(self, cx, cz, sx, sz, yaw):
        """Cover points on both long faces of a piece, each covering through the piece."""
        a = math.radians(yaw)
        ax = (math.cos(a), -math.sin(a))  # local +x in the world
        az = (math.sin(a), math.cos(a))   # local +z
        axis, half = (az, sz / 2) if sx >= sz else (ax, sx / 2)
        for s in (1, -1):
            d = half + 0.9
            px, pz = cx + s * axis[0] * d, cz + s * axis[1] * d
            self.cover.append({"position": [r1(px), 0, r1(pz)],
                               "covers": [r1(-s * axis[0]), r1(-s * axis[1])]})

    def wall(self, x0, z0, x1, z1, height=3.0, thickness=0.3, doors=(), base=0.0,
             material="stone"):
        w = {"type": "wall", "material": material, "from": [r1(x0), r1(z0)], "to": [r1(x1), r1(z1)],
             "height": height, "thickness": thickness}
        if base:
            w["base"] = base
        if doors:
            w["doorways"] = [{"at": r1(at), "width": width, "height": 2.2} for at, width in doors]
        self.geometry.append(w)
        length = math.hypot(x1 - x0, z1 - z0)
        yaw = math.degrees(math.atan2(-(z1 - z0), x1 - x0))
        self.solid((x0 + x1) / 2, (z0 + z1) / 2, length / 2, thickness / 2, yaw, base + height, base)

    def floor(self, cx, cz, top, sx, sz, yaw=0.0, material="wood"):
        self.geometry.append({"type": "floor", "material": material, "top": [r1(cx), r1(top), r1(cz)],
                              "size": [r1(sx), r1(sz)], "thickness": 0.3, "yaw": r1(yaw)})
        self.solid(cx, cz, sx / 2, sz / 2, yaw, top, top - 0.3)

    def stairs(self, x0, z0, x1, z1, top, width=3.0, base=0.0):
        steps = max(2, math.ceil((top - base) / 0.2 - 1e-6))
        self.geometry.append({"type": "stairs", "material": "stone", "from": [r1(x0), base, r1(z0)],
                              "to": [r1(x1), top, r1(z1)], "width": width, "steps": steps})
        length = math.hypot(x1 - x0, z1 - z0)
        yaw = math.degrees(math.atan2(-(z1 - z0), x1 - x0))
        self.solid((x0 + x1) / 2, (z0 + z1) / 2, length / 2, width / 2, yaw, top, base)

    def ramp(self, x0, z0, x1, z1, top, width=3.0, base=0.0):
        self.geometry.append({"type": "ramp", "material": "stone", "from": [r1(x0), base, r1(z0)],
                              "to": [r1(x1), top, r1(z1)], "width": width})
        length = math.hypot(x1 - x0, z1 - z0)
        yaw = math.degrees(math.atan2(-(z1 - z0), x1 - x0))
        self.solid((x0 + x1) / 2, (z0 + z1) / 2, length / 2, width / 2, yaw, top, base)

    # --- compound pieces --------------------------------------------------------------------
    def house(self, cx, cz, w, d, doors="ns", height=3.0, roof=None):
        """Four walls; a doorway in the middle of each side named in doors (n, s, e, w)."""
        x0, x1, z0, z1 = cx - w / 2, cx + w / 2, cz - d / 2, cz + d / 2
        door = 2.4  # wide enough to stay open once the mesh is eroded from both jambs
        self.wall(x0, z1, x1, z1, height, doors=[(w / 2, door)] if "n" in doors else ())
        self.wall(x0, z0, x1, z0, height, doors=[(w / 2, door)] if "s" in doors else ())
        self.wall(x1, z0 + 0.15, x1, z1 - 0.15, height, doors=[(d / 2 - 0.15, door)] if "e" in doors else ())
        self.wall(x0, z0 + 0.15, x0, z1 - 0.15, height, doors=[(d / 2 - 0.15, door)] if "w" in doors else ())
        if roof:
            self.floor(cx, cz, height + 0.3, w, d, material="stone")

    def platform(self, cx, cz, top, sx, sz, stairs_side="s", ramp=False):
        """A raised deck on its own legs, reached by stairs (or a ramp) from one side."""
        self.floor(cx, cz, top, sx, sz)
        for lx in (-1, 1):
            for lz in (-1, 1):
                self.box(cx + lx * (sx / 2 - 0.3), cz + lz * (sz / 2 - 0.3), 0.4, top - 0.3, 0.4,
                         cover=False)
        run = math.ceil(top / 0.2 - 1e-6) * 0.3 if not ramp else top / math.tan(math.radians(25))
        ex, ez = {"s": (0, -1), "n": (0, 1), "e": (1, 0), "w": (-1, 0)}[stairs_side]
        hx, hz = sx / 2, sz / 2
        topx, topz = cx + ex * (hx - 0.1), cz + ez * (hz - 0.1)
        botx, botz = topx + ex * run, topz + ez * run
        if ramp:
            self.ramp(botx, botz, topx, topz, top, width=3.0)
        else:
            self.stairs(botx, botz, topx, topz, top)

    def crate(self, cx, cz, size=1.2, yaw=0.0):
        self.box(cx, cz, size, size, size, yaw, material="wood")

    def sandbags(self, cx, cz, length=3.0, yaw=0.0):
        self.box(cx, cz, length, 1.1, 0.8, yaw, material="dirt")

    def container(self, cx, cz, yaw=0.0, high=1):
        for k in range(high):
            self.box(cx, cz, 6.0, 2.6, 2.4, yaw, base=2.6 * k, material="metal", cover=(k == 0))

    # --- points -----------------------------------------------------------------------------
    def inside(self, x, z, y=0.0, margin=CLEAR):
        for cx, cz, hx, hz, yaw, top, bottom in self.solids:
            if top < y + 0.2 or bottom > y + 1.8:
                continue
            a = math.radians(yaw)
            dx, dz = x - cx, z - cz
            lx = dx * math.cos(a) - dz * math.sin(a)
            lz = dx * math.sin(a) + dz * math.cos(a)
            if abs(lx) < hx + margin and abs(lz) < hz + margin:
                return True
        return abs(x) > self.half - 2 or abs(z) > self.half - 2

    def points(self, group, coords, face=None):
        out = self.spawns.setdefault(group, [])
        for x, z in coords:
            if self.inside(x, z, margin=1.2):
                raise SystemExit(f"{self.name}: {group} point ({x}, {z}) is inside geometry")
            yaw = face if face is not None else math.degrees(math.atan2(-x, -z))
            out.append({"position": [r1(x), 0, r1(z)], "yaw": r1(yaw % 360)})

    def enemy_grid(self, spacing=14.0, group="enemy"):
        out = self.spawns.setdefault(group, [])
        n = int((self.half - 6) // spacing)
        for i in range(-n, n + 1):
            for j in range(-n, n + 1):
                x, z = i * spacing, j * spacing
                # slide off geometry along a small spiral rather than leave a hole in the grid
                for ox, oz in [(0, 0), (3, 0), (-3, 0), (0, 3), (0, -3), (3, 3), (-3, -3),
                               (3, -3), (-3, 3), (5, 0), (-5, 0), (0, 5), (0, -5)]:
                    if not self.inside(x + ox, z + oz, margin=1.5):
                        px, pz = x + ox, z + oz
                        out.append({"position": [r1(px), 0, r1(pz)],
                                    "yaw": r1(math.degrees(math.atan2(-px, -pz)) % 360)})
                        break

    def huts(self, radius, count, middle=(0.0, 0.0), w=8.0, d=7.0):
        """Small closed huts on a ring round the middle, where the ground is free, each with its
        one door facing away; answers their insides, where soldiers wait to come out."""
        inside = []
        steps = 36
        for k in range(steps):
            if len(inside) == count:
                break
            a = 2 * math.pi * k / steps
            x, z = middle[0] + radius * math.cos(a), middle[1] + radius * math.sin(a)
            clear = all(not self.inside(x + ox, z + oz, margin=2.0)
                        for ox in (-w / 2, 0, w / 2) for oz in (-d / 2, 0, d / 2))
            if not clear or any(math.hypot(x - px, z - pz) < 24 for px, pz in inside):
                continue
            self.house(x, z, w, d, doors=away(x - middle[0], z - middle[1]), height=2.8)
            inside.append((r1(x), r1(z)))
        return inside

    def enemy_sheltered(self, fill=20.0, group="enemy", inside=()):
        """Enemy points behind pieces that stand between them and the middle, so soldiers come
        in round something; grid points only where no sheltered one is near."""
        out = self.spawns.setdefault(group, [])
        for x, z in inside:
            out.append({"position": [x, 0, z], "yaw": r1(math.degrees(math.atan2(-x, -z)) % 360)})
        for c in self.cover:
            x, _, z = c["position"]
            d = math.hypot(x, z)
            cx, cz = c["covers"]
            if d < 15 or (cx * -x + cz * -z) / d < 0.7 or self.inside(x, z, margin=0.6):
                continue
            if any(math.hypot(x - p["position"][0], z - p["position"][2]) < 6 for p in out):
                continue
            out.append({"position": [r1(x), 0, r1(z)], "yaw": r1(math.degrees(math.atan2(-x, -z)) % 360)})
        sheltered = list(out)
        grid = []
        self.spawns[group] = grid
        self.enemy_grid(group=group)
        near = lambda p: any(math.hypot(p["position"][0] - q["position"][0],
                                        p["position"][2] - q["position"][2]) < fill for q in sheltered)
        self.spawns[group] = sheltered + [p for p in grid if not near(p)]

    def mission_extras(self, intro_from):
        player = self.spawns["player"]
        for i, p in enumerate(player):
            x, _, z = p["position"]
            self.pickups.append({"kind": "cash", "position": [x, 0, r1(z + 2.5)]})
            if i == 0:
                self.pickups.append({"kind": "healthKit", "position": [r1(x - 2.5), 0, r1(z - 1)]})
                self.pickups.append({"kind": "ak47Box", "position": [r1(x + 2.5), 0, r1(z - 1)]})
            if i == 1:
                self.pickups.append({"kind": "coin", "position": [r1(x - 2.5), 0, r1(z - 1)]})
        radius = self.half * 0.4
        self.air_drop = []
        for i in range(25):
            a = i * 2 * math.pi / 25
            yaw = 180.0 - math.degrees(a)
            self.air_drop.append({"position": [r1(radius * math.cos(a)), 40, r1(radius * math.sin(a))],
                                  "yaw": r1(yaw % 360)})
        sx, sz = intro_from
        px, _, pz = player[0]["position"]
        self.intro = {"path": [[r1(sx), 30, r1(sz)], [r1((sx + px) / 2), 15, r1((sz + pz) / 2)],
                               [px, 4, pz]],
                      "lookAt": [px, 1.5, pz]}

    def drop_blocked_cover(self):
        kept = []
        for c in self.cover:
            x, _, z = c["position"]
            if not self.inside(x, z, margin=0.55):
                kept.append(c)
        self.cover = kept

    def write(self, folder):
        self.drop_blocked_cover()
        doc = {"name": self.name, "buildIndex": self.build_index, "kind": self.kind,
               "character": self.character,
               "bounds": {"min": [-self.half, -1, -self.half], "max": [self.half, 30, self.half]},
               "geometry": self.geometry, "cover": self.cover, "spawns": self.spawns,
               "weather": self.weather}
        if self.name in SCENERY:
            doc["scenery"] = SCENERY[self.name]
        if self.kind == "mission":
            doc["pickups"] = self.pickups
            doc["airDrop"] = self.air_drop
            doc["intro"] = self.intro
        text = json.dumps(doc, indent=1)
        # one point or shape a line keeps diffs readable
        text = compact(doc)
        (folder / f"{self.name}.json").write_text(text)
        return len(self.cover)


def compact(doc):
    lines = ["{"]
    items = list(doc.items())
    for k, (key, value) in enumerate(items):
        end = "," if k < len(items) - 1 else ""
        if isinstance(value, list) and value and isinstance(value[0], dict):
            lines.append(f' "{key}": [')
            for i, v in enumerate(value):
                lines.append("  " + json.dumps(v) + ("," if i < len(value) - 1 else ""))
            lines.append(" ]" + end)
        elif isinstance(value, dict) and key == "spawns":
            lines.append(f' "{key}": {{')
            groups = list(value.items())
            for g, (name, pts) in enumerate(groups):
                lines.append(f'  "{name}": [')
                for i, v in enumerate(pts):
                    lines.append("   " + json.dumps(v) + ("," if i < len(pts) - 1 else ""))
                lines.append("  ]" + ("," if g < len(groups) - 1 else ""))
            lines.append(" }" + end)
        else:
            lines.append(f' "{key}": ' + json.dumps(value) + end)
    lines.append("}")
    return "\n".join(lines) + "\n"


# --- scenery round the fights ---------------------------------------------------------------
# Helicopters and ships out of reach over the roofs and the sea, the storm's lightning where it
# rains, water that scrolls, signs that face the player, lamps swinging in the wind, and drill squads at the deathmatch bases
# (the soldier pool and the pre-built enemy list): nothing of it collides or shoots.
SCENERY = {
    "Mission1": [
        {"kind": "lightning", "name": "Storm", "position": [0, 60, 0]},
        {"kind": "helicopter", "name": "Helicopter1", "position": [60, 45, 0], "target": [0, 45, 0], "radius": 60},
        {"kind": "billboard", "name": "MarketSign", "position": [0, 4.5, 14], "size": [3, 1.5]},
        {"kind": "swing", "name": "MarketLamp", "position": [2.5, 4.0, 14]},
    ],
    "Mission2": [
        {"kind": "lightning", "name": "Storm", "position": [0, 60, 40]},
        {"kind": "water", "name": "Harbour", "position": [0, -0.3, 180], "size": [400, 210]},
        {"kind": "ship", "name": "Freighter", "position": [-160, 0, 170], "yaw": 90, "target": [40, 0, 130]},
        {"kind": "ship", "name": "Tug", "position": [190, 0, 230], "yaw": 240, "target": [70, 0, 100]},
        {"kind": "helicopter", "name": "Helicopter1", "position": [50, 50, 120], "target": [0, 50, 120], "radius": 50},
        {"kind": "billboard", "name": "DockSign", "position": [0, 5, 62], "size": [4, 2]},
        {"kind": "swing", "name": "DockLamp", "position": [3, 4.5, 62]},
    ],
    "Mission3": [
        {"kind": "lightning", "name": "Storm", "position": [0, 60, 0]},
        {"kind": "helicopter", "name": "Helicopter1", "position": [85, 40, 0], "target": [0, 40, 0], "radius": 85},
        {"kind": "helicopter", "name": "Helicopter2", "position": [-95, 55, 0], "target": [0, 55, 0], "radius": 95},
        {"kind": "sign", "name": "Searchlight", "position": [0, 9, -66], "size": [1, 1]},
    ],
    "Mission4": [
        {"kind": "lightning", "name": "Storm", "position": [0, 60, -40]},
        {"kind": "helicopter", "name": "Helicopter1", "position": [70, 45, -40], "target": [0, 45, -40], "radius": 70},
        {"kind": "billboard", "name": "FactorySign", "position": [0, 10, -12], "size": [6, 2]},
    ],
    "Deathmatch1": [
        {"kind": "helicopter", "name": "Helicopter1", "position": [70, 45, 0], "target": [0, 45, 0], "radius": 70},
        {"kind": "squad", "name": "DrillA", "position": [-56, 0, 24], "count": 4, "radius": 1.5},
        {"kind": "sentries", "name": "DrillB", "position": [56, 0, -24], "yaw": 180, "count": 4, "radius": 1.5},
    ],
    "Deathmatch2": [
        {"kind": "helicopter", "name": "Helicopter1", "position": [75, 50, 0], "target": [0, 50, 0], "radius": 75},
        {"kind": "billboard", "name": "GateSign", "position": [0, 6, 0], "size": [4, 2]},
    ],
    "Deathmatch3": [
        {"kind": "lightning", "name": "Storm", "position": [0, 60, 0]},
        {"kind": "sign", "name": "SignalLamp", "position": [0, 8, 40], "size": [0.6, 0.6]},
    ],
    "Deathmatch4": [
        {"kind": "lightning", "name": "Storm", "position": [0, 60, 0]},
        {"kind": "water", "name": "Pond", "position": [0, 0.02, 70], "size": [30, 16]},
        {"kind": "squad", "name": "DrillA", "position": [-56, 0, -24], "count": 3, "radius": 1.5},
        {"kind": "sentries", "name": "DrillB", "position": [56, 0, 24], "yaw": 180, "count": 3, "radius": 1.5},
    ],
}


# --- the maps ---------------------------------------------------------------------------------

def away(x, z):
    """The side of a house facing away from the middle: its one door."""
    if abs(x) > abs(z):
        return "e" if x > 0 else "w"
    return "n" if z > 0 else "s"


def village():
    m = Map("Mission1", 2, "mission", "a village of houses and alleys round a market square", 75)
    # Two rings of houses round the square, alleys between them.
    houses = []
    for x in (-48, -30, 30, 48):
        for z in (-48, -30, -12, 12, 30, 48):
            if abs(x) == 30 and abs(z) == 12:
                continue
            m.house(x, z, 10, 9, doors=away(x, z))
            houses.append((x, z))
    for x in (-12, 12):
        for z in (-48, -30, 30, 48):
            m.house(x, z, 10, 9, doors=away(x, z), roof=(z == 30 and x == 12))
            houses.append((x, z))
    m.stairs(17 + 5.1, 27, 17.05, 27, 3.3, width=3.0)
    # the market: stalls, carts and a well
    m.box(0, 0, 3, 1.2, 3, material="stone")
    for x, z, yaw in [(-7, 6, 0), (7, 6, 0), (-7, -6, 0), (7, -6, 0), (0, 10, 90), (0, -10, 90),
                      (-14, 0, 90), (14, 0, 90)]:
        m.box(x, z, 3.0, 1.1, 1.0, yaw, material="wood")
    for x, z in [(-20, -20), (20, 20), (-20, 20), (20, -20), (-21, 0), (21, 0), (0, -21), (0, 21)]:
        m.crate(x, z, 1.3, yaw=20)
    for x in (-39, 39):
        for z in (-39, -21, -3, 3, 21, 39):
            m.sandbags(x, z, 2.6, yaw=90)
    for z in (-39, 39):
        for x in (-21, -3, 3, 21):
            m.sandbags(x, z, 2.6)
    m.platform(-62, 0, 3.0, 5, 5, stairs_side="e")
    m.points("player", [(0, 4), (-4, -3), (4, -3)])
    # Soldiers come out of the houses, out of sight of the square, and round their doors.
    m.points("enemy", houses)
    m.weather = [{"kind": "rain", "position": [0, 25, 0]}, {"kind": "fog", "position": [0, 2, 0]}]
    m.mission_extras((0, -70))
    return m


def port():
    m = Map("Mission2", 3, "mission", "a port of container stacks along a quay", 75)
    # rows of container stacks with lanes between, some two high
    for row, z in enumerate((-50, -36, 36, 50)):
        for k, x in enumerate(range(-54, 60, 12)):
            if k % 3 == 1:
                continue
            m.container(x, z + (k % 2) * 1.5, yaw=0, high=1 + (k + row) % 2)
    for row, x in enumerate((-50, -36, 36, 50)):
        for k, z in enumerate(range(-22, 24, 11)):
            if k == 2:
                continue
            m.container(x, z, yaw=90, high=1 + (k + row) % 2)
    # the yard in the middle: loose crates and pallets
    for x, z in [(-16, -16), (16, 16), (-16, 16), (16, -16), (-8, 0), (8, 0), (0, -9), (0, 9),
                 (-24, 0), (24, 0), (0, -24), (0, 24)]:
        m.crate(x, z, 1.4)
        m.crate(x + 1.6, z + 0.3, 1.0, yaw=30)
    # a loading dock reached by a ramp, and a crane deck by stairs
    m.floor(0, 66, 1.5, 40, 8, material="stone")
    m.ramp(-8, 57.5, -8, 62.1, 1.5, width=3)
    m.ramp(12, 57.5, 12, 62.1, 1.5, width=3)
    m.platform(-64, -64, 3.6, 5, 5, stairs_side="n")
    m.points("player", [(0, -3), (3, 3)])
    m.enemy_sheltered(fill=28.0, inside=m.huts(28, 8) + m.huts(44, 8) + m.huts(60, 10))
    m.weather = [{"kind": "rain", "position": [0, 25, 0]}, {"kind": "fog", "position": [0, 1, 60]}]
    m.mission_extras((-70, 0))
    return m


def outpost():
    m = Map("Mission3", 4, "mission", "an outpost of bunkers and trenches inside a perimeter", 72)
    # perimeter wall with four gates
    s = 60
    for (x0, z0, x1, z1) in [(-s, s, s, s), (-s, -s, s, -s), (s, -s, s, s), (-s, -s, -s, s)]:
        length = math.hypot(x1 - x0, z1 - z0)
        m.wall(x0, z0, x1, z1, 3.5, 0.6, doors=[(length * 0.3, 4), (length * 0.7, 4)])
    # bunkers in the corners, their roofs reached by stairs
    for bx, bz in [(-38, -38), (38, 38), (-38, 38), (38, -38)]:
        m.house(bx, bz, 8, 6, doors="ns", height=2.6, roof=True)
        m.stairs(bx - 4 - 5.5, bz, bx - 4.05, bz, 2.9, width=3.0)
    # trenches: pairs of berms with the walk between
    for z in (-18, 18):
        for x0 in (-30, 6):
            m.box(x0 + 12, z - 2.2, 24, 1.2, 1.2, material="dirt")
            m.box(x0 + 12, z + 2.2, 24, 1.2, 1.2, material="dirt")
    # sandbag rings round the middle
    for i in range(12):
        a = i * math.pi / 6
        m.sandbags(10 * math.cos(a), 10 * math.sin(a), 3, yaw=90 - math.degrees(a) + 90)
    for x, z in [(-48, 0), (48, 0), (0, -48), (0, 48), (-28, -48), (28, 48), (-48, 28), (48, -28)]:
        m.sandbags(x, z, 3, yaw=0 if abs(z) > abs(x) else 90)
    for x, z in [(-26, 0), (26, 0), (0, -30), (0, 30), (-30, 30), (30, -30)]:
        m.crate(x, z, 1.5)
    m.platform(0, 40, 4.0, 5, 5, stairs_side="e", ramp=True)
    m.points("player", [(0, 0), (-4, 3), (4, 3), (0, -4)])
    m.enemy_sheltered(inside=m.huts(28, 8) + m.huts(50, 10))
    m.weather = [{"kind": "rain", "position": [0, 25, 0]}, {"kind": "fog", "position": [0, 1, 0]}]
    m.mission_extras((0, 68))
    return m


def factory():
    m = Map("Mission4", 5, "mission", "a two-floor factory hall and its yard", 70)
    # the hall: outer walls with loading doors, a gallery floor along the north side
    x0, x1, z0, z1 = -34, 34, -10, 34
    m.wall(x0, z1, x1, z1, 8, 0.5, doors=[(18, 4), (50, 4)])
    m.wall(x0, z0, x1, z0, 8, 0.5, doors=[(12, 4), (34, 5), (56, 4)])
    m.wall(x1, z0 + 0.25, x1, z1 - 0.25, 8, 0.5, doors=[(22, 4)])
    m.wall(x0, z0 + 0.25, x0, z1 - 0.25, 8, 0.5, doors=[(22, 4)])
    m.floor(0, 29, 4.0, 67, 9.5, material="metal")
    m.stairs(-20, 14.5, -20, 24.15, 4.0, width=2)
    m.stairs(20, 14.5, 20, 24.15, 4.0, width=2)
    # machines and pallets on the floor below
    for x in (-24, -12, 0, 12, 24):
        m.box(x, 4, 4, 2.2, 2.5, material="metal")
    for x in (-27, -6, 6, 27):
        m.box(x, 12, 2.2, 1.2, 1.4, material="wood")
    for x in (-16, 16):
        m.box(x, 28, 3, 1.6, 2, material="metal")
    # the yard to the south: stacks of pipes, skips, a tank on legs
    for x, z in [(-50, -30), (-30, -30), (-10, -30), (10, -30), (30, -30), (50, -30),
                 (-50, -50), (-30, -50), (30, -50), (50, -50)]:
        m.box(x, z, 5, 1.3, 1.6, yaw=15 if x > 0 else -15, material="metal")
    for x, z in [(-40, -40), (40, -40), (-20, -42), (20, -42), (-55, -12), (55, -12), (-55, 20), (55, 20)]:
        m.crate(x, z, 1.5, yaw=10)
    for x, z in [(-48, 48), (-24, 48), (0, 48), (24, 48), (48, 48)]:
        m.box(x, z, 3, 1.2, 1, material="stone")
    m.platform(54, 52, 3.0, 5, 5, stairs_side="s")
    m.points("player", [(0, -20), (-4, -18), (4, -18)])
    m.enemy_sheltered(inside=m.huts(30, 8, middle=(0, -20)) + m.huts(50, 10, middle=(0, -20)))
    m.weather = [{"kind": "rain", "position": [0, 25, -40]}, {"kind": "fog", "position": [0, 1, 10]}]
    m.mission_extras((0, -66))
    return m


def ruins():
    m = Map("Deathmatch1", 6, "deathmatch", "a ruined town: broken houses round a square", 60)
    for x in (-36, -18, 0, 18, 36):
        for z in (-20, 20):
            if x == 0:
                continue
            m.house(x, z, 9, 8, doors="nsew", height=2.4 + (abs(x) % 3) * 0.3)
    for x, z in [(-36, 0), (36, 0), (-9, 0), (9, 0), (0, -36), (0, 36), (-27, -36), (27, 36),
                 (-27, 36), (27, -36)]:
        m.box(x, z, 3.5, 1.2, 1.2, yaw=25, material="stone")
    for x, z in [(-45, -36), (45, 36), (-45, 36), (45, -36), (-18, 0), (18, 0)]:
        m.crate(x, z, 1.4, yaw=40)
    m.platform(0, 20, 3.0, 6, 6, stairs_side="n", ramp=True)
    m.wall(-20, -6, -20, 6, 2.5, 0.5)
    m.wall(20, -6, 20, 6, 2.5, 0.5)
    dm_common(m)
    m.points("teamA", [(-52, -6), (-52, 0), (-52, 6)], face=90)
    m.points("teamB", [(52, -6), (52, 0), (52, 6)], face=270)
    m.weather = [{"kind": "fog", "position": [0, 1, 0]}]
    return m


def compound():
    m = Map("Deathmatch2", 7, "deathmatch", "a walled desert compound between two camps", 60)
    s = 24
    for (x0, z0, x1, z1) in [(-s, s, s, s), (-s, -s, s, -s), (s, -s, s, s), (-s, -s, -s, s)]:
        m.wall(x0, z0, x1, z1, 3.2, 0.6, doors=[(12, 3.5), (36, 3.5)])
    m.house(0, 0, 12, 10, doors="nsew", height=3.0, roof=True)
    m.stairs(6 + 5.5, 5.0 - 1, 6.05, 5.0 - 1, 3.3, width=3.0)
    for x, z in [(-14, -14), (14, 14), (-14, 14), (14, -14), (-14, 0), (14, 0), (0, -14), (0, 14)]:
        m.box(x, z, 3, 1.2, 1, yaw=0 if abs(x) > abs(z) else 90, material="stone")
    for x, z in [(-36, -36), (36, 36), (-36, 36), (36, -36), (-36, 0), (36, 0), (0, -36), (0, 36),
                 (-36, -18), (36, 18), (-36, 18), (36, -18)]:
        m.crate(x, z, 1.4, yaw=15)
    for x, z in [(-48, -30), (-48, 30), (48, -30), (48, 30)]:
        m.box(x, z, 6, 2.6, 2.4, yaw=90, material="metal")
    dm_common(m)
    m.points("teamA", [(-52, -10), (-52, 0), (-52, 10)], face=90)
    m.points("teamB", [(52, -10), (52, 0), (52, 10)], face=270)
    m.weather = [{"kind": "fog", "position": [0, 1, 0]}]
    return m


def railyard():
    m = Map("Deathmatch3", 8, "deathmatch", "a rail yard of wagons under a footbridge", 60)
    for k, x in enumerate((-24, -12, 12, 24)):
        for z in (-40, -22, 22, 40):
            m.box(x, z + (k % 2) * 3, 2.8, 3.0, 12, material="metal")
    for x in (-6, 6):
        for z in (-30, 30):
            m.crate(x, z, 1.4)
    m.floor(0, 0, 4.0, 30, 4)
    for x in (-14, 14):
        m.box(x, 0, 0.6, 3.7, 0.6, cover=False)
    m.stairs(-15 - 5.8, 0, -14.95, 0, 4.0, width=3.0)
    m.stairs(15 + 5.8, 0, 14.95, 0, 4.0, width=3.0)
    for x, z in [(-40, -20), (-40, 20), (40, -20), (40, 20), (-40, 0), (40, 0), (-6, -12), (6, 12),
                 (-6, 12), (6, -12), (0, -48), (0, 48)]:
        m.box(x, z, 3, 1.2, 1, yaw=90, material="stone")
    dm_common(m)
    m.points("teamA", [(-52, -8), (-52, 0), (-52, 8)], face=90)
    m.points("teamB", [(52, -8), (52, 0), (52, 8)], face=270)
    m.weather = [{"kind": "rain", "position": [0, 25, 0]}]
    return m


def farm():
    m = Map("Deathmatch4", 9, "deathmatch", "a farm: barns, hay stacks and a raised granary", 60)
    m.house(-24, 0, 14, 10, doors="nsew", height=4)
    m.house(24, 0, 14, 10, doors="nsew", height=4)
    m.house(0, -30, 10, 8, doors="ew", height=3)
    m.platform(0, 30, 3.0, 8, 6, stairs_side="s", ramp=True)
    for x, z in [(-10, 10), (10, -10), (-10, -10), (10, 10), (0, 0), (-40, 30), (40, -30),
                 (-40, -30), (40, 30), (-24, 24), (24, -24), (24, 24), (-24, -24)]:
        m.box(x, z, 2.5, 1.6, 2.5, yaw=30, material="wood")
    for z in (-44, 44):
        for x in (-30, -10, 10, 30):
            m.box(x, z, 6, 1.1, 0.5, material="wood")
    dm_common(m)
    m.points("teamA", [(-52, -8), (-52, 0), (-52, 8)], face=90)
    m.points("teamB", [(52, -8), (52, 0), (52, 8)], face=270)
    m.weather = [{"kind": "rain", "position": [0, 25, 0]}, {"kind": "fog", "position": [0, 1, 0]}]
    return m


def dm_common(m):
    for side in (-1, 1):
        m.wall(side * 46, -12, side * 46, 12, 3.0, 0.6)
        for z in (-16, 16):
            m.sandbags(side * 44, z, 3, yaw=0)
    # low walls and crates along the flanks
    for x in (-30, -20, -10, 10, 20, 30):
        for z in (-52, 52):
            m.box(x, z, 3, 1.2, 0.8, material="stone")
    for x, z in [(-34, -10), (34, 10), (-34, 10), (34, -10)]:
        m.crate(x, z, 1.4)


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    folder = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else root / "assets" / "maps"
    folder.mkdir(parents=True, exist_ok=True)
    for make in (village, port, outpost, factory, ruins, compound, railyard, farm):
        m = make()
        n = m.write(folder)
        print(f"{m.name}: {n} cover points, {len(m.geometry)} shapes")


if __name__ == "__main__":
    main()
