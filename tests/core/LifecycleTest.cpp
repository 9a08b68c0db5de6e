#include <thread>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"

namespace dv::test {
namespace {

// Shared by all Recorders, so calls on different objects land in one order. It survives from test
// to test, hence the clear before each use.
std::vector<std::string> g_calls;

// Logs each hook as "name.hook". The per-frame hooks are logged only with logSteps on, so that
// tests can run frames without filling the log.
class Recorder : public Component {
 public:
  explicit Recorder(std::string n = "r") : name(std::move(n)) {}
  std::string name;
  void awake() override { g_calls.push_back(name + ".awake"); }
  void onEnable() override { g_calls.push_back(name + ".onEnable"); }
  void start() override { g_calls.push_back(name + ".start"); }
  void fixedUpdate() override { if (logSteps) g_calls.push_back(name + ".fixedUpdate"); }
  void update() override { if (logSteps) g_calls.push_back(name + ".update"); }
  void lateUpdate() override { if (logSteps) g_calls.push_back(name + ".lateUpdate"); }
  void onDisable() override { g_calls.push_back(name + ".onDisable"); }
  void onDestroy() override { g_calls.push_back(name + ".onDestroy"); }
  bool logSteps = false;
};

using Calls = std::vector<std::string>;

TEST_F(EngineTest, LifecycleRunsInOrder) {
  g_calls.clear();
  GameObject* o = scene().createObject("o");
  auto* r = o->addComponent<Recorder>();
  EXPECT_EQ(g_calls, (Calls{"r.awake", "r.onEnable"}));
  r->logSteps = true;
  g_calls.clear();
  frames(2);  // the second 1/60 s frame passes one 0.02 s physics step
  EXPECT_EQ(g_calls, (Calls{"r.start", "r.update", "r.lateUpdate", "r.fixedUpdate", "r.update", "r.lateUpdate"}));
  g_calls.clear();
  r->logSteps = false;
  o->setActive(false);
  o->setActive(true);
  // Only queues the destruction: the list checked next still lacks the final onDisable and
  // onDestroy, which come with the following frame.
  destroy(o);
  EXPECT_EQ(g_calls, (Calls{"r.onDisable", "r.onEnable"}));
  frames(1);
  EXPECT_EQ(g_calls, (Calls{"r.onDisable", "r.onEnable", "r.onDisable", "r.onDestroy"}));
  EXPECT_EQ(scene().find("o"), nullptr);
}

TEST_F(EngineTest, ConstructionWakesTheWholeTreeTogether) {
  g_calls.clear();
  GameObject* root;
  {
    // While the scope lives, added components do not wake. The inner braces end it, and only then
    // do the hooks run, parent before child, with awake and onEnable paired for each object.
    Scene::ConstructionScope scope(scene());
    root = scene().createObject("root");
    root->addComponent<Recorder>("root");
    GameObject* child = scene().createObject("child", root);
    child->addComponent<Recorder>("child");
    EXPECT_TRUE(g_calls.empty());
  }
  EXPECT_EQ(g_calls, (Calls{"root.awake", "root.onEnable", "child.awake", "child.onEnable"}));
  // An object created switched off wakes when it is first switched on.
  g_calls.clear();
  GameObject* off;
  {
    Scene::ConstructionScope scope(scene());
    off = scene().createObject("off");
    off->addComponent<Recorder>("off");
    off->setActive(false);
  }
  EXPECT_TRUE(g_calls.empty());
  off->setActive(true);
  EXPECT_EQ(g_calls, (Calls{"off.awake", "off.onEnable"}));
}

// A component that woke and was switched off before its first frame (a pooled object) waits
// for its start through frames in which nothing can start; each way of becoming ready must
// still start it, once, and in the order the components were queued.
TEST_F(EngineTest, WaitingComponentsStartOnceReadyInQueueOrder) {
  // One way to keep a woken component from starting, and the matching way to let it go. These are
  // plain function pointers, so the lambdas capture nothing and get all they touch as arguments.
  struct Way {
    const char* name;
    void (*holdBack)(GameObject& o, Recorder& r, GameObject& offParent);
    void (*release)(GameObject& o, Recorder& r, GameObject& offParent, Scene& s);
  };
  const Way ways[] = {
      {"switched on", [](GameObject& o, Recorder&, GameObject&) { o.setActive(false); },
       [](GameObject& o, Recorder&, GameObject&, Scene&) { o.setActive(true); }},
      {"switched on while a tree is built",
       [](GameObject& o, Recorder&, GameObject&) { o.setActive(false); },
       [](GameObject& o, Recorder&, GameObject&, Scene& s) {
         // The scope closes when the lambda returns, so the object is switched on while waking is
         // still being held back.
         Scene::ConstructionScope scope(s);
         o.setActive(true);
       }},
      {"enabled", [](GameObject&, Recorder& r, GameObject&) { r.setEnabled(false); },
       [](GameObject&, Recorder& r, GameObject&, Scene&) { r.setEnabled(true); }},
      {"its parent switched on", [](GameObject& o, Recorder&, GameObject& off) { o.setParent(&off); },
       [](GameObject&, Recorder&, GameObject& off, Scene&) { off.setActive(true); }},
      {"moved out from under a parent that is off", [](GameObject& o, Recorder&, GameObject& off) { o.setParent(&off); },
       [](GameObject& o, Recorder&, GameObject&, Scene&) { o.setParent(nullptr); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    GameObject* offParent = scene().createObject("off parent");
    offParent->setActive(false);
    GameObject* a = scene().createObject("a");
    auto* ra = a->addComponent<Recorder>("a");
    GameObject* b = scene().createObject("b");
    auto* rb = b->addComponent<Recorder>("b");
    // Both components woke when they were added, a before b, and no frame has run since. That
    // fixes the queue order the test expects later.
    way.holdBack(*a, *ra, *offParent);
    way.holdBack(*b, *rb, *offParent);
    g_calls.clear();
    frames(3);
    EXPECT_TRUE(g_calls.empty());
    // Released the other way round: they still start in the order they were queued.
    way.release(*b, *rb, *offParent, scene());
    // Where the shared parent is what gets switched on, the first release already frees both
    // objects and this one changes nothing.
    way.release(*a, *ra, *offParent, scene());
    frames(3);
    std::vector<std::string> starts;
    // Some releases also log onEnable, so only the starts are compared.
    for (const auto& c : g_calls)
      if (c.ends_with(".start")) starts.push_back(c);
    EXPECT_EQ(starts, (Calls{"a.start", "b.start"}));
    destroy(a);
    destroy(b);
    destroy(offParent);
    // Lets the queued destroys happen, so the next way begins without these objects.
    frames(1);
  }
}

// A start that switches another object on, then enables a component.
class SwitchOnAtStart : public Recorder {
 public:
  using Recorder::Recorder;
  GameObject* target = nullptr;
  Component* enable = nullptr;
  void start() override {
    Recorder::start();
    if (target) target->setActive(true);
    if (enable) enable->setEnabled(true);
  }
};

Calls startsOf(const Calls& calls) {
  Calls starts;
  for (const auto& c : calls)
    if (c.ends_with(".start")) starts.push_back(c);
  return starts;
}

// A pooled object that waited through passes while off keeps its place in the start queue
// when it is switched on: ahead of what was queued after it, whether it is switched on
// between frames or by a start in the middle of a pass.
TEST_F(EngineTest, PooledObjectSwitchedOnStartsInItsQueuePlace) {
  struct Case {
    const char* name;
    bool starterFirst;     // the starter is queued before the pooled object, else after it
    bool byStarter;        // the starter's start switches it on, else it is switched on before the frame
    Calls expected;
  };
  const Case cases[] = {
      {"switched on with newer ones", false, false, {"p.start", "s.start", "t.start"}},
      {"switched on by a start ahead of it", true, true, {"s.start", "p.start", "t.start"}},
      // Its place is behind the pass by then: it starts in the same pass, after the rest.
      {"switched on by a start behind it", false, true, {"s.start", "t.start", "p.start"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    GameObject* s = nullptr;
    SwitchOnAtStart* rs = nullptr;
    auto makeStarter = [&] {
      s = scene().createObject("s");
      rs = s->addComponent<SwitchOnAtStart>("s");
      rs->setEnabled(false);  // held back, so it starts in the same pass as the rest
    };
    if (k.starterFirst) makeStarter();
    GameObject* p = scene().createObject("p");
    p->addComponent<Recorder>("p");
    p->setActive(false);
    if (!k.starterFirst) makeStarter();
    frames(2);  // passes that find p off
    GameObject* t = scene().createObject("t");
    t->addComponent<Recorder>("t");
    if (k.byStarter)
      rs->target = p;
    else
      p->setActive(true);
    rs->setEnabled(true);
    g_calls.clear();
    frames(1);
    EXPECT_EQ(startsOf(g_calls), k.expected);
    frames(2);
    EXPECT_EQ(startsOf(g_calls), k.expected);  // each started once
    destroy(s);
    destroy(p);
    destroy(t);
    frames(1);
  }
}

// A start that switches a pooled object on puts the object's waiting components back in
// front of the pass: the pass goes on from where it was and does not run again what it has
// passed (here a component enabled by that start, which waits for its new place).
TEST_F(EngineTest, PooledObjectSwitchedOnByAStartKeepsThePassInPlace) {
  g_calls.clear();
  GameObject* p = scene().createObject("p");
  p->addComponent<Recorder>("p1");
  p->addComponent<Recorder>("p2");
  p->setActive(false);
  GameObject* d = scene().createObject("d");
  auto* rd = d->addComponent<Recorder>("d");
  rd->setEnabled(false);
  frames(2);
  GameObject* s = scene().createObject("s");
  auto* rs = s->addComponent<SwitchOnAtStart>("s");
  rs->target = p;
  rs->enable = rd;
  scene().createObject("t")->addComponent<Recorder>("t");
  g_calls.clear();
  frames(1);
  EXPECT_EQ(startsOf(g_calls), (Calls{"s.start", "t.start", "p1.start", "p2.start", "d.start"}));
}

class Counter : public Component {
 public:
  DV_CLONEABLE(Counter)
  int value = 0;
};

TEST_F(EngineTest, CloneCopiesCurrentValuesAndDestroyAfterDelayUsesGameTime) {
  GameObject* o = scene().createObject("tile");
  o->addComponent<Counter>()->value = 7;
  scene().createObject("child", o)->addComponent<Counter>()->value = 3;
  GameObject* copy = scene().cloneObject(*o, {5, 1, 0}, 30);
  ASSERT_NE(copy, o);
  EXPECT_EQ(copy->getComponent<Counter>()->value, 7);
  ASSERT_EQ(copy->children().size(), 1u);
  EXPECT_EQ(copy->children()[0]->getComponent<Counter>()->value, 3);
  EXPECT_FLOAT_EQ(copy->transform().position().x, 5);
  EXPECT_FLOAT_EQ(copy->transform().rotation(), 30);

  // Turns false once the object is gone, where a raw pointer would dangle.
  Ref<GameObject> ref(copy);
  destroy(copy, 0.5f);
  Time::setTimeScale(0);
  frames(120);
  EXPECT_TRUE(ref) << "a paused game does not count down a delayed destroy";
  Time::setTimeScale(1);
  // 29 frames are 0.483 s, just short of the 0.5 s delay; two more make 0.517 s.
  frames(29);
  EXPECT_TRUE(ref);
  frames(2);
  EXPECT_FALSE(ref);
}

class Waiter : public Component {
 public:
  std::vector<std::string> log;
  Routine gameWait() {
    co_await waitSeconds(1.0);
    log.push_back("game");
  }
  Routine realWait() {
    co_await waitRealtime(1.0);
    log.push_back("real");
  }
  Routine fade() {
    log.push_back("fade-begin");
    co_await nextFrame();
    log.push_back("fade-end");
  }
  Routine outer() {
    // Awaiting another routine runs it to its end before this one goes on, and the rest follows
    // within the same frame.
    co_await fade();
    log.push_back("after-fade");
    co_await endOfFrame();
    log.push_back("end-of-frame");
  }
};

TEST_F(EngineTest, RoutinesUnderTimeScaleZero) {
  auto* w = scene().createObject("w")->addComponent<Waiter>();
  w->startRoutine(w->gameWait());
  w->startRoutine(w->realWait());
  Time::setTimeScale(0);
  frames(90);  // 1.5 s of real time
  EXPECT_EQ(w->log, (std::vector<std::string>{"real"}));
  Time::setTimeScale(1);
  // One second is 60 frames; the extra one leaves room for rounding in the summed time.
  frames(61);
  EXPECT_EQ(w->log, (std::vector<std::string>{"real", "game"}));
}

TEST_F(EngineTest, NestedRoutinesAndStopWithTheirObject) {
  auto* w = scene().createObject("w")->addComponent<Waiter>();
  w->startRoutine(w->outer());
  // A routine runs up to its first wait inside startRoutine, before any frame.
  EXPECT_EQ(w->log, (std::vector<std::string>{"fade-begin"}));
  frames(1);
  EXPECT_EQ(w->log, (std::vector<std::string>{"fade-begin", "fade-end", "after-fade", "end-of-frame"}));

  auto* v = scene().createObject("v")->addComponent<Waiter>();
  v->startRoutine(v->gameWait());
  v->gameObject().setActive(false);
  v->gameObject().setActive(true);
  // Two seconds, well past the one second wait, so a routine that had survived would have logged
  // by now.
  frames(120);
  EXPECT_TRUE(v->log.empty()) << "switching an object off stops its routines";
  EXPECT_EQ(engine->routines().count(), 0u);
}

// The first copy to wake claims instance and outlives scene loads. A later copy queues its own
// destruction and returns before touching instance, and onDestroy clears the pointer only for its
// holder, so losing the duplicate leaves the first in place.
class Singleton : public Component {
 public:
  static inline Singleton* instance = nullptr;
  void awake() override {
    if (instance && instance != this) {
      destroy(&gameObject());
      return;
    }
    instance = this;
    dontDestroyOnLoad(&gameObject());
  }
  void onDestroy() override {
    if (instance == this) instance = nullptr;
  }
};

TEST_F(EngineTest, SingletonSurvivesLoadsAndSecondCopyDestroysItself) {
  engine->scenes().registerScene("start", [](SceneBuild& b) {
    b.step("router", [](Scene& s) { s.createObject("router")->addComponent<Singleton>(); });
  });
  engine->scenes().loadSceneNow("start");
  Singleton* first = Singleton::instance;
  ASSERT_NE(first, nullptr);
  engine->scenes().loadScene("b");
  frames(1);
  EXPECT_EQ(engine->scenes().activeSceneName(), "b");
  EXPECT_EQ(Singleton::instance, first);
  engine->scenes().loadScene("start");
  // Allows for the load and then for the duplicate's deferred destruction.
  frames(2);
  EXPECT_EQ(Singleton::instance, first);
  std::vector<Singleton*> all;
  engine->scenes().forEachLiveScene([&](Scene& s) { s.findObjectsOfType(all); });
  EXPECT_EQ(all.size(), 1u);
  // The static outlives this test's engine, so no pointer into it is left for later tests.
  Singleton::instance = nullptr;
}

TEST_F(EngineTest, AsyncLoadReportsRealProgress) {
  engine->scenes().registerScene("big", [](SceneBuild& b) {
    // The steps run in later frames, after the loop has ended, so i is captured by value.
    for (int i = 0; i < 4; ++i)
      b.step("part", [i](Scene& s) { s.createObject("part" + std::to_string(i)); });
  });
  auto op = engine->scenes().loadSceneAsync("big");
  std::vector<float> seen;
  while (!op->isDone()) {
    frames(1);
    seen.push_back(op->progress());
    // Ends the test if the load never finishes, instead of looping forever.
    ASSERT_LT(seen.size(), 20u);
  }
  ASSERT_GE(seen.size(), 4u);
  // One step is built per frame. Each of the four counts for 0.225, a quarter of 0.9, so two give
  // 0.45; a full 1 is read when the load is done.
  EXPECT_FLOAT_EQ(seen[0], 0.225f);
  EXPECT_FLOAT_EQ(seen[1], 0.45f);
  EXPECT_FLOAT_EQ(seen.back(), 1.0f);
  EXPECT_EQ(engine->scenes().activeSceneName(), "big");
  EXPECT_NE(scene().find("part3"), nullptr);
}

TEST_F(EngineTest, FixedStepsFollowTheTimeScale) {
  struct Steps : Component {
    int n = 0;
    void fixedUpdate() override { ++n; }
  };
  auto* s = scene().createObject("s")->addComponent<Steps>();
  // Starts the component and leaves 1/60 s unspent, too little for a 0.02 s step. The next 60
  // frames bring the total to 1.0167 s, which is 50 steps with the same remainder, so the count
  // does not hang on rounding at a step's edge. At scale 0.4 they add 0.4 s, or 20 steps.
  frames(1);
  s->n = 0;
  frames(60);
  EXPECT_EQ(s->n, 50);
  Time::setTimeScale(0);
  frames(60);
  EXPECT_EQ(s->n, 50);
  Time::setTimeScale(0.4f);
  frames(60);
  EXPECT_EQ(s->n, 70);
  Time::setTimeScale(1);
}

TEST_F(EngineTest, MainThreadQueueRunsPostedWorkOnTheFrame) {
  int ran = 0;
  std::thread t([&] {
    for (int i = 0; i < 100; ++i) engine->mainThread().post([&ran] { ++ran; });
  });
  t.join();
  // All posts are finished after the join, yet none has run: posting only queues. The counter
  // needs no lock because only the frame changes it.
  EXPECT_EQ(ran, 0);
  frames(1);
  EXPECT_EQ(ran, 100);
}

}  // namespace
}  // namespace dv::test
