// A process whose system language is Korean: the state buttons pad's labels wrap only s(10)
// short of their width, twenty more than elsewhere.

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/director/tests/DirectorTestContext.h"
#include "engine/platform/Platform.h"
#include "modules/fight_screen/GUIStateButtonsPad.h"

namespace {

const bool kKoreanPadProcess = [] {
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    setenv("LANG", "ko_KR.UTF-8", 1);
    return true;
}();

class StateButtonsPadCjkTest : public qm::test::DirectorTestContext {};

TEST_F(StateButtonsPadCjkTest, TheLabelsWrapTenShortOfTheirWidth) {
    ASSERT_TRUE(kKoreanPadProcess);
    ASSERT_TRUE(Platform::isCjkLanguage());
    for (const int width : {400, 250})
        EXPECT_EQ(GUIStateButtonsPad::labelWrap(width), width - static_cast<int>(scaleToScreen(10.f)));
}

}  // namespace
