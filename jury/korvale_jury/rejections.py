"""Which of the problem's own submissions each test rejects, for a jury
choosing the tests to keep (jury/rejections is its command): every
submission run by jury_runner on EVERY test of the Kattis package, none
skipped after a failure, each test judged by the CMS checker on its own; a
test rejects a submission where its verdict there is not AC.

It prints a table, a row per test: its group, how many submissions it
rejects, whether another test of its group rejects each of those too
("covered": the test adds nothing to its group's scores), and which; then
the count of distinct rejection patterns, overall and per group; the runs
whose CPU time is within a factor of 2 of the limit (their rejection
depends on the machine's speed); and per group a smallest set of tests that
rejects every submission some test of the group rejects beyond doubt (not
by a TLE within twice the limit), so that every
submission keeps its score per group (GroupMin over pass-fail tests, and
Polygon's complete groups). The set is a greedy set cover: at each step the
test that rejects the most submissions not yet rejected, ties to the
earlier test; it is within a factor of ln(submissions) of the smallest, and
often the smallest itself. A group keeps one test at least.

    jury/rejections [--name NAME] [PROBLEM_DIR [PACKAGES_DIR]]

takes the arguments of jury/check and holds the packages to the problem as
it does."""

import os

from . import check, runs
from .verdict import Verdict

TOOL = "jury/rejections"
# Tests a runner judges at once: enough to pay for its start, few enough
# that the slow submissions' tests spread over the jobs.
CHUNK = 48
# A run this close to the limit, either way, may be judged otherwise on a
# machine twice as fast or twice as slow.
NEAR_FACTOR = 2


def greedy_cover(tests, rejected):
    """A small list of `tests` whose rejections hold every submission some
    test rejects: the greedy set cover, in the order it picks them."""
    left = set().union(*(rejected[t] for t in tests)) if tests else set()
    chosen = []
    while left:
        best = max(tests, key=lambda t: (len(rejected[t] & left), -tests.index(t)))
        chosen.append(best)
        left -= rejected[best]
    return chosen


def run_all(session, problem, packages, judges):
    """Each submission's Judgement on each Kattis test, by submission path
    and test name; a submission that does not compile rejects every test."""
    runner = runs.Runner(session)
    programs = check.compile_submissions(session, problem)
    tests = packages.kattis.tests
    limit, memory = problem.limits.time_seconds, problem.limits.memory_mib
    jobs = [(number, start) for number, program in enumerate(programs) if not program.startswith("CE: ")
            for start in range(0, len(tests), CHUNK)]

    def judge(job):
        number, start = job
        chunk = tests[start:start + CHUNK]
        # A group of its own for each test: the runner skips none.
        got = runner.judge("cms", packages.cms.files, chunk, list(range(len(chunk))),
                           session.path("scratch", f"{number}.{start}"), limit, 2 * limit, memory,
                           judges.cms, programs[number])
        if isinstance(got, str):
            raise check.CannotCheck(f"{problem.submissions[number].path}: the runner fails: {got}")
        return number, {chunk[j.index].name: j for j in got}

    results = {}
    for number, judged in session.parallel(judge, jobs):
        results.setdefault(number, {}).update(judged)
    return programs, results


def rejections(session, arguments):
    faults = []
    problem, packages, judges = check.prepare(session, arguments, faults.append)
    for fault in faults:
        print(f"{TOOL}: warning: {fault}")
    programs, results = run_all(session, problem, packages, judges)
    tests = packages.kattis.tests
    limit = problem.limits.time_seconds
    rejected = {t.name: set() for t in tests}
    # The rejections a machine twice as fast could undo: a TLE by CPU time
    # within twice the limit, neither capped nor past the margin.
    doubtful = {t.name: set() for t in tests}
    near = []
    for number, submission in enumerate(problem.submissions):
        judged = results.get(number, {})
        for test in tests:
            j = judged.get(test.name)
            if j is None or j.verdict is not Verdict.AC:
                rejected[test.name].add(submission.path)
            if j is not None and limit / NEAR_FACTOR <= j.cpu <= limit * NEAR_FACTOR and not j.capped:
                near.append((test.name, submission.path, j.cpu))
                if j.verdict is Verdict.TLE:
                    doubtful[test.name].add(submission.path)
    firm = {name: rejected[name] - doubtful[name] for name in rejected}
    groups = {}
    for test in tests:
        groups.setdefault(test.group, []).append(test.name)
    covered = {}
    for names in groups.values():
        for name in names:
            others = set().union(*(rejected[o] for o in names if o != name))
            covered[name] = rejected[name] <= others

    print(f"{TOOL}: {len(problem.submissions)} submissions on each of {len(tests)} tests; a test rejects a "
          "submission where its verdict is not AC (marked ~ where it is a TLE within twice the limit, which a "
          "faster machine could undo)")
    for number, program in enumerate(programs):
        if program.startswith("CE: "):
            print(f"{TOOL}: {problem.submissions[number].path} does not compile, so every test rejects it: {program}")
    print()
    row = "{:<52} {:<12} {:>7} {:<8} {}"
    print(row.format("test", "group", "rejects", "covered", "submissions rejected"))
    for test in tests:
        names = sorted(p + ("~" if p in doubtful[test.name] else "") for p in rejected[test.name])
        print(row.format(test.name, test.group, len(names), "yes" if covered[test.name] else "-",
                         " ".join(names)).rstrip())
    print()
    patterns = {frozenset(r) for r in rejected.values()}
    print(f"distinct rejection patterns: {len(patterns)} over {len(tests)} tests")
    for group, names in groups.items():
        group_patterns = {frozenset(rejected[n]) for n in names}
        print(f"  {group}: {len(group_patterns)} over {len(names)} tests, {sum(covered[n] for n in names)} covered")
    print()
    if near:
        print(f"runs within a factor of {NEAR_FACTOR} of the {limit:g} s limit (judged otherwise on a machine twice "
              f"as fast or as slow): {len(near)}")
        for name, path, cpu in near[:20]:
            print(f"  {name} {path} {cpu:.3f} s")
        if len(near) > 20:
            print(f"  and {len(near) - 20} more")
    else:
        print(f"runs within a factor of {NEAR_FACTOR} of the {limit:g} s limit: none")
    print()
    print("a smallest set of tests keeping every submission's score per group (greedy set cover over the "
          "rejections not marked ~):")
    total = 0
    for group, names in groups.items():
        # A group keeps one test at least, which a group with none would not
        # score as it does now.
        chosen = greedy_cover(names, firm) or names[:1]
        unsure = set().union(*(rejected[n] for n in names)) - set().union(*(firm[n] for n in names))
        for path in sorted(unsure):
            print(f"  {group}: warning: only runs within twice the limit reject {path}")
        total += len(chosen)
        print(f"  {group}: {len(chosen)} of {len(names)} tests: {' '.join(chosen) if chosen else '(none reject)'}")
    print(f"  in all: {total} of {len(tests)} tests")
    return 0
