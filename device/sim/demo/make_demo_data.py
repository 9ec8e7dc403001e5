#!/usr/bin/env python3
"""Writes the demo devices' data files (cows.txt, sheep.txt, pigs.txt) beside this script.

The output is committed; rerun this after changing it (same seed, same files):
    python3 device/sim/demo/make_demo_data.py
"""

import datetime
import pathlib
import random

HERE = pathlib.Path(__file__).resolve().parent
FIRST_DAY = datetime.date(2026, 8, 3)
LAST_DAY = datetime.date(2026, 11, 27)

# Names as the device stores them: at most 20 characters, Windows-1250 letters.
KINDS = {
    "cows": ("cows and horses", [
        "Krasula", "Łaciata", "Mućka", "Żabka", "Gwiazda", "Malina", "Basia", "Kropka",
        "Ślicznotka", "Różyczka", "Wiśnia", "Zośka", "Łatka", "Kasztan", "Siwek",
        "Jagódka"]),
    "sheep": ("sheep and goats", [
        "Beczka", "Owieczka", "Kłębuszek", "Śnieżka", "Bela", "Wełenka", "Koza Zuzia",
        "Ptyś", "Łucja", "Bąbel", "Kózka", "Miętka", "Żaneta"]),
    "pigs": ("pigs", [
        "Chrumka", "Różowa", "Ryjek", "Łasuch", "Kwiczek", "Pączek", "Boczuś", "Pulpet",
        "Okruszek", "Gruba Berta", "Świnka 11", "Świnka 12", "Prosię 13", "Prosię 14",
        "Żurek", "Dyzio", "Ćma", "Łyżka"]),
}


def measurement_times(rng):
    """Every few days between the first and last day, in working hours, even seconds."""
    day = FIRST_DAY + datetime.timedelta(days=rng.randrange(0, 6))
    while day <= LAST_DAY:
        clock = datetime.time(rng.randrange(6, 18), rng.randrange(60), 2 * rng.randrange(30))
        yield datetime.datetime.combine(day, clock)
        day += datetime.timedelta(days=rng.randrange(4, 12))


def write_kind(kind, description, names, seed):
    rng = random.Random(seed)
    number = 1000 * seed
    lines = [f"# Demo device: {description}, {len(names)} animals, results from "
             f"{FIRST_DAY} to {LAST_DAY}.",
             "# Written by make_demo_data.py; format: see device/sim/README-kxsim.md.", ""]
    for index, name in enumerate(names, start=1):
        lines.append(f"object {index} {name}")
        value = rng.randrange(250, 800)
        for when in measurement_times(rng):
            value = min(900, max(150, value + rng.randrange(-60, 61)))
            number += 1
            lines.append(f"result {number} {when:%Y-%m-%d %H:%M:%S} {value}")
        lines.append("")
    (HERE / f"{kind}.txt").write_text("\n".join(lines), encoding="utf-8")


for seed, (kind, (description, names)) in enumerate(KINDS.items(), start=1):
    write_kind(kind, description, names, seed)
