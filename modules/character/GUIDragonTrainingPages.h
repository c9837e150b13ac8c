#pragma once
// The dragon's training ("Тренировка") and talents ("Таланты") sub-pages of the dragon tab in
// their least form: each records the calls the dragon page makes. Main thread only.

#include <string>
#include <vector>

#include "gui/widgets/GUIPropertyPage.h"
#include "user/GoalVO.h"

class GUIDragonTrainingLeastPage : public GUIPropertyPage {
public:
    explicit GUIDragonTrainingLeastPage(const std::string& title);
    void create() { record("create"); }
    void setTaskTarget(const TargetObjectVO& target) { record("setTaskTarget " + target.getSubType()); }
    void clearTaskTarget() { record("clearTaskTarget"); }
    /// Every call, oldest first.
    const std::vector<std::string>& getCalls() const { return m_calls; }

private:
    void record(const std::string& call) { m_calls.push_back(call); }
    std::vector<std::string> m_calls;
};

class GUIDragonUpgradePage : public GUIDragonTrainingLeastPage {
public:
    GUIDragonUpgradePage();
};

class GUIDragonTalentsPage : public GUIDragonTrainingLeastPage {
public:
    GUIDragonTalentsPage();
};
