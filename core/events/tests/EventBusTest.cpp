/*
 * Registers recording listeners on dispatchers, triggers events and compares the text log they
 * write with the expected call order. Most tests build their own dispatcher or bus on the stack,
 * so no registrations carry over between them; two tests use the process-wide instances instead.
 * Actions attached to a listener run inside its delivery, which is how the tests add, remove,
 * destroy, nest or throw in the middle of a dispatch. Log entries have the form name:id, so one
 * comparison checks who was called, for which id and in what order. The log is declared before the
 * listeners that write to it, because they hold it by reference.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/events/EventDispatcher.h"
#include "core/events/EventListener.h"
#include "core/events/Model.h"
#include "core/events/Updater.h"

namespace {

// A listener that records its calls into a shared log and runs an optional action.
class Recorder : public EventListener {
public:
    Recorder(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}
    // Stores copies of the arguments and writes the log entry before running the action. A call
    // whose action throws is therefore still logged, and the action can read lastParams for the
    // event being delivered.
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override {
        lastSender = sender;
        lastParams = params;
        m_log.push_back(m_name + ":" + std::to_string(eventId));
        // Must stay the last statement: an action may delete this recorder, after which no member
        // can be touched. An empty function tests false and is skipped.
        if (action) action(eventId);
    }
    std::function<void(int)> action;
    EventDispatcher* lastSender = nullptr;
    EventParams lastParams;

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

using Log = std::vector<std::string>;

}  // namespace

TEST(EventDispatcher, DeliversInRegistrationOrderOncePerPair) {
    Log log;
    EventDispatcher d;
    Recorder a("a", log), b("b", log);
    // b goes in before a, so the expected b, a order can only come from registration order, not
    // from names or declaration order.
    d.addListener(5, &b);
    d.addListener(5, &a);
    d.addListener(5, &b);  // twice: one call
    d.addListener(6, &a);
    d.addListener(5, nullptr);
    EXPECT_EQ(d.listenerCount(5), 2u);
    EXPECT_EQ(b.backReferenceCount(), 1u);

    EventParams p{{"x", boost::any(3)}};
    d.dispatch(5, p);
    EXPECT_EQ(log, (Log{"b:5", "a:5"}));
    EXPECT_EQ(a.lastSender, &d);
    // any_cast matches the exact type: the value was stored as int, and asking for another type
    // would throw. at() throws too if the key did not arrive.
    EXPECT_EQ(boost::any_cast<int>(a.lastParams.at("x")), 3);

    log.clear();
    d.dispatch(7, {});  // nobody listens
    EXPECT_TRUE(log.empty());
}

TEST(EventDispatcher, RemovingOneIdKeepsTheOthers) {
    Log log;
    EventDispatcher d;
    Recorder a("a", log);
    d.addListener(5, &a);
    d.addListener(6, &a);
    d.removeListener(5, &a);
    d.removeListener(5, &a);  // absent: nothing
    EXPECT_FALSE(d.hasListener(5, &a));
    EXPECT_TRUE(d.hasListener(6, &a));
    EXPECT_EQ(a.backReferenceCount(), 1u);
    // A registration left behind for id 5 would show up here as an extra a:5 ahead of a:6.
    d.dispatch(5, {});
    d.dispatch(6, {});
    EXPECT_EQ(log, (Log{"a:6"}));
}

TEST(EventDispatcher, ChangesDuringDispatch) {
    Log log;
    EventDispatcher d;
    Recorder a("a", log), b("b", log), c("c", log);
    // When a runs, the snapshot holds a and b. b is skipped because its registration is gone by
    // its turn, and c is not called because it was never in the snapshot.
    a.action = [&](int) {
        d.removeListener(1, &b);
        d.addListener(1, &c);
    };
    d.addListener(1, &a);
    d.addListener(1, &b);
    d.dispatch(1, {});
    EXPECT_EQ(log, (Log{"a:1"}));  // b removed, c added: neither called
    log.clear();
    a.action = nullptr;
    d.dispatch(1, {});
    EXPECT_EQ(log, (Log{"a:1", "c:1"}));
}

TEST(EventDispatcher, ListenerDestroyedDuringDispatch) {
    Log log;
    EventDispatcher d;
    // Allocated with new because the action below ends both lives itself; a scoped owner would
    // delete them a second time.
    auto* self = new Recorder("self", log);
    auto* other = new Recorder("other", log);
    Recorder last("last", log);
    self->action = [&](int) {
        delete other;  // a later listener destroyed by an earlier one
        // Has to come after the deletion of other: the lambda is stored in self->action, so
        // deleting self destroys the lambda and the captures it reads the pointers through.
        delete self;   // and the listener itself
    };
    d.addListener(2, self);
    d.addListener(2, other);
    d.addListener(2, &last);
    d.dispatch(2, {});
    EXPECT_EQ(log, (Log{"self:2", "last:2"}));
    // Three registrations were made; the destructors of self and other each took theirs out, which
    // leaves the one of last.
    EXPECT_EQ(d.registrationCount(), 1u);
}

TEST(EventDispatcher, DispatcherDestroyedDuringDispatch) {
    Log log;
    auto* d = new EventDispatcher();
    Recorder a("a", log), b("b", log);
    // Deletes the dispatcher while its own dispatch is still on the stack. The dispatch has to end
    // without calling b, and the dispatcher's destructor has to clear the back references, or the
    // destructors of a and b would later unlink from a deleted object.
    a.action = [&](int) { delete d; };
    d->addListener(3, &a);
    d->addListener(3, &b);
    d->dispatch(3, {});
    EXPECT_EQ(log, (Log{"a:3"}));
    EXPECT_EQ(a.backReferenceCount(), 0u);
    EXPECT_EQ(b.backReferenceCount(), 0u);
}

TEST(EventDispatcher, NestedDispatchOnTheSameDispatcher) {
    Log log;
    EventDispatcher d;
    Recorder a("a", log), b("b", log);
    // The inner dispatch runs to its end inside a's call: a:1 is logged, then b:2 from the inner
    // one, and only then does the outer one go on to b:1.
    a.action = [&](int id) {
        if (id == 1) d.dispatch(2, {});
    };
    d.addListener(1, &a);
    d.addListener(2, &b);
    d.addListener(1, &b);
    d.dispatch(1, {});
    EXPECT_EQ(log, (Log{"a:1", "b:2", "b:1"}));
}

TEST(EventDispatcher, DestructionUnlinksBothSides) {
    Log log;
    Recorder keep("keep", log);
    {
        EventDispatcher d;
        d.addListener(1, &keep);
        d.addListener(2, &keep);
        EXPECT_EQ(keep.backReferenceCount(), 2u);
    }
    EXPECT_EQ(keep.backReferenceCount(), 0u);

    EventDispatcher d1, d2;
    {
        // gone collects three back references, two on d1 and one on d2. Leaving the scope must
        // clear them from both dispatchers, while keep's registration on d1 stays.
        Recorder gone("gone", log);
        d1.addListener(1, &gone);
        d1.addListener(2, &gone);
        d2.addListener(1, &gone);
        d1.addListener(1, &keep);
    }
    EXPECT_EQ(d1.registrationCount(), 1u);
    EXPECT_EQ(d2.registrationCount(), 0u);
    d1.dispatch(1, {});
    EXPECT_EQ(log, (Log{"keep:1"}));

    Recorder r("r", log);
    d1.addListener(4, &r);
    d2.addListener(4, &r);
    r.removeFromAllDispatchers();
    EXPECT_EQ(r.backReferenceCount(), 0u);
    EXPECT_FALSE(d1.hasListener(4, &r));
    EXPECT_FALSE(d2.hasListener(4, &r));

    // Copies start without registrations.
    d1.addListener(9, &r);
    // r holds one registration at this point (id 9 on d1). The copy takes over the name and the
    // log reference, but the base copy constructor starts it with an empty back reference list.
    Recorder copy(r);
    EXPECT_EQ(copy.backReferenceCount(), 0u);
    EventDispatcher dcopy(d1);
    EXPECT_EQ(dcopy.registrationCount(), 0u);
}

TEST(EventDispatcher, ManyListenersBeyondTheInlineSnapshot) {
    Log log;
    EventDispatcher d;
    std::vector<std::unique_ptr<Recorder>> rs;
    for (int i = 0; i < 40; ++i) {
        rs.push_back(std::make_unique<Recorder>("r" + std::to_string(i), log));
        // The dispatcher keeps the raw pointer. Growth of the vector moves only the unique_ptrs,
        // so the recorders stay at their addresses.
        d.addListener(1, rs.back().get());
    }
    rs[0]->action = [&](int) { d.removeListener(1, rs[30].get()); };
    d.dispatch(1, {});
    // 40 listeners less r30, which r0 removes before its turn. The check on the last entry shows
    // that the walk continues past the gap to the end.
    EXPECT_EQ(log.size(), 39u);
    EXPECT_EQ(log.back(), "r39:1");
}

// The order rules on a dispatcher whose registrations of several ids interleave: each case
// registers (id, listener) pairs in the order given, gives the listener named by `actor` an
// action for its first call, then dispatches `eventId` twice.
namespace {
// One row of the table. first and second are the complete logs of the two dispatches, with the log
// cleared between them; a null action leaves the registrations unchanged.
struct OrderCase {
    const char* name;
    std::vector<std::pair<int, const char*>> registrations;
    const char* actor;
    std::function<void(EventDispatcher&, std::map<std::string, Recorder*>&)> action;
    int eventId;
    Log first;
    Log second;
};
}  // namespace

TEST(EventDispatcher, OrderRulesAcrossInterleavedIds) {
    const std::vector<OrderCase> cases = {
        {"registration order within the id, other ids between",
         {{1, "a"}, {2, "x"}, {1, "b"}, {3, "y"}, {2, "c"}, {1, "c"}},
         "a",
         nullptr,
         1,
         {"a:1", "b:1", "c:1"},
         {"a:1", "b:1", "c:1"}},
        {"added during the dispatch: called by the next one, after the others",
         {{1, "a"}, {2, "c"}, {1, "b"}},
         "a",
         [](EventDispatcher& d, std::map<std::string, Recorder*>& r) { d.addListener(1, r["c"]); },
         1,
         {"a:1", "b:1"},
         {"a:1", "b:1", "c:1"}},
        {"removes itself: the later ones still called",
         {{1, "a"}, {1, "b"}, {1, "c"}},
         "b",
         [](EventDispatcher& d, std::map<std::string, Recorder*>& r) { d.removeListener(1, r["b"]); },
         1,
         {"a:1", "b:1", "c:1"},
         {"a:1", "c:1"}},
        {"removes a later one: not called",
         {{1, "a"}, {2, "b"}, {1, "b"}, {1, "c"}},
         "a",
         [](EventDispatcher& d, std::map<std::string, Recorder*>& r) { d.removeListener(1, r["b"]); },
         1,
         {"a:1", "c:1"},
         {"a:1", "c:1"}},
        {"removes a later one and adds it back: called once, at its new place",
         {{1, "a"}, {1, "b"}, {1, "c"}},
         "a",
         [](EventDispatcher& d, std::map<std::string, Recorder*>& r) {
             // b is the same listener with the same identity after being added back, so the
             // running dispatch still calls it at its snapshot place (a, b, c). Its new
             // registration stands at the end, so the next dispatch gives a, c, b.
             d.removeListener(1, r["b"]);
             d.addListener(1, r["b"]);
         },
         1,
         {"a:1", "b:1", "c:1"},
         {"a:1", "c:1", "b:1"}},
        {"removes an earlier one: the dispatch goes on",
         {{1, "a"}, {1, "b"}, {1, "c"}},
         "b",
         [](EventDispatcher& d, std::map<std::string, Recorder*>& r) { d.removeListener(1, r["a"]); },
         1,
         {"a:1", "b:1", "c:1"},
         {"b:1", "c:1"}},
        {"one listener for two ids, removed from the other id during the dispatch",
         {{2, "a"}, {1, "a"}, {1, "b"}},
         "a",
         [](EventDispatcher& d, std::map<std::string, Recorder*>& r) { d.removeListener(2, r["a"]); },
         1,
         {"a:1", "b:1"},
         {"a:1", "b:1"}},
        {"one listener for two ids, removed from the dispatched id: the other id keeps it",
         {{1, "a"}, {2, "a"}, {1, "b"}},
         "b",
         [](EventDispatcher& d, std::map<std::string, Recorder*>& r) {
             d.removeListener(1, r["a"]);
             // a has lost id 1 but still hears id 2, so this nested dispatch adds a:2 after b:1,
             // which b logged before its action began.
             d.dispatch(2, {});
         },
         1,
         {"a:1", "b:1", "a:2"},
         {"b:1"}},
        {"the last listener of the id removed, then one added: the id is heard again",
         {{1, "a"}, {2, "b"}},
         "a",
         [](EventDispatcher& d, std::map<std::string, Recorder*>& r) {
             // Empties the listener list of id 1 while a dispatch of that id is running. b then
             // starts a new list, which the running dispatch does not see.
             d.removeListener(1, r["a"]);
             d.addListener(1, r["b"]);
         },
         1,
         {"a:1"},
         {"b:1"}},
        {"an id nobody listens to among registered ones",
         {{1, "a"}, {3, "b"}},
         "a",
         nullptr,
         2,
         {},
         {}},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        Log log;
        EventDispatcher d;
        // Declared after d and log, so the recorders are destroyed first and can still unlink from
        // a living dispatcher.
        std::map<std::string, std::unique_ptr<Recorder>> owned;
        std::map<std::string, Recorder*> byName;
        for (const char* name : {"a", "b", "c", "x", "y"}) {
            owned[name] = std::make_unique<Recorder>(name, log);
            byName[name] = owned[name].get();
        }
        // Names in the table must be among the five created above: operator[] would insert a null
        // pointer for an unknown one, and addListener ignores null, so the row would lose a
        // registration without an error.
        for (const auto& [id, name] : c.registrations) d.addListener(id, byName[name]);
        Recorder& actor = *byName[c.actor];
        bool acted = false;
        if (c.action)
            actor.action = [&](int id) {
                // Limits the action to the actor's first call for the dispatched id. Without it,
                // the row that dispatches id 2 from b would log a:2 again in the second round,
                // where only b:1 is expected.
                if (acted || id != c.eventId) return;
                acted = true;
                c.action(d, byName);
            };
        d.dispatch(c.eventId, {});
        EXPECT_EQ(log, c.first);
        log.clear();
        d.dispatch(c.eventId, {});
        EXPECT_EQ(log, c.second);
        std::size_t counted = 0;
        // The table uses ids 1 to 3, so this range covers every registration. The per-id lists,
        // the index and the listeners' back references must all give the same total, or one side
        // kept an entry the other dropped.
        for (int id = 0; id < 4; ++id) counted += d.listenerCount(id);
        EXPECT_EQ(counted, d.registrationCount());
        std::size_t backRefs = 0;
        for (const auto& [name, recorder] : owned) backRefs += recorder->backReferenceCount();
        EXPECT_EQ(backRefs, d.registrationCount());
    }
}

TEST(EventDispatcher, AListenerMadeWhereARemovedOneLivedIsNotCalledByTheRunningDispatch) {
    // The first listener ends the second one's life and makes a new listener in its very storage,
    // registered for the dispatched id: the dispatch running then does not call it (it was
    // registered after the dispatch began), the next one does. Snapshots of both sizes.
    const struct Case {
        const char* name;
        bool removedFirst;  // unregistered before its destruction, or by its destructor only
        int laterOnes;      // listeners after it
    } cases[] = {{"destroyed", false, 1}, {"removed, then destroyed", true, 1}, {"destroyed, many", false, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log log;
        EventDispatcher d;
        Recorder first("first", log);
        // Raw storage gives control over the address: nothing is constructed or destroyed here
        // automatically, so each recorder placed in it needs an explicit destructor call.
        alignas(Recorder) unsigned char storage[sizeof(Recorder)];
        Recorder* old = new (storage) Recorder("old", log);
        std::vector<std::unique_ptr<Recorder>> later;
        d.addListener(1, &first);
        d.addListener(1, old);
        for (int i = 0; i < c.laterOnes; ++i) {
            later.push_back(std::make_unique<Recorder>("later", log));
            d.addListener(1, later.back().get());
        }
        Recorder* made = nullptr;
        first.action = [&](int) {
            // The second dispatch calls first again; without this check it would run the
            // destructor of old on storage that now holds made.
            if (made != nullptr) return;
            if (c.removedFirst) d.removeListener(1, old);
            old->~Recorder();
            made = new (storage) Recorder("made", log);
            d.addListener(1, made);
        };
        d.dispatch(1, {});
        // Confirms the premise of the test: with equal addresses, a pointer comparison alone could
        // not tell the new listener from the old one.
        ASSERT_EQ(static_cast<void*>(made), static_cast<void*>(old));  // the same address
        // With laterOnes at 1 the expected log is first:1, later:1; with 30 it has 31 entries.
        // Neither old nor made appears in it.
        Log expected(1, "first:1");
        expected.insert(expected.end(), static_cast<std::size_t>(c.laterOnes), "later:1");
        EXPECT_EQ(log, expected);

        log.clear();
        d.dispatch(1, {});
        expected.push_back("made:1");
        EXPECT_EQ(log, expected);
        // Unregisters made from d before the storage goes out of scope; otherwise d would be left
        // with a registration pointing into dead memory.
        made->~Recorder();
    }
}

TEST(ModelBus, PostQueuesAndFlushDeliversInOrder) {
    Log log;
    Model bus;
    Recorder a("a", log);
    bus.addListener(1, &a);
    bus.addListener(2, &a);
    EventParams p{{"v", boost::any(std::string("first"))}};
    bus.post(1, p);
    p["v"] = std::string("changed");  // changes after posting are not delivered
    bus.post(2, p);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(bus.queuedCount(), 2u);
    std::vector<std::string> values;
    a.action = [&](int id) {
        // Event 3 is posted with empty parameters, so looking up "v" for it would throw.
        if (id == 3) return;
        values.push_back(boost::any_cast<std::string>(a.lastParams.at("v")));
        if (id == 1) bus.post(3, {});  // posted during the flush: delivered in it, after the queued ones
    };
    bus.addListener(3, &a);
    // Delivering event 1 posts event 3 behind event 2, and flush loops until the queue is empty,
    // so the order is 1, 2, 3 within this single call.
    bus.flush();
    EXPECT_EQ(log, (Log{"a:1", "a:2", "a:3"}));
    EXPECT_EQ(bus.queuedCount(), 0u);
    EXPECT_EQ(values, (std::vector<std::string>{"first", "changed"}));
}

TEST(ModelBus, TwoPostsOfOneObjectAreIndependentCopies) {
    Log log;
    Model bus;
    std::vector<int> seen;
    Recorder a("a", log);
    a.action = [&](int) { seen.push_back(boost::any_cast<int>(a.lastParams.at("n"))); };
    bus.addListener(1, &a);
    EventParams p{{"n", boost::any(1)}};
    bus.post(1, p);
    p["n"] = 2;
    bus.post(1, p);
    bus.flush();
    // If both queue entries shared the caller's object, this would read 2, 2.
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

TEST(ModelBus, GlobalInstances) {
    Model* m = Model::getInstance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m, Model::getInstance());
    Updater* u = Updater::getInstance();
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u, Updater::getInstance());

    Log log;
    // A local listener on a process-wide dispatcher: its destructor removes the registration when
    // the test ends, so later updates do not reach it.
    Recorder r("r", log);
    float seen = 0.f;
    // The time is stored as a float; reading it as a double would throw.
    r.action = [&](int) { seen = boost::any_cast<float>(r.lastParams.at("time")); };
    u->addListener(0, &r);
    u->update(0.016f);  // delivered before update returns
    EXPECT_EQ(log, (Log{"r:0"}));
    EXPECT_FLOAT_EQ(seen, 0.016f);
    EXPECT_EQ(r.lastSender, u);
}

// A listener that is still subscribed when the process exits unsubscribes in its destructor
// after the bus holders would otherwise be gone.
namespace {
struct ExitListener : EventListener {
    void onEvent(int, EventDispatcher*, const EventParams&) override {}
};
// The static is destroyed at exit, and its destructor unlinks it from both global dispatchers.
// That works only because their holders are initialised earlier, with a high priority, and so are
// destroyed later.
ExitListener& exitListener() {
    static ExitListener l;
    return l;
}
}  // namespace

TEST(ModelBus, ListenersAliveAtExitUnsubscribeSafely) {
    Model::getInstance()->addListener(99, &exitListener());
    Updater::getInstance()->addListener(0, &exitListener());
    SUCCEED();  // ASan reports a use after free at exit if the bus goes first
}

TEST(ModelBus, ListenerThatThrowsDoesNotWedgeTheQueue) {
    Log log;
    Model bus;
    Recorder a("a", log);
    a.action = [](int id) {
        if (id == 1) throw std::runtime_error("listener failed");
    };
    bus.addListener(1, &a);
    bus.addListener(2, &a);
    bus.post(1, {});
    bus.post(2, {});
    // flush takes event 1 off the queue before delivering it, so the exception leaves only event 2
    // queued for the next flush. a:1 is in the log because the recorder writes its entry before
    // the action throws.
    EXPECT_THROW(bus.flush(), std::runtime_error);
    bus.flush();  // the failed event is not delivered again; the next one is
    EXPECT_EQ(log, (Log{"a:1", "a:2"}));
}
