/*
 * Builds option buttons of one shared width and hands each to the inherited list, which does the
 * layout, selection and events.
 */
#include "gui/widgets/GUIOptionButtons.h"

#include "gui/widgets/GUIOptionButton.h"

GUIOptionButtons::GUIOptionButtons(int width, int height, int buttonWidth)
    : GUIOptions(width, height), m_buttonWidth(buttonWidth) {}

GUIOptionButtons::~GUIOptionButtons() = default;

std::shared_ptr<GUIOptionButtons> GUIOptionButtons::create(int width, int height, int buttonWidth) {
    auto buttons = std::make_shared<GUIOptionButtons>(width, height, buttonWidth);
    buttons->init();
    return buttons;
}

std::shared_ptr<GUIOptionItem> GUIOptionButtons::createItem(const std::string& title,
                                                            const std::string& /*icon*/, bool lightStyle) {
    // addItem also loads the button, and selects it if it is then the list's only entry.
    return addItem(GUIOptionButton::create(title, m_buttonWidth, lightStyle));
}
