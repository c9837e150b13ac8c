// The world's answers to the widgets: its main screen with the colours of the "clientColors" table
// and the game's words in rich texts (world/WorldTextElements.cpp), the tutorial manager and the
// resource manager.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gui/WidgetServices.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/quests/TutorialManager.h"
#include "net/download/ResourcesNeedData.h"
#include "resources/ResourceManager.h"
#include "world/World.h"
#include "world/WorldTextElements.h"

namespace {

// Looks up the world, its screen and the managers anew on each call and keeps none of them, so a
// screen that appears later or is replaced is picked up without reinstalling. The vocabulary is
// the one thing it holds.
class WorldWidgetServices : public WidgetServices {
public:
    std::shared_ptr<GUIFrame> getScreen() override { return World::getInstance()->getMainGUI(); }
    // Returns 0 when there is no main screen, so callers get an id even then.
    int showAlt(cocos2d::CCNode* node, const EventParams& params) override {
        auto gui = World::getInstance()->getMainGUI();
        return gui ? gui->showAlt(node, params) : 0;
    }
    void hideAlt(int id) override {
        if (auto gui = World::getInstance()->getMainGUI()) gui->hideAlt(id);
    }
    // No main screen counts as not being in a fight.
    bool isScreenInFight() override {
        auto gui = World::getInstance()->getMainGUI();
        return gui && gui->isInFight();
    }
    cocos2d::CCPoint getLastTouchPoint() override { return World::getInstance()->getLastTouchPoint(); }
    void endTextInput() override { World::getInstance()->endTextInput(); }
    // Builds a new list on each call, with every colour reduced to its 32-bit value, so the
    // caller's copy does not follow later changes to the table.
    std::vector<std::pair<std::string, std::uint32_t>> getScreenColors() override {
        std::vector<std::pair<std::string, std::uint32_t>> colours;
        for (const auto& entry : World::getInstance()->getClientColors())
            colours.emplace_back(entry.first, entry.second.getColor().value);
        return colours;
    }
    // The pointer is borrowed: it is valid only while this object or another owner keeps the
    // vocabulary alive, so it should not outlast the installed services.
    const RichTextVocabulary* getRichTextVocabulary() override { return m_vocabulary.get(); }
    // Existence is asked of the world, while the progress questions below go to the tutorial
    // manager.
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

    // Without a main screen the request is dropped silently, and the caller is not told.
    void showNumpad(const std::string& requestName, const std::string& title, const std::string& iconPath,
                    int value, int limit, const cocos2d::CCPoint& at) override {
        if (auto gui = World::getInstance()->getMainGUI())
            gui->showNumpad(requestName, title, iconPath, value, limit, at);
    }


    void readPicture(const std::string& path) override {
        ResourceManager::getInstance()->read(path, ResourcesNeedData(ResourcesNeedData::Yes{}));
    }

private:
    // makeVocabulary runs once, during construction, and the const member is never replaced, so
    // whatever it reads at that moment has to be ready before installWidgetServices is called.
    const std::shared_ptr<const RichTextVocabulary> m_vocabulary = WorldText::makeVocabulary();
};

}  // namespace

// Each call creates a new services object and with it a new vocabulary, so calling it again is the
// way to have the vocabulary rebuilt.
void World::installWidgetServices() {
    WidgetServices::set(std::make_shared<WorldWidgetServices>());
}
