#pragma once
// One row of the dice table's players list: the nick and the score, over a white highlight that
// flashes once when a roll of that player is shown. Main thread only.

#include <memory>

#include "gui/GUIFrame.h"

class GUILabel;
class Tileset;

class GUIDiceScoreFrame : public GUIFrame {
public:
    /// Updates one flash takes: the highlight rises from 0 to full and back to 0.
    static constexpr int kFlashSteps = 11;

    explicit GUIDiceScoreFrame(int width);
    void init() override;
    void update(float dt) override;

    /// Starts a flash from its first step (also while one runs).
    void flash();

    const std::shared_ptr<GUILabel>& getNameLabel() const { return m_nameLabel; }
    const std::shared_ptr<GUILabel>& getScoreLabel() const { return m_scoreLabel; }
    const std::shared_ptr<Tileset>& getHighlight() const { return m_highlight; }
    bool isFlashing() const { return m_flashing; }
    int getFlashStep() const { return m_flashStep; }

private:
    std::shared_ptr<GUILabel> m_nameLabel;
    std::shared_ptr<GUILabel> m_scoreLabel;
    std::shared_ptr<Tileset> m_highlight;
    bool m_flashing = false;
    int m_flashStep = 0;
};
