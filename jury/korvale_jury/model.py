"""The one model of a problem directory that every tool and test uses, made
by `reader.read` and nothing else. Plain data: no tool writes into it."""

import dataclasses
from typing import Optional

from .verdict import Verdict


@dataclasses.dataclass(frozen=True)
class Limits:
    time_seconds: float   # CPU time a submission may take on one test, above 0
    memory_mib: int       # whole MiB, above 0
    output_mib: int       # what a submission may write on one test


@dataclasses.dataclass(frozen=True)
class Test:
    group: str                       # "sample", or the secret group's name
    name: str                        # as generators.yaml names it: no separator, no ".."
    command: Optional[tuple]         # the generator call: (generator, arg, ...), seeds replaced
    text: Optional[bytes]            # the input as written (in: or copy:), when not generated
    where: str                       # "generators/generators.yaml:LINE", for messages


@dataclasses.dataclass(frozen=True)
class Group:
    name: str
    points: int                      # whole points; the groups' sum to 100
    dependencies: tuple              # names of groups this one needs to pass
    tests: tuple                     # of Test, in the order the group runs them


@dataclasses.dataclass(frozen=True)
class InvalidInput:
    name: str
    input: bytes


@dataclasses.dataclass(frozen=True)
class InvalidOutput:
    name: str
    input: bytes
    answer: bytes
    output: bytes


@dataclasses.dataclass(frozen=True)
class Submission:
    path: str                        # from submissions/, e.g. "accepted/solver.cpp"
    verdict: Verdict                 # what its folder says it must get
    cms_score: float                 # the score it must get on CMS (and CMS's Polygon loader)
    polygon_score: float             # the score it must get on Polygon


@dataclasses.dataclass(frozen=True)
class Problem:
    path: str                        # the directory, absolute
    short_name: str                  # [a-z0-9]+, the packages' name
    names: dict                      # language -> the problem's name
    languages: tuple                 # statement languages, "en" first
    limits: Limits
    author: str
    license: str
    rights_owner: str
    uuid: str
    solution: str                    # from the directory, e.g. "submissions/accepted/solver.cpp"
    samples: tuple                   # of Test
    groups: tuple                    # of Group, secret groups in the order they run
    invalid_inputs: tuple            # of InvalidInput
    invalid_outputs: tuple           # of InvalidOutput
    submissions: tuple               # of Submission, sorted by path

    @property
    def tests(self):
        """Every test, samples first, then each group's in order."""
        return self.samples + tuple(t for g in self.groups for t in g.tests)

    def file(self, *parts):
        import os
        return os.path.join(self.path, *parts)
