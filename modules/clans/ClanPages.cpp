#include "modules/clans/ClanPages.h"

#include "core/names/FontPaths.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/NamedColors.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "modules/clans/GUIClanInfoWindow.h"
#include "modules/main_screen/MainGUI.h"
#include "world/World.h"

GUIClanPage::GUIClanPage(const std::string& icon, const std::string& title, float width, float height,
                         const std::shared_ptr<GUIPropertySheet>& sheet, std::string caption, std::string helpTopic)
    : GUIPropertyPage(icon, title, nullptr),
      m_sheet(sheet),
      m_caption(std::move(caption)),
      m_helpTopic(std::move(helpTopic)) {
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(kAlignCenterX | kAlignTop);
    setSize(static_cast<int>(width), static_cast<int>(height));
}

GUIClanPage::~GUIClanPage() = default;

void GUIClanPage::onPageShown() {
    if (auto sheet = m_sheet.lock()) {
        if (const auto& bar = sheet->getCaption()) {
            bar->removeAllChildren(true);
            if (!m_caption.empty()) {
                auto label = GUILabel::create(localize(std::string(m_caption)), Gui::getLargeBoldFontPath(), 0, 0, false);
                label->setColor(Gui::getNamedColor("standart"));
                bar->addChild(label);
            }
            bar->updateLayout();
        }
    }
    World* world = World::getInstance();
    auto gui = world ? world->getMainGUI() : nullptr;
    if (gui && gui->getClanInfoWindow()) gui->getClanInfoWindow()->setHelpTopic(m_helpTopic);
}

GUIClanChestPage::GUIClanChestPage(const std::string& icon, const std::string& title, const cocos2d::CCSize& size,
                                   const std::shared_ptr<GUIPropertySheet>& sheet)
    : GUIClanPage(icon, title, size.width, size.height, sheet, "Бухгалтерия", "window_clan_money") {}
