#!/usr/bin/env python3
"""The jury's tools on spoilt copies of the problem directory:
    python3 tests/jury_tools_test.py [unittest arguments]
- a table of copies, each with one fault, that jury/export must refuse with
  its one line (the file, the line where there is one, the reason), exit 1,
  OUT_DIR left as it was and nothing written outside it;
- the faults that only an export that runs its programs finds (a generator
  that loops or writes without end, an invalid sample, a wrong solution, an
  invalid input or output that passes), on a copy with few tests;
- a whole export over an earlier one under another name, with a group's
  dependency and a binary invalid input; an export stopped by a signal;
- the reader's warnings and the exporter's command line.
POSIX only; needs the C++ compiler CXX names (g++ if none)."""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest
import xml.etree.ElementTree as ET
import zipfile

import yaml

ROOT = os.path.dirname(os.path.dirname(os.path.realpath(__file__)))
PROBLEM = os.path.join(ROOT, "problem")
EXPORT = os.path.join(ROOT, "jury", "export")
sys.path.insert(0, os.path.join(ROOT, "jury"))
from korvale_jury import reader  # noqa: E402 (found through the path above)

GENERATORS = "generators/generators.yaml"
# The first secret test as generators.yaml writes it, which rows spoil or
# write others beside.
FIRST_TEST = "          n03-count-largest-2: gen count-largest 3 2\n"


def read(path, mode="r"):
    with open(path, mode) as file:
        return file.read()


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb" if isinstance(data, bytes) else "w") as file:
        file.write(data)


def snapshot(folder):
    """Every file under `folder` with its bytes, and every folder."""
    found = {}
    for directory, folders, files in os.walk(folder):
        for name in folders:
            found[os.path.relpath(os.path.join(directory, name), folder) + "/"] = None
        for name in files:
            path = os.path.join(directory, name)
            found[os.path.relpath(path, folder)] = read(path, "rb")
    return found


def line_of(text, needle):
    """The line number of the first line of `text` that holds `needle`."""
    for number, line in enumerate(text.split("\n"), 1):
        if needle in line:
            return number
    raise AssertionError(f"no line holds {needle!r}")


class Copy:
    """A copy of the problem directory to spoil, in a folder of its own with
    an earlier export beside it as OUT_DIR and a TMPDIR of its own."""

    def __init__(self, base, trimmed=None):
        self.folder = tempfile.mkdtemp(prefix="jury-tools-test.")
        self.problem = os.path.join(self.folder, "korvale")
        shutil.copytree(base, self.problem)
        if trimmed is not None:
            write(self.path(GENERATORS), trimmed)
        self.out = os.path.join(self.folder, "out")
        self.tmp = os.path.join(self.folder, "tmp")
        os.mkdir(self.tmp)
        # An earlier export, which a refused one must leave as it is.
        write(os.path.join(self.out, ".jury-export"), "earlier\n")
        write(os.path.join(self.out, "korvale-kattis.zip"), b"earlier zip")
        write(os.path.join(self.out, "kattis", "korvale", "problem.yaml"), "name: earlier\n")

    def path(self, relative):
        return os.path.join(self.problem, relative)

    def text(self, relative):
        return read(self.path(relative))

    def replace(self, relative, old, new):
        text = self.text(relative)
        if old not in text:
            raise AssertionError(f"{relative} holds no {old!r}")
        write(self.path(relative), text.replace(old, new, 1))

    def export(self, *arguments, out=None, wait=True):
        command = [EXPORT, *arguments, self.problem, out or self.out]
        environment = dict(os.environ, TMPDIR=self.tmp)
        if not wait:
            return subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                                    env=environment)
        return subprocess.run(command, capture_output=True, text=True, env=environment)

    def remove(self):
        shutil.rmtree(self.folder, ignore_errors=True)


def trimmed_generators():
    """generators.yaml with the first two tests of each secret group only,
    as written: the rows that run the programs make few tests."""
    kept, group, count = [], None, 0
    for line in read(os.path.join(PROBLEM, GENERATORS)).split("\n"):
        if re.fullmatch(r"  \S.*", line):
            group = "secret" if line == "  secret:" else None
        elif group is not None and re.fullmatch(r"      [a-z0-9-]+:", line):
            count = 0
        elif group is not None and re.fullmatch(r"          \S.*", line):
            count += 1
            if count > 2:
                continue
        kept.append(line)
    return "\n".join(kept)


def _name_line(copy, name):
    return line_of(copy.text(GENERATORS), f" {name}:")


# ---- the copies the reader refuses: (name, spoil, the refusal) -------------
# Each spoil changes one file of the copy and returns the refusal's line
# after "jury/export: ".

def duplicate_test(copy):
    copy.replace(GENERATORS, FIRST_TEST, FIRST_TEST + FIRST_TEST)
    first = _name_line(copy, "n03-count-largest-2")
    return (f"{GENERATORS}:{first + 1}: the key 'n03-count-largest-2' appears twice in one mapping "
            f"(first on line {first})")


SUBMISSIONS = "submissions/submissions.yaml"
POINTS = "group_points.yaml"
# The groups as group_points.yaml and submissions.yaml name them, and a
# submission's entry that passes them all.
GROUPS = ["secret/1-small-m", "secret/2-medium-m", "secret/3-n-up-to-25", "secret/4-n-from-26"]
PASSES = "".join(f"  {group}: {{permitted: [AC]}}\n" for group in ["sample", *GROUPS])


def duplicate_submission(copy):
    copy.replace(SUBMISSIONS, "accepted/solver.cpp:\n", "accepted/solver.cpp:\n" + PASSES + "accepted/solver.cpp:\n")
    first = line_of(copy.text(SUBMISSIONS), "accepted/solver.cpp:")
    second = first + 1 + len(GROUPS) + 1
    return (f"{SUBMISSIONS}:{second}: the key 'accepted/solver.cpp' appears twice in one mapping "
            f"(first on line {first})")


def _renamed(name):
    def spoil(copy):
        copy.replace(GENERATORS, FIRST_TEST, f"          {name}: gen count-largest 3 2\n")
        line = line_of(copy.text(GENERATORS), f"{name}: gen count-largest 3 2")
        shown = name[:60] + ("..." if len(name) > 60 else "")
        return (f"{GENERATORS}:{line}: the test name '{shown}' is not one file name of letters, digits, _ . - "
                "(no '..', at most 100 characters)")
    return spoil


def _limit(key, value, reason):
    def spoil(copy):
        old = {"time_limit": "  time_limit: 0.25\n", "memory": "  memory: 256\n"}[key]
        copy.replace("problem.yaml", old, f"  {key}: {value}\n")
        return f"problem.yaml:{line_of(copy.text('problem.yaml'), key + ':')}: {reason}"
    return spoil


def limits_list(copy):
    text = copy.text("problem.yaml")
    copy.replace("problem.yaml", text[text.index("limits:"):], "limits: [1.0, 256]\n")
    return f"problem.yaml:{line_of(copy.text('problem.yaml'), 'limits:')}: limits is a list, not a mapping"


def byte_ff_problem_yaml(copy):
    line = line_of(copy.text("problem.yaml"), "rights_owner")
    data = read(copy.path("problem.yaml"), "rb")
    write(copy.path("problem.yaml"), data.replace(b"rights_owner: The korvale project", b"rights_owner: \xff"))
    return f"problem.yaml:{line}: byte 0xff is not UTF-8"


def byte_ff_statement(copy):
    path = copy.path("statement/problem.ru.tex")
    write(path, read(path, "rb") + b"\n\xff\n")
    line = read(path, "rb").count(b"\n")
    return f"statement/problem.ru.tex:{line}: byte 0xff is not UTF-8"


def missing_copy(copy):
    copy.replace(GENERATORS, "copy: invalid_input/no-line-feed", "copy: invalid_input/not-there")
    line = line_of(copy.text(GENERATORS), "invalid_input/not-there")
    return f"{GENERATORS}:{line}: 'generators/invalid_input/not-there.in' is no file of the problem directory"


def copy_outside(copy):
    copy.replace(GENERATORS, "copy: invalid_input/no-line-feed", "copy: ../../out/kattis/korvale/problem")
    line = line_of(copy.text(GENERATORS), "../../out/")
    return f"{GENERATORS}:{line}: '../out/kattis/korvale/problem.in' lies outside the problem directory"


def copy_absolute(copy):
    copy.replace(GENERATORS, "copy: invalid_input/no-line-feed", "copy: /etc/hostname")
    line = line_of(copy.text(GENERATORS), "/etc/hostname")
    return (f"{GENERATORS}:{line}: invalid_input/no-line-feed's copy: '/etc/hostname' is an absolute path, "
            "not one inside the problem directory")


def alias_bomb(copy):
    bomb = "".join(f"  - &a{i} [*a{i - 1}, *a{i - 1}, *a{i - 1}, *a{i - 1}, *a{i - 1}, *a{i - 1}]\n"
                   for i in range(1, 9))
    copy.replace("problem.yaml", "credits:\n  authors: The korvale project\n",
                 "credits:\n  acknowledgements:\n  - &a0 [lol]\n" + bomb)
    return f"problem.yaml:{line_of(copy.text('problem.yaml'), '&a1 ')}: an alias (*a0) is not taken: write the value out"


# The refusals of group_points.yaml and submissions.yaml that name the file
# as a whole point at its first entry, past the comments above it.

def points_99(copy):
    copy.replace(POINTS, "secret/1-small-m: {max_score: 10}", "secret/1-small-m: {max_score: 9}")
    return (f"{POINTS}:{line_of(copy.text(POINTS), 'secret/1-small-m')}: the groups' points [9, 15, 50, 25] "
            "sum to 99, not 100")


def group_unscored(copy):
    copy.replace(POINTS, "secret/1-small-m: {max_score: 10}\n", "")
    return (f"{POINTS}:{line_of(copy.text(POINTS), 'secret/2-medium-m')}: the groups {GROUPS[1:]} are not "
            f"generators.yaml's secret groups {GROUPS}, in order")


def _points(old, new, reason):
    def spoil(copy):
        copy.replace(POINTS, old, new)
        return f"{POINTS}:{line_of(copy.text(POINTS), new)}: {reason}"
    return spoil


def submission_unscored(copy):
    write(copy.path("submissions/wrong_answer/unscored.cpp"), "int main() {}\n")
    return (f"{SUBMISSIONS}:{line_of(copy.text(SUBMISSIONS), 'accepted/largest_first.cpp')}: states no verdicts "
            "for wrong_answer/unscored.cpp")


def _verdicts(path, group, new, reason, line_at_group=True):
    """A spoil that gives the submission `path` the entry `new` on `group`;
    the refusal's line is the group's, or the submission's."""
    def spoil(copy):
        text = copy.text(SUBMISSIONS)
        start = text.index(f"{path}:\n")
        old = re.compile(rf"^  {re.escape(group)}: .*$", re.M).search(text, start).group(0)
        write(copy.path(SUBMISSIONS), text[:start] + text[start:].replace(old, f"  {group}: {new}", 1))
        line = line_of(copy.text(SUBMISSIONS), f"{path}:")
        if line_at_group:
            line += ["sample", *GROUPS].index(group) + 1
        return f"{SUBMISSIONS}:{line}: {reason}"
    return spoil


def declared_missing(copy):
    os.remove(copy.path("submissions/wrong_answer/hello.cpp"))
    return (f"{SUBMISSIONS}:{line_of(copy.text(SUBMISSIONS), 'wrong_answer/hello.cpp:')}: wrong_answer/hello.cpp "
            "is no file under submissions/")


def groups_unordered(copy):
    sample, first = "  sample: {permitted: [AC]}\n", "  secret/1-small-m: {permitted: [AC]}\n"
    copy.replace(SUBMISSIONS, "accepted/solver.cpp:\n" + sample + first, "accepted/solver.cpp:\n" + first + sample)
    keys = ["secret/1-small-m", "sample", *GROUPS[1:]]
    return (f"{SUBMISSIONS}:{line_of(copy.text(SUBMISSIONS), 'accepted/solver.cpp:')}: accepted/solver.cpp states "
            f"the groups {keys}, not {['sample', *GROUPS]}, in order")


READER_ROWS = [
    ("a test named twice in one group", duplicate_test),
    ("a submission declared twice", duplicate_submission),
    ("a test named by a relative path", _renamed("../../../../../../X")),
    ("a test named by an absolute path", _renamed("/tmp/X")),
    ("a test name of 300 characters", _renamed("a" * 300)),
    ("time_limit -1", _limit("time_limit", "-1", "limits.time_limit is -1 s, not above 0 and at most 60")),
    ("time_limit 0", _limit("time_limit", "0", "limits.time_limit is 0 s, not above 0 and at most 60")),
    ("time_limit 1e9", _limit("time_limit", "1.0e+9", "limits.time_limit is 1e+09 s, not above 0 and at most 60")),
    ("time_limit fast", _limit("time_limit", "fast", "limits.time_limit is the text 'fast', not a number of seconds")),
    ("time_limit .nan", _limit("time_limit", ".nan", "limits.time_limit is nan, not a number of seconds")),
    ("time_limit below a millisecond", _limit("time_limit", "1.0005", "limits.time_limit is 1.0005 s, not a whole "
                                              "number of milliseconds, as Polygon states it")),
    ("memory 0", _limit("memory", "0", "limits.memory is 0 MiB, not above 0 and at most 65536")),
    ("memory -256", _limit("memory", "-256", "limits.memory is -256 MiB, not above 0 and at most 65536")),
    ("memory 256.9", _limit("memory", "256.9", "limits.memory is 256.9, not a whole number of MiB")),
    ("memory '256 MiB'", _limit("memory", "256 MiB", "limits.memory is the text '256 MiB', not a number of MiB")),
    ("a list where a mapping belongs", limits_list),
    ("a byte 0xff in problem.yaml", byte_ff_problem_yaml),
    ("a byte 0xff in a statement", byte_ff_statement),
    ("copy: of a missing file", missing_copy),
    ("copy: from outside the directory", copy_outside),
    ("copy: of an absolute path", copy_absolute),
    ("an alias bomb in the credits", alias_bomb),
    ("points that sum to 99", points_99),
    ("a group without points", group_unscored),
    ("points below 0", _points("{max_score: 25}", "{max_score: -5}",
                               "secret/4-n-from-26.max_score is the number -5, not a whole number of points")),
    ("a group that needs a later one passed", _points(
        "{max_score: 15}", "{max_score: 15, require_pass: [secret/3-n-up-to-25]}",
        "secret/2-medium-m.require_pass names the text 'secret/3-n-up-to-25', not an earlier secret/GROUP")),
    ("a submission without verdicts", submission_unscored),
    ("verdicts for a submission that is not there", declared_missing),
    ("a submission's groups out of order", groups_unordered),
    ("a group's verdicts in neither form", _verdicts(
        "wrong_answer/hello.cpp", "secret/2-medium-m", "{permitted: [WA]}",
        "wrong_answer/hello.cpp: secret/2-medium-m is neither {permitted: [AC]} nor {permitted: [AC, V], "
        "required: [V]} for V one of WA, TLE, RTE")),
    ("an accepted submission failing a group", _verdicts(
        "accepted/solver.cpp", "secret/3-n-up-to-25", "{permitted: [AC, WA], required: [WA]}",
        "accepted/solver.cpp is in accepted/ and fails a group", line_at_group=False)),
    ("a submission failing by another verdict than its folder's", _verdicts(
        "wrong_answer/gives_up.cpp", "secret/4-n-from-26", "{permitted: [AC, TLE], required: [TLE]}",
        "wrong_answer/gives_up.cpp must fail some group with WA and no group otherwise, as its folder "
        "wrong_answer/ says", line_at_group=False)),
]


# ---- the copies only a run of their programs refuses (few tests) ------------

def looping_generator(copy):
    write(copy.path("generators/loop.cpp"), "int main() { for (volatile int i = 0;; i = i + 1) {} }\n")
    copy.replace("problem.yaml", "  memory: 256\n", "  memory: 256\n  validation_time: 1\n")
    copy.replace(GENERATORS, FIRST_TEST, FIRST_TEST + "          n03-loop: loop\n")
    return (f"{GENERATORS}:{_name_line(copy, 'n03-loop')}: secret/1-small-m/n03-loop: the generator 'loop' ran past "
            "its CPU time limit")


def endless_generator(copy):
    write(copy.path("generators/flood.cpp"),
          "#include <cstdio>\nint main() { static char b[1 << 16]; for (;;) std::fwrite(b, 1, sizeof b, stdout); }\n")
    copy.replace(GENERATORS, FIRST_TEST, FIRST_TEST + "          n03-flood: flood\n")
    return (f"{GENERATORS}:{_name_line(copy, 'n03-flood')}: secret/1-small-m/n03-flood: the generator 'flood' wrote "
            "more than its output limit")


def invalid_sample(copy):
    # The answer validator refuses this input too: the refusal must be the
    # input validator's.
    copy.replace(GENERATORS, 'in: "4 5\\n"', 'in: "4 5 \\n"')
    return (f"{GENERATORS}:{_name_line(copy, '1-two-pairs')}: sample/1-two-pairs: the input validator refuses it: "
            "M is not followed by a line feed")


def refused_test(copy):
    copy.replace(GENERATORS, FIRST_TEST, FIRST_TEST + "          n00-refused:\n            in: \"0 5\\n\"\n")
    return re.compile(re.escape(f"{GENERATORS}:{_name_line(copy, 'n00-refused')}: secret/1-small-m/n00-refused: "
                                "the input validator refuses it: ") + ".+")


def wrong_solution(copy):
    # Exits 0 with a well-formed answer that is wrong wherever a pair exists.
    write(copy.path("submissions/accepted/solver.cpp"), "#include <cstdio>\nint main() { std::puts(\"0\"); }\n")
    return re.compile(re.escape(GENERATORS) + r":\d+: (sample|secret/[a-z0-9-]+)/[a-z0-9-]+: the answer validator "
                      r"refuses the solution's answer: .+")


def accepted_invalid_input(copy):
    copy.replace(GENERATORS, "      empty:\n", "      valid-after-all:\n        in: \"4 5\\n\"\n      empty:\n")
    return (f"{GENERATORS}:{_name_line(copy, 'valid-after-all')}: the input validator does not refuse "
            "invalid_input/valid-after-all (exited 42, not 43)")


def accepted_invalid_output(copy):
    copy.replace(GENERATORS, "      count-too-small:\n", "      right-after-all:\n        in: \"4 5\\n\"\n"
                 "        ans: \"2\\n1 2\\n\"\n        out: \"2\\n1 2\\n\"\n      count-too-small:\n")
    return (f"{GENERATORS}:{_name_line(copy, 'right-after-all')}: the output validator does not refuse "
            "invalid_output/right-after-all (exited 42, not 43)")


RUN_ROWS = [
    ("a generator that loops", looping_generator),
    ("a generator that writes without end", endless_generator),
    ("an invalid sample", invalid_sample),
    ("an invalid secret test", refused_test),
    ("a wrong solution", wrong_solution),
    ("an invalid input the validator takes", accepted_invalid_input),
    ("an invalid output the validator takes", accepted_invalid_output),
]


class Refusals(unittest.TestCase):
    """Each spoilt copy refused with its line, OUT_DIR as it was, nothing
    written outside it."""

    @classmethod
    def setUpClass(cls):
        cls.trimmed = trimmed_generators()

    def refused(self, spoil, trimmed):
        copy = Copy(PROBLEM, self.trimmed if trimmed else None)
        try:
            expected = spoil(copy)
            before, around = snapshot(copy.out), sorted(os.listdir(copy.folder))
            done = copy.export("--name", "korvale")
            self.assertEqual(done.returncode, 1, done.stderr)
            lines = done.stderr.splitlines()
            self.assertEqual(len(lines), 1, done.stderr)
            line = lines[0]
            self.assertTrue(line.startswith("jury/export: "), line)
            if isinstance(expected, str):
                self.assertEqual(line, "jury/export: " + expected)
            else:
                self.assertRegex(line[len("jury/export: "):], expected)
            self.assertEqual(snapshot(copy.out), before, "OUT_DIR changed")
            self.assertEqual(sorted(os.listdir(copy.folder)), around, "something was written beside OUT_DIR")
            self.assertEqual(os.listdir(copy.tmp), [], "something was left in TMPDIR")
        finally:
            copy.remove()

    def test_reader_rows(self):
        for name, spoil in READER_ROWS:
            with self.subTest(name):
                self.refused(spoil, trimmed=False)

    def test_run_rows(self):
        for name, spoil in RUN_ROWS:
            with self.subTest(name):
                self.refused(spoil, trimmed=True)

    def test_out_dir(self):
        copy = Copy(PROBLEM)
        try:
            user = os.path.join(copy.folder, "user")
            write(os.path.join(user, "notes.txt"), "mine\n")
            file = os.path.join(copy.folder, "a-file")
            write(file, "mine\n")
            for out, reason in ((file, "is not a folder"),
                                (user, "holds files that are no export of jury/export: name a new or empty folder, "
                                       "or an earlier export")):
                with self.subTest(out):
                    done = copy.export(out=out)
                    self.assertEqual((done.returncode, done.stderr), (1, f"jury/export: {out}: {reason}\n"))
            self.assertEqual(read(os.path.join(user, "notes.txt")), "mine\n")
            self.assertEqual(read(file), "mine\n")
            done = copy.export("--name", "k" * 300)
            self.assertEqual(done.returncode, 1)
            self.assertEqual(done.stderr, f"jury/export: the short name '{'k' * 60}...' is not [a-z0-9] of 1 to 64 "
                                          "characters, which the package tools require (--name NAME)\n")
        finally:
            copy.remove()


class WholeExports(unittest.TestCase):
    def test_export_over_an_earlier_one(self):
        """A copy with few tests, a group's dependency and a binary invalid
        input, exported under another name over an earlier export: OUT_DIR
        holds the new export only, each zip its own task, problem.xml the
        dependency, the validator's tests the binary input; the Kattis
        scoring package, which cannot state the dependency, left out with a
        warning."""
        copy = Copy(PROBLEM, trimmed_generators())
        try:
            copy.replace(POINTS, "secret/3-n-up-to-25: {max_score: 50}",
                         "secret/3-n-up-to-25: {max_score: 50, require_pass: [secret/1-small-m]}")
            write(copy.path("generators/invalid_input/binary.in"), b"\xff\x00\x01\n")
            copy.replace(GENERATORS, "      empty:\n", "      binary:\n        copy: invalid_input/binary\n      empty:\n")
            # With few tests most wrong submissions pass them all, which the
            # Polygon tags refuse: only one that fails every test stays.
            for name in os.listdir(copy.path("submissions/wrong_answer")):
                if name != "hello.cpp":
                    os.remove(copy.path(f"submissions/wrong_answer/{name}"))
                    text = copy.text(SUBMISSIONS)
                    entry = re.compile(rf"^wrong_answer/{re.escape(name)}:\n(?:  .*\n)+", re.M)
                    self.assertRegex(text, entry)
                    write(copy.path(SUBMISSIONS), entry.sub("", text, count=1))
            write(os.path.join(copy.out, "korvale-cms.zip"), b"earlier")
            write(os.path.join(copy.out, "cms", "korvale", "task.yaml"), "name: korvale\n")
            done = copy.export("--name", "other")
            self.assertEqual(done.returncode, 0, done.stderr)
            line = line_of(copy.text(POINTS), "require_pass: [")
            self.assertEqual(done.stderr, f"jury/export: warning: {POINTS}:{line}: secret/3-n-up-to-25 requires other "
                                          "groups passed, which a Kattis scoring package cannot state: no Kattis "
                                          "scoring package is made\n")
            self.assertEqual(sorted(os.listdir(copy.out)), [".jury-export", "cms", "kattis", "other-cms.zip",
                                                            "other-kattis.zip", "other-polygon.zip", "polygon"])
            for system in ("kattis", "cms", "polygon"):
                self.assertEqual(os.listdir(os.path.join(copy.out, system)), ["other"])
            names = zipfile.ZipFile(os.path.join(copy.out, "other-cms.zip")).namelist()
            self.assertTrue(names and all(name.startswith("other/") for name in names), names[:5])
            polygon = os.path.join(copy.out, "polygon", "other")
            groups = ET.parse(os.path.join(polygon, "problem.xml")).getroot().find("judging/testset/groups")
            dependencies = {g.get("name"): [d.get("group") for d in g.iter("dependency")] for g in groups}
            self.assertEqual(dependencies, {"samples": [], "1-small-m": [], "2-medium-m": [],
                                            "3-n-up-to-25": ["1-small-m"], "4-n-from-26": []})
            validator_tests = os.path.join(polygon, "files", "tests", "validator-tests")
            self.assertIn(b"\xff\x00\x01\n", [read(os.path.join(validator_tests, f), "rb")
                                              for f in os.listdir(validator_tests)])
            self.assertEqual(sorted(os.listdir(copy.folder)), ["korvale", "out", "tmp"])
            self.assertEqual(os.listdir(copy.tmp), [])
        finally:
            copy.remove()

    def test_stopped_by_a_signal(self):
        """SIGINT and SIGTERM while the programs compile and run: the export
        stops with its one line and 130 or 143, OUT_DIR as it was, no scratch
        beside it or in TMPDIR."""
        for signum, status in ((signal.SIGTERM, 143), (signal.SIGINT, 130)):
            with self.subTest(signal.Signals(signum).name):
                copy = Copy(PROBLEM, trimmed_generators())
                try:
                    before = snapshot(copy.out)
                    child = copy.export(wait=False)
                    # The scratch folder beside OUT_DIR shows the export at work.
                    while child.poll() is None and not any(n.startswith(".out.export.")
                                                           for n in os.listdir(copy.folder)):
                        time.sleep(0.01)
                    child.send_signal(signum)
                    _, stderr = child.communicate()
                    if child.returncode == 0:
                        self.skipTest("the export ended before the signal came")
                    self.assertEqual(child.returncode, status, stderr)
                    self.assertEqual(stderr, f"jury/export: stopped by {signal.Signals(signum).name}; OUT_DIR is "
                                             "left as it was\n")
                    self.assertEqual(snapshot(copy.out), before)
                    self.assertEqual(sorted(os.listdir(copy.folder)), ["korvale", "out", "tmp"])
                    self.assertEqual(os.listdir(copy.tmp), [])
                finally:
                    copy.remove()


class Reading(unittest.TestCase):
    def test_unknown_keys_warned(self):
        copy = Copy(PROBLEM)
        try:
            copy.replace("problem.yaml", "  memory: 256\n", "  memory: 256\n  colour: blue\n")
            copy.replace(POINTS, "secret/1-small-m: {max_score: 10}", "secret/1-small-m: {max_score: 10, weight: 2}")
            problem = reader.read(copy.problem)
            self.assertEqual(problem.warnings, (
                f"problem.yaml:{line_of(copy.text('problem.yaml'), 'colour')}: unknown key 'colour' in limits",
                f"{POINTS}:{line_of(copy.text(POINTS), 'weight')}: unknown key 'weight' in secret/1-small-m"))
        finally:
            copy.remove()

    def test_tree_read(self):
        """The tree's problem as the packages' tables state it."""
        problem = reader.read(PROBLEM)
        self.assertEqual([(g.name, g.points) for g in problem.groups],
                         [("1-small-m", 10), ("2-medium-m", 15), ("3-n-up-to-25", 50), ("4-n-from-26", 25)])
        self.assertEqual((problem.limits.time_seconds, problem.limits.memory_mib), (0.25, 256))
        self.assertEqual(problem.warnings, ())
        self.assertEqual(problem.solution, "submissions/accepted/solver.cpp")


class CommandLine(unittest.TestCase):
    def test_help_and_usage(self):
        done = subprocess.run([EXPORT, "--help"], capture_output=True, text=True)
        self.assertEqual(done.returncode, 0)
        self.assertIn("usage: jury/export", done.stdout)
        for arguments in ([], [PROBLEM], [PROBLEM, "out", "domjudge"], ["--bogus", PROBLEM, "out"]):
            with self.subTest(arguments):
                done = subprocess.run([EXPORT, *arguments], capture_output=True, text=True)
                self.assertEqual(done.returncode, 2)
                self.assertIn("usage: jury/export", done.stderr)


if __name__ == "__main__":
    unittest.main()
