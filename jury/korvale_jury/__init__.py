"""The jury's tools over a problem directory in the 2025-09 package layout:
one reading of the directory into one model (`reader.read`), the programs
run as a judge runs them (`sandbox`), one module per judging system that
writes its package and reads it back (`kattis`, `cms`, `polygon`), and the
commands a jury types (`export`, `check`), each a thin main in jury/."""
