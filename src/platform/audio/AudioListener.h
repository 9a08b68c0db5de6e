#pragma once
// The ear of the game: its volume is the master volume of everything the mixer plays
// (the pause and failure menus turn it to 0, resuming turns it back to 1).
namespace dv {

class AudioListener {
 public:
  static void setVolume(float volume);
  static float volume();
};

}  // namespace dv
