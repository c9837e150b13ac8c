// The moderation window: the tabs by the player's rights, the pages opened by name with a nick,
// the caption width, the collapsed placement and its rebuild, and what closing does.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "data/AchievementToItemRecords.h"
#include "engine/platform/Platform.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "modules/moderation/GUIAdmin.h"
#include "modules/moderation/GUIGagPage.h"
#include "modules/moderation/GUIPrisonPage.h"
#include "modules/moderation/GUIUngagPage.h"
#include "tests/support/BusRecorder.h"
#include "user/tests/UserModelFixture.h"

namespace qm::test {
namespace {

// Holds one window per test and sets the player's rights by hand. A test grants rights, calls
// make, then opens the window, because the tabs are built from the rights at opening. The gag
// tables are filled just for the test that sends a gag.
class AdminWindowTest : public UserModelFixture {
protected:
    void SetUp() override {
        UserModelFixture::SetUp();
        // Rights and invisibility live in the shared user model, so they are reset here to keep
        // one test's rights from deciding the next one's tabs.
        data().m_access = PropertyBag();
        data().m_invis = false;
    }
    void TearDown() override {
        // The window goes first, while the tables and the rights its pages were built from are
        // still in place.
        window.reset();
        World::getInstance()->setGagPeriods({});
        World::getInstance()->setGagReasons({});
        data().m_access = PropertyBag();
        UserModelFixture::TearDown();
    }
    // One period and one reason tied by id: the reason's "period" of 1 is the key of the one-hour
    // period, not a length.
    void setGagTables() {
        AmfLongMap<GagPeriod> periods;
        periods[1] = GagPeriod(object({{"id", 1}, {"title", "1 час"}, {"period", 3600.0}}));
        World::getInstance()->setGagPeriods(std::move(periods));
        AmfLongMap<GagReason> reasons;
        reasons[1] = GagReason(object({{"id", 1}, {"title", "Флуд"}, {"period", 1}}));
        World::getInstance()->setGagReasons(std::move(reasons));
    }
    // Replaces the whole set of rights, so a flag left out of the list is off even if an earlier
    // call turned it on.
    static void grant(const std::vector<int>& flags) {
        data().m_access = PropertyBag();
        for (int f : flags) data().m_access[static_cast<PropertyBag::Field>(f)] = true;
    }
    // Initialises the window but doesn't open it, so a test can look at the first opening. A
    // second call lets go of the previous window.
    std::shared_ptr<GUIAdmin> make() {
        window = std::make_shared<GUIAdmin>();
        window->init();
        return window;
    }
    std::vector<std::string> captions() const {
        std::vector<std::string> out;
        for (const auto& page : window->getPages()) out.push_back(page->getTitle());
        return out;
    }
    std::shared_ptr<GUIPropertyPage> current() const { return window->getSheet()->getCurrentPage(); }

    std::shared_ptr<GUIAdmin> window;
};

// These numbers are cast to PropertyBag::Field in grant, so they must stay equal to the values of
// that enum.
constexpr int kMod = 0, kSuperMod = 1, kGuard = 2, kSuperGuard = 3;

TEST_F(AdminWindowTest, TabsFollowTheRights) {
    struct Case {
        std::vector<int> flags;
        std::vector<std::string> tabs;
    };
    // The senior flags are enough without the junior ones: kSuperGuard alone gives both punishment
    // tabs. The last case has no rights and expects no tabs.
    const std::vector<Case> cases = {
        {{kGuard}, {"Наложить наказание"}},
        {{kSuperGuard}, {"Наложить наказание", "Снять наказание"}},
        {{kMod}, {"Жалобы", "Наложить кляп"}},
        {{kSuperMod, kSuperGuard},
         {"Жалобы", "Наложить кляп", "Снять кляп", "Наложить наказание", "Снять наказание"}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        grant(c.flags);
        make()->open();
        EXPECT_EQ(captions(), c.tabs);
        // With no tabs there is no front page to compare with, and calling front on an empty list
        // is undefined.
        if (!c.tabs.empty()) EXPECT_EQ(current(), window->getPages().front());
        window->close();
    }
}

TEST_F(AdminWindowTest, OpeningByNameSelectsThePageWithTheNick) {
    grant({kMod, kGuard});
    make();
    // Before any opening: the tabs are built first, then prison is selected.
    window->openWithParams("Ann", "prison");
    ASSERT_TRUE(window->getPrisonPage());
    EXPECT_EQ(current(), window->getPrisonPage());
    EXPECT_EQ(window->getPrisonPage()->getNameEdit()->getText(), "Ann");

    window->openWithParams("Ann", "gag");
    EXPECT_EQ(current(), window->getGagPage());
    EXPECT_EQ(window->getGagPage()->getNameEdit()->getText(), "Ann");
    // Already open: the tab stays, the field is rewritten.
    window->openWithParams("Bob", "gag");
    EXPECT_EQ(current(), window->getGagPage());
    EXPECT_EQ(window->getGagPage()->getNick(), "Bob");
    EXPECT_EQ(window->getGagPage()->getNameEdit()->getText(), "Bob");
    // No ungag page without the senior right: nothing changes.
    window->openWithParams("Ann", "ungag");
    // The page is absent because kMod was granted without kSuperMod. The gag field must still read
    // "Bob", which shows that the failed opening didn't pass "Ann" to the current page.
    EXPECT_FALSE(window->getUngagPage());
    EXPECT_EQ(current(), window->getGagPage());
    EXPECT_EQ(window->getGagPage()->getNameEdit()->getText(), "Bob");
    // A plain opening keeps the tab and clears the stored pair.
    window->openWithParams("", "");
    EXPECT_EQ(current(), window->getGagPage());
    // An empty nick and page name overwrite the stored pair, so the earlier request can't be
    // applied again.
    EXPECT_EQ(window->getNick(), "");
    EXPECT_EQ(window->getPageName(), "");
}

TEST_F(AdminWindowTest, AGagSentThenAPlainReopeningLeavesTheNickEmpty) {
    setGagTables();
    grant({kMod});
    make()->openWithParams("Ann", "gag");
    const auto gag = window->getGagPage();
    ASSERT_TRUE(gag);
    gag->selectReason(1);
    // The fixture hands this value back as the sequence of the next send, and the reply below must
    // carry the same 7 to be taken as the answer.
    sendResult = 7;
    gag->sendGag();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].get("cmd").toString(), "setGag");
    Model::getInstance()->post(BusEvent::kCommandReply, {{"seq", 7}, {"status", true}});
    // Posted events wait in the queue until flush, so the success reaches the page before the
    // window closes.
    Model::getInstance()->flush();
    window->close();

    window->openWithParams("", "");  // "MOD" opens the window without a page
    // The comparison is by pointer: closing and reopening keeps the same page object, so an empty
    // nick here comes from the successful send and not from a new page.
    EXPECT_EQ(current(), gag);
    EXPECT_EQ(gag->getNick(), "");
    EXPECT_EQ(gag->getNameEdit()->getText(), "");
}

TEST_F(AdminWindowTest, CaptionWidthAndCollapsedPlacement) {
    EXPECT_EQ(GUIAdmin::captionWidth(1200, 60, 1.f), 128);
    grant({kSuperMod, kSuperGuard});
    make()->openWithParams("Ann", "ungag");
    const int fullWidth = window->getWidth();
    window->getUngagPage()->getReasonEdit()->setText("Ошибка");
    // Holding the old page keeps its memory in use, so the new page can't get the same address and
    // the inequality below is a sound test.
    const auto before = window->getUngagPage();

    window->setCollapsed(true);
    // The size and the pages are checked after one update, both here and on the way back.
    window->update(0.f);
    EXPECT_TRUE(window->isCollapsed());
    EXPECT_EQ(window->getWidth(), 560);
    // W / 2 by H / 2 − 32·s, left edge 10·s, top edge H − 32·s (560 × 328, 10, 688 at s = 1).
    const float s = scaleToScreen(1.f);
    EXPECT_EQ(window->getHeight(), static_cast<int>(360.f - 32.f * s));
    EXPECT_EQ(window->getLeft(), static_cast<int>(10.f * s));
    EXPECT_EQ(window->getTop(), static_cast<int>(720.f - 32.f * s));
    EXPECT_NE(window->getUngagPage(), before);  // the pages are made anew
    EXPECT_EQ(current(), window->getUngagPage());
    EXPECT_EQ(window->getUngagPage()->getNameEdit()->getText(), "Ann");
    EXPECT_EQ(window->getUngagPage()->getReasonEdit()->getText(), "");  // typed text is gone

    window->setCollapsed(false);
    window->update(0.f);
    EXPECT_EQ(window->getWidth(), fullWidth);
    // The second rebuild selects the ungag page again and fills in "Ann", because the name and
    // page given at opening outlive the pages.
    EXPECT_EQ(current(), window->getUngagPage());
    EXPECT_EQ(window->getUngagPage()->getNameEdit()->getText(), "Ann");
}

TEST_F(AdminWindowTest, ClosingMarksComplaintsSeenAndClosesTheNumpad) {
    grant({kGuard});  // no complaints tab at all
    // The recorder is made before the window opens, so nothing posted during opening or closing is
    // missed, and a repeated event would break the counts of one.
    BusRecorder seen({BusEvent::kAdminWindowSeen, BusEvent::kCloseModule});
    make()->open();
    window->close();
    Model::getInstance()->flush();
    EXPECT_EQ(seen.count(BusEvent::kAdminWindowSeen), 1u);
    ASSERT_EQ(seen.count(BusEvent::kCloseModule), 1u);
}

}  // namespace
}  // namespace qm::test
