#pragma once
// The settings of one chat tab: its id and title, which channels it shows, which system lines it
// hides, whether it is the fight's temporary tab and whether it counts unread messages.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class ChatTabData {
public:
    ChatTabData() = default;
    ChatTabData(std::string id, std::string title, int mask, std::vector<std::string> sysOff,
                std::vector<std::string> sysOn, bool temporary, bool showUnread)
        : m_channelMask(static_cast<std::uint32_t>(mask)),
          m_sysOff(std::move(sysOff)),
          m_id(std::move(id)),
          m_title(std::move(title)),
          m_sysOn(std::move(sysOn)),
          m_temporary(temporary),
          m_showUnread(showUnread) {}
    ChatTabData(const ChatTabData&) = default;
    ChatTabData& operator=(const ChatTabData&) = default;
    ~ChatTabData() = default;

    virtual const std::string& getId() const { return m_id; }
    virtual void setId(const std::string& id) { m_id = id; }
    virtual const std::string& getTitle() const { return m_title; }
    virtual void setTitle(const std::string& title) { m_title = title; }
    virtual int getMask() const { return static_cast<int>(m_channelMask); }
    virtual void setMask(int mask) { m_channelMask = static_cast<std::uint32_t>(mask); }
    virtual const std::vector<std::string>& getSysOff() const { return m_sysOff; }
    virtual void setSysOff(const std::vector<std::string>& names) { m_sysOff = names; }
    virtual const std::vector<std::string>& getSysOn() const { return m_sysOn; }
    virtual void setSysOn(const std::vector<std::string>& names) { m_sysOn = names; }
    virtual bool getTemporary() const { return m_temporary; }
    virtual void setTemporary(bool temporary) { m_temporary = temporary; }
    virtual bool getShowUnread() const { return m_showUnread; }
    virtual void setShowUnread(bool showUnread) { m_showUnread = showUnread; }

    /// Bits of the "chatChannels" records the tab shows ("mask").
    std::uint32_t m_channelMask = 0;
    /// System keys ("system" of a message) whose lines the tab hides ("sysOff").
    std::vector<std::string> m_sysOff;

private:
    /// "chatTab#" and a suffix; the fight's tab is "team".
    std::string m_id;
    /// As stored (the built-in tabs' titles are translated already).
    std::string m_title;
    /// Copied with the record, never stored.
    std::vector<std::string> m_sysOn;
    /// The fight's tab: no gear, no settings, no default channel, never stored.
    bool m_temporary = false;
    /// The tab counts unread messages while another tab is shown.
    bool m_showUnread = false;
};
