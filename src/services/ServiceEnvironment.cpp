/*
 * Keeps one worker pointer and one config for the whole program, set and reset together; the
 * worker is not owned, so it must outlive its time installed here.
 */
#include "services/ServiceEnvironment.h"

namespace dv {

namespace {
struct Installed {
  stores::ServiceWorker* worker = nullptr;
  stores::ServiceConfig config;
};
// Built on the first call, so it is ready however early it is asked for.
Installed& installed() {
  static Installed i;
  return i;
}
}  // namespace

void ServiceEnvironment::install(stores::ServiceWorker* worker, stores::ServiceConfig config) {
  installed() = Installed{worker, std::move(config)};
}

void ServiceEnvironment::clear() { installed() = Installed{}; }

stores::ServiceWorker* ServiceEnvironment::worker() { return installed().worker; }

const stores::ServiceConfig& ServiceEnvironment::config() { return installed().config; }

}  // namespace dv
