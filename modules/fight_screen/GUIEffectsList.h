#pragma once
// The list of a fighter's effects over a buff frame of the top panel: the fighter that uses the
// list as its effects view pushes its effects (all anew, or the ones not listed yet), and the
// frame shows one cell per effect. Narrow form; the fight screen completes it. Header only.

#include <map>
#include <memory>
#include <vector>

#include "gui/widgets/GUIBuffData.h"
#include "gui/widgets/GUIBuffFrame.h"
#include "modules/fight/model/FightUserVO.h"

class GUIEffectsList : public FightEffectsView {
public:
    explicit GUIEffectsList(std::shared_ptr<GUIBuffFrame> frame) : m_frame(std::move(frame)) {}

    /// A list over the frame (may be empty: the effects are then kept but not shown).
    static std::shared_ptr<GUIEffectsList> create(const std::shared_ptr<GUIBuffFrame>& frame) {
        return std::make_shared<GUIEffectsList>(frame);
    }

    void showEffects(const std::map<int, std::shared_ptr<FightEffectVO>>& effects, bool reset) override {
        auto frame = m_frame.lock();
        if (reset) {
            m_effects.clear();
            if (frame) frame->clear();
        }
        for (const auto& entry : effects) {
            if (!entry.second || shows(entry.first)) continue;
            m_effects.push_back(*entry.second);
            if (frame) frame->addBuff(GUIBuffData(*entry.second));
        }
    }
    void onRoundChanged(int round) override { (void)round; }
    /// The list holds the effect of the id.
    bool shows(int id) const {
        for (const FightEffectVO& effect : m_effects)
            if (effect.getId() == id) return true;
        return false;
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
