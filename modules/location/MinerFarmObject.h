#pragma once
// A farm-point group drawn as a hit region of the location picture (kind 5); its node tag is the
// group id. It is usable while the player has the mastery for one of its points; a click opens
// the miner window, or says how much mastery is missing.

#include <optional>

#include "modules/location/CommonFarmObject.h"
#include "modules/location/RazmapObject2.h"

struct Prof;

class MinerFarmObject : public RazmapObject2, public CommonFarmObject {
public:
    MinerFarmObject(AreaMap* owner, int groupId);

    /// 142, 143 and 151 re-evaluate the availability; nothing is passed on.
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    /// The region's build, then the availability.
    bool buildFromLocationClip(const std::shared_ptr<TSWFDefinition>& definition);
    void onClick(const cocos2d::CCPoint& position) override;
    void pointAtFarmPoint(const FarmPoint* point) override;

    void updateAvailability();

    bool isUsable() const { return m_usable; }
    int getMissingMastery() const { return m_missingMastery; }
    /// The group's profession, as the table holds it now; null when it has none.
    const Prof* getProf() const;

private:
    bool m_usable = false;
    int m_missingMastery = 0;
    std::optional<int> m_profId;
};
