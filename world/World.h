#pragma once
// The world singleton: the player's model, the main screen and the static game data.

#include <memory>
#include <set>
#include <string>

#include "net/download/ResourcePath.h"
#include "world/WorldStaticData.h"

class ConnectionKeeper;
class MainGUI;
class MainLayer;
class UserVO;
class WorldServerEvents;
namespace cocos2d {
class CCTouch;
}

class World {
public:
    static World* getInstance();

    /// Keeps the root scene that has just become the running scene as the main layer.
    void start(const std::shared_ptr<MainLayer>& mainLayer);
    /// The main layer; null before start.
    std::shared_ptr<MainLayer> getMainLayer() const { return m_mainLayer; }
    /// The whole per-frame work of the game (first the service tick).
    void update(float dt);
    /// Once per frame, in order: the main-thread queue, the command sender, the background tasks,
    /// the bus flush, the frame-time event and the music player.
    void tickServices(float dt);
    /// Tears the game services down (the shell's exit sequence).
    void shutdown();

    // The game's touch handling (forwarded by the main layer).
    void onTouchesBegan(const std::set<std::shared_ptr<cocos2d::CCTouch>>& touches);
    void onTouchesMoved(const std::set<std::shared_ptr<cocos2d::CCTouch>>& touches);
    void onTouchesEnded(const std::set<std::shared_ptr<cocos2d::CCTouch>>& touches);
    void onTouchHover(const std::shared_ptr<cocos2d::CCTouch>& touch);
    void onTouchWheel(const std::shared_ptr<cocos2d::CCTouch>& touch);

    /// The translation of a shown text in the current language; the text itself without one.
    std::string translate(const std::string& text) const;
    /// "static/data/locale_" + language + "/" + file name.
    std::string getLocalePath(const std::string& fileName) const;

    /// The signed-in player's model, created on first use. Never null.
    UserVO* getUserVO();
    /// The main screen; empty before it exists.
    std::shared_ptr<MainGUI> getMainGUI() const { return m_mainGUI; }
    void setMainGUI(std::shared_ptr<MainGUI> mainGUI) { m_mainGUI = std::move(mainGUI); }

    /// The connection keeper created with the world (replaced on every restart). Never null.
    std::shared_ptr<ConnectionKeeper> getConnectionKeeper() const { return m_connectionKeeper; }
    void setConnectionKeeper(std::shared_ptr<ConnectionKeeper> keeper);
    /// Detaches the text-input delegate that holds the keyboard, if any.
    void endTextInput();
    /// Back to the loading state: pauses the background downloader, resets the game services,
    /// destroys the command sender and the account client and replaces the connection keeper.
    void restart();
    /// The configuration entry "dataFiles": the data-file list; empty when not configured.
    const ResourcePath& getDataFilesPath() const { return m_dataFilesPath; }
    void setDataFilesPath(const ResourcePath& path) { m_dataFilesPath = path; }

    // Static data: the tables' setters and accessors, titles and named constants.
#include "world/WorldStaticAccess.h"

private:
    World();
    ~World();

    std::unique_ptr<UserVO> m_userVO;
    std::shared_ptr<MainGUI> m_mainGUI;
    std::shared_ptr<MainLayer> m_mainLayer;
    std::shared_ptr<ConnectionKeeper> m_connectionKeeper;
    ResourcePath m_dataFilesPath;
    WorldStaticData m_data;                             // the static game data
    std::unique_ptr<WorldServerEvents> m_serverEvents;  // 19 -> 275 / 276 for the keeper
};
