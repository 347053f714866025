// The headless device: no output and no input of its own; the grid is read back
// as text (snaps) and input comes from stuffing and key scripts.
#include "platform/screen/backend.h"

namespace qv::screen::detail {
namespace {

class Headless final : public Backend {
 public:
  Device device() const override { return Device::Headless; }
  void present(const GridView&, const CursorState&) override {}
  bool poll(int, std::vector<Event>&) override { return false; }
  void beep(Beep) override {}
};

}  // namespace

std::unique_ptr<Backend> makeHeadless() { return std::make_unique<Headless>(); }

}  // namespace qv::screen::detail
