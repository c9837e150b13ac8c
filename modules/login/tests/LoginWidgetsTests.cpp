// The login pages' building blocks: names, button bars, fields, flags and the terms block.

#include <gtest/gtest.h>

#include "core/names/FontPaths.h"
#include "gui/GUILazySprite.h"
#include "gui/NamedColors.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "modules/login/LoginWidgets.h"
#include "modules/login/tests/LoginScreenTestSupport.h"

namespace {

using namespace Modules::Login;
using qm::test::ToolkitTest;

// Calls the free functions that build the login pages and inspects the widgets they return,
// without a login frame or a server. Several of them return the row or block and hand the inner
// widget back through a reference argument, which is why the tests pass in empty pointers and
// check them afterwards. Lengths go through S() or the module's own width functions on both sides
// of a comparison, so no raw pixel size is expected.
class LoginWidgets : public ToolkitTest {};

// Genders and factions are numbered 1 and 2. An empty prefix gives the bare gender text; otherwise
// prefix, colon and space come first, as in "Пол: мужской".
TEST_F(LoginWidgets, NamesAndColoursOfGendersAndFactions) {
    EXPECT_EQ(getGenderText(2, ""), localizeCopy("женский"));
    EXPECT_EQ(getGenderText(1, "Пол"), localizeCopy("Пол") + ": " + localizeCopy("мужской"));
    EXPECT_EQ(getGenderName(1), localizeCopy("мужчина"));
    EXPECT_EQ(getKindName(2), localizeCopy("Валор"));
    const cocos2d::ccColor3B sadar = getKindColor(1), valor = getKindColor(2);
    EXPECT_EQ((std::vector<int>{sadar.r, sadar.g, sadar.b, valor.r, valor.g, valor.b}),
              (std::vector<int>{164, 0, 1, 56, 93, 131}));
    // The numbers just outside the range on either side. Names and texts throw, but a colour falls
    // back to the named "standart" one, so a caller can colour an unknown faction without a catch.
    for (int bad : {0, 3}) {
        EXPECT_THROW(getGenderName(bad), std::out_of_range);
        EXPECT_THROW(getGenderText(bad, "x"), std::out_of_range);
        EXPECT_THROW(getKindName(bad), std::out_of_range);
        const cocos2d::ccColor3B other = getKindColor(bad), standart = Gui::getNamedColor("standart");
        EXPECT_EQ((std::vector<int>{other.r, other.g, other.b}),
                  (std::vector<int>{standart.r, standart.g, standart.b}));
    }
}

TEST_F(LoginWidgets, ButtonBarPutsTheSpacerBetweenThePresentButtons) {
    const int width = S(1000.f);
    // A default ButtonSpec means that the button is absent: its pointer in the bar stays null and
    // it adds no child.
    ButtonSpec none;
    ButtonSpec right{true, "Right", [] {}, false};
    ButtonBar onlyRight = createButtonBar(width, none, right, false);
    // Lays the bar out before widths and positions are read. The spacer takes width minus one
    // button, which pushes the right button's edge exactly to width.
    onlyRight.bar->updateLayout();
    ASSERT_EQ(onlyRight.bar->getChildren().size(), 2u);
    EXPECT_EQ(onlyRight.left, nullptr);
    EXPECT_EQ(onlyRight.bar->getChildren()[1], onlyRight.right);
    EXPECT_EQ(onlyRight.right->getWidth(), getButtonWidth());
    EXPECT_EQ(onlyRight.bar->getChildren()[0]->getWidth(), width - getButtonWidth());
    EXPECT_EQ(onlyRight.right->getX() + onlyRight.right->getWidth(), width);

    ButtonBar empty = createButtonBar(width, none, none, true);
    // The spacer stays even when there is no button at all.
    ASSERT_EQ(empty.bar->getChildren().size(), 1u);
    EXPECT_EQ(empty.left, nullptr);
    EXPECT_EQ(empty.right, nullptr);

    int clicks = 0;
    ButtonSpec left{true, "Left", [&clicks] { ++clicks; }, true};
    ButtonBar both = createButtonBar(width, left, right, false);
    // Left button, spacer, right button.
    ASSERT_EQ(both.bar->getChildren().size(), 3u);
    both.left->getAction()();
    EXPECT_EQ(clicks, 1);
}

TEST_F(LoginWidgets, AFittedCaptionTakesTheNormalFontFromTheButtonWidthOn) {
    // The boundary belongs to the normal font: one unit below the button width is still large, the
    // button width itself is not.
    const struct {
        int trialWidth;
        const std::string& font;
    } cases[] = {{getButtonWidth() - 1, Gui::getLargeFontPath()},
                 {getButtonWidth(), Gui::getNormalFontPath()},
                 {getButtonWidth() + 1, Gui::getNormalFontPath()}};
    for (const auto& c : cases) EXPECT_EQ(getFittedButtonFont(c.trialWidth), c.font) << c.trialWidth;

    // A long caption overflows the large font: the bar button gets the normal one.
    ButtonSpec longSpec{true, std::string(80, 'W'), [] {}, false};
    ButtonBar bar = createButtonBar(S(1000.f), ButtonSpec{}, longSpec, true);
    ASSERT_NE(bar.right, nullptr);
    // The long caption changes the font, never the width of the button.
    EXPECT_EQ(bar.right->getWidth(), getButtonWidth());
    EXPECT_EQ(bar.right->getLabel()->getFontPath(), Gui::getNormalFontPath());
}

TEST_F(LoginWidgets, ThePhoneFieldTakesDigitsOnlyAndAtMostTen) {
    std::shared_ptr<GUIRichTextEdit> edit;
    auto row = createPhoneField(S(1000.f), getEditWidth(), "Телефон", edit);
    ASSERT_NE(edit, nullptr);
    // The dispatcher hands inserted text to the attached field, so without this the inserts below
    // would not reach it.
    ASSERT_TRUE(edit->attachWithIME());
    auto ime = cocos2d::CCIMEDispatcher::getInstance();
    ime->dispatchInsertText("a", 1);
    EXPECT_EQ(edit->getText(), "");
    ime->dispatchInsertText("7", 1);
    EXPECT_EQ(edit->getText(), "7");
    // The "7" already there leaves room for nine more digits: 123456789 is taken and the last
    // three, 012, are dropped.
    ime->dispatchInsertText("123456789012", 12);
    EXPECT_EQ(edit->getText(), "7123456789");
    edit->detachWithIME();
    // The limit holds for text set by code too: of these 14 digits the first ten stay.
    edit->setText("98765432109876");
    EXPECT_EQ(edit->getText(), "9876543210");
}

TEST_F(LoginWidgets, FieldRowsCarryTheirKindPlaceholderAndAlignment) {
    std::shared_ptr<GUIRichTextEdit> email, password, plain;
    createEmailField(S(1000.f), getEditWidth(), "e-mail", email);
    createPasswordField(S(1000.f), getEditWidth(), "Пароль", password);
    // The second argument arrives as the horizontal alignment, 0 here, while the e-mail row asks
    // for 2.
    plain = createEditBox(getEditWidth(), 0, u"");
    EXPECT_EQ(email->getKeyboardKind(), 1);
    EXPECT_EQ(email->getPlaceholder(), u"e-mail");
    EXPECT_EQ(email->getStyle().m_hAlign, 2);
    EXPECT_FALSE(email->isPassword());
    EXPECT_EQ(password->getKeyboardKind(), 2);
    EXPECT_TRUE(password->isPassword());
    EXPECT_EQ(plain->getStyle().m_hAlign, 0);
    EXPECT_EQ(plain->getWidth(), getEditWidth());
    EXPECT_EQ(plain->getHeight(), S(90.f));
}

TEST_F(LoginWidgets, LanguageFlagsFollowTheLangsMask) {
    auto flagsOf = [](const core::Amf& value) {
        std::vector<std::string> paths;
        const auto row = createLanguageFlags(Varnok::Shard::Description(value));
        for (const auto& child : row->getChildren())
            paths.push_back(std::dynamic_pointer_cast<GUILazySprite>(child)->getPath());
        return paths;
    };
    core::Amf withLangs;
    withLangs["code"].setString("s1");
    // 5 is binary 101: bits 0 and 2 give the ru and de flags in that order, and the clear bit 1
    // adds nothing.
    withLangs["langs"].setInt(5);
    EXPECT_EQ(flagsOf(withLangs), (std::vector<std::string>{"static/data/gui/flags/flag_ru.png",
                                                            "static/data/gui/flags/flag_de.png"}));
    core::Amf without;
    without["code"].setString("s1");
    // A shard without the "langs" member yields an empty row, not a default flag.
    EXPECT_TRUE(flagsOf(without).empty());
}

TEST_F(LoginWidgets, TheTermsCheckBoxStartsChecked) {
    std::shared_ptr<Gui::Default::CheckBox> box;
    // A null frame is accepted while the block is built; here no link is clicked.
    auto block = createTermsAgreement(S(1000.f), nullptr, box);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isChecked());
    // The change callback has run with true: the tick shows.
    const auto& content = std::dynamic_pointer_cast<GUIFrame>(box->getChildren().at(0));
    ASSERT_NE(content, nullptr);
    // Child 1 of the content is the tick, and its visibility has to agree with isChecked.
    EXPECT_TRUE(content->getChildren().at(1)->isVisible());
    ASSERT_EQ(block->getChildren().size(), 2u);
    EXPECT_EQ(block->getChildren()[0], box);
}

// The host must not be empty, and a colon must be followed by digits only: "a.org:" and "a.org:8x"
// both fail. A slash, an @ or a space is refused because it would change which host or path a URL
// built from the domain names.
TEST_F(LoginWidgets, InfoDomainsAreHostsWithAnOptionalPort) {
    const struct {
        const char* domain;
        bool ok;
    } cases[] = {{"127.0.0.1:8443", true}, {"info.example-site.org", true},
                 {"x.org/a@b", false},     {"", false},
                 {"a.org:", false},        {":80", false},
                 {"a.org:8x", false},      {"a b", false},
                 {"user@host", false}};
    for (const auto& c : cases) EXPECT_EQ(isInfoDomain(c.domain), c.ok) << c.domain;
}

}  // namespace
