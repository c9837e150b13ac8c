/*
 * Shows one collected collection, building its widgets anew at each opening from the id that
 * openFor keeps. Opening reaches onOpen, which drops the previous content, calls build and then
 * runs the base class's own opening step. The build looks the record up in World, stacks the
 * blocks from the bottom up, fixes the window's size and centres it. A click on the close button
 * is the one widget event handled here.
 */
#include "modules/spellbook/collections/GUICollectionReadyWindow.h"

#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "gui/GUIBatchSprite.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/ModuleRequests.h"
#include "gui/NamedColors.h"
#include "modules/item_cells/GUIItemCell.h"
#include "records/AmfContainers.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

const char* const kReadyLargeFont = "static/data/font/large.fnt";
const char* const kReadyRibbon = "static/data/gui/fight/ribbonBlue.png";
// Relative, unlike the other image paths, because getLocalePath completes it for the current
// language.
const char* const kReadyCongratulation = "gui/congratulationText.png";
const char* const kReadyCellBackground = "static/data/gui/bottom/bottom_cell.png";
// The gradient font's yellow caption on the dark green face: the light green one carries dark
// captions and is too light for it.
const char* const kReadyCloseFace = "static/data/gui/tilesets/general/buttons/btn_green_";
const char* const kReadyCloseFont = "static/data/font/small_gradient.fnt";
constexpr PropertyBag::Field kReadyCollectionItems = 4;  // "items"
constexpr PropertyBag::Field kReadyCollectionTitle = 7;  // "title"

std::shared_ptr<GUILabel> readyLabel(const std::string& text, const char* colour) {
    auto label = GUILabel::create(text, kReadyLargeFont, 0, 0, false);
    label->setColor(Gui::getNamedColor(colour));
    return label;
}

}  // namespace

GUICollectionReadyWindow::GUICollectionReadyWindow()
    : RecordableWindow<GUIWindow2>("GUICollectionReadyWindow", "collectionReadyWindow", 1, 0) {
    setTitle(localize("Коллекция собрана"), 0);
    setEventSound(kUiOpened, "varnok_collections");
}

GUICollectionReadyWindow::~GUICollectionReadyWindow() = default;

void GUICollectionReadyWindow::openFor(int collectionId) {
    logCall("openFor", arg(collectionId));
    // Stored before open(), since build reads the id during the opening.
    m_collectionId = collectionId;
    open();
}

void GUICollectionReadyWindow::onOpen() {
    if (m_content) removeChild(std::shared_ptr<GUIWidget>(m_content), true);
    // Cleared before the build, which may return early; otherwise the getters would still hand out
    // widgets of the collection shown before.
    m_content.reset();
    m_closeButton.reset();
    m_partsGrid.reset();
    m_titleName.reset();
    build();
    RecordableWindow<GUIWindow2>::onOpen();
}

void GUICollectionReadyWindow::build() {
    const Template::Collection* collection = World::getInstance()->getCollection(m_collectionId);
    // An unknown id leaves the window without content, and m_closeButton stays null.
    if (!collection) return;
    const PropertyBag& fields = collection->m_fields;
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(kAlignLeft | kAlignTop);
    setAutoWidth(true);
    setAutoHeight(true);

    m_content = GUIFrame::create(S(1030.f), 0);
    m_content->setAutoHeight(true);
    m_content->setLayout(kLayoutVertical, S(20.f));
    m_content->setLayoutAlign(kAlignCenterX | kAlignTop);
    m_content->setPadding(0, S(20.f), 0, S(20.f));
    // Read after the padding is set, so the grid and the ribbon block get the width that remains
    // inside it.
    const int inner = m_content->getInnerWidth();

    // Laid out from the bottom: the button, the parts, the label, the ribbon, the header.
    m_closeButton = GUIFrameButton::createWithLabel(localize("Закрыть"), Gui::getNamedColor("white"), kReadyCloseFont,
                                                    kReadyCloseFace);
    m_closeButton->setTarget(this, 0);
    m_content->addChild(m_closeButton, 0.f, 0);

    m_partsGrid = GUIFrame::create(inner, 0);
    m_partsGrid->setAutoHeight(true);
    m_partsGrid->setLayout(kLayoutGrid, S(8.f));
    m_partsGrid->setLayoutAlign(kAlignCenterX | kAlignTop);
    for (const auto& [key, tpl] : fields.getIntMap(kReadyCollectionItems)) {
        auto cell = GUIItemCell::create(kReadyCellBackground, "collections", Gui::getItemInfoOverlayPath());
        cell->setItemId(tpl, 0.f);
        m_partsGrid->addChild(cell, 0.f, 0);
    }
    m_content->addChild(m_partsGrid, 0.f, 0);

    m_content->addChild(readyLabel(localize("Изъяты следующие элементы"), "standart"), 0.f, 0);

    auto ribbonBlock = GUIFrame::create(inner, S(120.f));
    const int blockHeight = ribbonBlock->getInnerHeight();
    auto ribbon = GUIBatchSprite::create(kReadyRibbon, 1);
    // The y axis points up and the top edge is the anchor, so the ribbon starts 20 units above its
    // block while the picture below starts level with the block's top.
    ribbon->setPosition(inner / 2, blockHeight + S(20.f), kAlignCenterX | kAlignTop);
    // The qualified call goes straight to the cocos2d node and past the frame's own addChild, as
    // these two are placed by hand. The picture's order of 1 draws it over the ribbon's 0.
    ribbonBlock->cocos2d::CCNode::addChild(ribbon, 0.f);
    auto picture = GUISprite::create(getLocalePath(kReadyCongratulation));
    picture->setPosition(inner / 2, blockHeight, kAlignCenterX | kAlignTop);
    ribbonBlock->cocos2d::CCNode::addChild(picture, 1.f);
    m_content->addChild(ribbonBlock, 0.f, 0);

    auto header = GUIFrame::create();
    header->setAutoWidth(true);
    header->setAutoHeight(true);
    header->setLayout(kLayoutVertical, 0);
    header->setLayoutAlign(kAlignCenterX | kAlignTop);
    // Added first, so the quoted title stands below the line that announces the collection.
    m_titleName = readyLabel("\"" + fields.getString(kReadyCollectionTitle) + "\"", "green");
    header->addChild(m_titleName, 0.f, 0);
    header->addChild(readyLabel(localize("Вы собрали коллекцию"), "standart"), 0.f, 0);
    m_content->addChild(header, 0.f, 0);

    addChild(m_content, 0.f, 0);
    updateLayout();
    // Automatic sizing is needed only until updateLayout has measured the content; the size is
    // then held while the window is centred.
    setAutoWidth(false);
    setAutoHeight(false);
    // shared_from_this needs a shared_ptr that already owns the window, so build can't be called
    // from the constructor.
    centerOnScreen(std::static_pointer_cast<GUIWidget>(shared_from_this()), Gui::Units::kCentre);
}

void GUICollectionReadyWindow::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code,
                                             const UiEventPoint& /*point*/) {
    if (code != kUiClicked || !sender || !m_closeButton || sender != m_closeButton.get()) return;
    // Turned off before closing so that a second click can't close again; the next opening makes a
    // new button.
    m_closeButton->setInteractive(false);
    close();
}
