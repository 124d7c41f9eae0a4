"""Reproducible zip archives: the same files give the same bytes."""

import os
import zipfile

# Every file of the archives carries this time.
FIXED_TIME = (1980, 1, 1, 0, 0, 0)
# What marks the programs that run in the archives (mode 755).
EXECUTABLE_NAMES = {"build", "run", "checker", "doall.sh"}


def archive(folder, path, prefix=""):
    """`path` from the files under `folder`, each named `prefix` and its path
    from `folder` on: sorted, every file with the fixed time and mode 644
    (755 for the programs that run), no folder entries. The programs get
    mode 755 in `folder` too."""
    names = sorted(os.path.relpath(os.path.join(d, f), folder).replace(os.sep, "/")
                   for d, _, files in os.walk(folder) for f in files)
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as zip_file:
        for name in names:
            info = zipfile.ZipInfo(prefix + name, FIXED_TIME)
            mode = 0o755 if os.path.basename(name) in EXECUTABLE_NAMES else 0o644
            info.external_attr = (0o100000 | mode) << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 3
            with open(os.path.join(folder, name), "rb") as file:
                zip_file.writestr(info, file.read())
    for name in names:
        if os.path.basename(name) in EXECUTABLE_NAMES:
            os.chmod(os.path.join(folder, name), 0o755)
