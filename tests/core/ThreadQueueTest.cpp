// Advert clients and store services report on threads of their own; every event goes
// through the main-thread queue and its handler runs inside a frame, on the main thread.
// These tests are the ones the thread-sanitizer build runs: a handler that ran on the
// posting thread would race with the components' own updates and be reported.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "EngineFixture.h"
#include "platform/core/Time.h"

namespace dv::test {
namespace {

// Stands in for the game's advert dispatcher: plain, unlocked game state that both the
// posted handlers and the component's own update touch.
class AdListener : public Component {
 public:
  struct Event {
    int client;
    int seq;
    long frame;
  };
  void update() override {
    ++updates;
    shownMoney = money;  // a read the sanitizer sees racing with any off-thread write
  }
  void reward(int client, int seq, int amount) {
    money += amount;
    events.push_back({client, seq, Time::frameCount()});
    sameThread = sameThread && std::this_thread::get_id() == mainId;
  }
  std::thread::id mainId = std::this_thread::get_id();
  bool sameThread = true;
  int money = 0;
  int shownMoney = 0;
  long updates = 0;
  std::vector<Event> events;
};

class ThreadQueueTest : public EngineTest {
 protected:
  AdListener* listener() {
    if (!listener_) listener_ = scene().createObject("multiadmanager")->addComponent<AdListener>();
    return listener_;
  }
  AdListener* listener_ = nullptr;
};

TEST_F(ThreadQueueTest, ThreadEventsRunOnTheMainThreadInPostingOrder) {
  AdListener* ad = listener();
  constexpr int kClients = 4, kEvents = 400;
  std::atomic<int> ready{0}, finished{0};
  std::vector<std::thread> clients;
  Ref<AdListener> target(ad);
  for (int c = 0; c < kClients; ++c) {
    clients.emplace_back([c, target, &ready, &finished] {
      ready.fetch_add(1);
      MainThreadQueue& q = Engine::get().mainThread();
      for (int i = 0; i < kEvents; ++i) {
        // What an advert client's "user earned reward" callback does.
        q.post([target, c, i] {
          if (auto* a = target.get()) a->reward(c, i, 1);
        });
        if (i % 50 == 0) std::this_thread::yield();
      }
      finished.fetch_add(1);
    });
  }
  const int total = kClients * kEvents;
  // Frames run while the clients post; however slow a loaded machine makes the clients, the
  // frames go on until every client is done and one more frame has drained the queue.
  bool all = false;
  for (bool last = false; !all;) {
    frames(1);
    all = static_cast<int>(ad->events.size()) == total;
    if (last) break;
    last = finished.load() == kClients;
    std::this_thread::yield();
  }
  for (auto& t : clients) t.join();
  frames(1);

  ASSERT_TRUE(all) << "only " << ad->events.size() << " of " << total << " events arrived";
  EXPECT_EQ(ad->events.size(), static_cast<size_t>(total));  // nothing ran twice
  EXPECT_TRUE(ad->sameThread);
  EXPECT_EQ(ad->money, total);
  EXPECT_EQ(ad->shownMoney, total);
  EXPECT_EQ(engine->mainThread().pending(), 0u);
  // Each client's events keep their order, and the frames they ran in never go backwards.
  std::vector<int> next(kClients, 0);
  long lastFrame = 0;
  for (const auto& e : ad->events) {
    EXPECT_EQ(e.seq, next[e.client]) << "client " << e.client;
    next[e.client] = e.seq + 1;
    EXPECT_GE(e.frame, lastFrame);
    lastFrame = e.frame;
  }
}

TEST_F(ThreadQueueTest, ThreadEventPostedByAHandlerWaitsForTheNextFrame) {
  AdListener* ad = listener();
  Ref<AdListener> target(ad);
  // An advert that closes and, from its close handler, asks for the reward: the second
  // event must not run inside the drain that ran the first, or a handler that re-posts
  // itself would never let the frame go on.
  std::thread client([target] {
    Engine::get().mainThread().post([target] {
      if (auto* a = target.get()) {
        a->reward(0, 0, 0);
        Engine::get().mainThread().post([target] {
          if (auto* b = target.get()) b->reward(0, 1, 50);
        });
      }
    });
  });
  client.join();
  frames(1);
  ASSERT_EQ(ad->events.size(), 1u);
  EXPECT_EQ(engine->mainThread().pending(), 1u);
  frames(1);
  ASSERT_EQ(ad->events.size(), 2u);
  EXPECT_EQ(ad->events[1].frame, ad->events[0].frame + 1);
  EXPECT_EQ(ad->money, 50);
  EXPECT_TRUE(ad->sameThread);
}

TEST_F(ThreadQueueTest, ThreadEventForADestroyedListenerIsDropped) {
  AdListener* ad = listener();
  Ref<AdListener> target(ad);
  // The player leaves the scene while the advert is still on show: the listener is gone
  // by the time the client reports, and the handler must find nobody.
  destroy(&ad->gameObject());
  listener_ = nullptr;
  frames(1);
  ASSERT_FALSE(target);
  int ran = 0;
  std::thread client([target, &ran] {
    Engine::get().mainThread().post([target, &ran] {
      ++ran;
      if (auto* a = target.get()) a->reward(0, 0, 10);
    });
  });
  client.join();
  EXPECT_EQ(ran, 0);
  frames(1);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(engine->mainThread().pending(), 0u);
}

}  // namespace
}  // namespace dv::test
