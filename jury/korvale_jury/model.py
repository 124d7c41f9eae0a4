"""The one model of a problem directory that every tool and test uses, made
by `reader.read` and nothing else. Plain data: no tool writes into it.
Every path in it is relative to the problem directory (Problem.file makes
it whole); every `where` is "FILE:LINE" as messages name it."""

import dataclasses
import os
from typing import Optional

from .verdict import Verdict


@dataclasses.dataclass(frozen=True)
class Limits:
    time_seconds: float   # CPU time a submission may take on one test: above 0, whole milliseconds
    memory_mib: int       # whole MiB, above 0
    output_mib: int       # what a submission may write on one test, whole MiB
    validation_seconds: float    # CPU time of the jury's own programs (generators, validators, the solution)
    validation_memory_mib: int   # their memory
    validation_output_mib: int   # what a validator may write


@dataclasses.dataclass(frozen=True)
class MadeTest:
    """A test with the input its generator made (or as written) and the
    solution's answer, each held by the validators: make.py's work."""
    test: "Test"
    input: bytes
    answer: bytes


@dataclasses.dataclass(frozen=True)
class Generator:
    name: str                        # as generators.yaml's calls name it, e.g. "gen"
    sources: tuple                   # its C++ files, e.g. ("generators/gen.cpp",)


@dataclasses.dataclass(frozen=True)
class Test:
    group: str                       # "sample", or the secret group's name
    name: str                        # as generators.yaml names it: no separator, no "..", bounded
    command: Optional[tuple]         # the generator call: (generator name, arg, ...), seeds replaced
    text: Optional[bytes]            # the input as written (in: or copy:), when not generated
    where: str                       # "generators/generators.yaml:LINE"

    @property
    def path(self):
        """The test as messages and the Kattis package name it:
        sample/NAME or secret/GROUP/NAME."""
        return f"sample/{self.name}" if self.group == "sample" else f"secret/{self.group}/{self.name}"


@dataclasses.dataclass(frozen=True)
class Group:
    name: str
    points: int                      # whole points; the groups' sum to 100
    dependencies: tuple              # names of earlier groups this one needs to pass
    tests: tuple                     # of Test, in the order the group runs them
    where: str                       # "group_points.yaml:LINE"


@dataclasses.dataclass(frozen=True)
class InvalidInput:
    name: str
    input: bytes
    where: str


@dataclasses.dataclass(frozen=True)
class InvalidOutput:
    name: str
    input: bytes
    answer: bytes
    output: bytes
    where: str


@dataclasses.dataclass(frozen=True)
class Submission:
    path: str                        # from submissions/, e.g. "accepted/solver.cpp"
    verdict: Verdict                 # what its folder says it must get
    cms_score: float                 # the score it must get on CMS (and CMS's Polygon loader), 0 to 100
    polygon_score: float             # the score it must get on Polygon (its groups' require_pass too)
    where: str                       # "submissions/submissions.yaml:LINE", where its verdicts are stated
    outcomes: tuple                  # ("sample" or "secret/GROUP", Verdict): AC where it passes the group

    @property
    def folder(self):
        return self.path.split("/", 1)[0]

    @property
    def name(self):
        return self.path.split("/", 1)[1]


@dataclasses.dataclass(frozen=True)
class Problem:
    path: str                        # the directory, absolute
    short_name: str                  # [a-z0-9]+, the packages' name
    type: str                        # "pass-fail" or "scoring", as problem.yaml says
    names: dict                      # language -> the problem's name
    languages: tuple                 # statement languages, "en" first
    statements: dict                 # language -> the text of statement/problem.LANGUAGE.tex
    limits: Limits
    author: str                      # the credits' authors, one text ("" for none)
    license: str
    rights_owner: str
    uuid: str
    solution: str                    # e.g. "submissions/accepted/solver.cpp": makes the answers
    generators: dict                 # name -> Generator, for every generator a test calls
    input_validators: tuple          # the files of input_validators/, e.g. ("input_validators/validator.cpp",)
    answer_validators: tuple         # the files of answer_validators/ (empty where it has none)
    output_validators: tuple         # the files of output_validator/
    samples: tuple                   # of Test
    groups: tuple                    # of Group, secret groups in the order they run
    invalid_inputs: tuple            # of InvalidInput
    invalid_outputs: tuple           # of InvalidOutput
    submissions: tuple               # of Submission, sorted by path
    warnings: tuple                  # "FILE:LINE: text" for each key the reader does not know

    @property
    def tests(self):
        """Every test, samples first, then each group's in order."""
        return self.samples + tuple(t for g in self.groups for t in g.tests)

    def file(self, *parts):
        return os.path.join(self.path, *parts)

    def group(self, name):
        return next(g for g in self.groups if g.name == name)
