// The full public data of a player, its appearance and the dragon's field list.
#include "records/BotTpl.h"
#include "records/ItemTpl.h"
#include "records/OutwardLooks.h"
#include "records/UserRecords.h"

namespace records {

// Builds the public record of another player from one decoded object, with bot and item templates
// filling in what the object only names by id. The order inside the UserFullPubData constructor
// matters: the base and plain members are read first, then "outward", then a known bot template
// overwrites the gender and looks, and the buffs are searched for a mount at the end. Bot
// templates are reached through an installed function pointer; until setBotTplLookup has run,
// lookupBotTpl gives null and the object's own values stay.
const FieldSpec kDragonFields[8] = {
    {0, "nick", readOptionalString},
    {1, "botTplId", readOptionalInt},
    {2, "trend", readOptionalInt},
    {3, "hpT0", readOptionalDouble},
    {4, "hpT1", readOptionalDouble},
    {5, "skills", readOptionalDoubleMap},
    {6, "buffs", readOptionalBuffDataLongMap},
    {7, "talents", readOptionalIntLongMap},
};

namespace {
// Returns a reference so that the setter can assign the one pointer that lookupBotTpl reads.
BotTplLookup& botTplLookup() {
    static BotTplLookup lookup = nullptr;
    return lookup;
}
constexpr std::uint8_t kBuffItemTplId = 1;
constexpr std::uint8_t kBotTplGender = 14;
constexpr std::uint8_t kItemTplMountId = 50;
}  // namespace

void setBotTplLookup(BotTplLookup lookup) {
    botTplLookup() = lookup;
}
const BotTpl* lookupBotTpl(int botTplId) {
    return botTplLookup() ? botTplLookup()(botTplId) : nullptr;
}

}  // namespace records

void OutwardLooks::readFromAmf(const core::Amf& source) {
    m_hairColor = source.get("hairColor").toInt();
    m_skinTint = source.get("skinTint").toInt();
    // The constructor can call this twice on one object, for "outward" and then the template;
    // without clearing, the template's looks would be appended to the first ones.
    m_lookIds.clear();
    for (const auto& look : AmfLongMap<int>(source.get("looks"))) m_lookIds.push_back(look.second);
}

UserFullPubData::UserFullPubData(const core::Amf& source)
    : User(source),
      m_ghost(source.get("ghost").toBool()),
      m_buffs(source.get("buffs")),
      m_parts(source.get("parts")),
      m_honor(source.get("honor").toInt()),
      m_registerTime(source.get("registerTime").toServerDouble()),
      m_lastLoginTime(source.get("lastLoginTime").toServerDouble()),
      m_married(source.get("married")) {
    m_fields[kCollections] = AmfLongMap<int>(source.get("collections"));
    m_skills = AmfMap<double>(source.get("skills"));
    m_punished = source.get("punished").toBool();
    m_prisoner = source.get("prisoner").toBool();
    m_langs = source.get("langs").toInt();
    records::readFields(m_dragon, source.get("dragon"), records::kDragonFields);
    m_mounts = AmfLongMap<int>(source.get("mounts"));
    m_mountId = 0;

    if (source.hasKey("outward")) m_outward.readFromAmf(source.get("outward"));
    if (source.hasKey("botTplId")) {
        m_botTplId = source.get("botTplId").toInt();
        // The template's looks come last, so they win over "outward".
        if (const BotTpl* tpl = records::lookupBotTpl(m_botTplId)) {
            m_fields[kGender] = tpl->m_fields.getInt(records::kBotTplGender);
            m_outward.readFromAmf(tpl->makeLooksAmf());
        }
    }

    // The search stops at the first mount: buffs whose templates have mount ids 0, 12 and 20 give
    // 12. A buff with an unknown item template is skipped, and with no match the mount id stays 0.
    for (const auto& buff : m_buffs) {
        const ItemTpl* tpl = records::lookupItemTpl(buff.second.m_fields.getInt(records::kBuffItemTplId));
        if (!tpl) continue;
        const int mountId = tpl->m_fields.getInt(records::kItemTplMountId);
        if (mountId != 0) {
            m_mountId = mountId;
            break;
        }
    }
}
