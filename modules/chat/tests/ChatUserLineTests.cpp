// The chat user line as the player sees it: opacity by mode and online state, the hidden
// interface, rank and class, colours, what survives a rebuild and the selection clicks; and the
// assault decision after the public record of the target arrives.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "data/AchievementToItemRecords.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "gui/GUILazySprite.h"
#include "gui/NamedColors.h"
#include "modules/arena/GUIAttackUserDialog.h"
#include "modules/chat/GUIChatUser.h"
#include "modules/chat/GUIChatUserBox.h"
#include "modules/chat/GUIUserMenu.h"
#include "gui/GUIPopupManager.h"
#include "modules/chat/GUIChatUsersList.h"
#include "modules/fight/model/FightModel.h"
#include "modules/main_screen/hud/tests/HudFixture.h"
#include "modules/chat/GUIChatPanel.h"
#include "gui/richtext/GUIRichChatEdit.h"
#include "gui/widgets/GUIVirtualizedListPanel.h"
#include "records/AmfContainers.h"
#include "user/ItemTplFields.h"

namespace qm::test {
namespace {

using core::Amf;

// Builds chat user lines from small hand-made records, clicks their parts and checks the labels,
// icons, opened menus, alerts and sent commands that follow. The fixture fills the shared World
// with the ranks, classes, factions and area the lines look up, and takes them out again
// afterwards. Clicks come in two ways: most tests hand a widget event straight to the line, while
// the nearby list tests send touches and then run the updates that pass the click from row to
// list. The assault test also plays the server, answering the line's request over the event bus
// before the decision can be made.
bool same(const cocos2d::ccColor3B& a, const cocos2d::ccColor3B& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// gtest makes a new fixture object for each test, so the member list starts every test without
// clicks, while World is one shared object that has to be filled and emptied around each test.
class ChatUserLineTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        World* world = World::getInstance();
        AmfMap<AmfMap<int>> enums;
        enums["kind"]["sadar"] = 1;
        enums["kind"]["valor"] = 2;
        // Prison 1 and poverty 2 are both covered by the punishmentMask 3 of the offline test,
        // which expects both icons.
        enums["punishmentType"]["prison"] = 1;
        enums["punishmentType"]["poverty"] = 2;
        world->setEnum(std::move(enums));
        AmfLongMap<Rank> ranks;
        // Ranks 3 and 4 both get an icon picture, so the missing icon at rank 3 is decided by the
        // rank and not by a lack of a picture.
        for (int id : {3, 4}) {
            ranks[id].m_fields.setInt(0, id);
            ranks[id].m_fields[4] = std::string("test_blue.png");  // "bigIcon"
        }
        world->setRanks(std::move(ranks));
        AmfLongMap<Trend> trends;
        // Field 0 is the id and field 1 the title, which the line shows in brackets after the
        // nick, as " (Воин)".
        trends[2].m_fields.setInt(0, 2);
        trends[2].m_fields[1] = std::string("Воин");
        world->setTrends(std::move(trends));
        // The line compares nicks with this name to find the player's own line and give it its own
        // colour.
        data().name = "Я";
        data().m_areaId = 4;
        AmfLongMap<Area> areas;
        areas[4].m_fields.setInt(0, 4);
        world->setAreas(std::move(areas));
    }
    // Clears the assault tables too, which SetUp leaves alone but the assault test fills. The item
    // templates of that test are cleared at its end instead.
    void TearDown() override {
        World* world = World::getInstance();
        world->setEnum(AmfMap<AmfMap<int>>());
        world->setRanks(AmfLongMap<Rank>());
        world->setTrends(AmfLongMap<Trend>());
        world->setAreas(AmfLongMap<Area>());
        world->setAssaults(AmfLongMap<Template::AssaultTpl>());
        world->setClanAssaults(AmfLongMap<Template::ClanAssault>());
        HudTest::TearDown();
    }
    // Members are given by name, as in a server reply. Those left out stay absent, which matters
    // for cases such as a record without "trend", where no class label appears.
    static BaseUser record(std::initializer_list<std::pair<const char*, Amf>> members) {
        Amf amf(core::AmfKind::Array);
        for (const auto& [key, value] : members) amf[key] = value;
        return BaseUser(amf);
    }
    // The mode decides much of what is tested: modes 0 and 3 dim offline users, mode 3 has the
    // information button, and mode 0 ignores clampNick.
    static std::shared_ptr<GUIChatUser> line(const BaseUser& user, int mode) {
        return GUIChatUser::create(user, mode, "static/data/font/normal.fnt", S(400.f), 0);
    }
    // Calls the handler directly with the part as the source, so there is no hit test and no
    // waiting for an update; the effect can be checked on the next line.
    static void click(GUIChatUser& target, const std::shared_ptr<GUIWidget>& part) {
        target.onWidgetEvent(part.get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    }

    // A list that stands alone, outside the chat panel. Lines are not tied to it until setList, so
    // a test can compare clicks with and without a list.
    GUIChatUsersList list;
};

TEST_F(ChatUserLineTest, AnOfflineUserIsDimmedInRowModesExceptPunishmentIcons) {
    const BaseUser offline = record({{"nick", Amf(std::string("Спящий"))},
                                     {"level", Amf(12)},
                                     {"online", Amf(false)},
                                     {"leader", Amf(true)},
                                     {"punishmentMask", Amf(3)},
                                     {"gag", qm::test::object({{"period", Amf(60)}})}});
    for (int mode : {0, 1, 2, 3}) {
        SCOPED_TRACE(mode);
        auto shown = line(offline, mode);
        // Modes 0 and 3 are expected at 60 and modes 1 and 2 stay at 255, though the record is
        // offline in each of them.
        const std::uint8_t dim = mode == 0 || mode == 3 ? 60 : 255;
        EXPECT_EQ(shown->getNickLabel()->getOpacity(), dim);
        EXPECT_EQ(shown->getLevelLabel()->getOpacity(), dim);
        EXPECT_EQ(shown->getIcon("leader")->getOpacity(), dim);
        for (const char* full : {"prison", "poverty", "gag"}) {
            // The icon must exist before its opacity is read; a null pointer here would end the
            // run instead of failing one test.
            ASSERT_TRUE(shown->getIcon(full)) << full;
            EXPECT_EQ(shown->getIcon(full)->getOpacity(), 255) << full;
        }
    }
}

TEST_F(ChatUserLineTest, TheHiddenInterfaceShowsAMorokWithoutIcons) {
    // The attribute sits on the player who looks, not on the user shown, and has to be set before
    // the line is built.
    data().m_attrs["hideInterfaceAndMorokForBG"] = 1;
    const BaseUser user = record({{"nick", Amf(std::string("Враг"))},
                                  {"level", Amf(30)},
                                  {"rank", Amf(4)},
                                  {"trend", Amf(2)},
                                  {"leader", Amf(true)},
                                  {"online", Amf(false)}});
    auto shown = line(user, 3);
    shown->setImage("test_red.png");
    // The list is attached on purpose: without one a nick click does nothing anyway, and the click
    // check at the end would prove nothing.
    shown->setList(&list);
    // The rebuild runs with the picture and list already set, so it also shows that hiding the
    // user's details leaves the picture in place.
    shown->setUser(user, false);
    // The real nick "Враг" is replaced, and the level, class, rank and leader sign given in the
    // record are left out.
    EXPECT_EQ(shown->getNickLabel()->getStoredText(), "Морок");
    EXPECT_TRUE(same(shown->getNickLabel()->getColor(), {0, 56, 0}));
    EXPECT_FALSE(shown->getLevelLabel());
    EXPECT_FALSE(shown->getClassLabel());
    for (const char* icon : {"leader", "rank"}) EXPECT_FALSE(shown->getIcon(icon)) << icon;
    EXPECT_EQ(shown->getNickLabel()->getOpacity(), 255) << "no dimming while hidden";
    ASSERT_TRUE(shown->getPicture()) << "the list's picture stays";
    // A click on the nick opens no chat.
    auto input = gui->getChatPanel() ? gui->getChatPanel()->getInput() : nullptr;
    // The input may be missing, in which case both counts are 0. Otherwise the number before the
    // click is compared, not an assumed empty input.
    const std::size_t recipients = input ? input->getRecipients().size() : 0;
    click(*shown, shown->getNickLabel());
    EXPECT_EQ(input ? input->getRecipients().size() : 0, recipients);
}

TEST_F(ChatUserLineTest, RankClassAndColour) {
    struct Case {
        const char* what;
        BaseUser user;
        bool rankIcon;
        std::string classText;  // "" for no class label
        cocos2d::ccColor3B colour;
    };
    // Colour is settled in steps: the own nick wins even with a kind set, then comes the faction
    // of the kind, and a record without a kind gets "dark". A chatColor of "#12" cannot be read
    // and leaves the faction's colour. For the class, a trend of -1 gives a text of its own, while
    // a missing trend gives no label.
    const Case cases[] = {
        {"rank 3", record({{"nick", Amf(std::string("a"))}, {"rank", Amf(3)}, {"kind", Amf(2)}}), false, "",
         Gui::getNamedColor("valor")},
        {"rank 4", record({{"nick", Amf(std::string("b"))}, {"rank", Amf(4)}, {"kind", Amf(1)}}), true, "",
         Gui::getNamedColor("sadar")},
        {"a negative trend", record({{"nick", Amf(std::string("c"))}, {"trend", Amf(-1)}}), false,
         " (Нет класса)", Gui::getNamedColor("dark")},
        {"a known trend", record({{"nick", Amf(std::string("d"))}, {"trend", Amf(2)}}), false, " (Воин)",
         Gui::getNamedColor("dark")},
        {"the own nick", record({{"nick", Amf(std::string("Я"))}, {"kind", Amf(1)}}), false, "", {0, 56, 0}},
        {"an unreadable colour text falls back to the faction",
         record({{"nick", Amf(std::string("e"))}, {"kind", Amf(1)}, {"chatColor", Amf(std::string("#12"))}}),
         false, "", Gui::getNamedColor("sadar")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto shown = line(c.user, 0);
        EXPECT_EQ(shown->getIcon("rank") != nullptr, c.rankIcon);
        // A missing label is turned into an empty text, so one comparison covers both the absence
        // of the label and its wording.
        EXPECT_EQ(shown->getClassLabel() ? shown->getClassLabel()->getStoredText() : std::string(),
                  c.classText);
        EXPECT_TRUE(same(shown->getNickLabel()->getColor(), c.colour));
    }
}

TEST_F(ChatUserLineTest, ARebuildShowsTheMarkerThenThePicture) {
    const BaseUser user = record({{"nick", Amf(std::string("Гость"))}, {"online", Amf(true)}});
    auto shown = line(user, 0);
    // The picture is set before the marker, the reverse of the expected strip order, so the result
    // cannot simply follow the order of these calls.
    shown->setImage("test_red.png");
    shown->showWarMarker("война");
    // The rebuild gets the same record; the picture, the marker and its text are not part of it
    // and must be carried over by the line.
    shown->setUser(user, false);
    const auto& strip = shown->getButtonStrip()->getChildren();
    ASSERT_EQ(strip.size(), 2u);
    // Children are kept from high to low order; equal orders in the order of adding.
    EXPECT_EQ(strip[0], shown->getAssaultButton());
    EXPECT_EQ(strip[1], shown->getPicture());
    EXPECT_EQ(shown->getAssaultTag(), "война");
    EXPECT_TRUE(shown->getButtonStrip()->isVisible());
}

TEST_F(ChatUserLineTest, ASecondClickOnTheSelectedLineClearsTheSelection) {
    auto shown = line(record({{"nick", Amf(std::string("Гость"))}}), 0);
    click(*shown, shown->getMainPart());
    EXPECT_EQ(list.getLineClicks(), 0) << "no list: nothing";
    shown->setList(&list);
    click(*shown, shown->getMainPart());
    EXPECT_EQ(list.getClickedLine(), shown.get());
    // The highlight is set by hand to put the line in its selected state. The next click still
    // reaches the list, making two, but passes no line, which stands for clearing the selection.
    shown->setHighlight(1, false);
    click(*shown, shown->getMainPart());
    EXPECT_EQ(list.getLineClicks(), 2);
    EXPECT_EQ(list.getClickedLine(), nullptr);
}

TEST_F(ChatUserLineTest, TheInformationButtonOpensTheUserMenuAndTheNickAddsARecipient) {
    // The information button: the user menu as a popup of kind 17 by the button, in every mode.
    auto shown = line(record({{"nick", Amf(std::string("Гость"))}}), 3);
    ASSERT_TRUE(shown->getInfoButton()) << "always in mode 3";
    // The recorder has to exist before the click, as it notes the menus opened during its life.
    GUIUserMenu::Recorder menus;
    click(*shown, shown->getInfoButton());
    ASSERT_EQ(menus.calls().size(), 1u);
    EXPECT_EQ(menus.calls()[0].nick, "Гость");
    // The anchor is a weak reference, so it is locked before it is compared with the line.
    EXPECT_EQ(menus.calls()[0].anchor.lock().get(), shown.get());
    EXPECT_TRUE(gui->getPopupManager()->hasOpenPopup());
    // Without a list the nick does nothing; with one it adds the recipient once and opens the chat.
    auto panel = gui->getChatPanel();
    ASSERT_TRUE(panel && panel->getInput());
    auto input = panel->getInput();
    // The input belongs to the chat panel and not to this test, so it is emptied first to make the
    // counts below start at zero.
    input->clearRecipients();
    click(*shown, shown->getNickLabel());
    EXPECT_TRUE(input->getRecipients().empty());
    shown->setList(&list);
    // Clicked twice on purpose: the second click finds "Гость" among the recipients and must not
    // add a second box.
    click(*shown, shown->getNickLabel());
    click(*shown, shown->getNickLabel());
    ASSERT_EQ(input->getRecipients().size(), 1u);
    auto box = std::dynamic_pointer_cast<GUIChatUserBox>(input->getRecipients()[0]);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->getNick(), "Гость");
    EXPECT_EQ(box->getKind(), 0);
    EXPECT_TRUE(panel->isOpen());
    // A second nick takes the kind of the last box.
    box->setKind(1);
    auto other = line(record({{"nick", Amf(std::string("Друг"))}}), 3);
    other->setList(&list);
    // The first box was just switched to kind 1. A new box takes that over, where the first one,
    // with none before it, started at kind 0.
    click(*other, other->getNickLabel());
    ASSERT_EQ(input->getRecipients().size(), 2u);
    EXPECT_EQ(std::dynamic_pointer_cast<GUIChatUserBox>(input->getRecipients()[1])->getKind(), 1);
    input->clearRecipients();
}

TEST_F(ChatUserLineTest, APressOnANearbyRowOutsideItsNickOpensTheUserMenu) {
    // The row as the nearby list's provider makes it, pressed and released by the pointer away
    // from its nick and buttons: the press reaches the list, which opens the menu on the row.
    auto nearby = GUIChatUsersList::create(0);
    // The width is set before the row is fetched, since the press position below is worked out
    // from the row's width.
    nearby->setInnerWidth(S(800.f));
    nearby->addUser(record({{"id", Amf(1002)}, {"nick", Amf(std::string("Гость1002"))}, {"level", Amf(1)},
                            {"online", Amf(true)}}));
    auto row = std::dynamic_pointer_cast<GUIChatUser>(nearby->getProvider()->getItem(0));
    ASSERT_TRUE(row);
    // The row is taken from the provider and not from a laid-out panel, so it gets a parent of its
    // own size, with its corner at the origin. Row positions and window positions are then the
    // same.
    auto holder = GUIFrame::create(row->getWidth(), row->getHeight());
    holder->addChild(row);
    row->setPosition(cocos2d::CCPoint(0.f, 0.f));
    const float winHeight = cocos2d::CCDirector::getInstance()->getWinSize().height;
    const auto touch = [winHeight](float x, float y) {
        // CCTouch counts y from the opposite edge of the window, so it is turned over here: in a
        // window 600 high, y 100 is passed as 500.
        return cocos2d::TouchSet{std::make_shared<cocos2d::CCTouch>(x, winHeight - y)};
    };
    // Slightly right of the middle, at 55 percent of the width, which lies beyond the nick and
    // before the buttons.
    const float x = static_cast<float>(row->getWidth()) * 0.55f;
    const float y = static_cast<float>(row->getHeight()) / 2.f;
    GUIUserMenu::Recorder menus;
    ASSERT_TRUE(row->onTouchBegan(touch(x, y))) << "the row takes the press";
    row->onTouchEnded(touch(x, y));
    // The order matters: the row's update passes the click on, and the list's update after it
    // takes the click, selects the row and opens the menu.
    row->update(0.f);
    nearby->update(0.f);
    ASSERT_EQ(menus.calls().size(), 1u);
    EXPECT_EQ(menus.calls()[0].nick, "Гость1002");
    EXPECT_EQ(menus.calls()[0].anchor.lock().get(), row.get());
    EXPECT_TRUE(gui->getPopupManager()->hasOpenPopup());
    EXPECT_EQ(nearby->getSelectedRow(), row);
    // A second press on the selected row clears the selection.
    row->onTouchBegan(touch(x, y));
    row->onTouchEnded(touch(x, y));
    row->update(0.f);
    nearby->update(0.f);
    // The count is still one, so clearing the selection opens no second menu.
    EXPECT_EQ(menus.calls().size(), 1u);
    EXPECT_FALSE(nearby->getSelectedRow());
    holder->removeChild(row, true);
}

TEST_F(ChatUserLineTest, APressOnANearbyRowSurvivesTheCountLineRefresh) {
    // The shown nearby list rewrites its count line once a second, which lays the list out again
    // at the same size. A press on the other player's row with that second passing between press
    // and release, or right after the release (before the row hands its click on), still opens
    // the menu.
    const auto chat = gui->getChatPanel();
    ASSERT_TRUE(chat);
    chat->open();
    // This time the list is the panel's own, because the timed refresh has to run through the
    // gui's update as it does in play.
    auto nearby = chat->findUsersList(GUIChatUsersList::kKindNearby);
    ASSERT_TRUE(nearby);
    nearby->setVisible(true);
    // The list builds rows to fill its area, so it needs a size before rows can be found among its
    // children.
    nearby->setSize(S(400.f), S(400.f));
    for (int id : {1002, 1003, 1004})
        nearby->addUser(record({{"id", Amf(id)}, {"nick", Amf("Гость" + std::to_string(id))}, {"level", Amf(1)},
                                {"online", Amf(true)}}));
    // Settle what earlier cases left on the bus and the list's timers before the presses.
    for (int tick = 0; tick < 3; ++tick) gui->updateTree(1.f);
    // Searches the widgets that are laid out at the moment, so a user whose row is not built gives
    // null. Field 2 of the record is the nick.
    const auto rowOf = [&nearby](const std::string& nick) -> std::shared_ptr<GUIChatUser> {
        for (const auto& child : nearby->getListPanel()->getContent()->getChildren())
            if (auto row = std::dynamic_pointer_cast<GUIChatUser>(child))
                if (row->getUser().m_fields.getString(2) == nick) return row;
        return nullptr;
    };
    const float winHeight = cocos2d::CCDirector::getInstance()->getWinSize().height;
    // Takes a point in world coordinates, since the touch goes to the list and not to a row with a
    // corner at the origin.
    const auto touch = [winHeight](const cocos2d::CCPoint& p) {
        return cocos2d::TouchSet{std::make_shared<cocos2d::CCTouch>(p.x, winHeight - p.y)};
    };
    struct Case {
        const char* name;
        const char* nick;
        // Both times are in seconds. 1.5 is more than the refresh period of one second, so the
        // count line is due within that single update; 0 runs the update without letting time
        // pass.
        float betweenPressAndRelease;
        float firstTickAfterRelease;
    };
    // Each case presses another row, so its menu replaces the one before.
    for (const Case& c : {Case{"no second passes", "Гость1002", 0.f, 0.f},
                          Case{"a second before the release", "Гость1003", 1.5f, 0.f},
                          Case{"a second right after the release", "Гость1004", 0.f, 1.5f}}) {
        SCOPED_TRACE(c.name);
        // Looked up before the press and compared with the selection at the end, so the row must
        // come through the new layout as the same object.
        const auto row = rowOf(c.nick);
        ASSERT_TRUE(row);
        // Turns the point inside the row into a world position, which depends on where the list
        // has placed that row.
        const cocos2d::CCPoint p = row->nodeToWorld(
            cocos2d::CCPoint(static_cast<float>(row->getWidth()) * 0.55f, static_cast<float>(row->getHeight()) / 2.f));
        // A new recorder for each case, so exactly one menu is expected every time.
        GUIUserMenu::Recorder menus;
        // The press enters at the list, which has to find the row under the point, unlike the test
        // above that touches the row directly.
        ASSERT_TRUE(nearby->onTouchBegan(touch(p)));
        gui->updateTree(c.betweenPressAndRelease);
        nearby->onTouchEnded(touch(p));
        // The row hands its click on at its tick, the list takes it at the next one.
        gui->updateTree(c.firstTickAfterRelease);
        // The second step of the hand-over takes no time, so the refresh can fall due in the
        // update before it but not in this one.
        gui->updateTree(0.f);
        ASSERT_EQ(menus.calls().size(), 1u);
        EXPECT_EQ(menus.calls()[0].nick, c.nick);
        EXPECT_EQ(nearby->getSelectedRow(), row);
        EXPECT_TRUE(gui->getPopupManager()->hasOpenPopup());
    }
    // The panel's list may be used after this test, so the three users are taken out of it.
    nearby->clearUsers();
}

TEST_F(ChatUserLineTest, AutoSizedLinesShortenTheirNick) {
    auto shown = line(record({{"nick", Amf(std::string("Очень длинный ник игрока"))}}), 2);
    const int full = shown->getNickLabel()->getWidth();
    // Makes sure that half the width is still a sensible limit; with a very narrow label the check
    // below would say little.
    ASSERT_GT(full, 20);
    shown->clampNick(full / 2);
    EXPECT_LE(shown->getNickLabel()->getWidth(), full / 2);
    // Same nick in mode 0: a limit of 10 is far below its width, yet the label must keep its size.
    auto row = line(record({{"nick", Amf(std::string("Очень длинный ник игрока"))}}), 0);
    const int before = row->getNickLabel()->getWidth();
    row->clampNick(10);
    EXPECT_EQ(row->getNickLabel()->getWidth(), before) << "rows of mode 0 fit their nick themselves";
}

TEST_F(ChatUserLineTest, TheAttackButtonRefusesDuringAFight) {
    auto shown = line(record({{"nick", Amf(std::string("Гость"))}}), 0);
    shown->setList(&list);
    // The button is not part of a plain line; it has to be asked for before getAttackButton has
    // something to click.
    shown->showAttackButton();
    FightModel::getInstance()->setActive(true);
    click(*shown, shown->getAttackButton());
    // The fight model is one shared object. It is switched back directly after the click and
    // before the checks, so a failing ASSERT cannot leave a fight running for later tests.
    FightModel::getInstance()->setActive(false);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].second, "Вы не можете атаковать во время боя");
    EXPECT_TRUE(sent.empty());
    // The same button outside a fight sends the command, which shows that the refusal came from
    // the fight and not from the line.
    click(*shown, shown->getAttackButton());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].get("cmd").toString(), "attackUser");
    EXPECT_EQ(sent[0].get("nick").toString(), "Гость");
}

TEST_F(ChatUserLineTest, TheAssaultDecision) {
    World* world = World::getInstance();
    // Item templates: 501 the assault ball, 502 the clan assault ball, 600 a buff with "noAssault".
    AmfLongMap<ItemTpl> tpls;
    // Field 0 is the template's id. Both balls are plain templates; what makes them usable is set
    // up for each case below.
    for (int id : {501, 502, 600}) tpls[id].m_fields.setInt(0, id);
    tpls[600].m_fields.setInt(ItemTplField::kNoAssault, 1);
    world->setItemTpls(std::move(tpls));
    struct Case {
        const char* what;
        std::string fightId;
        bool clanWar;
        bool assaultTpl;
        bool clanAssaultTpl;
        bool noAssaultBuff;
        // The command expected after the reply. The request for the public record comes before it
        // and is checked separately.
        std::string command;  // the command sent, "" for none
        int assaultId;
        std::string alert;  // "" for none
        bool dialog;
        // The default lets most rows leave this out; the last two state false, and for them
        // nothing may be sent, warned of or opened.
        bool found = true;  // the reply's status: false when the player is not found
    };
    // Read as an order of precedence: an open fight is joined even with the refusing buff on, the
    // buff stops an assault by ball with an alert, a usable ball sends its command, and with
    // nothing usable the dialog opens. The clan war needs a clan assault template for its own
    // command and otherwise ends at the dialog as well.
    const Case cases[] = {
        {"in a fight without assault", "f1", false, false, false, true, "attack", 0, "", false},
        {"an assault ball and the refusing buff", "", false, true, false, true, "", 0,
         "Вы не можете нападать на игроков с помощью Шара Костолома", false},
        {"an assault ball", "", false, true, false, false, "assault", 11, "", false},
        {"nothing to attack with", "", false, false, false, false, "", 0, "", true},
        {"a clan war without balls", "", true, false, false, false, "", 0, "", true},
        {"a clan war with a clan assault ball", "", true, false, true, false, "clanAssault", 12, "", false},
        {"the player not found decides nothing", "", false, false, false, false, "", 0, "", false, false},
        {"the player not found, with an assault ball", "", false, true, false, false, "", 0, "", false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The three records of earlier effects are emptied for each case, as the checks below
        // count entries from the start.
        sent.clear();
        alerts.clear();
        callRecorder.clear();
        AmfLongMap<Template::AssaultTpl> assaults;
        if (c.assaultTpl) {
            // The assault template 11 names the item template 501 in field 1. The expected command
            // carries the 11, not the item's id.
            assaults[11].m_fields.setInt(0, 11);
            assaults[11].m_fields.setInt(1, 501);
        }
        world->setAssaults(std::move(assaults));
        AmfLongMap<Template::ClanAssault> clanAssaults;
        if (c.clanAssaultTpl) {
            clanAssaults[12].m_fields.setInt(0, 12);
            clanAssaults[12].m_fields.setInt(1, 502);
        }
        world->setClanAssaults(std::move(clanAssaults));
        // The balls are usable and in the bag in every case. What differs is whether a template of
        // assaults refers to them, so "nothing to attack with" holds although both balls are
        // carried.
        data().m_autoUseItemTpls = {{1, 501}, {2, 502}};
        data().m_bag.clear();
        addItem("ball", 501, {{"bag", 1}});
        addItem("clanBall", 502, {{"bag", 1}});
        data().m_buffs.clear();
        if (c.noAssaultBuff) {
            BuffData buff;
            buff.m_fields.setInt(0, 1);
            // Field 1 of the buff names its item template, and template 600 is the one that
            // carries kNoAssault.
            buff.m_fields.setInt(1, 600);
            data().m_buffs[1] = buff;
        }
        ClanVO& clan = data().m_clan;
        // In a war the own clan is 30 and its enemy 40, the id the target's clan gets below.
        // Without a war the player has no clan at all.
        clan.setId(c.clanWar ? 30 : 0);
        clan.setTitle("Свои");
        clan.setAtWar(c.clanWar);
        clan.getInWar().setId(40);

        auto shown = line(record({{"nick", Amf(std::string("Цель"))}}), 0);
        shown->setList(&list);
        // The marker brings the assault button with it, and that button is what the test clicks.
        shown->showWarMarker("война");
        click(*shown, shown->getAssaultButton());
        // The click alone decides nothing: it asks for the target's public record, and the attack
        // waits for the reply.
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].get("cmd").toString(), "getUserPubData");
        // The number ties the reply to this request, so it can be read only after the click.
        const int seq = shown->getPendingRequest();
        Amf target(core::AmfKind::Array);
        target["nick"] = std::string("Цель");
        // The fight is left out of the record when the case has none. Its assaultId is 0, which
        // makes it a fight without assault that can be joined.
        if (!c.fightId.empty())
            target["fight"] = qm::test::object({{"fightId", Amf(c.fightId)}, {"assaultId", Amf(0)}});
        if (c.clanWar)
            target["clan"] = qm::test::object({{"id", Amf(40)}, {"title", Amf(std::string("Чужие"))}});
        // A reply to another request is ignored.
        Model::getInstance()->post(BusEvent::kUserPubData,
                                   {{"seq", seq + 1}, {"status", true}, {"user", BaseUser(target)}});
        // The checks come after flush so that the posted reply has been delivered. With the number
        // one too high it is dropped, and the request stays open for the real one.
        flush();
        EXPECT_EQ(sent.size(), 1u);
        Model::getInstance()->post(BusEvent::kUserPubData,
                                   {{"seq", seq}, {"status", c.found}, {"user", BaseUser(target)}});
        flush();
        // The attack dialog's own request for the usable assaults is counted apart.
        std::vector<core::Amf> commands;
        int listRequests = 0;
        // Starts at the second entry, since the first is the request for the public record.
        for (auto it = sent.begin() + 1; it != sent.end(); ++it) {
            // Both use the command "assault": a real assault names its target in "nick", the
            // dialog's request for its list does not.
            if (it->get("cmd").toString() == "assault" && !it->hasKey("nick"))
                ++listRequests;
            else
                commands.push_back(*it);
        }
        EXPECT_EQ(listRequests, c.dialog ? 1 : 0);
        if (c.command.empty()) {
            EXPECT_TRUE(commands.empty());
        } else {
            ASSERT_EQ(commands.size(), 1u);
            EXPECT_EQ(commands[0].get("cmd").toString(), c.command);
            EXPECT_EQ(commands[0].get("assaultId").toInt(), c.assaultId);
            // Joining a fight is addressed by fight and team, the two assaults by the target's
            // nick.
            if (c.command == "attack") {
                EXPECT_EQ(commands[0].get("fightId").toString(), c.fightId);
                EXPECT_EQ(commands[0].get("team").toInt(), 0);
            } else {
                EXPECT_EQ(commands[0].get("nick").toString(), "Цель");
            }
        }
        EXPECT_EQ(alerts.empty() ? std::string() : alerts[0].second, c.alert);
        // The dialog object exists whether or not it was opened, so the opening is read from the
        // recorded "setup" call.
        const auto dialog = gui->getAttackUserDialog();
        ASSERT_TRUE(dialog);
        bool opened = false;
        for (const auto& call : callRecorder.calls())
            if (call.cls == "GUIAttackUserDialog" && call.op == "setup") opened = true;
        EXPECT_EQ(opened, c.dialog);
    }
    // TearDown does not cover the item templates, so they are emptied here, together with the clan
    // and the buffs left by the last case.
    world->setItemTpls(AmfLongMap<ItemTpl>());
    data().m_clan.setId(0);
    data().m_buffs.clear();
}

}  // namespace
}  // namespace qm::test
