#pragma once
// The fight model: the state of the current fight. Main thread only.

class FightModel {
public:
    static FightModel* getInstance();

    /// A fight is loaded and not finished.
    bool isInProgress() const { return m_inProgress; }
    void setInProgress(bool inProgress) { m_inProgress = inProgress; }

    /// Clears all fight properties.
    void reset() { m_inProgress = false; }

private:
    FightModel() = default;

    bool m_inProgress = false;
};
