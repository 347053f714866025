// Values drawn by text() are formatted by the one shared transform of the
// form-entry facility; a value without a picture takes its type's own.
#include "platform/forms/forms.h"
#include "platform/printing/printing.h"

namespace qv::printing {

std::string format(const Value& value, const std::string& picture) {
  return std::visit(
      [&](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        std::string_view pict = picture;
        if (pict.empty()) {
          if constexpr (std::is_same_v<T, double>) pict = "@N";
          else if constexpr (std::is_same_v<T, qv::Date>) pict = "@D";
          else if constexpr (std::is_same_v<T, bool>) pict = "@Y";
          else pict = "@X";
        }
        return forms::transform(forms::Value(v), pict);
      },
      value.get());
}

}  // namespace qv::printing
