#pragma once
// The gift catalogue of the gifts window: which templates are offered, their order within a gift
// type, the cell that shows one template (also the sending panel's preview) and the grid of the
// cells of one type. A press on a cell chooses it and posts kGiftChosen; kGiftChoiceCleared
// deselects every cell. Main thread only.

#include <list>
#include <map>
#include <memory>

#include "data/AchievementToItemRecords.h"
#include "gui/GUIFrame.h"

class GUISprite;

namespace Gifts {
/// Offered: not "personal", or among the player's available gifts.
bool isOffered(const GiftTpl& gift);
/// The gift order: higher quality first, then higher price, then the title by bytes.
bool giftBefore(const GiftTpl& a, const GiftTpl& b);
// Template fields read by the catalogue and the panel.
int tplId(const GiftTpl& gift);
int tplType(const GiftTpl& gift);
int tplPrice(const GiftTpl& gift);
int tplMoneyType(const GiftTpl& gift);
const std::string& tplTitle(const GiftTpl& gift);
bool tplForClan(const GiftTpl& gift);
bool tplDenyAnonym(const GiftTpl& gift);
}  // namespace Gifts

class GUIGiftsRoomCell : public GUIFrame {
public:
    explicit GUIGiftsRoomCell(int width);
    ~GUIGiftsRoomCell() override;

    void setSelected(bool on) override;
    void setPressed(bool on) override;

    /// Shows the template; a picture not yet available is requested after loadDelay seconds.
    void setGift(const GiftTpl& gift, float loadDelay);

    const std::shared_ptr<GUISprite>& getCheckMark() const { return m_checkMark; }

private:
    std::shared_ptr<GUISprite> m_checkMark;
};

class GUIGiftsList : public GUIFrame {
public:
    /// The id of the cells' widget events.
    static constexpr int kCellEventId = -196;
    /// The design width of one column.
    static constexpr float kColumnWidth = 550.f;
    /// The picture requests of successive cells lie this many seconds apart.
    static constexpr float kLoadDelayStep = 0.04f;

    GUIGiftsList(int width, int height);
    ~GUIGiftsList() override;

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// Groups and sorts the offered templates by type; only the first call does anything.
    void buildCatalogue();
    void showType(int giftTypeId);
    void clear();
    void selectGift(int giftTplId);

    int getColumns() const { return m_columns; }
    const std::map<int, std::list<GiftTpl>>& getCatalogue() const { return m_giftsByType; }
    const std::list<std::shared_ptr<GUIGiftsRoomCell>>& getCells() const { return m_cells; }

private:
    int m_columns = 1;
    std::map<int, std::list<GiftTpl>> m_giftsByType;
    std::list<std::shared_ptr<GUIGiftsRoomCell>> m_cells;
};
