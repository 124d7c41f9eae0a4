"""The judges' compile of the jury's C++: the flags jury/judge.sh states,
the compiler CXX names (g++ if none), each set of sources compiled once per
tool run into its scratch folder."""

import os
import subprocess
import threading

from .errors import Refused

JURY = os.path.dirname(os.path.dirname(os.path.realpath(__file__)))
# A compile of one file of this task takes seconds; a compiler that hangs
# must not hold the tool up for ever.
COMPILE_SECONDS = 300


def judge_cxx_flags():
    """How the judges compile C++, as jury/judge.sh states it."""
    script = '. "$0" && printf "%s\\n" "${judge_cxx_flags[@]}"'
    done = subprocess.run(["bash", "-c", script, os.path.join(JURY, "judge.sh")],
                          capture_output=True, text=True, check=True)
    return done.stdout.split()


def cxx():
    """The compiler every compile of the tools uses: the one CXX names, g++
    if none."""
    return os.environ.get("CXX") or "g++"


def judge_recipe(recipe, source):
    """The one-file form of `source` that the recipe `recipe` of
    jury/judge.sh makes (polygon_check, polygon_validator): the recipes
    live there alone, for the exporter and the build's tests alike."""
    script = '. "$0" && "$1" "$2"'
    done = subprocess.run(["bash", "-c", script, os.path.join(JURY, "judge.sh"), recipe, source],
                          capture_output=True, text=True, check=True)
    return done.stdout


def first_error(text):
    """The line of a compiler's output that says what is wrong, or its
    first."""
    lines = [line.strip() for line in text.splitlines() if line.strip()]
    for line in lines:
        if "error" in line:
            return line[:300]
    return lines[0][:300] if lines else ""


class Compiler:
    """Compiles sources as a judge does, each set once, into `folder`."""

    def __init__(self, folder, flags=None):
        self.folder = folder
        self.flags = judge_cxx_flags() if flags is None else flags
        self.cxx = cxx()
        self._done = {}
        self._lock = threading.Lock()
        self._locks = {}

    def compile(self, sources, name, defines=(), shown=None):
        """The program compiled from `sources` (absolute paths) with the
        macros `defines`; `name` is its file name in the folder, `shown` the
        sources as a refusal names them."""
        key = (tuple(sources), tuple(defines))
        with self._lock:
            # One lock per set of sources: different ones compile side by side.
            lock = self._locks.setdefault(key, threading.Lock())
        with lock:
            if key in self._done:
                return self._done[key]
            os.makedirs(self.folder, exist_ok=True)
            binary = os.path.join(self.folder, name)
            command = [self.cxx, *self.flags, *(f"-D{d}" for d in defines), "-o", binary, *sources]
            try:
                # The compiler's own temporary files in the scratch folder too,
                # which a stop removes.
                done = subprocess.run(command, capture_output=True, text=True, errors="replace",
                                      timeout=COMPILE_SECONDS, env=dict(os.environ, TMPDIR=self.folder))
            except subprocess.TimeoutExpired:
                raise Refused(f"does not compile within {COMPILE_SECONDS} s", shown or sources[0]) from None
            except OSError as error:
                raise Refused(f"the compiler {self.cxx} cannot run: {error.strerror}") from None
            if done.returncode != 0:
                raise Refused("does not compile: " + first_error(done.stderr + done.stdout), shown or sources[0])
            self._done[key] = binary
            return binary
