#!/usr/bin/env python3
"""Writes the parks: the three park models (assets/Park/<Park>/<Park>.json), the
level models of every fun and food building (assets/Park/<Park>/FunBuilding0<i>/
Level0<l>.json, levels 1 to 5), the cost tables (assets/Data/FunParkInfo_<Park>
and FoodParkInfo_<Park>) and the park frame's layout
(assets/GUI/GuiWrapper/PlaygroundFrameWrapper.json).

The parks and their themes:

    Park01  Candy Fair    pastel pinks, mint and lemon; lollipop trees
    Park02  Seaside Park  sand, boardwalk and sea; palms and striped awnings
    Park03  Winter Night  snow under a night sky, warm lamps; a park to walk in,
                          without buildings to level (its progress is always 0)

A building is drawn once as a list of parts, each shown from a level on (and a
scaffold shown only below a level): level 1 is the foundation and the frame,
2 to 4 add the body, the roof and the moving parts, 5 adds the flourish (flags,
lights, a star). The moving parts ride on the rides' animators (see "ride
animation" below) from the level they are built at.

Run it from the repository root: tools/gen-park.py
"""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")


def write(path, data):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")


def r3(v):
    return [round(float(x), 3) for x in v]

# ----------------------------------------------------------------- 3D pieces


def mesh(name, shape, pos, scale, color, rot=None, shader="Track"):
    t = {"position": r3(pos), "scale": r3(scale)}
    if rot:
        t["rotation"] = r3(rot)
    return {"name": name, "transform": t,
            "components": [{"type": "MeshRenderer", "fields": {"mesh": shape, "shader": shader, "color": color}}]}


def group(name, children, pos=(0, 0, 0), rot=None, components=None, active=True, scale=None):
    t = {"position": r3(pos)}
    if rot:
        t["rotation"] = r3(rot)
    if scale:
        t["scale"] = r3(scale)
    n = {"name": name, "transform": t, "children": children}
    if components:
        n["components"] = components
    if not active:
        n["active"] = False
    return n


def beam(name, a, b, thick, color):
    """A box from point a to point b (for rails, struts and paths)."""
    ax, ay, az = a
    bx, by, bz = b
    dx, dy, dz = bx - ax, by - ay, bz - az
    length = math.sqrt(dx * dx + dy * dy + dz * dz)
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = -math.degrees(math.atan2(dy, math.sqrt(dx * dx + dz * dz)))
    return mesh(name, "Cube", ((ax + bx) / 2, (ay + by) / 2, (az + bz) / 2), (thick, thick, length), color,
                rot=(pitch, yaw, 0))


def ring_of(name, count, radius, y, make):
    out = []
    for i in range(count):
        a = 2 * math.pi * i / count
        out.append(make(f"{name}{i}", math.sin(a) * radius, y, math.cos(a) * radius, math.degrees(a)))
    return out

# ------------------------------------------------------------ ride animation
#
# Every ride plays the same four-state machine (platform/anim/FORMAT.md):
#
#   Prepare  the ride stands, riders board (PlaygroundPrepare draws how the next
#            ride begins: "PlaygroundState" 0 -> Start, 1 -> straight to Loop
#            with a soft 1.5 s cross-fade; "PlaygroundTime" -1)
#   Start    the run-up; PlaygroundStart first holds it still for 3 or 4 s, then
#            plays it and at 95 % asks for Loop ("PlaygroundState" 1), which
#            follows when the run-up has played out
#   Loop     full speed, one lap a pass; PlaygroundLoop asks for End
#            ("PlaygroundState" 2) after "PlaygroundTime" seconds, and End
#            follows where the lap reaches the point End begins at
#   End      the slow-down, ending exactly in the resting pose; back to Prepare
#
# A ride's motion is a set of bone channels, each a pose of (s, v): s the laps
# travelled (the loop's normalized time), v the share of full speed. The clips
# are sampled from them so that every state ends in the pose the next begins
# with: the run-up's last lap fraction is the Loop's entry offset, and the
# slow-down starts at the Loop's exit time and stops on a whole lap.

KEY_STEP = 0.1


def euler_turn(axis, degrees):
    return [axis[0] * degrees, axis[1] * degrees, axis[2] * degrees]


def turn(path, axis=(0, 1, 0), laps=1, base=(0, 0, 0)):
    """A part turning `laps` times per lap of the ride about `axis`."""
    return (path, lambda s, v: {"rotation": [b + r for b, r in zip(base, euler_turn(axis, 360.0 * laps * s))]})


def rock(path, axis, amplitude, laps=1, phase=0.0, base=(0, 0, 0)):
    """A part rocking about `axis` with the ride's speed: `laps` swings a lap."""
    def pose(s, v):
        a = amplitude * v * math.sin(2 * math.pi * (laps * s + phase))
        return {"rotation": [b + r for b, r in zip(base, euler_turn(axis, a))]}
    return (path, pose)


def bob(path, bind, height, laps, phase):
    """A part bobbing up and down with the ride's speed."""
    def pose(s, v):
        return {"position": [bind[0], bind[1] + height * v * math.sin(2 * math.pi * (laps * s + phase)), bind[2]]}
    return (path, pose)


def samples(length, step=KEY_STEP):
    n = max(2, int(math.ceil(length / step - 1e-6)))
    return [length * i / n for i in range(n + 1)]


def clip_from(length, loop, pose_at, channels, step=KEY_STEP):
    """A clip whose bone keys follow pose_at(t) -> (s, v) through the channels."""
    curves = {}
    for t in samples(length, step):
        s, v = pose_at(t)
        for path, fn in channels:
            c = curves.setdefault(path, {"path": path})
            for key, value in fn(s, v).items():
                c.setdefault(key, []).append([round(t, 4)] + [round(x, 3) for x in value])
    return {"length": round(length, 4), "loop": loop, "curves": list(curves.values())}


class Ride:
    """One ride's motion. accelerate: s grows with the square of time in the
    run-up and the slow-down (turning rides); otherwise s runs on at full pace
    and only the amplitude grows and fades with v (swinging rides)."""

    def __init__(self, name, channels, lap, run_up, slow_down, accelerate=True):
        self.name, self.channels, self.lap = name, channels, lap
        self.run_up, self.slow_down, self.accelerate = run_up, slow_down, accelerate

    def offset(self):
        """The Loop's normalized time where the run-up leaves the ride."""
        travelled = self.run_up / (2 * self.lap) if self.accelerate else self.run_up / self.lap
        return travelled - math.floor(travelled)

    def exit_time(self):
        """The Loop's normalized time from which the slow-down stops on a whole lap."""
        if not self.accelerate:
            return 0.5
        travelled = self.slow_down / (2 * self.lap)
        e = math.ceil(travelled) - travelled
        return e if e > 1e-3 else 1.0 - 1e-3

    def clips(self):
        L, U, D = self.lap, self.run_up, self.slow_down
        e = self.exit_time()
        if self.accelerate:
            start = lambda t: (t * t / (2 * U * L), t / U)
            end = lambda t: (e + (t - t * t / (2 * D)) / L, 1 - t / D)
        else:
            start = lambda t: (t / L, t / U)
            end = lambda t: (e + t / L, 1 - t / D)
        return {
            "prepare": clip_from(2.0, False, lambda t: (0.0, 0.0), self.channels),
            "start": clip_from(U, False, start, self.channels),
            "loop": clip_from(L, True, lambda t: (t / L, 1.0), self.channels),
            "end": clip_from(D, False, end, self.channels),
        }


class DropRide(Ride):
    """The drop tower: the carriage climbs, falls, bounces and climbs again."""

    BOTTOM, TOP, FLOOR = 3.0, 10.0, 3.8

    def __init__(self, name):
        super().__init__(name, [], 6.0, 6.0, 5.0)

    def offset(self):
        return 0.0

    def exit_time(self):
        return 0.1  # in the hold at the top

    def clips(self):
        B, T, F = self.BOTTOM, self.TOP, self.FLOOR

        def smooth(x):
            x = min(1.0, max(0.0, x))
            return x * x * (3 - 2 * x)

        def loop_y(t):
            if t < 1.6:
                return T
            if t < 2.3:
                return T - (T - F) * ((t - 1.6) / 0.7) ** 2
            if t < 2.8:
                return F + 0.6 * math.sin(math.pi * (t - 2.3) / 0.5)
            return F + (T - F) * smooth((t - 2.8) / 3.2)

        def clip(length, loop, y):
            keys = [[round(t, 4), 0.0, round(y(t), 3), 0.0] for t in samples(length, 0.05)]
            return {"length": length, "loop": loop, "curves": [{"path": "Carriage", "position": keys}]}

        return {
            "prepare": clip(2.0, False, lambda t: B),
            "start": clip(self.run_up, False, lambda t: B + (T - B) * smooth(t / self.run_up)),
            "loop": clip(self.lap, True, loop_y),
            "end": clip(self.slow_down, False, lambda t: T - (T - B) * smooth(t / self.slow_down)),
        }


def ride_controller(ride, clip_dir):
    def state_is(value):
        return [{"parameter": "PlaygroundState", "mode": "Equals", "threshold": value}]
    return {
        "parameters": [{"name": "PlaygroundState", "type": "int", "default": 0},
                       {"name": "PlaygroundTime", "type": "float", "default": -1.0}],
        "layers": [{"name": "Base Layer", "stateMachine": {"defaultState": "Prepare", "states": [
            {"name": "Prepare", "clip": f"{clip_dir}/{ride.name}_prepare.json",
             "behaviours": [{"type": "PlaygroundPrepare"}],
             "transitions": [{"to": "Start", "exitTime": 1.0, "conditions": state_is(0)},
                             {"to": "Loop", "exitTime": 1.0, "conditions": state_is(1),
                              "duration": 1.5, "fixedDuration": True}]},
            {"name": "Start", "clip": f"{clip_dir}/{ride.name}_start.json",
             "behaviours": [{"type": "PlaygroundStart"}],
             "transitions": [{"to": "Loop", "exitTime": 1.0, "offset": round(ride.offset(), 4),
                              "conditions": state_is(1)}]},
            {"name": "Loop", "clip": f"{clip_dir}/{ride.name}_loop.json",
             "behaviours": [{"type": "PlaygroundLoop"}],
             "transitions": [{"to": "End", "exitTime": round(ride.exit_time(), 4), "conditions": state_is(2)}]},
            {"name": "End", "clip": f"{clip_dir}/{ride.name}_end.json",
             "transitions": [{"to": "Prepare", "exitTime": 1.0}]},
        ]}}],
    }


def write_clip(path, clip):
    """Clips are long lists of keys: one curve a line keeps them readable."""
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    lines = ["{", f' "length": {json.dumps(clip["length"])},', f' "loop": {json.dumps(clip["loop"])},', ' "curves": [']
    curves = [json.dumps(c, separators=(",", ":")) for c in clip["curves"]]
    lines += ["  " + c + ("," if i + 1 < len(curves) else "") for i, c in enumerate(curves)]
    lines += [" ]", "}"]
    with open(full, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def write_ride(ride, folder):
    """The ride's controller and its four clips under Animation/Park/..."""
    base = f"Animation/Park/{folder}"
    for phase, clip in ride.clips().items():
        write_clip(f"{base}/Clips/{ride.name}_{phase}.json", clip)
    name = folder.split("/")[-1]
    write(f"{base}/{name}Controller.json", ride_controller(ride, "Clips"))
    return f"{base}/{name}Controller"


def animator(controller):
    return {"type": "Animator", "fields": {"controller": controller}}


# Scenery that turns or rocks all the time (stars, skaters, a boat): one looping
# state each, no behaviours.
DECOR = {}


def decor(name, channel, lap):
    """The components of a piece of scenery that moves for ever."""
    if name not in DECOR:
        clip = clip_from(lap, True, lambda t: (t / lap, 1.0), [channel])
        DECOR[name] = clip
        write_clip(f"Animation/Park/Decor/Clips/{name}.json", clip)
        write(f"Animation/Park/Decor/{name}Controller.json", {"layers": [{"name": "Base Layer", "stateMachine": {
            "states": [{"name": name, "clip": f"Clips/{name}.json"}]}}]})
    return [animator(f"Animation/Park/Decor/{name}Controller")]

# ------------------------------------------------------- shared building parts


def foundation(color, size=5.6):
    return mesh("Foundation", "Cylinder", (0, 0.15, 0), (size, 0.3, size), color)


def scaffold(height, half, color="#c8a070"):
    """Poles and boards of a site being built."""
    parts = []
    for i, (x, z) in enumerate([(-half, -half), (half, -half), (-half, half), (half, half)]):
        parts.append(mesh(f"Pole{i}", "Cube", (x, height / 2, z), (0.18, height, 0.18), color))
    for j, y in enumerate([height * 0.45, height * 0.9]):
        parts.append(mesh(f"BoardF{j}", "Cube", (0, y, -half), (half * 2, 0.14, 0.3), color))
        parts.append(mesh(f"BoardB{j}", "Cube", (0, y, half), (half * 2, 0.14, 0.3), color))
    return group("Scaffold", parts)


def flags(height, radius, colors, count=6):
    def flag(n, x, y, z, yaw):
        return group(n, [mesh("Stick", "Cube", (0, 0.5, 0), (0.06, 1.0, 0.06), "#ffffff"),
                         mesh("Cloth", "Cube", (0.25, 0.85, 0), (0.5, 0.3, 0.04), colors[int(n[-1]) % len(colors)])],
                     pos=(x, y, z), rot=(0, yaw, 0))
    return group("Flags", ring_of("Flag", count, radius, height, flag))


def bulbs(height, radius, count, color="#fff2a0"):
    return group("Lights", ring_of("Bulb", count, radius, height,
                                   lambda n, x, y, z, a: mesh(n, "Sphere", (x, y, z), (0.28, 0.28, 0.28), color,
                                                              shader="Unlit")))


def star(height, color="#ffe14d"):
    return group("Star", [mesh("Core", "Sphere", (0, 0, 0), (0.7, 0.7, 0.7), color, shader="Unlit"),
                          mesh("RayA", "Cube", (0, 0, 0), (1.4, 0.18, 0.18), color, shader="Unlit"),
                          mesh("RayB", "Cube", (0, 0, 0), (0.18, 1.4, 0.18), color, shader="Unlit")],
                 pos=(0, height, 0), components=decor("Star", turn(""), 6.0))

# A part list entry: (first level, last level or None, node).


def levelled(parts, level):
    out = []
    for first, last, node in parts:
        if level >= first and (last is None or level <= last):
            out.append(node)
    return out

# -------------------------------------------------------------------- rides


def carousel(p):
    c1, c2, c3 = p["colors"][:3]
    horses = ring_of("Horse", 6, 1.9, 0.0, lambda n, x, y, z, a: group(n, [
        mesh("Pole", "Cylinder", (0, 1.4, 0), (0.08, 1.3, 0.08), "#ffe6a0"),
        mesh("Body", "Capsule", (0, 1.2, 0), (0.45, 0.5, 0.9), [c1, c2, c3][int(n[-1]) % 3], rot=(90, 0, 0)),
        mesh("Head", "Sphere", (0, 1.6, 0.45), (0.35, 0.45, 0.35), "#ffffff")], pos=(x, y, z), rot=(0, a + 90, 0)))
    rotor = group("Rotor", [mesh("Deck", "Cylinder", (0, 0.45, 0), (5.0, 0.2, 5.0), c2)] + horses +
                  [mesh("Canopy", "Cone", (0, 3.6, 0), (5.8, 1.6, 5.8), c1),
                   mesh("Valance", "Cylinder", (0, 2.75, 0), (5.9, 0.3, 5.9), c3)])
    return [
        (1, None, foundation(p["base"])),
        (1, 2, scaffold(3.0, 2.4)),
        (2, None, mesh("CenterPole", "Cylinder", (0, 2.0, 0), (0.6, 2.0, 0.6), "#fff4d6")),
        (3, 3, group("RotorStill", [rotor["children"][0]] + horses)),
        (4, None, rotor),
        (5, None, mesh("Finial", "Sphere", (0, 4.7, 0), (0.6, 0.6, 0.6), "#ffe14d")),
        (5, None, bulbs(2.75, 3.0, 12)),
        (5, None, flags(4.4, 1.2, [c1, c3])),
    ]


def ferris_wheel(p):
    c1, c2, c3 = p["colors"][:3]
    cabins = ring_of("Cabin", 8, 3.6, 0.0, lambda n, x, y, z, a: mesh(
        n, "Cube", (x, z, 0), (0.8, 0.8, 0.9), [c1, c2, c3][int(n[-1]) % 3]))
    spokes = [beam(f"Spoke{i}", (0, 0, 0), (math.sin(i * math.pi / 4) * 3.6, math.cos(i * math.pi / 4) * 3.6, 0),
                   0.12, "#ffffff") for i in range(8)]
    # The rim: a ring of short beams in the wheel's plane.
    rim_pts = [(math.sin(i * math.pi / 8) * 3.75, math.cos(i * math.pi / 8) * 3.75, 0) for i in range(16)]
    rim = group("Rim", [beam(f"Arc{i}", rim_pts[i], rim_pts[(i + 1) % 16], 0.28, c3) for i in range(16)])
    wheel = group("Wheel", [rim,
                            mesh("Hub", "Cylinder", (0, 0, 0), (0.8, 0.6, 0.8), "#fff4d6", rot=(90, 0, 0))] + spokes,
                  pos=(0, 5.2, 0))
    legs = [beam("LegFL", (-2.4, 0.3, -0.8), (0, 5.2, -0.8), 0.3, "#fff4d6"),
            beam("LegFR", (2.4, 0.3, -0.8), (0, 5.2, -0.8), 0.3, "#fff4d6"),
            beam("LegBL", (-2.4, 0.3, 0.8), (0, 5.2, 0.8), 0.3, "#fff4d6"),
            beam("LegBR", (2.4, 0.3, 0.8), (0, 5.2, 0.8), 0.3, "#fff4d6")]
    full = dict(wheel, children=wheel["children"] + cabins)
    return [
        (1, None, mesh("Foundation", "Cube", (0, 0.15, 0), (6.0, 0.3, 3.0), p["base"])),
        (1, 2, scaffold(4.0, 1.6)),
        (2, None, group("Legs", legs[:2])),
        (3, None, group("LegsBack", legs[2:])),
        (3, 3, dict(wheel, name="WheelStill")),
        (4, None, full),
        (4, None, mesh("Booth", "Cube", (2.2, 0.8, -1.2), (1.2, 1.2, 1.0), c2)),
        (5, None, star(9.4)),
        (5, None, group("RimLights", ring_of("L", 10, 3.9, 0, lambda n, x, y, z, a: mesh(
            n, "Sphere", (x, 5.2 + z, -0.5), (0.25, 0.25, 0.25), "#fff2a0", shader="Unlit")))),
    ]


def drop_tower(p):
    c1, c2, c3 = p["colors"][:3]
    seats = ring_of("Seat", 6, 1.0, 0, lambda n, x, y, z, a: mesh(n, "Cube", (x, 0, z), (0.5, 0.5, 0.5), c2,
                                                                  rot=(0, a, 0)))
    return [
        (1, None, foundation(p["base"], 4.5)),
        (1, 3, scaffold(5.0, 1.6)),
        (1, None, mesh("TowerLow", "Cylinder", (0, 2.5, 0), (1.0, 2.5, 1.0), c3)),
        (2, None, mesh("TowerMid", "Cylinder", (0, 6.0, 0), (0.9, 1.5, 0.9), c1)),
        (3, None, mesh("TowerHigh", "Cylinder", (0, 9.0, 0), (0.8, 1.5, 0.8), c3)),
        (4, None, group("Carriage", [mesh("Ring", "Cylinder", (0, 0, 0), (2.2, 0.3, 2.2), c2)] + seats,
                        pos=(0, DropRide.BOTTOM, 0))),
        (4, None, mesh("Cap", "Cone", (0, 11.2, 0), (1.6, 1.4, 1.6), c1)),
        (5, None, star(12.6)),
        (5, None, bulbs(10.5, 0.6, 8)),
    ]


def swing_ride(p):
    c1, c2, c3 = p["colors"][:3]
    chairs = ring_of("Chair", 8, 2.6, 0, lambda n, x, y, z, a: group(n, [
        mesh("Chain", "Cylinder", (0, -1.0, 0), (0.05, 1.0, 0.05), "#dddddd"),
        mesh("Seat", "Cube", (0, -2.1, 0), (0.5, 0.2, 0.5), [c1, c2, c3][int(n[-1]) % 3])],
        pos=(x, 0, z), rot=(0, a, 0)))
    top = group("Top", [mesh("Disc", "Cylinder", (0, 0, 0), (6.0, 0.3, 6.0), c2),
                        mesh("Roof", "Cone", (0, 0.9, 0), (6.2, 1.4, 6.2), c1)] + chairs, pos=(0, 6.0, 0))
    return [
        (1, None, foundation(p["base"], 5.0)),
        (1, 2, scaffold(4.0, 1.8)),
        (2, None, mesh("Mast", "Cylinder", (0, 3.0, 0), (0.7, 3.0, 0.7), c3)),
        (3, 3, dict(top, name="TopStill", children=top["children"][:2])),
        (4, None, top),
        (5, None, flags(7.3, 0.1, [c3], 1)),
        (5, None, bulbs(6.0, 3.1, 12)),
    ]


def coaster_point(s):
    """The coaster's rail at s laps from the station's side (the rails join 16 of these)."""
    a = 2 * math.pi * s
    return (math.sin(a) * 3.4, 1.6 + 2.2 * (1 + math.sin(2 * a)) / 2 + 1.4 * (1 + math.cos(a)) / 2, math.cos(a) * 2.4)


def coaster_car(path, lag):
    """A car riding the rail `lag` laps behind the train's front, facing along it."""
    def pose(s, v):
        x, y, z = coaster_point(s - lag)
        ax, ay, az = coaster_point(s - lag + 0.01)
        bx, by, bz = coaster_point(s - lag - 0.01)
        dx, dy, dz = ax - bx, ay - by, az - bz
        yaw = math.degrees(math.atan2(dx, dz))
        pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
        return {"position": [x, y + 0.45, z], "rotation": [pitch, yaw, 0]}
    return (path, pose)


COASTER_CARS = [("Car", 0.0), ("Car2", 0.07)]


def coaster(p):
    c1, c2, c3 = p["colors"][:3]
    pts = [coaster_point(i / 16) for i in range(16)]
    rails = [beam(f"Rail{i}", pts[i], pts[(i + 1) % 16], 0.3, c1) for i in range(16)]
    pillars = [mesh(f"Pillar{i}", "Cylinder", (pts[i][0], pts[i][1] / 2, pts[i][2]), (0.22, pts[i][1] / 2, 0.22),
                    "#fff4d6") for i in range(0, 16, 2)]
    cars = []
    for (name, lag), color, size in zip(COASTER_CARS, [c2, c3], [(0.7, 0.6, 1.2), (0.7, 0.6, 1.1)]):
        pose = coaster_car(name, lag)[1](0.0, 0.0)
        cars.append(mesh(name, "Cube", pose["position"], size, color, rot=pose["rotation"]))
    train = group("Train", cars)
    return [
        (1, None, mesh("Foundation", "Cube", (0, 0.15, 0), (8.0, 0.3, 6.0), p["base"])),
        (1, None, group("PillarsLow", pillars[:4])),
        (2, None, group("PillarsHigh", pillars[4:])),
        (2, None, group("RailsA", rails[:8])),
        (3, None, group("RailsB", rails[8:])),
        (3, None, mesh("Station", "Cube", (0, 1.0, -0.2), (2.0, 1.4, 1.4), c3)),
        (4, None, train),
        (4, None, mesh("StationRoof", "Cone", (0, 2.2, -0.2), (2.6, 0.9, 2.0), c2)),
        (5, None, flags(2.8, 0.9, [c1, c2], 4)),
        (5, None, group("RailLights", [mesh(f"L{i}", "Sphere", (pts[i][0], pts[i][1] + 0.3, pts[i][2]),
                                            (0.22, 0.22, 0.22), "#fff2a0", shader="Unlit") for i in range(0, 16, 2)])),
    ]


def pirate_ship(p):
    c1, c2, c3 = p["colors"][:3]
    boat = group("Boat", [mesh("Hull", "Capsule", (0, -3.4, 0), (1.6, 1.0, 5.2), c1, rot=(90, 0, 0)),
                          mesh("Deck", "Cube", (0, -3.0, 0), (1.4, 0.15, 4.4), "#e8c48c"),
                          mesh("Mast", "Cylinder", (0, -1.8, 0), (0.12, 1.2, 0.12), "#8a5a44"),
                          mesh("Sail", "Cube", (0, -1.4, 0), (0.05, 1.4, 1.6), "#ffffff"),
                          beam("ArmL", (0, 0, -0.1), (0, -3.0, -1.6), 0.18, "#cfd8dc"),
                          beam("ArmR", (0, 0, 0.1), (0, -3.0, 1.6), 0.18, "#cfd8dc")], pos=(0, 5.4, 0))
    frame = [beam("LegA", (-1.4, 0.3, -2.2), (0, 5.4, 0), 0.3, c3), beam("LegB", (-1.4, 0.3, 2.2), (0, 5.4, 0), 0.3, c3),
             beam("LegC", (1.4, 0.3, -2.2), (0, 5.4, 0), 0.3, c3), beam("LegD", (1.4, 0.3, 2.2), (0, 5.4, 0), 0.3, c3)]
    return [
        (1, None, mesh("Foundation", "Cube", (0, 0.15, 0), (4.0, 0.3, 6.5), p["base"])),
        (1, 2, scaffold(4.0, 1.6)),
        (2, None, group("FrameFront", frame[:2])),
        (3, None, group("FrameBack", frame[2:])),
        (3, 3, dict(boat, name="BoatStill")),
        (4, None, boat),
        (5, None, mesh("Flag", "Cube", (0, 6.3, 0.4), (0.05, 0.5, 0.8), c2)),
        (5, None, bulbs(0.5, 3.2, 10)),
    ]


def teacups(p):
    c1, c2, c3 = p["colors"][:3]
    cups = ring_of("Cup", 5, 1.9, 0.6, lambda n, x, y, z, a: group(n, [
        mesh("Cup", "Cylinder", (0, 0.35, 0), (1.2, 0.5, 1.2), [c1, c2, c3][int(n[-1]) % 3]),
        mesh("Rim", "Torus", (0, 0.8, 0), (1.25, 0.4, 1.25), "#ffffff")], pos=(x, y, z)))
    plate = group("Plate", [mesh("Disc", "Cylinder", (0, 0.45, 0), (5.4, 0.15, 5.4), "#ffffff")] + cups)
    return [
        (1, None, foundation(p["base"], 6.0)),
        (1, 2, scaffold(1.6, 2.4)),
        (2, None, mesh("Teapot", "Sphere", (0, 1.2, 0), (1.3, 1.1, 1.3), c3)),
        (3, 3, dict(plate, name="PlateStill")),
        (4, None, plate),
        (4, None, mesh("TeapotLid", "Cone", (0, 2.0, 0), (0.8, 0.6, 0.8), c1)),
        (5, None, mesh("Canopy", "Cone", (0, 4.2, 0), (6.6, 1.0, 6.6), c2)),
        (5, None, group("CanopyPoles", ring_of("P", 4, 3.0, 0, lambda n, x, y, z, a: mesh(
            n, "Cylinder", (x, 1.9, z), (0.12, 1.9, 0.12), "#ffffff")))),
        (5, None, bulbs(3.7, 3.2, 10)),
    ]


def slide_point(u):
    """The lighthouse's slide, from its top (u = 0) to its foot (u = 1)."""
    i = 12 * u
    return (math.sin(i * 0.7) * 1.9, 7.4 - i * 0.55, math.cos(i * 0.7) * 1.9)


SLIDER_SIZE = (0.55, 0.7, 0.55)


def slider(path, phase):
    """A rider sliding down once a lap, out of the tower's top door and off at
    its foot; hidden between (it climbs the stairs inside) and while the ride
    rests."""
    def pose(s, v):
        u = (s + phase) % 1.0
        x, y, z = slide_point(min(1.0, u / 0.9))
        # Hidden is nearly nothing rather than nothing: a shape of no size has no normals.
        shown = 1.0 if v > 0.05 and 0.04 < u < 0.9 else 0.001
        return {"position": [x, y + 0.45, z], "scale": [c * shown for c in SLIDER_SIZE]}
    return (path, pose)


SLIDERS = [("Rider0", 0.0, "#ffd35a"), ("Rider1", 0.5, "#8fe0d0")]


def lighthouse_slide(p):
    c1, c2, c3 = p["colors"][:3]
    stripes = [mesh(f"Band{i}", "Cylinder", (0, 1.0 + i * 1.6, 0), (2.2 - i * 0.2, 0.8, 2.2 - i * 0.2),
                    c1 if i % 2 == 0 else "#ffffff") for i in range(5)]
    slide = [beam(f"Slide{i}", (math.sin(i * 0.7) * 1.9, 7.4 - i * 0.55, math.cos(i * 0.7) * 1.9),
                  (math.sin((i + 1) * 0.7) * 1.9, 7.4 - (i + 1) * 0.55, math.cos((i + 1) * 0.7) * 1.9), 0.5, c2)
             for i in range(12)]
    return [
        (1, None, foundation(p["base"], 5.0)),
        (1, 2, scaffold(4.0, 1.6)),
        (1, None, group("TowerLow", stripes[:2])),
        (2, None, group("TowerHigh", stripes[2:])),
        (3, None, group("SlideHigh", slide[:6])),
        (4, None, group("SlideLow", slide[6:])),
        (4, None, mesh("Lamp", "Cylinder", (0, 8.6, 0), (1.3, 0.8, 1.3), "#fff2a0", shader="Unlit")),
        (4, None, mesh("Cap", "Cone", (0, 9.6, 0), (1.7, 1.2, 1.7), c3)),
        (4, None, group("Beam", [mesh("Ray", "Cube", (0, 0, 2.0), (0.3, 0.3, 4.0), "#fff6c0", shader="Unlit")],
                        pos=(0, 8.6, 0))),
        # Riders, hidden at rest (the ride's animation brings them out).
        (4, None, group("Riders", [mesh(name, "Capsule", slide_point(0.5), [c * 0.001 for c in SLIDER_SIZE], color)
                                   for name, _, color in SLIDERS])),
        (5, None, flags(10.3, 0.1, [c2], 1)),
    ]


def bumper_cars(p):
    c1, c2, c3 = p["colors"][:3]
    cars = group("Cars", ring_of("Car", 5, 1.8, 0.55, lambda n, x, y, z, a: group(n, [
        mesh("Body", "Cube", (0, 0, 0), (0.8, 0.4, 1.1), [c1, c2, c3][int(n[-1]) % 3]),
        mesh("Pole", "Cylinder", (0, 0.8, -0.3), (0.05, 0.6, 0.05), "#dddddd")], pos=(x, y, z), rot=(0, a + 90, 0))))
    walls = [mesh("WallF", "Cube", (0, 0.6, -2.9), (6.0, 0.6, 0.2), c3), mesh("WallB", "Cube", (0, 0.6, 2.9), (6.0, 0.6, 0.2), c3),
             mesh("WallL", "Cube", (-2.9, 0.6, 0), (0.2, 0.6, 6.0), c3), mesh("WallR", "Cube", (2.9, 0.6, 0), (0.2, 0.6, 6.0), c3)]
    posts = [mesh(f"Post{i}", "Cylinder", (x, 1.8, z), (0.15, 1.8, 0.15), "#ffffff")
             for i, (x, z) in enumerate([(-2.8, -2.8), (2.8, -2.8), (-2.8, 2.8), (2.8, 2.8)])]
    return [
        (1, None, mesh("Foundation", "Cube", (0, 0.15, 0), (6.2, 0.3, 6.2), "#5b6b80")),
        (1, 2, scaffold(2.5, 2.6)),
        (2, None, group("Walls", walls)),
        (3, None, cars),
        (4, None, group("Posts", posts)),
        (4, None, mesh("Roof", "Cube", (0, 3.7, 0), (6.4, 0.3, 6.4), c1)),
        (5, None, mesh("RoofTop", "Cone", (0, 4.4, 0), (4.0, 1.0, 4.0), c2)),
        (5, None, bulbs(3.5, 3.2, 12)),
    ]


def octopus(p):
    c1, c2, c3 = p["colors"][:3]
    arms = ring_of("Arm", 6, 0.0, 0, lambda n, x, y, z, a: group(n, [
        beam("Rod", (0, 0, 0), (0, -1.2, 2.6), 0.25, c3),
        mesh("Pod", "Sphere", (0, -1.6, 2.8), (1.0, 0.8, 1.0), [c1, c2][int(n[-1]) % 2])], rot=(0, a, 0)))
    head = group("Head", [mesh("Dome", "Sphere", (0, 0.3, 0), (1.8, 1.4, 1.8), c1)] + arms, pos=(0, 3.4, 0))
    return [
        (1, None, foundation(p["base"], 6.0)),
        (1, 2, scaffold(3.0, 2.0)),
        (2, None, mesh("Column", "Cylinder", (0, 1.7, 0), (0.8, 1.7, 0.8), c3)),
        (3, 3, dict(head, name="HeadStill")),
        (4, None, head),
        (5, None, group("Eyes", [mesh("EyeL", "Sphere", (-0.4, 4.0, -0.75), (0.3, 0.3, 0.3), "#ffffff"),
                                 mesh("EyeR", "Sphere", (0.4, 4.0, -0.75), (0.3, 0.3, 0.3), "#ffffff")])),
        (5, None, bulbs(0.4, 3.0, 12)),
    ]

# The rides' motions, by the function that draws the ride. Lap lengths are the
# seconds of one lap at full speed.


def ring_angles(count):
    return [360.0 * i / count for i in range(count)]


def chair_tilt(path, yaw, degrees):
    """A swing chair flying out with the ride's speed (hanging straight at rest)."""
    return (path, lambda s, v: {"rotation": [-degrees * v, yaw, 0]})


def car_wiggle(path, yaw, degrees, laps, phase):
    return (path, lambda s, v: {"rotation": [0, yaw + degrees * v * math.sin(2 * math.pi * (laps * s + phase)), 0]})


def arm_wave(path, yaw, degrees, laps, phase):
    return (path, lambda s, v: {"rotation": [degrees * v * math.sin(2 * math.pi * (laps * s + phase)), yaw, 0]})


def horse_bind(i):
    a = 2 * math.pi * i / 6
    return (math.sin(a) * 1.9, 0.0, math.cos(a) * 1.9)


RIDES = {
    "carousel": lambda: Ride("carousel", [turn("Rotor")] +
                             [bob(f"Rotor/Horse{i}", horse_bind(i), 0.25, 4, i / 2) for i in range(6)], 8.0, 3.0, 3.0),
    "ferris_wheel": lambda: Ride("ferris_wheel", [turn("Wheel", (0, 0, 1))] +
                                 [turn(f"Wheel/Cabin{i}", (0, 0, 1), -1) for i in range(8)], 20.0, 4.0, 4.0),
    "drop_tower": lambda: DropRide("drop_tower"),
    "swing_ride": lambda: Ride("swing_ride", [turn("Top")] +
                               [chair_tilt(f"Top/Chair{i}", a, 28) for i, a in enumerate(ring_angles(8))], 5.0, 3.0, 3.0),
    "coaster": lambda: Ride("coaster", [coaster_car(f"Train/{n}", lag) for n, lag in COASTER_CARS], 9.0, 4.0, 4.0),
    "pirate_ship": lambda: Ride("pirate_ship", [rock("Boat", (1, 0, 0), 38)], 4.2, 8.4, 8.4, accelerate=False),
    "teacups": lambda: Ride("teacups", [turn("Plate")] + [turn(f"Plate/Cup{i}", laps=4) for i in range(5)],
                            14.0, 3.0, 3.0),
    "lighthouse_slide": lambda: Ride("lighthouse_slide", [turn("Beam")] +
                                     [slider(f"Riders/{n}", phase) for n, phase, _ in SLIDERS], 4.0, 2.0, 2.0),
    "bumper_cars": lambda: Ride("bumper_cars", [turn("Cars")] +
                                [car_wiggle(f"Cars/Car{i}", a + 90, 15, 3, i / 5) for i, a in enumerate(ring_angles(5))],
                                10.0, 2.5, 2.5),
    "octopus": lambda: Ride("octopus", [turn("Head")] +
                            [arm_wave(f"Head/Arm{i}", a, 14, 2, i / 3) for i, a in enumerate(ring_angles(6))], 7.0, 3.0, 3.0),
}


def ride_bones(ride):
    """The top-level parts a ride animates (a level model gets the animator once one is built)."""
    if isinstance(ride, DropRide):
        return {"Carriage"}
    return {path.split("/")[0] for path, _ in ride.channels}

# ------------------------------------------------------------------- stalls


def stall(p, topper):
    """A food stall: counter, walls, striped awning and the giant treat on top."""
    c1, c2, c3 = p["colors"][:3]
    stripes = [mesh(f"Stripe{i}", "Cube", (-2.0 + i * 0.5 + 0.25, 2.85, -1.6), (0.5, 0.12, 1.4),
                    c1 if i % 2 == 0 else "#ffffff", rot=(-20, 0, 0)) for i in range(8)]
    return [
        (1, None, mesh("Foundation", "Cube", (0, 0.1, 0), (4.6, 0.2, 3.8), p["base"])),
        (1, 2, scaffold(2.6, 1.8)),
        (1, None, mesh("Counter", "Cube", (0, 0.6, -1.2), (4.0, 1.0, 0.8), c3)),
        (2, None, group("Walls", [mesh("Back", "Cube", (0, 1.5, 0.9), (4.0, 2.8, 0.2), c2),
                                  mesh("SideL", "Cube", (-1.9, 1.5, 0), (0.2, 2.8, 1.8), c2),
                                  mesh("SideR", "Cube", (1.9, 1.5, 0), (0.2, 2.8, 1.8), c2)])),
        (3, None, group("Awning", stripes)),
        (3, None, mesh("Roof", "Cube", (0, 3.0, 0.2), (4.2, 0.25, 2.2), c1)),
        (4, None, group("Topper", topper, pos=(0, 3.2, 0.3))),
        (4, None, group("Stools", [mesh(f"Stool{i}", "Cylinder", (x, 0.45, -2.2), (0.5, 0.35, 0.5), c1)
                                   for i, x in enumerate([-1.3, 0, 1.3])])),
        (5, None, bulbs(2.7, 2.3, 8)),
        (5, None, flags(3.2, 2.1, [c1, c3], 4)),
    ]


def topper_cotton_candy(c):
    return [mesh("Stick", "Cylinder", (0, 0.8, 0), (0.15, 0.8, 0.15), "#ffffff"),
            mesh("Floss", "Sphere", (0, 2.0, 0), (1.9, 1.6, 1.9), c[0]),
            mesh("FlossB", "Sphere", (0.5, 2.4, 0.2), (1.2, 1.1, 1.2), c[1])]


def topper_ice_cream(c):
    return [mesh("Cone", "Cone", (0, 0.8, 0), (1.2, 1.6, 1.2), "#e2a560", rot=(180, 0, 0)),
            mesh("ScoopA", "Sphere", (0, 1.9, 0), (1.3, 1.1, 1.3), c[0]),
            mesh("ScoopB", "Sphere", (0, 2.7, 0), (1.1, 1.0, 1.1), c[1]),
            mesh("Cherry", "Sphere", (0, 3.3, 0), (0.35, 0.35, 0.35), "#ff3b5c")]


def topper_cupcake(c):
    return [mesh("Cup", "Cylinder", (0, 0.5, 0), (1.6, 0.5, 1.6), c[2]),
            mesh("Frosting", "Sphere", (0, 1.3, 0), (1.9, 1.2, 1.9), c[0]),
            mesh("Swirl", "Cone", (0, 2.1, 0), (1.0, 0.8, 1.0), c[1]),
            mesh("Cherry", "Sphere", (0, 2.6, 0), (0.35, 0.35, 0.35), "#ff3b5c")]


def topper_fish(c):
    return [mesh("Body", "Sphere", (0, 1.0, 0), (2.4, 1.1, 0.6), c[0]),
            mesh("Tail", "Cone", (1.5, 1.0, 0), (0.9, 0.8, 0.4), c[1], rot=(0, 0, 90)),
            mesh("Eye", "Sphere", (-0.8, 1.2, -0.3), (0.2, 0.2, 0.1), "#222222")]


def topper_coconut(c):
    return [mesh("Nut", "Sphere", (0, 1.0, 0), (1.5, 1.4, 1.5), "#7a4e2d"),
            mesh("Straw", "Cylinder", (0.3, 2.0, 0), (0.1, 0.7, 0.1), c[1], rot=(0, 0, -20)),
            mesh("Umbrella", "Cone", (-0.3, 2.2, 0), (1.0, 0.4, 1.0), c[0])]


def topper_shrimp(c):
    return [mesh("Bun", "Sphere", (0, 0.9, 0), (2.0, 0.7, 1.0), "#e8b26a"),
            mesh("Filling", "Capsule", (0, 1.2, 0), (0.5, 0.5, 1.0), c[0], rot=(0, 0, 90)),
            mesh("Leaf", "Cube", (0, 1.05, 0), (2.1, 0.1, 1.05), "#6fd06a")]

# -------------------------------------------------------------- the parks

PARKS = {
    "Park01": {
        "theme": "Candy Fair",
        "ground": "#6fc48a", "path": "#f08cb8", "plaza": "#f5b8d4", "fence": "#ffffff", "base": "#f6c6da",
        "colors": ["#ff8fc0", "#8fe0d0", "#ffe27a", "#c9a7ff"],
        "sky": {"horizon": "#fff0e4", "top": "#f6bcd6", "ambient": "#9a8aa8"},
        "fun": [("FunBuilding00", 0, carousel, "旋转木马", "Carousel"),
                ("FunBuilding01", 1, ferris_wheel, "摩天轮", "Ferris Wheel"),
                ("FunBuilding02", 2, drop_tower, "跳楼机", "Drop Tower"),
                ("FunBuilding03", 3, swing_ride, "旋转秋千", "Swing Ride"),
                ("FunBuilding04", 4, coaster, "过山车", "Roller Coaster")],
        "food": [("FoodBuilding00", 0, lambda p: stall(p, topper_cotton_candy(p["colors"])), "棉花糖", "Cotton Candy"),
                 ("FoodBuilding01", 1, lambda p: stall(p, topper_ice_cream(p["colors"])), "冰淇淋", "Ice Cream"),
                 ("FoodBuilding02", 2, lambda p: stall(p, topper_cupcake(p["colors"])), "纸杯蛋糕", "Cupcakes")],
        "tree": "lollipop",
    },
    "Park02": {
        "theme": "Seaside Park",
        "ground": "#d8b46a", "path": "#9a6a40", "plaza": "#c89a60", "fence": "#ffffff", "base": "#d9c2a0",
        "colors": ["#ff6b5b", "#3fb6e8", "#ffd35a", "#2f7fb8"],
        "sky": {"horizon": "#e8f7ff", "top": "#68b8f0", "ambient": "#8a9ab0"},
        "fun": [("FunBuilding05", 5, pirate_ship, "海盗船", "Pirate Ship"),
                ("FunBuilding06", 6, teacups, "旋转茶杯", "Teacups"),
                ("FunBuilding07", 7, lighthouse_slide, "灯塔滑梯", "Lighthouse Slide"),
                ("FunBuilding08", 8, bumper_cars, "碰碰车", "Bumper Cars"),
                ("FunBuilding09", 9, octopus, "章鱼转转", "Octopus Spin")],
        "food": [("FoodBuilding03", 3, lambda p: stall(p, topper_fish(p["colors"])), "炸鱼薯条", "Fish & Chips"),
                 ("FoodBuilding04", 4, lambda p: stall(p, topper_coconut(p["colors"])), "椰子果汁", "Coconut Juice"),
                 ("FoodBuilding05", 5, lambda p: stall(p, topper_shrimp(p["colors"])), "鲜虾堡", "Shrimp Burger")],
        "tree": "palm",
    },
    "Park03": {
        "theme": "Winter Night",
        "ground": "#a9bcd8", "path": "#6a7fa0", "plaza": "#8a9cc0", "fence": "#6b4a3a", "base": "#b9c7da",
        "colors": ["#e34b4b", "#3f8f5a", "#ffd35a", "#5a6fb8"],
        "sky": {"horizon": "#3a4a7a", "top": "#0e1433", "ambient": "#4a5680"},
        "fun": [], "food": [],
        "tree": "pine",
    },
}

# Building sites in walking order around the plaza (x, z); the camera's ground
# view stands at z = -52 looking north, the building view looks down on z = -22.
SITES = [(-9, -25), (-10, -10), (-6, 5), (6, 5), (10, -10), (9, -25), (5, -36), (-5, -36)]
CENTRE = (0, -11)

# Which site each building stands on: fun buildings first, then food.
def site_order(park):
    return list(range(8))


def tree(kind, name, x, z, colors, s=1.0):
    if kind == "lollipop":
        return group(name, [mesh("Stick", "Cylinder", (0, 1.2, 0), (0.2, 1.2, 0.2), "#ffffff"),
                            mesh("Candy", "Sphere", (0, 2.8, 0), (1.8, 1.8, 0.5), colors[0]),
                            mesh("Swirl", "Torus", (0, 2.8, -0.26), (1.2, 0.4, 1.2), "#ffffff", rot=(90, 0, 0))],
                     pos=(x, 0, z), scale=(s, s, s))
    if kind == "palm":
        leaves = [mesh(f"Leaf{i}", "Cube", (math.sin(i * 1.257) * 1.1, 4.3, math.cos(i * 1.257) * 1.1),
                       (0.5, 0.1, 2.2), "#3fae5a", rot=(20, math.degrees(i * 1.257), 0)) for i in range(5)]
        return group(name, [beam("Trunk", (0, 0, 0), (0.5, 4.2, 0), 0.35, "#a8774b")] + leaves +
                     [mesh("Nuts", "Sphere", (0.45, 4.0, 0), (0.5, 0.4, 0.5), "#6b4a2a")], pos=(x, 0, z),
                     scale=(s, s, s))
    return group(name, [mesh("Trunk", "Cylinder", (0, 0.5, 0), (0.3, 0.5, 0.3), "#6b4a3a"),
                        mesh("Low", "Cone", (0, 1.8, 0), (2.4, 1.8, 2.4), "#2f6b4a"),
                        mesh("High", "Cone", (0, 3.2, 0), (1.7, 1.4, 1.7), "#3a7a55"),
                        mesh("Snow", "Cone", (0, 3.9, 0), (0.9, 0.7, 0.9), "#ffffff")], pos=(x, 0, z), scale=(s, s, s))


def lamp(name, x, z, night):
    bulb = "#ffe9a0"
    parts = [mesh("Pole", "Cylinder", (0, 1.4, 0), (0.12, 1.4, 0.12), "#4a4a5a"),
             mesh("Bulb", "Sphere", (0, 3.0, 0), (0.5, 0.5, 0.5), bulb, shader="Unlit")]
    if night:
        parts.append(mesh("Glow", "Cylinder", (0, 0.02, 0), (2.6, 0.02, 2.6), "#f4e3b0", shader="Unlit"))
    return group(name, parts, pos=(x, 0, z))


def front(site, dist=4.6):
    """The point in front of a site, toward the plaza, where ways meet it."""
    x, z = site
    dx, dz = CENTRE[0] - x, CENTRE[1] - z
    l = math.hypot(dx, dz)
    return (x + dx / l * dist, z + dz / l * dist)


def way_points(a, b):
    """Points from site a's front to site b's front, bowed toward the plaza."""
    fa, fb = front(a), front(b)
    mx, mz = (fa[0] + fb[0]) / 2, (fa[1] + fb[1]) / 2
    dx, dz = CENTRE[0] - mx, CENTRE[1] - mz
    l = math.hypot(dx, dz) or 1.0
    bow = min(2.5, l * 0.3)
    mid = (mx + dx / l * bow, mz + dz / l * bow)
    q1 = ((fa[0] + mid[0]) / 2 + dx / l * bow * 0.5, (fa[1] + mid[1]) / 2 + dz / l * bow * 0.5)
    q2 = ((fb[0] + mid[0]) / 2 + dx / l * bow * 0.5, (fb[1] + mid[1]) / 2 + dz / l * bow * 0.5)
    return [fa, q1, mid, q2, fb]


def text_comp(text, size, color, bold=True, align="MiddleCenter"):
    f = {"text": text, "fontSize": size, "color": color, "alignment": align}
    if bold:
        f["fontStyle"] = "Bold"
    return [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
            {"type": "Text", "fields": f}, {"type": "Outline", "fields": {"effectColor": "#00000066"}}]


def ui(name, components, children=None, active=True):
    n = {"name": name, "layer": "PlaygroundUI", "components": components}
    if children:
        n["children"] = children
    if not active:
        n["active"] = False
    return n


def rect(amin, amax, pos, size, pivot=None):
    f = {"anchorMin": list(amin), "anchorMax": list(amax), "anchoredPosition": list(pos), "sizeDelta": list(size)}
    if pivot:
        f["pivot"] = list(pivot)
    return {"type": "RectTransform", "fields": f}


def canvas(order):
    return [{"type": "RectTransform"},
            {"type": "Canvas", "fields": {"renderMode": "ScreenSpaceOverlay", "scaleMode": "ScaleWithScreenSize",
                                           "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5,
                                           "sortOrder": order}}]


def price_panel(path, food):
    """The building's price panel with its level-up button, kept under the building on screen."""
    panel = ui("Panel", [rect((0, 0), (0, 0), (0, 0), (340, 170), (0.5, 1)), {"type": "Image", "fields": {"style": "Panel"}}], [
        ui("GoldIcon", [rect((0, 1), (0, 1), (24, -16), (48, 48), (0, 1)),
                        {"type": "Image", "fields": {"sprite": "@GUI/Common/IconGold", "preserveAspect": True, "raycastTarget": False}}]),
        ui("GoldPrice", [rect((0, 1), (0.58, 1), (40, -16), (-84, 48), (0.5, 1)),
                         {"type": "Text", "fields": {"text": "0", "fontSize": 36, "fontStyle": "Bold", "alignment": "MiddleLeft",
                                                     "color": "#32ed6b"}}, {"type": "Outline", "fields": {"effectColor": "#00000088"}}]),
        ui("BrickPriceBg", [rect((1, 1), (1, 1), (-14, -16), (130, 48), (1, 1)),
                            {"type": "Image", "fields": {"style": "CurrencyBar", "raycastTarget": False}}], [
            ui("BrickIcon", [rect((0, 0.5), (0, 0.5), (4, 0), (40, 40), (0, 0.5)),
                             {"type": "Image", "fields": {"sprite": "@GUI/Common/IconBrick", "preserveAspect": True, "raycastTarget": False}}]),
            ui("BrickPrice", [rect((0, 0), (1, 1), (22, 0), (-48, 0)),
                              {"type": "Text", "fields": {"text": "0", "fontSize": 32, "fontStyle": "Bold", "alignment": "MiddleCenter",
                                                          "color": "#32ed6b"}}, {"type": "Outline", "fields": {"effectColor": "#00000088"}}])]),
        ui("LevelUpBtn", [rect((0.5, 0), (0.5, 0), (0, 14), (260, 84), (0.5, 0)), {"type": "Image", "fields": {"style": "ButtonGreen"}},
                          {"type": "Button", "fields": {"style": "ButtonGreen"}}], [
            ui("Label", text_comp("", 38, "#ffffff")[:1] + [text_comp("", 38, "#ffffff")[1], {"type": "LocalizedText", "fields": {"key": "Text_41001"}}])]),
    ])
    return ui("PricePanel", canvas(-5) + [{"type": "WorldPanel", "fields": {
        "target": "#" + path, "panel": "#" + path + "/PricePanel/Panel", "offset": [0, 0, -3.4], "layer": "PlaygroundUI"}}], [panel])


def sign(path, zh, en, color):
    board = ui("Board", [rect((0, 0), (0, 0), (0, 0), (300, 64), (0.5, 0)),
                         {"type": "Image", "fields": {"sprite": "@GUI/Common/Pill", "type": "Sliced", "color": color, "raycastTarget": False}}], [
        ui("Sign_zh", text_comp(zh, 36, "#ffffff")),
        ui("Sign_en", text_comp(en, 32, "#ffffff"))])
    return ui("Sign", canvas(-10) + [
        {"type": "WorldPanel", "fields": {"target": "#" + path, "panel": "#" + path + "/Sign/Board", "offset": [0, 0.6, -3.0]}},
        {"type": "ChangeBuildingLanuage", "fields": {"zhTransform": "#" + path + "/Sign/Board/Sign_zh",
                                                     "enTransform": "#" + path + "/Sign/Board/Sign_en"}}], [board])


def site_model(p):
    """The unbuilt plot: levelled earth, stakes and a rope."""
    stakes = [mesh(f"Stake{i}", "Cube", (x, 0.45, z), (0.14, 0.9, 0.14), "#c8a070")
              for i, (x, z) in enumerate([(-2.4, -2.4), (2.4, -2.4), (-2.4, 2.4), (2.4, 2.4)])]
    ropes = [beam("RopeF", (-2.4, 0.8, -2.4), (2.4, 0.8, -2.4), 0.06, "#ff9a3c"),
             beam("RopeB", (-2.4, 0.8, 2.4), (2.4, 0.8, 2.4), 0.06, "#ff9a3c"),
             beam("RopeL", (-2.4, 0.8, -2.4), (-2.4, 0.8, 2.4), 0.06, "#ff9a3c"),
             beam("RopeR", (2.4, 0.8, -2.4), (2.4, 0.8, 2.4), 0.06, "#ff9a3c")]
    return group("Site", [mesh("Plot", "Cube", (0, 0.06, 0), (5.2, 0.12, 5.2), "#c9a27a"),
                          mesh("Bricks", "Cube", (1.2, 0.35, 0.8), (1.0, 0.5, 0.6), "#c0504d"),
                          mesh("Bricks2", "Cube", (1.2, 0.85, 0.8), (0.8, 0.4, 0.5), "#c0504d")] + stakes + ropes)


def building_node(kind, name, index, site, title, p, ways):
    path = "ParkContent/" + name
    x, z = site
    yaw = math.degrees(math.atan2(CENTRE[0] - x, CENTRE[1] - z))
    children = [price_panel(path, kind == "Food"), sign(path, title[0], title[1], p["colors"][3]), site_model(p)]
    for c in children[2:]:
        c.setdefault("transform", {})["rotation"] = [0, round(yaw, 2), 0]
    return {"name": name, "transform": {"position": r3((x, 0, z))},
            "components": [{"type": f"{kind}BuildingItem", "fields": {"buildingIndex": index, "ways": ways}}],
            "children": children}, yaw


def level_model(name, parts, level, yaw, ride=None, controller=None):
    children = levelled(parts, level)
    m = {"kind": "template", "name": f"Level0{level}", "transform": {"rotation": [0, round(yaw, 2), 0]},
         "children": children}
    # The ride's animator plays once a part it moves stands.
    if ride and ride_bones(ride) & {c["name"] for c in children}:
        m["components"] = [animator(controller)]
    return m


def costs(park_index, fun):
    # The second park costs about three times the first; bricks from level 1 on.
    m = 1 if park_index == 0 else 3
    gold = [300, 800, 1500, 3000, 6000] if fun else [200, 600, 1200, 2500, 5000]
    bricks = [0, 5, 10, 20, 40] if fun else [0, 3, 8, 15, 30]
    gain = [1, 1, 2, 2, 4] if fun else [1, 1, 2, 2, 3]
    return {"Items": [{"level": i, "goldCost": gold[i] * m, "brickCost": bricks[i] * m, "gain": gain[i]}
                      for i in range(5)]}


def park03_buildings(p):
    """Winter Night's plain buildings: places to walk to; the lodge and the tree house are entered."""
    lodge = group("Lodge", [mesh("Walls", "Cube", (0, 1.5, 0), (5.0, 3.0, 4.0), "#8a5a44"),
                            mesh("Roof", "Cone", (0, 4.0, 0), (6.2, 2.0, 6.2), "#ffffff"),
                            mesh("Door", "Cube", (0, 1.0, -2.02), (1.1, 2.0, 0.1), "#4a2e22"),
                            mesh("WinL", "Cube", (-1.5, 1.8, -2.02), (0.8, 0.8, 0.1), "#ffd36a", shader="Unlit"),
                            mesh("WinR", "Cube", (1.5, 1.8, -2.02), (0.8, 0.8, 0.1), "#ffd36a", shader="Unlit"),
                            mesh("Chimney", "Cube", (1.6, 4.6, 1.0), (0.6, 1.4, 0.6), "#6b4a3a")])
    rink = group("Rink", [mesh("Ice", "Cylinder", (0, 0.05, 0), (7.0, 0.05, 5.0), "#bfe6ff"),
                          mesh("Edge", "Torus", (0, 0.2, 0), (7.2, 0.5, 5.2), "#ffffff")] +
                 [group("Skaters", [mesh("SkaterA", "Capsule", (2.0, 0.8, 0), (0.4, 0.6, 0.4), "#e34b4b"),
                                    mesh("SkaterB", "Capsule", (-2.0, 0.8, 0), (0.4, 0.6, 0.4), "#5a6fb8")],
                        components=decor("Skaters", turn(""), 9.0))])
    big_tree = group("BigTree", [mesh("Trunk", "Cylinder", (0, 0.6, 0), (0.6, 0.6, 0.6), "#6b4a3a"),
                                 mesh("T1", "Cone", (0, 2.5, 0), (4.6, 2.6, 4.6), "#2f6b4a"),
                                 mesh("T2", "Cone", (0, 4.6, 0), (3.4, 2.2, 3.4), "#3a7a55"),
                                 mesh("T3", "Cone", (0, 6.4, 0), (2.2, 1.8, 2.2), "#3f8f5a")] +
                     [mesh(f"Orn{i}", "Sphere", (math.sin(i) * (2.0 - i * 0.12), 1.8 + i * 0.45, math.cos(i) * (2.0 - i * 0.12)),
                           (0.35, 0.35, 0.35), ["#e34b4b", "#ffd35a", "#5ab0ff"][i % 3], shader="Unlit") for i in range(10)] +
                     [star(7.8)])
    snowman = group("Snowmen", [mesh("Base", "Sphere", (0, 0.8, 0), (1.6, 1.6, 1.6), "#ffffff"),
                                mesh("Mid", "Sphere", (0, 2.0, 0), (1.1, 1.1, 1.1), "#ffffff"),
                                mesh("Head", "Sphere", (0, 2.9, 0), (0.8, 0.8, 0.8), "#ffffff"),
                                mesh("Nose", "Cone", (0, 2.9, -0.5), (0.15, 0.4, 0.15), "#ff8a2a", rot=(-90, 0, 0)),
                                mesh("Hat", "Cylinder", (0, 3.4, 0), (0.6, 0.35, 0.6), "#222222"),
                                mesh("Scarf", "Torus", (0, 2.5, 0), (0.9, 0.5, 0.9), "#e34b4b")])
    gazebo = group("Gazebo", [mesh("Floor", "Cylinder", (0, 0.15, 0), (4.4, 0.3, 4.4), "#b9c7da")] +
                   ring_of("Col", 6, 1.9, 0, lambda n, x, y, z, a: mesh(n, "Cylinder", (x, 1.5, z), (0.2, 1.4, 0.2), "#ffffff")) +
                   [mesh("Roof", "Cone", (0, 3.5, 0), (5.0, 1.5, 5.0), "#5a6fb8"), bulbs(2.8, 2.1, 10)])
    cocoa = group("CocoaHut", [mesh("Hut", "Cube", (0, 1.3, 0), (3.6, 2.6, 3.0), "#a06a48"),
                               mesh("Roof", "Cube", (0, 2.8, 0), (4.2, 0.4, 3.6), "#ffffff"),
                               mesh("Window", "Cube", (0, 1.5, -1.52), (2.2, 1.0, 0.1), "#ffd36a", shader="Unlit"),
                               mesh("Mug", "Cylinder", (0, 3.6, 0), (1.0, 0.6, 1.0), "#e34b4b")])
    sled = group("SledHill", [mesh("Hill", "Sphere", (0, 0, 0), (7.0, 4.0, 6.0), "#ffffff"),
                              beam("Track", (0, 1.95, 0.5), (0, 0.1, -3.2), 0.8, "#bfe6ff")])
    tree_house = group("TreeHouse", [mesh("Trunk", "Cylinder", (0, 1.6, 0), (0.8, 1.6, 0.8), "#6b4a3a"),
                                     mesh("House", "Cube", (0, 3.8, 0), (3.0, 2.0, 3.0), "#8a5a44"),
                                     mesh("Roof", "Cone", (0, 5.4, 0), (3.8, 1.4, 3.8), "#ffffff"),
                                     mesh("Window", "Cube", (0, 3.9, -1.52), (1.0, 0.8, 0.1), "#ffd36a", shader="Unlit")])
    # name, model, entered (a level other than 0), zh, en
    return [("Lodge", lodge, 1, "小木屋", "Lodge"), ("Rink", rink, 0, "溜冰场", "Ice Rink"),
            ("BigTree", big_tree, 0, "圣诞树", "Great Tree"), ("Gazebo", gazebo, 0, "凉亭", "Gazebo"),
            ("SledHill", sled, 0, "雪橇坡", "Sled Hill"), ("CocoaHut", cocoa, 1, "热可可", "Hot Cocoa"),
            ("TreeHouse", tree_house, 1, "树屋", "Tree House"), ("Snowmen", snowman, 0, "雪人", "Snowman")]


def build_park(name, park_index):
    p = PARKS[name]
    night = name == "Park03"
    n = len(SITES)
    # Ways: each site to its two neighbours around the ring.
    ways_nodes = []
    way_refs = {}
    for i in range(n):
        for j in ((i + 1) % n, (i - 1) % n):
            wname = f"W{i}_{j}"
            pts = way_points(SITES[i], SITES[j])
            ways_nodes.append(group(wname, [group(f"P{k}", [], pos=(x, 0, z)) for k, (x, z) in enumerate(pts)]))
            way_refs[(i, j)] = {"from": i, "to": j, "wayPoints": [f"#ParkContent/Ways/{wname}/P{k}" for k in range(len(pts))]}
    # Paths drawn along the ways (one direction of each pair).
    paths = []
    for i in range(n):
        j = (i + 1) % n
        pts = way_points(SITES[i], SITES[j])
        for k in range(len(pts) - 1):
            a, b = pts[k], pts[k + 1]
            paths.append(beam(f"Path{i}_{k}", (a[0], 0.03, a[1]), (b[0], 0.03, b[1]), 2.2, p["path"]))
            paths[-1]["transform"]["scale"][1] = 0.06
    for i, s in enumerate(SITES):
        f = front(s, 2.3)
        paths.append(beam(f"Spur{i}", (s[0], 0.03, s[1]), (front(s)[0], 0.03, front(s)[1]), 2.0, p["path"]))
        paths[-1]["transform"]["scale"][1] = 0.06
    paths.append(beam("Avenue", (0, 0.03, -52), (0, 0.03, -34), 3.0, p["path"]))
    paths[-1]["transform"]["scale"][1] = 0.06

    buildings = []
    models = {}
    items = p["fun"] + p["food"]
    if items:
        for k, (bname, index, fn, zh, en) in enumerate(items):
            kind = "Fun" if bname.startswith("Fun") else "Food"
            ways = [way_refs[(k, (k + 1) % n)], way_refs[(k, (k - 1) % n)]]
            node, yaw = building_node(kind, bname, index, SITES[k], (zh, en), p, ways)
            buildings.append(node)
            parts = fn(p)
            ride = RIDES[fn.__name__]() if kind == "Fun" else None
            controller = write_ride(ride, f"{name}/{bname}") if ride else None
            for level in range(1, 6):
                models[f"Park/{name}/{bname}/Level0{level}.json"] = level_model(bname, parts, level, yaw, ride,
                                                                               controller)
    else:
        for k, (bname, model, entered, zh, en) in enumerate(park03_buildings(p)):
            x, z = SITES[k]
            yaw = math.degrees(math.atan2(CENTRE[0] - x, CENTRE[1] - z))
            path = "ParkContent/" + bname
            model["transform"]["rotation"] = [0, round(yaw, 2), 0]
            buildings.append({"name": bname, "transform": {"position": r3((x, 0, z))},
                              "components": [{"type": "PlaygroundBuildingItem", "fields": {
                                  "buildingLevel": entered, "ways": [way_refs[(k, (k + 1) % n)], way_refs[(k, (k - 1) % n)]]}}],
                              "children": [sign(path, zh, en, p["colors"][3]), model]})

    scenery = [mesh("Ground", "Cube", (0, -0.25, -16), (110, 0.5, 110), p["ground"]),
               mesh("Plaza", "Cylinder", (CENTRE[0], 0.02, CENTRE[1]), (12, 0.04, 12), p["plaza"])]
    colors = p["colors"]
    if name == "Park01":
        scenery += [group("Fountain", [mesh("Basin", "Cylinder", (0, 0.35, 0), (4.4, 0.35, 4.4), "#ffffff"),
                                       mesh("Water", "Cylinder", (0, 0.6, 0), (3.9, 0.1, 3.9), "#9fe3ff"),
                                       mesh("Cake", "Cylinder", (0, 1.1, 0), (1.4, 0.6, 1.4), colors[0]),
                                       mesh("Top", "Sphere", (0, 1.9, 0), (0.9, 0.9, 0.9), colors[2])],
                              pos=(CENTRE[0], 0, CENTRE[1]))]
        scenery += [mesh(f"Hill{i}", "Sphere", (x, -2, z), (s, s * 0.6, s), c) for i, (x, z, s, c) in
                    enumerate([(-40, 20, 30, "#a6e3b8"), (35, 25, 36, "#c2ecd0"), (0, 40, 40, "#b2e6c4"), (-45, -30, 26, "#c2ecd0"), (45, -25, 26, "#a6e3b8")])]
    elif name == "Park02":
        scenery += [mesh("Sea", "Cube", (0, -0.2, 30), (160, 0.4, 40), "#3fa7e0", shader="Track"),
                    mesh("Surf", "Cube", (0, -0.15, 10.5), (160, 0.4, 1.2), "#ffffff"),
                    group("Fountain", [mesh("Pool", "Cylinder", (0, 0.3, 0), (4.4, 0.3, 4.4), "#ffffff"),
                                       mesh("Water", "Cylinder", (0, 0.55, 0), (3.9, 0.1, 3.9), "#5cc8f0"),
                                       mesh("Shell", "Sphere", (0, 1.1, 0), (1.8, 1.0, 1.2), "#ffb0a0")],
                          pos=(CENTRE[0], 0, CENTRE[1])),
                    group("Boat", [mesh("Hull", "Capsule", (0, 0.2, 0), (1.4, 0.8, 3.6), "#ffffff", rot=(90, 0, 0)),
                                   mesh("Sail", "Cone", (0, 2.2, 0), (1.6, 2.4, 0.1), "#ff6b5b")],
                          pos=(18, 0, 24), components=decor("Boat", rock("", (0, 0, 1), 6.0), 4.0))]
        scenery += [group(f"Umbrella{i}", [mesh("Pole", "Cylinder", (0, 1.0, 0), (0.08, 1.0, 0.08), "#ffffff"),
                                           mesh("Top", "Cone", (0, 2.1, 0), (2.2, 0.6, 2.2), colors[i % 3])], pos=(x, 0, z))
                    for i, (x, z) in enumerate([(-20, 6), (-16, 8), (20, 5), (24, 8), (-26, -20), (26, -22)])]
    else:
        scenery += [group("Fountain", [mesh("Basin", "Cylinder", (0, 0.35, 0), (4.4, 0.35, 4.4), "#e9eef7"),
                                       mesh("Ice", "Cylinder", (0, 0.6, 0), (3.9, 0.1, 3.9), "#bfe6ff"),
                                       mesh("Sculpture", "Cone", (0, 1.8, 0), (1.2, 2.4, 1.2), "#dff3ff")],
                              pos=(CENTRE[0], 0, CENTRE[1]))]
        scenery += [mesh(f"Drift{i}", "Sphere", (x, -1, z), (s, s * 0.4, s), "#f4f8ff") for i, (x, z, s) in
                    enumerate([(-40, 20, 30), (35, 25, 36), (0, 40, 40), (-45, -30, 26), (45, -25, 26)])]
        scenery += [mesh(f"Star{i}", "Sphere", (x, y, 60), (0.5, 0.5, 0.5), "#fffbe0", shader="Unlit") for i, (x, y) in
                    enumerate([(-30, 30), (-12, 38), (8, 33), (25, 40), (40, 28), (-40, 42), (15, 46), (-22, 48)])]
        scenery += [mesh("Moon", "Sphere", (28, 44, 70), (6, 6, 6), "#fff6d0", shader="Unlit")]
    # Trees and lamps round the edge and between the sites.
    trees = [(-20, -36), (20, -36), (-22, -16), (22, -16), (-20, 6), (20, 6), (-14, 16), (14, 16), (0, 18),
             (-26, -28), (26, -28), (-9, -44), (9, -44)]
    scenery += [tree(p["tree"], f"Tree{i}", x, z, [colors[i % 4]], 1.0 + (i % 3) * 0.15) for i, (x, z) in enumerate(trees)]
    lamps = [(-3, -44), (3, -44), (-6, -19), (6, -19), (-6, -3), (6, -3), (0, 2), (-16, -16), (16, -16)]
    scenery += [lamp(f"Lamp{i}", x, z, night) for i, (x, z) in enumerate(lamps)]
    # The entrance arch at the avenue and a low fence.
    # The gate stands high over the avenue, so that the ground view looks through it.
    scenery += [group("Gate", [mesh("PostL", "Cylinder", (-3.5, 3.8, 0), (0.7, 3.8, 0.7), colors[0]),
                               mesh("PostR", "Cylinder", (3.5, 3.8, 0), (0.7, 3.8, 0.7), colors[0]),
                               mesh("Arch", "Cube", (0, 7.8, 0), (8.6, 0.9, 0.6), colors[1]),
                               mesh("BallL", "Sphere", (-3.5, 8.1, 0), (1.0, 1.0, 1.0), colors[2]),
                               mesh("BallR", "Sphere", (3.5, 8.1, 0), (1.0, 1.0, 1.0), colors[2])], pos=(0, 0, -47))]
    fence = []
    for i, (a, b) in enumerate([((-30, -47), (-4.3, -47)), ((4.3, -47), (30, -47)), ((-30, -46), (-30, 16)), ((30, -46), (30, 16))]):
        fence.append(beam(f"Rail{i}", (a[0], 0.8, a[1]), (b[0], 0.8, b[1]), 0.15, p["fence"]))
    scenery += [group("Fence", fence)]

    start_ways = [way_refs[(6, 7)], way_refs[(7, 6)], way_refs[(0, 1)]]
    content = group("ParkContent", [group("Scenery", scenery), group("Paths", paths), group("Ways", ways_nodes),
                                    group("RoleAnchor", [], pos=(0, 0, -37), rot=(0, 0, 0))] + buildings)
    park = {"kind": "template", "name": name,
            "components": [{"type": "PlaygroundController", "fields": {"startWays": start_ways}},
                           {"type": "ParkSky", "fields": {"horizonColor": p["sky"]["horizon"], "topColor": p["sky"]["top"],
                                                           "ambientColor": p["sky"]["ambient"]}}],
            "children": [content]}
    write(f"Park/{name}/{name}.json", park)
    for path, m in models.items():
        write(path, m)
    write(f"Data/FunParkInfo_{name}.json", costs(park_index, True) if p["fun"] else {"Items": []})
    write(f"Data/FoodParkInfo_{name}.json", costs(park_index, False) if p["food"] else {"Items": []})


# ---------------------------------------------------------------- the frame


def fui(name, components, children=None, active=True):
    n = {"name": name, "layer": "UI", "components": components}
    if children:
        n["children"] = children
    if not active:
        n["active"] = False
    return n


def label(name, key=None, text="", style="ButtonLabel", size=None, align=None, color=None):
    f = {"style": style, "text": text}
    if size:
        f["fontSize"] = size
    if align:
        f["alignment"] = align
    if color:
        f["color"] = color
    comps = [rect((0, 0), (1, 1), (0, 4), (-32, -8)), {"type": "Text", "fields": f}, {"type": "Outline"}]
    if key:
        comps.append({"type": "LocalizedText", "fields": {"key": key}})
    return fui(name, comps)


def button(name, r, style, children=None, active=True):
    return fui(name, [r, {"type": "Image", "fields": {"style": style}}, {"type": "Button", "fields": {"style": style}}],
               children, active)


def picture(name, r, key_sprite=None, color=None, raycast=False):
    f = {"preserveAspect": True, "raycastTarget": raycast}
    if key_sprite:
        f["sprite"] = key_sprite
    if color:
        f["color"] = color
    return fui(name, [r, {"type": "Image", "fields": f}])


def currency(name, x, icon, text_name, clickable):
    comps = [rect((0, 1), (0, 1), (x, -40), (270, 84), (0, 1)), {"type": "Image", "fields": {"style": "CurrencyBar"}}]
    if clickable:
        comps.append({"type": "Button"})
    return fui(name, comps, [
        picture(name + "Icon", rect((0, 0.5), (0, 0.5), (6, 0), (72, 72), (0, 0.5)), icon),
        fui(text_name, [rect((0, 0), (1, 1), (-24, 0), (-110, 0), (1, 0.5)), {"type": "Text", "fields": {"style": "CurrencyValue", "text": "0"}}])])


def panel_with(name, title_name, size, body, close_name):
    return fui(name, [rect((0, 0), (1, 1), (0, 0), (0, 0)), {"type": "Image", "fields": {"style": "Backdrop"}}], [
        fui(name + "Panel", [rect((0.5, 0.5), (0.5, 0.5), (0, 0), size), {"type": "Image", "fields": {"style": "Panel"}}], [
            fui(title_name, [rect((0, 1), (1, 1), (0, -40), (-80, 90), (0.5, 1)), {"type": "Text", "fields": {"style": "PanelTitle", "text": ""}}]),
            button(close_name, rect((1, 1), (1, 1), (24, 24), (112, 112), (1, 1)), "ButtonPink",
                   [picture("CloseIcon", rect((0, 0), (1, 1), (0, 4), (-44, -48)), "@GUI/Common/IconBack")])] + body)], active=False)


def switch_row(name, y, text_name, off_name, on_name):
    return fui(name, [rect((0.5, 1), (0.5, 1), (0, y), (760, 120), (0.5, 1))], [
        fui(text_name, [rect((0, 0), (0.6, 1), (0, 0), (0, 0)), {"type": "Text", "fields": {"style": "Body", "text": "", "alignment": "MiddleLeft"}}]),
        button(off_name, rect((1, 0.5), (1, 0.5), (0, 0), (220, 100), (1, 0.5)), "ButtonBlue", [
            label("Off_Text", "Text_41007"),
            fui(on_name, [rect((0, 0), (1, 1), (0, 0), (0, 0)), {"type": "Image", "fields": {"style": "ButtonGreen", "raycastTarget": False}}],
                [label("On_Text", "Text_41006")])])])


def park_button(i, name_key):
    n = f"PlaygroundPark0{i + 1}"
    y = -170 - i * 190
    return fui(n, [rect((0.5, 1), (0.5, 1), (0, y), (720, 160), (0.5, 1)), {"type": "Image", "fields": {"style": "ButtonOrange"}},
                   {"type": "Button", "fields": {"style": "ButtonOrange"}},
                   {"type": "SwitchParkItem", "fields": {"parkId": i,
                                                          "imgLock": f"#PlaygroundSelectItemBg/ParkListPanel/{n}/{n}_Lock",
                                                          "imgSelected": f"#PlaygroundSelectItemBg/ParkListPanel/{n}/{n}_Selected",
                                                          "parentLayer": "#PlaygroundSelectItemBg"}}], [
        fui(n + "_Text", [rect((0, 0), (1, 1), (0, 4), (-48, -8)), {"type": "Text", "fields": {"style": "ButtonLabel", "text": ""}}, {"type": "Outline"}]),
        fui(n + "_Selected", [rect((1, 0.5), (1, 0.5), (-20, 0), (170, 64), (1, 0.5)), {"type": "Image", "fields": {"style": "ButtonGreen", "raycastTarget": False}}],
            [label("Selected_Text", "Text_41004", size=32)]),
        fui(n + "_Lock", [rect((0, 0), (1, 1), (0, 0), (0, 0)), {"type": "Image", "fields": {"style": "Backdrop", "raycastTarget": False}}],
            [fui("LockTag", [rect((1, 0.5), (1, 0.5), (-20, 0), (190, 64), (1, 0.5)),
                             {"type": "Image", "fields": {"style": "CurrencyBar", "raycastTarget": False}}],
                 [label("Lock_Text", "Text_41003", size=32)])])])


def park_frame():
    top = [
        button("ClosePlayground", rect((0, 1), (0, 1), (40, -40), (112, 112), (0, 1)), "ButtonBlue",
               [picture("BackIcon", rect((0, 0), (1, 1), (0, 4), (-44, -48)), "@GUI/Common/IconBack")]),
        currency("GoldDetailBg", 172, "@GUI/Common/IconGold", "GoldCount_Text", True),
        currency("DiamondDetailBg", 458, "@GUI/Common/IconDiamond", "DiamondCount_Text", False),
        currency("BrickDetailBg", 744, "@GUI/Common/IconBrick", "BrickCount_Text", True),
    ]
    info = fui("InfoBg", [rect((0, 1), (0, 1), (40, -176), (640, 250), (0, 1)), {"type": "Image", "fields": {"style": "Toast"}}], [
        fui("ScoreCoefficient", [rect((0, 1), (0, 1), (32, -24), (380, 56), (0, 1)), {"type": "Text", "fields": {"style": "BodyLight", "text": "", "alignment": "MiddleLeft"}}]),
        fui("ScoreCoefficient_Text", [rect((1, 1), (1, 1), (-32, -24), (200, 56), (1, 1)), {"type": "Text", "fields": {"style": "BodyLight", "text": "+0%", "fontStyle": "Bold", "color": "#ff8fd0", "alignment": "MiddleRight"}}]),
        fui("GoldCoefficient", [rect((0, 1), (0, 1), (32, -90), (380, 56), (0, 1)), {"type": "Text", "fields": {"style": "BodyLight", "text": "", "alignment": "MiddleLeft"}}]),
        fui("GoldCoefficient_Text", [rect((1, 1), (1, 1), (-32, -90), (200, 56), (1, 1)), {"type": "Text", "fields": {"style": "BodyLight", "text": "+0%", "fontStyle": "Bold", "color": "#ffc21a", "alignment": "MiddleRight"}}]),
        fui("ConstructionProgress_Text", [rect((0, 1), (1, 1), (32, -156), (-64, 40), (0, 1)), {"type": "Text", "fields": {"style": "BodyLight", "text": "", "fontSize": 30, "alignment": "MiddleLeft"}},
                                          {"type": "LocalizedText", "fields": {"key": "Text_41005"}}]),
        fui("ConstructionProgressBg", [rect((0, 0), (1, 0), (0, 24), (-64, 36), (0.5, 0)), {"type": "Image", "fields": {"style": "BarTrack"}}], [
            fui("ConstructionProgressBar", [rect((0, 0), (0, 1), (0, 0), (576, 0), (0, 0.5)),
                                            {"type": "Image", "fields": {"sprite": "@GUI/Common/Pill", "type": "Sliced", "color": "#ffb13b", "raycastTarget": False}}])]),
    ])
    side = [
        button("SetupImg", rect((1, 1), (1, 1), (-40, -176), (240, 110), (1, 1)), "ButtonBlue", [label("Setup_Text", "Text_00040", size=38)]),
        button("InstructionImg", rect((1, 1), (1, 1), (-40, -306), (240, 110), (1, 1)), "ButtonBlue", [label("Instruction_Text", "Text_41008", size=38)]),
        button("PlaygroundSelectImgBg", rect((1, 1), (1, 1), (-40, -436), (240, 200), (1, 1)), "ButtonOrange", [
            picture("PlaygroundSelectImg", rect((0, 0), (1, 1), (0, 24), (-40, -70))),
            label("PlaygroundSelect_Text", "Text_41009", size=34)]),
    ]
    bottom = [
        button("ShopImg", rect((0, 0), (0, 0), (40, 300), (220, 150), (0, 0)), "ButtonPink", [label("Shop_Text", "Text_00045", size=44)]),
        button("BuildingImgBg", rect((1, 0), (1, 0), (-40, 300), (240, 150), (1, 0)), "ButtonPink", [label("Building_Text", "Text_41010", size=36)]),
        button("GrowUpImg", rect((0, 0), (0, 0), (40, 60), (220, 220), (0, 0)), "ButtonBlue", [
            picture("GrowText", rect((0.5, 0), (0.5, 0), (0, 10), (200, 60), (0.5, 0))),
            picture("GrowUpRedPoint", rect((1, 1), (1, 1), (0, 0), (44, 44), (1, 1)), "@GUI/Common/Pill", "#ff3b3b")]),
        button("RacingImgBg", rect((1, 0), (1, 0), (-40, 60), (260, 220), (1, 0)), "ButtonOrange", [
            picture("RacingImg_Text", rect((0, 0), (1, 1), (0, 4), (-30, -30)))]),
        button("EndlessImgBg", rect((0.5, 0), (0.5, 0), (0, 60), (420, 220), (0.5, 0)), "ButtonGreen", [
            picture("EndlessImg_Text", rect((0, 0), (1, 1), (0, 4), (-30, -30)))]),
    ]
    setup = panel_with("SetUpContentBg", "SetUpTitle", (900, 760), [
        switch_row("MusicEffectRow", -170, "MusicEffect_Text", "MusicEffectOff", "MusicEffectOn"),
        switch_row("MusicBgRow", -320, "MusicBg_Text", "MusicBgOff", "MusicBgOn"),
        fui("CurrentVersion", [rect((0, 0), (0.5, 0), (40, 60), (-40, 60), (0, 0)), {"type": "Text", "fields": {"style": "Small", "text": ""}}]),
        fui("CurrentVersion_Text", [rect((0.5, 0), (1, 0), (-40, 60), (-40, 60), (1, 0)), {"type": "Text", "fields": {"style": "Small", "text": "", "alignment": "MiddleRight"}}]),
    ], "CloseSetUp")
    instruction = panel_with("InstructionContentBg", "InstructionTitle", (900, 900), [
        fui("InstructionContent_Text", [rect((0, 0), (1, 1), (0, -40), (-100, -260)), {"type": "Text", "fields": {"style": "Body", "text": "", "alignment": "UpperLeft"}}]),
    ], "CloseInstruction")
    park_list = fui("PlaygroundSelectItemBg", [rect((0, 0), (1, 1), (0, 0), (0, 0)), {"type": "Image", "fields": {"style": "Backdrop"}},
                                               {"type": "Button"}], [
        fui("ParkListPanel", [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (840, 800)), {"type": "Image", "fields": {"style": "Panel"}}], [
            fui("ParkListTitle", [rect((0, 1), (1, 1), (0, -36), (-80, 90), (0.5, 1)), {"type": "Text", "fields": {"style": "PanelTitle", "text": ""}},
                                  {"type": "LocalizedText", "fields": {"key": "Text_41009"}}])] +
            [park_button(i, k) for i, k in enumerate(["Text_00102", "Text_00103", "Text_00104"])])], active=False)
    mask = fui("Mask", [rect((0, 0), (1, 1), (0, 0), (0, 0)), {"type": "Image", "fields": {"color": "#00000001"}}], active=False)
    return {"kind": "template", "name": "PlaygroundFrameWrapper", "layer": "UI",
            "components": [rect((0, 0), (1, 1), (0, 0), (0, 0)), {"type": "PlaygroundFrameWrapper"}],
            "children": top + [info] + side + bottom + [setup, instruction, park_list, mask]}


if __name__ == "__main__":
    for i, name in enumerate(PARKS):
        build_park(name, i)
    write("GUI/GuiWrapper/PlaygroundFrameWrapper.json", park_frame())
