#pragma once
// The general information page of the extended user info window: the viewed player's card
// (avatar, nick, ranks, faction), the clan row that opens the clan's page on the game site, and the
// status rows (online state, location, last login, time in the game). Built when shown from the
// profile fetched last, dropped when hidden. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "gui/widgets/GUIPropertyPage.h"

class GUIAvatarCircle;
class GUILabel;
class GUIListPanel;

/// The row background of the profile pages: the dark yellow panel tileset as a decoration; a
/// null row is left alone.
void addPanelBackground(GUIWidget* page, const std::shared_ptr<GUIFrame>& row);

class GUIUserAddPage : public GUIPropertyPage {
public:
    static constexpr int kClanRowId = -171;

    explicit GUIUserAddPage(std::shared_ptr<GUILabel> caption);

    void onPageShown() override;
    void onPageHidden() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    const std::shared_ptr<GUIListPanel>& getList() const { return m_list; }
    const std::shared_ptr<GUIAvatarCircle>& getAvatar() const { return m_avatar; }
    /// The clan row; empty for a player without a clan.
    const std::shared_ptr<GUIFrame>& getClanRow() const { return m_clanRow; }
    /// The texts of the page's labels in building order (tests read the rows through it).
    std::vector<std::shared_ptr<GUILabel>> getLabels() const { return m_labels; }

private:
    std::shared_ptr<GUILabel> label(const std::string& text, const std::string& font, const std::string& color,
                                    int width);

    std::shared_ptr<GUILabel> m_caption;
    std::shared_ptr<GUIListPanel> m_list;
    std::shared_ptr<GUIAvatarCircle> m_avatar;
    std::shared_ptr<GUIFrame> m_clanRow;
    std::vector<std::shared_ptr<GUILabel>> m_labels;
};
