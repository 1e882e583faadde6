#!/usr/bin/env python3
"""Writes the racer's podium clip, "RaceWin", into the runner's clip folder.

The clip is keyed every 0.1 s on the same bones and in the same form as the
other clips of the runner's state machine (hips position in metres, joint
rotations as Euler degrees x, y, z): a tuck jump with both fists up, a landing
crouch, then a sway from side to side pumping the right fist while the left
hand waves overhead. It loops, so a racer keeps cheering on its block for as
long as the podium is shown.

    python3 tools/gen-race-clips.py [ASSETS_DIR]
"""
import json
import math
import os
import sys

LENGTH = 1.2
STEP = 0.1
STAND = 0.78  # hips height standing, as in the finish clip

HIPS = "Root_ALL/Hips"
SPINE = HIPS + "/Spine"
CHEST = SPINE + "/Chest"
NECK = CHEST + "/Neck"
HEAD = NECK + "/Head"
L_ARM = CHEST + "/L_UpperArm"
R_ARM = CHEST + "/R_UpperArm"
L_FORE = L_ARM + "/L_LowerArm"
R_FORE = R_ARM + "/R_LowerArm"
L_LEG = HIPS + "/L_UpperLeg"
R_LEG = HIPS + "/R_UpperLeg"
L_SHIN = L_LEG + "/L_LowerLeg"
R_SHIN = R_LEG + "/R_LowerLeg"
L_FOOT = L_SHIN + "/L_Foot"
R_FOOT = R_SHIN + "/R_Foot"


def lerp(a, b, s):
    return a + (b - a) * s


def smooth(s):
    s = max(0.0, min(1.0, s))
    return s * s * (3.0 - 2.0 * s)


def jump(t):
    """0 on the ground, 1 at the top of the jump (0.2 s to 0.5 s in the air)."""
    if 0.2 <= t <= 0.5:
        u = (t - 0.2) / 0.3
        return 4.0 * u * (1.0 - u)
    return 0.0


def crouch(t):
    """1 in the crouches before take-off (0.1 s) and after landing (0.6 s)."""
    return max(0.0, 1.0 - abs(t - 0.1) / 0.1) + max(0.0, 1.0 - abs(t - 0.6) / 0.1)


def sway(t):
    """The side-to-side sway after landing: 0 until 0.7 s, one full swing to 1.2 s."""
    if t < 0.7:
        return 0.0
    return math.sin((t - 0.7) / (LENGTH - 0.7) * 2.0 * math.pi)


def pose(t):
    j, c, w = jump(t), crouch(t), sway(t)
    # A fist pump: up at the top of the jump, and twice more in the sway.
    pump = j if t <= 0.6 else 0.5 + 0.5 * math.cos((t - 0.7) / (LENGTH - 0.7) * 4.0 * math.pi)
    hips_y = STAND + 0.22 * j - 0.07 * c
    leg = -38.0 * c - 48.0 * j
    shin = 62.0 * c + 76.0 * j
    return {
        HIPS: {"position": [0, round(hips_y, 3), 0], "rotation": [0, round(12.0 * w, 3), round(-4.0 * w, 3)]},
        SPINE: {"rotation": [round(-6.0 - 8.0 * j + 10.0 * c, 3), 0, round(5.0 * w, 3)]},
        CHEST: {"rotation": [0, round(-8.0 * w, 3), 0]},
        NECK: {"rotation": [0, 0, 0]},
        HEAD: {"rotation": [round(-20.0 + 8.0 * c, 3), round(10.0 * w, 3), 0]},
        # Right fist: straight up when pumped, down by the ear between pumps.
        R_ARM: {"rotation": [0, 0, round(lerp(125.0, 172.0, pump), 3)]},
        R_FORE: {"rotation": [0, 0, round(lerp(95.0, 8.0, pump), 3)]},
        # Left hand waving overhead.
        L_ARM: {"rotation": [0, 0, round(-150.0 - 15.0 * math.sin(t / LENGTH * 4.0 * math.pi), 3)]},
        L_FORE: {"rotation": [0, 0, round(-25.0 + 20.0 * math.sin(t / LENGTH * 4.0 * math.pi), 3)]},
        L_LEG: {"rotation": [round(leg, 3), 0, 0]},
        R_LEG: {"rotation": [round(leg, 3), 0, 0]},
        L_SHIN: {"rotation": [round(shin, 3), 0, 0]},
        R_SHIN: {"rotation": [round(shin, 3), 0, 0]},
        # The feet point down in the tuck and stay flat in the crouch.
        L_FOOT: {"rotation": [round(-18.0 * c + 25.0 * j, 3), 0, 0]},
        R_FOOT: {"rotation": [round(-18.0 * c + 25.0 * j, 3), 0, 0]},
    }


def clip():
    times = [round(i * STEP, 1) for i in range(int(round(LENGTH / STEP)) + 1)]
    poses = [pose(t) for t in times]
    # The last key repeats the first, so the loop closes without a jump.
    poses[-1] = poses[0]
    curves = []
    for path in poses[0]:
        curve = {"path": path}
        for channel in ("position", "rotation"):
            if channel in poses[0][path]:
                curve[channel] = [[t] + p[path][channel] for t, p in zip(times, poses)]
        curves.append(curve)
    return {"length": LENGTH, "loop": True, "curves": curves}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "assets")
    out = os.path.join(assets, "Animation", "Player", "Clips", "player_racewin.json")
    with open(out, "w", encoding="utf-8") as f:
        json.dump(clip(), f, indent=1)
        f.write("\n")
    print(out)


if __name__ == "__main__":
    main()
