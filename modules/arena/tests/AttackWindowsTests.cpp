// The monster panel, the low-health question, the player attack panel and the attack-user dialog
// with its clan section, on a 1120 x 720 main screen in the world state with the player's model.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Format.h"
#include "engine/base/CCAffineTransform.h"
#include "engine/render/CCRenderTexture.h"
#include "engine/sprites/CCSprite.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/MessageWindows.h"
#include "modules/arena/AttackBot.h"
#include "modules/arena/GUIAttackPanel.h"
#include "modules/arena/GUIAttackUserDialog.h"
#include "modules/arena/GUIBotPanel.h"
#include "modules/chat/GUIChatUser.h"
#include "modules/chat/tests/SocialFixture.h"
#include "modules/inventory/ItemButtons.h"
#include "modules/location/BotObject2.h"
#include "protocol/session/SessionDescriptor.h"
#include "records/AreaLink.h"
#include "records/BotTpl.h"
#include "records/ClanRecords.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/TestAtlas.h"

namespace qm::test {
namespace {

constexpr int kWolfTpl = 2;
constexpr int kAreaBotId = 7;
constexpr int kLinkId = 40;

class AttackWindowsTest : public SocialTest {
protected:
    void SetUp() override {
        SocialTest::SetUp();
        data().m_level = 5;
        data().m_money = 100;
        data().m_attrs["instantKillMaxLevel"] = 5;
        data().m_skills["maxHp"] = 100;
        data().m_hpT0 = 0;
        data().m_hpT1 = 1;  // full health
        setServerTime(1000.0);
        botTpl(kWolfTpl, 3, "elite");
        AmfLongMap<AreaBot> bots;
        bots[kAreaBotId] = AreaBot(object({{"id", kAreaBotId}, {"areaId", 1}, {"botTplId", kWolfTpl}, {"zone", ""}}));
        store(&World::setAreaBots, std::move(bots));
        AmfLongMap<AreaLink> links;
        links[kLinkId] = AreaLink(object({{"id", kLinkId}, {"fromId", 2}, {"toId", 1}, {"title", "Логово"}}));
        store(&World::setAreaLinks, std::move(links));
        AmfLongMap<Level> levels;
        for (int level = 1; level <= 6; ++level) levels[level].m_fields.setInt(12, 50);  // "instantKillPrice"
        store(&World::setLevels, std::move(levels));
        Settings settings;
        settings.m_fields.setInt(38, 60);  // "instantKillCooldown"
        store(&World::setSettings, std::move(settings));
        AmfLongMap<Trend> trends;
        trends[1].m_fields[7] = AmfLongMap<int>(object({{"0", 9001}}));  // "spellItemTpls"
        store(&World::setTrends, std::move(trends));
        ASSERT_NE(loadTestAtlas(), nullptr);
        panel = std::make_shared<GUIBotPanel>();
        panel->init();
        gui->addChild(panel);
    }
    void TearDown() override {
        if (panel) gui->removeChild(panel, true);
        panel.reset();
        SocialTest::TearDown();
    }
    void botTpl(int id, int level, const std::string& style, bool instantKill = true, const std::string& infoLink = "") {
        AmfLongMap<BotTpl> tpls;
        tpls[id] = BotTpl(object({{"id", id},
                                  {"title", "Пепельный волк"},
                                  {"level", level},
                                  {"areaSwfStyle", style},
                                  {"skills", object({{"maxHp", 1500}})},
                                  {"instantKill", instantKill},
                                  {"infoLink", infoLink}}));
        store(&World::setBotTpls, std::move(tpls));
    }
    std::shared_ptr<BotObject2> serverBot() {
        auto bot = std::make_shared<BotObject2>(nullptr);
        AreaBotInfo info;
        info.setId(100005);
        info.setAreaBotId(kAreaBotId);
        EXPECT_TRUE(bot->initFromServer(info));
        return bot;
    }
    std::shared_ptr<BotObject2> linkBot(const std::string& description) {
        auto bot = std::make_shared<BotObject2>(nullptr);
        EXPECT_TRUE(bot->initFromLink(kLinkId, description));
        return bot;
    }
    void click(GUIWidget& target, GUIWidget* sender, int id) {
        target.onWidgetEvent(sender, id, GUIWidget::kUiClicked, UiEventPoint());
    }
    void tick(double seconds) {
        panel->update(static_cast<float>(seconds));
    }

    std::shared_ptr<GUIBotPanel> panel;
};

// formatShortNumber of the panel's health.
TEST_F(AttackWindowsTest, HealthIsShortenedWithOneDecimal) {
    EXPECT_EQ(formatShortNumber(1500, 1, true, false), "1.5k");
    EXPECT_EQ(formatShortNumber(1e15, 1, true, false), "1000T");
    panel->setBot(serverBot(), cocos2d::CCPoint(500.f, 300.f));
    EXPECT_EQ(panel->getHpLabel()->getStoredText(), "1.5k");
}

// The panel goes left of a monster in the right half (right edge at the point), right of one in
// the left half; it hangs below a point in the upper half and stands above one in the lower.
TEST_F(AttackWindowsTest, PlacementFollowsTheScreenHalves) {
    auto bot = serverBot();
    panel->setBot(bot, cocos2d::CCPoint(900.f, 600.f));
    EXPECT_NEAR(panel->getRight(), 900, 1);
    EXPECT_NEAR(panel->getTop(), 600, 1);
    panel->setBot(bot, cocos2d::CCPoint(100.f, 100.f));
    EXPECT_NEAR(panel->getLeft(), 100, 1);
    EXPECT_NEAR(panel->getBottom(), 100, 1);
}

// Rank frames by "areaSwfStyle" compared exactly; the name with or without the level; "?" for
// hidden health; no badge with an "infoLink".
TEST_F(AttackWindowsTest, FramesNameHealthAndBadge) {
    struct Case {
        const char* style;
        bool normal, elite, boss;
    };
    for (const Case& c : {Case{"", true, false, false}, Case{"elite", false, true, false}, Case{"boss", false, false, true},
                          Case{"Elite", false, false, false}, Case{"king", false, false, false}}) {
        SCOPED_TRACE(c.style);
        botTpl(kWolfTpl, 3, c.style);
        panel->setBot(serverBot(), cocos2d::CCPoint(500.f, 300.f));
        EXPECT_EQ(!panel->getNormalFrame()->isHidden(), c.normal);
        EXPECT_EQ(!panel->getEliteFrame()->isHidden(), c.elite);
        EXPECT_EQ(!panel->getBossFrame()->isHidden(), c.boss);
    }
    panel->setBot(serverBot(), cocos2d::CCPoint(500.f, 300.f));
    EXPECT_EQ(panel->getNameLabel()->getStoredText(), "Пепельный волк [3]");
    EXPECT_TRUE(panel->getHpBadge()->isVisible());
    panel->setBot(linkBot("src: 2, level: 0, hideHP: 1"), cocos2d::CCPoint(500.f, 300.f));
    EXPECT_EQ(panel->getNameLabel()->getStoredText(), "Логово");
    EXPECT_EQ(panel->getHpLabel()->getStoredText(), "?");
    botTpl(kWolfTpl, 3, "", true, "wolfPage");
    panel->setBot(serverBot(), cocos2d::CCPoint(500.f, 300.f));
    EXPECT_FALSE(panel->getHpBadge()->isVisible());
    // No bot: nothing opens.
    panel->close();
    panel->setBot(nullptr, cocos2d::CCPoint());
    EXPECT_FALSE(panel->isOpen());
}

// The kill button's caption, laid out on a 1120 x 720 screen, lies clear of everything the panel
// draws above the button row: the rank frame, the avatar, the info icon and the health badge
// (images of their own size beside lengths that scale with the screen).
TEST_F(AttackWindowsTest, KillCaptionIsNotCoveredByTheFrameOrItsBadge) {
    panel->setBot(serverBot(), cocos2d::CCPoint(500.f, 300.f));
    ASSERT_TRUE(panel->canInstantKill());
    panel->open();
    panel->updateLayout();
    const auto worldRect = [](cocos2d::CCNode& node) {
        const cocos2d::CCSize size = node.getContentSize();
        return cocos2d::applyAffineToRect(cocos2d::CCRect(0.f, 0.f, size.width, size.height), node.getWorldTransform());
    };
    // The caption's words and money mark: the leaves of the rich text in the button.
    std::vector<std::pair<std::string, cocos2d::CCRect>> pieces;
    std::function<void(cocos2d::CCNode&)> collect = [&](cocos2d::CCNode& node) {
        for (const auto& child : node.getChildren()) {
            auto* widget = dynamic_cast<GUIWidget*>(child.get());
            if (!widget || widget->isHidden() || !widget->isVisible()) continue;
            if (auto* label = dynamic_cast<GUILabel*>(widget)) {
                pieces.emplace_back(label->getText(), worldRect(*label));
            } else if (widget->getChildren().empty() && widget->getContentSize().width > 0.f) {
                pieces.emplace_back("#", worldRect(*widget));
            }
            collect(*child);
        }
    };
    collect(*panel->getKillButton());
    ASSERT_FALSE(pieces.empty());
    EXPECT_EQ(pieces.front().first.rfind("Убить", 0), 0u) << pieces.front().first;
    const std::vector<std::pair<std::string, GUIWidget*>> above = {
        {"the normal frame", panel->getNormalFrame().get()}, {"the elite frame", panel->getEliteFrame().get()},
        {"the boss frame", panel->getBossFrame().get()},   {"the avatar", panel->getAvatar().get()},
        {"the info icon", panel->getInfoIcon().get()}, {"the health badge", panel->getHpBadge().get()}};
    for (const auto& piece : pieces)
        for (const auto& cover : above) {
            if (cover.second->isHidden() || !cover.second->isVisible()) continue;
            const cocos2d::CCRect covered = worldRect(*cover.second);
            const bool overlaps = piece.second.getMinX() < covered.getMaxX() && covered.getMinX() < piece.second.getMaxX() &&
                                  piece.second.getMinY() < covered.getMaxY() && covered.getMinY() < piece.second.getMaxY();
            EXPECT_FALSE(overlaps) << "\"" << piece.first << "\" at x " << piece.second.getMinX() << ".."
                                   << piece.second.getMaxX() << ", y " << piece.second.getMinY() << ".."
                                   << piece.second.getMaxY() << " under " << cover.first << " at x "
                                   << covered.getMinX() << ".." << covered.getMaxX() << ", y " << covered.getMinY()
                                   << ".." << covered.getMaxY();
        }
}

// The attack button takes input only for a monster of the shown area (the link's source area
// for a link bot); its face is dimmed otherwise.
TEST_F(AttackWindowsTest, AttackButtonFollowsTheShownArea) {
    panel->setBot(serverBot(), cocos2d::CCPoint(500.f, 300.f));
    const bool serverBotHere = gui->getCurrentAreaId() == 1;
    EXPECT_EQ(panel->getAttackFaceOpacity(), serverBotHere ? 255 : 140);
    panel->setBot(linkBot("src: 2"), cocos2d::CCPoint(500.f, 300.f));
    const bool linkHere = gui->getCurrentAreaId() == 2;
    EXPECT_EQ(panel->getAttackFaceOpacity(), linkHere ? 255 : 140);
}

// The kill is offered up to "instantKillMaxLevel"; right after a kill with a cooldown of 60 it
// stays dimmed until 62 s on the clock; money equal to the price sends, one less asks for money;
// a refused command plays nothing, keeps no time and leaves the panel open.
TEST_F(AttackWindowsTest, InstantKillOfferCooldownMoneyAndRefusal) {
    botTpl(kWolfTpl, 6, "elite");
    panel->setBot(serverBot(), cocos2d::CCPoint(500.f, 300.f));
    EXPECT_FALSE(panel->canInstantKill());
    EXPECT_TRUE(panel->getKillButton()->isHidden());
    botTpl(kWolfTpl, 5, "elite");
    panel->setBot(serverBot(), cocos2d::CCPoint(500.f, 300.f));
    ASSERT_TRUE(panel->canInstantKill());
    panel->open();

    data().m_instantKillTime = 1000.0;
    tick(0.1);
    EXPECT_FALSE(panel->isKillReady());
    EXPECT_EQ(panel->getKillFaceOpacity(), 140);
    setServerTime(1061.0);
    tick(1.0);
    EXPECT_FALSE(panel->isKillReady());
    setServerTime(1062.0);
    tick(1.0);
    ASSERT_TRUE(panel->isKillReady());
    EXPECT_EQ(panel->getKillFaceOpacity(), 255);

    BusRecorder spells{BusEvent::kSpellOnBot};
    data().m_money = 49;
    click(*panel, panel->getKillButton().get(), 0);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Убить монстра");
    ASSERT_EQ(alerts[0].buttons.size(), 2u);
    EXPECT_EQ(alerts[0].buttons.front().text, "Пополнить счёт");
    EXPECT_EQ(alerts[0].buttons.front().tag, -63);
    EXPECT_EQ(alerts[0].buttons.back().text, "Закрыть");
    EXPECT_TRUE(sentCommands("instantKill").empty());

    // The sender refuses: nothing follows.
    data().m_money = 50;
    sendResult = -1;
    click(*panel, panel->getKillButton().get(), 0);
    flush();
    EXPECT_EQ(spells.count(BusEvent::kSpellOnBot), 0u);
    EXPECT_DOUBLE_EQ(user()->getInstantKillTime(), 1000.0);
    EXPECT_TRUE(panel->isOpen());

    sendResult = 1;
    sent.clear();
    click(*panel, panel->getKillButton().get(), 0);
    flush();
    ASSERT_EQ(sentCommands("instantKill").size(), 1u);
    EXPECT_EQ(sentCommands("instantKill")[0].get("botTplId").toInt(), kWolfTpl);
    ASSERT_EQ(spells.count(BusEvent::kSpellOnBot), 1u);
    EXPECT_EQ(boost::any_cast<int>(spells.of(BusEvent::kSpellOnBot)[0].at("spellItemTplId")), 9001);
    EXPECT_DOUBLE_EQ(user()->getInstantKillTime(), 1062.0);
    EXPECT_FALSE(panel->isOpen());
}

// The info page: "infoLink"'s "urls" entry unchanged, else "botInfo" with the id when it holds
// "%s", else the site's monster library.
TEST_F(AttackWindowsTest, InfoPageAddress) {
    struct Case {
        const char* infoLink;
        std::vector<std::pair<std::string, std::string>> urls;
        std::string want;
    };
    const std::vector<Case> cases = {
        {"", {}, "library/monsters/"},
        {"", {{"botInfo", "library/monsters/%s"}}, "library/monsters/2"},
        {"", {{"botInfo", "library/monsters/"}}, "library/monsters/"},
        {"wolfPage", {{"wolfPage", "https://quillmoor.example/wolf"}, {"botInfo", "x/%s"}}, "https://quillmoor.example/wolf"},
        {"missing", {{"botInfo", "x/%s"}}, "library/monsters/"},
    };
    auto session = std::make_unique<SessionDescriptor>();
    (*session)[SessionDescriptor::InfoDomain] = std::string("game.example.org");
    CommandSender::getInstance()->setSession(std::move(session));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        AmfMap<Url> urls;
        for (const auto& [key, url] : c.urls) urls[key].m_fields[3] = url;
        World::getInstance()->setUrls(std::move(urls));
        botTpl(kWolfTpl, 3, "", true, c.infoLink);
        panel->setBot(serverBot(), cocos2d::CCPoint(500.f, 300.f));
        this->urls.clear();
        click(*panel, panel->getInfoIcon().get(), 0);
        ASSERT_EQ(this->urls.size(), 1u);
        EXPECT_NE(this->urls[0].find(c.want), std::string::npos) << this->urls[0];
    }
    World::getInstance()->setUrls(AmfMap<Url>());
    CommandSender::getInstance()->setSession(nullptr);
}

// The low-health question: shouldWarnLowHealth's table, then "Да" attacks; the attack itself by
// link, fight or bot, and the panel hides.
TEST_F(AttackWindowsTest, LowHealthQuestionAndTheAttack) {
    setItemTpls({{31, {{6, core::FieldValue(7)}}}, {32, {{6, core::FieldValue(8)}}}});
    struct Case {
        const char* name;
        int cap, percent;
        double hpShare;  // of 100
        bool food;
        bool warn;
    };
    const Case cases[] = {
        {"cap 0", 0, 30, 10, false, false},     {"cap below level", 4, 30, 10, false, false},
        {"percent 0", 10, 0, 10, false, false}, {"29.4 %", 10, 30, 29.4, false, true},
        {"29.5 %", 10, 30, 29.5, false, false}, {"food auto-used", 10, 30, 10, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings settings;
        settings.m_fields.setInt(49, c.cap);
        settings.m_fields.setInt(50, c.percent);
        settings.m_fields.setInt(51, 7);  // "foodAutoUseGroupId"
        World::getInstance()->setSettings(std::move(settings));
        data().m_skills["maxHp"] = 1000;
        // health: hpShare % of 1000 at the time 1000
        data().m_hpT0 = 1000.0 - c.hpShare * 10.0;
        data().m_hpT1 = data().m_hpT0 + 1000.0;
        data().m_autoUseItemTpls = c.food ? std::map<int, int>{{0, 32}, {1, 31}} : std::map<int, int>{{0, 32}};
        EXPECT_EQ(user()->shouldWarnLowHealth(), c.warn);
    }
    // Warned (10 % of health, no food): the question first, "Да" attacks the bot.
    data().m_autoUseItemTpls = {{0, 32}};
    sent.clear();
    attackBotWithHealthCheck("", 100005, 0);
    EXPECT_TRUE(sentCommands("attackBot").empty());
    auto window = gui->getMessageWindow();
    ASSERT_TRUE(window && window->isOpen());
    // Centred on the screen like the other message windows.
    const cocos2d::CCRect box = window->getBoundingBox();
    EXPECT_NEAR(box.x + box.width / 2, gui->getWidth() / 2.f, 1.f);
    EXPECT_NEAR(box.y + box.height / 2, gui->getHeight() / 2.f, 1.f);
    EXPECT_GT(box.height, 0.f);
    EXPECT_TRUE(pressInMessageWindow("Да"));
    flush();
    ASSERT_EQ(sentCommands("attackBot").size(), 1u);
    EXPECT_EQ(sentCommands("attackBot")[0].get("id").toInt(), 100005);
    // Not warned: at once; a fight id joins the fight.
    data().m_autoUseItemTpls = {{0, 31}};
    auto shown = std::dynamic_pointer_cast<GUIBotPanel>(gui->findChildByName("GUIBotPanel", false, false));
    ASSERT_TRUE(shown);
    shown->open();
    attackBotWithHealthCheck("f9", 100005, 0);
    ASSERT_EQ(sentCommands("attack").size(), 1u);
    EXPECT_EQ(sentCommands("attack")[0].get("fightId").toString(), "f9");
    EXPECT_EQ(sentCommands("attack")[0].get("team").toInt(), 0);
    EXPECT_FALSE(shown->isOpen());
}

// ---- the attack panel ----

class AttackPanelTest : public SocialTest {
protected:
    void SetUp() override {
        SocialTest::SetUp();
        ASSERT_NE(loadTestAtlas(), nullptr);
        panel = std::make_shared<GUIAttackPanel>();
        panel->init();
        gui->addChild(panel);
    }
    void TearDown() override {
        gui->removeChild(panel, true);
        panel.reset();
        SocialTest::TearDown();
    }
    std::shared_ptr<GUIAttackPanel> panel;
};

// The line shows the player online; the pop path ends at the bottom centre, halfway at 0.5 with
// the snapshot at half opacity and scale; every press sends "attackUser".
TEST_F(AttackPanelTest, OnlineLinePopPathAndEveryPressSends) {
    BaseUser player(person("Сосед", {{"online", false}, {"level", 5}}));
    panel->showFor(player, cocos2d::CCPoint(100.f, 500.f));
    EXPECT_TRUE(panel->getUser().m_fields.getBool(16));
    const cocos2d::CCPoint end = panel->getEndPoint();
    EXPECT_EQ(static_cast<int>(end.x), 560);
    EXPECT_EQ(static_cast<int>(end.y), gui->getBottomHudHeight(true, true));
    for (float t : {0.f, 1.f}) {
        panel->applyPopFrame(t);
        EXPECT_EQ(panel->getX(), static_cast<int>(end.x));
        EXPECT_EQ(panel->getY(), static_cast<int>(end.y));
    }
    panel->takeSnapshot();
    if (panel->getSnapshot()) {
        panel->applyPopFrame(0.5f);
        EXPECT_EQ(panel->getX(), static_cast<int>((100.f + end.x) / 2.f));
        EXPECT_EQ(panel->getSnapshot()->getSprite()->getOpacity(), 127);
        EXPECT_FLOAT_EQ(panel->getSnapshot()->getScaleX(), 0.5f);
    }
    for (int i = 0; i < 2; ++i)
        panel->onWidgetEvent(panel->getAttackButton().get(), GUIAttackPanel::kAttackEventId, GUIWidget::kUiClicked,
                             UiEventPoint());
    ASSERT_EQ(sentCommands("attackUser").size(), 2u);
    EXPECT_EQ(sentCommands("attackUser")[1].get("nick").toString(), "Сосед");
}

// A click on the line opens the user menu as a popup; closing the panel releases it.
TEST_F(AttackPanelTest, LineOpensTheUserMenuAndCloseReleasesIt) {
    panel->showFor(BaseUser(person("Сосед", {{"level", 5}})), cocos2d::CCPoint(100.f, 500.f));
    panel->onWidgetEvent(panel->getUserLine().get(), 0, GUIWidget::kUiClicked, UiEventPoint());
    ASSERT_TRUE(panel->getUserMenu());
    panel->close();
    EXPECT_FALSE(panel->getUserMenu());
}

// ---- the attack-user dialog ----

class AttackDialogTest : public SocialTest {
protected:
    void SetUp() override {
        SocialTest::SetUp();
        AmfLongMap<Template::AssaultTpl> assaults;
        for (const auto& [id, item, order] : {std::tuple<int, int, int>{1, 10, 2}, {2, 11, 1}, {3, 12, 2}})
            assaults[id] = Template::AssaultTpl(object({{"id", id}, {"itemTplId", item}, {"order", order}}));
        store(&World::setAssaults, std::move(assaults));
        setItemTpls({{10, {}}, {11, {{16, core::FieldValue(30)}}}, {12, {}}});
        addToBag(item("b10", 10, places({{"bag", 2}})));
        ASSERT_NE(loadTestAtlas(), nullptr);
        dialog = std::make_shared<GUIAttackUserDialog>();
        dialog->init();
        gui->addChild(dialog);
    }
    void TearDown() override {
        gui->removeChild(dialog, true);
        dialog.reset();
        SocialTest::TearDown();
    }
    /// Answers the dialog's pending request with the assaults 1 to 3.
    void answer(int seq) {
        AmfLongMap<Assault> list;
        for (int id = 1; id <= 3; ++id) list[id] = Assault(object({{"assaultId", id}}));
        Model::getInstance()->post(BusEvent::kAssaults, {{"seq", seq}, {"assaults", list}});
        flush();
    }
    static std::shared_ptr<BaseUser> target(const std::string& clanTitle = "", int clanId = 0) {
        core::Amf record = person("Сосед", {{"level", 5}});
        if (clanId != 0) record["clan"] = object({{"id", clanId}, {"title", clanTitle}});
        return std::make_shared<BaseUser>(BaseUser(record));
    }
    /// The option columns' controls in order: "attack <value>", "buy" or "none".
    std::vector<std::string> controls() const {
        std::vector<std::string> out;
        for (const auto& child : dialog->getOptions()->getChildren()) {
            std::string kind = "none";
            for (const auto& part : std::dynamic_pointer_cast<GUIFrame>(child)->getChildren()) {
                if (auto* a = dynamic_cast<GUIAttackButton*>(part.get())) kind = "attack " + std::to_string(a->getValue());
                if (dynamic_cast<Gui::Item::VariantButton::VariantButtonFrame*>(part.get())) kind = "buy";
            }
            out.push_back(kind);
        }
        return out;
    }
    GUIAttackButton* attackButton(int value) const {
        for (const auto& child : dialog->getOptions()->getChildren())
            for (const auto& part : std::dynamic_pointer_cast<GUIFrame>(child)->getChildren())
                if (auto* a = dynamic_cast<GUIAttackButton*>(part.get()); a && a->getValue() == value) return a;
        return nullptr;
    }
    std::shared_ptr<GUIAttackUserDialog> dialog;
};

// The request opens nothing; another answer is ignored; the matching one builds the options in
// "order" then id, the item above the level without a control, the missing one with a buy button;
// in a location without attacks the answer leaves it closed.
TEST_F(AttackDialogTest, AnswerBuildsOrderedOptions) {
    dialog->setup(target(), nullptr);
    ASSERT_EQ(sentCommands("assault").size(), 1u);
    EXPECT_FALSE(sentCommands("assault")[0].hasKey("nick"));
    EXPECT_FALSE(dialog->isOpen());
    answer(dialog->getAssaultSeq() + 1);
    EXPECT_FALSE(dialog->isOpen());
    answer(dialog->getAssaultSeq());
    ASSERT_TRUE(dialog->isOpen());
    EXPECT_EQ(controls(), (std::vector<std::string>{"none", "attack 10", "buy"}));
    EXPECT_EQ(dialog->getTargetNick(), "Сосед");
    dialog->close();
    EXPECT_EQ(dialog->getTargetNick(), "");

    AmfLongMap<Area> areas;
    areas[1].m_fields.setInt(0, 1);
    areas[1].m_fields[8] = true;  // "noAssaults"
    World::getInstance()->setAreas(std::move(areas));
    dialog->setup(target(), nullptr);
    answer(dialog->getAssaultSeq());
    EXPECT_FALSE(dialog->isOpen());
}

// Clicks: the player checks apply only with a named target; the callback is used once.
TEST_F(AttackDialogTest, ClicksByLevelSelfFightAndCallback) {
    struct Case {
        const char* name;
        bool named;
        int level;
        bool withCallback;
        int wantSent;
        int wantCalls;
    };
    const Case cases[] = {
        {"level 3", true, 3, false, 0, 0},         {"level 4", true, 4, false, 1, 0},
        {"no nick, level 3", false, 3, true, 0, 1}, {"callback with nick", true, 4, true, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data().m_level = c.level;
        int calls = 0;
        dialog->setup(c.named ? target() : nullptr, c.withCallback ? std::function<void(int)>([&calls](int id) {
            EXPECT_EQ(id, 1);
            ++calls;
        })
                                                                   : nullptr);
        answer(dialog->getAssaultSeq());
        sent.clear();
        ASSERT_NE(attackButton(10), nullptr);
        dialog->onWidgetEvent(attackButton(10), 1, GUIWidget::kUiClicked, UiEventPoint());
        dialog->onWidgetEvent(attackButton(10), 1, GUIWidget::kUiClicked, UiEventPoint());
        EXPECT_EQ(calls, c.wantCalls);
        const int withNick = static_cast<int>(std::count_if(
            sent.begin(), sent.end(), [](const core::Amf& cmd) { return cmd.get("cmd").toString() == "assault"; }));
        if (c.wantCalls == 0) {
            EXPECT_EQ(withNick, c.wantSent * 2);
            if (withNick > 0) EXPECT_EQ(sent[0].get("assaultId").toInt(), 1);
        } else {
            EXPECT_EQ(withNick, c.named ? 1 : 0);  // the second click, the callback spent
        }
        dialog->close();
    }
    // Self: nothing.
    data().m_level = 10;
    data().name = "Сосед";
    dialog->setup(target(), nullptr);
    answer(dialog->getAssaultSeq());
    sent.clear();
    dialog->onWidgetEvent(attackButton(10), 1, GUIWidget::kUiClicked, UiEventPoint());
    EXPECT_TRUE(sent.empty());
}

// The clan section and the mend: bag events while closed send nothing; while open they rebuild
// and keep the one clan frame, whose "clanAssault" goes out once; the refusal sentences.
TEST_F(AttackDialogTest, ClanSectionAndRefreshKeepTheFrame) {
    ClanVO& clan = *user()->getClan();
    clan.setId(5);
    clan.setTitle("Свои");
    clan.setAtWar(true);
    clan.getInWar().setId(9);
    dialog->setup(target("Чужие", 9), nullptr);
    answer(dialog->getAssaultSeq());
    ASSERT_TRUE(dialog->isOpen());
    ASSERT_TRUE(dialog->getClanFrame());
    EXPECT_EQ(dialog->getSeparatorHolder()->getChildCount(), 1);
    EXPECT_EQ(sentCommands("clanAssault").size(), 1u);
    const auto frame = dialog->getClanFrame();
    for (int i = 0; i < 3; ++i) dialog->refreshList();
    EXPECT_EQ(dialog->getClanFrame(), frame);
    EXPECT_EQ(sentCommands("clanAssault").size(), 1u);
    dialog->close();
    sent.clear();
    dialog->refreshList();
    EXPECT_TRUE(sent.empty());
    // 170 closes.
    dialog->setup(target("Чужие", 9), nullptr);
    answer(dialog->getAssaultSeq());
    Model::getInstance()->post(BusEvent::kAreaChanged, {{"areaId", 1}});
    flush();
    EXPECT_FALSE(dialog->isOpen());

    struct Case {
        const char* name;
        std::function<void()> setUp;
        std::string want;
    };
    const std::string base = "Вы не можете осуществить клановое нападение";
    const std::string noWar = base + ", потому что между вашими кланами нет войны";
    const std::vector<Case> cases = {
        {"no alliance", [&] { clan.setAtWar(false); }, noWar + " и вы не состоите в альянсе."},
        {"ally not at war",
         [&] {
             AmfLongMap<Alliancer> alliance;
             alliance[6] = Alliancer(object({{"id", 6}}));
             clan.setAlliance(alliance);
         },
         noWar + " и клан, с которым вы состоите в альянсе не воюет с кланом Чужие"},
        {"ally at war, no code",
         [&] {
             AmfLongMap<Alliancer> alliance;
             alliance[6] = Alliancer(object({{"id", 6}, {"inWar", object({{"id", 9}})}}));
             clan.setAlliance(alliance);
         },
         noWar + " и у вас нет Дуэльного кодекса"},
        {"at war", [&] { clan.setAtWar(true); }, base},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp();
        EXPECT_EQ(GUIAttackUserDialog::buildClanRefusalText(*target("Чужие", 9)), c.want);
    }
    // The same title, or no clan on the target: no section.
    dialog->setup(target("Свои", 5), nullptr);
    answer(dialog->getAssaultSeq());
    EXPECT_EQ(dialog->getSeparatorHolder()->getChildCount(), 0);
    EXPECT_EQ(dialog->getMessage()->getStoredText(), "");
}

}  // namespace
}  // namespace qm::test
