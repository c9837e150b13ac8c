// The players lists' action buttons by kind and the player's state, what they send, the name
// windows, the leave mend and the clan-tax block.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/ButtonTemplates.h"
#include "gui/MessageWindows.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/chat/GUIChatUsersList.h"
#include "modules/chat/tests/SocialFixture.h"
#include "tests/support/TestAtlas.h"

namespace qm::test {
namespace {

// These ids tell the cases apart. SetUp stores a template for each of the three, sets the manual
// flag for this one alone, and names the last one, kHeaderCrewTpl, in the seaport settings.
constexpr int kHeaderManualTpl = 1;
constexpr int kHeaderAutoTpl = 4;
constexpr int kHeaderCrewTpl = 2;

// The helpers write the player's state into the shared data(), so a test sets up its party, raid,
// dock or clan first and creates the list afterwards. The header is then read through its child
// widgets, and the outgoing traffic through sentCommands. A test that sets a party or a raid puts
// the empty value back itself, because TearDown here resets just the clan id and the friends.
class UsersListHeaderTest : public SocialTest {
protected:
    void SetUp() override {
        SocialTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no case goes on without
        // the atlas.
        ASSERT_NE(loadTestAtlas(), nullptr);
        AmfLongMap<PartyTpl> tpls;
        for (int id : {kHeaderManualTpl, kHeaderAutoTpl, kHeaderCrewTpl}) {
            tpls[id].m_fields.setInt(0, id);
            tpls[id].m_fields.setInt(2, 5);
            // True for id 1 and false for ids 4 and 2.
            tpls[id].m_fields[5] = id == kHeaderManualTpl;  // "manualMode"
        }
        store(&World::setPartyTpls, std::move(tpls));
        SeaportSettings seaport;
        seaport.m_fields.setInt(12, kHeaderCrewTpl);  // "partyTplId"
        store(&World::setSeaportSettings, std::move(seaport));
    }
    void TearDown() override {
        data().m_clan.setId(0);
        data().m_friends.clear();
        SocialTest::TearDown();
    }

    // The leader flag can land only on the member "Я", the player's own nick. With leader false
    // nobody in the party is marked as leader, whatever the order of the nicks. The party id is
    // fixed at "p1", and the crew test relies on that when it gives a ship the same id.
    static void setParty(int tpl, std::vector<std::string> nicks, bool leader) {
        std::vector<BaseUser> members;
        for (const std::string& nick : nicks) members.push_back(BaseUser(person(nick, {{"leader", leader && nick == "Я"}})));
        data().m_party.setId("p1");
        data().m_party.setTplId(tpl);
        data().m_party.setMembers(members);
    }
    // Works like setParty, with the same rule for the leader flag, but a raid gets no template.
    static void setRaid(std::vector<std::string> nicks, bool leader) {
        std::vector<BaseUser> members;
        for (const std::string& nick : nicks) members.push_back(BaseUser(person(nick, {{"leader", leader && nick == "Я"}})));
        data().m_heroRaid.setId("r1");
        data().m_heroRaid.setMembers(members);
    }

    /// The buttons of the header, left to right as added, by caption.
    static std::vector<std::shared_ptr<Gui::Button::ClickableTilesetButton>> buttons(const GUIChatUsersList& list) {
        // Only direct children of the header are looked at. A button inside a nested frame, such
        // as the pay button of the clan-tax block, is not found here, which is why the tax test
        // searches its block itself.
        std::vector<std::shared_ptr<Gui::Button::ClickableTilesetButton>> out;
        for (const auto& child : list.getHeader()->getChildren())
            if (auto button = std::dynamic_pointer_cast<Gui::Button::ClickableTilesetButton>(child)) out.push_back(button);
        return out;
    }
    /// The caption's words, however the label broke it into lines.
    static std::string caption(const GUIWidget& button) {
        std::string out;
        // A caption split into "Создать" and "группу" comes back as "Создать группу", with no
        // space in front of the first piece, so the tests can compare whole captions.
        for (const std::string& text : labelTexts(button)) out += (out.empty() ? "" : " ") + text;
        return out;
    }
    static std::vector<std::string> captions(const GUIChatUsersList& list) {
        std::vector<std::string> out;
        for (const auto& button : buttons(list)) out.push_back(caption(*button));
        return out;
    }
    // Runs the action of the first button with this caption directly, without a touch, so it does
    // not show whether the button is interactive; tests check that separately. Returning at once
    // also ends the walk over the buttons before anything the action changed could matter to it.
    static void click(const GUIChatUsersList& list, const std::string& text) {
        for (const auto& button : buttons(list))
            if (caption(*button) == text) return button->getAction()();
        ADD_FAILURE() << "no button " << caption;
    }
    // A missing window, a closed one and one without a rich text view all give an empty string.
    // Comparing the result with a non-empty text therefore also checks that the window is open.
    std::string confirmationText() const {
        auto window = gui->getMessageWindow();
        if (!window || !window->isOpen()) return std::string();
        for (const auto& child : window->getContentFrame()->getChildren())
            if (auto view = std::dynamic_pointer_cast<GUIRichTextView>(child)) return view->getText();
        return std::string();
    }
    /// Presses the button of the caption in the window.
    static bool press(GUIWidget& window, const std::string& caption) { return pressCaption(window, caption); }
    /// Types the name into the open name window and presses "Пригласить".
    bool typeName(const std::string& nick) {
        // False means that there was no open window with an input, or that the press failed. True
        // says only that the button was pressed, not that a command was sent, so callers check
        // sentCommands as well.
        auto window = gui->getEditTextWindow();
        if (!window || !window->isOpen() || !window->getInput()) return false;
        window->getInput()->setText(nick);
        return press(*window, "Пригласить");
    }
};

// Table test: each row applies its state and then creates a new list, whose captions must match in
// content and order. An empty captions list means that the header has no action buttons at all.
TEST_F(UsersListHeaderTest, ButtonsFollowTheKindAndThePlayersState) {
    struct Case {
        const char* name;
        int kind;
        std::function<void()> state;
        std::vector<std::string> captions;
        bool emptyLabel;
    };
    const Case cases[] = {
        {"friends", GUIChatUsersList::kKindFriends, [] {}, {"Пригласить", "Очистить"}, false},
        {"no raid", GUIChatUsersList::kKindRaid, [] {}, {"Создать рейд"}, true},
        {"raid leader", GUIChatUsersList::kKindRaid, [] { setRaid({"Я"}, true); }, {"Пригласить", "Выход"}, false},
        {"raid member", GUIChatUsersList::kKindRaid, [] { setRaid({"Ника", "Я"}, false); }, {"Выход"}, false},
        {"no party", GUIChatUsersList::kKindParty, [] {}, {"Создать группу"}, true},
        {"manual leader", GUIChatUsersList::kKindParty, [] { setParty(kHeaderManualTpl, {"Я", "Ника"}, true); },
         {"Рюкзак", "Пригласить", "Выход"}, false},
        {"manual member", GUIChatUsersList::kKindParty, [] { setParty(kHeaderManualTpl, {"Ника", "Я"}, false); },
         {"Рюкзак", "Выход"}, false},
        {"automatic party leader, no dock", GUIChatUsersList::kKindParty,
         [] { setParty(kHeaderAutoTpl, {"Я", "Ника"}, true); }, {"Рюкзак"}, false},
        {"crew leader", GUIChatUsersList::kKindParty, [] { setParty(kHeaderCrewTpl, {"Я", "Ника"}, true); }, {}, false},
        {"clan without a clan", GUIChatUsersList::kKindClan, [] {}, {}, false},
    };
    for (const Case& c : cases) {
        // Each row starts without a party or a raid, so the state of the row before cannot leak
        // into "no party" or "no raid".
        data().m_party = PartyVO();
        data().m_heroRaid = HeroRaid();
        c.state();
        auto list = GUIChatUsersList::create(c.kind);
        EXPECT_EQ(captions(*list), c.captions) << c.name;
        // The label may be null for some lists; null counts as not shown, the same as a hidden
        // label.
        EXPECT_EQ(list->getEmptyLabel() && list->getEmptyLabel()->isVisible(), c.emptyLabel) << c.name;
        if (c.emptyLabel) {  // wrapped inside the list, not one line running past its edges
            list->setSize(300, 400);
            EXPECT_LE(list->getEmptyLabel()->getWidth(), 300) << c.name;
            EXPECT_GT(list->getEmptyLabel()->getHeight(), 0) << c.name;
        }
    }
    // Drops whatever the last rows left behind, as TearDown does not reset these two.
    data().m_party = PartyVO();
    data().m_heroRaid = HeroRaid();
}

TEST_F(UsersListHeaderTest, ClearingFriendsIsDimmedWithoutFriendsAndConfirmed) {
    auto list = GUIChatUsersList::create(GUIChatUsersList::kKindFriends);
    // The buttons come in the order "Пригласить", "Очистить", so index 1 is the clearing button.
    // If it were missing, at() would throw instead of reading past the end.
    auto clear = buttons(*list).at(1);
    EXPECT_FALSE(clear->isInteractive());
    auto face = std::dynamic_pointer_cast<Tileset>(clear->getDecoration(0));
    ASSERT_TRUE(face);
    // Dimming is checked on the button's face, its first decoration, as opacity 140.
    EXPECT_EQ(face->getOpacity(), 140);

    list->reloadUsers({BaseUser(person("Ника"))});
    // The button is fetched again after the reload, so the check looks at the header as it is now
    // and does not depend on the old button object still being part of it.
    clear = buttons(*list).at(1);
    EXPECT_TRUE(clear->isInteractive());
    click(*list, "Очистить");
    EXPECT_EQ(confirmationText(), "Вы действительно хотите очистить список друзей?");
    // Opening the confirmation must send nothing; the command goes out only after "Да".
    EXPECT_TRUE(sentCommands("removeAllFriends").empty());
    ASSERT_TRUE(press(*gui->getMessageWindow(), "Да"));
    EXPECT_EQ(sentCommands("removeAllFriends").size(), 1u);
}

// For the player's own nick the press itself succeeds but no command may follow. The button is
// then clicked again to open a window for the second name, and the count of exactly one shows that
// the first attempt added nothing.
TEST_F(UsersListHeaderTest, NameWindowsSendTheTypedNickButNeverTheOwn) {
    auto friends = GUIChatUsersList::create(GUIChatUsersList::kKindFriends);
    click(*friends, "Пригласить");
    ASSERT_TRUE(typeName("Я"));
    EXPECT_TRUE(sentCommands("sendFriendRequest").empty());
    click(*friends, "Пригласить");
    ASSERT_TRUE(typeName("Ника"));
    ASSERT_EQ(sentCommands("sendFriendRequest").size(), 1u);
    EXPECT_EQ(sentCommands("sendFriendRequest")[0].get("nick").toString(), "Ника");

    // The player alone as leader of a manual party is enough to get the invite button.
    setParty(kHeaderManualTpl, {"Я"}, true);
    auto party = GUIChatUsersList::create(GUIChatUsersList::kKindParty);
    click(*party, "Пригласить");
    ASSERT_TRUE(typeName("Ника"));
    ASSERT_EQ(sentCommands("sendPartyRequest").size(), 1u);
    EXPECT_EQ(sentCommands("sendPartyRequest")[0].get("nick").toString(), "Ника");
    data().m_party = PartyVO();
}

TEST_F(UsersListHeaderTest, TheCrewLeaderWithAnIdleShipInvitesToTheShip) {
    // The crew's party of the player's ship: no bag and no way out; the invitation needs the dock
    // and the idle ship of the party.
    setParty(kHeaderCrewTpl, {"Я", "Ника"}, true);
    EXPECT_TRUE(captions(*GUIChatUsersList::create(GUIChatUsersList::kKindParty)).empty());
    // This replaces the settings stored by SetUp as a whole, so the crew template id has to be set
    // again next to the ship states; without it the party would no longer be the crew's.
    SeaportSettings seaport;
    AmfMap<int> shipStates;
    // The ship created below is given no state of its own, and the expected button shows that it
    // counts as idle with "Idle" mapped to 0.
    shipStates["Idle"] = 0;
    seaport.m_fields[4] = shipStates;
    seaport.m_fields.setInt(12, kHeaderCrewTpl);  // "partyTplId"
    store(&World::setSeaportSettings, std::move(seaport));
    data().m_dock.setId(3);
    ShipVO ship;
    // The ship belongs to the party through the id: "p1" is what setParty uses, and it is also the
    // key in the dock's map.
    ship.setId("p1");
    data().m_dock.getShips()["p1"] = ship;
    auto party = GUIChatUsersList::create(GUIChatUsersList::kKindParty);
    EXPECT_EQ(captions(*party), std::vector<std::string>{"Пригласить"});
    click(*party, "Пригласить");
    ASSERT_TRUE(typeName("Матрос"));
    ASSERT_EQ(sentCommands("sendShipInvite").size(), 1u);
    EXPECT_EQ(sentCommands("sendShipInvite")[0].get("nick").toString(), "Матрос");
    // The caption is the same as in an ordinary party, so the command is what tells the two
    // invitations apart.
    EXPECT_TRUE(sentCommands("sendPartyRequest").empty());
    // Without the party's ship: no invitation.
    data().m_dock.getShips().clear();
    EXPECT_TRUE(captions(*GUIChatUsersList::create(GUIChatUsersList::kKindParty)).empty());
    data().m_dock.setId(0);
    data().m_party = PartyVO();
}

// With no group yet, the click sends the request straight away with the player's own nick; no name
// window is filled in here, unlike with an invitation.
TEST_F(UsersListHeaderTest, CreatingAGroupSendsTheOwnNick) {
    auto party = GUIChatUsersList::create(GUIChatUsersList::kKindParty);
    click(*party, "Создать группу");
    ASSERT_EQ(sentCommands("sendPartyRequest").size(), 1u);
    EXPECT_EQ(sentCommands("sendPartyRequest")[0].get("nick").toString(), "Я");
    auto raid = GUIChatUsersList::create(GUIChatUsersList::kKindRaid);
    click(*raid, "Создать рейд");
    ASSERT_EQ(sentCommands("sendRaidRequest").size(), 1u);
    EXPECT_EQ(sentCommands("sendRaidRequest")[0].get("nick").toString(), "Я");
}

// The first pass refuses the removal and the second accepts it, each with a newly set party. The
// player must still be in the party after the refusal and out of it after the success, hence the
// comparison with refused itself.
TEST_F(UsersListHeaderTest, LeavingKeepsTheGroupWhenTheRemovalIsRefused) {
    for (bool refused : {true, false}) {
        setParty(kHeaderManualTpl, {"Я", "Ника"}, true);
        auto party = GUIChatUsersList::create(GUIChatUsersList::kKindParty);
        click(*party, "Выход");
        EXPECT_EQ(confirmationText(),
                  "Вы уверены, что хотите выйти из группы?\nЛидерство группы будет передано случайному участнику.");
        // Set before "Да" is pressed, since that press sends the command: -1 stands for a refusal,
        // 5 for an accepted send.
        sendResult = refused ? -1 : 5;
        ASSERT_TRUE(press(*gui->getMessageWindow(), "Да"));
        EXPECT_EQ(user()->isInParty(), refused) << refused;
        // Commands of both passes pile up, so back() picks the one just sent.
        EXPECT_EQ(sentCommands("removePartyMember").back().get("nick").toString(), "Я");
    }
    // The second part needs sends to succeed again, whatever the loop left here.
    sendResult = 1;
    // A leader alone disbands, and the party bag's loot is warned of.
    setParty(kHeaderManualTpl, {"Я"}, true);
    AmfMap<PartyItem> loot;
    // An empty item will do: its presence in the bag is what brings the warning into the text.
    loot["i1"] = PartyItem();
    data().m_party.setItems(loot);
    auto party = GUIChatUsersList::create(GUIChatUsersList::kKindParty);
    click(*party, "Выход");
    EXPECT_EQ(confirmationText(), "Вы уверены, что хотите расформировать группу?\nВнимание: в рюкзаке группы имеются "
                                  "нераспределенные предметы!");
    ASSERT_TRUE(press(*gui->getMessageWindow(), "Да"));
    EXPECT_EQ(sentCommands("dissolveParty").size(), 1u);
    data().m_party = PartyVO();
}

TEST_F(UsersListHeaderTest, ClanTaxShowsThePaidDaysAndThePayButtonWhenDue) {
    ClanSettings settings;
    settings.m_fields.setInt(11, 250);            // "taxAmount"
    // Five days in seconds, 432000. The cases lie on both sides of it: 10 days paid is not due,
    // 3.5 days (302400 seconds) is.
    settings.m_fields[12] = 5.0 * 86400.0;        // "taxInterval"
    settings.m_fields.setInt(22, 4);              // "minUndissolveableLevel"
    store(&World::setClanSettings, std::move(settings));
    // Fixes the current time, so that the dissolve time set below lies exactly paidFor seconds
    // away from it.
    setServerTime(1000000.0);
    data().m_clan.setId(7);
    struct Case {
        int level;
        double paidFor;  // seconds from now
        std::vector<std::string> texts;
        bool red;
    };
    // Level 4 equals the minimum undissolvable level, so no tax text appears. The days are cut
    // towards zero: 3.5 gives 3, and -1.5 gives -1 rather than -2.
    const Case cases[] = {
        {4, 10 * 86400.0, {}, false},
        {3, 10 * 86400.0 + 5, {"Оплачено на 10 д."}, false},
        {3, 3.5 * 86400.0, {"Оплачено на 3 д."}, true},
        {3, -1.5 * 86400.0, {"Оплачено на -1 д."}, true},
    };
    for (const Case& c : cases) {
        data().m_clan.setLevel(c.level);
        data().m_clan.setDissolveTime(1000000.0 + c.paidFor);
        auto list = GUIChatUsersList::create(GUIChatUsersList::kKindClan);
        // The block is there in every case, even at level 4, where it holds neither a label nor a
        // button.
        ASSERT_EQ(list->getHeader()->getChildCount(), 1);
        auto block = std::dynamic_pointer_cast<GUIFrame>(list->getHeader()->getChildAt(0));
        ASSERT_TRUE(block);
        std::vector<std::string> texts;
        std::shared_ptr<GUILabel> label;
        for (const auto& child : block->getChildren())
            if (auto l = std::dynamic_pointer_cast<GUILabel>(child)) {
                texts.push_back(l->getStoredText());
                label = l;
            }
        EXPECT_EQ(texts, c.texts) << c.paidFor;
        // Red means full red and no green; blue is not checked. Without a label, as at level 4,
        // there is no colour to compare.
        if (label) EXPECT_EQ(label->getColor().g == 0 && label->getColor().r == 255, c.red) << c.paidFor;
        std::shared_ptr<Gui::Button::ClickableTilesetButton> pay;
        for (const auto& child : block->getChildren())
            if (auto b = std::dynamic_pointer_cast<Gui::Button::ClickableTilesetButton>(child)) pay = b;
        // The pay button must be present exactly when the text is red.
        EXPECT_EQ(static_cast<bool>(pay), c.red) << c.paidFor;
        if (pay) {
            pay->getAction()();
            EXPECT_EQ(sentCommands("payClanTax").size(), 1u);
            // Two of the cases are due, so the record is emptied for the next one to count a
            // single command again.
            sent.clear();
        }
    }
}

}  // namespace
}  // namespace qm::test
