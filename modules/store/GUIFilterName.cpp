/*
 * Puts a caption beside a text field and passes the field's submit event on to a callback. The
 * constructor gives the field the width that the caption leaves and makes this frame its target.
 * onWidgetEvent then drops everything but the submit code of that field and hands the arguments
 * over unchanged.
 */
#include "modules/store/GUIFilterName.h"

#include <algorithm>

#include "core/names/FontPaths.h"

#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/richtext/RichTextStyle.h"

using Gui::Units::S;

namespace {

const char* const kNameFieldTileset = "static/data/gui/tilesets/general/edit_fields/edit_small_normal_";

}  // namespace

GUIFilterName::GUIFilterName(int width, Callback callback) : m_callback(std::move(callback)) {
    const int spacing = S(4.f);
    setLayout(kLayoutHorizontal, spacing);
    setLayoutAlign(kAlignCenterX | kAlignCenterY);
    setPadding(S(8.f), S(8.f), S(8.f), S(8.f));
    setAutoWidth(true);
    setAutoHeight(true);
    m_caption = GUILabel::create(Utils::replaceAll(localize("Название предмета") + ":", " ", "\n"),
                                 "static/data/font/normal_bold.fnt", 0, 1, false);
    m_caption->setColor(cocos2d::ccColor3B{64, 32, 0});
    RichTextStyle style;
    style.m_color = Gui::getNamedColor("title");
    style.setFont("static/data/font/large.fnt");
    style.setBold(true);  // the family's second face
    auto frame = Tileset::create(0, kNameFieldTileset, 8);
    // As tall as the field's frame, and at least as tall as a line of its text: lower, the
    // field's clip cuts the line's top.
    const int lineHeight = GUILabel::create("Ag", Gui::getLargeBoldFontPath(), 0, 0, false)->getHeight();
    // Without the tileset the height starts from 44 units and the field gets no background. For
    // example, a frame of 44 and a text line of 40 give max(44, 40 + 8) = 48.
    const int height = std::max(frame ? frame->getBordersHeight() : S(44.f), lineHeight + S(8.f));
    // The side padding is not taken off here, so width covers the caption, the spacing and the
    // field. A width of 400 with spacing 4 and a caption of 120 leaves 276; a caption wider than
    // the space gives 0, not a negative size.
    const int fieldWidth = std::max(0, width - spacing - m_caption->getWidth());
    m_edit = GUIRichTextEdit::create(
        cocos2d::CCSize(static_cast<float>(fieldWidth), static_cast<float>(height)), true, style, true);
    if (frame) m_edit->setBackground(frame);
    m_edit->setTarget(this, 0);
    addChild(m_caption);
    addChild(m_edit);
}

GUIFilterName::~GUIFilterName() = default;

void GUIFilterName::setText(const std::string& text) { m_edit->setText(text); }

void GUIFilterName::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (sender != m_edit.get() || code != GUIRichTextEdit::kUiSubmitted) return;
    // Calling an empty std::function throws, so a filter made without a callback ignores the
    // submit.
    if (m_callback) m_callback(sender, eventId, code, point);
}
