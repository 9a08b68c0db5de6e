#pragma once
// The game's controls: which keys and gamepad controls press which on-screen buttons by
// default (controls.json in the data folder may change any of them), and the driving buttons
// an input script presses by its own short names ("brake" holds the brake pedal).
namespace dv {

/// Hands the default bindings and the script's driving buttons to the input system. Call
/// once at start, before controls.json and input scripts are read.
void registerControls();

}  // namespace dv
