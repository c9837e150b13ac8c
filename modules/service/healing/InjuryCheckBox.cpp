/*
 * Builds one injury row, the item cell on the left and the pressable inner frame with title, time
 * and check box beside it, and keeps its look in step with its selection. The dialog pointer given
 * to the constructor doubles as the "may be treated" flag: it decides the press target, the
 * opacity of the box, the first selection and whether a collection item is looked up. A press on
 * the inner frame only reaches the dialog, and the row changes when setChecked is called. A press
 * on the cell goes to the main window instead.
 */
#include "modules/service/healing/InjuryCheckBox.h"

#include <cmath>
#include <string>
#include <utility>

#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/Hooks.h"
#include "core/utils/ServerNumbers.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/service/healing/GUIHealerDialog.h"
#include "records/ItemTpl.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

constexpr const char* kInjuryCellBig = "static/data/gui/userInfo/cellBig.png";
constexpr const char* kInjuryCellSmall = "static/data/gui/userInfo/cellSmall.png";
constexpr const char* kInjuryBox = "static/data/gui/buttons/check_box_yellow_normal.png";
constexpr const char* kInjuryCheck = "static/data/gui/buttons/check_box_check_green.png";
constexpr const char* kInjuryOnTiles =
    "static/data/gui/tilesets/general/buttons/btn_light_green_pressed_h74_";
constexpr const char* kInjuryOffTiles =
    "static/data/gui/tilesets/general/buttons/btn_light_yellow_shadow_h74_";
// Opacity out of 255, so the box of a row that cannot be treated shows at about 24 percent.
constexpr std::uint8_t kInjuryDimmed = 60;

}  // namespace

GUIHealerCell::GUIHealerCell(GUIBuffData data, int collectionItemTplId, bool big)
    : GUIGameCell(big ? kInjuryCellBig : kInjuryCellSmall, "healer", Gui::getItemInfoOverlayPath()),
      m_data(std::move(data)),
      m_collectionItemTplId(collectionItemTplId) {
    // The cell is its own target, which is why its onWidgetEvent below compares the sender with
    // this.
    setTarget(this, 0);
}

GUIHealerCell::~GUIHealerCell() = default;

// The base class gets the event in every case, also after the item information was requested.
// Without a main window the press opens nothing.
void GUIHealerCell::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (sender == this && code == kUiClicked)
        if (auto gui = World::getInstance()->getMainGUI())
            gui->showItemInfo(EventParams{{"place", std::string("healer")},
                                          {"npcId", 0},
                                          {"buff", m_data},
                                          {"itemTplId", m_data.getItemTplId()},
                                          {"collectionItemTplId", m_collectionItemTplId}});
    GUIGameCell::onWidgetEvent(sender, eventId, code, point);
}

// The injury is moved into m_injury first, so the body reads the member and never the emptied
// parameter. Sizes are worked out from the inside outwards, and several steps need the width of a
// part built just before them.
InjuryCheckBox::InjuryCheckBox(Injury injury, int index, GUIHealerDialog* dialog, int width)
    : m_injury(std::move(injury)) {
    setLayout(kLayoutHorizontal, S(20.f));
    setLayoutAlign(kAlignLeft | kAlignCenterY);
    setSize(width, 0);
    setAutoHeight(true);
    setPadding(S(10.f), S(10.f), S(20.f), S(10.f));

    World* world = World::getInstance();
    const ItemTpl* tpl = world->getItemTpl(m_injury.getItemTplId());
    int collectionItemTplId = 0;
    // Only a row the healer cannot treat names a collection item, the heal item for the injury's
    // quality. The id stays 0 for a treatable row, an unknown template or a quality without such
    // an item.
    if (!dialog && tpl)
        if (const ItemTpl* heal =
                world->getHealItemTplForQuality(tpl->m_fields.getInt(ItemTplBase::kQuality)))
            collectionItemTplId = heal->m_fields.getInt(ItemTplBase::kId);

    m_cell = std::make_shared<GUIHealerCell>(GUIBuffData(m_injury), collectionItemTplId, true);
    m_cell->init();
    m_cell->setItemId(tpl ? tpl->m_fields.getInt(ItemTplBase::kId) : 0, 0.f);

    // The inner frame takes what the cell and the gap of S(20) leave of the row, so the cell has
    // to exist before this width is computed.
    m_inner = GUIFrame::create(getInnerWidth() - m_cell->getWidth() - S(20.f), 0);
    m_inner->setAutoHeight(true);
    m_inner->setLayout(kLayoutHorizontal, S(20.f));
    m_inner->setLayoutAlign(kAlignCenterX | kAlignCenterY);
    // Without a target the row still carries its tag, but a press on it does not reach the dialog.
    if (dialog) m_inner->setTarget(dialog, kRowEventId);
    m_inner->setTag(index);

    auto boxFrame = GUIFrame::createAutoSized();
    m_box = GUISprite::create(kInjuryBox);
    m_box->setOpacity(dialog ? 255 : kInjuryDimmed);
    boxFrame->addChild(m_box);
    // Laid out here because both the centre of the check mark and the title's width are taken from
    // this frame's size.
    boxFrame->updateLayout();
    m_checkMark = GUISprite::create(kInjuryCheck);
    // Left out of the layout so that the mark lies over the box instead of taking a place beside
    // it.
    m_checkMark->setLayoutIgnored(true);
    m_checkMark->setPosition(boxFrame->getWidth() / 2, boxFrame->getHeight() / 2,
                             kAlignCenterX | kAlignCenterY);
    boxFrame->addChild(m_checkMark, 1.f);

    auto column = GUIFrame::createAutoSized();
    column->setLayout(kLayoutVertical, S(2.f));
    column->setLayoutAlign(kAlignLeft | kAlignCenterY);
    m_titleLabel = GUILabel::create(
        tpl ? tpl->m_fields.getString(ItemTplBase::kTitle) : std::string("no title"),
        Gui::getNormalBoldFontPath(), m_inner->getInnerWidth() - boxFrame->getWidth() - S(20.f), 0, false);
    m_titleLabel->setColor(Gui::getNamedColor("standart"));
    m_timeLabel = GUILabel::create(localize(std::string("Осталось")), Gui::getNormalFontPath(), 0, 0, false);
    m_timeLabel->setColor(Gui::getNamedColor("standart"));
    // A vertical frame stacks from the bottom: the time below the title.
    column->addChild(m_timeLabel);
    column->addChild(m_titleLabel);
    column->updateLayout();

    m_inner->addChild(column);
    m_inner->addChild(boxFrame);
    m_inner->updateLayout();
    addChild(m_cell);
    addChild(m_inner);
    updateLayout();
    // Comes last because setChecked needs the check mark to exist; it also gives the row its first
    // background.
    setChecked(dialog != nullptr);
}

InjuryCheckBox::~InjuryCheckBox() = default;

// The old background is cleared first, otherwise each toggle would add another one. If no tileset
// can be made, the row has no background but its selection still changes.
void InjuryCheckBox::setChecked(bool on) {
    m_checkMark->setVisible(on);
    clearDecorations();
    m_backgroundPrefix = on ? kInjuryOnTiles : kInjuryOffTiles;
    if (auto tiles = Tileset::create(0, m_backgroundPrefix, 8)) addDecoration(tiles);
}

// The mark's visibility is the only record of the selection, so hiding the mark by other means
// would also deselect the row.
bool InjuryCheckBox::isChecked() const {
    return m_checkMark->isVisible();
}

void InjuryCheckBox::update(float dt) {
    // Below 0 the label keeps its last text. A row made for an injury that has already run out
    // therefore shows the bare word from the constructor.
    const int left = Utils::secondsUntil(m_injury.getExpireTime(), Utils::serverTime());
    if (left >= 0)
        m_timeLabel->setText(
            formatString(localize(std::string("Осталось")) + ": %s", Utils::formatDuration(left, false, 2)));
    GUIFrame::update(dt);
}
