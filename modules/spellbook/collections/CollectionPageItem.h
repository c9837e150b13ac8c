#pragma once
// One row of a collections page: the collection's title in its reward's quality colour, its parts
// (each with the player's stock and a buy button), the activators with their counts, the reward
// cell (white while never exchanged) with "Собрать" or "Купить" under it, and the reward's effect
// on a yellow panel. It rebuilds itself when the player's items, attributes, active events or
// money bonus change. Made with std::make_shared, then init. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <unordered_set>

#include "data/AchievementToItemRecords.h"
#include "gui/GUIFrame.h"

class ActionPointer;
class CollectionBuyController;
class GUIItemCell;

namespace Modules {
namespace Collections {

class PageItem : public GUIFrame {
public:
    PageItem(const Template::Collection& collection, int width, std::optional<int> height, bool highlighted);
    ~PageItem() override;

    void rebuild();
    /// "Собрать": the exchange when ready, refused while the discount collection's bonus runs.
    void collect(int collectionId, bool ready);
    /// "Купить": the buy window with the row's controller.
    void openBuyWindow();

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;

    const std::shared_ptr<CollectionBuyController>& getController() const { return m_controller; }
    const std::shared_ptr<ActionPointer>& getPointer() const { return m_pointer; }
    const std::shared_ptr<GUIWidget>& getCollectButton() const { return m_collectButton; }
    const std::shared_ptr<GUIWidget>& getBuyButton() const { return m_buyButton; }
    const std::shared_ptr<GUIItemCell>& getTargetCell() const { return m_targetCell; }
    bool isBlocked() const { return m_blocked; }
    const std::unordered_set<int>& getPartTemplates() const { return m_partTemplates; }
    const Template::Collection& getCollection() const { return m_collection; }

    /// min((w - 2 x 64) / 8, 200), scaled.
    static int getColumnWidth(int innerWidth);

private:
    void build();
    std::shared_ptr<GUIFrame> createTitle();
    std::shared_ptr<GUIFrame> createParts(int width);
    std::shared_ptr<GUIFrame> createActivators(int width, std::shared_ptr<GUIFrame>& plus);
    std::shared_ptr<GUIFrame> createSign(const char* picture);
    std::shared_ptr<GUIFrame> createColumn(int width);
    std::shared_ptr<GUIItemCell> createTargetCell();

    /// A copy: the row rebuilds on the bus's events, which may come after the table was stored
    /// again and before the window has made its pages anew.
    const Template::Collection m_collection;
    bool m_highlighted;
    bool m_autoHeight;
    bool m_blocked = false;
    std::shared_ptr<ActionPointer> m_pointer;
    std::unordered_set<int> m_partTemplates;
    std::shared_ptr<CollectionBuyController> m_controller;
    std::shared_ptr<GUIWidget> m_collectButton;
    std::shared_ptr<GUIWidget> m_buyButton;
    std::shared_ptr<GUIItemCell> m_targetCell;
};

}  // namespace Collections
}  // namespace Modules
