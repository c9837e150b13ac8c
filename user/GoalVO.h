#pragma once
// One goal of a quest task with the targets its template's "hilights" names: bots to attack,
// location links to use, seeds to sow, items to farm and interface elements to press.
//
// Target text: targets in braces, e.g. {type:bot,id:12/13}{type:areaLink,id:5}. A value runs
// from its key ("type:", "id:", ...) to the next ',', '{' or '}'; a value written as "[(...)]"
// may contain those characters. Values are trimmed of white space.

#include <string>
#include <vector>

#include "records/FieldReaders.h"
#include "world/WorldTableStores.h"

struct FarmPoint;
struct FarmSeed;
struct TaskGoal;

/// One highlighted target of a goal.
class TargetObjectVO {
public:
    virtual ~TargetObjectVO() = default;

    /// Fills the members from one target text; numbers that do not parse leave their member as
    /// it was (an id that does not parse is listed as 0).
    virtual void parse(const std::string& text);

    virtual int getId() const { return m_id; }
    virtual void setId(int value) { m_id = value; }
    virtual int getSrc() const { return m_src; }
    virtual void setSrc(int value) { m_src = value; }
    virtual float getIconX() const { return m_iconX; }
    virtual void setIconX(float value) { m_iconX = value; }
    virtual float getIconY() const { return m_iconY; }
    virtual void setIconY(float value) { m_iconY = value; }
    virtual const std::string& getAction() const { return m_action; }
    virtual void setAction(const std::string& value) { m_action = value; }
    virtual const std::string& getType() const { return m_type; }
    virtual void setType(const std::string& value) { m_type = value; }
    virtual const std::string& getSubType() const { return m_subType; }
    virtual void setSubType(const std::string& value) { m_subType = value; }
    virtual const std::string& getStatus() const { return m_status; }
    virtual void setStatus(const std::string& value) { m_status = value; }
    virtual const std::vector<int>& getIds() const { return m_ids; }
    virtual void setIds(const std::vector<int>& value) { m_ids = value; }

    /// The seed named by the source id; null when missing.
    const FarmSeed* getFarmSeed() const;

private:
    int m_id = 0;  // the single id when "id:" names exactly one
    int m_src = 0;
    float m_iconX = 0.f;
    float m_iconY = 0.f;
    std::string m_action;
    std::string m_type;
    std::string m_subType;
    std::string m_status;
    std::vector<int> m_ids;
};

/// A store link of a goal whose target is bought in a shop outside the global store: an area
/// link to use, its source the shop's "npcAreaLinkId".
class TargetShopAreaLinkVO : public TargetObjectVO {
public:
    void parse(const std::string& text) override;
};

/// The template's "additionalParams": an action, a caption and a code.
class TaskGoalAdditionalInfoVO {
public:
    virtual const std::string& getAction() const { return m_action; }
    virtual void setAction(const std::string& value) { m_action = value; }
    virtual const std::string& getCaption() const { return m_caption; }
    virtual void setCaption(const std::string& value) { m_caption = value; }
    virtual const std::string& getCode() const { return m_code; }
    virtual void setCode(const std::string& value) { m_code = value; }

    void parse(const std::string& text);

private:
    std::string m_action;
    std::string m_caption;
    std::string m_code;
};

/// One goal of a task. The record is a goal record: 0 "taskGoalId" int, 1 "count" optional int,
/// 2 "reached" optional bool. Targets are built once, with the goal.
class GoalVO {
public:
    using Targets = std::vector<TargetObjectVO>;

    GoalVO() = default;
    explicit GoalVO(const PropertyBag& record);

    /// Takes the count and the reached flag; a record without "reached" leaves the goal
    /// unreached. Progressed: the count of an unreached goal rose, or the goal became reached.
    void update(const PropertyBag& record);
    /// The farm point nearest to the player that serves the goal's farm targets (one in the area
    /// wins unless a later target finds a shorter route); null without farm targets or a point.
    const FarmPoint* findNearestFarmPoint(int areaId) const;

    /// The goal's record; read again by the goal's id once a table was stored since.
    virtual const TaskGoal* getTemplate() const;
    virtual void setTemplate(const TaskGoal* value);
    virtual int getTaskGoalId() const { return m_taskGoalId; }
    virtual void setTaskGoalId(int value) { m_taskGoalId = value; }
    virtual int getCount() const { return m_count; }
    virtual void setCount(int value) { m_count = value; }
    virtual bool isReached() const { return m_reached; }
    virtual void setReached(bool value) { m_reached = value; }
    virtual bool isWasReached() const { return m_wasReached; }
    virtual void setWasReached(bool value) { m_wasReached = value; }
    virtual bool isProgressed() const { return m_progressed; }
    virtual void setProgressed(bool value) { m_progressed = value; }
    virtual const Targets& getBots() const { return m_bots; }
    virtual void setBots(const Targets& value) { m_bots = value; }
    virtual const Targets& getAreaLinks() const { return m_areaLinks; }
    virtual void setAreaLinks(const Targets& value) { m_areaLinks = value; }
    virtual const Targets& getFarmSeeds() const { return m_farmSeeds; }
    virtual void setFarmSeeds(const Targets& value) { m_farmSeeds = value; }
    virtual const Targets& getFarmItems() const { return m_farmItems; }
    virtual void setFarmItems(const Targets& value) { m_farmItems = value; }
    virtual const Targets& getInterfaceTargets() const { return m_interfaceTargets; }
    virtual void setInterfaceTargets(const Targets& value) { m_interfaceTargets = value; }
    virtual const TaskGoalAdditionalInfoVO& getAdditionalInfo() const { return m_additionalInfo; }
    virtual void setAdditionalInfo(const TaskGoalAdditionalInfoVO& value) { m_additionalInfo = value; }

private:
    void buildTargets(const std::string& hilights);

    WorldTables::HeldRecord<TaskGoal> m_template;
    int m_taskGoalId = 0;
    int m_count = 0;
    bool m_reached = false;
    bool m_wasReached = false;
    bool m_progressed = false;
    Targets m_bots;
    Targets m_areaLinks;  // "areaLink" targets and the store links
    Targets m_farmSeeds;
    Targets m_farmItems;  // "farmTplId": items to obtain from farms
    Targets m_interfaceTargets;
    TaskGoalAdditionalInfoVO m_additionalInfo;
};
