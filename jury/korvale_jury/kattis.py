"""The kattis package of a problem: written from the model and the made tests
for jury/export, and read back from a package folder for jury/check."""

# ---- writing the package ----------------------------------------------------

import os

import yaml

from . import statement
from .files import copy, licences, write


def write_package(problem, made, package, work):
    """The legacy Kattis package in the folder `package`: what Kattis and
    DOMjudge import. `made` are the made tests, `work` a scratch folder."""
    # The legacy format's readers disagree on more than one statement:
    # problemtools' current legacy reader takes `name` as one string only
    # (the names then come from the statements' \problemname) and refuses a
    # map, while BAPCtools' legacy branch wants a name in problem.yaml for
    # each problem.<language>.tex. So the package names the problem in its
    # first language and carries that statement as LaTeX; every statement
    # travels as a PDF.
    first = problem.languages[0]
    legacy = {
        "name": problem.names[first],
        "uuid": problem.uuid,
        "author": problem.author,
        "license": problem.license,
        "rights_owner": problem.rights_owner,
        "validation": "custom",
        "limits": {"memory": problem.limits.memory_mib},
    }
    legacy = {key: value for key, value in legacy.items() if value != ""}
    write(os.path.join(package, "problem.yaml"), yaml.safe_dump(legacy, allow_unicode=True, sort_keys=False))
    # DOMjudge reads the time limit here; Kattis works its own out from the
    # accepted submissions.
    write(os.path.join(package, "domjudge-problem.ini"), f"timelimit = {problem.limits.time_seconds:g}\n")
    # The legacy format has no \remainingsamples: its systems set the
    # samples after the statement.
    before, after = statement.split_at_samples(problem.statements[first])
    write(os.path.join(package, "problem_statement", f"problem.{first}.tex"), before + "\n" + after)
    for language in problem.languages:
        # DOMjudge shows problem.pdf, the English page.
        pdf = "problem.pdf" if language == "en" else f"problem.{language}.pdf"
        statement.pdf(statement.page(problem, language, made), os.path.join(package, "problem_statement", pdf),
                      work, f"statement/problem.{language}.tex")
    for test in made:
        write(os.path.join(package, "data", test.test.path + ".in"), test.input)
        write(os.path.join(package, "data", test.test.path + ".ans"), test.answer)
    for files, folder in ((problem.input_validators, f"input_validators/{problem.short_name}_input"),
                          (problem.output_validators, f"output_validators/{problem.short_name}_output"),
                          (problem.answer_validators, f"answer_validators/{problem.short_name}_answer")):
        for source in files:
            copy(problem.file(source), os.path.join(package, folder, os.path.basename(source)))
    for submission in problem.submissions:
        copy(problem.file("submissions", submission.path), os.path.join(package, "submissions", submission.path))
    licences(problem, package)


# ---- reading a package back -------------------------------------------------

import os
import re

from . import package, yamlfile
from .errors import Refused


def _ini_time_limit(path):
    """DOMjudge's timelimit from domjudge-problem.ini, or None."""
    try:
        with open(path, encoding="utf-8") as file:
            for line in file:
                match = re.fullmatch(r"\s*timelimit\s*=\s*'?\"?([0-9.]+)'?\"?\s*", line)
                if match:
                    return float(match.group(1))
    except (OSError, ValueError):
        return None
    return None


def read(package_dir):
    """The legacy Kattis package at `package_dir`: data/sample, then
    data/secret, a folder under it a group, each test in the order of its
    path without ".in", byte by byte, as DOMjudge ranks them."""
    if not os.path.isfile(os.path.join(package_dir, "problem.yaml")):
        raise Refused("no Kattis package: it has no problem.yaml", package_dir)
    faults = []
    found = []
    for kind in ("sample", "secret"):
        top = os.path.join(package_dir, "data", kind)
        for folder, _, names in os.walk(top):
            for name in names:
                if name.endswith(".in"):
                    found.append(os.path.relpath(os.path.join(folder, name[:-3]), os.path.join(package_dir, "data")))
    found.sort(key=lambda relative: (not relative.startswith("sample" + os.sep), os.fsencode(relative)))
    tests = []
    for relative in found:
        parts = relative.split(os.sep)
        group = "sample" if parts[0] == "sample" else parts[1] if len(parts) > 2 else "secret"
        base = os.path.join(package_dir, "data", relative)
        if not os.path.isfile(base + ".ans"):
            faults.append(f"the Kattis package's {relative}.in has no answer file")
        tests.append(package.Test(group, relative, base + ".in", base + ".ans"))
    if not tests:
        raise Refused("the Kattis package has no tests", package_dir)
    members = {}
    for test in tests:
        members.setdefault(test.group, []).append(test)
    groups = [package.Group(name, 0, tuple(group)) for name, group in members.items()]
    legacy = yamlfile.load(os.path.join(package_dir, "problem.yaml"), os.path.join(package_dir, "problem.yaml"))
    limits = legacy.get("limits") if isinstance(legacy, dict) else None
    memory = limits.get("memory") if isinstance(limits, dict) else None
    validators = os.path.join(package_dir, "output_validators")
    judges = sorted(os.listdir(validators)) if os.path.isdir(validators) else []
    if len(judges) != 1 or not os.path.isdir(os.path.join(validators, judges[0])):
        raise Refused("the Kattis package has not one output validator folder", validators)
    inputs = os.path.join(package_dir, "input_validators")
    return package.Package(
        system="kattis", path=package_dir, tests=tuple(tests), groups=tuple(groups),
        time_limit=_ini_time_limit(os.path.join(package_dir, "domjudge-problem.ini")),
        memory_mib=memory if isinstance(memory, (int, float)) else None, files=None,
        judge=os.path.join(validators, judges[0]), faults=tuple(faults),
        input_validators=tuple(os.path.join(inputs, v) for v in sorted(os.listdir(inputs))) if os.path.isdir(inputs) else (),
        submissions=os.path.join(package_dir, "submissions"))

