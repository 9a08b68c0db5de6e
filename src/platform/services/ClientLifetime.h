#pragma once
// Ties a client's answers to its life: a job on the worker thread never touches the client
// itself; it hands its result over with a Delivery, and a delivery drained on the main
// thread after the client went away is dropped, so no callback reaches a dead client.
#include <functional>
#include <memory>

#include "platform/services/ServiceWorker.h"

namespace dv::stores {

/// Copyable into worker jobs: posts to the main thread while the client lives.
class Delivery {
 public:
  Delivery(ServiceWorker& worker, std::weak_ptr<void> alive) : worker_(&worker), alive_(std::move(alive)) {}
  void operator()(std::function<void()> fn) const {
    worker_->toMainThread([alive = alive_, fn = std::move(fn)] {
      if (!alive.expired()) fn();
    });
  }

 private:
  ServiceWorker* worker_;
  std::weak_ptr<void> alive_;
};

class ClientLifetime {
 public:
  explicit ClientLifetime(ServiceWorker& worker) : worker_(worker), alive_(std::make_shared<int>(0)) {}
  ClientLifetime(const ClientLifetime&) = delete;
  ClientLifetime& operator=(const ClientLifetime&) = delete;

  ServiceWorker& worker() const { return worker_; }
  Delivery delivery() const { return Delivery(worker_, alive_); }
  /// A weak handle for main-thread callbacks (screens) that may outlive the client.
  std::weak_ptr<void> handle() const { return alive_; }

 private:
  ServiceWorker& worker_;
  std::shared_ptr<int> alive_;
};

}  // namespace dv::stores
