#!/usr/bin/env python3
"""Start-up time, peak memory and resting CPU of the `lumorra` window.

Needs an X display (run it under xvfb-run). Usage:
    xvfb-run -a -s "-screen 0 1024x1024x24" python3 hosts/desktop/measure.py build/hosts/desktop/lumorra

Start-up: wall clock from just before the process is started to the first frame on screen,
as the program reports it with LUMORRA_REPORT_STARTUP=1 (median of several runs).
Memory: peak resident set (VmHWM) after the window has run for a while.
CPU: user + system time used during 20 s at rest on the main menu, and on a fresh Klondike
deal (reached by clicking "Basic Mode" with xdotool), with idle sleeping on and off
(LUMORRA_ALWAYS_DRAW=1 draws every frame).
"""
import os
import re
import signal
import statistics
import subprocess
import sys
import tempfile
import time


def start(exe, store, extra_env=None):
    env = dict(os.environ, LUMORRA_REPORT_STARTUP="1", **(extra_env or {}))
    t0 = time.time()
    proc = subprocess.Popen([exe, "--store", store, "--mute"], env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    for line in proc.stderr:
        m = re.search(r"first frame .* wall clock (\d+\.\d+)", line)
        if m:
            return proc, (float(m.group(1)) - t0) * 1000.0
    raise SystemExit("no first frame reported")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def peak_rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024.0
    return 0.0


def stop(proc):
    proc.send_signal(signal.SIGTERM)  # SDL turns it into a quit: the close sequence runs
    proc.wait(timeout=10)


def main():
    exe = sys.argv[1]
    rest = float(sys.argv[2]) if len(sys.argv) > 2 else 20.0
    with tempfile.TemporaryDirectory() as tmp:
        store = os.path.join(tmp, "settings.sqlite3")
        times = []
        for _ in range(7):
            proc, ms = start(exe, store)
            times.append(ms)
            stop(proc)
        print("first frame after process start: median %.1f ms, min %.1f, max %.1f (7 runs)"
              % (statistics.median(times), min(times), max(times)))

        for screen in ("main menu", "Klondike"):
            for label, env in (("idle sleeping on", {}),
                               ("every frame drawn", {"LUMORRA_ALWAYS_DRAW": "1"})):
                proc, _ = start(exe, store, env)
                time.sleep(1)
                if screen == "Klondike":
                    window = subprocess.check_output(
                        ["xdotool", "search", "--sync", "--pid", str(proc.pid)], text=True).split()[0]
                    subprocess.check_call(["xdotool", "mousemove", "--window", window, "205", "294",
                                           "click", "1"])
                    time.sleep(4)  # the deal's flights end
                time.sleep(1)
                before = cpu_seconds(proc.pid)
                time.sleep(rest)
                used = cpu_seconds(proc.pid) - before
                print("%s at rest, %s: CPU %.2f s in %.0f s = %.1f %% of one core; peak RSS %.1f MB"
                      % (screen, label, used, rest, 100.0 * used / rest, peak_rss_mb(proc.pid)))
                stop(proc)


if __name__ == "__main__":
    main()
