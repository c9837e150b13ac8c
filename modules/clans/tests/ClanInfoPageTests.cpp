// The clan information page: the level, the tax block and its mend, the leader's parts, the
// dissolve countdown, the hide box, the commands, the plain description and its layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "core/events/BusEventIds.h"
#include "core/utils/Format.h"
#include "gui/GUIFrameButton.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/widgets/GUIProgressBar.h"
#include "modules/clans/GUIInfoPage.h"
#include "modules/clans/tests/ClanTestSupport.h"

namespace qm::test {
namespace {

using Gui::Units::S;

// Checks the clan information page by storing a clan in the shared user object, building a fresh
// page from it and then clicking its widgets. makeClan() turns a short list of leading values into
// that clan, with times given as offsets from one clock reading taken in SetUp. Outgoing commands
// and alerts are recorded by the clan test support and compared after each action. A test that
// needs several states clears the user's clan and calls makeClan() again, and settings have to be
// changed before that call.
constexpr double kDay = 86400.0;

// Sends the click to the widget itself, so it reaches the page through the widget's own event
// handling. The assertion leaves just this helper: a missing widget fails the test, but the lines
// after the call still run.
void click(const std::shared_ptr<GUIWidget>& widget) {
    ASSERT_TRUE(widget);
    widget->onWidgetEvent(widget.get(), 0, GUIWidget::kUiClicked, UiEventPoint());
}

class ClanInfoPageTest : public ClanTest {
protected:
    void SetUp() override {
        ClanTest::SetUp();
        storeSettings(200);
        core::Amf levels(core::AmfKind::Array);
        // Total experience for levels 1 to 5, not the step between two levels; entry level - 1
        // belongs to a level. The percentages below are measured against these totals.
        const int exps[] = {0, 1000, 3000, 7000, 15000};
        for (int level = 1; level <= 5; ++level)
            levels[std::to_string(level)] = object({{"id", level}, {"level", level}, {"exp", exps[level - 1]}});
        world->setClanLevels(AmfLongMap<ClanLevel>(levels));
        core::Amf emblems(core::AmfKind::Array);
        emblems["3"] = object({{"id", 3}, {"picture", "static/data/gui/clans/emblems/picture3.png"}});
        world->setClanEmblems(AmfLongMap<ClanEmblem>(emblems));
        core::Amf urls(core::AmfKind::Array);
        urls["clanServices"] = object({{"id", 1}, {"code", "clanServices"}, {"title", "Услуги"}, {"url", "clans/s.html"}});
        world->setUrls(AmfMap<Url>(urls));
        AmfMap<AmfMap<int>> enums;
        enums["kind"]["sadar"] = 2;
        world->setEnum(std::move(enums));
        // Read once per test, so the dissolve and remove times are offsets from the same moment.
        now = getServerTime();
    }
    void TearDown() override {
        // The page goes first, while the stores it was built from are still filled.
        page.reset();
        world->setClanSettings(ClanSettings());
        world->setClanLevels({});
        world->setClanEmblems({});
        world->setUrls({});
        world->setEnum({});
        // makeClan() does not set the mode, so a hide setting left here would carry over into the
        // next test.
        user().m_mode = PropertyBag();
        ClanTest::TearDown();
    }
    // Kept apart from SetUp so that a test can change the amount. Call it before makeClan(), as
    // the page is built there.
    void storeSettings(int taxAmount) {
        world->setClanSettings(ClanSettings(object({{"taxAmount", taxAmount},
                                                    {"taxInterval", 7 * kDay},
                                                    {"minUndissolveableLevel", 5},
                                                    {"clanLevelBarAlt", "Опыт растёт в боях"}})));
    }
    struct ClanState {
        // The cases name the leading values only: the rest keep these.
        ClanState(int level = 1, int exp = 0, double dissolveIn = 3.5 * kDay, double removeIn = 0,
                  bool leader = true, int fashionId = 0, int warId = 0, std::string description = std::string())
            : level(level), exp(exp), dissolveIn(dissolveIn), removeIn(removeIn), leader(leader),
              fashionId(fashionId), warId(warId), description(std::move(description)) {}
        int level;
        int exp;
        // Seconds from now until the paid time runs out; negative means overdue. The tax caption
        // shows whole days cut towards zero: 3.5 days read as 3 and -2.5 days as -2.
        double dissolveIn;
        double removeIn;  // 0: no dissolution
        bool leader;
        int fashionId;
        int warId;
        std::string description;
    };
    // Fills the clan completely before the page is created, so init() sees the final state. The
    // former page, if there is one, is replaced.
    void makeClan(const ClanState& s) {
        joinClan(s.leader);
        ClanVO& clan = user().m_clan;
        clan.setTitle("Туманный дозор");
        clan.setLevel(s.level);
        clan.setExp(s.exp);
        clan.setEmblemId(3);
        clan.setDissolveTime(now + s.dissolveIn);
        // Zero has to stay zero. Added to the clock it would become a removal due right now, not
        // the absence of one. A negative offset gives a removal time already past.
        clan.setRemoveTime(s.removeIn == 0 ? 0.0 : now + s.removeIn);
        clan.setFashionId(s.fashionId);
        clan.getInWar().setId(s.warId);
        clan.setDescription(s.description);
        page = std::make_shared<GUIInfoPage>("static/data/gui/clans/tabs/info.png", "",
                                             cocos2d::CCSize(S(1400.f), S(1000.f)), nullptr);
        page->init();
    }
    // Takes the newest command of that name, or null if there is none, so clear the list first
    // when an earlier sending must not count.
    const core::Amf* last(const std::string& name) const {
        for (auto it = commands.rbegin(); it != commands.rend(); ++it)
            if (it->get("cmd").toString() == name) return &*it;
        return nullptr;
    }

    double now = 0;
    std::shared_ptr<GUIInfoPage> page;
};

TEST_F(ClanInfoPageTest, LevelTaxAndTheLeadersParts) {
    const struct Case {
        const char* name;
        ClanState state;
        int current, next, percent;
        std::string tax;    // the tax button's caption, "" none
        bool noTax;         // "Вам не нужно платить"
        bool dissolveRow;
    } cases[] = {
        {"level 5 measures against level 5", {5, 12000, 3.5 * kDay}, 5, 5, 80, "", true, false},
        {"paid beyond the interval", {2, 1500, 10 * kDay}, 2, 3, 50, "", false, true},
        {"inside the interval", {2, 1500, 3.5 * kDay}, 2, 3, 50, "{money 200} Внести оплату (оплачено на 3д.)", false, true},
        {"two days overdue", {1, 0, -2.5 * kDay}, 1, 2, 0, "{money 200} Внести оплату (оплачено на -2д.)", false, true},
        {"a member", {2, 1500, 3.5 * kDay, 0, false}, 2, 3, 50, "{money 200} Внести оплату (оплачено на 3д.)", false, false},
    };
    // The percentage uses the total of the next level: level 2 with 1500 of 3000 gives 50, not the
    // 25 that the span from 1000 to 3000 would give. Level 5 has no successor and uses its own
    // total, 12000 of 15000, which is 80. Ten paid days exceed the interval of seven, so no
    // payment is offered, while 3.5 days bring the button back.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeClan(c.state);
        EXPECT_EQ(page->getCurrentLevelLabel()->getStoredText(), std::to_string(c.current));
        EXPECT_EQ(page->getNextLevelLabel()->getStoredText(), std::to_string(c.next));
        EXPECT_EQ(page->getExperienceBar()->getPercent(), c.percent);
        EXPECT_EQ(page->getTaxCaption(), c.tax);
        EXPECT_EQ(!page->getNoTaxText().empty(), c.noTax);
        EXPECT_EQ(page->getDissolveColumn()->isVisible(), c.dissolveRow);
        EXPECT_EQ(page->getButtonBar()->isVisible(), c.state.leader);
        EXPECT_EQ(page->getHideCheckBox() != nullptr, c.state.leader);
        EXPECT_EQ(page->getTitleLabel()->getStoredText(), "Туманный дозор");
        // Empties the clan so that the next case starts without leftovers from this one.
        user().m_clan.clear();
    }
    makeClan({5, 12000});
    const auto& g = Gui::getNamedColor("green");
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02X%02X%02X", g.r, g.g, g.b);
    EXPECT_EQ(page->getExperienceText(), std::string("<font color=") + hex + ">" + localize("Клан 5 уровня") +
                                             "</font>  " + localize("Опыт клана") + ": <font color=" + hex +
                                             ">12000/15000</font>");
    user().m_clan.clear();
    // A large amount must appear in the money token as plain digits, without separators. Searching
    // backwards from position 0 and expecting 0 tests for a prefix.
    storeSettings(1000000);
    makeClan({2, 0, 3.5 * kDay});
    EXPECT_EQ(page->getTaxCaption().rfind("{money 1000000} ", 0), 0u) << page->getTaxCaption();
}

TEST_F(ClanInfoPageTest, DissolutionCountdownAndItsWarWait) {
    // Half a second short of a day is 23 hours, 59 minutes and some seconds. The seconds must be
    // missing from the text, since the format stops after two units.
    makeClan({1, 0, 3.5 * kDay, kDay - 0.5});
    EXPECT_TRUE(page->getStopButton()->isVisible());
    EXPECT_FALSE(page->getDissolveButton()->isVisible());
    page->update(0.f);
    EXPECT_EQ(page->getCountdownLabel()->getStoredText(),
              formatString(localize("Клан будет расформирован через %s"), "23 " + localize("ч.") + " 59 " + localize("мин.")))
        << "never more than two units";
    click(page->getStopButton());
    ASSERT_TRUE(last("undissolveClan"));

    user().m_clan.clear();
    // The removal time passed ten seconds ago, but the clan is in a war. The page then names the
    // open obligations in place of a countdown, and the leader can still stop the dissolution.
    makeClan({1, 0, 3.5 * kDay, -10.0, true, 0, 44});
    EXPECT_TRUE(page->getStopButton()->isVisible());
    EXPECT_EQ(page->getCountdownLabel()->getStoredText(),
              localize("Клан будет расформирован после выполнения всех своих обязательств"));

    user().m_clan.clear();
    makeClan({1});
    click(page->getDissolveButton());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts.back(), localize("Внимание") + "|" + localize("Вы действительно хотите расформировать клан?"));
    EXPECT_FALSE(last("dissolveClan")) << "nothing before the answer";
    ASSERT_EQ(lastButtons.size(), 2u);
    lastButtons.front().callback();
    EXPECT_TRUE(last("dissolveClan"));
}

TEST_F(ClanInfoPageTest, TheHideBoxNeedsACoatOfArms) {
    // The default fashion id of 0 means no coat of arms. The click must leave the box unchecked
    // and send nothing, showing an alert instead.
    makeClan({1});
    click(page->getHideCheckBox());
    EXPECT_FALSE(page->isHideChecked());
    EXPECT_FALSE(last("setMode"));
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts.back().find(localize("Клановый Герб")), std::string::npos);

    user().m_clan.clear();
    makeClan({1, 0, 3.5 * kDay, 0, true, 12});
    click(page->getHideCheckBox());
    EXPECT_TRUE(page->isHideChecked());
    const core::Amf* mode = last("setMode");
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->get("mode").toString(), "hideClanInfo");
    EXPECT_TRUE(mode->get("toggle").toBool());
    // The count still includes the alert from the refused click, so 1 means that the accepted one
    // added none.
    EXPECT_EQ(alerts.size(), 1u);
}

TEST_F(ClanInfoPageTest, DescriptionCommandsAndPlainText) {
    makeClan({1, 0, 3.5 * kDay, 0, true, 0, 0, ""});
    EXPECT_EQ(page->getDescriptionEditor()->getText(), localize("У клана отсутствует описание"));
    user().m_clan.setDescription("<b>Сбор</b>");
    post(BusEvent::kClanDescriptionRead);
    // While idle, the angle brackets are turned into square ones, so tags in a description appear
    // as text and do not format it. Editing works on the stored text, or saving would write the
    // square brackets back.
    EXPECT_EQ(page->getDescriptionEditor()->getText(), "[b]Сбор[/b]") << "shown plain while idle";

    commands.clear();
    page->onPageShown();
    EXPECT_TRUE(last("getClanDescription"));

    click(page->getEditButton());
    EXPECT_FALSE(page->getInfoPanel()->isVisible());
    EXPECT_TRUE(page->getSaveButton()->isVisible());
    EXPECT_EQ(page->getDescriptionEditor()->getText(), "<b>Сбор</b>") << "the stored text is edited";
    page->getDescriptionEditor()->setText("<b>Сбор</b> в полдень");
    click(page->getSaveButton());
    const core::Amf* set = last("setClanDescription");
    ASSERT_TRUE(set);
    EXPECT_EQ(set->get("clanDescription").toString(), "<b>Сбор</b> в полдень");
    EXPECT_TRUE(page->getInfoPanel()->isVisible());
    EXPECT_FALSE(page->getSaveButton()->isVisible());

    // Giving up an edit asks for the description again, so the draft is replaced by the server's
    // text, and nothing is saved.
    commands.clear();
    click(page->getEditButton());
    page->getDescriptionEditor()->setText("черновик");
    click(page->getCancelButton());
    EXPECT_TRUE(last("getClanDescription"));
    EXPECT_FALSE(last("setClanDescription"));

    commands.clear();
    click(page->getEditButton());
    page->onWidgetEvent(page->getDescriptionEditor().get(), 0, GUIRichTextEdit::kUiEditingEnded, UiEventPoint());
    EXPECT_TRUE(last("getClanDescription")) << "the end of input gives up the edit";
    EXPECT_TRUE(page->getEditButton()->isVisible());

    commands.clear();
    click(page->getTaxButton());
    EXPECT_TRUE(last("payClanTax"));
}

TEST_F(ClanInfoPageTest, DescriptionListTakesTheRoomLeft) {
    makeClan({1});
    const auto& list = page->getPageList();
    // What the other rows of the page list leave over, with their spacing and margins. From a
    // scaled 320 upwards the description fills this room exactly; below that it takes 320 or its
    // content height, whichever is greater, and the page list has to scroll.
    const int available = list->getUsableHeight() - page->getInfoPanel()->getHeight() - list->getSpacing() -
                          page->getDissolveRow()->getHeight() - list->getSpacing() -
                          (page->getHeaderRow()->getHeight() + static_cast<int>(S(10.f))) -
                          (page->getSeparator()->getHeight() + static_cast<int>(S(10.f)));
    const int expected = available < static_cast<int>(S(320.f))
                             ? std::max(static_cast<int>(S(320.f)), page->getDescriptionList()->getContentHeight())
                             : available;
    EXPECT_EQ(page->getDescriptionList()->getHeight(), expected);
    // Editing hides the information panel, so the room is different and the height is checked
    // again: it must fit below the header row.
    click(page->getEditButton());
    EXPECT_LE(page->getDescriptionList()->getHeight(), list->getUsableHeight() - page->getHeaderRow()->getHeight());
}

}  // namespace
}  // namespace qm::test
