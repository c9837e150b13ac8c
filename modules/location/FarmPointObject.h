#pragma once
// One ordinary farm point on the location map, and the plant growing on a group point: its
// picture shows the state of the player's record (with fallbacks for labels the clip lacks, and
// per-seed pictures), its action icon what the player can do there.

#include <map>
#include <string>

#include "core/utils/Countdown.h"
#include "modules/location/FarmSingleObject.h"

class FarmPointObject : public FarmSingleObject {
public:
    FarmPointObject(AreaMap* owner, const FarmPoint* point);

    void configure(const std::string& description) override;
    void onClipLoaded() override;
    void update(float dt) override;
    void onFarmDataChanged() override;
    void onFarmPointChanged() override;

    /// Reads the planted seed's pictures and loads the one of the current state.
    void initFromPlayerPoint();
    /// The seed's description: "type:" swf, "src:" entries "id/state/state#id/state".
    void readSeedViews(const std::string& description);
    void addSeedView(const std::string& entry);
    /// The label to show for the wanted one, after at most four fallbacks; with seed pictures a
    /// label of another picture reloads the object with it.
    std::string resolveLabel(const std::string& wanted);
    void updateAnimation();
    void updateActionIcon();

    /// The label the fallback table gives ("" when none).
    static const std::string& fallbackLabel(const std::string& label);

    const std::map<std::string, int>& getStateViews() const { return m_stateViews; }
    const std::string& getStateName() const { return m_stateName; }
    const Utils::Countdown& getWaterCountdown() const { return m_waterCountdown; }
    const Utils::Countdown& getGrowCountdown() const { return m_growCountdown; }
    /// Reloads of the picture for another seed view so far.
    int getPictureReloads() const { return m_pictureReloads; }

private:
    std::map<std::string, int> m_stateViews;
    std::string m_stateName;
    Utils::Countdown m_waterCountdown;
    Utils::Countdown m_growCountdown;
    int m_pictureReloads = 0;
};
