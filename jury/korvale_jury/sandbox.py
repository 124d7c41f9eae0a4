"""Every program a tool runs (generator, validator, solution, submission,
judge) runs as a judge runs it, through the jury_sandbox program
(jury/runner/): under limits on CPU time, wall-clock time, memory and
output, its whole process tree ended when it ends and the CPU time of all
its descendants counted, in a fresh private folder that holds only what it
is given, with no path to the answers or the problem directory.

The interface the tools use:

    result = run(program, args=(), *, stdin=b"", files=None, cpu=..., wall=...,
                 memory_mib=..., output_mib=...)

`program` is the path of an executable; `files` maps names to bytes placed
in the program's private folder, its working directory (args name them
relative to it); `stdin` is the bytes of its standard input. The Result
has: stdout, stderr (bytes, each at most output_mib), status (the exit
status, or None when a signal ended it), signal (or None), cpu and wall
(seconds, float), stopped (None, or "cpu", "wall", "memory", "output": the
limit that stopped it) and files (the folder's files after the run, by
name, where asked with keep=True)."""
