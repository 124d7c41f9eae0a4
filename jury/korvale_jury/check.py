"""The whole jury check of a problem directory and its exported packages,
offline, with the project's own code only (jury/check is its command):

  - each system's tests read from its own package (kattis, kattis_scoring,
    cms, polygon read them back), the same tests in the same groups on all
    four, the
    problem's own tests (a package exported from another problem, or from
    an older form of this one, is refused), the CMS task's public tests the
    samples, every group's points (group_points.yaml's) and every limit the
    problem's;
  - the package's input validator on every test, which it must take, and on
    the invalid inputs, which it must refuse, with its own reason;
  - the judges (the two Kattis packages' output validators, the CMS
    checker, check.cpp) on every invalid output, which each must refuse;
  - every submission run by jury_runner as each system runs it, its verdict
    on Kattis and Polygon (and the Polygon tag's), its score on CMS, on the
    Kattis scoring package (by its testdata.yaml, as Kattis' default grader
    scores it, and in the folder its declared score puts it in), on Polygon
    and through CMS's Polygon loader beside the declared one, its verdict on
    each group the one submissions.yaml states, the judges agreeing on every
    test all judged;
  - the time margins: verifyproblem's rule, with its defaults, sets the
    limit to 5 times the slowest accepted run (time_multiplier) and runs
    every submission with twice the limit (time_safety_margin). The jury
    asks a margin wider than the second so that a judge twice as fast still
    sees it: every accepted run takes at most a fifth of the limit, and
    every time_limit_exceeded submission more than 3 times it on some test;
    a run stopped at a cap is over it, whatever the CPU time it had used.
Exits 0 when everything holds, 1 when something does not (each fault a
line after the table), 2 when it cannot check."""

import collections
import dataclasses
import hashlib
import math
import os
import re
import shutil
import subprocess
import sys

from . import cms, kattis, kattis_scoring, polygon, reader, runs
from .errors import Refused
from .verdict import Verdict

TOOL = "jury/check"
ROOT = os.path.dirname(runs.JURY)
TIME_MULTIPLIER = 5
# verifyproblem's time_safety_margin is 2; the jury's margin is wider.
SAFETY_MARGIN = 3
# Scores are compared to this closeness: far below the least share of a
# point any scoring gives, far above a float's rounding.
SCORE_CLOSENESS = 1e-6
# The Kattis exit statuses of a validator, and the testlib checker's
# refusals (wrong answer, wrong format).
KATTIS_VALID, KATTIS_INVALID = 42, 43
TESTLIB_REFUSALS = (1, 2)
REASON_ROOM = 160


class CannotCheck(Exception):
    """The check cannot go on: exit 2 with the reason."""


# ---- Where the problem and its packages are ---------------------------------

def default_name(problem_dir):
    """The packages' name for a problem folder: its own where the package
    tools take it, else its letters and digits, lowered."""
    folder = os.path.basename(os.path.realpath(problem_dir))
    if re.fullmatch(r"[a-z0-9]+", folder):
        return folder
    return re.sub(r"[^a-z0-9]", "", folder.lower())[:64] or "problem"


def export(session, problem_dir, name, out, systems=()):
    """jury/export of the problem into `out`; its own words where it fails."""
    done = session.run([os.path.join(runs.JURY, "export"), "--name", name, problem_dir, out, *systems])
    if done.returncode != 0:
        words = (done.stdout + done.stderr).decode("utf-8", "replace").strip()
        raise CannotCheck(f"jury/export fails on {problem_dir}:\n{words}")


def exported_name(packages, wanted):
    """The name of the export in `packages`: `wanted` where there is one by
    that name, else the only one, else the one exported last."""
    folder = os.path.join(packages, "kattis")
    if not os.path.isdir(packages):
        raise CannotCheck(f"{packages}: no such directory")
    names = sorted(n for n in os.listdir(folder) if os.path.isdir(os.path.join(folder, n))) \
        if os.path.isdir(folder) else []
    if not names:
        raise CannotCheck(f"{packages} holds no export of a problem: it has no kattis/NAME/")
    if wanted in names:
        return wanted
    return max(names, key=lambda n: os.stat(os.path.join(folder, n)).st_mtime)


def locate(session, arguments):
    """The problem's model, the packages' folder and their name: the tree's
    problem/ and the packages target's export with no argument; the problem
    exported here with PROBLEM_DIR alone; the given packages with both."""
    problem_dir, packages = arguments.problem, arguments.packages
    if problem_dir is None:
        build = [["cmake", "--preset", "default"], ["cmake", "--build", "--preset", "default", "--target", "packages"]]
        for command in build:
            done = session.run(command, cwd=ROOT)
            if done.returncode != 0:
                sys.stderr.write((done.stdout + done.stderr).decode("utf-8", "replace"))
                raise CannotCheck("the default preset's packages cannot be exported")
        problem_dir, packages = os.path.join(ROOT, "problem"), os.path.join(ROOT, "build", "default", "packages")
    name = arguments.name or default_name(problem_dir)
    problem = reader.read(problem_dir, name)
    fresh = None
    if packages is None:
        packages = session.path("packages")
        export(session, problem.path, name, packages)
    else:
        packages = os.path.abspath(packages)
        name = exported_name(packages, arguments.name or name)
        # The problem's own tests, made as its export makes them, to hold
        # the given packages to.
        fresh = session.path("fresh")
        export(session, problem.path, name, fresh, ("kattis",))
        fresh = kattis.read(os.path.join(fresh, "kattis", name))
    return problem, packages, name, fresh


# ---- The packages' tests ----------------------------------------------------

def digest(test):
    """A test's key: its input's and its answer's bytes, so that the packages'
    tests are matched whatever each names them and in whatever order it runs
    them. None where a file is missing."""
    key = hashlib.sha256()
    for path in (test.input, test.answer):
        try:
            with open(path, "rb") as file:
                key.update(hashlib.sha256(file.read()).digest())
        except OSError:
            return None
    return key.hexdigest()


@dataclasses.dataclass
class Packages:
    kattis: object
    scoring: object       # the Kattis scoring package
    cms: object
    polygon: object
    keys: dict            # system -> {test name: key}
    group_map: set        # (Kattis group, CMS group, Polygon group, Kattis scoring group) of the tests all hold

    def of(self, system):
        return self.scoring if system == SCORING else getattr(self, system)


# Each system as the runner and the export's folders name it.
SCORING = "kattis-scoring"
SYSTEMS = ("kattis", SCORING, "cms", "polygon")
SYSTEM_NAMES = {"kattis": "Kattis", SCORING: "Kattis scoring", "cms": "CMS", "polygon": "Polygon"}
READERS = {"kattis": kattis, SCORING: kattis_scoring, "cms": cms, "polygon": polygon}


def read_packages(session, packages, name, fail):
    found = {}
    for system in SYSTEMS:
        module, folder = READERS[system], system
        path = os.path.join(packages, folder, name)
        if not os.path.isdir(path):
            raise CannotCheck(f"{packages} holds no {SYSTEM_NAMES[system]} export of {name}: it has no {folder}/{name}/")
        found[system] = module.read(path, session.work) if module is polygon else module.read(path)
        for fault in found[system].faults:
            fail(fault)
    keys = {}
    for system, package in found.items():
        keys[system] = {t.name: digest(t) for t in package.tests}
        if None in keys[system].values():
            fail(f"the {SYSTEM_NAMES[system]} package lacks some of the test files it lists")
    return Packages(found["kattis"], found[SCORING], found["cms"], found["polygon"], keys, set())


def by_key(package, keys):
    return {keys[t.name]: t for t in package.tests if keys[t.name] is not None}


def compare_tests(problem, packages, fresh, fail):
    """The packages hold the same tests, those of the problem where `fresh`
    (its tests as made here) is given, in the same groups, with the
    problem's points and limits."""
    kattis_tests = by_key(packages.kattis, packages.keys["kattis"])
    count = len(packages.kattis.tests)
    if fresh is not None:
        # Held to the tests as the problem makes them now, one for one: by
        # their bytes on every system, and by their names too on Kattis,
        # whose names are the problem's.
        made = [(t.name, digest(t)) for t in fresh.tests]
        differ = []
        for system in SYSTEMS:
            held = [(t.name, packages.keys[system][t.name]) for t in packages.of(system).tests]
            # Kattis names the tests as the problem does; the others by
            # number, so only their bytes tell.
            identity = (lambda pair: pair) if system == "kattis" else (lambda pair: pair[1])
            made_count = collections.Counter(map(identity, made))
            held_count = collections.Counter(map(identity, held))
            lacking, more = made_count - held_count, held_count - made_count
            missing = (sum(lacking.values()), next((n for n, k in made if lacking[identity((n, k))] > 0), None))
            extra = (sum(more.values()), next((n for n, k in held if more[identity((n, k))] > 0), None))
            if missing[0] or extra[0]:
                what = []
                if missing[0]:
                    what.append(f"lacks {missing[0]} of the problem's tests, such as {missing[1]}")
                if extra[0]:
                    what.append(f"has {extra[0]} tests the problem has not, such as its {extra[1]}")
                differ.append(f"the {SYSTEM_NAMES[system]} package {' and '.join(what)}")
        if len(differ) == len(SYSTEMS):
            raise CannotCheck(f"{os.path.dirname(os.path.dirname(packages.kattis.path))} is no export of "
                              f"{problem.path} as it stands: {differ[0]}")
        for line in differ:
            fail(line)
    declared = ["sample"] + [g.name for g in problem.groups]
    held_groups = sorted({t.group for t in packages.kattis.tests})
    if held_groups != sorted(declared):
        fail(f"the Kattis package's groups ({' '.join(held_groups)}) are not the problem's, sample and "
             f"group_points.yaml's ({' '.join(sorted(declared))})")
    for system in (SCORING, "cms", "polygon"):
        package = packages.of(system)
        held = by_key(package, packages.keys[system])
        if len(package.tests) != count:
            fail(f"the {SYSTEM_NAMES[system]} package has {len(package.tests)} tests where the Kattis package has "
                 f"{count}")
        missing = [t.name for k, t in kattis_tests.items() if k not in held]
        extra = [t.name for k, t in held.items() if k not in kattis_tests]
        if missing:
            fail(f"the {SYSTEM_NAMES[system]} package lacks {len(missing)} of the Kattis package's tests, "
                 f"such as {missing[0]}")
        if extra:
            fail(f"the {SYSTEM_NAMES[system]} package has {len(extra)} tests the Kattis package has not, "
                 f"such as its {extra[0]}")
    cms_tests = by_key(packages.cms, packages.keys["cms"])
    polygon_tests = by_key(packages.polygon, packages.keys["polygon"])
    scoring_tests = by_key(packages.scoring, packages.keys[SCORING])
    packages.group_map = {(t.group, cms_tests[k].group, polygon_tests[k].group, scoring_tests[k].group)
                          for k, t in kattis_tests.items() if k in cms_tests and k in polygon_tests and k in scoring_tests}
    # Each Kattis group is one group of each other package, and back.
    for column, system in ((1, "CMS"), (2, "Polygon"), (3, "Kattis scoring")):
        if column == 1 and packages.cms.score_type not in cms.GROUP_SCORE_TYPES:
            continue
        pairs = {(row[0], row[column]) for row in packages.group_map}
        if len({a for a, _ in pairs}) != len(pairs) or len({b for _, b in pairs}) != len(pairs):
            fail(f"the {system} package groups the tests otherwise than the Kattis package")
    samples = sorted(int(cms_tests[k].name) for k, t in kattis_tests.items() if t.group == "sample" and k in cms_tests)
    public = ",".join(packages.cms.public)
    if public != ",".join(map(str, samples)):
        fail(f"the CMS task's public tests are {public or 'none'}, not the samples ({','.join(map(str, samples))})")
    points = {"sample": 0, **{g.name: g.points for g in problem.groups}}
    cms_points = {g.name: g.points for g in packages.cms.groups}
    polygon_points = {g.name: g.points for g in packages.polygon.groups}
    scoring_points = {g.name: g.points for g in packages.scoring.groups}
    for group in sorted(declared):
        want = points[group]
        # What the check holds the group's points to, as messages name it.
        wanted = f"{want}" if group == "sample" else f"group_points.yaml's {want}"
        row = next((r for r in sorted(packages.group_map) if r[0] == group), None)
        if row is None:
            continue
        got = cms_points.get(row[1])
        if got is None or abs(got - want) > SCORE_CLOSENESS:
            fail(f"the CMS task gives the group {group} {'no' if got is None else f'{got:g}'} points, not {wanted}")
        got = polygon_points.get(row[2])
        if got != want:
            fail(f"problem.xml gives the group {group} {'no' if got is None else f'{got:g}'} points, not {wanted}")
        got = scoring_points.get(row[3])
        if got is None or abs(got - want) > SCORE_CLOSENESS:
            fail(f"the Kattis scoring package's testdata.yaml give the group {group} "
                 f"{'no' if got is None else f'{got:g}'} points, not {wanted}")
    compare_loader(packages.polygon, fail)
    compare_limits(problem, packages, fail)


def compare_loader(package, fail):
    """CMS's Polygon loader scores by groups, each one of problem.xml's whole."""
    if package.loader is None:
        fail("CMS's Polygon loader scores the Polygon package by Sum: files/cms_conf.py gives it no groups")
        return
    score_type, groups = package.loader
    if score_type not in cms.GROUP_SCORE_TYPES:
        fail(f"CMS's Polygon loader scores the Polygon package by {score_type}: files/cms_conf.py gives it no groups")
        return
    size = {}
    for test in package.tests:
        size[test.group] = size.get(test.group, 0) + 1
    for number, group in enumerate(groups, 1):
        names = {t.group for t in group.tests}
        if len(names) > 1:
            fail(f"the Polygon package's files/cms_conf.py: its group {number} spans groups of problem.xml")
            return
        if names and len(group.tests) != size[next(iter(names))]:
            fail(f"the Polygon package's files/cms_conf.py: its group {number} is not the whole of the group "
                 f"{next(iter(names))}")
            return


def compare_limits(problem, packages, fail):
    limit, memory = problem.limits.time_seconds, problem.limits.memory_mib
    for system, where, unit in (("kattis", "domjudge-problem.ini's time limit", 1),
                                (SCORING, "the Kattis scoring package's domjudge-problem.ini's time limit", 1),
                                ("cms", "the CMS task's time limit", 1), ("polygon", "problem.xml's time limit", 1000)):
        got = packages.of(system).time_limit
        if got is None or abs(got - limit) > 1e-9:
            shown = "none" if got is None else f"{got * unit:g}"
            fail(f"{where} is {shown}{' ms' if unit == 1000 else ''}, not problem.yaml's {limit:g} s")
    for system, where in (("kattis", "the Kattis package's memory limit"),
                          (SCORING, "the Kattis scoring package's memory limit"), ("cms", "the CMS task's memory limit"),
                          ("polygon", "problem.xml's memory limit")):
        got = packages.of(system).memory_mib
        if got != memory:
            fail(f"{where} is {'none' if got is None else f'{got:g} MiB'}, not problem.yaml's {memory} MiB")


# ---- The validators and the judges ------------------------------------------

def reason(data):
    """A program's own words: what it wrote, on one line, cut short."""
    return " ".join(data.decode("utf-8", "replace").split())[:REASON_ROOM]


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as file:
        file.write(data)


def check_input_validators(session, problem, packages, fail):
    invalid = []
    for item in problem.invalid_inputs:
        path = session.path("invalid_input", item.name)
        write(path, item.input)
        invalid.append((item.name, path))
    if not invalid:
        fail("the problem declares no invalid inputs for the validator to refuse")
    tests = packages.kattis.tests
    for number, validator in enumerate(packages.kattis.input_validators):
        program = session.path(f"input_validator{number}")
        shown = os.path.basename(validator)
        if runs.compile_cxx(session, [validator], program) is not None:
            fail(f"the input validator {shown} does not compile")
            continue

        def validate(path):
            with open(path, "rb") as stdin:
                return session.run([program], stdin=stdin)

        for test, done in zip(tests, session.parallel(validate, [t.input for t in tests])):
            if done.returncode != KATTIS_VALID:
                fail(f"the input validator {shown} refuses {test.name} (exit status {done.returncode}): "
                     f"{reason(done.stdout + done.stderr)}")
        for (name, _), done in zip(invalid, session.parallel(validate, [p for _, p in invalid])):
            if done.returncode != KATTIS_INVALID:
                fail(f"the input validator {shown} takes the invalid input {name} "
                     f"(exit status {done.returncode}, not {KATTIS_INVALID})")
    if not packages.kattis.input_validators:
        fail("the Kattis package has no input validator")
    print(f"input validators: {len(packages.kattis.input_validators)}, on {len(tests)} test inputs and "
          f"{len(invalid)} invalid ones", flush=True)


@dataclasses.dataclass(frozen=True)
class Judges:
    kattis: str     # the output validator's program
    scoring: str    # the Kattis scoring package's own
    cms: str        # the CMS checker
    polygon: str    # check.cpp, compiled

    def of(self, system):
        return self.scoring if system == SCORING else getattr(self, system)


def build_output_validator(session, package, folder):
    """A Kattis package's output validator as Kattis makes it, in the work
    folder `folder`: by its folder's build script where it has one, else
    its sources compiled together."""
    whose = f"the {SYSTEM_NAMES[package.system]} package's output validator"
    folder = session.path(folder)
    shutil.copytree(package.judge, folder)
    if os.path.isfile(os.path.join(folder, "build")):
        done = session.run(["./build"], cwd=folder)
        if done.returncode != 0:
            raise CannotCheck(f"{whose}'s build script fails: {reason(done.stdout + done.stderr)}")
        program = os.path.join(folder, "run")
        if not os.access(program, os.X_OK):
            raise CannotCheck(f"{whose}'s build leaves no executable run")
        return program
    program = folder + "_program"
    failed = runs.compile_cxx(session, [folder], program)
    if failed is not None:
        raise CannotCheck(f"{whose} does not compile: {failed}")
    return program


def build_judges(session, packages):
    """Each system's judge, as the system makes it: each Kattis package's
    output validator; the CMS task's checker as it is; check.cpp compiled."""
    output_validator = build_output_validator(session, packages.kattis, "output_validator")
    scoring = build_output_validator(session, packages.scoring, "scoring_output_validator")
    checker = packages.cms.judge
    if not os.access(checker, os.X_OK):
        raise CannotCheck("the CMS task has no checker (check/checker)")
    if not os.path.isfile(packages.polygon.judge):
        raise CannotCheck("the Polygon package has no files/check.cpp")
    check = session.path("polygon_check")
    failed = runs.compile_cxx(session, [packages.polygon.judge], check)
    if failed is not None:
        raise CannotCheck(f"the Polygon package's check.cpp does not compile: {failed}")
    return Judges(output_validator, scoring, checker, check)


def check_judges(session, problem, judges, fail):
    """Every invalid output refused by every judge."""
    for item in problem.invalid_outputs:
        base = session.path("invalid_output", item.name)
        for part, data in ((".in", item.input), (".ans", item.answer), (".out", item.output)):
            write(base + part, data)
        shown = f"invalid_output/{item.name}"
        feedback = session.path("feedback")
        os.makedirs(feedback, exist_ok=True)
        for system, judge in (("kattis", judges.kattis), (SCORING, judges.scoring)):
            with open(base + ".out", "rb") as output:
                status = session.run([judge, base + ".in", base + ".ans", feedback], stdin=output).returncode
            if status != KATTIS_INVALID:
                whose = "the" if system == "kattis" else "the Kattis scoring package's"
                fail(f"{whose} output validator takes the {shown} (exit status {status}, not {KATTIS_INVALID})")
        done = session.run([judges.cms, base + ".in", base + ".ans", base + ".out"])
        lines = done.stdout.decode("utf-8", "replace").splitlines()
        score = lines[0].strip() if done.returncode == 0 and lines else "failed" if done.returncode else "nothing"
        if score not in ("0", "0.0"):
            fail(f"the CMS checker scores the {shown} {score}, not 0")
        status = session.run([judges.polygon, base + ".in", base + ".out", base + ".ans"]).returncode
        if status not in TESTLIB_REFUSALS:
            fail(f"check.cpp takes the {shown} (exit status {status}, not 1 or 2)")
    if not problem.invalid_outputs:
        fail("the problem declares no invalid outputs for the judges to refuse")
    print(f"judges: the output validators of both Kattis packages, the CMS checker and check.cpp, on "
          f"{len(problem.invalid_outputs)} invalid outputs", flush=True)


# ---- Running the submissions ------------------------------------------------

@dataclasses.dataclass
class Judging:
    """One system's judging of one submission: its tests' judgements in the
    order run, or the runner's failure."""
    tests: tuple                 # the package.Test of each judgement, in order
    judgements: list
    failure: str = ""

    def outcome(self):
        """The verdict (the first test's that is not AC), and the test that
        decided it; AC with no test when all pass."""
        for test, j in zip(self.tests, self.judgements):
            if j.verdict is not Verdict.AC:
                return j.verdict, test, j
        return (Verdict.AC, None, None) if self.judgements else (Verdict.JE, None, None)

    def slowest(self):
        pairs = list(zip(self.tests, self.judgements))
        return max(pairs, key=lambda p: p[1].cpu) if pairs else (None, None)


def run_system(session, runner, problem, packages, judges, program, number, system):
    """One system's judging of the compiled `program`."""
    limit, memory = problem.limits.time_seconds, problem.limits.memory_mib
    package = packages.of(system)
    tests = package.tests
    # The runner skips the rest of a group once a test of it fails: on the
    # Kattis scoring package, a group whose testdata.yaml says on_reject
    # continue runs every test, each a group of its own to the runner.
    groups = [t.group for t in tests]
    if system == SCORING:
        groups = [g if kattis_scoring.settings_of(package.testdata, t.name.rpartition("/")[0]).on_reject == "break"
                  else t.name for g, t in zip(groups, tests)]
    index = {g: i for i, g in enumerate(dict.fromkeys(groups))}
    got = runner.judge(system, package.files, tests, [index[g] for g in groups],
                       session.path("scratch", f"{number}.{system}"), limit, SAFETY_MARGIN * limit, memory,
                       judges.of(system), program)
    if isinstance(got, str):
        return Judging((), [], got)
    return Judging(tuple(tests[j.index] for j in got), got)


def compile_submissions(session, problem):
    """Each submission compiled as a judge compiles it: its program, or
    the compiler's first line."""
    os.makedirs(session.path("programs"), exist_ok=True)

    def build(item):
        number, submission = item
        program = session.path("programs", str(number))
        failed = runs.compile_cxx(session, [problem.file("submissions", submission.path)], program)
        return program if failed is None else "CE: " + failed

    return session.parallel(build, list(enumerate(problem.submissions)))


# ---- Scores -------------------------------------------------------------------

def cms_score(package, judging):
    """Each group's points times its least outcome (GroupMin), or each
    test's points times its outcome (Sum); a group the runner did not reach
    scores nothing."""
    least = {}
    for test, j in zip(judging.tests, judging.judgements):
        least[test.group] = min(least.get(test.group, 1.0), j.score)
    return sum(g.points * least[g.name] for g in package.groups if g.name in least)


def polygon_score(package, judging):
    """A complete-group group scores its points when all its tests and all
    the groups it depends on pass; an each-test group the share of its
    points of each test passed."""
    passed = {}
    for test, j in zip(judging.tests, judging.judgements):
        passed[test.group] = passed.get(test.group, 0) + (j.verdict is Verdict.AC)
    whole = {g.name: bool(g.tests) and passed.get(g.name, 0) == len(g.tests) for g in package.groups}
    total = 0.0
    for group in package.groups:
        if not all(whole.get(d, False) for d in group.dependencies):
            continue
        if group.each_test:
            total += group.points * passed.get(group.name, 0) / len(group.tests) if group.tests else 0
        elif whole[group.name]:
            total += group.points
    return total


def loader_score(package, judging):
    """Through CMS's Polygon loader: each of its groups' points times its
    least outcome, from the Polygon judging; a test the runner skipped is of
    a group already at 0."""
    if package.loader is None:
        return 0.0
    passed = {t.name for t, j in zip(judging.tests, judging.judgements) if j.verdict is Verdict.AC}
    return sum(g.points for g in package.loader[1] if all(t.name in passed for t in g.tests))


def scoring_grade(package, judging):
    """The Kattis scoring package's (verdict, score), as its default grader
    makes them from the testdata.yaml files."""
    verdicts = {t.name: j.verdict for t, j in zip(judging.tests, judging.judgements)}
    return kattis_scoring.grade(package.testdata, {t.name for t in package.tests}, verdicts)


def group_verdicts(judging):
    """Each group's verdict in a judging, by the group's name: that of its
    first test not accepted, with that test; AC with none where every test
    judged passes."""
    found = {}
    for test, j in zip(judging.tests, judging.judgements):
        if found.get(test.group, (Verdict.AC, None))[0] is Verdict.AC:
            found[test.group] = (j.verdict, None if j.verdict is Verdict.AC else test)
    return found


def check_group_verdicts(submission, judging, fail):
    """Each group's verdict the one submissions.yaml states for it: AC where
    it permits only AC, else its required verdict; a mark for the row."""
    got = group_verdicts(judging)
    wrong = []
    for key, want in submission.outcomes:
        group = key.split("/", 1)[1] if key.startswith("secret/") else key
        if group not in got:
            continue
        verdict, test = got[group]
        if verdict is want:
            continue
        wrong.append(key)
        if want is Verdict.AC:
            fail(f"{submission.path} fails {key} with {verdict.short} on {test.name}, where {submission.where} "
                 "permits only AC")
        elif verdict is Verdict.AC:
            fail(f"{submission.path} passes {key}, where {submission.where} requires {want.short}")
        else:
            fail(f"{submission.path} fails {key} with {verdict.short} on {test.name}, where {submission.where} "
                 f"permits only AC and {want.short}")
    return f"groups {' '.join(wrong)} not as declared" if wrong else None


def fits_folder(folder, verdict, score, top):
    """The Kattis scoring package's folder takes a submission so graded:
    accepted/ the top score, partially_accepted/ an accepted one below it
    and above 0, a verdict's folder that verdict."""
    if folder == kattis_scoring.FULL:
        return verdict is Verdict.AC and same_score(score, top)
    if folder == kattis_scoring.PARTIAL:
        return verdict is Verdict.AC and score > SCORE_CLOSENESS and not same_score(score, top)
    return verdict.value == folder


def check_scoring_folder(package, submission, verdict, score, fail):
    """The Kattis scoring package holds the submission in the one folder its
    declared score puts it in, and its grading there fits that folder."""
    want = kattis_scoring.folder(submission)
    held = package.folders.get(submission.name, ())
    if held != (want,):
        where = " and ".join(f"{f}/" for f in held) or "none of its folders"
        fail(f"the Kattis scoring package holds {submission.path} in {where}, not {want}/ as its declared score "
             f"{number(submission.cms_score)} puts it")
        return f"kattis-scoring folder {' '.join(held) or 'none'}"
    top = kattis_scoring.settings_of(package.testdata, "").high
    if not fits_folder(want, verdict, score, top):
        fail(f"{submission.path} gets {verdict.short} scoring {number(score)} on the Kattis scoring package, "
             f"which its folder {want}/ does not take")
        return f"kattis-scoring not {want}"
    return None


def same_score(got, declared):
    return abs(got - declared) <= SCORE_CLOSENESS


def disagreement(packages, judgings):
    """The first test (by its Kattis name) that all three judged and on
    which their judges differ on whether it passed; runs that did not end
    within the limit are no judge's word."""
    unjudged = (Verdict.TLE, Verdict.RTE, Verdict.JE)
    passes = {}
    for system in SYSTEMS:
        keys = packages.keys[system]
        passes[system] = {keys[t.name]: j.verdict for t, j in zip(judgings[system].tests, judgings[system].judgements)}
    for test in packages.kattis.tests:
        key = packages.keys["kattis"][test.name]
        verdicts = [passes[s].get(key) for s in SYSTEMS]
        if None in verdicts or any(v in unjudged for v in verdicts):
            continue
        if len({v is Verdict.AC for v in verdicts}) > 1:
            return test.name
    return None


# ---- The table ---------------------------------------------------------------

ROW = "{:<42} {:<4} {:<7} {:<7} {:<11} {:<11} {:<11} {:<11} {:<14} {:<30} {}"


def number(value):
    return f"{value:.6g}"


@dataclasses.dataclass
class Timing:
    """A submission's Kattis runs as the margins read them."""
    entry: str
    worst: float          # the CPU time shown
    test: str             # the test it was on
    capped: bool          # that run stopped at a cap
    over: bool            # some run stopped at a cap or took more than the margin


def timing(entry, judging, margin):
    over = [(t, j) for t, j in zip(judging.tests, judging.judgements) if j.capped or j.cpu > margin]
    test, j = over[0] if over else judging.slowest()
    if j is None:
        return Timing(entry, 0.0, "-", False, False)
    return Timing(entry, j.cpu, test.name, j.capped, bool(over))


def judge_row(problem, packages, submission, judgings, compile_failure, fail):
    """The table's row of one submission, each fault told to `fail`."""
    entry, want = submission.path, submission.verdict
    marks = []
    if compile_failure:
        kattis_verdict = polygon_verdict = Verdict.CE
        cms_got = polygon_got = loader_got = scoring_got = 0.0
        shown, deciding, message, polygon_at, polygon_message = "0 s", "-", compile_failure, "-", compile_failure
        timed = Timing(entry, 0.0, "-", False, False)
    else:
        for system in SYSTEMS:
            if judgings[system].failure:
                fail(f"{entry}: the runner failed on {system}: {judgings[system].failure}")
        kattis_verdict, at, j = judgings["kattis"].outcome()
        polygon_verdict, polygon_test, pj = judgings["polygon"].outcome()
        timed = timing(entry, judgings["kattis"], 2 * problem.limits.time_seconds)
        if kattis_verdict in (Verdict.AC, Verdict.TLE):
            deciding, message = timed.test, ""
            for t, jj in zip(judgings["kattis"].tests, judgings["kattis"].judgements):
                if t.name == timed.test:
                    message = jj.message
        else:
            deciding, message = at.name, j.message
        polygon_at = polygon_test.name if polygon_test is not None else "?"
        polygon_message = pj.message if pj is not None else ""
        shown = f"{timed.worst:.3f} s" + (", cap" if timed.capped else "")
        cms_got = cms_score(packages.cms, judgings["cms"])
        polygon_got = polygon_score(packages.polygon, judgings["polygon"])
        loader_got = loader_score(packages.polygon, judgings["polygon"])
        scoring_verdict, scoring_got = scoring_grade(packages.scoring, judgings[SCORING])
        for mark in (check_scoring_folder(packages.scoring, submission, scoring_verdict, scoring_got, fail),
                     check_group_verdicts(submission, judgings[SCORING], fail)):
            if mark:
                marks.append(mark)
        disagreeing = disagreement(packages, judgings)
        if disagreeing is not None:
            marks.append(f"judges disagree on {disagreeing}")
            fail(f"{entry}: the Kattis validators, the CMS checker and check.cpp disagree on {disagreeing}")
        for system in ("kattis", SCORING, "polygon"):
            for t, jj in zip(judgings[system].tests, judgings[system].judgements):
                if jj.verdict is Verdict.JE:
                    fail(f"{entry}: {system}'s judge failed: {t.name} {jj.message}")
                    break
    if kattis_verdict is not want:
        marks.append(f"kattis not {want.short}")
        fail(f"{entry} got {kattis_verdict.short} on Kattis, not {want.short}")
    tag = packages.polygon.tags.get(submission.name)
    if tag is None:
        marks.append("no Polygon tag")
        fail(f"{entry} is not among problem.xml's solutions")
    else:
        if tag not in polygon.ALLOWED_TAGS[submission.folder]:
            marks.append(f"tag {tag}")
            fail(f"{entry} is tagged {tag} in problem.xml, which no {submission.folder} submission is")
        tag_wants = polygon.TAG_VERDICTS.get(tag)
        fits = polygon_verdict is not Verdict.AC if tag_wants is None and tag == "rejected" else polygon_verdict is tag_wants
        if not fits:
            marks.append(f"polygon not {tag}")
            fail(f"{entry} got {polygon_verdict.short} on Polygon (on {polygon_at}: {polygon_message}), "
                 f"not its tag's {tag}")
    declared_cms, declared_polygon = submission.cms_score, submission.polygon_score
    for got, declared, system, where in ((cms_got, declared_cms, "cms", "on CMS"),
                                         (loader_got, declared_cms, "cms from polygon",
                                          "through CMS's Polygon loader"),
                                         (scoring_got, declared_cms, "kattis-scoring",
                                          "on the Kattis scoring package"),
                                         (polygon_got, declared_polygon, "polygon", "on Polygon")):
        if not same_score(got, declared):
            marks.append(f"{system} not {number(declared)}")
            fail(f"{entry} scores {number(got)} {where}, not {number(declared)}")
    row = ROW.format(entry, want.short, kattis_verdict.short, polygon_verdict.short,
                     f"{number(cms_got)} ({number(declared_cms)})", f"{number(scoring_got)} ({number(declared_cms)})",
                     f"{number(polygon_got)} ({number(declared_polygon)})",
                     f"{number(loader_got)} ({number(declared_cms)})", shown, deciding, message)
    if marks:
        row += " <- " + ", ".join(marks)
    print(row.rstrip(), flush=True)
    return timed


def floor_to(value, places):
    """`value` cut down to `places` decimals: a ratio shown never rounds up
    past the rule it is held to."""
    scale = 10 ** places
    return math.floor(value * scale) / scale


def check_margins(problem, timings, fail):
    limit = problem.limits.time_seconds
    bound, margin = limit / TIME_MULTIPLIER, limit * SAFETY_MARGIN
    print()
    print(f"time limit {limit:g} s of CPU time; the margins: every accepted run at most 1/{TIME_MULTIPLIER} "
          f"of it ({bound:g} s), every time_limit_exceeded submission over {SAFETY_MARGIN} times it ({margin:g} s) "
          "on some test; a run stopped at a cap is over it")
    accepted = [t for folder, t in timings if folder == "accepted"]
    if accepted:
        slowest = max(accepted, key=lambda t: t.worst)
        times = f"{floor_to(limit / slowest.worst, 1):g}" if slowest.worst > 0 else "inf"
        print(f"slowest accepted run:   {slowest.worst:.3f} s ({slowest.entry} on {slowest.test}), the limit {times} times it")
        if slowest.worst > bound or slowest.capped:
            fail(f"the slowest accepted run takes more than {bound:g} s")
    slow = [t for folder, t in timings if folder == "time_limit_exceeded"]
    if not slow:
        print("fastest over the limit: none (no time_limit_exceeded submission)")
        return
    # The least over of them: a run under the margin before any capped one.
    fastest = min(slow, key=lambda t: (t.over, t.capped, t.worst))
    times = f"{floor_to(fastest.worst / limit, 2):g}"
    if fastest.capped:
        times = f"at least {times} (stopped at a cap)"
    print(f"fastest over the limit: {fastest.worst:.3f} s ({fastest.entry} on {fastest.test}), {times} times the limit")
    for t in slow:
        if not t.over:
            fail(f"a time_limit_exceeded submission takes no more than {margin:g} s on any test: {t.entry}")


def check_carried(problem, packages, fail):
    """The Kattis packages and the Polygon package carry every submission as
    it is (the scoring package in the folder its declared score puts it)."""
    def same(a, b):
        try:
            with open(a, "rb") as x, open(b, "rb") as y:
                return x.read() == y.read()
        except OSError:
            return False
    for submission in problem.submissions:
        source = problem.file("submissions", submission.path)
        if not same(source, os.path.join(packages.kattis.submissions, submission.path)):
            fail(f"the Kattis package does not carry {submission.path} as it is")
        if not same(source, os.path.join(packages.scoring.submissions, kattis_scoring.folder(submission),
                                         submission.name)):
            fail(f"the Kattis scoring package does not carry {submission.path} as it is in "
                 f"{kattis_scoring.folder(submission)}/")
        if not same(source, os.path.join(packages.polygon.submissions, submission.name)):
            fail(f"the Polygon package does not carry {submission.path} as it is")


# ---- The whole check -----------------------------------------------------------

def prepare(session, arguments, fail):
    """The problem, its packages read and held to it and each other, and
    the judges built: what the check and the rejections table share."""
    problem, packages_dir, name, fresh = locate(session, arguments)
    packages = read_packages(session, packages_dir, name, fail)
    compare_tests(problem, packages, fresh, fail)
    return problem, packages, build_judges(session, packages)


def check(session, arguments):
    problems = []
    fail = problems.append
    problem, packages, judges = prepare(session, arguments, fail)
    check_input_validators(session, problem, packages, fail)
    check_judges(session, problem, judges, fail)
    check_carried(problem, packages, fail)
    try:
        runner = runs.Runner(session)
    except RuntimeError as error:
        raise CannotCheck(str(error)) from None
    programs = compile_submissions(session, problem)
    jobs = [(number, system) for number, program in enumerate(programs) if not program.startswith("CE: ")
            for system in SYSTEMS]
    progress = {"done": 0}

    def judge(job):
        number, system = job
        judging = run_system(session, runner, problem, packages, judges, programs[number], number, system)
        progress["done"] += 1
        if sys.stdout.isatty():
            print(f"\rjudged {progress['done']} of {len(jobs)} runs", end="", flush=True)
        return judging

    judged = dict(zip(jobs, session.parallel(judge, jobs)))
    results = [{s: judged[(n, s)] for s in SYSTEMS} if (n, SYSTEMS[0]) in judged else None
               for n in range(len(programs))]
    if sys.stdout.isatty():
        print("\r\033[K", end="")
    print(ROW.format("submission", "want", "kattis", "polygon", "cms score", "kat. score", "pol. score", "cms (pol.)",
                     "worst time", "deciding test", "judge's message"))
    timings = []
    for submission, program, judgings in zip(problem.submissions, programs, results):
        failure = program if program.startswith("CE: ") else ""
        timings.append((submission.folder, judge_row(problem, packages, submission, judgings, failure, fail)))
    check_margins(problem, timings, fail)
    if not problems:
        print(f"{TOOL}: every submission got its folder's verdict, its verdict on each group and its declared "
              "scores, and the margins hold")
        return 0
    print()
    for line in problems:
        print(f"{TOOL}: {line}")
    print(f"{TOOL}: FAILED")
    return 1


def arguments_parser(tool, description):
    import argparse
    parser = argparse.ArgumentParser(prog=tool, description=description)
    parser.add_argument("--name", help="the packages' short name ([a-z0-9]+; the problem folder's name by default)")
    parser.add_argument("problem", nargs="?", metavar="PROBLEM_DIR",
                        help="the problem directory (the tree's problem/ by default)")
    parser.add_argument("packages", nargs="?", metavar="PACKAGES_DIR",
                        help="its exported packages (exported here by default)")
    return parser


def main(argv, tool=TOOL, body=check, description=__doc__.split("\n\n")[0]):
    """A tool's main over a session: exit 2 where it cannot check, 128 + the
    signal's number where a signal stops it, each with one line."""
    parser = arguments_parser(tool, description)
    arguments = parser.parse_args(argv)
    if arguments.problem is None and arguments.packages is None and arguments.name:
        parser.error("--name needs PROBLEM_DIR")
    try:
        with runs.Session(tool) as session:
            return body(session, arguments)
    except runs.Stopped as stop:
        print(f"{tool}: stopped by {stop}", file=sys.stderr)
        return 128 + stop.signum
    except (Refused, CannotCheck) as error:
        print(f"{tool}: {error}", file=sys.stderr)
        return 2
    except BrokenPipeError:
        return 1
