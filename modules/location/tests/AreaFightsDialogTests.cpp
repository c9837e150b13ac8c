/*
 * Feeds the fights dialog hand-made "fightList" replies and widget events, then checks the
 * provider's rows, the count label, the check boxes and the commands sent. The fixture holds one
 * dialog per test: openDialog() sends the request, reply() answers it, and shownIds() reads back
 * the ids that passed the filters. The stored settings in the user data are the shared state: the
 * dialog reads them at opening and writes them at a click on a box. Posted bus events reach the
 * dialog only at a flush, so a test that posts one flushes before it checks.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/cache/GetParam.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GUIPopupManager.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/widgets/GUISimpleGear.h"
#include "gui/widgets/GUIVirtualizedListPanel.h"
#include "modules/location/AreaBattlesProvider.h"
#include "modules/location/GUIAreaFightsDialog.h"
#include "modules/location/GUIFightListItem.h"
#include "modules/location/tests/FightsTestSupport.h"
#include "user/tests/UserModelFixture.h"

namespace {

using core::Amf;
using qm::test::BusRecorder;
using qm::test::object;

/// A participant of "persList".
Amf member(int id, const std::string& nick, int team, int level, bool bot = false) {
    return object({{"id", Amf(id)},
                   {"nick", Amf(nick)},
                   {"team", Amf(team)},
                   {"level", Amf(level)},
                   {"bot", Amf(bot)},
                   {"botTplId", Amf(0)}});
}

// The title is "бой " plus the id, so a search for "бор" can match only the nick of the one
// participant, never the title.
Amf fight(const std::string& id, bool pvp, bool closed, const std::string& nick) {
    Amf people(core::AmfKind::Array);
    people["1"] = member(1, nick, 1, 10);
    return object({{"id", Amf(id)},
                   {"title", Amf("бой " + id)},
                   {"pvp", Amf(pvp)},
                   {"closed", Amf(closed)},
                   {"persList", people}});
}

class AreaFightsDialogTest : public qm::test::UserModelFixture {
protected:
    void SetUp() override {
        // The GL context is up before the dialog is built and goes down after the dialog is gone,
        // so both the making and the release of its widgets happen inside the context.
        gl.up();
        UserModelFixture::SetUp();
        dialog = std::make_shared<GUIAreaFightsDialog>();
        dialog->init();
        fights = std::make_unique<BusRecorder>(
            std::initializer_list<int>{BusEvent::kAreaFightsClose, BusEvent::kAreaFightSelect});
    }
    // Undoes SetUp from the end: the recorder goes first, then the dialog is closed if a test left
    // it open, and the context goes last. The stored settings are emptied because a click on a box
    // writes them, and they choose the filters of the next opening.
    void TearDown() override {
        fights.reset();
        if (dialog->isOpen()) dialog->close();
        dialog.reset();
        data().m_fightListSettings = Amf();
        UserModelFixture::TearDown();
        gl.down();
    }

    // Commands sent earlier are dropped first, so afterwards the list holds only what the opening
    // itself sent.
    void openDialog() {
        sent.clear();
        dialog->open();
        flush();
    }
    /// The "fightList" reply with the fights given as an object (by key) or an array.
    void reply(const Amf& fightsValue) {
        // Tests read the dialog right after this call, with no flush of their own, so the reply
        // has to be delivered by the time it returns.
        postReply("fightList", object({{"status", Amf(true)}, {"fights", fightsValue}}));
    }
    // One fight for each filter: "a" is open and against monsters, "b" is open between players,
    // "c" is closed. "c" is also not PvP, so it needs both the PvE and the closed box to be shown.
    Amf threeFights() {
        Amf list(core::AmfKind::Array);
        list.append(fight("a", false, false, "Аня"));
        list.append(fight("b", true, false, "Борис"));
        list.append(fight("c", false, true, "Вера"));
        return list;
    }
    // Reads the provider, in row order. A row of another type gives "?", so the comparison fails
    // with a readable list instead of a null dereference.
    std::vector<std::string> shownIds() {
        std::vector<std::string> ids;
        auto provider = dialog->getProvider();
        for (int i = 0; i < provider->getCount(); ++i) {
            auto row = std::dynamic_pointer_cast<GUIFightListItem>(provider->getItem(i));
            ids.push_back(row ? row->getRecord().getString(AreaBattlesProvider::kId) : "?");
        }
        return ids;
    }
    // Goes straight to the dialog's handler, without hit testing; the sender pointer alone tells
    // which box was clicked.
    void click(GUIWidget* sender) { dialog->onWidgetEvent(sender, 0, GUIWidget::kUiClicked, UiEventPoint{}); }
    std::vector<std::string> sentCommands() const {
        std::vector<std::string> out;
        for (const Amf& command : sent) out.push_back(command.get("cmd").toString());
        return out;
    }

    std::shared_ptr<GUIAreaFightsDialog> dialog;
    std::unique_ptr<BusRecorder> fights;
    qm::test::FightsGlContext gl;
};

TEST_F(AreaFightsDialogTest, StoredSettingsChooseTheFilters) {
    struct Case {
        const char* title;
        Amf settings;
        bool pve, pvp, closed;
        std::vector<std::string> shown;
    };
    // With no settings at all the three filters are on, but once some key is stored a missing key
    // counts as off: showPve alone leaves the other two boxes unchecked.
    const Case cases[] = {
        {"no settings: all on", Amf(), true, true, true, {"a", "b", "c"}},
        {"showPve alone: open fights against monsters",
         object({{"showPve", Amf(true)}}),
         true,
         false,
         false,
         {"a"}},
        {"pvp and closed",
         object({{"showPvp", Amf(true)}, {"showClosed", Amf(true)}}),
         false,
         true,
         true,
         {"b"}},
    };
    // One dialog serves the three cases; closing it at the end of a pass makes the next opening
    // read the new settings.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        data().m_fightListSettings = c.settings;
        openDialog();
        EXPECT_EQ(sentCommands(), std::vector<std::string>{"fightList"});
        // Between the request and the reply the spinner is up and the count is hidden, as there is
        // nothing to count yet.
        EXPECT_TRUE(dialog->getSpinner()->isOpen());
        EXPECT_FALSE(dialog->getCountLabel()->isVisible());
        EXPECT_EQ(dialog->getPveBox()->isChecked(), c.pve);
        EXPECT_EQ(dialog->getPvpBox()->isChecked(), c.pvp);
        EXPECT_EQ(dialog->getClosedBox()->isChecked(), c.closed);
        reply(threeFights());
        EXPECT_FALSE(dialog->getSpinner()->isOpen());
        // For "pvp and closed", "a" and "c" fail as PvE is off, although "c" is closed: the closed
        // box admits closed fights of the checked kinds, it does not select them on its own.
        EXPECT_EQ(shownIds(), c.shown);
        dialog->close();
    }
}

TEST_F(AreaFightsDialogTest, ObjectFormListsByKeyAsTextAndCountsWhatPasses) {
    openDialog();
    Amf byKey(core::AmfKind::Array);
    // Keys are compared as text, so "10" comes before "2" although it is the larger number and was
    // added later.
    byKey["2"] = fight("two", false, false, "Аня");
    byKey["10"] = fight("ten", false, false, "Борис");
    reply(byKey);
    EXPECT_EQ(shownIds(), (std::vector<std::string>{"ten", "two"}));
    EXPECT_TRUE(dialog->getCountLabel()->isVisible());
    EXPECT_EQ(dialog->getCountLabel()->getStoredText(), "Сражений на локации с учётом фильтра: 2");

    // A new reply replaces the rows: the count is 3, not 2 + 3 = 5.
    reply(threeFights());
    EXPECT_EQ(dialog->getCountLabel()->getStoredText(), "Сражений на локации с учётом фильтра: 3");

    // Taken while three fights are listed, to be compared with the label's place for an empty
    // list.
    const int nearBottom = dialog->getCountLabel()->getY();

    reply(object({}));
    EXPECT_EQ(dialog->getCountLabel()->getStoredText(), "Сражений на локации с учётом фильтра нет");
    // With no fight the text stands in the middle of the dialog, with some near its bottom.
    const int middle = dialog->getCountLabel()->getY();
    EXPECT_GT(std::abs(middle - nearBottom), dialog->getInnerHeight() / 4) << middle << " " << nearBottom;
    // The label may be off the middle line by its own height plus one, which leaves room for where
    // its y is measured and for the halving.
    const int centre = dialog->getPaddingBottom() + dialog->getInnerHeight() / 2;
    EXPECT_LE(std::abs(middle - centre), dialog->getCountLabel()->getHeight() + 1) << middle << " " << centre;
}

TEST_F(AreaFightsDialogTest, AClickOnABoxFiltersAndStoresAllThree) {
    openDialog();
    reply(threeFights());
    // Forgets the "fightList" request of the opening, so only the commands of the click are
    // compared.
    sent.clear();
    click(dialog->getPvpBox().get());
    EXPECT_FALSE(dialog->getPvpBox()->isChecked());
    EXPECT_EQ(shownIds(), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(dialog->getCountLabel()->getStoredText(), "Сражений на локации с учётом фильтра: 2");
    // One command for each of the three settings and no second "fightList": the click filters the
    // fights already held.
    ASSERT_EQ(sentCommands(),
              (std::vector<std::string>{"storeCustomData", "storeCustomData", "storeCustomData"}));
    // The two unchanged boxes are stored as well, since a key left out would read as off at the
    // next opening.
    const Amf& stored = data().m_fightListSettings;
    EXPECT_TRUE(stored.get("showPve").toBool());
    EXPECT_FALSE(stored.get("showPvp").toBool());
    EXPECT_TRUE(stored.get("showClosed").toBool());
}

TEST_F(AreaFightsDialogTest, SearchTakesEffectAtTheNextRefreshOrClick) {
    openDialog();
    reply(threeFights());
    // Typing alone leaves the rows as they are. At the next reply "бор" finds "Борис", so the case
    // of the letters does not matter.
    dialog->getSearchField()->setText("бор");
    EXPECT_EQ(shownIds(), (std::vector<std::string>{"a", "b", "c"}));
    reply(threeFights());
    EXPECT_EQ(shownIds(), (std::vector<std::string>{"b"}));
    dialog->getSearchField()->setText("");
    // This click does two things: it applies the emptied search, which brings "a" back, and it
    // unchecks the closed box, which drops "c".
    click(dialog->getClosedBox().get());
    EXPECT_EQ(shownIds(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(AreaFightsDialogTest, SelectionSurvivesARefreshThatKeepsTheFight) {
    openDialog();
    reply(threeFights());
    Model::getInstance()->post(BusEvent::kAreaFightSelect, {{"id", std::string("b")}});
    flush();
    EXPECT_EQ(dialog->getProvider()->getSelectedId(), "b");
    // The reply carries newly built records, so the selection has to be kept by id, not by row.
    // When "b" is missing from the next list the id is emptied.
    reply(threeFights());
    EXPECT_EQ(dialog->getProvider()->getSelectedId(), "b");
    Amf others(core::AmfKind::Array);
    others.append(fight("x", false, false, "Ира"));
    reply(others);
    EXPECT_EQ(dialog->getProvider()->getSelectedId(), "");
}

TEST_F(AreaFightsDialogTest, CloseRequestClosesAndAClosedDialogHearsNothing) {
    openDialog();
    Model::getInstance()->post(BusEvent::kAreaFightsClose, {});
    flush();
    EXPECT_FALSE(dialog->isOpen());
    // No reply came before the closing, so a count of 0 shows that the closed dialog did not take
    // this one.
    reply(threeFights());
    EXPECT_EQ(dialog->getProvider()->getCount(), 0);
}

// A team list opened from a row's show-all button would stay on the screen over the next windows,
// pointing at a button that is gone: closing the dialog closes that kind of popup.
TEST_F(AreaFightsDialogTest, ClosingTheDialogClosesTheRowsTeamLists) {
    openDialog();
    reply(threeFights());
    // Made after the opening, so popup events of the opening itself are not counted.
    BusRecorder popups({BusEvent::kClosePopups});
    dialog->close();
    flush();
    ASSERT_EQ(popups.events.size(), 1u);
    // The fallback is kPopupAll, so an event without a "type" fails the comparison instead of
    // passing by default.
    EXPECT_EQ(getParam<Gui::PopupType>(popups.events.front().second, "type", Gui::kPopupAll),
              Gui::kPopupFightListItem);
}

TEST_F(AreaFightsDialogTest, TheSearchFieldStaysInsideItsRow) {
    auto field = dialog->getSearchField();
    auto row = dynamic_cast<GUIWidget*>(field->getParent());
    ASSERT_NE(row, nullptr);
    EXPECT_GE(field->getX(), 0);
    EXPECT_LE(field->getX() + field->getWidth(), row->getWidth());
    // Only children that are widgets have an x to check; others are skipped.
    for (const auto& child : dynamic_cast<GUIFrame*>(row)->getChildren())
        if (auto widget = std::dynamic_pointer_cast<GUIWidget>(child)) EXPECT_GE(widget->getX(), 0);
}

}  // namespace
