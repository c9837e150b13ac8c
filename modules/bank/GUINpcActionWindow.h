#pragma once
// The NPC action window ("npcActionWindow"): a running time-limited offer of "npcActions" with
// the NPC's picture, the offer text, the time left, the items in rows of five and the buy button
// with its price. Filled by setup (bus 159, the main screen, the chest icon); it opens once the
// NPC's picture has loaded and closes itself when the action is over.

#include <memory>
#include <string>
#include <vector>

#include "gui/GUIWindow2.h"
#include "modules/main_screen/RecordableWindow.h"

class GUIBatchSprite;
class GUICustomRichTextView;
class GUIFrame;
class GUIItemCell;
class GUILabel;
class GUILazySprite;
class GUISeparator;
class GUISprite;
class GUISpriteButton;

class GUINpcActionWindow : public MainScreen::RecordableWindow<GUIWindow2> {
public:
    GUINpcActionWindow();
    ~GUINpcActionWindow() override;

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void update(float dt) override;
    void onClose() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// Fills the window with the action; an unknown action changes nothing, a finished one only
    /// clears the window.
    void setup(int actionId);
    /// Forgets the shown action.
    void clear();
    /// Places the picture and the decorations once the picture has loaded.
    void relayout();
    /// The "bundleId" of the first "mobilePayments" entry of this platform selling the action.
    static std::string findPaymentBundleId(int actionId);

    const std::string& getFinishAttr() const { return m_finishAttr; }
    int getBuyItemId() const { return m_buyItemId; }
    const std::string& getPaymentBundleId() const { return m_bundleId; }
    const std::string& getBuyCaption() const { return m_buyCaption; }
    const std::shared_ptr<GUIFrame>& getContent() const { return m_content; }
    const std::shared_ptr<GUIFrame>& getItemGrid() const { return m_itemGrid; }
    const std::shared_ptr<GUIWidget>& getBuyButton() const { return m_buyButton; }
    const std::shared_ptr<GUISpriteButton>& getCloseButton() const { return m_closeButton; }
    const std::shared_ptr<GUILabel>& getTimerLabel() const { return m_timerLabel; }
    const std::shared_ptr<GUICustomRichTextView>& getActionText() const { return m_actionText; }
    const std::shared_ptr<GUILazySprite>& getPicture() const { return m_picture; }
    /// The grid's item template ids, row by row from the top.
    std::vector<std::vector<int>> getGridItems() const;

private:
    void buy();

    std::shared_ptr<GUIFrame> m_content;
    std::shared_ptr<GUIBatchSprite> m_ribbon;
    std::shared_ptr<GUISprite> m_captionImage;
    std::shared_ptr<GUILazySprite> m_picture;
    std::shared_ptr<GUILabel> m_timerLabel;
    std::shared_ptr<GUIWidget> m_buyButton;
    std::shared_ptr<GUISpriteButton> m_closeButton;
    std::shared_ptr<GUICustomRichTextView> m_actionText;
    std::shared_ptr<GUIFrame> m_picturePanel;
    std::shared_ptr<GUISeparator> m_separator;
    std::shared_ptr<GUIFrame> m_itemGrid;
    std::string m_finishAttr;
    int m_buyItemId = 0;
    std::string m_bundleId;
    std::string m_buyCaption;
};
