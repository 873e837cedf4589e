#!/usr/bin/env python3
"""Writes the saved-game and undo-text seed corpora from games really played.

Runs `lumorra --headless --script` for each mode with taps spread over the table (the game
moves a tapped card where it fits), leaves with Back so the game is saved, and writes the
stored keys of each session as one seed: one value a line, in the order the fuzz targets
read them (fuzz/README.md). Also writes each stored undo stack as an undo-text seed.

    fuzz/make-seeds.py build/hosts/desktop/lumorra
"""
import os
import random
import sqlite3
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
MODES = [  # menu button y (design units), keys, seed folder, first line (Spider member)
    (835, ["kKeyPlaying", "kKeyGoals", "kKeyViewHiden", "kKeyViewShow", "kKey7Cols",
           "kKeyScore", "kKeyMove", "kKeyTime", "kKeyUndo"], "saved_klondike", None),
    (725, [k + "_spider" for k in ["kKeyPlaying", "kKeyGoals", "kKeyViewHiden", "kKey7Cols",
                                    "kKeyScore", "kKeyMove", "kKeyTime", "kKeyUndo"]], "saved_spider", "1"),
    (615, [k + "_spider3" for k in ["kKeyPlaying", "kKeyGoals", "kKeyViewHiden", "kKey7Cols",
                                     "kKeyScore", "kKeyMove", "kKeyTime", "kKeyUndo"]], "saved_spider", "2"),
    (505, [k + "_spider4" for k in ["kKeyPlaying", "kKeyGoals", "kKeyViewHiden", "kKey7Cols",
                                     "kKeyScore", "kKeyMove", "kKeyTime", "kKeyUndo"]], "saved_spider", "4"),
    (395, [k + "Freecell" for k in ["kKeyPlaying", "kKeyGoals", "kKeyViewHiden", "kKeyViewShow",
                                     "kKey7Cols", "kKeyScore", "kKeyMove", "kKeyTime",
                                     "kKeyUndo"]], "saved_freecell", None),
]


def play(lumorra, store, button_y, taps, seed):
    rng = random.Random(seed)
    lines = ["wait 0.5", f"tap 360 {1280 - button_y}", "wait 1.5"]
    for _ in range(taps):
        if rng.random() < 0.15:
            lines.append(f"tap {rng.choice([668, 628])} {1280 - 1055}")  # the stock
        else:
            lines.append(f"tap {rng.randint(20, 700)} {rng.randint(250, 900)}")
        lines.append("wait 0.4")
    lines += ["tap 60 1230", "wait 0.5", "quit"]  # Back saves the game
    subprocess.run([lumorra, "--headless", "--script", "-", "--size", "720x1280", "--store", store, "--seed",
                    str(seed)], input="\n".join(lines) + "\n", text=True, check=True,
                   capture_output=True)


def main():
    lumorra = sys.argv[1]
    for folder in ("saved_klondike", "saved_spider", "saved_freecell", "undo_text"):
        os.makedirs(os.path.join(HERE, "seeds", folder), exist_ok=True)
    for button_y, keys, folder, member in MODES:
        for n, taps in enumerate([0, 20, 80, 200]):
            with tempfile.TemporaryDirectory() as tmp:
                store = os.path.join(tmp, "s.sqlite3")
                play(lumorra, store, button_y, taps, seed=100 + n)
                db = sqlite3.connect(store)
                values = dict(db.execute("SELECT key, value FROM settings"))
                db.close()
            lines = [] if member is None else [member]
            lines += [str(values.get(k, "")) for k in keys]
            name = f"{member or ''}{'m' if member else ''}{taps}taps".lstrip("m")
            with open(os.path.join(HERE, "seeds", folder, f"{name}.txt"), "w") as f:
                f.write("\n".join(lines) + "\n")
            if taps == 80:
                # The same game with its counters at the ends of their ranges: the largest
                # value a clamped store keeps, and what a store written before counters were
                # clamped may hold.
                first = 0 if member is None else 1
                counters = slice(first + 4, first + 7) if member else slice(5, 8)
                for edge, numbers in (("max", ["99999999"] * 3),
                                      ("intmax", ["2147483643", "2147483647", "2147483647"])):
                    edged = list(lines)
                    edged[counters] = numbers
                    with open(os.path.join(HERE, "seeds", folder, f"{name}-{edge}.txt"), "w") as f:
                        f.write("\n".join(edged) + "\n")
            undo = values.get(keys[-1], "") if keys[-1].startswith("kKeyUndo") else ""
            if undo:
                with open(os.path.join(HERE, "seeds", "undo_text",
                                       f"{folder}-{taps}taps.txt"), "w") as f:
                    f.write(undo)


if __name__ == "__main__":
    main()
