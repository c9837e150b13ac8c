// The generated configurations list every table with its stamp, and the generator's stamp rules and
// options on a folder of its own.

#include "devserver/content/tests/GeneratedContentFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <vector>
#include <string>
#include <vector>
#include "base/PlatformFiles.h"
#include "core/amf/Amf.h"
#include "devserver/content/DragonFacts.h"
#include "devserver/content/AchievementFacts.h"
#include "devserver/content/BankFacts.h"
#include "devserver/content/CollectionFacts.h"
#include "devserver/content/ContentWriter.h"
#include "devserver/content/SpellBookFacts.h"
#include "devserver/content/DragonFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/content/swf/SwfContent.h"

namespace qm::test {
namespace {

using namespace generated;
using qm::devcontent::kLanguages;

// Checks the generated content in two ways. The plain tests read the tables the build already
// wrote, through the shared loading helper, and compare them with the fact constants or with fixed
// values. The fixture tests run the generator or the stamp book in a temporary folder with a clock
// value they choose, so stamps are predictable and the built tables stay untouched. One fixture
// test also reads the built settings, to contrast them with its own run.
TEST(GeneratedContent, EveryConfigurationListsEveryTableWithAStampAndARelativePath) {
    const std::size_t keys = qm::devcontent::tableKeys().size();
    // Pins the number of tables, so adding or removing one means changing this number. It is fatal
    // because the entry count below is derived from it: 184 keys give 185 entries under
    // "templates".
    ASSERT_EQ(keys, 184u);
    for (const char* lang : kLanguages) {
        SCOPED_TRACE(lang);
        const core::Amf config = load(std::string(lang) + "/Config.amf");
        const core::Amf& templates = config.get("templates");
        EXPECT_EQ(templates.members().size(), keys + 1);
        for (auto it = templates.membersBegin(); it != templates.membersEnd(); ++it)
            EXPECT_GT(it->second.get("mtime").toInt(), 0) << it->first;
        // The path is relative and starts with the language, so "ru" gives "ru/data/".
        const std::string path = config.get("settings").get("pathAmfObjects").toString();
        EXPECT_EQ(path, std::string(lang) + "/data/");
        EXPECT_EQ(config.get("settings").get("langs").members().size(), 5u);
        // The chat languages: id to code, the codes of the generated flags.
        for (std::size_t i = 0; i < std::size(qm::devcontent::kLanguages); ++i)
            EXPECT_EQ(config.get("settings").get("langs").get(std::to_string(i)).toString(),
                      qm::devcontent::kLanguages[i]);
        // Every table the configuration names is on disk.
        for (const auto& key : qm::devcontent::tableKeys()) {
            // The file name depends on the key and the language, so the lookup is repeated for
            // each language; stat returning 0 shows that the file exists, not that it parses.
            struct stat st;
            EXPECT_EQ(
                ::stat((bin() + "/devserver/content/" + qm::devcontent::tableFile(key.key, lang)).c_str(),
                       &st),
                0)
                << key.key;
        }
    }
    const core::Amf versions = load("data/mobileVersions.amf");
    EXPECT_EQ(versions.get("clientMin").toString(), "3.8.0");
    EXPECT_EQ(versions.get("clientCurrent").toString(), "3.8.9");
    EXPECT_EQ(load("data/settings.amf").get("downloadAllCounter").toInt(), 1);
    // Tests that the key is absent, which an empty value would not satisfy.
    EXPECT_FALSE(load("data/settings.amf").hasKey("promoVideoDesktop"));
}

// GoogleTest builds a new fixture object for each test, so no test sees files or stamps left by
// another.
class ContentFolder : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/qm_content_XXXXXX";
        // mkdtemp overwrites the six X characters in place, which is why the pattern is a writable
        // array and not a pointer to a literal. A fatal failure here keeps the test body from
        // running.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
    }
    // Runs after a failed assertion in the body too, so a broken run does not leave its folder
    // behind.
    void TearDown() override { std::system(("rm -rf '" + m_root + "'").c_str()); }

    // Sends both outputs below the temporary folder while the inputs come from the build. The
    // caller passes the time instead of reading the clock, so a test can repeat a run at a chosen
    // moment.
    qm::devcontent::GenerateOptions options(long long now) const {
        qm::devcontent::GenerateOptions o;
        o.resourceRoot = m_root + "/res";
        o.contentDir = m_root + "/content";
        o.fieldsFile = QM_CONTENT_FIELDS_FILE;
        o.font = bin() + "/fonts/DejaVuSans.ttf";
        o.cjkFont = bin() + "/fonts/wqy-microhei.ttc";
        o.testTone = QM_CONTENT_TEST_TONE_FILE;
        o.now = now;
        return o;
    }

    std::string m_root;
};

TEST_F(ContentFolder, ARunOverUnchangedContentChangesNoByteAndNoStamp) {
    std::string error;
    ASSERT_TRUE(qm::devcontent::generate(options(1000), error)) << error;
    const std::string config = readBytes(m_root + "/content/ru/Config.amf");
    const std::string stamps = readBytes(m_root + "/content/stamps.amf");
    ASSERT_FALSE(config.empty());
    // Taken between the two runs: the inode has to be noted before the second run could replace
    // the file.
    struct stat before;
    ASSERT_EQ(::stat((m_root + "/content/data/areas.amf").c_str(), &before), 0);

    // The later time is the point of the second run: a stamp taken afresh would be 5000 instead of
    // 1000 and would change both files compared below.
    ASSERT_TRUE(qm::devcontent::generate(options(5000), error)) << error;
    EXPECT_EQ(readBytes(m_root + "/content/ru/Config.amf"), config);
    EXPECT_EQ(readBytes(m_root + "/content/stamps.amf"), stamps);
    struct stat after;
    ASSERT_EQ(::stat((m_root + "/content/data/areas.amf").c_str(), &after), 0);
    // Equal bytes alone would not reveal a file replaced by an identical copy; a changed inode
    // does.
    EXPECT_EQ(before.st_ino, after.st_ino);  // not rewritten
}

TEST_F(ContentFolder, AChangedFileGetsALargerStampAndTheOthersKeepTheirs) {
    const std::string root = m_root + "/book";
    {
        // This book lives in its own block and is saved before the loop, so the later books can
        // learn the stamps only from disk.
        qm::devcontent::StampBook book(root, 1000);
        EXPECT_EQ(book.write("data/a.amf", "one"), 1000);
        EXPECT_EQ(book.write("data/b.amf", "two"), 1000);
        std::string error;
        ASSERT_TRUE(book.save(error)) << error;
    }
    // The clock may stand still or run back: a change still gets a larger stamp.
    for (long long now : {1000LL, 900LL, 2000LL}) {
        SCOPED_TRACE(now);
        qm::devcontent::StampBook book(root, now);
        // Loading has to come before stampOf and write, since both depend on the stamps saved by
        // the previous pass.
        book.load();
        const long long a = book.stampOf("data/a.amf");
        // The text contains the time, so it differs from the stored one in each pass and counts as
        // a change.
        const long long changed = book.write("data/a.amf", "one, changed at " + std::to_string(now));
        // Starting from 1000, the passes give max(1000, 1001) = 1001, then max(900, 1002) = 1002
        // with the clock behind, then max(2000, 1003) = 2000.
        EXPECT_EQ(changed, std::max(now, a + 1));
        // Same text as in the first block, so the stamp stays 1000 whatever the clock says.
        EXPECT_EQ(book.write("data/b.amf", "two"), 1000);
        std::string error;
        ASSERT_TRUE(book.save(error)) << error;
    }
    EXPECT_EQ(readBytes(root + "/data/a.amf"), "one, changed at 2000");
}

TEST_F(ContentFolder, TheBankModeOptionPicksThePurchasePage) {
    namespace dc = qm::devcontent;
    // The built world keeps the card page; an empty mode gives the mobile page.
    EXPECT_EQ(load("data/settings.amf").get("bankMode").toString(), "en");
    qm::devcontent::GenerateOptions o = options(1000);
    // An empty string is a mode of its own here, not a request for the default "en".
    o.bankMode = "";
    std::string error;
    ASSERT_TRUE(qm::devcontent::generate(o, error)) << error;
    core::Amf settings;
    ASSERT_TRUE(settings.loadFromFile(m_root + "/content/data/settings.amf"));
    // Presence is checked apart from the value, so an empty mode counts as written rather than
    // left out.
    ASSERT_TRUE(settings.hasKey("bankMode"));
    EXPECT_EQ(settings.get("bankMode").toString(), "");
    for (const dc::PayTypeFacts& type : dc::kPayTypes) {
        SCOPED_TRACE(type.id);
        struct stat logo;
        // The logos are expected in this mode as well, one for each payment type in the facts.
        EXPECT_EQ(::stat((m_root + "/content/" + dc::payTypeLogoPath(type.id)).c_str(), &logo), 0);
    }
}

TEST_F(ContentFolder, BadInputEndsTheRunWithAMessage) {
    std::string error;
    qm::devcontent::GenerateOptions o = options(1000);
    o.fieldsFile = m_root + "/missing.tsv";
    EXPECT_FALSE(qm::devcontent::generate(o, error));
    // The message has to name the missing file, not just report that the run failed.
    EXPECT_NE(error.find("missing.tsv"), std::string::npos) << error;

    // Starts again from good options, so the font is the only bad input of the second run.
    o = options(1000);
    o.font = m_root + "/no-font.ttf";
    EXPECT_FALSE(qm::devcontent::generate(o, error));
    EXPECT_NE(error.find("no-font.ttf"), std::string::npos) << error;
}

TEST(GeneratedContent, TheMobilePaymentTablesAndTheClanExchanger) {
    namespace dc = qm::devcontent;
    const core::Amf types = load("data/payTypes.amf");
    // Equal counts rule out extra rows; the lookups below then go by the ids from the facts.
    EXPECT_EQ(types.members().size(), std::size(dc::kPayTypes));
    const core::Amf a = types.get(std::to_string(dc::kPayTypeOffers));
    EXPECT_EQ(a.get("rate").toDouble(), 2.5);
    EXPECT_EQ(a.get("ante").toDouble(), 1.0);
    EXPECT_EQ(a.get("currency").toInt(), 1);
    EXPECT_TRUE(types.get(std::to_string(dc::kPayTypePhone)).get("phone").toBool());
    EXPECT_TRUE(types.get(std::to_string(dc::kPayTypeTerminal)).get("terminal").toBool());
    EXPECT_TRUE(types.get(std::to_string(dc::kPayTypeLink)).get("hideRealSelect").toBool());
    EXPECT_TRUE(types.get(std::to_string(dc::kPayTypeTest)).get("testMode").toBool());
    const core::Amf currencies = load("data/currencies.amf");
    EXPECT_EQ(currencies.get("1").get("format").toString(), "$%s.");
    EXPECT_EQ(currencies.get("2").get("format").toString(), "%s руб.");
    EXPECT_EQ(load("data/urls.amf").get("money").get("url").toString(), "pay/money.php");
    const core::Amf payment = load("data/paymentSettings.amf");
    EXPECT_EQ(payment.get("fixPayments").toString(), "100,500,-1");
    EXPECT_EQ(payment.get("fixUserPayment").toInt(), 1000);
    // The keys are sums written as text and the values are item ids from the bank's facts.
    EXPECT_EQ(payment.get("standartSums").get("10").toInt(), dc::kBankStandartItemSmall);
    EXPECT_EQ(payment.get("standartSums").get("50").toInt(), dc::kBankStandartItemBig);
    const core::Amf clan = load("data/clanSettings.amf");
    EXPECT_EQ(clan.get("minExchangeRate").toInt(), 100);
    EXPECT_EQ(clan.get("maxExchangeRate").toInt(), 1000);
    EXPECT_FALSE(clan.get("clanExchangerDescription").toString().empty());
    // The link's id is computed from the number of locations, so it is not written here as a
    // literal.
    const core::Amf link = load("data/areaLinks.amf").get(std::to_string(dc::clanExchangerLinkId(dc::kAreaCount)));
    EXPECT_EQ(link.get("title").toString(), "Клановый меняла");
    EXPECT_EQ(link.get("fromId").toInt(), dc::kStartAreaId);
    // Searches for the module entry only, leaving the rest of the client data free to change.
    EXPECT_NE(link.get("clientData").toString().find("module: clanexchanger"), std::string::npos);
}

// The bank's content: "paymentSettings" names both payment collections, the settings pick the
// card and wallet page with the credit tab, and the bonus collection's missing part is sold.
TEST(GeneratedContent, TheBankSettingsNameThePaymentCollectionsAndTheStandInPages) {
    namespace dc = qm::devcontent;
    const core::Amf payment = load("data/paymentSettings.amf");
    EXPECT_EQ(payment.get("discountCollection").toInt(), dc::kDiscountCollectionId);
    EXPECT_EQ(payment.get("bonusCollection").toInt(), dc::kBonusCollectionId);
    EXPECT_EQ(payment.get("discountValue").toInt(), 15);
    EXPECT_EQ(payment.get("bonusItemTplId").toInt(), dc::kTreasuryChestItemTpl);
    EXPECT_EQ(payment.get("minPayment").toInt(), 500);
    EXPECT_EQ(payment.get("pwUrl").toString(), "pay/wallet?uid=%i");
    EXPECT_EQ(payment.get("smsUrl").toString(), "pay/sms?uid=%i");
    const core::Amf settings = load("data/settings.amf");
    EXPECT_EQ(settings.get("bankMode").toString(), "en");
    EXPECT_EQ(settings.get("loanValidity").toDouble(), 604800.0);
    EXPECT_TRUE(settings.get("showLoanPageOnMobile").toBool());
    const core::Amf collections = load("data/collections.amf");
    const core::Amf tpls = load("data/itemTpls.amf");
    for (int id : {dc::kDiscountCollectionId, dc::kBonusCollectionId}) {
        SCOPED_TRACE(id);
        // Fatal, so that the loop below reads its items from a collection that exists.
        ASSERT_TRUE(collections.hasKey(std::to_string(id)));
        // The template id is the member's value; the key serves only to label a failure.
        for (const auto& [key, tpl] : collections.get(std::to_string(id)).get("items").members())
            EXPECT_TRUE(tpls.hasKey(std::to_string(tpl.toInt()))) << key;
    }
    EXPECT_TRUE(tpls.hasKey(std::to_string(dc::kTreasuryChestItemTpl)));
    const core::Amf offer = load("data/npcItems.amf").get(std::to_string(dc::kBankPartOfferId));
    // The offer sells the very lock that the kit's stack at index 3 leaves empty, as checked at
    // the end.
    EXPECT_EQ(offer.get("itemTplId").toInt(), dc::kTreasuryLockItemTpl);
    const dc::KitSet* kit = dc::kitSet("bank");
    // kitSet returns a pointer, so the test must stop here on null before reading the stacks.
    ASSERT_TRUE(kit);
    EXPECT_EQ(kit->stacks[3].itemTplId, 0);  // the lock is left out
}

}  // namespace
}  // namespace qm::test
