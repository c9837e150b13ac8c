#pragma once
// The loot distribution window "lootDistrWindow" ("Распределение"): the leader hands some pieces
// of a party item to the member picked in the loot popup. It shows the item, a count picker from
// 1 to the item's count and "Распределить" (the picked number), "Все(N)" (every piece) and
// "Отменить"; each closes the window, which then empties. The double decides on the command.
// Main thread only.

#include <memory>
#include <string>

#include "gui/GUIWindow2.h"

class GUIFrame;
class GUIItemCount;
class PartyItem;

class GUILootDistribution : public GUIWindow2 {
public:
    GUILootDistribution();
    ~GUILootDistribution() override;

    /// Fills the window for the item and the recipient, then opens it.
    void setup(const std::string& nick, const PartyItem& item, int count);
    /// Empties the window.
    void reset();

    void onClose() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    const std::shared_ptr<GUIFrame>& getContent() const { return m_content; }
    const std::shared_ptr<GUIItemCount>& getCountPicker() const { return m_countPicker; }
    const std::shared_ptr<GUIWidget>& getDistributeButton() const { return m_distributeButton; }
    const std::shared_ptr<GUIWidget>& getAllButton() const { return m_allButton; }
    const std::shared_ptr<GUIWidget>& getCancelButton() const { return m_cancelButton; }
    const std::string& getNick() const { return m_nick; }
    const std::string& getItemId() const { return m_itemId; }

private:
    std::shared_ptr<GUIFrame> m_content;
    std::shared_ptr<GUIItemCount> m_countPicker;
    std::shared_ptr<GUIWidget> m_distributeButton;
    std::shared_ptr<GUIWidget> m_allButton;
    std::shared_ptr<GUIWidget> m_cancelButton;
    std::string m_nick;
    std::string m_itemId;
    int m_count = 0;
};
