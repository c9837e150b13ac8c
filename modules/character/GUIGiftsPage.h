#pragma once
// The "Подарки" tab: a grid of the gifts a character received, best first, gifts of a stacked
// template shown once with their count, narrowed by the host's filter. The player's own page
// (module false) follows the gift events 224-226 while shown and puts the drop and reply keys into
// the cells' data; the module page shows the viewed player's gifts. A cell's click opens the
// medal information card with its data. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "core/props/PropertyBag.h"
#include "gui/widgets/GUIPropertyPage.h"

class GUIFrame;
class GUILabel;
class GUIListPanel;
class GUIUserInfoInterface;

class GUIGiftsPage : public GUIPropertyPage {
public:
    /// On the player's panel: the host is told the page kind on every rebuild.
    GUIGiftsPage(GUIUserInfoInterface* host, bool module);
    /// On the extended window: the caption label reads "Подарки" on every rebuild.
    GUIGiftsPage(std::shared_ptr<GUILabel> caption, bool module);
    ~GUIGiftsPage() override;

    void onPageShown() override;
    void onPageHidden() override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    void rebuild();
    /// The filter text, upper case; a new text rebuilds the page.
    void setFilter(const std::string& filter);
    const std::string& getFilter() const { return m_filter; }
    bool isModule() const { return m_module; }

    /// a before b: higher quality, then real before game money, then higher price, then title
    /// bytes, then the newer gift. A gift without a template comes after every gift with one.
    static bool compareGifts(const PropertyBag& a, const PropertyBag& b);

    const std::shared_ptr<GUIListPanel>& getList() const { return m_list; }
    const std::shared_ptr<GUIFrame>& getGrid() const { return m_grid; }
    const std::shared_ptr<GUILabel>& getEmptyLabel() const { return m_emptyLabel; }

private:
    void listen(bool on);
    std::vector<PropertyBag> gifts() const;

    bool m_module;
    GUIUserInfoInterface* m_host = nullptr;
    std::shared_ptr<GUILabel> m_caption;
    std::string m_filter;
    std::shared_ptr<GUIListPanel> m_list;
    std::shared_ptr<GUIFrame> m_grid;
    std::shared_ptr<GUILabel> m_emptyLabel;
    bool m_listening = false;
};
