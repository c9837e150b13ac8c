#pragma once
// The player's fight requests: each is made by its builder (the envelope {"cmd", arguments...},
// "cmd" first) and filed by its caller; its reply runs its success handling (complete) or its
// fault handling (onFault), which undo what the request announced locally and tell the fight
// screen through the fight model's events.
//
// Filing: "castSpell" and "completeTurn" with addCommand in "foremost"; "fightChangePoint" and
// "fightReady" with addCommand under their own queue names; "fightSwitchToDragon" and
// "fightUnbind" with addCommand in "fpair1"; "fightSetObserve" with applyEventFlags {"urgent":
// true}; "fightSetTarget" with addCommand and no queue names (urgent: sent at once);
// "summonDragon" with applyEventFlags {"urgent": true} in "fight".

#include <memory>
#include <string>

#include "modules/fight/commands/ServCmd.h"

/// "castSpell" {"srcType", "srcId", "targetId"}. Made for a spell that ends the turn, it takes
/// the own fighter's turn at once (active 0, 52); for another spell it shows the cast against
/// its target (the model's cast item template). A fault gives both back and dispatches 37 and 52.
class CastSpellCmd : public FightServCmd {
public:
    static std::shared_ptr<CastSpellCmd> create(int srcType, int srcId, int targetId);
    /// "srcId" as text: an item key.
    static std::shared_ptr<CastSpellCmd> create(int srcType, const std::string& srcId, int targetId);

    /// Works out the spell's item template and applies the cast state (while the fight is
    /// active).
    CastSpellCmd(const std::string& name, const core::Amf& request);

    /// The round, the spell group cooldowns, the count the source lost, then the base.
    void complete() override;
    void onFault() override;
    /// Turn-ending spell: the own fighter's active value becomes restore (52 with notify);
    /// another spell: the cast item template shown against the target (0 when restoring or
    /// aimed at the own fighter). Nothing without the spell's template.
    void applyCastState(bool restore, bool notify);

    /// The item template of the spell; 0 when it could not be told.
    int getItemTplId() const { return m_itemTplId; }

private:
    int m_itemTplId = 0;
};

/// "completeTurn"; a fault dispatches 37.
class CompleteTurnCmd : public FightServCmd {
public:
    static std::shared_ptr<CompleteTurnCmd> create();
    using FightServCmd::FightServCmd;
    void onFault() override;
};

/// "fightChangePoint" {"fightGraphLinkId"}: in "fight", "fpair1" and "fpair2" while the fight is
/// active. Success moves the person fighter to the link's end and clears the observed fighter
/// and both targets.
class FightChangePointCmd : public FightServCmd {
public:
    static std::shared_ptr<FightChangePointCmd> create(int fightGraphLinkId);
    FightChangePointCmd(const std::string& name, const core::Amf& request);
    void complete() override;
};

/// "fightReady": in "fpair1", always valid. Success marks the own fighter ready and, unless the
/// same server message brings an opponent (a pairChange with "oppId"), dispatches 47.
class FightReadyCmd : public FightServCmd {
public:
    static std::shared_ptr<FightReadyCmd> create();
    FightReadyCmd(const std::string& name, const core::Amf& request);
    bool isValid() override { return true; }
    void complete() override;
};

/// "fightSetObserve" {"persId"}: urgent while the fight is active. A reply with "persId" 0
/// clears the observed fighter and dispatches 43 and 48.
class FightSetObserveCmd : public FightServCmd {
public:
    static std::shared_ptr<FightSetObserveCmd> create(int persId);
    FightSetObserveCmd(const std::string& name, const core::Amf& request);
    void complete() override;
};

/// "fightSetTarget" {"persId", "team"}: urgent while the fight is active. Success with "persId"
/// 0 empties that side's target; a fault dispatches 72 {"team"}.
class FightSetTargetCmd : public FightServCmd {
public:
    static std::shared_ptr<FightSetTargetCmd> create(int persId, int team);
    FightSetTargetCmd(const std::string& name, const core::Amf& request);
    void complete() override;
    void onFault() override;
};

/// "fightSwitchToDragon".
class FightSwitchToDragonCmd : public FightServCmd {
public:
    static std::shared_ptr<FightSwitchToDragonCmd> create();
    using FightServCmd::FightServCmd;
};

/// "fightUnbind": the player leaves the fight.
class FightUnbindCmd : public FightServCmd {
public:
    static std::shared_ptr<FightUnbindCmd> create();
    using FightServCmd::FightServCmd;
};

/// "summonDragon": success stores the summoned dragon (and its record when the reply has
/// "dragon") and dispatches 49; a fault dispatches 50.
class SummonDragonCmd : public FightServCmd {
public:
    static std::shared_ptr<SummonDragonCmd> create();
    using FightServCmd::FightServCmd;
    void complete() override;
    void onFault() override;
};

namespace fightrequests {
/// An envelope {"cmd": name}.
core::Amf envelope(const char* cmd);
}  // namespace fightrequests
