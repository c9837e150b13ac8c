/*
 * Runs the trace with its environment variable unset, set and unset again, and compares the file
 * with the steps expected in it.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "core/process/TeardownTrace.h"

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(TeardownTrace, AppendsOneLinePerStepOnlyWhenAsked) {
    // A writable array, since mkdtemp replaces the X characters in place.
    char dir[] = "/tmp/qm_trace_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string path = std::string(dir) + "/trace";

    unsetenv(Utils::kTeardownTraceVariable);
    Utils::traceTeardown("unseen");
    // Without the variable the file is not even created.
    EXPECT_NE(access(path.c_str(), F_OK), 0);

    setenv(Utils::kTeardownTraceVariable, path.c_str(), 1);
    Utils::traceTeardown("first");
    Utils::traceTeardown("second");
    unsetenv(Utils::kTeardownTraceVariable);
    // The variable is read on each call, so unsetting it stops the trace at once.
    Utils::traceTeardown("after");
    EXPECT_EQ(readAll(path), "first\nsecond\n");

    unlink(path.c_str());
    rmdir(dir);
}

}  // namespace
