/*
 * Draws shadowed boxes over the screen and puts back what they covered. DISPWIN takes the image
 * before it paints, and PopupBox keeps that image until close() restores it. Overlapping boxes
 * have to be closed in reverse order, because each image holds the screen as it was when its own
 * box opened.
 */
#include "app/toolkit/POPUP.h"

#include <algorithm>
#include <cctype>

#include "app/settings/SETGET.h"

namespace qv {

std::string defaultShadowColour() {
  std::string prompt = CCOLOUR(7);
  // Blanks and case are evened out before the test, so "gr+ / n" becomes "GR+/N" and counts as a
  // black background.
  prompt.erase(std::remove(prompt.begin(), prompt.end(), ' '), prompt.end());
  prompt = prompt.substr(0, 6);
  for (char& c : prompt) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return prompt.find("/N") != std::string::npos ? "N+/W" : "N+/N";
}

screen::Image DISPWIN(int top, int left, int bottom, int right, std::optional<std::string> colour,
                      std::optional<std::string> shadowColour, bool batch) {
  const std::string boxColour = colour.value_or(CCOLOUR(15));
  // The extra row and two columns take in the shadow, which is painted outside the rectangle.
  screen::Image saved = screen::save(top, left, bottom + 1, right + 2);
  // An optional lets the batch, when wanted, last until the function returns.
  std::optional<screen::Batch> batchGuard;
  if (batch) batchGuard.emplace();
  // The border: the whole rectangle in "I/" + the box colour's foreground.
  const std::string standard = boxColour.substr(0, boxColour.find(','));
  // "W+/B,N/W" is cut to "W+/B" and then to "W+", giving a border of "I/W+".
  const std::string foreground = standard.substr(0, standard.find('/'));
  screen::clear(top, left, bottom, right, screen::parseColour("I/" + foreground));
  screen::clear(top + 1, left + 1, bottom - 1, right - 1, screen::parseColour(boxColour));
  screen::shadow(top, left, bottom, right,
                 screen::parseColour(shadowColour.value_or(defaultShadowColour())));
  screen::setPos(top + 1, left + 1);
  return saved;
}

// The rectangle is not used; the restore works from the image alone.
void CLOSWIN(int, int, int, int, const screen::Image& saved) { screen::restore(saved); }

PopupBox::PopupBox(int top, int left, int bottom, int right, std::optional<std::string> colour,
                   std::optional<std::string> shadowColour, bool batch)
    : top_(top), left_(left), bottom_(bottom), right_(right),
      saved_(DISPWIN(top, left, bottom, right, std::move(colour), std::move(shadowColour), batch)) {}

PopupBox::~PopupBox() { close(); }

void PopupBox::close() {
  // A second restore would paint the old image over whatever was drawn after an early close.
  if (!open_) return;
  open_ = false;
  CLOSWIN(top_, left_, bottom_, right_, saved_);
}

void BLIP() { screen::beep(screen::Beep::Attention); }
void BLEEP() { screen::beep(screen::Beep::Error); }

}  // namespace qv
