"""The polygon package of a problem: written from the model and the made tests
for jury/export, and read back from a package folder for jury/check."""

# ---- writing the package ----------------------------------------------------


# ---- reading a package back -------------------------------------------------

import ast
import dataclasses
import os
import shutil
import subprocess
import xml.etree.ElementTree as ET

from . import cms, package
from .errors import Refused
from .verdict import Verdict

# The verdict testlib's judging gives a submission of each tag; "rejected"
# is any verdict but AC, so it has none of its own.
TAG_VERDICTS = {"main": Verdict.AC, "accepted": Verdict.AC, "wrong-answer": Verdict.WA,
                "presentation-error": Verdict.PE, "time-limit-exceeded": Verdict.TLE}
# The tags a submission of each folder may carry.
FOLDER_TAGS = {"accepted": ("main", "accepted"),
               "wrong_answer": ("wrong-answer", "presentation-error", "rejected"),
               "time_limit_exceeded": ("time-limit-exceeded",), "run_time_error": ("rejected",)}


def _number(text, kind):
    try:
        return kind(text.strip()) if text is not None else None
    except ValueError:
        return None


def _loader(path, tests):
    """CMS's Polygon loader's score type and groups of the testset "tests",
    from files/cms_conf.py's `datasets`; None where the package has no such
    file. The loader names Polygon's test I "%03d" % (I - 1)."""
    if not os.path.isfile(path):
        return None
    try:
        with open(path, encoding="utf-8") as file:
            tree = ast.parse(file.read())
        conf = {}
        for node in tree.body:
            if isinstance(node, ast.Assign) and any(getattr(t, "id", "") == "datasets" for t in node.targets):
                datasets = ast.literal_eval(node.value)
                conf = datasets.get("tests", {}) if isinstance(datasets, dict) else {}
    except (OSError, SyntaxError, ValueError) as error:
        raise Refused(f"cannot be read: {error}", path) from None
    if not isinstance(conf, dict):
        raise Refused("its datasets' \"tests\" is not a mapping", path)
    coded = tuple(dataclasses.replace(t, name="%03d" % i) for i, t in enumerate(tests))
    try:
        score_type, groups = cms.groups_of(conf, coded)
    except Refused as refusal:
        raise Refused(refusal.reason, path) from None
    by_code = {c.name: t for c, t in zip(coded, tests)}
    return score_type, tuple(dataclasses.replace(g, tests=tuple(by_code[t.name] for t in g.tests)) for g in groups)


def read(package_dir, scratch):
    """The Polygon package at `package_dir`: problem.xml's judging testset,
    each test with its group (the samples' "sample" where they have none), as
    its path patterns name the files; where the package carries no tests,
    its doall.sh makes them in a copy under `scratch`."""
    path = os.path.join(package_dir, "problem.xml")
    try:
        root = ET.parse(path).getroot()
    except OSError as error:
        raise Refused(f"cannot be read: {error.strerror}", path) from None
    except ET.ParseError as error:
        raise Refused(f"is not XML: {error}", path) from None
    judging = root.find("judging")
    testset = judging.find("testset") if judging is not None else None
    if testset is None:
        raise Refused("has no judging testset", path)
    input_pattern = testset.findtext("input-path-pattern") or ""
    answer_pattern = testset.findtext("answer-path-pattern") or ""
    try:
        input_pattern % 1, answer_pattern % 1
    except (TypeError, ValueError):
        raise Refused("its path patterns are not of one test number (tests/%02d)", path) from None
    folder = package_dir
    if not os.path.isfile(os.path.join(package_dir, input_pattern % 1)) and os.path.isfile(
            os.path.join(package_dir, "doall.sh")):
        folder = os.path.join(scratch, "polygon_copy")
        shutil.copytree(package_dir, folder)
        done = subprocess.run([os.path.join(folder, "doall.sh")], cwd=folder, capture_output=True, text=True)
        if done.returncode != 0:
            raise Refused(f"doall.sh fails: {(done.stdout + done.stderr).strip().splitlines()[-1:]}", package_dir)
    tests, faults = [], []
    for number, element in enumerate(testset.iterfind("tests/test"), 1):
        group = element.get("group") or ("sample" if element.get("sample") == "true" else "-")
        tests.append(package.Test(group, "%02d" % number, os.path.join(folder, input_pattern % number),
                                  os.path.join(folder, answer_pattern % number)))
    if not any(element.get("sample") == "true" for element in testset.iterfind("tests/test")):
        faults.append("problem.xml marks no test as a sample")
    groups = []
    for element in testset.iterfind("groups/group"):
        name = element.get("name", "")
        points = _number(element.get("points"), float)
        groups.append(package.Group(
            name, points if points is not None else float("nan"), tuple(t for t in tests if t.group == name),
            tuple(d.get("group", "") for d in element.iterfind("dependencies/dependency")),
            element.get("points-policy") == "each-test"))
    tags = {}
    for solution in root.iterfind("assets/solutions/solution"):
        source = solution.find("source")
        if source is not None and source.get("path"):
            tags[os.path.basename(source.get("path"))] = solution.get("tag", "")
    limit = _number(testset.findtext("time-limit"), int)
    memory = _number(testset.findtext("memory-limit"), int)
    infile, outfile = judging.get("input-file", ""), judging.get("output-file", "")
    files = None if infile == "" and outfile == "" else (infile or "input.txt", outfile or "output.txt")
    return package.Package(
        system="polygon", path=package_dir, tests=tuple(tests), groups=tuple(groups),
        time_limit=limit / 1000 if limit is not None else None,
        memory_mib=memory / (1 << 20) if memory is not None else None, files=files,
        judge=os.path.join(package_dir, "files", "check.cpp"), faults=tuple(faults),
        submissions=os.path.join(package_dir, "solutions"), tags=tags,
        loader=_loader(os.path.join(package_dir, "files", "cms_conf.py"), tests))
