#pragma once
// A user row of the chat lists. Placeholder: its module completes it; until then the row is a
// frame of the given width that shows the nick in its colour and records what it was told.

#include <memory>
#include <string>
#include <vector>

#include "gui/GUIFrame.h"
#include "gui/GUILabel.h"
#include "records/UserRecords.h"

class GUIChatUsersList;

class GUIChatUser : public GUIFrame {
public:
    static constexpr PropertyBag::Field kNickField = 2;

    GUIChatUser(const BaseUser& user, int lineStyle, const std::string& fontPath, int width, int flags)
        : m_user(user), m_lineStyle(lineStyle), m_flags(flags) {
        setWidth(width);
        setAutoHeight(true);
        setLayout(kLayoutVertical, 0);
        auto nick = GUILabel::create(user.m_fields.getString(kNickField), fontPath, width, 0, false);
        if (nick) nick->setColor(nickColour(user, fontPath));
        addChild(nick, 0.f, 0);
    }

    /// The nick's colour: white in the gradient font; the own player's dark green; the user's
    /// "chatColor" when set; else by faction, "sadar", "valor" or "dark".
    static cocos2d::ccColor3B nickColour(const BaseUser& user, const std::string& fontPath);

    static std::shared_ptr<GUIChatUser> create(const BaseUser& user, int lineStyle,
                                               const std::string& fontPath, int width, int flags) {
        auto row = std::make_shared<GUIChatUser>(user, lineStyle, fontPath, width, flags);
        row->init();
        return row;
    }

    void setList(GUIChatUsersList* list) { m_list = list; }
    void setHighlight(int state, bool animate) {
        m_highlight = state;
        m_calls.push_back("setHighlight " + std::to_string(state) + (animate ? " true" : " false"));
    }
    void setImage(const std::string& path) { m_calls.push_back("setImage " + path); }
    void showAttackButton() { m_calls.push_back("showAttackButton"); }
    void hideAttackButton() { m_calls.push_back("hideAttackButton"); }
    void showWarMarker(const std::string& path) { m_calls.push_back("showWarMarker " + path); }
    void hideWarMarker() { m_calls.push_back("hideWarMarker"); }
    void setShowInfoIcon(bool on) {
        m_showInfoIcon = on;
        m_calls.push_back(on ? "setShowInfoIcon true" : "setShowInfoIcon false");
    }
    bool isShowInfoIcon() const { return m_showInfoIcon; }

    const BaseUser& getUser() const { return m_user; }
    GUIChatUsersList* getList() const { return m_list; }
    int getHighlight() const { return m_highlight; }
    int getLineStyle() const { return m_lineStyle; }
    int getRowFlags() const { return m_flags; }
    const std::vector<std::string>& getCalls() const { return m_calls; }

private:
    BaseUser m_user;
    int m_lineStyle;
    int m_flags;
    bool m_showInfoIcon = false;
    GUIChatUsersList* m_list = nullptr;
    int m_highlight = 0;
    std::vector<std::string> m_calls;
};
