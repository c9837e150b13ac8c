#pragma once
// The pictures the widgets ask the screen to read (WidgetServices::readPicture), handed to a test's
// reader instead of being read, while every other hook stays the installed services' (the
// world's, as a rule). Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gui/WidgetServices.h"

namespace qm::test {

/// The services beneath, with their picture reads going to the reader.
class PictureReadServices : public WidgetServices {
public:
    using Reader = std::function<void(const std::string& path)>;

    PictureReadServices(std::shared_ptr<WidgetServices> beneath, Reader reader)
        : m_beneath(std::move(beneath)), m_reader(std::move(reader)) {}

    const std::shared_ptr<WidgetServices>& beneath() const { return m_beneath; }

    void readPicture(const std::string& path) override { m_reader(path); }

    std::shared_ptr<GUIFrame> getScreen() override { return m_beneath->getScreen(); }
    int showAlt(cocos2d::CCNode* node, const EventParams& params) override {
        return m_beneath->showAlt(node, params);
    }
    void hideAlt(int id) override { m_beneath->hideAlt(id); }
    bool isScreenInFight() override { return m_beneath->isScreenInFight(); }
    cocos2d::CCPoint getLastTouchPoint() override { return m_beneath->getLastTouchPoint(); }
    void endTextInput() override { m_beneath->endTextInput(); }
    std::vector<std::pair<std::string, std::uint32_t>> getScreenColors() override {
        return m_beneath->getScreenColors();
    }
    const RichTextVocabulary* getRichTextVocabulary() override { return m_beneath->getRichTextVocabulary(); }
    bool hasTutorial(const std::string& topic) override { return m_beneath->hasTutorial(topic); }
    bool isTutorialDone(const std::string& step) override { return m_beneath->isTutorialDone(step); }
    bool canStartTutorial(const std::string& step) override { return m_beneath->canStartTutorial(step); }
    void startTutorial(const std::string& step, bool forced) override {
        m_beneath->startTutorial(step, forced);
    }
    void showNumpad(const std::string& requestName, const std::string& title, const std::string& iconPath,
                    int value, int limit, const cocos2d::CCPoint& at) override {
        m_beneath->showNumpad(requestName, title, iconPath, value, limit, at);
    }

private:
    const std::shared_ptr<WidgetServices> m_beneath;
    const Reader m_reader;
};

/// Hands every picture read to the reader from now on, over the services installed (a reader
/// installed before is replaced); null puts the services beneath back. Services installed over the
/// reader meanwhile (a world made later) stay, and read as they do.
inline void recordPictureReads(PictureReadServices::Reader reader) {
    auto* current = dynamic_cast<PictureReadServices*>(&WidgetServices::get());
    if (!current && !reader) return;
    std::shared_ptr<WidgetServices> beneath = WidgetServices::set(nullptr);
    if (current) beneath = static_cast<PictureReadServices&>(*beneath).beneath();
    WidgetServices::set(reader ? std::make_shared<PictureReadServices>(std::move(beneath), std::move(reader))
                               : std::move(beneath));
}

}  // namespace qm::test
