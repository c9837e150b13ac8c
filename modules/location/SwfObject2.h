#pragma once
// An animated SWF picture on the location map (kind 2), and the base of statues and of the
// SWF-drawn gathering objects.

#include <memory>
#include <string>

#include "core/props/PropertyBag.h"
#include "engine/base/CCGeometry.h"
#include "modules/location/MapObject.h"

class BaseUser;
class GUISprite;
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
    /// The fight id; a non-empty one shows the fight icon, an empty one clears its image.
    void setFightId(const std::string& fightId);

    // ---- markers and battleground slots ----
    /// "inFight" (enum group "questStatus") sets the status as fight id, else a fight id is
    /// cleared; "availableTalk" shows the "talk" icon, else a quest icon is cleared.
    void setQuestStatus(int status);
    /// Keeps a copy of the battleground player's record; the tooltip shows its nick (field 2).
    void setPlayerRecord(const BaseUser& record);
    const PropertyBag& getPlayerRecord() const { return m_playerRecord; }
    const std::shared_ptr<GUISprite>& getFightIcon() const { return m_fightIcon; }
    bool isOppTeamUserSlot() const { return m_oppTeamUser; }
    bool isOppTeamFlagmanSlot() const { return m_oppTeamFlagman; }
    bool isFightSlot() const { return m_fightSlot; }
    bool isFlagFightSlot() const { return m_flagFightSlot; }
    /// The battleground team the slot belongs to ("kind:"; 0 any).
    int getTeam() const { return m_team; }
    void setTeam(int team) { m_team = team; }
    /// A hidden slot is neither drawn nor hit.
    bool isHidden() const { return m_hidden; }
    void setHidden(bool on) { m_hidden = on; }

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

    std::shared_ptr<GUISprite> m_fightIcon;
    int m_team = 0;
    bool m_hidden = false;
    PropertyBag m_playerRecord;
};
