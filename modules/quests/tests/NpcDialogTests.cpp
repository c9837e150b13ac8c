// The NPC dialog on the main screen (1120 x 720), driven by posted "npcDialog" events and
// "processQuest" replies and by clicks: the quest list, its tabs, the conversation, the answers
// and the commands sent; and its three slots.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/Tileset.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/widgets/GUITab.h"
#include "gui/widgets/GUITabPanel.h"
#include "modules/main_screen/tests/KeptWorldWindows.h"
#include "modules/quests/GUINpcDialog.h"
#include "modules/quests/NpcDialogSlots.h"
#include "tests/support/TestAtlas.h"
#include "user/tests/UserModelFixture.h"

namespace {

using core::Amf;
using qm::test::object;

// The one NPC template the fixture stores. Another id, such as the 55 used below, stands for an
// NPC without a template.
constexpr int kElder = 1;

// Server events and replies are posted and take effect at flush(), while clicks and tab presses go
// straight to the dialog's onWidgetEvent. The helpers flush before they return, so a test can
// check the dialog and the sent commands right after calling them.
class NpcDialog : public qm::test::UserModelFixture {
protected:
    void SetUp() override {
        UserModelFixture::SetUp();
        qm::test::loadTestAtlas();
        AmfMap<AmfMap<int>> enums;
        enums["moneyType"]["game"] = 1;
        int value = 0;
        // The statuses are numbered by their place in this list: none 0, availableTalk 1, inFight
        // 2, available 3, availableSoon 4, availableReusable 5, active 6. The tests pass these
        // numbers to quest(), so a name put in the middle would change what they mean.
        for (const char* name :
             {"none", "availableTalk", "inFight", "available", "availableSoon", "availableReusable", "active"})
            enums["questStatus"][name] = value++;
        World::getInstance()->setEnum(std::move(enums));
        AmfLongMap<Npc> npcs;
        // The record is filled by field index: 0 is the id, 1 the name shown as the window's
        // title, and 5 the greeting that opens the quest list.
        npcs[kElder].m_fields[0] = kElder;
        npcs[kElder].m_fields[1] = std::string("Старейшина Велимир");
        npcs[kElder].m_fields[2] = std::string();
        npcs[kElder].m_fields[5] = std::string("Здравствуй, путник!");
        World::getInstance()->setNpcs(std::move(npcs));
        data().name = "Гость";
        // Called before the state changes that bring up the main screen, and paired with stop()
        // under the same name in TearDown.
        qm::test::KeptWorldWindows::start("NpcDialog", {},
                                          {"GUIPersWindow", "GUIFightWidgets", "GUIGiftsWindow",
                                           "GUIPartyLootDialog", "GUILootDistribution"});
        gui->setState(MainGUI::kStateLoading);
        gui->setState(MainGUI::kStateWorld);
        flush();
        // The dialog belongs to the main screen and is looked up by name. A missing window or one
        // of another type gives null, and the assertion then ends the test in set-up.
        dialog = std::dynamic_pointer_cast<GUINpcDialog>(gui->findChildByName("npcDialog", false, false));
        ASSERT_TRUE(dialog);
    }
    void TearDown() override {
        // The test's own reference goes first, so that it does not keep the dialog alive while the
        // gui is torn down.
        dialog.reset();
        World::getInstance()->setNpcs(AmfLongMap<Npc>());
        gui->setState(MainGUI::kStateTornDown);
        qm::test::KeptWorldWindows::stop("NpcDialog");
        UserModelFixture::TearDown();
    }

    // The key is made from the id, so quest 1 carries "k1". A test can then see that a command
    // used the key of the right quest.
    static Amf quest(int questId, int status, const std::string& title, int pointId = 0) {
        return object({{"questId", questId}, {"title", title}, {"status", status}, {"pointId", pointId},
                       {"key", "k" + std::to_string(questId)}});
    }
    /// "npcDialog" from the elder with the quests keyed as given.
    void openWith(const Amf& quests, int npcId = kElder) {
        // The keys of the quests object are separate from the questId inside each entry: the
        // dialog selects and tabs a quest by its key but sends its questId.
        postServerData(event("npcDialog", {{"npcId", npcId}, {"quests", quests}, {"items", false}}));
        flush();
    }
    /// The elder's usual list: "Первые шаги" to talk to, "Дорога на север" waiting.
    void openElder() {
        // Status 1 is availableTalk, which can be chosen, and status 4 is availableSoon, which can
        // not.
        openWith(object({{"1", quest(1, 1, "Первые шаги")}, {"2", quest(2, 4, "Дорога на север")}}));
    }
    void reply(std::initializer_list<std::pair<std::string, Amf>> fields) {
        postReply("processQuest", object(fields));
        flush();
    }
    static Amf subpoints(std::initializer_list<std::tuple<int, int, const char*>> rows) {
        // Rows are stored under their id, with the order as a field inside, so the order in which
        // answers appear has to come from sorting and not from the way the test lists them.
        Amf out = object({});
        for (const auto& [id, order, text] : rows)
            out[std::to_string(id)] = object({{"subpointId", id}, {"order", order}, {"text", text}, {"key", "s"}});
        return out;
    }
    /// The frame's slots of the kind as the player sees them, top to bottom (the frame keeps the
    /// last added, of the highest order, first).
    template <class Slot>
    std::vector<std::shared_ptr<Slot>> slots(const std::shared_ptr<GUIFrame>& frame) {
        std::vector<std::shared_ptr<Slot>> out;
        const auto& children = frame->getChildren();
        // The cast picks out one kind of slot. The greeting and the quest entries share the
        // conversation frame, and this lets a test count them apart.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (auto slot = std::dynamic_pointer_cast<Slot>(*it)) out.push_back(slot);
        return out;
    }
    std::vector<std::string> answerTexts() {
        std::vector<std::string> out;
        for (const auto& slot : slots<GUIAnswerSlot>(dialog->getAnswers())) out.push_back(slot->getAnswerText());
        return out;
    }
    // The list tab has tag -1 and a quest's tab has its key plus one: key 0 gives tag 1 and key 1
    // gives tag 2.
    std::vector<int> tabTags() {
        std::vector<int> out;
        for (const auto& tab : dialog->getQuestTabs()->getTabs()) out.push_back(tab->getTag());
        return out;
    }
    std::vector<Amf> sentQuests() {
        std::vector<Amf> out;
        // Filtered by command name, so that other commands do not upset the counts in the tests.
        for (const Amf& command : sent)
            if (command.get("cmd").toString() == "processQuest") out.push_back(command);
        return out;
    }
    void click(int eventId, GUIWidget* sender) {
        dialog->onWidgetEvent(sender, eventId, GUIWidget::kUiClicked, UiEventPoint{});
        dialog->update(0.f);  // the deferred choice of an entry
        flush();
    }
    void pressTab(int tag, int code = GUITabPanel::kUiTabSelected) {
        UiEventPoint point;
        // A tab event carries the tab's tag in the y of its point, which is a 16-bit field, hence
        // the cast.
        point.y = static_cast<std::int16_t>(tag);
        dialog->onWidgetEvent(dialog->getQuestTabs().get(), GUINpcDialog::kTabsEventId, code, point);
        flush();
    }

    std::shared_ptr<GUINpcDialog> dialog;
};

TEST_F(NpcDialog, TheListShowsTheGreetingTheQuestsAndTheirTabs) {
    openElder();
    ASSERT_TRUE(dialog->isOpen());
    EXPECT_EQ(dialog->getTitleLabel()->getStoredText(), "СТАРЕЙШИНА ВЕЛИМИР");  // titles show upper-cased
    EXPECT_EQ(dialog->getCaptionLabel()->getStoredText(), "Список квестов");
    // The key -1 means that no quest is chosen and the list is shown.
    EXPECT_EQ(dialog->getSelectedQuestKey(), -1);
    const auto lines = slots<GUIConversationSlot>(dialog->getConversation());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FALSE(lines[0]->isPlayerSide());
    const auto entries = slots<GUIDialogSlot>(dialog->getConversation());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]->getTitleLabel()->getStoredText(), "Первые шаги");
    EXPECT_TRUE(entries[0]->isInteractive());
    EXPECT_FALSE(entries[1]->isInteractive());  // "availableSoon"
    // The list tab and the first quest's; the waiting quest has none.
    EXPECT_EQ(tabTags(), (std::vector<int>{-1, 2}));
    EXPECT_EQ(answerTexts(), std::vector<std::string>{"Уйти"});
    // The answers hang below the window and never exceed the room there.
    EXPECT_LE(dialog->getAnswerList()->getHeight(), dialog->getAnswerHeightLimit());
    // The limit is the y of the window's lower edge. As y grows upwards from the bottom of the
    // screen, this is also the room left below the window.
    EXPECT_EQ(dialog->getAnswerHeightLimit(), dialog->getTop() - dialog->getHeight());
}

TEST_F(NpcDialog, StatusIconsByName) {
    // This name borrows the icon of another status, while "available" leads to a file of its own
    // name.
    EXPECT_EQ(NpcDialogSlots::statusIconPath("availableTalk"), "static/data/gui/icons/availableReusable.png");
    EXPECT_EQ(NpcDialogSlots::statusIconPath("available"), "static/data/gui/icons/available.png");
    EXPECT_EQ(NpcDialogSlots::statusIconPath(""), "static/data/gui/icons/.png");
    // A name with a slash in it gives no path at all, so the result stays inside the icon folder.
    EXPECT_EQ(NpcDialogSlots::statusIconPath("../x"), "");
    EXPECT_EQ(NpcDialogSlots::statusIconPath("a/b"), "");
    // An unknown status: the empty name's icon, and the entry is still chosen and tabbed.
    openWith(object({{"1", quest(1, 99, "Странное")}}));
    const auto entries = slots<GUIDialogSlot>(dialog->getConversation());
    ASSERT_EQ(entries.size(), 1u);
    // Status 99 lies outside the numbers 0 to 6 set up above. Not finding a name does not block
    // the entry, whereas the known status 4 does.
    EXPECT_TRUE(entries[0]->isInteractive());
    EXPECT_EQ(tabTags(), (std::vector<int>{-1, 2}));
}

TEST_F(NpcDialog, ChoosingAQuestSendsItsFirstStepAndTheReplyDrawsTheConversation) {
    openElder();
    auto entry = slots<GUIDialogSlot>(dialog->getConversation())[0];
    click(GUINpcDialog::kQuestEntryEventId, entry.get());
    // The selection holds the key from the event, 1, while the selected tab carries the tag 2, one
    // more than the key.
    EXPECT_EQ(dialog->getSelectedQuestKey(), 1);
    EXPECT_EQ(dialog->getQuestTabs()->getSelectedTab()->getTag(), 2);
    ASSERT_EQ(sentQuests().size(), 1u);
    const Amf first = sentQuests()[0];
    EXPECT_EQ(first.get("npcId").toInt(), kElder);
    EXPECT_EQ(first.get("questId").toInt(), 1);
    EXPECT_EQ(first.get("key").toString(), "k1");
    // The first step asks for the history and names no point. The answer further down does the
    // opposite: it names point 11 and asks for no history.
    EXPECT_TRUE(first.get("history").toBool());
    EXPECT_FALSE(first.hasKey("pointId"));
    // Choosing a quest clears the list at once, and the conversation stays empty until the reply
    // arrives.
    EXPECT_TRUE(slots<GUIConversationSlot>(dialog->getConversation()).empty());

    reply({{"pointId", 11},
           {"text", "Рад видеть новое лицо."},
           {"history", object({{"0", object({{"npcId", 1}, {"text", "Раньше"}})}, {"1", object({{"npcId", 0}, {"text", "Я"}})}})},
           {"subpoints", subpoints({{7, 2, "(2, 7)"}, {9, 1, "(1, 9)"}, {3, 1, "(1, 3)"}})}});
    EXPECT_EQ(dialog->getCaptionLabel()->getStoredText(), "Первые шаги");
    const auto lines = slots<GUIConversationSlot>(dialog->getConversation());
    // Two lines of history and the reply's own text make three. A history entry with npcId 0 is
    // the player's, and the others here are the NPC's.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_FALSE(lines[0]->isPlayerSide());
    EXPECT_TRUE(lines[1]->isPlayerSide());
    EXPECT_FALSE(lines[2]->isPlayerSide());
    // Answers are sorted by order and then by id. The reply gave (2, 7), (1, 9), (1, 3); the two
    // with order 1 come first, and 3 goes before 9.
    EXPECT_EQ(answerTexts(), (std::vector<std::string>{"(1, 3)", "(1, 9)", "(2, 7)"}));
    // Scrolled to the end.
    const int range = dialog->getConversationList()->getMaxScroll();
    // The end of the scroll is one less than the range, so a range of 200 would stop at 199.
    // Ranges of 0 and 1 both leave the position at 0.
    EXPECT_EQ(dialog->getConversationList()->getScrollPosition(), range < 2 ? 0 : range - 1);
    EXPECT_LE(dialog->getAnswerList()->getHeight(), dialog->getAnswerHeightLimit());

    // An answer: the player's line at once, the other tabs locked, then the command.
    auto answer = slots<GUIAnswerSlot>(dialog->getAnswers())[1];
    click(GUINpcDialog::kAnswerEventId, answer.get());
    const auto after = slots<GUIConversationSlot>(dialog->getConversation());
    // The three lines already there and the player's own. No reply has come yet, so the dialog
    // adds this line by itself.
    ASSERT_EQ(after.size(), 4u);
    EXPECT_TRUE(after[3]->isPlayerSide());
    // Tabs -1 and 2 are present, so this means that the list tab is locked and the quest's own tab
    // stays open.
    for (const auto& tab : dialog->getQuestTabs()->getTabs()) EXPECT_EQ(tab->isInteractive(), tab->getTag() == 2);
    ASSERT_EQ(sentQuests().size(), 2u);
    const Amf answered = sentQuests()[1];
    EXPECT_EQ(answered.get("subpointId").toInt(), 9);
    // The point comes from the last reply, and the key "s" from the chosen subpoint and not from
    // the quest, whose key is "k1".
    EXPECT_EQ(answered.get("pointId").toInt(), 11);
    EXPECT_EQ(answered.get("key").toString(), "s");
    EXPECT_FALSE(answered.get("history").toBool());

    // Back to the list with quests: fresh, unlocked tabs.
    reply({{"pointId", 0}, {"quests", object({{"1", quest(1, 6, "Первые шаги")}, {"2", quest(2, 3, "Дорога на север")}})}});
    EXPECT_TRUE(dialog->isOpen());
    EXPECT_EQ(dialog->getSelectedQuestKey(), -1);
    // A reply with point 0 and quests brings the list back. The second quest now has status 3 in
    // place of 4, so it gains a tab, with tag 3 for key 2.
    EXPECT_EQ(tabTags(), (std::vector<int>{-1, 2, 3}));
    for (const auto& tab : dialog->getQuestTabs()->getTabs()) EXPECT_TRUE(tab->isInteractive());
    // "Уйти" closes the window and sends nothing.
    auto leave = slots<GUIAnswerSlot>(dialog->getAnswers())[0];
    click(GUINpcDialog::kLeaveEventId, leave.get());
    EXPECT_FALSE(dialog->isOpen());
    EXPECT_EQ(sentQuests().size(), 2u);
    EXPECT_TRUE(dialog->getQuestTabs()->getTabs().empty());
    EXPECT_TRUE(dialog->getConversation()->getChildren().empty());
}

TEST_F(NpcDialog, TabsChooseQuestsTheListTabSendsNothingAndAStepWithoutQuestsCloses) {
    openElder();
    pressTab(-1);
    EXPECT_TRUE(sentQuests().empty());
    EXPECT_EQ(dialog->getCaptionLabel()->getStoredText(), "Список квестов");
    // Pressing the tab that is already selected arrives under its own code, and the dialog must
    // not take it as a new choice.
    pressTab(2, GUITabPanel::kUiSelectedTabPressed);
    EXPECT_TRUE(sentQuests().empty());
    pressTab(2);
    ASSERT_EQ(sentQuests().size(), 1u);
    EXPECT_EQ(sentQuests()[0].get("questId").toInt(), 1);

    // Point 0 with no quests closes the dialog, where the same point with quests would return to
    // the list.
    reply({{"pointId", 0}, {"quests", object({})}});
    EXPECT_FALSE(dialog->isOpen());
    // 125 while closed changes nothing.
    const std::size_t children = dialog->getConversation()->getChildren().size();
    // The number of children was taken before this reply, so the check compares the closed dialog
    // with itself and does not assume how many it keeps.
    reply({{"pointId", 5}, {"text", "Ещё"}, {"subpoints", subpoints({{1, 1, "Да"}})}});
    EXPECT_EQ(dialog->getConversation()->getChildren().size(), children);
    EXPECT_TRUE(dialog->getAnswers()->getChildren().empty());
}

// Quests sent as an array: key 0 gets tab 1, key 1 tab 2, and each sends its own quest.
TEST_F(NpcDialog, AQuestKeyedZeroKeepsItsOwnTab) {
    Amf quests(core::AmfKind::Array);
    quests.append(quest(40, 3, "Нулевой"));
    quests.append(quest(41, 3, "Первый"));
    openWith(quests);
    EXPECT_EQ(tabTags(), (std::vector<int>{-1, 1, 2}));
    pressTab(1);
    ASSERT_EQ(sentQuests().size(), 1u);
    // The two quests differ in questId, so a tab that sent its neighbour's quest would show up as
    // 41 here.
    EXPECT_EQ(sentQuests()[0].get("questId").toInt(), 40);
    pressTab(2);
    ASSERT_EQ(sentQuests().size(), 2u);
    EXPECT_EQ(sentQuests()[1].get("questId").toInt(), 41);
}

TEST_F(NpcDialog, WithoutTheNpcTemplateNothingIsShownButAnswersAre) {
    openWith(object({{"1", quest(1, 3, "Первые шаги")}}), 55);
    ASSERT_TRUE(dialog->isOpen());
    EXPECT_TRUE(dialog->getConversation()->getChildren().empty());
    EXPECT_TRUE(dialog->getQuestTabs()->getTabs().empty() || tabTags() == std::vector<int>{-1});
    // Called directly, since without the template there is no entry to click.
    dialog->showQuest(1, false);
    reply({{"pointId", 3}, {"text", "Скрыто"}, {"history", object({{"0", object({{"npcId", 55}, {"text", "x"}})}})},
           {"subpoints", subpoints({{1, 1, "Да"}})}});
    // Neither the history nor the reply's text is drawn without a template, but the answers are,
    // so the player can still go on.
    EXPECT_TRUE(slots<GUIConversationSlot>(dialog->getConversation()).empty());
    EXPECT_EQ(answerTexts(), std::vector<std::string>{"Да"});
}

TEST_F(NpcDialog, SlotsPlaceThePortraitsAndNamesAndShowThePressedLook) {
    const int width = 600;
    auto player = std::make_shared<GUIConversationSlot>(width);
    player->init();
    auto portrait = GUISprite::create(std::string("test_big_C.png"));
    player->setContent("Привет", true, "Гость", portrait);
    // The player's portrait is set to 1.4, that is 2 times 0.7, converted to screen scale. The
    // NPC's portrait below keeps the scale it came with.
    EXPECT_NEAR(portrait->getScaleX(), scaleToScreen(2.f * 0.7f), 0.01f);
    EXPECT_FALSE(portrait->isAnchorRelative());
    EXPECT_EQ(portrait->getX(), 0);
    EXPECT_EQ(player->getNameRow()->getLayoutAlign(), 6u);

    auto npc = std::make_shared<GUIConversationSlot>(width);
    npc->init();
    auto face = GUISprite::create(std::string("test_big_C.png"));
    // Read before setContent, so that the check below can show that the call left the scale alone.
    const float unscaled = face->getScaleX();
    npc->setContent("Здравствуй", false, "Старейшина", face);
    EXPECT_FLOAT_EQ(face->getScaleX(), unscaled);
    // The NPC's portrait ends at the right edge of the slot, and the player's starts at the left
    // edge, at x 0.
    EXPECT_EQ(face->getRight(), width);
    EXPECT_EQ(face->getTop(), npc->getHeight());
    EXPECT_EQ(npc->getNameRow()->getLayoutAlign(), 10u);

    auto bare = std::make_shared<GUIConversationSlot>(width);
    bare->init();
    bare->setContent("Без лица", true, "Гость", nullptr);
    EXPECT_FALSE(bare->getPortrait());
    // With no portrait the slot is still filled: name row and bubble hold one child each.
    EXPECT_EQ(bare->getNameRow()->getChildCount(), 1);
    EXPECT_EQ(bare->getBubble()->getChildCount(), 1);

    auto entry = std::make_shared<GUIDialogSlot>(width);
    entry->init();
    // The cast expects the first decoration to be the tileset drawn behind the text. The pointer
    // is not an owning one and is used while entry is alive.
    auto* panel = dynamic_cast<Tileset*>(entry->getTextPanel()->getDecoration(0).get());
    ASSERT_TRUE(panel);
    entry->setPressed(true);
    EXPECT_EQ(panel->getOpacity(), 255);
    entry->setPressed(false);
    // Released, the panel goes back to 178, about 70 percent of the full 255. The answer's
    // background below follows the same two values.
    EXPECT_EQ(panel->getOpacity(), 178);
    auto answer = std::make_shared<GUIAnswerSlot>(width);
    answer->init();
    ASSERT_TRUE(answer->getBackground());
    answer->setPressed(true);
    EXPECT_EQ(answer->getBackground()->getOpacity(), 255);
    answer->setPressed(false);
    EXPECT_EQ(answer->getBackground()->getOpacity(), 178);
}

}  // namespace
