// The session descriptor read from an accepted enter reply.

#include <gtest/gtest.h>

#include "core/amf/Amf.h"
#include "protocol/session/SessionDescriptor.h"

using core::Amf;

// Gives members on purpose in other types than the stored ones: an integer cid must come back as
// text, a text env as a number and a boolean status as 1.
TEST(SessionDescriptor, FieldsAreReadByTheirStoredTypes) {
    Amf reply(core::AmfKind::Array);
    reply["cid"] = 15;
    reply["config"] = "static/data/Config.amf";
    reply["env"] = "3";
    reply["host"] = "game.example";
    // A null member, as opposed to the undefined mobileToken below and the port that is never set;
    // all three must end up absent.
    reply["http"] = Amf(core::AmfKind::Null);
    reply["key"] = "entry";
    reply["lang"] = "ru";
    reply["status"] = true;
    reply["mobileToken"] = Amf();
    reply["swf_path"] = "swf/";

    const auto descriptor = SessionDescriptor::fromReply(reply);
    ASSERT_TRUE(descriptor);
    EXPECT_EQ(descriptor->getString(SessionDescriptor::Cid), "15");
    EXPECT_EQ(descriptor->getString(SessionDescriptor::Config), "static/data/Config.amf");
    EXPECT_EQ(descriptor->getInt(SessionDescriptor::Env), 3);
    EXPECT_EQ(descriptor->getString(SessionDescriptor::Host), "game.example");
    EXPECT_EQ(descriptor->getString(SessionDescriptor::Key), "entry");
    EXPECT_EQ(descriptor->getString(SessionDescriptor::Lang), "ru");
    EXPECT_EQ(descriptor->getInt(SessionDescriptor::Status), 1);
    EXPECT_EQ(descriptor->getString(SessionDescriptor::SwfPath), "swf/");

    // Missing, null and undefined members leave their fields absent.
    EXPECT_EQ(descriptor->count(SessionDescriptor::Http), 0u);
    // An absent field still reads as a default, so only count() tells it from a stored empty text.
    EXPECT_EQ(descriptor->getString(SessionDescriptor::Http), "");
    EXPECT_EQ(descriptor->count(SessionDescriptor::MobileToken), 0u);
    EXPECT_EQ(descriptor->count(SessionDescriptor::Port), 0u);
    EXPECT_EQ(descriptor->getInt(SessionDescriptor::Port), 0);
    // Ten members were set; without the null http and the undefined mobileToken, eight remain.
    EXPECT_EQ(descriptor->size(), 8u);
}
