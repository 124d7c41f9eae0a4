"""The pure parts of jury/check and jury/rejections, by table, without a
process: how CMS groups a task's tests, each system's score of a judging,
the margins' reading of a run stopped at a cap, and the greedy cover.
    python3 tests/jury_check_units_test.py"""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.realpath(__file__)), "..", "jury"))

from korvale_jury import check, cms, package, rejections, runs  # noqa: E402
from korvale_jury.errors import Refused  # noqa: E402
from korvale_jury.verdict import Verdict  # noqa: E402


def tests(count):
    return tuple(package.Test("", "%03d" % i, f"in{i}", f"ans{i}") for i in range(count))


def judging(rows):
    """A Judging from (group, name, verdict, score, cpu, capped) rows."""
    made = [package.Test(g, n, "", "") for g, n, *_ in rows]
    judgements = [runs.Judgement(i, v, s, c, cap, "") for i, (_, _, v, s, c, cap) in enumerate(rows)]
    return check.Judging(tuple(made), judgements)


class CmsGroups(unittest.TestCase):
    def test_counts_take_the_codenames_in_their_text_order(self):
        # With 1002 tests, "1000" and "1001" sort between "100" and "101".
        score_type, groups = cms.groups_of({"score_type": "GroupMin", "score_type_parameters": [[40, 102], [60, 900]]},
                                           tests(1002))
        self.assertEqual(score_type, "GroupMin")
        first = [t.name for t in groups[0].tests]
        self.assertEqual(first[-3:], ["099", "100", "1000"])
        self.assertEqual([t.name for t in groups[1].tests][:2], ["1001", "101"])
        self.assertEqual(len(groups[1].tests), 900)

    def test_patterns_match_from_the_start_and_label_the_tests(self):
        _, groups = cms.groups_of({"score_type": "GroupMin", "score_type_parameters": [[0, "00[01]"], [100, "0(0[2-9]|1)"]]},
                                  tests(12))
        self.assertEqual([t.name for t in groups[0].tests], ["000", "001"])
        self.assertEqual({t.group for t in groups[1].tests}, {"cms2"})
        self.assertEqual(len(groups[1].tests), 10)

    def test_sum_is_a_group_per_test(self):
        score_type, groups = cms.groups_of({}, tests(4))
        self.assertEqual((score_type, [g.points for g in groups]), ("Sum", [25, 25, 25, 25]))

    def test_bad_parameters_are_refused(self):
        for parameters in ("x", [[10]], [["ten", 3]], [[10, None]], [[10, "("]]):
            with self.subTest(parameters=parameters), self.assertRaises(Refused):
                cms.groups_of({"score_type": "GroupMin", "score_type_parameters": parameters}, tests(3))


class Scores(unittest.TestCase):
    def test_cms_takes_each_groups_least_outcome(self):
        pack = package.Package("cms", "", (), (package.Group("a", 30, ()), package.Group("b", 70, ())), 1, 256, None, "")
        cases = [
            ([("a", "1", Verdict.AC, 1, 0, False), ("b", "2", Verdict.AC, 1, 0, False)], 100),
            ([("a", "1", Verdict.AC, 1, 0, False), ("b", "2", Verdict.WA, 0.5, 0, False)], 65),
            # A group the runner never reached scores nothing.
            ([("a", "1", Verdict.AC, 1, 0, False)], 30),
            ([("a", "1", Verdict.WA, 0, 0, False), ("a", "2", Verdict.AC, 1, 0, False)], 0),
        ]
        for rows, score in cases:
            with self.subTest(rows=rows):
                self.assertAlmostEqual(check.cms_score(pack, judging(rows)), score)

    def test_polygon_needs_whole_groups_and_their_dependencies(self):
        t = {n: package.Test(g, n, "", "") for g, n in (("a", "1"), ("a", "2"), ("b", "3"), ("c", "4"), ("c", "5"))}
        pack = package.Package("polygon", "", tuple(t.values()), (
            package.Group("a", 20, (t["1"], t["2"])),
            package.Group("b", 30, (t["3"],), ("a",)),
            package.Group("c", 50, (t["4"], t["5"]), each_test=True)), 1, 256, None, "")
        ac, wa = Verdict.AC, Verdict.WA
        cases = [
            ({"1": ac, "2": ac, "3": ac, "4": ac, "5": ac}, 100),
            ({"1": ac, "2": wa, "3": ac, "4": ac, "5": wa}, 25),    # b falls with a; c's half
            ({"1": ac, "3": ac, "4": ac, "5": ac}, 50),             # a not whole: "2" never judged
        ]
        for verdicts, score in cases:
            with self.subTest(verdicts=verdicts):
                rows = [(t[n].group, n, v, 1.0 if v is ac else 0.0, 0, False) for n, v in verdicts.items()]
                self.assertAlmostEqual(check.polygon_score(pack, judging(rows)), score)

    def test_a_score_off_by_any_share_of_a_point_differs(self):
        for got, declared, same in ((100, 100, True), (100, 99.5, False), (100, 99.99, False), (0, 1e-9, True)):
            with self.subTest(got=got, declared=declared):
                self.assertEqual(check.same_score(got, declared), same)


class Margins(unittest.TestCase):
    def test_a_run_stopped_at_a_cap_is_over_the_margin(self):
        cases = [
            ([("s", "1", Verdict.TLE, 0, 0.001, True)], True),     # a sleeper stopped by the wall clock
            ([("s", "1", Verdict.TLE, 0, 1.97, False)], False),    # under twice a limit of 1
            ([("s", "1", Verdict.TLE, 0, 2.01, False)], True),
            ([("s", "1", Verdict.AC, 1, 0.5, False), ("s", "2", Verdict.TLE, 0, 0.2, True)], True),
        ]
        for rows, over in cases:
            with self.subTest(rows=rows):
                timed = check.timing("e", judging(rows), 2.0)
                self.assertEqual(timed.over, over)
                if over:
                    self.assertTrue(timed.capped or timed.worst > 2.0)

    def test_a_ratio_is_never_shown_above_its_value(self):
        self.assertEqual(check.floor_to(1.97, 1), 1.9)
        self.assertEqual(check.floor_to(1.999, 2), 1.99)

    def test_the_verdict_is_the_first_failing_tests(self):
        rows = [("s", "1", Verdict.AC, 1, 0, False), ("s", "2", Verdict.WA, 0, 0, False),
                ("s", "3", Verdict.RTE, 0, 0, False)]
        verdict, test, _ = judging(rows).outcome()
        self.assertEqual((verdict, test.name), (Verdict.WA, "2"))


class Cover(unittest.TestCase):
    def test_the_greedy_cover_rejects_all_that_any_test_rejects(self):
        rejected = {"t1": {"a"}, "t2": {"a", "b"}, "t3": {"c"}, "t4": set(), "t5": {"b", "c"}}
        chosen = rejections.greedy_cover(list(rejected), rejected)
        self.assertEqual(set().union(*(rejected[t] for t in chosen)), {"a", "b", "c"})
        self.assertEqual(len(chosen), 2)
        self.assertEqual(rejections.greedy_cover(["t4"], rejected), [])


if __name__ == "__main__":
    unittest.main()
