/*
 * Turns the text form of a template into a flat, ordered list of fields. readTemplate starts
 * readInto with an empty field list and an empty include stack; readInto goes through one file
 * line by line and calls itself for an include, so included fields land where the include stands.
 * Each field line is checked for type and size, its name pattern goes through expandName, and the
 * resulting names are appended or, on a "set" line, looked up and changed. The first fault throws
 * SourceError, and no partial list is returned.
 */
#include "templates/gen/template_source.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

namespace qv::templates {
namespace {

[[noreturn]] void fail(const std::filesystem::path& file, int line, const std::string& what) {
  throw SourceError(file.string() + ":" + std::to_string(line) + ": " + what);
}

// One brace's alternatives: "01..20,TL" gives 01 ... 20 and TL.
std::vector<std::string> alternatives(const std::string& body) {
  std::vector<std::string> out;
  std::stringstream parts(body);
  std::string part;
  // Splitting by getline means that a comma at the end adds no alternative, while two commas in a
  // row give an empty one.
  while (std::getline(parts, part, ',')) {
    auto dots = part.find("..");
    if (dots == std::string::npos) {
      out.push_back(part);
      continue;
    }
    const std::string first = part.substr(0, dots);
    const std::string last = part.substr(dots + 2);
    // Signs, letters and blanks are turned away here, before stoi, which would accept some of them
    // and throw something other than SourceError on others.
    if (first.empty() || last.empty() ||
        !std::all_of(first.begin(), first.end(), ::isdigit) ||
        !std::all_of(last.begin(), last.end(), ::isdigit))
      throw SourceError("bad range {" + body + "}");
    const int from = std::stoi(first), to = std::stoi(last);
    if (from > to) throw SourceError("empty range {" + body + "}");
    for (int n = from; n <= to; ++n) {
      std::string digits = std::to_string(n);
      // Numbers are padded to the width of the first one: "08..11" gives 08, 09, 10, 11, while
      // "8..11" gives 8, 9, 10, 11.
      if (digits.size() < first.size()) digits.insert(0, first.size() - digits.size(), '0');
      out.push_back(digits);
    }
  }
  return out;
}

char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

void readInto(const std::filesystem::path& dir, const std::string& name,
              std::vector<FieldSpec>& fields, std::vector<std::string>& including) {
  // `including` holds the templates still being read, outermost first. Finding the name there
  // means a circle, which would otherwise recurse without end; a template already finished has
  // been popped and does not count.
  if (std::find(including.begin(), including.end(), name) != including.end())
    throw SourceError("template " + name + " includes itself");
  including.push_back(name);
  const auto file = dir / (name + ".txt");
  std::ifstream in(file);
  if (!in) throw SourceError(file.string() + ": cannot be read");

  std::string text;
  for (int lineNo = 1; std::getline(in, text); ++lineNo) {
    // Here a "#" ends the line wherever it stands.
    if (auto hash = text.find('#'); hash != std::string::npos) text.erase(hash);
    std::istringstream words(text);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.empty()) continue;

    // The fields go into the same list, so lines below the include can change them with "set" but
    // cannot define them again.
    if (w[0] == "include") {
      if (w.size() != 2) fail(file, lineNo, "include takes one template name");
      readInto(dir, w[1], fields, including);
      continue;
    }
    const bool isSet = w[0] == "set";
    // Without the leading word, a "set" line has the same four words as a definition and shares
    // all the checks below.
    if (isSet) w.erase(w.begin());
    if (w.size() != 4) fail(file, lineNo, "expected NAME TYPE WIDTH DECIMALS");

    FieldSpec spec;
    if (w[1].size() != 1 || std::string("CNLD").find(upper(w[1][0])) == std::string::npos)
      fail(file, lineNo, "type must be C, N, L or D");
    spec.type = upper(w[1][0]);
    try {
      std::size_t used = 0;
      spec.width = std::stoi(w[2], &used);
      // stoi stops at the first character it cannot use: "12x" uses 2 of 3, and is refused here.
      // This throw and stoi's own two exceptions are all logic_errors, so the one handler below
      // covers them.
      if (used != w[2].size()) throw std::invalid_argument(w[2]);
      spec.decimals = std::stoi(w[3], &used);
      if (used != w[3].size()) throw std::invalid_argument(w[3]);
    } catch (const std::logic_error&) {
      fail(file, lineNo, "width and decimals must be whole numbers");
    }
    // For N with decimals, two places are kept for a digit and the point: width 5 allows at most 3
    // decimals, as in 9.999.
    const bool sizeOk = (spec.type == 'C' && spec.width >= 1 && spec.width <= 254 && spec.decimals == 0) ||
                        (spec.type == 'N' && spec.width >= 1 && spec.width <= 19 && spec.decimals >= 0 &&
                         (spec.decimals == 0 || spec.decimals <= spec.width - 2)) ||
                        (spec.type == 'L' && spec.width == 1 && spec.decimals == 0) ||
                        (spec.type == 'D' && spec.width == 8 && spec.decimals == 0);
    if (!sizeOk) fail(file, lineNo, "width or decimals do not suit type " + std::string(1, spec.type));

    std::vector<std::string> names;
    try {
      // expandName knows no file or line, so its errors are thrown again with both.
      names = expandName(w[0]);
    } catch (const SourceError& e) {
      fail(file, lineNo, e.what());
    }
    for (const auto& fieldName : names) {
      // Checked after expansion, since digits from a range count towards the 10 characters, the
      // width of FIELD_NAME in the structure tables.
      const bool nameOk = !fieldName.empty() && fieldName.size() <= 10 &&
                          std::isupper(static_cast<unsigned char>(fieldName[0])) &&
                          std::all_of(fieldName.begin(), fieldName.end(), [](char c) {
                            return std::isupper(static_cast<unsigned char>(c)) ||
                                   std::isdigit(static_cast<unsigned char>(c)) || c == '_';
                          });
      if (!nameOk) fail(file, lineNo, "bad field name " + fieldName);
      auto same = std::find_if(fields.begin(), fields.end(),
                               [&](const FieldSpec& f) { return f.name == fieldName; });
      if (isSet) {
        if (same == fields.end()) fail(file, lineNo, "set of a field not defined above: " + fieldName);
        *same = spec;
        // On a "set" line spec.name is empty, so the assignment has just wiped the name. The field
        // keeps its place in the order.
        same->name = fieldName;
      } else {
        if (same != fields.end()) fail(file, lineNo, "field defined twice: " + fieldName);
        spec.name = fieldName;
        fields.push_back(spec);
      }
    }
  }
  including.pop_back();
}

}  // namespace

// Expands the first brace and calls itself for the rest, so the leftmost brace changes slowest:
// "A{1,2}{X,Y}" gives A1X, A1Y, A2X, A2Y.
std::vector<std::string> expandName(const std::string& pattern) {
  const auto open = pattern.find('{');
  if (open == std::string::npos) {
    if (pattern.find('}') != std::string::npos) throw SourceError("unmatched } in " + pattern);
    return {pattern};
  }
  const auto close = pattern.find('}', open);
  if (close == std::string::npos) throw SourceError("unmatched { in " + pattern);
  const std::string head = pattern.substr(0, open);
  std::vector<std::string> out;
  for (const auto& alt : alternatives(pattern.substr(open + 1, close - open - 1)))
    for (const auto& tail : expandName(pattern.substr(close + 1))) out.push_back(head + alt + tail);
  return out;
}

std::vector<FieldSpec> readTemplate(const std::filesystem::path& dir, const std::string& name) {
  std::vector<FieldSpec> fields;
  std::vector<std::string> including;
  readInto(dir, name, fields, including);
  if (fields.empty()) throw SourceError((dir / (name + ".txt")).string() + ": no fields");
  return fields;
}

}  // namespace qv::templates
