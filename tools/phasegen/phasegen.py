#!/usr/bin/env python3
"""Authoring aid for the built-in phase text.

Poses are written as their end points (head, body line, hands, feet); the
elbows and knees are placed by two-bone inverse kinematics so the limbs keep
their lengths from pose to pose. The script checks the relations the game
relies on and writes src/shared/data.cpp.

    python3 tools/phasegen/phasegen.py            # check and write data.cpp
    python3 tools/phasegen/phasegen.py --check    # check only
    python3 tools/phasegen/phasegen.py --lengths  # also print limb stretch
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DATA_CPP = os.path.normpath(os.path.join(HERE, "..", "..", "src", "shared", "data.cpp"))

COMMENT = (";             -- head --   ------ body ---------   ------- elbows ------   "
           "------- hands -------   -------- knees ------   -------- feet -------")

HEAD, TOP, BOTTOM, LELBOW, RELBOW, LHAND, RHAND, LKNEE, RKNEE, LFOOT, RFOOT = range(11)

# Bone lengths used to place the joints (close to the standing pose's own).
UPPER_ARM = 20.5
FOREARM = 12.0
THIGH = 17.0
SHIN = 18.5

NPP = [(-1, 77), (1, 64), (2, 33), (-5, 42), (12, 48), (-16, 45), (5, 39),
       (-7, 18), (6, 17), (-13, 0), (12, 1)]
BASIC = [
    [(-1, 77), (1, 64), (2, 33), (-5, 42), (12, 48), (-16, 45), (5, 39),
     (-7, 18), (6, 17), (-13, 0), (12, 0)],
    [(-2, 77), (1, 64), (2, 33), (-3, 43), (10, 47), (-13, 44), (1, 39),
     (-9, 18), (5, 16), (-13, 0), (12, 0)],
    [(-1, 78), (1, 64), (2, 33), (-5, 44), (11, 46), (-15, 47), (2, 37),
     (-9, 16), (6, 15), (-13, 0), (12, 0)],
]
PUNCH_LEFT = [
    [(-1, 77), (1, 64), (2, 33), (-5, 42), (12, 48), (-16, 45), (5, 39),
     (-7, 18), (5, 18), (-13, 0), (12, 1)],
    [(-4, 77), (-2, 64), (2, 33), (4, 45), (-1, 47), (-13, 48), (-12, 43),
     (-8, 18), (5, 17), (-13, 0), (12, 1)],
    [(-7, 75), (-5, 61), (2, 33), (10, 52), (-23, 58), (6, 37), (-44, 54),
     (-9, 18), (3, 17), (-13, 0), (12, 1)],
    [(-4, 76), (-2, 64), (2, 33), (3, 44), (0, 47), (-9, 47), (-19, 47),
     (-8, 18), (4, 17), (-13, 0), (12, 1)],
    [(-1, 77), (1, 64), (2, 33), (-5, 42), (12, 48), (-16, 45), (5, 39),
     (-7, 18), (6, 17), (-13, 0), (12, 1)],
]
BP0 = BASIC[0]


def joint(a, c, l1, l2, hint):
    """The middle joint of a two-bone limb from a to c, bent toward hint."""
    dx, dy = c[0] - a[0], c[1] - a[1]
    dist = math.hypot(dx, dy)
    if dist < 1e-6:
        return (a[0] + hint[0] * l1, a[1] + hint[1] * l1)
    ux, uy = dx / dist, dy / dist
    if dist >= l1 + l2:
        # Out of reach: the limb stretches evenly along the straight line.
        k = l1 / (l1 + l2)
        return (a[0] + dx * k, a[1] + dy * k)
    dist = max(dist, abs(l1 - l2) + 1e-6)
    along = (l1 * l1 - l2 * l2 + dist * dist) / (2 * dist)
    h = math.sqrt(max(0.0, l1 * l1 - along * along))
    nx, ny = -uy, ux
    if nx * hint[0] + ny * hint[1] < 0:
        nx, ny = -nx, -ny
    return (a[0] + ux * along + nx * h, a[1] + uy * along + ny * h)


def rnd(v):
    return int(math.floor(v + 0.5))


def pose(head, top, bottom, lh, rh, lf, rf, le=None, re=None, lk=None, rk=None,
         hle=(0.3, -1), hre=(0.3, -1), hlk=(-1, 0.2), hrk=(-1, 0.2)):
    """A pose from its end points; joints not given are placed by IK."""
    if le is None:
        le = joint(top, lh, UPPER_ARM, FOREARM, hle)
    if re is None:
        re = joint(top, rh, UPPER_ARM, FOREARM, hre)
    if lk is None:
        lk = joint(bottom, lf, THIGH, SHIN, hlk)
    if rk is None:
        rk = joint(bottom, rf, THIGH, SHIN, hrk)
    pts = [head, top, bottom, le, re, lh, rh, lk, rk, lf, rf]
    return [(rnd(x), rnd(y)) for x, y in pts]


def shift(p, dx, dy=0):
    return [(x + dx, y + dy) for x, y in p]


def mirror(p):
    return [(-x, y) for x, y in p]


def with_points(p, **kw):
    names = ["head", "top", "bottom", "le", "re", "lh", "rh", "lk", "rk", "lf", "rf"]
    q = list(p)
    for k, v in kw.items():
        q[names.index(k)] = v
    return q


def relimb(p, **hints):
    """Places the joints of p afresh from its end points."""
    return pose(p[HEAD], p[TOP], p[BOTTOM], p[LHAND], p[RHAND], p[LFOOT], p[RFOOT], **hints)


def lerp(p, q, t, **hints):
    m = [(a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t) for a, b in zip(p, q)]
    return relimb(m, **hints)


# ---------------------------------------------------------------------------
# Shared poses

# Low crouch: sitting on the rear heel, front knee up, guard in front.
CROUCH = pose(head=(-9, 46), top=(-5, 34), bottom=(4, 6),
              lh=(-26, 32), rh=(-20, 26), lf=(-18, 0), rf=(16, 0),
              lk=(-10, 16), rk=(-7, 1), hle=(0.3, -1), hre=(0.3, -1))
CROUCH_GUARD = pose(head=(-9, 46), top=(-5, 34), bottom=(4, 6),
                    lh=(-21, 53), rh=(-17, 47), lf=(-18, 0), rf=(16, 0),
                    lk=(-10, 16), rk=(-7, 1), hle=(0.2, -1), hre=(0.4, -1))
# Raised guard: forearms up in front of the face.
GUARD_HIGH = pose(head=(0, 77), top=(2, 64), bottom=(2, 33),
                  lh=(-20, 74), rh=(-15, 66), lf=(-13, 0), rf=(12, 1),
                  hle=(0.2, -1), hre=(0.4, -1))
ARMS_UP = pose(head=(-1, 78), top=(1, 64), bottom=(2, 33),
               lh=(-14, 96), rh=(16, 96), lf=(-11, 0), rf=(12, 0),
               hle=(-1, 0), hre=(1, 0))


def standing(dx, dy=0, base=BP0):
    return shift(base, dx, dy)


# ---------------------------------------------------------------------------
# The phases, in library order: (name, times, positions)

def kick():
    p0 = BP0
    p1 = pose(head=(1, 77), top=(3, 64), bottom=(3, 34), lh=(-14, 47), rh=(8, 40),
              lf=(-12, 0), rf=(6, 14))
    p2 = pose(head=(4, 77), top=(5, 64), bottom=(1, 35), lh=(-12, 50), rh=(12, 42),
              lf=(-10, 0), rf=(-6, 27), rk=(-14, 44))
    p3 = pose(head=(8, 76), top=(7, 63), bottom=(-4, 35), lh=(-12, 52), rh=(16, 44),
              lf=(-9, 0), rf=(-39, 44))
    p4 = pose(head=(4, 77), top=(5, 64), bottom=(1, 35), lh=(-12, 50), rh=(12, 42),
              lf=(-10, 0), rf=(-6, 27), rk=(-14, 44))
    p5 = BASIC[1]
    return [p0, p1, p2, p3, p4, p5]


def jump_up():
    p0 = BP0
    p1 = pose(head=(-4, 62), top=(-1, 50), bottom=(4, 21), lh=(8, 32), rh=(16, 34),
              lf=(-13, 0), rf=(12, 0), hle=(-1, 0), hre=(-1, 0))
    p2 = pose(head=(-1, 92), top=(1, 79), bottom=(2, 48), lh=(-10, 106), rh=(8, 108),
              lf=(-5, 12), rf=(8, 13), hle=(-1, 0), hre=(1, 0))
    p3 = pose(head=(-1, 108), top=(1, 95), bottom=(2, 64), lh=(-18, 98), rh=(-2, 100),
              lf=(-6, 36), rf=(8, 34))
    p4 = pose(head=(-1, 115), top=(1, 102), bottom=(2, 71), lh=(-18, 110), rh=(-4, 114),
              lf=(-2, 50), rf=(9, 48))
    p5 = pose(head=(-1, 118), top=(1, 105), bottom=(2, 74), lh=(-18, 98), rh=(-8, 100),
              lf=(0, 54), rf=(9, 53))
    p6 = pose(head=(-1, 101), top=(1, 88), bottom=(2, 57), lh=(-18, 86), rh=(-4, 88),
              lf=(-8, 23), rf=(10, 22))
    p7 = pose(head=(-3, 68), top=(-1, 56), bottom=(3, 26), lh=(-18, 50), rh=(2, 44),
              lf=(-13, 0), rf=(12, 0))
    p8 = BASIC[2]
    return [p0, p1, p2, p3, p4, p5, p6, p7, p8]


def move_left():
    p0 = BP0
    p1 = pose(head=(-6, 77), top=(-4, 64), bottom=(-3, 33), lh=(-20, 46), rh=(0, 40),
              lf=(-25, 4), rf=(12, 0))
    p2 = pose(head=(-12, 78), top=(-10, 65), bottom=(-9, 34), lh=(-25, 46), rh=(-6, 41),
              lf=(-27, 0), rf=(-6, 5))
    p3 = with_points(standing(-18), bottom=(-15, 33))
    p3 = relimb(p3)
    return [p0, p1, p2, p3]


def move_right():
    p0 = BP0
    p1 = pose(head=(4, 77), top=(6, 64), bottom=(7, 33), lh=(-11, 45), rh=(10, 39),
              lf=(-13, 0), rf=(23, 4))
    p2 = pose(head=(10, 78), top=(12, 65), bottom=(13, 34), lh=(-5, 46), rh=(16, 40),
              lf=(4, 5), rf=(25, 0))
    p3 = relimb(with_points(standing(17), bottom=(19, 34)))
    return [p0, p1, p2, p3]


CROUCH_1 = pose(head=(-4, 68), top=(-1, 56), bottom=(3, 26), lh=(-19, 42), rh=(-4, 36),
                lf=(-14, 0), rf=(13, 0))
CROUCH_2 = pose(head=(-11, 57), top=(-6, 45), bottom=(4, 17), lh=(-23, 40), rh=(-10, 34),
                lf=(-15, 0), rf=(14, 0), hlk=(-0.5, 1), hrk=(-1, -0.3))


def crouch():
    return [NPP, CROUCH_1, CROUCH_2, CROUCH]


def crouching():
    return [CROUCH]


def rise():
    return [CROUCH, CROUCH_2, CROUCH_1, NPP]


def punch_left():
    return PUNCH_LEFT


def punch_left_up():
    p1 = pose(head=(-2, 75), top=(0, 62), bottom=(2, 32), lh=(-18, 50), rh=(-2, 34),
              lf=(-13, 0), rf=(12, 1), hre=(1, -0.3))
    p2 = pose(head=(-15, 72), top=(-10, 60), bottom=(0, 31), lh=(-14, 44), rh=(-43, 73),
              lf=(-13, 0), rf=(12, 1), hre=(0, -1), hle=(1, -1))
    p3 = pose(head=(-8, 77), top=(-5, 64), bottom=(1, 33), lh=(-14, 46), rh=(-32, 78),
              lf=(-13, 0), rf=(12, 1), hre=(0, -1))
    p4 = pose(head=(-4, 77), top=(-2, 64), bottom=(2, 33), lh=(-15, 46), rh=(-18, 60),
              lf=(-13, 0), rf=(12, 1), hre=(0.5, -1))
    return [NPP, p1, p2, p3, p4, BASIC[1]]


def jump_forward():
    p1 = pose(head=(-12, 62), top=(-7, 50), bottom=(1, 21), lh=(4, 30), rh=(12, 34),
              lf=(-13, 0), rf=(12, 1), hle=(-1, 0), hre=(-1, 0))
    p2 = pose(head=(-64, 138), top=(-60, 125), bottom=(-53, 95), lh=(-80, 128), rh=(-72, 122),
              lf=(-62, 66), rf=(-48, 68), hlk=(-1, 0.6), hrk=(-1, 0.6))
    p3 = pose(head=(-116, 131), top=(-110, 118), bottom=(-101, 88), lh=(-128, 114),
              rh=(-118, 110), lf=(-114, 60), rf=(-98, 58), hlk=(-1, 0.6), hrk=(-1, 0.6))
    p4 = pose(head=(-160, 110), top=(-157, 97), bottom=(-153, 66), lh=(-174, 94),
              rh=(-162, 88), lf=(-165, 32), rf=(-145, 32))
    p5 = pose(head=(-187, 86), top=(-185, 73), bottom=(-182, 42), lh=(-202, 76),
              rh=(-188, 66), lf=(-198, 7), rf=(-172, 5))
    p6 = pose(head=(-204, 62), top=(-199, 50), bottom=(-192, 21), lh=(-214, 44),
              rh=(-200, 38), lf=(-209, 0), rf=(-183, 0))
    p7 = pose(head=(-198, 74), top=(-196, 61), bottom=(-194, 29), lh=(-212, 43),
              rh=(-190, 36), lf=(-209, 0), rf=(-183, 0))
    return [NPP, p1, p2, p3, p4, p5, p6, p7]


def jump_backward():
    p1 = pose(head=(-2, 63), top=(1, 51), bottom=(7, 22), lh=(-14, 34), rh=(4, 30),
              lf=(-13, 0), rf=(12, 1))
    p2 = pose(head=(38, 115), top=(39, 102), bottom=(36, 71), lh=(22, 96), rh=(44, 90),
              lf=(28, 42), rf=(46, 40))
    p3 = pose(head=(68, 108), top=(69, 95), bottom=(66, 64), lh=(52, 90), rh=(74, 82),
              lf=(56, 33), rf=(76, 32))
    p4 = pose(head=(89, 93), top=(90, 80), bottom=(89, 49), lh=(73, 70), rh=(96, 66),
              lf=(79, 15), rf=(100, 14))
    p5 = pose(head=(99, 78), top=(100, 65), bottom=(100, 34), lh=(84, 50), rh=(106, 44),
              lf=(89, 0), rf=(112, 1))
    p6 = pose(head=(98, 64), top=(101, 52), bottom=(105, 23), lh=(86, 40), rh=(106, 32),
              lf=(88, 0), rf=(113, 0))
    p7 = standing(101, 0, NPP)
    return [NPP, p1, p2, p3, p4, p5, p6, p7]


def block_top():
    p1 = lerp(NPP, GUARD_HIGH, 0.5, hle=(0.2, -1), hre=(0.4, -1))
    p2 = GUARD_HIGH
    return [NPP, p1, p2]


def blocking_top():
    return [GUARD_HIGH]


def cick():
    p1 = pose(head=(1, 77), top=(3, 64), bottom=(1, 34), lh=(-15, 47), rh=(8, 41),
              lf=(-11, 0), rf=(4, 14))
    p2 = pose(head=(5, 77), top=(5, 64), bottom=(-4, 35), lh=(-15, 50), rh=(12, 42),
              lf=(-9, 0), rf=(-10, 27), rk=(-19, 45))
    p3 = pose(head=(10, 75), top=(6, 63), bottom=(-10, 37), lh=(-12, 53), rh=(18, 46),
              lf=(-8, 0), rf=(-46, 49))
    p4 = pose(head=(5, 77), top=(5, 64), bottom=(-3, 35), lh=(-15, 50), rh=(12, 42),
              lf=(-9, 0), rf=(-10, 27), rk=(-19, 45))
    return [NPP, p1, p2, p3, p4, NPP]


def cick_up():
    p1 = pose(head=(1, 77), top=(3, 64), bottom=(1, 34), lh=(-15, 48), rh=(8, 42),
              lf=(-11, 0), rf=(4, 16))
    p2 = pose(head=(6, 77), top=(6, 64), bottom=(-5, 36), lh=(-15, 52), rh=(13, 44),
              lf=(-10, 0), rf=(-14, 36), rk=(-19, 52))
    p3 = pose(head=(10, 77), top=(4, 65), bottom=(-15, 41), lh=(-12, 56), rh=(20, 52),
              lf=(-14, 0), rf=(-44, 68))
    p4 = pose(head=(6, 77), top=(6, 64), bottom=(-5, 36), lh=(-15, 52), rh=(13, 44),
              lf=(-10, 0), rf=(-14, 36), rk=(-19, 52))
    return [NPP, p1, p2, p3, p4, NPP]


def block_down():
    return [CROUCH_GUARD]


FRONT = pose(head=(0, 77), top=(0, 64), bottom=(0, 33), lh=(-10, 33), rh=(10, 33),
             lf=(-10, 0), rf=(10, 0), le=(-7, 44), re=(7, 44), lk=(-7, 17), rk=(7, 17))


def turn_right():
    # Three-quarter views either side of the front-on pose; the last position
    # is the standing pose mirrored, which the game then shows with the facing
    # negated, so the figure does not jump when the turn ends.
    p1 = pose(head=(-1, 77), top=(1, 64), bottom=(1, 33), lh=(-13, 38), rh=(9, 35),
              lf=(-10, 0), rf=(9, 0), hle=(-0.3, -1), hre=(1, -0.3))
    return [NPP, p1, FRONT, mirror(p1), mirror(NPP)]


def cick_crouch():
    p1 = pose(head=(-12, 50), top=(-6, 38), bottom=(2, 11), lh=(-24, 38), rh=(-12, 32),
              lf=(-15, 0), rf=(-4, 10), hrk=(-1, 1), hlk=(-0.3, 1))
    p2 = pose(head=(4, 57), top=(2, 45), bottom=(-10, 17), lh=(-10, 34), rh=(16, 34),
              lf=(-16, 0), rf=(-45, 32), hlk=(-0.5, 1))
    p3 = CROUCH
    return [CROUCH, p1, p2, p3]


def jump_cick(up):
    p3 = pose(head=(2, 109), top=(2, 96), bottom=(-1, 65), lh=(-16, 96), rh=(12, 98),
              lf=(-14, 48), rf=(7, 36), lk=(-14, 66), hle=(1, 0), hre=(1, 0))
    p4 = pose(head=(5, 120), top=(4, 107), bottom=(-2, 77), lh=(-14, 100), rh=(16, 104),
              lf=(-24, 70), rf=(6, 56), lk=(-16, 86))
    p5 = pose(head=(9, 124), top=(6, 111), bottom=(-4, 82), lh=(-10, 98), rh=(20, 98),
              lf=(-42, 85), rf=(3, 60))
    p6 = pose(head=(4, 104), top=(3, 91), bottom=(-1, 60), lh=(-14, 84), rh=(12, 84),
              lf=(-14, 36), rf=(8, 28))
    return up[0:3] + [p3, p4, p5, p6] + up[7:9]


def cick_backward():
    p1 = pose(head=(-4, 76), top=(-2, 63), bottom=(3, 33), lh=(-18, 44), rh=(2, 40),
              lf=(-12, 0), rf=(10, 12))
    p2 = pose(head=(-12, 72), top=(-8, 60), bottom=(4, 33), lh=(-22, 44), rh=(-8, 40),
              lf=(-11, 0), rf=(18, 24), hrk=(-0.3, -1))
    p3 = pose(head=(-24, 62), top=(-16, 53), bottom=(6, 36), lh=(-30, 38), rh=(-16, 34),
              lf=(-10, 0), rf=(42, 46), hlk=(-1, 0.2), hrk=(0, 1))
    p4 = pose(head=(-12, 72), top=(-8, 60), bottom=(4, 33), lh=(-22, 44), rh=(-8, 40),
              lf=(-11, 0), rf=(18, 24), hrk=(-0.3, -1))
    return [NPP, p1, p2, p3, p4, BASIC[1]]


def punch_head_damage():
    p0 = pose(head=(7, 75), top=(4, 63), bottom=(2, 33), lh=(-12, 50), rh=(12, 44),
              lf=(-13, 0), rf=(12, 0))
    p1 = pose(head=(13, 71), top=(7, 62), bottom=(3, 33), lh=(-6, 58), rh=(22, 52),
              lf=(-13, 0), rf=(12, 0), hle=(0, -1), hre=(0, -1))
    p2 = pose(head=(5, 76), top=(3, 64), bottom=(2, 33), lh=(-12, 50), rh=(12, 44),
              lf=(-13, 0), rf=(12, 0))
    return [p0, p1, p2, BASIC[1]]


def cick_head_damage():
    # The body midpoint starts where the standing pose has it and ends 6.5 behind.
    p0 = pose(head=(9, 74), top=(4, 63), bottom=(-1, 34), lh=(-10, 52), rh=(14, 46),
              lf=(-13, 0), rf=(12, 0))
    p1 = pose(head=(16, 70), top=(10, 59), bottom=(2, 31), lh=(-2, 58), rh=(24, 52),
              lf=(-13, 0), rf=(14, 0), hle=(0, -1), hre=(0, -1))
    p2 = pose(head=(17, 71), top=(12, 59), bottom=(5, 31), lh=(2, 52), rh=(26, 46),
              lf=(-8, 4), rf=(16, 0))
    p3 = pose(head=(13, 74), top=(11, 61), bottom=(8, 31), lh=(-2, 46), rh=(20, 40),
              lf=(-4, 0), rf=(18, 0))
    p4 = pose(head=(8, 76), top=(9, 63), bottom=(8, 32), lh=(-7, 45), rh=(14, 39),
              lf=(-5, 0), rf=(19, 0))
    p5 = relimb(with_points(standing(7), top=(7, 64), bottom=(9, 33)))
    return [p0, p1, p2, p3, p4, p5]


def punch_body_damage():
    p0 = pose(head=(-6, 74), top=(-3, 62), bottom=(4, 33), lh=(-12, 40), rh=(6, 38),
              lf=(-13, 0), rf=(12, 0))
    p1 = pose(head=(-14, 64), top=(-8, 56), bottom=(6, 31), lh=(-8, 36), rh=(2, 34),
              lf=(-13, 0), rf=(14, 0), hle=(-1, -0.5), hre=(-1, -0.5))
    p2 = pose(head=(-8, 70), top=(-4, 60), bottom=(5, 32), lh=(-12, 40), rh=(4, 37),
              lf=(-13, 0), rf=(13, 0))
    return [p0, p1, p2, BASIC[1]]


def cick_body_drop1():
    # Folded by the kick, thrown back through the air, lands on its back at
    # position 6 and slides on to lie 268.5 behind where it stood.
    p0 = pose(head=(-6, 73), top=(-2, 63), bottom=(5, 34), lh=(-12, 42), rh=(6, 40),
              lf=(-13, 0), rf=(12, 0))
    p1 = pose(head=(44, 75), top=(39, 63), bottom=(30, 34), lh=(26, 52), rh=(52, 52),
              lf=(18, 10), rf=(36, 6), hle=(0, -1), hre=(0, -1))
    p2 = pose(head=(98, 78), top=(88, 67), bottom=(64, 48), lh=(84, 88), rh=(102, 86),
              lf=(40, 36), rf=(48, 26), hle=(1, 1), hre=(1, 1), hlk=(-0.3, 1), hrk=(-0.3, 1))
    p3 = pose(head=(150, 66), top=(137, 60), bottom=(108, 48), lh=(136, 86), rh=(154, 82),
              lf=(80, 48), rf=(86, 36), hle=(1, 1), hre=(1, 1), hlk=(0, 1), hrk=(0, 1))
    p4 = pose(head=(196, 46), top=(183, 42), bottom=(153, 34), lh=(186, 66), rh=(202, 60),
              lf=(122, 40), rf=(126, 30), hle=(1, 1), hre=(1, 1), hlk=(0, 1), hrk=(0, 1))
    p5 = pose(head=(232, 26), top=(219, 22), bottom=(189, 15), lh=(226, 46), rh=(240, 40),
              lf=(156, 22), rf=(160, 12), hle=(1, 1), hre=(1, 1), hlk=(0, 1), hrk=(0, 1))
    p6 = pose(head=(256, 6), top=(243, 4), bottom=(212, 2), lh=(258, 24), rh=(266, 16),
              lf=(180, 14), rf=(182, 4), hle=(1, 1), hre=(1, 1), hlk=(0, 1), hrk=(0, 1))
    p7 = pose(head=(276, 4), top=(263, 1), bottom=(232, 1), lh=(268, 14), rh=(282, 10),
              lf=(200, 6), rf=(201, 0), hle=(1, 1), hre=(1, 1), hlk=(0, 1), hrk=(0, 1))
    p8 = pose(head=(298, 3), top=(285, 0), bottom=(255, 0), lh=(270, 6), rh=(300, 12),
              lf=(220, 2), rf=(222, 0), hle=(0, 1), hre=(0, 1), hlk=(0, 1), hrk=(0, 1))
    return [p0, p1, p2, p3, p4, p5, p6, p7, p8]


def winner_phase():
    fist_up = pose(head=(-1, 78), top=(1, 64), bottom=(2, 33), lh=(-16, 46), rh=(10, 96),
                   lf=(-13, 0), rf=(12, 0), hre=(1, 0))
    both_up = ARMS_UP
    lknee_up = pose(head=(-1, 79), top=(1, 65), bottom=(2, 34), lh=(-14, 96), rh=(16, 96),
                    lf=(-8, 14), rf=(10, 0), lk=(-14, 34), hle=(-1, 0), hre=(1, 0))
    rknee_up = pose(head=(-1, 79), top=(1, 65), bottom=(2, 34), lh=(-14, 96), rh=(16, 96),
                    lf=(-12, 0), rf=(2, 14), hrk=(-1, 0.5), hle=(-1, 0), hre=(1, 0))
    hop = shift(ARMS_UP, 0, 6)
    squat = pose(head=(-3, 66), top=(-1, 53), bottom=(3, 24), lh=(-18, 38), rh=(4, 34),
                 lf=(-14, 0), rf=(14, 0))
    wave_l = pose(head=(-3, 78), top=(-1, 64), bottom=(2, 33), lh=(-22, 92), rh=(8, 98),
                  lf=(-12, 0), rf=(12, 0), hle=(-1, 0), hre=(1, 0))
    wave_r = pose(head=(1, 78), top=(3, 64), bottom=(2, 33), lh=(-10, 98), rh=(24, 92),
                  lf=(-12, 0), rf=(12, 0), hle=(-1, 0), hre=(1, 0))
    return [NPP, fist_up, both_up, lknee_up, both_up, rknee_up, both_up, hop, squat,
            wave_l, wave_r, wave_l, ARMS_UP]


def winner_phase_end():
    return [ARMS_UP]


LIE = pose(head=(56, 4), top=(43, 1), bottom=(13, 1), lh=(52, 18), rh=(66, 12),
           lf=(-20, 0), rf=(-16, 6), hle=(1, 1), hre=(1, 1), hlk=(0, 1), hrk=(0, 1))


def looser_drop():
    p0 = pose(head=(2, 76), top=(2, 64), bottom=(1, 33), lh=(-10, 38), rh=(8, 36),
              lf=(-13, 0), rf=(12, 0), hle=(1, 0), hre=(1, 0))
    p1 = pose(head=(8, 64), top=(6, 52), bottom=(4, 22), lh=(-2, 28), rh=(14, 26),
              lf=(-13, 0), rf=(12, 0), hlk=(-1, 0.5), hrk=(-1, 0.5))
    p2 = pose(head=(22, 48), top=(16, 37), bottom=(7, 9), lh=(8, 14), rh=(24, 12),
              lf=(-14, 0), rf=(-4, 0), hlk=(-0.5, 1), hrk=(-0.5, 1))
    p3 = pose(head=(40, 30), top=(31, 21), bottom=(10, 2), lh=(30, 4), rh=(44, 4),
              lf=(-18, 6), rf=(-12, 10), hlk=(0, 1), hrk=(0, 1))
    p4 = pose(head=(53, 10), top=(41, 5), bottom=(12, 1), lh=(50, 20), rh=(62, 16),
              lf=(-20, 2), rf=(-16, 10), hle=(1, 1), hre=(1, 1), hlk=(0, 1), hrk=(0, 1))
    return [p0, p1, p2, p3, p4, LIE]


def looser_lie():
    return [with_points(LIE, rh=(LIE[RHAND][0] + 1, LIE[RHAND][1] - 2))]


def build():
    up = jump_up()
    return [
        ("BasicPos", [300, 300, 300], BASIC),
        ("kick", [200] * 6, kick()),
        ("JumpUp", [40, 20, 30, 40, 50, 60, 70, 40, 80], up),
        ("MoveLeft", [80] * 4, move_left()),
        ("MoveRight", [100] * 4, move_right()),
        ("Crouch", [10, 20, 20, 10], crouch()),
        ("Crouching", [200], crouching()),
        ("Rise", [10, 20, 20, 20], rise()),
        ("PunchLeft", [20, 50, 50, 50, 10], punch_left()),
        ("Punch_LeftUp", [20, 50, 60, 70, 70, 70], punch_left_up()),
        ("JumpForward", [20, 90, 90, 90, 90, 50, 50, 40], jump_forward()),
        ("JumpBackward", [20, 70, 70, 70, 50, 50, 50, 20], jump_backward()),
        ("BlockTop", [10, 10, 10], block_top()),
        ("BlockingTop", [50], blocking_top()),
        ("Cick", [20, 40, 40, 60, 40, 20], cick()),
        ("CickUp", [20, 40, 40, 60, 40, 20], cick_up()),
        ("BlockDown", [50], block_down()),
        ("TurnRight", [20, 70, 70, 70, 20], turn_right()),
        ("CickCrouch", [20, 80, 80, 80], cick_crouch()),
        ("JumpCick", [40, 20, 30, 40, 50, 60, 70, 40, 80], jump_cick(up)),
        ("CickBackward", [200] * 6, cick_backward()),
        ("PunchHeadDamage", [30, 30, 40, 30], punch_head_damage()),
        ("CickHeadDamage", [30, 40, 50, 50, 50, 40], cick_head_damage()),
        ("PunchBodyDamage", [40, 40, 50, 40], punch_body_damage()),
        ("CickBodyDrop1", [20, 60, 60, 60, 60, 60, 60, 60, 60], cick_body_drop1()),
        ("WinnerPhase", [100] * 7 + [200] * 6, winner_phase()),
        ("WinnerPhaseEnd", [100], winner_phase_end()),
        ("LooserDrop", [50, 60, 60, 50, 30, 70], looser_drop()),
        ("LooserLie", [200], looser_lie()),
    ]


# ---------------------------------------------------------------------------
# Checks

def mid(p):
    return ((p[TOP][0] + p[BOTTOM][0]) / 2, (p[TOP][1] + p[BOTTOM][1]) / 2)


def dist(a, b):
    return math.hypot(a[0] - b[0], a[1] - b[1])


CHAINS = {
    "neck": [HEAD, TOP], "body": [TOP, BOTTOM],
    "larm": [TOP, LELBOW, LHAND], "rarm": [TOP, RELBOW, RHAND],
    "lleg": [BOTTOM, LKNEE, LFOOT], "rleg": [BOTTOM, RKNEE, RFOOT],
}


def chain_len(p, chain):
    return sum(dist(p[a], p[b]) for a, b in zip(chain, chain[1:]))


def check(phases, show_lengths=False):
    errors = []
    byname = {n: (t, ps) for n, t, ps in phases}

    def err(msg):
        errors.append(msg)

    lines = 29 * 5 + sum(len(ps) for _, _, ps in phases)
    if lines != 292:
        err("text has %d lines" % lines)
    for name, times, ps in phases:
        if len(times) != len(ps):
            err("%s: %d times for %d positions" % (name, len(times), len(ps)))
        for i, p in enumerate(ps):
            if len(p) != 11:
                err("%s[%d]: %d points" % (name, i, len(p)))
            for x, y in p:
                if y < -1 or y > 140:
                    err("%s[%d]: point at y %d" % (name, i, y))

    if byname["BasicPos"][1] != BASIC or byname["PunchLeft"][1] != PUNCH_LEFT:
        err("given phases changed")
    up, jc = byname["JumpUp"], byname["JumpCick"]
    if up[0] != jc[0] or up[1][0:3] != jc[1][0:3] or up[1][7:9] != jc[1][7:9]:
        err("JumpCick does not follow JumpUp")
    crouching = byname["Crouching"][1][0]
    for n, i in (("Crouch", -1), ("Rise", 0), ("CickCrouch", 0)):
        if byname[n][1][i] != crouching:
            err("%s does not meet Crouching" % n)
    if byname["BlockTop"][1][-1] != byname["BlockingTop"][1][0]:
        err("BlockTop does not end in BlockingTop")
    for n in ("Rise", "PunchLeft", "Cick", "CickUp"):
        if byname[n][1][-1] != NPP:
            err("%s does not end in the new-position pose" % n)
    starts = {"Crouch", "Punch_LeftUp", "JumpForward", "JumpBackward", "BlockTop", "Cick",
              "CickUp", "TurnRight", "CickBackward", "WinnerPhase"}
    for n, _, ps in phases:
        if (ps[0] == NPP) != (n in starts):
            err("%s: start from the new-position pose is %s" % (n, ps[0] == NPP))

    travel = {"MoveLeft": (-17.5, 0), "MoveRight": (17, 0.5), "JumpForward": (-196.5, -3.5),
              "JumpBackward": (101, 0), "CickHeadDamage": (6.5, 0),
              "CickBodyDrop1": (268.5, -48.5), "LooserDrop": (26.5, -47.5)}
    for n, (tx, ty) in travel.items():
        ps = byname[n][1]
        a, b = mid(ps[0]), mid(ps[-1])
        if (b[0] - a[0], b[1] - a[1]) != (tx, ty):
            err("%s travels %s, wants %s" % (n, (b[0] - a[0], b[1] - a[1]), (tx, ty)))
    if mid(byname["CickBodyDrop1"][1][-1])[1] != 0:
        err("CickBodyDrop1 does not end lying")
    if mid(byname["LooserDrop"][1][-1])[1] != 1:
        err("LooserDrop does not end lying")

    reach = [("PunchLeft", RHAND, (-44, 54), 2), ("Punch_LeftUp", RHAND, (-43, 73), 2),
             ("Cick", RFOOT, (-46, 49), 3), ("CickUp", RFOOT, (-44, 68), 3),
             ("CickCrouch", RFOOT, (-45, 32), 2), ("JumpCick", LFOOT, (-42, 85), 5)]
    for n, pt, place, at in reach:
        ps = byname[n][1]
        xs = [p[pt][0] for p in ps]
        if ps[at][pt] != place or xs.count(min(xs)) != 1 or xs.index(min(xs)) != at:
            err("%s reaches %s" % (n, [p[pt] for p in ps]))

    heads = [("JumpUp", 118, 5), ("JumpCick", 124, 5), ("JumpForward", 138, 2),
             ("JumpBackward", 115, 2)]
    for n, h, at in heads:
        ys = [p[HEAD][1] for p in byname[n][1]]
        if max(ys) != h or ys.index(h) != at or ys.count(h) != 1:
            err("%s head heights %s" % (n, ys))
    if crouching[HEAD][1] != 46:
        err("Crouching head at %d" % crouching[HEAD][1])

    ref = {k: chain_len(BP0, c) for k, c in CHAINS.items()}
    ref["larm"] = ref["rarm"] = (ref["larm"] + ref["rarm"]) / 2
    ref["lleg"] = ref["rleg"] = (ref["lleg"] + ref["rleg"]) / 2
    worst = {}
    for n, _, ps in phases:
        for i, p in enumerate(ps):
            for k, c in CHAINS.items():
                r = chain_len(p, c) / ref[k]
                w = worst.get(k)
                if w is None or abs(r - 1) > abs(w[0] - 1):
                    worst[k] = (r, n, i)
                if abs(r - 1) > 0.25:
                    err("%s[%d]: %s at %.2f of its length" % (n, i, k, r))
    if show_lengths:
        for k, (r, n, i) in sorted(worst.items()):
            print("%-5s worst %.2f at %s[%d]" % (k, r, n, i))
    return errors


# ---------------------------------------------------------------------------
# Output

def num(v):
    return "%4d" % v


def position_line(time, p):
    pts = ",".join("(%s,%s)" % (num(x), num(y)) for x, y in p)
    return "time=%s pos=%s" % (num(time), pts)


def text_lines(phases):
    out = []
    for name, times, ps in phases:
        out += ["[phase]", "name=" + name, "number=%d" % len(ps), COMMENT]
        out += [position_line(t, p) for t, p in zip(times, ps)]
        out.append("")
    return out


def write_cpp(lines):
    body = "".join('    "%s",\n' % l for l in lines)
    src = ("// The built-in phase library, 29 phases in the text format of \"phases.pos\".\n"
           "// Written by tools/phasegen/phasegen.py; edit the poses there.\n"
           "#include \"shared/data.h\"\n\n"
           "const char* const PhaseText[PhaseTextLines] = {\n" + body + "};\n")
    with open(DATA_CPP, "w") as f:
        f.write(src)


def main():
    phases = build()
    errors = check(phases, "--lengths" in sys.argv)
    for e in errors:
        print("error:", e)
    if errors:
        return 1
    if "--check" not in sys.argv:
        write_cpp(text_lines(phases))
        print("wrote", DATA_CPP)
    return 0


if __name__ == "__main__":
    sys.exit(main())
