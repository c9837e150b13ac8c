#pragma once
// The character class filter: one toggle per class ("Класс" over the class title) and
// "Универсальные" (code 0). The selected codes are kept in the order of selection; the owner
// reads and clears them, and nobody is notified.

#include <list>
#include <memory>
#include <vector>

#include "gui/GUIFrame.h"

class GUIAuctionButton;

class GUIFilterTrends : public GUIFrame {
public:
    static constexpr int kButtonId = -50;

    GUIFilterTrends();
    ~GUIFilterTrends() override;

    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// Shows every button unselected and empties the list.
    void clearSelection();

    std::list<int>& getSelectedTrends() { return m_selected; }
    const std::list<int>& getSelectedTrends() const { return m_selected; }
    /// The class buttons in order, "Универсальные" last.
    std::vector<std::shared_ptr<GUIAuctionButton>> buttons() const;
    /// The button of the code (0: "Универсальные"); null when none.
    std::shared_ptr<GUIAuctionButton> buttonOf(int code) const;

private:
    std::list<int> m_selected;
};
