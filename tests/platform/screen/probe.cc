// A small program on the text window for the terminal test: it shows the last
// event it read, opens a box on F5 (a binding) and a message box on "m", and ends
// on "q". Run it by hand to try a terminal: screen_probe --screen tty
// In the window it also writes each event as a line to standard output, where the
// window test reads them.
#include "platform/screen/screen.h"
#include "platform/windows/windows.h"

#include <cstdio>
#include <stdexcept>

namespace sc = qv::screen;

int main(int argc, char** argv) {
  sc::Options options;
  try {
    sc::parseOptions(argc, argv, options);
    sc::open(options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "screen_probe: %s\n", e.what());
    return 2;
  }
  sc::setColour("W+/B,N/W");
  sc::clearScreen();
  sc::box(0, 0, sc::maxRow(), sc::maxCol(), sc::Frame::Double, sc::colourAttr());
  sc::say(1, 2, "Probe ready \x97 caf\xE9 \x80", "GR+/B");
  sc::say(2, 2, "Keys and clicks show below; F5 opens a box, m a message box, q ends.");
  const bool logEvents = sc::device() == sc::Device::Window;
  if (logEvents) {
    std::puts("Probe ready");
    std::fflush(stdout);
  }
  sc::setKey(sc::key::F5, [] {
    sc::SavedRegion under(10, 30, 15, 70);
    sc::box(10, 30, 14, 68, sc::Frame::Single, sc::parseColour("N/W"));
    sc::shadow(10, 30, 14, 68, sc::parseColour("N+/N"));
    sc::say(12, 32, "Bound box: press a key", "N/W");
    sc::waitKey(0);
  });
  int count = 0;
  for (;;) {
    int k = sc::waitKey(0);
    if (k == 'q') break;
    ++count;
    std::string text = "Event " + std::to_string(count) + ": " + sc::keyName(k) + " (" + std::to_string(k) + ")";
    if (sc::key::isMouse(k)) text += " at " + std::to_string(sc::mouseRow()) + "," + std::to_string(sc::mouseCol());
    sc::say(4, 2, text + std::string(60, ' '));
    if (logEvents) {
      std::puts(text.c_str());
      std::fflush(stdout);
    }
    if (k == 'm') {
      auto a = qv::windows::messageBox("Save the changes?\r\nSecond line", "Question", qv::windows::Buttons::YesNo,
                                       qv::windows::Icon::Question, 2);
      sc::say(5, 2, std::string("Answer: ") + (a == qv::windows::Answer::Yes ? "Yes" : "No") + "   ");
    }
  }
  sc::close();
  std::puts("screen_probe ended");
  std::fflush(stdout);
  return 0;
}
