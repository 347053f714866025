// Build-time generator: turns template sources (templates/README.md) into the
// structure tables <NAME>.DBF the program creates its tables from.
//
//   qv_make_templates SOURCE_DIR OUTPUT_DIR NAME...
//
// Each table is written under a scratch name and renamed into place, so an
// interrupted build never leaves a half-written template behind.
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/tables/tables.h"
#include "templates/gen/template_source.h"

namespace fs = std::filesystem;
namespace tb = qv::tables;

namespace {

bool writeStructureTable(const fs::path& out, const std::vector<qv::templates::FieldSpec>& fields) {
  const fs::path scratch = out.string() + ".tmp";
  const tb::Structure layout = {
      {"FIELD_NAME", tb::FieldType::Character, 10, 0},
      {"FIELD_TYPE", tb::FieldType::Character, 1, 0},
      {"FIELD_LEN", tb::FieldType::Numeric, 3, 0},
      {"FIELD_DEC", tb::FieldType::Numeric, 3, 0},
  };
  if (!tb::CREATE(scratch.string(), layout)) return false;
  tb::SELECT(1);
  if (!tb::USE(scratch.string(), "STRU")) return false;
  bool ok = true;
  for (const auto& f : fields) {
    ok = ok && tb::APPENDBLANK() && tb::REPLACE("FIELD_NAME", f.name) &&
         tb::REPLACE("FIELD_TYPE", std::string(1, f.type)) && tb::REPLACE("FIELD_LEN", f.width) &&
         tb::REPLACE("FIELD_DEC", f.decimals);
  }
  ok = ok && tb::COMMIT();
  tb::CLOSE();
  if (!ok) return false;
  std::error_code ec;
  fs::rename(scratch, out, ec);
  return !ec;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s SOURCE_DIR OUTPUT_DIR NAME...\n", argv[0]);
    return 2;
  }
  const fs::path source = argv[1], output = argv[2];
  std::error_code ec;
  fs::create_directories(output, ec);
  for (int i = 3; i < argc; ++i) {
    const std::string name = argv[i];
    try {
      const auto fields = qv::templates::readTemplate(source, name);
      if (!writeStructureTable(output / (name + ".DBF"), fields)) {
        std::fprintf(stderr, "%s: the structure table could not be written\n", name.c_str());
        return 1;
      }
    } catch (const qv::templates::SourceError& e) {
      std::fprintf(stderr, "%s\n", e.what());
      return 1;
    }
  }
  return 0;
}
