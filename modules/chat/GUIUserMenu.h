#pragma once
// The menu of actions on a player, shown as a popup next to the clicked name. It asks the server
// for the player's public record ("getUserPubData"), then shows one row per entry the situation
// offers (highest id on top) and runs the chosen one. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "gui/GUIFrame.h"
#include "records/UserRecords.h"

class GUILabel;
class GUIListPanel;
struct UserMenuEntry;

class GUIUserMenu : public GUIFrame {
public:
    /// A menu's creation: the nick, the row limit asked for and the source it stands by.
    struct Call {
        std::string nick;
        int rowLimit;
        std::weak_ptr<GUIWidget> anchor;
    };
    /// Keeps the menus created while it is attached (from its construction to its destruction);
    /// with none attached nothing is kept. A newer recorder receives until it is gone.
    class Recorder {
    public:
        Recorder();
        ~Recorder();
        Recorder(const Recorder&) = delete;
        Recorder& operator=(const Recorder&) = delete;
        /// The created menus, oldest first.
        const std::vector<Call>& calls() const { return m_calls; }
        void clear() { m_calls.clear(); }

    private:
        friend class GUIUserMenu;
        std::vector<Call> m_calls;
        Recorder* m_previous = nullptr;
    };

    /// rowLimit 0: as many rows as fit beside the source on the main screen.
    GUIUserMenu(const std::string& nick, int rowLimit, GUIWidget* source);
    ~GUIUserMenu() override;

    /// The menu, initialised; an attached recorder keeps the call.
    static std::shared_ptr<GUIUserMenu> create(const std::string& nick, int rowLimit, GUIWidget* source);

    void init() override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onClose() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// The rows that fit in the largest of the room above the source, below it, or the band
    /// centred on it, in the main screen's coordinates.
    int computeRowLimit() const;

    const std::string& getNick() const { return m_nick; }
    int getRowLimit() const { return m_rowLimit; }
    int getPendingSeq() const { return m_pendingSeq; }
    const BaseUser& getUser() const { return m_user; }
    std::shared_ptr<GUIFrame> getPanel() const { return m_panel; }
    std::shared_ptr<GUIListPanel> getList() const { return m_list; }
    std::shared_ptr<GUILabel> getTitle() const { return m_title; }

private:
    void fillEntries(const std::vector<std::pair<int, UserMenuEntry>>& entries);
    void addEntry(const std::string& text, int id, const std::string& icon, const cocos2d::ccColor3B& colour);

    std::string m_nick;
    int m_rowLimit = 0;
    std::weak_ptr<GUIWidget> m_source;
    /// The player's public record; empty until the answer.
    BaseUser m_user;
    std::shared_ptr<GUIFrame> m_panel;
    std::shared_ptr<GUIListPanel> m_list;
    std::shared_ptr<GUILabel> m_title;
    /// The outstanding "getUserPubData" request; 0 when none.
    int m_pendingSeq = 0;
    bool m_listening215 = false;
    bool m_listening354 = false;
};
