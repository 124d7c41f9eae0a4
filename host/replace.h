// The replacement of a file (host::ReplaceFile), written once for every host
// over the few requests each form gives it, and the rule of the fresh name
// the file is written under first.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/host.h"

namespace host {

// How many fresh names a replacement tries, one after the other, while an
// entry of that name already stands in the way (a temporary file another
// run left).
inline constexpr unsigned kFreshNameAttempts = 10;

// The most characters of the entry's own name a fresh name keeps: room is
// left for a dot, a process number of up to 10 digits, a dot, the attempt's
// digit and the NUL.
inline constexpr size_t kFreshStemLimit = kEntryNameSize - 14;

// Writes into `name` the fresh name of attempt `attempt` (below
// kFreshNameAttempts) for `entry`: the entry's name cut to kFreshStemLimit
// characters, ".", the process number in decimal, "." and the attempt's
// digit. Returns its length.
size_t FreshName(const char* entry, uint32_t process, unsigned attempt, char (&name)[kEntryNameSize]);

// What each form gives the replacement.
namespace form {

// The number the host gives the running process.
uint32_t ProcessNumber();

// Creates the file `name` for writing, only if no entry of that name stands
// there (never through a link). kNoHandle when it cannot; `*taken` then says
// whether an entry stood in the way.
Handle CreateNew(const char* name, bool* taken);

// Puts the file `from` in the place of the entry `to`, replacing whatever
// stands there: a link is replaced, never followed.
bool MoveOver(const char* from, const char* to);

void Remove(const char* name);

}  // namespace form

}  // namespace host
