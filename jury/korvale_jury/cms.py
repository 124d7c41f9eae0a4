"""The cms package of a problem: written from the model and the made tests
for jury/export, and read back from a package folder for jury/check."""

# ---- writing the package ----------------------------------------------------

import os
import re

import yaml

from . import statement
from .files import copy, licences, write


def points_list(problem):
    """The groups in test order, each with its points and its test count, the
    samples first at 0 points."""
    return [("sample", 0, len(problem.samples))] + [(g.name, g.points, len(g.tests)) for g in problem.groups]


def group_min_parameters(problem):
    """CMS's GroupMin parameters: [points, the regular expression of the
    group's test names], in the order of the groups. CMS names test i
    "%03d" % i and takes a count of tests in the order of those names as
    text, where 1000 sorts before 101: a list of the names is right at any
    number of tests."""
    parameters = []
    for group, points, _ in points_list(problem):
        names = [f"{index:03d}" for index, test in enumerate(problem.tests) if test.group == group]
        parameters.append([points, "^(" + "|".join(names) + ")$"])
    return parameters


def write_package(problem, made, package, programs, work):
    """The CMS task in the italy_yaml layout, scored GroupMin, in the folder
    `package`; `programs` compiles its checker, `work` is a scratch folder."""
    for index, test in enumerate(made):
        write(os.path.join(package, "input", f"input{index}.txt"), test.input)
        write(os.path.join(package, "output", f"output{index}.txt"), test.answer)
    copy(programs.output_validator(("CMS",)), os.path.join(package, "check", "checker"))
    task = {
        "name": problem.short_name,
        "title": problem.names["en"] if "en" in problem.names else problem.names[problem.languages[0]],
        "primary_language": problem.languages[0],
        # Empty: the program reads standard input and writes standard output.
        "infile": "",
        "outfile": "",
        "time_limit": problem.limits.time_seconds,
        "memory_limit": problem.limits.memory_mib,
        "n_input": len(made),
        "public_testcases": ",".join(str(i) for i, t in enumerate(made) if t.test.group == "sample"),
        "token_mode": "disabled",
        # Each group scores its points times the lowest outcome of its tests.
        "score_type": "GroupMin",
        "score_type_parameters": group_min_parameters(problem),
    }
    text = yaml.safe_dump(task, allow_unicode=True, sort_keys=False, default_flow_style=None)
    # The empty names written "" as CMS's own task files write them: some
    # tools read task.yaml by its lines, and '' looks like a name to them.
    text = re.sub(r"^(infile|outfile): ''$", r'\1: ""', text, flags=re.M)
    write(os.path.join(package, "task.yaml"), text)
    for language in problem.languages:
        name = statement.system_language(language, "CMS's loader")
        page = statement.page(problem, language, made)
        write(os.path.join(package, "statement", name + ".tex"), page)
        statement.pdf(page, os.path.join(package, "statement", name + ".pdf"), work,
                      f"statement/problem.{language}.tex")
    licences(problem, package)


# ---- reading a package back -------------------------------------------------

import dataclasses
import os
import re

from . import package, yamlfile
from .errors import Refused

# The score types whose parameters are groups, [points, the tests], which
# jury/check knows how to score.
GROUP_SCORE_TYPES = ("GroupMin",)


def groups_of(conf, tests):
    """The score type and the groups that CMS's score types make of `tests`
    (each named by its codename) from a task's or a dataset's settings
    `conf`, as their retrieve_target_testcases does: the codenames taken in
    their text order (so "1000" before "101"), a number the next that many,
    a string those it matches from the start. Sum, or a score type with no
    parameters, is a group of each test at an equal share of 100."""
    score_type = str(conf.get("score_type", "Sum")) if "score_type_parameters" in conf else "Sum"
    if score_type not in GROUP_SCORE_TYPES:
        share = 100 / len(tests) if tests else 0
        return score_type, tuple(package.Group(f"cms{i + 1}", share, (dataclasses.replace(t, group=f"cms{i + 1}"),))
                                 for i, t in enumerate(tests))
    by_code = sorted(tests, key=lambda test: test.name)
    groups, at = [], 0
    parameters = conf.get("score_type_parameters")
    if not isinstance(parameters, list):
        raise Refused("score_type_parameters is not a list")
    for index, parameter in enumerate(parameters, 1):
        if not isinstance(parameter, (list, tuple)) or len(parameter) < 2:
            raise Refused(f"score_type_parameters' group {index} is not [points, tests]")
        points, target = parameter[0], parameter[1]
        if not isinstance(points, (int, float)) or isinstance(points, bool):
            raise Refused(f"score_type_parameters' group {index} has no number of points")
        if isinstance(target, int) and not isinstance(target, bool):
            members, at = by_code[at:at + target], at + target
        elif isinstance(target, str):
            try:
                pattern = re.compile(target)
            except re.error as error:
                raise Refused(f"score_type_parameters' group {index}: {error}") from None
            members = [test for test in by_code if pattern.match(test.name)]
        else:
            raise Refused(f"score_type_parameters' group {index} names its tests by neither a count nor a pattern")
        name = f"cms{index}"
        groups.append(package.Group(name, float(points), tuple(dataclasses.replace(t, group=name) for t in members)))
    return score_type, tuple(groups)


def read(task_dir):
    """The CMS task in the italy_yaml layout at `task_dir`: input/inputI.txt
    with output/outputI.txt, test I's codename "%03d" % I, grouped as its
    score type groups them."""
    path = os.path.join(task_dir, "task.yaml")
    task = yamlfile.load(path, path)
    if not isinstance(task, dict):
        raise Refused("is not a mapping", path)
    count = task.get("n_input")
    if not isinstance(count, int) or isinstance(count, bool) or count < 0:
        raise Refused("states no n_input", path)
    tests = tuple(package.Test("", "%03d" % i, os.path.join(task_dir, "input", f"input{i}.txt"),
                               os.path.join(task_dir, "output", f"output{i}.txt")) for i in range(count))
    try:
        score_type, groups = groups_of(task, tests)
    except Refused as refusal:
        raise Refused(refusal.reason, path) from None
    faults = []
    if score_type not in GROUP_SCORE_TYPES:
        faults.append(f"the CMS task scores by {score_type}: it has no groups (score_type GroupMin)")
    group_of = {}
    for group in groups:
        for test in group.tests:
            if test.name in group_of:
                faults.append(f"the CMS task has the test {test.name} in more than one group")
            group_of.setdefault(test.name, group.name)
    if len(group_of) != count:
        faults.append(f"the CMS task's groups hold {len(group_of)} of its {count} tests")
    # The tests in the order CMS runs them, each with its group.
    ordered = tuple(test for group in groups for test in group.tests)
    # CMS's italy_yaml loader takes input.txt and output.txt where task.yaml
    # names no files; empty names are the standard streams.
    infile, outfile = task.get("infile", "input.txt"), task.get("outfile", "output.txt")
    infile, outfile = "" if infile is None else str(infile), "" if outfile is None else str(outfile)
    files = None if infile == "" and outfile == "" else (infile or "input.txt", outfile or "output.txt")
    public = str(task.get("public_testcases", "") or "")
    limit, memory = task.get("time_limit"), task.get("memory_limit")
    number = (int, float)
    return package.Package(
        system="cms", path=task_dir, tests=ordered, groups=groups,
        time_limit=float(limit) if isinstance(limit, number) and not isinstance(limit, bool) else None,
        memory_mib=memory if isinstance(memory, number) and not isinstance(memory, bool) else None,
        files=files, judge=os.path.join(task_dir, "check", "checker"), faults=tuple(faults),
        score_type=score_type, public=tuple(p.strip() for p in public.split(",") if p.strip()))
