"""The processes a jury tool starts, and how it stops them: a work folder
of its own, every child in a process group of its own so that a stop ends
the whole of it before the folder goes, the judges' C++ compile, and the
jury_runner program (jury/runner/) that runs a submission on a package's
tests as a judging system runs it."""

import dataclasses
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading

from . import compile, make, sandbox
from .verdict import Verdict

JURY = os.path.dirname(os.path.dirname(os.path.realpath(__file__)))
# How long a stopped child's group gets to end on SIGTERM before SIGKILL.
STOP_GRACE_SECONDS = 2.0


class Stopped(Exception):
    """A signal asked the tool to stop: it ends its children, removes its
    work folder and exits 128 + the signal's number."""

    def __init__(self, signum):
        super().__init__(signal.Signals(signum).name)
        self.signum = signum


def _raise_stopped(signum, _frame):
    # One stop: a second signal must not cut the cleaning short.
    for each in (signal.SIGINT, signal.SIGTERM):
        signal.signal(each, signal.SIG_IGN)
    raise Stopped(signum)


class Session:
    """The work folder and the children of one run of a tool. Used as a
    context manager: on leaving, every child still running is ended and the
    folder removed (kept, and said so, where JURY_CHECK_KEEP is set)."""

    def __init__(self, tool):
        self.tool = tool
        self.work = tempfile.mkdtemp(prefix="jury.")
        self._lock = threading.Lock()
        self._children = set()
        self._stopping = False

    def __enter__(self):
        for signum in (signal.SIGINT, signal.SIGTERM):
            signal.signal(signum, _raise_stopped)
        return self

    def __exit__(self, *_):
        # No second signal may cut the cleaning short.
        for signum in (signal.SIGINT, signal.SIGTERM):
            signal.signal(signum, signal.SIG_IGN)
        self.stop()
        if os.environ.get("JURY_CHECK_KEEP"):
            print(f"{self.tool}: its work files are kept in {self.work}", file=sys.stderr)
        else:
            shutil.rmtree(self.work, ignore_errors=True)
        return False

    def path(self, *parts):
        return os.path.join(self.work, *parts)

    def run(self, args, *, stdin=subprocess.DEVNULL, cwd=None, timeout=None):
        """Runs `args` to its end in a process group of its own; returns the
        CompletedProcess with stdout and stderr as bytes."""
        with self._lock:
            if self._stopping:
                raise Stopped(signal.SIGTERM)
            child = subprocess.Popen(args, stdin=stdin, stdout=subprocess.PIPE, stderr=subprocess.PIPE, cwd=cwd,
                                     start_new_session=True)
            self._children.add(child)
        try:
            out, err = child.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            self._end(child)
            out, err = child.communicate()
        except BaseException:
            # Stopped while it ran: it gets the time to clean up after
            # itself (a compiler its temporary files) before its group goes.
            self._end(child)
            raise
        finally:
            # What the child left behind in its group (a program's orphans)
            # ends with it; under the lock, so that no child of ours starts
            # under a reused id meanwhile.
            with self._lock:
                self._signal_group(child, signal.SIGKILL)
                self._children.discard(child)
        return subprocess.CompletedProcess(args, child.returncode, out, err)

    @staticmethod
    def _signal_group(child, signum):
        try:
            os.killpg(child.pid, signum)
        except (ProcessLookupError, PermissionError):
            pass

    def _end(self, child):
        self._signal_group(child, signal.SIGTERM)
        self._reap(child)

    def _reap(self, child):
        """Waits for a child asked to end, then ends its group for good: the
        group's other members may outlive its leader."""
        try:
            child.wait(STOP_GRACE_SECONDS)
        except subprocess.TimeoutExpired:
            pass
        self._signal_group(child, signal.SIGKILL)
        child.wait()

    def stop(self):
        """Ends every child's process group and waits for each, so that none
        writes into the work folder once it goes."""
        with self._lock:
            self._stopping = True
            children = list(self._children)
        for child in children:
            self._signal_group(child, signal.SIGTERM)
        for child in children:
            self._reap(child)

    def parallel(self, function, items):
        """function(item) for every item, as make.parallel runs them, a stop
        ending this run's children."""
        return make.parallel(function, items, stop=self.stop)


def compile_cxx(session, sources, program, flags=None):
    """Compiles the C++ `sources` (files, or a folder of .cpp files compiled
    together) into `program` as a judge does; returns None when it
    compiles, else the compiler's first line."""
    files = []
    for source in sources:
        if os.path.isdir(source):
            files += sorted(os.path.join(source, f) for f in os.listdir(source) if f.endswith(".cpp"))
        else:
            files.append(source)
    compiler = compile.cxx()
    done = session.run([compiler, *(compile.judge_cxx_flags() if flags is None else flags), "-o", program, *files])
    if done.returncode == 0:
        return None
    text = (done.stdout + done.stderr).decode("utf-8", "replace").strip()
    return text.splitlines()[0] if text else f"{compiler} exits with {done.returncode}"


@dataclasses.dataclass(frozen=True)
class Judgement:
    """jury_runner's line for one test: the test's index in the list given,
    its verdict, score, CPU time, whether a cap stopped it, the judge's
    message."""
    index: int
    verdict: Verdict
    score: float
    cpu: float
    capped: bool
    message: str


class Runner:
    """jury_runner, built once for the session."""

    def __init__(self, session):
        self.session = session
        self.program = session.path("jury_runner")
        folder = os.path.join(JURY, "runner")
        failed = compile_cxx(session, [os.path.join(folder, "runner.cpp"), os.path.join(folder, "sandbox.cpp")],
                             self.program, flags=sandbox.TOOL_FLAGS)
        if failed is not None:
            raise RuntimeError(f"the runner does not compile: {failed}")

    def judge(self, system, files, tests, groups, scratch, limit, margin, memory_mib, judge, program):
        """Runs `program` on `tests` (package.Test) as `system` runs them, each
        test in the group `groups[i]` (the runner skips the rest of a group on
        CMS and Polygon once a test of it fails; a group of its own for each
        test runs every test). Returns the Judgements, or a string: why the
        runner could not judge."""
        os.makedirs(scratch, exist_ok=True)
        listing = scratch + ".tests"
        # The runner's list is tab-separated: the tests are named by their
        # index and reached through links of plain names, whatever the
        # packages' paths hold.
        links = scratch + ".links"
        os.makedirs(links, exist_ok=True)
        with open(listing, "w", encoding="utf-8") as file:
            for index, (test, group) in enumerate(zip(tests, groups)):
                for kind, target in (("in", test.input), ("ans", test.answer)):
                    link = os.path.join(links, f"{index}.{kind}")
                    if not os.path.lexists(link):
                        os.symlink(os.path.abspath(target), link)
                file.write(f"g{group}\t{index}\t{links}/{index}.in\t{links}/{index}.ans\n")
        mode = system if files is None else f"{system}:{files[0]}:{files[1]}"
        done = self.session.run([self.program, mode, listing, scratch, f"{limit:g}", f"{margin:g}",
                                 f"{memory_mib:g}", judge, program])
        shutil.rmtree(scratch, ignore_errors=True)
        if done.returncode != 0:
            text = done.stderr.decode("utf-8", "replace").strip()
            return text.splitlines()[0] if text else f"jury_runner exits with {done.returncode}"
        judgements = []
        for line in done.stdout.decode("utf-8", "replace").splitlines():
            fields = line.split("\t", 6)
            judgements.append(Judgement(int(fields[1]), Verdict[fields[2]], float(fields[3]), float(fields[4]),
                                        fields[5] == "1", fields[6] if len(fields) > 6 else ""))
        return judgements
