/*
 * Builds a plain notice, a picture and one bold line of text side by side, which runs on the
 * default lifetime and carries no data of its own.
 */
#include "core/utils/Hooks.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "modules/notifications/NotificationKinds.h"

namespace Modules::Notifications::HouseRentFinished {

ItemFrame::ItemFrame() : Frame(Gui::Notification::Item::Lifetime{true, defaultLifetime()}, std::string()) {}

void ItemFrame::init() {
    Frame::init();
    setTarget(this, 0);
    setAutoHeight(true);
    auto content = getContent();
    content->setLayout(kLayoutHorizontal, Gui::Units::S(20));
    content->setLayoutAlign(kAlignLeft | kAlignCenterY);
    content->setAutoHeight(true);
    // Picture and label are each added only if they could be created, so without the picture the
    // text still shows.
    if (auto picture = GUISprite::create(kIcon)) content->addChild(picture, 0.f, 0);
    auto label = GUILabel::create(Utils::localizeText(kText), "static/data/font/normal_bold.fnt", 0, 0, false);
    if (label) {
        label->setColor(Gui::getNamedColor("standart"));
        content->addChild(label, 0.f, 0);
    }
    content->updateLayout();
}

}  // namespace Modules::Notifications::HouseRentFinished
