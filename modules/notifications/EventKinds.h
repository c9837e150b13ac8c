#pragma once
// The event kinds: a finished fight (won or lost, carcasses left to skin, the details), an
// attack on the player's farm point (the attacker, the place, the travel cost and "Защитить"),
// money received and a plain message. Each passes its lifetime and icon to the base and builds
// its content in init(). Main thread only.

#include <memory>
#include <string>
#include <utility>

#include "gui/NotificationFrames.h"
#include "records/FightResultRecords.h"
#include "records/UserRecords.h"

class GUICustomRichTextView;

namespace Modules::Notifications {

namespace FightResults {
/// A finished fight's results; a click on the text or on "Подробнее" shows them at once and
/// closes the item. No lifetime.
class ItemFrame : public Gui::Notification::Item::Frame {
public:
    static constexpr const char* kWonIcon = "static/data/gui/icons/notification/i_youWin.png";
    static constexpr const char* kLostIcon = "static/data/gui/icons/notification/i_Looser.png";
    explicit ItemFrame(FightResultVO result);
    void init() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    const FightResultVO& getResult() const { return m_result; }
    std::shared_ptr<GUIWidget> getDetailsButton() const { return m_detailsButton; }
    static bool isWon(const FightResultVO& result) { return result.getTeam() == result.getWinnerTeam(); }

private:
    FightResultVO m_result;
    std::shared_ptr<GUIWidget> m_detailsButton;
};
}  // namespace FightResults

namespace MinerAttack {
/// A miner of the player's farm point under attack: the farm point id and the attacker. Away from
/// the point's area it shows the travel cost and "Защитить" (defend there, or the teleport
/// dialog from elsewhere). Lives 60 s.
class ItemFrame : public Gui::Notification::Item::Frame {
public:
    static constexpr float kLifetime = 60.f;
    static constexpr const char* kIcon = "static/data/gui/icons/notification/i_attacked.png";
    ItemFrame(int farmPointId, BaseUser user);
    void init() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    int getFarmPointId() const { return m_farmPointId; }
    const BaseUser& getUser() const { return m_user; }
    /// The farm point's area; 0 without its record.
    int getAreaId() const { return m_areaId; }
    /// The travel cost shown; 0: no cost line and no button.
    int getCost() const { return m_cost; }
    std::shared_ptr<GUIWidget> getDefendButton() const { return m_defendButton; }
    std::shared_ptr<GUIFrame> getColumn() const { return m_column; }

private:
    int m_farmPointId;
    int m_areaId = 0;
    int m_cost = 0;
    BaseUser m_user;
    std::shared_ptr<GUIWidget> m_defendButton;
    std::shared_ptr<GUIFrame> m_column;
};
}  // namespace MinerAttack

namespace MoneyIncome {
/// The real or gold account grew by the amount. The icon follows the kind of money. Lives 60 s.
class ItemFrame : public Gui::Notification::Item::Frame {
public:
    static constexpr float kLifetime = 60.f;
    static constexpr const char* kRealIcon = "static/data/gui/icons/notification/i_real.png";
    static constexpr const char* kGoldIcon = "static/data/gui/icons/notification/i_trade.png";
    ItemFrame(int amount, bool real);
    void init() override;

    int getAmount() const { return m_amount; }
    bool isReal() const { return m_real; }
    /// The icon path given to the base.
    const std::string& getIcon() const { return m_icon; }
    /// Kept for the producers: the icon was chosen at construction and stays.
    void setIcon(const std::string& /*icon*/) {}
    std::shared_ptr<GUICustomRichTextView> getText() const { return m_text; }

private:
    int m_amount;
    bool m_real;
    std::string m_icon;
    std::shared_ptr<GUICustomRichTextView> m_text;
};
}  // namespace MoneyIncome

namespace Message {
/// A plain message shown as centred rich text. Lives 60 s.
class ItemFrame : public Gui::Notification::Item::Frame {
public:
    static constexpr float kLifetime = 60.f;
    static constexpr const char* kIcon = "static/data/gui/icons/notification/i_alert2.png";
    explicit ItemFrame(std::string text);
    void init() override;

    const std::string& getText() const { return m_text; }
    std::shared_ptr<GUICustomRichTextView> getView() const { return m_view; }

private:
    std::string m_text;
    std::shared_ptr<GUICustomRichTextView> m_view;
};
}  // namespace Message

}  // namespace Modules::Notifications
