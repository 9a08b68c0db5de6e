#pragma once
// A scene: the objects of one screen of the game (a level, the garage, ...) and the
// per-scene systems (physics world, draw lists) that the platform attaches to it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/GameObject.h"

namespace dv {

/// A per-scene system (the physics world, the sprite list). Created on first use.
class SceneExtension {
 public:
  virtual ~SceneExtension() = default;
};

class Scene {
 public:
  Scene(std::string name, int buildIndex);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }

  /// Creates an object (active, at the parent's origin). Components added to it wake up
  /// when the current construction ends (see ConstructionScope) or at once outside one.
  GameObject* createObject(std::string name, GameObject* parent = nullptr);
  /// Clones a live object and its children with the components' current values.
  GameObject* cloneObject(const GameObject& original, Vec3 position, float rotation, GameObject* parent = nullptr);
  /// Destroys an object and its children now (end of frame) or after a delay in game time.
  void destroy(GameObject* obj, float delaySeconds = 0);
  /// Switches an object off at the end of this frame, or after a delay in game time, at the
  /// moment destroy() would remove it; the object stays for reuse.
  void switchOff(GameObject* obj, float delaySeconds = 0);
  /// Switches a tree off once it is awake. In a live scene outside a construction it woke as
  /// it was made and goes off now; in a scene being built it wakes with the scene (awake and
  /// onEnable in creation order, so its bodies come after those of everything made before
  /// it) and goes off right after, before anything starts: a level's pooled clones.
  void switchOffOnceAwake(GameObject& root);
  /// Marks every component of a switched-off tree as not started, so switching it on runs
  /// onEnable and then start() again, as for a new object (a reused object).
  void prepareRestart(GameObject& root);
  /// Moves a root object (and its children) from another scene into this one.
  void adopt(GameObject* root);

  GameObject* find(std::string_view name) const;            // active objects only
  GameObject* findWithTag(std::string_view tag) const;      // active objects only
  /// Active objects only, unless includeInactive (switched-off and pooled ones too).
  void findAllWithTag(std::string_view tag, std::vector<GameObject*>& out, bool includeInactive = false) const;
  /// Counts changes of the object list (objects made, adopted, moved away or freed), so a list
  /// of objects found once can be kept until it changes.
  unsigned objectsVersion() const { return objectsVersion_; }
  template <typename T>
  T* findObjectOfType() const {
    for (auto& o : objects_)
      if (!o->destroyed() && o->activeInHierarchy())
        if (auto* t = o->getComponent<T>(); t && t->enabled()) return t;
    return nullptr;
  }
  template <typename T>
  void findObjectsOfType(std::vector<T*>& out) const {
    for (auto& o : objects_)
      if (!o->destroyed() && o->activeInHierarchy())
        for (auto* t : o->getComponents<T>()) out.push_back(t);
  }
  std::vector<GameObject*> roots() const;
  size_t objectCount() const { return objects_.size(); }
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

  template <typename T>
  T& extension() {
    auto it = extensions_.find(typeid(T));
    if (it == extensions_.end()) it = extensions_.emplace(typeid(T), std::make_unique<T>(*this)).first;
    return static_cast<T&>(*it->second);
  }
  template <typename T>
  T* findExtension() const {
    auto it = extensions_.find(typeid(T));
    return it == extensions_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  /// While a scope is open, new components do not wake; closing the outermost scope wakes
  /// them (awake, then onEnable) in creation order. Template instantiation and scene building
  /// use it so that a whole tree exists before any of it wakes.
  class ConstructionScope {
   public:
    explicit ConstructionScope(Scene& s) : s_(s) { ++s_.constructionDepth_; }
    ~ConstructionScope() { if (--s_.constructionDepth_ == 0) s_.wakePending(); }
   private:
    Scene& s_;
  };
  bool live() const { return live_; }
  /// Counts changes of parents in this scene (an object re-parented, or made below another).
  unsigned hierarchyVersion() const { return hierarchyVersion_; }
  void hierarchyChanged() { ++hierarchyVersion_; }

  // Engine interface.
  void setLive(bool on);  // a live scene wakes its components and takes part in the frame
  void runStarts();
  void runFixedUpdate();
  void runUpdate();
  void runLateUpdate();
  void tickDelayedDestroys(float dt);
  void flushDestroyed();
  void destroyAll();
  void componentAttached(Component* c);
  void componentEnabledChanged(Component* c);
  void objectActivated(GameObject* o);

 private:
  friend class GameObject;
  void wakePending();
  void wake(Component* c);
  void destroyNow(GameObject* o);
  void removeFromLists(Component* c);

  std::string name_;
  int buildIndex_;
  bool live_ = false;
  int constructionDepth_ = 0;
  unsigned hierarchyVersion_ = 0;
  unsigned objectsVersion_ = 0;
  // Something may have become ready to start since the last pass over pendingStart_: a
  // component queued, an object switched on, a component enabled.
  bool startsDue_ = false;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> pendingWake_;
  // A component waiting for its start, beside its object and its place in the queue. The
  // list stays in queue order. An entry the start pass finds switched off or disabled moves
  // to its object (a level's pools hold thousands of them) and comes back to its place when
  // the object is switched on or the component enabled, so the pass reads only what can start.
  struct WaitingStart {
    Component* component;
    GameObject* owner;
    uint64_t sequence;
  };
  void queueStart(Component* c, GameObject* owner);
  void returnParkedStarts(GameObject& o, const Component* only = nullptr);  // all, or only's
  std::vector<WaitingStart> pendingStart_;
  uint64_t nextStartSequence_ = 0;
  // The entry the start pass is at, while it runs: entries coming back in front of it move it.
  size_t startCursor_ = 0;
  bool startsRunning_ = false;
  std::vector<GameObject*> switchOffWhenAwake_;
  std::vector<Component*> updaters_, fixedUpdaters_, lateUpdaters_;
  bool listsDirty_ = false;
  struct Delayed { Ref<GameObject> obj; float left; bool switchOff; };
  std::vector<Delayed> delayed_;
  std::vector<GameObject*> toDestroy_;
  std::vector<GameObject*> destroyBatch_;  // the batch being destroyed; keeps its room
  std::vector<Ref<GameObject>> toSwitchOff_;
  std::unordered_map<std::type_index, std::unique_ptr<SceneExtension>> extensions_;
};

}  // namespace dv
