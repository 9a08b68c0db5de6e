#pragma once
// Progress of a scene load that runs over several frames. progress rises from 0 to 0.9
// while the scene is built; it becomes 1 and done when the new scene replaces the old one.

namespace dv {

class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  void setProgress(float p) { progress_ = p; }
  void finish() { progress_ = 1; done_ = true; }

 private:
  float progress_ = 0;
  bool done_ = false;
};

}  // namespace dv
