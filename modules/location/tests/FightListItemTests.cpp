/*
 * Builds rows of the fight list and the team list window from made-up fight records, then checks
 * their lines, buttons, captions and reactions to clicks. A test makes a record with fightRecord,
 * creates the widget from it and passes a widget to click as the sender. The outcome shows up in
 * two places: commands in sent and bus events in the fights recorder, so flush runs between the
 * click and the checks. The farm point tests add farm tables and a clan record, which change the
 * buttons a row offers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "modules/location/AreaBattleUsersProvider.h"
#include "gui/widgets/GUISimpleGear.h"
#include "gui/widgets/GUIVirtualizedListPanel.h"
#include "modules/chat/GUIChatUser.h"
#include "modules/chat/GUIUserMenu.h"
#include "modules/location/GUIFightListItem.h"
#include "modules/arena/GUIAttackUserDialog.h"
#include "modules/location/GUIPersList.h"
#include "modules/store/GUIAuctionButton.h"
#include "protocol/events/PayloadRecords.h"
#include "modules/location/tests/FightsTestSupport.h"
#include "user/tests/UserModelFixture.h"
#include "user/UserFarmPointVO.h"

namespace {

using core::Amf;
using qm::test::BusRecorder;
using qm::test::object;

struct Member {
    std::string nick;
    int team;
    int level;
    bool bot;
};

/// A fight record read from AMF as the reply reads it; members keyed 1, 2, ...
PropertyBag fightRecord(std::initializer_list<std::pair<std::string, Amf>> fields,
                        const std::vector<Member>& members) {
    Amf source = object(fields);
    // Tests that do not care about the fight's id get "f1"; those that check it in a command or an
    // event pass their own.
    if (!source.hasKey("id")) source["id"] = Amf("f1");
    Amf people(core::AmfKind::Array);
    int id = 0;
    // The list order gives the ids, and the column tests rely on it, since the first three members
    // of a team are chosen by position and not by level.
    for (const Member& m : members) {
        ++id;
        people[std::to_string(id)] = object({{"id", Amf(id)},
                                             {"nick", Amf(m.nick)},
                                             {"team", Amf(m.team)},
                                             {"level", Amf(m.level)},
                                             {"bot", Amf(m.bot)},
                                             {"kind", Amf(m.bot ? 0 : 1)}});
    }
    source["persList"] = people;
    // Going through AreaFight means the tests depend on the real parsing of the reply, not on
    // field numbers written by hand.
    return AreaFight(source).m_fields;
}

class FightListItemTest : public qm::test::UserModelFixture {
protected:
    void SetUp() override {
        // GL and the atlas come up before the user model, and TearDown takes them down last, so
        // widgets made in between have a context for their whole life.
        gl.up();
        UserModelFixture::SetUp();
        fights = std::make_unique<BusRecorder>(
            std::initializer_list<int>{BusEvent::kAreaFightsClose, BusEvent::kAreaFightSelect});
    }
    void TearDown() override {
        fights.reset();
        // Erased after every test, because the attribute sits in the player's data and would
        // change the titles of rows built later. Erasing a missing key does nothing.
        data().m_attrs.erase("hideInterfaceAndMorokForBG");
        UserModelFixture::TearDown();
        gl.down();
    }
    static std::vector<std::string> nicksTopDown(const GUIFrame& column) {
        std::vector<std::string> nicks;
        for (const auto& child : column.getChildren()) {
            // Children that are not user lines are skipped. Inserting at the front reverses the
            // child order, because the column keeps its top line as the last child.
            if (auto line = std::dynamic_pointer_cast<GUIChatUser>(child))
                nicks.insert(nicks.begin(), line->getUser().m_fields.getString(GUIChatUser::kNickField));
        }
        return nicks;
    }
    // Calls the handler directly, without hit testing, so a click also reaches a hidden widget;
    // visibility has to be checked separately. The sender tells the target which of its parts was
    // clicked.
    static void click(GUIWidget& target, GUIWidget* sender) {
        target.onWidgetEvent(sender, 0, GUIWidget::kUiClicked, UiEventPoint{});
    }
    // Needs at least one command in sent, since back on an empty vector is undefined.
    const Amf& lastCommand() const { return sent.back(); }
    std::unique_ptr<BusRecorder> fights;
    qm::test::FightsGlContext gl;
};

// Picking comes before sorting. Team 1 lists levels 5, 9, 7, 20, 30: the first three are a, b and
// c, and sorting them by level gives b, c, a. The higher d and e get no line but still count
// towards the five members.
TEST_F(FightListItemTest, EachTeamShowsItsFirstThreeMembersHighestOnTop) {
    auto row = GUIFightListItem::create(fightRecord({}, {{"a", 1, 5, true},
                                                         {"b", 1, 9, true},
                                                         {"c", 1, 7, true},
                                                         {"d", 1, 20, true},
                                                         {"e", 1, 30, true},
                                                         {"x", 2, 3, false},
                                                         {"y", 2, 8, false}}),
                                        1000);
    EXPECT_EQ(nicksTopDown(*row->getFirstTeamColumn()), (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_EQ(nicksTopDown(*row->getSecondTeamColumn()), (std::vector<std::string>{"y", "x"}));
    EXPECT_EQ(row->countTeamMembers(true), 5);
    EXPECT_EQ(row->countTeamMembers(false), 2);
    // Here team 1 is all bots and team 2 all players, and the row takes the PvE icon.
    EXPECT_EQ(row->getIconPath(), "static/data/gui/icons/area_fights/bigPveIcon.png");
}

// The limit of three is counted for each team by itself. Four members of team 1 come first here,
// so a count shared by both teams would leave x, y and z without lines.
TEST_F(FightListItemTest, ATeamListedAfterTheOtherStillGetsThreeLines) {
    auto row = GUIFightListItem::create(fightRecord({}, {{"a", 1, 1, true},
                                                         {"b", 1, 2, true},
                                                         {"c", 1, 3, true},
                                                         {"d", 1, 4, true},
                                                         {"x", 2, 1, false},
                                                         {"y", 2, 2, false},
                                                         {"z", 2, 3, false}}),
                                        1000);
    EXPECT_EQ(nicksTopDown(*row->getSecondTeamColumn()), (std::vector<std::string>{"z", "y", "x"}));
}

// Closed wins over joining and helping, while the show-all buttons are there in all four cases. A
// button that does not apply is not created at all, so the checks look at pointers and not at
// visibility.
TEST_F(FightListItemTest, ButtonsFollowTheKindOfFight) {
    struct Case {
        const char* title;
        PropertyBag record;
        bool closed, join, help;
    };
    const Case cases[] = {
        {"closed", fightRecord({{"closed", Amf(true)}}, {}), true, false, false},
        {"deathmatch", fightRecord({{"deathmatch", Amf(true)}}, {}), false, false, true},
        {"assault", fightRecord({{"assaultId", Amf(4)}}, {}), false, false, true},
        {"ordinary", fightRecord({}, {}), false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        auto row = GUIFightListItem::create(c.record, 1000);
        EXPECT_EQ(row->getClosedLabel() != nullptr, c.closed);
        EXPECT_EQ(row->getJoinButton() != nullptr, c.join);
        EXPECT_EQ(row->getHelpButton(1) != nullptr, c.help);
        EXPECT_EQ(row->getHelpButton(2) != nullptr, c.help);
        EXPECT_TRUE(row->getShowAllButton(1) && row->getShowAllButton(2));
    }
}

// Joining an ordinary fight sends team 0, while a help button sends the number of its own team.
// The close event depends on the answer of the send: two accepted commands give two events, and
// the refused third leaves the count at two.
TEST_F(FightListItemTest, JoinAndHelpSendAttackAndCloseTheListOnlyWhenSent) {
    auto join = GUIFightListItem::create(fightRecord({{"id", Amf("j")}}, {}), 1000);
    click(*join, join->getJoinButton().get());
    flush();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(lastCommand().get("cmd").toString(), "attack");
    EXPECT_EQ(lastCommand().get("fightId").toString(), "j");
    EXPECT_EQ(lastCommand().get("team").toInt(), 0);
    EXPECT_FALSE(lastCommand().hasKey("assaultId"));
    EXPECT_EQ(fights->of(BusEvent::kAreaFightsClose).size(), 1u);

    auto deathmatch =
        GUIFightListItem::create(fightRecord({{"id", Amf("d")}, {"deathmatch", Amf(true)}}, {}), 1000);
    click(*deathmatch, deathmatch->getHelpButton(2).get());
    flush();
    EXPECT_EQ(lastCommand().get("team").toInt(), 2);
    EXPECT_EQ(fights->of(BusEvent::kAreaFightsClose).size(), 2u);

    sendResult = -1;  // the command sender refuses
    click(*join, join->getJoinButton().get());
    flush();
    EXPECT_EQ(fights->of(BusEvent::kAreaFightsClose).size(), 2u);
}

TEST_F(FightListItemTest, ARowClickSelectsItsFight) {
    auto row = GUIFightListItem::create(fightRecord({{"id", Amf("s")}}, {}), 1000);
    // The row itself is the sender, not one of its buttons, and that is what makes the click a
    // selection.
    click(*row, row.get());
    flush();
    const auto selected = fights->of(BusEvent::kAreaFightSelect);
    ASSERT_EQ(selected.size(), 1u);
    // any_cast throws unless the event holds exactly a std::string, so this line also checks the
    // type that listeners will read.
    EXPECT_EQ(boost::any_cast<std::string>(selected[0].at("id")), "s");
}

TEST_F(FightListItemTest, ElapsedTimeShowsTwoUnitsAndIsRewrittenEachSecond) {
    setServerTime(100000.0);
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds. With two units shown, the hours and
    // minutes appear and the 5 seconds are dropped.
    auto row = GUIFightListItem::create(fightRecord({{"started", Amf(100000.0 - 3725.0)}}, {}), 1000);
    const std::string first = row->getTimeLabel()->getStoredText();
    EXPECT_NE(first.find("1 ч."), std::string::npos) << first;
    EXPECT_NE(first.find("2 мин."), std::string::npos) << first;
    EXPECT_EQ(first.find("сек"), std::string::npos) << first;
    // The dash marks the label so that a rewrite can be noticed. After 0.5 s it must still be
    // there; with another 0.6 s the sum is 1.1 s, past the full second, and the text is written
    // anew.
    row->getTimeLabel()->setText("-");
    row->update(0.5f);
    EXPECT_EQ(row->getTimeLabel()->getStoredText(), "-");
    row->update(0.6f);
    EXPECT_NE(row->getTimeLabel()->getStoredText(), "-");
}

TEST_F(FightListItemTest, HiddenInterfaceTitleReadsMorok) {
    // Set before the row is created, because the title is checked straight after creation. It
    // replaces even a title that the record carries.
    data().m_attrs["hideInterfaceAndMorokForBG"] = 1;
    auto row = GUIFightListItem::create(fightRecord({{"title", Amf("Бой у моста")}}, {}), 1000);
    EXPECT_EQ(row->getTitleLabel()->getStoredText(), "Морок vs Морок");
}

// The list grows with the team up to five lines: 12 members give 5, three give 3 and an empty team
// gives height 0. Heights are compared as multiples of the provider's row height, so a change of
// that height does not break the test.
TEST_F(FightListItemTest, TeamListIsAtMostFiveLinesAndOpensTheUserMenuForPlayers) {
    std::vector<Member> many;
    for (int i = 0; i < 12; ++i) many.push_back({"p" + std::to_string(i), 1, i, false});
    many.push_back({"wolf", 2, 3, true});
    many.push_back({"bear", 2, 4, true});
    many.push_back({"hero", 2, 5, false});
    const PropertyBag record = fightRecord({}, many);

    GUIPersList twelve(record, 1);
    const int line = twelve.getProvider()->getRowHeight();
    EXPECT_EQ(twelve.getProvider()->getCount(), 12);
    EXPECT_EQ(twelve.getList()->getHeight(), 5 * line);
    GUIPersList three(record, 2);
    EXPECT_EQ(three.getList()->getHeight(), 3 * line);
    GUIPersList none(fightRecord({}, {}), 1);
    EXPECT_EQ(none.getList()->getHeight(), 0);
    EXPECT_EQ(none.getTitle()->getStoredText(), "Состав первой команды");
    EXPECT_EQ(three.getTitle()->getStoredText(), "Состав второй команды");

    // Must exist before the click, since it collects the calls that open the user menu.
    GUIUserMenu::Recorder menus;
    auto top = three.getProvider()->getItem(0);  // "hero", level 5: a player
    // The provider sorts by level from the highest, so hero (5), bear (4) and wolf (3) are items
    // 0, 1 and 2. The wolf is a bot and takes no clicks.
    auto wolf = three.getProvider()->getItem(2);
    EXPECT_FALSE(wolf->isInteractive());
    click(three, top.get());
    ASSERT_EQ(menus.calls().size(), 1u);
    EXPECT_EQ(menus.calls()[0].nick, "hero");
}

/// Fights on farm points: the farm tables, the "farm" constants and the clan's records of point 50.
class FarmPointFightTest : public FightListItemTest {
protected:
    static constexpr int kPoint = 50;
    // A point leads to its farm by farmId, and the farm's code is matched with the "farm"
    // constants. Farm 1 therefore stands for clanWar and farm 3 for sidians.
    void SetUp() override {
        FightListItemTest::SetUp();
        AmfMap<AmfMap<int>> enums;
        enums["moneyType"]["game"] = 1;
        enums["farm"]["clanWar"] = 1;
        enums["farm"]["sidians"] = 3;
        World::getInstance()->setEnum(std::move(enums));
        AmfLongMap<Farm> farms;
        farms[1] = Farm(object({{"id", Amf(1)}, {"code", Amf(1)}}));
        farms[3] = Farm(object({{"id", Amf(3)}, {"code", Amf(3)}}));
        World::getInstance()->setFarms(std::move(farms));
        data().m_clan.setId(12);
    }
    // Farms and points are stored in the World singleton, so empty tables are put back before the
    // base fixture goes down; otherwise later tests would find them.
    void TearDown() override {
        data().m_clan.getClanAreaFarmPoints().clear();
        data().m_clan.setId(0);
        World::getInstance()->setFarms(AmfLongMap<Farm>());
        World::getInstance()->setFarmPoints(AmfLongMap<FarmPoint>());
        FightListItemTest::TearDown();
    }
    /// Point 50 of the farm, and the clan's record of the other side there.
    void clanAreaPoint(int farmId, const Amf& record) {
        AmfLongMap<FarmPoint> points;
        points[kPoint] = FarmPoint(object({{"id", Amf(kPoint)}, {"farmId", Amf(farmId)}}));
        World::getInstance()->setFarmPoints(std::move(points));
        // The key, the record's own id and the point's id in the world table are all kPoint, and a
        // fight's farmPointId must equal it for the row to find both.
        data().m_clan.getClanAreaFarmPoints()[kPoint] =
            std::make_shared<UserFarmPointVO>(HeroFarmPoint(record).m_fields, kPoint);
    }
};

// With teamDefender 2 both help buttons exist, but the one for team 1 is hidden. A null check
// alone would miss that, so visibility is checked too.
TEST_F(FarmPointFightTest, ASidiansPointDefendedByTheSecondTeamShowsOnlyItsHelp) {
    clanAreaPoint(3, object({{"state", Amf(1)}, {"teamDefender", Amf(2)}}));
    auto row = GUIFightListItem::create(fightRecord({{"id", Amf("s")}, {"farmPointId", Amf(kPoint)}}, {}), 1000);
    ASSERT_TRUE(row->getHelpButton(1) && row->getHelpButton(2));
    EXPECT_FALSE(row->getHelpButton(1)->isVisible());
    EXPECT_TRUE(row->getHelpButton(2)->isVisible());
    EXPECT_EQ(row->getJoinButton(), nullptr);
    // No assault: the help goes out at once for the second team.
    click(*row, row->getHelpButton(2).get());
    flush();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(lastCommand().get("team").toInt(), 2);
    EXPECT_FALSE(lastCommand().hasKey("assaultId"));
    EXPECT_EQ(fights->of(BusEvent::kAreaFightsClose).size(), 1u);
}

TEST_F(FarmPointFightTest, AClanWarPointWithAnOwnerIsJoined) {
    // The state is the same as in the Sidians test; what differs is the farm's code and an owner.
    // The owner's id 77 is not the player's clan, which SetUp sets to 12.
    clanAreaPoint(1, object({{"state", Amf(1)}, {"owner", object({{"id", Amf(77)}, {"nick", Amf("Ратибор")}})}}));
    auto row = GUIFightListItem::create(fightRecord({{"id", Amf("w")}, {"farmPointId", Amf(kPoint)}}, {}), 1000);
    EXPECT_NE(row->getJoinButton(), nullptr);
    EXPECT_EQ(row->getHelpButton(1), nullptr);
}

// Help in an assault fight has two ways. With an auto-use item in the bag the command goes out at
// once; without it the dialog is asked first and the command waits for its answer.
TEST_F(FightListItemTest, AHeldAutoUseAssaultHelpsAtOnceElseTheAttackDialogAsks) {
    gui->rebuildRegistry();
    gui->refreshHud();
    AmfLongMap<Template::AssaultTpl> assaults;
    // Three things have to agree on item template 300: assault 9 needs it, the auto-use list names
    // it and the bag holds an item of it. Emptying the bag later breaks the chain and leads to the
    // dialog.
    assaults[9] = Template::AssaultTpl(object({{"id", Amf(9)}, {"itemTplId", Amf(300)}}));
    World::getInstance()->setAssaults(std::move(assaults));
    data().m_autoUseItemTpls[300] = 1;
    addToBag(item("as1", 300, places({{"bag", Amf(1)}})));
    auto row = GUIFightListItem::create(fightRecord({{"id", Amf("h")}, {"assaultId", Amf(4)}}, {}), 1000);
    click(*row, row->getHelpButton(1).get());
    flush();
    ASSERT_EQ(sent.size(), 1u);
    // The command carries 9, the id of the player's assault template, and not 4, the assaultId in
    // the fight record.
    EXPECT_EQ(lastCommand().get("assaultId").toInt(), 9);
    EXPECT_EQ(lastCommand().get("team").toInt(), 1);
    EXPECT_TRUE(fights->of(BusEvent::kAreaFightsClose).empty()) << "the dialog stays open";

    // Without the item the attack dialog asks; its choice is sent and closes the list.
    data().m_bag.clear();
    click(*row, row->getHelpButton(2).get());
    flush();
    // The dialog asks for the usable assaults.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(lastCommand().get("cmd").toString(), "assault");
    const auto& handler = gui->getAttackUserDialog()->getChoiceHandler();
    ASSERT_TRUE(handler);
    // The handler still knows the team of the clicked button: the choice 5 goes out with team 2.
    // The assault table here holds just 9, so the number is passed on as chosen.
    handler(5);
    flush();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(lastCommand().get("assaultId").toInt(), 5);
    EXPECT_EQ(lastCommand().get("team").toInt(), 2);
    EXPECT_EQ(fights->of(BusEvent::kAreaFightsClose).size(), 1u);
    // The auto-use list and the assaults are changed by this test alone, so it clears them itself;
    // the TearDown above does not touch them.
    data().m_autoUseItemTpls.clear();
    World::getInstance()->setAssaults(AmfLongMap<Template::AssaultTpl>());
}

TEST_F(FightListItemTest, ButtonFacesHoldTheirCaptions) {
    auto row = GUIFightListItem::create(fightRecord({}, {{"a", 1, 5, true}}), 1000);
    for (const auto& widget : {row->getShowAllButton(1), row->getJoinButton()}) {
        auto button = std::dynamic_pointer_cast<GUIFrame>(widget);
        ASSERT_TRUE(button);
        // The caption is expected to be the button's first child. front needs a child to be there,
        // so a button without children would crash here instead of failing a check.
        auto caption = std::dynamic_pointer_cast<GUIWidget>(button->getChildren().front());
        ASSERT_TRUE(caption);
        EXPECT_LE(caption->getWidth(), button->getWidth());
        EXPECT_GE(caption->getX(), 0);
    }
}

// The help and show-all captions wrap to two or three lines in the button width: each face is as
// tall as its caption, and the buttons of a stack do not write over each other.
TEST_F(FightListItemTest, WrappedButtonCaptionsStayOnTheirFacesAndApart) {
    // A deathmatch record is used because an ordinary fight has no help buttons, and the stack to
    // check consists of help and show-all.
    auto row = GUIFightListItem::create(fightRecord({{"deathmatch", Amf(true)}}, {{"a", 1, 5, true}}), 1000);
    for (int team : {1, 2}) {
        SCOPED_TRACE(team);
        auto help = std::dynamic_pointer_cast<GUIAuctionButton>(row->getHelpButton(team));
        auto showAll = std::dynamic_pointer_cast<GUIAuctionButton>(row->getShowAllButton(team));
        ASSERT_TRUE(help && showAll);
        for (const auto& button : {help, showAll}) {
            ASSERT_TRUE(button->getLabel());
            // The label has to fit between the paddings: a face 40 high with paddings of 4 leaves
            // 32 for the wrapped text.
            EXPECT_LE(button->getLabel()->getHeight(),
                      button->getHeight() - button->getPaddingTop() - button->getPaddingBottom())
                << button->getText();
            EXPECT_GE(button->getLabel()->getBottom(), 0) << button->getText();
            EXPECT_LE(button->getLabel()->getTop(), button->getHeight()) << button->getText();
        }
        // Positions are relative to the parent frame, so comparing the two buttons makes sense
        // only when they share it.
        ASSERT_EQ(help->getParentFrame(), showAll->getParentFrame());
        // Vertical positions grow upwards, so a top is larger than its bottom. Faces that touch
        // still count as apart: help at 0..40 and show-all at 40..70 pass, while show-all at
        // 39..69 would overlap.
        const bool apart = help->getTop() <= showAll->getBottom() || showAll->getTop() <= help->getBottom();
        EXPECT_TRUE(apart) << "help " << help->getBottom() << ".." << help->getTop() << ", show-all "
                           << showAll->getBottom() << ".." << showAll->getTop();
    }
}

}  // namespace
