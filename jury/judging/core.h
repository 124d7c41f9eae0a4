// The core every judging-system adapter shares. The adapter's environment is set
// up first (SetUpAdapter, jury/host/host.h); then a judgement reads the test input strictly, by
// the input validator's rules, the jury's answer and the contestant's output
// through the gate (jury/judging/gate.h), and makes the checker's own
// decision (checker/verdict.h) in this process: the jury's answer must pass
// it, and the contestant's output gets its verdict. The adapters only turn
// the judgement into their system's protocol.
#pragma once

#include <cstddef>

#include "jury/judging/judgement.h"

namespace jury {

// Judges the contestant output read from `output_fd`, as far as the gate
// needs, in constant memory and with nothing of it stored, for the test input
// in the file `input_path` and the jury's answer in the file `answer_path`.
// A fault of the jury's files, a failed step and a stop signal (at any
// moment of the judgement) are judge errors.
Judgement Judge(const char* input_path, const char* answer_path, int output_fd);

// The same for an output in the file `output_path`, which the contestant
// made: one that cannot be opened or read is malformed (UnreadableOutput),
// once the jury's files have passed.
Judgement JudgeFile(const char* input_path, const char* answer_path, const char* output_path);

// Writes all `count` bytes to `fd`; false, with errno set, when the file
// refuses any of them.
bool WriteAll(int fd, const char* bytes, size_t count);

// Writes `text` and a line feed to `fd`; false, with errno set, when the
// file refuses any of it. A stop while the write waits on a pipe ends the
// adapter at once.
bool WriteLine(int fd, const char* text);

}  // namespace jury
