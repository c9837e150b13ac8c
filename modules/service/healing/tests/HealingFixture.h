/*
 * Gives the healing tests a known world and the tools to act on it. SetUp brings the main screen
 * to the world state, fills the static tables, ties the server clock to a member and only then
 * empties the command and alert captures, so a test counts just what it caused itself. Tests build
 * buffs, injuries and offers with the static builders, hand them to a window, click through
 * press() or pressInMessage(), and read the outcome from commands(), alerts and the text
 * collectors. TearDown undoes the global state, since the world and the clock function outlive one
 * test.
 */
#pragma once
// The healing windows on the main screen in the world state: the static tables of injuries, heal
// ranks, item templates, qualities and settings, the player's buffs, skills and money, the server
// clock, the command capture, the alerts and the message window.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Hooks.h"
#include "data/AchievementToItemRecords.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUILabel.h"
#include "gui/MessageWindows.h"
#include "gui/GuiUnits.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/service/healing/GUIHealRequested.h"
#include "modules/service/healing/GUIHealerDialog.h"
#include "protocol/events/FarmEvents.h"
#include "records/FightResultRecords.h"
#include "records/ItemClassRecords.h"
#include "user/tests/UserModelFixture.h"

namespace qm::test {

// Tests derive from this class and call its SetUp first and its TearDown last, so that their own
// window reference is gone before the main screen is torn down.
class HealingFixture : public UserModelFixture {
protected:
    // Item templates: the injuries' items, the heal ranks' collection items.
    static constexpr int kTornTpl = 9136;      // quality 2
    static constexpr int kFractureTpl = 9140;  // quality 4
    static constexpr int kPlainTpl = 9141;     // quality 0
    static constexpr int kBruiseTpl = 9150;    // quality 1
    static constexpr int kScratchTpl = 9151;   // quality 1
    static constexpr int kRankTwoItem = 501;   // the collection item of quality 2
    static constexpr int kRankFourItem = 502;  // the collection item of quality 4
    // Injury templates.
    static constexpr int kTorn = 7;      // K 1.5
    static constexpr int kFracture = 8;  // K 2
    static constexpr int kPlain = 9;     // K 3
    static constexpr int kBruise = 11;   // K 1.75
    static constexpr int kScratch = 12;  // K 1.75
    // The builders count their times from this constant and not from the member now, so moving the
    // clock during a test leaves the injuries' expiry where it was.
    static constexpr double kNow = 100000.0;

    void SetUp() override {
        UserModelFixture::SetUp();
        gui->setState(MainGUI::kStateLoading);
        gui->setState(MainGUI::kStateWorld);
        flush();
        World* world = World::getInstance();
        // In each record key 1 holds the title the rows show and key 25 the quality noted beside
        // the constants.
        setItemTpls({{kTornTpl, {{1, std::string("Рваная рана")}, {25, 2}}},
                     {kFractureTpl, {{1, std::string("Перелом")}, {25, 4}}},
                     {kPlainTpl, {{1, std::string("Царапина")}, {25, 0}}},
                     {kBruiseTpl, {{1, std::string("Ушиб")}, {25, 1}}},
                     {kScratchTpl, {{1, std::string("Ссадина")}, {25, 1}}},
                     {kRankTwoItem, {{1, std::string("Бинт")}, {25, 2}}},
                     {kRankFourItem, {{1, std::string("Шина")}, {25, 4}}}});
        AmfLongMap<Template::InjuryTpl> injuries;
        for (auto [id, k] : std::vector<std::pair<int, double>>{
                 {kTorn, 1.5}, {kFracture, 2.0}, {kPlain, 3.0}, {kBruise, 1.75}, {kScratch, 1.75}})
            injuries[id] = Template::InjuryTpl(object({{"id", id}, {"injuryHealK", k}}));
        world->setInjuries(std::move(injuries));
        AmfLongMap<HealRank> ranks;
        // A healer of rank 1 can treat the torn wound (quality 2) but not the fracture (quality
        // 4), which needs rank 2.
        ranks[1] = HealRank(object({{"id", 1}, {"quality", 2}, {"itemTplId", kRankTwoItem}}));
        ranks[2] = HealRank(object({{"id", 2}, {"quality", 4}, {"itemTplId", kRankFourItem}}));
        world->setHealRanks(std::move(ranks));
        AmfLongMap<Quality> qualities;
        // Quality 2 alone has a record here, so the other qualities used by the items have no
        // colour of their own.
        qualities[2] = Quality(object({{"id", 2}, {"color", "#3C78FF"}}));
        world->setQualities(std::move(qualities));
        setSettings({{28, 10}, {30, 10.9}});
        now = kNow;
        // The function reads the member at each call, so a test moves the clock by assigning to
        // now. It holds a pointer to this fixture, which is why TearDown has to remove it.
        Utils::setServerTimeFunction([this] { return now; });
        // A percentage: a raw price of 90 becomes 108.
        data().m_skills["injuryHealMult"] = 120.0;
        data().m_money = 1000;
        data().m_buffs.clear();
        // Emptied last, so that nothing sent or shown while the screen was set up enters a test's
        // counts.
        sent.clear();
        alerts.clear();
    }
    void TearDown() override {
        // Without this the clock would go on calling into a destroyed fixture.
        Utils::setServerTimeFunction(nullptr);
        World* world = World::getInstance();
        // The world is shared by the whole test program, so the tables are emptied here instead of
        // leaking into the next test.
        world->setInjuries(AmfLongMap<Template::InjuryTpl>());
        world->setHealRanks(AmfLongMap<HealRank>());
        world->setQualities(AmfLongMap<Quality>());
        data().m_skills.clear();
        data().m_buffs.clear();
        // The screen goes while the base fixture is still up; the base TearDown comes after it.
        gui->setState(MainGUI::kStateTornDown);
        UserModelFixture::TearDown();
    }

    /// One of the player's buffs: an injury expiring `left` seconds from now.
    static void addInjuryBuff(int buffId, int itemTplId, int injuryId, double left) {
        // Adding a second buff under the same id replaces the first. The buff began 10 seconds
        // before kNow; a negative left would make it already expired.
        data().m_buffs[buffId] = BuffData(object({{"id", buffId},
                                                  {"itemTplId", itemTplId},
                                                  {"createTime", kNow - 10},
                                                  {"expireTime", kNow + left},
                                                  {"injuryId", injuryId}}));
    }
    static Injury injury(int id, int itemTplId, int injuryId, double left) {
        // The same times as a buff, but with the two nicks of the healer dialog's view: the one
        // who caused the injury is a constant, and the target is the patient the tests ask about.
        return Injury(object({{"id", id},
                              {"injuryId", injuryId},
                              {"itemTplId", itemTplId},
                              {"createTime", kNow - 10},
                              {"expireTime", kNow + left},
                              {"initNick", "Медведь"},
                              {"targetNick", "Пациент"}}));
    }
    /// A "healRequested" event of the healer over those buff ids.
    static std::shared_ptr<HealRequested> offer(const std::string& healer, std::vector<int> buffIds,
                                                int cost) {
        core::Amf injuries(core::AmfKind::Array);
        // The buff ids travel as the keys of the table. The value is the same 7 for each of them,
        // so a window can tell the injuries apart only by the key. An empty list gives an offer
        // without injuries.
        for (int id : buffIds) injuries[std::to_string(id)] = 7;
        return std::make_shared<HealRequested>(object({{"healer", person(healer, {{"level", 5}})},
                                                       {"injuries", injuries},
                                                       {"cost", cost},
                                                       {"expireTime", kNow + 120}}));
    }
    /// The commands of that name sent so far.
    std::vector<core::Amf> commands(const std::string& name) const {
        // Returns copies in sending order and removes nothing from the capture, so the counts add
        // up over the whole test; that is what lets a test prove a command went out exactly once.
        std::vector<core::Amf> out;
        for (const core::Amf& command : sent)
            if (command.get("cmd").toString() == name) out.push_back(command);
        return out;
    }
    static void press(GUIWidget& window, const std::shared_ptr<GUIWidget>& button) {
        // A null button ends only this helper: the failure is recorded and the calling test runs
        // on.
        ASSERT_TRUE(button);
        // The window's handler is called directly, so neither the button's enabled state nor its
        // target plays a part. The flush then delivers what the click has posted.
        window.onWidgetEvent(button.get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
        flush();
    }
    /// Every label text under the node, depth first.
    static void labelTexts(const cocos2d::CCNode& node, std::vector<std::string>& out) {
        // A label's own text comes before the texts below it. The starting node itself is not
        // looked at, and hidden nodes are included, since visibility is not checked.
        for (const auto& child : node.getChildren()) {
            if (auto* label = dynamic_cast<GUILabel*>(child.get())) out.push_back(label->getStoredText());
            labelTexts(*child, out);
        }
    }
    static std::vector<std::string> labelTexts(const cocos2d::CCNode& node) {
        std::vector<std::string> out;
        labelTexts(node, out);
        return out;
    }
    /// Every rich text under the node, depth first.
    static void richTexts(const cocos2d::CCNode& node, std::vector<std::string>& out) {
        for (const auto& child : node.getChildren()) {
            // The text is taken with its markup, so a price reads as "{MONEY 50}" in the
            // comparisons.
            if (auto* view = dynamic_cast<GUIRichTextView*>(child.get())) out.push_back(view->getText());
            richTexts(*child, out);
        }
    }
    static std::vector<std::string> richTexts(const cocos2d::CCNode& node) {
        std::vector<std::string> out;
        richTexts(node, out);
        return out;
    }
    /// Runs the action of the tileset button carrying the caption in the open message window.
    bool pressInMessage(const std::string& caption) {
        auto window = gui->getMessageWindow();
        // The checks run from left to right: without a window, or with a closed one, the result is
        // false and no child is touched.
        return window && window->isOpen() && pressCaption(*window, caption);
    }
    static bool pressCaption(const cocos2d::CCNode& node, const std::string& caption) {
        for (const auto& child : node.getChildren()) {
            auto* button = dynamic_cast<Gui::Button::ClickableTilesetButton*>(child.get());
            // Buttons without an action are passed over, but their children are still searched.
            if (button && button->getAction()) {
                const std::vector<std::string> texts = labelTexts(*button);
                // The caption has to match a whole label text, not a part of it.
                if (std::find(texts.begin(), texts.end(), caption) != texts.end()) {
                    button->getAction()();
                    flush();
                    // Leaves at once after the action, which may close the window and change the
                    // very children this loop is walking over.
                    return true;
                }
            }
            // The search stops at the first match, so one call runs at most one action.
            if (pressCaption(*child, caption)) return true;
        }
        return false;
    }

    /// The server clock the prices and the rows read.
    double now = kNow;
};

}  // namespace qm::test
