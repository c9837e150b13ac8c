/*
 * Gives tests a complete small world to show a profile in, and puts the shared user data, the
 * session and the link opener back afterwards. SetUp runs the base fixture first and then stores
 * the enums, settings and tables, so a test only has to add a profile with setProfile and gifts
 * with giveGift. Table rows are written as Amf objects and read by the record types themselves.
 * Storing replaces a table as a whole, which is why the gift rows are kept in a member and can be
 * extended later. The static helpers read the cells a page has built.
 */
#pragma once
// The profile pages' fixture: the item card world plus gift templates, reputations with their
// ranks, achievements, kinds, ranks, areas, bot templates and clan emblems; the viewed player's
// profile built as the reply reads it; the player's own gifts; a host that records the kinds its
// pages report; the URL recorder and the bus recorder.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/events/BusEventIds.h"
#include "data/AchievementToItemRecords.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "engine/cache/GetParam.h"
#include "engine/platform/Platform.h"
#include "game/sender/CommandSender.h"
#include "gui/cells/GUISimpleCell.h"
#include "modules/character/GUIUserInfoInterface.h"
#include "modules/inventory/GUIMedalInfo.h"
#include "modules/inventory/tests/ItemCardFixture.h"
#include "records/BotTpl.h"
#include "records/ReputationRanks.h"
#include "tests/support/BusRecorder.h"

namespace qm::test {

/// Records every page kind its pages report.
class KindRecorder : public GUIUserInfoInterface {
public:
    KindRecorder() : GUIUserInfoInterface(100, 100) {}
    // The base method is not called, so the host only takes notes and switches nothing. Calls that
    // don't come from a page are left out.
    void setPageKind(int kind, bool fromPage, bool) override {
        if (fromPage) kinds.push_back(kind);
    }
    // In the order of the reports, with repeats kept.
    std::vector<int> kinds;
};

class ProfileTest : public ItemCardTest {
protected:
    // These ids tie the enum names to the rows of the kinds table, so both places have to use the
    // constants.
    static constexpr int kSadar = 1;
    static constexpr int kValor = 2;

    void SetUp() override {
        ItemCardTest::SetUp();
        AmfMap<AmfMap<int>> enums;
        enums["weaponType"]["doubleHand"] = 2;
        enums["moneyType"]["game"] = kGame;
        enums["moneyType"]["real"] = kReal;
        enums["kind"]["sadar"] = kSadar;
        enums["kind"]["valor"] = kValor;
        store(&World::setEnum, std::move(enums));
        setSettings({{"clanInfoURI", "clan.php?title=%s"}});
        // The lambda holds this fixture, so TearDown has to take the opener away before the
        // fixture is destroyed.
        Platform::setUrlOpener([this](const std::string& url) { urls.push_back(url); });
        auto session = std::make_unique<SessionDescriptor>();
        (*session)[SessionDescriptor::InfoDomain] = std::string("site/");
        // Ownership passes to the sender, and the local pointer is empty from here on.
        CommandSender::getInstance()->setSession(std::move(session));
        storeProfileTables();
    }
    void TearDown() override {
        UserVO::Data& d = user()->getData();
        d.m_gifts.clear();
        d.m_availableGifts.clear();
        // An empty profile takes the place of the viewed one, so the next test can't read this
        // player's data.
        d.m_pubData = UserFullPubData();
        d.m_admin = false;
        CommandSender::getInstance()->setSession(nullptr);
        Platform::setUrlOpener(nullptr);
        // Comes last, since the lines above still use the user that the base fixture provides.
        ItemCardTest::TearDown();
    }

    template <class Map>
    static Map table(std::initializer_list<core::Amf> rows) {
        core::Amf source(core::AmfKind::Array);
        // Each row is filed under its own id written as text, so the row with id 40 goes under
        // "40". A later row with the same id replaces the earlier one.
        for (const core::Amf& row : rows) source[std::to_string(row.get("id").toInt())] = row;
        return Map(source);
    }

    void storeProfileTables() {
        // The rows differ on purpose: 1 is stacked and costs game money, 2 costs real money, 3 is
        // personal and free, and 4 has no flags and an empty description.
        m_giftRows = {
                  object({{"id", 1}, {"title", "Роза"}, {"picture", "rose.png"}, {"quality", 2}, {"price", 10},
                          {"moneyType", kGame}, {"stacked", true}, {"description", "Цветок"}}),
                  object({{"id", 2}, {"title", "Кубок"}, {"picture", "cup.png"}, {"quality", 2}, {"price", 5},
                          {"moneyType", kReal}, {"description", "Подарок победителю"}}),
                  object({{"id", 3}, {"title", "Перо"}, {"picture", "pen.png"}, {"quality", 1}, {"price", 0},
                          {"moneyType", kGame}, {"personal", true}, {"denyDrop", true}, {"description", ""}}),
                  object({{"id", 4}, {"title", "Амулет"}, {"picture", "amulet.png"}, {"quality", 3}, {"price", 7},
                          {"moneyType", kGame}, {"description", ""}}),
        };
        storeGiftTpls();
        store(&World::setReputations,
              table<AmfLongMap<Reputation>>({
                  object({{"id", 1}, {"title", "Торговцы"}, {"order", 3}}),
                  object({{"id", 2}, {"title", "Стража"}, {"order", 1}}),
                  object({{"id", 3}, {"title", "Охотники"}, {"order", 2}}),
                  object({{"id", 4}, {"title", "Тайное"}, {"order", 0}, {"notRep", true}}),
                  object({{"id", 5}, {"title", "Клан"}, {"order", 0}, {"isClanReputation", true}}),
                  object({{"id", 6}, {"title", "Пустая"}, {"order", 4}}),
              }));
        // Ranks point at a reputation by its id. Reputation 6 gets none, which gives the case of a
        // reputation without ranks.
        core::Amf ranks(core::AmfKind::Array);
        auto rank = [&ranks](int id, int reputationId, int attrValue) {
            ranks[std::to_string(id)] =
                object({{"id", id}, {"reputationId", reputationId}, {"attrValue", attrValue},
                        {"medal", "medal" + std::to_string(id) + ".png"}, {"medalTitle", "Медаль " + std::to_string(id)},
                        {"medalDescription", "О медали"}, {"quality", id % 4}});
        };
        // Reputation 1 gets its thresholds as 500, 100, 900. By value its ranks run 12, 11, 13, so
        // taking them in id order gives a different result.
        rank(11, 1, 500);
        rank(12, 1, 100);
        rank(13, 1, 900);
        rank(21, 2, 50);
        rank(22, 2, 10);
        rank(31, 3, 5);
        rank(41, 4, 1);
        rank(51, 5, 1);
        store(&World::setReputationRanks, ReputationRanks::readFromAmf(ranks));
        // Achievements 7 and 5 share order 1, so a tie has to be settled by something else, while
        // 6 has order 0 despite its middle id. Number 9 is marked for admins.
        store(&World::setAchievements,
              table<AmfLongMap<Achievement>>({
                  object({{"id", 7}, {"title", "Седьмое"}, {"picture", "a7.png"}, {"order", 1}}),
                  object({{"id", 5}, {"title", "Пятое"}, {"picture", "a5.png"}, {"order", 1}}),
                  object({{"id", 6}, {"title", "Первое"}, {"picture", "a6.png"}, {"order", 0}}),
                  object({{"id", 9}, {"title", "Тайное"}, {"picture", "a9.png"}, {"order", 2}, {"admin", true}}),
              }));
        store(&World::setKinds, table<AmfLongMap<Template::Kind>>({
                                    object({{"id", kSadar}, {"title", "Садар"}, {"empireTitle", "Империя Садар"}}),
                                    object({{"id", kValor}, {"title", "Валор"}, {"empireTitle", "Союз Валор"}}),
                                }));
        store(&World::setRanks, table<AmfLongMap<Rank>>({object({{"id", 3}, {"title", "Сотник"}})}));
        store(&World::setRanks2, table<AmfLongMap<Rank2>>({object({{"id", 4}, {"title", "Ветеран"}})}));
        store(&World::setAreas, table<AmfLongMap<Area>>({object({{"id", 8}, {"title", "Туманная гавань"}})}));
        store(&World::setBotTpls, table<AmfLongMap<BotTpl>>({object(
                                      {{"id", 40}, {"title", "Страж"}, {"level", 12}, {"avatar", "bot40.png"}})}));
        store(&World::setClanEmblems,
              table<AmfLongMap<ClanEmblem>>({object({{"id", 2}, {"icon", "e2i.png"}, {"picture", "e2.png"}})}));
    }

    // Builds the whole table again from m_giftRows. Rows are written in turn, so one added later
    // under an existing id wins.
    void storeGiftTpls() {
        core::Amf source(core::AmfKind::Array);
        for (const core::Amf& row : m_giftRows) source[std::to_string(row.get("id").toInt())] = row;
        store(&World::setGiftTpls, AmfLongMap<GiftTpl>(source));
    }
    // Adds a template or, when the id is already taken, replaces it. The flags and the description
    // are left out of the row.
    void putGiftTpl(int id, const std::string& title, int quality, int price, int moneyType) {
        m_giftRows.push_back(object({{"id", id}, {"title", title}, {"picture", "g.png"}, {"quality", quality},
                                     {"price", price}, {"moneyType", moneyType}}));
        storeGiftTpls();
    }
    // Delivers the queue before returning, so a page has already reacted when the test goes on.
    static void post(int id, EventParams params = {}) {
        Model::getInstance()->post(id, params);
        Model::getInstance()->flush();
    }

    /// The player's own gift.
    void giveGift(int id, int tplId, const std::string& author, const std::string& note, double createTime,
                  double expireTime = 0.0) {
        BaseUserGift gift(object({{"id", id},
                                  {"giftTplId", tplId},
                                  {"author", author},
                                  {"note", note},
                                  {"createTime", createTime},
                                  {"expireTime", expireTime}}));
        // Stores the parsed fields under the gift's id and posts no event, so a page that is
        // already open has to be told separately.
        user()->getData().m_gifts[id] = gift.m_fields;
    }
    /// The viewed player's profile as the reply reads it.
    void setProfile(const core::Amf& source) { user()->getData().m_pubData = UserFullPubData(source); }

    static std::vector<std::shared_ptr<GUISimpleCell>> cellsOf(const std::shared_ptr<GUIFrame>& grid) {
        std::vector<std::shared_ptr<GUISimpleCell>> out;
        // A missing grid counts as one without cells, so a test sees a wrong count and not a
        // crash. Below, only direct children are looked at, in their order, and those that aren't
        // cells are skipped.
        if (!grid) return out;
        for (const auto& child : grid->getChildren())
            if (auto cell = std::dynamic_pointer_cast<GUISimpleCell>(child)) out.push_back(cell);
        return out;
    }
    template <class T>
    static T dataOf(const GUISimpleCell& cell, const std::string& key, T fallback) {
        return getParam<T>(cell.getCustomData(), key, fallback);
    }
    // Tells a key that is absent from one whose value happens to equal the fallback given to
    // dataOf.
    static bool hasKey(const GUISimpleCell& cell, const std::string& key) {
        return cell.getCustomData().count(key) != 0;
    }
    // Null when no medal window is found, which lets a test check that none was opened.
    std::shared_ptr<GUIMedalInfo> medalCard() const {
        return std::dynamic_pointer_cast<GUIMedalInfo>(gui->findChildByName("medalInfoWindow", true, false));
    }
    // Hands the click straight to the target's handler. The id is passed on as the sender's, for
    // pages that tell their widgets apart by number.
    static void click(GUIWidget* target, GUIWidget* sender, int id = 0) {
        target->onWidgetEvent(sender, id, GUIWidget::kUiClicked, UiEventPoint{});
    }

    // Links in the order they were opened; none of them reaches the platform.
    std::vector<std::string> urls;
    std::vector<core::Amf> m_giftRows;
};

}  // namespace qm::test
