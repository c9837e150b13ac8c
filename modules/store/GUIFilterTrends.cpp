/*
 * Shows a row of toggle buttons, one for each trend record of the world and a general one, and
 * collects the codes of those switched on. Each button carries its code as its tag, and clicks,
 * lookups and the list all work with that tag. The buttons are not stored apart: they are found
 * again among the frame's children when needed.
 */
#include "modules/store/GUIFilterTrends.h"

#include "engine/platform/Platform.h"
#include "gui/GuiUnits.h"
#include "modules/store/GUIAuctionButton.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

constexpr PropertyBag::Field kFilterTrendTitle = 1;
constexpr PropertyBag::Field kFilterTrendCode = 2;
const char* const kTrendButtonNormal = "static/data/gui/tilesets/general/buttons/btn_light_yellow_shadow_h44_";
const char* const kTrendButtonSelected = "static/data/gui/tilesets/general/buttons/btn_green_green_pressed_h44_";

}  // namespace

GUIFilterTrends::GUIFilterTrends() {
    setAutoWidth(true);
    setAutoHeight(true);
    setLayout(kLayoutHorizontal, S(8.f));
    setLayoutAlign(kAlignCenterX | kAlignCenterY);
    setPadding(S(16.f), S(8.f), S(16.f), S(8.f));
    // All buttons share one event id, so the handler learns which code was clicked from the
    // sender's tag.
    auto add = [this](int width, const std::string& text, int tag) {
        auto button = GUIAuctionButton::createWithLabel(width, text, kTrendButtonNormal, kTrendButtonSelected);
        button->setTag(tag);
        button->setTarget(this, kButtonId);
        addChild(button);
    };
    if (World* world = World::getInstance())
        for (const auto& entry : world->getTrends())
            add(S(180.f), localize("Класс") + "\n" + localizeCopy(entry.second.m_fields.getString(kFilterTrendTitle)),
                entry.second.m_fields.getInt(kFilterTrendCode));
    // Added outside the world check, so it exists even when there is no world. A trend record with
    // code 0 would share its tag, and buttonOf would return the record's button, which comes
    // first.
    add(S(320.f), localize("Универсальные"), 0);
}

GUIFilterTrends::~GUIFilterTrends() = default;

std::vector<std::shared_ptr<GUIAuctionButton>> GUIFilterTrends::buttons() const {
    std::vector<std::shared_ptr<GUIAuctionButton>> out;
    for (const auto& child : getChildren())
        if (auto button = std::dynamic_pointer_cast<GUIAuctionButton>(child)) out.push_back(button);
    return out;
}

std::shared_ptr<GUIAuctionButton> GUIFilterTrends::buttonOf(int code) const {
    for (const auto& button : buttons())
        if (button->getTag() == code) return button;
    return nullptr;
}

void GUIFilterTrends::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& /*point*/) {
    if (eventId != kButtonId || code != kUiClicked) return;
    auto* button = dynamic_cast<GUIAuctionButton*>(sender);
    if (!button) return;
    // The toggle is flipped first and the list follows the new state. Clicks on 2, 0 and 2 again
    // leave just {0}.
    button->setToggled(!button->isToggled());
    if (button->isToggled())
        m_selected.push_back(button->getTag());
    else
        m_selected.remove(button->getTag());
}

// The buttons and the list must be cleared together: with a code left in the list, the next click
// on its button would add it a second time.
void GUIFilterTrends::clearSelection() {
    for (const auto& button : buttons()) button->setToggled(false);
    m_selected.clear();
}
