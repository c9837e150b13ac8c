/*
 * Sends exchange commands and remembers each by its sequence number until the reply with that
 * number arrives. A successful reply is posted on as a collection change, a refused one is just
 * forgotten, and a connection reset drops all that wait. The bus listeners exist only while
 * something is waiting.
 */
#include "modules/spellbook/collections/CollectionExchange.h"

#include <map>

#include <boost/any.hpp>

#include "core/events/BusEventIds.h"
#include "core/events/EventListener.h"
#include "core/events/Model.h"
#include "game/script/ScriptClient.h"

namespace {

/// Keeps the sequence numbers of the exchanges sent and turns their successful replies into 169.
class ExchangeReplies : public EventListener {
public:
    void expect(int seq, int collectionId) {
        // Tested before the insertion, so the listeners are added once, for the first waiting
        // exchange.
        if (m_waiting.empty()) {
            Model::getInstance()->addListener(BusEvent::kCommandReply, this);
            Model::getInstance()->addListener(BusEvent::kConnectionReset, this);
        }
        m_waiting[seq] = collectionId;
    }
    int count() const { return static_cast<int>(m_waiting.size()); }

    void onEvent(int eventId, EventDispatcher* /*sender*/, const EventParams& params) override {
        if (eventId == BusEvent::kConnectionReset) {
            m_waiting.clear();
        } else if (eventId == BusEvent::kCommandReply) {
            const auto seq = params.find("seq");
            const auto status = params.find("status");
            if (seq == params.end() || status == params.end()) return;
            const int* seqValue = boost::any_cast<int>(&seq->second);
            const bool* ok = boost::any_cast<bool>(&status->second);
            // The pointer form of any_cast gives null for another type, so a malformed reply is
            // ignored instead of throwing.
            if (!seqValue || !ok) return;
            const auto it = m_waiting.find(*seqValue);
            if (it == m_waiting.end()) return;
            const int collectionId = it->second;
            // Erased before the post, so the pending count no longer includes this exchange when
            // the listeners run.
            m_waiting.erase(it);
            if (*ok) Model::getInstance()->post(BusEvent::kCollectionChanged, {{"collectionId", collectionId}});
        }
        if (m_waiting.empty()) {
            Model::getInstance()->removeListener(BusEvent::kCommandReply, this);
            Model::getInstance()->removeListener(BusEvent::kConnectionReset, this);
        }
    }

private:
    std::map<int, int> m_waiting;  // sequence number -> collection id
};

ExchangeReplies& exchangeReplies() {
    static ExchangeReplies* replies = new ExchangeReplies();  // lives as long as the bus
    return *replies;
}

}  // namespace

bool sendCollectionExchange(int collectionId) {
    const int seq = ScriptClient::exchangeCollection(collectionId);
    // Without a sequence number no reply could be matched, so nothing is stored.
    if (seq == -1) return false;
    exchangeReplies().expect(seq, collectionId);
    return true;
}

int pendingCollectionExchanges() { return exchangeReplies().count(); }
