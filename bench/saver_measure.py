#!/usr/bin/python3
"""Measures a running program on an X server of its own (Xvfb).

  saver_measure.py [--screen WxH] [--env NAME=VALUE]... MODE ...
      (the screen is 1280x1024 unless given; each --env is set for the program)

  saver_measure.py first PROGRAM [ARGS...]
      Time from start until something that is not black is on the screen
      (the stat card of `diradev /s`, the window of a minimal Qt program), the
      peak resident memory at that moment and the CPU time the program has
      used by then (all its threads; less disturbed by other load than the
      wall time). Prints "seconds kilobytes cpu_seconds".
  saver_measure.py cpu SECONDS PROGRAM [ARGS...]
      CPU time the program and the X server use over SECONDS once the program
      shows something, each as a percentage of one core. Prints
      "program_percent server_percent".
  saver_measure.py pages INTERVAL_MS PROGRAM [ARGS...]
      Resident memory after 5 and after 60 pages, with the page interval set to
      INTERVAL_MS (DIRADEV_PAGE_INTERVAL_MS). Prints "kb_after_5 kb_after_60".
  saver_measure.py livepages SECONDS PROGRAM [ARGS...]
      Instructions per page of the running saver, counted by callgrind: the
      page timer's handler and the paint that follows it, with a page every
      500 ms (DIRADEV_PAGE_INTERVAL_MS), over SECONDS from 3 s after the
      first card. Prints "instructions_per_page pages".
  saver_measure.py exit PLATFORM PROGRAM [ARGS...]
      Runs a program that ends by itself (the render tool, the minimal Qt
      program with --quit) under the Qt platform PLATFORM: "offscreen", or
      "xcb" on an Xvfb of its own. Prints "seconds kilobytes": wall time from
      start to exit, the peak resident memory and the CPU time the kernel
      reports for it. Prints "seconds kilobytes cpu_seconds".

The screen has a black root window; the program runs in a scratch folder,
which is also its runtime folder, so no configuration file, picture folder
or single-instance lock of the caller's is seen. The first drawing that is
not black is seen by bench/first_pixel (built beside the benchmarks; its
folder is DIRADEV_BENCH_BIN, default build-bench/bench), which waits for the
X server's damage reports and reads back only the damaged rectangles, so
the watching costs the measured program nothing and adds well under a
millisecond. Needs Xvfb and xdpyinfo.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

SCREEN = "1280x1024"
BENCH_BIN = os.environ.get("DIRADEV_BENCH_BIN", "build-bench/bench")
# callgrind counts each turn of a rep-prefixed string instruction as one
# instruction, and glibc fills and copies large blocks with them (a 1.4 MB
# fill would count 1.4 M); with these tunables glibc uses its vector loops,
# whose count is what a processor runs.
CALLGRIND_TUNABLES = ("glibc.cpu.x86_rep_stosb_threshold=1099511627776:"
                      "glibc.cpu.x86_rep_movsb_threshold=1099511627776")


def start_x():
    # Xvfb picks a free display number itself and writes it to the pipe:
    # other programs starting X servers at the same moment cannot take it.
    # Without -noreset the server would reset when the readiness check below
    # disconnects, and the program could meet it in the middle of that.
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", SCREEN + "x24", "-br",
         "-nolisten", "tcp", "-noreset"],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, pass_fds=(write_end,))
    os.close(write_end)
    with os.fdopen(read_end) as f:
        number = f.readline().strip()
    if not number:
        xvfb.kill()
        sys.exit("Xvfb did not start")
    display = f":{number}"
    # Ready once a client can connect.
    deadline = time.monotonic() + 20
    while subprocess.run(["xdpyinfo", "-display", display], stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL).returncode != 0:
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


def start_watch(display):
    """bench/first_pixel on display, once it listens."""
    watch = subprocess.Popen([os.path.join(BENCH_BIN, "first_pixel"), "60"],
                             env=dict(os.environ, DISPLAY=display), stdout=subprocess.PIPE,
                             text=True)
    if watch.stdout.readline().strip() != "ready":
        sys.exit("first_pixel did not start")
    return watch


def run(args, extra_env, action):
    xvfb, display = start_x()
    work = tempfile.mkdtemp(prefix="diradev-measure-")
    # A runtime folder of its own: the single-instance lock lives there, so
    # that a saver running elsewhere does not turn this one away.
    os.chmod(work, 0o700)
    env = dict(os.environ, DISPLAY=display, XDG_RUNTIME_DIR=work, **extra_env)
    env.pop("QT_QPA_PLATFORM", None)
    proc = None
    watch = start_watch(display)
    try:
        started = time.monotonic()
        proc = subprocess.Popen(args, cwd=work, env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        line = watch.stdout.readline().strip()
        if not line:
            if proc.poll() is not None:
                sys.exit(f"{args[0]} ended before it showed anything: "
                         f"{proc.stderr.read().decode(errors='replace')[:500]}")
            sys.exit(f"{args[0]} showed nothing within 60 s")
        return action(proc, started, float(line), xvfb)
    finally:
        if watch.poll() is None:
            watch.kill()
        watch.wait()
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


# callgrind's functions of a page: the page timer's handler, and the paint
# of what it changed on the next turn of the loop (no paint runs inside it).
PAGE_FUNCTIONS = ("diradev::TScrnFrm::tmrPageTimer*", "QWidgetRepaintManager::paintAndFlush*")


def callgrind_calls(path, needle):
    """Calls of the functions whose names hold needle, from a callgrind file."""
    names, calls, current = {}, 0, None
    with open(path, errors="replace") as f:
        for line in f:
            # Function names are given once a file, at their first "fn=" or
            # "cfn=", and by number after that, in either.
            if line.startswith(("fn=", "cfn=")):
                ident, _, name = line.partition("=")[2].strip().partition(" ")
                if name:
                    names[ident] = name
                current = names.get(ident, "") if line.startswith("cfn=") else None
            elif line.startswith("calls=") and current is not None:
                if needle in current:
                    calls += int(line[6:].split()[0])
                current = None
    return calls


def callgrind_total(path):
    with open(path, errors="replace") as f:
        for line in f:
            if line.startswith(("summary:", "totals:")):
                return int(line.split()[1])
    return 0


def main():
    global SCREEN
    argv = sys.argv[1:]
    env = {}
    while argv[:1] in (["--screen"], ["--env"]):
        if argv[0] == "--screen":
            SCREEN = argv[1]
        else:
            name, _, value = argv[1].partition("=")
            env[name] = value
        argv = argv[2:]
    sys.argv = [sys.argv[0]] + argv
    mode = sys.argv[1]
    if mode == "first":
        def first(proc, started, seen, xvfb):
            return (f"{seen - started:.4f} {status_kb(proc.pid, 'VmHWM')} "
                    f"{run_seconds(proc.pid):.4f}")
        print(run(sys.argv[2:], env, first))
    elif mode == "cpu":
        seconds = float(sys.argv[2])

        def cpu(proc, started, seen, xvfb):
            # Settled: the first page and its deferred refresh are done.
            time.sleep(1)
            # The scheduler's nanoseconds, not the 10 ms ticks of /proc/PID/stat.
            before, server_before = run_seconds(proc.pid), run_seconds(xvfb.pid)
            time.sleep(seconds)
            own = 100 * (run_seconds(proc.pid) - before) / seconds
            server = 100 * (run_seconds(xvfb.pid) - server_before) / seconds
            return f"{own:.3f} {server:.3f}"
        print(run(sys.argv[3:], env, cpu))
    elif mode == "pages":
        interval = int(sys.argv[2])

        def pages(proc, started, seen, xvfb):
            # Pages are counted from the first card on screen.
            shown = time.monotonic()
            time.sleep(max(0.0, shown + 5.5 * interval / 1000 - time.monotonic()))
            after5 = status_kb(proc.pid, "VmRSS")
            time.sleep(max(0.0, shown + 60.5 * interval / 1000 - time.monotonic()))
            after60 = status_kb(proc.pid, "VmRSS")
            return f"{after5} {after60}"
        print(run(sys.argv[3:], dict(env, DIRADEV_PAGE_INTERVAL_MS=str(interval)), pages))
    elif mode == "livepages":
        seconds = float(sys.argv[2])
        work = tempfile.mkdtemp(prefix="diradev-callgrind-")
        out = os.path.join(work, "page.cg")
        tool = ["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}"]
        tool += [f"--toggle-collect={f}" for f in PAGE_FUNCTIONS]

        def dumps():
            return sorted((p for p in os.listdir(work) if p.startswith("page.cg.")),
                          key=lambda p: os.path.getmtime(os.path.join(work, p)))

        def dump(pid):
            # Each dump holds what was counted since the one before. The
            # command may give up on a busy process before the dump is
            # written: waited for by its file.
            before = len(dumps())
            subprocess.run(["callgrind_control", "-d", str(pid)], stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
            deadline = time.monotonic() + 30
            while len(dumps()) <= before and time.monotonic() < deadline:
                time.sleep(0.1)
            if len(dumps()) <= before:
                sys.exit("callgrind wrote no counts")

        def livepages(proc, started, seen, xvfb):
            # The first pages warm nothing a later page would not: counted
            # from a dump on, so that the start-up's paints stay out (a zero
            # of the counters can come late, and the start-up with it).
            time.sleep(3)
            dump(proc.pid)
            start = set(dumps())
            # On a busy machine the run under callgrind may be slow to turn
            # its pages: counted on until some have come.
            for _ in range(4):
                time.sleep(seconds)
                dump(proc.pid)
                instructions = pages = 0
                for name in dumps():
                    if name in start:
                        continue
                    path = os.path.join(work, name)
                    pages += callgrind_calls(path, "TScrnFrm::tmrPageTimer")
                    instructions += callgrind_total(path)
                if pages >= 5:
                    return f"{instructions // pages} {pages}"
            sys.exit("no page in the counted time")
        try:
            print(run(tool + sys.argv[3:],
                      dict(env, DIRADEV_PAGE_INTERVAL_MS="500", GLIBC_TUNABLES=CALLGRIND_TUNABLES),
                      livepages))
        finally:
            shutil.rmtree(work, ignore_errors=True)
    elif mode == "exit":
        if sys.argv[2] not in ("offscreen", "xcb"):
            sys.exit(__doc__)
        print(run_to_exit(sys.argv[2], sys.argv[3:]))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
