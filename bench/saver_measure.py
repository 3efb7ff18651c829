#!/usr/bin/python3
"""Measures a running program on an X server of its own (Xvfb).

  saver_measure.py first PROGRAM [ARGS...]
      Time from start until something that is not black is on the screen
      (the stat card of `diradev /s`, the window of a minimal Qt program), the
      peak resident memory at that moment and the CPU time the program has
      used by then (all its threads; less disturbed by other load than the
      wall time). Prints "seconds kilobytes cpu_seconds".
  saver_measure.py cpu SECONDS PROGRAM [ARGS...]
      CPU time the program uses over SECONDS once it shows something,
      as a percentage of one core. Prints "percent".
  saver_measure.py pages INTERVAL_MS PROGRAM [ARGS...]
      Resident memory after 5 and after 60 pages, with the page interval set to
      INTERVAL_MS (DIRADEV_PAGE_INTERVAL_MS). Prints "kb_after_5 kb_after_60".
  saver_measure.py exit PLATFORM PROGRAM [ARGS...]
      Runs a program that ends by itself (the render tool, the minimal Qt
      program with --quit) under the Qt platform PLATFORM: "offscreen", or
      "xcb" on an Xvfb of its own. Prints "seconds kilobytes": wall time from
      start to exit, the peak resident memory and the CPU time the kernel
      reports for it. Prints "seconds kilobytes cpu_seconds".

The screen is 1280x1024 with a black root window; the program runs in a
scratch folder, which is also its runtime folder, so no configuration file,
picture folder or single-instance lock of the caller's is seen. Needs Xvfb and Pillow with X support (Debian python3-pil).
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

from PIL import ImageGrab


def start_x():
    # Xvfb picks a free display number itself and writes it to the pipe:
    # other programs starting X servers at the same moment cannot take it.
    # Without -noreset the server would reset when the readiness check below
    # disconnects, and the program could meet it in the middle of that.
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-br",
         "-nolisten", "tcp", "-noreset"],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, pass_fds=(write_end,))
    os.close(write_end)
    with os.fdopen(read_end) as f:
        number = f.readline().strip()
    if not number:
        xvfb.kill()
        sys.exit("Xvfb did not start")
    display = f":{number}"
    # Ready once a client can connect and read the screen.
    deadline = time.monotonic() + 20
    while True:
        try:
            ImageGrab.grab(xdisplay=display)
            break
        except OSError:
            if time.monotonic() > deadline or xvfb.poll() is not None:
                xvfb.kill()
                sys.exit(f"Xvfb {display} did not start")
            time.sleep(0.05)
    return xvfb, display


def status_kb(pid, field):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return 0


def run_seconds(pid):
    # Nanoseconds on the CPU of every thread, from the scheduler's accounts.
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[0])
        except OSError:
            pass
    return total / 1e9


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def something_shown(display):
    # A reduced copy is enough to see whether anything but black is there.
    image = ImageGrab.grab(xdisplay=display).convert("L").resize((320, 256))
    return image.getextrema()[1] > 16


def run(args, extra_env, action):
    xvfb, display = start_x()
    work = tempfile.mkdtemp(prefix="diradev-measure-")
    # A runtime folder of its own: the single-instance lock lives there, so
    # that a saver running elsewhere does not turn this one away.
    os.chmod(work, 0o700)
    env = dict(os.environ, DISPLAY=display, XDG_RUNTIME_DIR=work, **extra_env)
    env.pop("QT_QPA_PLATFORM", None)
    proc = None
    try:
        started = time.monotonic()
        proc = subprocess.Popen(args, cwd=work, env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        while not something_shown(display):
            if proc.poll() is not None:
                sys.exit(f"{args[0]} ended before it showed anything: "
                         f"{proc.stderr.read().decode(errors='replace')[:500]}")
            if time.monotonic() - started > 60:
                sys.exit(f"{args[0]} showed nothing within 60 s")
            time.sleep(0.005)
        return action(proc, started)
    finally:
        if proc and proc.poll() is None:
            proc.kill()
            proc.wait()
        xvfb.kill()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)


def run_to_exit(platform, args):
    xvfb, display = start_x() if platform == "xcb" else (None, None)
    work = tempfile.mkdtemp(prefix="diradev-measure-")
    os.chmod(work, 0o700)
    env = dict(os.environ, XDG_RUNTIME_DIR=work, QT_QPA_PLATFORM=platform)
    if display:
        env["DISPLAY"] = display
    try:
        started = time.monotonic()
        proc = subprocess.Popen(args, cwd=work, env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        # wait4 gives this child's own peak, whatever else has run before.
        _, status, usage = os.wait4(proc.pid, 0)
        seconds = time.monotonic() - started
        err = proc.stderr.read().decode(errors="replace")
        proc.returncode = os.waitstatus_to_exitcode(status)
        if proc.returncode != 0:
            sys.exit(f"{args[0]} failed ({proc.returncode}): {err[:500]}")
        return f"{seconds:.4f} {usage.ru_maxrss} {usage.ru_utime + usage.ru_stime:.4f}"
    finally:
        if xvfb:
            xvfb.kill()
            xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)


def main():
    mode = sys.argv[1]
    if mode == "first":
        def first(proc, started):
            return (f"{time.monotonic() - started:.3f} {status_kb(proc.pid, 'VmHWM')} "
                    f"{run_seconds(proc.pid):.4f}")
        print(run(sys.argv[2:], {}, first))
    elif mode == "cpu":
        seconds = float(sys.argv[2])

        def cpu(proc, started):
            before = cpu_seconds(proc.pid)
            time.sleep(seconds)
            return f"{100 * (cpu_seconds(proc.pid) - before) / seconds:.3f}"
        print(run(sys.argv[3:], {}, cpu))
    elif mode == "pages":
        interval = int(sys.argv[2])

        def pages(proc, started):
            # Pages are counted from the first card on screen.
            shown = time.monotonic()
            time.sleep(max(0.0, shown + 5.5 * interval / 1000 - time.monotonic()))
            after5 = status_kb(proc.pid, "VmRSS")
            time.sleep(max(0.0, shown + 60.5 * interval / 1000 - time.monotonic()))
            after60 = status_kb(proc.pid, "VmRSS")
            return f"{after5} {after60}"
        print(run(sys.argv[3:], {"DIRADEV_PAGE_INTERVAL_MS": str(interval)}, pages))
    elif mode == "exit":
        if sys.argv[2] not in ("offscreen", "xcb"):
            sys.exit(__doc__)
        print(run_to_exit(sys.argv[2], sys.argv[3:]))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
