// Pictures and the transform: the one place where a value becomes the text a
// screen, an entry field or a printed page shows.
#include "platform/forms/picture.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <type_traits>

#include "platform/arith/ARITH.h"
#include "platform/forms/forms.h"

namespace qv::forms {

// A picture string is parsed into a Picture, the transform overload for the value's type passes it
// to the text, number, date or flag formatter, and the result is then clipped to the S width.
// Numbers without a template are given a default one first, since the number formatter works by
// filling template positions. The settings struct is the only shared state: it is built on the
// first call and handed out by reference, so a change to its century flag alters every later date
// transform.
Settings& settings() {
  static Settings s;
  return s;
}

namespace detail {

// Without a leading "@" the whole string is the template. Otherwise letters up to the first blank
// are functions and the rest is the template: "@Z 999" gives zeroBlank and "999".
Picture parsePicture(std::string_view picture) {
  Picture p;
  if (picture.empty() || picture[0] != '@') {
    p.tmpl = std::string(picture);
    return p;
  }
  std::size_t i = 1;
  for (; i < picture.size() && picture[i] != ' '; ++i) {
    switch (std::toupper(static_cast<unsigned char>(picture[i]))) {
      case 'Z': p.zeroBlank = true; break;
      case '!': p.upper = true; break;
      case 'K': p.clearOnFirstKey = true; break;
      case 'D': p.date = true; break;
      case 'E': p.british = true; break;
      case 'B': p.leftAlign = true; break;
      case 'R': p.insertLiterals = true; break;
      case 'N': p.plainNumber = true; break;
      case 'Y': p.yesNo = true; break;
      case 'X': p.debit = true; break;
      case 'S': {
        int n = 0;
        // Leaves i on the last digit, so the outer loop steps past it. The bound stops the number
        // at five digits, well before int overflows; further digits fall to the default case.
        while (i + 1 < picture.size() && std::isdigit(static_cast<unsigned char>(picture[i + 1])) &&
               n < 10000)
          n = n * 10 + (picture[++i] - '0');
        p.scrollWidth = n;
        break;
      }
      default: break;  // unknown function letters are ignored
    }
  }
  // i stands on the blank here. Only that one is dropped, so a second blank becomes a literal of
  // the template; with no blank at all the template stays empty.
  if (i < picture.size()) p.tmpl = std::string(picture.substr(i + 1));
  return p;
}

bool isTemplateChar(char c) {
  switch (c) {
    case '9': case '#': case 'X': case 'A': case 'N': case 'L': case 'Y': case '!':
      return true;
    default:
      return false;
  }
}

// isalpha covers ASCII; the codes below add the 1252 letters whatever the C locale is.
bool isLetter(unsigned char c) {
  if (std::isalpha(c)) return true;
  // Code page 1252 accented letters (the multiplication and division signs are not).
  return (c >= 192 && c != 215 && c != 247) || c == 138 || c == 140 || c == 142 || c == 154 ||
         c == 156 || c == 158 || c == 159;
}

unsigned char toUpper(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
  // 255 is left out because its capital is 159, not 223; 247 because it is the division sign.
  if (c >= 224 && c != 247 && c != 255) return static_cast<unsigned char>(c - 32);
  switch (c) {
    case 154: return 138;
    case 156: return 140;
    case 158: return 142;
    case 255: return 159;
    default: return c;
  }
}

std::string toUpper(std::string_view text) {
  std::string out(text);
  for (auto& ch : out) ch = static_cast<char>(toUpper(static_cast<unsigned char>(ch)));
  return out;
}

bool allowedInText(char slot, unsigned char c) {
  const bool digit = c >= '0' && c <= '9';
  switch (slot) {
    case '9': return digit;
    case '#': return digit || c == ' ' || c == '-' || c == '+';
    case 'A': return isLetter(c) || c == ' ';
    case 'N': return isLetter(c) || digit || c == ' ';
    // Tested in upper case, so "t" passes as it is; formatText does the conversion.
    case 'L': return std::string_view("TFYN ").find(static_cast<char>(toUpper(c))) != std::string_view::npos;
    case 'Y': return std::string_view("YN ").find(static_cast<char>(toUpper(c))) != std::string_view::npos;
    default: return c >= 32;  // X, ! and positions without a template: any printable character
  }
}

std::string defaultNumberTemplate(double value, int width, int decimals) {
  if (width > 0) {
    if (decimals > 0 && width > decimals + 1)
      return std::string(width - decimals - 1, '9') + "." + std::string(decimals, '9');
    return std::string(width, '9');
  }
  if (decimals < 0) decimals = (std::isfinite(value) && ROUND(value, 0) != ROUND(value, 2)) ? 2 : 0;
  std::string t(10, '9');
  if (decimals > 0) t += "." + std::string(decimals, '9');
  return t;
}

std::size_t decimalPoint(std::string_view tmpl) { return tmpl.find('.'); }

namespace {

// Point and literals stay, so "9,999.99" becomes "*****.**".
std::string overflow(std::string_view tmpl) {
  std::string out(tmpl);
  for (auto& ch : out)
    if (isDigitSlot(ch) || ch == ',') ch = '*';
  return out;
}

// Digits of |value| rounded to `decimals`, split at the point.
void splitDigits(double value, int decimals, std::string& whole, std::string& fraction) {
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, std::fabs(value));
  std::string text = buf;
  const auto dot = text.find('.');
  whole = text.substr(0, dot);
  fraction = dot == std::string::npos ? std::string() : text.substr(dot + 1);
}

}  // namespace

// Fills a copy of the template: decimals left to right, then the whole part right to left, so
// 1234.5 in "99,999.99" gives " 1,234.50". The sign takes the first free digit position left of
// the number.
std::string formatNumber(double value, const Picture& pic, std::string_view tmpl) {
  const auto dp = decimalPoint(tmpl);
  int decimals = 0;
  if (dp != std::string_view::npos)
    for (std::size_t i = dp + 1; i < tmpl.size(); ++i)
      if (isDigitSlot(tmpl[i])) ++decimals;
  if (decimals > 9) decimals = 9;
  if (!std::isfinite(value)) return overflow(tmpl);

  // Rounding comes before the zero and sign tests, so 0.004 with two decimals counts as zero for
  // Z, and -0.004 shows no minus.
  double rounded = ROUND(value, decimals);
  if (rounded == 0) rounded = 0;  // no "-0"
  if (pic.zeroBlank && rounded == 0) return std::string(tmpl.size(), ' ');
  const bool negative = rounded < 0;
  const bool minusShown = negative && !pic.debit;
  if (std::fabs(rounded) >= 1e18) return overflow(tmpl);

  std::string whole, fraction;
  splitDigits(rounded, decimals, whole, fraction);
  std::string out(tmpl);

  // Decimals, left to right after the point.
  if (dp != std::string_view::npos) {
    std::size_t next = 0;
    for (std::size_t i = dp + 1; i < out.size(); ++i)
      if (isDigitSlot(out[i])) out[i] = next < fraction.size() ? fraction[next++] : '0';
  }

  // Whole part, right to left; a lone "0" needs no position when there is none.
  const std::size_t end = dp == std::string_view::npos ? out.size() : dp;
  int remaining = static_cast<int>(whole.size());
  bool anySlot = false;
  bool minusPending = minusShown;
  for (std::size_t k = end; k-- > 0;) {
    char& ch = out[k];
    if (isDigitSlot(ch)) {
      anySlot = true;
      // Digits go in from the last one back; once they run out, a pending minus takes one slot and
      // the others turn blank.
      if (remaining > 0) {
        ch = whole[--remaining];
      } else if (minusPending) {
        ch = '-';
        minusPending = false;
      } else {
        ch = ' ';
      }
    } else if (ch == ',') {
      // A separator stays only while digits are still to be placed on its left.
      ch = remaining > 0 ? ',' : ' ';
    }
  }
  // Digits left over mean the number is too wide. The exception lets 0.5 fit ".99" as ".50", while
  // 1.5 there overflows.
  if (remaining > 0 && !(remaining == 1 && whole == "0" && !anySlot)) return overflow(tmpl);
  // A minus needs a slot of its own: -123 in "999" gives "***".
  if (minusPending) return overflow(tmpl);

  // Makes a negative result three characters longer than its template.
  if (pic.debit && negative) out += " DB";
  // Swapped only now, because the steps above look for "." as the decimal point.
  if (pic.british)
    for (auto& ch : out) ch = ch == '.' ? ',' : ch == ',' ? '.' : ch;
  // N drops the leading blanks; B also pads the end back to the former width. With both given, N
  // wins.
  if (pic.leftAlign || pic.plainNumber) {
    const auto first = out.find_first_not_of(' ');
    const std::size_t width = out.size();
    out = first == std::string::npos ? std::string() : out.substr(first);
    if (pic.leftAlign && !pic.plainNumber) out.resize(width, ' ');
  }
  return out;
}

// Characters are placed without checking them against their slots. Text beyond the template is cut
// and missing text becomes blanks.
std::string formatText(std::string_view text, const Picture& pic) {
  std::string out;
  if (pic.tmpl.empty()) {
    out = std::string(text);
    if (pic.upper) out = toUpper(out);
  } else {
    std::size_t next = 0;
    for (char slot : pic.tmpl) {
      if (isTemplateChar(slot)) {
        unsigned char c = next < text.size() ? static_cast<unsigned char>(text[next]) : ' ';
        ++next;
        if (slot == '!' || slot == 'L' || slot == 'Y' || pic.upper) c = toUpper(c);
        out += static_cast<char>(c);
      } else {
        out += slot;
        // With "99-99", "12-34" shows as "12-34"; with R, the stored "1234" does.
        if (!pic.insertLiterals) ++next;  // the literal stands in the value's place
      }
    }
  }
  return out;
}

namespace {

std::string formatDate(Date date, const Picture& pic) {
  if (pic.zeroBlank && date.empty()) {
    // The blanks are as wide as the date would be, 10 with the century and 8 without, so columns
    // keep their place.
    const std::size_t width = settings().century || pic.tmpl.size() >= 10 ? 10 : 8;
    return std::string(width, ' ');
  }
  return date.dmy(settings().century || pic.tmpl.size() >= 10);
}

std::string formatFlag(bool flag, const Picture& pic) {
  const bool yesNo = pic.yesNo || (!pic.tmpl.empty() && pic.tmpl[0] == 'Y');
  return yesNo ? (flag ? "Y" : "N") : (flag ? "T" : "F");
}

// Runs after alignment and keeps the leftmost characters; shorter text is not padded.
std::string shown(std::string text, const Picture& pic) {
  if (pic.scrollWidth > 0 && static_cast<int>(text.size()) > pic.scrollWidth)
    text.resize(static_cast<std::size_t>(pic.scrollWidth));
  return text;
}

}  // namespace
}  // namespace detail

std::string transform(std::string_view text, std::string_view picture) {
  const auto pic = detail::parsePicture(picture);
  return detail::shown(detail::formatText(text, pic), pic);
}

// Without this overload a string literal would convert to bool and show as a flag. Null is
// replaced because a string_view cannot be built from it.
std::string transform(const char* text, std::string_view picture) {
  return transform(std::string_view(text ? text : ""), picture);
}

std::string transform(double number, std::string_view picture) {
  const auto pic = detail::parsePicture(picture);
  std::string tmpl = pic.tmpl;
  if (tmpl.empty()) tmpl = detail::defaultNumberTemplate(number);
  return detail::shown(detail::formatNumber(number, pic, tmpl), pic);
}

std::string transform(Date date, std::string_view picture) {
  const auto pic = detail::parsePicture(picture);
  return detail::shown(detail::formatDate(date, pic), pic);
}

std::string transform(bool flag, std::string_view picture) {
  const auto pic = detail::parsePicture(picture);
  return detail::shown(detail::formatFlag(flag, pic), pic);
}

std::string transform(const Value& value, std::string_view picture) {
  return std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        // A std::string converts equally well to string_view and to Value, so the call needs the
        // explicit string_view to be unambiguous.
        if constexpr (std::is_same_v<T, std::string>)
          return transform(std::string_view(v), picture);
        else
          return transform(v, picture);
      },
      value);
}

}  // namespace qv::forms
