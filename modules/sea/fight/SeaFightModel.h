#pragma once
// The sea-fight model: the state of the current sea fight. Main thread only.

#include <map>

class SeaFightModel {
public:
    static SeaFightModel* getInstance();

    bool isInProgress() const { return m_inProgress; }
    void setInProgress(bool inProgress) { m_inProgress = inProgress; }
    /// The running sea fight's template ("seaFightTpls"), 0 when none.
    int getSeaFightTplId() const { return m_seaFightTplId; }
    void setSeaFightTplId(int value) { m_seaFightTplId = value; }
    /// The sea fight's count of an item template (ammunition spent), 0 when absent.
    int getItemCount(int itemTplId) const {
        auto it = m_itemCounts.find(itemTplId);
        return it == m_itemCounts.end() ? 0 : it->second;
    }
    void setItemCount(int itemTplId, int count) { m_itemCounts[itemTplId] = count; }

    /// The third and fourth integer properties of the sea fight: the status panel stays hidden
    /// while the third is set and the fourth is not.
    int getThird() const { return m_third; }
    void setThird(int value) { m_third = value; }
    int getFourth() const { return m_fourth; }
    void setFourth(int value) { m_fourth = value; }
    /// The battle's "finished" field (not 0: the last round is over).
    bool isFinished() const { return m_finished != 0; }
    void setFinished(int value) { m_finished = value; }
    /// The location screen has shown the battle's scene (subsystem 26 adds its own steps).
    bool isSceneReady() const { return m_sceneReady; }
    void onSceneReady() { m_sceneReady = true; }

    /// Sets every field to its empty value.
    void reset() {
        m_inProgress = false;
        m_finished = 0;
        m_sceneReady = false;
        m_third = 0;
        m_fourth = 0;
        m_seaFightTplId = 0;
        m_itemCounts.clear();
    }

private:
    SeaFightModel() = default;

    bool m_inProgress = false;
    int m_finished = 0;
    bool m_sceneReady = false;
    int m_seaFightTplId = 0;
    int m_third = 0;
    int m_fourth = 0;
    std::map<int, int> m_itemCounts;
};
