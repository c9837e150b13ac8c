/*
 * Small builders that give the event counters and panels one way of making styled text and
 * progress bars.
 */
#include "modules/service/events/EventCounterParts.h"

#include "gui/richtext/GUIRichTextView.h"
#include "gui/richtext/RichTextStyle.h"
#include "gui/widgets/GUIProgressBar.h"

namespace EventCounterParts {

std::shared_ptr<GUICustomRichTextView> makeText(int width, const std::string& font, const cocos2d::ccColor3B& colour,
                                                int hAlign, bool bold) {
    auto view = GUICustomRichTextView::create(static_cast<float>(width), 0.f);
    RichTextStyle style(bold, colour, font);
    // The alignment belongs to the style, so it is set before the push, and text set later takes
    // it on.
    style.m_hAlign = hAlign;
    view->pushStyle(style);
    return view;
}

std::shared_ptr<GUIProgressBar> makeBar(int width, const std::string& background, const std::string& fill) {
    // The names are joined to the folder as they stand: "eventBigRed" becomes
    // "static/data/gui/tilesets/progressbars/eventBigRed".
    return GUIProgressBar::createWithTilesets(static_cast<float>(width), kBars + background, kBars + fill, "");
}

}  // namespace EventCounterParts
