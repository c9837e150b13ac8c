// The readability audit of the clan window as a member of the double's clan (its leader, so that
// every tab is there and filled: applications, the information page with its level circles, the
// roster of the seeded members, diplomacy, ranks and the ledger's history), each tab opened by a
// click on it, measured with the main screen's menu column beside it: the column must read whole
// next to the full-size window. A case fails with one row per text a player cannot read whole.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "gui/widgets/GUIPropertySheet.h"
#include "gui/widgets/GUITab.h"
#include "modules/clans/ClanPages.h"
#include "modules/clans/GUIClanInfoWindow.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/WindowCatalogue.h"
#include "modules/main_screen/hud/GUIButtonPanel.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "tests/e2e/ReadabilityAuditFixture.h"

namespace qm::test {
namespace readability_audit_clans_e2e {
namespace {

class ReadabilityAuditClans : public ReadabilityAudited<EndToEndOnLocation> {
protected:
    ReadabilityAuditClans() : ReadabilityAudited<EndToEndOnLocation>("clans audit", "audit_clans_") {}
    std::vector<std::string> extraServerArguments() const override { return {"--clan_role=leader"}; }

    static cocos2d::CCPoint centreOf(GUIWidget& widget) {
        return widget.nodeToWorld(cocos2d::CCPoint(widget.getWidth() / 2.f, widget.getHeight() / 2.f));
    }
    /// Frames enough for the page's served content (the lists' replies, their pictures).
    void settle() {
        for (int i = 0; i < 30; ++i) step();
    }
};

TEST_F(ReadabilityAuditClans, EveryTabOfTheClanWindowAsTheLeaderOfAFilledClan) {
    enterAsNewPlayer("audit-clans@example.org", "secret-pass-77", "Глава");
    if (HasFatalFailure()) return;
    const MainScreen::WindowEntry* entry = MainScreen::findWindowEntry("clans");
    ASSERT_TRUE(entry);
    auto clansButton = gui()->getButtonPanel()->findButton("clans");
    ASSERT_TRUE(clansButton);
    ASSERT_TRUE(stepsUntil([&] { return clansButton->getButtonFrame()->isVisible(); }));
    click(centreOf(*clansButton->getButtonFrame()));
    auto window = gui()->getClanInfoWindow();
    ASSERT_TRUE(window);
    ASSERT_TRUE(stepsUntil([&] { return window->isOpen() && window->getChestPage() != nullptr; }));
    settle();
    hover(cocos2d::CCPoint(2.f, 2.f));

    // Every tab, clicked as a player does; the window and the menu column beside it measured on each.
    std::set<std::string> visited;
    for (bool more = true; more;) {
        more = false;
        for (const auto& tab : MainScreen::windowTabs(*window)) {
            const std::string name = MainScreen::tabName(*entry, *tab);
            if (!visited.insert(name).second) continue;
            more = true;
            if (!tab->isSelected()) {
                click(centreOf(*tab));
                hover(cocos2d::CCPoint(2.f, 2.f));
                settle();
            }
            EXPECT_TRUE(tab->isSelected()) << name << ": the tab did not take the click";
            shoot(name.substr(name.find('/') + 1));
            audit(name, *window);
            audit(name + ": меню", *gui()->getButtonPanel());
            break;  // the strips may have changed with the page
        }
    }
    // The list, applications, information, members, diplomacy, ranks and ledger tabs.
    EXPECT_EQ(visited.size(), 7u) << testing::PrintToString(visited);
}

}  // namespace
}  // namespace readability_audit_clans_e2e
}  // namespace qm::test
