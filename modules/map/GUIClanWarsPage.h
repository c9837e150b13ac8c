#pragma once
// The world map's clan-wars page: one row per farm point of the player's clan that someone
// attacks, telling whether the own clan attacks it or the clan's workers are attacked, with the
// button that sends the player to help or defend.

#include <memory>
#include <string>
#include <vector>

#include "gui/GUIFrame.h"
#include "gui/widgets/GUIPropertyPage.h"

class BaseUser;
class GUIFrameButton;
class GUILabel;
class GUIListPanel;

/// One contested farm point.
class GUIClanWarsItem : public GUIFrame {
public:
    GUIClanWarsItem(const BaseUser& pretender, int farmPointId, GUIListPanel* list);
    ~GUIClanWarsItem() override;
    static std::shared_ptr<GUIClanWarsItem> create(const BaseUser& pretender, int farmPointId, GUIListPanel* list);

    /// The caption and colour for the player's current area.
    void updateActionCaption();
    /// The button sends "defendFarmPoint" with the route to the point's area and its cost.
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    bool isOwnClanAttacks() const { return m_ownClanAttacks; }
    const std::string& getPretenderNick() const { return m_pretenderNick; }
    int getFarmPointId() const { return m_farmPointId; }
    const std::shared_ptr<GUIFrameButton>& getActionButton() const { return m_actionButton; }
    const std::shared_ptr<GUILabel>& getHeaderLabel() const { return m_header; }
    const std::shared_ptr<GUILabel>& getPlaceLabel() const { return m_place; }
    const std::string& getCaption() const { return m_caption; }
    const std::string& getStyle() const { return m_style; }

private:
    int pointAreaId() const;
    std::string captionFor() const;

    std::shared_ptr<GUIFrameButton> m_actionButton;
    bool m_ownClanAttacks = false;
    std::string m_pretenderNick;
    int m_farmPointId = 0;
    std::shared_ptr<GUILabel> m_header;
    std::shared_ptr<GUILabel> m_place;
    std::string m_caption;
    std::string m_style;
};

/// The contested farm points of the player's clan, ascending point id.
class GUIClanWarsPage : public GUIPropertyPage {
public:
    GUIClanWarsPage(const std::string& icon, const std::string& title, float width, float height);
    ~GUIClanWarsPage() override;

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void setPageHeight(int height) override;
    /// Every row's caption for the player's current area.
    void updateActionCaptions();

    const std::shared_ptr<GUIListPanel>& getList() const { return m_clanWarList; }
    const std::string& getPageTitle() const { return m_pageTitle; }

private:
    void buildRows();
    /// The rows from the top.
    std::vector<std::shared_ptr<GUIWidget>> items() const;
    std::shared_ptr<GUIClanWarsItem> findRow(int farmPointId) const;

    std::shared_ptr<GUIListPanel> m_clanWarList;
    std::string m_pageTitle;
};
