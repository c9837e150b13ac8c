#pragma once
// The dress room ("Цирюльня"), the module "dressroom": a tab per look group (by "order"), then
// the hair colour, skin tint and fashion tabs. The look tabs show the looks list beside the
// preview with its price and "Купить"/"Сбросить"; the fashion tab shows the fashion viewer over
// the whole content area. The content is built at every opening from the current looks (copied
// into the edited looks) and released at closing; the shown tab survives closing. A transformed
// player is refused with an alert and the window stays closed. Main thread only.

#include <memory>

#include "gui/GUIWindow2.h"

class GUIFrame;
class GUILabel;
class GUILookContainer;
class GUILooksList;
class GUIMiniFashionViewer;
class GUITabPanel;

class GUIDressRoom : public GUIWindow2 {
public:
    static constexpr int kHairColorTab = -1;
    static constexpr int kSkinTintTab = -2;
    static constexpr int kFashionsTab = -3;
    static constexpr int kTabsEventId = -123;

    GUIDressRoom();
    ~GUIDressRoom() override;

    void onOpen() override;
    void onClose() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    void build();
    void clear();
    void addTab(int tag);
    void showTab(int tag);

    int getCurrentTab() const { return m_currentTab; }
    std::shared_ptr<GUITabPanel> getTabs() const { return m_tabs; }
    std::shared_ptr<GUIFrame> getCaptionPanel() const { return m_captionPanel; }
    std::shared_ptr<GUILabel> getTitleText() const { return m_title; }
    std::shared_ptr<GUILabel> getPreviewTitle() const { return m_previewTitle; }
    std::shared_ptr<GUILookContainer> getLookContainer() const { return m_lookContainer; }
    std::shared_ptr<GUILooksList> getLooksList() const { return m_looksList; }
    std::shared_ptr<GUIFrame> getContent() const { return m_content; }
    std::shared_ptr<GUIMiniFashionViewer> getFashionViewer() const { return m_fashionViewer; }

private:
    void placeTitle(bool overList);

    std::shared_ptr<GUITabPanel> m_tabs;
    std::shared_ptr<GUIFrame> m_captionPanel;
    std::shared_ptr<GUILabel> m_title;
    std::shared_ptr<GUILabel> m_previewTitle;
    int m_currentTab = 0;
    std::shared_ptr<GUILookContainer> m_lookContainer;
    std::shared_ptr<GUILooksList> m_looksList;
    std::shared_ptr<GUIFrame> m_content;
    std::shared_ptr<GUIMiniFashionViewer> m_fashionViewer;
};
