/*
 * Builds the account management page: a button bar, a filler that takes up spare height, and a
 * password section made of a form and the button that opens it. The section frame listens to its
 * edit boxes and hides or shows its group as editing starts and ends. Changes of visibility end in
 * a shared onChange callback, which fits the filler to the height left. The submit button sends
 * both passwords through the host, and relayout discards all widgets and builds them anew.
 */
#include "gui/GuiUnits.h"
#include "modules/login/pages/Manage.h"

#include "core/names/FontPaths.h"
#include "engine/platform/Platform.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUIFrameButton.h"
#include "game/account/CrossShard.h"
#include "gui/RemainingSpace.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "modules/login/FrameBase.h"
#include "modules/login/LoginWidgets.h"
#include "gui/Tileset.h"

namespace Modules::Login::Page::Manage {

namespace {

const char* const kLargeFont = "static/data/font/large.fnt";
const char* const kFormPanel = "static/data/gui/tilesets/login/panel_light_yellow_";

}  // namespace

// ---- the section ------------------------------------------------------------------------------------

namespace Detail {

SelectableButtonAndFrameFrame::SelectableButtonAndFrameFrame(std::string name, std::shared_ptr<Group> group,
                                                             std::function<void()> onChange)
    : m_name(std::move(name)), m_group(std::move(group)), m_onChange(std::move(onChange)) {}

// Construction takes two stages because setup calls shared_from_this, which works only once a
// shared_ptr owns the object; it could not run from the constructor.
std::shared_ptr<SelectableButtonAndFrameFrame> SelectableButtonAndFrameFrame::create(
    const std::shared_ptr<Group>& group, int width, const std::shared_ptr<GUIFrame>& form,
    const std::shared_ptr<GUIWidget>& button, const std::vector<std::shared_ptr<GUIRichTextEdit>>& edits,
    std::function<void()> onChange, const std::string& name) {
    auto frame = std::make_shared<SelectableButtonAndFrameFrame>(name, group, std::move(onChange));
    frame->setup(width, form, button, edits);
    frame->init();
    return frame;
}

void SelectableButtonAndFrameFrame::setup(int width, const std::shared_ptr<GUIFrame>& form,
                                          const std::shared_ptr<GUIWidget>& button,
                                          const std::vector<std::shared_ptr<GUIRichTextEdit>>& edits) {
    // The negative spacing makes the form and the button overlap by 10 units.
    setLayout(kLayoutVertical, Gui::Units::S(-10.f));
    setLayoutAlign(0x14);
    setAutoHeight(true);
    setWidth(width);
    addChild(form);
    addChild(button);
    // Each box reports to this frame, which is how onWidgetEvent learns that editing started or
    // ended. Null entries in the list are skipped.
    for (const auto& edit : edits)
        if (edit) edit->setTarget(this, 0);
    if (m_group) m_group->push_back(std::static_pointer_cast<GUIFrame>(shared_from_this()));
}

// Applies to the whole group, the calling frame included, and skips frames that have since been
// destroyed. Without a group nothing happens, and onChange is not called either.
void SelectableButtonAndFrameFrame::showGroup(bool visible) {
    if (!m_group) return;
    for (const auto& weak : *m_group)
        if (auto frame = weak.lock()) frame->setVisible(visible);
    if (m_onChange) m_onChange();
}

void SelectableButtonAndFrameFrame::onWidgetEvent(GUIWidget* /*sender*/, int /*eventId*/, int code,
                                                  const UiEventPoint& /*point*/) {
    // While disabled, the frame ignores both the start and the end of editing, so the group's
    // visibility stays as it is.
    if (!m_enabled) return;
    if (code == GUIRichTextEdit::kUiEditingStarted) {
        // showGroup hides this frame too, so it is shown again right after. onChange has by then
        // run with the whole group hidden, hence the second call, which measures the layout with
        // this frame back in it.
        showGroup(false);
        setVisible(true);
        if (m_onChange) m_onChange();
    } else if (code == GUIRichTextEdit::kUiEditingEnded) {
        showGroup(true);
    }
}

void SelectableButtonAndFrameFrame::setSelected(bool on) {
    GUIFrame::setSelected(on);
    // Reads the state back from the base instead of using the argument, so visibility follows what
    // the base actually kept.
    setVisible(isSelected());
}

}  // namespace Detail

// ---- the page ---------------------------------------------------------------------------------------

Frame::Frame(Modules::Login::Detail::FrameBase* host) : PageBase(host, localize("Управление аккаунтом")) {
    build();
}

// The base call comes first because build takes its widths from the page's new inner width. The
// old children must go before build, which would otherwise add a second set beside them.
void Frame::relayout() {
    PageBase::relayout();
    removeAllChildren(true);
    build();
}

void Frame::build() {
    const int spacing = Gui::Units::S(20.f);
    setLayout(kLayoutVertical, spacing);
    setLayoutAlign(0x14);
    const int inner = getInnerWidth();

    m_filler = GUIFrame::create();
    // One list for each build, shared with the section button's action; a rebuild starts with an
    // empty one, so it holds no forms of discarded widgets.
    auto forms = std::make_shared<std::vector<std::shared_ptr<GUIFrame>>>();
    auto separator = createSeparator(inner);
    // The callback is stored in widgets and holds the filler weakly: it does not keep an old
    // filler alive after a rebuild and does nothing once that filler is gone.
    std::weak_ptr<GUIFrame> weakFiller = m_filler;
    const std::function<void()> onChange = [weakFiller] {
        if (auto filler = weakFiller.lock()) Gui::fillRemainingHeight(filler);
    };
    const Section section = buildPasswordSection(inner, spacing, forms, onChange);

    Modules::Login::Detail::FrameBase* host = m_host;
    ButtonSpec back{true, localize("Назад"),
                    [host] {
                        if (host) host->goBack();
                    },
                    false};
    ButtonSpec settings{true, localize("Настройки игры"),
                        [host] {
                            if (host) host->showGameSettingsPage();
                        },
                        false};
    const ButtonBar bar = createButtonBar(inner, back, settings, false);

    addChild(bar.bar);
    addChild(separator);
    addChild(m_filler);
    addChild(section.frame);

    // The form is open from the start.
    if (auto button = std::dynamic_pointer_cast<TextButton>(section.button)) {
        // Runs the button's own action instead of repeating it. This has to follow the addChild
        // calls, since the action ends in onChange, which measures the filler among its siblings.
        // With no action set, the form stays hidden.
        if (const auto& open = button->getAction()) open();
    }
}

// Builds the form, its fields and the button that opens it, and records the form and both edit
// boxes in the members that the getters return. The form is added to forms but left hidden; build
// opens it.
Frame::Section Frame::buildPasswordSection(
    int width, int spacing, const std::shared_ptr<std::vector<std::shared_ptr<GUIFrame>>>& forms,
    const std::function<void()>& onChange) {
    auto sectionFrame = GUIFrame::create();
    sectionFrame->setLayout(kLayoutVertical, 0);
    sectionFrame->setLayoutAlign(0x14);
    sectionFrame->setAutoHeight(true);
    sectionFrame->setWidth(width);

    // The form: the fields column beside the submit button on the light panel.
    auto form = GUIFrame::create();
    form->setAutoHeight(true);
    form->setWidth(width);
    form->setLayout(kLayoutHorizontal, spacing);
    form->setLayoutAlign(6);
    const int padding = Gui::Units::S(20.f);
    form->setPadding(padding, padding, padding, padding);
    // If the tileset cannot be created, the form simply has no background.
    if (auto background = Tileset::create(0, kFormPanel, 8)) form->addDecoration(background);

    auto submit = createYellowButton(Gui::Units::S(290.f), localize("Изменить"), kLargeFont);
    auto fields = GUIFrame::create();
    fields->setLayout(kLayoutVertical, 0);
    fields->setLayoutAlign(6);
    fields->setAutoHeight(true);
    form->addChild(fields);
    form->addChild(submit);
    // Needs both children in the form, so that the submit button's width is taken into account.
    // The password rows below use the resulting inner width and must be created after it.
    Gui::fillRemainingWidth(fields);

    const int editWidth = Gui::Units::S(490.f);
    std::shared_ptr<GUIRichTextEdit> oldEdit;
    std::shared_ptr<GUIRichTextEdit> newEdit;
    auto oldRow = createPasswordField(fields->getInnerWidth(), editWidth, localize("Старый пароль"), oldEdit);
    auto newRow = createPasswordField(fields->getInnerWidth(), editWidth, localize("Новый пароль"), newEdit);
    fields->addChild(newRow);
    fields->addChild(oldRow);
    // Return in the old password goes on to the new one; Return in the new one submits nothing.
    oldEdit->setNextEdit(newEdit);

    Modules::Login::Detail::FrameBase* host = m_host;
    std::weak_ptr<GUIRichTextEdit> weakOld = oldEdit;
    std::weak_ptr<GUIRichTextEdit> weakNew = newEdit;
    // The boxes are held weakly and read at the click, so the request carries the text and the
    // shard selected at that moment. If the host or either box is gone, nothing is sent.
    submit->setAction([host, weakOld, weakNew] {
        auto oldBox = weakOld.lock();
        auto newBox = weakNew.lock();
        if (!host || !oldBox || !newBox) return;
        host->sendChangePasswordRequest(oldBox->getText(), newBox->getText(),
                                        getShardList().getSelectedCode());
    });

    auto sectionButton = createYellowButton(width, localize("Изменить пароль"), kLargeFont);
    {
        std::weak_ptr<GUIFrame> weakForm = form;
        // Hides every listed form, then shows its own, so one form at most is open. The list is
        // shared, so the form pushed after this action is set is still covered. With the single
        // form here, it is hidden and at once shown again.
        sectionButton->setAction([weakForm, forms, onChange] {
            for (const auto& other : *forms) other->setVisible(false);
            if (auto shown = weakForm.lock()) shown->setVisible(true);
            if (onChange) onChange();
        });
    }
    forms->push_back(form);
    form->setVisible(false);

    auto group = std::make_shared<Detail::SelectableButtonAndFrameFrame::Group>();
    auto section = Detail::SelectableButtonAndFrameFrame::create(group, width, form, sectionButton,
                                                                 {oldEdit, newEdit}, onChange, std::string());
    sectionFrame->addChild(section);

    m_form = form;
    m_oldPasswordEdit = oldEdit;
    m_newPasswordEdit = newEdit;
    return {sectionFrame, sectionButton};
}

}  // namespace Modules::Login::Page::Manage
