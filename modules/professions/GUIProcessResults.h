#pragma once
// The process results window ("processResultWindow"): what a finished process brought, as bus
// event 124 reports it (a gathering, a battleground): a ribbon with its caption, the awards, the
// items damaged on the way and "Закрыть". Results that arrive during a fight or while the dice
// window is on screen wait, the later replacing the earlier; repeated gatherings add up in the
// window while it is open. The window is dragged by its ribbon. Main thread.

#include <map>
#include <memory>
#include <string>

#include "core/props/PropertyBag.h"
#include "modules/main_screen/RecordableWindow.h"

class GUIAwardsFrame;
class GUIBatchSprite;
class GUIListPanel;
class GUINegativeDamagedItems;

class GUIProcessResults : public MainScreen::RecordableWindow<GUIWindow2> {
public:
    GUIProcessResults();
    ~GUIProcessResults() override;
    void init() override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    bool canStartDragAt(const cocos2d::CCPoint& point) override;
    void onOpen() override;
    void onClose() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// A result waits to be shown.
    bool hasPendingResult() const { return m_pending; }
    void setPendingResult(bool pending) { m_pending = pending; }
    /// Shows the waiting result unless a fight is on.
    void showPendingResult();

    /// Shows the results (or adds a repeated gathering to the ones shown) and opens the window.
    void setup(const PropertyBag& data);
    void setupHeader(const PropertyBag& data);
    void setRibbon(const std::string& ribbon, const std::string& caption, const std::string& picture);
    void clear();

    const std::string& getShownType() const { return m_shownType; }
    const std::shared_ptr<GUIAwardsFrame>& getAwards() const { return m_awards; }
    const std::shared_ptr<GUINegativeDamagedItems>& getDamagedFrame() const { return m_damagedFrame; }
    const std::map<std::string, int>& getDamagedItems() const { return m_damagedItems; }
    const std::shared_ptr<GUIListPanel>& getList() const { return m_list; }
    const std::shared_ptr<GUIBatchSprite>& getRibbon() const { return m_ribbon; }
    const std::shared_ptr<GUIWidget>& getCloseButton() const { return m_closeButton; }
    const std::string& getRibbonPath() const { return m_ribbonPath; }
    const std::string& getCaptionPath() const { return m_captionPath; }
    const std::string& getPicturePath() const { return m_picturePath; }

private:
    void listenToBag(bool on);

    std::string m_shownType;
    bool m_pending = false;
    PropertyBag m_pendingData;
    bool m_accumulating = false;
    std::shared_ptr<GUIFrame> m_content;
    std::shared_ptr<GUIBatchSprite> m_ribbon;
    std::shared_ptr<GUIWidget> m_closeButton;
    std::shared_ptr<GUIAwardsFrame> m_awards;
    std::shared_ptr<GUINegativeDamagedItems> m_damagedFrame;
    std::map<std::string, int> m_damagedItems;
    std::shared_ptr<GUIListPanel> m_list;
    std::string m_ribbonPath, m_captionPath, m_picturePath;
};
