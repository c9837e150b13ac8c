// The URL bases of resource paths come from the session of the account's enter reply.

#include <gtest/gtest.h>

#include "core/amf/Amf.h"
#include "net/download/ResourcePath.h"
#include "game/sender/CommandSender.h"
#include "resources/EnterDataLookup.h"

TEST(EnterDataLookup, TheInstalledLookupAnswersFromTheSession) {
    installEnterDataLookup();
    // Not logged in: no base.
    CommandSender::getInstance()->setSession(nullptr);
    EXPECT_EQ(ResourcePath("data/x.amf?ux=1").base, "");
    EXPECT_EQ(ResourcePath("static/x.png").base, "ld");

    core::Amf reply;
    reply["info_domain"] = "https://info.example/";
    reply["game_domain"] = "https://game.example/";
    CommandSender::getInstance()->setSession(SessionDescriptor::fromReply(reply));
    const ResourcePath clan("shared/images/u/clan/7.png");
    EXPECT_EQ(clan.base, "https://info.example/");
    EXPECT_EQ(clan.getFullUrl(), "https://info.example/shared/images/u/clan/7.png");
    EXPECT_EQ(ResourcePath("data/x.amf?ux=1").getFullUrl(), "https://game.example/data/x.amf?ux=1");

    // An empty info domain falls back to the game domain.
    reply["info_domain"] = "";
    CommandSender::getInstance()->setSession(SessionDescriptor::fromReply(reply));
    EXPECT_EQ(ResourcePath("/shared/images/x.png").base, "https://game.example/");

    CommandSender::getInstance()->setSession(nullptr);
    ResourcePath::setEnterDataLookup(nullptr);
}
