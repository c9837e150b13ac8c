#pragma once
// One row of the quick-buy window's category list: the group's icon and title on a light yellow
// face (light green while pressed or selected) and a task pointer beside it. Its tag is the
// "vipBuffGroups" id. Main thread only.

#include <memory>
#include <string>

#include "gui/GUIFrame.h"

class ActionPointer;
class GUILabel;
class GUILazySprite;

class EffectsCategoryItemFrame : public GUIFrame {
public:
    EffectsCategoryItemFrame(int categoryId, int width);
    ~EffectsCategoryItemFrame() override;

    static std::shared_ptr<EffectsCategoryItemFrame> create(int categoryId, int width);

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void setSelected(bool on) override;
    void setPressed(bool on) override;

    /// The pointer shows the hint's icon unless the name is empty or the row is selected.
    void updatePointer();
    void setHintName(const std::string& hint) { m_hint = hint; }
    const std::string& getHintName() const { return m_hint; }
    /// The pointer's icon; empty while hidden.
    const std::string& getPointerIcon() const { return m_pointerIcon; }

    const std::shared_ptr<GUILazySprite>& getIcon() const { return m_icon; }
    const std::shared_ptr<GUILabel>& getTitle() const { return m_title; }
    const std::shared_ptr<ActionPointer>& getPointer() const { return m_pointer; }

private:
    void updateFace();

    std::shared_ptr<GUILazySprite> m_icon;
    std::shared_ptr<GUILabel> m_title;
    std::shared_ptr<ActionPointer> m_pointer;
    std::string m_hint;
    std::string m_pointerIcon;
};

namespace QuickBuy {
/// "static/data/gui/follow/" + hint + "ActionIcon.png"; a hint of other characters than A-Z,
/// a-z, 0-9, "_" and "-" becomes "mouse".
std::string pointerIconPath(const std::string& hint);
}  // namespace QuickBuy
