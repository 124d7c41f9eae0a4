"""The Kattis scoring package of a problem, in the legacy format Kattis
hosts olympiads in, beside the pass-fail one: the same package with
`type: scoring`, a testdata.yaml in data/ and in each of its groups, and the
submissions in the folders Kattis scores them by. Written for jury/export
from the pass-fail package; read back for jury/check.

Each secret group scores its points when every test in it passes and 0 when
one fails (grader_flags min over accept_score P and reject_score 0; its
first failure decides, so the group stops there, on_reject break); secret/
sums its groups' scores and every group runs (on_reject continue), accepted
where any group is (accept_if_any_accepted); the samples score nothing and
the whole takes only secret/'s result (ignore_sample)."""

import os
import shutil

import yaml

from . import yamlfile
from .errors import Refused
from .files import write
from .verdict import Verdict

# The folders Kattis scores a submission by: a full score, a part of it, or
# none, then the verdict.
FULL, PARTIAL = "accepted", "partially_accepted"
# The default grader's order of the verdicts, the worst first: a score of 0
# is the worst verdict of the groups.
WORST_FIRST = (Verdict.RTE, Verdict.TLE, Verdict.WA)


def _yaml(data):
    return yaml.safe_dump(data, sort_keys=False)


def folder(submission):
    """The folder of the scoring package a submission goes in, by the score
    and the verdicts it must get."""
    if submission.cms_score == 100:
        return FULL
    if submission.cms_score > 0:
        return PARTIAL
    failures = {verdict for group, verdict in submission.outcomes if group != "sample"} - {Verdict.AC}
    return next(v for v in WORST_FIRST if v in failures).value


def unstated(problem):
    """Why the scoring package cannot score as the problem does, as a
    refusal's "FILE:LINE: reason", or None: the default grader sums the
    groups' minima and cannot make a group's points wait for other groups
    (require_pass)."""
    group = next((g for g in problem.groups if g.dependencies), None)
    if group is None:
        return None
    return (f"{group.where}: secret/{group.name} requires other groups passed, which a Kattis scoring package "
            "cannot state")


def write_package(problem, pass_fail, package):
    """The scoring package in the folder `package`, made from the pass-fail
    package in the folder `pass_fail`, for a problem `unstated` finds no
    fault with."""
    reason = unstated(problem)
    if reason is not None:
        raise Refused(reason)
    shutil.copytree(pass_fail, package)
    # The pass-fail package's own problem.yaml, which kattis.py wrote.
    with open(os.path.join(package, "problem.yaml"), encoding="utf-8") as file:
        legacy = yaml.safe_load(file)
    write(os.path.join(package, "problem.yaml"),
          yaml.safe_dump({**legacy, "type": "scoring",
                          # The contestants see each group's result, as on CMS and Polygon.
                          "grading": {"show_test_data_groups": True}}, allow_unicode=True, sort_keys=False))
    data = os.path.join(package, "data")
    write(os.path.join(data, "testdata.yaml"),
          _yaml({"on_reject": "continue", "range": "0 100", "grader_flags": "ignore_sample"}))
    write(os.path.join(data, "sample", "testdata.yaml"),
          _yaml({"on_reject": "continue", "range": "0 0", "accept_score": 0, "reject_score": 0,
                 "grader_flags": "min"}))
    write(os.path.join(data, "secret", "testdata.yaml"),
          _yaml({"on_reject": "continue", "range": "0 100", "grader_flags": "accept_if_any_accepted"}))
    for group in problem.groups:
        write(os.path.join(data, "secret", group.name, "testdata.yaml"),
              _yaml({"on_reject": "break", "range": f"0 {group.points}", "accept_score": group.points,
                     "reject_score": 0, "grader_flags": "min"}))
    submissions = os.path.join(package, "submissions")
    shutil.rmtree(submissions)
    for submission in problem.submissions:
        target = os.path.join(submissions, folder(submission), submission.name)
        if os.path.exists(target):
            raise Refused(f"two submissions are named {submission.name}, and the scoring package keeps them in "
                          f"one folder", submission.where)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copyfile(problem.file("submissions", submission.path), target)


# ---- reading a package back -------------------------------------------------

import dataclasses
import math

from . import kattis

# The default grader's words: how a group's verdict and its score are made
# from its members' (first_error and sum where none is named), and the two
# flags beside them.
VERDICT_MODES = ("first_error", "worst_error", "always_accept")
SCORE_MODES = ("sum", "avg", "min", "max")
OTHER_FLAGS = ("ignore_sample", "accept_if_any_accepted")
# worst_error's order of the verdicts, the worst first.
BADNESS = (Verdict.JE,) + WORST_FIRST
TESTDATA_KEYS = {"on_reject", "range", "accept_score", "reject_score", "grader_flags", "grading",
                 "input_validator_flags", "output_validator_flags"}


@dataclasses.dataclass(frozen=True)
class Settings:
    """One testdata.yaml as the default grader reads it."""
    on_reject: str = "break"          # "break": a group stops at its first rejected member; "continue"
    low: float = -math.inf            # range: the scores the group may have
    high: float = math.inf
    accept_score: float = 1.0         # a test's score where it passes, and where not
    reject_score: float = 0.0
    flags: frozenset = frozenset()    # grader_flags


def _number(value, what, path):
    if isinstance(value, bool) or not isinstance(value, (int, float)):
        raise Refused(f"{what} is not a number", path)
    return float(value)


def read_settings(path):
    """The Settings of one testdata.yaml; a key or flag the default grader
    does not know, or a custom grader, is refused: the check could not
    score as Kattis does."""
    data = yamlfile.load(path, path)
    if data is None:
        return Settings()
    if not isinstance(data, dict):
        raise Refused("is not a mapping", path)
    unknown = sorted(set(data) - TESTDATA_KEYS)
    if unknown:
        raise Refused(f"has the key '{unknown[0]}', which the legacy format does not know", path)
    if data.get("grading", "default") != "default":
        raise Refused("names a custom grader, which jury/check cannot score", path)
    on_reject = data.get("on_reject", "break")
    if on_reject not in ("break", "continue"):
        raise Refused(f"on_reject is {on_reject!r}, not break or continue", path)
    bounds = str(data.get("range", "-inf +inf")).split()
    try:
        low, high = (float(b) for b in bounds) if len(bounds) == 2 else (None, None)
    except ValueError:
        low = high = None
    if low is None or low > high:
        raise Refused(f"range is {data.get('range')!r}, not two numbers, the lower first", path)
    flags = str(data.get("grader_flags", "") or "").split()
    for flag in flags:
        if flag not in VERDICT_MODES + SCORE_MODES + OTHER_FLAGS:
            raise Refused(f"grader_flags has {flag}, which the default grader does not know", path)
    return Settings(on_reject, low, high, _number(data.get("accept_score", 1), "accept_score", path),
                    _number(data.get("reject_score", 0), "reject_score", path), frozenset(flags))


def settings_of(testdata, folder):
    """The settings a folder of data/ ("" for data/ itself, "secret/GROUP")
    is graded by: its own testdata.yaml's, else its nearest ancestor's,
    else the defaults."""
    while folder not in testdata:
        if folder == "":
            return Settings()
        folder = folder.rpartition("/")[0]
    return testdata[folder]


def _combine(settings, results):
    """A group's (verdict, score) from its members' results, in order."""
    verdicts = [v for v, _ in results]
    errors = [v for v in verdicts if v is not Verdict.AC]
    if "always_accept" in settings.flags or not errors or \
            ("accept_if_any_accepted" in settings.flags and Verdict.AC in verdicts):
        verdict = Verdict.AC
    elif "worst_error" in settings.flags:
        verdict = min(errors, key=lambda v: BADNESS.index(v) if v in BADNESS else len(BADNESS))
    else:
        verdict = errors[0]
    scores = [s for _, s in results]
    mode = next((m for m in SCORE_MODES if m in settings.flags), "sum")
    if not scores:
        score = 0.0
    elif mode == "sum":
        score = float(sum(scores))
    elif mode == "avg":
        score = sum(scores) / len(scores)
    else:
        score = float(min(scores) if mode == "min" else max(scores))
    if not settings.low <= score <= settings.high:
        # The default grader's judge error: a score outside its range.
        return Verdict.JE, score
    return verdict, score


def grade(testdata, paths, verdicts, folder=""):
    """The default grader's (verdict, score) of the folder `folder` of
    data/ ("" for the whole), from the test paths of the package ("sample/x",
    "secret/GROUP/x") and `verdicts`, each judged test's Verdict by its path.
    Each folder's members (its tests and its folders) are taken in the order
    of their names; a folder that breaks on a reject stops at the first
    member rejected; a test never judged is a judge error."""
    prefix = folder + "/" if folder else ""
    members = sorted({p[len(prefix):].split("/", 1)[0] for p in paths if p.startswith(prefix)})
    settings = settings_of(testdata, folder)
    results = []
    for member in members:
        path = prefix + member
        if path in paths:
            verdict = verdicts.get(path, Verdict.JE)
            result = (verdict, settings.accept_score if verdict is Verdict.AC else settings.reject_score)
        else:
            result = grade(testdata, paths, verdicts, path)
        if not (folder == "" and member == "sample" and "ignore_sample" in settings.flags):
            results.append(result)
        if result[0] is not Verdict.AC and settings.on_reject == "break":
            break
    return _combine(settings, results)


def read(package_dir):
    """The Kattis scoring package at `package_dir`: the tests as kattis.read
    reads them, each group's points what it scores with every test passed,
    its testdata.yaml files by folder, and where it holds each submission."""
    found = kattis.read(package_dir)
    faults = list(found.faults)
    legacy = yamlfile.load(os.path.join(package_dir, "problem.yaml"), os.path.join(package_dir, "problem.yaml"))
    if not isinstance(legacy, dict) or legacy.get("type") != "scoring":
        faults.append("the Kattis scoring package's problem.yaml does not say type: scoring")
    data = os.path.join(package_dir, "data")
    testdata = {}
    for folder, _, names in os.walk(data):
        if "testdata.yaml" in names:
            relative = os.path.relpath(folder, data).replace(os.sep, "/")
            testdata["" if relative == "." else relative] = read_settings(os.path.join(folder, "testdata.yaml"))
    paths = {t.name.replace(os.sep, "/") for t in found.tests}
    groups = []
    for group in found.groups:
        # kattis.read names a group by its folder under secret/, and the
        # tests in secret/ itself "secret".
        folder = group.name if group.name in ("sample", "secret") else f"secret/{group.name}"
        mine = {p for p in paths if p.startswith(folder + "/")}
        groups.append(dataclasses.replace(group, points=grade(testdata, mine, dict.fromkeys(mine, Verdict.AC),
                                                              folder)[1]))
    submissions = os.path.join(package_dir, "submissions")
    folders = {}
    for folder in sorted(os.listdir(submissions)) if os.path.isdir(submissions) else ():
        if os.path.isdir(os.path.join(submissions, folder)):
            for name in sorted(os.listdir(os.path.join(submissions, folder))):
                folders.setdefault(name, []).append(folder)
    return dataclasses.replace(found, system="kattis-scoring", groups=tuple(groups), faults=tuple(faults),
                               testdata=testdata, folders={n: tuple(f) for n, f in folders.items()})
