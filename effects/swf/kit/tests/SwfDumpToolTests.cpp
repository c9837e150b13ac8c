/*
 * Checks the dump tool from outside, as a child process. A movie built in memory goes to a
 * temporary file, the tool runs on that file, and its standard output and exit code come back for
 * the checks. One movie loads and is looked up piece by piece in the JSON; the other fails to
 * load.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "tests/support/SwfWriter.h"

using namespace swftest;

namespace {

/// The folder of the test executable, where swfdump is built too.
std::string executableFolder() {
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    // readlink adds no terminating zero, so the string is made from the returned length.
    std::string path(buf, static_cast<std::size_t>(n));
    return path.substr(0, path.rfind('/'));
}

/// Runs the swfdump tool beside the test executable on the bytes; its output and exit code.
std::pair<std::string, int> swfdump(const Bytes& movie) {
    char path[] = "/tmp/swfdump_test_XXXXXX";
    const int fd = mkstemp(path);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(write(fd, movie.data(), movie.size()), static_cast<ssize_t>(movie.size()));
    close(fd);
    std::string out;
    // Only standard output is captured; the tool's log goes to stderr and is dropped, so it cannot
    // mix with the JSON.
    FILE* p = popen((executableFolder() + "/swfdump " + path + " 2>/dev/null").c_str(), "r");
    EXPECT_NE(p, nullptr);
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    const int status = pclose(p);
    unlink(path);
    return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

}  // namespace

TEST(SwfDumpTool, PrintsAMovieAsJson) {
    SwfWriter w;
    w.rectShape(1, 0, 0, 100, 100);
    Tags s;
    s.label("idle");
    s.placeAt(1, 1, 0, 0, "body");
    s.showFrame();
    w.sprite(2, s);
    w.symbolClass({{2, "a.b.Hero"}});
    w.showFrame();
    const auto [json, code] = swfdump(w.finish(true));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(json.rfind("{\"state\":\"loaded\",\"header\":{\"signature\":\"CWS\",\"version\":10,", 0), 0u)
        << json;
    EXPECT_NE(json.find("\"tags\":[[32,"), std::string::npos);  // DefineShape3 first
    EXPECT_NE(json.find("{\"name\":\"a.b.Hero\",\"id\":2,\"placeable\":true}"), std::string::npos);
    EXPECT_NE(json.find("\"labels\":[{\"name\":\"idle\",\"frame\":0}]"), std::string::npos);

    // A bare eight-byte header fails to load, yet the tool still prints a JSON line before
    // returning 1.
    const auto [bad, badCode] = swfdump(Bytes{'Z', 'W', 'S', 10, 8, 0, 0, 0});
    EXPECT_EQ(badCode, 1);
    EXPECT_EQ(bad, "{\"state\":\"failed\"}\n");
}
