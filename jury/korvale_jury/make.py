"""The tests made from the model: each generated input by one call of its
generator (its output capped), each input held by the input validator,
each answer made by the solution and held by the answer validator, every
invalid input refused by the input validator and every invalid output by
the output validator. Every program runs through the sandbox; the work
runs side by side and stops at the first refusal, which names the test."""

import concurrent.futures
import os

from . import sandbox
from .errors import Refused
from .model import MadeTest

# The Kattis exit statuses of the validators.
KATTIS_VALID, KATTIS_INVALID = 42, 43
# What a generator may write: far above any test of this task's, far below
# what would fill a disk or the memory of the tool holding it.
GENERATOR_OUTPUT_MIB = 64
# Never more at once, on a machine shared with other builds.
MOST_JOBS = 8


def jobs():
    return max(1, min(MOST_JOBS, os.cpu_count() or 1))


def said(data, limit=200):
    """The last line a program wrote, as one printable line."""
    lines = [line.strip() for line in data.decode("utf-8", "replace").splitlines() if line.strip()]
    text = lines[-1] if lines else ""
    text = "".join(c if c.isprintable() else "?" for c in text)
    return text[:limit] + ("..." if len(text) > limit else "")


def parallel(function, items, stop=None):
    """function(item) for every item, side by side, the results in the
    items' order. The first exception (a refusal, or a signal's in the main
    thread) stops every program running (through `stop`, the sandbox's
    stop_all unless given) before the pool waits for its jobs, so that the
    jobs waiting on those programs end at once and none starts another; then
    it is raised."""
    pool = concurrent.futures.ThreadPoolExecutor(jobs())
    try:
        futures = [pool.submit(function, item) for item in items]
        done, _ = concurrent.futures.wait(futures, return_when=concurrent.futures.FIRST_EXCEPTION)
        for future in futures:
            if future in done and future.exception() is not None:
                raise future.exception()
        return [future.result() for future in futures]
    except BaseException:
        (stop or sandbox.stop_all)()
        raise
    finally:
        pool.shutdown(wait=True, cancel_futures=True)


class Programs:
    """The problem's programs, compiled as a judge compiles them."""

    def __init__(self, problem, compiler):
        self.problem, self.compiler = problem, compiler

    def _compile(self, files, name, defines=()):
        sources = [self.problem.file(f) for f in files if f.endswith(".cpp")]
        return self.compiler.compile(sources, name, defines, shown=" ".join(f for f in files if f.endswith(".cpp")))

    def generator(self, name):
        return self._compile(self.problem.generators[name].sources, "generator_" + name)

    def input_validator(self):
        return self._compile(self.problem.input_validators, "input_validator")

    def answer_validator(self):
        """The answer validator, or None where the directory has none."""
        if not self.problem.answer_validators:
            return None
        return self._compile(self.problem.answer_validators, "answer_validator")

    def output_validator(self, defines=()):
        return self._compile(self.problem.output_validators, "output_validator" + "".join(defines), defines)

    def solution(self):
        return self._compile([self.problem.solution], "solution")

    def submission(self, submission):
        return self._compile([f"submissions/{submission.path}"], "submission_" + submission.path.replace("/", "_"))


class Maker:
    """The runs of the jury's programs on the tests, each as a judge runs it,
    in the scratch folder `work`."""

    def __init__(self, problem, programs, work):
        self.problem, self.programs, self.work = problem, programs, work
        limits = problem.limits
        self.jury_limits = dict(cpu=limits.validation_seconds, memory_mib=limits.validation_memory_mib,
                                output_mib=limits.validation_output_mib)

    def run(self, program, args=(), **given):
        return sandbox.run(program, args, work=self.work, **given)

    def validate(self, validator, data):
        return self.run(validator, stdin=data, **self.jury_limits)

    def input(self, test):
        if test.command is None:
            return test.text
        name, *args = test.command
        done = self.run(self.programs.generator(name), args, **dict(self.jury_limits, output_mib=GENERATOR_OUTPUT_MIB))
        if not done.ok:
            raise Refused(f"{test.path}: the generator '{' '.join(test.command)}' {done.describe()}"
                          + (f": {said(done.stderr)}" if said(done.stderr) else ""), test.where)
        return done.stdout

    def make(self, test):
        data = self.input(test)
        checked = self.validate(self.programs.input_validator(), data)
        if checked.status != KATTIS_VALID or checked.stopped:
            reason = said(checked.stdout + checked.stderr) or checked.describe()
            raise Refused(f"{test.path}: the input validator refuses it: {reason}", test.where)
        limits = self.problem.limits
        answered = self.run(self.programs.solution(), stdin=data, cpu=limits.validation_seconds,
                            memory_mib=limits.memory_mib, output_mib=limits.output_mib)
        if not answered.ok:
            raise Refused(f"{test.path}: the solution /{self.problem.solution} {answered.describe()}", test.where)
        # The line ends of today's package formats.
        answer = answered.stdout.replace(b"\r", b"")
        validator = self.programs.answer_validator()
        if validator is not None:
            judged = self.run(validator, ["input"], stdin=answer, files={"input": data}, **self.jury_limits)
            if judged.status != KATTIS_VALID or judged.stopped:
                reason = said(judged.stdout + judged.stderr) or judged.describe()
                raise Refused(f"{test.path}: the answer validator refuses the solution's answer: {reason}",
                              test.where)
        return MadeTest(test, data, answer)

    def refuse_invalid_input(self, invalid):
        done = self.validate(self.programs.input_validator(), invalid.input)
        if done.status != KATTIS_INVALID or done.stopped:
            raise Refused(f"the input validator does not refuse invalid_input/{invalid.name} "
                          f"({done.describe()}, not 43)", invalid.where)

    def refuse_invalid_output(self, invalid):
        done = self.run(self.programs.output_validator(), ["in", "ans", "feedback"], stdin=invalid.output,
                        files={"in": invalid.input, "ans": invalid.answer, "feedback": None}, **self.jury_limits)
        if done.status != KATTIS_INVALID or done.stopped:
            raise Refused(f"the output validator does not refuse invalid_output/{invalid.name} "
                          f"({done.describe()}, not 43)", invalid.where)


def make(problem, programs, work):
    """Every test made and held, samples first, then each group's; the
    invalid inputs and outputs refused as they must be."""
    maker = Maker(problem, programs, work)
    # The programs compile before the tests run side by side, each once.
    parallel(lambda compile_one: compile_one(),
             [programs.input_validator, programs.solution, programs.answer_validator, programs.output_validator]
             + [lambda name=name: programs.generator(name) for name in problem.generators])
    made = parallel(maker.make, problem.tests)
    parallel(maker.refuse_invalid_input, problem.invalid_inputs)
    parallel(maker.refuse_invalid_output, problem.invalid_outputs)
    return tuple(made)
