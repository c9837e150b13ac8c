// The world's answers to the widgets: its main screen and the tutorial manager, and the game's
// tooltip kinds for the tooltip manager.

#include <memory>
#include <string>

#include "gui/WidgetServices.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/quests/TutorialManager.h"
#include "modules/tooltips/GameTooltips.h"
#include "world/World.h"

namespace {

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
};

}  // namespace

void World::installWidgetServices() {
    WidgetServices::set(std::make_shared<WorldWidgetServices>());
    Tooltips::installGameTooltips();
}
