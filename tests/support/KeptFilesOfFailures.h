#pragma once
// A window test process keeps its captures (ClientWindow::keptFile) only when a case failed: its
// messages name them. A run whose cases all passed removes its folder at the end, so that the
// temporary folder does not fill with the pictures of passing runs.

#include <gtest/gtest.h>

#include "tests/support/ClientWindow.h"

namespace qm::test {

class KeptFilesOfFailures : public ::testing::Environment {
public:
    void TearDown() override {
        if (::testing::UnitTest::GetInstance()->Passed()) ClientWindow::removeKeptFolder();
    }
};

inline const ::testing::Environment* const kKeptFilesOfFailures =
    ::testing::AddGlobalTestEnvironment(new KeptFilesOfFailures);

}  // namespace qm::test
