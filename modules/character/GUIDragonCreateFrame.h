#pragma once
// The dragon choice of a player without a dragon: the description, the kinds of dragon to
// choose from and "Выбрать дракона", which asks the server for the chosen kind. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "gui/GUIFrame.h"
#include "user/GoalVO.h"

class GUILabel;

class GUIDragonCreateFrame : public GUIFrame {
public:
    GUIDragonCreateFrame(int width, int height);
    ~GUIDragonCreateFrame() override;

    static std::shared_ptr<GUIDragonCreateFrame> create(int width, int height);

    /// Shows the choice item's cell again (its count in the bag may have changed).
    void updateItemCell();
    void setTaskTarget(const TargetObjectVO& target);
    void clearTaskTarget();

    const std::shared_ptr<GUILabel>& getDescription() const { return m_description; }
    /// Every call of the page, oldest first ("updateItemCell", "setTaskTarget selectDragon" ...).
    const std::vector<std::string>& getCalls() const { return m_calls; }

private:
    std::shared_ptr<GUILabel> m_description;
    std::vector<std::string> m_calls;
};
