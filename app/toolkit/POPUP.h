// Pop-up boxes over saved screen areas, and the two beeps. A box covers its
// rectangle plus a shadow margin of one row below and two columns to the right;
// closing it puts back what was under box and shadow.
#pragma once

#include <optional>
#include <string>

#include "platform/screen/screen.h"

namespace qv {

// Draws a box (a one-cell border in "I/" + the box colour's foreground, the
// inside in the box colour, default slot 15) with its shadow, puts the cursor on
// its first inner cell and answers the saved image of the area it covers.
// Without `batch` the caller's own batched update shows it.
screen::Image DISPWIN(int top, int left, int bottom, int right,
                      std::optional<std::string> colour = {},
                      std::optional<std::string> shadowColour = {}, bool batch = true);

// Puts the image saved by DISPWIN back over the box and its shadow margin.
void CLOSWIN(int top, int left, int bottom, int right, const screen::Image& saved);

// A DISPWIN box closed when the scope ends, on every exit path.
class PopupBox {
 public:
  PopupBox(int top, int left, int bottom, int right, std::optional<std::string> colour = {},
           std::optional<std::string> shadowColour = {}, bool batch = true);
  ~PopupBox();
  PopupBox(const PopupBox&) = delete;
  PopupBox& operator=(const PopupBox&) = delete;

  void close();  // early; the destructor then does nothing
  int top() const { return top_; }
  int left() const { return left_; }
  int bottom() const { return bottom_; }
  int right() const { return right_; }

 private:
  int top_, left_, bottom_, right_;
  screen::Image saved_;
  bool open_ = true;
};

// The shadow DISPWIN gives when none is named: "N+/W" on a prompt colour (slot 7)
// with a black background in its first characters, else "N+/N".
std::string defaultShadowColour();

void BLIP();   // short attention beep
void BLEEP();  // error beep

}  // namespace qv
