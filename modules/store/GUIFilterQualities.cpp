/*
 * Shows a toggle for each quality of the world and keeps the chosen codes in a list that goes with
 * the buttons' selected state. A press flips the button, updates the list to match and then tells
 * the target. The owner can also clear or replace the selection, which changes both the buttons
 * and the list.
 */
#include "modules/store/GUIFilterQualities.h"

#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "modules/store/GUIQualityButton.h"
#include "world/World.h"

GUIFilterQualities::GUIFilterQualities(bool showLabel, bool small) : m_small(small) {
    setLayout(kLayoutHorizontal, small ? 2 : 4);
    setLayoutAlign(kAlignCenterX | kAlignCenterY);
    setPadding(Gui::Units::S(4.f), Gui::Units::S(4.f), Gui::Units::S(4.f), Gui::Units::S(4.f));
    setAutoWidth(true);
    setAutoHeight(true);
    m_caption = GUILabel::create(Utils::replaceAll(localize("Качество предмета:"), " ", "\n"),
                                 small ? "static/data/font/small_bold.fnt" : "static/data/font/normal_bold.fnt", 0, 1,
                                 false);
    m_caption->setColor(cocos2d::ccColor3B{64, 32, 0});
    m_caption->setTag(kCaptionTag);
    m_caption->setVisible(showLabel);
    // The caption is added even when invisible, so it is always child 0 and the buttons start at
    // 1; clearSelection counts on that.
    addChild(m_caption);
    if (World* world = World::getInstance())
        for (const auto& entry : world->getQualities()) {
            auto button = std::make_shared<GUIQualityButton>(entry.second, small);
            button->init();
            // Small buttons get no target, so their presses do not arrive in onWidgetEvent.
            if (!small) button->setTarget(this, kButtonId);
            addChild(button);
        }
}

GUIFilterQualities::~GUIFilterQualities() = default;

// Searches by tag, while a press takes its code from the quality record, so a button's tag has to
// equal its quality code.
std::shared_ptr<GUIQualityButton> GUIFilterQualities::buttonOf(int code) const {
    for (const auto& child : getChildren())
        if (auto button = std::dynamic_pointer_cast<GUIQualityButton>(child))
            if (button->getTag() == code) return button;
    return nullptr;
}

void GUIFilterQualities::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& /*point*/) {
    if (eventId != kButtonId || code != kUiPressed) return;
    auto* button = dynamic_cast<GUIQualityButton*>(sender);
    if (!button) return;
    button->setSelected(!button->isSelected());
    const int quality = button->getQuality().getCode();
    if (button->isSelected())
        m_selected.push_back(quality);
    else
        m_selected.remove(quality);
    // Sent after the list is updated, so a target that reads the selection now sees the new one.
    if (m_notify) notifyTarget(m_notify, getSharedPtr(), kChangedId, kUiClicked, UiEventPoint{0, 1, 0.f});
}

void GUIFilterQualities::clearSelection() {
    const auto& children = getChildren();
    for (std::size_t i = 1; i < children.size(); ++i)
        if (auto button = std::dynamic_pointer_cast<GUIQualityButton>(children[i])) button->setSelected(false);
    m_selected.clear();
}

void GUIFilterQualities::setSelectedQualities(const std::list<int>& codes) {
    // Turns off the buttons whose codes are not in the new list; the loop below only turns buttons
    // on.
    clearSelection();
    m_selected = codes;
    for (int code : codes)
        if (auto button = buttonOf(code)) button->setSelected(true);
}
