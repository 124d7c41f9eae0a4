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
