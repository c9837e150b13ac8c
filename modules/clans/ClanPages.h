#pragma once
// The clan window's simpler pages: the ledger page of a clan member (the diplomacy page
// and the applications, members, ranks, information and registration pages have files of
// their own). Each page keeps its sheet, fills the sheet's caption bar with its caption when
// shown and sets the clan window's help topic.

#include <memory>
#include <string>

#include "gui/widgets/GUIPropertyPage.h"

class GUIClanInfoWindow;
class GUIPropertySheet;

/// A clan page: the caption it shows in the sheet's caption bar and the help topic it sets.
class GUIClanPage : public GUIPropertyPage {
public:
    GUIClanPage(const std::string& icon, const std::string& title, float width, float height,
                const std::shared_ptr<GUIPropertySheet>& sheet, std::string caption, std::string helpTopic);
    ~GUIClanPage() override;

    void onPageShown() override;

    const std::string& getCaptionText() const { return m_caption; }
    const std::string& getHelpTopic() const { return m_helpTopic; }

protected:
    std::weak_ptr<GUIPropertySheet> m_sheet;

private:
    std::string m_caption;
    std::string m_helpTopic;
};

class GUIClanChestPage : public GUIClanPage {
public:
    GUIClanChestPage(const std::string& icon, const std::string& title, const cocos2d::CCSize& size,
                     const std::shared_ptr<GUIPropertySheet>& sheet);
};
