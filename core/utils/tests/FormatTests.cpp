#include "core/events/BusEventIds.h"
#include "core/amf/Amf.h"
#include "core/events/EventListener.h"
#include "core/events/Model.h"
#include "core/log/Logger.h"
#include "core/thread/MainThreadQueue.h"
#include "core/utils/Format.h"
#include "core/utils/Hooks.h"
#include "core/utils/Random.h"

#include <gtest/gtest.h>

#include <boost/any.hpp>

#include <memory>
#include <string>
#include <vector>

namespace {

using U16 = std::u16string;

class LocalizeMarks : public testing::Test {
protected:
    void SetUp() override {
        Utils::setLocalizeFunction([](const std::string& s) { return "<" + s + ">"; });
    }
    void TearDown() override { Utils::setLocalizeFunction(nullptr); }
};

TEST(FormatString, FeedsValuesAndFallsBackToTheFormat) {
    EXPECT_EQ(formatString("%i of %s", 3, std::string("five")), "3 of five");
    EXPECT_EQ(formatString("%1% + %1% = %2%", 2, 4), "2 + 2 = 4");
    EXPECT_EQ(formatString("%|06X|", 0xFF80u), "00FF80");
    EXPECT_EQ(formatString("%X", -1), "FFFFFFFF");
    EXPECT_EQ(formatString("%.2f", 2.5), "2.50");
    EXPECT_EQ(formatString("%s", "literal"), "literal");
    EXPECT_EQ(formatString("%c", 'x'), "x");
    EXPECT_EQ(formatString("100%%"), "100%");
    // Too few values, too many values, a bad directive: the format itself.
    EXPECT_EQ(formatString("%i and %i", 1), "%i and %i");
    EXPECT_EQ(formatString("%i", 1, 2), "%i");
    EXPECT_EQ(formatString("%1$", 1), "%1$");
}

TEST(FormatString, PatternsOfTheProgram) {
    struct Case {
        std::string result, expected;
    };
    const Case cases[] = {
        {formatString("%s_%i", std::string("hero"), 3), "hero_3"},
        {formatString("%s [%ld]", std::string("Wolf"), 12), "Wolf [12]"},
        {formatString("%s %s", std::string("one")), "%s %s"},
        {formatString("%s", std::string("one"), std::string("two")), "%s"},
        {formatString("%d%%", 5), "5%"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.result, c.expected);
}

namespace {

/// Error records written while it lives (delivered by draining the main-thread queue).
class ErrorRecords : public EventListener {
public:
    ErrorRecords() {
        deliver();
        Model::getInstance()->addListener(BusEvent::kLogRecord, this);
    }
    ~ErrorRecords() override { Model::getInstance()->removeListener(BusEvent::kLogRecord, this); }
    void onEvent(int, EventDispatcher*, const EventParams& params) override {
        auto record = boost::any_cast<std::shared_ptr<Varnok::Log::Record>>(params.at("record"));
        if (record->getCategory() == 1)
            messages.push_back(*record->getSource() + ": " + record->getMessage());
    }
    std::vector<std::string> take() {
        deliver();
        std::vector<std::string> out;
        out.swap(messages);
        return out;
    }

private:
    static void deliver() {
        MainThreadQueue::getInstance()->drain();
        Model::getInstance()->flush();
    }
    std::vector<std::string> messages;
};

}  // namespace

// Texts that crashed or corrupted memory inside boost or the standard library, and other
// directives outside the accepted forms: never handed on, returned as they are, one error record.
TEST(FormatString, RefusedDirectivesComeBackUnchangedWithOneErrorRecord) {
    struct Case {
        const char* format;
        bool withFloat;
    } cases[] = {
        {"%T%%", false},           // tabulation: assertion / heap overflow inside boost
        {"%.9999999f", true},      // precision: stack overflow in the stream
        {"%9999999999U", false},   // width: signed overflow while boost reads it
        {"%257d", false},          // width past the limit
        {"%.257f", true},          // precision past the limit
        {"%257%", false},          // argument number past the limit
        {"%9999999999$d", false},  // argument number overflowing
        {"%tx", false},            // tabulation, the other spelling
        {"%n", false},             // no output directive
        {"%*d", false},            // width from an argument
        {"%I64d", false},          // platform length modifier
        {"%lllld", false},         // more than two length letters
        {"%|06X", false},          // unclosed bars
        {"%|1%|", false},          // an argument number between bars
        {"abc%", false},           // a lone '%' at the end
        {"50% скидка", false},     // a '%' before text
        {"%1$", false},            // an argument number without a conversion
        {"%-+ #0", false},         // flags only
    };
    ErrorRecords records;
    for (const Case& c : cases) {
        const std::string result = c.withFloat ? formatString(c.format, 1.5f) : formatString(c.format, 7);
        EXPECT_EQ(result, c.format);
        EXPECT_FALSE(Utils::detail::formatAcceptable(c.format)) << c.format;
        EXPECT_EQ(
            records.take(),
            std::vector<std::string>{std::string("formatString: refused format text \"") + c.format + "\""})
            << c.format;
    }
    // The same refused text again in a row is not reported again; a different one is.
    EXPECT_EQ(formatString("%T%%", 1), "%T%%");
    EXPECT_EQ(formatString("%T%%", 1), "%T%%");
    EXPECT_EQ(records.take().size(), 1u);
    EXPECT_EQ(formatString("%.9999999f", 2.0), "%.9999999f");
    EXPECT_EQ(records.take().size(), 1u);

    // A long refused text is shown cut, at a character boundary.
    const std::string longText = "%T" + std::string(300, 'x') + "ж";
    EXPECT_EQ(formatString(longText, 1), longText);
    const std::vector<std::string> cut = records.take();
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0], "formatString: refused format text \"%T" + std::string(198, 'x') + "...\"");
}

TEST(FormatString, AcceptedDirectivesAtTheLimits) {
    ErrorRecords records;
    struct Case {
        std::string got, want;
    } cases[] = {
        {formatString("%256d", 1), std::string(255, ' ') + "1"},
        {formatString("%.256f", 0.5), "0.5" + std::string(255, '0')},
        {formatString("%|256X|", 10u), std::string(255, ' ') + "A"},
        {formatString("%-5i|", 3), "3    |"},
        {formatString("%+05d", 42), "+0042"},
        {formatString("% d", 7), " 7"},
        {formatString("%#x", 255), "0xff"},
        {formatString("%ld/%lld/%hhd/%zu", 1L, 2LL, 3, std::size_t(4)), "1/2/3/4"},
        {formatString("%2$s %1$s", "b", "a"), "a b"},
        {formatString("%.f", 2.4), "2"},
        {formatString("%|06|", 5), "000005"},
        {formatString("%e", 1500.0), "1.500000e+03"},
        {formatString("%Lf", 1.25L), "1.250000"},
        {formatString("%u%%", 99u), "99%"},
        {formatString("без директив"), "без директив"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
    EXPECT_TRUE(records.take().empty());
}

TEST(Colors, ParseAndPrint) {
    for (const char* s : {"#FF8000", "0xFF8000", "FF8000", "ff8000", " FF8000"})
        EXPECT_EQ(Utils::parseColor(s), 0xFF8000u) << s;
    EXPECT_EQ(Utils::parseColor("#FFF"), 0u);
    EXPECT_EQ(Utils::parseColor("zzzzzz"), 0u);
    EXPECT_EQ(Utils::parseColor("12345g"), 0x12345u);
    EXPECT_EQ(Utils::parseAmfColor(core::Amf("#00FF00")), 0x00FF00u);
    EXPECT_EQ(Utils::parseAmfColor(core::Amf(5)), 0u);

    EXPECT_EQ(Utils::colorToString(0x00FF00, 1), "0x00FF00");
    EXPECT_EQ(Utils::colorToString(0x00FF00, 2), "#00FF00");
    EXPECT_EQ(Utils::colorToString(0x00FF00, 0), "00FF00");
    EXPECT_EQ(Utils::colorToHtml(0xABCDEF), "#ABCDEF");

    const cocos2d::ccColor3B c = Utils::colorFromInt(0x123456);
    EXPECT_EQ(c.r, 0x12);
    EXPECT_EQ(c.g, 0x34);
    EXPECT_EQ(c.b, 0x56);
    EXPECT_EQ(Utils::colorToInt(c), 0x123456u);
}

TEST(Numbers, Formatting) {
    EXPECT_EQ(Utils::intToString(-42), "-42");
    EXPECT_EQ(Utils::intToHexString(255), "0x0000FF");
    EXPECT_EQ(Utils::formatFloat(2.5, 2), "2.50");
    EXPECT_EQ(Utils::formatFloat(1.0 / 3, 0), "0");
    EXPECT_FLOAT_EQ(Utils::interpolate(1.f, 5.f, 3.f, 0.f), 5.f);
    EXPECT_FLOAT_EQ(Utils::interpolate(0.f, 10.f, 2.5f, 10.f), 2.5f);
    EXPECT_EQ(Utils::splitBits(13), (std::vector<int>{1, 4, 8}));
    EXPECT_TRUE(Utils::splitBits(0).empty());
    EXPECT_TRUE(Utils::splitBits(-1).empty());
}

TEST(Numbers, RandomValuesFollowTheWindowsGenerator) {
    Utils::srand(1);
    // The Windows C library's first values for seed 1.
    EXPECT_EQ(Utils::rand(), 41);
    EXPECT_EQ(Utils::rand(), 18467);
    EXPECT_EQ(Utils::rand(), 6334);
    Utils::srand(12345);
    for (int i = 0; i < 20000; ++i) {
        const int r = Utils::rand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, Utils::kRandMax);
        const float f = Utils::randomFloat();
        ASSERT_GE(f, 0.f);
        ASSERT_LE(f, 1.f);
        const int v = Utils::randomInt(-3, 3);
        ASSERT_GE(v, -3);
        ASSERT_LE(v, 3);
    }
    EXPECT_EQ(Utils::randomInt(7, 7), 7);
    EXPECT_EQ(Utils::randomInt(5, 2), 5);  // empty range: no division by zero
    EXPECT_GE(Utils::randomInt(-2147483647 - 1, 2147483647), -2147483647 - 1);
}

TEST_F(LocalizeMarks, DurationTable) {
    struct Case {
        int seconds;
        bool shortForm;
        int units;
        std::string text;
    };
    const Case cases[] = {
        {90061, false, 2, "1 <д.> 1 <ч.>"},
        {3600, false, 2, "1 <ч.> "},
        {3600, false, 0, "1 <ч.>   "},
        {3725, true, 0, "1<ч>2<м>5<с>"},
        {0, false, 2, "0 <сек>"},
        {-5, false, 2, "0 <сек>"},
        {0, true, 2, "0<с>"},
        {-5, true, 0, "0<с>"},
        {59, false, 1, "59 <сек.>"},
        {86400 * 3 + 5, true, 3, "3<д>"},
        {86400 * 3 + 5, true, 4, "3<д>5<с>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utils::formatDuration(c.seconds, c.shortForm, c.units), c.text)
            << c.seconds << " " << c.units;
    EXPECT_EQ(Utils::splitDuration(90061), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(Utils::splitDuration(-1), (std::vector<int>{0, 0, 0, 0}));
}

TEST(Dates, FormatDateIsDayMonthYear) {
    const std::string d = Utils::formatDate(1394280000);  // 2014-03-08 12:00 UTC
    ASSERT_EQ(d.size(), 8u);
    EXPECT_EQ(d.substr(2), "_03_14");
}

TEST(Case, UpperAndLower) {
    EXPECT_EQ(Utils::toLower("ABC xyz \xD0\x9F"), "abc xyz \xD0\x9F");  // Cyrillic untouched
    EXPECT_EQ(
        Utils::toUpper("abc \xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD1\x91\xD1\x97"),
        "ABC \xD0\x9F\xD0\xA0\xD0\x98\xD0\x92\xD0\x95\xD0\xA2 \xD0\x81\xD0\x87");  // привет ёї -> ПРИВЕТ ЁЇ
    EXPECT_EQ(Utils::toUpperWide(u"straße éÿ ґ яЯ 1-2"), u"STRAßE ÉŸ Ґ ЯЯ 1-2");
}

TEST(Trim, WhiteSpace) {
    std::string s = " \t\v\fhello world\r\n\t";
    EXPECT_EQ(Utils::trim(s), "hello world");
    EXPECT_EQ(s, "hello world");
    std::string blank = " \n";
    EXPECT_EQ(Utils::trim(blank), "");
    U16 w = u" \u0420x\u0420\t";
    EXPECT_EQ(Utils::trimWide(w), u"\u0420x\u0420");
    U16 nb = u"\u00A0x\u2003";
    EXPECT_EQ(Utils::trimWide(nb), u"\u00A0x\u2003");
}

TEST(Split, Pieces) {
    EXPECT_EQ(Utils::replaceAll("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(Utils::replaceAll("abc", "", "x"), "abc");
    EXPECT_EQ(Utils::replaceAll("a.b.c", ".", "::"), "a::b::c");

    EXPECT_EQ(Utils::split("a,,b", ','), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(Utils::split("a,b,", ','), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Utils::split(",a", ','), (std::vector<std::string>{"", "a"}));
    EXPECT_TRUE(Utils::split("", ',').empty());

    std::string t = "a,b,c";
    EXPECT_EQ(Utils::takeToken(t, ','), "a");
    EXPECT_EQ(t, "b,c");
    t = "abc";
    EXPECT_EQ(Utils::takeToken(t, ','), "abc");
    EXPECT_EQ(t, "");
    t = "a,";
    EXPECT_EQ(Utils::takeToken(t, ','), "a");
    EXPECT_EQ(t, "");
    t = "";
    EXPECT_EQ(Utils::takeToken(t, ','), "");

    EXPECT_EQ(Utils::splitWords(u"well-known  word"), (std::vector<U16>{u"well-", u"known", u"word"}));
    EXPECT_EQ(Utils::nextWord(u"ab cd", 3), u"cd");
    EXPECT_TRUE(Utils::splitWords(u" \t ").empty());

    // The first separator of the list that occurs anywhere in the rest wins.
    EXPECT_EQ(Utils::splitBySeparators(u"a;b,c;d", {u",", u";"}), (std::vector<U16>{u"a;b", u"c", u"d"}));
    EXPECT_EQ(Utils::splitBySeparators(u"a<br>b<br>", {u"<br>"}), (std::vector<U16>{u"a", u"b"}));
    EXPECT_EQ(Utils::splitBySeparators(u"abc", {u"", u"x"}), (std::vector<U16>{u"abc"}));
    EXPECT_EQ(Utils::splitBySeparators(u"", {u"x"}), (std::vector<U16>{u""}));
}

TEST(Paths, Pieces) {
    EXPECT_EQ(Utils::getBaseName("a/b/name.png"), "name");
    EXPECT_EQ(Utils::getBaseName("a/b/name"), "name");
    EXPECT_EQ(Utils::getBaseName("dir.x/name.png"), "");
    EXPECT_EQ(Utils::getBaseName("name.tar.gz"), "name");
    EXPECT_EQ(Utils::getBaseName(""), "");
    EXPECT_EQ(Utils::getDirectory("a/b\\c.txt"), "a/b");
    EXPECT_EQ(Utils::getDirectory("file.txt"), "");
    EXPECT_EQ(Utils::getDirectory(""), "");
    EXPECT_EQ(Utils::lastPathSeparator("a\\b/c"), 3u);
    EXPECT_EQ(Utils::lastPathSeparator("abc"), std::string::npos);
    EXPECT_EQ(Utils::stripExtension("a/b.c.d"), "a/b");
    EXPECT_EQ(Utils::stripExtension("abc"), "abc");
    // The file stem: after the last "/", up to the first "." after it.
    EXPECT_EQ(Utils::getFileStem("static/data/arena/male_default_body.tar"), "male_default_body");
    EXPECT_EQ(Utils::getFileStem("items/v1.2/boot.pack.tar"), "boot");
    EXPECT_EQ(Utils::getFileStem("boot"), "boot");
    EXPECT_EQ(Utils::getFileStem("dir/"), "");
    EXPECT_EQ(Utils::getFileStem(""), "");
}

TEST(CommandLineValue, Table) {
    struct Case {
        const char* text;
        const char* prefix;
        const char* seps;
        const char* value;
    };
    const Case cases[] = {
        {"x=1;lang=ru;y=2", "lang=", ";", "ru"},
        {"lang=[(a;b)]", "lang=", ";", "a;b"},
        {"x=1;y=2", "lang=", ";", ""},
        {"first;second", "", ";", "first"},
        {"state:3,delay:20}", "delay:", ",{}", "20"},
        {"--account=bob --user=7", "--user=", " ,;\n", "7"},
        {"lang=", "lang=", ";", ""},
        {"v=[(abc)]x", "v=", ";", "abc"},
        {"v=ab)][(cd", "v=", ";", "cd"},
        {"v=[(a;b;c", "v=", ";", "[(a"},
        {"v=[(a;b]", "v=", ";", "a;b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(getCommandLineValue(std::string(c.text), c.prefix, c.seps), c.value) << c.text;
    }
    EXPECT_EQ(getCommandLineValue(U16(u"token=abc;lang=de\n"), U16(u"lang="), U16(u";\n")), u"de");
    EXPECT_EQ(getCommandLineValue(U16(u"token=[(x;y)];"), U16(u"token="), U16(u";\n")), u"x;y");
}

// The instances the log window and the ships progress bar use: one float, two floats, and int,
// text, int, double.
TEST(FormatString, InstancesOfTheLogWindowAndTheProgressBar) {
    struct Case {
        std::string got, want;
    };
    const Case cases[] = {
        {formatString("Log: %.2fMb", 1.5f), "Log: 1.50Mb"},
        {formatString("Log: %.2fMb", 0.f), "Log: 0.00Mb"},
        {formatString("Mem: %.2f(%.2f)Mb", 12.25f, 20.f), "Mem: 12.25(20.00)Mb"},
        {formatString("%i/%i", 3.f, 10.f), "3/10"},
        {formatString("%i/%i", 2.5f, 10.f), "2.5/10"},
        {formatString("%i/%i", 1234567.f, 2000000.f), "1.23457e+06/2e+06"},
        {formatString("userId: %ld; username: %s; level: %ld; time: %f\n", 7, std::string("Марта"), 12, 0.5),
         "userId: 7; username: Марта; level: 12; time: 0.500000\n"},
        // A count of values that does not match, or a lone percent sign: the text unchanged.
        {formatString("Log: %.2fMb", 1.f, 2.f), "Log: %.2fMb"},
        {formatString("Mem: %.2f(%.2f)Mb", 1.f), "Mem: %.2f(%.2f)Mb"},
        {formatString("Log: %.2fMb %", 1.f), "Log: %.2fMb %"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

// Two values into printf directives: a count of directives that does not match gives the format.
TEST(FormatString, TwoValuesOrTheFormatItself) {
    EXPECT_EQ(formatString("%i/%i", 3, 5), "3/5");
    EXPECT_EQ(formatString("%i", 3, 5), "%i");
    EXPECT_EQ(formatString("%i %i %i", 3, 5), "%i %i %i");
    EXPECT_EQ(formatString("%s %d", std::string("Новое звание"), 2), "Новое звание 2");
    EXPECT_EQ(formatString("%d%%", 35), "35%");
    EXPECT_EQ(formatString(std::string("%s: %s"), std::string("а"), std::string("б")), "а: б");
}

// Reference values of the short form: suffix steps of 1000, the decimals dropped from ten units
// of a suffix on (when asked), rounding down or up in the last decimal.
TEST(FormatShortNumber, ReferenceValues) {
    struct Case {
        int value;
        int precision;
        bool wholeFromTen;
        bool roundUp;
        const char* want;
    };
    const Case cases[] = {
        {0, 2, true, false, "0"},
        {999, 2, true, false, "999"},
        {1000, 2, true, false, "1.00k"},
        {1500, 2, true, false, "1.50k"},
        {12345, 2, true, false, "12k"},
        {-2500000, 2, true, false, "-2.50M"},
        {2147483647, 2, true, false, "2.14G"},
        {-2147483647 - 1, 2, true, false, "-2.14G"},
        {10000, 2, false, false, "10.00k"},
        {1500, 1, true, false, "1.5k"},
        {1200, 1, true, false, "1.2k"},
        {1550, 1, true, true, "1.6k"},
        {1999, 2, true, false, "1.99k"},
        {1991, 2, true, true, "2.00k"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatShortNumber(c.value, c.precision, c.wholeFromTen, c.roundUp), c.want)
            << c.value << " " << c.precision << c.wholeFromTen << c.roundUp;
}

// Values past the int range: the monster's health and the like, shortened with one decimal; past
// "T" there is no larger suffix and the count of "T" grows.
TEST(FormatShortNumber, DoubleValuesStayAtTheLastSuffix) {
    const std::pair<double, const char*> cases[] = {
        {1500, "1.5k"}, {12345, "12k"}, {999, "999"}, {-2500, "-2.5k"}, {1e15, "1000T"}, {4.2e12, "4.2T"}, {59.5, "59.5"}};
    for (const auto& [value, want] : cases) EXPECT_EQ(formatShortNumber(value, 1, true, false), want) << value;
}

}  // namespace

// The payment pages' shapes: URLs with a host, an id and a tail; prices as doubles into %i and %f;
// a setting without a directive; the page caption with a std::string format.
TEST(FormatString, PaymentAndPagingShapes) {
    struct Case {
        std::string got, want;
    };
    const Case cases[] = {
        {formatString("https://%s/pp.php?uid=%i%s", std::string("h"), 7, std::string()), "https://h/pp.php?uid=7"},
        {formatString("$%i", 26.0), "$26"},
        {formatString("$%i", 2.5), "$2.5"},
        {formatString("?uid=%i&payType=%i&goldMode=%s&sum=%f", 7, 3, "gold", 1.5),
         "?uid=7&payType=3&goldMode=gold&sum=1.500000"},
        {formatString(std::string("https://pay.example/sms"), 7), "https://pay.example/sms"},
        {formatString(std::string("Страница %i из %i"), 2, 7), "Страница 2 из 7"},
        {formatString(std::string("%i из %i, %i"), 2, 7), "%i из %i, %i"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}
