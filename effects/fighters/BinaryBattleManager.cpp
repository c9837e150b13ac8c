/*
 * Works out which files a figure needs, loads them and hands the resulting animation and
 * decorations to its skeleton. m_pending lists waiting skeletons with the urls they still lack;
 * m_requests holds, per url, the part list and the two halves of a decoration. A request ends with
 * startReadySkeletons, which starts the skeletons whose list is empty; called earlier, it could
 * start one before its parts are named. Files arrive as bus events: onBodyFile opens the archive,
 * onHalf collects the unpacked halves, finishDecoration joins them, and a failed file resets the
 * skeletons waiting for it.
 */
#include "effects/fighters/BinaryBattleManager.h"

#include <algorithm>

#include <boost/any.hpp>

#include "base/CCData.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/tasks/BackgroundTasks.h"
#include "core/utils/Format.h"
#include "effects/fighters/FighterReads.h"
#include "effects/fighters/LookFields.h"
#include "effects/fighters/Skeleton.h"
#include "effects/fighters/SkeletonAnimation.h"
#include "effects/fighters/SkeletonAnimationManager.h"
#include "effects/fighters/SkeletonDecorationManager.h"
#include "engine/cache/GetParam.h"
#include "resources/TarArchive.h"
#include "user/UserLooks.h"
#include "world/World.h"

namespace {

// A tar archive consists of 512-byte blocks, so shorter data cannot hold even one header and
// counts as a failed read.
constexpr std::size_t kMinimumFileSize = 512;
constexpr int kPartBits = 28;
const char* const kMaleDefaultBody = "static/data/arena/male_default_body.tar";
const char* const kFemaleDefaultBody = "static/data/arena/female_default_body.tar";

bool holds(const std::list<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

/// A member's own copy; an empty member counts as missing.
std::shared_ptr<cocos2d::CCData> member(const TarArchive& archive, const std::string& name) {
    auto bytes = archive.getFileCopy(name);
    if (!bytes || bytes->getSize() == 0) return nullptr;
    return bytes;
}

// These are whole slot values, not a mask. makeCharacterPartRequest turns 2 and 7 into part
// weapon1 and 4 into weapon2.
bool isWeaponSlot(int slot) {
    return slot == 2 || slot == 4 || slot == 7;
}

}  // namespace

std::shared_ptr<BinaryBattleManager> BinaryBattleManager::getInstance() {
    static const std::shared_ptr<BinaryBattleManager> instance = std::make_shared<BinaryBattleManager>();
    return instance;
}

BinaryBattleManager::BinaryBattleManager() {
    Model* bus = Model::getInstance();
    bus->addListener(BusEvent::kUnzipFinished, this);
    bus->addListener(BusEvent::kPlistParsed, this);
    bus->addListener(BusEvent::kResourceDataRead, this);
}

BinaryBattleManager::~BinaryBattleManager() = default;

// ---- bookkeeping ----------------------------------------------------------------------------

bool BinaryBattleManager::isPending(const std::string& url, bool stem) const {
    const std::string stemText = stem ? Utils::stripExtension(url) : std::string();
    for (const PendingSkeleton& entry : m_pending) {
        if (holds(entry.names, url)) return true;
        if (stem && holds(entry.names, stemText)) return true;
    }
    return false;
}

// Keeps one entry per skeleton by joining the name lists. A url may stand in a list twice, and
// each copy has to be taken out separately. An empty list is useful too: it registers a skeleton
// whose files are cached, so that startReadySkeletons finds it.
void BinaryBattleManager::addPending(PendingSkeleton entry) {
    for (PendingSkeleton& held : m_pending) {
        if (held.skeleton == entry.skeleton) {
            held.names.splice(held.names.end(), entry.names);
            return;
        }
    }
    m_pending.push_back(std::move(entry));
}

void BinaryBattleManager::addRequest(const std::string& url, const BodyPartRequest& request) {
    // emplace keeps the first request for a url, with any half already stored in it. The read
    // starts only if no skeleton waits for the url yet, so a caller that relies on it must come
    // here before addPending names the url.
    m_requests.emplace(url, request);
    if (!isPending(url, false)) FighterReads::read(url);
}

void BinaryBattleManager::startReadySkeletons() {
    // Collected first and started afterwards, since startLoading may come back into this manager
    // and change m_pending during the walk.
    std::vector<std::shared_ptr<Skeleton>> ready;
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        if (it->names.empty()) {
            ready.push_back(std::move(it->skeleton));
            it = m_pending.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& skeleton : ready)
        if (skeleton) skeleton->startLoading();
}

// m_requests is not touched, so halves already being unpacked are still joined and cached for a
// later figure. A skeleton that is not waiting is ignored.
void BinaryBattleManager::cancel(const Skeleton* skeleton) {
    const auto it = std::find_if(m_pending.begin(), m_pending.end(), [skeleton](const PendingSkeleton& p) {
        return p.skeleton.get() == skeleton;
    });
    if (it == m_pending.end()) return;
    // The element may hold the last reference: the skeleton goes after the vector is consistent.
    std::shared_ptr<Skeleton> held = std::move(it->skeleton);
    m_pending.erase(it);
}

void BinaryBattleManager::clear() {
    // Both tables are emptied by swap before their contents are destroyed, so a destructor that
    // calls back into cancel finds them empty and valid.
    std::vector<PendingSkeleton> dropped;
    dropped.swap(m_pending);
    std::map<std::string, BodyPartRequest> requests;
    requests.swap(m_requests);
}

// ---- requests -------------------------------------------------------------------------------

bool BinaryBattleManager::requestSkeletonFile(const std::shared_ptr<Skeleton>& skeleton,
                                              const std::string& url) {
    // A cached animation is set at once. If the file's decoration is neither cached nor under way,
    // the skeleton goes on without it and the result is true.
    if (auto animation = SkeletonAnimationManager::getInstance()->find(url)) {
        addPending({skeleton, {}});
        skeleton->setAnimation(std::move(animation));
        if (auto decoration = SkeletonDecorationManager::getInstance()->find(url)) {
            skeleton->addDecoration(std::move(decoration));
        } else if (m_requests.count(url) != 0 && isPending(url, false)) {
            // The skin of this file is still being unzipped and parsed for another skeleton:
            // wait for it rather than start without it.
            addPending({skeleton, {url}});
            return false;
        }
        return true;
    }
    // The read is started here and the url named before addRequest, whose own check then sees a
    // waiting skeleton and does not read the file a second time.
    if (!isPending(url, false)) FighterReads::read(url);
    addPending({skeleton, {url}});
    BodyPartRequest request;
    request.kind = SkeletonDecoration::kBody;
    request.url = url;
    addRequest(url, request);
    // The url is named twice on purpose: onAnimationReady takes out one copy and onDecorationReady
    // the other, so the skeleton waits for both its actions and its skin.
    addPending({skeleton, {url}});
    return false;
}

bool BinaryBattleManager::requestPartFile(const std::shared_ptr<Skeleton>& skeleton, const std::string& url,
                                          BodyPartRequest request) {
    // A cached part is added without an entry in m_pending, because requestSkeletonFile, which the
    // callers run first, has already registered the skeleton.
    if (auto decoration = SkeletonDecorationManager::getInstance()->find(url)) {
        skeleton->addDecoration(std::move(decoration));
        return true;
    }
    request.url = url;
    addRequest(url, request);
    addPending({skeleton, {url}});
    return false;
}

bool BinaryBattleManager::requestNamedBody(const std::shared_ptr<Skeleton>& skeleton,
                                           const std::string& url) {
    if (!skeleton) return false;
    skeleton->reset(false);
    if (url.empty()) {
        skeleton->reset(true);
        return true;
    }
    const bool result = requestSkeletonFile(skeleton, url);
    startReadySkeletons();
    return result;
}

bool BinaryBattleManager::requestDragonformBody(const std::shared_ptr<Skeleton>& skeleton, int botTplId,
                                                const std::map<int, int>& items) {
    if (!skeleton) return false;
    skeleton->reset(false);
    World* world = World::getInstance();
    const BotTpl* bot = world->getBotTpl(botTplId);
    if (!bot) return true;
    // Keyed by path, so a file shared by several items is asked for once. The items come in
    // ascending template id and the last one sets the slot: ids 10 in slot 1 and 12 in slot 3 with
    // the same path give slot 3.
    std::map<std::string, int> paths;
    for (const auto& [tplId, slot] : items) {
        const ItemTpl* tpl = world->getItemTpl(tplId);
        if (!tpl) continue;
        const std::string& path = tpl->m_fields.getString(FighterBodyFields::kPackMobile);
        if (!path.empty()) paths[path] = slot;
    }
    skeleton->setFemale(0);
    const std::string& skeletonFile = bot->m_fields.getString(FighterBodyFields::kFightSwfMobile);
    if (skeletonFile.empty()) {
        skeleton->reset(true);
        return true;
    }
    bool result = requestSkeletonFile(skeleton, skeletonFile);
    const int weaponSlot = world->getDragonformSettings().m_fields.getInt(FighterBodyFields::kWeaponSlotMask);
    for (const auto& [path, slot] : paths) {
        const int kind = slot == weaponSlot ? SkeletonDecoration::kWeapon : SkeletonDecoration::kItemParts;
        if (!requestPartFile(skeleton, path, makeDragonformPartRequest(Utils::getFileStem(path), slot, kind)))
            result = false;
    }
    startReadySkeletons();
    return result;
}

bool BinaryBattleManager::requestCharacterBody(const std::shared_ptr<Skeleton>& skeleton, int gender,
                                               const UserLooks& looks, const std::map<int, int>& items,
                                               const std::string& skeletonUrl) {
    using namespace FighterBodyFields;
    if (!skeleton) return false;
    skeleton->reset(false);
    World* world = World::getInstance();
    const int male = world->getEnumValue("gender", "male");
    const int body = world->getEnumValue("slotMask", "body");
    const int head = world->getEnumValue("slotMask", "head");
    const bool female = gender != male;

    bool bodyItem = false;
    bool hairShown = true;
    int weaponTypes = 0;
    std::map<std::string, int> paths;
    for (const auto& [tplId, slot] : items) {
        const ItemTpl* tpl = world->getItemTpl(tplId);
        if (!tpl) continue;
        const PropertyBag& f = tpl->m_fields;
        // A female tries kFPackMobile, kPackMobile, kFPack and kPack in this order, so kPackMobile
        // wins over a filled kFPack. A male tries kPackMobile and kPack.
        std::string path = female && !f.getString(kFPackMobile).empty() ? f.getString(kFPackMobile)
                                                                        : f.getString(kPackMobile);
        if (path.empty())
            path = female && !f.getString(kFPack).empty() ? f.getString(kFPack) : f.getString(kPack);
        // An item without a file has no effect at all: a body item of this sort still leads to the
        // default body, and a head item does not hide the hair.
        if (path.empty()) continue;
        paths[path] = slot;
        if (slot == body)
            bodyItem = true;
        else if (slot == head)
            hairShown = f.getBool(kHelmHair);
        // Types are joined as bits, and the skeleton record must match the result exactly: items
        // of types 1 and 4 need a record of type 5, not one of type 1 or 4. The first match in the
        // table is taken.
        weaponTypes |= f.getInt(kWeaponType);
    }
    if (!bodyItem) paths[female ? kFemaleDefaultBody : kMaleDefaultBody] = body;

    std::string skeletonFile = skeletonUrl;
    if (skeletonFile.empty()) {
        for (const auto& entry : world->getSkeletons()) {
            const PropertyBag& f = entry.second.m_fields;
            if (f.getInt(kSkeletonGender) == gender && f.getInt(kSkeletonType) == weaponTypes) {
                skeletonFile = f.getString(kFileAndroid);
                break;
            }
        }
    }
    skeleton->setFemale(female ? 1 : 0);
    if (skeletonFile.empty()) {
        skeleton->reset(true);
        return true;
    }
    bool result = requestSkeletonFile(skeleton, skeletonFile);

    const int hairGroup = world->getSettings().m_fields.getInt(kHairLookGroupId);
    const auto decorations = SkeletonDecorationManager::getInstance();
    for (const Look& look : looks.getLookRecords()) {
        const PropertyBag& f = look.m_fields;
        // A head item whose kHelmHair is false leaves out the looks of the hair group.
        if (!hairShown && f.getInt(FighterLookFields::kLookGroupId) == hairGroup) continue;
        const std::string& file = f.getString(FighterLookFields::kSwfMobile);
        if (auto decoration = decorations->find(file)) {
            addPending({skeleton, {}});
            skeleton->addDecoration(std::move(decoration));
            continue;
        }
        const std::string stem = Utils::getFileStem(file);
        if (stem.empty()) continue;
        const int kind =
            f.getBool(FighterLookFields::kSkin) ? SkeletonDecoration::kSkinLook : SkeletonDecoration::kLook;
        if (!requestPartFile(skeleton, file,
                             makeCharacterPartRequest(stem, -1, kind, f.getInt(FighterLookFields::kLookId))))
            result = false;
    }
    for (const auto& [path, slot] : paths) {
        const int kind = isWeaponSlot(slot) ? SkeletonDecoration::kWeapon : SkeletonDecoration::kItemParts;
        if (!requestPartFile(skeleton, path,
                             makeCharacterPartRequest(Utils::getFileStem(path), slot, kind, 0)))
            result = false;
    }
    // Comes after the last file is named. If nothing has to be awaited, the list is empty and the
    // skeleton starts here.
    startReadySkeletons();
    return result;
}

// ---- part lists -----------------------------------------------------------------------------

std::vector<SkinPart> BinaryBattleManager::allParts(const std::string& stem) const {
    std::vector<SkinPart> parts;
    World* world = World::getInstance();
    for (int bit = 0; bit < kPartBits; ++bit) {
        const std::string name = world->getEnumName("partMask", 1 << bit);
        if (!name.empty()) parts.push_back({name, stem, false, false, false});
    }
    return parts;
}

std::vector<SkinPart> BinaryBattleManager::slotParts(const std::string& stem, int partBits) const {
    std::vector<SkinPart> parts;
    World* world = World::getInstance();
    for (int bit = 0; bit < kPartBits; ++bit) {
        const int code = 1 << bit;
        if ((partBits & code) == 0) continue;
        const std::string name = world->getEnumName("partMask", code);
        // Each part gets a name of its own: stem "armor" and part "head" give "armor_head". The
        // three flags stay false when the world has no record for the code.
        SkinPart part{name, stem + "_" + name, false, false, false};
        if (const Part* record = world->findPartByCode(code)) {
            part.above = record->getAbove();
            part.pair = record->getPair();
            part.replacement = record->getReplacement();
        }
        parts.push_back(std::move(part));
    }
    return parts;
}

BodyPartRequest BinaryBattleManager::makeCharacterPartRequest(const std::string& stem, int slot, int kind,
                                                              int lookId) const {
    // The kind decides the part list; url is filled in later by requestPartFile. An unknown kind,
    // or an item slot without a record, leaves the list empty.
    BodyPartRequest request;
    request.kind = kind;
    request.lookId = lookId;
    switch (kind) {
        case SkeletonDecoration::kBody:
        case SkeletonDecoration::kSkinLook:
            request.parts = allParts(stem);
            break;
        case SkeletonDecoration::kLook:
            request.parts.push_back({"head", stem, false, false, false});
            break;
        case SkeletonDecoration::kItemParts:
            if (const Slot* record = World::getInstance()->findSlotByMask(slot))
                request.parts = slotParts(stem, record->getParts());
            break;
        case SkeletonDecoration::kWeapon:
            request.parts.push_back(
                {slot == 2 || slot == 7 ? "weapon1" : "weapon2", stem, false, false, false});
            break;
        default:
            break;
    }
    return request;
}

BodyPartRequest BinaryBattleManager::makeDragonformPartRequest(const std::string& stem, int slot,
                                                               int kind) const {
    // Unlike for characters, the slot is looked up by its dragonform mask, the weapon is always
    // weapon1, and kLook gives no parts.
    BodyPartRequest request;
    request.kind = kind;
    switch (kind) {
        case SkeletonDecoration::kBody:
        case SkeletonDecoration::kSkinLook:
            request.parts = allParts(stem);
            break;
        case SkeletonDecoration::kItemParts:
            if (const Slot* record = World::getInstance()->findSlotByDragonFormMask(slot))
                request.parts = slotParts(stem, record->getParts());
            break;
        case SkeletonDecoration::kWeapon:
            request.parts.push_back({"weapon1", stem, false, false, false});
            break;
        default:
            break;
    }
    return request;
}

// ---- arrivals -------------------------------------------------------------------------------

void BinaryBattleManager::onEvent(int eventId, EventDispatcher*, const EventParams& params) {
    if (eventId == BusEvent::kResourceDataRead)
        onBodyFile(params);
    else if (eventId == BusEvent::kUnzipFinished || eventId == BusEvent::kPlistParsed)
        onHalf(eventId, params);
}

void BinaryBattleManager::onBodyFile(const EventParams& params) {
    const std::string url = boost::any_cast<std::string>(params.at("url"));
    // A file that no skeleton waits for is ignored, for instance when its figure was cancelled
    // during the read.
    if (!isPending(url, true)) return;
    const auto data = getParam<std::shared_ptr<cocos2d::CCData>>(params, "data", nullptr);
    bool good = getParam<bool>(params, "success", false) && data && data->getSize() >= kMinimumFileSize;
    if (good) {
        const TarArchive archive(data);
        const auto stored = m_requests.find(url);
        // The presence of actions.baf marks a skeleton file, whose pictures are the skin members.
        // An archive without it is treated as a part file with atlas members.
        if (auto baf = member(archive, "actions.baf")) {
            auto animation = SkeletonAnimation::create(std::move(baf));
            SkeletonAnimationManager::getInstance()->add(url, animation);
            // Takes one of the two copies of the url out of the waiting lists. The other holds the
            // skeletons back until the skin is joined, so startReadySkeletons below does not start
            // them yet.
            onAnimationReady(url, animation);
            if (m_requests.count(url) != 0) {
                auto texture = member(archive, "skin.pvr.ccz");
                auto frames = member(archive, "skin.pvr.plist");
                // Both halves are needed. If one is missing, the copy of the url still in the
                // lists lets onLoadFailed find the skeletons.
                good = texture && frames;
                if (texture) Utils::unzipAsync(url, std::move(texture));
                if (frames) Utils::parsePlistAsync(url, std::move(frames));
            }
        } else if (stored != m_requests.end()) {
            auto texture = member(archive, "atlas.pvr.ccz");
            auto frames = member(archive, "atlas.pvr.plist");
            good = texture && frames;
            if (texture) Utils::unzipAsync(url, std::move(texture));
            if (frames) Utils::parsePlistAsync(url, std::move(frames));
            if (good && stored->second.texture && stored->second.frames) finishDecoration(url);
        }
        startReadySkeletons();
    }
    if (!good) onLoadFailed(url);
}

void BinaryBattleManager::onHalf(int eventId, const EventParams& params) {
    const std::string url = getParam<std::string>(params, "url", std::string());
    // A url without a request is ignored. The halves may come in either order: the first is
    // stored, and the second finds the other in place and has them joined.
    const auto it = m_requests.find(url);
    if (it == m_requests.end()) return;
    BodyPartRequest& request = it->second;
    if (eventId == BusEvent::kUnzipFinished) {
        auto texture = getParam<std::shared_ptr<cocos2d::CCData>>(params, "data", nullptr);
        // An unzip that yields nothing can never complete the decoration.
        if (!texture || texture->getSize() == 0) {
            onLoadFailed(url);
            return;
        }
        request.texture = std::move(texture);
    } else {
        auto frames = getParam<std::shared_ptr<EventParams>>(params, "dict", nullptr);
        if (!frames || frames->count("frames") == 0) {
            onLoadFailed(url);
            return;
        }
        request.frames = std::move(frames);
    }
    if (request.texture && request.frames) finishDecoration(request.url);
}

void BinaryBattleManager::finishDecoration(const std::string& url) {
    const auto it = m_requests.find(url);
    if (it == m_requests.end()) return;
    if (auto decoration = SkeletonDecoration::create(it->second)) {
        SkeletonDecorationManager::getInstance()->add(url, decoration);
        onDecorationReady(url, decoration);
    } else {
        onLoadFailed(url);
    }
    // Erased by key, since the calls above may have changed the map. onHalf passes the url held
    // inside this very request, so url must not be read after this line.
    m_requests.erase(url);
    startReadySkeletons();
}

void BinaryBattleManager::onAnimationReady(const std::string& url,
                                           const std::shared_ptr<SkeletonAnimation>& animation) {
    // One copy of the url goes per entry, which leaves the one waiting for the decoration. Entries
    // that become empty stay in m_pending until startReadySkeletons collects them.
    for (PendingSkeleton& entry : m_pending) {
        const auto it = std::find(entry.names.begin(), entry.names.end(), url);
        if (it == entry.names.end()) continue;
        entry.skeleton->setAnimation(animation);
        entry.names.erase(it);
    }
}

void BinaryBattleManager::onDecorationReady(const std::string& url,
                                            const std::shared_ptr<SkeletonDecoration>& decoration) {
    for (PendingSkeleton& entry : m_pending) {
        const auto it = std::find(entry.names.begin(), entry.names.end(), url);
        if (it == entry.names.end()) continue;
        entry.skeleton->addDecoration(decoration);
        entry.names.erase(it);
    }
}

void BinaryBattleManager::onLoadFailed(const std::string& url) {
    // One missing file fails the whole figure. After a drop i stays, since the next entry slides
    // into its place: with the url in entries 0 and 1, the second is found at 0 again.
    for (std::size_t i = 0; i < m_pending.size();) {
        if (!holds(m_pending[i].names, url)) {
            ++i;
            continue;
        }
        // This copy keeps the skeleton alive while cancel removes the entry, which may hold the
        // last other reference.
        const std::shared_ptr<Skeleton> skeleton = m_pending[i].skeleton;
        const std::size_t before = m_pending.size();
        if (skeleton) skeleton->reset(true);  // drops the element through cancel
        // If reset did not remove the entry, it goes here; otherwise the loop would meet it again
        // without end.
        if (m_pending.size() == before) m_pending.erase(m_pending.begin() + static_cast<long>(i));
    }
}
