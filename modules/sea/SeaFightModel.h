#pragma once
// The sea-fight model: the state of the current sea fight. Main thread only.

class SeaFightModel {
public:
    static SeaFightModel* getInstance();

    bool isInProgress() const { return m_inProgress; }
    void setInProgress(bool inProgress) { m_inProgress = inProgress; }
    /// Sets every field to its empty value.
    void reset() { m_inProgress = false; }

private:
    SeaFightModel() = default;

    bool m_inProgress = false;
};
