"""The pure parts of jury/check and jury/rejections, by table, without a
process: how CMS groups a task's tests, each system's score of a judging
(the Kattis scoring package's by its testdata.yaml files), each group's
verdict held to submissions.yaml's, the margins' reading of a run stopped
at a cap, and the greedy cover.
    python3 tests/jury_check_units_test.py"""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.realpath(__file__)), "..", "jury"))

import tempfile  # noqa: E402

from korvale_jury import check, cms, kattis_scoring, model, package, rejections, runs  # noqa: E402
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


# The testdata.yaml files jury/export writes, in the default grader's terms.
EXPORTED = {
    "": kattis_scoring.Settings("continue", 0, 100, flags=frozenset({"ignore_sample"})),
    "sample": kattis_scoring.Settings("continue", 0, 0, 0, 0, frozenset({"min"})),
    "secret": kattis_scoring.Settings("continue", 0, 100, flags=frozenset({"accept_if_any_accepted"})),
    "secret/a": kattis_scoring.Settings("break", 0, 30, 30, 0, frozenset({"min"})),
    "secret/b": kattis_scoring.Settings("break", 0, 70, 70, 0, frozenset({"min"})),
}
PATHS = {"sample/1", "secret/a/1", "secret/a/2", "secret/b/1", "secret/b/2"}


class KattisScoring(unittest.TestCase):
    def test_each_group_scores_its_points_when_every_test_passes(self):
        ac, wa, tle = Verdict.AC, Verdict.WA, Verdict.TLE
        cases = [
            (dict.fromkeys(PATHS, ac), (ac, 100)),
            # The samples score nothing and their verdict is ignored.
            ({**dict.fromkeys(PATHS, ac), "sample/1": wa}, (ac, 100)),
            # A group stops at its first reject; a test it never reached
            # counts for nothing.
            ({"sample/1": ac, "secret/a/1": wa, "secret/b/1": ac, "secret/b/2": ac}, (ac, 70)),
            ({"sample/1": ac, "secret/a/1": ac, "secret/a/2": ac, "secret/b/1": ac, "secret/b/2": tle}, (ac, 30)),
            # No group accepted: the first group's verdict.
            ({"sample/1": ac, "secret/a/1": ac, "secret/a/2": tle, "secret/b/1": wa}, (tle, 0)),
        ]
        for verdicts, want in cases:
            with self.subTest(verdicts=verdicts):
                self.assertEqual(kattis_scoring.grade(EXPORTED, PATHS, verdicts), want)

    def test_the_flags_and_on_reject_decide(self):
        ac, wa, rte = Verdict.AC, Verdict.WA, Verdict.RTE
        verdicts = {"secret/a/1": wa, "secret/a/2": rte, "secret/b/1": ac, "secret/b/2": ac}
        paths = set(verdicts)
        top = kattis_scoring.Settings("continue")
        cases = [
            # The defaults: break, first_error, sum, accept_score 1.
            ({}, (wa, 0)),
            ({"": top}, (wa, 2)),
            ({"": top, "secret": kattis_scoring.Settings("continue", flags=frozenset({"worst_error"}))}, (rte, 2)),
            # A folder with no testdata.yaml takes its nearest ancestor's.
            ({"": top, "secret": kattis_scoring.Settings("continue", flags=frozenset({"max"}))}, (wa, 1)),
            ({"": top, "secret/a": kattis_scoring.Settings("continue", accept_score=5, reject_score=1,
                                                           flags=frozenset({"avg"}))}, (wa, 3)),
            # A score outside its group's range is the grader's judge error.
            ({"": kattis_scoring.Settings("continue", 0, 1)}, (Verdict.JE, 2)),
            # always_accept accepts its own group only.
            ({"": top, "secret/b": kattis_scoring.Settings("continue", flags=frozenset({"always_accept"}))}, (wa, 2)),
        ]
        for testdata, want in cases:
            with self.subTest(testdata=testdata):
                self.assertEqual(kattis_scoring.grade(testdata, paths, verdicts), want)
        # A test never judged is no pass.
        self.assertEqual(kattis_scoring.grade({}, {"secret/a/1"}, {}), (Verdict.JE, 0))

    def test_testdata_yaml_is_read_strictly(self):
        cases = [
            ("on_reject: continue\nrange: 0 25\naccept_score: 25\ngrader_flags: min\n",
             kattis_scoring.Settings("continue", 0, 25, 25, 0, frozenset({"min"}))),
            ("", kattis_scoring.Settings()),
            ("range: 0\n", None), ("range: 5 0\n", None), ("on_reject: stop\n", None),
            ("grader_flags: min median\n", None), ("grading: custom\n", None), ("accept_score: x\n", None),
            ("points: 3\n", None),
        ]
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "testdata.yaml")
            for text, want in cases:
                with self.subTest(text=text):
                    with open(path, "w", encoding="utf-8") as file:
                        file.write(text)
                    if want is None:
                        with self.assertRaises(Refused):
                            kattis_scoring.read_settings(path)
                    else:
                        self.assertEqual(kattis_scoring.read_settings(path), want)

    def test_a_folder_takes_the_scores_its_name_says(self):
        ac, wa = Verdict.AC, Verdict.WA
        cases = [("accepted", ac, 100, True), ("accepted", ac, 99.5, False), ("partially_accepted", ac, 50, True),
                 ("partially_accepted", ac, 0, False), ("partially_accepted", ac, 100, False),
                 ("wrong_answer", wa, 0, True), ("wrong_answer", Verdict.TLE, 0, False), ("wrong_answer", ac, 50, False)]
        for folder, verdict, score, fits in cases:
            with self.subTest(folder=folder, verdict=verdict, score=score):
                self.assertEqual(check.fits_folder(folder, verdict, score, 100), fits)


class GroupVerdicts(unittest.TestCase):
    def test_each_group_is_held_to_its_declared_verdict(self):
        ac, wa, tle = Verdict.AC, Verdict.WA, Verdict.TLE
        submission = model.Submission("wrong_answer/x.cpp", wa, 75, 75, "submissions/submissions.yaml:7",
                                      (("sample", ac), ("secret/a", wa), ("secret/b", ac), ("secret/c", wa)))
        rows = [("sample", "sample/1", ac, 1, 0, False), ("a", "secret/a/1", ac, 1, 0, False),
                ("a", "secret/a/2", tle, 0, 0, False), ("b", "secret/b/1", wa, 0, 0, False),
                ("c", "secret/c/1", ac, 1, 0, False)]
        lines = []
        mark = check.check_group_verdicts(submission, judging(rows), lines.append)
        self.assertEqual(lines, [
            "wrong_answer/x.cpp fails secret/a with TLE on secret/a/2, where submissions/submissions.yaml:7 "
            "permits only AC and WA",
            "wrong_answer/x.cpp fails secret/b with WA on secret/b/1, where submissions/submissions.yaml:7 "
            "permits only AC",
            "wrong_answer/x.cpp passes secret/c, where submissions/submissions.yaml:7 requires WA"])
        self.assertIn("secret/a secret/b secret/c", mark)
        right = [r for r in rows if r[0] == "sample"] + [("a", "secret/a/1", wa, 0, 0, False),
                                                         ("b", "secret/b/1", ac, 1, 0, False),
                                                         ("c", "secret/c/1", wa, 0, 0, False)]
        lines = []
        self.assertIsNone(check.check_group_verdicts(submission, judging(right), lines.append))
        self.assertEqual(lines, [])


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
