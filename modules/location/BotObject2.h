#pragma once
// A bot on the location map (kind 1): from a link description or from the server's roaming bots.

#include <memory>
#include <string>

#include "modules/location/MapObject.h"
#include "records/AreaRecords.h"

class TSWFPlayer;

class BotObject2 : public MapObject {
public:
    explicit BotObject2(AreaMap* owner);
    ~BotObject2() override;

    /// Ghost (1, 1, 1, 0.8) or the tint colour in the player's area; grey elsewhere.
    void refreshTint() override;

    /// The zone file the bot stands in; empty when it has none.
    const std::string& getZonesFilePath() const { return m_zonesFilePath; }
    /// Places the bot in its zone of the parsed zone file.
    void placeInZone(const AreaZoneMap& zones);

    int getBotId() const { return m_botId; }
    int getAreaId() const { return m_areaId; }
    /// The fight the bot is in ("" when none) and the server's "npc" value.
    const std::string& getFightId() const { return m_fightId; }
    void setFightId(const std::string& fightId) { m_fightId = fightId; }
    int getNpc() const { return m_npc; }
    void setNpc(int npc) { m_npc = npc; }
    void setBotId(int botId) { m_botId = botId; }
    void setAreaId(int areaId) { m_areaId = areaId; }
    bool isGhost() const { return m_ghost; }
    void setGhost(bool on) { m_ghost = on; }
    const std::shared_ptr<TSWFPlayer>& getClip() const { return m_clip; }

    // ---- quest status and the server's roaming bots ----
    /// Status 0 clears a fight id; a status named "inFight" (enum group "questStatus") becomes
    /// the fight id; other statuses change nothing (a bot never shows a "talk" icon).
    void setQuestStatus(int status);
    /// A roaming bot of the server's list: server id, fight id, "npc", and from its "areaBots"
    /// record the area, zone name and bot template (zones file: the area's); false without it.
    bool initFromServer(const AreaBotInfo& info);
    int getBotTplId() const { return m_botTplId; }
    const std::string& getZoneName() const { return m_zoneName; }
    /// placeInZone found the bot's zone in the file and the zone can be walked.
    bool isZonePlaced() const { return m_zonePlaced; }

protected:
    std::shared_ptr<TSWFPlayer> m_clip;
    int m_botId = 0;
    int m_areaId = 0;
    bool m_ghost = false;
    std::string m_zonesFilePath;
    std::string m_fightId;
    int m_npc = 0;

    int m_botTplId = 0;
    std::string m_zoneName;
    bool m_zonePlaced = false;
};
