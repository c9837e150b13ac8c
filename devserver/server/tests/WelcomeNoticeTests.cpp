// The welcome message of --welcome_notice: a character's first entry brings it, later entries and
// runs without the option do not.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "devserver/content/NoticeFacts.h"
#include "devserver/server/tests/DevServerTestSupport.h"

using namespace std::chrono_literals;

namespace {

struct WelcomeRow {
    const char* name;
    bool option;
    // One flag per entry in order; its length sets how many times the player enters.
    std::vector<bool> sentPerEntry;  // first entry, second entry
};

// Counts matching lines, with the text anywhere in them; a line holding it twice counts once.
std::size_t countLinesWith(const qm::test::DevServerProcess& server, const std::string& text) {
    std::size_t n = 0;
    for (const std::string& line : server.lines())
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace

TEST(WelcomeNotice, TheFirstEntryOnlyAndOnlyWithTheOption) {
    const WelcomeRow rows[] = {
        {"with the option", true, {true, false}},
        {"without it", false, {false, false}},
    };
    for (const WelcomeRow& row : rows) {
        SCOPED_TRACE(row.name);
        // A server per row keeps the line count below to that row's entries.
        qm::test::DevServerProcess server;
        std::vector<std::string> args;
        if (row.option) args.push_back("--welcome_notice");
        ASSERT_TRUE(server.start(args)) << server.stderrText();
        qm::test::PeerPlayer peer(server);
        ASSERT_TRUE(peer.signUp("welcome@example.ru", "Новичок", 1, "secret77"));
        for (std::size_t entry = 0; entry < row.sentPerEntry.size(); ++entry) {
            ASSERT_TRUE(entry == 0 ? peer.enter() : peer.enterAgain()) << entry;
            // A missing message can only be shown by waiting, so both outcomes get the same half
            // second.
            peer.poll(500ms);
            // The second entry expects an empty list, so this relies on the first entry's notice
            // not being carried over.
            const std::vector<core::Amf> notices = peer.events("notification");
            if (!row.sentPerEntry[entry]) {
                EXPECT_TRUE(notices.empty()) << entry;
                // Skips the checks below, which read the first notice and need one to exist.
                continue;
            }
            ASSERT_EQ(notices.size(), 1u) << entry;
            EXPECT_EQ(notices[0].get("notificationId").toInt(), qm::devcontent::kWelcomeNoticeId);
            EXPECT_EQ(notices[0].get("description").toString(), qm::devcontent::welcomeNoticeDescription());
        }
        peer.disconnect();
        // The count covers both entries: with the option, a repeat on the second would make it 2.
        EXPECT_EQ(countLinesWith(server, "notification 1 welcome"), row.option ? 1u : 0u);
        EXPECT_EQ(server.stop(), 0) << server.stderrText();
    }
}
