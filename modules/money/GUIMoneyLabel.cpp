/*
 * Turns the player's purse into one line of rich-text markup and hands it to a child view that
 * draws it. The constructor, setBadges, listen and the bus event all lead to refresh, which
 * rebuilds the whole line from the current record. Opening adds the label to the bus and closing
 * removes it, so changes made in between are picked up at the next opening.
 */
#include "modules/money/GUIMoneyLabel.h"

#include <string>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "engine/platform/Platform.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/richtext/RichTextStyle.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {
const char* const kMoneySeparator = "   ";
}  // namespace

GUIMoneyLabel::GUIMoneyLabel(bool showMoney, bool showReal) : m_showMoney(showMoney), m_showReal(showReal) {
    m_view = GUICustomRichTextView::create(0.f, 0.f);
    RichTextStyle style;
    style.setFont("static/data/font/normal_gradient.fnt");
    m_view->pushStyle(style);
    m_view->setAutoWidth(true);
    m_view->setPosition(0, getHeight() / 2, kAlignLeft | kAlignCenterY);
    addChild(m_view, 0.f, 0);
    refresh();
}

GUIMoneyLabel::~GUIMoneyLabel() = default;

std::shared_ptr<GUIMoneyLabel> GUIMoneyLabel::create(bool showMoney, bool showReal) {
    auto label = std::make_shared<GUIMoneyLabel>(showMoney, showReal);
    label->init();
    return label;
}

void GUIMoneyLabel::setBadges(const std::set<int>& badgeIds) {
    m_showBadges = !badgeIds.empty();
    // getBadges returns a reference to this very set, so a caller may pass the label's own badges
    // back; then there is nothing to copy.
    if (&badgeIds != &m_badges) m_badges = badgeIds;
    refresh();
}

void GUIMoneyLabel::refresh() {
    if (!m_view) return;
    const UserVO* user = World::getInstance()->getUserVO();
    // Without a record the view keeps its last text.
    if (!user) return;
    std::string text;
    auto append = [&text](const std::string& element) {
        // The separator goes before each element but the first, so hidden currencies leave no
        // stray spaces.
        if (!text.empty()) text += kMoneySeparator;
        text += element;
    };
    if (m_showMoney) append("{money " + std::to_string(user->getMoney()) + "}");
    if (m_showReal) append("{real " + std::to_string(user->getReal()) + "}");
    if (m_showBadges)
        for (int id : m_badges)
            append("{badge " + std::to_string(id) + ", " + std::to_string(user->getBadgeCount(id)) + "}");
    m_view->setText(text);
}

void GUIMoneyLabel::listen() {
    Model::getInstance()->addListener(BusEvent::kUserInfoApplied, this);
    refresh();
}

void GUIMoneyLabel::stopListening() {
    Model::getInstance()->removeListener(BusEvent::kUserInfoApplied, this);
}

void GUIMoneyLabel::onOpen() {
    listen();
    GUIFrame::onOpen();
}

void GUIMoneyLabel::onClose() {
    stopListening();
    GUIFrame::onClose();
}

void GUIMoneyLabel::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    GUIFrame::onEvent(eventId, sender, params);
    // listen alone is not enough to follow the record: a label that is closed or hidden ignores
    // the event.
    if (isOpen() && isVisible() && eventId == BusEvent::kUserInfoApplied) refresh();
}

void placeMoneyLabel(const std::shared_ptr<GUIWidget>& label, int y, const std::shared_ptr<Tileset>& panel,
                     int height) {
    if (!label) return;
    label->setLayoutIgnored(true);
    const int top = panel ? panel->getTopBorder() : 0;
    // With y 200, height 40 and a top border of 8, the centre lies at 212.
    label->setPosition(static_cast<int>(scaleToScreen(80.f)), y + height / 2 - top,
                       GUIWidget::kAlignLeft | GUIWidget::kAlignCenterY);
}
