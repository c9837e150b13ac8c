// Commands the player's model sends itself because they need its state: quest steps from the
// NPC dialog and the last quest reply, the loan repayment and the item-preset changes. A request
// whose reply the model matches is filed under the number its command was sent with, and only
// when it was sent.
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "game/script/ScriptClient.h"
#include "game/sender/CommandSender.h"
#include "records/AmfContainers.h"
#include "records/MiscRecords.h"
#include "records/QuestRecords.h"
#include "user/UserVO.h"

namespace {

// NPC dialog record: 0 "npcId", 1 "quests"; quest reply record: 0 "pointId", 8 "subpoints".
constexpr std::uint8_t kRequestDialogNpcIdField = 0;
constexpr std::uint8_t kRequestDialogQuestsField = 1;
constexpr std::uint8_t kRequestReplyPointIdField = 0;
constexpr std::uint8_t kRequestReplySubpointsField = 8;
constexpr std::uint8_t kRequestSubpointKeyField = 3;
constexpr std::uint8_t kRequestLoanAmountField = 0;
// Item preset: 0 id, 1 title, 2 place.
constexpr std::uint8_t kRequestPresetIdField = 0;
constexpr std::uint8_t kRequestPresetTitleField = 1;
constexpr std::uint8_t kRequestPresetPlaceField = 2;

/// The quest the dialog offers under that id, or null.
const QuestDescription* offeredQuest(const PropertyBag& dialog, int questId) {
    const auto& quests = dialog.get<AmfLongMap<QuestDescription>>(kRequestDialogQuestsField);
    auto it = quests.find(questId);
    return it == quests.end() ? nullptr : &it->second;
}

/// "cmd", "npcId" and "questId" of a quest step.
core::Amf questStep(const PropertyBag& dialog, const QuestDescription& quest) {
    core::Amf cmd;
    cmd["cmd"].setString("processQuest");
    cmd["npcId"].setInt(dialog.getInt(kRequestDialogNpcIdField));
    cmd["questId"].setInt(quest.m_fields.getInt(QuestDescription::kQuestId));
    return cmd;
}

}  // namespace

void UserVO::processQuest(int questId) {
    const PropertyBag& dialog = m_data->m_npcDialog;
    const QuestDescription* quest = offeredQuest(dialog, questId);
    if (!quest) return;
    core::Amf cmd = questStep(dialog, *quest);
    const int pointId = quest->m_fields.getInt(QuestDescription::kPointId);
    if (pointId != 0) cmd["pointId"].setInt(pointId);
    cmd["key"].setString(quest->m_fields.getString(QuestDescription::kKey));
    cmd["history"].setBool(true);
    CommandSender::getInstance()->send(cmd, false);
}

void UserVO::processQuestSubpoint(int questId, int subpointId) {
    const PropertyBag& dialog = m_data->m_npcDialog;
    const PropertyBag& reply = m_data->m_npcConversation;
    const QuestDescription* quest = offeredQuest(dialog, questId);
    if (!quest) return;
    const auto& subpoints = reply.get<AmfLongMap<Subpoint>>(kRequestReplySubpointsField);
    auto subpoint = subpoints.find(subpointId);
    if (subpoint == subpoints.end()) return;
    core::Amf cmd = questStep(dialog, *quest);
    const int pointId = reply.getInt(kRequestReplyPointIdField);
    if (pointId != 0) cmd["pointId"].setInt(pointId);
    cmd["subpointId"].setInt(subpointId);
    cmd["key"].setString(subpoint->second.m_fields.getString(kRequestSubpointKeyField));
    cmd["history"].setBool(false);
    CommandSender::getInstance()->send(cmd, false);
}

void UserVO::payOffLoanIfAffordable() {
    Data& d = *m_data;
    if (d.m_real < d.m_loan.getInt(kRequestLoanAmountField)) return;
    const int seq = ScriptClient::payOffLoan();
    // Refused: no reply will come, and an earlier pending repayment stays as it was.
    if (seq >= 0) d.m_loanRepaySeq = seq;
}

bool UserVO::removeItemPreset(const PropertyBag& preset) {
    Data& d = *m_data;
    const int id = preset.getInt(kRequestPresetIdField);
    if (d.m_pendingPresetSeq != 0 || id == 0) return false;
    const int seq = ScriptClient::removeItemPreset(id);
    if (seq < 0) return false;
    d.m_pendingPreset = preset;
    d.m_pendingPresetSeq = seq;
    return true;
}

bool UserVO::saveItemPreset(const PropertyBag& preset, bool renameOnly) {
    Data& d = *m_data;
    if (d.m_pendingPresetSeq != 0) return false;
    const int seq = ScriptClient::saveItemPreset(preset.getInt(kRequestPresetIdField),
                                                 preset.getString(kRequestPresetTitleField),
                                                 preset.getString(kRequestPresetPlaceField), renameOnly);
    if (seq < 0) return false;
    d.m_pendingPreset = preset;
    d.m_pendingPresetSeq = seq;
    return true;
}

void UserVO::failItemPreset(const std::string& process) {
    Data& d = *m_data;
    d.m_pendingPresetSeq = 0;
    d.m_pendingPreset.clear();
    Model::getInstance()->post(BusEvent::kItemPresetFailed, {{"process", process}});
}
