/*
 * Small helpers for login pages: a coloured label, the consent check and the lookup of a shard's
 * display name.
 */
#include "modules/login/pages/PageHelpers.h"

#include "engine/platform/Platform.h"
#include "game/account/CrossShard.h"
#include "gui/CheckBox.h"
#include "gui/GUILabel.h"
#include "modules/main_screen/MainGUI.h"
#include "protocol/account/LoginRecords.h"
#include "world/World.h"

namespace Modules::Login::Page::Helpers {

std::shared_ptr<GUILabel> createLabel(const std::string& text, const std::string& font, int width,
                                      const cocos2d::ccColor3B& colour, int alignment) {
    auto label = GUILabel::create(text, font, width, alignment, false);
    label->setColor(colour);
    return label;
}

// A missing check box counts as not agreed. On refusal the alert is shown only if the main GUI
// exists, but the result is false either way, so callers must stop on false.
bool checkAgreement(const std::shared_ptr<Gui::Default::CheckBox>& agreement) {
    if (agreement && agreement->isChecked()) return true;
    if (auto gui = World::getInstance()->getMainGUI())
        gui->showAlert(localize("Информация"),
                       localize("Вы должны согласиться с Политикой конфиденциальности и Условиями "
                                "обслуживания для регистрации."),
                       {}, false, true, nullptr);
    return false;
}

// Searches the shard list in order and returns the nick of the first entry with this code, or an
// empty string when none matches.
std::string shardName(const std::string& code) {
    for (const auto& entry : getShardList().getShards()) {
        if (entry.second.getString(Varnok::Shard::Description::kCode) == code)
            return entry.second.getString(Varnok::Shard::Description::kNick);
    }
    return {};
}

}  // namespace Modules::Login::Page::Helpers
