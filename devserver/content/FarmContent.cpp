// The farms and crafts: the professions, their farms, points, seeds, improvements, nets and
// resources with their items, the recipes, and the contested farms of the clans and the sidians.

#include "devserver/content/WorldTables.h"

#include "devserver/content/CollectionFacts.h"
#include "devserver/content/EnchantFacts.h"
#include "devserver/content/EventFacts.h"
#include "devserver/content/SpellBookFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/content/swf/AreaMovies.h"

namespace qm::devcontent::tables {

namespace {

/// The collection a gathering profession's page offers: the herbalist's herbs, the miner's old
/// coins, none for the others.
int farmProfCollectionId(int profId) {
    // The result goes straight into the "collectionId" of the "profs" record that buildFarming
    // writes. Crafting professions take no part here: buildCrafting reads theirs from the facts'
    // own collectionId. A new gathering profession with a collection needs its own case, or it
    // gets 0 and its page offers none.
    if (profId == kFarmProfId) return kHerbsCollectionId;
    if (profId == kMinerProfId) return kOldCoinsCollectionId;
    // Zero stands for no collection, so the member is still written and a reader finds a number
    // there for every farming profession.
    return 0;
}

/// A farm picture's spot in a location: where a point of the farm stands.
std::string farmPictureAt(int x, int y) {
    // Keys and values stand unquoted, and the numbers go in as plain decimals: a point at 120, 80
    // gives "{type: swf, src: N, x: 120, y: 80}", with N the value of kFarmPictureId. That same
    // constant is the key buildFarming uses in "areaObjects", so the text names a picture that
    // must be in the finished tables.
    return "{type: swf, src: " + std::to_string(kFarmPictureId) + ", x: " + std::to_string(x) +
           ", y: " + std::to_string(y) + "}";
}

/// The grown seed's pictures: the farm picture's growing and ready states.
std::string grownSeedPicture() {
    // Two paths share one "src", parted by "#": the growing state first, then the ready one. With
    // N for kFarmPictureId the text reads "{type: swf, src: N/grow/grow1#N/ready}". Both paths lie
    // inside the same farm picture, so a new picture must keep states of these names. The ordinary
    // farm's two seeds and the garden's seed share this text.
    return "{type: swf, src: " + std::to_string(kFarmPictureId) + "/grow/grow1#" + std::to_string(kFarmPictureId) +
           "/ready}";
}

/// A point of a farm: its type, its place in the location ("clientData": a spot of the farm
/// picture, a region, or none), its group and what it yields.
struct PointRow {
    // The callers below set all eight fields, also those that are empty or 0, so that a row says
    // outright what it lacks. A groupId of 0 means the point stands alone; an empty clientData
    // means it has no spot of its own, as with the mine's points, which are placed through their
    // group.
    QM_ROW_FIELD(int, id, setId)
    QM_ROW_FIELD(int, areaId, setAreaId)
    QM_ROW_FIELD(int, farmId, setFarmId)
    QM_ROW_FIELD(int, typeId, setTypeId)
    QM_ROW_FIELD(std::string, clientData, setClientData)
    QM_ROW_FIELD(int, groupId, setGroupId)
    QM_ROW_FIELD(int, place, setPlace)
    QM_ROW_FIELD(int, resourceId, setResourceId)
};

// Points of the farming profession's farms pass through here. The contested points are written by
// hand in buildContestedFarms with fewer members, so a member added here does not reach them.
void putPoint(Tables& t, const Records& r, const PointRow& row) {
    // farmId, typeId, groupId and resourceId are plain ids of records in other tables. Nothing
    // checks them here, so a wrong one shows up only when the tables are read.
    put(t["farmPoints"], row.id,
        r.make("farmPoints", {{"id", row.id},
                              {"areaId", row.areaId},
                              {"farmId", row.farmId},
                              {"farmPointTypeId", row.typeId},
                              {"clientData", row.clientData},
                              {"farmPointGroupId", row.groupId},
                              {"place", row.place},
                              {"resourceId", row.resourceId}}));
}

/// A seed of a farm: its item, what it grows into and in how many seconds.
struct SeedRow {
    // itemTplId is the item that is sown, and resourceTplId the item template that grows from it,
    // not the id of a "farmResources" record. The duration is in whole seconds.
    QM_ROW_FIELD(int, id, setId)
    QM_ROW_FIELD(int, farmId, setFarmId)
    QM_ROW_FIELD(int, itemTplId, setItemTplId)
    QM_ROW_FIELD(int, quality, setQuality)
    QM_ROW_FIELD(std::string, clientData, setClientData)
    QM_ROW_FIELD(int, resourceTplId, setResourceTplId)
    QM_ROW_FIELD(int, duration, setDuration)
};

// The seed and its item are two records: this writes the first, and the item template comes from a
// separate putGoods call with the same template id.
void putSeed(Tables& t, const Records& r, const SeedRow& row) {
    // The point type is fixed at 0, so a seed written here is tied to its farm and not to one type
    // of point. The duration is passed as a double, as are the other times in these tables
    // (improvement, recipe process and cooldown).
    put(t["farmSeeds"], row.id,
        r.make("farmSeeds", {{"id", row.id},
                             {"farmId", row.farmId},
                             {"itemTplId", row.itemTplId},
                             {"quality", row.quality},
                             {"farmPointTypeId", 0},
                             {"clientData", row.clientData},
                             {"resourceTplId", row.resourceTplId},
                             {"duration", static_cast<double>(row.duration)}}));
}

/// An improvement, a net or a resource of a farm ("farmImproves", "farmNets", "farmResources"):
/// its item and quality, the point type it belongs to and a resource's kind (none: no member).
struct StockRow {
    // The table name must not be null, as it serves both as the map key and as the name handed to
    // Records::make. A typeId of 0 names no point type: improvements and nets use it, while the
    // farms' own resources name the type they are gathered from.
    QM_ROW_FIELD(const char*, table, setTable)
    QM_ROW_FIELD(int, id, setId)
    QM_ROW_FIELD(int, farmId, setFarmId)
    QM_ROW_FIELD(int, itemTplId, setItemTplId)
    QM_ROW_FIELD(int, quality, setQuality)
    QM_ROW_FIELD(int, typeId, setTypeId)
    QM_ROW_FIELD(const char*, resourceType, setResourceType)
};

// One writer serves several tables because their records share the same five members; what sets a
// resource apart is the optional sixth.
void putStock(Tables& t, const Records& r, const StockRow& row) {
    // The list is kept in a variable, not passed inline, because the resource kind may still have
    // to be appended below.
    Members fields = {{"id", row.id},
                      {"farmId", row.farmId},
                      {"itemTplId", row.itemTplId},
                      {"quality", row.quality},
                      {"farmPointTypeId", row.typeId}};
    // The null test has to come before the conversion, since building a std::string from a null
    // pointer is undefined. Null leaves the member out of the record altogether, which differs
    // from writing an empty text.
    if (row.resourceType != nullptr) fields.push_back({"farmResourceTypeId", std::string(row.resourceType)});
    // The same name picks the map entry and the kind of record, so the two cannot drift apart.
    put(t[row.table], row.id, r.make(row.table, fields));
}

/// A farm's stacked, tradable goods of weight 1 (seeds, improvements, yields).
struct GoodsRow {
    // Weight and the tradable and stacked flags are missing here on purpose: putGoods sets them
    // alike for all goods. An item that differs in one of them, such as a net, has to be written
    // without this row.
    QM_ROW_FIELD(int, id, setId)
    QM_ROW_FIELD(const char*, title, setTitle)
    QM_ROW_FIELD(const char*, description, setDescription)
    QM_ROW_FIELD(int, quality, setQuality)
    QM_ROW_FIELD(int, price, setPrice)
    QM_ROW_FIELD(int, kindId, setKindId)  // "itemKinds" id
};

// The quality written here belongs to the item template. The seed, improvement or resource record
// that points to the item has a quality of its own, and the two may differ: the garden's seed
// record has 0 and its item 1.
void putGoods(Tables& t, const GoodsRow& row) {
    // The id is given twice, once as the key in "itemTpls" and once inside the template; both must
    // be the same number.
    put(t["itemTpls"], row.id,
        simpleItemTemplate(row.id, row.kindId, row.title, row.description,
                           {{"weight", 1},
                            {"tradable", true},
                            {"stacked", true},
                            {"quality", row.quality},
                            {"price", row.price}}));
}

/// A farm of the farming profession: its code, how many of its points work at once, whether it
/// needs a net, watering or takes an improvement, its points' caption; no tool is needed.
struct FarmRow {
    // id is the key of the record, while code is a separate number. They are equal for the
    // ordinary farm, the pond and the garden, but the mine passes its own kMinerFarmCode, so one
    // must not be used in place of the other.
    QM_ROW_FIELD(int, id, setId)
    QM_ROW_FIELD(int, code, setCode)
    QM_ROW_FIELD(int, maxActivePoints, setMaxActivePoints)
    QM_ROW_FIELD(bool, needNet, setNeedNet)
    QM_ROW_FIELD(bool, watering, setWatering)
    QM_ROW_FIELD(bool, improvement, setImprovement)
    QM_ROW_FIELD(const char*, useCntCaption, setUseCntCaption)
};

// The extra members are for what differs between farms: captions, icons, texts and durations. They
// should not repeat a name from the common list, because they are appended without a check and the
// name would then stand in the list twice.
void putFarm(Tables& t, const Records& r, const FarmRow& row, const Members& extra) {
    // The profession is fixed, so the mine, the pond and the garden belong to kFarmProfId like the
    // ordinary farm. The contested farms have profession 0 and therefore do not come through here.
    Members fields = {{"id", row.id},
                      {"profId", kFarmProfId},
                      {"code", row.code},
                      {"maxActivePointsCnt", row.maxActivePoints},
                      {"needNet", row.needNet},
                      {"watering", row.watering},
                      {"needToolOnStart", false},
                      {"needToolOnGather", false},
                      {"needItemTplId", 0},
                      {"improvement", row.improvement},
                      {"useCntCaption", row.useCntCaption},
                      {"mapIcon", kFarmMapIcon}};
    // The common members come first and the farm's own follow in the order given.
    fields.insert(fields.end(), extra.begin(), extra.end());
    // Later steps add to this record in place (addFarmTexts, buildGatheringFarms), so a farm must
    // not be put again after its texts were added, or they could be lost with the old record.
    put(t["farms"], row.id, r.make("farms", fields));
}

/// The captions and texts of a written farm, added to its record.
void addFarmTexts(Tables& t, const Records& r, int farmId, const Members& texts) {
    // The farm's record has to be in the table before this runs, as no test is made here, unlike
    // in buildGatheringFarms. The key is the id as decimal text: farm 12 is found under "12". The
    // reference matters too, since a copy would take the texts and leave the table as it was.
    Amf& farm = t["farms"][std::to_string(farmId)];
    // The texts go through Records::make under the name "farms", just like the members of putFarm,
    // so that both halves of a record are made in the same way.
    addMembers(farm, r.make("farms", texts));
}

}  // namespace

/// The farming tables: one profession, its ordinary farm, the farm's points in the first
/// location (drawn from the farm picture, "areaObjects" kFarmPictureId), one seed whose pictures
/// name the states, one improvement, one resource; the items of the seed and of the improvement.
void buildFarming(std::map<std::string, Amf>& t, const Records& r) {
    // The "type" of "farm" tells these apart from the crafting professions, which buildCrafting
    // puts into the same table; the ids of both lists therefore have to be distinct.
    // "maxActivePointsFarmId" names the ordinary farm for the farming profession and is 0 for the
    // rest.
    for (const FarmProfFacts& prof : kFarmProfs)
        put(t["profs"], prof.id,
            r.make("profs", {{"id", prof.id},
                             {"title", prof.title},
                             {"type", "farm"},
                             {"order", prof.order},
                             {"admin", prof.admin},
                             {"reputationId", prof.reputationId},
                             {"activeDescription", prof.activeDescription},
                             {"description", prof.description},
                             {"link", prof.link},
                             {"collectionId", farmProfCollectionId(prof.id)},
                             {"maxActivePointsFarmId", prof.id == kFarmProfId ? kFarmId : 0}}));
    // This entry is keyed by its code "profs" and not by its numeric id, unlike the tables filled
    // with put.
    t["urls"]["profs"] =
        r.make("urls", {{"id", kProfsUrlId}, {"code", "profs"}, {"title", "Профессии"}, {"url", kProfsUrl}});
    // This is the one farm written by putFarm that takes improvements, hence the improvement's
    // duration among its extra members. Its captions and window texts are not here: buildCrafting
    // and buildGardenFarm add them later.
    putFarm(t, r,
            FarmRow()
                .setId(kFarmId)
                .setCode(kFarmId)
                .setMaxActivePoints(kFarmMaxActivePoints)
                .setNeedNet(false)
                .setWatering(false)
                .setImprovement(true)
                .setUseCntCaption("Грядки"),
            {{"improvementDuration", static_cast<double>(kFarmImproveSeconds)},
             {"seedStatusIcon", "seed"},
             {"readyStatusIcon", "ready"},
             {"deadStatusIcon", "dead"}});
    // The points of the ordinary farm name this type, and so does its resource; that shared id is
    // what ties the resource to the points.
    put(t["farmPointTypes"], kFarmPointTypeId,
        r.make("farmPointTypes", {{"id", kFarmPointTypeId}, {"title", "Грядка"}, {"quality", 1}}));
    // The key is the number that farmPictureAt and grownSeedPicture write as "src". The garden's
    // bed and the farmer's point draw from this picture as well, so removing the entry affects
    // more than the points below.
    put(t["areaObjects"], kFarmPictureId,
        r.make("areaObjects", {{"swf", kFarmPicturePath}, {"title", "Грядка"}}));
    // Points come from the facts with their own location and place, but share one farm, one type
    // and one resource. The resource record is written further down; as the link is only an id,
    // the order of the two does not matter.
    for (const FarmPointFacts& point : kFarmPoints)
        putPoint(t, r,
                 PointRow()
                     .setId(point.id)
                     .setAreaId(point.areaId)
                     .setFarmId(kFarmId)
                     .setTypeId(kFarmPointTypeId)
                     .setClientData(farmPictureAt(point.x, point.y))
                     .setGroupId(0)
                     .setPlace(point.place)
                     .setResourceId(kFarmResourceId));
    // The seed leads to its crop by item template (kFarmSeedResourceTpl), whereas the points lead
    // to it by resource record (kFarmResourceId). The resource written below holds that same
    // template, so both ways end at one item; change them together.
    putSeed(t, r,
            SeedRow()
                .setId(kFarmSeedId)
                .setFarmId(kFarmId)
                .setItemTplId(kFarmSeedItemTpl)
                .setQuality(1)
                .setClientData(grownSeedPicture())
                .setResourceTplId(kFarmSeedResourceTpl)
                .setDuration(kFarmSeedDuration));
    // The quality of 1 does not last: buildCrafting sets this record's quality to 0 once its
    // second fertiliser joins the list.
    putStock(t, r,
             StockRow()
                 .setTable("farmImproves")
                 .setId(kFarmImproveId)
                 .setFarmId(kFarmId)
                 .setItemTplId(kFarmImproveItemTpl)
                 .setQuality(1)
                 .setTypeId(0)
                 .setResourceType(nullptr));
    // The template id must equal the itemTplId of the seed record above, or the seed would name an
    // item other than this one.
    putGoods(t, GoodsRow()
                    .setId(kFarmSeedItemTpl)
                    .setTitle("Семена ромашки")
                    .setDescription("Сеются на грядку.")
                    .setQuality(1)
                    .setPrice(2)
                    .setKindId(kSeedKindId));
    // The description speaks of an hour as fixed text. It does not follow kFarmImproveSeconds,
    // which sets the duration in the farm's record, so a change of one calls for a look at the
    // other.
    putGoods(t, GoodsRow()
                    .setId(kFarmImproveItemTpl)
                    .setTitle("Удобрение")
                    .setDescription("Удобряет грядку на час.")
                    .setQuality(1)
                    .setPrice(kFarmImprovePrice)
                    .setKindId(kFertiliserKindId));
    // With a null resource kind the record gets no "farmResourceTypeId", unlike the resources of
    // the mine, the pond and the garden, which name "ore", "fish" and "plant".
    putStock(t, r,
             StockRow()
                 .setTable("farmResources")
                 .setId(kFarmResourceId)
                 .setFarmId(kFarmId)
                 .setItemTplId(kFarmSeedResourceTpl)
                 .setQuality(1)
                 .setTypeId(kFarmPointTypeId)
                 .setResourceType(nullptr));
}

/// The crafting tables: the crafting professions, their recipes with ingredients ("order" in
/// their list position), the items of ingredients, results and schemes, the early finish price;
/// the seed window's texts of the farm and its second seed and fertiliser (quality 2; the first
/// fertiliser is of quality 0).
void buildCrafting(std::map<std::string, Amf>& t, const Records& r) {
    // These records join the farming professions in "profs", with "craft" as their type. They hold
    // a tab picture, whose path is worked out from the profession's id, in place of the
    // descriptions and the farm link of the others.
    for (const CraftProfFacts& prof : kCraftProfs)
        put(t["profs"], prof.id,
            r.make("profs", {{"id", prof.id},
                             {"title", prof.title},
                             {"type", "craft"},
                             {"order", prof.order},
                             {"link", prof.link},
                             {"collectionId", prof.collectionId},
                             {"reputationId", prof.reputationId},
                             {"tabBigPicture", craftTabPicturePath(prof.id)},
                             {"admin", prof.admin}}));
    // Each pass writes a recipe and then its ingredients, which point back to it through
    // "recipeId"; the recipe itself holds no list of them.
    for (const RecipeFacts& recipe : kRecipes) {
        // Level 1, mastery 0 and the description are the same for all recipes, so the facts do not
        // carry them. Order and group are not plain fields either: recipeOrderOf and recipeGroupOf
        // work them out, the latter from the id alone.
        put(t["recipes"], recipe.id,
            r.make("recipes", {{"id", recipe.id},
                               {"title", recipe.title},
                               {"order", recipeOrderOf(recipe)},
                               {"itemTplId", recipe.itemTplId},
                               {"itemCnt", recipe.itemCnt},
                               {"recipeGroupId", recipeGroupOf(recipe.id)},
                               {"profId", recipe.profId},
                               {"level", 1},
                               {"mastery", 0},
                               {"price", recipe.price},
                               {"moneyType", recipe.moneyType},
                               {"process", static_cast<double>(recipe.process)},
                               {"cooldown", static_cast<double>(recipe.cooldown)},
                               {"description", std::string("Изучите схему, чтобы создавать этот предмет.")},
                               {"activatorTplId", recipe.activatorTplId},
                               {"hideMissing", recipe.hideMissing},
                               {"admin", recipe.admin}}));
        // Written in falling "order": the client sorts each recipe's list.
        int count = 0;
        while (count < 3 && recipe.ingredients[count].itemTplId != 0) ++count;
        // The count stops at the first slot whose template is 0, so filled slots must come without
        // gaps: (A, 0, B) would write A alone. The bound of 3 is tested before the slot is read,
        // which keeps the scan inside the three slots. With three ingredients i runs 2, 1, 0 and
        // the records get order 3, 2, 1; with none, nothing is written. The id depends on the slot
        // and not on the moment of writing, so the first ingredient keeps its id whatever the
        // direction.
        for (int i = count - 1; i >= 0; --i)
            put(t["recipeIngredients"], recipeIngredientId(recipe.id, i),
                r.make("recipeIngredients", {{"id", recipeIngredientId(recipe.id, i)},
                                             {"recipeId", recipe.id},
                                             {"order", i + 1},
                                             {"itemTplId", recipe.ingredients[i].itemTplId},
                                             {"amount", recipe.ingredients[i].amount}}));
    }
    // Groups form a tree through parentGroupId. Recipes name their group by id, so a group used by
    // recipeGroupOf has to be among these.
    for (const RecipeGroupFacts& group : kRecipeGroups)
        put(t["recipeGroups"], group.id,
            r.make("recipeGroups", {{"id", group.id},
                                    {"title", group.title},
                                    {"order", group.order},
                                    {"parentGroupId", group.parentGroupId}}));
    // Kind and quality vary by item, but the price is 2 for all of them, whatever the recipe
    // costs.
    for (const CraftItemFacts& item : kCraftItems)
        putGoods(t, GoodsRow()
                        .setId(item.id)
                        .setTitle(item.title)
                        .setDescription(item.description)
                        .setQuality(item.quality)
                        .setPrice(2)
                        .setKindId(item.kindId));
    // A setting is a bare value under its name, not a record. The value is therefore made as the
    // single member of a "settings" record, like any other, and then taken out again; storing the
    // record itself would nest the name twice.
    t["settings"]["finishRecipeCost"] =
        r.make("settings", {{"finishRecipeCost", kFinishRecipeCost}}).get("finishRecipeCost");

    // This adds to the farm that buildFarming wrote, so buildFarming has to run first. The same
    // holds for the change of quality below.
    addFarmTexts(t, r, kFarmId,
                 {{"seedItemsCaption", std::string("Семена")},
                  {"netWindowCaption", std::string("Сети")},
                  {"seedWindowCaption", std::string("Посадка")},
                  {"seedIcon", std::string("static/data/gui/icons/farm_seed.png")},
                  {"seedWindowDescription", std::string("Выберите, что посадить на грядку")},
                  {"improveWindowCaption", std::string("Удобрение")},
                  {"improveIcon", std::string("static/data/gui/icons/farm_improve.png")},
                  {"improveWindowDescription", std::string("Удобрение ускоряет рост")},
                  {"currentImproveTitle", std::string("Грядка удобрена")}});
    // This lowers the first fertiliser beneath the second one's quality of 2, leaving
    // buildFarming's other members as they are. The item template of the first fertiliser is not
    // touched and keeps its quality of 1.
    t["farmImproves"][std::to_string(kFarmImproveId)]["quality"] = 0;
    // The rose seed differs from the first one in its id, its item and its quality of 2. Pictures,
    // crop and duration are the same, so both seeds grow alike and yield the same item.
    putSeed(t, r,
            SeedRow()
                .setId(kRoseSeedId)
                .setFarmId(kFarmId)
                .setItemTplId(kRoseSeedItemTpl)
                .setQuality(2)
                .setClientData(grownSeedPicture())
                .setResourceTplId(kFarmSeedResourceTpl)
                .setDuration(kFarmSeedDuration));
    // Like the first fertiliser it names point type 0 and no resource kind. How long an
    // improvement lasts is written on the farm, not here, so the two do not differ in that.
    putStock(t, r,
             StockRow()
                 .setTable("farmImproves")
                 .setId(kRichImproveId)
                 .setFarmId(kFarmId)
                 .setItemTplId(kRichImproveItemTpl)
                 .setQuality(2)
                 .setTypeId(0)
                 .setResourceType(nullptr));
    // An extra point of the ordinary farm, kept apart from kFarmPoints. It goes into the same
    // table, so its id must not be one of theirs; like them it uses the farm's picture, type and
    // resource.
    putPoint(t, r,
             PointRow()
                 .setId(kFarmerPointId)
                 .setAreaId(kStartAreaId)
                 .setFarmId(kFarmId)
                 .setTypeId(kFarmPointTypeId)
                 .setClientData(farmPictureAt(kFarmerPointX, kFarmerPointY))
                 .setGroupId(0)
                 .setPlace(kFarmerPointPlace)
                 .setResourceId(kFarmResourceId));
    // The item's quality of 2 repeats the one in the seed record above. They are separate values,
    // so raise or lower both.
    putGoods(t, GoodsRow()
                    .setId(kRoseSeedItemTpl)
                    .setTitle("Семена розы")
                    .setDescription("Сеются на грядку мастерами.")
                    .setQuality(2)
                    .setPrice(5)
                    .setKindId(kSeedKindId));
    // Same pairing as with the rose seed: this is the item named by the kRichImproveId record,
    // with the same quality of 2.
    putGoods(t, GoodsRow()
                    .setId(kRichImproveItemTpl)
                    .setTitle("Чудо-удобрение")
                    .setDescription("Удобряет грядку мастера.")
                    .setQuality(2)
                    .setPrice(5)
                    .setKindId(kFertiliserKindId));
}

/// The gathering professions' farms with their six captions, their tools, seeds, nets,
/// improvements and resources of the ranks' qualities and those items' templates.
void buildGatheringFarms(std::map<std::string, Amf>& t, const Records& r) {
    // The list may name farms that already have a record as well as farms that have none, so the
    // captions are merged in and the record is not simply put.
    for (const GatherFarmFacts& farm : kGatherFarms) {
        // Besides the six captions the list holds the id and the profession, which a farm first
        // created here needs. For a farm that already exists these two are merged as well, so the
        // facts should agree with what putFarm wrote.
        const Amf captions = r.make("farms", {{"id", farm.id},
                                              {"profId", farm.profId},
                                              {"toolsCaption", std::string(farm.toolsCaption)},
                                              {"seedsCaption", std::string(farm.seedsCaption)},
                                              {"netsCaption", std::string(farm.netsCaption)},
                                              {"improvesCaption", std::string(farm.improvesCaption)},
                                              {"resourcesCaption", std::string(farm.resourcesCaption)},
                                              {"onlyMeatCaption", std::string(farm.onlyMeatCaption)}});
        // Both the replacement and the added members have to land in the table, hence the
        // reference. Looking up an id that is not there yet gives an entry that holds no record,
        // which the next test catches.
        Amf& record = t["farms"][std::to_string(farm.id)];
        // An entry that is not of the Array kind cannot take named members, so it is first made an
        // empty object. An existing record is left alone here; replacing it would drop its other
        // members.
        if (record.getKind() != AmfKind::Array) record = object();
        addMembers(record, captions);
    }
    // The table name comes from the facts, so one loop fills several tables. It is compared as a
    // std::string because comparing two character pointers would compare addresses and not text.
    // For tables other than "farmResources" the kind is passed as null, and putStock leaves the
    // member out.
    for (const GatherTableFacts& row : kGatherTableRecords)
        putStock(
            t, r,
            StockRow()
                .setTable(row.table)
                .setId(row.id)
                .setFarmId(row.farmId)
                .setItemTplId(row.itemTplId)
                .setQuality(row.quality)
                .setTypeId(0)
                .setResourceType(std::string(row.table) == "farmResources" ? row.resourceType : nullptr));
    // These templates belong to the records above through their itemTplId. Title, quality and kind
    // come from the facts; description and price are the same for all.
    for (const GatherItemFacts& item : kGatherItems)
        putGoods(t, GoodsRow()
                        .setId(item.id)
                        .setTitle(item.title)
                        .setDescription("Добывается на промысле.")
                        .setQuality(item.quality)
                        .setPrice(2)
                        .setKindId(item.kindId));
}

/// The mine "Рудник" with its group of three points (the front movie's second region), the pick
/// as its seed, the ore and the nugget as its resources; the fishing farm "Заводь" with its point
/// and three nets. Both farms belong to the farming profession a new character works.
void buildMinerFarms(std::map<std::string, Amf>& t, const Records& r) {
    // This farm's code differs from its id: the points, the resources and the pick below name
    // kMinerFarmId, while the group of points carries kMinerFarmCode. The limit of one active
    // point stands against a group of three points. There is no dead state among the icons, as
    // nothing here needs watering.
    putFarm(t, r,
            FarmRow()
                .setId(kMinerFarmId)
                .setCode(kMinerFarmCode)
                .setMaxActivePoints(1)
                .setNeedNet(false)
                .setWatering(false)
                .setImprovement(false)
                .setUseCntCaption("Жилы"),
            {{"farmBots", false},
             {"seedStatusIcon", "seed"},
             {"readyStatusIcon", "ready"},
             {"seedItemsCaption", std::string("Кирки")},
             // A herbalist's farm: its tools under the ordinary farm's caption.
             {"toolsCaption", std::string("Вилы и серпы")},
             {"seedsCaption", std::string("Кирки")},
             {"netsCaption", std::string("Сети")},
             {"improvesCaption", std::string("Крепь")},
             {"resourcesCaption", std::string("Руда")},
             {"onlyMeatCaption", std::string("Мясо")},
             {"seedWindowCaption", std::string("Добыча")},
             {"seedIcon", std::string("static/data/gui/icons/farm_seed.png")},
             {"seedWindowDescription", std::string("Выберите, чем добывать руду")},
             {"attackBotTplId", kTrollBotTplId}});
    // The mine's points and both of its resources name this type.
    put(t["farmPointTypes"], kMinerPointTypeId,
        r.make("farmPointTypes", {{"id", kMinerPointTypeId},
                                  {"title", "Рудная жила"},
                                  {"icon", "static/data/gui/icons/miner_others.png"},
                                  {"quality", 0}}));
    // The group holds the place on the map for its points: for region frame 2, "clientData" reads
    // "{type: map, src: 2}". Its "farmId" carries the same number as the farm's "code", while the
    // points carry the id of the farm's record.
    put(t["farmPointGroups"], kMinerGroupId,
        r.make("farmPointGroups", {{"id", kMinerGroupId},
                                   {"title", std::string(kMinerGroupTitle)},
                                   {"areaId", kStartAreaId},
                                   {"farmId", kMinerFarmCode},
                                   {"clientData", "{type: map, src: " + std::to_string(kMinerRegionFrame) + "}"},
                                   {"concurrent", false}}));
    // The points leave clientData empty and place at 0, because the group's region stands for all
    // three. What tells them apart is the resource, taken from the facts, so one point can give
    // ore and another the nugget.
    for (const MinerPointFacts& point : kMinerPoints)
        putPoint(t, r,
                 PointRow()
                     .setId(point.id)
                     .setAreaId(kStartAreaId)
                     .setFarmId(kMinerFarmId)
                     .setTypeId(kMinerPointTypeId)
                     .setClientData("")
                     .setGroupId(kMinerGroupId)
                     .setPlace(0)
                     .setResourceId(point.resourceId));
    // Both resources have the kind "ore" and the same point type; they differ in item and quality.
    // Their ids are what kMinerPoints refers to.
    const StockRow minerStock[] = {StockRow()
                                       .setTable("farmResources")
                                       .setId(kMinerOreResourceId)
                                       .setFarmId(kMinerFarmId)
                                       .setItemTplId(kMinerOreItemTpl)
                                       .setQuality(kMinerOreQuality)
                                       .setTypeId(kMinerPointTypeId)
                                       .setResourceType("ore"),
                                   StockRow()
                                       .setTable("farmResources")
                                       .setId(kMinerNuggetResourceId)
                                       .setFarmId(kMinerFarmId)
                                       .setItemTplId(kMinerNuggetItemTpl)
                                       .setQuality(kMinerNuggetQuality)
                                       .setTypeId(kMinerPointTypeId)
                                       .setResourceType("ore")};
    // The rows go through the same writer as other stock, so a further resource of the mine needs
    // just one more row in the array.
    for (const StockRow& row : minerStock) putStock(t, r, row);
    // The pick plays the part of a seed: it is what the player puts to the point, and its duration
    // is the time of the work. Its resourceTplId names the ore; the nugget is reached through the
    // resourceId of a point instead. No picture is given, so clientData is empty.
    putSeed(t, r,
            SeedRow()
                .setId(kMinerPickSeedId)
                .setFarmId(kMinerFarmId)
                .setItemTplId(kMinerPickItemTpl)
                .setQuality(0)
                .setClientData("")
                .setResourceTplId(kMinerOreItemTpl)
                .setDuration(kMinerPickDuration));
    // The qualities here are those of the item templates and stand as plain numbers: 5 for the
    // nugget, for instance, while its resource record uses kMinerNuggetQuality. The pond's fish is
    // listed with the mine's items because it is written the same way; its resource record follows
    // further down.
    const GoodsRow minerItems[] = {GoodsRow()
                                       .setId(kMinerPickItemTpl)
                                       .setTitle("Кирка рудокопа")
                                       .setDescription("Добывает руду из жилы.")
                                       .setQuality(1)
                                       .setPrice(2)
                                       .setKindId(kToolKindId),
                                   GoodsRow()
                                       .setId(kMinerOreItemTpl)
                                       .setTitle("Бурая руда")
                                       .setDescription("Добывается в рудной жиле.")
                                       .setQuality(1)
                                       .setPrice(2)
                                       .setKindId(kMaterialKindId),
                                   GoodsRow()
                                       .setId(kMinerNuggetItemTpl)
                                       .setTitle("Самородок")
                                       .setDescription("Добывается в глубокой жиле.")
                                       .setQuality(5)
                                       .setPrice(2)
                                       .setKindId(kMaterialKindId),
                                   GoodsRow()
                                       .setId(kPondFishItemTpl)
                                       .setTitle("Карась")
                                       .setDescription("Ловится сетью в заводи.")
                                       .setQuality(1)
                                       .setPrice(2)
                                       .setKindId(kCatchKindId)};
    // All four items are stacked and tradable through putGoods. That includes the pick, although
    // it is of the tool kind.
    for (const GoodsRow& item : minerItems) putGoods(t, item);

    // This is the farm whose "needNet" is true. No seed is written for it: the "farmNets" records
    // below take that place. Its tooltip texts are added later by buildGardenFarm, which relies on
    // this record being there.
    putFarm(t, r,
            FarmRow()
                .setId(kPondNetFarmId)
                .setCode(kPondNetFarmId)
                .setMaxActivePoints(1)
                .setNeedNet(true)
                .setWatering(false)
                .setImprovement(false)
                .setUseCntCaption("Сети"),
            {{"farmBots", false},
             {"netWindowCaption", std::string(kPondNetCaption)},
             {"toolsCaption", std::string("Бороны")},
             {"seedsCaption", std::string("Наживка")},
             {"netsCaption", std::string("Сети")},
             {"improvesCaption", std::string("Прикормка")},
             {"resourcesCaption", std::string("Улов")},
             {"onlyMeatCaption", std::string("Мясо")},
             {"seedWindowCaption", std::string("Заводь")},
             {"seedIcon", std::string("static/data/gui/icons/farm_seed.png")},
             {"seedWindowDescription", std::string("Поставьте сеть в заводи")}});
    // A type of its own lets the fish resource below belong to the pond's point and to no point of
    // the mine.
    put(t["farmPointTypes"], kPondNetPointTypeId,
        r.make("farmPointTypes", {{"id", kPondNetPointTypeId}, {"title", "Заводь"}, {"quality", 0}}));
    // A single point without group or picture spot: groupId is 0 and clientData empty, so unlike
    // the mine's points it has no group to place it.
    putPoint(t, r,
             PointRow()
                 .setId(kPondNetPointId)
                 .setAreaId(kStartAreaId)
                 .setFarmId(kPondNetFarmId)
                 .setTypeId(kPondNetPointTypeId)
                 .setClientData("")
                 .setGroupId(0)
                 .setPlace(0)
                 .setResourceId(kPondNetResourceId));
    // The fish is tied to the pond twice, by farm and by point type, and the point above names
    // this record as its resource.
    putStock(t, r,
             StockRow()
                 .setTable("farmResources")
                 .setId(kPondNetResourceId)
                 .setFarmId(kPondNetFarmId)
                 .setItemTplId(kPondFishItemTpl)
                 .setQuality(0)
                 .setTypeId(kPondNetPointTypeId)
                 .setResourceType("fish"));
    // A net needs two records, one as stock of the farm and one as an item, and both are written
    // in the same pass so that their quality comes from one place.
    for (const PondNetFacts& net : kPondNets) {
        // The record's own id and the item's template id are different numbers; the second is what
        // links to the template written next.
        putStock(t, r,
                 StockRow()
                     .setTable("farmNets")
                     .setId(net.id)
                     .setFarmId(kPondNetFarmId)
                     .setItemTplId(net.itemTplId)
                     .setQuality(net.quality)
                     .setTypeId(0)
                     .setResourceType(nullptr));
        // putGoods does not fit here, since it would mark the net as stacked and give it no
        // durability. Each net wears on its own, up to kNetMaxDurability, so two nets cannot share
        // one stack.
        put(t["itemTpls"], net.itemTplId,
            simpleItemTemplate(net.itemTplId, kNetKindId, net.title, "Ставится на точку заводи.",
                               {{"weight", 1},
                                {"tradable", true},
                                {"stacked", false},
                                {"quality", net.quality},
                                {"maxDurability", kNetMaxDurability},
                                {"price", 3}}));
    }
}

/// The watering farm "Огород" with its bed in the first location, its seed and crop, its captions
/// and actions; the ordinary farm's tooltip texts; the gathering's "farmExp" attribute.
void buildGardenFarm(std::map<std::string, Amf>& t, const Records& r) {
    // This is the farm whose "watering" is true, and a plant can therefore die: hence the icon and
    // the texts of the dead state. The two net texts are written as empty strings and not left
    // out, so the members exist although the farm uses no nets. The title constant serves as the
    // window's caption here and as the title of the point type below.
    putFarm(t, r,
            FarmRow()
                .setId(kGardenFarmId)
                .setCode(kGardenFarmId)
                .setMaxActivePoints(1)
                .setNeedNet(false)
                .setWatering(true)
                .setImprovement(false)
                .setUseCntCaption("Грядки"),
            {{"badIcon", std::string(kGardenBadIcon)},
             {"farmBots", false},
             {"seedStatusIcon", "seed"},
             {"readyStatusIcon", "ready"},
             {"deadStatusIcon", "dead"},
             {"seedAltCaption", std::string("Свободная грядка огорода")},
             {"seedMouseAction", std::string("Посадить")},
             {"netAltCaption", std::string("")},
             {"netMouseAction", std::string("")},
             {"growAltCaption", std::string("Растение растёт")},
             {"seedName", std::string("Семена")},
             {"readyAltCaption", std::string("Урожай созрел")},
             {"readyMouseAction", std::string("Собрать")},
             {"readyItemsCaption", std::string("Урожай")},
             {"deadAltCaption", std::string("Растение погибло")},
             {"deadMouseAction", std::string("Убрать")},
             {"deadDescription", std::string("Растение не полили вовремя, и оно засохло.")},
             {"blockAltCaption", std::string("Грядка занята")},
             {"seedItemsCaption", std::string("Можно вырастить")},
             // A herbalist's farm: the ordinary farm's captions.
             {"toolsCaption", std::string("Вилы и серпы")},
             {"seedsCaption", std::string("Семена")},
             {"netsCaption", std::string("Сети")},
             {"improvesCaption", std::string("Удобрения")},
             {"resourcesCaption", std::string("Травы")},
             {"onlyMeatCaption", std::string("Мясо")},
             {"seedWindowCaption", std::string(kGardenFarmTitle)},
             {"seedIcon", std::string("static/data/gui/icons/farm_seed.png")},
             {"seedWindowDescription", std::string("Выберите, что посадить в огороде")}});
    // Quality 0 matches that of the garden's seed and resource records; the items themselves have
    // quality 1.
    put(t["farmPointTypes"], kGardenPointTypeId,
        r.make("farmPointTypes", {{"id", kGardenPointTypeId},
                                  {"title", std::string(kGardenFarmTitle)},
                                  {"icon", std::string("static/data/gui/icons/farm_seed.png")},
                                  {"quality", 0}}));
    // The bed is drawn from the ordinary farm's picture, only at another spot, so it depends on
    // the "areaObjects" entry that buildFarming writes.
    putPoint(t, r,
             PointRow()
                 .setId(kGardenPointId)
                 .setAreaId(kStartAreaId)
                 .setFarmId(kGardenFarmId)
                 .setTypeId(kGardenPointTypeId)
                 .setClientData(farmPictureAt(kGardenPointX, kGardenPointY))
                 .setGroupId(0)
                 .setPlace(0)
                 .setResourceId(kGardenResourceId));
    // This record and the seed below name the same crop template: the point reaches the pumpkin
    // through the resource, the seed through resourceTplId.
    putStock(t, r,
             StockRow()
                 .setTable("farmResources")
                 .setId(kGardenResourceId)
                 .setFarmId(kGardenFarmId)
                 .setItemTplId(kGardenCropItemTpl)
                 .setQuality(0)
                 .setTypeId(kGardenPointTypeId)
                 .setResourceType("plant"));
    // kGardenSeedDuration is the growing time alone. That the bed needs water is a property of the
    // farm's record, not of the seed.
    putSeed(t, r,
            SeedRow()
                .setId(kGardenSeedId)
                .setFarmId(kGardenFarmId)
                .setItemTplId(kGardenSeedItemTpl)
                .setQuality(0)
                .setClientData(grownSeedPicture())
                .setResourceTplId(kGardenCropItemTpl)
                .setDuration(kGardenSeedDuration));
    // The text tells the player about watering, so it has to change if the farm's "watering" flag
    // ever does.
    putGoods(t, GoodsRow()
                    .setId(kGardenSeedItemTpl)
                    .setTitle("Семена тыквы")
                    .setDescription("Сеются в огороде; всходы нужно полить.")
                    .setQuality(1)
                    .setPrice(2)
                    .setKindId(kSeedKindId));
    // The crop is of the material kind, not the seed kind, though both are stacked goods at the
    // same price.
    putGoods(t, GoodsRow()
                    .setId(kGardenCropItemTpl)
                    .setTitle("Тыква")
                    .setDescription("Вырастает в огороде.")
                    .setQuality(1)
                    .setPrice(2)
                    .setKindId(kMaterialKindId));
    // Both farms touched from here on were written by other builders: the ordinary one by
    // buildFarming, the pond by buildMinerFarms. Those must have run before this one, because
    // addFarmTexts expects a record to add to.
    addFarmTexts(t, r, kFarmId, {{"readyItemsCaption", std::string("Урожай")}, {"seedName", std::string("Семена")}});
    // The fishing point's tooltip: a free point asks for a net, a point with its net for a catch.
    addFarmTexts(t, r, kPondNetFarmId,
                 {{"netAltCaption", std::string("Поставьте сеть в заводи")},
                  {"netMouseAction", std::string("Поставить сеть")},
                  {"seedAltCaption", std::string("Сеть стоит в заводи")},
                  {"seedMouseAction", std::string("Ловить")},
                  {"seedItemsCaption", std::string("Улов")}});
    // Attributes are keyed by their code and not by a number, so the code appears both as the key
    // and as a member. With "visibility" false the attribute is marked as not shown.
    t["attrs"][kFarmExpAttr] = r.make(
        "attrs", {{"title", std::string(kFarmExpTitle)}, {"code", std::string(kFarmExpAttr)}, {"visibility", false}});
}

/// The contested farms (the clan war's, the sidians'), their point types, resources and yields,
/// the clan-war point of location 2, and the sea location with its two sidian points.
void buildContestedFarms(std::map<std::string, Amf>& t, const Records& r, int areaCount) {
    // Resources and points name their farm but not its point type, so the type is looked up here
    // from the farm's own row. This keeps kContestedFarms the single place where the pairing is
    // set.
    const auto pointTypeOf = [](int farmId) {
        // A plain scan is enough for so short a list; the first farm with the id wins, so ids must
        // not repeat.
        for (const ContestedFarmFacts& farm : kContestedFarms)
            if (farm.id == farmId) return farm.pointTypeId;
        // A farm id that is not listed gives type 0 and no error, so a slip in the facts ends up
        // quietly as a record with "farmPointTypeId" 0.
        return 0;
    };
    // Each contested farm brings a point type of its own, written in the same pass, which the
    // lookup above hands to its resources and points.
    for (const ContestedFarmFacts& farm : kContestedFarms) {
        // putFarm is not used because it would set the farming profession and the ordinary farm's
        // map icon. Here the profession is 0 and the icon comes from the facts; the code equals
        // the id.
        put(t["farms"], farm.id,
            r.make("farms", {{"id", farm.id},
                             {"profId", 0},
                             {"code", farm.id},
                             {"maxActivePointsCnt", farm.maxActivePoints},
                             {"useCntCaption", farm.useCntCaption},
                             {"mapIcon", farm.mapIcon},
                             {"farmBots", false}}));
        // The type's id is the one pointTypeOf returns for this farm, so both come from the same
        // field.
        put(t["farmPointTypes"], farm.pointTypeId,
            r.make("farmPointTypes", {{"id", farm.pointTypeId}, {"title", farm.pointTypeTitle}, {"quality", 1}}));
    }
    // As with the nets, one row of facts gives two records: the farm's resource and the item it
    // yields.
    for (const ContestedResourceFacts& resource : kContestedResources) {
        // Written without putStock, as the record needs "mapIconType", which StockRow has no field
        // for.
        put(t["farmResources"], resource.id,
            r.make("farmResources", {{"id", resource.id},
                                     {"farmId", resource.farmId},
                                     {"itemTplId", resource.itemTplId},
                                     {"quality", 1},
                                     {"farmPointTypeId", pointTypeOf(resource.farmId)},
                                     {"mapIconType", resource.mapIconType}}));
        // The template sets no quality, which putGoods would demand, and costs 5. The kind is the
        // material kind shared with the ore and the pumpkin.
        put(t["itemTpls"], resource.itemTplId,
            simpleItemTemplate(resource.itemTplId, kMaterialKindId, resource.itemTitle,
                               "Добывается в бою за точку.",
                               {{"weight", 1}, {"tradable", true}, {"stacked", true}, {"price", 5}}));
    }
    // The clan war's point and the sidians' points share this loop; farm and location come from
    // the facts and the number of areas.
    for (const ContestedPointFacts& point : kContestedPoints) {
        // The location is worked out by contestedPointArea and not stored in the facts, since the
        // sea's id depends on how many areas there are. The same areaCount must reach this call
        // and seaAreaId below, or the sidian points would name a location other than the sea. The
        // points have no group, hence the 0.
        put(t["farmPoints"], point.id,
            r.make("farmPoints", {{"id", point.id},
                                  {"areaId", contestedPointArea(point, areaCount)},
                                  {"farmId", point.farmId},
                                  {"farmPointTypeId", pointTypeOf(point.farmId)},
                                  {"farmPointGroupId", 0},
                                  {"resourceId", point.resourceId}}));
    }
    // The sea is written last, yet the points above already name it; only the id links them, so
    // the order is free. It gets its place on the map from kSeaAreaMapPoint, while the front is
    // empty and the preloader 0.
    putSideArea(t, r,
                SideAreaRow()
                    .setId(seaAreaId(areaCount))
                    .setTitle(kSeaAreaTitle)
                    .setMapId(kSeaAreaMapPoint.mapId)
                    .setMapPosX(kSeaAreaMapPoint.x)
                    .setMapPosY(kSeaAreaMapPoint.y)
                    .setMapTitled(true)
                    .setFront("")
                    .setPreloader(0));
}

}  // namespace qm::devcontent::tables
