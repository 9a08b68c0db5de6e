// The object pool's ring and failures, the gun's ray and its 16-unit rule, the tracer and
// flash, and the car's firing control.
#include "RunFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "run/MoveTrail.h"
#include "run/GunController.h"
#include "world/ObjectPooler.h"
#include "world/ZombieController.h"
#include "run/RunKeys.h"

namespace dv::test {
namespace {

// Counts its enable steps, so a test sees whether a spawn woke it.
class Woken : public Component {
 public:
  DV_CLONEABLE(Woken)
  int enabled = 0;
  // Tests compare this count before and after a spawn instead of expecting a fixed value, so
  // enables during building do not matter.
  void onEnable() override { ++enabled; }
};

class PoolTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    engine->scenes().registerScene("empty", [](SceneBuild&) {});
    // The pools work in a scene without a level, so the objects a test counts or shoots at are the
    // ones it made.
    engine->scenes().loadSceneNow("empty");
    resources::registerTemplate("test/thing", [](Scene& s) {
      GameObject* o = s.createObject("thing");
      o->addComponent<Woken>();
      return o;
    });
  }
  // The list of pools must be filled in before the frame runs, because the rings are built from it
  // when the component starts.
  ObjectPooler* pooler(std::vector<ObjectPooler::Pool> pools) {
    auto* p = activeScene().createObject("pooler")->addComponent<ObjectPooler>();
    p->pools = std::move(pools);
    frames(1);  // starts: the rings are built
    return p;
  }
};

TEST_F(PoolTest, RingHandsOutTheOldestCloneAndTakesOverOneStillInUse) {
  ObjectPooler* p = pooler({{"a", "test/thing", 3, true}});
  EXPECT_EQ(ObjectPooler::instance, p);
  auto& ring = p->rings.at("a");
  ASSERT_EQ(ring.size(), 3u);
  // Clones wait switched off until they are handed out.
  for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(ring.at(i)->activeSelf());
  GameObject* first = ring.front();
  std::vector<GameObject*> out;
  std::vector<int> woken;
  // Four spawns from a ring of three hand out clones 0, 1, 2 and then 0 again, which moves to the
  // fourth position, x = 3.
  for (int i = 0; i < 4; ++i) {
    auto r = p->spawnFromPool("a", {float(i), 2, 0}, 30);
    ASSERT_TRUE(r);
    EXPECT_EQ(r.object, ring.back());  // filed at the back again
    EXPECT_EQ(ring.size(), 3u);
    out.push_back(r.object);
    woken.push_back(r.object->getComponent<Woken>()->enabled);
  }
  EXPECT_EQ(out[3], first);  // the fourth spawn takes the first clone over
  EXPECT_EQ(first->transform().position(), (Vec3{3, 2, 0}));
  EXPECT_FLOAT_EQ(first->transform().rotation(), 30);
  // Still active when taken over: its enable step does not run again.
  EXPECT_EQ(woken[3], woken[0]);
  // A clone that switched itself off wakes again when it is handed out.
  out[1]->setActive(false);
  // From the front the ring now holds clones 1, 2, 0. The first of these spawns wakes clone 1 and
  // the second takes clone 2, so the count of clone 1 rises by exactly one.
  p->spawnFromPool("a", {}, 0);
  p->spawnFromPool("a", {}, 0);
  EXPECT_TRUE(out[1]->activeSelf());
  EXPECT_EQ(out[1]->getComponent<Woken>()->enabled, woken[1] + 1);
}

TEST_F(PoolTest, FailuresChangeNothingAndTheRestStaysUsable) {
  // The entries are built in order and the fourth repeats the tag "a". The rings made before it
  // stay, the repeat does not replace the first "a", and the fifth entry is never reached.
  ObjectPooler* p = pooler({{"a", "test/thing", 2, true},
                            {"off", "test/thing", 2, false},
                            {"none", "test/thing", 0, true},
                            {"a", "test/thing", 1, true},
                            {"after", "test/thing", 1, true}});
  EXPECT_EQ(p->buildError(), ObjectPooler::BuildError::RepeatedTag);
  EXPECT_FALSE(p->rings.contains("after"));  // building stopped at the repeat
  GameObject* front = p->rings.at("a").front();
  struct Case {
    const char* tag;
    ObjectPooler::SpawnError error;
  };
  // Tags are case sensitive, so "A" is missing although "a" exists. A pool flagged false gets no
  // ring at all, while one of size 0 has a ring with nothing in it, which is a different error.
  for (auto c : {Case{"A", ObjectPooler::SpawnError::MissingKey}, Case{"off", ObjectPooler::SpawnError::MissingKey},
                 Case{"after", ObjectPooler::SpawnError::MissingKey},
                 Case{"none", ObjectPooler::SpawnError::EmptyQueue}}) {
    auto r = p->spawnFromPool(c.tag, {}, 0);
    EXPECT_FALSE(r) << c.tag;
    EXPECT_EQ(r.error, c.error) << c.tag;
  }
  // A refused spawn must not turn another ring: the same clone is still next in line.
  EXPECT_EQ(p->rings.at("a").front(), front);
  EXPECT_TRUE(p->spawnFromPool("a", {}, 0));
  // 2 from "a", and the repeated entry's own clone left inactive and unused.
  int things = 0;
  // The comparison adds 1 for each match. The pool flagged false adds no clones to this total.
  for (auto& o : activeScene().objects()) things += o->name == "thing";
  EXPECT_EQ(things, 3);
}

// A zombie that counts the shots that reach it.
class TargetZombie : public ZombieController {
 public:
  int shots = 0;
  // The empty steps keep the zombie where it was placed and free of anything a level would supply;
  // a shot only raises the count.
  void start() override {}
  void update() override {}
  void onEnable() override {}
  void onShot() override { ++shots; }
};

class GunTest : public PoolTest {
 protected:
  void SetUp() override {
    PoolTest::SetUp();
    // The template has to be registered before the pooler's first frame, which makes clones of it.
    registerBulletTemplate();
    bullets = pooler({{pools::kBullet, templates::kBullet, 2, true}});
    GameObject* g = activeScene().createObject("gun");
    gun = g->addComponent<GunController>();
    GameObject* f = activeScene().createObject("flash", g);
    gun->flash = f;
    // The gun is its own fire point, so moving or turning the gun moves the muzzle and the aim
    // with it.
    gun->firePoint = g;
    gun->shootSource = g->addComponent<AudioSource>();
    frames(1);
  }
  // At the default height of 0 the zombie stands in the line of a level shot from the origin. The
  // frame at the end lets the new objects settle in before a test fires.
  TargetZombie* zombie(float x, float y = 0) {
    GameObject* z = activeScene().createObject("zombie");
    z->tag = tags::kEnemy;
    z->transform().setPosition({x, y, 0});
    z->addComponent<BoxCollider2D>()->setSize({0.5f, 2});
    auto* e = z->addComponent<TargetZombie>();
    frames(1);
    return e;
  }
  ObjectPooler* bullets = nullptr;
  GunController* gun = nullptr;
};

TEST_F(GunTest, ZombiesSixteenUnitsAheadAreSpared) {
  // The limit itself is spared. At 16.0 the near face of the half-unit box is at 15.75, so a rule
  // measured to the point of impact would count a hit; measured to the position it does not.
  for (auto [x, hit] : {std::pair{15.9f, 1}, {16.0f, 0}, {3.0f, 1}}) {
    TargetZombie* z = zombie(x);  // the rule measures from the zombie's position
    gun->fireShot();
    EXPECT_EQ(z->shots, hit) << x;
    // Removed before the next case, or the zombie at 15.9 would stand in front of the one at 16.
    destroy(&z->gameObject());
    frames(1);
  }
}

TEST_F(GunTest, AWallInFrontStopsTheShotAndTheAimIsTheFirePointsAngle) {
  TargetZombie* z = zombie(8);
  GameObject* wall = activeScene().createObject("wall");
  // The wall covers x from 3.75 to 4.25, ahead of the zombie's near face at 7.75.
  wall->transform().setPosition({4, 0, 0});
  wall->addComponent<BoxCollider2D>()->setSize({0.5f, 4});
  frames(1);
  gun->fireShot();
  EXPECT_EQ(z->shots, 0);
  destroy(wall);
  frames(1);
  gun->transform().setRotation(90);  // aiming up: misses
  gun->fireShot();
  EXPECT_EQ(z->shots, 0);
  gun->transform().setRotation(0);
  gun->fireShot();
  EXPECT_EQ(z->shots, 1);
  Vec2 d = GunController::directionVector(30);
  EXPECT_NEAR(d.x, std::cos(30 * kDeg2Rad), 1e-6);
  // The sine of 30 degrees is one half, so a mix-up of degrees and radians or of the axes shows
  // here.
  EXPECT_NEAR(d.y, 0.5f, 1e-6);
}

TEST_F(GunTest, FlashShowsForOneFrameAndTheTracerFliesAtDepth22) {
  gun->transform().setPosition({1, 2, 0});
  gun->transform().setRotation(10);
  gun->fireShot();
  EXPECT_TRUE(gun->flash->activeSelf());
  // The clone handed out last is filed at the back, so this is the tracer of the shot just fired.
  GameObject* tracer = bullets->rings.at(pools::kBullet).back();
  EXPECT_TRUE(tracer->activeSelf());
  Vec3 start = tracer->transform().position();
  EXPECT_NEAR(start.x, 1, 1e-5);
  EXPECT_NEAR(start.y, 2, 1e-5);
  EXPECT_FLOAT_EQ(start.z, 22);
  EXPECT_FLOAT_EQ(tracer->transform().rotation(), 10);
  frames(1);
  EXPECT_FALSE(gun->flash->activeSelf());
  // With the frame before, this makes 60 frames or one second, so 230 units at a speed of 230. One
  // frame more or less would be off by about 3.8 units, well outside the tolerance of 1.
  frames(59);
  Vec3 end = tracer->transform().position();
  Vec2 moved{end.x - start.x, end.y - start.y};
  EXPECT_NEAR(moved.length(), 230, 1);
  EXPECT_NEAR(std::atan2(moved.y, moved.x) * kRad2Deg, 10, 0.01);
  EXPECT_EQ(tracer->getComponent<MoveTrail>()->moveSpeed, 230);
}

TEST_F(RunTest, ATapFiresOnceAndHoldingFiresEveryFifthOfASecondUntilOutOfAmmo) {
  startLevel();
  car->ammoCount = 3;
  // A tap pressed and released between two frames still fires, once.
  ui->shoot(true);
  // The button is already up when the frame runs, so the press has to be remembered until then.
  ui->shoot(false);
  frames(1);
  EXPECT_EQ(car->ammoCount, 2);
  // Twenty frames are a third of a second, longer than the reload, so a tap that kept firing would
  // show.
  frames(20);
  EXPECT_EQ(car->ammoCount, 2);
  // The gun reloaded while the button was up: holding fires at once, then every 0.2 s and a frame.
  ui->shoot(true);
  frames(1);
  EXPECT_EQ(car->ammoCount, 1);
  // At 60 frames a second, 0.2 s is 12 frames. No shot falls in these 13 frames; the next one
  // comes in the 14th.
  frames(13);
  EXPECT_EQ(car->ammoCount, 1);
  frames(1);
  EXPECT_EQ(car->ammoCount, 0);
  int before = toasts(texts::kOutOfAmmo);
  frames(5);
  // With no ammo left the reload time does not hold the warning back: five frames held give five
  // toasts.
  EXPECT_EQ(toasts(texts::kOutOfAmmo) - before, 5);
  frames(1);
  EXPECT_EQ(ui->ammo->text, "0");
}

TEST_F(RunTest, ATapUnderThePauseMenuFiresNothing) {
  startLevel();
  car->ammoCount = 3;
  car->pauseMenu->pause();
  // A remembered tap must not outlive the pause, or the car would fire as soon as the game
  // resumes.
  ui->shoot(true);
  ui->shoot(false);
  frames(3);
  car->pauseMenu->resume();
  frames(3);
  EXPECT_EQ(car->ammoCount, 3);
}

// No frame runs in this test, so the handlers themselves must set the flags and the looks at once.
TEST_F(RunTest, ControlsSetFlagsAndPressedLooks) {
  startLevel();
  ui->gas(true);
  ui->rotateLeft(true);
  EXPECT_TRUE(car->gasDown);
  EXPECT_TRUE(car->rotateLeftDown);
  EXPECT_EQ(ui->gasImage->sprite, ui->gasDownSprite);
  EXPECT_FLOAT_EQ(ui->rotateLeftGroup->alpha, 0.3f);
  ui->shoot(true);
  EXPECT_FLOAT_EQ(ui->shootGroup->alpha, 0.4f);
  // A release restores the look even without a press before it.
  ui->gas(false);
  ui->rotateLeft(false);
  ui->shoot(false);
  ui->turbo(false);
  ui->rotateRight(false);
  ui->brake(false);
  EXPECT_EQ(ui->gasImage->sprite, ui->gasUpSprite);
  EXPECT_EQ(ui->brakeImage->sprite, ui->brakeUpSprite);
  for (auto* g : {ui->rotateLeftGroup, ui->rotateRightGroup, ui->boostGroup, ui->shootGroup}) EXPECT_FLOAT_EQ(g->alpha, 1);
  EXPECT_FALSE(car->gasDown || car->rotateLeftDown || car->shootDown);
}

TEST_F(RunTest, SwordFallsOffWhenWornOut) {
  save(keys::upgradeKey(keys::kDefaultCar, keys::items::kSword), 1);
  startLevel();
  // Checked first, since a sword that was never attached would pass the test for falling off.
  ASSERT_EQ(car->sword->parent(), &car->gameObject());
  car->swordHealth = 0;
  frames(1);
  EXPECT_EQ(car->sword->parent(), nullptr);
  // Once detached it must be a dynamic body, or gravity would not pull it down.
  EXPECT_EQ(car->sword->getComponent<Rigidbody2D>()->bodyType(), RigidbodyType2D::Dynamic);
}

}  // namespace
}  // namespace dv::test
