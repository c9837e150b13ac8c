#pragma once
// The row of one rank in the reputation list: the rank's title and its status (ahead, reached
// with a tick, or the progress towards it).

#include <memory>

#include "gui/GUIFrame.h"

class GUILabel;
struct ReputationRank;

namespace Gui {
namespace Reputations {
namespace List {

class Item : public GUIFrame {
public:
    /// percent: 0 the rank is ahead, 100 reached, any other value the progress towards it.
    Item(const ReputationRank* rank, int width, int height, int percent);
    ~Item() override;

    /// Refills the status box with the label (and the tick once reached) for the percent.
    static void setStatus(GUILabel& label, GUIFrame& statusBox, int percent);

    const ReputationRank* getRank() const { return m_rank; }
    int getPercent() const { return m_percent; }

private:
    const ReputationRank* m_rank;
    int m_percent;
};

}  // namespace List
}  // namespace Reputations
}  // namespace Gui
