/*
 * Runs the player's profile panel: a sheet of pages under one shared caption bar. setPageKind
 * stores the current kind, selects the page and ends in refreshHeader, which decides the caption
 * controls to show and fills m_header for redrawHeader to draw. Bus events refresh the page in
 * front and then the header, while caption clicks arrive in onWidgetEvent. Compare mode builds
 * fewer pages and controls, and a panel without a size builds none, so methods check their members
 * for null before using them.
 */
#include "modules/character/GUIUserInfo.h"

#include <algorithm>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUILazySprite.h"
#include "gui/GuiUnits.h"
#include "gui/ModuleRequests.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/richtext/GUISearchField.h"
#include "gui/richtext/RichTextStyle.h"
#include "gui/widgets/GUIOptionItem.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "gui/widgets/GUIPropertyPage.h"
#include "modules/character/GUIGiftsPage.h"
#include "modules/character/GUIDragonformPage.h"
#include "modules/character/GUIMountPage.h"
#include "modules/character/GUIDragonPage.h"
#include "modules/character/GUIPersWindow.h"
#include "modules/character/GUIUserPage.h"
#include "modules/character/UserInfoPanelParts.h"
#include "modules/chat/GUIChatUser.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/WindowCallRecorder.h"
#include "modules/quests/TutorialManager.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

// Indices are counted per record type: 3 is the title in a clan, the icon in an emblem and the
// address in a url entry, so a constant must only be used with its own kind of bag.
constexpr PropertyBag::Field kInfoClanTitle = 3;          // "clan" "title"
constexpr PropertyBag::Field kInfoClanIcon = 4;           // "clan" "icon"
constexpr PropertyBag::Field kInfoClanEmblemId = 6;       // "clan" "emblemId"
constexpr PropertyBag::Field kInfoEmblemIcon = 3;         // "clanEmblems" "icon"
constexpr PropertyBag::Field kInfoUrlAddress = 3;         // "urls" "url"
constexpr int kInfoHelpId = -254;
const char* const kInfoEditTileset = "static/data/gui/tilesets/general/edit_fields/edit_small_normal_";

// Gives null as soon as the world, the main GUI or the window is absent. The result is a borrowed
// pointer, so use it at once and do not store it.
GUIPersWindow* infoPersWindow() {
    World* world = World::getInstance();
    const std::shared_ptr<MainGUI> gui = world ? world->getMainGUI() : nullptr;
    return gui ? gui->getPersWindow().get() : nullptr;
}

UserVO* infoUser() {
    World* world = World::getInstance();
    return world ? world->getUserVO() : nullptr;
}

}  // namespace

GUIUserInfo::GUIUserInfo(int width, int height, bool compare)
    : GUIUserInfoInterface(width, height), m_compare(compare) {
    clearFlags(kFlagOpen);
    setVisible(false);
    m_headerFont = Gui::getLargeFontPath();
    // With no area to lay out, the constructor stops before the sheet, the pages and the bus
    // subscriptions, and those members stay null.
    if (width <= 0 || height <= 0) return;
    World* world = World::getInstance();

    // The button is offered only outside compare mode and when the world has the "bag" tutorial,
    // the same key a click on it starts.
    if (!compare && world && world->getTutorial("bag")) {
        m_helpButton = GUISpriteButton::create("static/data/gui/windows/help_button.png");
        m_helpButton->setTarget(this, kInfoHelpId);
        m_helpButton->setLayoutIgnored(true);
        m_helpButton->setPosition(width - S(20.f), height - S(2.f), kAlignRight | kAlignTop);
    }

    m_sheet = UserInfoPanel::addPageSheet(*this, width, height);
    if (m_helpButton) addChild(m_helpButton, 5.f, 0);

    m_heroPage = std::make_shared<GUIUserPage>(this, false, compare);
    m_dragonPage = std::make_shared<GUIDragonPage>(this, false, compare);
    m_mountPage = std::make_shared<GUIMountPage>(this, false, compare);
    m_sheet->insertPage(m_heroPage, 0, localizeCopy("Персонаж"), 0.f);
    m_sheet->insertPage(m_dragonPage, 0, localizeCopy("Дракон"), 0.f);
    m_sheet->insertPage(m_mountPage, 0, localizeCopy("Ездовые животные"), 0.f);
    // In compare mode the dragonform and gifts pages stay null, and pageOf returns null for their
    // kinds.
    if (!compare) {
        m_dragonformPage = std::make_shared<GUIDragonformPage>(this, false, compare);
        m_giftsPage = std::make_shared<GUIGiftsPage>(this, false);
        m_sheet->insertPage(m_dragonformPage, 0, localizeCopy("Нефилим"), 0.f);
        m_sheet->insertPage(m_giftsPage, 0, localizeCopy("Подарки"), 0.f);
    }

    const std::shared_ptr<GUIFrame>& caption = m_sheet->getCaption();
    if (caption) {
        caption->setLayout(kLayoutHorizontal, S(8.f));
        caption->setLayoutAlign(3);
        if (compare) {
            caption->setPadding(S(8.f), S(8.f), S(8.f), S(8.f));
        } else {
            // The switch to the bag goes over the bus, so this button needs no pointer to the
            // window that performs it.
            m_bagButton = Gui::Default::createLightYellowTextButton(localizeCopy("Сумка"), [] {
                EventParams params;
                params["switch"] = std::string("bag");
                Model::getInstance()->post(BusEvent::kPersWindowSwitch, params);
            });
            m_bagButton->setLayoutIgnored(true);
            m_bagButton->setPosition(caption->getWidth() - S(8.f), caption->getHeight() / 2,
                                     kAlignRight | kAlignCenterY);
            caption->addChild(m_bagButton, 1.f, 0);
            // The bag button sits outside the layout, S(8) from the right edge, so the right
            // padding reserves its place: S(8) outside it, its width, and S(8) between it and the
            // row. Without this the laid out children could run under it.
            caption->setPadding(S(8.f), S(8.f), S(16.f) + m_bagButton->getWidth(), S(8.f));
        }

        m_renameButton = GUISpriteButton::create("static/data/gui/icons/editbutton.png");
        m_renameButton->setTarget(this, 0);
        // Starts hidden, like the filter field and reset button below; refreshHeader shows each
        // one for its own page kind.
        m_renameButton->setVisible(false);
        caption->addChild(m_renameButton, 0.f, 0);

        m_headerLine = UserInfoPanel::addHeaderLine(*caption, this);
        m_statsToggle = UserInfoPanel::addStatsHolder(*caption);
        updateStatsButton();

        auto background = Tileset::create(0, kInfoEditTileset, 8);
        RichTextStyle style;
        style.setFont(Gui::getLargeFontPath());
        style.m_color = Gui::getNamedColor("title");
        // Half of the bar between the paddings, so the paddings must be set before this line. A
        // caption 800 wide with paddings of 8 and 116 gives (800 - 124) / 2 = 338.
        const int fieldWidth = (caption->getWidth() - caption->getPaddingLeft() - caption->getPaddingRight()) / 2;
        // The field is as tall as the top and bottom borders of its background together, or S(32)
        // when the tileset could not be created.
        const int fieldHeight = background ? background->getTopBorder() + background->getBottomBorder() : S(32.f);
        // Every change of the text filters the gifts.
        m_filterField = GUISearchField::create(
            cocos2d::CCSize(static_cast<float>(std::max(0, fieldWidth)), static_cast<float>(fieldHeight)), style);
        if (background) m_filterField->setBackground(background);
        m_filterField->setText(m_giftsFilter);
        m_filterField->setTarget(this, 0);
        m_filterField->setVisible(false);
        caption->addChild(m_filterField, 0.f, 0);

        m_resetButton = Gui::Default::createLightYellowBoldTextButton(localizeCopy("Сбросить"), [this] {
            // The filter is cleared before the field's text. If setText reports a submit,
            // setGiftsFilter finds the same empty filter and returns.
            setGiftsFilter("");
            if (m_filterField) m_filterField->setText(m_giftsFilter);
        });
        m_resetButton->setVisible(false);
        caption->addChild(m_resetButton, 0.f, 0);
        caption->updateLayout();
    }

    // These data events are heard for the panel's whole life, even while it is closed;
    // kPresetsLeave and kMountPageSelected are added only in onOpen.
    for (int id : {BusEvent::kUserInfoApplied, BusEvent::kDragonChanged, BusEvent::kDragonBuffsChanged,
                   BusEvent::kBagItemChanged, BusEvent::kBagItemDropped})
        Model::getInstance()->addListener(id, this);
}

// Also removes the two ids added by onOpen, in case the panel is destroyed while still open.
GUIUserInfo::~GUIUserInfo() {
    for (int id : {BusEvent::kUserInfoApplied, BusEvent::kDragonChanged, BusEvent::kDragonBuffsChanged,
                   BusEvent::kBagItemChanged, BusEvent::kBagItemDropped, BusEvent::kPresetsLeave,
                   BusEvent::kMountPageSelected})
        Model::getInstance()->removeListener(id, this);
}

// The kinds for a player without a dragon or mounts share the page of the normal kind. The result
// is null for an unknown kind or a page that was not built.
std::shared_ptr<GUIPropertyPage> GUIUserInfo::pageOf(int kind) const {
    switch (kind) {
        case UserInfoPageKind::kHero: return m_heroPage;
        case UserInfoPageKind::kDragon:
        case UserInfoPageKind::kNoDragon: return m_dragonPage;
        case UserInfoPageKind::kMounts:
        case UserInfoPageKind::kNoMounts: return m_mountPage;
        case UserInfoPageKind::kDragonform: return m_dragonformPage;
        case UserInfoPageKind::kGifts: return m_giftsPage;
        case UserInfoPageKind::kAchievements: return m_achievementsPage;
        default: return nullptr;
    }
}

// With fromPage true the sheet is left alone, and only the stored kind and the header follow.
// Outside compare mode each call also hides the presets of the character window, whichever kind is
// asked for.
void GUIUserInfo::setPageKind(int kind, bool fromPage, bool showStats) {
    m_kind = kind;
    if (!m_compare)
        if (GUIPersWindow* window = infoPersWindow()) window->showPresets(false, "");
    if (!fromPage && kind >= 1 && kind <= 8) {
        if (const std::shared_ptr<GUIPropertyPage> page = pageOf(kind)) {
            if (m_sheet) m_sheet->selectPage(page);
            // The chain relies on the numeric order of the kinds: 2 stops at the dragon test, 4 at
            // the mount test, and 8 passes all three, so showStats has no effect there. A new kind
            // must not be numbered in between without a branch of its own.
            if (kind == UserInfoPageKind::kHero) m_heroPage->selectSubPage(showStats);
            else if (kind <= UserInfoPageKind::kNoDragon) m_dragonPage->showInfoPage(showStats);
            else if (kind <= UserInfoPageKind::kNoMounts) m_mountPage->setShowStats(showStats);
        }
    }
    refreshHeader();
}

void GUIUserInfo::refreshHeader() {
    UserVO* player = infoUser();
    const bool hasMounts = player && !player->getMounts().empty();
    // Visibility is settled before the range check below, so a kind outside 1 to 8 still hides the
    // controls of the previous page. Renaming needs an actual dragon, hence kDragon and not
    // kNoDragon.
    if (m_renameButton) m_renameButton->setVisible(m_kind == UserInfoPageKind::kDragon && !m_compare);
    if (m_statsToggle) m_statsToggle->setVisible(m_kind == UserInfoPageKind::kMounts && hasMounts);
    if (m_filterField) m_filterField->setVisible(m_kind == UserInfoPageKind::kGifts);
    if (m_resetButton) m_resetButton->setVisible(m_kind == UserInfoPageKind::kGifts);
    if (m_sheet && m_sheet->getCaption()) m_sheet->getCaption()->setLayoutAlign(m_kind == UserInfoPageKind::kGifts ? 6 : 3);
    if (m_kind < 1 || m_kind > 8) return;

    World* world = World::getInstance();
    switch (m_kind) {
        case UserInfoPageKind::kHero: {
            // Starting from a blank header keeps the previous page's data from staying on when
            // there is no player.
            m_header = BaseUser();
            m_header.setOnline(true);
            if (player) {
                BaseUser::Clan clan;
                if (const ClanVO* playerClan = player->getClan()) {
                    clan.m_fields[kInfoClanTitle] = playerClan->getTitle();
                    const int emblemId = playerClan->getEmblemId();
                    // Icon and emblem id are set together, and only when the id is not 0 and the
                    // world knows the emblem. Otherwise the clan carries its title alone.
                    if (const auto* emblem = emblemId != 0 && world ? world->getClanEmblem(emblemId) : nullptr) {
                        clan.m_fields[kInfoClanIcon] = emblem->m_fields.getString(kInfoEmblemIcon);
                        clan.m_fields.setInt(kInfoClanEmblemId, emblemId);
                    }
                }
                m_header = UserInfoPanel::heroHeader(player->getNick(), player->getRank(), player->getRank2(),
                                                     player->getLevel(), player->getKind(), player->getTrend(), clan);
            }
            break;
        }
        case UserInfoPageKind::kDragon:
        case UserInfoPageKind::kNoDragon: {
            const bool hasDragon = player && player->hasDragon();
            // Points into the player's own data and is used only within this case. Without a
            // dragon the header gets an empty name, a null template and trend 0.
            const DragonVO* dragon = hasDragon ? &player->getDragon() : nullptr;
            m_header = UserInfoPanel::dragonHeader(hasDragon, dragon ? dragon->getNick() : std::string(),
                                                   dragon ? dragon->getTemplate() : nullptr,
                                                   dragon ? dragon->getTrend() : 0);
            break;
        }
        case UserInfoPageKind::kMounts:
        case UserInfoPageKind::kNoMounts:
            updateMountHeader();
            if (m_statsToggle && m_statsToggle->isVisible()) updateStatsButton();
            // Returns instead of breaking, because updateMountHeader has already redrawn the
            // header.
            return;
        case UserInfoPageKind::kDragonform: {
            m_header = UserInfoPanel::titleHeader(localizeCopy("Нефилим"));
            const int trend = player ? player->getDragonformTrend() : 0;
            // The dragonform's own trend wins when it is set; 0 falls back to the player's. For
            // example, 0 with a player trend of 2 gives 2, and no player gives 0.
            m_header.setTrend(trend != 0 ? trend : (player ? player->getTrend() : 0));
            break;
        }
        case UserInfoPageKind::kGifts:
            m_header = UserInfoPanel::titleHeader(localizeCopy("Подарки"));
            break;
        case UserInfoPageKind::kAchievements:
            m_header = UserInfoPanel::titleHeader(localizeCopy("Достижения"));
            break;
        default: break;
    }
    redrawHeader();
}

void GUIUserInfo::redrawHeader() {
    if (!m_headerLine) return;
    int width = UserInfoPanel::headerWidth();
    const std::shared_ptr<GUIFrame>& caption = m_sheet ? m_sheet->getCaption() : nullptr;
    if (caption && m_kind == UserInfoPageKind::kGifts && m_filterField && m_resetButton) {
        // The gifts row starts at the left padding: the header line takes what the filter field
        // and "Сбросить" leave of the bar, so neither runs under "Сумка" or past the panel.
        const int inner = caption->getWidth() - caption->getPaddingLeft() - caption->getPaddingRight();
        const int spacing = caption->getSpacing();
        // Three items in the row have two gaps. With an inner width of 600, a field of 300, a
        // button of 90 and spacing 8, the header may take at most 600 - 300 - 90 - 16 = 194. The
        // inner max keeps a narrow bar from giving a negative width.
        width = std::min(width, std::max(0, inner - m_filterField->getWidth() - m_resetButton->getWidth() - 2 * spacing));
    }
    UserInfoPanel::drawHeader(*m_headerLine, m_header, m_headerFont, width, m_sheet.get());
}

void GUIUserInfo::updateMountHeader() {
    m_header = UserInfoPanel::mountHeader(getSelectedMountId());
    redrawHeader();
}

void GUIUserInfo::updateStatsButton() {
    if (!m_statsToggle) return;
    const bool stats = m_mountPage && m_mountPage->isShowingStats();
    // The label names the view a click leads to, not the one in front: while stats are shown it
    // reads "Экипировка".
    UserInfoPanel::fillStatsToggle(*m_statsToggle, this, localizeCopy(stats ? "Экипировка" : "Характеристики"));
}

// Gives 0 when there is no mount page.
int GUIUserInfo::getSelectedMountId() const { return m_mountPage ? m_mountPage->getSelectedMountId() : 0; }

void GUIUserInfo::selectMount(int mountId) {
    // Remembered even when there is no mount page to pass the choice to.
    m_lastSelectedMount = mountId;
    if (m_mountPage) m_mountPage->selectMount(mountId, false);
}

void GUIUserInfo::showTaskTarget(const TargetObjectVO& target) {
    const std::string& name = target.getSubType();
    // Only these three dragon tasks concern this panel. Any other subtype is ignored and leaves an
    // earlier hint and target in place.
    if (name != "selectDragon" && name != "dragonTraining" && name != "dragonTalents") return;
    if (!m_sheet || !m_dragonPage) return;
    m_sheet->showTabHint(m_dragonPage, true);
    m_dragonPage->setTaskTarget(target);
}

void GUIUserInfo::clearTaskTarget() {
    if (m_sheet) m_sheet->hideTabHint();
    if (m_dragonPage) m_dragonPage->clearTaskTarget();
    if (m_dragonformPage) m_dragonformPage->clearTaskTarget();
}

void GUIUserInfo::showQuestTarget(const TargetObjectVO& target) {
    // Recorded before the subtype is checked, so a target that showTaskTarget ignores still
    // appears in the record.
    MainScreen::WindowCallRecorder::record("GUIUserInfo", "showQuestTarget", target.getSubType());
    showTaskTarget(target);
}

void GUIUserInfo::clearQuestTargets() {
    MainScreen::WindowCallRecorder::record("GUIUserInfo", "clearQuestTargets");
    clearTaskTarget();
}

void GUIUserInfo::setGiftsFilter(const std::string& text) {
    // Compared after conversion to upper case, so typing "rose" after "Rose" does not filter the
    // gifts page again.
    const std::string upper = Utils::toUpper(text);
    if (upper == m_giftsFilter) return;
    m_giftsFilter = upper;
    if (m_giftsPage) m_giftsPage->setFilter(m_giftsFilter);
}

// The key under which the world keeps the web address for a page. An empty key makes the header
// click do nothing.
std::string GUIUserInfo::urlKeyOf(int kind) {
    switch (kind) {
        case UserInfoPageKind::kHero: return "profile";
        case UserInfoPageKind::kDragon:
        case UserInfoPageKind::kNoDragon: return "dragonsInfo";
        case UserInfoPageKind::kMounts:
        case UserInfoPageKind::kNoMounts: return "mountsInfo";
        case UserInfoPageKind::kDragonform: return "dragonform";
        case UserInfoPageKind::kGifts: return "giftsInfo";
        case UserInfoPageKind::kAchievements: return "achiev";
        default: return "";
    }
}

void GUIUserInfo::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    // A null sender goes straight to the base class, since the checks below call methods on it.
    if (!sender) {
        GUIUserInfoInterface::onWidgetEvent(sender, eventId, code, point);
        return;
    }
    // Tested before the click filter, which would otherwise pass a submit on to the base class.
    if (m_filterField && sender == m_filterField.get() && code == GUIRichTextEdit::kUiSubmitted) {
        setGiftsFilter(m_filterField->getText());
        return;
    }
    if (code != kUiClicked) {
        GUIUserInfoInterface::onWidgetEvent(sender, eventId, code, point);
        return;
    }
    if (m_renameButton && sender == m_renameButton.get()) {
        openModule("dragonRenameWindow", EventParams());
    } else if (m_statsToggle && sender->getName() == "statsToggle") {
        // The view is flipped first, because updateStatsButton reads the page's new state to
        // choose the label.
        if (m_mountPage) m_mountPage->setShowStats(!m_mountPage->isShowingStats());
        updateStatsButton();
    } else if (m_helpButton && sender == m_helpButton.get() && eventId == kInfoHelpId) {
        TutorialManager::getInstance()->startTutorial("bag", true);
    } else if (m_headerLine && sender == m_headerLine.get()) {
        World* world = World::getInstance();
        const std::string key = urlKeyOf(m_kind);
        const auto* entry = world && !key.empty() ? world->getUrl(key) : nullptr;
        // An entry can only be found through a non-null world, so passing this check also covers
        // the world->getMainGUI() call below.
        if (!entry || !entry->m_fields.count(kInfoUrlAddress)) return;
        MainGUI::openUrl(world->getMainGUI(), "", entry->m_fields.getString(kInfoUrlAddress), false, true);
    } else {
        GUIUserInfoInterface::onWidgetEvent(sender, eventId, code, point);
    }
}

void GUIUserInfo::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    switch (eventId) {
        case BusEvent::kUserInfoApplied:
        case BusEvent::kDragonChanged:
        case BusEvent::kDragonBuffsChanged:
        case BusEvent::kBagItemChanged:
        case BusEvent::kBagItemDropped:
            // A closed panel skips the page but still refreshes its header. While it is open, the
            // mounts and gifts kinds also get only the header here.
            if (isOpen()) {
                if (m_kind == UserInfoPageKind::kHero && m_heroPage) m_heroPage->refreshData(eventId, sender, params);
                else if ((m_kind == UserInfoPageKind::kDragon || m_kind == UserInfoPageKind::kNoDragon) && m_dragonPage)
                    m_dragonPage->refresh(eventId);
                else if (m_kind == UserInfoPageKind::kDragonform && m_dragonformPage)
                    m_dragonformPage->refreshData(eventId, sender, params);
            }
            refreshHeader();
            break;
        case BusEvent::kPresetsLeave:
            // Leaving the presets returns the page in front to its equipment view. The kinds
            // without such a view are left as they are.
            if (isOpen()) {
                if (m_kind == UserInfoPageKind::kHero && m_heroPage) m_heroPage->showEquipment();
                else if (m_kind == UserInfoPageKind::kDragonform && m_dragonformPage) m_dragonformPage->showEquipment();
                else if (m_kind == UserInfoPageKind::kDragon && m_dragonPage) m_dragonPage->showEquipment();
            }
            break;
        case BusEvent::kMountPageSelected: {
            // A message without "ext" reads as false and counts as this panel's own mount choice;
            // one marked true is ignored.
            if (isOpen() && !getParam<bool>(params, "ext", false)) updateMountHeader();
            break;
        }
        default: break;
    }
    GUIUserInfoInterface::onEvent(eventId, sender, params);
}

void GUIUserInfo::onOpen() {
    if (m_sheet) m_sheet->showCurrentPage();
    // Mount selections are not heard while the panel is closed, so the header is rebuilt here to
    // pick up the current one.
    refreshHeader();
    GUIUserInfoInterface::onOpen();
    Model::getInstance()->addListener(BusEvent::kPresetsLeave, this);
    Model::getInstance()->addListener(BusEvent::kMountPageSelected, this);
}

void GUIUserInfo::onClose() {
    GUIUserInfoInterface::onClose();
    // Unsubscribes before hiding the page, so a presets or mount message posted directly while it
    // hides does not come back to this panel.
    Model::getInstance()->removeListener(BusEvent::kPresetsLeave, this);
    Model::getInstance()->removeListener(BusEvent::kMountPageSelected, this);
    if (m_sheet) m_sheet->hideCurrentPage();
}

// Null when the panel was built without a size, so callers must check the result.
std::shared_ptr<GUICharacterInfoPage> GUIUserInfo::getPage() const {
    return m_heroPage ? m_heroPage->getEquipmentPage() : nullptr;
}

std::shared_ptr<GUIWidget> GUIUserInfo::getPresetsButton() const {
    if (!m_heroPage || !m_heroPage->getPresetsOption()) return nullptr;
    return m_heroPage->getPresetsOption();
}
