/*
 * Builds the text and timer tooltips from their parameter bags. Each constructor sets up the
 * panel, creates its one child and runs a first placement and update, so the tooltip has content
 * and a position before the first regular update. After that the text kind only follows the
 * pointer, while the timer also rewrites its label from the server clock. Colour and font are
 * chosen by the same two static helpers.
 */
#include "gui/tooltips/GUITextAlt.h"

#include <algorithm>
#include <limits>

#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/Hooks.h"
#include "core/utils/ServerNumbers.h"
#include "engine/cache/GetParam.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/NamedColors.h"
#include "gui/richtext/GUIRichTextView.h"

namespace {

// In design pixels; it goes through altScaled before it is compared with a measured width.
constexpr float kMaxTextWidth = 600.f;

/// Whole seconds; a time beyond the int range (a far finish time) is held at its end.
int secondsOf(double seconds) {
    return Utils::serverInt(seconds);
}

void setPanelLayout(GUIFrame& frame) {
    frame.setLayout(GUIFrame::kLayoutVertical, 0);
    frame.setPadding(altScaled(16.f), altScaled(8.f), altScaled(16.f), altScaled(8.f));
    frame.setAutoWidth(true);
    frame.setAutoHeight(true);
}

}  // namespace

cocos2d::ccColor3B GUITextAlt::colorOf(const EventParams& params) {
    const std::string colour = getParam<std::string>(params, "color", std::string());
    if (colour.empty()) return Gui::getNamedColor("title");
    return Utils::colorFromInt(Utils::parseColor(colour));
}

std::string GUITextAlt::fontOf(const EventParams& params) {
    const std::string font = getParam<std::string>(params, "font", std::string());
    return font.empty() ? Gui::getNormalFontPath() : font;
}

// ---- text ---------------------------------------------------------------------------------------

GUITextAlt::GUITextAlt(const EventParams& params) : GUIBaseAlt(params) {
    std::string text = getParam<std::string>(m_params, "text", std::string());
    if (text.empty()) text = localize(std::string("Подсказка"));
    const bool allowSmiles = getParam<bool>(m_params, "allowSmiles", true);

    setPanelLayout(*this);
    addBackground();

    m_view = GUICustomRichTextView::create(0.f, 0.f);
    // Auto width comes first so that the view reports the natural width of the text, which decides
    // below whether wrapping is needed.
    m_view->setAutoWidth(true);
    RichTextStyle style = m_view->currentStyle();
    style.m_color = colorOf(m_params);
    style.setFont(fontOf(m_params));
    style.m_smilesAllowed = allowSmiles;
    m_view->pushStyle(style);
    m_view->setText(text);
    const int maxWidth = altScaled(kMaxTextWidth);
    // At scale 1 a text 400 wide keeps its width and gets a narrow panel, while one 850 wide is
    // set again at 600.
    if (m_view->getWidth() > maxWidth) {
        // Laid out again at the fixed width, so that the text wraps there.
        m_view->setAutoWidth(false);
        m_view->setText("");
        m_view->setWidth(maxWidth);
        m_view->setText(text);
    }
    addChild(m_view, 0.f, 0);

    followCursor(20, 60, 20);
    GUIWidget::update(0.f);
}

void GUITextAlt::update(float dt) {
    followCursorUpdate(dt);
}

// ---- timer --------------------------------------------------------------------------------------

GUITimerAlt::GUITimerAlt(const EventParams& params)
    : GUIBaseAlt(params),
      m_text(getParam<std::string>(params, "text", std::string())),
      m_finishText(getParam<std::string>(params, "finishText", std::string())),
      m_finishTime(getParam<double>(params, "finishTime", 0.0)) {
    // An empty string counts as missing, here and for the closing text.
    if (m_text.empty()) m_text = localize(std::string("Таймер"));
    if (m_finishText.empty()) m_finishText = localize(std::string("Таймер"));

    setPanelLayout(*this);
    addBackground();

    m_label = GUILabel::create("", GUITextAlt::fontOf(m_params), 0, 0, false);
    if (m_label) {
        m_label->setColor(GUITextAlt::colorOf(m_params));
        addChild(m_label, 0.f, 0);
    }
    // Run once the label exists, since this call gives it its first text in place of the empty
    // string.
    GUITimerAlt::update(0.f);
}

GUITimerAlt::~GUITimerAlt() = default;

void GUITimerAlt::update(float dt) {
    followCursor(20, 60, 20);
    // Computed afresh from the server clock instead of summing dt, so slow or skipped frames add
    // no drift.
    const double left = m_finishTime - Utils::serverTime();
    if (m_label) {
        // With a finish time of 1000, server time 940 leaves 60 seconds, which are formatted and
        // inserted into m_text. At 1000 the countdown still shows zero, and at 1001 the closing
        // text takes over.
        if (left >= 0.0)
            m_label->setText(formatString(m_text, Utils::formatDuration(secondsOf(left), false, 2)));
        else
            m_label->setText(m_finishText);
    }
    GUIWidget::update(dt);
}
