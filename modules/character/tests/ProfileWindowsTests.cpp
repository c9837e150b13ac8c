// Another player's profile: the general information page, the medals and achievements page, the
// extended user info window with its module, and the comparison window.

#include <gtest/gtest.h>

#include <algorithm>

#include "gui/GUILabel.h"
#include "gui/widgets/GUIPageSwitcher.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "gui/widgets/GUIPropertyPage.h"
#include "modules/character/GUIGiftsPage.h"
#include "modules/character/GUIUserAddPage.h"
#include "modules/character/GUIUserCollectionsPage.h"
#include "modules/character/GUIUserCompare.h"
#include "modules/character/GUIUserInfo.h"
#include "modules/character/GUIUserInfoExt.h"
#include "modules/character/GUIUserInfoModule.h"
#include "modules/character/GUIUserPage.h"
#include "modules/character/tests/ProfileFixture.h"
#include "modules/chat/GUIChatUser.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/ResultUrl.h"
#include "modules/main_screen/hud/GUIAvatarCircle.h"
#include "modules/quests/achievements/AchievementCell.h"

namespace qm::test {
namespace {

// Shows the profile pages without a window around them, and finds the two profile windows in the
// screen's tree. A test puts a profile in place with setProfile, then takes a page from infoPage
// or collectionsPage, already shown, and reads its labels or cells. The windows are opened by
// posting kUserFullPubData instead, where a true "compare" brings up the comparison. Rows are
// built by the show, so the tests make a new page after changing the profile, the clock or the
// administrator flag.
class ProfilePagesTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        // Both page helpers hand this one label to their page, which writes its title there; the
        // tests read the title back from here and not from the page.
        caption = GUILabel::create("", "static/data/font/normal_bold.fnt", 0, 0, false);
    }
    void TearDown() override {
        // A failed ASSERT leaves its test early with a window still open, so the windows are
        // closed here, before the base class takes its own state down. A window that is not found
        // gives null and is skipped.
        for (const char* name : {"userExtInfoWindow", "userCompare"})
            if (auto window = gui->findChildByName(name, true, false)) std::static_pointer_cast<GUIWidget>(window)->close();
        ProfileTest::TearDown();
    }
    // The size is set before onPageShown because the show is what builds the rows: after
    // onPageHidden the label list is empty until the next show.
    std::shared_ptr<GUIUserAddPage> infoPage() {
        auto page = std::make_shared<GUIUserAddPage>(caption);
        page->setSize(700, 600);
        page->onPageShown();
        return page;
    }
    std::shared_ptr<GUIUserCollectionsPage> collectionsPage() {
        auto page = std::make_shared<GUIUserCollectionsPage>(caption);
        page->setSize(700, 600);
        page->onPageShown();
        return page;
    }
    static std::vector<std::string> texts(const GUIUserAddPage& page) {
        std::vector<std::string> out;
        for (const auto& label : page.getLabels()) out.push_back(label->getText());
        return out;
    }
    // Finds a status value by position, since the labels carry no link between a caption and its
    // value. With the captions "Текущий статус:", "Местоположение:", "Последний вход:", "В игре:"
    // followed by four values, "Последний вход:" is the caption with index 2 and gives the value
    // with index 2.
    static std::string valueAfter(const GUIUserAddPage& page, const std::string& caption) {
        // Captions come first in building order, then their values: the n-th caption, the n-th value.
        const auto all = texts(page);
        std::vector<std::string> captions, values;
        // The comparison is exact, colon included: "В игре:" is a caption, while "В игре" without
        // the colon is the value of an online player's status and has to land among the values.
        const std::vector<std::string> known = {"Текущий статус:", "Местоположение:", "Последний вход:", "В игре:"};
        bool statusStarted = false;
        for (const auto& t : all) {
            if (t == known[0]) statusStarted = true;
            // Labels ahead of the status caption, such as the nick and the clan lines, belong to
            // no caption here; counted as values they would shift every pair.
            if (!statusStarted) continue;
            if (std::find(known.begin(), known.end(), t) != known.end()) captions.push_back(t);
            else values.push_back(t);
        }
        for (std::size_t i = 0; i < captions.size() && i < values.size(); ++i)
            if (captions[i] == caption) return values[i];
        return "<none>";
    }
    static std::vector<std::string> medalIcons(const GUIUserCollectionsPage& page) {
        std::vector<std::string> out;
        for (const auto& cell : cellsOf(page.getMedalPad())) out.push_back(cell->getIconPath());
        return out;
    }
    // The cast gives null both when no child has the name and when the child found is of another
    // type, so one ASSERT_TRUE in the test covers both.
    std::shared_ptr<GUIUserInfoExt> extWindow() const {
        return std::dynamic_pointer_cast<GUIUserInfoExt>(gui->findChildByName("userExtInfoWindow", true, false));
    }
    std::shared_ptr<GUIUserCompare> compareWindow() const {
        return std::dynamic_pointer_cast<GUIUserCompare>(gui->findChildByName("userCompare", true, false));
    }
    // Asks for the field before reading it, so a header without a nick compares as empty text and
    // fails the expectation in a readable way.
    static std::string headerNick(const BaseUser& header) {
        return header.m_fields.count(GUIChatUser::kNickField) ? header.m_fields.getString(GUIChatUser::kNickField) : "";
    }
    // The full profile most cases start from. Every call builds a new map, so a case may overwrite
    // or add members without touching another case. The player's kind and the clan's kind differ
    // on purpose of the colour checks, and the times 100 and 400 are read against the clock the
    // test sets.
    static core::Amf richProfile() {
        return object({{"nick", "Злата"},
                       {"level", 9},
                       {"rank", 3},
                       {"rank2", 4},
                       {"kind", kValor},
                       {"gender", 2},
                       {"online", true},
                       {"areaId", 8},
                       {"registerTime", 100.0},
                       {"lastLoginTime", 400.0},
                       {"clan", object({{"title", "Орден Зари"}, {"kind", kSadar}, {"level", 3}, {"emblemId", 2},
                                        {"icon", "clanIcon.png"}, {"id", 5}})}});
    }
    std::shared_ptr<GUILabel> caption;
};

TEST_F(ProfilePagesTest, InfoPageShowsTheCardClanAndStatus) {
    // The clock the durations are measured against: 1000 - 400 = 600 seconds since the last login,
    // and 1000 - 100 = 900 seconds since the registration, the two numbers expected below.
    now = 1000.0;
    setProfile(richProfile());
    auto page = infoPage();
    // Kept as a snapshot for the end of the test, where the rows of the second show must match it
    // in number, text and order.
    const auto all = texts(*page);
    for (const char* expected : {"Злата", "Сотник", "Ветеран", "Союз Валор", "Клан:", "Орден Зари", "Уровень: 3"})
        EXPECT_NE(std::find(all.begin(), all.end(), expected), all.end()) << expected;
    EXPECT_EQ(valueAfter(*page, "Текущий статус:"), "В игре");
    EXPECT_EQ(valueAfter(*page, "Местоположение:"), "Туманная гавань");
    EXPECT_EQ(valueAfter(*page, "Последний вход:"), Utils::formatDuration(600, false, 2) + " назад");
    EXPECT_EQ(valueAfter(*page, "В игре:"), Utils::formatDuration(900, false, 2));
    EXPECT_EQ(caption->getText(), "Информация");
    // A Sadar clan of a Valor player: each line in its own faction colour.
    for (const auto& label : page->getLabels()) {
        if (label->getText() == "Орден Зари") EXPECT_TRUE(label->getColor() == Gui::getNamedColor("sadar"));
        if (label->getText() == "Союз Валор") EXPECT_TRUE(label->getColor() == Gui::getNamedColor("valor"));
    }
    ASSERT_TRUE(page->getAvatar());
    EXPECT_TRUE(page->getAvatar()->isLooksMode());
    // Hiding and showing again builds the same rows once.
    page->onPageHidden();
    EXPECT_TRUE(page->getLabels().empty());
    page->onPageShown();
    EXPECT_EQ(texts(*page), all);
}

// The last login is measured from the later of login and registration, and a negative duration
// becomes 0. In the first row max(200, 500) = 500, so both durations are 1000 - 500 = 500; in the
// second, 1000 - 3000 and 1000 - 2000 are both below zero.
TEST_F(ProfilePagesTest, InfoPageTimesAvatarsAndMissingClan) {
    const struct {
        double registerTime, lastLogin, now;
        int lastSeconds, playSeconds;
    } times[] = {
        {500.0, 200.0, 1000.0, 500, 500},  // a login before the registration counts from the registration
        {2000.0, 3000.0, 1000.0, 0, 0},    // times after the server time give 0
    };
    for (const auto& t : times) {
        now = t.now;
        // A new copy for each row, so what is changed here does not reach the bot profile further
        // down.
        core::Amf profile = richProfile();
        profile["registerTime"] = t.registerTime;
        profile["lastLoginTime"] = t.lastLogin;
        profile["online"] = false;
        // This replaces the whole clan map and leaves no kind, level or icon in it; the page then
        // has no clan row to return.
        profile["clan"] = object({{"title", ""}});
        setProfile(profile);
        auto page = infoPage();
        EXPECT_EQ(valueAfter(*page, "Последний вход:"), Utils::formatDuration(t.lastSeconds, false, 2) + " назад");
        EXPECT_EQ(valueAfter(*page, "В игре:"), Utils::formatDuration(t.playSeconds, false, 2));
        EXPECT_EQ(valueAfter(*page, "Текущий статус:"), "Вне игры");
        EXPECT_FALSE(page->getClanRow());
    }
    core::Amf bot = richProfile();
    bot["botTplId"] = 40;
    setProfile(bot);
    auto page = infoPage();
    EXPECT_FALSE(page->getAvatar()->isLooksMode());
    EXPECT_EQ(page->getAvatar()->getImagePath(), "bot40.png");
    // Both ids switch the avatar out of looks mode, though a picture path is expected for 40
    // alone. The mode follows from the profile having a bot template id, not from a picture being
    // found for it.
    bot["botTplId"] = 41;
    setProfile(bot);
    page = infoPage();
    EXPECT_FALSE(page->getAvatar()->isLooksMode());
    EXPECT_EQ(page->getAvatar()->getImagePath(), "");
}

// The expected address is not spelled out but recorded: openUrl is called directly with the same
// placement and title, and the row's click must then produce the identical address. The test
// therefore keeps working whatever way the title is encoded, and expectPart only makes sure that
// the case's own pattern was used.
TEST_F(ProfilePagesTest, ClanRowOpensTheClansPageThroughThePlacement) {
    const struct {
        const char* pattern;
        const char* expectPart;
    } cases[] = {
        {"clan.php?title=%s", "clan.php?title="},
        {"clans/info.php?title=%s", "clans/info.php?title="},
        {"clans/all.php", "clans/all.php"},
    };
    setProfile(richProfile());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        setSettings({{"clanInfoURI", c.pattern}});
        urls.clear();
        MainGUI::openUrl(gui, "", linkResultUrl(45, "Орден Зари"), false, true);
        ASSERT_EQ(urls.size(), 1u);
        const std::string expected = urls[0];
        // Emptied between the two openings, so that the address read after the click cannot be the
        // one recorded by the direct call.
        urls.clear();
        auto page = infoPage();
        ASSERT_TRUE(page->getClanRow());
        // The event goes straight to the page's handler with the row as its source, so neither the
        // row's position nor hit testing plays a part.
        page->onWidgetEvent(page->getClanRow().get(), GUIUserAddPage::kClanRowId, GUIWidget::kUiClicked, {});
        ASSERT_EQ(urls.size(), 1u);
        EXPECT_EQ(urls[0], expected);
        EXPECT_NE(urls[0].find(c.expectPart), std::string::npos);
    }
    // The list still holds the address of the last case. Its pattern has no place for the title,
    // so the clan's name does not appear in the address at all.
    EXPECT_EQ(urls[0], "https://site/clans/all.php");
}

// Of several medals of one reputation the pad shows the highest, here 13 out of 11, 12 and 13.
// Reputations without a medal still take a cell, greyed, and neither the non-counting medal 41 nor
// the unknown 99 adds one.
TEST_F(ProfilePagesTest, MedalPadShowsOneMedalPerCountingReputation) {
    // Three medals of reputation 1, one of the non-counting reputation 4, one unknown rank.
    setProfile(object({{"nick", "Злата"},
                       {"medals", object({{"11", 1}, {"12", 1}, {"13", 1}, {"41", 1}, {"99", 1}})},
                       {"achievementsScore", 120}}));
    auto page = collectionsPage();
    // Reputation order: 2 (order 1), 3 (order 2), 1 (order 3); 6 has no ranks.
    EXPECT_EQ(medalIcons(*page), (std::vector<std::string>{"medal22.png", "medal31.png", "medal13.png"}));
    const auto cells = cellsOf(page->getMedalPad());
    EXPECT_FALSE(cells[0]->isEnabled());
    EXPECT_TRUE(getParam<bool>(cells[0]->getCustomData(), "unavailable", false));
    EXPECT_TRUE(cells[2]->isEnabled());
    // An earned medal has no "unavailable" key at all, which is stricter than reading it as false;
    // the grey one above carries it as true.
    EXPECT_FALSE(hasKey(*cells[2], "unavailable"));
    EXPECT_EQ(dataOf<std::string>(*cells[2], "title", ""), "Медаль 13");
    EXPECT_EQ(page->getCounter()->getValue(), 120);
    EXPECT_EQ(caption->getText(), "Медали и достижения");
    // A grey medal's click reaches the card with "unavailable".
    page->getMedalPad()->onWidgetEvent(cells[0].get(), 0, GUIWidget::kUiClicked, {});
    ASSERT_TRUE(medalCard());
    EXPECT_TRUE(getParam<bool>(medalCard()->getParams(), "unavailable", false));
    // Closed by hand, as the TearDown of this class looks for the two profile windows and not for
    // this card.
    medalCard()->close();

    setProfile(object({{"nick", "Пусто"}}));
    page = collectionsPage();
    // With no medals the reputations keep their order, and reputation 1 is now represented by 12,
    // not by the 13 that was earned above nor by the lowest id 11.
    EXPECT_EQ(medalIcons(*page), (std::vector<std::string>{"medal22.png", "medal31.png", "medal12.png"}));
    EXPECT_EQ(page->getCounter()->getValue(), 0);
}

// Five ids go in, three titles come out for a player and four for an administrator, so one of the
// ids gives no cell for either of them.
TEST_F(ProfilePagesTest, AchievementsByOrderThenIdAdminOnlyForAdministrators) {
    const core::Amf achievements = object({{"5", object({{"id", 5}})},
                                           {"6", object({{"id", 6}})},
                                           {"7", object({{"id", 7}})},
                                           {"9", object({{"id", 9}})},
                                           {"77", object({{"id", 77}})}});
    setProfile(object({{"nick", "Злата"}, {"achievements", achievements}}));
    auto titlesOf = [](const GUIUserCollectionsPage& page) {
        std::vector<std::string> out;
        for (const auto& cell : cellsOf(page.getAchievementsPad()))
            out.push_back(getParam<std::string>(cell->getCustomData(), "title", ""));
        return out;
    };
    // The temporary page lives until the end of the whole expression, so the reference inside
    // titlesOf stays valid while the titles are copied out.
    EXPECT_EQ(titlesOf(*collectionsPage()), (std::vector<std::string>{"Первое", "Пятое", "Седьмое"}));
    // The flag belongs to the viewing user, not to the profile; the same profile then shows one
    // more cell on a newly made page.
    user()->setAdmin(true);
    EXPECT_EQ(titlesOf(*collectionsPage()), (std::vector<std::string>{"Первое", "Пятое", "Седьмое", "Тайное"}));
    // A field of another type reads as an empty map.
    setProfile(object({{"nick", "Злата"}, {"achievements", "много"}}));
    EXPECT_TRUE(cellsOf(collectionsPage()->getAchievementsPad()).empty());
    EXPECT_FALSE(createAchievementCell(nullptr, 0, 0));
}

TEST_F(ProfilePagesTest, ExtendedWindowBuildsItsHalvesOnEveryOpening) {
    setProfile(richProfile());
    auto ext = extWindow();
    ASSERT_TRUE(ext);
    // The second pass opens the window while it is still open from the first. Counting the
    // children by type shows that the old halves are taken out: were they left in, the counts
    // would be 2.
    for (int i = 0; i < 2; ++i) {
        post(BusEvent::kUserFullPubData, {{"status", true}});
        ASSERT_TRUE(ext->isOpen());
        int modules = 0, addModules = 0;
        for (const auto& child : ext->getChildren()) {
            modules += std::dynamic_pointer_cast<GUIUserInfoModule>(child) != nullptr;
            addModules += std::dynamic_pointer_cast<GUIUserAddModule>(child) != nullptr;
        }
        EXPECT_EQ(modules, 1);
        EXPECT_EQ(addModules, 1);
    }
    // Taken after the second opening, so that it is the module now standing in the window.
    const auto& module = ext->getModule();
    ASSERT_TRUE(module->getHeroPage()->getSwitcher());
    EXPECT_EQ(module->getSheet()->getCurrentPage(), module->getHeroPage());
    EXPECT_EQ(module->getHeroPage()->getSwitcher()->getCurrentPage(), module->getHeroPage()->getEquipmentPage());
    EXPECT_EQ(ext->getAddModule()->getSheet()->getCurrentPage(), ext->getAddModule()->getInfoPage());
    EXPECT_EQ(ext->getAddModule()->getCaption()->getText(), "Информация");
    // The hero header: the profile's nick, and of its clan only the title and the icon.
    EXPECT_EQ(headerNick(module->getHeaderRecord()), "Злата");
    const auto& clan = module->getHeaderRecord().m_fields.get<BaseUser::Clan>(11).m_fields;
    EXPECT_EQ(clan.getString(3), "Орден Зари");
    EXPECT_EQ(clan.getString(4), "clanIcon.png");
    // The profile's clan has six members; the size proves that kind, level, emblem and id were not
    // carried over along with the title and icon.
    EXPECT_EQ(clan.size(), 2u);
    ext->close();
    EXPECT_FALSE(ext->getModule());
    EXPECT_FALSE(ext->getAddModule());
}

// The modules here stand alone, outside any window, and still react to posted events, so the
// header can be followed through page changes and bus events alike.
TEST_F(ProfilePagesTest, ModuleStatsButtonMountHeaderAndDragonTrend) {
    setProfile(richProfile());
    GUIUserInfoModule bare(800, 600, false);
    bare.setPageKind(UserInfoPageKind::kMounts, true, false);
    // The profile has no mounts yet, so there are no statistics to switch to; the header changes
    // to the mounts title all the same.
    EXPECT_FALSE(bare.getStatsButton()->isVisible());
    EXPECT_EQ(headerNick(bare.getHeaderRecord()), "Ездовые животные");

    core::Amf withMounts = richProfile();
    withMounts["mounts"] = object({{"3", 1}});
    withMounts["dragon"] = object({{"botTplId", 40}, {"trend", 0}});
    setProfile(withMounts);
    GUIUserInfoModule module(800, 600, false);
    module.setPageKind(UserInfoPageKind::kHero, true, false);
    // Having mounts is not enough for the button: it stays hidden on the hero page and appears
    // when the mounts page is chosen.
    EXPECT_FALSE(module.getStatsButton()->isVisible());
    module.setPageKind(UserInfoPageKind::kMounts, true, false);
    ASSERT_TRUE(module.getStatsButton()->isVisible());
    // The caption names the view a click leads to, not the one on show: it offers the statistics
    // while the equipment is visible, and the equipment afterwards.
    EXPECT_EQ(module.getStatsButtonText(), "Характеристики");
    auto button = module.getStatsButton()->getChildren().front();
    click(&module, button.get());
    EXPECT_TRUE(module.getMountPage()->isShowingStats());
    EXPECT_EQ(module.getStatsButtonText(), "Экипировка");

    module.setPageKind(UserInfoPageKind::kDragon, true, false);
    EXPECT_EQ(headerNick(module.getHeaderRecord()), "Страж");
    // The profile holds a trend of 0, and the header is expected to read -1 in this field, not 0.
    EXPECT_EQ(module.getHeaderRecord().m_fields.getInt(9), -1);
    EXPECT_EQ(module.getHeaderRecord().m_fields.getInt(4), 12);
    // 381 from the own panel leaves the header; from a module page it renews it on any kind.
    post(BusEvent::kMountPageSelected, {{"ext", false}, {"mountId", 3}});
    EXPECT_EQ(headerNick(module.getHeaderRecord()), "Страж");
    post(BusEvent::kMountPageSelected, {{"ext", true}, {"mountId", 3}});
    EXPECT_EQ(headerNick(module.getHeaderRecord()), "Ездовые животные");
    module.setPageKind(UserInfoPageKind::kAchievements, false, false);
    EXPECT_EQ(headerNick(module.getHeaderRecord()), "Достижения");
    // Without a dragon template the header reads "Дракон".
    setProfile(richProfile());
    module.setPageKind(UserInfoPageKind::kNoDragon, true, false);
    EXPECT_EQ(headerNick(module.getHeaderRecord()), "Дракон");
}

// The two halves follow each other through kCharacterPageShown, and turning a half makes it
// announce a show of its own. The cases check that the other half follows, and that the answer
// does not set off another round.
TEST_F(ProfilePagesTest, ComparisonTurnsTheOtherHalfAndEndsTheExchange) {
    setProfile(richProfile());
    auto compare = compareWindow();
    ASSERT_TRUE(compare);
    post(BusEvent::kUserFullPubData, {{"status", true}, {"compare", true}});
    ASSERT_TRUE(compare->isOpen());
    // Kept to the end of the test, where the panels of the second opening must differ from these.
    auto own = compare->getOwnPanel();
    auto other = compare->getOtherPanel();
    ASSERT_TRUE(own && other);
    EXPECT_EQ(own->getSheet()->getPageCount(), 3);
    EXPECT_EQ(other->getSheet()->getPageCount(), 3);
    EXPECT_FALSE(own->getGiftsPage());
    EXPECT_FALSE(own->getDragonformPage());

    own->setPageKind(UserInfoPageKind::kHero, false, false);
    // Delivers what the page change above has queued before the recorder starts, so that it counts
    // the exchange of the sub-page switch alone.
    Model::getInstance()->flush();
    BusRecorder recorder({BusEvent::kCharacterPageShown});
    own->getHeroPage()->selectSubPage(true);
    // Handling one event can queue the next, so one flush is not enough; four rounds leave room
    // for surplus answers to show up in the count.
    for (int i = 0; i < 4; ++i) Model::getInstance()->flush();
    // One show from the half that was switched and one from the half that followed. Halves that
    // kept answering each other would push the count above 2.
    EXPECT_EQ(recorder.count(BusEvent::kCharacterPageShown), 2u);
    EXPECT_EQ(other->getHeroPage()->getSwitcher()->getCurrentPage(), other->getHeroPage()->getStatsPage());
    EXPECT_EQ(own->getHeroPage()->getSwitcher()->getCurrentPage(), own->getHeroPage()->getStatsPage());

    // The page names and the defaults of a bare event, each as a fresh show of the posting half.
    const struct {
        EventParams params;
        bool fromOther;
        // The page the posting half is put on and also the page expected of the opposite half. An
        // unknown name, a missing one and a value that is not a string all lead to the hero page;
        // an "ext" that is missing or not a bool counts as the own half.
        int kind;
    } cases[] = {
        {{{"page", std::string("mount")}, {"stats", false}, {"ext", false}}, false, UserInfoPageKind::kMounts},
        {{{"page", std::string("dragon")}, {"stats", false}, {"ext", true}}, true, UserInfoPageKind::kDragon},
        {{{"page", std::string("achiev")}, {"stats", false}, {"ext", false}}, false, UserInfoPageKind::kAchievements},
        {{{"page", std::string("что-то")}, {"stats", false}, {"ext", true}}, true, UserInfoPageKind::kHero},
        {{}, false, UserInfoPageKind::kHero},
        {{{"page", 5}, {"ext", 1}}, false, UserInfoPageKind::kHero},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // The posting half is on the page it names.
        const bool hero = c.kind == UserInfoPageKind::kHero;
        if (c.fromOther) other->setPageKind(c.kind, !hero, false);
        else own->setPageKind(c.kind, !hero, false);
        for (int i = 0; i < 4; ++i) Model::getInstance()->flush();
        // Handed to the window directly, without the bus, so that parameters of a wrong type
        // arrive exactly as the case gives them.
        compare->onEvent(BusEvent::kCharacterPageShown, nullptr, c.params);
        for (int i = 0; i < 4; ++i) Model::getInstance()->flush();
        // The half looked at is the one opposite to the sender. The mount and dragon branches
        // below name their half outright, because the mount case comes from the own half and the
        // dragon case from the other; a case with the senders swapped needs those lines changed as
        // well.
        const auto& sheet = c.fromOther ? own->getSheet() : other->getSheet();
        if (c.kind == UserInfoPageKind::kMounts)
            EXPECT_EQ(sheet->getCurrentPage(), std::static_pointer_cast<GUIPropertyPage>(other->getMountPage()));
        else if (c.kind == UserInfoPageKind::kDragon)
            EXPECT_EQ(sheet->getCurrentPage(), std::static_pointer_cast<GUIPropertyPage>(own->getDragonPage()));
        else if (c.kind == UserInfoPageKind::kAchievements)
            EXPECT_EQ(other->getPageKind(), UserInfoPageKind::kAchievements);  // no page: the header only
        else
            EXPECT_EQ(sheet->getCurrentPage(),
                      c.fromOther ? std::static_pointer_cast<GUIPropertyPage>(own->getHeroPage())
                                  : std::static_pointer_cast<GUIPropertyPage>(other->getHeroPage()));
    }

    // Two shows of one half in one flush (the tab, then its statistics): the halves settle.
    own->setPageKind(UserInfoPageKind::kMounts, false, false);
    // No flush stands between the two calls, so both shows are under way together. The other half
    // must come to rest on the later one, the hero's statistics, and not on the mounts.
    own->setPageKind(UserInfoPageKind::kHero, false, true);
    for (int i = 0; i < 6; ++i) Model::getInstance()->flush();
    EXPECT_EQ(other->getSheet()->getCurrentPage(), std::static_pointer_cast<GUIPropertyPage>(other->getHeroPage()));
    EXPECT_EQ(other->getHeroPage()->getSwitcher()->getCurrentPage(), other->getHeroPage()->getStatsPage());

    // Opening again builds both halves anew; 99 closes the window.
    post(BusEvent::kUserFullPubData, {{"status", true}, {"compare", true}});
    EXPECT_NE(compare->getOwnPanel(), own);
    EXPECT_NE(compare->getOtherPanel(), other);
    post(BusEvent::kUserRecordReset);
    EXPECT_FALSE(compare->isOpen());
    EXPECT_FALSE(compare->getOwnPanel());
}

}  // namespace
}  // namespace qm::test
