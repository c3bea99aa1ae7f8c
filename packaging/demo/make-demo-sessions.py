#!/usr/bin/env python3
"""Writes the demo session installed with the program: three skis tested in
rounds on one morning, with the session's conditions. The runs come from the
same glide model as the demo device (a 6 degree slope, friction per ski, air
drag), with run-to-run scatter and the snow slowly getting faster, so the
summary finds a clear best ski and a close pair. Run once; the output is kept
in the tree beside this script."""

import math
import os
import random

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "sessions")
SESSION = "Демо_2026_01_17"
SKIS = [("Лыжа1_", 0.0428, "Royalblue"), ("Лыжа2_", 0.0466, "Crimson"), ("Лыжа3_", 0.0454, "Forestgreen")]
ROUNDS = 4
SPACING = 5.0
REFLECTORS = 5
G = 9.81
SLOPE = math.radians(6.0)
DRAG = 0.004
STEP = 0.0005


def segments(mu, v0, rng):
    acc = G * (math.sin(SLOPE) - mu * math.cos(SLOPE))
    v, out = v0, []
    for _ in range(REFLECTORS - 1):
        x, t = 0.0, 0.0
        while x < SPACING:
            a = acc - DRAG * v * v
            x += v * STEP + 0.5 * a * STEP * STEP
            v = max(0.3, v + a * STEP)
            t += STEP
        out.append(round(t * 1000.0 + rng.gauss(0.0, 1.5)))
    return out


def write(path, sections):
    text = ""
    for name, keys in sections:
        text += "[%s]\r\n" % name
        for k, v in keys:
            text += "%s=%s\r\n" % (k, v)
        text += "\r\n"
    with open(path, "wb") as f:
        f.write(b"\xef\xbb\xbf" + text.encode("utf-8"))


def main():
    rng = random.Random(20260117)
    folder = os.path.join(OUT, SESSION)
    os.makedirs(folder, exist_ok=True)
    number = 1
    for rnd in range(ROUNDS):
        for base, mu, color in SKIS:
            # The snow warms through the morning: a little less friction.
            drift = -0.0004 * rnd
            times = segments(mu + drift + rng.gauss(0.0, 0.0003), rng.uniform(2.90, 2.95), rng)
            name = "%s%02d" % (base, number)
            write(os.path.join(folder, name + ".strc"), [
                ("Header", [("Version", "Korvane 2.0"), ("Descr", name), ("Active", "1"), ("Color", color),
                            ("ReflectorCount", str(REFLECTORS))]),
                ("ReflectorDistances", [("d%d" % i, "%.3f" % SPACING) for i in range(REFLECTORS - 1)]),
                ("ReflectorTimes", [("t%d" % i, "%.3f" % t) for i, t in enumerate(times)]),
            ])
            number += 1
    write(os.path.join(folder, "session.ini"), [
        ("Conditions", [("Date", "2026-01-17"), ("AirTemperature", "-6.500"), ("SnowTemperature", "-9.000"),
                        ("Humidity", "72.000"), ("SnowType", "Мелкозернистый, слежавшийся"),
                        ("Track", "Стадион, спуск 6°, рефлекторы через 5 м"),
                        ("Note", "Демо-сессия: три лыжи, четыре круга заездов")]),
    ])


if __name__ == "__main__":
    main()
