/*
 * Builds scenes from registered recipes and swaps them in as the active scene, beside a persistent
 * scene that outlives loads. A synchronous request is only noted until finishFrame(); an
 * asynchronous one becomes a pending build that stepAsyncLoad() advances and finishFrame() hands
 * over once no step is left. Both end in activate(). A build index is a position in names_ and
 * recipes_, so the two must grow together.
 */
#include "platform/core/SceneManager.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace dv {

SceneManager::SceneManager() : persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {
  persistent_->setLive(true);
}

SceneManager::~SceneManager() { unloadAll(); }

void SceneManager::unloadAll() {
  pending_.reset();
  if (active_) {
    for (auto& l : unloadingListeners_) l(*active_);
    active_->destroyAll();
    active_.reset();
  }
  if (persistent_) persistent_->destroyAll();
}

void SceneManager::registerScene(const std::string& name, SceneRecipe recipe) {
  for (size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == name) {
      // Replacing in place keeps the build index of a name registered twice.
      recipes_[i] = std::move(recipe);
      return;
    }
  names_.push_back(name);
  recipes_.push_back(std::move(recipe));
}

bool SceneManager::hasScene(const std::string& name) const { return buildIndexOf(name) >= 0; }

int SceneManager::buildIndexOf(const std::string& name) const {
  for (size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == name) return static_cast<int>(i);
  return -1;
}

const std::string& SceneManager::activeSceneName() const {
  static const std::string none;
  return active_ ? active_->name() : none;
}

void SceneManager::loadScene(const std::string& name) {
  if (!hasScene(name)) {
    log::error("There is no scene named \"{}\"", name);
    return;
  }
  // A second request before the frame ends overwrites the first: the last one wins.
  requested_ = name;
  requestedSync_ = true;
}

void SceneManager::loadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(names_.size())) {
    log::error("There is no scene with build index {}", buildIndex);
    return;
  }
  loadScene(names_[static_cast<size_t>(buildIndex)]);
}

std::unique_ptr<SceneManager::Pending> SceneManager::makePending(const std::string& name, bool async) {
  int index = buildIndexOf(name);
  auto p = std::make_unique<Pending>();
  p->scene = std::make_unique<Scene>(name, index);
  p->build = std::make_unique<SceneBuild>(*p->scene);
  p->async = async;
  p->op = std::make_shared<AsyncOperation>();
  // Callers check hasScene() first, since an index of -1 would read far outside recipes_. The
  // recipe only gets to queue its steps here.
  recipes_[static_cast<size_t>(index)](*p->build);
  return p;
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(const std::string& name) {
  if (!hasScene(name)) {
    log::error("There is no scene named \"{}\"", name);
    auto failed = std::make_shared<AsyncOperation>();
    return failed;
  }
  // Asking again for the scene being built joins that build; another name replaces it.
  if (pending_ && pending_->async && pending_->scene->name() == name) return pending_->op;
  pending_ = makePending(name, true);
  return pending_->op;
}

void SceneManager::loadSceneNow(const std::string& name) {
  if (!hasScene(name)) {
    log::error("There is no scene named \"{}\"", name);
    return;
  }
  auto p = makePending(name, false);
  {
    // The block closes this scope before activate(): were it still open, setLive(true) would wake
    // nothing.
    Scene::ConstructionScope scope(*p->scene);
    for (auto& s : p->build->steps()) s.fn(*p->scene);
  }
  p->next = p->build->steps().size();
  activate(std::move(p));
}

void SceneManager::stepAsyncLoad() {
  if (!pending_ || !pending_->async) return;
  auto& steps = pending_->build->steps();
  if (pending_->next < steps.size()) {
    Scene::ConstructionScope scope(*pending_->scene);
    steps[pending_->next].fn(*pending_->scene);
    ++pending_->next;
  }
  float total = steps.empty() ? 1.0f : static_cast<float>(steps.size());
  // Building fills the first 0.9, so 2 of 4 steps give 0.45; activate() finishes the operation.
  pending_->op->setProgress(0.9f * static_cast<float>(pending_->next) / total);
}

void SceneManager::finishFrame() {
  if (requestedSync_) {
    // Cleared before loading, so a loadScene() called by a waking component stays queued for the
    // next finishFrame().
    requestedSync_ = false;
    std::string name = std::move(requested_);
    requested_.clear();
    if (pending_) pending_->op->finish();
    pending_.reset();
    loadSceneNow(name);
    return;
  }
  if (pending_ && pending_->async && pending_->next >= pending_->build->steps().size()) {
    // Moved out first, so a load started by a handler during activate() finds pending_ free and is
    // kept.
    auto p = std::move(pending_);
    activate(std::move(p));
  }
}

void SceneManager::activate(std::unique_ptr<Pending> p) {
  // The old scene goes before the new one wakes, and its listeners still see its objects.
  if (active_) {
    for (auto& l : unloadingListeners_) l(*active_);
    active_->destroyAll();
    active_.reset();
  }
  active_ = std::move(p->scene);
#if defined(__GLIBC__)
  // The old scene's blocks are free now but lie between ones that live on (caches, the new
  // scene), so the C library keeps their pages; hand the whole free pages back at once.
  malloc_trim(0);
#endif
  // Set before the scene wakes, so awake() already reads a timeSinceLevelLoad() of zero.
  Time::state().levelLoadTime = Time::state().time;
  active_->setLive(true);
  p->op->finish();
  for (auto& l : loadedListeners_) l(*active_);
}

void SceneManager::dontDestroyOnLoad(GameObject* obj) {
  if (!obj) return;
  // Only whole trees move, so a child takes its topmost parent along.
  GameObject* root = obj;
  while (root->parent()) root = root->parent();
  persistent_->adopt(root);
}

}  // namespace dv
