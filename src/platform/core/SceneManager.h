#pragma once
// Scenes are built by name from registered recipes. A recipe adds build steps (data,
// textures, pools, ...); a synchronous load runs them all at the end of the frame, an
// asynchronous load runs them over the following frames with a real progress value.
// Objects marked to survive loads live in a persistent scene of their own.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/AsyncOperation.h"
#include "platform/core/Scene.h"

namespace dv {

class SceneBuild {
 public:
  explicit SceneBuild(Scene& scene) : scene_(scene) {}
  Scene& scene() { return scene_; }
  /// Adds a step; an asynchronous load runs one step per frame.
  void step(std::string label, std::function<void(Scene&)> fn) { steps_.push_back({std::move(label), std::move(fn)}); }
  struct Step { std::string label; std::function<void(Scene&)> fn; };
  std::vector<Step>& steps() { return steps_; }

 private:
  Scene& scene_;
  std::vector<Step> steps_;
};

using SceneRecipe = std::function<void(SceneBuild&)>;

class SceneManager {
 public:
  SceneManager();
  ~SceneManager();
  /// Registers a scene; the build index is the order of registration.
  void registerScene(const std::string& name, SceneRecipe recipe);
  bool hasScene(const std::string& name) const;
  const std::vector<std::string>& sceneNames() const { return names_; }
  int buildIndexOf(const std::string& name) const;  // -1 when unknown

  /// Loads a scene at the end of this frame (replacing the active one).
  void loadScene(const std::string& name);
  void loadScene(int buildIndex);
  /// Starts building the scene over the next frames; it replaces the active one when built.
  std::shared_ptr<AsyncOperation> loadSceneAsync(const std::string& name);
  /// Builds and activates a scene at once, without waiting for the frame to end (start-up, tests).
  void loadSceneNow(const std::string& name);

  Scene* activeScene() const { return active_.get(); }
  Scene& persistentScene() { return *persistent_; }
  const std::string& activeSceneName() const;
  void dontDestroyOnLoad(GameObject* obj);
  bool loading() const { return pending_ != nullptr; }

  // Engine interface.
  /// Runs one build step of an asynchronous load (called once per frame).
  void stepAsyncLoad();
  /// Switches scenes if a load is complete (called at the end of the frame).
  void finishFrame();
  /// Both live scenes: the persistent one first, then the active one.
  template <typename Fn>
  void forEachLiveScene(Fn&& fn) {
    fn(*persistent_);
    if (active_) fn(*active_);
  }
  using SceneListener = std::function<void(Scene&)>;
  void onSceneLoaded(SceneListener l) { loadedListeners_.push_back(std::move(l)); }
  void onSceneUnloading(SceneListener l) { unloadingListeners_.push_back(std::move(l)); }
  void unloadAll();

 private:
  struct Pending {
    std::unique_ptr<Scene> scene;
    std::unique_ptr<SceneBuild> build;
    size_t next = 0;
    bool async = false;
    std::shared_ptr<AsyncOperation> op;
  };
  std::unique_ptr<Pending> makePending(const std::string& name, bool async);
  void activate(std::unique_ptr<Pending> p);

  std::vector<std::string> names_;
  std::vector<SceneRecipe> recipes_;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Pending> pending_;
  std::string requested_;
  bool requestedSync_ = false;
  std::vector<SceneListener> loadedListeners_, unloadingListeners_;
};

}  // namespace dv
