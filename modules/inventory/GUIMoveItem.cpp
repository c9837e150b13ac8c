/*
 * Builds a row with a caption between two arrow buttons and turns clicks on them into one-place
 * moves of an item within one of the player's slot lists. Setup binds the row to a template and a
 * place, and both arrows report back here by id. A move changes the local list at once and is
 * announced on the bus, while the list is stored once, on closing.
 */
#include "modules/inventory/GUIMoveItem.h"

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

const char* const kMoveArrowButton = "static/data/gui/scroll/scroll_button_small.png";
const char* const kMoveArrowIcon = "static/data/gui/scroll/scroll_left.png";

// One left-pointing picture serves both arrows: the right one is the same icon flipped. The id
// given here is the eventId that onWidgetEvent receives.
std::shared_ptr<GUISpriteButton> moveArrow(GUIWidget* target, int id, bool mirrored) {
    auto button = GUISpriteButton::create(kMoveArrowButton);
    auto icon = GUISprite::create(kMoveArrowIcon);
    icon->setFlipX(mirrored);
    icon->setPosition(button->getWidth() / 2, button->getHeight() / 2,
                      GUIWidget::kAlignCenterX | GUIWidget::kAlignCenterY);
    button->cocos2d::CCNode::addChild(icon, 1.f);
    button->setTarget(target, id);
    return button;
}

}  // namespace

GUIMoveItem::GUIMoveItem(int width) : GUIFrame(width, 0) {
    setAutoHeight(true);
    setLayout(kLayoutVertical, 0);
    setPadding(S(16.f), S(8.f), S(16.f), S(8.f));
    setLayoutAlign(kAlignLeft | kAlignCenterY);
}

GUIMoveItem::~GUIMoveItem() = default;

// May be called again for another item: the old row and the pointers into it go first, and the
// changed flag starts clear because it speaks only for the current template and place.
void GUIMoveItem::setup(int itemTplId, const std::string& place) {
    removeAllChildren(true);
    m_leftButton.reset();
    m_rightButton.reset();
    m_caption.reset();
    m_itemTplId = itemTplId;
    m_place = place;
    m_orderChanged = false;

    auto row = GUIFrame::create(getInnerWidth(), 0);
    row->setAutoHeight(true);
    const int spacing = S(12.f);
    row->setLayout(kLayoutHorizontal, spacing);
    m_leftButton = moveArrow(this, kLeftId, false);
    m_rightButton = moveArrow(this, kRightId, true);
    // The caption gets what the two buttons and the two gaps leave: with an inner width of 400,
    // gaps of 12 and buttons of 40 that is 400 - 24 - 80 = 296.
    const int captionWidth =
        row->getInnerWidth() - 2 * spacing - m_leftButton->getWidth() - m_rightButton->getWidth();
    m_caption = GUILabel::create(localize("Переместить"), "static/data/font/large.fnt", captionWidth, 1, false);
    if (m_caption) m_caption->setColor(Gui::getNamedColor("title"));
    row->addChild(m_leftButton, 0.f, 3);
    row->addChild(m_caption, 0.f, 2);
    row->addChild(m_rightButton, 0.f, 1);
    addChild(row, 0.f, 0);
}

// Clicks and repeated presses both count, so each such event is one step of -1 or 1. Other ids are
// ignored.
void GUIMoveItem::onWidgetEvent(GUIWidget* /*sender*/, int eventId, int code, const UiEventPoint& /*point*/) {
    if (code != kUiClicked && code != kUiPressedAgain) return;
    int direction = 0;
    if (eventId == kRightId)
        direction = 1;
    else if (eventId == kLeftId)
        direction = -1;
    else
        return;
    UserVO* user = World::getInstance()->getUserVO();
    // A refused move ends here, so it neither marks the order as changed nor wakes the listeners.
    if (!user || !user->moveInList(m_itemTplId, m_place, direction)) return;
    m_orderChanged = true;
    const bool linked = m_place == "linked" || m_place == "linked2";
    // Posted after the move, so listeners that reread the lists find the new order.
    Model::getInstance()->post(linked ? BusEvent::kLinkedListsChanged : BusEvent::kBeltListsChanged, EventParams());
}

void GUIMoveItem::onClose() {
    GUIFrame::onClose();
    // Five moves in a row end in one store call. Clearing the flag keeps a second close from
    // storing the same order again.
    if (m_orderChanged && m_itemTplId != 0) {
        if (UserVO* user = World::getInstance()->getUserVO()) user->storeSlotList(m_place);
        m_orderChanged = false;
    }
}
