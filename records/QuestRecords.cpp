/*
 * Reads quest records from AMF in two ways: quest descriptions and conversation lines go into
 * field bags through tables, while awards and task types are plain records filled by their
 * constructors. The three map readers at the top let other records' field tables hold id-keyed
 * maps of the first three kinds.
 */
#include "records/QuestRecords.h"

namespace records {

// These stay inside namespace records so that they define the readers the header declares there.
QM_READER(readQuestDescriptionLongMap, AmfLongMap<QuestDescription>)
QM_READER(readQuestHistoryNodeLongMap, AmfLongMap<QuestHistoryNode>)
QM_READER(readQuestAwardLongMap, AmfLongMap<QuestAward>)

namespace {

const FieldSpec kQuestDescriptionFields[] = {
    {QuestDescription::kQuestId, "questId", readInt},
    {QuestDescription::kTitle, "title", readString},
    {QuestDescription::kDescription, "description", readString},
    {QuestDescription::kStatus, "status", readInt},
    {QuestDescription::kPointId, "pointId", readInt},
    {QuestDescription::kKey, "key", readString},
    {QuestDescription::kSimpleQuest, "simpleQuest", readString},
};
const FieldSpec kQuestHistoryNodeFields[] = {
    {QuestHistoryNode::kNpcId, "npcId", readInt},
    {QuestHistoryNode::kText, "text", readString},
};

}  // namespace
}  // namespace records

void QuestDescription::readFromAmf(PropertyBag& bag, const core::Amf& source) {
    // Emptied before reading, so values from an earlier quest cannot survive in a reused bag.
    bag.clear();
    records::readFields(bag, source, records::kQuestDescriptionFields);
}

void QuestHistoryNode::readFromAmf(PropertyBag& bag, const core::Amf& source) {
    bag.clear();
    records::readFields(bag, source, records::kQuestHistoryNodeFields);
}

QuestAward::QuestAward(const core::Amf& source)
    : m_awardId(source.get("awardId").toInt()),
      m_itemTplId(source.get("itemTplId").toInt()),
      m_cnt(source.get("cnt").toInt()) {}

// The initializers follow the field order of the class, which is the order they run in whatever
// this list says.
TaskType::TaskType(const core::Amf& source)
    : m_id(source.get("id").toInt()),
      m_color(source.get("color").toString()),
      m_emptyText(source.get("emptyText").toString()),
      m_format(source.get("format").toString()),
      m_iconMobile(source.get("iconMobile").toString()),
      m_title(source.get("title").toString()),
      m_infoUrl(source.get("infoUrl").toString()) {}
