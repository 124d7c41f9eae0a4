"""The one reading of a problem directory (the 2025-09 package layout) into
the model: problem.yaml, generators/generators.yaml, group_points.yaml,
submissions/submissions.yaml, the statements, the validators and the
submissions, every field typed and bounded, every name one the package
formats take, every file from inside the directory. It runs no program: the tests' inputs that generators make
and their answers are make.py's.

    problem = read(path, short_name=None)

A directory that does not hold is a Refused naming the file, the line and
the reason; a key the reader does not know is a warning in
problem.warnings, as BAPCtools warns of one."""

import hashlib
import math
import os
import re
import shlex

from . import yamlfile
from .errors import Refused
from .model import (Generator, Group, InvalidInput, InvalidOutput, Limits, Problem, Submission, Test)
from .verdict import FOLDER_VERDICTS, Verdict

FORMAT_VERSION = "2025-09"
PROBLEM_YAML = "problem.yaml"
GENERATORS_YAML = "generators/generators.yaml"
GROUP_POINTS_YAML = "group_points.yaml"
SUBMISSIONS_YAML = "submissions/submissions.yaml"

# The short name, as the package tools take it.
SHORT_NAME = re.compile(r"[a-z0-9]{1,64}")
# A test's, group's or submission's name: one file name a package format
# takes, never a path, never "..", of a length every file system holds with
# its extensions.
NAME = re.compile(r"[A-Za-z0-9_][A-Za-z0-9_.-]*")
MAX_NAME = 100
# The bounds the judges share: Polygon takes a time limit in whole
# milliseconds up to a minute's order, none takes a memory limit of more
# than a machine's.
MAX_TIME_SECONDS = 60.0
MAX_MEMORY_MIB = 65536
MAX_OUTPUT_MIB = 1024
DEFAULT_MEMORY_MIB = 2048       # the package format's defaults
DEFAULT_OUTPUT_MIB = 8
DEFAULT_VALIDATION_SECONDS = 60.0
MAX_VALIDATION_SECONDS = 3600.0
# A file a test copies, or a statement: far above any of this task's.
MAX_FILE_BYTES = 64 << 20

# The keys the package format and BAPCtools give each mapping; others are
# warned of. The ones below that the tools do not carry out would change
# the tests, so they are refused instead.
PROBLEM_KEYS = {"problem_format_version", "type", "name", "uuid", "version", "credits", "source", "license",
                "rights_owner", "embargo_until", "limits", "keywords", "languages", "allow_file_writing",
                "constants"}
LIMITS_KEYS = {"time_multipliers", "time_limit", "time_resolution", "memory", "output", "code",
               "compilation_time", "compilation_memory", "validation_time", "validation_memory",
               "validation_output", "validation_passes"}
CREDITS_KEYS = {"authors", "contributors", "testers", "translators", "packagers", "acknowledgements"}
GENERATORS_KEYS = {"solution", "generators", "data", "random_salt", "visualizer", "version"}
DIRECTORY_KEYS = {"data", "test_group.yaml", "testdata.yaml", "visualizer"}
TEST_KEYS = {"generate", "copy", "in", "desc", "hint", "visualize"}
UNSUPPORTED_KEYS = {"count", "include", "solution", "random_salt", "ans", "out", "interaction", "yaml"}
GROUP_POINTS_KEYS = {"max_score", "require_pass"}
# The verdicts as submissions.yaml names them.
SHORT_VERDICTS = {"AC": Verdict.AC, "WA": Verdict.WA, "TLE": Verdict.TLE, "RTE": Verdict.RTE}
LICENSES = {"unknown", "public domain", "cc0", "cc by", "cc by-sa", "educational", "permission"}
TYPES = {"pass-fail", "scoring"}


def _kind(value):
    """What a YAML value is, for a refusal's words."""
    if value is None:
        return "empty"
    if isinstance(value, bool):
        return f"the boolean {str(value).lower()}"
    if isinstance(value, (int, float)):
        return f"the number {value}"
    if isinstance(value, str):
        return f"the text '{value[:40]}'" + ("..." if len(value) > 40 else "")
    if isinstance(value, list):
        return "a list"
    if isinstance(value, dict):
        return "a mapping"
    return type(value).__name__


class _File:
    """One YAML file of the directory, loaded strictly, with the lines of its
    nodes for the refusals and warnings that name them."""

    def __init__(self, root, name, warnings):
        self.name, self.warnings = name, warnings
        self.data = yamlfile.load(os.path.join(root, name), name)

    def refuse(self, reason, line=None):
        raise Refused(reason, self.name, line)

    def where(self, line):
        return f"{self.name}:{line}" if line is not None else self.name

    def mapping(self, value, what, line, empty_ok=True):
        if value is None and empty_ok:
            return yamlfile.Mapping()
        if not isinstance(value, dict):
            self.refuse(f"{what} is {_kind(value)}, not a mapping", line)
        return value

    def keys(self, mapping, known, what):
        """Warns of each key of `mapping` that is not in `known`; refuses the
        ones the tools do not carry out."""
        for key in mapping:
            line = mapping.line_of(key)
            if key in known:
                continue
            if key in UNSUPPORTED_KEYS:
                self.refuse(f"{what}'s key '{key}' is not supported by these tools", line)
            self.warnings.append(f"{self.where(line)}: unknown key '{key}' in {what}")

    def text(self, mapping, key, what, default=None):
        value = mapping.get(key, default)
        if not isinstance(value, str):
            self.refuse(f"{what} is {_kind(value)}, not text", mapping.line_of(key))
        return value


# ---- problem.yaml -----------------------------------------------------------

def _number(file, mapping, key, what, unit):
    value = mapping[key]
    if isinstance(value, bool) or not isinstance(value, (int, float)):
        file.refuse(f"{what} is {_kind(value)}, not a number of {unit}", mapping.line_of(key))
    if math.isnan(value) or math.isinf(value):
        file.refuse(f"{what} is {value}, not a number of {unit}", mapping.line_of(key))
    return value


def _whole_mib(file, mapping, key, what, default, bound):
    if key not in mapping:
        return default
    value = _number(file, mapping, key, what, "MiB")
    if not isinstance(value, int):
        file.refuse(f"{what} is {value}, not a whole number of MiB", mapping.line_of(key))
    if not 0 < value <= bound:
        file.refuse(f"{what} is {value} MiB, not above 0 and at most {bound}", mapping.line_of(key))
    return value


def _limits(file, facts):
    limits = file.mapping(facts.get("limits"), "limits", facts.line_of("limits"))
    file.keys(limits, LIMITS_KEYS, "limits")
    if "time_limit" not in limits:
        file.refuse("limits has no time_limit, which every package states", facts.line_of("limits"))
    time = _number(file, limits, "time_limit", "limits.time_limit", "seconds")
    line = limits.line_of("time_limit")
    if not 0 < time <= MAX_TIME_SECONDS:
        file.refuse(f"limits.time_limit is {time:g} s, not above 0 and at most {MAX_TIME_SECONDS:g}", line)
    if abs(time * 1000 - round(time * 1000)) > 1e-6:
        file.refuse(f"limits.time_limit is {time!r} s, not a whole number of milliseconds, as Polygon states it",
                    line)
    validation = DEFAULT_VALIDATION_SECONDS
    if "validation_time" in limits:
        validation = _number(file, limits, "validation_time", "limits.validation_time", "seconds")
        if not 0 < validation <= MAX_VALIDATION_SECONDS:
            file.refuse(f"limits.validation_time is {validation:g} s, not above 0 and at most "
                        f"{MAX_VALIDATION_SECONDS:g}", limits.line_of("validation_time"))
    return Limits(time_seconds=float(time),
                  memory_mib=_whole_mib(file, limits, "memory", "limits.memory", DEFAULT_MEMORY_MIB,
                                        MAX_MEMORY_MIB),
                  output_mib=_whole_mib(file, limits, "output", "limits.output", DEFAULT_OUTPUT_MIB,
                                        MAX_OUTPUT_MIB),
                  validation_seconds=float(validation),
                  validation_memory_mib=_whole_mib(file, limits, "validation_memory", "limits.validation_memory",
                                                   DEFAULT_MEMORY_MIB, MAX_MEMORY_MIB),
                  validation_output_mib=_whole_mib(file, limits, "validation_output", "limits.validation_output",
                                                   DEFAULT_OUTPUT_MIB, MAX_OUTPUT_MIB))


def _author(file, facts):
    credits = facts.get("credits")
    line = facts.line_of("credits")
    if credits is None or isinstance(credits, str):
        return credits or ""
    credits = file.mapping(credits, "credits", line)
    file.keys(credits, CREDITS_KEYS, "credits")
    authors = credits.get("authors", "")
    if isinstance(authors, str):
        return authors
    if isinstance(authors, list) and all(isinstance(a, str) for a in authors):
        return ", ".join(authors)
    return file.refuse(f"credits.authors is {_kind(authors)}, not a name or a list of names",
                       credits.line_of("authors"))


def _statements(root):
    """The statement languages, "en" first, and each statement's text."""
    folder = os.path.join(root, "statement")
    files = sorted(os.listdir(folder)) if os.path.isdir(folder) else []
    languages = sorted((m.group(1) for f in files if (m := re.fullmatch(r"problem\.([a-z]{2})\.tex", f))),
                       key=lambda language: (language != "en", language))
    if not languages:
        raise Refused("holds no problem.<language>.tex", "statement/")
    texts = {}
    for language in languages:
        name = f"statement/problem.{language}.tex"
        texts[language] = yamlfile.decode(_read_inside(root, name, name), name)
    return tuple(languages), texts


def _problem_yaml(root, warnings):
    file = _File(root, PROBLEM_YAML, warnings)
    facts = file.mapping(file.data, "the file", 1, empty_ok=False)
    file.keys(facts, PROBLEM_KEYS, "problem.yaml")
    version = facts.get("problem_format_version")
    if str(version) != FORMAT_VERSION:
        file.refuse(f"problem_format_version is {_kind(version)}, not {FORMAT_VERSION}",
                    facts.line_of("problem_format_version"))
    kind = facts.get("type", "pass-fail")
    if kind not in TYPES:
        file.refuse(f"type is {_kind(kind)}, not one of {', '.join(sorted(TYPES))}", facts.line_of("type"))
    names = facts.get("name")
    if isinstance(names, str):
        names = {"en": names}
    names = file.mapping(names, "name", facts.line_of("name"), empty_ok=False)
    for language, value in names.items():
        if not isinstance(language, str) or not re.fullmatch(r"[a-z]{2}", language):
            file.refuse(f"name's language '{language}' is not a two-letter code", names.line_of(language))
        if not isinstance(value, str) or not value.strip():
            file.refuse(f"name.{language} is {_kind(value)}, not a name", names.line_of(language))
    license_name = file.text(facts, "license", "license", "unknown")
    if license_name not in LICENSES:
        file.refuse(f"license is '{license_name}', not one of {', '.join(sorted(LICENSES))}",
                    facts.line_of("license"))
    return dict(
        type=kind, names=dict(names), limits=_limits(file, facts), author=_author(file, facts),
        license=license_name, rights_owner=file.text(facts, "rights_owner", "rights_owner", ""),
        uuid=file.text(facts, "uuid", "uuid", ""))


# ---- generators/generators.yaml ---------------------------------------------

def _read_inside(root, relative, where, line=None):
    """The bytes of the file `relative` (a path from the problem directory),
    which must lie inside it, links resolved; `where` names the refusal."""
    if os.path.isabs(relative):
        raise Refused(f"'{relative}' is an absolute path, not a file of the problem directory", where, line)
    path = os.path.realpath(os.path.join(root, relative))
    if os.path.commonpath([root, path]) != root:
        raise Refused(f"'{relative}' lies outside the problem directory", where, line)
    try:
        with open(path, "rb") as file:
            data = file.read(MAX_FILE_BYTES + 1)
    except FileNotFoundError:
        raise Refused(f"'{relative}' is no file of the problem directory", where, line) from None
    except IsADirectoryError:
        raise Refused(f"'{relative}' is a directory, not a file", where, line) from None
    except OSError as error:
        raise Refused(f"'{relative}' cannot be read: {error.strerror}", where, line) from None
    if len(data) > MAX_FILE_BYTES:
        raise Refused(f"'{relative}' is more than {MAX_FILE_BYTES >> 20} MiB", where, line)
    return data


def _name(file, name, what, line):
    if not isinstance(name, str) or not NAME.fullmatch(name) or ".." in name or len(name) > MAX_NAME:
        shown = str(name)[:60] + ("..." if len(str(name)) > 60 else "")
        file.refuse(f"the {what} name '{shown}' is not one file name of letters, digits, _ . - "
                    f"(no '..', at most {MAX_NAME} characters)", line)
    return name


def seeded(command, salt):
    """`command` with its {seed} or {seed:N} replaced as BAPCtools replaces
    it: a hash of the whole command, salted, below 2^31; None where it has
    more than one."""
    seeds = re.findall(r"\{seed(:[0-9]+)?\}", command)
    if len(seeds) > 1:
        return None
    if not seeds:
        return command
    value = int(hashlib.sha512((salt + command).encode("utf-8")).hexdigest(), 16) % (2 ** 31)
    return re.sub(r"\{seed(:[0-9]+)?\}", str(value), command)


def inline(value):
    """A file written inline in generators.yaml, as BAPCtools writes it: a
    line end added to text that does not end with one."""
    return (value + "\n" if value and not value.endswith("\n") else value).encode("utf-8")


class _Tests:
    """generators.yaml read into tests, invalid inputs and invalid outputs."""

    def __init__(self, root, warnings):
        self.root = root
        self.file = _File(root, GENERATORS_YAML, warnings)
        top = self.file.mapping(self.file.data, "the file", 1, empty_ok=False)
        self.top = top
        self.file.keys(top, GENERATORS_KEYS, "generators.yaml")
        salt = top.get("random_salt", "")
        if not isinstance(salt, (str, int)) or isinstance(salt, bool):
            self.file.refuse(f"random_salt is {_kind(salt)}, not text", top.line_of("random_salt"))
        self.salt = str(salt)
        self.declared = self._declared_generators()
        self.generators = {}

    def where(self, line):
        return self.file.where(line)

    def _declared_generators(self):
        declared = self.file.mapping(self.top.get("generators"), "generators", self.top.line_of("generators"))
        result = {}
        for name, sources in declared.items():
            line = declared.line_of(name)
            _name(self.file, name, "generator", line)
            if isinstance(sources, str):
                sources = [sources]
            if not isinstance(sources, list) or not sources or not all(isinstance(s, str) for s in sources):
                self.file.refuse(f"generators.{name} is {_kind(sources)}, not a list of its source files", line)
            paths = []
            for source in sources:
                if not source.endswith(".cpp"):
                    self.file.refuse(f"generators.{name}'s source '{source}' is not a C++ file", line)
                relative = os.path.normpath(os.path.join("generators", source))
                _read_inside(self.root, relative, self.file.name, line)
                paths.append(relative)
            result[name] = tuple(paths)
        return result

    def generator(self, word, line):
        """The generator a call's first word names: one of generators:, or
        the C++ file generators/WORD(.cpp)."""
        name = word[:-4] if word.endswith(".cpp") else word
        if name not in self.generators:
            if name in self.declared:
                sources = self.declared[name]
            else:
                _name(self.file, name, "generator", line)
                relative = f"generators/{name}.cpp"
                if not os.path.isfile(os.path.join(self.root, relative)):
                    self.file.refuse(f"the generator '{word}' is neither in generators: nor {relative}", line)
                _read_inside(self.root, relative, self.file.name, line)
                sources = (relative,)
            self.generators[name] = Generator(name, sources)
        return name

    def data(self, node, what, line):
        """The (name, value, line) of a `data:` node, a mapping or a list of
        one-key mappings, in their order, no name twice."""
        if node is None:
            return []
        if isinstance(node, dict):
            items = [(k, v, node.line_of(k)) for k, v in node.items()]
        elif isinstance(node, list):
            items = []
            for index, item in enumerate(node):
                if not isinstance(item, dict):
                    self.file.refuse(f"an item of {what}'s data is {_kind(item)}, not a mapping",
                                     node.line_of(index))
                items += [(k, v, item.line_of(k)) for k, v in item.items()]
        else:
            return self.file.refuse(f"{what}'s data is {_kind(node)}, neither a mapping nor a list", line)
        seen = {}
        for name, _, item_line in items:
            if name in seen:
                self.file.refuse(f"{what} names '{name}' twice (first on line {seen[name]})", item_line)
            seen[name] = item_line
        return items

    def directory(self, node, what, line):
        node = self.file.mapping(node, what, line, empty_ok=False)
        self.file.keys(node, DIRECTORY_KEYS, what)
        if "data" not in node:
            self.file.refuse(f"{what} has no data:", line)
        return self.data(node["data"], what, node.line_of("data"))

    def part(self, value, key, base, extension, what, line):
        """One file of a test: its inline text, or the file its copy: names."""
        if key in value:
            text = value[key]
            if not isinstance(text, str):
                self.file.refuse(f"{what}'s {key}: is {_kind(text)}, not text", value.line_of(key))
            return inline(text)
        if base is None:
            self.file.refuse(f"{what} has no {key}: and no copy:", line)
        return _read_inside(self.root, base + extension, self.file.name, value.line_of("copy"))

    def copy_base(self, value, what):
        if "copy" not in value:
            return None
        copy = value["copy"]
        if not isinstance(copy, str) or not copy:
            self.file.refuse(f"{what}'s copy: is {_kind(copy)}, not a path", value.line_of("copy"))
        if os.path.isabs(copy):
            self.file.refuse(f"{what}'s copy: '{copy}' is an absolute path, not one inside the problem directory",
                             value.line_of("copy"))
        return os.path.normpath(os.path.join("generators", copy))

    def test(self, group, name, value, line):
        _name(self.file, name, "test", line)
        what = f"sample/{name}" if group == "sample" else f"secret/{group}/{name}"
        where = self.where(line)
        if isinstance(value, str):
            return Test(group, name, self.command(value, what, line), None, where)
        value = self.file.mapping(value, what, line, empty_ok=False)
        self.file.keys(value, TEST_KEYS, what)
        given = [key for key in ("in", "generate", "copy") if key in value]
        if len(given) != 1:
            self.file.refuse(f"{what} has {' and '.join(given) or 'none'} of in:, generate:, copy:, not one", line)
        if "generate" in value:
            command = value["generate"]
            if not isinstance(command, str):
                self.file.refuse(f"{what}'s generate: is {_kind(command)}, not a call", value.line_of("generate"))
            return Test(group, name, self.command(command, what, value.line_of("generate")), None, where)
        return Test(group, name, None, self.part(value, "in", self.copy_base(value, what), ".in", what, line),
                    where)

    def command(self, text, what, line):
        replaced = seeded(text, self.salt)
        if replaced is None:
            self.file.refuse(f"{what}: '{text}' has more than one {{seed}}", line)
        try:
            words = shlex.split(replaced)
        except ValueError as error:
            return self.file.refuse(f"{what}: '{text}' is not a call: {error}", line)
        if not words:
            self.file.refuse(f"{what}: the call is empty", line)
        return (self.generator(words[0], line), *words[1:])

    def read(self):
        data = self.top.get("data")
        samples, groups, invalid_inputs, invalid_outputs = [], [], [], []
        for top, node, line in self.data(data, "data", self.top.line_of("data")):
            if top == "sample":
                samples = [self.test("sample", *item) for item in self.directory(node, "sample", line)]
            elif top == "secret":
                for group, group_node, group_line in self.directory(node, "secret", line):
                    _name(self.file, group, "group", group_line)
                    if group in ("sample", "samples"):
                        self.file.refuse(f"secret/{group}: a secret group named as the samples' group", group_line)
                    tests = [self.test(group, *item)
                             for item in self.directory(group_node, f"secret/{group}", group_line)]
                    if not tests:
                        self.file.refuse(f"secret/{group} holds no test", group_line)
                    groups.append((group, tuple(tests), group_line))
            elif top in ("invalid_input", "invalid_output"):
                for name, value, item_line in self.directory(node, top, line):
                    invalid = self.invalid(top, name, value, item_line)
                    (invalid_inputs if top == "invalid_input" else invalid_outputs).append(invalid)
            else:
                self.file.refuse(f"data.{top} is none of sample, secret, invalid_input, invalid_output", line)
        if not samples:
            self.file.refuse("there is no sample test (data: sample:)", self.top.line_of("data"))
        if not groups:
            self.file.refuse("there is no secret group (data: secret: data: GROUP:)", self.top.line_of("data"))
        seen = {}
        for test in samples + [t for _, tests, _ in groups for t in tests]:
            if test.name in seen:
                self.file.refuse(f"two tests are named {test.name} (first at {seen[test.name]})",
                                 int(test.where.rsplit(":", 1)[1]))
            seen[test.name] = test.where
        return tuple(samples), groups, tuple(invalid_inputs), tuple(invalid_outputs)

    def invalid(self, top, name, value, line):
        _name(self.file, name, "test", line)
        what = f"{top}/{name}"
        value = self.file.mapping(value, what, line, empty_ok=False)
        known = {"in", "copy", "desc", "hint"} | ({"ans", "out"} if top == "invalid_output" else set())
        for key in value:
            if key not in known:
                self.file.warnings.append(f"{self.where(value.line_of(key))}: unknown key '{key}' in {what}")
        base = self.copy_base(value, what)
        parts = [self.part(value, key, base, "." + key, what, line)
                 for key in (("in",) if top == "invalid_input" else ("in", "ans", "out"))]
        if top == "invalid_input":
            return InvalidInput(name, parts[0], self.where(line))
        return InvalidOutput(name, *parts, self.where(line))

    def solution(self):
        solution = self.top.get("solution")
        line = self.top.line_of("solution")
        if not isinstance(solution, str) or not solution.startswith("/"):
            self.file.refuse(f"solution is {_kind(solution)}, not a path from the problem directory "
                             "(/submissions/accepted/NAME.cpp)", line)
        relative = os.path.normpath(solution.lstrip("/"))
        if not relative.startswith("submissions/") or not relative.endswith(".cpp"):
            self.file.refuse(f"solution '{solution}' is not a C++ file under /submissions/", line)
        _read_inside(self.root, relative, self.file.name, line)
        return relative


# ---- group_points.yaml and submissions/submissions.yaml ---------------------

def _group_points(root, warnings, groups):
    """The secret groups with their points and the groups each needs passed,
    from group_points.yaml: one entry secret/GROUP per group of
    generators.yaml, in its order."""
    file = _File(root, GROUP_POINTS_YAML, warnings)
    declared = file.mapping(file.data, "the file", 1, empty_ok=False)
    names = [f"secret/{name}" for name, _, _ in groups]
    if list(declared) != names:
        file.refuse(f"the groups {list(declared)} are not generators.yaml's secret groups {names}, in order",
                    declared.line)
    made = []
    for name, tests, _ in groups:
        key = f"secret/{name}"
        line = declared.line_of(key)
        settings = file.mapping(declared[key], key, line, empty_ok=False)
        file.keys(settings, GROUP_POINTS_KEYS, key)
        points = settings.get("max_score")
        if isinstance(points, bool) or not isinstance(points, int) or points < 0:
            file.refuse(f"{key}.max_score is {_kind(points)}, not a whole number of points", line)
        needed = settings.get("require_pass", [])
        needed = [needed] if isinstance(needed, str) else needed
        if not isinstance(needed, list):
            file.refuse(f"{key}.require_pass is {_kind(needed)}, not a list of groups", line)
        earlier = [f"secret/{g.name}" for g in made]
        for group in needed:
            if group not in earlier:
                file.refuse(f"{key}.require_pass names {_kind(group)}, not an earlier secret/GROUP", line)
        made.append(Group(name, points, tuple(g.split("/", 1)[1] for g in needed), tests, file.where(line)))
    total = sum(g.points for g in made)
    if total != 100:
        file.refuse(f"the groups' points {[g.points for g in made]} sum to {total}, not 100", declared.line)
    return tuple(made)


def _outcome(file, path, key, value, line):
    """What one entry of submissions.yaml says of a group: AC where it is
    permitted [AC] only, else the one verdict V of permitted [AC, V],
    required [V]; any other form would leave its score open."""
    entry = file.mapping(value, f"{path}: {key}", line, empty_ok=False)
    for known in entry:
        if known not in ("permitted", "required"):
            file.refuse(f"{path}: {key} has the key '{known}', which is neither permitted nor required", line)
    permitted, required = entry.get("permitted"), entry.get("required")
    if permitted == ["AC"] and required in (None, ["AC"]):
        return Verdict.AC
    if (isinstance(required, list) and len(required) == 1 and required[0] in SHORT_VERDICTS
            and required[0] != "AC" and permitted == ["AC", required[0]]):
        return SHORT_VERDICTS[required[0]]
    file.refuse(f"{path}: {key} is neither {{permitted: [AC]}} nor {{permitted: [AC, V], required: [V]}} "
                "for V one of WA, TLE, RTE", line)


def _submissions(root, warnings, groups):
    """Every submission with its folder's verdict, its verdict on each group
    as submissions/submissions.yaml states it, and the scores these give."""
    file = _File(root, SUBMISSIONS_YAML, warnings)
    declared = file.mapping(file.data, "the file", 1, empty_ok=False)
    keys = ["sample"] + [f"secret/{g.name}" for g in groups]
    found = []
    folder = os.path.join(root, "submissions")
    for verdict_folder in sorted(os.listdir(folder)):
        if not os.path.isdir(os.path.join(folder, verdict_folder)):
            continue
        if verdict_folder not in FOLDER_VERDICTS:
            raise Refused(f"is not a verdict folder ({', '.join(FOLDER_VERDICTS)})", f"submissions/{verdict_folder}")
        verdict = FOLDER_VERDICTS[verdict_folder]
        for name in sorted(os.listdir(os.path.join(folder, verdict_folder))):
            path = f"{verdict_folder}/{name}"
            if not name.endswith(".cpp") or not os.path.isfile(os.path.join(folder, path)):
                raise Refused("is not one C++ file, which every system takes", f"submissions/{path}")
            if not NAME.fullmatch(name) or len(name) > MAX_NAME:
                raise Refused(f"the name is not letters, digits, _ . - of at most {MAX_NAME} characters",
                              f"submissions/{path}")
            if path not in declared:
                file.refuse(f"states no verdicts for {path}", declared.line)
            line = declared.line_of(path)
            entries = file.mapping(declared[path], path, line, empty_ok=False)
            if list(entries) != keys:
                file.refuse(f"{path} states the groups {list(entries)}, not {keys}, in order", line)
            outcomes = tuple((key, _outcome(file, path, key, entries[key], entries.line_of(key))) for key in keys)
            failures = {v for _, v in outcomes} - {Verdict.AC}
            if verdict is Verdict.AC and failures:
                file.refuse(f"{path} is in accepted/ and fails a group", line)
            if verdict is not Verdict.AC and failures != {verdict}:
                file.refuse(f"{path} must fail some group with {verdict.short} and no group otherwise, "
                            f"as its folder {verdict_folder}/ says", line)
            passed = {key for key, v in outcomes if v is Verdict.AC}
            cms = sum(g.points for g in groups if f"secret/{g.name}" in passed)
            polygon = sum(g.points for g in groups if f"secret/{g.name}" in passed
                          and all(f"secret/{d}" in passed for d in g.dependencies))
            found.append(Submission(path, verdict, float(cms), float(polygon), file.where(line), outcomes))
    for path in declared:
        if path not in {s.path for s in found}:
            file.refuse(f"{path} is no file under submissions/", declared.line_of(path))
    if not found:
        raise Refused("holds no submission", "submissions/")
    return tuple(found)


def _files(root, folder, required):
    """The files of `folder` (a folder of the problem directory), sorted."""
    path = os.path.join(root, folder)
    if not os.path.isdir(path):
        if required:
            raise Refused("no such directory", folder + "/")
        return ()
    files = tuple(f"{folder}/{name}" for name in sorted(os.listdir(path)) if os.path.isfile(os.path.join(path, name)))
    if not any(f.endswith(".cpp") for f in files):
        raise Refused("holds no C++ source", folder + "/")
    return files


# ---- the whole directory ----------------------------------------------------

def read(path, short_name=None):
    """The model of the problem directory at `path`; `short_name` is the
    packages' name, the folder's name unless given."""
    root = os.path.realpath(path)
    if not os.path.isdir(root):
        raise Refused("is not a directory", path)
    short_name = os.path.basename(root) if short_name is None else short_name
    if not SHORT_NAME.fullmatch(short_name):
        shown = short_name[:60] + ("..." if len(short_name) > 60 else "")
        raise Refused(f"the short name '{shown}' is not [a-z0-9] of 1 to 64 characters, which the package tools "
                      "require (--name NAME)")
    warnings = []
    facts = _problem_yaml(root, warnings)
    languages, statements = _statements(root)
    for language in languages:
        if language not in facts["names"]:
            raise Refused(f"statement/problem.{language}.tex has no name in problem.yaml (name: {language}:)",
                          PROBLEM_YAML)
    tests = _Tests(root, warnings)
    solution = tests.solution()
    samples, groups, invalid_inputs, invalid_outputs = tests.read()
    if not os.path.isdir(os.path.join(root, "submissions")):
        raise Refused("no such directory", "submissions/")
    groups = _group_points(root, warnings, groups)
    submissions = _submissions(root, warnings, groups)
    return Problem(
        path=root, short_name=short_name, languages=languages, statements=statements, solution=solution,
        generators=dict(tests.generators), input_validators=_files(root, "input_validators", True),
        answer_validators=_files(root, "answer_validators", False),
        output_validators=_files(root, "output_validator", True), samples=samples, groups=groups,
        invalid_inputs=invalid_inputs, invalid_outputs=invalid_outputs, submissions=submissions,
        warnings=tuple(warnings), **facts)
