#pragma once
// The base of the rank, title and reputation-rank popups: over the darkened screen a red ribbon
// with the step's picture on top, a header row (icon, title, "Подробнее"), the items the step
// makes available in one block per item group (or a line saying there are none) and
// "Продолжить", which closes the popup. Each show rebuilds the content; an opening during a fight
// waits until the fight screen is left.

#include <functional>
#include <memory>
#include <string>

#include "core/props/PropertyBag.h"
#include "gui/GUIWindow2.h"
#include "modules/main_screen/RecordableWindow.h"
#include "records/AmfContainers.h"

class GUIBatchSprite;
class GUIFrame;
class GUIListPanel;
class GUISprite;

namespace Modules {
namespace Upgrade {

/// One block per item group of the templates (the keys of the map), groups in ascending id;
/// templates without a template or kind record and groups without a record are left out.
void addItemGroupBlocks(const std::shared_ptr<GUIListPanel>& list, const AmfLongMap<int>& items);

/// The field's "items" map; empty when the field is absent.
const AmfLongMap<int>& itemsField(const PropertyBag& fields, PropertyBag::Field field);

/// The rank titles: a one-line label in the large font, made again wrapped to the width and
/// centred when it is wider.
std::function<std::shared_ptr<GUIWidget>(bool&, int)> labelTitle(const std::string& title);
/// The reputation title: a rich text in the large font, made again to the width and centred when
/// it is wider.
std::function<std::shared_ptr<GUIWidget>(bool&, int)> richTitle(const std::string& text);

class WindowBase : public MainScreen::RecordableWindow<GUIWindow2> {
public:
    /// Makes the title widget for the width left in the header row; clears the flag when the
    /// title had to wrap.
    using TitleFactory = std::function<std::shared_ptr<GUIWidget>(bool& fitsOnOneLine, int width)>;
    /// The header's icon, or null for none.
    using IconFactory = std::function<std::shared_ptr<GUIWidget>()>;

    ~WindowBase() override;

    void visit() override;

    /// Rebuilds the content: the title goes to the link's page title only.
    void fill(const std::string& title, const std::string& link, const TitleFactory& titleFactory,
              const IconFactory& iconFactory, const std::string& noItemsText, const AmfLongMap<int>& items);
    /// Drops the content frame, the continue button and the item list.
    void clearContent();

    const std::shared_ptr<GUIFrame>& getContent() const { return m_content; }
    const std::shared_ptr<GUIBatchSprite>& getRibbon() const { return m_ribbon; }
    const std::shared_ptr<GUISprite>& getPicture() const { return m_picture; }
    const std::shared_ptr<GUIWidget>& getContinueButton() const { return m_continue; }
    const std::shared_ptr<GUIListPanel>& getItemList() const { return m_itemList; }
    /// The parts of the content (null before the first fill).
    const std::shared_ptr<GUIFrame>& getHeaderRow() const { return m_headerRow; }
    const std::shared_ptr<GUIFrame>& getTitleColumn() const { return m_titleColumn; }
    const std::shared_ptr<GUIWidget>& getTitleWidget() const { return m_titleWidget; }
    const std::shared_ptr<GUIWidget>& getIcon() const { return m_icon; }
    const std::shared_ptr<GUIWidget>& getDetailsButton() const { return m_details; }
    const std::shared_ptr<GUIWidget>& getCaption() const { return m_caption; }
    const std::shared_ptr<GUIFrame>& getNoItemsLine() const { return m_noItems; }
    const std::string& getLink() const { return m_link; }
    /// The last title widget was made to the width left (it did not fit on one line).
    bool isTitleWrapped() const { return m_titleWrapped; }

protected:
    /// The class name for the window call recorder and the picture's path.
    WindowBase(const std::string& className, const std::string& picturePath);

    /// The bool of the window table: kept, not used.
    bool m_flag = false;

private:
    std::shared_ptr<GUIFrame> m_content;
    std::shared_ptr<GUIBatchSprite> m_ribbon;
    std::shared_ptr<GUISprite> m_picture;
    std::shared_ptr<GUIWidget> m_continue;
    std::shared_ptr<GUIListPanel> m_itemList;
    std::shared_ptr<GUIFrame> m_headerRow;
    std::shared_ptr<GUIFrame> m_titleColumn;
    std::shared_ptr<GUIWidget> m_titleWidget;
    std::shared_ptr<GUIWidget> m_icon;
    std::shared_ptr<GUIWidget> m_details;
    std::shared_ptr<GUIWidget> m_caption;
    std::shared_ptr<GUIFrame> m_noItems;
    std::string m_link;
    bool m_titleWrapped = false;
};

}  // namespace Upgrade
}  // namespace Modules
