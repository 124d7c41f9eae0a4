// A signal disposition installed on a POSIX host, apart from the host
// layer's POSIX form (host/posix.cpp) that uses it, so that the jury's POSIX
// form (jury/host/posix.cpp) installs its dispositions in the same way
// without the rest of the form.
#pragma once

#include <cstddef>

namespace host_posix {

// Installs `handler` (a function, SIG_IGN or SIG_DFL) for `signal`, with
// the `count` signals of `masked` held back while it runs.
void SetSignal(int signal, void (*handler)(int), const int* masked = nullptr, size_t count = 0);

}  // namespace host_posix
