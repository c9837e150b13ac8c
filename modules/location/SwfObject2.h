#pragma once
// An animated SWF picture on the location map (kind 2), and the base of statues and of the
// SWF-drawn gathering objects.

#include <memory>
#include <string>

#include "engine/base/CCGeometry.h"
#include "modules/location/MapObject.h"

class TSWFPlayer;

class SwfObject2 : public MapObject {
public:
    explicit SwfObject2(AreaMap* owner) : SwfObject2(kSwf, owner) {}
    ~SwfObject2() override;

    /// The clip takes the tint colour, or grey outside the player's area unless no fog is set.
    void refreshTint() override;

    bool isUnderBots() const { return m_underBots; }
    void setUnderBots(bool on) { m_underBots = on; }
    bool isNoFog() const { return m_noFog; }
    void setNoFog(bool on) { m_noFog = on; }
    bool hasFocusPoint() const { return m_hasFocusPoint; }
    const cocos2d::CCPoint& getFocusPoint() const { return m_focusPoint; }
    void setFocusPoint(const cocos2d::CCPoint& point) {
        m_focusPoint = point;
        m_hasFocusPoint = true;
    }
    const std::shared_ptr<TSWFPlayer>& getClip() const { return m_clip; }
    /// The battleground flags of the description: an opposing player, an opposing flag carrier,
    /// a fight, a flag carrier's fight.
    void setBattlegroundFlags(bool oppTeamUser, bool oppTeamFlagman, bool fight, bool flagFight) {
        m_oppTeamUser = oppTeamUser;
        m_oppTeamFlagman = oppTeamFlagman;
        m_fightSlot = fight;
        m_flagFightSlot = flagFight;
    }
    bool isBattlegroundSlot() const {
        return m_oppTeamUser || m_oppTeamFlagman || m_fightSlot || m_flagFightSlot;
    }
    /// The id of the battleground player the slot shows (0: none) and the fight it shows.
    int getPlayerRecordId() const { return m_playerRecordId; }
    void setPlayerRecordId(int id) { m_playerRecordId = id; }
    const std::string& getFightId() const { return m_fightId; }
    void setFightId(const std::string& fightId) { m_fightId = fightId; }

protected:
    SwfObject2(int kind, AreaMap* owner);

    std::shared_ptr<TSWFPlayer> m_clip;
    bool m_underBots = false;
    bool m_noFog = false;
    bool m_hasFocusPoint = false;
    cocos2d::CCPoint m_focusPoint;
    bool m_oppTeamUser = false;
    bool m_oppTeamFlagman = false;
    bool m_fightSlot = false;
    bool m_flagFightSlot = false;
    int m_playerRecordId = 0;
    std::string m_fightId;
};
