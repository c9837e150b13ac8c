#pragma once
// The mini-game window: the record's title as the subtitle, its description in a panel over the
// window, and the record's movie in a content node run by the version-1 controller. Clicks and
// frame ticks go to the controller; closing resets it, so each opening starts a fresh game.
// Nothing is sent to the server. Its opening, closing and setup calls go to the window call recorder.
// Main thread only.

#include <memory>
#include <string>

#include "effects/swf/TSWFLoader.h"
#include "engine/base/CCGeometry.h"
#include "gui/GUIWindow2.h"
#include "modules/main_screen/RecordableWindow.h"

class MiniGameControllerV1;

namespace cocos2d {
class CCNode;
}

class GUIMiniGameWindow : public MainScreen::RecordableWindow<GUIWindow2> {
public:
    GUIMiniGameWindow();
    ~GUIMiniGameWindow() override;

    void init() override;
    void update(float dt) override;
    void onClose() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// Shows the game of the "minigames" record and opens; nothing for an unknown id.
    void setup(int miniGameId);
    /// Fills the description panel and re-centres the window.
    void setDescription(const std::string& text);
    /// The movie is ready (or failed): a version-1 unit with recorded calls starts.
    void onContentLoaded();

    const std::shared_ptr<MiniGameControllerV1>& getController() const { return m_controller; }
    const std::shared_ptr<cocos2d::CCNode>& getContentNode() const { return m_contentNode; }
    const std::shared_ptr<GUIFrame>& getDescriptionPanel() const { return m_descriptionPanel; }
    const cocos2d::CCSize& getGameSize() const { return m_contentSize; }
    const std::string& getClientData() const { return m_clientData; }
    /// Games started since construction (one per opening at most).
    int getStarts() const { return m_starts; }

private:
    TSWFLoader m_loader;
    std::shared_ptr<GUIFrame> m_descriptionPanel;
    std::shared_ptr<MiniGameControllerV1> m_controller;
    std::string m_clientData;
    std::shared_ptr<cocos2d::CCNode> m_contentNode;
    cocos2d::CCSize m_contentSize;
    /// Set while setup asks the loader, so a movie ready inside load starts once.
    bool m_loading = false;
    bool m_startedInLoad = false;
    /// The main screen's loader is up for this window's movie.
    bool m_awaitingMovie = false;
    int m_starts = 0;
};
