#pragma once
// A small event: handlers are added with a token and removed by it. Raising calls a copy of
// the handler list, so a handler may add or remove handlers (its own included) while it runs.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace dv {

template <typename... Args>
class LevelEvent {
 public:
  using Handler = std::function<void(Args...)>;
  using Token = uint64_t;

  Token add(Handler h) {
    Token t = ++last_;
    handlers_.push_back({t, std::move(h)});
    return t;
  }
  /// Removes the handler of a token; an unknown or already removed token is ignored.
  void remove(Token t) {
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it)
      if (it->token == t) {
        handlers_.erase(it);
        return;
      }
  }
  void clear() { handlers_.clear(); }
  size_t size() const { return handlers_.size(); }
  bool empty() const { return handlers_.empty(); }

  void raise(Args... args) const {
    auto copy = handlers_;
    for (auto& e : copy)
      if (e.fn) e.fn(args...);
  }

 private:
  struct Entry {
    Token token;
    Handler fn;
  };
  std::vector<Entry> handlers_;
  Token last_ = 0;
};

}  // namespace dv
