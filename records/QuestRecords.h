#pragma once
// Quest and task records: the quests an NPC offers, the lines of a quest conversation and the
// awards (in the "processQuest" reply and the "npcDialog" event), and the task types of
// "taskTypes" (plain record). The progress of a task goal is GoalData (MiscRecords.h).

#include <string>

#include "records/FieldReaders.h"

/// One quest as an NPC offers it: 0 "questId" int; 1 "title", 2 "description" string;
/// 3 "status", 4 "pointId" int; 5 "key", 6 "simpleQuest" string (a number or a boolean arrives
/// in its text form).
struct QuestDescription : records::BagRecord {
    enum Field : PropertyBag::Field {
        kQuestId = 0,
        kTitle = 1,
        kDescription = 2,
        kStatus = 3,
        kPointId = 4,
        kKey = 5,
        kSimpleQuest = 6,
    };
    QuestDescription() = default;
    explicit QuestDescription(const core::Amf& source) { readFromAmf(m_fields, source); }
    /// Empties the bag and reads the seven fields.
    static void readFromAmf(PropertyBag& bag, const core::Amf& source);
};

/// One line of a quest conversation: 0 "npcId" int; 1 "text" string.
struct QuestHistoryNode : records::BagRecord {
    enum Field : PropertyBag::Field { kNpcId = 0, kText = 1 };
    QuestHistoryNode() = default;
    explicit QuestHistoryNode(const core::Amf& source) { readFromAmf(m_fields, source); }
    static void readFromAmf(PropertyBag& bag, const core::Amf& source);
};

/// One award of a quest (plain record; a missing member reads 0).
class QuestAward {
public:
    QuestAward() = default;
    explicit QuestAward(const core::Amf& source);
    int getAwardId() const { return m_awardId; }
    void setAwardId(int value) { m_awardId = value; }
    int getItemTplId() const { return m_itemTplId; }
    void setItemTplId(int value) { m_itemTplId = value; }
    int getCnt() const { return m_cnt; }
    void setCnt(int value) { m_cnt = value; }

private:
    int m_awardId = 0;
    int m_itemTplId = 0;
    int m_cnt = 0;
};

/// How a kind of task is shown ("taskTypes", plain record). "infoUrl" comes from the server and
/// is only stored here; the windows open it through the main screen's http/https gate.
class TaskType {
public:
    TaskType() = default;
    explicit TaskType(const core::Amf& source);
    int getId() const { return m_id; }
    void setId(int value) { m_id = value; }
    const std::string& getColor() const { return m_color; }
    void setColor(const std::string& value) { m_color = value; }
    const std::string& getEmptyText() const { return m_emptyText; }
    void setEmptyText(const std::string& value) { m_emptyText = value; }
    const std::string& getFormat() const { return m_format; }
    void setFormat(const std::string& value) { m_format = value; }
    const std::string& getIconMobile() const { return m_iconMobile; }
    void setIconMobile(const std::string& value) { m_iconMobile = value; }
    const std::string& getTitle() const { return m_title; }
    void setTitle(const std::string& value) { m_title = value; }
    const std::string& getInfoUrl() const { return m_infoUrl; }
    void setInfoUrl(const std::string& value) { m_infoUrl = value; }

private:
    int m_id = 0;
    std::string m_color;
    std::string m_emptyText;
    std::string m_format;
    std::string m_iconMobile;
    std::string m_title;
    std::string m_infoUrl;
};

namespace records {
void readQuestDescriptionLongMap(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readQuestHistoryNodeLongMap(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readQuestAwardLongMap(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
}  // namespace records
