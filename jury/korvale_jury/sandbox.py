"""Every program a tool runs (generator, validator, solution, submission,
judge) runs as a judge runs it, through the jury_sandbox program
(jury/runner/): under limits on CPU time, wall-clock time, memory and
output, its whole process tree ended when it ends and the CPU time of all
its descendants counted, in a fresh private folder that holds only what it
is given, with no path to the answers or the problem directory.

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

jury_sandbox is the one KORVALE_JURY_SANDBOX names, or else compiled once
per tool run from jury/runner/ with the compiler CXX names (g++ if none)."""

import dataclasses
import os
import shutil
import signal
import subprocess
import tempfile
import threading
from typing import Optional

from . import compile
from .errors import Refused

JURY = os.path.dirname(os.path.dirname(os.path.realpath(__file__)))
SOURCES = ("sandbox_main.cpp", "sandbox.cpp")
# How the jury's own programs of jury/runner/ are built: not as a judge
# builds a submission (they are not static, and run here only).
TOOL_FLAGS = ("-O2", "-std=c++17")
STDIN, STDOUT, STDERR, BOX = "stdin", "stdout", "stderr", "box"
# How long past its own wall-clock limit jury_sandbox may take to report,
# ending the program's tree, before it is taken as hung.
REPORT_SECONDS = 30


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
            return {"cpu": "ran past its CPU time limit",
                    "wall": "ran past its wall-clock time limit",
                    "memory": "ran out of its memory limit",
                    "output": "wrote more than its output limit"}[self.stopped]
        if self.signal is not None:
            try:
                return f"was killed by {signal.Signals(self.signal).name}"
            except ValueError:
                return f"was killed by signal {self.signal}"
        return f"exited {self.status}"


_lock = threading.Lock()
_running = set()
_stopping = False
_program = None


def tool(name, sources, folder):
    """The jury's program `name` compiled from `sources` (files of
    jury/runner/) into `folder`, as the tools compile, with its own flags;
    its path."""
    compiler = compile.Compiler(folder, flags=TOOL_FLAGS)
    return compiler.compile([os.path.join(JURY, "runner", source) for source in sources], name,
                            shown=f"jury/runner/{sources[0]}")


def prepare(folder):
    """jury_sandbox, compiled into `folder` unless KORVALE_JURY_SANDBOX names
    a built one; its path."""
    global _program
    with _lock:
        if _program is None:
            given = os.environ.get("KORVALE_JURY_SANDBOX")
            if given and not os.access(given, os.X_OK):
                raise Refused("names no program", "KORVALE_JURY_SANDBOX")
            _program = given or tool("jury_sandbox", SOURCES, folder)
        return _program


def stop_all():
    global _stopping
    with _lock:
        _stopping = True
        children = list(_running)
    for child in children:
        # jury_sandbox ends the program's whole tree on SIGTERM.
        try:
            child.send_signal(signal.SIGTERM)
        except ProcessLookupError:
            pass


def _supervised(command, timeout):
    """`command` to its end in a session of its own, ended by stop_all() and
    killed past `timeout` seconds; its returncode, stdout and stderr, or
    None for stdout where it ran past the timeout."""
    if _stopping:
        raise Stopped()
    child = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                             start_new_session=True)
    with _lock:
        _running.add(child)
        # A stop_all() since the check above has not seen this one.
        if _stopping:
            child.send_signal(signal.SIGTERM)
    try:
        out, err = child.communicate(timeout=timeout)
    except subprocess.TimeoutExpired:
        os.killpg(child.pid, signal.SIGKILL)
        child.communicate()
        out, err = None, b""
    finally:
        with _lock:
            _running.discard(child)
    if _stopping:
        raise Stopped()
    return child.returncode, out, err


def run_tool(command, timeout):
    """One of the jury's own programs that runs others through the sandbox
    (jury_runner): its CompletedProcess, stdout and stderr as bytes."""
    code, out, err = _supervised(command, timeout)
    if out is None:
        raise Refused(f"{os.path.basename(command[0])} runs past {timeout:g} s")
    return subprocess.CompletedProcess(command, code, out, err)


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


def _report(line):
    """jury_sandbox's line: key=value fields, tab-separated."""
    fields = dict(field.split("=", 1) for field in line.strip().split("\t") if "=" in field)
    code, caught = int(fields["status"]), int(fields["signal"])
    stopped = fields["stopped"]
    return dict(status=None if caught else code, signal=caught or None, cpu=float(fields["cpu"]),
                wall=float(fields["wall"]), stopped=None if stopped == "none" else stopped)


def run(program, args=(), *, stdin=b"", files=None, cpu=10.0, wall=None, memory_mib=2048, output_mib=64,
        keep=False, work=None):
    wall = 2 * cpu + 1 if wall is None else wall
    output_bytes = output_mib << 20
    sandbox = prepare(work or tempfile.gettempdir()) if _program is None else _program
    folder = tempfile.mkdtemp(prefix="run.", dir=work)
    try:
        box = os.path.join(folder, BOX)
        os.mkdir(box)
        _place(box, files)
        paths = {name: os.path.join(folder, name) for name in (STDIN, STDOUT, STDERR)}
        with open(paths[STDIN], "wb") as file:
            file.write(stdin)
        command = [sandbox, "--cpu", f"{cpu:g}", "--wall", f"{wall:g}", "--memory", str(memory_mib),
                   "--output", str(output_mib), "--stdin", paths[STDIN], "--stdout", paths[STDOUT],
                   "--stderr", paths[STDERR], "--dir", box, "--", os.path.abspath(program), *args]
        code, report, error = _supervised(command, wall + REPORT_SECONDS)
        if report is None:
            raise Refused(f"jury_sandbox does not report on {program} within {wall + REPORT_SECONDS:g} s")
        if code != 0 or not report.strip():
            reason = error.decode("utf-8", "replace").strip().splitlines()
            raise Refused(f"jury_sandbox cannot run {program}: " + (reason[0] if reason else f"it exits {code}"))
        return Result(stdout=_read(paths[STDOUT], output_bytes), stderr=_read(paths[STDERR], output_bytes),
                      files=_kept(box, output_bytes) if keep else None, **_report(report.decode()))
    finally:
        shutil.rmtree(folder, ignore_errors=True)
