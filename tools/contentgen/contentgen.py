#!/usr/bin/env python3
"""Writes the level templates, the level list, the extra character looks and the chapters of
the content pack from the short description in levels.txt.

    tools/contentgen/contentgen.py [--content DIR] [--check]

The output is ordinary content and is checked in; rerun this after editing levels.txt or the
scenery below. --check writes nothing and exits 1 when a file on disk differs from what would be
written (the build's check that nobody edited generated files by hand).

Every stage is laid out in its stop's own frame: x to the right of the rig, y up, z ahead along
the heading the rig arrives with. Its characters stand about 6.5 m ahead, facing the stop, where
the camera on the rig frames them; scenery stands behind or beside them, never between them and
the rig, and carries no collider, so it can neither hide them from a touch nor catch a rope.
"""
import argparse
import json
import math
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))

CHAR_DISTANCE = 6.5      # m ahead of the stop
STAGE_GAP = 12.0         # m along the heading from one stop to the next, at least
REGION_BEHIND, REGION_AHEAD, REGION_HALF_WIDTH = 2.0, 10.5, 4.5

# Every pose a character can play, in the order the numbered levels hand them out.
POSES = """Bicycle Box Driving Slip Gangam Goal Guitar CallingWalk Laugh Piano Run GroundSit IdleSit
YellingSit Calling Taunt Jumping CartWheel Dismiss Challenge Golf Helping SillyDance HipHop Cool Praying
Talking Searching SittingClap SitUps Sing Acknowledge AngryStanding Annoyed ArmStretch Disagree
Disappointed Displeased Insult JumpingJacks LookAway Nod PushUps Relieved Sarcastic ShakeFist Squat1
Squat2 StandIdle Strong Victory Waving Whatever Yawn Laying Ill LayingOnBed SoldierPose LookBack1
LookBack2 LookBack3 ChairSitting StandInDoor HoldingLeash Leashed1 Leashed2 ToiletWaiting Cheating1
Cheating2 HavePlan1 HavePlan2 Imposter1 Imposter2 Imposter3 ToiletPose IdiotSit Meeting1 Meeting2
SitWorried CowboyPose GravePose BalloonPose Titanic1 Titanic2 LookDown Pulling Praying2 Kneeling
FightIdle Deal1 Deal2 PunchReady CoffinDance CircusDance ToiletDesperate BaseBall BasketBall BusWaiting1
BusWaiting2 CannonSalute CarFlexing CatWalk DanceInBed LeaderDance SadWalk Swim ReadyToBall SoccerKick
Defeated Propose SwordReady CantSeeMe CutTree WeightLift FeelCold Laugh1 Selfie Electrocute ShowCard
Swim1 Pointing CrossJumps Sneak Fly BreakDance Fighting GroundDance SwordFight BikeStunt""".split()

LOOKS = ["CasualGuy", "Worker", "Chef", "Punk", "Granny", "Bodybuilder"]
PROPS = ["Crate", "TrashBin", "Vase", "Shark", "Bicycle", "SlidingDoor"]
BONE_PROPS = [
    {"bone": "Head", "obj": "WornVase", "objPos": [0, 0.23, 0], "objScale": [0.5, 0.5, 0.5], "isDetachable": True},
    {"bone": "RightHand", "obj": "HeldShark", "objPos": [0.08, -0.05, 0], "objRot": [0, 90, 0],
     "objScale": [0.3, 0.3, 0.3], "isDetachable": True},
    {"bone": "LeftHand", "obj": "HeldCrate", "objPos": [-0.1, -0.1, 0], "objScale": [0.25, 0.25, 0.25]},
]

# Colours the scenery and the looks use beyond the stock ones.
MATERIALS = {
    "White": "#F4F4F0", "Grey": "#8C9097", "DarkGrey": "#44474D", "Brown": "#7A4A24", "Wood": "#B98A57",
    "Orange": "#F28C28", "Pink": "#F59AC0", "Purple": "#7D4CC2", "Water": "#4FB3E8", "Leaf": "#3E8E3A",
    "Gold": "#E9B949", "Cream": "#F3E6C8", "Hair": "#3B2A1E", "GreyHair": "#C9C9C9", "Carpet": "#B3122E",
    "Asphalt": "#5A5D63", "Grass": "#6FAE4B", "Sand": "#E3CC8F", "Glass": "#BFE3F2",
}


# ---------------------------------------------------------------- description


def parse_description(path):
    """levels.txt: `NAME KIND SKY STAGES MOVES [THEME]` per line, `#` comments.

    KIND is A (characters authored in the template) or I (spawned from stage records);
    STAGES the characters per stage joined by '-' ("2-3-1"); MOVES one code per stretch after a
    stop (to the next stop, then to the finish) joined by '-': S straight, L/R a jog to that side,
    TL/TR a quarter turn, U/D a jump up or down a step, Z a zigzag over waypoints."""
    levels = []
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.split("#", 1)[0].split()
            if not line:
                continue
            where = f"{path}:{number}"
            if len(line) not in (5, 6):
                sys.exit(f"{where}: expected NAME KIND SKY STAGES MOVES [THEME], got {raw.strip()!r}")
            name, kind, sky, stages, moves = line[:5]
            theme = line[5] if len(line) == 6 else None
            if kind not in ("A", "I"):
                sys.exit(f"{where}: kind must be A or I, got {kind!r}")
            if sky not in [f"Type{i}" for i in range(1, 6)]:
                sys.exit(f"{where}: sky must be Type1..Type5, got {sky!r}")
            counts = [int(c) for c in stages.split("-")]
            codes = moves.split("-")
            if len(codes) != len(counts):
                sys.exit(f"{where}: {len(counts)} stages need {len(counts)} moves, got {len(codes)}")
            for c in codes:
                if c not in ("S", "L", "R", "TL", "TR", "U", "D", "Z"):
                    sys.exit(f"{where}: unknown move {c!r}")
            if theme and theme not in SCENERY:
                sys.exit(f"{where}: no scenery named {theme!r}")
            levels.append({"name": name, "kind": kind, "sky": sky, "counts": counts, "moves": codes, "theme": theme})
    return levels


# ---------------------------------------------------------------- geometry


def r2(v):
    return round(v + 0.0, 2)


class Frame:
    """A stop's frame: origin, heading in degrees about +y (0 = +z, 90 = +x)."""

    def __init__(self, origin, yaw):
        self.origin, self.yaw = origin, yaw

    def point(self, x, y, z):
        a = math.radians(self.yaw)
        fx, fz = math.sin(a), math.cos(a)
        rx, rz = math.cos(a), -math.sin(a)
        ox, oy, oz = self.origin
        return [r2(ox + x * rx + z * fx), r2(oy + y), r2(oz + x * rz + z * fz)]

    def rot(self, rx=0, ry=0, rz=0):
        return [rx, r2((self.yaw + ry) % 360), rz]


def plan_path(level):
    """Rail points and each stop's frame. Every stretch ends with a straight run along the new
    heading, so the rig arrives at a stop facing its stage."""
    pos, yaw = [0.0, 0.0, 0.0], 0.0
    points = [{"pos": list(pos), "action": "Stop"}]
    frames = [Frame(list(pos), yaw)]

    def advance(dist, turn=0.0, action=None, dy=0.0):
        nonlocal yaw
        yaw += turn
        a = math.radians(yaw)
        pos[0] += dist * math.sin(a)
        pos[2] += dist * math.cos(a)
        pos[1] += dy
        points.append({"pos": [r2(p) for p in pos], "action": action})

    height = 0.0
    for i, code in enumerate(level["moves"]):
        last = i == len(level["moves"]) - 1
        target = "Finish" if last else "Stop"
        if code in ("S", "U", "D"):
            advance(3)
            if code == "S":
                advance(STAGE_GAP - 3, action=None)
            else:
                advance(4)
                points[-1]["action"] = "Jump"
                dy = 1.2 if code == "U" else -1.2
                if code == "D" and height + dy < 0:
                    dy = -height
                if code == "U" and height >= 2.4:
                    dy = -1.2
                height += dy
                advance(STAGE_GAP - 7, dy=dy)
        elif code in ("L", "R", "TL", "TR"):
            # A sidestep first, so the rig rides around the stage and its scenery.
            # It leaves straight ahead: at the start the rig faces the first point.
            side = -1 if code in ("L", "TL") else 1
            advance(1.5)
            advance(5, turn=70 * side)
            advance(STAGE_GAP - 1.5 - 5 * math.cos(math.radians(70)), turn=-70 * side)
            if code in ("TL", "TR"):
                advance(8, turn=90 * side)
        elif code == "Z":
            advance(3)
            advance(2.5, turn=-40)
            advance(2.5, turn=80)
            advance(STAGE_GAP - 3 - 2 * 2.5 * math.cos(math.radians(40)), turn=-40)
        points[-1]["action"] = target
        if not last:
            frames.append(Frame([r2(p) for p in pos], yaw % 360))
    return points, frames


# ---------------------------------------------------------------- scenery

def part(name, mesh, material, pos, scale, rot=(0, 0, 0)):
    return {"name": name, "mesh": mesh, "material": "materials/" + material, "pos": pos, "scale": scale, "rot": list(rot)}


def tree(name, x, z, h=3.0):
    return [part(name + "Trunk", "Cylinder", "Brown", [x, h * 0.3, z], [0.3, h * 0.3, 0.3]),
            part(name + "Crown", "Sphere", "Leaf", [x, h * 0.75, z], [1.8, 1.8, 1.8])]


def car(name, x, z, colour, yaw=90):
    return [part(name + "Body", "Cube", colour, [x, 0.55, z], [1.8, 0.7, 3.8], (0, yaw, 0)),
            part(name + "Cabin", "Cube", "Glass", [x, 1.15, z], [1.6, 0.6, 2.0], (0, yaw, 0))] + [
        part(f"{name}Wheel{i}", "Cylinder", "Black", [x + dx, 0.35, z + dz], [0.7, 0.12, 0.7], (0, 0, 90))
        for i, (dx, dz) in enumerate([(-1.3, -0.9), (1.3, -0.9), (-1.3, 0.9), (1.3, 0.9)])]


def bed(name, x, z):
    return [part(name + "Frame", "Cube", "Wood", [x, 0.25, z], [2.0, 0.5, 3.0]),
            part(name + "Mattress", "Cube", "White", [x, 0.6, z], [1.9, 0.25, 2.9]),
            part(name + "Pillow", "Cube", "Cream", [x, 0.8, z + 1.1], [1.2, 0.18, 0.5]),
            part(name + "Head", "Cube", "Wood", [x, 1.0, z + 1.5], [2.0, 1.5, 0.15])]


def screen(name, x, y, z, w, h, colour="DarkGrey"):
    return [part(name + "Frame", "Cube", "Black", [x, y, z], [w + 0.2, h + 0.2, 0.1]),
            part(name + "Glass", "Cube", colour, [x, y, z - 0.06], [w, h, 0.04])]


def wall(name, z, material="Cream", h=3.5, w=9):
    return [part(name, "Cube", material, [0, h / 2, z], [w, h, 0.3])]


SCENERY = {
    "Brain": [part("Brain", "Sphere", "Pink", [0, 2.4, 9.5], [2.6, 2.0, 2.2]),
              part("BrainFold", "Capsule", "Pink", [0, 3.3, 9.5], [0.4, 1.2, 0.4], (0, 0, 90)),
              part("Stalk", "Cylinder", "Pink", [0, 0.7, 9.5], [0.6, 0.7, 0.6])],
    "Shark": [part("Pool", "Cylinder", "Water", [0, 0.03, 9.5], [6, 0.03, 4]),
              part("SharkBody", "Capsule", "Blue", [0.5, 0.5, 9.8], [0.9, 1.4, 0.9], (90, 60, 0)),
              part("SharkFin", "Cube", "Blue", [0.5, 1.3, 9.8], [0.1, 0.7, 0.6], (-30, 60, 0))],
    "Guitar": [part("GuitarBody", "Sphere", "Orange", [-1.8, 0.9, 8.5], [1.0, 1.2, 0.3]),
               part("GuitarNeck", "Cube", "Brown", [-1.8, 2.0, 8.5], [0.15, 1.6, 0.1]),
               part("Amp", "Cube", "Black", [1.8, 0.6, 8.5], [1.0, 1.2, 0.7]),
               part("Stage", "Cube", "Wood", [0, 0.05, 8.0], [7, 0.1, 4])],
    "AirSwim": [part("Cloud1", "Sphere", "White", [-2.2, 3.6, 10], [2.4, 1.0, 1.4]),
                part("Cloud2", "Sphere", "White", [2.4, 4.2, 11], [2.8, 1.1, 1.4]),
                part("Diving", "Cube", "Water", [0, 0.03, 9], [5, 0.05, 4])],
    "BaseBall": [part("Diamond", "Cube", "Sand", [0, 0.02, 7], [5, 0.04, 5], (0, 45, 0)),
                 part("Plate", "Cube", "White", [0, 0.05, 6.5], [0.5, 0.04, 0.5], (0, 45, 0)),
                 part("Bat", "Cylinder", "Wood", [2.0, 0.45, 7.5], [0.08, 0.45, 0.08], (0, 0, 30)),
                 part("Ball", "Sphere", "White", [-1.8, 0.12, 7.0], [0.25, 0.25, 0.25]),
                 part("Backstop", "Cube", "Grey", [0, 1.5, 10], [6, 3, 0.1])],
    "BasketBall": [part("Pole", "Cylinder", "Grey", [0, 1.6, 9.5], [0.15, 1.6, 0.15]),
                   part("Board", "Cube", "White", [0, 3.4, 9.2], [1.8, 1.1, 0.08]),
                   part("Hoop", "Cylinder", "Orange", [0, 3.0, 8.8], [0.5, 0.02, 0.5]),
                   part("Ball", "Sphere", "Orange", [1.4, 0.15, 7.8], [0.3, 0.3, 0.3]),
                   part("Court", "Cube", "Wood", [0, 0.02, 7.5], [7, 0.04, 6])],
    "BedDance": bed("Bed", 0, 7.6) + [part("Lamp", "Cylinder", "Gold", [2.0, 0.6, 8.5], [0.3, 0.6, 0.3])] +
                wall("BackWall", 10, "Purple"),
    "BikeFlexing": [part("Ramp", "Cube", "Wood", [2.5, 0.4, 9], [1.5, 0.1, 3], (-15, 0, 0))],
    "BusStop": [part("ShelterBack", "Cube", "Glass", [0, 1.2, 8.4], [3.6, 2.2, 0.08]),
                part("ShelterRoof", "Cube", "DarkGrey", [0, 2.35, 7.9], [3.8, 0.1, 1.3]),
                part("ShelterPostL", "Cube", "DarkGrey", [-1.8, 1.2, 7.5], [0.08, 2.3, 0.08]),
                part("ShelterPostR", "Cube", "DarkGrey", [1.8, 1.2, 7.5], [0.08, 2.3, 0.08]),
                part("Bench", "Cube", "Wood", [0, 0.45, 8.1], [2.6, 0.08, 0.45]),
                part("SignPole", "Cylinder", "Grey", [1.85, 1.2, 7.3], [0.07, 1.2, 0.07]),
                part("Sign", "Cylinder", "Blue", [1.85, 2.45, 7.3], [0.5, 0.03, 0.5], (90, 0, 0)),
                part("Road", "Cube", "Asphalt", [0, 0.01, 4.8], [14, 0.02, 2.4])],
    "CannonSalute": [part("CannonBarrel", "Cylinder", "DarkGrey", [2.3, 0.8, 8.5], [0.45, 1.0, 0.45], (70, 0, 0)),
                     part("CannonWheelL", "Cylinder", "Wood", [1.9, 0.45, 8.5], [0.9, 0.08, 0.9], (0, 0, 90)),
                     part("CannonWheelR", "Cylinder", "Wood", [2.7, 0.45, 8.5], [0.9, 0.08, 0.9], (0, 0, 90)),
                     part("Flag", "Cube", "Red", [-2.3, 2.6, 9], [1.0, 0.6, 0.03]),
                     part("FlagPole", "Cylinder", "Grey", [-2.8, 1.5, 9], [0.05, 1.5, 0.05])],
    "CarFlexing": car("SportsCar", 0.2, 9.2, "Red"),
    "DeathSentence": [part("Gallows", "Cube", "Wood", [0, 0.3, 8.8], [4, 0.6, 2]),
                      part("Post", "Cube", "Wood", [-1.5, 2.2, 9.3], [0.2, 3.2, 0.2]),
                      part("Beam", "Cube", "Wood", [-0.5, 3.7, 9.3], [2.2, 0.2, 0.2]),
                      part("Judge", "Cube", "DarkGrey", [2.6, 0.6, 9.5], [1.4, 1.2, 0.8])],
    "KingThrone": [part("ThroneSeat", "Cube", "Gold", [0, 0.5, 8.6], [1.2, 1.0, 1.0]),
                   part("ThroneBack", "Cube", "Gold", [0, 1.6, 9.1], [1.2, 2.2, 0.2]),
                   part("Crown", "Cylinder", "Gold", [0, 2.85, 9.1], [0.5, 0.15, 0.5]),
                   part("Carpet", "Cube", "Carpet", [0, 0.02, 6.5], [1.6, 0.04, 5])],
    "LevelGym": [part("Bench", "Cube", "DarkGrey", [-2.2, 0.45, 8.5], [0.5, 0.1, 1.6]),
                 part("Bar", "Cylinder", "Grey", [2.1, 1.1, 8.5], [0.05, 1.1, 0.05], (0, 0, 90)),
                 part("PlateL", "Cylinder", "Black", [1.0, 1.1, 8.5], [0.6, 0.08, 0.6], (0, 0, 90)),
                 part("PlateR", "Cylinder", "Black", [3.2, 1.1, 8.5], [0.6, 0.08, 0.6], (0, 0, 90)),
                 part("Mat", "Cube", "Blue", [0, 0.02, 7], [6, 0.04, 4])],
    "Lumberjack": tree("Pine", -2.4, 8.8, 4) + tree("Oak", 2.6, 9.6, 3.5) +
                  [part("Stump", "Cylinder", "Wood", [0.9, 0.3, 8.2], [0.7, 0.3, 0.7]),
                   part("Log", "Cylinder", "Brown", [-0.6, 0.2, 8.4], [0.4, 0.9, 0.4], (0, 0, 90)),
                   part("Axe", "Cube", "Grey", [1.0, 0.75, 8.2], [0.05, 0.4, 0.25])],
    "MrBeanCar": car("MiniCar", 0, 9.0, "Green", 0) + [
        part("Armchair", "Cube", "Brown", [0, 2.1, 9.0], [0.9, 0.5, 0.9])],
    "PenaltyKick": [part("GoalBar", "Cube", "White", [0, 2.4, 10], [7.3, 0.12, 0.12]),
                    part("GoalPostL", "Cube", "White", [-3.6, 1.2, 10], [0.12, 2.4, 0.12]),
                    part("GoalPostR", "Cube", "White", [3.6, 1.2, 10], [0.12, 2.4, 0.12]),
                    part("Net", "Cube", "Glass", [0, 1.2, 10.6], [7.2, 2.4, 0.03]),
                    part("Ball", "Sphere", "White", [0.8, 0.11, 5.5], [0.22, 0.22, 0.22]),
                    part("Pitch", "Cube", "Grass", [0, 0.01, 7], [12, 0.02, 8])],
    "PositionHolders": [part("LineA", "Cube", "White", [0, 0.02, 6.0], [6, 0.03, 0.08]),
                        part("LineB", "Cube", "White", [0, 0.02, 8.5], [6, 0.03, 0.08]),
                        part("Pitch", "Cube", "Grass", [0, 0.01, 7.5], [8, 0.02, 7])],
    "Proposal": [part("Ring", "Cylinder", "Gold", [0.3, 1.0, 7.1], [0.14, 0.02, 0.14], (90, 0, 0)),
                 part("HeartL", "Sphere", "Red", [-0.35, 3.2, 10], [1.0, 1.0, 0.4]),
                 part("HeartR", "Sphere", "Red", [0.35, 3.2, 10], [1.0, 1.0, 0.4]),
                 part("HeartTip", "Cube", "Red", [0, 2.75, 10], [0.9, 0.9, 0.4], (0, 0, 45)),
                 part("Table", "Cylinder", "White", [2.3, 0.4, 8.5], [0.9, 0.4, 0.9])],
    "RedCard": [part("Card", "Cube", "Red", [0, 3.4, 9.5], [0.9, 1.3, 0.05]),
                part("Pitch", "Cube", "Grass", [0, 0.01, 7], [12, 0.02, 8]),
                part("Line", "Cube", "White", [0, 0.03, 7], [12, 0.03, 0.1])],
    "RedCarpet": [part("Carpet", "Cube", "Carpet", [0, 0.02, 7.5], [2.2, 0.04, 8]),
                  part("RopeL", "Cylinder", "Gold", [-1.5, 0.5, 8], [0.08, 0.5, 0.08]),
                  part("RopeR", "Cylinder", "Gold", [1.5, 0.5, 8], [0.08, 0.5, 0.08]),
                  part("Backdrop", "Cube", "Purple", [0, 1.8, 10], [6, 3.6, 0.2])],
    "SadWalk": [part("Road", "Cube", "Asphalt", [0, 0.01, 7], [3, 0.02, 12]),
                part("Lamp", "Cylinder", "DarkGrey", [2.4, 1.8, 8], [0.1, 1.8, 0.1]),
                part("LampHead", "Sphere", "Gold", [2.4, 3.7, 8], [0.4, 0.3, 0.4])] + tree("Bare", -2.6, 9.5, 3),
    "TreeSwing": tree("BigTree", 0, 10, 5) + [
        part("Branch", "Cylinder", "Brown", [0, 3.4, 9.5], [0.2, 2.2, 0.2], (0, 0, 90)),
        part("RopeL", "Cylinder", "Cream", [-0.6, 2.3, 9.5], [0.03, 1.1, 0.03]),
        part("RopeR", "Cylinder", "Cream", [0.6, 2.3, 9.5], [0.03, 1.1, 0.03]),
        part("Seat", "Cube", "Wood", [0, 1.2, 9.5], [1.4, 0.08, 0.4])],
    "CantSeeMe": [part("Ring", "Cube", "Blue", [0, 0.3, 7.5], [6, 0.6, 5]),
                  part("PostL", "Cylinder", "White", [-2.8, 1.3, 9.8], [0.1, 1.0, 0.1]),
                  part("PostR", "Cylinder", "White", [2.8, 1.3, 9.8], [0.1, 1.0, 0.1]),
                  part("RopeTop", "Cube", "Red", [0, 1.9, 9.8], [5.6, 0.05, 0.05])],
    "FeelCold": [part("Snow", "Cube", "White", [0, 0.02, 7.5], [12, 0.04, 8]),
                 part("SnowmanBase", "Sphere", "White", [2.4, 0.5, 9], [1.0, 1.0, 1.0]),
                 part("SnowmanHead", "Sphere", "White", [2.4, 1.25, 9], [0.6, 0.6, 0.6]),
                 part("Nose", "Capsule", "Orange", [2.4, 1.25, 8.65], [0.08, 0.15, 0.08], (90, 0, 0)),
                 part("IceBlock", "Cube", "Glass", [-2.4, 0.5, 9], [1, 1, 1])],
    "Fountain": [part("Basin", "Cylinder", "Grey", [0, 0.3, 9.2], [3.4, 0.3, 3.4]),
                 part("Water", "Cylinder", "Water", [0, 0.55, 9.2], [3.1, 0.05, 3.1]),
                 part("Column", "Cylinder", "Grey", [0, 1.2, 9.2], [0.4, 0.9, 0.4]),
                 part("Bowl", "Cylinder", "Grey", [0, 2.1, 9.2], [1.4, 0.12, 1.4]),
                 part("Jet", "Capsule", "Water", [0, 2.7, 9.2], [0.25, 0.6, 0.25])],
    "JoeMama": [part("Sofa", "Cube", "Purple", [0, 0.4, 9], [3, 0.8, 1]),
                part("SofaBack", "Cube", "Purple", [0, 1.0, 9.45], [3, 0.9, 0.2])] + screen("Tv", 2.8, 1.2, 9, 1.4, 0.8) +
               wall("Wall", 10, "Cream"),
    "Selfie": [part("Phone", "Cube", "Black", [0.4, 1.6, 6.2], [0.08, 0.16, 0.01]),
               part("Monument", "Cube", "Grey", [0, 1.6, 10.5], [1.2, 3.2, 1.2]),
               part("MonumentTop", "Sphere", "Gold", [0, 3.5, 10.5], [0.8, 0.8, 0.8])],
    "SharkAttack": [part("Sea", "Cube", "Water", [0, 0.02, 8], [14, 0.04, 8]),
                    part("SharkBody", "Capsule", "Blue", [0, 0.5, 9.5], [1.2, 1.8, 1.2], (90, 90, 0)),
                    part("SharkFin", "Cube", "Blue", [0, 1.5, 9.5], [0.12, 0.9, 0.8], (-30, 90, 0)),
                    part("SharkJaw", "Cube", "White", [1.5, 0.6, 9.5], [0.4, 0.2, 0.8], (0, 90, 0)),
                    part("Sand", "Cube", "Sand", [0, 0.03, 5.5], [14, 0.04, 2])],
    "BreakDance": [part("Floor", "Cube", "DarkGrey", [0, 0.02, 7], [5, 0.04, 5]),
                   part("Boombox", "Cube", "Black", [2.2, 0.3, 8.5], [0.9, 0.5, 0.3]),
                   part("SpeakerL", "Cylinder", "Grey", [1.95, 0.3, 8.33], [0.3, 0.02, 0.3], (90, 0, 0)),
                   part("SpeakerR", "Cylinder", "Grey", [2.45, 0.3, 8.33], [0.3, 0.02, 0.3], (90, 0, 0))],
    "CrossJumps": [part(f"Box{i}", "Cube", "Orange" if i % 2 else "Blue", [-2.5 + i * 1.25, 0.2, 8.6], [0.6, 0.4, 0.6])
                   for i in range(5)],
    "Fighting": [part("Ring", "Cube", "Blue", [0, 0.3, 7.5], [6, 0.6, 5]),
                 part("RopeBack", "Cube", "Red", [0, 1.5, 10], [6, 0.05, 0.05]),
                 part("CornerL", "Cylinder", "Red", [-3, 1.1, 10], [0.12, 0.9, 0.12]),
                 part("CornerR", "Cylinder", "Blue", [3, 1.1, 10], [0.12, 0.9, 0.12])],
    "Flying": [part("Cloud1", "Sphere", "White", [-2.5, 0.6, 9], [2.4, 0.8, 1.4]),
               part("Cloud2", "Sphere", "White", [2.6, 0.4, 10], [3.0, 0.9, 1.6]),
               part("Plane", "Capsule", "White", [0, 4.5, 12], [0.6, 2.2, 0.6], (0, 0, 90)),
               part("Wing", "Cube", "Red", [0, 4.5, 12], [0.6, 0.08, 3.2])],
    "Gaming": screen("Monitor", 0, 1.3, 9.5, 2.4, 1.4, "Blue") + [
        part("Desk", "Cube", "Wood", [0, 0.7, 9.2], [3, 0.08, 1]),
        part("Console", "Cube", "Black", [1.1, 0.8, 9.1], [0.5, 0.1, 0.3]),
        part("Pad", "Capsule", "DarkGrey", [-1.0, 0.8, 9.0], [0.12, 0.2, 0.12], (0, 0, 90))],
    "Sneaking": [part("Bush1", "Sphere", "Leaf", [-2.4, 0.5, 8.2], [1.4, 1.1, 1.2]),
                 part("Bush2", "Sphere", "Leaf", [2.4, 0.5, 8.4], [1.4, 1.1, 1.2]),
                 part("Fence", "Cube", "Wood", [0, 0.7, 10], [9, 1.4, 0.1])],
    "GroundDance": [part("DanceFloor", "Cube", "Pink", [0, 0.02, 7], [5, 0.04, 5]),
                    part("DiscoBall", "Sphere", "Grey", [0, 4.0, 9], [0.7, 0.7, 0.7]),
                    part("Light", "Cylinder", "Gold", [-2.2, 1.2, 9], [0.3, 1.2, 0.3])],
    "SwordFight": [part("SwordA", "Cube", "Grey", [-1.6, 1.0, 8.8], [0.05, 1.2, 0.1], (0, 0, 20)),
                   part("SwordB", "Cube", "Grey", [1.6, 1.0, 8.8], [0.05, 1.2, 0.1], (0, 0, -20)),
                   part("Castle", "Cube", "Grey", [0, 2.5, 12], [8, 5, 1]),
                   part("TowerL", "Cylinder", "Grey", [-4, 3, 12], [1.4, 3, 1.4]),
                   part("TowerR", "Cylinder", "Grey", [4, 3, 12], [1.4, 3, 1.4])],
    "BikeStunt": [part("Ramp", "Cube", "Wood", [0, 0.5, 9.2], [2.4, 0.1, 3.2], (-20, 0, 0)),
                  part("Barrel1", "Cylinder", "Orange", [-2.4, 0.5, 8.5], [0.6, 0.5, 0.6]),
                  part("Barrel2", "Cylinder", "Red", [2.4, 0.5, 8.5], [0.6, 0.5, 0.6])],
    "RatWheel": [part("Wheel", "Cylinder", "Orange", [0, 2.2, 10], [4.4, 0.1, 4.4], (90, 0, 0)),
                 part("Hub", "Cylinder", "Grey", [0, 2.2, 9.9], [0.5, 0.2, 0.5], (90, 0, 0)),
                 part("Stand", "Cube", "Grey", [0, 0.8, 10.1], [0.3, 1.6, 0.3]),
                 part("Cheese", "Cube", "Gold", [2.5, 0.25, 8], [0.6, 0.5, 0.6], (0, 30, 0))],
    "RamenBowl": [part("Bowl", "Sphere", "White", [0, 0.6, 9.5], [4.0, 1.6, 4.0]),
                  part("Broth", "Cylinder", "Orange", [0, 1.1, 9.5], [3.6, 0.05, 3.6]),
                  part("Egg", "Sphere", "Cream", [0.8, 1.2, 9.3], [0.6, 0.3, 0.5]),
                  part("ChopstickL", "Cylinder", "Wood", [-0.4, 2.4, 9.6], [0.06, 1.4, 0.06], (0, 0, 20)),
                  part("ChopstickR", "Cylinder", "Wood", [0.0, 2.4, 9.6], [0.06, 1.4, 0.06], (0, 0, 25))],
    "CinemaTime": screen("Screen", 0, 3.0, 12, 7, 3.2, "White") + [
        part(f"Seat{i}", "Cube", "Carpet", [-2.4 + i * 1.2, 0.4, 8.6], [0.9, 0.8, 0.9]) for i in range(5)] + [
        part("Popcorn", "Cylinder", "Red", [2.7, 0.35, 7.2], [0.35, 0.35, 0.35])],
    "HangingBuddies": [part("Bar", "Cylinder", "Grey", [0, 3.2, 9.5], [0.12, 3.5, 0.12], (0, 0, 90)),
                       part("FrameL", "Cylinder", "Grey", [-3.4, 1.6, 9.5], [0.12, 1.6, 0.12]),
                       part("FrameR", "Cylinder", "Grey", [3.4, 1.6, 9.5], [0.12, 1.6, 0.12]),
                       part("Mat", "Cube", "Blue", [0, 0.02, 8], [6, 0.04, 3])],
    "WashingMachine": [part("MachineBox", "Cube", "White", [0, 1.1, 9.5], [2.2, 2.2, 1.6]),
                       part("DoorRim", "Cylinder", "Grey", [0, 1.05, 8.68], [1.5, 0.04, 1.5], (90, 0, 0)),
                       part("DoorGlass", "Cylinder", "Water", [0, 1.05, 8.66], [1.2, 0.03, 1.2], (90, 0, 0)),
                       part("Panel", "Cube", "Grey", [0, 2.05, 8.7], [2.2, 0.25, 0.05]),
                       part("Knob", "Cylinder", "Black", [0.7, 2.05, 8.66], [0.2, 0.03, 0.2], (90, 0, 0)),
                       part("Basket", "Cylinder", "Blue", [2.4, 0.35, 8.5], [0.8, 0.35, 0.8])] +
                      wall("Tiles", 10.6, "White"),
}

# A theme's poses and looks, dealt to its characters in turn.
THEME_CAST = {
    "Brain": (["Electrocute", "Laugh1", "Ill"], ["Punk", "CasualGuy"]),
    "Shark": (["Swim", "Defeated", "Pointing"], ["CasualGuy", "Granny"]),
    "Guitar": (["Guitar", "Sing", "HipHop"], ["Punk", "CasualGuy"]),
    "AirSwim": (["Swim1", "Swim", "Fly"], ["CasualGuy", "Bodybuilder"]),
    "BaseBall": (["BaseBall", "ReadyToBall", "Goal"], ["Worker", "CasualGuy"]),
    "BasketBall": (["BasketBall", "ReadyToBall", "Jumping"], ["Bodybuilder", "CasualGuy"]),
    "BedDance": (["DanceInBed", "LayingOnBed", "Yawn"], ["Granny", "CasualGuy"]),
    "BikeFlexing": (["Bicycle", "BikeStunt", "Cool"], ["Punk", "CasualGuy"]),
    "BusStop": (["BusWaiting1", "BusWaiting2", "Calling"], ["Worker", "Granny", "CasualGuy"]),
    "CannonSalute": (["CannonSalute", "SoldierPose", "Victory"], ["Worker", "Bodybuilder"]),
    "CarFlexing": (["CarFlexing", "Cool", "Strong"], ["Bodybuilder", "Punk"]),
    "DeathSentence": (["Defeated", "Praying", "GravePose"], ["Granny", "Worker"]),
    "KingThrone": (["LeaderDance", "Kneeling", "Praying2"], ["Chef", "Granny"]),
    "LevelGym": (["WeightLift", "PushUps", "SitUps"], ["Bodybuilder", "Worker"]),
    "Lumberjack": (["CutTree", "Strong", "ArmStretch"], ["Worker", "Bodybuilder"]),
    "MrBeanCar": (["Driving", "ChairSitting", "Sarcastic"], ["CasualGuy", "Chef"]),
    "PenaltyKick": (["SoccerKick", "ReadyToBall", "Goal"], ["CasualGuy", "Worker"]),
    "PositionHolders": (["SoldierPose", "FightIdle", "Squat1", "CowboyPose", "PunchReady"], LOOKS),
    "Proposal": (["Propose", "Relieved", "Kneeling"], ["CasualGuy", "Granny"]),
    "RedCard": (["ShowCard", "Disagree", "Insult"], ["Worker", "Punk"]),
    "RedCarpet": (["CatWalk", "Cool", "Waving"], ["Granny", "Punk"]),
    "SadWalk": (["SadWalk", "Disappointed", "LookDown"], ["CasualGuy", "Granny"]),
    "TreeSwing": (["Laugh", "Jumping", "BalloonPose"], ["CasualGuy", "Chef"]),
    "CantSeeMe": (["CantSeeMe", "Taunt", "Challenge"], ["Bodybuilder", "Punk"]),
    "FeelCold": (["FeelCold", "Ill", "Yawn"], ["Granny", "Worker"]),
    "Fountain": (["Titanic1", "Titanic2", "Relieved"], ["CasualGuy", "Granny"]),
    "JoeMama": (["Laugh1", "Insult", "Sarcastic"], ["Punk", "Chef"]),
    "Selfie": (["Selfie", "Pointing", "Cool"], ["Granny", "CasualGuy"]),
    "SharkAttack": (["Swim", "Swim1", "Defeated"], ["CasualGuy", "Worker"]),
    "BreakDance": (["BreakDance", "HipHop", "CartWheel"], ["Punk", "CasualGuy"]),
    "CrossJumps": (["CrossJumps", "JumpingJacks", "Jumping"], ["Bodybuilder", "CasualGuy"]),
    "Fighting": (["Fighting", "FightIdle", "PunchReady", "Box"], ["Bodybuilder", "Punk"]),
    "Flying": (["Fly", "Swim1", "ArmStretch"], ["CasualGuy", "Chef"]),
    "Gaming": (["IdiotSit", "YellingSit", "SittingClap"], ["Punk", "CasualGuy"]),
    "Sneaking": (["Sneak", "LookBack1", "LookBack2", "LookBack3"], ["Worker", "Punk"]),
    "GroundDance": (["GroundDance", "SillyDance", "CircusDance"], ["Granny", "Punk"]),
    "SwordFight": (["SwordFight", "SwordReady", "Challenge"], ["Bodybuilder", "Worker"]),
    "BikeStunt": (["BikeStunt", "Bicycle", "Victory"], ["Punk", "Bodybuilder"]),
    "RatWheel": (["Run", "CallingWalk", "Whatever"], ["Chef", "CasualGuy"]),
    "RamenBowl": (["Swim", "Laugh", "Relieved"], ["Chef", "CasualGuy"]),
    "CinemaTime": (["IdleSit", "GroundSit", "Laugh1"], ["CasualGuy", "Granny"]),
    "HangingBuddies": (["Pulling", "Leashed1", "Leashed2", "HoldingLeash"], ["Worker", "CasualGuy"]),
    "WashingMachine": (["ToiletWaiting", "Searching", "Annoyed"], ["Granny", "Chef"]),
}


# ---------------------------------------------------------------- levels


def lateral_slots(count):
    """Where a stage's characters stand: one row of up to four across the view, or two rows
    (the back one between the front one's gaps) for a crowd."""
    if count <= 4:
        spacing = 0.95 if count < 4 else 0.9
        return [((i - (count - 1) / 2) * spacing, CHAR_DISTANCE) for i in range(count)]
    front = (count + 1) // 2
    back = count - front
    slots = [((i - (front - 1) / 2) * 0.72, CHAR_DISTANCE + 0.8) for i in range(front)]
    slots += [((i - (back - 1) / 2) * 0.72, CHAR_DISTANCE + 2.4) for i in range(back)]
    return slots


class Dealer:
    """Hands out poses, looks and props in turn, so every one of them is used somewhere."""

    def __init__(self):
        self.pose, self.look, self.prop, self.bone = 0, 0, 0, 0

    def next_pose(self):
        p = POSES[self.pose % len(POSES)]
        self.pose += 1
        return p

    def next_look(self):
        p = LOOKS[self.look % len(LOOKS)]
        self.look += 1
        return p

    def next_prop(self):
        p = PROPS[self.prop % len(PROPS)]
        self.prop += 1
        return p

    def next_bone_prop(self):
        p = BONE_PROPS[self.bone % len(BONE_PROPS)]
        self.bone += 1
        return dict(p)


def mesh_object(name, mesh, material, pos, rot, scale):
    return {"name": name, "transform": {"position": pos, "rotation": rot, "scale": scale},
            "components": [{"type": "MeshFilter", "mesh": mesh}, {"type": "MeshRenderer", "material": material}]}


def ground_box(name, centre, yaw, size, material="Ground"):
    return {"name": name, "tag": "Ground", "transform": {"position": centre, "rotation": [0, r2(yaw), 0], "scale": size},
            "components": [{"type": "BoxCollider"}, {"type": "MeshFilter", "mesh": "Cube"},
                           {"type": "MeshRenderer", "material": material}]}


def region_corners(frame):
    return [frame.point(x, 0, z) for x in (-REGION_HALF_WIDTH, REGION_HALF_WIDTH)
            for z in (-REGION_BEHIND, REGION_AHEAD)]


def inside_region(point, frame):
    a = math.radians(frame.yaw)
    dx, dz = point[0] - frame.origin[0], point[2] - frame.origin[2]
    along = dx * math.sin(a) + dz * math.cos(a)
    across = dx * math.cos(a) - dz * math.sin(a)
    return -REGION_BEHIND < along < REGION_AHEAD and abs(across) < REGION_HALF_WIDTH


def build_level(level, dealer):
    name, kind, counts = level["name"], level["kind"], level["counts"]
    points, frames = plan_path(level)
    theme = level["theme"]
    cast = THEME_CAST.get(theme)
    path_names, path_children = [], []
    stop_index = 0
    stage_refs = [[] for _ in counts]

    characters, spawn_points, stages_data, props, scenery, grounds = [], [], [], [], [], []
    themed_poses = iter(range(10 ** 6))
    serial = 0
    for s, (count, frame) in enumerate(zip(counts, frames)):
        records = []
        for c, (x, z) in enumerate(lateral_slots(count)):
            serial += 1
            n = next(themed_poses)
            if cast and s == 0:
                pose, look = cast[0][n % len(cast[0])], cast[1][n % len(cast[1])]
            else:
                pose, look = dealer.next_pose(), dealer.next_look()
            jitter = ((serial * 37) % 11 - 5) * 1.2
            pos = frame.point(x, 0, z)
            # Facing the stop: the heading turned about, leaning in a little from the side.
            face = frame.rot(ry=180 - math.degrees(math.atan2(x, z)) + jitter)
            cname = f"Guy{serial}"
            if kind == "A":
                characters.append({"template": look, "name": cname, "transform": {"position": pos, "rotation": face},
                                   "overrides": [{"path": "", "component": "CharacterAnims", "field": "anim",
                                                  "value": pose}]})
                stage_refs[s].append("Characters/" + cname)
            else:
                spawn = f"S{s + 1}_{c + 1}"
                spawn_points.append({"name": spawn, "transform": {"position": pos, "rotation": face}})
                record = {"characterPrefab": look, "targetTransform": "SpawnPoints/" + spawn, "anim": pose}
                if (serial % 3) == 0:
                    record["props"] = [dealer.next_bone_prop()]
                if (serial % 7) == 0:
                    record["scale"] = [1.1, 1.1, 1.1]
                records.append(record)
        stages_data.append(records)
        # Props stand behind and beside the stage, where thrown bodies land.
        for k in range(1 if theme and s == 0 else 2):
            prop = dealer.next_prop()
            side = -1 if (serial + k) % 2 else 1
            px = side * (1.6 + 0.5 * k)
            props.append({"template": prop, "name": f"{prop}{s + 1}_{k + 1}",
                          "transform": {"position": frame.point(px, 0, CHAR_DISTANCE + 1.9 + 0.6 * k),
                                        "rotation": frame.rot(ry=(serial * 53 + k * 90) % 360)}})
        if theme and s == 0:
            for p in SCENERY[theme]:
                scenery.append(mesh_object(p["name"], p["mesh"], p["material"], frame.point(*p["pos"]),
                                           frame.rot(*p["rot"]), p["scale"]))
        height = frame.origin[1]
        if height > 0:
            centre = frame.point(0, 0, (REGION_AHEAD - REGION_BEHIND) / 2)
            centre[1] = r2(height / 2)
            grounds.append(ground_box(f"Terrace{s + 1}", centre, frame.yaw,
                                      [REGION_HALF_WIDTH * 2, r2(height), REGION_BEHIND + REGION_AHEAD]))

    check_layout(name, frames, characters, spawn_points)

    for i, p in enumerate(points):
        pname = ("Start" if i == 0 else "Finish" if p["action"] == "Finish" else
                 f"Stop{stop_index + 1}" if p["action"] == "Stop" else
                 f"Jump{i}" if p["action"] == "Jump" else f"Way{i}")
        child = {"name": pname, "transform": {"position": p["pos"]}}
        if p["action"]:
            action = {"type": "PathAction", "action": p["action"]}
            if p["action"] == "Stop":
                if kind == "A":
                    action["stage"] = {"characterStates": stage_refs[stop_index]}
                stop_index += 1
            child["components"] = [action]
        path_names.append("Path/" + pname)
        path_children.append(child)

    xs = [p["pos"][0] for p in points] + [c[0] for f in frames for c in region_corners(f)]
    zs = [p["pos"][2] for p in points] + [c[2] for f in frames for c in region_corners(f)]
    cx, cz = (min(xs) + max(xs)) / 2, (min(zs) + max(zs)) / 2
    ground = ground_box("Ground", [r2(cx), -0.5, r2(cz)], 0,
                        [r2(max(xs) - min(xs) + 60), 1, r2(max(zs) - min(zs) + 60)])

    component = {"type": "Level", "skyboxType": level["sky"], "_skyboxData": "SkyboxData", "path": path_names,
                 "charactersParent": "Characters"}
    if kind == "A":
        component["stages"] = [{"characterStates": refs} for refs in stage_refs]
    else:
        component["isInstantiatedLevel"] = True
        component["stages"] = [{"characterInstantiationData": r} for r in stages_data]

    children = [{"name": "Path", "children": path_children}]
    if kind == "I":
        children.append({"name": "SpawnPoints", "children": spawn_points})
        children.append({"name": "Characters"})
    else:
        children.append({"name": "Characters", "children": characters})
    children.append({"name": "Props", "children": props})
    if scenery:
        children.append({"name": "Scenery", "children": scenery})
    children += grounds + [ground]
    total = sum(counts)
    what = f"{theme} scene" if theme else "numbered level"
    comment = (f"Generated by tools/contentgen from levels.txt ({what}): {len(counts)} stage(s), {total} "
               f"character(s), {'authored' if kind == 'A' else 'instantiated'}, sky {level['sky']}, moves "
               f"{'-'.join(level['moves'])}. Edit the description and rerun the tool rather than this file.")
    return comment, {"name": name, "components": [component], "children": children}


def check_layout(name, frames, characters, spawn_points):
    """No stage may stand inside another stage's raised ground or its scenery."""
    spots = [c["transform"]["position"] for c in characters] + [p["transform"]["position"] for p in spawn_points]
    for i, frame in enumerate(frames):
        for pos in spots:
            if abs(pos[1] - frame.origin[1]) > 0.01 and inside_region(pos, frame):
                sys.exit(f"{name}: a character at {pos} stands inside stage {i + 1}'s terrace; change its moves")


# ---------------------------------------------------------------- looks


LOOK_SPECS = {
    # name: (comment, body material, hat parts on the head, sound, resting pose, expressions, start, scale)
    "Chef": ("A chef in white with a tall toque, laughing at his own jokes; the toque comes off when he is "
             "grabbed.", "White",
             [("Toque", "Cylinder", "White", [0, 0.27, 0], [0.22, 0.14, 0.22]),
              ("Band", "Cylinder", "Cream", [0, 0.14, 0], [0.25, 0.03, 0.25])],
             "Impact1", "Talking", [("Laugh", 1), ("Shock", 2), ("Cry", 5)], "Laugh", 1.0),
    "Punk": ("A punk in black with a red crest of hair, sneering; the crest comes off when he is grabbed.",
             "Black",
             [("Crest", "Cube", "Red", [0, 0.2, -0.01], [0.05, 0.14, 0.26])],
             "Hit2", "Taunt", [("Angry", 3), ("Shock", 2), ("Laugh", 1)], "Angry", 0.97),
    "Granny": ("A small granny in purple with a grey bun, smiling kindly; the bun comes off when she is "
               "grabbed.", "Purple",
               [("Hair", "Sphere", "GreyHair", [0, 0.1, -0.03], [0.25, 0.24, 0.25]),
                ("Bun", "Sphere", "GreyHair", [0, 0.22, -0.1], [0.13, 0.13, 0.13])],
               "Ouch", "Whatever", [("Laugh", 0), ("Afraid", 6), ("Sad", 4)], "Laugh", 0.88),
    "Bodybuilder": ("A big bodybuilder in an orange vest with a dark flat-top, flexing; the hair comes off when "
                    "he is grabbed.", "Orange",
                    [("FlatTop", "Cube", "Hair", [0, 0.15, 0], [0.23, 0.08, 0.25])],
                    "Impact3", "Strong", [("Angry", 3), ("Laugh", 1), ("Cry", 5)], "Angry", 1.12),
}


def strip_comments(text):
    return "\n".join(line for line in text.splitlines() if not line.strip().startswith("//"))


def build_look(name, base):
    comment, body, hats, sound, pose, expressions, start, scale = LOOK_SPECS[name]
    look = json.loads(json.dumps(base))
    look["name"] = name
    if scale != 1.0:
        look["transform"] = {"scale": [scale, scale, scale]}
    head_path = "Skeleton/Hips/Spine/Chest/Neck/Head"
    for comp in look["components"]:
        t = comp["type"]
        if t == "CharacterSounds":
            comp["sound"] = sound
        elif t == "CharacterAnims":
            comp["anim"] = pose
        elif t == "CharacterObjects":
            comp["objectsToDisable"] = [f"{head_path}/{h[0]}" for h in hats]
        elif t == "ExpressionHandler":
            comp["expressions"] = [{"expression": e, "index": i} for e, i in expressions]
            comp["startExpression"] = start
    head = find_child(look, head_path.split("/"))
    head["children"] = [c for c in head["children"] if c["name"] == "Face"]
    for hat_name, mesh, material, pos, size in hats:
        head["children"].insert(0, {"name": hat_name, "transform": {"position": pos, "scale": size},
                                    "components": [{"type": "MeshFilter", "mesh": mesh},
                                                   {"type": "MeshRenderer", "material": "materials/" + material}]})
    find_child(look, ["Body"])["components"][0]["material"] = "materials/" + body
    return comment, look


def find_child(node, names):
    for n in names:
        node = next(c for c in node["children"] if c["name"] == n)
    return node


# ---------------------------------------------------------------- chapters


# Each chapter is a weapon: its name, icon, the progress that unlocks it (-1: only by a rewarded
# advertisement or the shop) and the stretch of the level list it opens on.
CHAPTERS = [
    ("Candy Land", "CandyRope", 0),
    ("Web City", "SpiderRope", 5),
    ("Knockout", "Punch", 12),
    ("Slime Time", "SlimeGun", 20),
    ("Whiplash", "Whip", 30),
    ("Shock Zone", "ElectricGun", 42),
    ("Deep Freeze", "FreezingHand", 55),
    ("Suction Cup", "Plunger", 70),
    ("Coming Soon", "None", -1),
]


def build_chapters():
    chapters = []
    for title, weapon, unlock in CHAPTERS:
        chapters.append({"icon": f"Chapter{weapon}Icon", "chapterName": title, "weaponType": weapon,
                         "levelToUnlock": unlock, "levels": "LevelsData"})
    return {"type": "ChaptersData", "chapters": chapters}


# ---------------------------------------------------------------- output


def dump(comment, obj):
    body = json.dumps(obj, indent=1, ensure_ascii=False)
    lines = [f"// {line}" for line in wrap(comment, 96)]
    return "\n".join(lines) + "\n" + body + "\n"


def wrap(text, width):
    out, line = [], ""
    for word in text.split():
        if line and len(line) + 1 + len(word) > width:
            out.append(line)
            line = word
        else:
            line = f"{line} {word}".strip()
    if line:
        out.append(line)
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--content", default=os.path.join(ROOT, "content"))
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()

    levels = parse_description(os.path.join(HERE, "levels.txt"))
    handmade = {"Level1", "Level2", "Level3"}
    files = {}
    dealer = Dealer()
    for level in levels:
        if level["name"] in handmade:
            continue
        comment, obj = build_level(level, dealer)
        files[f"levels/{level['name']}.json"] = dump(comment, obj)
    files["data/LevelsData.json"] = dump(
        "The level list in the order the game is played. Generated by tools/contentgen from levels.txt.",
        {"type": "LevelsData", "levels": [lvl["name"] for lvl in levels]})
    files["data/ChaptersData.json"] = dump(
        "The chapters: one per weapon, with the progress that unlocks it (-1: never by progress) and the "
        "level list it plays. Generated by tools/contentgen.", build_chapters())
    with open(os.path.join(args.content, "characters", "CasualGuy.json"), encoding="utf-8") as f:
        base = json.loads(strip_comments(f.read()))
    for name in LOOK_SPECS:
        comment, look = build_look(name, base)
        files[f"characters/{name}.json"] = dump(comment + " Generated by tools/contentgen from CasualGuy.", look)
    for name, colour in MATERIALS.items():
        files[f"materials/{name}.json"] = json.dumps({"type": "Material", "name": name, "color": colour}) + "\n"

    stale = []
    for rel, text in sorted(files.items()):
        path = os.path.join(args.content, rel)
        old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if old == text:
            continue
        stale.append(rel)
        if not args.check:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    if args.check:
        for rel in stale:
            print(f"contentgen: {rel} differs from what levels.txt makes; rerun tools/contentgen/contentgen.py")
        return 1 if stale else 0
    print(f"contentgen: {len(files)} files, {len(stale)} written")
    return 0


if __name__ == "__main__":
    sys.exit(main())
