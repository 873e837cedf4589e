#!/usr/bin/env python3
"""CPU the `lumorra` window costs at rest, as a player pays it: the program plus the X server
it draws through, for two builds side by side.

Each run starts its own Xvfb (so the server's CPU is the window's alone), the program on
it, opens a screen, lets it settle, then counts user + system time of both processes
over the measured seconds. Runs of the builds are interleaved and the medians reported,
since the machine this runs on is shared. Usage:

    python3 bench/window_cpu.py [--runs 5] [--seconds 20] BASE_LUMORRA NEW_LUMORRA

Screens: the main menu at 411 x 846, in 1920 x 1080 and 3840 x 2160 windows (the frame
letterboxed, as full screen shows it), and each game at 411 x 846, opened by clicking its
menu button with xdotool.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

# The menu's buttons, in 411 x 846 window pixels.
GAMES = {"Klondike": 294, "Spider1Suit": 367, "Spider2Suit": 440, "Spider4Suit": 512,
         "FreeCell": 585}


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def run(exe, size, game, seconds, display):
    w, h = size
    server = subprocess.Popen(["Xvfb", f":{display}", "-screen", "0", f"{w}x{h}x24", "-nolisten",
                               "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1.0)
    env = dict(os.environ, DISPLAY=f":{display}")
    with tempfile.TemporaryDirectory() as tmp:
        proc = subprocess.Popen([exe, "--size", f"{w}x{h}", "--mute", "--seed", "7", "--store",
                                 os.path.join(tmp, "s.sqlite3")], env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            time.sleep(2.0)
            if game:
                window = subprocess.check_output(
                    ["xdotool", "search", "--sync", "--pid", str(proc.pid)], env=env,
                    text=True).split()[0]
                subprocess.check_call(["xdotool", "mousemove", "--window", window, "205",
                                       str(GAMES[game]), "click", "1"], env=env)
                time.sleep(4.0)  # the deal's flights end
            time.sleep(1.0)
            before = cpu_seconds(proc.pid) + cpu_seconds(server.pid)
            time.sleep(seconds)
            used = cpu_seconds(proc.pid) + cpu_seconds(server.pid) - before
        finally:
            proc.terminate()
            proc.wait(timeout=10)
            server.terminate()
            server.wait(timeout=10)
    return 100.0 * used / seconds


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--seconds", type=float, default=20)
    parser.add_argument("--only", default="", help="run only screens whose name has this")
    parser.add_argument("base")
    parser.add_argument("new")
    args = parser.parse_args()
    screens = [("menu 411x846", (411, 846), None), ("menu 1920x1080", (1920, 1080), None),
               ("menu 3840x2160", (3840, 2160), None)]
    screens += [(f"{g} 411x846", (411, 846), g) for g in GAMES]
    display = 90 + os.getpid() % 100
    for name, size, game in screens:
        if args.only and args.only not in name:
            continue
        results = {"base": [], "new": []}
        for _ in range(args.runs):
            for label in ("base", "new"):
                exe = args.base if label == "base" else args.new
                results[label].append(run(exe, size, game, args.seconds, display))
        b, n = (statistics.median(results[k]) for k in ("base", "new"))
        print(f"{name}: base {b:.2f} % of a core (runs {', '.join('%.2f' % v for v in results['base'])}); "
              f"new {n:.2f} % ({', '.join('%.2f' % v for v in results['new'])})", flush=True)


if __name__ == "__main__":
    sys.exit(main())
