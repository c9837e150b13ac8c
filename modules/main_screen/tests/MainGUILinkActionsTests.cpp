// Clicked rich-text elements (bus 353) reach their windows, pages and chat addressees.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "engine/platform/Platform.h"
#include "game/sender/CommandSender.h"
#include "gui/GUILabel.h"
#include "gui/GUIPopupManager.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/chat/GUIUserMenu.h"
#include "records/ItemRecords.h"
#include "records/NpcShopRecords.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/WindowCallRecorder.h"
#include "modules/main_screen/tests/KeptWorldWindows.h"
#include "modules/main_screen/tests/MainScreenRecordingFixture.h"
#include "protocol/session/SessionDescriptor.h"
#include "tests/support/BusRecorder.h"
#include "world/World.h"

namespace qm::test {
namespace {

// Goes into setting 8 and into the offer's NPC field, and comes back as the first number of the
// store window's call.
constexpr int kGlobalStoreNpc = 900;
// The template sold by offer 50. An item card for it must carry that offer.
constexpr int kRealMoneyTpl = 77;

// Puts a main screen in the world state, posts clicked links on the bus as the rich-text view
// does, and reads what came of them: recorded window calls, opened addresses, sent commands and
// posted achievement selections. Everything the set-up itself causes is flushed or cleared before
// the case begins, so that the logs hold the case's own results.
class MainScreenLinkActions : public MainScreenRecordingFixture {
protected:
    void SetUp() override {
        resetScreenScaleFactor();
        UserModelFixture::SetUp();
        word = GUILabel::create("Ann", "static/data/font/normal.fnt", 0, 0, false);
        data().m_level = 5;
        // Must come before the world state, where the screen takes over the kept windows. The two
        // named here are made new for each case, because the queue and achievement links open
        // them.
        KeptWorldWindows::start("MainScreenLinkActions", {"GUIAchievementsWindow", "GUIArenaWindow"});
        gui->setState(MainGUI::kStateLoading);
        gui->setState(MainGUI::kStateWorld);
        // Delivers what entering the world state posted, before any recording starts.
        flush();
        auto session = std::make_unique<SessionDescriptor>();
        (*session)[SessionDescriptor::InfoDomain] = std::string("site");
        CommandSender::getInstance()->setSession(std::move(session));
        // Setting 8 names the global store's NPC, 43 is the page template of the fight tag and 44
        // that of the event tag. The clicked value replaces %s.
        setSettings(
            {{8, kGlobalStoreNpc}, {43, std::string("/fight/%s")}, {44, std::string("/stat.php?%s")}});
        setTables();
        // Listens only from here on, so selections posted while the screen was being set up are
        // not counted.
        linkBus = std::make_unique<BusRecorder>(std::initializer_list<int>{BusEvent::kAchievementSelect});
        startRecording();
        sent.clear();
    }
    void TearDown() override {
        linkBus.reset();
        stopRecording();
        KeptWorldWindows::stop("MainScreenLinkActions");
        World* world = World::getInstance();
        // The tables live in the World singleton and would otherwise reach the tests that follow.
        world->setAchievements(AmfLongMap<Achievement>());
        world->setAchievementsSubGroups(AmfLongMap<AchievementsSubGroup>());
        world->setNpcItems(AmfLongMap<NpcItem>());
        // The index is built from the offers, so it has to be rebuilt after each change of the
        // table, also when the table is emptied.
        world->indexNpcItems();
        data().m_attrs.clear();
        UserModelFixture::TearDown();
    }

    /// Achievement 31 in subgroup 4 of group 2; achievement 32 in the unknown subgroup 9; the
    /// global store sells template 77 for real money.
    static void setTables() {
        World* world = World::getInstance();
        AmfLongMap<Achievement> achievements;
        // Field 7 of an achievement is its subgroup, and field 4 of a subgroup is its group. So 31
        // leads to subgroup 4 and on to group 2, while 32 ends at subgroup 9, which has no record.
        achievements[31].m_fields.setInt(7, 4);
        achievements[32].m_fields.setInt(7, 9);
        world->setAchievements(std::move(achievements));
        AmfLongMap<AchievementsSubGroup> subgroups;
        subgroups[4].m_fields.setInt(4, 2);
        world->setAchievementsSubGroups(std::move(subgroups));
        AmfLongMap<NpcItem> offers;
        // A reference into the map, so the fields must be set before the map is moved into the
        // World.
        NpcItem& offer = offers[50];
        offer.m_fields.setInt(0, 50);
        offer.m_fields.setInt(1, kGlobalStoreNpc);
        offer.m_fields.setInt(2, kRealMoneyTpl);
        offer.m_fields.setInt(3, 10);
        offer.m_fields.setInt(4, 2);
        world->setNpcItems(std::move(offers));
        world->indexNpcItems();
    }

    /// The bag as the rich-text view posts it: the element's parameters, "tag" and the clicked
    /// word as "item".
    EventParams element(const std::string& tag, EventParams params = {}) {
        // The parameters come by value, so the caller's bag stays as it was. A "tag" or "item"
        // already in them is overwritten.
        params["tag"] = tag;
        // Stored as a pointer to the widget base, not to the label: values in the bag are typed,
        // and one of another type is not taken for the expected one.
        params["item"] = std::shared_ptr<GUIWidget>(word);
        return params;
    }
    // The flush delivers the click at once, so its results can be checked as soon as this returns.
    void click(const EventParams& params) {
        Model::getInstance()->post(BusEvent::kRichTextLinkClicked, params);
        flush();
    }
    // Joins name and nick, so one comparison checks both, along with the order of sending.
    std::vector<std::string> sentCommands() const {
        std::vector<std::string> out;
        for (const auto& command : sent)
            out.push_back(command.get("cmd").toString() + " " + command.get("nick").toString());
        return out;
    }

    // Stands for the clicked word. It is put in each bag, and the user menu must anchor to it.
    std::shared_ptr<GUILabel> word;
    std::unique_ptr<BusRecorder> linkBus;
};

TEST_F(MainScreenLinkActions, EachTagReachesItsReceiver) {
    struct Case {
        const char* what;
        EventParams bag;
        std::vector<std::string> calls;
        std::vector<std::string> urls;
    };
    // A value of the wrong type or a missing nick makes the click do nothing, but a smile without
    // a code still inserts empty brackets. In the store row the empty subtype counts as 0, giving
    // 900,0,4, while a kind that is no number stops the click. Fight ids are percent-encoded, so
    // a/b?c stays one path segment, whereas the event's query keeps its = and &. The javascript
    // text is opened as a path on the site. Tags are matched by case.
    const std::vector<Case> cases = {
        {"obj of the queues",
         element("obj", {{"tplId", std::string("queueTpls")}, {"elementId", 12}}),
         {"GUIArenaWindow open", "GUIArenaWindow showEntry 12"},
         {}},
        {"obj of another template",
         element("obj", {{"tplId", std::string("bots")}, {"elementId", 12}}),
         {},
         {}},
        {"obj with the id as text",
         element("obj", {{"tplId", std::string("queueTpls")}, {"elementId", std::string("12")}}),
         {},
         {}},
        {"smile", element("smile", {{"code", std::string("ok")}}), {"GUIChatPanel insertText (ok)"}, {}},
        {"smile without code", element("smile"), {"GUIChatPanel insertText ()"}, {}},
        {"user", element("user", {{"nick", std::string("Ann")}}), {"GUIChatPanel addAddressee Ann"}, {}},
        {"user without nick", element("user"), {}, {}},
        {"users with an empty set", element("users", {{"nicks", std::set<std::string>()}}), {}, {}},
        {"users",
         element("users", {{"nicks", std::set<std::string>{"Bo", "Cy"}}, {"private", true}}),
         {"GUIChatPanel setAddressees Bo,Cy,true"},
         {}},
        {"privateuser",
         element("privateuser", {{"nick", std::string("Ann")}}),
         {"GUIChatPanel addPrivateAddressee Ann"},
         {}},
        {"store",
         element("store", {{"subtypeId", std::string("")}, {"kindId", std::string("4")}}),
         {"GUIStore selectNpcGoods 900,0,4"},
         {}},
        {"store with a kind that is no number",
         element("store", {{"subtypeId", std::string("")}, {"kindId", std::string("x")}}),
         {},
         {}},
        {"fight", element("fight", {{"fightId", std::string("F7")}}), {}, {"https://site/fight/F7"}},
        {"fight id with a slash and a question mark",
         element("fight", {{"fightId", std::string("a/b?c")}}),
         {},
         {"https://site/fight/a%2Fb%3Fc"}},
        {"event with a query key",
         element("event", {{"url", std::string("stat=1&x=2")}}),
         {},
         {"https://site/stat.php?stat=1&x=2"}},
        {"link",
         element("link", {{"url", std::string("https://example.org/a")}}),
         {},
         {"https://example.org/a"}},
        {"link to a script",
         element("link", {{"url", std::string("javascript:alert(1)")}}),
         {},
         {"https://site/javascript:alert(1)"}},
        {"capital Link", element("Link", {{"url", std::string("https://example.org/a")}}), {}, {}},
        {"no tag", EventParams{{"url", std::string("https://example.org/a")}}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts the log afresh for each row. The addresses are kept apart from it and need their
        // own clearing.
        startRecording();
        urls.clear();
        click(c.bag);
        // Highlight refreshes are left out of the comparison, as the rows do not list them.
        EXPECT_EQ(loggedCalls({"refreshHighlights"}), c.calls);
        EXPECT_EQ(urls, c.urls);
    }
    EXPECT_TRUE(gui->getChatPanel()->isPrivateAddress());
    // All rows share one screen, so the chat keeps what they left: the users row set Bo and Cy as
    // private addressees, and the privateuser row then added Ann.
    EXPECT_EQ(gui->getChatPanel()->getAddressees(), (std::set<std::string>{"Ann", "Bo", "Cy"}));
}

TEST_F(MainScreenLinkActions, ResultPagesFollowTheirTemplates) {
    // A template without a placeholder opens as it is; the chat's addressees stay.
    setSettings({{8, kGlobalStoreNpc}, {43, std::string("/fights/all")}, {44, std::string("/stat/%s")}});
    // This template has no placeholder, so the fight id is not used at all.
    click(element("fight", {{"fightId", std::string("F7")}}));
    // The space is encoded as %20 when it fills the placeholder.
    click(element("event", {{"url", std::string("a b")}}));
    EXPECT_EQ(urls, (std::vector<std::string>{"https://site/fights/all", "https://site/stat/a%20b"}));
}

TEST_F(MainScreenLinkActions, WithoutAChatPanelTheChatTagsDoNothing) {
    gui->setChatPanel(nullptr);
    // Each bag carries a nick, a code and a set of nicks together, so a missing value cannot be
    // the reason why nothing happens.
    for (const char* tag : {"smile", "user", "users", "privateuser"})
        click(element(tag, {{"nick", std::string("Ann")},
                            {"code", std::string("ok")},
                            {"nicks", std::set<std::string>{"Ann"}}}));
    EXPECT_TRUE(loggedCalls().empty());
}

TEST_F(MainScreenLinkActions, UserInformationIsAskedUnlessTheBattlegroundHidesTheInterface) {
    click(element("userinfo", {{"nick", std::string("Ann")}}));
    // Without a nick no command goes out, which is why a single one is expected below.
    click(element("userinfo"));
    EXPECT_EQ(sentCommands(), (std::vector<std::string>{"getUserFullPubData Ann"}));
    sent.clear();
    // With this attribute set, the same click that has just sent a command sends nothing. Teardown
    // clears the attributes again.
    data().m_attrs["hideInterfaceAndMorokForBG"] = 1;
    click(element("userinfo", {{"nick", std::string("Ann")}}));
    EXPECT_TRUE(sent.empty());
}

TEST_F(MainScreenLinkActions, ItemCardsNameTheirPlaceAndTheRealMoneyOffer) {
    ItemData sword;
    sword.setId("i1");
    sword.setItemTplId(5);
    sword.setPlaceCount("bag", 1);
    data().m_bag.addItem(sword);

    // Names only a template. Although the bag holds an item of template 5, the card is placed in
    // the chat, since no item id was given.
    click(element("iteminfo", {{"itemTplId", 5}}));
    EventParams card = gui->getLastItemInfo();
    EXPECT_EQ(param<std::string>(card, "place"), "chat");
    EXPECT_EQ(param<int>(card, "itemTplId"), 5);
    // Just the place and the template: neither item data nor an offer was added.
    EXPECT_EQ(card.size(), 2u);

    // No item has the id "gone", so the place stays the chat and there is no item data. Template
    // 77 is sold by the global store, so the card carries offer 50.
    click(element("iteminfo", {{"itemTplId", kRealMoneyTpl}, {"itemId", std::string("gone")}}));
    card = gui->getLastItemInfo();
    EXPECT_EQ(param<std::string>(card, "place"), "chat");
    EXPECT_EQ(card.count("itemData"), 0u);
    ASSERT_EQ(card.count("npcItem"), 1u);
    EXPECT_EQ(param<NpcItem>(card, "npcItem").m_fields.getInt(0), 50);

    // The id is found in the bag, so the card takes its place and data from there. Nothing is on
    // offer for template 5.
    click(element("iteminfo", {{"itemTplId", 5}, {"itemId", std::string("i1")}}));
    card = gui->getLastItemInfo();
    EXPECT_EQ(param<std::string>(card, "place"), "bag");
    EXPECT_EQ(param<ItemData>(card, "itemData").getId(), "i1");
    EXPECT_EQ(card.count("npcItem"), 0u);

    // The last card stays readable after an ignored click, so only the count can show that the
    // template id given as text made no new one.
    const int shown = gui->getItemInfoCount();
    click(element("iteminfo", {{"itemTplId", std::string("5")}}));
    EXPECT_EQ(gui->getItemInfoCount(), shown);
}

TEST_F(MainScreenLinkActions, AchievementsOpenThenSelectWhenKnown) {
    // The link's selections name the achievement; the window's own replay of its selection at
    // every opening does not.
    auto linkSelections = [this] {
        std::vector<EventParams> out;
        for (const auto& params : linkBus->of(BusEvent::kAchievementSelect))
            if (params.count("achievementId")) out.push_back(params);
        return out;
    };
    // Achievement 40 is not in the table: the window opens, but nothing is selected.
    click(element("achievement", {{"achievId", 40}}));
    EXPECT_EQ(loggedCalls({"refreshHighlights"}), (std::vector<std::string>{"GUIAchievementsWindow open"}));
    EXPECT_TRUE(linkSelections().empty());

    click(element("achievement", {{"achievId", 31}}));
    click(element("achievement", {{"achievId", 32}}));
    const auto posted = linkSelections();
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(param<int>(posted[0], "groupId"), 2);
    EXPECT_EQ(param<int>(posted[0], "subgroupId"), 4);
    EXPECT_EQ(param<int>(posted[0], "achievementId"), 31);
    // Subgroup 9 has no record, so the group falls back to 0 while the subgroup is still passed
    // on.
    EXPECT_EQ(param<int>(posted[1], "groupId"), 0);
    EXPECT_EQ(param<int>(posted[1], "subgroupId"), 9);
}

TEST_F(MainScreenLinkActions, TheUserMenuOpensAtTheWordAndASecondClickClosesIt) {
    // Notes the menus made from here on, with their nick and anchor, so it has to exist before the
    // first click.
    GUIUserMenu::Recorder menus;
    click(element("usermenu", {{"nick", std::string("Ann")}}));
    auto manager = gui->getPopupManager();
    ASSERT_TRUE(manager->hasOpenPopup());
    ASSERT_EQ(menus.calls().size(), 1u);
    EXPECT_EQ(menus.calls()[0].nick, "Ann");
    // The anchor is held weakly and must be locked to compare it with the word.
    EXPECT_EQ(menus.calls()[0].anchor.lock().get(), word.get());

    click(element("usermenu", {{"nick", std::string("Ann")}}));
    EXPECT_FALSE(manager->hasOpenPopup());

    // Without a nick, or without the clicked word, no menu is made.
    click(element("usermenu"));
    EventParams wordless = element("usermenu", {{"nick", std::string("Ann")}});
    // element() always fills in the word, so it is replaced by a null pointer afterwards.
    wordless["item"] = std::shared_ptr<GUIWidget>();
    click(wordless);
    // Both come from the first two clicks: the second one is recorded as well, although it closes
    // the popup. The two incomplete clicks add nothing.
    EXPECT_EQ(menus.calls().size(), 2u);
}

}  // namespace
}  // namespace qm::test
