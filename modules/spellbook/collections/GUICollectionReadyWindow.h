#pragma once
// The collection ready window ("collectionReadyWindow", "Коллекция собрана"): congratulates the
// player on an exchanged collection with its title, the blue ribbon and the congratulation
// picture of the language, and shows the parts taken for the exchange, with "Закрыть". Every
// opening rebuilds the content from static data only. Main thread only.

#include <memory>
#include <string>

#include "modules/main_screen/RecordableWindow.h"

class GUIFrameButton;

class GUICollectionReadyWindow : public MainScreen::RecordableWindow<GUIWindow2> {
public:
    GUICollectionReadyWindow();
    ~GUICollectionReadyWindow() override;

    /// Keeps the collection and opens.
    void openFor(int collectionId);
    int getCollectionId() const { return m_collectionId; }

    // ---- overrides ----
    void onOpen() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    const std::shared_ptr<GUIFrame>& getContent() const { return m_content; }
    const std::shared_ptr<GUIFrameButton>& getCloseButtonIfBuilt() const { return m_closeButton; }
    /// The parts grid of the content; null before a build.
    const std::shared_ptr<GUIFrame>& getPartsGrid() const { return m_partsGrid; }
    /// The label with the quoted title; null before a build.
    const std::shared_ptr<GUILabel>& getTitleNameLabel() const { return m_titleName; }

private:
    void build();

    std::shared_ptr<GUIFrame> m_content;
    std::shared_ptr<GUIFrameButton> m_closeButton;
    int m_collectionId = 0;
    std::shared_ptr<GUIFrame> m_partsGrid;
    std::shared_ptr<GUILabel> m_titleName;
};
