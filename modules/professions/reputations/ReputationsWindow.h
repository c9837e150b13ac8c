#pragma once
// The reputations window ("reputations"): the reputation browser over the listed reputations
// with the money in the title bar. Its content exists while it is open; closing keeps the place
// (reputation, rank, details scroll) for the next opening. Data changes rebuild the content once
// at the next frame while open. Main thread.

#include <memory>
#include <vector>

#include "modules/main_screen/RecordableWindow.h"
#include "modules/professions/reputations/ReputationFrame.h"

class GUIMoneyLabel;
struct Reputation;

namespace Gui {
namespace Reputations {

class Window : public MainScreen::RecordableWindow<GUIWindow2> {
public:
    /// The argument is kept and not read.
    explicit Window(bool unused = false);
    ~Window() override;

    void init() override;
    void update(float dt) override;
    void onOpen() override;
    void onClose() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// Values changed: the content is rebuilt at the next frame while open.
    void setDirty();
    /// The listed set may have changed too.
    void invalidateReputations();
    /// Reopens on the reputation at the player's current rank.
    void showReputation(int reputationId);

    /// Every listed reputation: those that count, and the clan's ones for a clan member, by "order".
    static std::vector<const Reputation*> collectReputations();

    const std::shared_ptr<Frame>& getFrame() const { return m_frame; }
    const std::shared_ptr<GUIMoneyLabel>& getMoneyLabel() const { return m_moneyLabel; }
    const std::vector<const Reputation*>& getReputations() const { return m_reputations; }
    const Frame::Selection& getSavedSelection() const { return m_savedSelection; }
    bool isStale() const { return m_stale; }
    bool areReputationsChanged() const { return m_reputationsChanged; }
    int getRebuildCount() const { return m_rebuilds; }

private:
    void buildContent();
    /// Takes the frame and the money label out.
    void dropContent();
    void readReputations();

    std::vector<const Reputation*> m_reputations;
    /// WorldTables::storeCount when m_reputations was read: the records it points to live as
    /// long as the count stays.
    unsigned long m_readAtStore = 0;
    std::shared_ptr<GUIMoneyLabel> m_moneyLabel;
    std::shared_ptr<Frame> m_frame;
    Frame::Selection m_savedSelection;
    bool m_reputationsChanged = false;
    bool m_stale = false;
    int m_rebuilds = 0;
};

}  // namespace Reputations
}  // namespace Gui
