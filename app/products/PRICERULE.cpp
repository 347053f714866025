#include "app/products/PRICERULE.h"

#include <cmath>
#include <cstdio>

#include "platform/arith/ARITH.h"

namespace qv {

// ------------------------------------------------------------ the tariff

std::string TARIFFTEXT(const std::string& description) {
  std::string text;
  for (char c : description) {
    if (c == '^') continue;
    text += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  for (const std::string run : {"     ", "    ", "   ", "  "})
    for (std::size_t at; (at = text.find(run)) != std::string::npos;) text.replace(at, run.size(), " ");
  auto upper = [](char& c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool wordStart = i == 0 || std::string(" -/+&").find(text[i - 1]) != std::string::npos;
    if (wordStart && text[i] != ' ') upper(text[i]);
  }
  return text;
}

std::string STRENGTHTEXT(double abv) {
  if (abv <= 0) return std::string(5, ' ');
  char text[32];
  std::snprintf(text, sizeof text, "%5.2f", ROUND(abv, 2));
  std::string s = text;
  if (!s.empty() && s.back() == '0') s.back() = ' ';
  return s;
}

namespace {

using Lines = std::vector<TariffLine>;

Lines buildLines(const std::vector<TariffEntry>& entries, int spacing) {
  Lines lines;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const TariffEntry& e = entries[i];
    if (i == 0 || e.category != entries[i - 1].category) {
      if (i > 0) {
        lines.push_back({});
        if (spacing > 1) lines.push_back({});
      }
      lines.push_back({TariffLine::Kind::Category, e.category, nullptr});
      if (spacing == 3) lines.push_back({});
    }
    lines.push_back({TariffLine::Kind::Entry, e.category, &e});
  }
  return lines;
}

// Where the second column starts (a 0-based index into `lines`) and where the
// first ends, for lines that do not fit in one column. The break goes before a
// category name from the middle on; failing one that leaves the first column
// within 55 lines, the first column is simply filled.
struct Split {
  std::size_t firstEnd, secondStart;
};
Split splitLines(const Lines& lines, int spacing) {
  const std::size_t before = spacing == 1 ? 1 : 2;  // the empty lines before a category name
  // Positions counted from 1, as the columns count their lines.
  for (std::size_t start = lines.size() / 2; start > 0; --start) {
    std::size_t k = start;
    while (k <= lines.size() && lines[k - 1].kind != TariffLine::Kind::Category) ++k;
    if (k > lines.size() || k == 1 || k - (before + 1) > static_cast<std::size_t>(kTariffColumnLines)) continue;
    const std::size_t breakAt = k - before;  // the first empty line before the name
    return {breakAt - 1, k - 1};
  }
  // No category to break before: the first column full, the second from there
  // on (no line is skipped: there is no empty line to drop).
  return {kTariffColumnLines, kTariffColumnLines};
}

bool lastEmpty(const Lines& column) { return column.empty() || column.back().kind == TariffLine::Kind::Empty; }

}  // namespace

TariffLayout TARIFFLAYOUT(const std::vector<TariffEntry>& entries) {
  TariffLayout layout;
  for (int spacing = 3;; --spacing) {
    const Lines lines = buildLines(entries, spacing);
    layout = {spacing, false, 0, {}};
    if (lines.size() <= static_cast<std::size_t>(kTariffColumnLines)) {
      layout.columns = {lines};
      break;
    }
    const Split split = splitLines(lines, spacing);
    Lines first(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(split.firstEnd));
    Lines second(lines.begin() + static_cast<std::ptrdiff_t>(split.secondStart), lines.end());
    if (second.size() > static_cast<std::size_t>(kTariffColumnLines) && spacing > 1) continue;
    for (Lines* column : {&first, &second}) {
      if (column->size() > static_cast<std::size_t>(kTariffColumnLines)) {
        column->resize(kTariffColumnLines);
        layout.truncated = true;
      }
    }
    layout.columns = {first, second};
    break;
  }
  auto& columns = layout.columns;
  // Closer spacing: an empty line under each column heading when every column
  // ends in one (that last line dropped).
  if (layout.spacing < 3) {
    bool allEndEmpty = true;
    for (const Lines& column : columns) allEndEmpty = allEndEmpty && !column.empty() && lastEmpty(column);
    if (allEndEmpty)
      for (Lines& column : columns) {
        column.pop_back();
        column.insert(column.begin(), TariffLine{});
      }
  }
  if (columns.size() == 2) {
    int emptyBottom = 0;
    for (int line = kTariffColumnLines; line >= 1; --line) {
      auto emptyAt = [line](const Lines& column) {
        return line > static_cast<int>(column.size()) ||
               column[static_cast<std::size_t>(line - 1)].kind == TariffLine::Kind::Empty;
      };
      if (!emptyAt(columns[0]) || !emptyAt(columns[1])) break;
      ++emptyBottom;
    }
    layout.shift = std::max(0, static_cast<int>(std::floor(emptyBottom / 2.0 - 1)));
  }
  return layout;
}

// ------------------------------------------------------------ the projections

double PREVIOUSGP(double sell, double oldCost, double tax) {
  const double net = DIV(sell, tax);
  if (net < oldCost) return -1;
  return 100 * DIV(net - oldCost, net);
}

double PRICEONNEWCOST(double barPrice, double oldCost, double latestCost) {
  return DIV(barPrice, oldCost) * latestCost;
}

double ACTUALGP(double barPrice, double yield, double cost, double tax) {
  const double net = DIV(barPrice * yield, tax);
  return ROUND(100 * DIV(net - cost, net) + 0.05, 2);
}

double PRICEFORTARGET(double cost, double yield, double target, double tax) {
  return ROUND(DIV(tax * DIV(cost, (100 - target) / 100), yield) + 0.005, 2);
}

double PROJECTEDGP(double price, double yield, double cost, double tax) {
  const double net = DIV(yield * price, tax);
  return 100 * DIV(net - cost, net);
}

}  // namespace qv
