"""The page a jury hands out for each statement language: a LaTeX document
around the statement, with the title, the limits and the streams, the
samples in one table and the note on them; set by pdflatex where it is
installed."""

import os
import re
import shutil
import subprocess
import tempfile

from .errors import Refused
from .files import copy, render, write

# The statement language's name as CMS and Polygon name it (their loaders'
# maps).
LANGUAGE_NAMES = {"en": "english", "ru": "russian"}
# TeX takes this time for its dates: the same page gives the same PDF.
SOURCE_DATE_EPOCH = "315532800"
PDFLATEX_SECONDS = 300


def plural(language, count, one, few, many):
    """`count` with the form of the noun that goes with it."""
    if language != "ru":
        return f"{count:g} {one if count == 1 else many}"
    whole = int(count)
    if whole != count:
        return f"{count:g} {few}"
    if whole % 10 == 1 and whole % 100 != 11:
        return f"{whole} {one}"
    if 2 <= whole % 10 <= 4 and not 12 <= whole % 100 <= 14:
        return f"{whole} {few}"
    return f"{whole} {many}"


# The words of the page around a statement, per language.
PAGE_WORDS = {
    "en": {"babel": "\\usepackage[english]{babel}",
           "limits": lambda t, m: f"Time limit: {plural('en', t, 'second', 'seconds', 'seconds')}"
                                  f" \\qquad Memory limit: {m} MiB",
           "streams": "Input: standard input \\qquad Output: standard output",
           "samples": "Samples", "sample": "Sample", "input": "Input", "output": "Output"},
    "ru": {"babel": "\\usepackage[T2A]{fontenc}\\usepackage[russian]{babel}",
           "limits": lambda t, m: f"Ограничение времени: {plural('ru', t, 'секунда', 'секунды', 'секунд')}"
                                  f" \\qquad Ограничение памяти: {plural('ru', m, 'мегабайт', 'мегабайта', 'мегабайт')}",
           "streams": "Ввод: стандартный поток ввода \\qquad Вывод: стандартный поток вывода",
           "samples": "Примеры", "sample": "Пример", "input": "Входные данные", "output": "Выходные данные"},
}


def system_language(language, system):
    """The name `system` (CMS's loader, Polygon) gives a statement
    language."""
    if language not in LANGUAGE_NAMES:
        raise Refused(f"{system} knows no name for the statement language {language}",
                      f"statement/problem.{language}.tex")
    return LANGUAGE_NAMES[language]


def sample_cell(data, made):
    # Samples are digits and spaces, which LaTeX sets as they stand.
    text = data.decode("ascii", "replace")
    if re.search(r"[^0-9 \n]", text):
        raise Refused(f"{made.test.path}: a sample holds more than digits and spaces, which the statement's table "
                      "cannot set as is", made.test.where)
    return "\\newline ".join(f"\\texttt{{{line}}}" for line in text.rstrip("\n").split("\n"))


# The line where the package format places the samples; where a statement
# has none they follow it.
SAMPLES_HERE = "\\remainingsamples"


def split_at_samples(source):
    """The statement before the samples and after them."""
    lines = source.split("\n")
    if SAMPLES_HERE not in (line.strip() for line in lines):
        return source, ""
    at = next(i for i, line in enumerate(lines) if line.strip() == SAMPLES_HERE)
    return "\n".join(lines[:at]), "\n".join(lines[at + 1:])


def page(problem, language, made):
    """The LaTeX page of the statement in `language`, `made` the made
    tests: the title with the limits and the streams under it, the
    statement, the samples where its line \\remainingsamples places them,
    then the rest of it."""
    source = problem.statements[language].replace("\r\n", "\n").replace("\r", "\n")
    where = f"statement/problem.{language}.tex"
    before, after = split_at_samples(source)
    words = PAGE_WORDS.get(language)
    if words is None:
        raise Refused(f"the exporter knows no page words for the language {language}", where)
    rows = []
    for number, sample in enumerate((m for m in made if m.test.group == "sample"), 1):
        rows.append(f"{number} & {sample_cell(sample.input, sample)} & {sample_cell(sample.answer, sample)}"
                    " \\\\ \\hline")
    limits = problem.limits
    return render("statement.tex", {
        "BABEL": words["babel"],
        "HEADING": words["limits"](limits.time_seconds, limits.memory_mib) + "\\\\" + words["streams"],
        "STATEMENT": before + "\n",
        "SAMPLES": words["samples"],
        "INPUT": words["input"],
        "OUTPUT": words["output"],
        "SAMPLE_HEAD": f"{words['sample']} & {words['input']} & {words['output']}",
        "SAMPLE_ROWS": "\n".join(rows),
        "NOTE": after,
    })


def pdf(text, target, scratch, shown):
    """Sets the page `text` with pdflatex into `target`, where pdflatex is
    installed; False where it is not. A jury hands the statement out as one
    sheet. `shown` names the page in a refusal."""
    if shutil.which("pdflatex") is None:
        return False
    folder = tempfile.mkdtemp(dir=scratch)
    write(os.path.join(folder, "page.tex"), text)
    env = dict(os.environ, SOURCE_DATE_EPOCH=SOURCE_DATE_EPOCH, FORCE_SOURCE_DATE="1", TZ="UTC")
    try:
        done = subprocess.run(["pdflatex", "-interaction=nonstopmode", "-halt-on-error", "page.tex"],
                              cwd=folder, capture_output=True, env=env, timeout=PDFLATEX_SECONDS)
    except subprocess.TimeoutExpired:
        raise Refused(f"pdflatex runs past {PDFLATEX_SECONDS} s on its page", shown) from None
    with open(os.path.join(folder, "page.log"), encoding="utf-8", errors="replace") as log:
        text = log.read()
    if done.returncode != 0:
        errors = [line[2:].strip() for line in text.splitlines() if line.startswith("! ")]
        raise Refused("pdflatex fails on its page: " + (errors[0] if errors else f"exit {done.returncode}"), shown)
    if not re.search(r"^Output written on .*\(1 page", text, re.M):
        raise Refused("its page is more than one page", shown)
    copy(os.path.join(folder, "page.pdf"), target)
    shutil.rmtree(folder, ignore_errors=True)
    return True
