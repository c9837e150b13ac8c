#include "core/utils/Hooks.h"
#include "gui/GUILabel.h"
#include "gui/NamedColors.h"
#include "modules/notifications/NotificationKinds.h"

namespace Modules::Notifications::HouseRentFinished {

ItemFrame::ItemFrame() : Frame(Gui::Notification::Item::Lifetime{}, kIcon) {}

void ItemFrame::init() {
    Frame::init();
    auto label = GUILabel::create(Utils::localizeText(kText), "static/data/font/normal.fnt", 0, 0, false);
    if (!label) return;
    label->setColor(Gui::getNamedColor("standart"));
    getContent()->addChild(label);
    getContent()->updateLayout();
}

}  // namespace Modules::Notifications::HouseRentFinished
