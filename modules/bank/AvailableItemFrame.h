#pragma once
// One row of the quick-buy window's effect list: the effect's cell, its title and expiry line,
// and the way to get it ("Использовать" a copy of the bag, "Купить" in the global store with the
// price, or "Поиск" at the auction), with a task pointer at the button. Its tag is the item
// template id. Main thread only.

#include <memory>
#include <string>

#include "gui/GUIFrame.h"

class ActionPointer;
class GUIItemCell;
class GUILabel;

class AvailableItemFrame : public GUIFrame {
public:
    AvailableItemFrame(int itemTplId, int buffId, int width);
    ~AvailableItemFrame() override;

    static std::shared_ptr<AvailableItemFrame> create(int itemTplId, int buffId, int width);

    /// Refreshes the expiry line every half second.
    void update(float dt) override;

    /// Rebuilds the button column from the bag, the global store and the template; then the
    /// expiry and the pointer's place.
    void updateButtons();
    void updateExpiry();
    void updatePointer();
    void setHintName(const std::string& hint) { m_hint = hint; }
    const std::string& getHintName() const { return m_hint; }
    /// The pointer's icon; empty while hidden.
    const std::string& getPointerIcon() const { return m_pointerIcon; }

    int getItemTplId() const { return m_itemTplId; }
    int getBuffId() const { return m_buffId; }
    bool hasExpiry() const { return m_expiry; }
    const std::shared_ptr<GUIItemCell>& getCell() const { return m_cell; }
    const std::shared_ptr<GUIFrame>& getButtons() const { return m_buttons; }
    /// The button column's first button; null when none.
    std::shared_ptr<GUIWidget> getButton() const;
    const std::shared_ptr<GUILabel>& getTitle() const { return m_title; }
    const std::shared_ptr<GUILabel>& getExpiryLabel() const { return m_expiryLabel; }
    const std::shared_ptr<ActionPointer>& getPointer() const { return m_pointer; }

private:
    int m_itemTplId;
    int m_buffId;
    std::shared_ptr<GUIItemCell> m_cell;
    std::shared_ptr<GUIFrame> m_info;
    std::shared_ptr<GUIFrame> m_buttons;
    std::shared_ptr<GUILabel> m_title;
    std::shared_ptr<GUILabel> m_expiryLabel;
    std::shared_ptr<GUIFrame> m_spacer;
    std::shared_ptr<ActionPointer> m_pointer;
    double m_expiryTime = 0.0;
    bool m_expiry = false;
    float m_tick = 0.f;
    std::string m_hint;
    std::string m_pointerIcon;
};
