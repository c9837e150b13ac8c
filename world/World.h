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

    // Static data: setters move the delivered table in; accessors hand out references.
    void setSettings(Settings& settings);
    const Settings& getSettings() const { return m_data.settings; }
    void setAreaLinks(AmfLongMap<AreaLink>& areaLinks);
    /// The area link with that id, or null.
    const AreaLink* getAreaLink(int id) const;
    void setEnum(AmfMap<AmfMap<int>>& table);
    /// The named constant of the "enum" table, 0 when the group or the name is absent.
    int getEnumValue(const std::string& group, const std::string& name) const;
    void setMobilePayments(AmfMap<Payment>& table);
    const AmfMap<Payment>& getMobilePayments() const { return m_data.mobilePayments; }
    /// "clientColors": named colours that override or add to the GUI's built-in ones.
    void setClientColors(AmfMap<ClientColor>&& table) { m_data.clientColors = std::move(table); }
    const AmfMap<ClientColor>& getClientColors() const { return m_data.clientColors; }
    /// "clientTutorials", keyed by tutorial name.
    void setClientTutorials(AmfMap<Tutorial>&& table) { m_data.clientTutorials = std::move(table); }
    const AmfMap<Tutorial>& getClientTutorials() const { return m_data.clientTutorials; }
    /// The "clientTutorials" entry of that name, or null.
    const Tutorial* getTutorial(const std::string& name) const {
        auto it = m_data.clientTutorials.find(name);
        return it == m_data.clientTutorials.end() ? nullptr : &it->second;
    }

    // Item tables: each lookup is null when the id is absent.
    void setItemTpls(AmfLongMap<ItemTpl>&& table) { m_data.itemTpls = std::move(table); }
    const ItemTpl* getItemTpl(int id) const { return find(m_data.itemTpls, id); }
    void setItemKinds(AmfLongMap<ItemKind>&& table) { m_data.itemKinds = std::move(table); }
    const ItemKind* getItemKind(int id) const { return find(m_data.itemKinds, id); }
    void setItemGroups(AmfLongMap<ItemGroup>&& table) { m_data.itemGroups = std::move(table); }
    const ItemGroup* getItemGroup(int id) const { return find(m_data.itemGroups, id); }
    void setQualities(AmfLongMap<Quality>&& table) { m_data.qualities = std::move(table); }
    const Quality* getQuality(int id) const { return find(m_data.qualities, id); }
    void setBadges(AmfLongMap<Badge>&& table) { m_data.badges = std::move(table); }
    const Badge* getBadge(int id) const { return find(m_data.badges, id); }

private:
    template <class T>
    static const T* find(const AmfLongMap<T>& table, int id) {
        auto it = table.find(id);
        return it == table.end() ? nullptr : &it->second;
    }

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
