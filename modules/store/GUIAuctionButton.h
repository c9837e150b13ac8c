#pragma once
// The auction's text button: a yellow-gradient face of the given width (wider when its caption
// needs it) with its label in dark brown. Its module completes the auction button; other windows
// use this text form.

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
        // A caption wider than the face would run over it: the face grows to hold it.
        if (!button->getChildren().empty()) {
            if (auto caption = std::dynamic_pointer_cast<GUIWidget>(button->getChildren().front())) {
                const int needed = caption->getWidth() + 2 * Gui::Units::S(10.f);
                if (needed > width) button->setWidth(needed);
            }
        }
        return button;
    }
};
