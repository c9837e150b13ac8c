#pragma once
// A bot on the location map (kind 1): from a link description (standing still, or roaming a
// zone) or from the server's roaming bots. It shows the four sequences of its template's SWF
// ("Bot": "moveup", "movedown", "idleup", "idledown", drawn facing right; odd directions are the
// mirrored ones), a selector under it on hover and selection, a level label, a fight icon, a ring
// and an action icon; it walks cell by cell over its zone, hides while it waits to respawn and
// plays spell effects sent at it. Main thread only.

#include <memory>
#include <string>

#include "base/ccTypes.h"
#include "core/utils/Countdown.h"
#include "modules/location/BotZone.h"
#include "modules/location/MapObject.h"
#include "records/AreaRecords.h"

class GUILabel;
class GUISprite;
class TSWFDefinition;
class TSWFPlayer;

class BotObject2 : public MapObject {
public:
    static constexpr const char* kSelectorImage = "static/data/gui/location/botSelector.png";
    static constexpr const char* kFightIconImage = "static/data/gui/icons/area_fights/pveIcon.png";
    static constexpr const char* kLevelFont = "static/data/font/area.fnt";
    /// Directions 0-3 walk (to row + 1, column - 1, column + 1, row - 1), 4-7 stand facing alike.
    static constexpr int kDirections = 8;

    explicit BotObject2(AreaMap* owner);
    ~BotObject2() override;

    // ---- construction ----
    bool initFromLink(int linkId, const std::string& description) override;
    /// A roaming bot of the server's list; false without its "areaBots" record.
    bool initFromServer(const AreaBotInfo& info);
    /// Level, ring, ghost, animation and walking speed, tooltip from the bot template.
    void applyTemplate();

    // ---- the family's operations ----
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void update(float dt) override;
    void onClipLoaded() override;
    bool hitTest(const cocos2d::CCPoint& point) override;
    bool isOnPlayerArea() override;
    void startRespawn() override;
    void placeActionIcon() override;
    void setSelected(bool on) override;
    void setHovered(bool on) override;
    void setTracked(bool on) override;
    void refreshLevelColour() override;
    void activate() override;
    void deactivate() override;
    /// Ghost (1, 1, 1, 0.8) or the tint colour in the player's area; grey elsewhere.
    void refreshTint() override;

    // ---- own operations ----
    /// Hide count + 1; the bot and its icon hide.
    void raiseHideCount();
    /// Hides for a random time between min and max seconds; nothing unless min < max and one of
    /// them is positive.
    void hideForRespawn(double minSeconds, double maxSeconds);
    /// Shows the sequence of direction d (0-7) and faces it.
    void setDirection(int d);
    /// Switches the body to the named sequence and lays the parts out; false without body or
    /// sequence.
    bool playSequence(const std::string& name);
    /// Mirroring and scale of the current sequence.
    void applyFacing();
    /// The bot and its icon shown exactly while the hide count is 0.
    void syncVisibility();
    /// "freezeDirection:" of a description: a non-empty value makes the bot static.
    void readFreezeDirection(const std::string& description);
    /// A bot in a fight shows the fight icon and stands.
    void setFightId(const std::string& fightId);
    void setGhost(bool on);
    void setLevel(int level);
    void refreshSelector();
    /// Starts loading the template's SWF; false without template or when the clips exist.
    bool loadClip();
    /// Puts the bot into its zone of a parsed zone file; nothing when the file lacks it.
    void placeInZone(const AreaZoneMap& zones);

    /// The label colour for a level difference (bot level - player level).
    static cocos2d::ccColor3B levelColour(int difference);

    // ---- state ----
    const std::string& getZonesFilePath() const { return m_zonesFilePath; }
    const std::string& getZoneName() const { return m_zoneName; }
    int getBotId() const { return m_botId; }
    void setBotId(int botId) { m_botId = botId; }
    int getAreaId() const { return m_areaId; }
    void setAreaId(int areaId) { m_areaId = areaId; }
    int getBotTplId() const { return m_botTplId; }
    /// The fight the bot is in ("" when none) and the server's "npc" value.
    const std::string& getFightId() const { return m_fightId; }
    int getNpc() const { return m_npc; }
    void setNpc(int npc) { m_npc = npc; }
    int getHideHp() const { return m_hideHp; }
    bool isGhost() const { return m_ghost; }
    bool isStatic() const { return m_static; }
    int getDirection() const { return m_direction; }
    int getLevel() const { return m_level; }
    int getCurrentSequence() const { return m_currentSequence; }
    double getMinRespawnTime() const { return m_minRespawnTime; }
    double getMaxRespawnTime() const { return m_maxRespawnTime; }
    bool isRespawning() const { return m_respawnCountdown.isRunning(); }
    float getScaleValue() const { return m_scale; }
    float getMirror() const { return m_mirror; }
    float getZoneScale() const { return m_zoneScale; }
    int getCellColumn() const { return m_cellColumn; }
    int getCellRow() const { return m_cellRow; }
    int getNextColumn() const { return m_nextColumn; }
    int getNextRow() const { return m_nextRow; }
    float getStepDuration() const { return m_stepDuration; }
    float getStepTime() const { return m_stepTime; }
    const BotZone& getZone() const { return m_zone; }
    const cocos2d::CCSize& getClipSize() const { return m_clipSize; }
    const std::string& getSwfPath() const { return m_swfPath; }
    const std::shared_ptr<TSWFPlayer>& getClip() const { return m_clip; }
    const std::shared_ptr<TSWFPlayer>& getSelectorClip() const { return m_selectorClip; }
    const std::shared_ptr<cocos2d::CCNode>& getSelectorNode() const { return m_selectorNode; }
    const std::shared_ptr<TSWFDefinition>& getDefinition() const { return m_definition; }
    const std::shared_ptr<GUISprite>& getFightIcon() const { return m_fightIcon; }
    const std::shared_ptr<GUISprite>& getSelector() const { return m_selector; }
    const std::shared_ptr<GUILabel>& getLevelLabel() const { return m_levelLabel; }

    // ---- quest status ----
    /// Status 0 clears a fight id; a status named "inFight" (enum group "questStatus") becomes
    /// the fight id; other statuses change nothing (a bot never shows a "talk" icon).
    void setQuestStatus(int status);

protected:
    /// Puts the bot at its cell at the step's fraction and places the icon.
    void placeAtCell(float fraction);
    /// Scrolls the main location screen to the action icon.
    void scrollToIcon();
    /// The body restarts in "idledown", looped (current sequence 6 when it has one).
    void standIdle();
    /// One step of the walk: the next cell or a pause.
    void chooseStep();

    std::shared_ptr<GUISprite> m_fightIcon;
    std::shared_ptr<GUISprite> m_selector;
    std::shared_ptr<GUILabel> m_levelLabel;
    cocos2d::CCSize m_clipSize;
    int m_botId = 0;
    int m_botTplId = 0;
    std::string m_fightId;
    int m_level = 0;
    int m_areaId = 0;
    bool m_static = false;
    int m_direction = 6;
    bool m_ghost = false;
    int m_npc = 0;
    int m_hideHp = 0;
    double m_minRespawnTime = 0.0;
    double m_maxRespawnTime = 0.0;
    Utils::Countdown m_respawnCountdown;
    float m_scale = 1.f;
    float m_mirror = 1.f;
    float m_zoneScale = 1.f;
    int m_cellColumn = 0;
    int m_cellRow = 0;
    int m_nextColumn = 0;
    int m_nextRow = 0;
    float m_stepDuration = 2.f;
    float m_stepTime = 0.f;
    std::string m_zoneName;
    std::string m_zonesFilePath;
    BotZone m_zone;
    int m_currentSequence = -1;
    /// The body clip (the current sequence).
    std::shared_ptr<TSWFPlayer> m_clip;
    std::shared_ptr<cocos2d::CCNode> m_selectorNode;
    std::shared_ptr<TSWFPlayer> m_selectorClip;
    std::shared_ptr<TSWFDefinition> m_definition;
    std::string m_swfPath;
};
