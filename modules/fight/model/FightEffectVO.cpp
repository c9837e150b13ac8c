/*
 * Fills effects from server objects, taking members only where present, so that a later object can
 * update an effect without wiping the rest. The derived read runs the base one first and ends by
 * rebuilding the raw record.
 */
#include "modules/fight/model/FightEffectVO.h"

#include <algorithm>

void BaseEffectVO::read(const core::Amf& source) {
    if (source.hasKey("id")) setId(source.get("id").toInt());
    if (source.hasKey("itemTplId")) setItemTplId(source.get("itemTplId").toInt());
    if (source.hasKey("anyDrop")) setAnyDrop(source.get("anyDrop").toBool());
    if (source.hasKey("injuryId")) setInjuryId(source.get("injuryId").toInt());
}

FightEffectVO::FightEffectVO(const core::Amf& source) {
    read(source);
}

void FightEffectVO::read(const core::Amf& source) {
    BaseEffectVO::read(source);
    auto has = [&source](const char* key) { return source.hasKey(key); };
    if (has("targetId")) setTargetId(source.get("targetId").toInt());
    if (has("maxHp")) setMaxHp(source.get("maxHp").toInt());
    // A round of 5 read over a stored 7 leaves 7; the expiry below follows the same rule.
    if (has("dropRound")) setDropRound(std::max(getDropRound(), source.get("dropRound").toInt()));
    if (has("expireTime")) setExpireTime(std::max(getExpireTime(), source.get("expireTime").toServerDouble()));
    if (has("createTime")) setCreateTime(source.get("createTime").toServerDouble());
    if (has("immuns")) setImmuns(source.get("immuns").toInt());
    if (has("type")) setType(source.get("type").toString());
    if (has("mountDeath")) setMountDeath(source.get("mountDeath").toBool());
    // The flags are bits, 1 and 2; an absent member leaves the initial 3, which meets both.
    if (has("direct")) setDirect(source.get("direct").toBool() ? kYes : kNo);
    if (has("botCast")) setBotCast(source.get("botCast").toBool() ? kYes : kNo);
    core::Amf raw(core::AmfKind::Array);
    for (const char* key : {"id", "targetId", "evtId", "evtTime"}) raw[key] = source.get(key);
    setRaw(raw);
}
