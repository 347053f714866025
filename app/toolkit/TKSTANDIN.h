// STAND-IN, to be removed once the toolkit's key reader (TRAPKEY.h), pop-up
// boxes (POPUP.h) and frame geometry (FRAME.h) are on main: until then the
// pick-list and Yes/No fields use these file-local equivalents. With the real
// headers present they are used instead.
#pragma once

#if __has_include("app/toolkit/TRAPKEY.h") && __has_include("app/toolkit/POPUP.h") && \
    __has_include("app/toolkit/FRAME.h")
#include "app/toolkit/FRAME.h"
#include "app/toolkit/POPUP.h"
#include "app/toolkit/TRAPKEY.h"
#else
#include "app/settings/SETGET.h"
#include "platform/screen/screen.h"

namespace qv {
namespace {

inline int MAXROW() { return NROWS() - 1; }
inline int MAXCOL() { return NCOLS() - 1; }
inline int TRAPKEY() { return screen::waitKey(0); }

class PopupBox {
 public:
  PopupBox(int top, int left, int bottom, int right)
      : top_(top), left_(left), bottom_(bottom), right_(right),
        saved_(screen::save(top, left, bottom + 1, right + 2)) {
    screen::box(top, left, bottom, right, screen::Frame::Single,
                screen::parseColour(CCOLOUR(15)));
  }
  ~PopupBox() { screen::restore(saved_); }
  PopupBox(const PopupBox&) = delete;
  PopupBox& operator=(const PopupBox&) = delete;

 private:
  int top_, left_, bottom_, right_;
  screen::Image saved_;
};

}  // namespace
}  // namespace qv
#endif
