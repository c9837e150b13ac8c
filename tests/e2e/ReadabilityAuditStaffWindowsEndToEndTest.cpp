// The readability audit of the staff's windows against the double, for a player who is a mentor
// and holds every moderation right (--mentor, --access): the mentors' window on each of its pages
// with a player's question listed, and the moderation window on each of its pages with a player's
// nick filled in. A case fails with one row per text a player cannot read whole.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "devserver/content/WorldFacts.h"
#include "gui/widgets/GUIPropertyPage.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/mentors/GUIMentors.h"
#include "modules/moderation/GUIAdmin.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "tests/e2e/ReadabilityAuditFixture.h"
#include "tests/support/PeerPlayer.h"
#include "user/UserVO.h"

namespace qm::test {
namespace readability_audit_staff_e2e {
namespace {

namespace dc = qm::devcontent;
const std::string kStaff = "Смотритель";

class ReadabilityAuditStaffWindows : public ReadabilityAudited<EndToEndOnLocation> {
protected:
    ReadabilityAuditStaffWindows() : ReadabilityAudited<EndToEndOnLocation>("staff windows audit", "audit_staff_") {
        stepsLimit = std::chrono::seconds(30);
    }
    std::vector<std::string> extraServerArguments() const override {
        return {"--mentor=" + kStaff, "--access=" + kStaff + ":gameModerator,gameSuperModerator,guard,superGuard"};
    }
    void settle() {
        for (int i = 0; i < 10; ++i) step();
    }
    /// Each page of the sheet shown in turn and measured as "<window>/<page title>".
    void auditPages(const std::string& window, GUIWidget& shown, GUIPropertySheet& sheet) {
        ASSERT_GT(sheet.getPageCount(), 0) << window << ": no pages";
        for (int i = 0; i < sheet.getPageCount(); ++i) {
            const auto page = sheet.getPage(i);
            ASSERT_TRUE(page);
            sheet.selectPage(page);
            settle();
            audit(window + "/" + page->getTitle(), shown);
        }
    }
    PeerPlayer asker{server};
};

TEST_F(ReadabilityAuditStaffWindows, TheMentorsAndTheModerationPagesOfAStaffMember) {
    enterAsNewPlayer("staff@example.org", "secret-pass-61", kStaff);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([this] { return shows(dc::kStartAreaId) && !user()->getMentors().empty(); }));
    settle();

    // A player's question reaches the mentors: the questions page lists it.
    asker.useServer(server);
    ASSERT_TRUE(asker.signUp("asker@example.org", "Любопытный")) << asker.lastError().dump();
    ASSERT_TRUE(asker.enter());
    const auto asked = asker.call("addMentorsTicket", args({{"msg", "Где найти кузнеца?"}, {"lang", "ru"}}));
    ASSERT_TRUE(asked && asked->get("status").toBool());
    ASSERT_TRUE(stepsUntil([this] { return !user()->getMentorTickets().empty(); }));

    ASSERT_TRUE(gui()->openModule("mentors", EventParams()));
    settle();
    auto mentors = window<GUIMentors>("mentors");
    ASSERT_TRUE(mentors && mentors->isOpen() && mentors->getSheet());
    auditPages("mentors (Хранители мудрости)", *mentors, *mentors->getSheet());
    mentors->close();
    settle();

    // The moderation window as a player's menu in the chat opens it: on the gag page with the nick.
    ASSERT_TRUE(gui()->openModule("admin", {{"page", std::string("gag")}, {"nick", asker.nick()}}));
    settle();
    auto admin = window<GUIAdmin>("admin");
    ASSERT_TRUE(admin && admin->isOpen() && admin->getSheet());
    auditPages("admin (Модерация)", *admin, *admin->getSheet());
    admin->close();
}

}  // namespace
}  // namespace readability_audit_staff_e2e
}  // namespace qm::test
