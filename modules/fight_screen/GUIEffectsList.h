#pragma once
// What is shown of one fighter's effects, kept in step with the fighter: the fighter pushes its
// effects through the effects view side, the list records which effects it shows (those with an
// item template) and the fighter carrying each, puts one cell per effect on its buff strip,
// follows each effect's removal (66) and change (67), and tells its observers. Not a widget: the
// widget that owns the strip owns the list. Main thread only.

#include <list>
#include <map>
#include <memory>

#include "core/events/EventListener.h"
#include "modules/buffs/GUIBuffFrame.h"
#include "modules/fight/model/FightUserVO.h"

/// An observer of an effects list.
class GUIEffectsListListener {
public:
    virtual void onEffectAdded(const FightEffectVO* effect) = 0;
    virtual void onEffectRemoved(const FightEffectVO* effect) = 0;
    virtual void onEffectChanged(const FightEffectVO* effect) = 0;

protected:
    ~GUIEffectsListListener() = default;
};

class GUIEffectsList : public EventListener, public FightEffectsView {
public:
    explicit GUIEffectsList(const std::shared_ptr<GUIBuffFrame>& frame) : m_frame(frame) {}
    ~GUIEffectsList() override = default;

    /// A list over the strip (may be empty: the effects are then followed but not shown).
    static std::shared_ptr<GUIEffectsList> create(const std::shared_ptr<GUIBuffFrame>& frame) {
        return std::make_shared<GUIEffectsList>(frame);
    }

    /// The fighter's effects by id; reset clears first. Effects without item template are
    /// passed over.
    void showEffects(const std::map<int, std::shared_ptr<FightEffectVO>>& effects, bool reset) override;
    /// The strip updates its cells' remaining time.
    void onRoundChanged(int round) override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;

    /// Records the effect, follows its events once, shows it and tells the observers.
    virtual void addEffect(const std::shared_ptr<FightEffectVO>& effect);
    /// Empties the strip and the records; the observers hear of every recorded effect that its
    /// fighter still carries.
    virtual void clear();

    /// Registers the observer once (expired entries are purged).
    void addListener(const std::weak_ptr<GUIEffectsListListener>& observer);
    void removeListener(const std::weak_ptr<GUIEffectsListListener>& observer);

    /// Effect id -> id of the fighter carrying it.
    const std::map<int, int>& getEffects() const { return m_effectOwners; }
    bool shows(int effectId) const { return m_effectOwners.count(effectId) != 0; }
    std::shared_ptr<GUIBuffFrame> getFrame() const { return m_frame.lock(); }
    std::size_t getListenerCount() const { return m_observers.size(); }

private:
    void onEffectRemoved(FightEffectVO& effect);
    void onEffectChanged(FightEffectVO& effect);
    void unfollow(FightEffectVO& effect);
    template <class Call>
    void tell(Call call, const FightEffectVO* effect);

    // The strip is owned by the widget beside the list; a list whose strip went shows nothing.
    std::weak_ptr<GUIBuffFrame> m_frame;
    std::map<int, int> m_effectOwners;
    std::list<std::weak_ptr<GUIEffectsListListener>> m_observers;
};
