// The level-up window: the content built from the level's record (title, item blocks by group,
// the NPC picture by kind, the information rows by order in the band or a list), opening without
// a record, the links and the daily bonus offered on closing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/LevelToVipBuffGroupRecords.h"
#include "core/thread/MainThreadQueue.h"
#include "engine/audio/MusicPlayer.h"
#include "engine/platform/Platform.h"
#include "game/sender/CommandSender.h"
#include "gui/GUIFrame.h"
#include "gui/GUIMoney.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/quests/LevelupWindow.h"
#include "modules/spellbook/collections/tests/CollectionsTestSupport.h"
#include "protocol/session/SessionDescriptor.h"
#include "records/ItemRecords.h"

namespace qm::test {
namespace {

using Gui::Levelup::Window;

// Ids of the two NPC records that SetUp stores. setLevel names them in the level record as
// sadarNpc and valorNpc, and their picture paths differ, so the path shown by the window tells
// which of the two it took.
constexpr int kSadar = 31, kValor = 32;

// A test starts with a level 2 player and tables that lead from one to the next: the level's items
// name templates, a template names a kind, and a kind names a group. Tests that need other data
// change a table or the player's level before open(), because the window builds its content at
// opening and drops it at closing.
class LevelupWindowTest : public CollectionsTest {
protected:
    void SetUp() override {
        CollectionsTest::SetUp();
        store(&World::setSettings, Settings(object({{"globalStoreNpc", kStoreNpc}, {"minDailyBonusLevel", 2}})));
        AmfLongMap<ItemKind> kinds;
        // Kind 1 has no groupId, unlike kinds 5 and 6, which lead to groups 7 and 3.
        kinds[1] = ItemKind(object({{"id", 1}, {"title", "Части"}, {"subtypeId", 1}}));
        kinds[5] = ItemKind(object({{"id", 5}, {"title", "Мечи"}, {"groupId", 7}}));
        kinds[6] = ItemKind(object({{"id", 6}, {"title", "Щиты"}, {"groupId", 3}}));
        store(&World::setItemKinds, std::move(kinds));
        AmfLongMap<ItemTpl> tpls;
        // Templates 201 and 202 reach group 7 through kind 5, and 203 and 204 reach group 3
        // through kind 6. Item 204 is in no level record here, so it must not add to a block.
        for (int id : {201, 202}) tpls[id] = kindTpl(id, 5);
        for (int id : {203, 204}) tpls[id] = kindTpl(id, 6);
        store(&World::setItemTpls, std::move(tpls));
        AmfLongMap<ItemGroup> groups;
        // Group 7 comes first by "order": the blocks still follow the group ids.
        groups[3] = ItemGroup(object({{"id", 3}, {"title", "Защита"}, {"order", 9}}));
        groups[7] = ItemGroup(object({{"id", 7}, {"title", "Оружие"}, {"order", 1}}));
        store(&World::setItemGroups, std::move(groups));
        AmfLongMap<Npc> npcs;
        npcs[kSadar] = Npc(object({{"id", kSadar}, {"picture", "images/npcs/sadar.png"}}));
        npcs[kValor] = Npc(object({{"id", kValor}, {"picture", "images/npcs/valor.png"}}));
        store(&World::setNpcs, std::move(npcs));
        // The two items of group 7 are given with one of group 3 between them. Three items must
        // still make two blocks, so they have to be gathered by group and not split at each change
        // of group.
        setLevel(object({{"201", 1}, {"203", 1}, {"202", 1}}));
        // Ids and orders disagree on purpose: sorting by id would give 11, 12, 13. Row 14 belongs
        // to level 3 and has the lowest order, so without the level filter it would stand first.
        setInfos({{11, 2, 5}, {12, 2, 1}, {13, 2, 3}, {14, 3, 0}});
        // The window looks up its record by this level, so it has to match the key that setLevel
        // uses.
        user()->getData().m_level = 2;
        Platform::setUrlOpener([this](const std::string& url) { urls.push_back(url); });
        CommandSender::getInstance()->setSession(
            SessionDescriptor::fromReply(object({{"game_domain", "h"}, {"info_domain", "https://site"}})));
    }
    void TearDown() override {
        // The opener captured this fixture, so it is taken away before the fixture is destroyed.
        Platform::setUrlOpener(nullptr);
        CommandSender::getInstance()->setSession(nullptr);
        // The picture test changes the kind on the user model. It goes back to 0 here so that the
        // next test does not inherit it.
        user()->getData().m_kind = 0;
        CollectionsTest::TearDown();
    }

    static ItemTpl kindTpl(int id, int kind) {
        return ItemTpl(object({{"id", id}, {"title", "Вещь"}, {"picture", "test_white.png"}, {"kindId", kind}}));
    }
    // Replaces the whole table with one record, for level 2. Tests that set the player to level 5
    // count on this to have no record. The keys of items are template ids written as strings.
    void setLevel(const core::Amf& items) {
        AmfLongMap<Level> levels;
        levels[2] = Level(object({{"id", 2},
                                  {"level", 2},
                                  {"money", 150},
                                  {"link", "levels/2"},
                                  {"items", items},
                                  {"sadarNpc", kSadar},
                                  {"valorNpc", kValor}}));
        store(&World::setLevels, std::move(levels));
    }
    struct Info {
        int id, level, order;
    };
    // Replaces the whole table too. Text and link are made from the id, so an opened link such as
    // "portal/12" identifies its row.
    void setInfos(const std::vector<Info>& infos) {
        AmfLongMap<LevelInfo> table;
        for (const Info& i : infos)
            table[i.id] = LevelInfo(object({{"id", i.id},
                                            {"level", i.level},
                                            {"icon", "test_white.png"},
                                            {"text", "Новое " + std::to_string(i.id)},
                                            {"link", "portal/" + std::to_string(i.id)},
                                            {"order", i.order}}));
        store(&World::setLevelsInfo, std::move(table));
    }
    // The result of open() is not checked here, because one test opens at a level without a
    // record. Callers have to check isOpen() themselves.
    std::shared_ptr<Window> openWindow() {
        auto window = make<Window>(false);
        gui->addChild(window);
        window->open();
        return window;
    }

    std::vector<std::string> urls;
};

TEST_F(LevelupWindowTest, TheContentFollowsTheLevelRecord) {
    auto window = openWindow();
    ASSERT_TRUE(window->isOpen());
    ASSERT_NE(window->getContent(), nullptr);
    EXPECT_EQ(window->getTitleText(), "Теперь Вам доступны предметы {sys 2, #47610e} уровня!");
    EXPECT_EQ(window->getMoneyText(), "За достижение {sys 2, #47610e} уровня Вы получаете в награду ");
    // One block per group with a record: group 3 (203) and group 7 (201, 202).
    ASSERT_NE(window->getItemList(), nullptr);
    EXPECT_EQ(window->getItemList()->getItemCount(), 2);
    EXPECT_EQ(window->getItemList()->getHeight(), S(450.f));
    // Orders 5, 1, 3 of level 2; level 3's row is left out.
    EXPECT_EQ(window->getInfoIds(), (std::vector<int>{12, 13, 11}));
    ASSERT_NE(window->getAwardList(), nullptr);
    // The award list exists here because there are three information rows. With two rows the grid
    // stands without a list, as a later test checks.
    EXPECT_EQ(window->getAwardList()->getHeight(), S(310.f));
    // The money row and the three information rows.
    EXPECT_EQ(window->getAwardGrid()->getChildren().size(), 4u);
}

// The money row's text takes its own width on one line, beside the amount, inside its strip.
TEST_F(LevelupWindowTest, TheMoneyRowTextStandsOnOneLineBesideTheAmount) {
    auto window = openWindow();
    ASSERT_NE(window->getAwardGrid(), nullptr);
    auto row = std::dynamic_pointer_cast<GUIFrame>(window->getAwardGrid()->getChildren().at(0));
    ASSERT_NE(row, nullptr);
    auto strip = std::dynamic_pointer_cast<GUIFrame>(row->getChildren().at(0));
    ASSERT_NE(strip, nullptr);
    std::shared_ptr<GUIWidget> text, amount;
    // The children are told apart by type and not by position, so the order in which the strip
    // adds them does not matter.
    for (const auto& child : strip->getChildren()) {
        if (std::dynamic_pointer_cast<GUICustomRichTextView>(child)) text = child;
        if (std::dynamic_pointer_cast<GUIMoney>(child)) amount = child;
    }
    ASSERT_NE(text, nullptr);
    ASSERT_NE(amount, nullptr);
    EXPECT_GT(text->getWidth(), amount->getWidth());
    EXPECT_LE(text->getHeight(), strip->getHeight());
    EXPECT_LE(amount->getHeight(), strip->getHeight());
    // Text and amount are children of the same strip, so their x values can be compared directly:
    // the right edge of the text may touch the left edge of the amount but not pass it.
    EXPECT_LE(text->getX() + text->getWidth(), amount->getX());
    // On the strip's light face the light figures stand on their own dark plate.
    EXPECT_FALSE(amount->getDecorations().empty());
    // Its last word ends inside the view, so the amount does not cover it.
    const GUIWidget* word = text.get();
    // Walks down through the last child of each nested frame, from the view to its last line and
    // word, and checks on the way that nested frames end inside their parents. It stops at an
    // empty frame or at a widget that is not a frame.
    while (const auto* frame = dynamic_cast<const GUIFrame*>(word)) {
        if (frame->getChildren().empty()) break;
        word = frame->getChildren().back().get();
        if (const auto* line = dynamic_cast<const GUIFrame*>(word)) EXPECT_LE(line->getX() + line->getWidth(), frame->getWidth());
    }
    // An empty text view would end the walk where it began, and the check below would then compare
    // the view with its own parent and prove nothing about a word.
    ASSERT_NE(word, text.get());
    EXPECT_LE(word->getX() + word->getWidth(), word->getParentFrame()->getWidth());
}

TEST_F(LevelupWindowTest, ALevelWithoutItemsOrWithTwoRowsHasNoLists) {
    setLevel(object({}));
    setInfos({{11, 2, 5}, {12, 2, 1}});
    auto window = openWindow();
    EXPECT_EQ(window->getItemList(), nullptr);
    EXPECT_EQ(window->getAwardList(), nullptr);
    EXPECT_EQ(window->getInfoIds(), (std::vector<int>{12, 11}));
    // The money row and two information rows make three. The grid is there even though no list
    // holds it.
    EXPECT_EQ(window->getAwardGrid()->getChildren().size(), 3u);
    // Items whose kind has no group record leave the list empty but present.
    setLevel(object({{"105", 1}}));
    // The record changed while the window was open. It has to be closed and opened again to build
    // its content from the new one.
    window->close();
    window->open();
    ASSERT_NE(window->getItemList(), nullptr);
    EXPECT_EQ(window->getItemList()->getItemCount(), 0);
}

TEST_F(LevelupWindowTest, TheNpcPictureFollowsThePlayersKind) {
    // Kind 1 takes the sadarNpc picture. Kinds 2 and 0 both take valorNpc, so a player whose kind
    // is not set still gets a picture.
    const struct {
        int kind;
        const char* picture;
    } cases[] = {{1, "images/npcs/sadar.png"}, {2, "images/npcs/valor.png"}, {0, "images/npcs/valor.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        user()->getData().m_kind = c.kind;
        auto window = openWindow();
        EXPECT_EQ(window->getNpcPicture(), c.picture);
        window->close();
        // The window is taken out of the gui, so that the next round starts with a fresh one and
        // closed windows do not pile up.
        gui->removeChild(window, true);
    }
}

TEST_F(LevelupWindowTest, WithoutARecordTheWindowOpensAndClosesAtOnce) {
    // The only record stored is for level 2, so the lookup for level 5 finds nothing.
    user()->getData().m_level = 5;
    auto window = openWindow();
    EXPECT_FALSE(window->isOpen());
    EXPECT_EQ(window->getContent(), nullptr);
}

TEST_F(LevelupWindowTest, LinksOpenRelativeToTheSiteAndContinueCloses) {
    auto window = openWindow();
    window->getDetailsButton()->onWidgetEvent(window->getDetailsButton().get(), 0, GUIWidget::kUiClicked, {});
    MainThreadQueue::getInstance()->drain();
    // The grid's second row is the first information row (order 1: "levelsInfo" 12).
    auto* strip = dynamic_cast<GUIWidget*>(window->getAwardGrid()->getChildren().at(1)->getChildren().at(0).get());
    ASSERT_NE(strip, nullptr);
    // The click is given to the strip, the first child of the row, and not to the row. Draining
    // the queue afterwards lets the link open before the list of URLs is compared.
    strip->onWidgetEvent(strip, 0, GUIWidget::kUiClicked, {});
    MainThreadQueue::getInstance()->drain();
    EXPECT_EQ(urls, (std::vector<std::string>{"https://site/levels/2", "https://site/portal/12"}));
    window->getContinueButton()->onWidgetEvent(window->getContinueButton().get(), 0, GUIWidget::kUiClicked, {});
    MainThreadQueue::getInstance()->drain();
    flush();
    EXPECT_FALSE(window->isOpen());
    EXPECT_EQ(window->getContent(), nullptr);
}

TEST_F(LevelupWindowTest, EveryOpeningAsksForTheSound) {
    std::vector<std::string> sounds;
    // The observer holds a reference to the local vector, so it has to be removed before this test
    // returns.
    MusicPlayer::setEffectObserver([&sounds](const std::string& name) { sounds.push_back(name); });
    const float volume = MusicPlayer::getInstance()->getEffectsVolume();
    MusicPlayer::getInstance()->setEffectsVolume(1.f);
    auto window = openWindow();
    // One opening came from openWindow and each of the two rounds adds another, which makes the
    // three sounds expected below. The update after each change of state gives the window its
    // chance to ask for the sound, and the last opening gets its update after the loop.
    for (int round = 0; round < 2; ++round) {
        updateAll({window.get()});
        window->close();
        updateAll({window.get()});
        window->open();
    }
    updateAll({window.get()});
    MusicPlayer::setEffectObserver(nullptr);
    MusicPlayer::getInstance()->setEffectsVolume(volume);
    EXPECT_EQ(sounds, (std::vector<std::string>(3, "varnok_level_up")));
}

TEST_F(LevelupWindowTest, DuringAFightTheOpeningWaitsAndShowsTheLevelOfThatMoment) {
    auto window = make<Window>(false);
    gui->addChild(window);
    window->close();
    user()->getData().m_level = 5;  // no record: it would open and close at once
    gui->setState(5);
    flush();
    // A refused open() is remembered: in state 5 it returns false and builds nothing, and the
    // change to state 4 below carries it out without a second call.
    EXPECT_FALSE(window->open());
    EXPECT_FALSE(window->isOpen());
    EXPECT_EQ(window->getContent(), nullptr);
    // The level changes while the opening waits. A window that had kept the level from the time of
    // the call would look for level 5 and close at once; the title with level 2 shows that the
    // lookup happens later.
    user()->getData().m_level = 2;
    gui->setState(4);
    flush();
    ASSERT_TRUE(window->isOpen());
    EXPECT_EQ(window->getTitleText(), "Теперь Вам доступны предметы {sys 2, #47610e} уровня!");
}

}  // namespace
}  // namespace qm::test
