// The profile setters of the player's model: each stores its value and announces the change.
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "records/ClanRecords.h"
#include "user/UserVO.h"

void UserVO::setLevel(int value) {
    Data& d = *m_data;
    if (value == 0 || value == d.m_level) return;
    const bool levelUp = d.m_level > 0 && value > d.m_level && !d.m_reinitProcess;
    d.m_level = value;
    Model::getInstance()->post(BusEvent::kLevelChanged, {{"level", value}, {"levelUp", levelUp}});
}

void UserVO::setExp(int value) {
    m_data->m_exp = value;
    Model::getInstance()->post(BusEvent::kExpChanged, {{"exp", value}});
}

void UserVO::setRank(int value) {
    Data& d = *m_data;
    const int old = d.m_rank;
    d.m_rank = value;
    if (old != 0 && value != 0 && old != value)
        Model::getInstance()->post(BusEvent::kRankChanged, {{"rank", value}, {"rankUp", !d.m_reinitProcess}});
}

void UserVO::setRank2(int value) {
    Data& d = *m_data;
    const int old = d.m_rank2;
    d.m_rank2 = value;
    if (old != 0 && value != 0 && old != value)
        Model::getInstance()->post(BusEvent::kRank2Changed,
                                   {{"rank2", value}, {"rank2Up", !d.m_reinitProcess}});
}

void UserVO::setHonor(int value) {
    m_data->m_honor = value;
    Model::getInstance()->post(BusEvent::kHonorChanged, {{"honor", value}});
}

void UserVO::setHonor2(int value) {
    m_data->m_honor2 = value;
    Model::getInstance()->post(BusEvent::kHonor2Changed, {{"honor2", value}});
}

void UserVO::setTrend(int value) {
    m_data->m_trend = value;
    Model::getInstance()->post(BusEvent::kTrendChanged, {{"trend", value}});
}

void UserVO::setAreaId(int value) {
    m_data->m_areaId = value;
    m_data->m_cpyItems.clear();
    Model::getInstance()->post(BusEvent::kAreaChanged, {{"areaId", value}});
}

void UserVO::setMoney(const Money& money) {
    Data& d = *m_data;
    d.m_money = money.getGame();
    const int real = money.getReal();
    if (real >= 0 && real != d.m_real) {
        const bool known = d.m_real >= 0;
        const int old = d.m_real < 1 ? 0 : d.m_real;
        d.m_real = real;
        if (known && real > old) showMoneyIncome(real - old, true);
    }
    Model::getInstance()->post(BusEvent::kMoneyChanged, {});
}

void UserVO::setItemPresets(const std::map<int, PropertyBag>& presets) {
    Data& d = *m_data;
    d.m_itemPresets.clear();
    for (const auto& entry : presets) d.m_itemPresets[entry.second.getInt(0)] = entry.second;
    Model::getInstance()->post(BusEvent::kItemPresetsChanged, {});
}
