#include "modules/login/pages/PageHelpers.h"

#include "game/account/CrossShard.h"
#include "gui/GUILabel.h"
#include "protocol/account/LoginRecords.h"

namespace Modules::Login::Page::Helpers {

std::shared_ptr<GUILabel> createLabel(const std::string& text, const std::string& font, int width,
                                      const cocos2d::ccColor3B& colour, int alignment) {
    auto label = GUILabel::create(text, font, width, alignment, false);
    label->setColor(colour);
    return label;
}

std::string shardName(const std::string& code) {
    for (const auto& entry : getShardList().getShards()) {
        if (entry.second.getString(Varnok::Shard::Description::kCode) == code)
            return entry.second.getString(Varnok::Shard::Description::kNick);
    }
    return {};
}

}  // namespace Modules::Login::Page::Helpers
