"""The kattis package of a problem: written from the model and the made tests
for jury/export, and read back from a package folder for jury/check."""

# ---- writing the package ----------------------------------------------------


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

