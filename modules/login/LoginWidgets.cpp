#include "gui/GuiUnits.h"
#include "modules/login/LoginWidgets.h"

#include <unordered_map>

#include "base/PlatformFiles.h"
#include "core/log/Logger.h"
#include "core/names/FontPaths.h"
#include "engine/platform/Platform.h"
#include "game/account/CrossShard.h"
#include "gui/ButtonTemplates.h"
#include "gui/DefaultStyles.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/NamedColors.h"
#include "gui/RemainingSpace.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "modules/login/FrameBase.h"

namespace Modules::Login {

namespace {

constexpr float kEditHeight = 90.f;
const char* const kEditNormal = "static/data/gui/tilesets/general/edit_fields/edit_small_normal_";
const char* const kEditSelected = "static/data/gui/tilesets/general/edit_fields/edit_small_selected_";
const char* const kGreenNormalH44 = "static/data/gui/tilesets/general/buttons/btn_light_green_shadow_h44_";
const char* const kYellowPressedH44 =
    "static/data/gui/tilesets/general/buttons/btn_light_yellow_pressed_h44_";

template <class T>
const T& lookup(const std::unordered_map<int, T>& table, int value) {
    const auto found = table.find(value);
    if (found == table.end()) throw std::out_of_range("invalid unordered_map<K, T> key");
    return found->second;
}

const std::unordered_map<int, std::string>& genderNouns() {
    static const std::unordered_map<int, std::string> table{{1, "мужчина"}, {2, "женщина"}};
    return table;
}
const std::unordered_map<int, std::string>& genderAdjectives() {
    static const std::unordered_map<int, std::string> table{{1, "мужской"}, {2, "женский"}};
    return table;
}
const std::unordered_map<int, std::string>& kindNames() {
    static const std::unordered_map<int, std::string> table{{1, "Садар"}, {2, "Валор"}};
    return table;
}
const std::unordered_map<int, cocos2d::ccColor3B>& kindColours() {
    static const std::unordered_map<int, cocos2d::ccColor3B> table{{1, {164, 0, 1}}, {2, {56, 93, 131}}};
    return table;
}

std::shared_ptr<TextButton> createColouredButton(bool green, int width, const std::string& caption,
                                                 const std::string& fontPath) {
    return green ? createGreenButton(width, caption, fontPath) : createYellowButton(width, caption, fontPath);
}

std::shared_ptr<TextButton> createBarButton(const ButtonSpec& spec, bool fitCaption) {
    if (!spec.present) return nullptr;
    std::string font = Gui::getLargeFontPath();
    if (fitCaption) {
        auto trial = createColouredButton(spec.green, 0, spec.caption, Gui::getLargeFontPath());
        trial->setAutoWidth(true);
        trial->updateLayout();
        font = getFittedButtonFont(trial->getWidth());
    }
    auto button = createColouredButton(spec.green, getButtonWidth(), spec.caption, font);
    button->setAction(spec.action);
    return button;
}

}  // namespace

// ---- names ----------------------------------------------------------------------------------------

std::string getGenderName(Gender gender) {
    return localizeCopy(lookup(genderNouns(), gender));
}

std::string getGenderText(Gender gender, const std::string& label) {
    const std::string adjective = localizeCopy(lookup(genderAdjectives(), gender));
    if (label.empty()) return adjective;
    return localizeCopy(label) + ": " + adjective;
}

std::string getKindName(Kind kind) {
    return localizeCopy(lookup(kindNames(), kind));
}

cocos2d::ccColor3B getKindColor(Kind kind) {
    // One odd record from the server must not abort a whole list: other values get "standart".
    const auto found = kindColours().find(kind);
    return found == kindColours().end() ? Gui::getNamedColor("standart") : found->second;
}

// ---- sizes ----------------------------------------------------------------------------------------

int getButtonWidth() {
    return Gui::Units::S(480.f);
}

int getEditWidth() {
    return Gui::Units::S(520.f);
}

// ---- buttons --------------------------------------------------------------------------------------

std::shared_ptr<TextButton> createTextButton(int width, const std::string& caption,
                                             const std::string& normalPrefix,
                                             const std::string& pressedPrefix, const std::string& fontPath) {
    auto label = GUILabel::create(caption, fontPath, 0, 0, false);
    const cocos2d::ccColor3B title = Gui::getNamedColor("title");
    label->setColor(title);
    Gui::Button::TextForm form{label, false, false, width, Gui::Units::S(20.f), 0, Gui::Units::S(20.f), 0};
    return TextButton::create(
        label, title, [] {}, normalPrefix, Gui::Button::PressedLook(pressedPrefix), form);
}

std::shared_ptr<TextButton> createGreenButton(int width, const std::string& caption,
                                              const std::string& fontPath) {
    return createTextButton(width, caption, kGreenNormalH44,
                            Gui::Default::getGreenGreenPressedButtonTilesetH44Ref(), fontPath);
}

std::shared_ptr<TextButton> createYellowButton(int width, const std::string& caption,
                                               const std::string& fontPath) {
    return createTextButton(width, caption, Gui::Default::getLightYellowShadowButtonTilesetH44Ref(),
                            kYellowPressedH44, fontPath);
}

std::shared_ptr<Gui::Button::ClickableTilesetButton> createLightGreenTextButton(
    const std::string& caption, std::function<void()> action) {
    auto button = Gui::Default::createLightGreenTextButton(caption, nullptr);
    button->setAction(std::move(action));
    return button;
}

std::shared_ptr<Gui::Button::ClickableTilesetButton> createLightYellowTextButton(
    const std::string& caption, std::function<void()> action) {
    auto button = Gui::Default::createLightYellowTextButton(caption, nullptr);
    button->setAction(std::move(action));
    return button;
}

const std::string& getFittedButtonFont(int trialWidth) {
    return trialWidth < getButtonWidth() ? Gui::getLargeFontPath() : Gui::getNormalFontPath();
}

ButtonBar createButtonBar(int width, const ButtonSpec& left, const ButtonSpec& right, bool fitCaption) {
    ButtonBar result;
    result.bar = GUIFrame::create(width, 0);
    result.bar->setLayout(GUIFrame::kLayoutHorizontal, 0);
    result.bar->setLayoutAlign(0x14);
    result.bar->setAutoHeight(true);
    result.left = createBarButton(left, fitCaption);
    result.right = createBarButton(right, fitCaption);
    auto spacer = GUIFrame::create();
    if (result.left) result.bar->addChild(result.left);
    result.bar->addChild(spacer);
    if (result.right) result.bar->addChild(result.right);
    Gui::fillRemainingWidth(spacer);
    return result;
}

// ---- fields ---------------------------------------------------------------------------------------

std::shared_ptr<GUIRichTextEdit> createEditBox(int width, KeyboardKind keyboard,
                                               const std::u16string& placeholder) {
    RichTextStyle style;
    style.setFont(Gui::getLargeFontPath());
    // "oliveDrab", lightened in its hue: its thin small glyphs read at 3:1 on the darkened field.
    style.m_color = Gui::readableOn(Gui::getNamedColor("oliveDrab"), Gui::Default::getLightTextEditTint(), 8.0);
    style.m_hAlign = placeholder.empty() ? 0 : 2;
    auto edit = GUIRichTextEdit::create(
        cocos2d::CCSize(static_cast<float>(width), static_cast<float>(Gui::Units::S(kEditHeight))), true, style);
    // The shared field is light; darkened, it carries the fields' light green text.
    auto background = Tileset::create(0, kEditNormal, 8);
    if (background) background->setColor(Gui::Default::getLightTextEditTint());
    edit->setBackground(background);
    edit->setFocusBackground(Tileset::create(0, kEditSelected, 8));
    edit->setKeyboardKind(keyboard);
    edit->setPlaceholder(placeholder);
    return edit;
}

std::shared_ptr<GUIFrame> createLabelledField(int rowWidth, int editWidth, const std::string& label,
                                              const std::u16string& placeholder, KeyboardKind keyboard,
                                              std::shared_ptr<GUIRichTextEdit>& edit) {
    auto row = GUIFrame::create(rowWidth, 0);
    row->setLayout(GUIFrame::kLayoutHorizontal, 0);
    row->setLayoutAlign(6);
    row->setAutoHeight(true);
    edit = createEditBox(editWidth, keyboard, placeholder);
    auto column = GUIFrame::createAutoSized();
    column->setLayout(GUIFrame::kLayoutHorizontal, 4);
    column->setLayoutAlign(3);
    auto text = GUILabel::create(label + ":", Gui::getLargeFontPath(),
                                 row->getInnerWidth() - edit->getWidth(), 0, false);
    text->setColor(Gui::getNamedColor("title"));
    column->addChild(text);
    row->addChild(column);
    row->addChild(edit);
    return row;
}

namespace {
std::u16string placeholderOf(std::string&& text) {
    return utf8ToUtf16(localize(std::move(text)));
}
}  // namespace

std::shared_ptr<GUIFrame> createEmailField(int rowWidth, int editWidth, const std::string& label,
                                           std::shared_ptr<GUIRichTextEdit>& edit) {
    return createLabelledField(rowWidth, editWidth, label, placeholderOf("e-mail"), 1, edit);
}

std::shared_ptr<GUIFrame> createPasswordField(int rowWidth, int editWidth, const std::string& label,
                                              std::shared_ptr<GUIRichTextEdit>& edit) {
    auto row = createLabelledField(rowWidth, editWidth, label, placeholderOf("пароль"), 2, edit);
    edit->setPassword(true);
    return row;
}

std::shared_ptr<GUIFrame> createPhoneField(int rowWidth, int editWidth, const std::string& label,
                                           std::shared_ptr<GUIRichTextEdit>& edit) {
    auto row = createLabelledField(rowWidth, editWidth, label, placeholderOf("номер телефона"), 0, edit);
    edit->setInputMode(1);
    edit->setMaxLength(10);
    return row;
}

std::shared_ptr<GUIFrame> createCharacterNameField(int rowWidth, int editWidth,
                                                   std::shared_ptr<GUIRichTextEdit>& edit) {
    return createLabelledField(rowWidth, editWidth, localize("Имя персонажа"), placeholderOf("имя"), 0, edit);
}

std::shared_ptr<GUIFrame> createResetCodeField(int rowWidth, int editWidth,
                                               std::shared_ptr<GUIRichTextEdit>& edit) {
    return createLabelledField(rowWidth, editWidth, localize("Код сброса пароля"), placeholderOf("код"), 0,
                               edit);
}

// ---- other pieces ---------------------------------------------------------------------------------

std::shared_ptr<GUISeparator> createSeparator(int width) {
    auto separator = GUISeparator::create("static/data/gui/separators/horizontal_yellow.png", width, false);
    separator->setHeight(0);
    return separator;
}

std::shared_ptr<GUIFrame> createLanguageFlags(const Varnok::Shard::Description& shard) {
    auto row = GUIFrame::createAutoSized();
    row->setLayout(GUIFrame::kLayoutHorizontal, 6);
    row->setLayoutAlign(0x14);
    const int langs = shard.getLangs();
    for (const auto& language : getShardLanguages())
        if (langs & language.second)
            row->addChild(
                GUILazySprite::create("static/data/gui/flags/flag_" + language.first + ".png", 0.f));
    return row;
}

std::shared_ptr<GUIFrame> createTermsAgreement(int width, Detail::FrameBase* host,
                                               std::shared_ptr<Gui::Default::CheckBox>& checkBox) {
    auto result = GUIFrame::create(width, 0);
    result->setLayout(GUIFrame::kLayoutVertical, 20);
    result->setLayoutAlign(0x11);
    result->setAutoHeight(true);
    auto links = GUIFrame::createAutoSized();
    links->setLayout(GUIFrame::kLayoutHorizontal, 20);
    links->setLayoutAlign(0x14);
    auto privacy = Gui::Default::createLightYellowTextButton(
        localize("Политика конфиденциальности"), [host] { openInfoPage(host, "/about/agreement_mobile/"); });
    auto terms = Gui::Default::createLightYellowTextButton(
        localize("Условия обслуживания"), [host] { openInfoPage(host, "/about/terms_mobile/"); });
    links->addChild(terms);
    links->addChild(privacy);
    checkBox = Gui::Default::createYellowCheckBox(localize("Я согласен с политикой и условиями"));
    checkBox->setChecked(true);
    result->addChild(checkBox);
    result->addChild(links);
    return result;
}

void openInfoPage(Detail::FrameBase* host, const std::string& path) {
    if (!host) return;
    const ShardList& list = getShardList();
    if (list.getShards().find(list.getSelectedCode()) == list.getShards().end()) {
        Varnok::Log::Logger::getInstance()->write(1, "openInfoPage",
                                                  "no selected shard in the list: " + list.getSelectedCode());
        return;
    }
    const std::string& domain = list.getSelected().getString(Varnok::Shard::Description::kInfoDomain);
    host->openUrl("https://" + domain + path);
}

std::shared_ptr<Gui::Default::CheckBox> createGreenCheckBox(const std::string& caption) {
    return Gui::Default::createGreenCheckBox(caption);
}

std::shared_ptr<Gui::Default::CheckBox> createYellowCheckBox(const std::string& caption) {
    return Gui::Default::createYellowCheckBox(caption);
}

bool isInfoDomain(const std::string& domain) {
    std::size_t at = 0;
    auto isHostChar = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
               c == '-';
    };
    while (at < domain.size() && isHostChar(domain[at])) ++at;
    if (at == 0) return false;
    if (at == domain.size()) return true;
    if (domain[at] != ':' || at + 1 == domain.size()) return false;
    for (++at; at < domain.size(); ++at)
        if (domain[at] < '0' || domain[at] > '9') return false;
    return true;
}

}  // namespace Modules::Login
