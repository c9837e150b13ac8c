/*
 * Builds the button from two pictures, with the left arrow image serving both directions: it is
 * flipped in place for the right one.
 */
#include "modules/bank/BankArrows.h"

#include "gui/GUILazySprite.h"
#include "gui/GUISprite.h"

namespace {

const char* const kBankArrowButton = "static/data/gui/scroll/scroll_button_small.png";
const char* const kBankArrow = "static/data/gui/scroll/scroll_left.png";

}  // namespace

std::shared_ptr<GUISpriteButton> createBankArrowButton(GUIWidget* target, int id, bool mirrored) {
    auto button = GUISpriteButton::create(kBankArrowButton);
    auto arrow = GUISprite::create(kBankArrow);
    // Taken from the button's size, so the arrow stays in the middle of any picture.
    arrow->setPosition(button->getWidth() / 2, button->getHeight() / 2,
                       GUIWidget::kAlignCenterX | GUIWidget::kAlignCenterY);
    if (mirrored) arrow->setFlipX(true);
    button->addChild(arrow, 1);
    button->setTarget(target, id);
    return button;
}
