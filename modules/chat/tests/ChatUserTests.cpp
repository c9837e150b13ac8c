/*
 * Checks which colour a user row's nick gets. Each case pairs a font path, a kind and an optional
 * colour text with the wanted colour, builds a BaseUser from a record and compares the result
 * channel by channel. The faction cases rely on an enum table put into the shared World first, so
 * the test empties that table again at the end.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/amf/Amf.h"
#include "gui/NamedColors.h"
#include "modules/chat/GUIChatUser.h"
#include "tests/support/AmfTestHelpers.h"
#include "world/World.h"

namespace {

using core::Amf;

bool same(const cocos2d::ccColor3B& a, const cocos2d::ccColor3B& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// The nick's colour of a user row, by font, "chatColor" and faction.
TEST(ChatUser, TheNickTakesTheColourOfItsFontColourTextOrFaction) {
    AmfMap<AmfMap<int>> enums;
    enums["kind"]["sadar"] = 1;
    enums["kind"]["valor"] = 2;
    World::getInstance()->setEnum(std::move(enums));
    const std::string normal = "static/data/font/normal.fnt";
    struct Case {
        const char* what;
        std::string font;
        int kind;
        std::string chatColor;
        cocos2d::ccColor3B want;
    } cases[] = {
        {"sadar", normal, 1, "", Gui::getNamedColor("sadar")},
        {"valor", normal, 2, "", Gui::getNamedColor("valor")},
        {"no faction", normal, 0, "", Gui::getNamedColor("dark")},
        {"a colour text wins over the faction", normal, 1, "0x336699", {0x33, 0x66, 0x99}},
        {"the gradient font", "static/data/font/normal_gradient.fnt", 1, "0x336699",
         Gui::getNamedColor("white")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Amf record = qm::test::object({{"nick", Amf(std::string("Ратибор"))}, {"kind", Amf(c.kind)}});
        // The key is left out, not set to an empty text, so the faction and "dark" cases use a
        // record without any "chatColor".
        if (!c.chatColor.empty()) record["chatColor"] = Amf(c.chatColor);
        const BaseUser user(record);
        EXPECT_TRUE(same(GUIChatUser::nickColour(user, c.font), c.want));
    }
    World::getInstance()->setEnum(AmfMap<AmfMap<int>>());
}

}  // namespace
