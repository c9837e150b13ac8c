#pragma once
// The staff's punishment list: a player's punishments fetched by name ("getPunishments"), one row
// each with a button that lifts it ("unsetPunishment"); after a lift the list is fetched again.

#include <functional>
#include <memory>
#include <string>

#include "gui/widgets/GUIPropertyPage.h"
#include "protocol/events/PayloadRecords.h"

class GUIFrame;
class GUIListPanel;
class GUIRichTextEdit;

/// One punishment of the list: its text on a dark or light yellow panel and the lift button.
class GUIUserPunishment : public GUIFrame {
public:
    GUIUserPunishment();
    ~GUIUserPunishment() override;

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;

    /// Builds the row for one record; odd is true for the second, fourth, ... row.
    void setup(const std::string& nick, const PunishmentData& record, int width, bool odd,
               std::function<void()> refresh);
    /// "unsetPunishment" for the record, refused under the illusion spell.
    void unsetPunishment(const std::string& nick, const PunishmentData& record);

    const std::shared_ptr<GUIWidget>& getLiftButton() const { return m_liftButton; }
    const std::string& getNick() const { return m_nick; }
    const std::string& getText() const { return m_text; }
    bool isOdd() const { return m_odd; }
    int getUnsetSeq() const { return m_unsetSeq; }
    bool isWaiting() const { return m_waiting; }

private:
    void stopWaiting();

    std::shared_ptr<GUIWidget> m_liftButton;
    std::string m_nick;
    std::function<void()> m_refresh;
    int m_unsetSeq = 0;
    std::string m_text;
    bool m_odd = false;
    bool m_waiting = false;
};

class GUIPunishmentPage : public GUIPropertyPage {
public:
    GUIPunishmentPage();
    ~GUIPunishmentPage() override;

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;
    void onPageShown() override;
    void onPageHidden() override;

    /// Asks for the punishments of the name in the field ("Введите имя пользователя" when empty).
    void requestPunishments();
    /// Fills the list in ascending id order ("Наказания отсутствуют" for none).
    void showPunishments(const AmfLongMap<PunishmentData>& punishments);

    const std::shared_ptr<GUIWidget>& getRequestButton() const { return m_requestButton; }
    const std::shared_ptr<GUIRichTextEdit>& getNameEdit() const { return m_nameEdit; }
    const std::shared_ptr<GUIListPanel>& getList() const { return m_list; }
    const std::shared_ptr<GUIFrame>& getContent() const { return m_content; }
    const std::string& getRequestedNick() const { return m_requestedNick; }
    int getSeq() const { return m_seq; }
    bool isWaiting() const { return m_waiting; }

private:
    void clearContent();
    void stopWaiting();

    std::shared_ptr<GUIFrame> m_content;
    std::shared_ptr<GUIWidget> m_requestButton;
    std::shared_ptr<GUIRichTextEdit> m_nameEdit;
    std::shared_ptr<GUIListPanel> m_list;
    std::string m_requestedNick;
    int m_seq = 0;
    bool m_waiting = false;
};
