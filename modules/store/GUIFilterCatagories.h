#pragma once
// The tree of item categories and kinds at the left of the auction's search tab: one button per
// category, which unfolds the category's kinds. At most one category is unfolded and within it
// at most one kind chosen; the search sends the choice as "categoryId" or "kindId".

#include <memory>

#include "data/AchievementToItemRecords.h"
#include "gui/GUIFrame.h"
#include "gui/widgets/GUIListPanel.h"
#include "records/ItemClassRecords.h"

class GUIAuctionButton;
class GUICategoryButton;
class GUIKindButton;
class GUISprite;

class GUIFilterCatagories : public GUIListPanel {
public:
    GUIFilterCatagories();
    ~GUIFilterCatagories() override;

    static std::shared_ptr<GUIFilterCatagories> create(int width);

    /// The unfolded category's id while none of its kinds is chosen; else 0.
    int getCategoryId() const;
    /// The chosen kind of the unfolded category; 0 for none.
    int getKindId() const;
    /// Folds every category.
    void reset() { collapseAll(); }
    void collapseAll();
    /// Folds everything, then unfolds the category (null: none) with no kind chosen.
    void selectCategory(const std::shared_ptr<GUICategoryButton>& category);
    void selectCategory(GUICategoryButton* category);
    /// Unfolds the kind's category, chooses the kind and scrolls to the category; nothing for an
    /// unknown kind.
    void selectKind(int kindId);

    const std::shared_ptr<GUICategoryButton>& getOpenCategory() const { return m_openCategory; }
    /// The category buttons, top to bottom.
    std::vector<std::shared_ptr<GUICategoryButton>> categoryButtons() const;

private:
    void build(int width);

    std::shared_ptr<GUICategoryButton> m_openCategory;
};

class GUICategoryButton : public GUIFrame {
public:
    GUICategoryButton(GUIFilterCatagories* filter, const ItemCategory& category, int width);
    ~GUICategoryButton() override;

    void init() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// Unchooses every kind.
    void clearKinds();
    /// Chooses the kind (null: none).
    void selectKind(GUIKindButton* kind);
    void selectKindById(int kindId);
    /// Folded or unfolded, as the filter sets it.
    void setExpanded(bool expanded);

    bool isExpanded() const { return m_expanded; }
    int getSelectedKindId() const { return m_selectedKindId; }
    const ItemCategory& getCategory() const { return m_category; }
    const std::shared_ptr<GUIAuctionButton>& getButton() const { return m_button; }
    const std::shared_ptr<GUIFrame>& getKindList() const { return m_kindList; }
    /// The kind buttons, lowest first.
    std::vector<std::shared_ptr<GUIKindButton>> kindButtons() const;

private:
    bool m_expanded = false;
    int m_selectedKindId = 0;
    GUIFilterCatagories* m_filter;
    ItemCategory m_category;
    std::shared_ptr<GUIAuctionButton> m_button;
    std::shared_ptr<GUIFrame> m_kindList;
};

class GUIKindButton : public GUIFrame {
public:
    GUIKindButton(GUICategoryButton* category, int width, const ItemKind& kind);
    ~GUIKindButton() override;

    void init() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// The lowest kind of a category ends the connector line.
    void setEnd(bool end);
    int getKindId() const;

    const std::shared_ptr<GUIAuctionButton>& getButton() const { return m_button; }
    const std::shared_ptr<GUISprite>& getEndConnector() const { return m_endConnector; }
    const std::shared_ptr<GUISprite>& getConnector() const { return m_connector; }

private:
    GUICategoryButton* m_categoryButton;
    ItemKind m_kind;
    int m_width;
    std::shared_ptr<GUISprite> m_endConnector;
    std::shared_ptr<GUISprite> m_connector;
    std::shared_ptr<GUIAuctionButton> m_button;
};
