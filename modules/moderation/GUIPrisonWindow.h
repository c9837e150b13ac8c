#pragma once
// The prison window: the punished player's punishments with their buy-outs. In prison it has no
// close button and opens by itself; with the debtor's shackles only it opens on request.

#include <memory>
#include <string>

#include "core/props/PropertyBag.h"
#include "gui/GUIWindow2.h"
#include "gui/GUIFrame.h"
#include "modules/main_screen/RecordableWindow.h"

class GUILabel;
class GUIListPanel;
class GUICustomRichTextView;

/// One punishment: separator, reason, type and buy-out, and the buy-out button when it has one.
/// Keeps a copy of its record: the user model replaces the map on every "punishmentInfo".
class GUIPunishmentItem : public GUIFrame {
public:
    GUIPunishmentItem(const PropertyBag& record, int width);
    ~GUIPunishmentItem() override;
    void init() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    const PropertyBag& getRecord() const { return m_record; }
    const std::string& getText() const { return m_text; }
    const std::shared_ptr<GUIWidget>& getBuyoutButton() const { return m_buyoutButton; }

private:
    PropertyBag m_record;
    int m_itemWidth;
    std::string m_text;
    std::shared_ptr<GUICustomRichTextView> m_view;
    std::shared_ptr<GUIWidget> m_buyoutButton;
};

class GUIPrisonWindow : public MainScreen::RecordableWindow<GUIWindow2> {
public:
    GUIPrisonWindow();
    ~GUIPrisonWindow() override;
    void init() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// Rebuilds the window from the player's punishments: closes it without any, opens it in prison.
    void refresh();

    const std::string& getTitleText() const { return m_titleText; }
    const std::string& getLabelText() const { return m_labelText; }
    const std::shared_ptr<GUIWidget>& getForumButton() const { return m_forumButton; }
    const std::shared_ptr<GUIListPanel>& getList() const { return m_list; }
    bool isCloseButtonShown() const { return m_closeShown; }

private:
    std::shared_ptr<GUILabel> m_label;
    std::shared_ptr<GUIWidget> m_forumButton;
    std::shared_ptr<GUIListPanel> m_list;
    std::string m_titleText;
    std::string m_labelText;
    bool m_closeShown = true;
};
