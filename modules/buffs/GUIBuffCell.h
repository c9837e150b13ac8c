#pragma once
// The cell of one buff, fight effect or injury: the item's icon, a counter when several buffs of
// one item are merged into it and, when its strip gives a frame image, the time or the fight
// rounds left over that frame. A click opens the item information for the buff. Main thread only.

#include <memory>
#include <string>

#include "engine/base/CCGeometry.h"
#include "modules/item_cells/GUIGameCell.h"
#include "modules/buffs/GUIBuffData.h"

class GUIBuffCell : public GUIGameCell {
public:
    GUIBuffCell(const GUIBuffData& data, cocos2d::CCSize size, const std::string& framePath);
    ~GUIBuffCell() override;

    static std::shared_ptr<GUIBuffCell> create(const GUIBuffData& data, cocos2d::CCSize size,
                                               const std::string& framePath);

    void update(float dt) override;
    /// A click on the cell itself opens the item information of the buff.
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// Folds another buff of the same item into this cell: the later expiry and drop round, one
    /// more in the counter.
    void merge(const GUIBuffData& other);
    /// Rewrites the time label when the whole seconds left changed; posts the buff-expired event
    /// once when the time ran out and the record asks for it.
    void updateTimer();
    /// The rounds left of the fighter carrying the effect, while a fight is in progress.
    void updateRounds();

    const GUIBuffData& getBuffData() const { return m_buffData; }
    int getMergedCount() const { return m_count; }
    /// The whole seconds the time label shows; -1 before it was first written.
    int getShownSeconds() const { return m_shownSeconds; }
    std::shared_ptr<GUILabel> getTimerLabel() const { return m_timerLabel; }
    std::shared_ptr<GUILabel> getRoundsLabel() const { return m_roundsLabel; }
    /// The counter of merged buffs (the base cell's own count stays hidden).
    std::shared_ptr<GUILabel> getMergeCountLabel() const { return m_countLabel; }
    std::shared_ptr<GUISprite> getFrameSprite() const { return m_frameSprite; }

private:
    GUIBuffData m_buffData;
    std::shared_ptr<GUILabel> m_timerLabel;
    std::shared_ptr<GUILabel> m_roundsLabel;
    std::shared_ptr<GUILabel> m_countLabel;  // hides the base cell's count label on purpose
    std::shared_ptr<GUISprite> m_frameSprite;
    int m_shownSeconds = -1;
    int m_count = 1;  // buffs this cell stands for (hides the base cell's count)
};
