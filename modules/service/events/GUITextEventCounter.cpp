/*
 * Shows the template's title in a rich text view whose style follows the expanded state. Here init
 * only creates the view; its text and style come from setExpanded, which does nothing until the
 * view exists.
 */
#include "modules/service/events/EventCounterParts.h"
#include "modules/service/events/GUITextEventCounter.h"

#include "core/names/FontPaths.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/richtext/RichTextStyle.h"

using namespace EventCounterParts;

GUITextEventCounter::GUITextEventCounter(int eventId, const EventCounter* tpl, int width)
    : GUIBaseEventCounter(eventId, tpl, width), m_title(tpl ? tpl->m_fields.getString(kCounterTitle) : std::string()) {}

GUITextEventCounter::~GUITextEventCounter() = default;

void GUITextEventCounter::init() {
    GUIBaseEventCounter::init();
    m_view = GUICustomRichTextView::create(static_cast<float>(getInnerWidth()), 0.f);
    addChild(m_view);
}

void GUITextEventCounter::setExpanded(bool expanded) {
    GUIBaseEventCounter::setExpanded(expanded);
    if (!m_view) return;
    // The bold face of the normal font while expanded.
    RichTextStyle style(expanded, kCaptionColor, Gui::getNormalFontPath());
    style.m_hAlign = 2;
    // Takes off the style of the previous call, so that repeated toggling does not pile styles up.
    m_view->popStyle();
    m_view->pushStyle(style);
    m_view->setText(m_title, 0, true);
    updateLayout();
}
