"""The one way a tool refuses: a file, where known the line, and the reason,
printed as one line and never as a traceback."""


class Refused(Exception):
    """The problem directory, a package or an argument does not hold."""

    def __init__(self, reason, file=None, line=None):
        super().__init__(reason)
        self.reason, self.file, self.line = reason, file, line

    def __str__(self):
        if self.file is None:
            return self.reason
        where = self.file if self.line is None else f"{self.file}:{self.line}"
        return f"{where}: {self.reason}"
