#pragma once
// The toolkit's stand-in for the game in its own tests: a plain frame for the screen, a tooltip
// manager of the toolkit on it, and the tutorial questions and picture reads recorded, answered as
// the world's services answer them (world/tests/WidgetServicesContractTests.cpp holds the two to
// the same answers); no colours of its own and an empty rich-text vocabulary. The hooks it does
// not answer stop a test that reaches them. Installed by the toolkit's fixtures, which put the
// services they found back afterwards.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/events/EventParams.h"
#include "gui/GUIFrame.h"
#include "gui/WidgetServices.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/tooltips/GUIAltManager.h"

namespace qm::test {

class ToolkitTestServices : public WidgetServices {
public:
    /// A screen of that size with a tooltip manager over its whole area.
    void makeScreen(int width, int height) {
        screen = std::make_shared<GUIFrame>();
        screen->init();
        screen->setSize(width, height);
        altManager = GUIAltManager::create();
        altManager->setSize(width, height);
        screen->addChild(altManager);
    }
    void dropScreen() {
        altManager.reset();
        screen.reset();
    }

    std::shared_ptr<GUIFrame> getScreen() override { return screen; }
    int showAlt(cocos2d::CCNode* node, const EventParams& params) override {
        return altManager ? altManager->showAlt(node, params) : 0;
    }
    void hideAlt(int id) override {
        if (altManager) altManager->hideAlt(id);
    }

    bool hasTutorial(const std::string& topic) override { return tutorials.count(topic) != 0; }
    void startTutorial(const std::string& step, bool forced) override {
        tutorialStarts.emplace_back(step, forced);
    }

    void readPicture(const std::string& path) override { pictureReads.push_back(path); }

    const RichTextVocabulary* getRichTextVocabulary() override { return vocabulary.get(); }

    std::shared_ptr<GUIFrame> screen;
    std::shared_ptr<GUIAltManager> altManager;
    /// The tutorial topics there are.
    std::map<std::string, bool> tutorials;
    /// Every startTutorial call (step, forced), oldest first.
    std::vector<std::pair<std::string, bool>> tutorialStarts;
    /// Every picture read asked for, oldest first (none is read).
    std::vector<std::string> pictureReads;
    /// The game's vocabulary stands in as none: the toolkit's views show the game's elements and
    /// smiles in their brackets, and no address is the site's. Null: no vocabulary at all.
    std::shared_ptr<const RichTextVocabulary> vocabulary = std::make_shared<const RichTextVocabulary>();
};

/// The tutorial starts the installed stand-in records, as the fixtures show them.
class TutorialStarts {
public:
    explicit TutorialStarts(ToolkitTestServices& services) : m_services(services) {}
    const std::vector<std::pair<std::string, bool>>& requests() const { return m_services.tutorialStarts; }
    void clear() { m_services.tutorialStarts.clear(); }

private:
    ToolkitTestServices& m_services;
};

/// Installs a stand-in for the life of the object and puts the earlier services back after, unless
/// others were installed over it meanwhile (the world installs its own when it is made): those stay.
class ScopedToolkitServices {
public:
    ScopedToolkitServices() : m_services(std::make_shared<ToolkitTestServices>()) {
        m_previous = WidgetServices::set(m_services);
    }
    ~ScopedToolkitServices() {
        m_services->dropScreen();
        if (&WidgetServices::get() == m_services.get()) WidgetServices::set(std::move(m_previous));
    }
    ScopedToolkitServices(const ScopedToolkitServices&) = delete;
    ScopedToolkitServices& operator=(const ScopedToolkitServices&) = delete;
    ToolkitTestServices& operator*() const { return *m_services; }
    ToolkitTestServices* operator->() const { return m_services.get(); }

private:
    std::shared_ptr<ToolkitTestServices> m_services;
    std::shared_ptr<WidgetServices> m_previous;
};

}  // namespace qm::test
