"""Every program a tool runs (generator, validator, solution, submission,
judge) runs as a judge runs it: under limits on CPU time, wall-clock time,
memory and output, its whole process tree ended when it ends, in a fresh
private folder that holds only what it is given.

The interface the tools use:

    result = run(program, args=(), *, stdin=b"", files=None, cpu=..., wall=...,
                 memory_mib=..., output_mib=..., keep=False, work=None)

`program` is the path of an executable; `files` maps names to bytes placed
in the program's private folder, its working directory (args name them
relative to it; a name whose value is None is an empty folder); `stdin` is
the bytes of its standard input; `work` is the folder the private folder
is made in (the tool's scratch, so that a stop removes it with the rest;
TMPDIR if None). The Result has: stdout, stderr (bytes, each at most
output_mib), status (the exit status, or None when a signal ended it),
signal (or None), cpu and wall (seconds, float), stopped (None, or "cpu",
"wall", "memory", "output": the limit that stopped it) and files (the
folder's files after the run, by name, where asked with keep=True).

stop_all() ends every program running now and makes every later run() a
Stopped: a tool calls it on its first refusal and on SIGINT or SIGTERM, so
that no program outlives the work it was part of.

The limits are set by util-linux's prlimit on the program itself (the CPU
time as whole seconds, rounded up, and measured exactly); the program runs
in a session of its own, which is killed as a whole when it ends."""

import dataclasses
import math
import os
import shutil
import signal
import subprocess
import tempfile
import threading
import time
from typing import Optional

from .errors import Refused

# The environment of every program: what a judge gives, nothing of the
# tool's own.
ENVIRONMENT = {"PATH": "/usr/bin:/bin", "LC_ALL": "C"}
STDIN, STDOUT, STDERR, BOX = "stdin", "stdout", "stderr", "box"


class Stopped(Exception):
    """run() after stop_all(): the work is being stopped."""


@dataclasses.dataclass(frozen=True)
class Result:
    stdout: bytes
    stderr: bytes
    status: Optional[int]
    signal: Optional[int]
    cpu: float
    wall: float
    stopped: Optional[str]
    files: Optional[dict]

    @property
    def ok(self):
        """It ran to its end and exited 0."""
        return self.status == 0 and self.stopped is None

    def describe(self):
        """How it ended, for a refusal's words."""
        if self.stopped is not None:
            return {"cpu": f"ran past its CPU time limit ({self.cpu:.1f} s)",
                    "wall": f"ran past its wall-clock time limit ({self.wall:.1f} s)",
                    "memory": "ran out of its memory limit",
                    "output": "wrote more than its output limit"}[self.stopped]
        if self.signal is not None:
            return f"was killed by {signal.Signals(self.signal).name}"
        return f"exited {self.status}"


_lock = threading.Lock()
_running = set()
_stopping = False


def _kill(pid):
    try:
        os.killpg(pid, signal.SIGKILL)
    except (ProcessLookupError, PermissionError):
        pass


def stop_all():
    global _stopping
    with _lock:
        _stopping = True
        pids = list(_running)
    for pid in pids:
        _kill(pid)


def _read(path, limit):
    try:
        with open(path, "rb") as file:
            return file.read(limit)
    except FileNotFoundError:
        return b""


def _place(folder, files):
    for name, data in (files or {}).items():
        path = os.path.join(folder, name)
        if os.path.commonpath([folder, os.path.realpath(path)]) != folder:
            raise ValueError(f"sandbox file '{name}' is not inside its folder")
        if data is None:
            os.makedirs(path, exist_ok=True)
        else:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as file:
                file.write(data)


def _kept(folder, limit):
    kept = {}
    for directory, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(directory, name)
            kept[os.path.relpath(path, folder)] = _read(path, limit)
    return kept


def run(program, args=(), *, stdin=b"", files=None, cpu=10.0, wall=None, memory_mib=2048, output_mib=64,
        keep=False, work=None):
    wall = 2 * cpu + 1 if wall is None else wall
    output_bytes = output_mib << 20
    folder = tempfile.mkdtemp(prefix="run.", dir=work)
    try:
        box = os.path.join(folder, BOX)
        os.mkdir(box)
        _place(box, files)
        with open(os.path.join(folder, STDIN), "wb") as file:
            file.write(stdin)
        command = ["prlimit", f"--cpu={max(1, math.ceil(cpu))}", f"--as={memory_mib << 20}",
                   f"--fsize={output_bytes}", "--core=0", "--", os.path.abspath(program), *args]
        with open(os.path.join(folder, STDIN), "rb") as given, \
                open(os.path.join(folder, STDOUT), "wb") as out, open(os.path.join(folder, STDERR), "wb") as err:
            with _lock:
                if _stopping:
                    raise Stopped()
                start = time.monotonic()
                child = subprocess.Popen(command, stdin=given, stdout=out, stderr=err, cwd=box, env=ENVIRONMENT,
                                         start_new_session=True)
                _running.add(child.pid)
            timed_out = threading.Event()

            def past_wall():
                timed_out.set()
                _kill(child.pid)
            timer = threading.Timer(wall, past_wall)
            timer.start()
            try:
                _, status, usage = os.wait4(child.pid, 0)
            finally:
                timer.cancel()
                # The session's other processes may outlive its leader.
                _kill(child.pid)
                with _lock:
                    _running.discard(child.pid)
            child.returncode = os.waitstatus_to_exitcode(status)
            elapsed = time.monotonic() - start
        used = usage.ru_utime + usage.ru_stime
        code = child.returncode
        ended_by = -code if code < 0 else None
        stopped = None
        if timed_out.is_set():
            stopped = "wall"
        elif used > cpu or ended_by == signal.SIGXCPU:
            stopped = "cpu"
        elif ended_by == signal.SIGXFSZ or os.path.getsize(os.path.join(folder, STDOUT)) >= output_bytes:
            stopped = "output"
        elif code != 0 and usage.ru_maxrss * 1024 > 0.9 * (memory_mib << 20):
            stopped = "memory"
        error = _read(os.path.join(folder, STDERR), 4096)
        if code == 1 and error.startswith(b"prlimit: "):
            raise Refused(f"cannot run {program}: " + error.decode(errors="replace").strip())
        return Result(stdout=_read(os.path.join(folder, STDOUT), output_bytes),
                      stderr=_read(os.path.join(folder, STDERR), output_bytes),
                      status=None if ended_by is not None else code, signal=ended_by, cpu=used, wall=elapsed,
                      stopped=stopped, files=_kept(box, output_bytes) if keep else None)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
