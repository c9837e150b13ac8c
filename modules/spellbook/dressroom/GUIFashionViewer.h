#pragma once
// The dress room's fashion tab: the chosen fashion picture in front of the chosen background,
// large, with the fashion strip laid over its lower edge. A new background slides in from the
// right and a new picture from the left, each pushing the old one out, in 0.25 s; the first of
// each after construction or hiding appears in place. Made with std::make_shared, then init.
// Main thread only.

#include <memory>

#include "gui/GUIFrame.h"

class GUIFashionBottomPanel;
class GUILazySprite;

/// The preview: clips its pictures on both axes; listens to 376 for its whole life and to each
/// sprite's arrival (326).
class GUIFashionPictureViewer : public GUIFrame {
public:
    static constexpr int kDesignWidth = 896;
    static constexpr int kDesignHeight = 624;

    GUIFashionPictureViewer(int width, int height);
    ~GUIFashionPictureViewer() override;

    /// 0 keeps a layer as it is.
    void show(int fashionId, int fashionBgId);
    void finishBackgroundSlide();
    void finishPictureSlide();
    void onHide();

    int getFashionId() const { return m_fashionId; }
    int getFashionBgId() const { return m_fashionBgId; }
    float getBackgroundSlideLeft() const { return m_backgroundSlideLeft; }
    float getPictureSlideLeft() const { return m_pictureSlideLeft; }
    std::shared_ptr<GUILazySprite> getBackground() const { return m_background; }
    std::shared_ptr<GUILazySprite> getNextBackground() const { return m_nextBackground; }
    std::shared_ptr<GUILazySprite> getPicture() const { return m_picture; }
    std::shared_ptr<GUILazySprite> getNextPicture() const { return m_nextPicture; }

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void update(float dt) override;

private:
    void centre(const std::shared_ptr<GUILazySprite>& sprite, float x);

    std::shared_ptr<GUILazySprite> m_background;
    std::shared_ptr<GUILazySprite> m_nextBackground;
    std::shared_ptr<GUILazySprite> m_nextPicture;
    std::shared_ptr<GUILazySprite> m_picture;
    int m_fashionBgId = 0;
    int m_fashionId = 0;
    float m_backgroundSlideLeft = 0.f;
    float m_pictureSlideLeft = 0.f;
    float m_slideDuration = 0.25f;
};

/// The preview with the fashion strip over its lower 220 (s).
class GUIMiniFashionViewer : public GUIFrame {
public:
    GUIMiniFashionViewer(int width, int height);
    ~GUIMiniFashionViewer() override;

    void onShow();
    void onHide();

    std::shared_ptr<GUIFashionBottomPanel> getBottomPanel() const { return m_bottomPanel; }
    std::shared_ptr<GUIFashionPictureViewer> getPictureViewer() const { return m_pictureViewer; }

private:
    std::shared_ptr<GUIFashionBottomPanel> m_bottomPanel;
    std::shared_ptr<GUIFashionPictureViewer> m_pictureViewer;
};
