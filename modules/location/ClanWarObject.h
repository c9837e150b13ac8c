#pragma once
// One farm point of a contested farm (clan war, "sidians", lighthouse) on the location map: its
// picture and click follow the clan's record of the point against the other side's.

#include <memory>
#include <string>

#include "modules/location/FarmSingleObject.h"

class UserFarmPointVO;

class ClanWarObject : public FarmSingleObject {
public:
    /// What a click does.
    enum Action { kTooltip = 0, kAttack = 1, kGather = 2, kSeedWindow = 3 };

    ClanWarObject(AreaMap* owner, const FarmPoint* point);

    /// 142, 143, 181 and 221 refresh the state whatever the point; then the farm object's.
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void configure(const std::string& description) override;
    void onClipLoaded() override;
    void onFarmPointChanged() override { updateState(); }
    void onClick(const cocos2d::CCPoint& position) override;

    /// Label, icon and click action from the two sides' records.
    void updateState();

    int getAction() const { return m_action; }
    /// The fight on the point while a click attacks.
    const std::string& getAttackFightId() const { return m_fightId; }
    const std::shared_ptr<UserFarmPointVO>& getAreaPoint() const { return m_areaPoint; }
    /// The label of the last refresh.
    const std::string& getStateLabel() const { return m_stateLabel; }

private:
    std::shared_ptr<UserFarmPointVO> m_areaPoint;
    int m_action = kTooltip;
    std::string m_fightId;
    std::string m_stateLabel;
};
