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
