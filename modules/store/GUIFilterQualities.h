#pragma once
// The item quality filter: an optional caption "Качество предмета:" and one picture toggle per
// quality record. The large form is clicked and tells its notify target (-49 / 310) of every
// change; the small form only displays a selection. The selected codes are kept in the order of
// selection.

#include <list>
#include <memory>

#include "gui/GUIFrame.h"

class GUILabel;
class GUIQualityButton;

class GUIFilterQualities : public GUIFrame {
public:
    static constexpr int kButtonId = -49;
    static constexpr int kChangedId = -49;
    static constexpr int kCaptionTag = -100;

    GUIFilterQualities(bool showLabel, bool small);
    ~GUIFilterQualities() override;

    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// Unselects every button and empties the list; no notification.
    void clearSelection();
    /// The list becomes a copy of the codes (those without a button too); their buttons are
    /// selected. No notification.
    void setSelectedQualities(const std::list<int>& codes);
    void setNotifyTarget(GUIWidget* target) { m_notify = target; }

    const std::list<int>& getSelectedQualities() const { return m_selected; }
    bool isSmall() const { return m_small; }
    const std::shared_ptr<GUILabel>& getCaption() const { return m_caption; }
    /// The button of the code; null when none.
    std::shared_ptr<GUIQualityButton> buttonOf(int code) const;

private:
    std::list<int> m_selected;
    bool m_small;
    GUIWidget* m_notify = nullptr;
    std::shared_ptr<GUILabel> m_caption;
};
