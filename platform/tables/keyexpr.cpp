// Key expressions: a small evaluator over a record's fields. It knows field
// names, string, number and logical (.T. .F.) literals, + (and - on numbers and
// dates), parentheses, the functions LEFT, RIGHT, SUBSTR, DTOS, STR, PADR, PADL,
// ALLTRIM, TRIM, RTRIM, LTRIM and UPPER, and for an index's FOR condition the
// comparisons = == <> != # < <= > >= with .AND. .OR. .NOT. (!). It runs nothing
// else: an unknown name is a syntax error.
//
// A numeric result becomes key text as other engines keep NTX keys of numbers:
// the number in its width and decimals with leading zeros; a negative one has
// each character c of that text replaced by 92 - c ('0' becomes ',', '9' '#',
// '.' stays), so that negatives sort first and the most negative lowest. The
// width and decimals are a field's own, or for a computed number 10 digits
// before the point and the largest decimals of its terms; an index opened from
// a file keeps its header's key size and decimals.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/tables/tablesint.h"

namespace qv::tables::detail {

namespace {

// The kind of a result steers everything after parsing: how + joins, how two values compare and
// which form a key takes.
enum class Kind { Text, Number, Date, Logical };

// Only the member that matches kind holds the value; the others keep their defaults, and eval
// relies on logical being false for a value that is not logical.
struct Value {
  Kind kind = Kind::Text;
  std::string text;
  double number = 0;
  int decimals = 0;  // of a number literal
  qv::Date date;
  bool logical = false;
};

std::string strOf(double v, int width, int decimals) {
  bool fits = true;
  std::string s = formatNumber(v, width, decimals, &fits);
  return s;  // too wide: asterisks, as xBase's STR() gives
}

}  // namespace

// One node of the parsed tree. op tells which members count: field for Field, literal for Literal,
// name and args for Call, compare and two args for Compare, two args for Add, Sub, And and Or, one
// for Not.
struct ExprNode {
  enum class Op { Field, Literal, Add, Sub, Call, Compare, And, Or, Not } op;
  std::string compare;  // the comparison operator
  // An index into the field list given to the parser, so the tree is only good for a list in that
  // same order.
  int field = -1;
  Value literal;
  std::string name;  // function
  std::vector<std::unique_ptr<ExprNode>> args;
};

namespace {

// A recursive descent parser with one method for each level of binding, loosest first: orExpr,
// andExpr, notExpr, comparison, expr, primary. A method that returns null has an error recorded in
// error_ by then, so callers just pass the null up. An object serves one parse, as pos_ and error_
// are not reset.
class Parser {
 public:
  Parser(std::string_view text, const std::vector<Field>& fields) : s_(text), fields_(fields) {}

  std::unique_ptr<ExprNode> parseAll(std::string* error) {
    auto node = orExpr();
    skipBlanks();
    // A whole expression must use up the text: "NAME)" parses NAME and then fails with "unexpected
    // ')' at position 5".
    if (node && pos_ < s_.size()) fail("unexpected '" + std::string(1, s_[pos_]) + "'");
    if (!error_.empty()) {
      *error = error_;
      return nullptr;
    }
    return node;
  }

 private:
  void fail(const std::string& what) {
    // Only the first failure is kept, as it lies nearest the cause. Positions are counted from 1.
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

  // A dotted word (.AND.) at the current position, case blind.
  bool eatWord(std::string_view word) {
    skipBlanks();
    // Only the source text is raised to capitals, so word must be passed in capitals. pos_ never
    // goes beyond the end, so the subtraction cannot wrap.
    if (s_.size() - pos_ < word.size() || upper(s_.substr(pos_, word.size())) != word) return false;
    pos_ += word.size();
    return true;
  }
  // A null side means that its parse failed and the error is already recorded, so null is passed
  // on without a message.
  std::unique_ptr<ExprNode> binary(ExprNode::Op op, std::unique_ptr<ExprNode> l, std::unique_ptr<ExprNode> r) {
    if (!l || !r) return nullptr;
    auto node = std::make_unique<ExprNode>();
    node->op = op;
    node->args.push_back(std::move(l));
    node->args.push_back(std::move(r));
    return node;
  }
  // Each further .OR. takes the tree so far as its left side: A .OR. B .OR. C becomes (A .OR. B)
  // .OR. C.
  std::unique_ptr<ExprNode> orExpr() {
    auto left = andExpr();
    while (left && eatWord(".OR.")) left = binary(ExprNode::Op::Or, std::move(left), andExpr());
    return left;
  }
  std::unique_ptr<ExprNode> andExpr() {
    auto left = notExpr();
    while (left && eatWord(".AND.")) left = binary(ExprNode::Op::And, std::move(left), notExpr());
    return left;
  }
  std::unique_ptr<ExprNode> notExpr() {
    skipBlanks();
    // A "!" followed by "=" is the comparison operator and is not taken as a negation here.
    bool bang = pos_ < s_.size() && s_[pos_] == '!' && s_.substr(pos_, 2) != "!=";
    if (bang) ++pos_;
    if (bang || eatWord(".NOT.")) {
      // Calling itself allows repeated negations, and going down through comparison makes .NOT. A
      // = B negate the whole comparison.
      auto inner = notExpr();
      if (!inner) return nullptr;
      auto node = std::make_unique<ExprNode>();
      node->op = ExprNode::Op::Not;
      node->args.push_back(std::move(inner));
      return node;
    }
    return comparison();
  }
  std::unique_ptr<ExprNode> comparison() {
    auto left = expr();
    if (!left) return nullptr;
    skipBlanks();
    // The order matters, since the first match wins: with "<" ahead of "<=", the text "<=" would
    // match as "<" and leave a stray "=" behind.
    static const char* ops[] = {"==", "<>", "!=", "<=", ">=", "=", "#", "<", ">"};
    for (const char* op : ops) {
      if (s_.substr(pos_, std::strlen(op)) != op) continue;
      pos_ += std::strlen(op);
      // There is no loop, so comparisons do not chain: in A = B = C the second "=" is left over
      // and parseAll rejects it.
      auto node = binary(ExprNode::Op::Compare, std::move(left), expr());
      if (node) node->compare = op;
      return node;
    }
    return left;
  }

  // Terms group from the left: 10 - 3 - 2 is read as (10 - 3) - 2 and gives 5.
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
      // Starts again at the loosest level, so parentheses may hold a full condition.
      auto inner = orExpr();
      if (!inner) return nullptr;
      if (!eat(')')) {
        fail("')' expected");
        return nullptr;
      }
      return inner;
    }
    if (c == '"' || c == '\'') {
      // The string runs to the next quote of the same sort. There is no escape, but the other sort
      // of quote may stand inside.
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
    // Tried before numbers, because both may begin with a point.
    if (eatWord(".T.") || eatWord(".F.") || eatWord(".Y.") || eatWord(".N.")) {
      auto node = std::make_unique<ExprNode>();
      node->op = ExprNode::Op::Literal;
      node->literal.kind = Kind::Logical;
      // eatWord has moved past the closing point, so the letter lies two characters back.
      node->literal.logical = s_[pos_ - 2] == 'T' || s_[pos_ - 2] == 't' || s_[pos_ - 2] == 'Y' || s_[pos_ - 2] == 'y';
      return node;
    }
    // A point starts a number only when a digit follows: ".5" is a number, while ".AND." is not.
    const bool number = std::isdigit(static_cast<unsigned char>(c)) ||
                        (c == '.' && pos_ + 1 < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_ + 1])));
    if (number) {
      std::size_t start = pos_;
      while (pos_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '.')) ++pos_;
      auto node = std::make_unique<ExprNode>();
      node->op = ExprNode::Op::Literal;
      node->literal.kind = Kind::Number;
      std::string_view digits = s_.substr(start, pos_ - start);
      node->literal.number = parseNumber(digits);
      auto point = digits.find('.');
      // "2.50" has 4 characters with the point at index 1, so its decimals are 4 - 1 - 1 = 2.
      node->literal.decimals = point == std::string_view::npos ? 0 : static_cast<int>(digits.size() - point - 1);
      return node;
    }
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      std::size_t start = pos_;
      while (pos_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '_')) ++pos_;
      std::string name = upper(std::string(s_.substr(start, pos_ - start)));
      // A parenthesis after the name makes it a function, even when a field has the same name.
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
        // The name was raised to capitals above, so a field is found only if the list holds its
        // name in capitals.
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
    // Each function with the fewest and the most arguments it takes.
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
    // Stores the full name from the table even when the source cut it short, because eval compares
    // full names only.
    node->name = it->first;
    if (!eat(')')) {
      do {
        // An argument is parsed at the level of + and -, so a comparison passed as one needs
        // parentheses of its own.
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
    // eval reads its arguments by index without checking how many there are; this test is what
    // makes that hold.
    if (n < it->second.first || n > it->second.second) {
      fail("wrong number of arguments to " + name);
      return nullptr;
    }
    return node;
  }

  // A view, so the text must stay in place for as long as the parser is used.
  std::string_view s_;
  const std::vector<Field>& fields_;
  std::size_t pos_ = 0;
  std::string error_;
};

// Reads the field straight from its place in the record, so rec must reach at least to the end of
// the field.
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
      // Text that is no date, such as blanks, turns into a default Date and raises no error.
      v.date = qv::Date::fromDTOS(raw).value_or(qv::Date());
      break;
    case FieldType::Logical:
      v.kind = Kind::Logical;
      v.logical = parseLogical(raw[0]);
      break;
    default:
      // Character data keeps its trailing blanks, so joined fields stay in fixed columns within a
      // key.
      v.text = std::string(raw);
  }
  return v;
}

// The text form used by joins, mixed comparisons and text functions. Numbers get 10 columns and no
// decimals here; STR is the way to choose another form.
std::string textOf(const Value& v) {
  switch (v.kind) {
    case Kind::Number: return strOf(v.number, 10, 0);
    case Kind::Date: return v.date.dtos();
    case Kind::Logical: return v.logical ? "T" : "F";
    default: return v.text;
  }
}

// Rounds down, so 2.7 gives 2 and -2.5 gives -3, and gives 0 for a value that is not a number. The
// limit of a million either way is applied before the cast, which is undefined for a double
// outside the range of int.
int intOf(const Value& v) {
  if (v.kind != Kind::Number) return 0;
  double n = std::floor(v.number);
  return n < -1e6 ? -1000000 : (n > 1e6 ? 1000000 : static_cast<int>(n));
}

// xBase comparison: text with = is "begins with" (as SET EXACT OFF has it),
// == exact; numbers, dates and logicals by value.
Value compareValues(const ExprNode& n, const Value& a, const Value& b) {
  int c = 0;
  bool equal = false;
  if (a.kind == Kind::Number && b.kind == Kind::Number) {
    c = a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
    equal = c == 0;
  } else if (a.kind == Kind::Date && b.kind == Kind::Date) {
    c = a.date < b.date ? -1 : (a.date > b.date ? 1 : 0);
    equal = c == 0;
  } else if (a.kind == Kind::Logical && b.kind == Kind::Logical) {
    c = static_cast<int>(a.logical) - static_cast<int>(b.logical);
    equal = c == 0;
  } else {
    // Text, and any pair of different kinds, is compared in text form.
    const std::string x = textOf(a), y = textOf(b);
    c = x.compare(y);
    // The right side is the prefix: "SMITH" = "SM" holds but "SM" = "SMITH" does not, and an empty
    // right side matches everything.
    equal = n.compare == "==" ? x == y : x.compare(0, y.size(), y) == 0;
    // Keeps the ordering in step with "=": "SMITH" <= "SM" is true and "SMITH" < "SM" is false.
    if (n.compare != "==" && equal) c = 0;
  }
  Value r;
  r.kind = Kind::Logical;
  const std::string& op = n.compare;
  if (op == "=" || op == "==") r.logical = equal;
  else if (op == "<>" || op == "!=" || op == "#") r.logical = !equal;
  else if (op == "<") r.logical = c < 0;
  else if (op == "<=") r.logical = c <= 0;
  else if (op == ">") r.logical = c > 0;
  else r.logical = c >= 0;
  return r;
}

// Declared ahead because eval needs it for STR with one argument.
void numericShape(const ExprNode& n, const std::vector<Field>& fields, int* width, int* dec);

// Walks the tree afresh for each record and keeps nothing between calls. Operators return from
// inside the switch; only calls go on to the code below it.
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
        // Parts of a day are dropped towards zero: both 1.5 and 1.2 add one day.
        const double days = std::trunc(n.op == ExprNode::Op::Add ? b.number : -b.number);
        std::optional<qv::Date> d;
        // The bound keeps the cast within 64 bits; a larger count leaves d empty and is reported
        // like any other date out of range.
        if (std::fabs(days) < 1e12) d = a.date.plusDays(static_cast<std::int64_t>(days));
        if (!d) {
          char text[48];
          std::snprintf(text, sizeof text, "%.0f", days);
          fail(gencode::NumOverflow, subcode::DataWidth,
               std::string("Date out of range: a date plus ") + text + " days", "", "EVALUATE");
          // Evaluation goes on with a default date after the error has been raised, so the caller
          // still gets a value.
          d = qv::Date();
        }
        a.date = *d;
        return a;
      }
      // Other pairs are joined in text form, a date and a string for instance, with the blanks of
      // the left side kept.
      Value r;
      r.text = textOf(a) + textOf(b);
      return r;
    }
    case ExprNode::Op::Compare: return compareValues(n, eval(*n.args[0], fields, rec), eval(*n.args[1], fields, rec));
    case ExprNode::Op::And:
    case ExprNode::Op::Or: {
      Value r;
      r.kind = Kind::Logical;
      // The right side is evaluated only when the left does not settle the answer, so an error it
      // would raise may not appear.
      bool left = eval(*n.args[0], fields, rec).logical;
      r.logical = n.op == ExprNode::Op::And ? left && eval(*n.args[1], fields, rec).logical
                                            : left || eval(*n.args[1], fields, rec).logical;
      return r;
    }
    case ExprNode::Op::Not: {
      Value r = eval(*n.args[0], fields, rec);
      r.kind = Kind::Logical;
      r.logical = !r.logical;
      return r;
    }
    case ExprNode::Op::Call: break;
  }
  std::vector<Value> a;
  // All arguments are evaluated, left to right, before the function is chosen.
  for (const auto& arg : n.args) a.push_back(eval(*arg, fields, rec));
  Value r;
  const std::string& f = n.name;
  std::string s = a.empty() ? std::string() : textOf(a[0]);
  if (f == "LEFT") {
    // A negative count is taken as 0 and gives an empty text.
    int k = std::max(0, intOf(a[1]));
    r.text = s.substr(0, std::min<std::size_t>(s.size(), static_cast<std::size_t>(k)));
  } else if (f == "RIGHT") {
    std::size_t k = static_cast<std::size_t>(std::max(0, intOf(a[1])));
    r.text = k >= s.size() ? s : s.substr(s.size() - k);
  } else if (f == "SUBSTR") {
    int start = intOf(a[1]);
    // A negative start counts from the end: -2 on "ABCDE" gives 5 - 2 = 3, so the result begins at
    // "D". One that reaches beyond the front begins at the first character.
    if (start < 0) start = std::max(0, static_cast<int>(s.size()) + start);
    else if (start > 0) start -= 1;
    // substr throws when it starts beyond the end, so the start is held to the length and the
    // result is then empty.
    std::size_t from = std::min<std::size_t>(s.size(), static_cast<std::size_t>(start));
    std::size_t len = a.size() > 2 ? static_cast<std::size_t>(std::max(0, intOf(a[2]))) : std::string::npos;
    r.text = s.substr(from, len);
  } else if (f == "DTOS") {
    // Anything but a date gives 8 blanks, the width of a date in this form, so the key keeps its
    // length.
    r.text = a[0].kind == Kind::Date ? a[0].date.dtos() : std::string(8, ' ');
  } else if (f == "STR") {
    // With one argument, the number's own width and decimals.
    int ownWidth = 10, ownDec = 0;
    numericShape(*n.args[0], fields, &ownWidth, &ownDec);
    int width = a.size() > 1 ? std::clamp(intOf(a[1]), 1, 40) : ownWidth;
    // A width given without decimals means none: STR(X, 8) shows a whole number even when X has
    // decimals of its own.
    int dec = a.size() > 2 ? std::clamp(intOf(a[2]), 0, 18) : (a.size() > 1 ? 0 : ownDec);
    // Leaves room for the point and one digit before it: width 5 with 4 decimals is cut to 3
    // decimals.
    if (dec > 0 && dec > width - 2) dec = std::max(0, width - 2);
    r.text = strOf(a[0].kind == Kind::Number ? a[0].number : 0, width, dec);
  } else if (f == "PADR" || f == "PADL") {
    std::size_t k = static_cast<std::size_t>(std::clamp(intOf(a[1]), 0, 65535));
    // Only the first character of the fill text is used; an empty one means a blank.
    char fill = a.size() > 2 && !a[2].text.empty() ? a[2].text[0] : ' ';
    // Text that is too long loses its right end in both functions, so PADL("ABCDE", 3) gives
    // "ABC".
    if (s.size() >= k) r.text = s.substr(0, k);
    else if (f == "PADR") r.text = s + std::string(k - s.size(), fill);
    else r.text = std::string(k - s.size(), fill) + s;
  } else if (f == "ALLTRIM" || f == "TRIM" || f == "RTRIM" || f == "LTRIM") {
    std::size_t b = 0, e = s.size();
    // Only blanks are removed, not tabs. TRIM and RTRIM do the same thing, and LTRIM leaves the
    // right end alone.
    if (f == "ALLTRIM" || f == "LTRIM") while (b < e && s[b] == ' ') ++b;
    if (f != "LTRIM") while (e > b && s[e - 1] == ' ') --e;
    r.text = s.substr(b, e - b);
  } else if (f == "UPPER") {
    r.text = upper(s);
  }
  return r;
}

// The width and decimals of a numeric result: a field's own; for a computed
// number 10 digits before the point and the largest decimals of its terms.
void numericShape(const ExprNode& n, const std::vector<Field>& fields, int* width, int* dec) {
  *width = 10;
  *dec = 0;
  // A field outside any sum keeps the shape it has in the table, and one that is not numeric is
  // left at 10 and 0.
  if (n.op == ExprNode::Op::Field) {
    const Field& f = fields[static_cast<std::size_t>(n.field)];
    if (f.type == FieldType::Numeric) {
      *width = f.width;
      *dec = f.decimals;
    }
    return;
  }
  if (n.op == ExprNode::Op::Literal) *dec = n.literal.kind == Kind::Number ? n.literal.decimals : 0;
  if (n.op == ExprNode::Op::Add || n.op == ExprNode::Op::Sub) {
    for (const auto& arg : n.args) {
      // Only the decimals of a term count, not its width.
      int w = 0, d = 0;
      numericShape(*arg, fields, &w, &d);
      *dec = std::max(*dec, d);
    }
  }
  // One more column for the point: a field with 2 decimals plus 1 gives 10 + 2 + 1 = 13.
  if (*dec > 0) *width = 10 + *dec + 1;
}

// Formats the size without its sign, so a negative number takes no extra column. With width 4 and
// no decimals, 5 becomes "0005", while -5 becomes ",,,'" and -3 becomes ",,,)", which puts -5
// before -3 and both before 0.
std::string numericKey(double v, int width, int dec) {
  bool fits = true;
  std::string s = formatNumber(std::fabs(v), width, dec, &fits);
  for (char& c : s)
    if (c == ' ') c = '0';
  // A negative number that rounds to nothing is keyed as zero: -0.001 with 2 decimals shows only
  // zeros, and swapping its characters would sort it apart from 0.
  const bool negative = v < 0 && s.find_first_not_of("0.") != std::string::npos;
  if (negative)
    for (char& c : s) c = static_cast<char>(92 - c);
  return s;
}

// The fields of a key made only of character fields joined by +, in order;
// false when it is anything else.
bool joinedFields(const ExprNode& n, const std::vector<Field>& fields,
                  std::vector<std::pair<std::size_t, std::size_t>>* spans) {
  // Each span is the offset and width of one field. The list may be partly filled when the answer
  // is false, so the caller has to clear it.
  if (n.op == ExprNode::Op::Field) {
    const Field& f = fields[static_cast<std::size_t>(n.field)];
    if (f.type != FieldType::Character) return false;
    spans->emplace_back(static_cast<std::size_t>(f.offset), static_cast<std::size_t>(f.width));
    return true;
  }
  return n.op == ExprNode::Op::Add && joinedFields(*n.args[0], fields, spans) &&
         joinedFields(*n.args[1], fields, spans);
}

// uses must already have one entry for each field, as the entries are set by index.
void markFields(const ExprNode& n, std::vector<bool>* uses) {
  if (n.op == ExprNode::Op::Field) (*uses)[static_cast<std::size_t>(n.field)] = true;
  for (const auto& arg : n.args) markFields(*arg, uses);
}

}  // namespace

// Defined here because destroying the tree needs the full ExprNode type.
KeyExpr::~KeyExpr() = default;

std::unique_ptr<KeyExpr> KeyExpr::parse(std::string_view text, const std::vector<Field>& fields,
                                        std::string* error) {
  Parser parser(text, fields);
  auto root = parser.parseAll(error);
  if (!root) return nullptr;
  auto expr = std::unique_ptr<KeyExpr>(new KeyExpr);
  expr->text_ = std::string(text);
  expr->root_ = std::move(root);
  // Only the address is kept, so the field list must outlive this object and keep its order.
  expr->fields_ = &fields;
  expr->uses_.assign(fields.size(), false);
  markFields(*expr->root_, &expr->uses_);
  // Spans left in place would make evaluateInto skip the tree, so they stay only when they
  // describe the whole key.
  if (!joinedFields(*expr->root_, fields, &expr->spans_)) expr->spans_.clear();
  // A blank record: one byte ahead of the fields, then the width of each field.
  std::string blank(1, ' ');
  for (const auto& f : fields) blank.append(static_cast<std::size_t>(f.width), ' ');
  // The kind of result follows from the tree and the field types, not from the data, so one trial
  // on a blank record settles it for all records.
  Value probe = eval(*expr->root_, fields, blank);
  expr->numeric_ = probe.kind == Kind::Number;
  expr->logical_ = probe.kind == Kind::Logical;
  if (expr->numeric_) numericShape(*expr->root_, fields, &expr->width_, &expr->decimals_);
  return expr;
}

void KeyExpr::setNumericShape(int width, int decimals) {
  // Without effect on keys that are not numeric, so a caller need not ask first. Keys made before
  // and after a change of shape do not sort together.
  if (!numeric_) return;
  width_ = width;
  decimals_ = decimals;
}

bool KeyExpr::test(const std::string& rec) const {
  Value v = eval(*root_, *fields_, rec);
  // A condition whose result is not logical counts as not met.
  return v.kind == Kind::Logical && v.logical;
}

std::string KeyExpr::evaluate(const std::string& rec, std::size_t length) const {
  std::string key;
  evaluateInto(rec, length, &key);
  return key;
}

// Overwrites *out, so one string can serve many records without a new allocation for each.
void KeyExpr::evaluateInto(const std::string& rec, std::size_t length, std::string* out) const {
  // A key of plain joined character fields is copied straight from the record, which gives the
  // same text as walking the tree but without a Value for each node.
  if (!spans_.empty()) {
    out->clear();
    for (const auto& [offset, width] : spans_) out->append(rec, offset, width);
  } else {
    Value v = eval(*root_, *fields_, rec);
    *out = v.kind == Kind::Number ? numericKey(v.number, width_, decimals_) : textOf(v);
  }
  // Cuts or pads with blanks to the key size: "AB" with length 4 becomes "AB" and two blanks. A
  // length of 0 leaves the key as long as it came out.
  if (length > 0) out->resize(length, ' ');
}

}  // namespace qv::tables::detail
