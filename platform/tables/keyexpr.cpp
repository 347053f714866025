// Key expressions: a small evaluator over a record's fields. It knows field
// names, string and number literals, + (and - on numbers), parentheses and the
// functions LEFT, RIGHT, SUBSTR, DTOS, STR, PADR, PADL, ALLTRIM, TRIM, RTRIM,
// LTRIM and UPPER. It runs nothing else: an unknown name is a syntax error.
//
// A numeric result becomes key text as NTX keys of numbers are kept: the number
// in its field's width and decimals, leading blanks as zeros; a negative number
// has its digits complemented and a leading ',' so that it sorts first.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "platform/tables/tablesint.h"

namespace qv::tables::detail {

namespace {

enum class Kind { Text, Number, Date, Logical };

struct Value {
  Kind kind = Kind::Text;
  std::string text;
  double number = 0;
  qv::Date date;
  bool logical = false;
};

std::string strOf(double v, int width, int decimals) {
  bool fits = true;
  std::string s = formatNumber(v, width, decimals, &fits);
  return s;  // too wide: asterisks, as xBase's STR() gives
}

}  // namespace

struct ExprNode {
  enum class Op { Field, Literal, Add, Sub, Call } op;
  int field = -1;
  Value literal;
  std::string name;  // function
  std::vector<std::unique_ptr<ExprNode>> args;
};

namespace {

class Parser {
 public:
  Parser(std::string_view text, const std::vector<Field>& fields) : s_(text), fields_(fields) {}

  std::unique_ptr<ExprNode> parseAll(std::string* error) {
    auto node = expr();
    skipBlanks();
    if (node && pos_ < s_.size()) fail("unexpected '" + std::string(1, s_[pos_]) + "'");
    if (!error_.empty()) {
      *error = error_;
      return nullptr;
    }
    return node;
  }

 private:
  void fail(const std::string& what) {
    if (error_.empty()) error_ = what + " at position " + std::to_string(pos_ + 1);
  }
  void skipBlanks() {
    while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
  }
  bool eat(char c) {
    skipBlanks();
    if (pos_ < s_.size() && s_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }

  std::unique_ptr<ExprNode> expr() {
    auto left = primary();
    while (left && error_.empty()) {
      skipBlanks();
      if (pos_ >= s_.size() || (s_[pos_] != '+' && s_[pos_] != '-')) break;
      auto node = std::make_unique<ExprNode>();
      node->op = s_[pos_] == '+' ? ExprNode::Op::Add : ExprNode::Op::Sub;
      ++pos_;
      node->args.push_back(std::move(left));
      auto right = primary();
      if (!right) return nullptr;
      node->args.push_back(std::move(right));
      left = std::move(node);
    }
    return error_.empty() ? std::move(left) : nullptr;
  }

  std::unique_ptr<ExprNode> primary() {
    skipBlanks();
    if (pos_ >= s_.size()) {
      fail("expression ends early");
      return nullptr;
    }
    char c = s_[pos_];
    if (c == '(') {
      ++pos_;
      auto inner = expr();
      if (!inner) return nullptr;
      if (!eat(')')) {
        fail("')' expected");
        return nullptr;
      }
      return inner;
    }
    if (c == '"' || c == '\'') {
      auto close = s_.find(c, pos_ + 1);
      if (close == std::string_view::npos) {
        fail("unended string");
        return nullptr;
      }
      auto node = std::make_unique<ExprNode>();
      node->op = ExprNode::Op::Literal;
      node->literal.text = std::string(s_.substr(pos_ + 1, close - pos_ - 1));
      pos_ = close + 1;
      return node;
    }
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
      std::size_t start = pos_;
      while (pos_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '.')) ++pos_;
      auto node = std::make_unique<ExprNode>();
      node->op = ExprNode::Op::Literal;
      node->literal.kind = Kind::Number;
      node->literal.number = parseNumber(s_.substr(start, pos_ - start));
      return node;
    }
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      std::size_t start = pos_;
      while (pos_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '_')) ++pos_;
      std::string name = upper(std::string(s_.substr(start, pos_ - start)));
      if (eat('(')) return call(name);
      // An alias prefix (TRAN->BARCODE) names a field of this table.
      skipBlanks();
      if (s_.substr(pos_, 2) == "->") {
        pos_ += 2;
        skipBlanks();
        std::size_t fstart = pos_;
        while (pos_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '_')) ++pos_;
        name = upper(std::string(s_.substr(fstart, pos_ - fstart)));
      }
      for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (fields_[i].name == name) {
          auto node = std::make_unique<ExprNode>();
          node->op = ExprNode::Op::Field;
          node->field = static_cast<int>(i);
          return node;
        }
      }
      fail("unknown field " + name);
      return nullptr;
    }
    fail("unexpected '" + std::string(1, c) + "'");
    return nullptr;
  }

  std::unique_ptr<ExprNode> call(const std::string& name) {
    static const std::vector<std::pair<std::string, std::pair<int, int>>> known = {
        {"LEFT", {2, 2}},  {"RIGHT", {2, 2}},   {"SUBSTR", {2, 3}}, {"DTOS", {1, 1}},
        {"STR", {1, 3}},   {"PADR", {2, 3}},    {"PADL", {2, 3}},   {"ALLTRIM", {1, 1}},
        {"TRIM", {1, 1}},  {"RTRIM", {1, 1}},   {"LTRIM", {1, 1}},  {"UPPER", {1, 1}}};
    auto it = std::find_if(known.begin(), known.end(), [&](const auto& k) { return k.first == name; });
    // xBase lets a function name be cut to four letters (SUBS, ALLT, UPPE).
    if (it == known.end() && name.size() >= 4)
      it = std::find_if(known.begin(), known.end(),
                        [&](const auto& k) { return k.first.compare(0, name.size(), name) == 0; });
    if (it == known.end()) {
      fail("unknown function " + name);
      return nullptr;
    }
    auto node = std::make_unique<ExprNode>();
    node->op = ExprNode::Op::Call;
    node->name = it->first;
    if (!eat(')')) {
      do {
        auto arg = expr();
        if (!arg) return nullptr;
        node->args.push_back(std::move(arg));
      } while (eat(','));
      if (!eat(')')) {
        fail("')' expected");
        return nullptr;
      }
    }
    int n = static_cast<int>(node->args.size());
    if (n < it->second.first || n > it->second.second) {
      fail("wrong number of arguments to " + name);
      return nullptr;
    }
    return node;
  }

  std::string_view s_;
  const std::vector<Field>& fields_;
  std::size_t pos_ = 0;
  std::string error_;
};

Value fieldValue(const Field& f, const std::string& rec) {
  Value v;
  std::string_view raw(rec.data() + f.offset, static_cast<std::size_t>(f.width));
  switch (f.type) {
    case FieldType::Numeric:
      v.kind = Kind::Number;
      v.number = parseNumber(raw);
      break;
    case FieldType::Date:
      v.kind = Kind::Date;
      v.date = qv::Date::fromDTOS(raw).value_or(qv::Date());
      break;
    case FieldType::Logical:
      v.kind = Kind::Logical;
      v.logical = parseLogical(raw[0]);
      break;
    default:
      v.text = std::string(raw);
  }
  return v;
}

std::string textOf(const Value& v) {
  switch (v.kind) {
    case Kind::Number: return strOf(v.number, 10, 0);
    case Kind::Date: return v.date.dtos();
    case Kind::Logical: return v.logical ? "T" : "F";
    default: return v.text;
  }
}

int intOf(const Value& v) {
  if (v.kind != Kind::Number) return 0;
  double n = std::floor(v.number);
  return n < -1e6 ? -1000000 : (n > 1e6 ? 1000000 : static_cast<int>(n));
}

Value eval(const ExprNode& n, const std::vector<Field>& fields, const std::string& rec) {
  switch (n.op) {
    case ExprNode::Op::Field: return fieldValue(fields[static_cast<std::size_t>(n.field)], rec);
    case ExprNode::Op::Literal: return n.literal;
    case ExprNode::Op::Add:
    case ExprNode::Op::Sub: {
      Value a = eval(*n.args[0], fields, rec);
      Value b = eval(*n.args[1], fields, rec);
      if (a.kind == Kind::Number && b.kind == Kind::Number) {
        a.number = n.op == ExprNode::Op::Add ? a.number + b.number : a.number - b.number;
        return a;
      }
      if (a.kind == Kind::Date && b.kind == Kind::Number) {
        int days = static_cast<int>(b.number);
        a.date = n.op == ExprNode::Op::Add ? a.date + days : a.date - days;
        return a;
      }
      Value r;
      r.text = textOf(a) + textOf(b);
      return r;
    }
    case ExprNode::Op::Call: break;
  }
  std::vector<Value> a;
  for (const auto& arg : n.args) a.push_back(eval(*arg, fields, rec));
  Value r;
  const std::string& f = n.name;
  std::string s = a.empty() ? std::string() : textOf(a[0]);
  if (f == "LEFT") {
    int k = std::max(0, intOf(a[1]));
    r.text = s.substr(0, std::min<std::size_t>(s.size(), static_cast<std::size_t>(k)));
  } else if (f == "RIGHT") {
    std::size_t k = static_cast<std::size_t>(std::max(0, intOf(a[1])));
    r.text = k >= s.size() ? s : s.substr(s.size() - k);
  } else if (f == "SUBSTR") {
    int start = intOf(a[1]);
    if (start < 0) start = std::max(0, static_cast<int>(s.size()) + start);
    else if (start > 0) start -= 1;
    std::size_t from = std::min<std::size_t>(s.size(), static_cast<std::size_t>(start));
    std::size_t len = a.size() > 2 ? static_cast<std::size_t>(std::max(0, intOf(a[2]))) : std::string::npos;
    r.text = s.substr(from, len);
  } else if (f == "DTOS") {
    r.text = a[0].kind == Kind::Date ? a[0].date.dtos() : std::string(8, ' ');
  } else if (f == "STR") {
    int width = a.size() > 1 ? std::clamp(intOf(a[1]), 1, 40) : 10;
    int dec = a.size() > 2 ? std::clamp(intOf(a[2]), 0, 18) : 0;
    if (dec > 0 && dec > width - 2) dec = std::max(0, width - 2);
    r.text = strOf(a[0].kind == Kind::Number ? a[0].number : 0, width, dec);
  } else if (f == "PADR" || f == "PADL") {
    std::size_t k = static_cast<std::size_t>(std::clamp(intOf(a[1]), 0, 65535));
    char fill = a.size() > 2 && !a[2].text.empty() ? a[2].text[0] : ' ';
    if (s.size() >= k) r.text = s.substr(0, k);
    else if (f == "PADR") r.text = s + std::string(k - s.size(), fill);
    else r.text = std::string(k - s.size(), fill) + s;
  } else if (f == "ALLTRIM" || f == "TRIM" || f == "RTRIM" || f == "LTRIM") {
    std::size_t b = 0, e = s.size();
    if (f == "ALLTRIM" || f == "LTRIM") while (b < e && s[b] == ' ') ++b;
    if (f != "LTRIM") while (e > b && s[e - 1] == ' ') --e;
    r.text = s.substr(b, e - b);
  } else if (f == "UPPER") {
    r.text = upper(s);
  }
  return r;
}

// Where the numeric result's width and decimals come from: its field, else 10, 0.
void numericShape(const ExprNode& n, const std::vector<Field>& fields, int* width, int* dec) {
  *width = 10;
  *dec = 0;
  if (n.op == ExprNode::Op::Field) {
    *width = fields[static_cast<std::size_t>(n.field)].width;
    *dec = fields[static_cast<std::size_t>(n.field)].decimals;
  } else if (!n.args.empty() && (n.op == ExprNode::Op::Add || n.op == ExprNode::Op::Sub)) {
    numericShape(*n.args[0], fields, width, dec);
  }
}

std::string numericKey(double v, int width, int dec) {
  bool fits = true;
  std::string s = formatNumber(std::fabs(v), width, dec, &fits);
  for (char& c : s)
    if (c == ' ') c = '0';
  bool negative = v < 0 && s.find_first_not_of("0.") != std::string::npos;
  if (negative) {
    for (char& c : s)
      if (c >= '0' && c <= '9') c = static_cast<char>('9' - c + '0');
    s[0] = ',';
  }
  return s;
}

void markFields(const ExprNode& n, std::vector<bool>* uses) {
  if (n.op == ExprNode::Op::Field) (*uses)[static_cast<std::size_t>(n.field)] = true;
  for (const auto& arg : n.args) markFields(*arg, uses);
}

}  // namespace

KeyExpr::~KeyExpr() = default;

std::unique_ptr<KeyExpr> KeyExpr::parse(std::string_view text, const std::vector<Field>& fields,
                                        std::string* error) {
  Parser parser(text, fields);
  auto root = parser.parseAll(error);
  if (!root) return nullptr;
  auto expr = std::unique_ptr<KeyExpr>(new KeyExpr);
  expr->text_ = std::string(text);
  expr->root_ = std::move(root);
  expr->fields_ = &fields;
  expr->uses_.assign(fields.size(), false);
  markFields(*expr->root_, &expr->uses_);
  std::string blank(1, ' ');
  for (const auto& f : fields) blank.append(static_cast<std::size_t>(f.width), ' ');
  Value probe = eval(*expr->root_, fields, blank);
  if (probe.kind == Kind::Number) {
    int width = 10;
    numericShape(*expr->root_, fields, &width, &expr->decimals_);
  }
  return expr;
}

std::string KeyExpr::evaluate(const std::string& rec, std::size_t length) const {
  Value v = eval(*root_, *fields_, rec);
  std::string key;
  if (v.kind == Kind::Number) {
    int width = 10, dec = 0;
    numericShape(*root_, *fields_, &width, &dec);
    key = numericKey(v.number, width, dec);
  } else {
    key = textOf(v);
  }
  if (length > 0) key.resize(length, ' ');
  return key;
}

}  // namespace qv::tables::detail
