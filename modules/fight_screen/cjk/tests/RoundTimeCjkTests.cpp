// A process whose system language is Korean: the round timer's lines sit on the yellow panel,
// tinted dark and partly transparent, so that the TrueType texts stay readable over the arena.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/director/tests/DirectorTestContext.h"
#include "engine/platform/Platform.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/tests/ToolkitTestServices.h"
#include "modules/fight_screen/GUIRoundTime.h"
#include "tests/support/TestAtlas.h"

namespace {

// Before anything asks for the language.
const bool kKoreanProcess = [] {
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    setenv("LANG", "ko_KR.UTF-8", 1);
    return true;
}();

class RoundTimeCjkTest : public qm::test::DirectorTestContext {
protected:
    void SetUp() override {
        DirectorTestContext::SetUp();
        ASSERT_NE(qm::test::loadTestAtlas(), nullptr);
    }
    // The column on no screen: no tooltip to hide.
    qm::test::ScopedToolkitServices services;
};

TEST_F(RoundTimeCjkTest, EachLineSitsOnTheYellowPanelTintedDark) {
    ASSERT_TRUE(kKoreanProcess);
    ASSERT_TRUE(Platform::isCjkLanguage());
    auto column = GUIRoundTime::create();
    const cocos2d::ccColor3B& dark = Gui::getNamedColor("dark");
    for (const auto& frame : {column->getClosedFrame(), column->getTimerFrame(), column->getTurnFrame()}) {
        auto panel = std::dynamic_pointer_cast<Tileset>(frame->getDecoration(0));
        ASSERT_TRUE(panel);
        EXPECT_TRUE(panel->hasAtlas());
        EXPECT_EQ(panel->getColor().r, dark.r);
        EXPECT_EQ(panel->getColor().g, dark.g);
        EXPECT_EQ(panel->getColor().b, dark.b);
        EXPECT_EQ(panel->getOpacity(), 200);
    }
}

}  // namespace
