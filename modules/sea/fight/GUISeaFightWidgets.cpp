/*
 * Owns the ships bar and the frame that carries the floating notices, and ties both to the battle
 * scene. `init` creates them and starts listening; the bar stays empty until the scene-ready event
 * calls its `setup`, after which the layer opens. `updateProgress` adds notices to their frame,
 * and `update` sweeps out those that have played to the end.
 */
#include "modules/sea/fight/GUISeaFightWidgets.h"

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "gui/GuiUnits.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/sea/fight/GUIDamage.h"
#include "modules/sea/fight/GUIShipsProgressBar.h"
#include "world/World.h"

using Gui::Units::S;

GUISeaFightWidgets::~GUISeaFightWidgets() {
    Model::getInstance()->removeListener(BusEvent::kSeaSceneReady, this);
}

void GUISeaFightWidgets::init() {
    RecordableFrame::init();
    auto main = World::getInstance()->getMainGUI();
    // Without a main GUI the layer and the notices frame get a size of zero; the scene-ready event
    // later places the bar again but does not resize them.
    const int width = main ? main->getWidth() : 0;
    const int height = main ? main->getHeight() : 0;
    const int top = main ? main->getTopPanelHeight(false) : 0;
    setSize(width, height);
    m_shipsBar = GUIShipsProgressBar::create();
    m_shipsBar->setPosition(width / 2, height - top - S(40.f), GUIWidget::kAlignCenterX | GUIWidget::kAlignTop);
    addChild(m_shipsBar, 0.f, 0);
    m_notices = GUIFrame::create(width, height);
    addChild(m_notices, 0.f, 0);
    Model::getInstance()->addListener(BusEvent::kSeaSceneReady, this);
}

void GUISeaFightWidgets::updateProgress(const core::Amf& notice) {
    logCall("updateProgress");
    if (!m_notices) return;
    auto damage = std::make_shared<GUIDamage>(notice);
    // `init` runs after the notice is built, so its pictures and step 0 are already in place when
    // it joins the frame.
    damage->init();
    m_notices->addChild(damage, 0.f, 0);
}

void GUISeaFightWidgets::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kSeaSceneReady) {
        if (auto main = World::getInstance()->getMainGUI()) main->resetLocationStatus();
        if (m_shipsBar) {
            m_shipsBar->setup();
            // Placed again: the bar takes its size when it is built.
            auto main = World::getInstance()->getMainGUI();
            const int top = main ? main->getTopPanelHeight(false) : 0;
            m_shipsBar->setPosition(getWidth() / 2, getHeight() - top - S(40.f),
                                    GUIWidget::kAlignCenterX | GUIWidget::kAlignTop);
        }
        open();
    }
    RecordableFrame::onEvent(eventId, sender, params);
}

void GUISeaFightWidgets::update(float dt) {
    if (m_notices) {
        const auto& children = m_notices->getChildren();
        // The index moves on only when nothing was removed. After removing child 1 of 0, 1, 2, the
        // old child 2 sits at index 1 and must be looked at next, or it would be skipped.
        for (std::size_t i = 0; i < children.size();) {
            auto* notice = dynamic_cast<GUIDamage*>(children[i].get());
            if (notice && notice->isFinished()) {
                m_notices->removeChild(children[i], false);
            } else {
                ++i;
            }
        }
    }
    auto main = World::getInstance()->getMainGUI();
    // The hidden flag is worked out anew on each update while the layer is open, so it clears by
    // itself once the chat closes or becomes lower than the screen.
    if (isOpen() && main) {
        if (auto chat = main->getChatPanel())
            setHidden(chat->isOpen() && chat->getHeight() >= main->getHeight());
    }
    RecordableFrame::update(dt);
}
