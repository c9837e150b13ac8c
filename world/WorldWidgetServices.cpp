// The world's answers to the widgets: its main screen, the tutorial manager, the player, the
// static tables, the game widgets that texts show and the resource manager, and the game's
// tooltip kinds for the tooltip manager.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/sender/CommandSender.h"
#include "gui/WidgetServices.h"
#include "gui/cells/GUICell.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/clans/LevelIndicator.h"
#include "modules/fight/model/FightModel.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/item_cells/GUISimpleCellActions.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/quests/TutorialManager.h"
#include "modules/quests/achievements/AchievementCell.h"
#include "modules/tooltips/GameTooltips.h"
#include "net/download/ResourcesNeedData.h"
#include "protocol/session/SessionDescriptor.h"
#include "resources/FileCache.h"
#include "resources/ResourceManager.h"
#include "user/UserVO.h"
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

    int getPlayerLevel() override { return World::getInstance()->getUserVO()->getLevel(); }
    std::string getPlayerName() override { return World::getInstance()->getUserVO()->getData().name; }
    bool isOwnNick(const std::string& nick) override {
        return World::getInstance()->getUserVO()->isMyNick(nick);
    }
    std::string getGameSite() override {
        const std::unique_ptr<SessionDescriptor>& session = CommandSender::getInstance()->getSession();
        if (!session) return std::string();
        std::string site = session->getString(SessionDescriptor::InfoDomain);
        if (!site.empty() && site.back() == '/') site.pop_back();
        return Engine::Resources::FileCache::stripUrlScheme(site);
    }

    const PropertyBag* getRecord(Table table, int id) override {
        const World* world = World::getInstance();
        switch (table) {
            case Table::Achievements:
                return widgetFieldsOf(world->getAchievement(id));
            case Table::Badges:
                return widgetFieldsOf(world->getBadge(id));
            case Table::BgTpls:
                return widgetFieldsOf(world->getBgTpl(id));
            case Table::BotTpls:
                return widgetFieldsOf(world->getBotTpl(id));
            case Table::ClanEmblems:
                return widgetFieldsOf(world->getClanEmblem(id));
            case Table::Collections:
                return widgetFieldsOf(world->getCollection(id));
            case Table::ItemGroups:
                return widgetFieldsOf(world->getItemGroup(id));
            case Table::ItemKinds:
                return widgetFieldsOf(world->getItemKind(id));
            case Table::QueueTpls:
                return widgetFieldsOf(world->getQueueTpl(id));
            case Table::Ranks:
                return widgetFieldsOf(world->getRank(id));
            case Table::Ranks2:
                return widgetFieldsOf(world->getRank2(id));
            case Table::Reputations:
                return widgetFieldsOf(world->getReputation(id));
            case Table::Tasks:
                return widgetFieldsOf(world->getTask(id));
        }
        return nullptr;
    }
    const PropertyBag* getRecord(NamedTable table, const std::string& name) override {
        const World* world = World::getInstance();
        switch (table) {
            case NamedTable::ChatPictures:
                return widgetFieldsOf(world->getChatPicture(name));
            case NamedTable::EnchantSlots:
                return widgetFieldsOf(world->getEnchantSlot(name));
            case NamedTable::HelpPictures:
                return widgetFieldsOf(world->getHelpPicture(name));
            case NamedTable::Smiles:
                return widgetFieldsOf(world->getSmile(name));
            case NamedTable::Urls:
                return widgetFieldsOf(world->getUrl(name));
        }
        return nullptr;
    }
    const PropertyBag* findLevel(int level) override {
        return widgetFieldsOf(World::getInstance()->findLevel(level));
    }
    const PropertyBag* getSettings() override { return &World::getInstance()->getSettings().m_fields; }
    std::optional<QualityColours> getQualityColours(int qualityId) override {
        const Quality* quality = World::getInstance()->getQuality(qualityId);
        if (!quality) return std::nullopt;
        return QualityColours{quality->getColor().value, quality->getRepRankColor().value};
    }
    std::optional<RankTitle> getReputationRankTitle(int rankId) override {
        const World* world = World::getInstance();
        const ReputationRank* rank = world->getReputationRank(rankId);
        const Quality* quality =
            rank ? world->getQuality(rank->m_fields.getInt(ReputationRank::kQuality)) : nullptr;
        if (!quality) return std::nullopt;
        return RankTitle{rank->m_fields.getString(1), quality->getColor().value};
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
    std::string getTemplateTitle(const std::string& key, int id) override {
        return World::getInstance()->getTemplateTitle(key, id);
    }

    std::shared_ptr<GUIWidget> makeClanLevelPicture(int level) override {
        return LevelIndicator::create(level);
    }
    std::shared_ptr<GUICell> makeItemCell(const std::string& backgroundPath) override {
        return GUIItemCell::create(backgroundPath, "", Gui::getItemInfoOverlayPath());
    }
    void runSimpleCellAction(GUISimpleCell& cell, const std::string& action) override {
        ItemCells::runSimpleCellAction(cell, action);
    }
    std::string describeAchievement(const PropertyBag& record) override {
        return buildAchievementDescription(record);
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
