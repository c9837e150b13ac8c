#pragma once
// Colours by name ("standart", "title", "link", ...): 23 built-in entries, redefined or extended
// once by the colours the screen defines (WidgetServices::getScreenColors) as soon as it has any;
// and five scaled layout lengths that windows of several screens share. Main thread only.

#include <string>

#include "base/ccTypes.h"

namespace Gui {

/// The colour of the name; white for a name that is not known. The reference stays valid for the
/// whole run. The first look-up that finds the screen defining colours applies them, once (until
/// resetNamedColors); while it defines none, nothing is applied.
const cocos2d::ccColor3B& getNamedColor(const std::string& name);
/// The plain text colour: the named colour "standart".
const cocos2d::ccColor3B& getStandartTextColor();
/// The colour as a text drawn on the face reads it: kept when it reaches the ratio of WCAG's
/// contrast (relative luminances) against the face, else moved in steps of its own hue toward black
/// on a light face or toward white on a dark one until it does (black or white at the end).
cocos2d::ccColor3B readableOn(const cocos2d::ccColor3B& colour, const cocos2d::ccColor3B& face,
                              double ratio = 4.8);
/// The face of the yellow-orange panel (the "panel_yellow_orange_noise_" tilesets) that popup lists,
/// ticket and heal-offer rows stand on: the face their texts are made readable on.
constexpr cocos2d::ccColor3B kYellowOrangePanelFace{240, 170, 60};
/// Back to the built-in entries, the screen's colours to be applied again (tests: a case that
/// applied some leaves the built-ins to the cases after it). References to built-in names stay
/// valid; those to names only a table had do not.
void resetNamedColors();

namespace Metrics {
/// Left padding of the main screen's top indicator bar.
int topIndicatorsLeft();
/// Negative top padding of the profession windows' lists and their content's top padding.
int listEdge();
/// Height kept free below the task list.
int taskListReserve();
/// Extra top margin of a window with a super-title ribbon when it is fitted to the screen.
int bigWindowTopExtra();
/// Item width of the expandable lists.
int expandItemWidth();
}  // namespace Metrics

}  // namespace Gui
