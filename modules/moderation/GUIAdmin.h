#pragma once
// The moderation window "admin": a tab sheet of the staff's pages, one tab per right the player
// holds, opened on a page with a nick filled in, and a collapsed half-size placement at the top left.

#include <memory>
#include <string>
#include <vector>

#include "gui/GUIWindow2.h"
#include "modules/main_screen/RecordableWindow.h"

class GUIPropertySheet;
class GUIPropertyPage;
class GUIGagPage;
class GUIUngagPage;
class GUIPrisonPage;

class GUIAdmin : public MainScreen::RecordableWindow<GUIWindow2> {
public:
    GUIAdmin();
    ~GUIAdmin() override;

    void onOpen() override;
    void onClose() override;

    /// Keeps the nick and the page name, opens, then selects that page with the nick.
    void openWithParams(const std::string& nick, const std::string& page);
    /// "gag", "prison" or "ungag" when that page exists: its tab, then the nick in the page.
    void selectPageByName();

    /// The title button's action: the placement, then a rebuild at the next update.
    void setCollapsed(bool collapsed);

    const std::string& getNick() const { return m_nick; }
    const std::string& getPageName() const { return m_pageName; }
    bool isCollapsed() const { return m_collapsed; }
    const std::shared_ptr<GUIPropertySheet>& getSheet() const { return m_sheet; }
    const std::shared_ptr<GUIGagPage>& getGagPage() const { return m_gagPage; }
    const std::shared_ptr<GUIUngagPage>& getUngagPage() const { return m_ungagPage; }
    const std::shared_ptr<GUIPrisonPage>& getPrisonPage() const { return m_prisonPage; }
    /// The pages in tab order.
    const std::vector<std::shared_ptr<GUIPropertyPage>>& getPages() const { return m_pages; }
    /// The caption width every tab got at the last setup.
    int getCaptionWidth() const { return m_captionWidth; }
    /// (window width − title buttons) / 5 − 100·scale, truncated.
    static int captionWidth(int windowWidth, int titleButtons, float scale);

private:
    void setup();
    void teardown();
    void rebuild();

    std::shared_ptr<GUIPropertySheet> m_sheet;
    std::shared_ptr<GUIGagPage> m_gagPage;
    std::shared_ptr<GUIUngagPage> m_ungagPage;
    std::shared_ptr<GUIPrisonPage> m_prisonPage;
    bool m_collapsed = false;
    std::string m_nick;
    std::string m_pageName;
    std::vector<std::shared_ptr<GUIPropertyPage>> m_pages;
    int m_captionWidth = 0;
};
