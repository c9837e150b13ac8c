#pragma once
// A trace of the process teardown, for checking the exit order of the process-wide objects.
// When the environment variable QM_TEARDOWN_TRACE names a file, each step is appended to it as
// one line as it happens; otherwise nothing is done. Safe during static destruction.

namespace Utils {

constexpr const char* kTeardownTraceVariable = "QM_TEARDOWN_TRACE";

void traceTeardown(const char* step);

}  // namespace Utils
