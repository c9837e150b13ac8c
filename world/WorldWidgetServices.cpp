// The world's answers to the widgets: its main screen, the tutorial manager, the static tables,
// the simple cells' actions and the resource manager; the game's tooltip kinds for the tooltip
// manager and its words in rich texts (world/WorldTextElements.cpp).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gui/WidgetServices.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/fight/model/FightModel.h"
#include "modules/item_cells/GUISimpleCellActions.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/quests/TutorialManager.h"
#include "modules/tooltips/GameTooltips.h"
#include "net/download/ResourcesNeedData.h"
#include "resources/ResourceManager.h"
#include "world/World.h"
#include "world/WorldTextElements.h"

namespace {

/// The record's fields, or null without a record.
template <class Record>
const PropertyBag* widgetFieldsOf(const Record* record) {
    return record ? &record->m_fields : nullptr;
}

class WorldWidgetServices : public WidgetServices {
public:
    std::shared_ptr<GUIFrame> getScreen() override { return World::getInstance()->getMainGUI(); }
    int showAlt(cocos2d::CCNode* node, const EventParams& params) override {
        auto gui = World::getInstance()->getMainGUI();
        return gui ? gui->showAlt(node, params) : 0;
    }
    void hideAlt(int id) override {
        if (auto gui = World::getInstance()->getMainGUI()) gui->hideAlt(id);
    }
    bool isScreenInFight() override {
        auto gui = World::getInstance()->getMainGUI();
        return gui && gui->isInFight();
    }
    cocos2d::CCPoint getLastTouchPoint() override { return World::getInstance()->getLastTouchPoint(); }
    void endTextInput() override { World::getInstance()->endTextInput(); }
    bool hasTutorial(const std::string& topic) override {
        return World::getInstance()->getTutorial(topic) != nullptr;
    }
    bool isTutorialDone(const std::string& step) override {
        return TutorialManager::getInstance()->isTutorialDone(step);
    }
    bool canStartTutorial(const std::string& step) override {
        return TutorialManager::getInstance()->canStartTutorial(step);
    }
    void startTutorial(const std::string& step, bool forced) override {
        TutorialManager::getInstance()->startTutorial(step, forced);
    }

    void showItemInfo(const EventParams& params) override {
        if (auto gui = World::getInstance()->getMainGUI()) gui->showItemInfo(params);
    }
    void showNumpad(const std::string& requestName, const std::string& title, const std::string& iconPath,
                    int value, int limit, const cocos2d::CCPoint& at) override {
        if (auto gui = World::getInstance()->getMainGUI())
            gui->showNumpad(requestName, title, iconPath, value, limit, at);
    }
    EventDispatcher* getFightEvents() override { return FightModel::getInstance(); }

    const PropertyBag* getRecord(Table table, int id) override {
        switch (table) {
            case Table::Badges:
                return widgetFieldsOf(World::getInstance()->getBadge(id));
        }
        return nullptr;
    }
    const PropertyBag* getRecord(NamedTable table, const std::string& name) override {
        switch (table) {
            case NamedTable::EnchantSlots:
                return widgetFieldsOf(World::getInstance()->getEnchantSlot(name));
        }
        return nullptr;
    }
    const PropertyBag* getSettings() override { return &World::getInstance()->getSettings().m_fields; }
    std::optional<QualityColours> getQualityColours(int qualityId) override {
        const Quality* quality = World::getInstance()->getQuality(qualityId);
        if (!quality) return std::nullopt;
        return QualityColours{quality->getColor().value, quality->getRepRankColor().value};
    }
    std::vector<std::string> getEnchantSlotNames(int groupId) override {
        std::vector<std::string> names;
        const EnchantSlotGroup* group = World::getInstance()->getEnchantSlotGroup(groupId);
        if (!group) return names;
        auto it = group->m_fields.find(EnchantSlotGroup::kSlots);
        const auto* slots =
            it == group->m_fields.end() ? nullptr : core::fieldCast<AmfLongMap<std::string>>(&it->second);
        if (slots)
            for (const auto& entry : *slots) names.push_back(entry.second);
        return names;
    }
    const PropertyBag* findRealMoneyOffer(int npcId, int itemTplId) override {
        return widgetFieldsOf(World::getInstance()->findRealMoneyNpcItem(npcId, itemTplId));
    }
    int getEnumValue(const std::string& group, const std::string& name) override {
        return World::getInstance()->getEnumValue(group, name);
    }
    int getFightConst(const std::string& group, const std::string& name) override {
        return World::getInstance()->getFightConst(group, name);
    }
    void runSimpleCellAction(GUISimpleCell& cell, const std::string& action) override {
        ItemCells::runSimpleCellAction(cell, action);
    }

    void readPicture(const std::string& path) override {
        ResourceManager::getInstance()->read(path, ResourcesNeedData(ResourcesNeedData::Yes{}));
    }
};

}  // namespace

void World::installWidgetServices() {
    WidgetServices::set(std::make_shared<WorldWidgetServices>());
    GUIRichTextView::setVocabulary(WorldText::makeVocabulary());
    Tooltips::installGameTooltips();
}
