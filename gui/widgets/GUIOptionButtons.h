#pragma once
// The single-choice list drawn as a row of equal-width option buttons. Main thread only.

#include <memory>
#include <string>

#include "gui/widgets/GUIOptions.h"

class GUIOptionButtons : public GUIOptions {
public:
    /// width, height 0: that side follows the buttons. Every button is buttonWidth wide.
    GUIOptionButtons(int width, int height, int buttonWidth);
    ~GUIOptionButtons() override;

    static std::shared_ptr<GUIOptionButtons> create(int width, int height, int buttonWidth);

    /// An option button with the title (the icon is not shown), added to the list.
    std::shared_ptr<GUIOptionItem> createItem(const std::string& title, const std::string& icon,
                                              bool lightStyle) override;

    int getButtonWidth() const { return m_buttonWidth; }

private:
    int m_buttonWidth;
};
