/*
 * Keeps the web view's geometry in step with the window by way of the bus. The overridden setters
 * let the base apply the change and then post an event; onEvent answers by measuring the window
 * afresh and passing the result to the view. The view is made in onOpen and destroyed in onClose,
 * so code that uses it first tests for null.
 */
#include "gui/widgets/GUIWebWindow.h"

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "engine/platform/Platform.h"
#include "gui/widgets/GUISimpleGear.h"

GUIWebWindow::GUIWebWindow(const std::string& title) : GUIWindow2("webWindow", 1, 0) {
    setReleaseWithoutPress(true);
    setAlwaysOnTop(true);
    setDraggable(false);
    setPopAnimation(false);
    setSubtitle(title);
    fillScreen();

    m_gear = GUISimpleGear::create(180.f);
    m_gear->setLayoutIgnored(true);
    m_gear->setPosition(getWidth() / 2, getHeight() / 2, kAlignCenterX | kAlignCenterY);
    addChild(m_gear, 0.f, 0);

    addTitleButton(localize("Назад"), [this] {
        if (m_webView) m_webView->goBack();
    });

    Model::getInstance()->addListener(BusEvent::kWebWindowMoved, this);
    Model::getInstance()->addListener(BusEvent::kWebWindowResized, this);
}

GUIWebWindow::~GUIWebWindow() = default;

void GUIWebWindow::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    // The event's parameters are not used for the geometry, so an event posted by another web
    // window merely gives this view its present area again.
    if (m_webView) {
        if (eventId == BusEvent::kWebWindowResized)
            m_webView->resize(
                cocos2d::CCPoint(static_cast<float>(getInnerWidth()), static_cast<float>(getInnerHeight())));
        else if (eventId == BusEvent::kWebWindowMoved)
            m_webView->move(cocos2d::CCPoint(static_cast<float>(getPaddingLeft()),
                                             static_cast<float>(getInnerHeight() + getPaddingBottom())));
    }
    GUIWindow2::onEvent(eventId, sender, params);
}

void GUIWebWindow::setPosition(int x, int y, std::uint32_t alignment) {
    GUIWindow2::setPosition(x, y, alignment);
    // Posted after the base call, because onEvent reads the paddings and inner size as they stand
    // at that moment.
    Model::getInstance()->post(BusEvent::kWebWindowMoved, EventParams());
}

void GUIWebWindow::setSize(int width, int height) {
    GUIWindow2::setSize(width, height);
    Model::getInstance()->post(BusEvent::kWebWindowResized, EventParams());
}

void GUIWebWindow::onOpen() {
    // Made before the base opens, so an event sent during opening already finds a view. The y
    // passed is the top edge measured from the bottom: an inner height of 500 and a bottom padding
    // of 20 give 520.
    m_webView = std::make_unique<GUIWebView>(
        cocos2d::CCSize(static_cast<float>(getInnerWidth()), static_cast<float>(getInnerHeight())),
        cocos2d::CCPoint(static_cast<float>(getPaddingLeft()),
                         static_cast<float>(getInnerHeight() + getPaddingBottom())),
        this, 0);
    GUIWindow2::onOpen();
}

void GUIWebWindow::onClose() {
    m_webView.reset();
    GUIWindow2::onClose();
}

void GUIWebWindow::setViewCallback(Detail::GUIWebViewBase::Callback callback) {
    // A callback given before opening is dropped, not kept for later, and since each opening makes
    // a new view it has to be set again every time.
    if (m_webView) m_webView->setCallback(std::move(callback));
}
