#pragma once
// The collection buy window ("collectionBuyWindow"): buys, in one purchase, the parts missing for
// one or more copies of a collection. The heading names the collection in its reward's quality
// colour; the count (1 up to the collection's maximum, or 9,999 without one) changes through the
// arrows, the mouse wheel and the number pad; the cost line follows it; "Купить" hands the count
// to the collection's controller and closes, "Отменить" only closes. Main thread only.

#include <memory>
#include <string>

#include "modules/main_screen/RecordableWindow.h"

class CollectionBuyController;
class GUICustomRichTextView;
class GUIFrameButton;
class GUIInputNumber;
class GUILabel;
class GUISpriteButton;

class GUICollectionBuyWnd : public MainScreen::RecordableWindow<GUIWindow2> {
public:
    static constexpr int kLessId = -80;
    static constexpr int kMoreId = -81;
    static constexpr int kCountFieldId = -54;
    /// The highest count without a maximum.
    static constexpr int kUnlimitedMaxCount = 9999;

    GUICollectionBuyWnd();
    ~GUICollectionBuyWnd() override;

    /// Fills the window for the controller (null: nothing) and opens it.
    void setup(const std::shared_ptr<CollectionBuyController>& controller);
    /// Shows the count and the cost again.
    void refresh();
    void updateCost();

    // ---- overrides ----
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onClose() override;

    int getCount() const { return m_count; }
    const std::shared_ptr<CollectionBuyController>& getController() const { return m_controller; }
    const std::shared_ptr<GUICustomRichTextView>& getTitleView() const { return m_title; }
    const std::shared_ptr<GUICustomRichTextView>& getCostView() const { return m_costText; }
    const std::shared_ptr<GUIInputNumber>& getCountField() const { return m_countField; }
    const std::shared_ptr<GUILabel>& getMaxLabel() const { return m_maxLabel; }
    const std::shared_ptr<GUIFrameButton>& getBuyButton() const { return m_buyButton; }
    const std::shared_ptr<GUIFrameButton>& getCancelButton() const { return m_cancelButton; }
    const std::shared_ptr<GUISpriteButton>& getLessButton() const { return m_lessButton; }
    const std::shared_ptr<GUISpriteButton>& getMoreButton() const { return m_moreButton; }

private:
    /// The highest count allowed: the controller's maximum (at least 1), else kUnlimitedMaxCount.
    int highestCount() const;
    void setCount(long long count);
    void stopListening();

    int m_count = 1;
    std::shared_ptr<GUICustomRichTextView> m_costText;
    std::shared_ptr<GUICustomRichTextView> m_title;
    std::shared_ptr<GUIInputNumber> m_countField;
    std::shared_ptr<GUIFrameButton> m_buyButton;
    std::shared_ptr<GUIFrameButton> m_cancelButton;
    std::shared_ptr<GUILabel> m_maxLabel;
    std::shared_ptr<CollectionBuyController> m_controller;
    std::shared_ptr<GUISpriteButton> m_lessButton;
    std::shared_ptr<GUISpriteButton> m_moreButton;
};
