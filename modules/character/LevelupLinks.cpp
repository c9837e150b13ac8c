/*
 * Builds the clickable parts of the level-up window and picks the information rows of a level.
 * Both widgets keep their own copy of the link in the click handler and pass it to openRelative,
 * which ignores an empty one, so a level without a link still gets a button.
 */
#include "modules/character/LevelupLinks.h"

#include <algorithm>

#include "engine/platform/Platform.h"
#include "gui/style/StylePresets.h"
#include "modules/main_screen/MainGUI.h"
#include "records/AmfContainers.h"
#include "world/World.h"

namespace Gui {
namespace Levelup {
namespace {

constexpr PropertyBag::Field kLinksLevelLink = 6;
constexpr PropertyBag::Field kLinksInfoLevel = 1, kLinksInfoOrder = 5;

// The title is localized at the click, not when the widget is built.
void openRelative(const char* title, const std::string& link) {
    if (link.empty()) return;
    MainGUI::openUrl(World::getInstance()->getMainGUI(), localize(std::string(title)), link, false, true);
}

}  // namespace

std::shared_ptr<Gui::Default::Button::Detail::ButtonWithTextImplFrame> createLevelDetailsButton(
    const std::string& caption, const Level& level) {
    const std::string link = level.m_fields.getString(kLinksLevelLink);
    auto button = Gui::Default::createTabCaptionButton(caption, [link] { openRelative("Уровни игрока", link); });
    button->setAutoWidth(true);
    button->updateLayout();
    return button;
}

std::shared_ptr<Gui::Button::ActionAdapter::Widget<GUIFrame>> createLinkStrip(const std::string& link, int width,
                                                                             int height) {
    auto strip = std::make_shared<Gui::Button::ActionAdapter::Widget<GUIFrame>>(
        [link] { openRelative("Портал", link); });
    strip->init();
    strip->setSize(width, height);
    return strip;
}

std::vector<LevelInfo> collectLevelInfos(int level) {
    std::vector<LevelInfo> infos;
    for (const auto& entry : World::getInstance()->getLevelsInfo())
        if (entry.second.m_fields.getInt(kLinksInfoLevel) == level) infos.push_back(entry.second);
    // The stable sort keeps rows of equal order as the loop met them: orders 2, 1, 2 come out as
    // the second row, then the first, then the third.
    std::stable_sort(infos.begin(), infos.end(), [](const LevelInfo& a, const LevelInfo& b) {
        return a.m_fields.getInt(kLinksInfoOrder) < b.m_fields.getInt(kLinksInfoOrder);
    });
    return infos;
}

}  // namespace Levelup
}  // namespace Gui
