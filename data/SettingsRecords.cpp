/*
 * Ties the AMF keys of four settings records to their bag indexes and wraps the constructors of
 * the other settings records as readers. The field lists reach the record constructors through
 * QM_TABLE_RECORD_FIELDS, while the readers differ only in how they hand over the record: by
 * value, in a shared_ptr or in a boost::any. The update action works at the other end, taking one
 * of these records back from World when it is called.
 */
#include "data/SettingsRecords.h"

#include "core/amf/Amf.h"
#include "engine/platform/Platform.h"
#include "modules/main_screen/MainGUI.h"
#include "world/World.h"

namespace {

using namespace records;

// The first number is the bag index under which getters look the field up, so it must agree with
// the record's Field enum; the reader decides which type is stored there.
const FieldSpec kPartySettingsFields[] = {
    {0, "minLevel", readInt},       {1, "maxUserCnt", readInt},    {2, "maxLevelDiff", readInt},
    {3, "maxRaidUserCnt", readInt}, {4, "maxMentorsCnt", readInt}, {5, "mentorsTicketTTL", readDouble},
};
const FieldSpec kSeaFightSettingsFields[] = {
    {0, "roundDuration", readDouble},     {1, "roundCount", readInt}, {2, "shipMaxHp", readInt},
    {3, "boardingFightGraphId", readInt}, {4, "shipTplId", readInt},
};
const FieldSpec kFightSettingsFields[] = {
    {0, "defaultFightGraphPoint", readInt},
    {1, "percentLowHpAlert", readInt},
    {2, "spellGroupHeal", readInt},
    {3, "textDisabledManaButton", readString},
};
const FieldSpec kLogConstFields[] = {{0, "actCode", readIntMap}};

}  // namespace

QM_TABLE_RECORD_FIELDS(PartySettings, kPartySettingsFields)
QM_TABLE_RECORD_FIELDS(SeaFightSettings, kSeaFightSettingsFields)
QM_TABLE_RECORD_FIELDS(FightSettings, kFightSettingsFields)
QM_TABLE_RECORD_FIELDS(LogConst, kLogConstFields)

Settings readSettings(const core::Amf& source) {
    return Settings(source);
}
ClanSettings readClanSettings(const core::Amf& source) {
    return ClanSettings(source);
}
std::shared_ptr<SeaportSettings> readSeaportSettings(const core::Amf& source) {
    return std::make_shared<SeaportSettings>(source);
}
// The any holds exactly std::shared_ptr<DragonSettings>, and boost::any_cast must name that same
// type to get it out.
boost::any readDragonSettings(const core::Amf& source) {
    return std::make_shared<DragonSettings>(source);
}
boost::any readDragonformSettings(const core::Amf& source) {
    return std::make_shared<DragonformSettings>(source);
}
boost::any readPaymentSettings(const core::Amf& source) {
    return std::make_shared<PaymentSettings>(source);
}
boost::any readMobileVersions(const core::Amf& source) {
    return std::make_shared<MobileVersions>(source);
}

void openClientUpdateUrl() {
    const std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
    const std::string url =
        World::getInstance()->getMobileVersions().m_fields.getString(MobileVersions::kClientUrl);
    MainGUI::openUrl(gui, localize("Обновить"), url, true, true);
}
