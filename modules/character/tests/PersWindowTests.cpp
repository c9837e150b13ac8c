// The character window: its two sides, the folding switches and their stored flags, the presets
// side, its open and close notices and the tab the main screen asks for.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "core/events/BusEventIds.h"
#include "engine/cache/GetParam.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "gui/widgets/GUIPropertyPage.h"
#include "modules/character/GUIMountPage.h"
#include "modules/character/GUIPersWindow.h"
#include "modules/character/UserInfoPageKind.h"
#include "modules/character/GUIPresets.h"
#include "modules/character/GUIUserInfo.h"
#include "modules/inventory/GUIBag.h"
#include "modules/inventory/tests/ItemCardFixture.h"
#include "modules/main_screen/tests/KeptWorldWindows.h"
#include "tests/support/BusRecorder.h"

namespace qm::test {
namespace {

// Takes the character window from the gui, works it through bus events and direct calls, and reads
// back which sides are open, where its edges lie and what it sends to be stored. The fixture
// clears the global settings and has the window load them, so a case starts from the default
// layout. Switches and notices travel over the bus and take effect only after a flush. The stored
// flags are read from the recorded requests in the sent list.
class PersWindowTest : public ItemCardTest {
protected:
    // The cases read the sides as a new window lays them out.
    bool keepsScreen() const override { return false; }
    // start() comes before the base SetUp() and its counterpart stop() after the base TearDown(),
    // so the window lists are in force for the whole life of the base fixture.
    void SetUp() override {
        // The windows named first are those the character cases open or read: each case makes
        // them anew.
        KeptWorldWindows::start(
            "PersWindow",
            {"GUIBonusInfoWindow", "GUIBank", "GUIDragonRenameWindow", "GUIPresetRenameWindow",
             "GUIUniqueItemBuyWindow", "GUIMedalInfo", "GUITeleportItemBuyDialog"},
            {"GUIFightWidgets", "GUIPartyLootDialog", "GUILootDistribution"});
        ItemCardTest::SetUp();
        // An empty array holds neither persOpen nor bagOpen, so loadSettings() below leaves both
        // sides at their default, open.
        user()->getGlobalSettings() = core::Amf(core::AmfKind::Array);
        user()->getData().m_attrs["bagSize"] = 30;
        window = gui->getPersWindow();
        ASSERT_TRUE(window);
        window->loadSettings();
    }
    void TearDown() override {
        // A failed ASSERT in SetUp() skips the test body but not TearDown(), so the window may be
        // null here.
        if (window) window->close();
        user()->getGlobalSettings() = core::Amf(core::AmfKind::Array);
        window.reset();
        flush();
        ItemCardTest::TearDown();
        KeptWorldWindows::stop("PersWindow");
    }
    // Sends the side's name unchecked, so a case can also try names the window does not know. The
    // flush makes the switch take effect before the caller looks.
    void press(const std::string& side) {
        EventParams params;
        params["switch"] = side;
        Model::getInstance()->post(BusEvent::kPersWindowSwitch, params);
        flush();
    }
    // Searches from the newest request backwards and skips those stored under other keys; gives an
    // undefined value if none matches.
    core::Amf lastGlobalSettings() const {
        for (auto it = sent.rbegin(); it != sent.rend(); ++it)
            if (it->get("cmd").toString() == "storeCustomData" && it->get("key").toString() == "globalSettings")
                return storedValue(*it);
        return core::Amf();
    }

    std::shared_ptr<GUIPersWindow> window;
};

TEST_F(PersWindowTest, FirstOpeningShowsBothSidesWithTheBagOnTheRight) {
    window->open();
    EXPECT_EQ(window->getName(), "bag");
    EXPECT_TRUE(window->getUserInfo()->isOpen());
    EXPECT_TRUE(window->getBag()->isOpen());
    EXPECT_FALSE(window->getPresets()->isOpen());
    // The bag starts at or beyond the right edge of the user info, so a gap is allowed but an
    // overlap is not.
    EXPECT_GE(window->getBag()->getLeft(), window->getUserInfo()->getRight());
}

TEST_F(PersWindowTest, PersSwitchFoldsTheViewKeepingTheRightEdgeAndStoresOnlyItsFlag) {
    window->open();
    const int right = window->getRight();
    press("pers");
    EXPECT_FALSE(window->getUserInfo()->isOpen());
    EXPECT_TRUE(window->getBag()->isOpen());
    EXPECT_EQ(window->getRight(), right);
    const core::Amf stored = lastGlobalSettings();
    // The kind is compared and not the truth value, because a missing flag would not be true
    // either. The bag's flag must be absent from the request, as only the pressed side is stored.
    EXPECT_EQ(stored.get("persOpen").getKind(), core::AmfKind::False);
    EXPECT_TRUE(stored.get("bagOpen").isUndefined());

    press("pers");
    EXPECT_TRUE(window->getUserInfo()->isOpen());
    EXPECT_EQ(window->getRight(), right);

    // The other side's switch keeps the left edge.
    const int left = window->getLeft();
    press("bag");
    EXPECT_FALSE(window->getBag()->isOpen());
    EXPECT_EQ(window->getLeft(), left);
    EXPECT_EQ(lastGlobalSettings().get("bagOpen").getKind(), core::AmfKind::False);

    // Emptied first, so that the check below sees only requests caused by the two unknown names;
    // both sides must also stay as they were.
    sent.clear();
    press("sideways");
    press("");
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(window->getBag()->isOpen());
    EXPECT_TRUE(window->getUserInfo()->isOpen());
}

TEST_F(PersWindowTest, LoadedSettingsApplyOnlyWhenTheyChange) {
    window->open();
    // Changes the user's data directly; the window learns of it only through loadSettings().
    user()->getGlobalSettings()["bagOpen"] = false;
    window->loadSettings();
    EXPECT_FALSE(window->getBag()->isOpen());
    EXPECT_TRUE(window->getUserInfo()->isOpen());

    // The same values again: a side opened by hand stays.
    window->getBag()->open();
    // The stored flag is still false while the bag is open. The window compares it with the value
    // it loaded last, not with the side's actual state, and so leaves the bag alone.
    window->loadSettings();
    EXPECT_TRUE(window->getBag()->isOpen());

    user()->getGlobalSettings()["bagOpen"] = true;
    // The text "0" counts as closed, just as a false value does.
    user()->getGlobalSettings()["persOpen"] = std::string("0");
    window->loadSettings();
    EXPECT_FALSE(window->isPersOpen());
    EXPECT_FALSE(window->getUserInfo()->isOpen());
}

TEST_F(PersWindowTest, PresetsReplaceTheBagUntilTheWindowCloses) {
    window->open();
    window->showPresets(true, "dragon");
    EXPECT_FALSE(window->getBag()->isOpen());
    EXPECT_TRUE(window->getPresets()->isOpen());
    EXPECT_EQ(window->getPresets()->getPlace(), "dragon");
    // The presets side is not remembered: closing the window is enough for the next opening to
    // show the bag again.
    window->close();
    window->open();
    EXPECT_TRUE(window->getBag()->isOpen());
    EXPECT_FALSE(window->getPresets()->isOpen());

    // The presets list's leave notice returns to the bag.
    window->showPresets(true, "slots");
    Model::getInstance()->post(BusEvent::kPresetsLeave, EventParams());
    flush();
    EXPECT_TRUE(window->getBag()->isOpen());
}

TEST_F(PersWindowTest, OpeningAndClosingAreAnnounced) {
    // Must exist before the window opens, or the first notice would be missed.
    BusRecorder recorder({BusEvent::kPersWindowToggled});
    window->open();
    window->close();
    flush();
    const auto posted = recorder.of(BusEvent::kPersWindowToggled);
    ASSERT_EQ(posted.size(), 2u);
    // Each default is the opposite of the expected value, so a notice without the "open" parameter
    // fails the check.
    EXPECT_TRUE(getParam<bool>(posted[0], "open", false));
    EXPECT_FALSE(getParam<bool>(posted[1], "open", true));
}

TEST_F(PersWindowTest, CharacterTabReachesTheUserInfo) {
    // The window has not been opened in this case; the request alone must select the tab.
    gui->openCharacterTab(4);
    flush();
    auto info = window->getUserInfo();
    // The mount tab is selected; its page reports the kind it shows (no mounts: 5).
    EXPECT_EQ(info->getSheet()->getCurrentPage(), std::static_pointer_cast<GUIPropertyPage>(info->getMountPage()));
    // The tab asked for was 4, but the value read back is the kind the page shows, so without
    // mounts it differs from the request.
    EXPECT_EQ(info->getTab(), UserInfoPageKind::kNoMounts);
    EXPECT_EQ(info->getSelectedMount(), 0);
    EXPECT_FALSE(info->getMountPage()->isShowingStats());
    EXPECT_EQ(info->getMountPage()->getSelectedMountId(), 0);
    EXPECT_EQ(info->getMountPage()->getEmptyLabel()->getText(), "У Вас нет ездовых животных");
}

}  // namespace
}  // namespace qm::test
