#pragma once
// What the store services and advert networks need from the program to make their clients:
// the service worker the clients answer on and how the stand-ins behave (network, adverts,
// sign-in prompt, cloud folder). The program installs it before the first scene and takes it
// away after the last one; without it the services have no clients and do nothing.
#include "platform/services/ServiceConfig.h"
#include "platform/services/ServiceWorker.h"

namespace dv {

class ServiceEnvironment {
 public:
  static void install(stores::ServiceWorker* worker, stores::ServiceConfig config);
  static void clear();
  /// The worker, or null when none is installed.
  static stores::ServiceWorker* worker();
  static const stores::ServiceConfig& config();
};

}  // namespace dv
