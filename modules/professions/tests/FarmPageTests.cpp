// The gathering professions page: the groups of the list with and without an active profession,
// another profession's row opening its change panel, the change panel's free changes, price and
// alert, a reputation shared by two professions, the selection kept across the window's
// closing, and the window's header following the shown profession.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/ExpandList.h"
#include "gui/GUILabel.h"
#include "gui/GUIMoney.h"
#include "gui/NamedColors.h"
#include "modules/professions/farm/FarmFrame.h"
#include "modules/professions/farm/FarmInfo.h"
#include "modules/professions/farm/FarmPage.h"
#include "modules/professions/farm/OtherProfessionInfo.h"
#include "modules/professions/reputations/ReputationGroupItem.h"
#include "modules/professions/tests/ProfessionsTestSupport.h"
#include "records/ReputationRanks.h"

namespace qm::test {
namespace {

namespace FarmUi = Gui::Professions::Farm;

// Tests the gathering page with three professions, each tied to its own reputation with three
// ranks, while the user's active profession, change count and money vary. These values are set
// before makePage(), because the page and its change panel are filled from them when they are
// built or opened. Tests open groups through the frame's list and then read the info panel beside
// it, the sent commands and the alerts. The last test adds a small window class to see which title
// and link the page puts in the header.
class FarmPageTest : public ProfessionsTest {
protected:
    // kTwin gets no record in SetUp(), so it is an unknown profession until a test stores one.
    static constexpr int kMiner = 21, kFisher = 22, kTwin = 23;
    // kUnlisted has no reputation record, which lets a test build a profession whose reputation
    // the page cannot list.
    static constexpr int kHerbRep = 90, kOreRep = 91, kFishRep = 92, kUnlisted = 93;

    void SetUp() override {
        ProfessionsTest::SetUp();
        // Starts from a copy of the world's professions, so those set up by the base fixture stay
        // and only the gathering ones are added or replaced.
        AmfLongMap<Prof> profs = world->getProfs();
        auto farm = [&](int id, const char* title, int order, int rep) {
            profs[id] = Prof(object({{"id", id}, {"title", title}, {"type", "farm"}, {"order", order},
                                     {"reputationId", rep}, {"description", std::string("О профессии ") + title},
                                     {"activeDescription", "Активна"}, {"link", "/wiki/farm"}}));
        };
        farm(kHerbalist, "Травник", 1, kHerbRep);
        farm(kMiner, "Рудокоп", 2, kOreRep);
        farm(kFisher, "Рыболов", 3, kFishRep);
        store(&World::setProfs, std::move(profs));
        AmfLongMap<Reputation> reputations;
        // Each reputation reads the user attribute "rep" plus its id, so 90 is fed by "rep90".
        for (const auto& [id, title] : std::vector<std::pair<int, const char*>>{
                 {kHerbRep, "Травничество"}, {kOreRep, "Рудное дело"}, {kFishRep, "Рыбная ловля"}})
            reputations[id] = Reputation(object({{"id", id}, {"title", title}, {"attr", "rep" + std::to_string(id)}}));
        store(&World::setReputations, std::move(reputations));
        core::Amf ranks = object({});
        int rankId = 900;
        // Rank ids run on across the reputations: 900 to 902 for the first, 903 to 905 for the
        // second, 906 to 908 for the third.
        for (int rep : {kHerbRep, kOreRep, kFishRep})
            for (int threshold : {100, 500, 2000}) {
                ranks[std::to_string(rankId)] = object({{"id", rankId}, {"title", "Ранг"}, {"attrValue", threshold},
                                                        {"reputationId", rep}});
                ++rankId;
            }
        store(&World::setReputationRanks, ReputationRanks::readFromAmf(ranks));
        // Only the herbalist's reputation has points: 600 is past the second threshold, 500, and
        // short of the third, 2000.
        user()->getData().m_attrs["rep90"] = 600;
        setSettings(3, 600);
        flush();
    }
    // Puts the user fields that these tests change back to zero before the base tear-down.
    void TearDown() override {
        auto& d = user()->getData();
        d.m_attrs.clear();
        d.m_activeFarmProf = 0;
        d.m_profChangeCnt = 0;
        d.m_money = 0;
        ProfessionsTest::TearDown();
    }
    // Replaces the whole settings record, so the recipe cost is given again although only the two
    // change values vary.
    void setSettings(int freeChanges, double price) {
        store(&World::setSettings, Settings(object({{"finishRecipeCost", 3}, {"freeProfChangeCnt", freeChanges},
                                                    {"profChangePrice", price}})));
    }
    std::vector<const Prof*> farmProfs() const {
        return {world->getProf(kHerbalist), world->getProf(kMiner), world->getProf(kFisher)};
    }
    // An empty list stands for the three default professions, so this helper cannot build a page
    // without any. The page is shown before it is returned.
    std::shared_ptr<FarmUi::Page> makePage(std::vector<const Prof*> profs = {}) {
        auto page = std::make_shared<FarmUi::Page>(nullptr, profs.empty() ? farmProfs() : profs, 1400, 700);
        page->init();
        page->onPageShown();
        return page;
    }
    // Writes each group as its title, a colon and its reputation ids. A group without reputations
    // ends at the colon, which makes an empty group visible in a comparison.
    static std::vector<std::string> packs(const FarmUi::Frame& frame) {
        std::vector<std::string> out;
        for (const auto& pack : frame.makeGroups()) {
            std::string line = pack.title + ":";
            for (const Reputation* r : pack.reputations) line += " " + std::to_string(r->m_fields.getInt(0));
            out.push_back(line);
        }
        return out;
    }
    static std::string labelText(GUIWidget& widget) {
        if (auto* label = dynamic_cast<GUILabel*>(&widget)) return label->getText();
        if (auto* frame = dynamic_cast<GUIFrame*>(&widget))
            for (const auto& child : frame->getChildren())
                if (auto text = labelText(*child); !text.empty()) return text;
        return "";
    }
    // Sends the click event straight to the widget, with itself as the sender; position,
    // visibility and opacity play no part.
    static void click(GUIWidget& button) { button.onWidgetEvent(&button, 0, GUIWidget::kUiClicked, {}); }
    // The static cast relies on the gathering page's frame holding a Farm::Info and does not check
    // it.
    static FarmUi::Info& infoOf(FarmUi::Page& page) { return static_cast<FarmUi::Info&>(*page.getFrame()->getInfo()); }
};

TEST_F(FarmPageTest, GroupsFollowTheActiveProfession) {
    struct Case {
        int active;
        std::vector<std::string> packs;
    };
    // kTwin has no profession record here, so its id counts as no active profession and the list
    // stays in one group.
    const Case cases[] = {
        {0, {"Список добывающих профессий: 90 91 92"}},
        {kMiner, {"Активная добывающая профессия: 91", "Другие добывающие профессии: 90 92"}},
        {kTwin, {"Список добывающих профессий: 90 91 92"}},  // not a profession
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.active);
        user()->getData().m_activeFarmProf = c.active;
        auto page = makePage();
        EXPECT_EQ(packs(*page->getFrame()), c.packs);
    }
    // An active profession whose reputation is not listed: an empty active group.
    AmfLongMap<Prof> profs = world->getProfs();
    // Now the twin exists and is active, but its reputation 93 is neither stored nor among the
    // page's professions.
    profs[kTwin] = Prof(object({{"id", kTwin}, {"title", "Иной"}, {"type", "farm"}, {"reputationId", kUnlisted}}));
    store(&World::setProfs, std::move(profs));
    user()->getData().m_activeFarmProf = kTwin;
    auto page = makePage();
    EXPECT_EQ(packs(*page->getFrame()),
              (std::vector<std::string>{"Активная добывающая профессия:", "Другие добывающие профессии: 90 91 92"}));
}

TEST_F(FarmPageTest, AnotherProfessionOpensItsChangePanelWithoutRankRows) {
    user()->getData().m_activeFarmProf = kHerbalist;
    auto page = makePage();
    auto frame = page->getFrame();
    auto other = frame->findGroup(kOreRep);
    ASSERT_TRUE(other);
    frame->getList()->expandGroup(other);
    // Another profession's group has no rank rows; the active one below has three, one for each
    // threshold.
    EXPECT_EQ(other->getItemCount(), 0);
    EXPECT_FALSE(infoOf(*page).isActiveShown());
    EXPECT_EQ(infoOf(*page).getOther()->getReputation(), world->getReputation(kOreRep));
    auto active = frame->findGroup(kHerbRep);
    frame->getList()->expandGroup(active);
    EXPECT_EQ(active->getItemCount(), 3);
    EXPECT_TRUE(infoOf(*page).isActiveShown());
}

TEST_F(FarmPageTest, TheChangePanelOffersFreeChangesThenThePriceAndAlertsWhenShort) {
    struct Case {
        // For a free change the line shows what is left, freeChanges - changes: 3 - 2 gives 1.
        // With 1 - 1 nothing is left and the price applies.
        const char* what;
        int freeChanges, changes, money;
        double price;
        std::string line;
        bool sends;
    };
    // Money equal to the price is enough. In the last case 100 is held against 100.7, and the
    // change is refused although the panel shows the price as 100, so the full price is compared
    // and not the truncated one.
    const Case cases[] = {
        {"free", 3, 2, 0, 600, "Количество бесплатных смен профессий: 1", true},
        {"money equal to the price", 1, 1, 600, 600, "Стоимость смены профессии: ", true},
        {"a price above the money", 1, 1, 100, 100.7, "Стоимость смены профессии: ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setSettings(c.freeChanges, c.price);
        auto& d = user()->getData();
        d.m_activeFarmProf = kHerbalist;
        d.m_profChangeCnt = c.changes;
        d.m_money = c.money;
        // Both lists collect over the whole test, so the counts below would include the earlier
        // cases.
        sent.clear();
        alerts.clear();
        auto page = makePage();
        page->getFrame()->getList()->expandGroup(page->getFrame()->findGroup(kOreRep));
        auto& panel = *infoOf(*page).getOther();
        // The free line needs only its label; the money widget at index 1 is looked up in the
        // priced cases alone.
        ASSERT_GE(panel.getCostRow()->getChildCount(), 1);
        auto label = std::dynamic_pointer_cast<GUILabel>(panel.getCostRow()->getChildAt(0));
        ASSERT_TRUE(label);
        EXPECT_EQ(label->getText(), c.line);
        // The same rule as the panel's: once the changes made reach the free ones, a price is
        // shown.
        if (c.freeChanges <= c.changes) {
            auto money = std::dynamic_pointer_cast<GUIMoney>(panel.getCostRow()->getChildAt(1));
            ASSERT_TRUE(money);
            EXPECT_EQ(money->getMoney(), static_cast<int>(c.price)) << "the price truncated";
            const auto colour = label->getColor();
            const auto brown = Gui::getNamedColor("brown");
            // An affordable price has the fixed text colour, one beyond the user's money the named
            // "brown".
            EXPECT_EQ(std::vector<int>({colour.r, colour.g, colour.b}),
                      c.sends ? std::vector<int>({112, 78, 39}) : std::vector<int>({brown.r, brown.g, brown.b}));
        }
        // Money arriving after the panel was filled changes nothing until it is filled again.
        d.m_money = 100000;
        ASSERT_EQ(panel.getActivateRow()->getChildCount(), 1);
        // The money now covers any price in the table, yet the short case must still raise its
        // alert: the choice was made when the panel was filled.
        click(*panel.getActivateRow()->getChildAt(0));
        if (c.sends) {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].get("cmd").toString(), "changeActiveFarmProf");
            EXPECT_EQ(sent[0].get("id").toInt(), kMiner);
            EXPECT_TRUE(alerts.empty());
        } else {
            EXPECT_TRUE(sent.empty());
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_EQ(alerts[0].title, "Информация");
            ASSERT_EQ(alerts[0].buttons.size(), 1u);
            EXPECT_EQ(alerts[0].buttons.front().text, "Банк");
            EXPECT_EQ(alerts[0].buttons.front().style, "Green");
            EXPECT_EQ(alerts[0].buttons.front().tag, -63);
        }
    }
}

TEST_F(FarmPageTest, TheLaterProfessionOfASharedReputationSuppliesTheTextAndTheId) {
    AmfLongMap<Prof> profs = world->getProfs();
    // The twin shares the miner's reputation and has its own description and id.
    profs[kTwin] = Prof(object({{"id", kTwin}, {"title", "Двойник"}, {"type", "farm"}, {"reputationId", kOreRep},
                                {"description", "Двойник рудокопа"}}));
    store(&World::setProfs, std::move(profs));
    user()->getData().m_activeFarmProf = kHerbalist;
    // The order matters: the twin comes after the miner, so it takes over the entry for the shared
    // reputation.
    auto page = makePage({world->getProf(kHerbalist), world->getProf(kMiner), world->getProf(kTwin)});
    EXPECT_EQ(page->profOfReputation(kOreRep), world->getProf(kTwin));
    page->getFrame()->getList()->expandGroup(page->getFrame()->findGroup(kOreRep));
    click(*infoOf(*page).getOther()->getActivateRow()->getChildAt(0));
    ASSERT_EQ(sent.size(), 1u);
    // The command carries the twin's id, so the button uses the same lookup as profOfReputation().
    EXPECT_EQ(sent[0].get("id").toInt(), kTwin);
}

TEST_F(FarmPageTest, ClosingTheWindowKeepsTheSelectionForTheNextUpdate) {
    user()->getData().m_activeFarmProf = kHerbalist;
    auto page = makePage();
    auto group = page->getFrame()->findGroup(kHerbRep);
    page->getFrame()->getList()->expandGroup(group);
    group->selectItem(group->getItemAt(0));
    // A copy, because the frame that holds the selection is dropped when the window closes.
    const auto selection = page->getFrame()->getSelection();
    ASSERT_TRUE(selection.valid && selection.rankId);
    page->onWindowClosed();
    // getFrameIfBuilt() is used to check this, and the frame is built again by the update() that
    // follows.
    EXPECT_FALSE(page->getFrameIfBuilt());
    page->update();
    // Found anew in the rebuilt frame; the earlier group pointer belongs to the old one.
    auto restored = page->getFrame()->findGroup(kHerbRep);
    ASSERT_TRUE(restored && restored->isExpanded());
    EXPECT_EQ(page->getFrame()->getSelection().rankId, selection.rankId);
}

/// A window whose header area is a plain frame.
class HeaderWindow : public Gui::Professions::WindowBase {
public:
    // Created on first use and then kept, so whatever the page puts into the frame can be read
    // back by title().
    std::shared_ptr<GUIFrame> getHeaderFrame() override {
        if (!m_header) m_header = GUIFrame::create(600, 60);
        return m_header;
    }
    // The first label met on the way down is taken as the title. Without a header frame or any
    // label the result is empty.
    std::string title() const {
        std::vector<std::string> texts;
        if (m_header) collect(*m_header, texts);
        return texts.empty() ? "" : texts.front();
    }
    void clickDetails() {
        auto button = getTitleButton(getDetailsButtonIndex());
        if (button) button->onWidgetEvent(button.get(), 0, GUIWidget::kUiClicked, {});
    }
    // Full opacity is read as armed. Unlike clickDetails(), this needs the button to exist.
    bool detailsArmed() { return getTitleButton(getDetailsButtonIndex())->getOpacity() == 255; }

private:
    // Goes depth first and parent before children, so the texts come out in the order of the child
    // lists, and front() is the topmost first label.
    static void collect(const GUIWidget& widget, std::vector<std::string>& out) {
        if (const auto* label = dynamic_cast<const GUILabel*>(&widget)) out.push_back(label->getStoredText());
        if (const auto* frame = dynamic_cast<const GUIFrame*>(&widget))
            for (const auto& child : frame->getChildren())
                if (child) collect(*child, out);
    }
    std::shared_ptr<GUIFrame> m_header;
};

TEST_F(FarmPageTest, TheHeaderFollowsTheShownProfessionAndNamesThePageWithNothingShown) {
    AmfMap<Url> urls;
    urls["profs"] = Url(object({{"id", 1}, {"code", "profs"}, {"title", "Профессии"}, {"url", "/wiki/professions"}}));
    store(&World::setUrls, std::move(urls));
    user()->getData().m_activeFarmProf = kHerbalist;
    auto window = std::make_shared<HeaderWindow>();
    window->init();
    // The page gets a plain pointer to the window. The window is declared first and so is
    // destroyed after the page.
    auto page = std::make_shared<FarmUi::Page>(window.get(), farmProfs(), 1400, 700);
    page->init();
    page->onPageShown();
    EXPECT_EQ(window->title(), "Добывающие профессии");
    window->clickDetails();
    // The entry holds a path only; the site's host is put in front of it when the link is opened.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://site.org/wiki/professions"}));
    // The active profession's details, then another one's change panel.
    auto frame = page->getFrame();
    // With a group open, the title becomes the reputation's name and the link that of its
    // profession, in place of the page's own.
    frame->getList()->expandGroup(frame->findGroup(kHerbRep));
    EXPECT_EQ(window->title(), "Травничество");
    window->clickDetails();
    EXPECT_EQ(opened.back(), "https://site.org/wiki/farm");
    frame->getList()->expandGroup(frame->findGroup(kOreRep));
    EXPECT_EQ(window->title(), "Рудное дело");
    // Collapsed: the page's own title again.
    auto ore = frame->findGroup(kOreRep);
    ore->collapse();
    // The toggle is reported to the frame by hand, since collapse() is called on the row directly
    // and not through a click in the list.
    frame->onGroupToggled(ore);
    EXPECT_EQ(window->title(), "Добывающие профессии");
    // Without the "profs" entry the link is empty and the button inert.
    store(&World::setUrls, AmfMap<Url>());
    // Called directly after the url table is emptied, so that the header is filled again without
    // its link.
    page->updateHeader();
    EXPECT_FALSE(window->detailsArmed());
}

}  // namespace
}  // namespace qm::test
