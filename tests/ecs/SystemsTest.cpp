/*
 * Exercises a pipeline of systems that share one world. Systems are added in order, shared objects
 * are registered with Inject, and Init then fills the systems' pointer fields before their own
 * Init steps run; after that, each Run takes the steps in the order of registration. The small
 * systems here raise, consume or look for Event components and write to a shared Log, so a test
 * can compare the log's lines with the expected order. The later tests cover removal at a fixed
 * point of the run and exceptions thrown in the middle of a step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ecs/Systems.h"

namespace {

struct Event {
    int raisedInRun;
};
struct Flag {};
struct Log {
    std::vector<std::string> lines;
    int run = 0;
};

// Writes "<name>.<step>" for each step it takes.
class Recorder : public ecs::ISystem {
  public:
    explicit Recorder(std::string name) : name_(std::move(name)) {}
    // The field's pointer type selects what is filled in. The other steps use the log without a
    // null check, so injection has to come before them.
    void Inject(ecs::Injector& in) override { in(_log); }
    void Init() override { _log->lines.push_back(name_ + ".init"); }
    void Run() override { _log->lines.push_back(name_ + ".run"); }
    void Destroy() override { _log->lines.push_back(name_ + ".destroy"); }

  private:
    std::string name_;
    Log* _log = nullptr;
};

// Raises one Event on a new entity in the first run.
class Raiser : public ecs::ISystem {
  public:
    void Inject(ecs::Injector& in) override { in(_world, _log); }
    void Run() override {
        // Raising in run 1 alone means that any event seen in a later run is a leftover. The new
        // entity holds nothing but the Event, so deleting the Event also destroys the entity.
        if (_log->run == 1) _world->AddOrGet<Event>(_world->NewEntity()).raisedInRun = _log->run;
    }

  private:
    ecs::World* _world = nullptr;
    Log* _log = nullptr;
};

// Consumes every Event, noting the run in which it did.
class Consumer : public ecs::ISystem {
  public:
    void Inject(ecs::Injector& in) override { in(_world, _filter, _log); }
    void Run() override {
        for (auto [entity, event] : *_filter) {
            _log->lines.push_back("consumed in run " + std::to_string(_log->run));
            // Deleting inside the loop is allowed, as the filter is locked and drops the member
            // when the loop ends.
            _world->Del<Event>(entity);
        }
    }

  private:
    ecs::World* _world = nullptr;
    ecs::Filter<ecs::Inc<Event>>* _filter = nullptr;
    Log* _log = nullptr;
};

// Notes whether an Event is present at its step.
class Probe : public ecs::ISystem {
  public:
    explicit Probe(std::string name) : name_(std::move(name)) {}
    void Inject(ecs::Injector& in) override { in(_filter, _log); }
    void Run() override {
        // Writes one line per step at most, however many events there are.
        if (!_filter->Empty()) _log->lines.push_back(name_ + " sees it in run " + std::to_string(_log->run));
    }

  private:
    std::string name_;
    ecs::Filter<ecs::Inc<Event>>* _filter = nullptr;
    Log* _log = nullptr;
};

class SystemsTest : public ::testing::Test {
  protected:
    // The counter goes up before the run, so the first run is number 1, the one in which Raiser
    // and Failing act.
    void RunTimes(int runs) {
        for (int i = 0; i < runs; ++i) {
            ++log.run;
            systems.Run();
        }
    }
    // Must stay above the pipeline, which takes the world in its initializer; members are built in
    // order of declaration.
    ecs::World world;
    ecs::Systems systems{world};
    Log log;
};

TEST_F(SystemsTest, StepsRunInRegistrationOrderAfterInjection) {
    systems.Add<Recorder>("a").Add<Recorder>("b").Inject(&log);
    systems.Init();
    systems.Run();
    systems.Destroy();
    // A run after Destroy takes no steps: the expected list has no second "a.run".
    systems.Run();
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"a.init", "b.init", "a.run", "b.run", "a.destroy", "b.destroy"}));
}

// Exposes what it was given, so the test can compare.
template <class ExcList>
class Holder : public ecs::ISystem {
  public:
    void Inject(ecs::Injector& in) override { in(_world, _filter, _log); }
    ecs::World* _world = nullptr;
    ecs::Filter<ecs::Inc<Event>, ExcList>* _filter = nullptr;
    Log* _log = nullptr;
};

TEST_F(SystemsTest, InjectionFillsTheWorldOneFilterPerListsAndSharedObjects) {
    auto owned = std::make_unique<Holder<ecs::Exc<Flag>>>();
    auto twin = std::make_unique<Holder<ecs::Exc<Flag>>>();
    auto other = std::make_unique<Holder<ecs::Exc<>>>();
    // The raw pointers are taken before ownership moves into the pipeline and are used while it
    // keeps the systems alive.
    auto* a = owned.get();
    auto* b = twin.get();
    auto* c = other.get();
    systems.Add(std::move(owned)).Add(std::move(twin)).Add(std::move(other)).Inject(&log);
    systems.Init();
    EXPECT_EQ(a->_world, &world);
    EXPECT_EQ(a->_log, &log);
    EXPECT_EQ(a->_filter, b->_filter);
    EXPECT_EQ(a->_filter, (&world.GetFilter<ecs::Inc<Event>, ecs::Exc<Flag>>()));
    // The exclusion lists differ, so the two filters are separate objects of unrelated template
    // types and can be compared only through their base.
    EXPECT_NE(static_cast<ecs::FilterBase*>(a->_filter), static_cast<ecs::FilterBase*>(c->_filter));
}

TEST_F(SystemsTest, FieldWithNoRegisteredObjectIsASetupError) {
    // No Inject call registers a Log, so the field cannot be filled, and Init throws instead of
    // leaving it null.
    systems.Add<Recorder>("lonely");
    EXPECT_THROW(systems.Init(), ecs::Error);
}

TEST_F(SystemsTest, EventReachesLaterStepsInTheSameRunAndEarlierOnesInTheNext) {
    struct Case {
        int raiser, consumer;  // positions among three steps
        const char* expected;
    };
    const Case cases[] = {
        {0, 2, "consumed in run 1"},
        {1, 2, "consumed in run 1"},
        {2, 0, "consumed in run 2"},
        {2, 1, "consumed in run 2"},
    };
    for (const Case& c : cases) {
        // A fresh world for each row keeps the entity and id counts below from adding up over the
        // rows.
        ecs::World w;
        ecs::Systems pipeline(w);
        Log l;
        for (int step = 0; step < 3; ++step) {
            if (step == c.raiser) pipeline.Add<Raiser>();
            if (step == c.consumer) pipeline.Add<Consumer>();
            // The position taken by neither system gets an idle one, so the pipeline has three
            // steps in every row.
            if (step != c.raiser && step != c.consumer) pipeline.Add<Recorder>("idle");
        }
        pipeline.Inject(&l);
        pipeline.Init();
        // Drops "idle.init", which Init has just written.
        l.lines.clear();
        // With the raiser at 2 and the consumer at 0, run 1 raises after the consumer has passed,
        // and run 2 consumes. Run 3 shows that nothing is consumed twice.
        for (l.run = 1; l.run <= 3; ++l.run) pipeline.Run();
        std::erase(l.lines, "idle.run");
        EXPECT_EQ(l.lines, std::vector<std::string>{c.expected}) << c.raiser << " -> " << c.consumer;
        EXPECT_EQ(w.EntityCount(), 0u) << "the event entity goes with its event";
        EXPECT_EQ(w.IdCount(), 1u);
    }
}

// Run 1 only raises, at the end. In run 2 "before" sees the event, the removal deletes it and
// "after" finds nothing. Run 3 finds nothing at all.
TEST_F(SystemsTest, OneFrameRemovalLeavesTheEventOnlyToTheStepsBeforeIt) {
    // Raised after the removal point: seen before it in the next run, gone after it.
    systems.Add<Probe>("before").DelHere<Event>().Add<Probe>("after").Add<Raiser>().Inject(&log);
    systems.Init();
    RunTimes(3);
    EXPECT_EQ(log.lines, std::vector<std::string>{"before sees it in run 2"});
    EXPECT_EQ(world.EntityCount(), 0u);
}

TEST_F(SystemsTest, OneFrameRemovalAfterTheRaiserClearsItInTheSameRun) {
    systems.Add<Raiser>().Add<Probe>("before").DelHere<Event>().Add<Probe>("after").Inject(&log);
    systems.Init();
    ecs::Entity kept = world.NewEntity();
    world.AddOrGet<Flag>(kept);
    // This event and the one raised in run 1 are both present at "before", which still writes a
    // single line. The Flag keeps this entity alive when its event goes.
    world.AddOrGet<Event>(kept);
    RunTimes(2);
    EXPECT_EQ(log.lines, std::vector<std::string>{"before sees it in run 1"});
    EXPECT_TRUE(kept.IsAlive()) << "the removal deletes only the event";
    EXPECT_FALSE(world.Has<Event>(kept));
}

// Consumes events, and fails on the first one while `_log->run` is 1: with a fault (ecs::Error) or,
// as a bug would, with any other exception.
template <class Failure>
class Failing : public ecs::ISystem {
  public:
    void Inject(ecs::Injector& in) override { in(_world, _filter, _log); }
    void Run() override {
        _log->lines.push_back("faulty.run");
        for (auto [entity, event] : *_filter) {
            // Deleting before the throw leaves a queued change behind, which has to be applied
            // while the exception leaves the loop.
            _world->Del<Event>(entity);
            if (_log->run == 1) throw Failure("index 3 is outside an array of 2");
        }
    }

  private:
    ecs::World* _world = nullptr;
    ecs::Filter<ecs::Inc<Event>>* _filter = nullptr;
    Log* _log = nullptr;
};
using Faulty = Failing<ecs::Error>;

TEST_F(SystemsTest, FaultEndsTheRunAfterApplyingTheQueuedChangesAndTheNextRunStartsOver) {
    std::vector<std::string> faults;
    systems.Add<Recorder>("first").Add<Faulty>().Add<Recorder>("last").Inject(&log);
    systems.SetFaultHandler([&](const ecs::Error& e) { faults.push_back(e.what()); });
    systems.Init();
    ecs::Entity a = world.NewEntity();
    world.AddOrGet<Event>(a);
    world.AddOrGet<Event>(world.NewEntity());
    // Drops the lines written by the Init steps.
    log.lines.clear();

    RunTimes(1);
    // The fault skips the rest of the run, so "last" is missing, but RunTimes returns normally
    // because the handler took the error.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"first.run", "faulty.run"}));
    EXPECT_EQ(faults, std::vector<std::string>{"index 3 is outside an array of 2"});
    auto& filter = world.GetFilter<ecs::Inc<Event>>();
    EXPECT_FALSE(filter.IsLocked());
    EXPECT_EQ(filter.Size(), 1u) << "the consumed event left the filter before the run ended";
    EXPECT_FALSE(a.IsAlive());

    log.lines.clear();
    RunTimes(1);
    // In run 2 nothing is thrown: the second event is consumed and "last" is reached again.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"first.run", "faulty.run", "last.run"}));
    EXPECT_TRUE(filter.Empty());
    EXPECT_EQ(faults.size(), 1u);
}

TEST_F(SystemsTest, ABugIsNoFaultItLeavesTheRunWithTheFilterReleased) {
    bool handled = false;
    systems.Add<Failing<std::logic_error>>().Add<Recorder>("last").Inject(&log);
    systems.SetFaultHandler([&](const ecs::Error&) { handled = true; });
    systems.Init();
    world.AddOrGet<Event>(world.NewEntity());
    world.AddOrGet<Event>(world.NewEntity());
    log.lines.clear();

    // The handler is for ecs::Error alone; a std::logic_error passes through Run to the caller.
    EXPECT_THROW(RunTimes(1), std::logic_error);
    EXPECT_FALSE(handled);
    EXPECT_EQ(log.lines, std::vector<std::string>{"faulty.run"});
    auto& filter = world.GetFilter<ecs::Inc<Event>>();
    EXPECT_FALSE(filter.IsLocked());
    // One of two events was deleted before the throw, and that removal was applied on the way out.
    EXPECT_EQ(filter.Size(), 1u);
}

TEST_F(SystemsTest, DefaultFaultHandlerWritesOneLineToStderr) {
    // No handler is set here, so the fault goes to the built-in one.
    systems.Add<Faulty>().Inject(&log);
    systems.Init();
    world.AddOrGet<Event>(world.NewEntity());
    ::testing::internal::CaptureStderr();
    RunTimes(1);
    std::string out = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(out.find("index 3 is outside an array of 2"), std::string::npos);
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1);
}

}  // namespace
