#pragma once
// An animated SWF picture on the location map (kind 2), and the base of statues and of the
// SWF-drawn gathering objects. Its file exports the symbol "object" with the clips "obj" (the
// picture, at the frame label of the description) and "selector" (the click shape): a selector
// below 80 x 80 hits within a 40-pixel circle, a larger one through a pixel mask.

#include <memory>
#include <string>

#include "core/props/PropertyBag.h"
#include "engine/base/CCGeometry.h"
#include "modules/location/MapObject.h"

class AlphaTestNode;
class BaseUser;
class GUISprite;
class TSWFDefinition;
class TSWFPlayer;

class SwfObject2 : public MapObject {
public:
    /// A selector narrower and lower than this is small.
    static constexpr float kSmallSide = 80.f;
    static constexpr float kSmallRadius = 40.f;

    explicit SwfObject2(AreaMap* owner) : SwfObject2(kSwf, owner) {}
    ~SwfObject2() override;

    // ---- the family's operations ----
    bool initFromLink(int linkId, const std::string& description) override;
    /// The base keys, then position, label, flags, source, delay, mirror, scale, rotation, magic,
    /// focus point and the battleground slot keys.
    void configure(const std::string& description) override;
    void onClipLoaded() override;
    void update(float dt) override;
    /// Nothing while hidden.
    void visit() override;
    bool hitTest(const cocos2d::CCPoint& point) override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void activate() override;
    void deactivate() override;
    void setSelected(bool on) override;
    void placeActionIcon() override;
    void setTracked(bool on) override;
    /// The clip takes the tint colour, or grey outside the player's area unless no fog is set.
    void refreshTint() override;

    // ---- visuals ----
    /// Starts loading the area object's SWF (its "swfMobile" first), then the "magic:" effect.
    void loadClip();
    /// Builds the selector clip at the sequence and its holder: a node below 80 x 80, else a
    /// pixel mask.
    void setupSelector(const std::string& sequence);

    // ---- state ----
    bool isUnderBots() const { return m_underBots; }
    void setUnderBots(bool on) { m_underBots = on; }
    bool isNoFog() const { return m_noFog; }
    void setNoFog(bool on) { m_noFog = on; }
    bool isEnabled() const { return m_enabled; }
    bool isHidden() const { return m_hidden; }
    void setHidden(bool on) { m_hidden = on; }
    int getAreaObjectId() const { return m_areaObjectId; }
    int getMagicItemTplId() const { return m_magicItemTplId; }
    const std::string& getLabel() const { return m_label; }
    const std::string& getSwfPath() const { return m_swfPath; }
    float getScaleValue() const { return m_scale; }
    int getAnimationDelay() const { return m_animationDelay; }
    int getDelayLeft() const { return m_delayLeft; }
    int getTeam() const { return m_team; }
    const cocos2d::CCSize& getClipSize() const { return m_clipSize; }
    bool hasFocusPoint() const { return m_hasFocusPoint; }
    const cocos2d::CCPoint& getFocusPoint() const { return m_focusPoint; }
    void setFocusPoint(const cocos2d::CCPoint& point) {
        m_focusPoint = point;
        m_hasFocusPoint = true;
    }
    const std::shared_ptr<TSWFPlayer>& getClip() const { return m_clip; }
    const std::shared_ptr<TSWFPlayer>& getSelectorClip() const { return m_selectorClip; }
    const std::shared_ptr<cocos2d::CCNode>& getSelectorNode() const { return m_selectorNode; }
    const std::shared_ptr<AlphaTestNode>& getMask() const { return m_mask; }
    const std::shared_ptr<TSWFDefinition>& getDefinition() const { return m_definition; }
    const std::shared_ptr<GUISprite>& getFightIcon() const { return m_fightIcon; }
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
    bool isOppTeamUserSlot() const { return m_oppTeamUser; }
    bool isOppTeamFlagmanSlot() const { return m_oppTeamFlagman; }
    bool isFightSlot() const { return m_fightSlot; }
    bool isFlagFightSlot() const { return m_flagFightSlot; }
    /// The battleground player the slot shows (field 0 "id", 2 "nick"); empty when none.
    const PropertyBag& getPlayerRecord() const { return m_playerRecord; }
    /// The record's "id" (0: none), and a record holding only that id.
    int getPlayerRecordId() const;
    void setPlayerRecordId(int id);
    const std::string& getFightId() const { return m_fightId; }
    /// The fight id; a non-empty one shows the fight icon, an empty one clears its image.
    void setFightId(const std::string& fightId);

    // ---- markers and battleground slots ----
    /// "inFight" (enum group "questStatus") sets the status as fight id, else a fight id is
    /// cleared; "availableTalk" shows the "talk" icon, else a quest icon is cleared.
    void setQuestStatus(int status);
    /// Keeps a copy of the battleground player's record; the tooltip shows its nick (field 2).
    void setPlayerRecord(const BaseUser& record);
    void setTeam(int team) { m_team = team; }

protected:
    SwfObject2(int kind, AreaMap* owner);

    /// Detaches the selector clip and drops it with its holder.
    void dropSelector();

    std::shared_ptr<TSWFPlayer> m_clip;
    std::shared_ptr<TSWFPlayer> m_selectorClip;
    int m_areaObjectId = 0;
    int m_magicItemTplId = 0;
    bool m_underBots = false;
    std::string m_label;
    std::string m_swfPath;
    float m_scale = 1.f;
    std::shared_ptr<AlphaTestNode> m_mask;
    int m_animationDelay = 0;
    int m_delayLeft = 0;
    bool m_enabled = true;
    bool m_noFog = false;
    std::shared_ptr<GUISprite> m_fightIcon;
    bool m_hasFocusPoint = false;
    cocos2d::CCPoint m_focusPoint;
    std::shared_ptr<cocos2d::CCNode> m_selectorNode;
    std::shared_ptr<TSWFDefinition> m_definition;
    bool m_oppTeamUser = false;
    bool m_oppTeamFlagman = false;
    bool m_fightSlot = false;
    bool m_flagFightSlot = false;
    int m_team = 0;
    bool m_hidden = false;
    cocos2d::CCSize m_clipSize;
    PropertyBag m_playerRecord;
    std::string m_fightId;
};
