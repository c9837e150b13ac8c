#pragma once
// The losses part of the fight results: the effects the player applied and received, and the
// items damaged or broken in the fight. Main thread only.

#include <list>
#include <map>
#include <memory>
#include <string>

#include "gui/GUIFrame.h"
#include "records/AmfContainers.h"
#include "records/FightResultRecords.h"

class GUINegativeDamagedItems;

class GUINegativeAwards : public GUIFrame {
public:
    explicit GUINegativeAwards(int width);
    ~GUINegativeAwards() override;
    static std::shared_ptr<GUINegativeAwards> create(int width);

    /// Healed injuries (103) leave the panel.
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;

    void setResult(const FightResultVO& result);
    void refreshDamaged();
    const std::shared_ptr<GUINegativeDamagedItems>& getDamaged() const { return m_damaged; }
    const FightResultVO& getResult() const { return m_result; }

private:
    std::shared_ptr<GUINegativeDamagedItems> m_damaged;
    bool m_notListening = true;
    FightResultVO m_result;
};

/// A strip of effect icons under its title: the effects applied (green) or received (red).
class GUIBuffsAwards : public GUIFrame {
public:
    GUIBuffsAwards(int width, const AmfLongMap<Injury>& injuries, bool given);
    ~GUIBuffsAwards() override;
    static std::shared_ptr<GUIBuffsAwards> create(int width, const AmfLongMap<Injury>& injuries, bool given);
};

/// The items damaged in a fight: broken ones first with a red overlay, each with the durability
/// lost as a negative count and the repair action.
class GUINegativeDamagedItems : public GUIFrame {
public:
    GUINegativeDamagedItems(int width, const std::map<std::string, int>& damagedItems);
    ~GUINegativeDamagedItems() override;
    static std::shared_ptr<GUINegativeDamagedItems> create(int width, const FightResultVO& result);
    static std::shared_ptr<GUINegativeDamagedItems> create(int width, const std::map<std::string, int>& damaged);

    void init() override;
    void setDamagedItems(const std::map<std::string, int>& damaged);
    void rebuild();

    const std::list<std::string>& getBrokenIds() const { return m_brokenIds; }
    const std::shared_ptr<GUIFrame>& getGrid() const { return m_grid; }

private:
    std::shared_ptr<GUIFrame> m_grid;
    std::list<std::string> m_brokenIds;
    std::map<std::string, int> m_damagedItems;
};
