"""The files a package is made of: written with LF line ends, copied,
filled in from jury/templates/, and the licences that travel with every
package."""

import os
import re
import shutil

from .errors import Refused

JURY = os.path.dirname(os.path.dirname(os.path.realpath(__file__)))
TEMPLATES = os.path.join(JURY, "templates")


def write(path, data):
    """`data` (bytes, or text written as UTF-8 with LF line ends) into the
    file `path`, its folders made."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if isinstance(data, bytes):
        with open(path, "wb") as file:
            file.write(data)
    else:
        with open(path, "w", encoding="utf-8", newline="\n") as file:
            file.write(data)


def copy(source, target):
    os.makedirs(os.path.dirname(target), exist_ok=True)
    shutil.copyfile(source, target)


def render(template, values):
    """The template file `template` with each @KEY@ replaced by values[KEY]."""
    with open(os.path.join(TEMPLATES, template), encoding="utf-8") as file:
        text = file.read()

    def value(match):
        if match.group(1) not in values:
            raise Refused(f"names @{match.group(1)}@, which the exporter does not set", f"jury/templates/{template}")
        return values[match.group(1)]
    return re.sub(r"@([A-Z_]+)@", value, text)


def licences(problem, target):
    """The licences travel with the packages: the problem's LICENSE* files,
    or else the tree's, which problem.yaml's licence names."""
    folder = problem.path
    sources = sorted(f for f in os.listdir(folder) if f.startswith("LICENSE"))
    if not sources:
        folder = os.path.dirname(JURY)
        sources = sorted(f for f in os.listdir(folder) if f.startswith("LICENSE"))
    for name in sources:
        copy(os.path.join(folder, name), os.path.join(target, name))
