"""The polygon package of a problem: written from the model and the made tests
for jury/export, and read back from a package folder for jury/check."""

# ---- writing the package ----------------------------------------------------

import os
import xml.etree.ElementTree as ET

from . import cms, make, sandbox, statement
from .errors import Refused
from .files import copy, licences, render, write

# testlib's verdicts by a checker's exit status.
TESTLIB_OK, TESTLIB_WA, TESTLIB_PE = 0, 1, 2
CHECKER_VERDICTS = {TESTLIB_WA: "wrong-answer", TESTLIB_PE: "presentation-error"}
# The tags of the folders whose submissions are not run for theirs.
FOLDER_TAGS = {"accepted": "accepted", "time_limit_exceeded": "time-limit-exceeded",
               # Polygon has no tag of its own for a run-time error.
               "run_time_error": "rejected"}
# A wrong submission's tests, judged side by side in parts of this many.
TAG_CHUNK = 128


def testlib_check(problem, work):
    """The testlib entry of the output validator as one file that compiles
    alone: its check.cpp with KORVALE_TESTLIB defined first."""
    path = os.path.join(work, "check.cpp")
    if not os.path.exists(path):
        if "output_validator/check.cpp" not in problem.output_validators:
            raise Refused("has no check.cpp, the testlib entry a Polygon package needs", "output_validator/")
        with open(problem.file("output_validator", "check.cpp"), encoding="utf-8") as file:
            write(path, "#define KORVALE_TESTLIB\n" + file.read())
    return path


class Tagger:
    """Each submission's Polygon tag, the verdict testlib gives it, each run
    as a judge runs it: the accepted ones accepted; a wrong one wrong-answer
    where every test it fails is a wrong answer, presentation-error where
    every one is a wrong format, rejected where both or where it fails
    otherwise; the slow ones time-limit-exceeded; a run-time error
    rejected."""

    def __init__(self, problem, made, programs, checker, work):
        self.problem, self.made, self.programs, self.checker, self.work = problem, made, programs, checker, work

    def failures(self, job):
        """The verdicts other than OK of the submission on a part of the
        tests."""
        submission, start = job
        program = self.programs.submission(submission)
        limits = self.problem.limits
        found = set()
        for test in self.made[start:start + TAG_CHUNK]:
            done = sandbox.run(program, stdin=test.input, cpu=limits.time_seconds, memory_mib=limits.memory_mib,
                               output_mib=limits.output_mib, work=self.work)
            if done.stopped is not None:
                found.add(done.stopped)
            elif done.status != 0:
                found.add("run-error")
            elif done.stdout != test.answer:
                judged = sandbox.run(self.checker, ["input", "output", "answer"], work=self.work,
                                     files={"input": test.input, "output": done.stdout, "answer": test.answer},
                                     cpu=limits.validation_seconds, memory_mib=limits.validation_memory_mib,
                                     output_mib=limits.validation_output_mib)
                if judged.stopped is not None or judged.status not in (TESTLIB_OK, TESTLIB_WA, TESTLIB_PE):
                    raise Refused(f"{test.test.path}: the testlib checker {judged.describe()} on the output of "
                                  f"{submission.path}", test.test.where)
                if judged.status != TESTLIB_OK:
                    found.add(judged.status)
            if len(found) > 1 or found - {TESTLIB_WA, TESTLIB_PE}:
                break
        return found

    def tags(self):
        wrong = [s for s in self.problem.submissions if s.folder == "wrong_answer"]
        make.parallel(self.programs.submission, wrong)
        jobs = [(s, start) for s in wrong for start in range(0, len(self.made), TAG_CHUNK)]
        found = {}
        for (submission, _), failures in zip(jobs, make.parallel(self.failures, jobs)):
            found.setdefault(submission.path, set()).update(failures)
        tags = {}
        for submission in self.problem.submissions:
            if submission.folder != "wrong_answer":
                tags[submission.path] = FOLDER_TAGS[submission.folder]
                continue
            failures = found[submission.path]
            if not failures:
                raise Refused(f"the wrong_answer submission {submission.path} passes every test", submission.where)
            tags[submission.path] = {frozenset({TESTLIB_WA}): "wrong-answer",
                                     frozenset({TESTLIB_PE}): "presentation-error"}.get(frozenset(failures),
                                                                                         "rejected")
        return tags


def write_package(problem, made, package, programs, work):
    """The Polygon package, as Polygon exports a problem, in the folder
    `package`; `programs` compiles and `work` is a scratch folder."""
    check = testlib_check(problem, work)
    copy(check, os.path.join(package, "files", "check.cpp"))
    # CMS's Polygon loader also looks for it beside problem.xml.
    copy(check, os.path.join(package, "check.cpp"))
    validators = [f for f in problem.input_validators if f.endswith(".cpp")]
    if len(validators) != 1:
        raise Refused("must hold one C++ source for Polygon, which takes one validator file", "input_validators/")
    with open(problem.file(validators[0]), encoding="utf-8") as file:
        # testlib's exit statuses: 0 valid, 3 refused.
        write(os.path.join(package, "files", "validator.cpp"), "#define KORVALE_TESTLIB_VALIDATOR\n" + file.read())
    generators = sorted({t.command[0] for t in problem.tests if t.command is not None})
    for generator in generators:
        sources = problem.generators[generator].sources
        if len(sources) != 1:
            raise Refused(f"the generator {generator} is more than one file, and Polygon takes one",
                          "generators/generators.yaml")
        copy(problem.file(sources[0]), os.path.join(package, "files", generator + ".cpp"))
    checker = programs.compiler.compile([check], "polygon_check", shown="output_validator/check.cpp")
    tags = Tagger(problem, made, programs, checker, work).tags()
    main = os.path.basename(problem.solution)
    solutions = [("main", main)]
    copy(problem.file(problem.solution), os.path.join(package, "solutions", main))
    for submission in problem.submissions:
        if f"submissions/{submission.path}" == problem.solution:
            continue
        if os.path.exists(os.path.join(package, "solutions", submission.name)):
            raise Refused(f"two submissions are named {submission.name}, and Polygon keeps them in one folder",
                          f"submissions/{submission.path}")
        copy(problem.file("submissions", submission.path), os.path.join(package, "solutions", submission.name))
        solutions.append((tags[submission.path], submission.name))
    for index, test in enumerate(made, 1):
        write(os.path.join(package, "tests", f"{index:02d}"), test.input)
        write(os.path.join(package, "tests", f"{index:02d}.a"), test.answer)
    for language in problem.languages:
        name = statement.system_language(language, "Polygon")
        page = statement.page(problem, language, made)
        write(os.path.join(package, "statements", name, "problem.tex"), page)
        statement.pdf(page, os.path.join(package, "statements", ".pdf", name, "problem.pdf"), work,
                      f"statement/problem.{language}.tex")
    write(os.path.join(package, "files", "cms_conf.py"), render("cms_conf.py", {
        "PARAMETERS": repr(cms.group_min_parameters(problem)),
    }))
    write(os.path.join(package, "doall.sh"), render("doall.sh", {
        "FLAGS": " ".join(programs.compiler.flags),
        "MAIN": main,
        "MAIN_NAME": main[:-len(".cpp")],
    }))
    write(os.path.join(package, "problem.xml"), problem_xml(problem, made, generators, solutions, package, checker,
                                                            work))
    licences(problem, package)


def problem_xml(problem, made, generators, solutions, package, checker, work):
    """problem.xml; the checker's and the validator's tests written beside
    it, each invalid output with the verdict the testlib checker gives it."""
    def element(parent, element_name, **attributes):
        return ET.SubElement(parent, element_name, {k.replace("_", "-"): str(v) for k, v in attributes.items()})

    root = ET.Element("problem", {"revision": "1", "short-name": problem.short_name})
    names = element(root, "names")
    for language in problem.languages:
        element(names, "name", language=statement.LANGUAGE_NAMES[language], value=problem.names[language])
    statements = element(root, "statements")
    for language in problem.languages:
        name = statement.LANGUAGE_NAMES[language]
        element(statements, "statement", charset="UTF-8", language=name,
                path=f"statements/{name}/problem.tex", type="application/x-tex")
        if os.path.exists(os.path.join(package, "statements", ".pdf", name, "problem.pdf")):
            element(statements, "statement", language=name,
                    path=f"statements/.pdf/{name}/problem.pdf", type="application/pdf")
    # Empty names: standard input and standard output.
    judging = element(root, "judging", input_file="", output_file="")
    testset = element(judging, "testset", name="tests")
    ET.SubElement(testset, "time-limit").text = str(round(problem.limits.time_seconds * 1000))
    ET.SubElement(testset, "memory-limit").text = str(problem.limits.memory_mib * 1024 * 1024)
    ET.SubElement(testset, "test-count").text = str(len(made))
    ET.SubElement(testset, "input-path-pattern").text = "tests/%02d"
    ET.SubElement(testset, "answer-path-pattern").text = "tests/%02d.a"
    tests_element = element(testset, "tests")
    for test in problem.tests:
        attributes = {"description": test.name, "group": "samples" if test.group == "sample" else test.group}
        if test.command is not None:
            attributes["cmd"] = " ".join(test.command)
            attributes["method"] = "generated"
        else:
            attributes["method"] = "manual"
        if test.group == "sample":
            attributes["sample"] = "true"
        element(tests_element, "test", **attributes)
    groups_element = element(testset, "groups")
    dependencies = {g.name: g.dependencies for g in problem.groups}
    for group, points, _ in cms.points_list(problem):
        group_element = element(groups_element, "group", feedback_policy="complete",
                                name="samples" if group == "sample" else group,
                                points=f"{float(points):g}", points_policy="complete-group")
        if dependencies.get(group):
            depends = element(group_element, "dependencies")
            for dependency in dependencies[group]:
                element(depends, "dependency", group=dependency)
    files = element(root, "files")
    executables = element(files, "executables")
    for generator in generators:
        executable = element(executables, "executable")
        element(executable, "source", path=f"files/{generator}.cpp", type="cpp.g++17")
    assets = element(root, "assets")
    checker_element = element(assets, "checker", name="check.cpp", type="testlib")
    element(checker_element, "source", path="files/check.cpp", type="cpp.g++17")
    element(checker_element, "copy", path="check.cpp")
    checker_tests = element(checker_element, "testset")
    ET.SubElement(checker_tests, "test-count").text = str(len(problem.invalid_outputs))
    ET.SubElement(checker_tests, "input-path-pattern").text = "files/tests/checker-tests/%02d"
    ET.SubElement(checker_tests, "output-path-pattern").text = "files/tests/checker-tests/%02d.o"
    ET.SubElement(checker_tests, "answer-path-pattern").text = "files/tests/checker-tests/%02d.a"
    verdicts = element(checker_tests, "tests")
    limits = problem.limits
    for index, invalid in enumerate(problem.invalid_outputs, 1):
        base = os.path.join(package, "files", "tests", "checker-tests", f"{index:02d}")
        write(base, invalid.input)
        write(base + ".a", invalid.answer)
        write(base + ".o", invalid.output)
        # The verdict testlib's checker gives it, as Polygon checks it.
        done = sandbox.run(checker, ["input", "output", "answer"], work=work,
                           files={"input": invalid.input, "output": invalid.output, "answer": invalid.answer},
                           cpu=limits.validation_seconds, memory_mib=limits.validation_memory_mib,
                           output_mib=limits.validation_output_mib)
        if done.stopped is not None or done.status not in CHECKER_VERDICTS:
            raise Refused(f"the testlib checker does not refuse invalid_output/{invalid.name} ({done.describe()})",
                          invalid.where)
        element(verdicts, "test", verdict=CHECKER_VERDICTS[done.status])
    validators = element(assets, "validators")
    validator = element(validators, "validator")
    element(validator, "source", path="files/validator.cpp", type="cpp.g++17")
    validator_tests = element(validator, "testset")
    ET.SubElement(validator_tests, "test-count").text = str(len(problem.invalid_inputs))
    ET.SubElement(validator_tests, "input-path-pattern").text = "files/tests/validator-tests/%02d"
    validator_verdicts = element(validator_tests, "tests")
    for index, invalid in enumerate(problem.invalid_inputs, 1):
        write(os.path.join(package, "files", "tests", "validator-tests", f"{index:02d}"), invalid.input)
        element(validator_verdicts, "test", verdict="invalid")
    solutions_element = element(assets, "solutions")
    for tag, name in solutions:
        solution = element(solutions_element, "solution", tag=tag)
        element(solution, "source", path=f"solutions/{name}", type="cpp.g++17")
    ET.indent(root, "  ")
    return '<?xml version="1.0" encoding="utf-8" standalone="no"?>\n' + ET.tostring(root, encoding="unicode") + "\n"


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
