/*
 * Builds a row of an icon and a number label, with font and colour taken from a rich text style.
 * The short create fills in a default bold style and passes it to the full one, which constructs
 * the row and then calls init.
 */
#include "world/widgets/GUIHonor.h"

#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/NamedColors.h"

GUIHonor::GUIHonor(bool big, bool second, const RichTextStyle& style) : m_style(style) {
    setLayout(kLayoutHorizontal, 0);
    setLayoutAlign(kAlignLeft | kAlignCenterY);
    setAutoWidth(true);
    setAutoHeight(true);
    // The two flags pick one of four files: second and big together give honor2IconBig.png,
    // neither gives honorIcon.png.
    auto icon = GUISprite::create(formatString("static/data/gui/icons/%s%s.png", second ? "honor2" : "honor",
                                               big ? "IconBig" : "Icon"));
    m_label = GUILabel::create("", m_style.m_fontPath, 0, 0, false);
    m_label->setColor(m_style.m_color);
    addChild(icon);
    addChild(m_label);
}

GUIHonor::~GUIHonor() = default;

std::shared_ptr<GUIHonor> GUIHonor::create(bool big, bool second) {
    RichTextStyle style;
    style.setFont(big ? Gui::getLargeFontPath() : Gui::getNormalFontPath());
    style.setBold(true);
    style.m_color = Gui::getNamedColor("standart");
    return create(big, second, style);
}

std::shared_ptr<GUIHonor> GUIHonor::create(bool big, bool second, const RichTextStyle& style) {
    auto honor = std::make_shared<GUIHonor>(big, second, style);
    honor->init();
    return honor;
}

void GUIHonor::setValue(int value) {
    if (m_label) m_label->setText(Utils::intToString(value));
}
