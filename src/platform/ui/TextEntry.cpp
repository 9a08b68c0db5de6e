/*
 * Holds one global text receiver and keeps SDL's text input on exactly while one is set, provided
 * the video subsystem is running.
 */
#include "platform/ui/TextEntry.h"

#include <SDL.h>

namespace dv::textentry {

namespace {
TextReceiver* g_receiver = nullptr;

void switchTextInput(bool on) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  if (on)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}
}  // namespace

void setReceiver(TextReceiver* r) {
  g_receiver = r;
  switchTextInput(r != nullptr);
}

void release(TextReceiver* r) {
  // Releasing after another receiver took over changes nothing.
  if (g_receiver == r) setReceiver(nullptr);
}

TextReceiver* receiver() { return g_receiver; }

}  // namespace dv::textentry
