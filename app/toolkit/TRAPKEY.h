// The one reader through which every screen waits for keys and mouse events.
// While it waits it keeps the header date current, runs the actions bound to hot
// keys (F1 help, F5 calculator, F8 output device, Ctrl+F10 and Ctrl+F11 the
// information boxes: start-up binds them all) and turns clicks on the hot-key texts of the bottom lines into those keys, so
// that they work on every screen without the screen knowing. QVINKEY is the plain
// reader without hot keys.
#pragma once

#include <optional>
#include <string_view>

namespace qv {

// Event masks the screens pass (screen::mask combined).
inline constexpr int kMaskAll = 255;          // every event
inline constexpr int kMaskPresses = 170;      // keyboard, left, right and middle button down
inline constexpr int kMaskKeysButtons = 138;  // keyboard, left and right button down
inline constexpr int kMaskKeysLeft = 130;     // keyboard and left button down

// Waits for an event in the mask and answers its code; hot keys and clicks on
// the hot-key texts are handled on the way and never reach the caller. A screen
// passing its own tag text waits with mask 170.
int TRAPKEY(int eventMask = kMaskAll);
int TRAPKEY(std::string_view screenTag);

// Reads with mask 170 and no hot keys. Without a wait it answers the pending
// event or 0; with a positive wait it waits at most that many seconds (0 when
// nothing came); with 0 it waits without limit.
int QVINKEY(std::optional<double> seconds = {});

}  // namespace qv
