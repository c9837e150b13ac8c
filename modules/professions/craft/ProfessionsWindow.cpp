/*
 * Hosts the farm page and the crafting pages in one property sheet, with a shared search box and
 * header in the sheet's caption. Sheet and pages are created on demand; closing drops the sheet
 * but keeps the pages for the next opening, unless the record tables have been stored again since
 * they were built. Bus events and search changes only raise a flag, which the next update turns
 * into one refresh of all pages. A profession or quest target picks the page shown on opening.
 */
#include "modules/professions/craft/ProfessionsWindow.h"

#include <algorithm>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/thread/MainThreadQueue.h"
#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/money/GUIMoneyLabel.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/professions/craft/CraftInfo.h"
#include "modules/professions/craft/ProfessionPages.h"
#include "user/UserVO.h"
#include "world/World.h"
#include "world/WorldTableStores.h"

using Gui::Units::S;

namespace Gui {
namespace Professions {

namespace {
constexpr std::uint8_t kWindowProfId = 0;
constexpr std::uint8_t kProfType = 2;
constexpr std::uint8_t kProfOrder = 4;
constexpr std::uint8_t kProfAdmin = 14;
constexpr std::uint8_t kIngredientRecipeId = 1;
constexpr std::uint8_t kIngredientOrder = 2;
constexpr std::uint8_t kWindowRecipeProfId = 6;
}  // namespace

// ---- WindowBase ---------------------------------------------------------------------------------

WindowBase::WindowBase() : RecordableWindow<GUIWindow2>("Gui::Professions::Window", "professions", 2, 0) {
    // Created without an action; setHeader arms or disables both for each page through the ids
    // kept here.
    m_collectionButton = addTitleButton(localize("К коллекции"), {});
    m_detailsButton = addTitleButton(localize("Подробнее"), {});
}

void WindowBase::setFilterText(const std::string& text) {
    // Upper-cased here so that pages can compare it directly with their upper-cased titles.
    m_filterText = Utils::toUpper(text);
}

// Replaces the header's content and sets both title buttons for the page that calls it. The
// buttons are handled even when there is no header frame.
void WindowBase::setHeader(const std::shared_ptr<GUIFrame>& content, const std::string& link, int collectionId) {
    const std::shared_ptr<GUIFrame> header = getHeaderFrame();
    if (header) {
        header->removeAllChildren(true);
        header->setLayout(GUIFrame::kLayoutHorizontal, 0);
        header->setLayoutAlign(kAlignLeft | kAlignCenterY);
        header->setPadding(S(20.f), S(20.f), S(20.f), S(20.f));
        if (content) {
            header->addChild(content);
            // The content is stretched to the full inner width but keeps its own height.
            content->setSize(header->getInnerWidth(), content->getHeight());
        }
    }
    if (auto button = getTitleButton(m_collectionButton)) {
        // Collection 0 means none: the button loses its action, is drawn at 127 of 255 and ignores
        // input. An empty link does the same to the details button.
        const bool armed = collectionId != 0;
        button->setAction(armed ? std::function<void()>([collectionId] {
            // The opening is posted to the main thread's queue instead of running inside the
            // click, and the main GUI is looked up only then, as it may be gone by that time.
            MainThreadQueue::getInstance()->post([collectionId] {
                if (auto gui = World::getInstance()->getMainGUI()) gui->openCollections(collectionId);
            });
        })
                                : std::function<void()>());
        button->setOpacity(armed ? 255 : 127);
        button->setInteractive(armed);
    }
    if (auto button = getTitleButton(m_detailsButton)) {
        const bool armed = !link.empty();
        button->setAction(armed ? std::function<void()>([link] {
            MainGUI::openUrl(World::getInstance()->getMainGUI(), localize("Профессия"), link, true, true);
        })
                                : std::function<void()>());
        button->setOpacity(armed ? 255 : 127);
        button->setInteractive(armed);
    }
}

void WindowBase::setHeaderTitle(const std::string& title, const std::string& link, int collectionId) {
    auto content = GUIFrame::create(0, 0);
    content->setLayout(GUIFrame::kLayoutVertical, 0);
    content->setLayoutAlign(kAlignCenterX | kAlignCenterY);
    content->setAutoHeight(true);
    auto label = GUILabel::create(title, getLargeBoldFontPath(), 0, 0, false);
    label->setColor(getNamedColor("standart"));
    content->addChild(label);
    setHeader(content, link, collectionId);
}

// ---- Window -------------------------------------------------------------------------------------

Window::Window(bool /*unused*/) {
    setExclusive(true);
    fitToScreen(2.0f);
    setSubtitle(localize("Профессии"));
    setHelpVisible(true);
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(kAlignCenterX | kAlignCenterY);
    setEventSound(kUiOpened, "professions");
}

Window::~Window() = default;

// One list serves adding listeners, removing them and filtering events, so the three cannot drift
// apart.
const std::vector<int>& Window::watchedEvents() {
    static const std::vector<int> ids = {BusEvent::kRecipesChanged, BusEvent::kAttrsChanged,
                                         BusEvent::kBagItemChanged, BusEvent::kBagItemDropped,
                                         BusEvent::kBagItemsChanged, BusEvent::kUserInfoApplied};
    return ids;
}

std::vector<const Prof*> Window::professionsOfType(const std::string& type) {
    World* world = World::getInstance();
    const UserVO* user = world->getUserVO();
    // Without a user, admin professions are left out just as for an ordinary user.
    const bool admin = user && user->isAdmin();
    std::vector<const Prof*> out;
    for (const auto& entry : world->getProfs()) {
        const Prof& prof = entry.second;
        if (prof.m_fields.getString(kProfType) != type) continue;
        if (prof.m_fields.getBool(kProfAdmin) && !admin) continue;
        out.push_back(&prof);
    }
    std::sort(out.begin(), out.end(), [](const Prof* a, const Prof* b) {
        return a->m_fields.getInt(kProfOrder) < b->m_fields.getInt(kProfOrder);
    });
    return out;
}

// Builds the pages on the first call and returns the same ones until they are dropped. The
// reference points into the window's own storage, so it must not be kept past a renewal or a
// close.
const std::vector<std::shared_ptr<Craft::Page>>& Window::getCraftPages() {
    renewStalePages();
    if (m_craftPages) return *m_craftPages;
    // The stamp is taken by whichever kind of page is built first. If the other kind is built
    // later, the older stamp stays, so it covers the data of both.
    if (!m_farmPage) m_pagesReadAt = WorldTables::storeCount();
    m_craftPages.emplace();
    // One index from recipe id to its ingredients, shared by all crafting pages. It holds pointers
    // into the world's records, so it has to be dropped along with the pages when the tables are
    // stored again.
    m_index = std::make_shared<IngredientIndex>(8);
    m_index->max_load_factor(1.0f);
    for (const auto& entry : World::getInstance()->getRecipeIngredients()) {
        const RecipeIngredient& ingredient = entry.second;
        (*m_index)[ingredient.m_fields.getInt(kIngredientRecipeId)].push_back(&ingredient);
    }
    // Sorted here once by ascending order, so the pages can use the lists as they are.
    for (auto& entry : *m_index)
        std::sort(entry.second.begin(), entry.second.end(), [](const RecipeIngredient* a, const RecipeIngredient* b) {
            return a->m_fields.getInt(kIngredientOrder) < b->m_fields.getInt(kIngredientOrder);
        });
    const auto [width, height] = pageArea();
    for (const Prof* prof : professionsOfType("craft")) {
        auto page = std::make_shared<Craft::Page>(this, width, height, prof, m_index);
        page->init();
        m_craftPages->push_back(page);
    }
    return *m_craftPages;
}

const std::shared_ptr<Farm::Page>& Window::getFarmPage() {
    renewStalePages();
    if (!m_farmPage) {
        if (!m_craftPages) m_pagesReadAt = WorldTables::storeCount();
        const auto [width, height] = pageArea();
        m_farmPage = std::make_shared<Farm::Page>(this, professionsOfType("farm"), width, height);
        m_farmPage->init();
    }
    return m_farmPage;
}

std::shared_ptr<GUIPropertySheet> Window::makeSheet() const {
    return GUIPropertySheet::create(
        cocos2d::CCSize(static_cast<float>(getInnerWidth()), static_cast<float>(getInnerHeight())), true, 0,
        getTitleButtonsWidth(), 0, 0);
}

// Computed once and cached. Without a sheet a temporary one is measured; calling getPropertySheet
// here instead would build pages, which need this very size.
std::pair<int, int> Window::pageArea() {
    if (!m_pageArea) {
        // The pages are laid out once, at the size of the sheet's page area, which a sheet of
        // the window's size gives.
        const auto sheet = m_sheet ? m_sheet : makeSheet();
        const auto& pages = sheet->getPages();
        m_pageArea = pages ? std::make_pair(pages->getInnerWidth(), pages->getInnerHeight())
                           : std::make_pair(getInnerWidth(), getInnerHeight());
    }
    return *m_pageArea;
}

std::shared_ptr<GUIPropertySheet> Window::getPropertySheet() {
    if (m_sheet) return m_sheet;
    // Stored before the pages are asked for, so that pageArea measures this sheet and needs no
    // temporary one.
    m_sheet = makeSheet();
    const auto& pagesFrame = m_sheet->getPages();
    const int pageWidth = pagesFrame ? pagesFrame->getInnerWidth() : getInnerWidth();
    const int pageHeight = pagesFrame ? pagesFrame->getInnerHeight() : getInnerHeight();
    auto farm = getFarmPage();
    // Pages kept from an earlier opening are fitted to the new sheet as well.
    farm->setSize(pageWidth, pageHeight);
    m_sheet->addPage(farm, 0, "", 0.f);
    std::shared_ptr<Craft::Page> remembered;
    for (const auto& page : getCraftPages()) {
        page->setSize(pageWidth, pageHeight);
        m_sheet->addPage(page, 0, "", 0.f);
        // Picks the crafting page that was current at the last remembered close. If the farm page
        // was current, nothing is remembered and no page is selected here.
        if (m_rememberedProf && page->getProf()->m_fields.getInt(kWindowProfId) == *m_rememberedProf) remembered = page;
    }
    if (remembered) m_sheet->selectPage(remembered);
    addChild(m_sheet);
    return m_sheet;
}

// Asking for the frame creates the sheet if needed. The search box, reset button and header are
// added to the caption once per sheet; later calls return the same frame, which lets each page
// replace only the header's content.
std::shared_ptr<GUIFrame> Window::getHeaderFrame() {
    const std::shared_ptr<GUIFrame> bar = getPropertySheet()->getCaption();
    if (!bar) return nullptr;
    bar->setLayout(kLayoutHorizontal, 0);
    if (!m_search) {
        auto tiles = Tileset::create(0, "static/data/gui/tilesets/general/edit_fields/edit_small_normal_", 8);
        RichTextStyle style;
        style.m_fontPath = "static/data/font/large.fnt";
        style.m_color = getNamedColor("title");
        m_search = GUIRichTextEdit::create(
            cocos2d::CCSize(static_cast<float>(bar->getInnerWidth() / 3),
                            static_cast<float>(tiles ? tiles->getBordersHeight() : bar->getInnerHeight())),
            true, style, true);
        if (tiles) m_search->addDecoration(tiles);
        m_search->setTarget(this, 0);
        // The box is made anew with each sheet, while the filter text lives on in the window and
        // is put back here.
        m_search->setText(m_filterText);
        bar->addChild(m_search);
        auto reset = Default::createLightYellowBoldTextButton(localize("Сбросить"), [this] { resetSearch(); });
        bar->addChild(reset);
    }
    if (!m_header) {
        m_header = GUIFrame::create(0, bar->getInnerHeight());
        bar->addChild(m_header);
        int used = 0;
        for (const auto& child : bar->getChildren())
            if (child != m_header) used += child->getWidth();
        // The header takes what the other children leave: in a bar 900 wide with 300 of search box
        // and 120 of button it gets 480. The width stops at 0 when they need more than the bar
        // has.
        m_header->setSize(std::max(0, bar->getInnerWidth() - used), bar->getInnerHeight());
    }
    return m_header;
}

void Window::resetSearch() {
    setFilterText("");
    // The override called above has already requested the refresh, so only the visible text
    // remains to be cleared.
    if (m_search) m_search->setText(m_filterText);
}

void Window::setFilterText(const std::string& text) {
    WindowBase::setFilterText(text);
    // Only a flag is set, so several changes between two updates cost a single refresh.
    m_refreshRequested = true;
}

void Window::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    // The filter follows the box on submit, not on each keystroke, and the event ends here without
    // reaching the base.
    if (m_search && sender == m_search.get() && code == GUIRichTextEdit::kUiSubmitted) {
        setFilterText(m_search->getText());
        return;
    }
    WindowBase::onWidgetEvent(sender, eventId, code, point);
}

void Window::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    const auto& ids = watchedEvents();
    if (std::find(ids.begin(), ids.end(), eventId) != ids.end()) m_refreshRequested = true;
    WindowBase::onEvent(eventId, sender, params);
}

// Replaces pages built from tables that have since been stored again, recognised by a changed
// store count. With no pages built there is nothing to renew, which also ends the nested calls
// made by the page getters while the new sheet is being filled.
void Window::renewStalePages() {
    if ((!m_farmPage && !m_craftPages) || m_pagesReadAt == WorldTables::storeCount()) return;
    // Read before the sheet is dropped, since afterwards it could no longer be told whether one
    // was on display.
    const bool shown = isOpen() && m_sheet;
    // The old pages are not told of the close, and the profession remembered earlier stays as it
    // is.
    dropSheet(false);
    m_farmPage.reset();
    m_craftPages.reset();
    m_index.reset();
    if (!shown) return;
    getPropertySheet();
    m_pagesDirty = true;
}

void Window::update(float dt) {
    // Stale pages are replaced before any refresh, so a refresh does not run on records from the
    // old tables.
    renewStalePages();
    if (m_refreshRequested) {
        m_refreshRequested = false;
        m_pagesDirty = true;
    }
    // While the window is closed the mark stays set, and the pages catch up at the next opening.
    if (isOpen() && m_pagesDirty) {
        for (PageBase* page : pages()) page->refresh();
        m_pagesDirty = false;
    }
    WindowBase::update(dt);
}

// The list follows the sheet, so it is empty without one. The pointers do not own the pages and
// should be used only while the sheet and window keep them.
std::vector<PageBase*> Window::pages() const {
    std::vector<PageBase*> out;
    if (!m_sheet) return out;
    for (int i = 0; i < m_sheet->getPageCount(); ++i)
        if (auto* page = dynamic_cast<PageBase*>(m_sheet->getPage(i).get())) out.push_back(page);
    return out;
}

void Window::onOpen() {
    renewStalePages();
    for (int id : watchedEvents()) Model::getInstance()->addListener(id, this);
    auto sheet = getPropertySheet();
    for (int i = 0; i < sheet->getPageCount(); ++i) {
        auto page = sheet->getPage(i);
        // Only the current page is opened; the others stay stale and build their trees when they
        // are first shown.
        if (page != sheet->getCurrentPage()) continue;
        if (auto* base = dynamic_cast<PageBase*>(page.get())) base->onWindowOpened();
    }
    if (!m_moneyLabel) {
        m_moneyLabel = GUIMoneyLabel::create(true, true);
        // The figures on dark plates: the title bar's face under them is no plate for their colours.
        m_moneyLabel->getView()->setPlatedMoney(true);
        m_moneyLabel->getView()->setText(m_moneyLabel->getView()->getText(), 0, true);
        const auto& titlePanel = getSuperTitlePanel() ? getSuperTitlePanel() : getTitlePanel();
        placeMoneyLabel(m_moneyLabel, getHeight(), getBody(), titlePanel ? titlePanel->getHeight() : 0);
        addChild(m_moneyLabel);
    }
    // Paired with stopListening in onClose, which also discards the label, so each opening starts
    // with a new one.
    m_moneyLabel->listen();
    if (m_target) {
        if (m_pagesDirty) {
            // With a target the pages are only marked, and each rebuilds when it is next shown,
            // since the target may switch to another page at once.
            for (PageBase* page : pages()) page->invalidate();
            m_pagesDirty = false;
        }
        applyTarget();
    } else if (m_pagesDirty) {
        for (PageBase* page : pages()) page->update();
        m_pagesDirty = false;
    }
    WindowBase::onOpen();
}

void Window::onClose() {
    WindowBase::onClose();
    for (int id : watchedEvents()) Model::getInstance()->removeListener(id, this);
    // Pages of a table stored again read nothing more: they are dropped unheard.
    const bool stale = (m_farmPage || m_craftPages) && m_pagesReadAt != WorldTables::storeCount();
    dropSheet(!stale);
    if (stale) {
        m_farmPage.reset();
        m_craftPages.reset();
        m_index.reset();
    }
    if (m_moneyLabel) {
        m_moneyLabel->stopListening();
        removeChild(std::shared_ptr<GUIWidget>(m_moneyLabel), true);
    }
    m_moneyLabel.reset();
    m_sheet.reset();
    // The pages were not kept up to date by events while closed, so the next opening has to update
    // them.
    m_pagesDirty = true;
}

void Window::dropSheet(bool remember) {
    if (!m_sheet) return;
    if (remember) {
        // Must precede clearing the sheet, from which both the page list and the current page are
        // read.
        for (PageBase* page : pages()) page->onWindowClosed();
        auto current = std::dynamic_pointer_cast<Craft::Page>(m_sheet->getCurrentPage());
        if (current)
            m_rememberedProf = current->getProf()->m_fields.getInt(kWindowProfId);
        else
            m_rememberedProf.reset();
    }
    m_sheet->clear();
    // The box gives up text input before it is released, so the keyboard is not left attached to
    // it.
    if (m_search) m_search->detachWithIME();
    m_search.reset();
    // Search box and header lived in this sheet's caption; with both reset, getHeaderFrame makes
    // them again for the next sheet.
    m_header.reset();
    removeChild(std::shared_ptr<GUIWidget>(m_sheet), true);
    m_sheet.reset();
}

void Window::applyTarget() {
    // Only a "craftItem" target with at least one id is followed, and its first id is taken as a
    // recipe id. Any other target leaves the current page alone.
    if (!m_target || m_target->getSubType() != "craftItem" || m_target->getIds().empty() || !m_sheet) return;
    const Recipe* recipe = World::getInstance()->getRecipe(m_target->getIds().front());
    if (!recipe) return;
    for (const auto& page : getCraftPages()) {
        if (page->getProf()->m_fields.getInt(kWindowProfId) != recipe->m_fields.getInt(kWindowRecipeProfId)) continue;
        // The recipe is remembered before its page is selected, so a stale page that rebuilds on
        // being shown already expands to it.
        page->selectRecipe(m_target->getIds().front());
        m_sheet->selectPage(page);
        return;
    }
}

void Window::openOn(int itemTplId) {
    logCall("openOn", arg(itemTplId));
    const auto recipes = World::getInstance()->findRecipeByItemTpl(itemTplId);
    // An item that no recipe makes does not open the window at all.
    if (recipes.empty()) return;
    const int profId = recipes.front()->m_fields.getInt(kWindowRecipeProfId);
    for (const auto& page : getCraftPages()) {
        if (page->getProf()->m_fields.getInt(kWindowProfId) != profId) continue;
        // Opened before selecting, because onOpen creates the sheet and may follow a quest target;
        // the item asked for here then has the last word.
        open();
        page->selectRecipeByItemTpl(itemTplId);
        if (m_sheet) m_sheet->selectPage(page);
        return;
    }
}

void Window::showQuestTarget(const TargetObjectVO& target) {
    logCall("showQuestTarget", target.getSubType());
    // Stored for the next onOpen, not applied at once. It is not used up there, so each opening
    // goes to it until clearQuestTargets is called.
    m_target = target;
}

void Window::clearQuestTargets() {
    logCall("clearQuestTargets");
    m_target.reset();
}

}  // namespace Professions
}  // namespace Gui
