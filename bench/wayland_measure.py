#!/usr/bin/python3
"""Measures a running program on a Wayland compositor of its own: sway on its
headless backend, one 1280x1024 output (the size of saver_measure.py's Xvfb).

  wayland_measure.py first PROGRAM [ARGS...]
      Time from start until something that is not black is on the output
      (the stat card of `diradev /s`, the window of a minimal Qt program),
      the peak resident memory at that moment and the CPU time the program
      has used by then. Prints "seconds kilobytes cpu_seconds".
  wayland_measure.py cpu SECONDS PROGRAM [ARGS...]
      CPU time the program and the compositor use over SECONDS once the
      program shows something, each as a percentage of one core. Prints
      "program_percent compositor_percent".

The program runs with WAYLAND_DISPLAY set and DISPLAY unset, in a scratch
folder that is also its runtime folder. The output is read back with grim
every 20 ms, each read taking some 10 to 30 ms of the compositor's time, so
the start-up time is known to about 50 ms and reads high; the CPU figure is
taken without reading anything. sway refuses to run as root: there it runs
as the user named by DIRADEV_BENCH_USER (default diradev-test, the tests'
user, made by the tests when they first run as root). Needs sway and grim.
"""
import os
import pwd
import re
import shutil
import subprocess
import sys
import tempfile
import time

# The process accounts are read as for the X server figures.
from saver_measure import run_seconds, status_kb

OUTPUT = "1280x1024"
USER = os.environ.get("DIRADEV_BENCH_USER", "diradev-test")


def start_sway(folder):
    """sway on one headless output; answers the process and its socket."""
    with open(os.path.join(folder, "config"), "w") as f:
        f.write(f"output HEADLESS-1 resolution {OUTPUT} position 0 0\n"
                "default_border none\nxwayland disable\n")
    argv = ["sway", "-D", "noscanout", "-c", os.path.join(folder, "config")]
    if os.geteuid() == 0:
        user = pwd.getpwnam(USER)
        os.chown(folder, user.pw_uid, user.pw_gid)
        for name in os.listdir(folder):
            os.chown(os.path.join(folder, name), user.pw_uid, user.pw_gid)
        argv = ["setpriv", f"--reuid={user.pw_uid}", f"--regid={user.pw_gid}",
                "--clear-groups"] + argv
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": folder,
           "XDG_RUNTIME_DIR": folder, "WLR_BACKENDS": "headless",
           "WLR_LIBINPUT_NO_DEVICES": "1", "WLR_RENDERER": "pixman"}
    sway = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        sockets = [n for n in os.listdir(folder) if re.fullmatch(r"wayland-\d+", n)]
        if sockets and any(n.startswith("sway-ipc.") for n in os.listdir(folder)):
            return sway, os.path.join(folder, sockets[0])
        if sway.poll() is not None:
            break
        time.sleep(0.05)
    sway.kill()
    sys.exit("sway did not start")


def shows_something(socket, folder):
    shot = os.path.join(folder, "shot.ppm")
    subprocess.run(["grim", "-t", "ppm", "-o", "HEADLESS-1", shot],
                   env=dict(os.environ, WAYLAND_DISPLAY=socket),
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        with open(shot, "rb") as f:
            data = f.read()
    except OSError:
        return False
    header = re.match(rb"P6\s+\d+\s+\d+\s+255\s", data)
    if not header:
        return False
    # sway's empty output is grey: black is the saver's, anything else a card.
    pixels = data[header.end():]
    return any(pixels[i:i + 3] not in (b"\0\0\0", b"\x3f\x3f\x3f")
               for i in range(0, len(pixels), 3 * 97))


def run(args, action):
    # The program runs in the scratch folder: a relative path is ours.
    if os.sep in args[0]:
        args = [os.path.abspath(args[0])] + args[1:]
    sway_folder = tempfile.mkdtemp(prefix="diradev-sway-")
    work = tempfile.mkdtemp(prefix="diradev-measure-")
    os.chmod(sway_folder, 0o700)
    os.chmod(work, 0o700)
    sway, socket = start_sway(sway_folder)
    env = dict(os.environ, WAYLAND_DISPLAY=socket, XDG_RUNTIME_DIR=work)
    for name in ("DISPLAY", "QT_QPA_PLATFORM", "XSCREENSAVER_WINDOW"):
        env.pop(name, None)
    proc = None
    try:
        started = time.monotonic()
        proc = subprocess.Popen(args, cwd=work, env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        deadline = started + 60
        while not shows_something(socket, sway_folder):
            if proc.poll() is not None:
                sys.exit(f"{args[0]} ended before it showed anything: "
                         f"{proc.stderr.read().decode(errors='replace')[:500]}")
            if time.monotonic() > deadline:
                sys.exit(f"{args[0]} showed nothing within 60 s")
            time.sleep(0.02)
        return action(proc, started, time.monotonic(), sway)
    finally:
        if proc and proc.poll() is None:
            proc.kill()
            proc.wait()
        sway.terminate()
        try:
            sway.wait(5)
        except subprocess.TimeoutExpired:
            sway.kill()
            sway.wait()
        shutil.rmtree(work, ignore_errors=True)
        shutil.rmtree(sway_folder, ignore_errors=True)


def main():
    if len(sys.argv) < 3 or sys.argv[1] not in ("first", "cpu"):
        sys.exit(__doc__)
    if sys.argv[1] == "first":
        def first(proc, started, seen, sway):
            return (f"{seen - started:.4f} {status_kb(proc.pid, 'VmHWM')} "
                    f"{run_seconds(proc.pid):.4f}")
        print(run(sys.argv[2:], first))
    else:
        seconds = float(sys.argv[2])

        def cpu(proc, started, seen, sway):
            # Settled: the first page and its deferred refresh are done.
            time.sleep(1)
            before, sway_before = run_seconds(proc.pid), run_seconds(sway.pid)
            time.sleep(seconds)
            own = 100 * (run_seconds(proc.pid) - before) / seconds
            compositor = 100 * (run_seconds(sway.pid) - sway_before) / seconds
            return f"{own:.3f} {compositor:.3f}"
        print(run(sys.argv[3:], cpu))


if __name__ == "__main__":
    main()
