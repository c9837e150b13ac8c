#include "modules/character/UserInfoPanelParts.h"

#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "gui/ButtonTemplates.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "world/World.h"

namespace UserInfoPanel {

namespace {

constexpr PropertyBag::Field kHeaderNick = 2;

}  // namespace

std::shared_ptr<GUIPropertySheet> addPageSheet(GUIFrame& panel, int width, int height) {
    const int innerWidth = width - panel.getPaddingLeft() - panel.getPaddingRight();
    const int innerHeight = height - panel.getPaddingBottom() - panel.getPaddingTop();
    auto sheet = GUIPropertySheet::create(
        cocos2d::CCSize(static_cast<float>(innerWidth), static_cast<float>(innerHeight)), true, 0, 0, 0, 0);
    sheet->setLayoutIgnored(true);
    sheet->setPosition(panel.getPaddingLeft(), panel.getPaddingBottom(),
                       GUIWidget::kAlignLeft | GUIWidget::kAlignBottom);
    panel.addChild(sheet, 0.f, 0);
    return sheet;
}

BaseUser titleHeader(const std::string& title) {
    BaseUser header;
    header.m_fields[kHeaderNick] = title;
    header.setOnline(true);
    return header;
}

BaseUser mountHeader(int mountTplId) {
    World* world = World::getInstance();
    const MountTpl* tpl = world ? world->getMountTpl(mountTplId) : nullptr;
    if (!tpl) return titleHeader(localizeCopy("Ездовые животные"));
    BaseUser header = titleHeader(tpl->getTitle());
    if (const Quality* quality = world->getQuality(tpl->getQuality()))
        header.setChatColor(Utils::colorToHtml(quality->getColor().value));
    return header;
}

void fillStatsToggle(GUIFrame& holder, GUIWidget* target, const std::string& text) {
    holder.removeAllChildren();
    auto button = Gui::Default::createLightYellowTextButton(text);
    button->setTarget(target, 0);
    button->setName("statsToggle");
    holder.addChild(button, 0.f, 0);
    holder.updateLayout();
}

}  // namespace UserInfoPanel
