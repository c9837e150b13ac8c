// The user menu: which entries a situation offers, and what choosing one does (commands,
// confirmations, refusals, windows, the chat's recipients and the clan's page).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "gui/ButtonTemplates.h"
#include "gui/MessageWindows.h"
#include "gui/NamedColors.h"
#include "gui/richtext/GUIRichChatEdit.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/chat/GUIChatUserBox.h"
#include "modules/chat/GUIChatUsersList.h"
#include "modules/chat/UserMenuActions.h"
#include "modules/chat/tests/SocialFixture.h"
#include "protocol/session/SessionDescriptor.h"

namespace qm::test {
namespace {

using Ids = std::set<int>;

constexpr int kPartyTpl = 3;

class UserMenuTest : public SocialTest {
protected:
    void SetUp() override {
        SocialTest::SetUp();
        AmfLongMap<PartyTpl> tpls;
        PropertyBag& tpl = tpls[kPartyTpl].m_fields;
        tpl.setInt(0, kPartyTpl);
        tpl.setInt(2, 6);   // "maxUserCnt"
        tpl[5] = true;      // "manualMode"
        tpl.setInt(6, 50);  // "leadershipPrice"
        store(&World::setPartyTpls, std::move(tpls));
    }

    using Fields = std::vector<std::pair<std::string, core::Amf>>;
    static BaseUser other(const Fields& more = {}) {
        core::Amf record = person("Ника");
        for (const auto& field : more) record[field.first] = field.second;
        if (!record.hasKey("level")) record["level"] = 1;
        if (!record.hasKey("kind")) record["kind"] = 1;
        return BaseUser(record);
    }
    static BaseUser own() { return BaseUser(person("Я", {{"level", 10}, {"kind", 1}})); }
    static Ids ids(const std::map<int, UserMenuEntry>& entries) {
        Ids out;
        for (const auto& entry : entries) out.insert(entry.first);
        return out;
    }
    static Ids entriesFor(const BaseUser& user) { return ids(UserMenuActions::buildEntries(user, nullptr)); }

    static void setRaid(std::vector<std::string> nicks) {
        std::vector<BaseUser> members;
        for (const std::string& nick : nicks)
            members.push_back(BaseUser(person(nick, {{"leader", nick == "Я"}})));
        data().m_heroRaid.setId("r1");
        data().m_heroRaid.setMembers(members);
    }
    static void setParty(std::vector<std::string> nicks, bool leader = true) {
        std::vector<BaseUser> members;
        for (const std::string& nick : nicks)
            members.push_back(BaseUser(person(nick, {{"leader", leader && nick == "Я"}})));
        data().m_party.setId("p1");
        data().m_party.setTplId(kPartyTpl);
        data().m_party.setMembers(members);
    }
    void setNearby(const BaseUser& user) {
        auto list = std::make_shared<GUIChatUsersList>();
        list->addUser(user);
        chatPanel()->setUsersList(0, list);
    }
    void setAreaNoAssaults(bool noAssaults, bool deathmatch = false) {
        AmfLongMap<Area> areas;
        areas[1].m_fields.setInt(0, 1);
        areas[1].m_fields[8] = noAssaults;
        areas[1].m_fields[26] = deathmatch;
        store(&World::setAreas, std::move(areas));
    }
    static void punish() { data().m_punishments[1].setInt(1, 4); }

    /// The confirmation shown last: its text, and the press of its yes button.
    std::string confirmationText() const {
        auto window = gui->getMessageWindow();
        if (!window || !window->isOpen()) return std::string();
        for (const auto& child : window->getContentFrame()->getChildren())
            if (auto view = std::dynamic_pointer_cast<GUIRichTextView>(child)) return view->getText();
        return std::string();
    }
    /// Presses the button of the caption in the message window; false when there is none.
    bool press(const std::string& caption) { return pressInMessageWindow(caption); }
};

// ---- entries -------------------------------------------------------------------------------------

TEST_F(UserMenuTest, TheOwnMenuOffersTheSelfServiceEntries) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        Ids want;
    } cases[] = {
        {"level 1", [] { data().m_level = 1; }, {124, 128}},
        {"the party level", [] { data().m_level = 5; }, {124, 128, 134}},
        {"invisible", [] { data().m_invis = true; }, {124, 128}},
        {"hidden", [] { data().m_attrs["hideInterfaceAndMorokForBG"] = 1; }, {}},
        {"a raid leader alone", [] { setRaid({"Я"}); }, {124, 129, 134}},
        {"a raid leader with a member",
         [] {
             setRaid({"Я", "Ника"});
         },
         {124, 129, 131, 134}},
        {"a raid member",
         [] {
             data().m_heroRaid.setId("r1");
             data().m_heroRaid.setMembers(
                 {BaseUser(person("Ника", {{"leader", true}})), BaseUser(person("Я"))});
         },
         {124, 131, 134}},
        {"a party leader alone", [] { setParty({"Я"}); }, {124, 128, 135}},
        {"a party leader with a member",
         [] {
             setParty({"Я", "Ника"});
         },
         {124, 128, 135, 137}},
        {"a party member",
         [] {
             setParty({"Я", "Ника"}, false);
         },
         {124, 128, 137}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        user()->reset("init");
        data().name = "Я";
        data().m_level = 10;
        data().m_kind = 1;
        data().m_areaId = 1;
        c.arrange();
        EXPECT_EQ(entriesFor(own()), c.want);
    }
}

TEST_F(UserMenuTest, AnotherPlayersEntriesFollowTheRecordAndThePlayersState) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        Fields record;
        Ids want;
    } cases[] = {
        {"a new character sees another without clan",
         [] { data().m_level = 1; },
         {},
         {121, 122, 124, 125, 126, 152, 153}},
        {"with a clan",
         [] { data().m_level = 1; },
         {{"clan", object({{"id", 5}, {"title", "Дозор"}})}},
         {121, 122, 124, 125, 126, 145, 151, 152, 153}},
        {"an ignored player",
         [] {
             data().m_level = 1;
             data().m_ignoreList["Ника"] = true;
         },
         {},
         {121, 122, 124, 125, 126, 152, 154}},
        {"a full friends list",
         [] {
             data().m_level = 1;
             for (int i = 0; i < 20; ++i)
                 data().m_friends.push_back(BaseUser(person("f" + std::to_string(i))));
         },
         {},
         {121, 122, 124, 125, 152, 153}},
        {"a friend in a full list",
         [] {
             data().m_level = 1;
             for (int i = 0; i < 19; ++i)
                 data().m_friends.push_back(BaseUser(person("f" + std::to_string(i))));
             data().m_friends.push_back(BaseUser(person("Ника")));
         },
         {},
         {121, 122, 124, 125, 127, 152, 153}},
        {"an invisible moderator",
         [] {
             data().m_level = 1;
             data().m_invis = true;
             for (int field : {0, 1, 2, 3}) data().m_access[static_cast<std::uint8_t>(field)] = true;
         },
         {{"gag", object({{"period", 60}})}},
         {121, 122, 124, 125, 126, 152, 153}},
        {"a super moderator and guard",
         [] {
             data().m_level = 1;
             for (int field : {0, 1, 2, 3}) data().m_access[static_cast<std::uint8_t>(field)] = true;
         },
         {{"gag", object({{"period", 60}})}},
         {118, 119, 120, 121, 122, 124, 125, 126, 152, 153}},
        {"a game moderator",
         [] {
             data().m_level = 1;
             data().m_access[0] = true;
         },
         {{"gag", object({{"period", 60}})}},
         {119, 121, 122, 124, 125, 126, 152, 153}},
        {"an online player",
         [] { data().m_level = 1; },
         {{"online", true}},
         {121, 122, 124, 125, 126, 147, 152, 153}},
        {"a hidden interface", [] { data().m_attrs["hideInterfaceAndMorokForBG"] = 1; }, {}, {}},
        {"an injured player",
         [] { data().m_level = 1; },
         {{"buffs", object({{"1", object({{"id", 1}, {"injuryId", 4}})}})}},
         {121, 122, 124, 125, 126, 150, 152, 153}},
        {"a raid leader and a stranger",
         [] {
             data().m_level = 1;
             setRaid({"Я"});
         },
         {{"raidId", ""}},
         {121, 122, 124, 125, 126, 130, 152, 153}},
        {"a raid leader and a member",
         [] {
             data().m_level = 1;
             setRaid({"Я", "Ника"});
         },
         {},
         {121, 122, 124, 125, 126, 132, 133, 152, 153}},
        {"a party leader and a stranger at the party level",
         [] { setParty({"Я"}); },
         {{"level", 8}},
         {121, 122, 124, 125, 126, 136, 152, 153}},
        {"a party leader and a member",
         [] {
             data().m_level = 1;
             setParty({"Я", "Ника"});
         },
         {},
         {121, 122, 124, 125, 126, 138, 139, 152, 153}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        user()->reset("init");
        data().m_access = PropertyBag();
        data().name = "Я";
        data().m_level = 10;
        data().m_kind = 1;
        data().m_areaId = 1;
        c.arrange();
        EXPECT_EQ(entriesFor(other(c.record)), c.want);
    }
}

TEST_F(UserMenuTest, TheAttackEntryNeedsTheGeneralTestOrAFreeLocation) {
    const BaseUser target = other({{"level", 10}});
    setNearby(target);
    // The general test: level 4 or more, nearby, no fight, not punished.
    EXPECT_TRUE(entriesFor(target).count(123));
    data().m_level = 3;
    EXPECT_FALSE(entriesFor(target).count(123));
    data().m_level = 10;
    chatPanel()->setUsersList(0, std::make_shared<GUIChatUsersList>());
    EXPECT_FALSE(entriesFor(target).count(123));
    setNearby(target);
    EXPECT_FALSE(entriesFor(other({{"level", 10}, {"fightId", "f1"}})).count(123));
    EXPECT_FALSE(entriesFor(other({{"level", 10}, {"noAssaulted", true}})).count(123));
    // A location without attacks still offers it through the general test.
    setAreaNoAssaults(true);
    EXPECT_TRUE(entriesFor(target).count(123));
    // A deathmatch location offers it to anyone but a punished player.
    setAreaNoAssaults(false, true);
    chatPanel()->setUsersList(0, std::make_shared<GUIChatUsersList>());
    EXPECT_TRUE(entriesFor(target).count(123));
    punish();
    EXPECT_FALSE(entriesFor(target).count(123));
    setNearby(target);
    EXPECT_FALSE(entriesFor(target).count(123));
}

TEST_F(UserMenuTest, EntriesCarryTheirLabelsIconsAndColours) {
    const auto entries = UserMenuActions::buildEntries(other(), nullptr);
    EXPECT_EQ(entries.at(153).label, "Игнорировать");
    EXPECT_EQ(entries.at(153).icon, "static/data/gui/user_menu/ignore.png");
    const cocos2d::ccColor3B sadar = Gui::getNamedColor("sadar");
    EXPECT_EQ(entries.at(153).color.r, sadar.r);
    EXPECT_EQ(entries.at(153).color.g, sadar.g);
    const cocos2d::ccColor3B standart = Gui::getNamedColor("standart");
    EXPECT_EQ(entries.at(124).color.b, standart.b);
    EXPECT_EQ(entries.at(124).icon, "static/data/gui/user_menu/information.png");
    data().m_ignoreList["Ника"] = true;
    const auto ignored = UserMenuActions::buildEntries(other(), nullptr);
    EXPECT_EQ(ignored.at(154).label, "Перестать игнорировать");
    EXPECT_EQ(ignored.at(154).color.r, 0);
    EXPECT_EQ(ignored.at(154).color.g, 56);
    EXPECT_EQ(ignored.at(154).color.b, 0);
    // The builder sends nothing.
    EXPECT_TRUE(sent.empty());
}

// ---- actions -------------------------------------------------------------------------------------

TEST_F(UserMenuTest, InformationAndComparisonAskForTheFullRecord) {
    UserMenuActions::runAction(125, own());
    EXPECT_TRUE(sent.empty());
    UserMenuActions::runAction(125, other());
    UserMenuActions::runAction(124, other());
    const auto asked = sentCommands("getUserFullPubData");
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].get("nick").toString(), "Ника");
    UserMenuActions::runAction(117, other());
    UserMenuActions::runAction(155, other());
    EXPECT_EQ(sent.size(), 2u);
}

TEST_F(UserMenuTest, ConsequentialEntriesWaitForTheConfirmation) {
    UserMenuActions::runAction(127, other());
    EXPECT_TRUE(sentCommands("removeFriend").empty());
    EXPECT_EQ(confirmationText(), "Вы уверены, что хотите удалить\nиз списка друзей игрока \"Ника\"?");
    ASSERT_TRUE(press("Да"));
    const auto removed = sentCommands("removeFriend");
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].get("nick").toString(), "Ника");

    // A nick with markup shows as plain text.
    UserMenuActions::runAction(132, BaseUser(person("a{link x}b")));
    EXPECT_EQ(confirmationText(), "Вы уверены, что хотите исключить\n из рейда участника \"a[link x]b\"?");
    auto window = gui->getMessageWindow();
    for (const auto& child : window->getContentFrame()->getChildren())
        if (auto view = std::dynamic_pointer_cast<GUICustomRichTextView>(child))
            EXPECT_FALSE(view->findLinkAt(cocos2d::CCPoint(1.f, 1.f)));
    ASSERT_TRUE(press("Нет"));
    EXPECT_TRUE(sentCommands("removeRaidMember").empty());
}

TEST_F(UserMenuTest, LeavingClearsTheLocalGroupOnlyWhenTheRemovalWasSent) {
    struct Case {
        int id;
        int sendResult;
        bool cleared;
    } cases[] = {{131, 5, true}, {131, -1, false}, {137, 5, true}, {137, -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        SCOPED_TRACE(c.sendResult);
        setRaid({"Я", "Ника"});
        setParty({"Я", "Ника"});
        sent.clear();
        UserMenuActions::runAction(c.id, own());
        sendResult = c.sendResult;
        ASSERT_TRUE(press("Да"));
        sendResult = 1;
        const char* cmd = c.id == 131 ? "removeRaidMember" : "removePartyMember";
        ASSERT_EQ(sentCommands(cmd).size(), 1u);
        EXPECT_EQ(sentCommands(cmd)[0].get("nick").toString(), "Я");
        const bool empty = c.id == 131 ? !user()->isInRaid() : !user()->isInParty();
        EXPECT_EQ(empty, c.cleared);
    }
}

TEST_F(UserMenuTest, DissolvingAndLeavingThePartyWarnOfUndistributedLoot) {
    setParty({"Я", "Ника"});
    const std::string warning = "\nВнимание: в рюкзаке группы имеются нераспределенные предметы!";
    UserMenuActions::runAction(135, own());
    EXPECT_EQ(confirmationText(), "Вы уверены, что хотите расформировать группу?");
    AmfMap<PartyItem> loot;
    loot["i1"] = PartyItem();
    data().m_party.setItems(loot);
    UserMenuActions::runAction(135, own());
    EXPECT_EQ(confirmationText(), "Вы уверены, что хотите расформировать группу?" + warning);
    UserMenuActions::runAction(137, own());
    EXPECT_EQ(
        confirmationText(),
        "Вы уверены, что хотите выйти из группы?\nЛидерство группы будет передано случайному участнику." +
            warning);
}

TEST_F(UserMenuTest, TheClanPageOpensWithTheEncodedTitle) {
    auto session = std::make_unique<SessionDescriptor>();
    (*session)[SessionDescriptor::InfoDomain] = std::string("game.example.org");
    CommandSender::getInstance()->setSession(std::move(session));
    UserMenuActions::runAction(145, other({{"clan", object({{"id", 5}, {"title", ""}})}}));
    EXPECT_TRUE(urls.empty());
    UserMenuActions::runAction(145, other({{"clan", object({{"id", 5}, {"title", "Ночной Дозор"}})}}));
    ASSERT_EQ(urls.size(), 1u);
    const std::string prefix = "https://game.example.org/clan.php?title=";
    ASSERT_EQ(urls[0].compare(0, prefix.size(), prefix), 0) << urls[0];
    const std::string title = urls[0].substr(prefix.size());
    EXPECT_EQ(title.find(' '), std::string::npos) << title;
    EXPECT_EQ(title.rfind("%D0%9D%D0%BE%D1%87", 0), 0u) << title;
    for (unsigned char ch : title) EXPECT_LT(ch, 0x80) << title;
    CommandSender::getInstance()->setSession(nullptr);
}

TEST_F(UserMenuTest, WritingTurnsEveryRecipientPrivateOrPublic) {
    auto input = chatPanel()->getInput();
    input->addRecipient(GUIChatUserBox::create(input, "Ника", 0), false);
    input->addRecipient(GUIChatUserBox::create(input, "Олег", 0), false);
    UserMenuActions::runAction(121, other());
    ASSERT_EQ(input->getRecipients().size(), 2u);
    for (const auto& box : input->getRecipients())
        EXPECT_EQ(std::dynamic_pointer_cast<GUIChatUserBox>(box)->getKind(), 1);
    UserMenuActions::runAction(122, BaseUser(person("Пётр")));
    ASSERT_EQ(input->getRecipients().size(), 3u);
    for (const auto& box : input->getRecipients())
        EXPECT_EQ(std::dynamic_pointer_cast<GUIChatUserBox>(box)->getKind(), 0);
    EXPECT_EQ(std::dynamic_pointer_cast<GUIChatUserBox>(input->getRecipients().back())->getNick(), "Пётр");
}

TEST_F(UserMenuTest, DeposingTheCaptainNeedsThePrice) {
    setParty({"Я", "Ника"}, false);
    for (int money : {50, 49}) {
        SCOPED_TRACE(money);
        sent.clear();
        alerts.clear();
        data().m_money = money;
        UserMenuActions::runAction(144, other());
        EXPECT_EQ(confirmationText(), "Вы уверены, что хотите свергнуть капитана за\n{MONEY 50}?");
        ASSERT_TRUE(press("Да"));
        if (money == 50) {
            const auto exchanged = sentCommands("partyExchangeRoles");
            ASSERT_EQ(exchanged.size(), 1u);
            EXPECT_EQ(exchanged[0].get("nick1").toString(), "Я");
            EXPECT_EQ(exchanged[0].get("nick2").toString(), "Ника");
            EXPECT_TRUE(alerts.empty());
        } else {
            EXPECT_TRUE(sent.empty());
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_EQ(alerts[0].title, "Недостаточно денег");
            ASSERT_EQ(alerts[0].buttons.size(), 2u);
            EXPECT_EQ(alerts[0].buttons.front().text, "Банк");
            EXPECT_EQ(alerts[0].buttons.front().tag, -63);
            EXPECT_EQ(alerts[0].buttons.front().style, "Green");
            EXPECT_EQ(alerts[0].buttons.back().text, "Закрыть");
            EXPECT_EQ(alerts[0].buttons.back().style, "Red");
        }
    }
}

TEST_F(UserMenuTest, RefusalsModerationAttackHealingAndCursing) {
    BusRecorder modules({BusEvent::kOpenModule});
    // Bus 354 carries only an id: a player without the right opens nothing.
    for (int id : {118, 119, 120}) UserMenuActions::runAction(id, other({{"gag", object({{"period", 60}})}}));
    flush();
    EXPECT_EQ(modules.count(BusEvent::kOpenModule), 0u);
    data().m_access[2] = true;  // "guard"
    UserMenuActions::runAction(118, other());
    flush();
    ASSERT_EQ(modules.count(BusEvent::kOpenModule), 1u);
    const EventParams opened = modules.of(BusEvent::kOpenModule)[0];
    EXPECT_EQ(param<std::string>(opened, "module"), "admin");
    EXPECT_EQ(param<std::string>(opened, "page"), "prison");
    EXPECT_EQ(param<std::string>(opened, "nick"), "Ника");

    struct Case {
        const char* what;
        std::function<void()> arrange;
        int id;
        std::string alert;
    } cases[] = {
        {"attack in a location without attacks", [this] { setAreaNoAssaults(true); }, 123,
         "Невозможно атаковать в данной локации"},
        {"attack while punished", [] { punish(); }, 123, "Нападение запрещено при наличии наказания"},
        {"a party while punished", [] { punish(); }, 136, "В данный момент Вы не можете создать группу"},
        {"trade while punished", [] { punish(); }, 147, "На Вас наложен запрет торговли"},
        {"a curse while punished", [] { punish(); }, 148,
         "Вы не можете накладывать порчу при наличии наказания"},
        {"a gift while punished", [] { punish(); }, 152, "Подарки дарить нельзя при наличии наказания"},
        {"healing without a kit", [] {}, 150, "Вам необходим набор лекаря"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        data().m_punishments.clear();
        setAreaNoAssaults(false);
        alerts.clear();
        sent.clear();
        c.arrange();
        UserMenuActions::runAction(c.id, other());
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].title, "Внимание");
        EXPECT_EQ(alerts[0].text, c.alert);
        ASSERT_EQ(alerts[0].buttons.size(), 1u);
        EXPECT_EQ(alerts[0].buttons.front().text, "Закрыть");
        EXPECT_EQ(alerts[0].buttons.front().style, "Green");
        EXPECT_TRUE(sent.empty());
    }
    data().m_punishments.clear();

    // The attack dialog decides in an ordinary location.
    callRecorder.clear();
    UserMenuActions::runAction(123, other());
    EXPECT_EQ(calls("GUIAttackUserDialog", "setup").size(), 1u);

    // The curse dialog and, with the kit worn, the healer dialog.
    UserMenuActions::runAction(148, other());
    UserMenuActions::runAction(149, other());
    EXPECT_EQ(calls("GUICurseUserDialog", "openFor"), (std::vector<std::string>{"Ника,false", "Ника,true"}));
    AmfMap<AmfMap<int>> enums;
    enums["slotMask"]["mech"] = 64;
    World::getInstance()->setEnum(std::move(enums));
    Settings settings;
    settings.m_fields.setInt(1, 9);  // "healerItemKindId"
    store(&World::setSettings, std::move(settings));
    setItemTpls({{500, {{15, 9}}}});  // "kindId"
    addToBag(item("kit", 500, places({{"slots", 1}}), 64));
    UserMenuActions::runAction(150, other({{"fightId", "f1"}}));
    EXPECT_EQ(alerts.back().text, "Нельзя лечить находясь в бою");
    UserMenuActions::runAction(150, other());
    EXPECT_EQ(calls("GUIHealerDialog", "requestHealInfo"), (std::vector<std::string>{"Ника"}));
    EXPECT_EQ(sentCommands("healInfo").size(), 1u);
}

TEST_F(UserMenuTest, IgnoringStoresTheWholeList) {
    UserMenuActions::runAction(153, other());
    EXPECT_TRUE(user()->isIgnored("Ника"));
    ASSERT_EQ(sentCommands("storeCustomData").size(), 1u);
    EXPECT_EQ(sent[0].get("key").toString(), "ignoreList");
    EXPECT_TRUE(storedValue(sent[0]).get("Ника").toBool());
    UserMenuActions::runAction(154, other());
    EXPECT_FALSE(user()->isIgnored("Ника"));
    EXPECT_EQ(sentCommands("storeCustomData").size(), 2u);
}

}  // namespace
}  // namespace qm::test
