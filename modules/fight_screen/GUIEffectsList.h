#pragma once
// The list of a fighter's effects over a buff frame of the top panel: the fighter that uses the
// list as its effects view pushes its effects, and the frame shows one cell per effect. Narrow
// form; the fight screen completes it. Header only.

#include <memory>
#include <vector>

#include "gui/widgets/GUIBuffData.h"
#include "gui/widgets/GUIBuffFrame.h"
#include "modules/fight/FightUserVO.h"

class GUIEffectsList : public FightEffectsView {
public:
    explicit GUIEffectsList(std::shared_ptr<GUIBuffFrame> frame) : m_frame(std::move(frame)) {}

    /// A list over the frame (may be empty: the effects are then kept but not shown).
    static std::shared_ptr<GUIEffectsList> create(const std::shared_ptr<GUIBuffFrame>& frame) {
        return std::make_shared<GUIEffectsList>(frame);
    }

    void showEffects(const std::vector<FightEffectVO>& effects) override {
        m_effects = effects;
        auto frame = m_frame.lock();
        if (!frame) return;
        frame->clear();
        for (const FightEffectVO& effect : effects) frame->addBuff(GUIBuffData(effect));
    }
    /// Empties the list and its frame.
    void clear() {
        m_effects.clear();
        if (auto frame = m_frame.lock()) frame->clear();
    }

    const std::vector<FightEffectVO>& getEffects() const { return m_effects; }
    std::shared_ptr<GUIBuffFrame> getFrame() const { return m_frame.lock(); }

private:
    std::weak_ptr<GUIBuffFrame> m_frame;
    std::vector<FightEffectVO> m_effects;
};
