/*
 * Presents the public profile held by the World's UserVO on three tabs under a header line.
 * setPageKind is the hub and works in two directions: an owner asks for a kind and the matching
 * page is selected, or a page that has become visible reports its kind and the sheet is left
 * alone. Both end in refreshHeader, which rebuilds m_header for m_kind and draws it. A mount
 * selection arrives over the Model bus and redraws the header without touching the tabs.
 * GUIUserAddModule has no such hub: its three pages share one caption label.
 */
#include "modules/character/GUIUserInfoModule.h"

#include "modules/character/CharacterFields.h"

#include <boost/optional.hpp>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "engine/cache/GetParam.h"
#include "engine/platform/Platform.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "modules/character/GUIGiftsPage.h"
#include "modules/character/GUIUserAddPage.h"
#include "modules/character/GUIUserCollectionsPage.h"
#include "modules/character/GUIUserPage.h"
#include "modules/character/UserInfoPanelParts.h"
#include "modules/chat/GUIChatUser.h"
#include "records/BotTpl.h"
#include "user/UserVO.h"
#include "world/World.h"

using CharacterFields::flagOf;
using CharacterFields::intOf;
using CharacterFields::textOf;
using CharacterFields::timeOf;
using Gui::Units::S;

namespace {

constexpr PropertyBag::Field kModPubNick = 2;
constexpr PropertyBag::Field kModPubLevel = 4;
constexpr PropertyBag::Field kModPubRank = 5;
constexpr PropertyBag::Field kModPubRank2 = 6;
constexpr PropertyBag::Field kModPubKind = 8;
constexpr PropertyBag::Field kModPubTrend = 9;
constexpr PropertyBag::Field kModPubClan = 11;
constexpr PropertyBag::Field kModClanTitle = 3;
constexpr PropertyBag::Field kModClanIcon = 4;
// The profile's "dragon" bag: engaged optionals.
constexpr PropertyBag::Field kModDragonNick = 0;
constexpr PropertyBag::Field kModDragonBotTplId = 1;
constexpr PropertyBag::Field kModDragonTrend = 2;

// The result is null while there is no World, so callers test it before reading the profile.
UserVO* moduleUser() {
    World* world = World::getInstance();
    return world ? world->getUserVO() : nullptr;
}


// Reads a field stored either as boost::optional<T> or as a plain T: an engaged optional holding 7
// and a bare 7 both give 7. A missing field, an empty optional or a value of another type gives
// T(), which is 0 for int and "" for a string, so the caller can't tell these cases from a stored
// default.
template <class T>
T optionalOf(const PropertyBag& bag, PropertyBag::Field field) {
    const auto it = bag.find(field);
    if (it == bag.end()) return T();
    if (const auto* value = it->second.template target<boost::optional<T>>()) return value->value_or(T());
    if (const auto* value = it->second.template target<T>()) return *value;
    return T();
}

}  // namespace

GUIUserInfoModule::GUIUserInfoModule(int width, int height, bool compare)
    : GUIUserInfoInterface(width, height), m_compare(compare) {
    m_headerFont = Gui::getLargeFontPath();
    // Without a usable size the sheet, the pages and the header line stay null and the bus
    // listener isn't added; the null checks in the methods below cover this state.
    if (width <= 0 || height <= 0) return;
    m_sheet = UserInfoPanel::addPageSheet(*this, width, height);

    // The pages receive this object as their host and call setPageKind on it when shown. They are
    // created before the caption is filled because updateStatsButton asks the mount page which
    // view it shows.
    m_heroPage = std::make_shared<GUIUserPage>(this, true, compare);
    m_dragonPage = std::make_shared<GUIDragonPage>(this, true, compare);
    m_mountPage = std::make_shared<GUIMountPage>(this, true, compare);
    m_sheet->insertPage(m_heroPage, 0, "", 0.f);
    m_sheet->insertPage(m_dragonPage, 0, "", 0.f);
    m_sheet->insertPage(m_mountPage, 0, "", 0.f);

    if (const std::shared_ptr<GUIFrame>& caption = m_sheet->getCaption()) {
        caption->setLayout(kLayoutHorizontal, S(8.f));
        caption->setLayoutAlign(3);
        caption->setPadding(S(8.f), S(8.f), S(8.f), S(8.f));
        m_headerLine = UserInfoPanel::addHeaderLine(*caption, this);
        m_statsButton = UserInfoPanel::addStatsHolder(*caption);
        updateStatsButton();
        caption->updateLayout();
    }
    Model::getInstance()->addListener(BusEvent::kMountPageSelected, this);
}

GUIUserInfoModule::~GUIUserInfoModule() { Model::getInstance()->removeListener(BusEvent::kMountPageSelected, this); }

// With fromPage true the page is already visible, so only the kind is stored and the header
// refreshed; selecting it again from here would send control back into the page that is reporting.
void GUIUserInfoModule::setPageKind(int kind, bool fromPage, bool showStats) {
    m_kind = kind;
    if (!fromPage && m_sheet) {
        switch (kind) {
            case UserInfoPageKind::kHero:
                m_sheet->selectPage(m_heroPage);
                // The tab is selected before its sub-page: the hero page builds its switcher on
                // its first show, and selectSubPage does nothing until that exists.
                m_heroPage->selectSubPage(showStats);
                break;
            case UserInfoPageKind::kDragon:
            // The kinds with and without a dragon share one page; they differ in what the header
            // can show. The two mount kinds below are paired in the same way.
            case UserInfoPageKind::kNoDragon:
                m_sheet->selectPage(m_dragonPage);
                m_dragonPage->showInfoPage(showStats);
                break;
            case UserInfoPageKind::kMounts:
            case UserInfoPageKind::kNoMounts:
                m_sheet->selectPage(m_mountPage);
                m_mountPage->setShowStats(showStats);
                break;
            default: break;  // no achievements page here
        }
    }
    refreshHeader();
}

void GUIUserInfoModule::showHeroPage() {
    setPageKind(UserInfoPageKind::kHero, false, false);
    if (!m_heroPage || !m_sheet) return;
    // If the hero page is already current, it is told to show itself explicitly, so that its
    // content gets built; otherwise selecting it is tried again.
    if (m_sheet->getCurrentPage() == m_heroPage) m_sheet->showCurrentPage();
    else m_sheet->selectPage(m_heroPage);
}

// Sets the visibility of the stats button first, since the mounts case below relies on it, then
// builds the header record for m_kind. A kind not listed leaves the previous header as it is.
void GUIUserInfoModule::refreshHeader() {
    UserVO* user = moduleUser();
    World* world = World::getInstance();
    const UserFullPubData* pub = user ? &user->getPubData() : nullptr;
    const bool hasMounts = pub && !pub->getMounts().empty();
    if (m_statsButton) m_statsButton->setVisible(m_kind == UserInfoPageKind::kMounts && hasMounts);
    switch (m_kind) {
        case UserInfoPageKind::kHero: {
            // Without a profile the header stays this blank record marked online. With one, the
            // result of heroHeader replaces it entirely, flag included.
            m_header = BaseUser();
            m_header.setOnline(true);
            if (pub) {
                const PropertyBag& f = pub->m_fields;
                BaseUser::Clan clan;
                const auto it = f.find(kModPubClan);
                // Only title and icon are taken from the clan, and only when present, so an absent
                // field stays absent instead of becoming an empty string. A clan value of another
                // type leaves the clan empty.
                if (const auto* own = it != f.end() ? it->second.template target<BaseUser::Clan>() : nullptr) {
                    if (own->m_fields.count(kModClanTitle)) clan.m_fields[kModClanTitle] = own->m_fields.getString(kModClanTitle);
                    if (own->m_fields.count(kModClanIcon)) clan.m_fields[kModClanIcon] = own->m_fields.getString(kModClanIcon);
                }
                m_header = UserInfoPanel::heroHeader(textOf(f, kModPubNick), intOf(f, kModPubRank), intOf(f, kModPubRank2),
                                                     intOf(f, kModPubLevel), intOf(f, kModPubKind), intOf(f, kModPubTrend),
                                                     clan);
            }
            break;
        }
        case UserInfoPageKind::kDragon:
        case UserInfoPageKind::kNoDragon: {
            const PropertyBag dragon = pub ? pub->getDragon() : PropertyBag();
            // Whether a dragon is shown depends on finding its template, not on which of the two
            // kinds was set. An absent template id is looked up as 0.
            const BotTpl* tpl = world ? world->getBotTpl(optionalOf<int>(dragon, kModDragonBotTplId)) : nullptr;
            m_header = UserInfoPanel::dragonHeader(tpl != nullptr, optionalOf<std::string>(dragon, kModDragonNick), tpl,
                                                   optionalOf<int>(dragon, kModDragonTrend));
            break;
        }
        case UserInfoPageKind::kMounts:
        case UserInfoPageKind::kNoMounts:
            updateMountHeader();
            if (m_statsButton && m_statsButton->isVisible()) updateStatsButton();
            // Returns here because updateMountHeader has already drawn the line; leaving by break
            // would draw it twice.
            return;
        case UserInfoPageKind::kAchievements:
            m_header = UserInfoPanel::titleHeader(localizeCopy("Достижения"));
            break;
        default: return;
    }
    redrawHeader();
}

void GUIUserInfoModule::redrawHeader() {
    // m_headerLine exists only if the sheet has a caption; without it m_header is still kept up to
    // date for getHeaderRecord.
    if (!m_headerLine) return;
    UserInfoPanel::drawHeader(*m_headerLine, m_header, m_headerFont, UserInfoPanel::headerWidth(), m_sheet.get());
}

// Reached from refreshHeader and straight from the bus event. Without a mount page the header is
// made for id 0.
void GUIUserInfoModule::updateMountHeader() {
    m_header = UserInfoPanel::mountHeader(m_mountPage ? m_mountPage->getSelectedMountId() : 0);
    redrawHeader();
}

void GUIUserInfoModule::updateStatsButton() {
    if (!m_statsButton) return;
    const bool stats = m_mountPage && m_mountPage->isShowingStats();
    // The text names the view a click leads to, not the current one: while statistics are shown it
    // reads "Экипировка".
    m_statsText = localizeCopy(stats ? "Экипировка" : "Характеристики");
    UserInfoPanel::fillStatsToggle(*m_statsButton, this, m_statsText);
}

void GUIUserInfoModule::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    (void)eventId;
    (void)point;
    // The toggle is recognised by its widget name, so renaming the widget without changing this
    // string would make clicks on it do nothing.
    if (code != kUiClicked || !sender || sender->getName() != "statsToggle" || !m_mountPage) return;
    m_mountPage->setShowStats(!m_mountPage->isShowingStats());
    // Must follow setShowStats, because the new text is chosen from the state the mount page has
    // after the flip.
    updateStatsButton();
}

void GUIUserInfoModule::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    // An event without "ext" counts as false and leaves this header alone. The base class receives
    // the event in either case.
    if (eventId == BusEvent::kMountPageSelected && getParam<bool>(params, "ext", false)) updateMountHeader();
    GUIUserInfoInterface::onEvent(eventId, sender, params);
}

GUIUserAddModule::GUIUserAddModule(int width, int height) : GUIFrame(width, height) {
    m_sheet = UserInfoPanel::addPageSheet(*this, width, height);
    // Created before the pages, since each one takes this same label in its constructor; whatever
    // a page writes there replaces the text of the page before it.
    m_caption = GUILabel::create("", Gui::getNormalBoldFontPath(), 0, 0, false);
    m_caption->setColor(Gui::getNamedColor("title"));
    if (const std::shared_ptr<GUIFrame>& bar = m_sheet->getCaption()) {
        bar->setLayout(kLayoutHorizontal, 0);
        bar->setLayoutAlign(3);
        bar->addChild(m_caption, 0.f, 0);
    }
    m_infoPage = std::make_shared<GUIUserAddPage>(m_caption);
    m_collectionsPage = std::make_shared<GUIUserCollectionsPage>(m_caption);
    m_giftsPage = std::make_shared<GUIGiftsPage>(m_caption, true);
    m_sheet->insertPage(m_infoPage, 0, "", 0.f);
    m_sheet->insertPage(m_collectionsPage, 0, "", 0.f);
    m_sheet->insertPage(m_giftsPage, 0, "", 0.f);
}
