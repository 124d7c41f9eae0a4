#!/usr/bin/env python3
"""The problem directory's tests as its generators.yaml declares them.

  problem_data_test.py PROBLEM_DIR GEN SOLVER VALIDATOR OUTPUT_VALIDATOR

Runs every generator call, takes every hand-made test, and checks that each
test is valid, new, in the group its N and M belong to, and what its name
says: the purpose in a generated test's name is the call's, and the solver's
answer (held to a count worked out here from the family of pairs) has the
property the purpose is there for. Then checks that the set holds the cases
the structure of the pairs calls for at every N, that the generator refuses
calls with no test, that the input validator refuses every invalid input and
the output validator every invalid output, and that the groups are
scoring.yaml's.
Prints every failure and exits 1 when there is one.
"""
import os
import re
import subprocess
import sys
import tempfile

import yaml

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


def most_pairs(n):
    a, b = family(n)
    return (HIGHEST_M - a - b) // (a * b) + 1


# The groups and the tests each holds: its range of N and M.
GROUPS = {
    "small-m": lambda n, m: m <= 1000,
    "medium-m": lambda n, m: 1000 < m <= 1000000,
    "n-up-to-25": lambda n, m: n <= 25 and m > 1000000,
    "n-from-26": lambda n, m: n >= 26 and m > 1000000,
}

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
    elif purpose == "ratio-high":
        want(count == 1 and pair[1] > 2 * GOLDEN * pair[0], "one pair, a[2] / a[1] above twice the golden ratio")
    elif purpose == "ratio-low":
        want(count == 1 and pair[1] < GOLDEN / 2 * pair[0], "one pair, a[2] / a[1] below half the golden ratio")
    else:
        expect.append("a purpose this test does not know")
    for what in expect:
        fail(f"{name} ({n} {m}, answer {count} {pair}): not {what}")


def case_text(problem, where, case, ext):
    """A hand-made test file: inline, or a file under generators/ (copy:), as
    one with no final line feed must be: the tools end an inline one with
    a line feed."""
    if "copy" in case and ext == "in":
        with open(os.path.join(problem, "generators", case["copy"] + ".in"), encoding="ascii", newline="") as f:
            return f.read()
    text = case[ext]
    if text and not text.endswith("\n"):
        fail(f"{where}: the inline {ext} has no final line feed, which the tools add")
    return text


def main():
    if len(sys.argv) != 6:
        sys.exit("usage: problem_data_test.py PROBLEM_DIR GEN SOLVER VALIDATOR OUTPUT_VALIDATOR")
    problem, gen, solver, validator, output_validator = (os.path.abspath(path) for path in sys.argv[1:])
    with open(os.path.join(problem, "generators", "generators.yaml"), encoding="utf-8") as f:
        tests = yaml.safe_load(f)
    with open(os.path.join(problem, "scoring.yaml"), encoding="utf-8") as f:
        scoring = yaml.safe_load(f)
    data = tests["data"]
    secret = data["secret"]["data"]

    seen = {}
    # By N: the (M, count, pair) of every test.
    by_n = {n: [] for n in range(3, 47)}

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
        by_n[n].append((m, count, pair))
        return n, m, count, pair

    for name, case in data["sample"]["data"].items():
        take(f"sample/{name}", case_text(problem, f"sample/{name}", case, "in"))

    if list(secret) != list(GROUPS):
        fail(f"the secret groups are {list(secret)}, not {list(GROUPS)}")
    for group, body in secret.items():
        for name, case in body["data"].items():
            where = f"secret/{group}/{name}"
            if isinstance(case, dict) and "generate" not in case:
                # Made by hand: valid, new, in its group and named for its N.
                taken = take(where, case_text(problem, where, case, "in"))
                if taken is not None:
                    n, m = taken[:2]
                    if not name.startswith(f"n{n:02d}-"):
                        fail(f"{where}: the name does not say N = {n}")
                    if group in GROUPS and not GROUPS[group](n, m):
                        fail(f"{where}: N = {n}, M = {m} do not belong to the group {group}")
                continue
            call = case["generate"] if isinstance(case, dict) else case
            words = call.split()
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
            if purpose.startswith(("count-", "times-")):
                named = len(args) > 1 and name == f"{prefix}-{args[1]}"
            elif purpose in ("pairs", "random", "even-m", "odd-m"):
                named = name == prefix or name.startswith(prefix + "-")
            else:
                named = name == prefix
            if not named:
                fail(f"{where}: the name does not say N = {n} and the purpose of {call}")
            if args[0] != str(n):
                fail(f"{where}: the call's N is not the test's")
            if group in GROUPS and not GROUPS[group](n, m):
                fail(f"{where}: N = {n}, M = {m} do not belong to the group {group}")
            check_purpose(where, n, m, purpose, args, count, pair)

    # The cases the structure of the pairs calls for, at every N where each
    # exists in the range.
    for n, cases in by_n.items():
        a, b = family(n)
        ms = [m for m, _, _ in cases]
        for base_name, base in (("F(N)", a + b), ("F(N-1)", b), ("F(N-2)", a), ("F(N-1) F(N-2)", a * b)):
            factors = {m // base for m in ms if m % base == 0}
            if 3 * base <= HIGHEST_M and not any(k % 2 == 1 and k > 1 for k in factors):
                fail(f"N = {n}: no M an odd multiple of {base_name}")
            if 2 * base <= HIGHEST_M and not any(k % 2 == 0 for k in factors):
                fail(f"N = {n}: no M an even multiple of {base_name}")
            if 2 * base <= HIGHEST_M and not any(k in FIBS and k > 1 for k in factors):
                fail(f"N = {n}: no M a multiple of {base_name} by a Fibonacci number")
        counts = {count for _, count, _ in cases}
        for c in {1, 2, 3, most_pairs(n)}:
            if c <= most_pairs(n) and c not in counts:
                fail(f"N = {n}: no test with exactly {c} pairs")
        singles = [pair for _, count, pair in cases if count == 1]
        if min(a, (HIGHEST_M - a) // b) >= 4 and not any(y > 2 * GOLDEN * x for x, y in singles):
            fail(f"N = {n}: no single pair with a[2] / a[1] above twice the golden ratio")
        if min(b, (HIGHEST_M - b) // a) >= 2 and not any(y < GOLDEN / 2 * x for x, y in singles):
            fail(f"N = {n}: no single pair with a[2] / a[1] below half the golden ratio")
    for parity in (0, 1):
        if not any(m % 2 == parity and m > 1000000 for m, _, _ in by_n[3]):
            fail(f"N = 3: no large {'odd' if parity else 'even'} M")

    for name, case in data["invalid_input"]["data"].items():
        refused = run([validator], case_text(problem, f"invalid_input/{name}", case, "in").encode())
        if refused.returncode != 43:
            fail(f"invalid_input/{name}: the input validator ends with {refused.returncode}, not 43")
    for name, case in data["invalid_output"]["data"].items():
        case = {ext: case_text(problem, f"invalid_output/{name}", case, ext) for ext in ("in", "ans", "out")}
        n, m = (int(word) for word in case["in"].split())
        count, pair = count_pairs(n, m)
        if case["ans"] != f"{count}\n" + (f"{pair[0]} {pair[1]}\n" if count else ""):
            fail(f"invalid_output/{name}: the answer file is not the answer of {n} {m}")
        with tempfile.TemporaryDirectory() as where:
            for ext in ("in", "ans"):
                with open(os.path.join(where, "testcase." + ext), "w", encoding="ascii") as f:
                    f.write(case[ext])
            judged = run([output_validator, os.path.join(where, "testcase.in"), os.path.join(where, "testcase.ans"),
                          where], case["out"].encode())
        if judged.returncode != 43:
            fail(f"invalid_output/{name}: the output validator ends with {judged.returncode}, not 43")

    # Calls the generator must refuse, with a reason and no test: a test out
    # of the range would otherwise reach the packages.
    for args in ([], ["fib"], ["fib", "2"], ["fib", "47"], ["fib", "x"], ["nonsense", "10"], ["random", "10"],
                 ["random", "10", "-1"], ["fib", "10", "1"], ["times-ab", "30", "1"], ["times-a", "10", "0"],
                 ["count-least", "26", "2"], ["ratio-high", "46"], ["random", "10", "1", "2147483648"]):
        refused = run([gen] + args)
        if refused.returncode != 1 or refused.stdout or not refused.stderr:
            fail(f"gen {' '.join(args)}: not refused with a reason (status {refused.returncode}, "
                 f"output {refused.stdout!r})")
    # The same seed, the same test; another seed, another.
    again = [run([gen, "pairs", "10", str(seed)]).stdout for seed in (1, 1, 2)]
    if again[0] != again[1] or again[0] == again[2]:
        fail(f"gen pairs 10 <seed> is not fixed by its seed: {again}")

    points = scoring.get("groups", {})
    if list(points) != list(secret):
        fail(f"scoring.yaml's groups {list(points)} are not the secret groups {list(secret)}")
    if sum(group["points"] for group in points.values()) != 100:
        fail("the groups' points do not sum to 100")

    for message in failures:
        print(message)
    print(f"{len(seen)} tests, {len(data['invalid_input']['data'])} invalid inputs, "
          f"{len(data['invalid_output']['data'])} invalid outputs: {len(failures)} failures")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
