#pragma once
// A GL context with the test atlas for the fights tests, whose fixture is the user model's: the
// rows and windows they build look their images up in the atlas.

#include "engine/director/tests/DirectorTestContext.h"
#include "tests/support/TestAtlas.h"

namespace qm::test {

class FightsGlContext : public DirectorTestContext {
public:
    void TestBody() override {}
    void up() {
        SetUp();
        loadTestAtlas();
    }
    void down() { TearDown(); }
};

}  // namespace qm::test
