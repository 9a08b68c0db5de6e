#pragma once
// The level's pools of clones, made while the level loads, of two kinds:
//
// - Rings (zombies, tracers), configured in `pools` by tag: a spawn hands out the clone that
//   was handed out least recently, in use or not, switches it on, places it and files it at
//   the back of its ring again. Rings never grow, so their size is how many of their objects
//   can be in the world at once.
// - Stocks (ragdolls, debris), keyed by template path: take() hands out a clone that is
//   switched off, put back as it was made (PooledObject), and retire() switches a done
//   clone off again. Whatever may need one reserves it when it is made (a zombie its two
//   ragdolls, a barrel its debris), so a stock holds one clone for each; it grows by a clone
//   only when all of them are out at once.
//
// A level builds its pools in a load step: the clones are made then and wake with the level
// (after everything made before them), switched off at once; the reservations of whatever
// was made before the build (the level's obstacles, the ring's zombies) are counted by the
// build itself.
//
// Without a pooler in the scene (tests, tools) take() makes a new clone and retire()
// destroys it, as for anything that is not pooled.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace dv {

class GameObject;
class ObjectPooler;

/// A component that takes clones from the pools when it dies or breaks (a zombie its
/// ragdolls, an obstacle its debris). It reserves them once: when the pooler is built, for
/// what was made before the build, or when it wakes. A copy of it has reserved nothing.
class CloneUser {
 public:
  CloneUser() = default;
  CloneUser(const CloneUser&) {}
  CloneUser& operator=(const CloneUser&) { return *this; }
  virtual ~CloneUser() = default;
  /// Reserves this component's clones with the pooler, unless it has done so already.
  void reserveClones(ObjectPooler& pooler);

 protected:
  /// Reserves in the pooler of the object's scene, if there is one.
  void reserveClonesOnWake(const GameObject& self);
  virtual void reserveClonesIn(ObjectPooler& pooler) const = 0;

 private:
  bool reserved_ = false;
};

class ObjectPooler : public Component {
 public:
  /// One configured entry: `size` clones of the template at resource path `source`, spawned
  /// by `tag`. An entry with `spawn` false is not built at all.
  struct Pool {
    std::string tag;
    std::string source;
    int32_t size = 0;
    bool spawn = true;
  };

  enum class SpawnError { None, MissingKey, EmptyQueue };
  struct SpawnResult {
    GameObject* object = nullptr;
    SpawnError error = SpawnError::None;
    explicit operator bool() const { return object != nullptr; }
  };
  enum class BuildError { None, RepeatedTag, MissingTemplate };

  /// A fixed ring of clones: the front is the one handed out least recently.
  class Ring {
   public:
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    GameObject* front() const { return items_.empty() ? nullptr : items_[head_]; }
    GameObject* back() const { return items_.empty() ? nullptr : items_[(head_ + items_.size() - 1) % items_.size()]; }
    /// Takes the front and files it at the back (one step of the ring).
    GameObject* rotate() {
      GameObject* o = items_[head_];
      head_ = (head_ + 1) % items_.size();
      return o;
    }
    /// i-th from the front.
    GameObject* at(size_t i) const { return items_[(head_ + i) % items_.size()]; }
    void append(GameObject* o) { items_.push_back(o); }
    /// The first clone that is switched off and not on its way out, or null.
    GameObject* firstIdle() const;

   private:
    std::vector<GameObject*> items_;
    size_t head_ = 0;
  };

  /// The pooler of the current level; the last one created wins. Cleared when that pooler
  /// goes with its scene, so it never points at a pooler that is gone.
  static ObjectPooler* instance;

  std::vector<Pool> pools;

  struct TagHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, Ring, TagHash, std::equal_to<>> rings;

  void awake() override;
  void start() override;
  void onDestroy() override;

  /// Builds the rings from `pools` in list order, then the stocks the scene's objects have
  /// reserved, once: the level's load step does it, or start() for a pooler made otherwise.
  void build();
  /// Every clone of the rings and stocks (switched off or in use).
  void clones(std::vector<GameObject*>& out) const;
  BuildError buildError() const { return buildError_; }

  /// Hands out the next clone of a tag, active and placed at the position and rotation.
  /// A tag without a ring or with an empty ring fails with one log line and changes nothing.
  SpawnResult spawnFromPool(std::string_view tag, Vec3 position, float rotation);

  void update() override;

  /// The pooler of an object's scene, or null.
  static ObjectPooler* inSceneOf(const GameObject& object);
  /// One more clone of a template may be out at a time: the stock gets it while the level
  /// loads (or at the next frame, for what is made later).
  void reserve(const std::string& path);
  /// A clone of the template at the pose, switched on: from the stock of the object's
  /// scene's pooler, else a new one. Null when there is no such template.
  static GameObject* take(const GameObject& near, const std::string& path, Vec3 position, float rotation);
  /// A part of the world is done: a pooled one (or part of one) is switched off now (at the
  /// end of the frame) or after the delay in game time; anything else is destroyed then.
  static void retire(GameObject& object, float delaySeconds = 0);

  /// Clones in the stock of a template path, in use or not.
  int stockSize(std::string_view path) const;
  /// Times a stock had to grow because every clone was out.
  int grownCount() const { return grown_; }

 private:
  struct Stock {
    Ring ring;
    int wanted = 0;
  };
  GameObject* takeFromStock(const std::string& path, Vec3 position, float rotation);
  /// Makes the clones the reservations ask for.
  void fillStocks();
  GameObject* addToStock(const std::string& path, Stock& stock);
  /// A clone just made goes off once awake, ready to draw.
  void park(GameObject& clone);

  bool built_ = false;
  bool stocksShort_ = false;
  int grown_ = 0;
  BuildError buildError_ = BuildError::None;
  std::unordered_map<std::string, Stock, TagHash, std::equal_to<>> stocks_;
};

}  // namespace dv
