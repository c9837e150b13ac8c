// The curse dialog: the bag's curse scrolls or machinoids as cells in rows of five, their order,
// the bag-only rule, the press that sends "curse" and closes, and the rebuild on refresh.

#include "data/AchievementToItemRecords.h"
#include "gui/GUILabel.h"
#include "modules/chat/GUIChatUser.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/service/curse/GUICurseUserDialog.h"
#include "records/Settings.h"
#include "user/tests/UserModelFixture.h"

namespace qm::test {
namespace {

// The three scrolls share kind 40 and the machinoid alone has kind 41, so a test can tell the two
// modes apart by kind.
constexpr int kScrollA = 96201;
constexpr int kScrollB = 96202;
constexpr int kScrollC = 96203;
constexpr int kMachinoid = 96204;
constexpr int kScrollKind = 40;
constexpr int kMachinoidKind = 41;

class CurseUserDialogTest : public UserModelFixture {
protected:
    // The world state is entered before the dialog is fetched from the gui. Templates, settings
    // and curses are in place before a test opens it, and each test starts with an empty bag.
    void SetUp() override {
        UserModelFixture::SetUp();
        gui->setState(MainGUI::kStateLoading);
        gui->setState(MainGUI::kStateWorld);
        flush();
        setItemTpls({{kScrollA, {{1, std::string("Свиток А")}, {15, kScrollKind}}},
                     {kScrollB, {{1, std::string("Свиток Б")}, {15, kScrollKind}}},
                     {kScrollC, {{1, std::string("Свиток В")}, {15, kScrollKind}}},
                     {kMachinoid, {{1, std::string("Машинойд")}, {15, kMachinoidKind}}}});
        AmfLongMap<int> kinds;
        // Setting 90 gets kind 41 only. Without this entry nothing here would mark kind 41 as the
        // machinoid one.
        kinds[kMachinoidKind] = kMachinoidKind;
        setSettings({{90, kinds}});
        // Scroll A has the lower record id but the larger order, so a listing by record id and a
        // listing by order give different results.
        setCurses({{1, kScrollA, 2}, {2, kScrollB, 1}, {3, kMachinoid, 1}});
        data().m_bag.clear();
        // Commands sent while the states changed are dropped, so a test sees only its own.
        sent.clear();
        dialog = gui->getCurseUserDialog();
        ASSERT_TRUE(dialog);
    }
    // The dialog is closed and released while the world state still stands. The curse table
    // belongs to the World singleton, so it is emptied here to keep the rows from reaching later
    // tests.
    void TearDown() override {
        if (dialog && dialog->isOpen()) dialog->close();
        dialog.reset();
        data().m_bag.clear();
        World::getInstance()->setCurses(AmfLongMap<Curse>());
        gui->setState(MainGUI::kStateTornDown);
        UserModelFixture::TearDown();
    }
    struct CurseRow {
        int id;
        int tpl;
        double order;
    };
    // Replaces the whole table rather than adding to it: a test that calls this loses the rows set
    // in SetUp. The row id is also the key, so of two rows with one id the later stays.
    static void setCurses(std::initializer_list<CurseRow> rows) {
        AmfLongMap<Curse> table;
        for (const CurseRow& row : rows)
            table[row.id] = Curse(object({{"id", row.id}, {"itemTplId", row.tpl}, {"order", row.order}}));
        World::getInstance()->setCurses(std::move(table));
    }
    // The expiry is written over whatever the fixture's item carries, so an item added without one
    // has 0 here.
    static void addItem(const std::string& id, int tpl, const core::Amf& place, double expire = 0) {
        core::Amf source = item(id, tpl, place);
        source["expireTime"] = expire;
        addToBag(source);
    }
    // Goes through BaseUser to get the record in the form openFor takes, then flushes so that the
    // expectations run after the pending work.
    void openOn(const std::string& nick, bool machinoids) {
        dialog->openFor(BaseUser(person(nick)).m_fields, machinoids);
        flush();
    }
    /// The cells' item ids row by row, top down.
    std::vector<std::vector<std::string>> gridIds() const {
        // Rows and cells are ordered by their positions, not by child order, so the result checks
        // the layout itself. The y is negated because it grows upwards: rows at y 300 and 100 get
        // the keys -300 and -100, and the upper one sorts first.
        std::vector<std::vector<std::string>> rows;
        std::vector<std::pair<float, std::vector<std::pair<float, std::string>>>> laid;
        for (const auto& child : dialog->getGrid()->getChildren()) {
            auto* row = dynamic_cast<GUIFrame*>(child.get());
            if (!row) continue;
            std::vector<std::pair<float, std::string>> cells;
            for (const auto& inner : row->getChildren())
                if (auto* cell = dynamic_cast<GUIItemCell*>(inner.get()))
                    cells.emplace_back(cell->getPosition().x, cell->getItemData().getId());
            std::sort(cells.begin(), cells.end());
            laid.emplace_back(-row->getPosition().y, cells);
        }
        // Only the key is compared, so two rows at the same height would come out in no fixed
        // order.
        std::sort(laid.begin(), laid.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& row : laid) {
            std::vector<std::string> ids;
            for (const auto& cell : row.second) ids.push_back(cell.second);
            rows.push_back(ids);
        }
        return rows;
    }
    // The pointers are borrowed from the grid's rows, so take them again after a refresh rebuilds
    // the content. The order is that of the children, not of the positions.
    std::vector<GUIItemCell*> cells() const {
        std::vector<GUIItemCell*> out;
        for (const auto& child : dialog->getGrid()->getChildren())
            if (auto* row = dynamic_cast<GUIFrame*>(child.get()))
                for (const auto& inner : row->getChildren())
                    if (auto* cell = dynamic_cast<GUIItemCell*>(inner.get())) out.push_back(cell);
        return out;
    }
    // The texts come in child order, which is not the visual order: the user stands first in the
    // list although the instruction is drawn above. The "user:" prefix tells a nick from a label
    // with the same text.
    std::vector<std::string> headerTexts() const {
        std::vector<std::string> out;
        for (const auto& child : dialog->getHeader()->getChildren()) {
            if (auto* label = dynamic_cast<GUILabel*>(child.get())) out.push_back(label->getStoredText());
            if (auto* user = dynamic_cast<GUIChatUser*>(child.get())) out.push_back("user:" + user->getUser().m_fields.getString(2));
        }
        return out;
    }
    // Filters by command name, so other traffic sent during the test does not disturb the counts.
    std::vector<core::Amf> curses() const {
        std::vector<core::Amf> out;
        for (const core::Amf& command : sent)
            if (command.get("cmd").toString() == "curse") out.push_back(command);
        return out;
    }
    std::shared_ptr<GUICurseUserDialog> dialog;
};

TEST_F(CurseUserDialogTest, ModesListTheirItemsWithTitleAndInstruction) {
    // The bag is filled with A before B, so the expected order "b", "a" cannot come from the bag's
    // order either.
    addItem("a", kScrollA, places({{"bag", 2}}));
    addItem("b", kScrollB, places({{"bag", 1}}));
    addItem("m", kMachinoid, places({{"bag", 1}}));
    openOn("Ника", false);
    ASSERT_TRUE(dialog->isOpen());
    EXPECT_EQ(dialog->getName(), "curseUserDialog");
    // Curse 2 has the smaller order: its scroll stands first.
    EXPECT_EQ(dialog->getListedIds(), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(gridIds(), (std::vector<std::vector<std::string>>{{"b", "a"}}));
    ASSERT_TRUE(dialog->getTitleLabel());
    EXPECT_EQ(dialog->getTitleLabel()->getStoredText(), "ЗАКЛЯТИЯ ПОРЧИ");
    EXPECT_EQ(headerTexts(), (std::vector<std::string>{
                                 "user:Ника", "Выберите нужный тип порчи, нажав на изображение соответствующего свитка"}));
    // The header stands above the grid, the instruction above the name.
    EXPECT_GT(dialog->getHeader()->getPosition().y, dialog->getGrid()->getPosition().y);

    // The close is needed for the mode to change here, since opening an open dialog would leave
    // the scrolls listed.
    dialog->close();
    openOn("Ника", true);
    EXPECT_EQ(dialog->getListedIds(), (std::vector<std::string>{"m"}));
    EXPECT_EQ(dialog->getTitleLabel()->getStoredText(), "МАШИНОЙДЫ");
    EXPECT_EQ(headerTexts(), (std::vector<std::string>{
                                 "user:Ника", "Выберите машинойда, которого хотите натравить на другого игрока"}));
}

TEST_F(CurseUserDialogTest, SevenCandidatesMakeRowsOfFiveAndTwo) {
    std::initializer_list<CurseRow> rows = {{1, kScrollA, 1}, {2, kScrollA, 1}, {3, kScrollA, 1}, {4, kScrollA, 1},
                                            {5, kScrollA, 1}, {6, kScrollA, 1}, {7, kScrollA, 1}};
    setCurses(rows);
    // The stack's size of 7 is not what makes seven cells: a stack of 2 with one record gives one
    // cell in the press test. The seven records do, and 7 splits into a full row of 5 and a rest
    // of 2.
    addItem("a", kScrollA, places({{"bag", 7}}));
    openOn("Ника", false);
    // Two records of one template list the item twice: seven records, seven cells.
    const auto grid = gridIds();
    ASSERT_EQ(grid.size(), 2u);
    EXPECT_EQ(grid[0].size(), 5u);
    EXPECT_EQ(grid[1].size(), 2u);
}

TEST_F(CurseUserDialogTest, EqualOrdersPutTheEarlierExpiryFirst) {
    setCurses({{1, kScrollA, 1}, {2, kScrollB, 1}, {3, kScrollC, 1}});
    // All orders are 1, so the expiry decides: 1000 puts "early" before the two at 5000, although
    // its record is the second. "late" and "same" then tie and stay as records 1 and 3.
    addItem("late", kScrollA, places({{"bag", 1}}), 5000);
    addItem("early", kScrollB, places({{"bag", 1}}), 1000);
    addItem("same", kScrollC, places({{"bag", 1}}), 5000);
    openOn("Ника", false);
    // Equal in both keys keeps the record order.
    EXPECT_EQ(dialog->getListedIds(), (std::vector<std::string>{"early", "late", "same"}));
}

TEST_F(CurseUserDialogTest, OnlyStacksInTheBagAreListed) {
    // A chest stack of scroll A comes first in the bag's order: the bag stack is still listed.
    addItem("a1", kScrollA, places({{"chest", 3}}));
    addItem("a2", kScrollA, places({{"bag", 1}}));
    // Scroll B lies only in the chest.
    addItem("b1", kScrollB, places({{"chest", 4}}));
    openOn("Ника", false);
    EXPECT_EQ(dialog->getListedIds(), (std::vector<std::string>{"a2"}));
}

TEST_F(CurseUserDialogTest, PressSendsCurseAndCloses) {
    addItem("a", kScrollA, places({{"bag", 2}}));
    openOn("Ника", false);
    auto listed = cells();
    ASSERT_EQ(listed.size(), 1u);
    // The press is handed straight to the handler with the cell as sender, so no hit test or
    // screen position takes part.
    dialog->onWidgetEvent(listed[0], 0, GUIWidget::kUiClicked, UiEventPoint{});
    flush();
    const auto commands = curses();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].get("id").toString(), "a");
    EXPECT_EQ(commands[0].get("nick").toString(), "Ника");
    EXPECT_FALSE(dialog->isOpen());
}

TEST_F(CurseUserDialogTest, PressOnACellWithoutItemSendsNothing) {
    openOn("Ника", false);
    // This cell belongs to no grid and was never given an item, so the handler has no id to send.
    auto empty = GUIItemCell::create("static/data/gui/userInfo/cellBig.png", "bag", Gui::getItemInfoOverlayPath());
    dialog->onWidgetEvent(empty.get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    // Another code on a filled cell sends nothing either.
    addItem("a", kScrollA, places({{"bag", 2}}));
    // The item came after the opening, so the refresh is what creates its cell.
    dialog->refresh();
    dialog->onWidgetEvent(cells().at(0), 0, 0, UiEventPoint{});
    flush();
    EXPECT_TRUE(curses().empty());
    EXPECT_TRUE(dialog->isOpen());
}

TEST_F(CurseUserDialogTest, OpenForWhileOpenWaitsForTheRefresh) {
    // Both items are in the bag from the start, so a premature switch of mode would show at once
    // in the listed ids.
    addItem("a", kScrollA, places({{"bag", 1}}));
    addItem("m", kMachinoid, places({{"bag", 1}}));
    openOn("Ника", false);
    openOn("Вера", true);
    EXPECT_EQ(dialog->getListedIds(), (std::vector<std::string>{"a"}));
    EXPECT_EQ(dialog->getTitleLabel()->getStoredText(), "ЗАКЛЯТИЯ ПОРЧИ");
    dialog->refresh();
    EXPECT_EQ(dialog->getListedIds(), (std::vector<std::string>{"m"}));
    EXPECT_EQ(dialog->getTitleLabel()->getStoredText(), "МАШИНОЙДЫ");
    EXPECT_EQ(headerTexts().at(0), "user:Вера");
}

TEST_F(CurseUserDialogTest, AnItemLeavingTheBagGoesAtTheBagEvent) {
    addItem("a", kScrollA, places({{"bag", 1}}));
    addItem("b", kScrollB, places({{"bag", 1}}));
    openOn("Ника", false);
    ASSERT_EQ(dialog->getListedIds().size(), 2u);
    // The bag is already changed when the event is posted, because the dialog takes its list from
    // the bag. The stack of B is added again since the clear removed it too.
    data().m_bag.clear();
    addItem("b", kScrollB, places({{"bag", 1}}));
    Model::getInstance()->post(BusEvent::kBagItemDropped, {{"itemId", std::string("a")}, {"itemTplId", kScrollA}});
    flush();
    EXPECT_EQ(dialog->getListedIds(), (std::vector<std::string>{"b"}));
}

TEST_F(CurseUserDialogTest, NoCandidateShowsTheHeaderAlone) {
    openOn("Ника", false);
    EXPECT_TRUE(dialog->getListedIds().empty());
    EXPECT_TRUE(dialog->getGrid()->getChildren().empty());
    EXPECT_EQ(dialog->getTitleLabel()->getStoredText(), "ЗАКЛЯТИЯ ПОРЧИ");
    EXPECT_EQ(headerTexts().size(), 2u);
    // Closing also empties the header, so the next opening starts without the former user and
    // instruction.
    dialog->close();
    EXPECT_TRUE(dialog->getHeader()->getChildren().empty());
}

}  // namespace
}  // namespace qm::test
