#pragma once
// The results of the player's finished fights, held for half a second and then handed to the
// fight results window or to the fight model (which shows them when its own sequence ends).
// It listens to the frame event while results wait; destroying or resetting it ends that.

#include <map>
#include <string>

#include "core/events/EventListener.h"
#include "records/FightResultRecords.h"

class FightResultsCL : public EventListener {
public:
    /// Empty; the result returned for unknown fights has its client-side flag set.
    FightResultsCL();
    ~FightResultsCL() override;
    FightResultsCL(const FightResultsCL&) = delete;
    FightResultsCL& operator=(const FightResultsCL&) = delete;

    /// Keeps the result for 0.5 s (replacing one of the same fight) and waits for the frames.
    void add(const FightResultVO& result);
    /// Hands the fight's result (or the empty result) over at once, whatever the rules say.
    void showNow(const std::string& fightId);
    /// The stored result of the fight, or the empty result.
    const FightResultVO& find(const std::string& fightId) const;
    /// Forgets everything and stops listening.
    void reset();
    /// The skinner products of the result can no longer be butchered.
    bool isSkinnerOfferOver(const FightResultVO& result) const;
    /// Frame event 0: at most one waiting result is handed over per frame.
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;

    const std::map<std::string, FightResultVO>& getResults() const { return m_results; }
    std::map<std::string, FightResultVO>& getResults() { return m_results; }
    const std::map<std::string, double>& getDelays() const { return m_delays; }
    const std::string& getLastSkinnerFightId() const { return m_lastSkinnerFightId; }

private:
    void handOver(const FightResultVO& result, bool force);

    std::string m_lastSkinnerFightId;
    std::map<std::string, FightResultVO> m_results;
    std::map<std::string, double> m_delays;
    FightResultVO m_emptyResult;
};
