#!/usr/bin/env python3
"""The problem directory's tests as the jury's reader (korvale_jury.reader)
reads them from generators.yaml and group_points.yaml.

  problem_data_test.py PROBLEM_DIR GEN SOLVER VALIDATOR OUTPUT_VALIDATOR

Runs every generator call, takes every hand-made test, and checks that each
test is valid, new, in the group its N and M belong to, and what its name
says: the purpose in a generated test's name is the call's, and the solver's
answer (held to a count worked out here from the family of pairs) has the
property the purpose is there for, recomputed from N and M. Then checks that
each purpose is stratified over N (its lowest and highest N and every band
of eight between), that the generator refuses calls with no test and honours
its seeds, that the input validator refuses every invalid input and the
output validator every invalid output, and that the groups' points sum to
100.
Prints every failure and exits 1 when there is one.
"""
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.realpath(__file__)), "..", "jury"))

from korvale_jury import reader  # noqa: E402
from korvale_jury.errors import Refused  # noqa: E402

HIGHEST_M = 2147483647
GOLDEN = (1 + 5**0.5) / 2


def fib(k):
    a, b = 0, 1
    for _ in range(k):
        a, b = b, a + b
    return a


FIBS = {fib(k) for k in range(2, 48)}


def family(n):
    return fib(n - 2), fib(n - 1)


def count_pairs(n, m):
    """The count and the pair with the smallest a[1], from the family
    (x + t * B, y - t * A): x is M over A modulo B, taken in 1..B."""
    a, b = family(n)
    x = m * pow(a, -1, b) % b if b > 1 else 0
    x = x or b
    y = (m - a * x) // b
    if y < 1:
        return 0, None
    return (y - 1) // a + 1, (x, y)


def term(p, q, k):
    """The term k of the sequence g[1] = p, g[2] = q, g[i] = g[i-1] + g[i-2]."""
    before, now = p, q
    for _ in range(k - 2):
        before, now = now, before + now
    return p if k == 1 else now


def most_pairs(n):
    a, b = family(n)
    return (HIGHEST_M - a - b) // (a * b) + 1


# The groups and the tests each holds: its range of N and M.
GROUPS = {
    "1-small-m": lambda n, m: m <= 1000,
    "2-medium-m": lambda n, m: 1000 < m <= 1000000,
    "3-n-up-to-25": lambda n, m: n <= 25 and m > 1000000,
    "4-n-from-26": lambda n, m: n >= 26 and m > 1000000,
}

# The bands of N a purpose's tests are spread over.
BANDS = [(low, min(low + 7, 46)) for low in range(3, 47, 8)]

failures = []


def fail(message):
    failures.append(message)


def run(args, stdin=b""):
    return subprocess.run(args, input=stdin, capture_output=True, timeout=60)


def solve(solver, text):
    """The solver's answer, as the jury takes it: count, then the pair."""
    with tempfile.TemporaryDirectory() as where:
        with open(os.path.join(where, "korvale.in"), "w", encoding="ascii") as task:
            task.write(text)
        done = subprocess.run([solver], cwd=where, capture_output=True, timeout=60)
        if done.returncode != 0:
            fail(f"the solver ends with status {done.returncode} on {text!r}")
            return None, None
        with open(os.path.join(where, "korvale.out"), encoding="ascii") as answer:
            numbers = [int(word) for word in answer.read().split()]
    return numbers[0], tuple(numbers[1:3]) or None


def check_purpose(name, n, m, purpose, args, count, pair):
    """What the purpose named by the test asserts of its M and its answer."""
    a, b = family(n)
    most = most_pairs(n)
    expect = []

    def want(holds, what):
        if not holds:
            expect.append(what)

    if purpose == "fib":
        want(m == a + b and pair == (1, 1) and count == 1, "M = F(N), the one pair (1, 1)")
    elif purpose in ("fib-minus-1", "fib-plus-1"):
        want(m == a + b + (1 if purpose == "fib-plus-1" else -1), "M next to F(N)")
        want(purpose == "fib-plus-1" or count == 0, "no pair below F(N)")
    elif purpose == "a1-just-0":
        want(m == b and count == 0, "M = F(N-1), reached by (0, 1) only")
    elif purpose == "a2-just-0":
        want(m % a == 0 and m // a <= b and count == 0, "the family ends at (M / A, 0)")
        want(m // a == b or m + a > HIGHEST_M, "a larger such M fits the range")
    elif purpose in ("most-pairs", "most-pairs-least-m"):
        want(count == most and m + a * b > HIGHEST_M, "the largest count of the range")
        want(purpose == "most-pairs" or pair == (1, 1 + (most - 1) * a), "the least M of that count")
    elif purpose == "far-pair":
        want(count == 1 and (pair[0] == b or a * (pair[0] + 1) + b > HIGHEST_M), "one pair, a[1] largest")
    elif purpose == "pairs":
        want(count >= 1 and (count >= 2) == (most >= 2), "two pairs or more where the range has them")
    elif purpose == "largest-m":
        want(m == HIGHEST_M, "M = 2147483647")
    elif purpose == "random":
        want(len(args) < 3 or m <= int(args[2]), "M up to the highest asked for")
    elif purpose in ("even-m", "odd-m"):
        want(m % 2 == (purpose == "odd-m"), "M of the parity named")
    elif purpose in ("count-least", "count-largest"):
        c = most if args[1] == "most" else int(args[1])
        want(count == c, f"exactly {c} pairs")
        if purpose == "count-least":
            # c pairs need a[1] >= 1 at one end and a[2] >= 1 + (c - 1) A there.
            want(m == a + b + (c - 1) * a * b, "the least M with that count")
        else:
            # Past (c + 1) A B every M has more than c pairs; (B, cA) reaches it.
            # Where the range ends first, the M above it up to the range's end
            # are looked at one by one.
            top = (c + 1) * a * b
            above = range(m + 1, HIGHEST_M + 1) if top > HIGHEST_M and HIGHEST_M - m <= 100000 else ()
            want(m == top or (top > HIGHEST_M and all(count_pairs(n, k)[0] != c for k in above)),
                 "the largest M with that count")
    elif purpose.startswith("times-"):
        base = {"fn": a + b, "b": b, "a": a, "ab": a * b}[purpose[6:]]
        k = m // base
        kind = args[1]
        want(m % base == 0, "M a multiple of the base")
        if kind == "largest-odd":
            want(k % 2 == 1 and m + 2 * base > HIGHEST_M, "the largest odd factor")
        elif kind == "largest-even":
            want(k % 2 == 0 and m + 2 * base > HIGHEST_M, "the largest even factor")
        elif kind == "largest-fib":
            above = min(f for f in FIBS if f > k)
            want(k in FIBS and above * base > HIGHEST_M, "the largest Fibonacci factor")
        else:
            want(k == int(kind), "the factor given")
    elif purpose in ("term", "term-minus-1", "term-plus-1"):
        p, q, index = int(args[1]), int(args[2]), args[3]
        if index == "largest":
            k = max(k for k in range(1, 64) if term(p, q, k) <= HIGHEST_M)
        elif index == "two-pairs":
            # The first term past N with two pairs: the seeds' own pair
            # (g[k-N+1], g[k-N+2]) and one more.
            k = next((k for k in range(n + 1, 64) if term(p, q, k) > HIGHEST_M or count_pairs(n, term(p, q, k))[0] >= 2),
                     None)
        else:
            k = int(index)
        due = None if k is None else term(p, q, k) + {"term": 0, "term-minus-1": -1, "term-plus-1": 1}[purpose]
        want(m == due, f"M = g[{k}] of the seeds {p}, {q}" + {"term": "", "term-minus-1": " minus 1",
                                                               "term-plus-1": " plus 1"}[purpose])
        if k is not None and k > n and purpose == "term":
            seeds = term(p, q, k - n + 1), term(p, q, k - n + 2)
            want(a * seeds[0] + b * seeds[1] == m and count >= 1, f"a pair {seeds} of the sequence's own")
        if index == "two-pairs" and purpose == "term":
            want(count >= 2, "two pairs or more")
    elif purpose == "squares":
        total = a * a + b * b
        want(m % total == 0 and count >= 1, "M a multiple of F(N-2)^2 + F(N-1)^2, reached by a multiple of (A, B)")
        if args[1] == "largest":
            want(m + total > HIGHEST_M, "the largest such multiple")
        else:
            want(m // total == int(args[1]), "the factor given")
    elif purpose == "ratio-high":
        want(count == 1 and pair[1] > 2 * GOLDEN * pair[0], "one pair, a[2] / a[1] above twice the golden ratio")
    elif purpose == "ratio-low":
        want(count == 1 and pair[1] < GOLDEN / 2 * pair[0], "one pair, a[2] / a[1] below half the golden ratio")
    else:
        expect.append("a purpose this test does not know")
    for what in expect:
        fail(f"{name} ({n} {m}, answer {count} {pair}): not {what}")


def main():
    if len(sys.argv) != 6:
        sys.exit("usage: problem_data_test.py PROBLEM_DIR GEN SOLVER VALIDATOR OUTPUT_VALIDATOR")
    problem, gen, solver, validator, output_validator = (os.path.abspath(path) for path in sys.argv[1:])
    try:
        model = reader.read(problem)
    except Refused as refusal:
        sys.exit(f"problem_data_test.py: {refusal}")

    seen = {}
    # By purpose: the arguments past N of its calls.
    strata = {}

    def take(name, text):
        valid = run([validator], text.encode())
        if valid.returncode != 42:
            fail(f"{name}: the input validator refuses {text!r}: {valid.stdout.decode().strip()}")
            return None
        n, m = (int(word) for word in text.split())
        if (n, m) in seen:
            fail(f"{name} repeats {seen[(n, m)]}")
        seen[(n, m)] = name
        count, pair = solve(solver, text)
        if (count, pair) != count_pairs(n, m):
            fail(f"{name}: the solver answers {count} {pair} where {count_pairs(n, m)} is due")
        return n, m, count, pair

    for test in model.samples:
        take(test.path, test.text.decode("ascii"))

    if [group.name for group in model.groups] != list(GROUPS):
        fail(f"the secret groups are {[group.name for group in model.groups]}, not {list(GROUPS)}")
    for group in model.groups:
        for test in group.tests:
            where, name = test.path, test.name
            if test.command is None:
                # Made by hand: valid, new, in its group and named for its N.
                taken = take(where, test.text.decode("ascii"))
                if taken is not None:
                    n, m = taken[:2]
                    if not name.startswith(f"n{n:02d}-"):
                        fail(f"{where}: the name does not say N = {n}")
                    if group.name in GROUPS and not GROUPS[group.name](n, m):
                        fail(f"{where}: N = {n}, M = {m} do not belong to the group {group.name}")
                continue
            words = list(test.command)
            call = " ".join(words)
            if words[0] != "gen":
                fail(f"{where}: not a call of gen: {call}")
                continue
            made = run([gen] + words[1:])
            text = made.stdout.decode()
            if made.returncode != 0 or not re.fullmatch(r"[0-9]+ [0-9]+\n", text):
                fail(f"{where}: {call} fails: {made.stderr.decode().strip()}")
                continue
            taken = take(where, text)
            if taken is None:
                continue
            n, m, count, pair = taken
            purpose, args = words[1], words[2:]
            prefix = f"n{n:02d}-{purpose}"
            if purpose.startswith(("count-", "times-", "term")) or purpose == "squares":
                named = len(args) > 1 and name == "-".join([prefix] + args[1:])
            elif purpose in ("pairs", "random", "even-m", "odd-m"):
                named = name == prefix or name.startswith(prefix + "-")
            else:
                named = name == prefix
            if not named:
                fail(f"{where}: the name does not say N = {n} and the purpose of {call}")
            if args[0] != str(n):
                fail(f"{where}: the call's N is not the test's")
            if group.name in GROUPS and not GROUPS[group.name](n, m):
                fail(f"{where}: N = {n}, M = {m} do not belong to the group {group.name}")
            check_purpose(where, n, m, purpose, args, count, pair)
            strata.setdefault(purpose, set()).add(tuple(args[1:]))

    # Each purpose stratified over N: a test at the lowest and the highest N
    # where one of its calls in the set makes a test, and one in every band
    # of eight N between where one does, so that no stretch of N goes
    # untested for what the purpose is there for. A call whose input another
    # test holds already stands for the purpose there too.
    for purpose, variants in sorted(strata.items()):
        exists, ns = [], set()
        for n in range(3, 47):
            made = [run([gen, purpose, str(n)] + list(variant)) for variant in variants]
            if any(m.returncode == 0 for m in made):
                exists.append(n)
            if any(m.returncode == 0 and tuple(int(w) for w in m.stdout.split()) in seen for m in made):
                ns.add(n)
        for n in {exists[0], exists[-1]} - ns:
            fail(f"{purpose}: no test at N = {n}, an end of the N where it has tests")
        for low, high in BANDS:
            if any(low <= n <= high for n in exists) and not any(low <= n <= high for n in ns):
                fail(f"{purpose}: no test with N from {low} to {high}, where it has some")

    for case in model.invalid_inputs:
        refused = run([validator], case.input)
        if refused.returncode != 43:
            fail(f"invalid_input/{case.name}: the input validator ends with {refused.returncode}, not 43")
    for case in model.invalid_outputs:
        n, m = (int(word) for word in case.input.split())
        count, pair = count_pairs(n, m)
        if case.answer.decode() != f"{count}\n" + (f"{pair[0]} {pair[1]}\n" if count else ""):
            fail(f"invalid_output/{case.name}: the answer file is not the answer of {n} {m}")
        with tempfile.TemporaryDirectory() as where:
            for ext, content in (("in", case.input), ("ans", case.answer)):
                with open(os.path.join(where, "testcase." + ext), "wb") as f:
                    f.write(content)
            judged = run([output_validator, os.path.join(where, "testcase.in"), os.path.join(where, "testcase.ans"),
                          where], case.output)
        if judged.returncode != 43:
            fail(f"invalid_output/{case.name}: the output validator ends with {judged.returncode}, not 43")

    # Calls the generator must refuse, with a reason and no test: a test out
    # of the range would otherwise reach the packages.
    for args in ([], ["fib"], ["fib", "2"], ["fib", "47"], ["fib", "x"], ["nonsense", "10"], ["random", "10"],
                 ["random", "10", "-1"], ["fib", "10", "1"], ["times-ab", "30", "1"], ["times-a", "10", "0"],
                 ["count-least", "26", "2"], ["ratio-high", "46"], ["random", "10", "1", "2147483648"],
                 ["times-a", "10", "2x"], ["term", "10", "1", "1"], ["term", "10", "0", "1", "12"],
                 ["term", "10", "1", "1", "47"], ["term", "10", "1", "1", "12x"], ["term", "46", "1", "1", "two-pairs"],
                 ["squares", "25", "1"], ["squares", "10", "0"]):
        refused = run([gen] + args)
        if refused.returncode != 1 or refused.stdout or not refused.stderr:
            fail(f"gen {' '.join(args)}: not refused with a reason (status {refused.returncode}, "
                 f"output {refused.stdout!r})")
    # The same seed, the same test; another seed, another.
    for purpose in ("pairs", "random", "even-m", "odd-m"):
        again = [run([gen, purpose, "10", str(seed)]).stdout for seed in (1, 1, 2)]
        if again[0] != again[1] or again[0] == again[2]:
            fail(f"gen {purpose} 10 <seed> is not fixed by its seed: {again}")

    if sum(group.points for group in model.groups) != 100:
        fail("the groups' points do not sum to 100")

    for message in failures:
        print(message)
    print(f"{len(seen)} tests, {len(model.invalid_inputs)} invalid inputs, "
          f"{len(model.invalid_outputs)} invalid outputs: {len(failures)} failures")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
