#pragma once
// The auction's text button: a yellow-gradient face of a fixed width with its label in dark
// brown. Its module completes the auction button; other windows use this text form.

#include <memory>
#include <string>

#include "gui/ButtonTemplates.h"
#include "gui/GuiUnits.h"
#include "gui/richtext/GUIRichTextView.h"

class GUIAuctionButton {
public:
    /// A clickable button without an action: its owner takes its clicks as its target.
    static std::shared_ptr<Gui::Button::ClickableTilesetButton> createWithText(const std::string& text,
                                                                               int width,
                                                                               const std::string& fontPath) {
        const cocos2d::ccColor3B darkBrown{74, 42, 14};
        const std::string& face = Gui::Default::getYellowGradientButtonTilesetRef();
        Gui::Button::CaptionForm form{
            text, fontPath, darkBrown, width, Gui::Units::S(10.f), 0, Gui::Units::S(10.f), 0};
        auto button = std::make_shared<Gui::Button::ClickableTilesetButton>(
            nullptr, face, Gui::Button::PressedLook(face), form);
        button->init();
        return button;
    }
};
