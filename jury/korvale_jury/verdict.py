"""The verdicts every tool speaks, and the submission folders that name the
verdict a submission must get."""

import enum


class Verdict(enum.Enum):
    AC = "accepted"
    WA = "wrong_answer"
    PE = "presentation_error"  # testlib's malformed output; Kattis and CMS call it WA
    TLE = "time_limit_exceeded"
    RTE = "run_time_error"
    CE = "compile_error"
    JE = "judge_error"  # the jury's own program failed: never the contestant's verdict

    @property
    def short(self):
        return self.name


# The folders of submissions/ and the verdict each names.
FOLDER_VERDICTS = {
    "accepted": Verdict.AC,
    "wrong_answer": Verdict.WA,
    "time_limit_exceeded": Verdict.TLE,
    "run_time_error": Verdict.RTE,
}
