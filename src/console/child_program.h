// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace teno {

// How a run of an outside program ended.
enum class ProgramRun {
  kEnded,       // it ran and ended by itself (its status is not read back)
  kNotStarted,  // there was nothing that could be started
  kTimedOut,    // it did not end in time, or stopped to wait for the terminal
  kTerminated,  // a termination request came while it ran
};

// Runs `path` with `arguments` after its name, without a shell, its stdio on
// /dev/null, in a process group of its own and with no signal blocked or
// ignored. A file without "#!" that the kernel refuses (ENOEXEC) is run by
// /bin/sh, as execvp does. Waits at most `time_limit_ms`, asking
// `termination_requested` as it waits; a child that outlives the limit,
// stops, or is still running at a termination request has its whole process
// group ended before this returns.
ProgramRun RunChildProgram(const std::string& path, const std::vector<std::string>& arguments,
                           int time_limit_ms, const std::function<bool()>& termination_requested);

}  // namespace teno
