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
