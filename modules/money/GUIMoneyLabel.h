#pragma once
// The player's purse as rich-text markup: money, premium money and badge currencies, each an
// element that the rich-text view draws. While open, the label follows the player's record.

#include <memory>
#include <set>

#include "gui/GUIFrame.h"

class GUICustomRichTextView;
class Tileset;

class GUIMoneyLabel : public GUIFrame {
public:
    GUIMoneyLabel(bool showMoney, bool showReal);
    ~GUIMoneyLabel() override;

    static std::shared_ptr<GUIMoneyLabel> create(bool showMoney, bool showReal);

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onOpen() override;
    void onClose() override;

    /// Badge ids to show, in ascending order; an empty set hides the badges.
    void setBadges(const std::set<int>& badgeIds);
    /// Rebuilds the markup from the player's record; nothing without one.
    void refresh();
    /// Follows the player's record (bus 103) and refreshes.
    void listen();
    void stopListening();

    const std::shared_ptr<GUICustomRichTextView>& getView() const { return m_view; }
    const std::set<int>& getBadges() const { return m_badges; }

private:
    bool m_showMoney;
    bool m_showReal;
    bool m_showBadges = false;
    std::set<int> m_badges;
    std::shared_ptr<GUICustomRichTextView> m_view;
};

/// Places a window's money row: layout-ignored, left edge at s(80), centred on y + height / 2 less
/// the panel's top border.
void placeMoneyLabel(const std::shared_ptr<GUIWidget>& label, int y, const std::shared_ptr<Tileset>& panel,
                     int height);
