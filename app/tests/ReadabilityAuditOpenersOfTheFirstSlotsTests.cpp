// The readability audit's openers of the catalogue's `Module` and `Call` windows in its first
// slots (ReadabilityAuditOpenedWindowsTests.cpp walks them).

#include "app/tests/ReadabilityAuditSession.h"

namespace {

using namespace readability_audit;
using MainScreen::WindowEntry;

// The please-wait loader of a long action, with its countdown and abort button.
const RegisteredOpener loader("loader", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    return openThen(gui, entry, measure, [&] { gui.showLoader("Подождите", 30.0, true, [] {}, false); });
});

// The card of an item: a click on a cell of the bag opens it.
const RegisteredOpener itemCard("itemInfoWindow", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    UserVO* user = World::getInstance()->getUserVO();
    if (user->getBag().getItems().empty()) return false;
    const auto& item = user->getBag().getItems().begin()->second;
    return openThen(gui, entry, measure, [&] {
        gui.showItemInfo({{"place", std::string("bag")}, {"itemTplId", item.getItemTplId()}, {"itemData", item}});
    });
});

const RegisteredOpener fightResults("fightResults", "ReadabilityAuditFights.ALoneMonsterFightLostToItsDefeat");

}  // namespace
