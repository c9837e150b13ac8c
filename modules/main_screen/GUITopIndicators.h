#pragma once
// The progress indicators of the top bar: experience towards the next level, honour towards the
// next rank and second honour towards the next second rank, each a tinted bar with a caption
// value/needed and an icon; a click opens the kind's help page.

#include <memory>

#include "gui/GUIFrame.h"

class GUILabel;
class GUILazySprite;
class GUIProgressBar;
class GUISpriteButton;

class GUITopIndicator : public GUIFrame {
public:
    /// kind: 1 experience, 2 rank, anything else the second rank.
    explicit GUITopIndicator(int kind);
    ~GUITopIndicator() override;

    void init() override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;
    /// The bar at value / needed with the caption "value/needed"; nothing for a non-positive span
    /// or a negative value.
    void setProgress(int needed, int value);

    int getKind() const { return m_kind; }
    const std::shared_ptr<GUIProgressBar>& getBar() const { return m_bar; }
    const std::shared_ptr<GUISpriteButton>& getIcon() const { return m_icon; }
    const std::shared_ptr<GUILazySprite>& getRankIcon() const { return m_rankIcon; }
    const std::shared_ptr<GUILabel>& getLevelLabel() const { return m_levelLabel; }
    /// The caption last set; empty before the first progress.
    const std::string& getCaption() const { return m_caption; }
    /// The rank picture last asked for; empty before the first rank event.
    const std::string& getRankImage() const { return m_rankImage; }

private:
    void showLevel();
    void showRank(bool second);

    std::shared_ptr<GUIProgressBar> m_bar;
    std::shared_ptr<GUISpriteButton> m_icon;
    std::shared_ptr<GUILazySprite> m_rankIcon;
    std::shared_ptr<GUILabel> m_levelLabel;
    int m_kind;
    std::string m_caption;
    std::string m_rankImage;
};

class GUITopIndicators : public GUIFrame {
public:
    GUITopIndicators();
    void init() override;
    /// Shares the width among the three bars.
    void setAvailableWidth(int width);

    const std::shared_ptr<GUITopIndicator>& getExp() const { return m_exp; }
    const std::shared_ptr<GUITopIndicator>& getRank() const { return m_rank; }
    const std::shared_ptr<GUITopIndicator>& getRank2() const { return m_rank2; }

private:
    std::shared_ptr<GUITopIndicator> m_rank;
    std::shared_ptr<GUITopIndicator> m_rank2;
    std::shared_ptr<GUITopIndicator> m_exp;
};
