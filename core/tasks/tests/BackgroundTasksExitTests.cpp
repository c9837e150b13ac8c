// The worker's instance holder at process exit, seen through the teardown trace of a fresh
// process: never requested, nothing is released for it; requested, it goes before the bus.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "core/events/Model.h"
#include "core/process/TeardownTrace.h"
#include "core/tasks/BackgroundTasks.h"

namespace {

// The trace file of this test; the death-test child inherits it through the environment.
std::string tracePath(const char* name) {
    if (const char* inherited = std::getenv(Utils::kTeardownTraceVariable)) return inherited;
    const std::string path = "/tmp/qm_exit_trace_" + std::to_string(getpid()) + "_" + name;
    std::remove(path.c_str());
    setenv(Utils::kTeardownTraceVariable, path.c_str(), 1);
    return path;
}

std::string takeTrace(const std::string& path) {
    unsetenv(Utils::kTeardownTraceVariable);
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    std::remove(path.c_str());
    return s.str();
}

TEST(BackgroundTasksExit, NeverRequestedMeansNothingReleased) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, no instance from other tests
    const std::string path = tracePath("never");
    EXPECT_EXIT(
        {
            Model::getInstance();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(takeTrace(path), "Model\n");
}

TEST(BackgroundTasksExit, RequestedGoesBeforeTheBus) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string path = tracePath("requested");
    EXPECT_EXIT(
        {
            Model::getInstance();
            BackgroundTasks::getInstance();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(takeTrace(path), "BackgroundTasks\nModel\n");
}

}  // namespace
