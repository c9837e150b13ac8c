// The filter popup of a players list: what it shows from the held "playersTabsFilters" by list
// kind, what "Сохранить" and "Сбросить" apply to the list and store, and a list that is gone.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <boost/any.hpp>

#include "core/events/BusEventIds.h"
#include "gui/GUIInputNumber.h"
#include "gui/GUIPopupManager.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/chat/ChatUsersProvider.h"
#include "modules/chat/GUIChatSettingsFrame.h"
#include "modules/chat/GUIChatUsersList.h"
#include "modules/chat/tests/SocialFixture.h"
#include "modules/store/GUIFilterLevel.h"
#include "tests/support/BusRecorder.h"

namespace qm::test {
namespace {

// The level cap used by these tests. It lies above the highest test player's level 9, so a range
// up to the cap hides nobody.
constexpr int kLevelCap = 10;

// Fills the fields the list filters look at: level in 4, injured in 12, online in 16. The nick in
// field 2 identifies the player in the expected results.
BaseUser member(int id, const std::string& nick, int level, bool injured = false, bool online = true) {
    BaseUser u;
    u.m_fields.setInt(0, id);
    u.m_fields[2] = nick;
    u.m_fields.setInt(4, level);
    u.m_fields[12] = injured;
    u.m_fields[16] = online;
    return u;
}

// Fixture for the filter popup. Each test sets the held filters, builds a list and a frame for it,
// and then looks at the widgets, the rows left in the list and the stored commands.
class ChatSettingsFrameTest : public SocialTest {
protected:
    void SetUp() override {
        SocialTest::SetUp();
        Settings settings;
        settings.m_fields.setInt(16, kLevelCap);  // "levelCap"
        store(&World::setSettings, std::move(settings));
        data().m_playersTabsFilters = core::Amf();
        // Events from the set-up are delivered first and both records are emptied afterwards; the
        // other way round, late events would count in the tests.
        flush();
        sent.clear();
        closes.events.clear();
    }

    /// A list of the kind holding one low, one high and one injured player, and one offline.
    static std::shared_ptr<GUIChatUsersList> listOf(int kind) {
        // The frame does not keep the list alive, so a test that clicks buttons has to hold this
        // pointer itself.
        auto list = GUIChatUsersList::create(kind);
        list->setSize(600, 400);
        list->reloadUsers({member(1, "low", 1), member(2, "high", 9), member(3, "hurt", 5, true),
                           member(4, "away", 4, false, false)});
        return list;
    }
    static std::vector<std::string> shown(const GUIChatUsersList& list) {
        std::vector<std::string> out;
        for (const BaseUser& u : list.getProvider()->getRows()) out.push_back(u.m_fields.getString(2));
        // Sorted by nick, so the expected lists do not depend on the order of the rows.
        std::sort(out.begin(), out.end());
        return out;
    }
    static void click(GUIChatSettingsFrame& frame, const std::shared_ptr<GUIWidget>& button) {
        frame.onWidgetEvent(button.get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    }
    /// The values of "playersTabsFilters" stored so far.
    std::vector<core::Amf> storedFilters() const {
        // Each result is the complete setting with the members of all list kinds, as one command
        // stores it. Commands for other keys are skipped.
        std::vector<core::Amf> out;
        for (const core::Amf& command : sentCommands("storeCustomData"))
            if (command.get("key").toString() == "playersTabsFilters") out.push_back(storedValue(command));
        return out;
    }
    std::size_t closesOfKind11() const {
        std::size_t n = 0;
        // Counts the close events for this one popup type since the record was last emptied.
        // Events without a "type" are passed over.
        for (const auto& params : closes.of(BusEvent::kClosePopups))
            if (params.count("type") && boost::any_cast<Gui::PopupType>(params.at("type")) == Gui::kPopupChatB) ++n;
        return n;
    }

    BusRecorder closes{BusEvent::kClosePopups};
};

TEST_F(ChatSettingsFrameTest, TheFrameStartsFromTheHeldSettingByListKind) {
    // The kind picks the member of the setting: 0 "all", 1 "friends", 2 "raid", 3 "party", 4
    // "clan". Kind 0 has a range and an injured box, kind 4 a range and both boxes, the rest just
    // the offline box. Missing keys are filled in when the member exists, but a missing member is
    // not created: {"levelFrom": 3} gains levelTo 10 and injuredOnly false, while an empty setting
    // stays empty. Kind 9 starts unticked and leaves "all" alone.
    struct Case {
        const char* what;
        int kind;
        core::Amf held;
        const char* first;
        bool firstTicked;
        bool second;
        bool secondTicked;
        int from, to;  // -1: no range
        core::Amf heldAfter;
    } cases[] = {
        {"nearby without \"all\"", 0, object({}), "Только травмированные", false, false, false, 0, kLevelCap,
         object({})},
        {"nearby with a partial \"all\": the missing keys are written", 0, object({{"all", object({{"levelFrom", 3}})}}),
         "Только травмированные", false, false, false, 3, kLevelCap,
         object({{"all", object({{"levelFrom", 3}, {"levelTo", kLevelCap}, {"injuredOnly", false}})}})},
        {"friends without a member", 1, object({}), "Отображать вне игры", true, false, false, -1, -1, object({})},
        {"raid hiding offline players", 2, object({{"raid", object({{"offline", false}})}}), "Отображать вне игры",
         false, false, false, -1, -1, object({{"raid", object({{"offline", false}})}})},
        {"party with an empty member", 3, object({{"party", object({})}}), "Отображать вне игры", true, false, false,
         -1, -1, object({{"party", object({{"offline", true}})}})},
        {"clan lacking \"offline\"", 4,
         object({{"clan", object({{"levelFrom", 2}, {"levelTo", 8}, {"injuredOnly", true}})}}), "Отображать вне игры",
         true, true, true, 2, 8,
         object({{"clan", object({{"levelFrom", 2}, {"levelTo", 8}, {"injuredOnly", true}, {"offline", true}})}})},
        {"a clan-war list", 9, object({{"all", object({{"injuredOnly", true}})}}), "Отображать вне игры", false, false,
         false, -1, -1, object({{"all", object({{"injuredOnly", true}})}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        data().m_playersTabsFilters = c.held;
        // The list lives just until the end of this statement. That suffices, because the frame
        // builds its widgets during creation and the checks below read nothing else.
        auto frame = GUIChatSettingsFrame::create(listOf(c.kind));
        ASSERT_TRUE(frame->getFirstCheckBox());
        // The caption is the check box's second child.
        auto caption = std::dynamic_pointer_cast<GUIRichTextView>(frame->getFirstCheckBox()->getChildAt(1));
        ASSERT_TRUE(caption);
        EXPECT_EQ(caption->getText(), c.first);
        EXPECT_EQ(frame->getFirstCheckBox()->isChecked(), c.firstTicked);
        EXPECT_EQ(static_cast<bool>(frame->getSecondCheckBox()), c.second);
        if (frame->getSecondCheckBox()) EXPECT_EQ(frame->getSecondCheckBox()->isChecked(), c.secondTicked);
        ASSERT_EQ(static_cast<bool>(frame->getLevelFilter()), c.from >= 0);
        if (c.from >= 0) {
            EXPECT_EQ(frame->getLevelFilter()->getMinLevel(), c.from);
            EXPECT_EQ(frame->getLevelFilter()->getMaxLevel(), c.to);
            ASSERT_TRUE(frame->getLevelFilter()->getCaption());
            EXPECT_EQ(frame->getLevelFilter()->getCaption()->getStoredText(), "Уровни от/до");
            // From the top: the range, then the boxes, then the buttons.
            EXPECT_GT(frame->getLevelFilter()->getY(), frame->getFirstCheckBox()->getY());
        }
        // Filling in the missing keys changes the held setting in memory, while the next check
        // makes sure that no store command goes out for it.
        EXPECT_EQ(data().m_playersTabsFilters.dump(), c.heldAfter.dump());
        EXPECT_TRUE(storedFilters().empty()) << "reading stores nothing";
    }
}

TEST_F(ChatSettingsFrameTest, SavingAppliesTheWidgetsAndStoresOnlyTheListsMember) {
    // A starting setting without "friends", so the first case also shows that saving adds a
    // missing member. The other members must come back unchanged in every case.
    const core::Amf others = object({{"all", object({{"levelFrom", 1}, {"levelTo", 9}, {"injuredOnly", false}})},
                                     {"raid", object({{"offline", false}})},
                                     {"party", object({{"offline", true}})},
                                     {"clan", object({{"levelFrom", 0}, {"levelTo", 5}, {"injuredOnly", false},
                                                      {"offline", true}})}});
    // The expected rows follow from the levels low 1, away 4, hurt 5 and high 9. Clan with 0 to 7
    // and offline hidden loses high by level and away by being offline, leaving hurt and low. The
    // nearby kind has no offline filter, so away stays within 2 to 10.
    struct Case {
        const char* what;
        int kind;
        std::function<void(GUIChatSettingsFrame&)> edit;
        const char* member;
        core::Amf stored;
        std::vector<std::string> shown;
    } cases[] = {
        {"friends: only \"friends\" changes", 1,
         [](GUIChatSettingsFrame& f) { f.getFirstCheckBox()->setChecked(false); }, "friends",
         object({{"offline", false}}), {"high", "hurt", "low"}},
        {"nearby: the range and the injured box", 0,
         [](GUIChatSettingsFrame& f) {
             f.getLevelFilter()->setMinLevel(2);
             f.getFirstCheckBox()->setChecked(true);
         },
         "all", object({{"levelFrom", 2}, {"levelTo", 9}, {"injuredOnly", true}}), {"hurt"}},
        {"nearby: an empty upper field means the level cap", 0,
         [](GUIChatSettingsFrame& f) {
             f.getLevelFilter()->setMinLevel(2);
             // The held upper level is 9, but a cleared field must give the cap 10 and not fall
             // back to the held value.
             f.getLevelFilter()->getUpperField()->setText("");
         },
         "all", object({{"levelFrom", 2}, {"levelTo", kLevelCap}, {"injuredOnly", false}}), {"away", "high", "hurt"}},
        {"clan: the first box is offline, the second injured", 4,
         [](GUIChatSettingsFrame& f) {
             f.getFirstCheckBox()->setChecked(false);
             f.getLevelFilter()->setMaxLevel(7);
         },
         "clan", object({{"levelFrom", 0}, {"levelTo", 7}, {"injuredOnly", false}, {"offline", false}}),
         {"hurt", "low"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        data().m_playersTabsFilters = others;
        sent.clear();
        auto list = listOf(c.kind);
        auto frame = GUIChatSettingsFrame::create(list);
        c.edit(*frame);
        // Close events add up over the cases, so the check after the click is relative to this
        // count.
        const std::size_t closed = closesOfKind11();
        click(*frame, frame->getSaveButton());
        flush();
        EXPECT_EQ(closesOfKind11(), closed + 1);
        const std::vector<core::Amf> stored = storedFilters();
        ASSERT_EQ(stored.size(), 1u);
        // One command carries the whole setting, so the expectation is the starting value with
        // just the list's own member replaced.
        core::Amf expected = others;
        expected[c.member] = c.stored;
        EXPECT_EQ(stored[0].dump(), expected.dump());
        // The list is filtered by the save itself; nothing here asks it to reload its filters.
        EXPECT_EQ(shown(*list), c.shown);
    }
}

TEST_F(ChatSettingsFrameTest, ResetAppliesAndStoresTheDefaultsAndLeavesTheWidgets) {
    data().m_playersTabsFilters =
        object({{"clan", object({{"levelFrom", 6}, {"levelTo", 8}, {"injuredOnly", true}, {"offline", false}})}});
    auto list = listOf(4);
    // The range 6 to 8 already excludes all four players, whose levels are 1, 9, 5 and 4, so the
    // list starts out empty and any row seen later is due to the reset.
    list->loadFilters();
    EXPECT_TRUE(shown(*list).empty());
    auto frame = GUIChatSettingsFrame::create(list);
    click(*frame, frame->getResetButton());
    flush();
    const std::vector<core::Amf> stored = storedFilters();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].dump(),
              object({{"clan", object({{"levelFrom", 0}, {"levelTo", kLevelCap}, {"injuredOnly", false},
                                       {"offline", true}})}})
                  .dump());
    EXPECT_EQ(shown(*list), (std::vector<std::string>{"away", "high", "hurt", "low"}));
    EXPECT_EQ(closesOfKind11(), 1u);
    // The popup closes with its widgets as they were.
    EXPECT_FALSE(frame->getFirstCheckBox()->isChecked());
    EXPECT_TRUE(frame->getSecondCheckBox()->isChecked());
    EXPECT_EQ(frame->getLevelFilter()->getMinLevel(), 6);

    // The friends list: {"offline": true}.
    sent.clear();
    auto friends = listOf(1);
    auto friendsFrame = GUIChatSettingsFrame::create(friends);
    click(*friendsFrame, friendsFrame->getResetButton());
    ASSERT_FALSE(storedFilters().empty());
    // Just the "friends" member of the latest command is compared, because the setting may also
    // hold the clan member from the first half.
    EXPECT_EQ(storedFilters().back().get("friends").dump(), object({{"offline", true}}).dump());
}

TEST_F(ChatSettingsFrameTest, WithTheListGoneEveryButtonOnlyCloses) {
    // Runs through save, cancel and reset in the order of the array below, with a new list and
    // frame each time.
    for (int button = 0; button < 3; ++button) {
        SCOPED_TRACE(button);
        auto list = listOf(0);
        auto frame = GUIChatSettingsFrame::create(list);
        // Drops the sole owner of the list; the next assertion confirms that the frame did not
        // hold on to it.
        list.reset();
        ASSERT_FALSE(frame->getList());
        const std::shared_ptr<GUIWidget> buttons[] = {frame->getSaveButton(), frame->getCancelButton(),
                                                      frame->getResetButton()};
        click(*frame, buttons[button]);
        flush();
        // Close events accumulate, one per button: 1 after save, 2 after cancel, 3 after reset.
        EXPECT_EQ(closesOfKind11(), static_cast<std::size_t>(button + 1));
    }
    EXPECT_TRUE(storedFilters().empty());
    // Made for a list already gone: only the buttons.
    auto empty = GUIChatSettingsFrame::create(nullptr);
    // The one child is the group of buttons. No check box is built without a list to take the kind
    // from.
    EXPECT_EQ(empty->getChildCount(), 1);
    EXPECT_FALSE(empty->getFirstCheckBox());
}

}  // namespace
}  // namespace qm::test
