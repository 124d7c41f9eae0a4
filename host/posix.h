// What the host layer's POSIX form (host/posix.cpp) offers POSIX code beyond
// the interface: the jury's entries install their signal dispositions as the
// form installs its own.
#pragma once

#include <cstddef>

namespace host_posix {

// Installs `handler` (a function, SIG_IGN or SIG_DFL) for `signal`, with
// the `count` signals of `masked` held back while it runs.
void SetSignal(int signal, void (*handler)(int), const int* masked = nullptr, size_t count = 0);

}  // namespace host_posix
