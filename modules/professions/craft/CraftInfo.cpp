/*
 * Builds the crafting panel's widgets once in init, then has rebuild fill them from the chosen
 * recipe, the user's bag and the user's record of that recipe. That record decides what the button
 * offers: rebuild stores the matching method in m_action, and a click runs it through
 * onWidgetEvent and clickAction. The countdown runs apart from this: update calls refreshCountdown
 * at intervals of about half a second, and that writes the text and bar which setSize creates. So
 * nothing is filled before init, and no countdown text appears before the first setSize after it.
 */
#include "modules/professions/craft/CraftInfo.h"

#include <algorithm>
#include <cmath>
#include <list>

#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUIMoney.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/style/StylePresets.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/widgets/GUIProgressBar.h"
#include "modules/inventory/ItemButtons.h"
#include "modules/item_cells/GUICellForCollections.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/main_screen/MainGUI.h"
#include "records/HtmlColor.h"
#include "records/ItemClassRecords.h"
#include "records/ItemTpl.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace Gui {
namespace Professions {
namespace Craft {

namespace {

// "recipes" fields.
constexpr std::uint8_t kRecipeId = 0;
constexpr std::uint8_t kRecipeItemTplId = 3;
constexpr std::uint8_t kRecipeItemCnt = 4;
constexpr std::uint8_t kRecipePrice = 9;
constexpr std::uint8_t kRecipeMoneyType = 10;
// This field and the next hold lengths of time, while the record's fields of the same names hold
// the moments at which creation and cooldown end. showCountdown needs both: the end for the time
// left, the length for the bar.
constexpr std::uint8_t kRecipeProcess = 11;
constexpr std::uint8_t kRecipeCooldown = 12;
constexpr std::uint8_t kRecipeDescription = 13;
constexpr std::uint8_t kRecipeLearnDescription = 14;
constexpr std::uint8_t kRecipeActivatorTplId = 15;
// "recipeIngredients" fields.
constexpr std::uint8_t kIngredientItemTplId = 3;
constexpr std::uint8_t kIngredientAmount = 4;
// The player's recipe record.
constexpr std::uint8_t kRecordProcess = 1;
constexpr std::uint8_t kRecordCooldown = 2;
// "settings" fields.
constexpr std::uint8_t kSettingsFinishRecipeCost = 5;
constexpr std::uint8_t kSettingsGlobalStoreNpc = 8;
// "itemKinds" title.
constexpr std::uint8_t kKindTitle = 1;

const char* const kCellBig = "static/data/gui/userInfo/cellBig.png";
const char* const kOverlay = "static/data/gui/userInfo/item_info_overlay.png";
const char* const kPanelTiles = "static/data/gui/panels/panel_light_yellow";

// Null when there is no user. The callers below check for it and then treat the recipe as not
// learned.
const UserVO* user() {
    return World::getInstance()->getUserVO();
}

// Starts at size 0 by 0, and setSize later gives the widths. With autoHeight the height follows
// the children. Despite the name, mode may also be horizontal.
std::shared_ptr<GUIFrame> column(int mode, int spacing, std::uint32_t align, bool autoHeight) {
    auto frame = GUIFrame::create(0, 0);
    frame->setLayout(mode, spacing);
    frame->setLayoutAlign(align);
    if (autoHeight) frame->setAutoHeight(true);
    return frame;
}

/// The item's title and its colour (its quality's, else "standart"); empty without a template.
std::pair<std::string, cocos2d::ccColor3B> itemTitle(int itemTplId) {
    World* world = World::getInstance();
    const ItemTpl* tpl = world->getItemTpl(itemTplId);
    if (!tpl) return {std::string(), getNamedColor("standart")};
    // A quality id without a record falls back to the standard colour, so the title is still
    // shown.
    const Quality* quality = world->getQuality(tpl->m_fields.getInt(ItemTplBase::kQuality));
    return {tpl->m_fields.getString(ItemTplBase::kTitle),
            quality ? Utils::colorFromInt(quality->getColor().value) : getNamedColor("standart")};
}

std::string kindTitle(int itemTplId) {
    World* world = World::getInstance();
    const ItemTpl* tpl = world->getItemTpl(itemTplId);
    // A missing template and a missing kind both end as a null kind, hence an empty text.
    const ItemKind* kind = tpl ? world->getItemKind(tpl->m_fields.getInt(ItemTplBase::kKindId)) : nullptr;
    return kind ? kind->m_fields.getString(kKindTitle) : std::string();
}

const std::string& optionalText(const PropertyBag& fields, std::uint8_t field) {
    // Static because the function returns a reference, which must stay valid after the return when
    // the field is absent.
    static const std::string empty;
    auto it = fields.find(field);
    return it == fields.end() ? empty : fields.getString(field);
}

}  // namespace

Info::Info() = default;
Info::~Info() = default;

int Info::schemeState(const Recipe& recipe) {
    const UserVO* u = user();
    if (!u) return 0;
    // The record is looked up before the bag, so a learned recipe gives 2 even if another copy of
    // its scheme is still held.
    if (u->findRecipe(recipe.m_fields.getInt(kRecipeId))) return 2;
    return u->getBag().findByTemplate(recipe.m_fields.getInt(kRecipeActivatorTplId), "") ? 1 : 0;
}

// Leading units that are zero are dropped, inner ones are kept: 3600 gives "1 ч. 0 м. 0 с.". Hours
// don't roll over into days: 90061 gives 25 hours, 1 minute and 1 second.
std::string Info::timeText(int left) {
    const int hours = left / 3600;
    const int minutes = (left % 3600) / 60;
    const int seconds = left % 60;
    const std::string h = localize("ч."), m = localize("м."), s = localize("с.");
    if (hours > 0)
        return std::to_string(hours) + " " + h + " " + std::to_string(minutes) + " " + m + " " +
               std::to_string(seconds) + " " + s;
    if (minutes > 0) return std::to_string(minutes) + " " + m + " " + std::to_string(seconds) + " " + s;
    return std::to_string(seconds) + " " + s;
}

// Creates each part once, and rebuild later changes only their contents and visibility. The
// exceptions are the ingredient columns, made anew by rebuild, and the countdown's text and bar,
// made by setSize.
void Info::init() {
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(kAlignCenterX | kAlignTop);

    m_hint = column(kLayoutVertical, 0, kAlignCenterX | kAlignCenterY, false);
    auto hint = GUILabel::create(localize("Выберите рецепт в списке слева") + ".", getLargeBoldFontPath(), 0, 0, false);
    hint->setColor(getNamedColor("standart"));
    m_hint->addChild(hint);
    m_hint->setVisible(false);

    // The scheme: its cell beside the title, kind and state.
    m_schemePanel = column(kLayoutHorizontal, 20, kAlignLeft | kAlignCenterY, true);
    m_schemeCell = GUIItemCell::create(kCellBig, "professionsActivator", kOverlay);
    m_schemeCell->setCountVisible(false);
    m_schemeCell->showOverlay(cocos2d::ccColor3B{255, 255, 255});
    // The scheme is needed once. rebuild sets the held count to 0 or 1 against this, and the
    // overlay shows whether it is met.
    m_schemeCell->setRequiredCount(1);
    m_schemeColumn = column(kLayoutVertical, 0, kAlignLeft | kAlignTop, true);
    m_schemeTitle = GUILabel::create("", "static/data/font/large.fnt", 0, 0, false);
    m_schemeKind = GUILabel::create("", getNormalFontPath(), 0, 0, false);
    m_schemeKind->setColor(getNamedColor("standart"));
    // Gets no colour here, since rebuild picks it by the scheme's state.
    m_schemeState = GUILabel::create("", getNormalFontPath(), 0, 0, false);
    // Vertical layouts stack their children from the bottom up: the lists below are added last
    // first, so that they read top to bottom.
    m_schemeColumn->addChild(m_schemeState);
    m_schemeColumn->addChild(m_schemeKind);
    m_schemeColumn->addChild(m_schemeTitle);
    m_schemePanel->addChild(m_schemeCell);
    m_schemePanel->addChild(m_schemeColumn);

    // The ingredients in a framed box.
    m_ingredientsPanel = column(kLayoutVertical, 0, kAlignCenterX | kAlignTop, true);
    m_ingredientsPanel->setPadding(50, 30, 50, 0);
    if (auto tiles = Tileset::create(0, kPanelTiles, 8)) m_ingredientsPanel->addDecoration(tiles);
    m_grid = column(kLayoutHorizontal, 10, kAlignCenterX | kAlignTop, true);
    m_ingredientsPanel->addChild(m_grid);

    m_arrow = column(kLayoutVertical, 0, kAlignCenterX | kAlignTop, true);
    m_arrow->addChild(GUISprite::create("static/data/gui/userInfo/bigArrowDown.png"));

    // The result, the separator and the button area.
    m_resultPanel = column(kLayoutVertical, 0, kAlignLeft | kAlignTop, true);
    if (auto tiles = Tileset::create(0, kPanelTiles, 8)) m_resultPanel->addDecoration(tiles);
    m_resultRow = column(kLayoutHorizontal, 20, kAlignLeft | kAlignTop, true);
    m_resultRow->setPadding(50, 20, 50, 20);
    m_resultCell = GUIItemCell::create(kCellBig, "professions", kOverlay);
    m_resultColumn = column(kLayoutVertical, 0, kAlignLeft | kAlignTop, true);
    m_resultTitle = GUILabel::create("", "static/data/font/large.fnt", 0, 0, false);
    m_resultKind = GUILabel::create("", getNormalFontPath(), 0, 0, false);
    m_resultKind->setColor(getNamedColor("standart"));
    m_resultColumn->addChild(m_resultKind);
    m_resultColumn->addChild(m_resultTitle);
    m_resultRow->addChild(m_resultCell);
    m_resultRow->addChild(m_resultColumn);
    m_separator = GUISeparator::create("static/data/gui/separators/horizontal_yellow.png", 0, false);
    m_buttonArea = column(kLayoutVertical, 20, kAlignCenterX | kAlignTop, true);
    m_buttonArea->setPadding(50, 20, 50, 20);
    m_countdown = column(kLayoutVertical, 10, kAlignLeft | kAlignTop, true);
    m_countdownHolder = column(kLayoutVertical, 30, kAlignCenterX | kAlignTop, true);
    m_progressHolder = column(kLayoutVertical, 0, kAlignLeft | kAlignTop, true);
    // The bar's holder goes in first, so the text stands above the bar.
    m_countdown->addChild(m_progressHolder);
    m_countdown->addChild(m_countdownHolder);
    m_countdown->setVisible(false);
    m_button = Gui::Default::createLightGreenGradientActionButton("", {});
    m_buttonMoney = GUIMoney::create(false, false, {});
    m_button->addChild(m_buttonMoney);
    m_button->setLayout(kLayoutHorizontal, 0);
    m_button->setLayoutAlign(kAlignCenterX | kAlignCenterY);
    m_button->setAutoWidth(false);
    // S(520.f) is also the least width that rebuild allows once the caption is known.
    m_button->setSize(S(520.f), m_button->getHeight());
    // Sends the button's events to this panel, where onWidgetEvent compares the sender with
    // m_button.
    m_button->setTarget(this, 0);
    m_buttonArea->addChild(m_button);
    m_buttonArea->addChild(m_countdown);
    m_resultPanel->addChild(m_buttonArea);
    m_resultPanel->addChild(m_separator);
    m_resultPanel->addChild(m_resultRow);

    m_descriptionFrame = column(kLayoutVertical, 0, kAlignLeft | kAlignTop, true);
    m_description = GUICustomRichTextView::create(0.f, 0.f);
    RichTextStyle style = m_description->currentStyle();
    style.m_fontPath = getNormalFontPath();
    style.m_color = getNamedColor("standart");
    style.m_hAlign = 2;
    m_description->pushStyle(style);
    m_descriptionFrame->addChild(m_description);

    m_listContent = column(kLayoutVertical, 20, kAlignLeft | kAlignTop, true);
    for (const auto& part : {m_descriptionFrame, m_resultPanel, m_arrow, m_ingredientsPanel})
        m_listContent->addChild(part);
    m_list = GUIListPanel::create(false, false);
    m_list->addItem(m_listContent);

    // No automatic height here: setSize gives this frame the panel's full inner height, and the
    // list takes what the scheme panel leaves.
    m_content = column(kLayoutVertical, 20, kAlignLeft | kAlignTop, false);
    m_content->setPadding(30, 20, 30, 20);
    m_content->addChild(m_list);
    m_content->addChild(m_schemePanel);

    addChild(m_content);
    addChild(m_hint);
    // Shows the hint if no recipe is set. A recipe passed before init was only stored, and this
    // call displays it.
    rebuild(false);
}

// Both pointers are kept without copying, and rebuild, refreshCountdown and the click actions read
// them later. The caller must keep the recipe and the vector alive until it sets others or null.
// If either is null, the hint is shown.
void Info::setRecipe(const Recipe* recipe, const Ingredients* ingredients, bool highlightScheme) {
    m_recipe = recipe;
    m_ingredients = ingredients;
    rebuild(highlightScheme);
}

// Derives the whole display afresh from the recipe, the bag and the record, so it can be called at
// any time after one of them changed. setRecipe, refresh and setSize all end up here.
void Info::rebuild(bool highlightScheme) {
    // A null button means init has not run, so none of the other widgets exist either.
    if (!m_button) return;
    m_button->setOpacity(255);
    if (!m_recipe || !m_ingredients) {
        m_content->setVisible(false);
        m_hint->setVisible(true);
        // Removes the cells of the previous recipe. Clearing m_action below likewise keeps a click
        // from acting once the recipe is gone.
        m_grid->removeAllChildren(true);
        m_schemeCell->setSource("professionsActivator");
        m_resultCell->setSource("professions");
        m_action = nullptr;
        return;
    }
    m_hint->setVisible(false);
    const PropertyBag& f = m_recipe->m_fields;
    const UserVO* u = user();
    // A null record means the recipe is not learned. It picks the lower half of the panel, while
    // state drives the scheme's cell and the buy buttons.
    const PropertyBag* record = u ? u->findRecipe(f.getInt(kRecipeId)) : nullptr;
    const int state = schemeState(*m_recipe);

    // The scheme: without its template the labels are emptied.
    const int schemeTpl = f.getInt(kRecipeActivatorTplId);
    const auto scheme = itemTitle(schemeTpl);
    m_schemeTitle->setText(scheme.first);
    m_schemeTitle->setColor(scheme.second);
    m_schemeKind->setText(kindTitle(schemeTpl));
    static const char* const stateTexts[] = {"Нажмите, чтобы получить схему", "Схема получена, нажмите чтобы изучить",
                                             "Схема изучена"};
    const bool known = World::getInstance()->getItemTpl(schemeTpl) != nullptr;
    // The range check guards the index into stateTexts. A scheme without a template gets an empty
    // line instead of a request to obtain it.
    m_schemeStateText = known && state >= 0 && state <= 2 ? localize(stateTexts[state]) : std::string();
    m_schemeState->setText(m_schemeStateText);
    m_schemeState->setColor(getNamedColor(state == 2 ? "green" : state >= 0 && state < 2 ? "red" : "standart"));
    m_schemeCell->setSource("professionsActivator");
    // A scheme in the bag is shown with its own item data. Otherwise the cell shows the plain
    // template.
    if (const ItemData* held = u ? u->getBag().findByTemplate(schemeTpl, "") : nullptr)
        m_schemeCell->setItemData(*held, 0, 0.f);
    else
        m_schemeCell->setItemId(schemeTpl, 0.f);
    // A learned recipe counts as having its scheme, even when the item is no longer in the bag.
    m_schemeCell->setCount(state == 0 ? 0 : 1);
    m_schemeCell->updateRequiredOverlay();
    // A learned scheme is not highlighted, whatever the caller asks for.
    if (highlightScheme && state != 2)
        m_schemeCell->showSelectedFrame();
    else
        m_schemeCell->hideSelectedFrame();

    // The ingredients, one column each, as high as the highest.
    m_grid->removeAllChildren(true);
    // Stays true until one ingredient falls short, so a recipe without ingredients counts as
    // sufficient.
    bool sufficient = true;
    std::vector<std::shared_ptr<GUIFrame>> columns;
    for (const RecipeIngredient* ingredient : *m_ingredients) {
        const int tpl = ingredient->m_fields.getInt(kIngredientItemTplId);
        const int amount = ingredient->m_fields.getInt(kIngredientAmount);
        auto col = column(kLayoutVertical, 10, kAlignCenterX | kAlignTop, true);
        col->setAutoWidth(true);
        col->setPadding(0, 0, 0, 30);
        auto cell = GUICellForCollections::create(tpl, amount, 0.f, "professions", kCellBig, false);
        cell->setShadeEnabled(true);
        cell->refresh();
        // Buy buttons appear only for a learned recipe. Without a store offer the button gets an
        // empty set of fields.
        if (state == 2) {
            const NpcItem* offer = World::getInstance()->findRealMoneyNpcItem(
                World::getInstance()->getSettings().m_fields.getInt(kSettingsGlobalStoreNpc), tpl);
            auto buy = std::make_shared<Gui::Item::VariantButton::VariantButtonFrame>(
                tpl, offer ? offer->m_fields : PropertyBag(), "professions", 0,
                Gui::Item::VariantButton::getDefaultWidth(), -1);
            buy->init();
            // Offers the missing amount: 5 needed with 2 held gives 3. The subtraction is done in
            // 64 bits so that it can't overflow before the result is brought into int range.
            buy->setCount(Utils::clampedInteger<int>(std::int64_t{amount} - cell->getCount()));
            // Added before the cell, so it ends up beneath it.
            col->addChild(buy, 0.f, 0);
        }
        col->addChild(cell, 0.f, 0);
        m_grid->addChild(col, 0.f, 0);
        columns.push_back(col);
        if (cell->getCount() < amount) sufficient = false;
    }
    // Measured only after all columns are filled, as their automatic heights depend on their
    // contents. Heights of 120 and 150 make both columns 150.
    int highest = 0;
    for (const auto& col : columns) highest = std::max(highest, col->getHeight());
    for (const auto& col : columns) {
        // Must come before setSize, or the automatic height would take over from the common one.
        col->setAutoHeight(false);
        col->setSize(col->getWidth(), highest);
    }

    // The result.
    const int resultTpl = f.getInt(kRecipeItemTplId);
    const int count = f.getInt(kRecipeItemCnt);
    m_resultCell->setItemId(resultTpl, 0.f);
    // Counts of 0 and 1 both show a single item without a number, while 3 shows the number 3.
    m_resultCell->setCount(count >= 2 ? count : 1);
    m_resultCell->setCountVisible(count >= 2);
    m_resultCell->updateRequiredOverlay();
    const auto result = itemTitle(resultTpl);
    m_resultTitle->setText(result.first);
    m_resultTitle->setColor(result.second);
    m_resultKind->setText(kindTitle(resultTpl));

    // Cleared first, because the cooldown and the unlearned branch below set no action, and one
    // left from the previous recipe would still run.
    m_action = nullptr;
    if (record) {
        const double now = getServerTime();
        const double process = record->getDouble(kRecordProcess);
        const double cooldown = record->getDouble(kRecordCooldown);
        // Both fields are end moments on the server's clock, and a value of 0 means nothing is
        // running. With an end at 1000, a time of 990 is still within the creation and 1001 is
        // past it. Creation is tested before cooldown, so it wins while both are running.
        if (process > 0 && now <= process) {
            m_buttonCaption = localize("Завершить создание предмета за") + " ";
            m_button->setText(m_buttonCaption);
            // The price of finishing early comes from the settings and is the same for each
            // recipe, unlike the price of creating below.
            m_buttonMoney->setReal(World::getInstance()->getSettings().m_fields.getInt(kSettingsFinishRecipeCost));
            m_buttonMoney->setVisible(true);
            m_action = &Info::confirmEarlyFinish;
            // Only makes the frame visible. Its text and bar are written by the next
            // refreshCountdown.
            m_countdown->setVisible(true);
            m_button->setVisible(true);
            m_button->setInteractive(true);
            m_button->setOpacity(255);
        } else if (cooldown > 0 && now <= cooldown) {
            m_countdown->setVisible(true);
            // Nothing can be done during a cooldown, so the countdown stands alone in the button
            // area.
            m_button->setVisible(false);
        } else {
            const int price = f.getInt(kRecipePrice);
            // A price of 0 means a free creation: the caption drops the word for the price and the
            // money widget is hidden. Otherwise the type picks the currency, 1 for game money and
            // 2 for real money.
            if (price != 0) {
                m_buttonCaption = localize("Создать предмет за") + " ";
                m_button->setText(m_buttonCaption);
                const int moneyType = f.getInt(kRecipeMoneyType);
                if (moneyType == 1)
                    m_buttonMoney->setMoney(price, true);
                else if (moneyType == 2)
                    m_buttonMoney->setReal(price);
                m_buttonMoney->setVisible(true);
            } else {
                m_buttonCaption = localize("Создать предмет");
                m_button->setText(m_buttonCaption);
                m_buttonMoney->setVisible(false);
            }
            m_button->setInteractive(sufficient);
            // If an ingredient falls short the button stays visible, but at about half opacity and
            // not interactive.
            m_button->setOpacity(sufficient ? 255 : 127);
            m_action = &Info::startCrafting;
            m_countdown->setVisible(false);
            m_button->setVisible(true);
        }
        // This text is optional: if the recipe lacks it, the frame is hidden so that it takes no
        // place as an empty block.
        const std::string& learned = optionalText(f, kRecipeLearnDescription);
        if (m_description) m_description->setText(learned);
        m_descriptionFrame->setVisible(!learned.empty());
        m_separator->setVisible(true);
        m_buttonArea->setVisible(true);
    } else {
        // An unlearned recipe shows its general description and hides the whole crafting area,
        // leaving only the result above it.
        m_description->setText(f.getString(kRecipeDescription));
        m_descriptionFrame->setVisible(true);
        m_button->setVisible(false);
        m_countdown->setVisible(false);
        m_separator->setVisible(false);
        m_buttonArea->setVisible(false);
    }
    // Lets the button fit its new caption and money first. updateLayout has to run before
    // getWidth, which would otherwise still give the old width. A result below S(520.f) is then
    // fixed at S(520.f), while a longer caption keeps its own width.
    m_button->setAutoWidth(true);
    m_button->updateLayout();
    if (m_button->getWidth() < S(520.f)) {
        m_button->setAutoWidth(false);
        m_button->setSize(S(520.f), m_button->getHeight());
    }
    m_content->setVisible(true);
}

// Adds up frame times and refreshes once they pass half a second: with frames of 0.2 the third
// one, at 0.6, does it. The sum is not reset while there is no recipe or text, so a recipe set
// after a long wait gets its countdown on the next frame.
void Info::update(float dt) {
    m_elapsed += dt;
    if (m_elapsed > 0.5f && m_recipe && m_countdownText) {
        refreshCountdown();
        m_elapsed = 0.f;
    }
    GUIFrame::update(dt);
}

void Info::refreshCountdown() {
    if (!m_recipe || !m_countdownText) return;
    const UserVO* u = user();
    const PropertyBag* record = u ? u->findRecipe(m_recipe->m_fields.getInt(kRecipeId)) : nullptr;
    // Without a record there is nothing to count, so a countdown left from before is hidden.
    if (!record) {
        m_countdown->setVisible(false);
        return;
    }
    // The record is read again each time, so new end moments show up without a rebuild. The button
    // and its action are left as they are, except in the last moment handled by showCountdown.
    // Otherwise they change with the next rebuild.
    const double now = getServerTime();
    const double process = record->getDouble(kRecordProcess);
    const double cooldown = record->getDouble(kRecordCooldown);
    if (process > 0 && now < process)
        showCountdown(process, "Предмет создается. До завершения осталось: %s",
                      Utils::serverInt(m_recipe->m_fields.getDouble(kRecipeProcess)), false);
    else if (cooldown > 0 && now < cooldown)
        showCountdown(cooldown, "Возможность создания будет доступна через: %s",
                      Utils::serverInt(m_recipe->m_fields.getDouble(kRecipeCooldown)), true);
    else
        m_countdown->setVisible(false);
}

// Writes the line and the bar for the time left until end. The first "%s" in the localized format
// is replaced by timeText. The bar fills up during a creation and, with falling set, empties
// during a cooldown.
void Info::showCountdown(double end, const char* format, int duration, bool falling) {
    const double left = end - getServerTime();
    // More time left than the whole duration can't be shown as a share of it: with a duration of
    // 60 and 75 left the frame is hidden. The same goes for an end already past.
    if (left < 0 || left > duration) {
        m_countdown->setVisible(false);
        return;
    }
    const int whole = Utils::serverInt(left);
    std::string line;
    bool last = false;
    // The end is reached but the record has not changed yet. The button is hidden and its action
    // dropped, so an early finish can't be requested any more. The next rebuild chooses both
    // again.
    if (whole == 0) {
        line = localize("Подождите обновления данных.");
        m_action = nullptr;
        m_button->setVisible(false);
        last = true;
    } else {
        line = localize(format);
        const auto at = line.find("%s");
        // A translation without the placeholder is shown as it is, without the time.
        if (at != std::string::npos) line.replace(at, 2, timeText(whole));
    }
    m_countdownLine = line;
    m_countdownText->setText(line);
    // A duration of 0 gives the full bar without dividing.
    double percent = duration > 0 ? (1.0 - left / duration) * 100.0 : 100.0;
    // With a duration of 200 and 50 left, percent is 75 for a creation and 25 for a cooldown. The
    // check at the top keeps left between 0 and duration, so the result stays within 0 to 100.
    if (falling) percent = 100.0 - percent;
    m_bar->setPercent(Utils::serverInteger<int>(percent, 0, 100), true);
    m_bar->setVisible(!last);
    m_countdown->setVisible(true);
}

// Works from the outside inwards, because each step reads the inner width of a frame that has just
// been sized. Before init it only stores the frame's own size.
void Info::setSize(int width, int height) {
    // The layouts below size the panel again: only the outer call lays it out.
    if (m_sizing || !m_content) {
        GUIFrame::setSize(width, height);
        return;
    }
    m_sizing = true;
    GUIFrame::setSize(width, height);
    m_hint->setSize(getInnerWidth(), getInnerHeight());
    m_content->setSize(getInnerWidth(), getInnerHeight());
    const int inner = m_content->getInnerWidth();
    m_schemePanel->setSize(inner, m_schemePanel->getHeight());
    // The 20 is the spacing of m_content between the list and the scheme. An inner height of 600
    // with a scheme of 140 leaves 440 for the list. A panel too low for both gives 0 rather than a
    // negative height.
    m_list->setSize(inner, std::max(0, m_content->getInnerHeight() - m_schemePanel->getHeight() - 20));
    const int listWidth = m_list->getWidth() - S(20.f);
    m_listContent->setSize(listWidth, m_listContent->getHeight());
    for (const auto& frame : {m_ingredientsPanel, m_arrow, m_resultPanel, m_descriptionFrame})
        frame->setSize(listWidth, frame->getHeight());
    m_grid->setSize(m_ingredientsPanel->getInnerWidth(), m_grid->getHeight());
    m_resultRow->setSize(listWidth, m_resultRow->getHeight());
    m_buttonArea->setSize(listWidth, m_buttonArea->getHeight());
    m_countdown->setSize(m_buttonArea->getInnerWidth(), m_countdown->getHeight());
    m_countdownHolder->setSize(m_countdown->getInnerWidth(), m_countdownHolder->getHeight());
    m_progressHolder->setSize(m_countdown->getInnerWidth(), m_progressHolder->getHeight());
    // The text is created for a fixed width, so a new size needs a new one. The old one has to
    // leave the holder first, or both would be stacked there. The style belongs to the view and is
    // pushed again each time.
    if (m_countdownText) m_countdownHolder->removeChild(m_countdownText, true);
    m_countdownText = GUICustomRichTextView::create(static_cast<float>(m_countdownHolder->getInnerWidth()), 0.f);
    RichTextStyle style = m_countdownText->currentStyle();
    style.m_fontPath = getNormalFontPath();
    style.m_color = getNamedColor("standart");
    style.m_hAlign = 2;
    m_countdownText->pushStyle(style);
    m_countdownText->setAutoHeight(true);
    m_countdownHolder->addChild(m_countdownText);
    // The bar also gets its width at creation and is replaced in the same way.
    if (m_bar) m_progressHolder->removeChild(m_bar, true);
    m_bar = GUIProgressBar::createHuge(static_cast<float>(m_progressHolder->getInnerWidth()),
                                       cocos2d::ccColor3B{199, 228, 56});
    m_progressHolder->addChild(m_bar);
    m_description->setSize(listWidth, m_description->getHeight());
    // Run after the widths are set, so that the new ingredient columns and the button are laid out
    // in the final size.
    rebuild(false);
    // Lies above the half-second limit, so the next update fills the new text and bar at once
    // instead of leaving them empty for a while.
    m_elapsed = 1.f;
    // Released last, since rebuild too can cause nested size calls.
    m_sizing = false;
}

void Info::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code, const UiEventPoint& /*point*/) {
    // Other events, and clicks from other widgets, are ignored here.
    if (code == kUiClicked && sender == m_button.get()) clickAction();
}

void Info::clickAction() {
    // Without an action, as during a cooldown or for an unlearned recipe, the click does nothing.
    if (m_action) (this->*m_action)();
}

// Only sends the request. The panel keeps its state until the record changes and rebuild runs
// again.
void Info::startCrafting() {
    if (m_recipe) ScriptClient::useRecipe(m_recipe->m_fields.getInt(kRecipeId));
}

void Info::confirmEarlyFinish() {
    if (!m_recipe) return;
    const int id = m_recipe->m_fields.getInt(kRecipeId);
    auto gui = World::getInstance()->getMainGUI();
    // Without the main GUI the question can't be asked, so no request is sent.
    if (!gui) return;
    std::list<GUIAlertButtonWithTag> buttons;
    // The id is captured by value, so the answer concerns the recipe that was asked about, even if
    // the panel shows another one or is gone by then.
    buttons.emplace_back([id] { ScriptClient::finishRecipe(id); }, localize("Создать"), "Green", 0);
    // An empty function: cancelling sends nothing.
    buttons.emplace_back(std::function<void()>(), localize("Отмена"), "Red", 0);
    gui->showAlert(localize("Создание предмета"),
                   localize("Вы уверены, что хотите оплатить досрочное изготовление предмета?"), buttons, false, true,
                   {});
}

}  // namespace Craft
}  // namespace Professions
}  // namespace Gui
