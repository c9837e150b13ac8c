#include "modules/character/GUIHeroView.h"

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "gui/GuiUnits.h"
#include "modules/character/HeroSlotCell.h"
#include "world/World.h"

namespace {
constexpr int kBusEvents[] = {BusEvent::kUserInfoApplied, BusEvent::kBagItemChanged, BusEvent::kBagItemDropped};
}

GUIHeroView::GUIHeroView(int width, int height, bool otherPlayer, bool compare)
    : CharacterViewBase("slots", width, height, otherPlayer, compare) {}

GUIHeroView::~GUIHeroView() {
    if (m_shown)
        for (int id : kBusEvents) Model::getInstance()->removeListener(id, this);
}

std::shared_ptr<GUIHeroView> GUIHeroView::create(int width, int height, bool otherPlayer, bool compare) {
    auto view = std::make_shared<GUIHeroView>(width, height, otherPlayer, compare);
    view->m_slotsFrame = view->createSlots();
    return view;
}

std::shared_ptr<GUIFrame> GUIHeroView::createSlots() {
    const std::vector<std::string> names = World::getInstance()->getEnumNames("slotMask");
    const float spacing = 4.f * m_scale;
    auto left = createLayoutFrame(kLayoutVertical, kAlignCenterX, spacing);
    auto right = createLayoutFrame(kLayoutVertical, kAlignCenterX, spacing);
    bool hasLeft = false;
    bool hasRight = false;
    // Columns read from the top: rising order values put the first key on top.
    int index = 0;
    for (const std::string& name : names) {
        auto cell = addSlotCell("slotMask", name, "", HeroSlotCell::kBig);
        if (name == "leftHand") {
            m_leftHandCell = cell;
            hasLeft = true;
        } else if (name == "rightHand") {
            m_rightHandCell = cell;
            hasRight = true;
        }
        auto& column = index % 2 == 0 ? left : right;
        column->addChild(cell, 0.f, index);
        ++index;
    }
    auto frame = GUIFrame::create(getWidth(), getHeight());
    frame->setLayoutIgnored(true);
    const int inset = static_cast<int>(8.f * m_scale);
    left->updateLayout();
    right->updateLayout();
    left->setLayoutIgnored(true);
    right->setLayoutIgnored(true);
    left->setPosition(inset, getHeight() / 2, kAlignLeft | kAlignCenterY);
    right->setPosition(getWidth() - inset, getHeight() / 2, kAlignRight | kAlignCenterY);
    frame->addChild(left, 0.f, 0);
    frame->addChild(right, 0.f, 1);
    if (hasLeft && hasRight) {
        m_dualHandCell = addSlotCell("slotMask", "dualHand", "", HeroSlotCell::kLong);
        m_dualHandCell->setLayoutIgnored(true);
        m_dualHandCell->setPosition(getWidth() / 2, inset, kAlignCenterX | kAlignBottom);
        m_dualHandCell->setVisible(false);
        frame->addChild(m_dualHandCell, 0.f, 2);
    }
    addChild(frame, 10.f, 0);
    return frame;
}

std::shared_ptr<HeroSlotCell> GUIHeroView::findCell(const std::string& slotName) const {
    if (slotName == "dualHand") return m_dualHandCell;
    for (const auto& cell : m_cells)
        if (cell != m_dualHandCell && cell->getSlotName() == slotName) return cell;
    return nullptr;
}

void GUIHeroView::updateFigure() {
    refreshItems();
}

void GUIHeroView::show() {
    if (!m_shown)
        for (int id : kBusEvents) Model::getInstance()->addListener(id, this);
    m_shown = true;
    CharacterViewBase::show();
}

void GUIHeroView::hide() {
    if (m_shown)
        for (int id : kBusEvents) Model::getInstance()->removeListener(id, this);
    m_shown = false;
    CharacterViewBase::hide();
}

void GUIHeroView::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (m_shown && (eventId == BusEvent::kUserInfoApplied || eventId == BusEvent::kBagItemChanged ||
                    eventId == BusEvent::kBagItemDropped))
        refreshItems();
    CharacterViewBase::onEvent(eventId, sender, params);
}
