#pragma once
// A test environment that points the writable folder ($XDG_DATA_HOME) at a temporary folder
// for the whole program; the folder goes away after the last test.

#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/TestCertificates.h"

namespace qm::test {

class TempDataHome : public ::testing::Environment {
public:
    void SetUp() override {
        m_home = std::make_unique<TempDir>();
        setenv("XDG_DATA_HOME", m_home->path().c_str(), 1);
    }
    void TearDown() override { m_home.reset(); }

    /// The folder while the environment is set up.
    static std::string folder() {
        const char* home = std::getenv("XDG_DATA_HOME");
        return home ? home : "";
    }

protected:
    std::string path() const { return m_home->path(); }

private:
    std::unique_ptr<TempDir> m_home;
};

}  // namespace qm::test
