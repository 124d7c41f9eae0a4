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

def read_points(package):
    """Each secret group's points as the package's testdata.yaml state
    them, by group name, in the groups' order."""
    secret = os.path.join(package, "data", "secret")
    points = {}
    for name in sorted(os.listdir(secret)):
        path = os.path.join(secret, name, "testdata.yaml")
        if not os.path.isdir(os.path.join(secret, name)):
            continue
        if not os.path.isfile(path):
            raise Refused("no testdata.yaml: the group scores nothing", os.path.join(secret, name))
        settings = yamlfile.load(path, path)
        if not isinstance(settings, dict) or settings.get("grader_flags") != "min" \
                or settings.get("range") != f"0 {settings.get('accept_score')}":
            raise Refused("is not a group of min aggregation scoring its accept_score", path)
        points[name] = settings["accept_score"]
    return points


def score(points, passed):
    """The score of a submission that passes the groups `passed`, as the
    default grader sums the groups' minima."""
    return float(sum(p for name, p in points.items() if name in passed))
