#pragma once
// Pieces shared by the event counters and panels.

#include <memory>
#include <string>

#include "base/ccTypes.h"
#include "core/props/PropertyBag.h"

class GUICustomRichTextView;
class GUIProgressBar;

namespace EventCounterParts {

constexpr const char* kBars = "static/data/gui/tilesets/progressbars/";
constexpr const char* kSeparatorImage = "static/data/gui/separators/horizontal_yellow.png";
/// Fields of the "eventCounters" templates.
constexpr PropertyBag::Field kCounterTitle = 1;
constexpr PropertyBag::Field kCounterType = 4;
constexpr PropertyBag::Field kCounterMaxValue = 5;
constexpr PropertyBag::Field kCounterAttr = 6;
constexpr PropertyBag::Field kCounterAttr2 = 7;
constexpr PropertyBag::Field kCounterLabel = 8;
constexpr PropertyBag::Field kCounterLabel2 = 9;
constexpr PropertyBag::Field kCounterColor = 10;
constexpr PropertyBag::Field kCounterColor2 = 11;
/// A rich text view of the width whose height follows its text, in the font and colour; hAlign
/// 0 left, 1 right, 2 centre; bold takes the family's bold face.
std::shared_ptr<GUICustomRichTextView> makeText(int width, const std::string& font, const cocos2d::ccColor3B& colour,
                                                int hAlign, bool bold = false);
/// A bar from the two tilesets below "progressbars/" (background and fill names).
std::shared_ptr<GUIProgressBar> makeBar(int width, const std::string& background, const std::string& fill);

}  // namespace EventCounterParts
