#pragma once
// Tag-keyed pools of clones made when the level starts. A spawn hands out the clone of a tag
// that was handed out least recently, switches it on, places it and files it at the back of
// its ring again: pools never grow, shrink or hand anything back, so the size of a pool is
// how many of its objects can be in the world at once.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace dv {

class GameObject;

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

  /// Builds the rings from `pools` in list order (start() does this once).
  void build();
  BuildError buildError() const { return buildError_; }

  /// Hands out the next clone of a tag, active and placed at the position and rotation.
  /// A tag without a ring or with an empty ring fails with one log line and changes nothing.
  SpawnResult spawnFromPool(std::string_view tag, Vec3 position, float rotation);

 private:
  bool built_ = false;
  BuildError buildError_ = BuildError::None;
};

}  // namespace dv
