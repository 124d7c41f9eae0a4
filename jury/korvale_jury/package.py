"""What a judging system's package says, read back from its folder by the
reading half of kattis.py, kattis_scoring.py, cms.py or polygon.py: its tests in the order the
system runs them, its groups with their points, its limits and the files
its judging uses. Plain data, compared with the problem by jury/check."""

import dataclasses
from typing import Optional


@dataclasses.dataclass(frozen=True)
class Test:
    group: str         # the system's name of the test's group
    name: str          # the system's name of the test, for messages
    input: str         # the input file's path
    answer: str        # the answer file's path


@dataclasses.dataclass(frozen=True)
class Group:
    name: str
    points: float
    tests: tuple                     # of Test, in the order the system runs them
    dependencies: tuple = ()         # Polygon: names of groups that must pass first
    each_test: bool = False          # Polygon's each-test policy: points shared by the tests passed


@dataclasses.dataclass(frozen=True)
class Package:
    system: str                      # "kattis", "kattis-scoring", "cms" or "polygon"
    path: str
    tests: tuple                     # of Test, in the order the system runs them
    groups: tuple                    # of Group; Kattis: its data folders, no points (the scoring package: with them)
    time_limit: Optional[float]      # seconds, None where the package states none
    memory_mib: Optional[float]
    files: Optional[tuple]           # (input file, output file) a program opens, or None: standard streams
    judge: str                       # Kattis: the output validator folder; CMS: the checker; Polygon: check.cpp
    faults: tuple = ()               # what the package gets wrong that the check reports and reads on past
    score_type: str = ""             # CMS: its score type; "" for pass-fail
    public: tuple = ()               # CMS: the names of the public tests
    input_validators: tuple = ()     # Kattis: the validator folders or files
    submissions: str = ""            # the folder of its submissions (Polygon: solutions/)
    tags: dict = dataclasses.field(default_factory=dict)   # Polygon: solution file name -> tag
    loader: Optional[tuple] = None   # Polygon: CMS's loader's (score type, groups) from files/cms_conf.py
    testdata: dict = dataclasses.field(default_factory=dict)   # Kattis scoring: data/'s folder -> its Settings
    folders: dict = dataclasses.field(default_factory=dict)    # Kattis scoring: submission file name -> its folders
