"""jury/export: a problem directory (the 2025-09 package layout) exported to
the judging systems' own package formats.

    jury/export [--name NAME] PROBLEM_DIR OUT_DIR [kattis|cms|polygon]...

With no system named it makes all three:
  OUT_DIR/kattis/NAME    the legacy Kattis package, for Kattis and DOMjudge
                         (pass-fail), and OUT_DIR/NAME-kattis.zip, its files
                         at the archive's top; beside it
                         OUT_DIR/kattis-scoring/NAME, the same scored by the
                         groups' points, and OUT_DIR/NAME-kattis-scoring.zip
                         (left out, with a warning, where a group needs
                         others passed, which its grader cannot state);
  OUT_DIR/cms/NAME       the CMS task (italy_yaml: GroupMin over the groups of
                         group_points.yaml, standard streams), OUT_DIR/NAME-cms.zip,
                         its files under NAME/;
  OUT_DIR/polygon/NAME   the Polygon package (problem.xml with the test script,
                         groups and points, files/cms_conf.py for CMS's
                         Polygon loader), OUT_DIR/NAME-polygon.zip.

The export is whole or absent: it is made in a scratch folder beside
OUT_DIR and takes OUT_DIR's place at its end, so that a refused or
interrupted export leaves OUT_DIR as it was. OUT_DIR is new, empty or an
earlier export, which the new one replaces whole."""

import argparse
import os
import shutil
import signal
import sys
import tempfile

from . import archive, cms, kattis, kattis_scoring, make, polygon, reader, sandbox
from .compile import Compiler
from .errors import Refused

TOOL = "jury/export"
SYSTEMS = {"kattis": ("Kattis", kattis), "cms": ("CMS", cms), "polygon": ("Polygon", polygon)}
# The file that marks a folder as an export of this tool, which a later
# export may replace.
STAMP = ".jury-export"


class Interrupted(BaseException):
    def __init__(self, signum):
        super().__init__(signum)
        self.signum = signum


def _interrupted(signum, _frame):
    raise Interrupted(signum)


def arguments(argv):
    parser = argparse.ArgumentParser(
        prog=TOOL, description="Exports a problem directory to the Kattis, CMS and Polygon packages.")
    parser.add_argument("--name", help="the problem's short name (default: the directory's name)")
    parser.add_argument("problem_dir", metavar="PROBLEM_DIR")
    parser.add_argument("out_dir", metavar="OUT_DIR")
    parser.add_argument("systems", metavar="SYSTEM", nargs="*", help="kattis, cms or polygon (default: all three)")
    parsed = parser.parse_args(argv)
    for system in parsed.systems:
        if system not in SYSTEMS:
            parser.error(f"argument SYSTEM: invalid choice: '{system}' (choose from {', '.join(SYSTEMS)})")
    parsed.systems = [s for s in SYSTEMS if s in parsed.systems] if parsed.systems else list(SYSTEMS)
    return parsed


def is_export(folder, entries):
    """Whether the folder holds an earlier export: its stamp, or nothing but
    an export's layout (the exports made before the stamp)."""
    if STAMP in entries:
        return True
    zips = {f"-{system}.zip" for system in SYSTEMS}
    return all((entry in SYSTEMS and os.path.isdir(os.path.join(folder, entry)))
               or any(entry.endswith(ending) for ending in zips) for entry in entries)


def out_folder(given):
    """OUT_DIR's absolute path, once it is known to be one an export may
    take the place of."""
    out = os.path.abspath(given)
    if os.path.lexists(out):
        if os.path.islink(out) or not os.path.isdir(out):
            raise Refused("is not a folder", given)
        entries = os.listdir(out)
        if entries and not is_export(out, entries):
            raise Refused("holds files that are no export of jury/export: name a new or empty folder, or an "
                          "earlier export", given)
    return out


def build(problem, systems, new, work, scoring):
    """Every package named and its archive into the folder `new`; the Kattis
    scoring package beside the pass-fail one where `scoring` says."""
    sandbox.prepare(work)
    programs = make.Programs(problem, Compiler(os.path.join(work, "bin")))
    made = make.make(problem, programs, work)
    written = []
    for system in systems:
        title, module = SYSTEMS[system]
        package = os.path.join(new, system, problem.short_name)
        if system == "kattis":
            module.write_package(problem, made, package, work)
        else:
            module.write_package(problem, made, package, programs, work)
        # The CMS archive holds the task's folder; the others its files.
        archive.archive(package, os.path.join(new, f"{problem.short_name}-{system}.zip"),
                        prefix=problem.short_name + "/" if system == "cms" else "")
        written.append((title, system))
        if system == "kattis" and scoring:
            # The scoring package, beside the pass-fail one it is made from.
            scoring = os.path.join(new, "kattis-scoring", problem.short_name)
            kattis_scoring.write_package(problem, package, scoring)
            archive.archive(scoring, os.path.join(new, f"{problem.short_name}-kattis-scoring.zip"), prefix="")
            written.append(("Kattis scoring", "kattis-scoring"))
    with open(os.path.join(new, STAMP), "w", encoding="utf-8") as stamp:
        stamp.write(f"Exported by {TOOL}; a later export replaces this folder whole.\n")
    return made, written


def swap(out, new, scratch):
    """`new` takes OUT_DIR's place; the earlier export, if any, goes to
    `scratch` to be removed with it."""
    if os.path.isdir(out):
        os.rename(out, os.path.join(scratch, "earlier"))
    os.rename(new, out)


def export(parsed):
    problem = reader.read(parsed.problem_dir, parsed.name)
    for warning in problem.warnings:
        print(f"{TOOL}: warning: {warning}", file=sys.stderr)
    # A scoring package that scored otherwise than the problem would be
    # worse than none; the other packages state the groups' needs.
    unstated = kattis_scoring.unstated(problem) if "kattis" in parsed.systems else None
    if unstated is not None:
        print(f"{TOOL}: warning: {unstated}: no Kattis scoring package is made", file=sys.stderr)
    out = out_folder(parsed.out_dir)
    parent = os.path.dirname(out)
    try:
        os.makedirs(parent, exist_ok=True)
        scratch = tempfile.mkdtemp(prefix=f".{os.path.basename(out)}.export.", dir=parent)
    except OSError as error:
        raise Refused(f"no export can be made beside it: {error.strerror}", parsed.out_dir) from None
    try:
        new, work = os.path.join(scratch, "new"), os.path.join(scratch, "work")
        os.mkdir(new)
        os.mkdir(work)
        try:
            made, written = build(problem, parsed.systems, new, work, scoring=unstated is None)
        except OSError as error:
            raise Refused(f"the export cannot be written: {error.strerror}", parsed.out_dir) from None
        # No signal may leave OUT_DIR between the two exports.
        for signum in (signal.SIGINT, signal.SIGTERM):
            signal.signal(signum, signal.SIG_IGN)
        try:
            swap(out, new, scratch)
        except OSError as error:
            raise Refused(f"the export cannot take its place: {error.strerror}", parsed.out_dir) from None
    finally:
        # No second signal may cut the cleaning short.
        for signum in (signal.SIGINT, signal.SIGTERM):
            signal.signal(signum, signal.SIG_IGN)
        sandbox.stop_all()
        shutil.rmtree(scratch, ignore_errors=True)
    groups = ", ".join(f"{g.name} {g.points}" for g in problem.groups)
    print(f"{len(made)} tests ({groups}); {len(problem.invalid_inputs)} invalid inputs, "
          f"{len(problem.invalid_outputs)} invalid outputs")
    for title, system in written:
        print(f"{title} package: {os.path.join(out, system, problem.short_name)}")


def main(argv=None):
    parsed = arguments(sys.argv[1:] if argv is None else argv)
    for signum in (signal.SIGINT, signal.SIGTERM):
        signal.signal(signum, _interrupted)
    try:
        export(parsed)
    except Refused as refusal:
        print(f"{TOOL}: {refusal}", file=sys.stderr)
        return 1
    except Interrupted as interruption:
        name = signal.Signals(interruption.signum).name
        print(f"{TOOL}: stopped by {name}; OUT_DIR is left as it was", file=sys.stderr)
        return 128 + interruption.signum
    return 0
