#pragma once
// The players nearby, right of the screen's centre below the top panel: the users of the
// location's chat channel, headed "Рядом". While filled it follows the channel's users (bus 307).

#include <memory>
#include <string>

#include "modules/main_screen/GUIBgSidePanel.h"

class GUILabel;

class GUINearUserPanel : public MainScreen::GUIBgSidePanel {
public:
    GUINearUserPanel() : GUIBgSidePanel("GUINearUserPanel", true) {}
    ~GUINearUserPanel() override;

    /// Lists the users of the chat's channel 0 (an empty list is made for the channel when it has
    /// none; no chat panel: no users) and follows their changes until the next clear.
    void refill();
    /// Empties the entries and both frames and stops following the channel.
    void clear();

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    /// A user's row opens the user menu; any other click expands or collapses.
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    const std::shared_ptr<GUILabel>& getTitleLabel() const { return m_titleLabel; }

protected:
    void buildHeader(GUIFrame& header) override;

private:
    void follow(bool on);

    std::shared_ptr<GUILabel> m_titleLabel;
    bool m_following = false;
};
