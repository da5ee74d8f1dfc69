// Rounding to the output precision and the text of NC numbers.
#include "ncout/coordinate_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ncout/machining_settings.h"

namespace vantok {
namespace {

constexpr double kScale[] = {1.0, 10.0, 100.0, 1000.0, 10000.0, 100000.0, 1000000.0};
constexpr int kSignificantDigits = 8;
// The smallest magnitude whose 8-digit text needs a ninth digit before the point.
constexpr double kFirstUnwritable = 99999999.5;

bool ScalesDigits(int digits) { return digits >= 1 && digits <= 6; }

}  // namespace

double RoundToDigits(double value, int digits, int decimalPoint) {
  const bool scaled = ScalesDigits(digits);
  const double s = scaled ? value * kScale[digits] : value;
  double w = std::trunc(s);
  const double f = s - w;
  // Away from zero as soon as the fraction exceeds 0.4 (the double nearest to it), strictly.
  if (f > ROUND_THRESHOLD) {
    w += 1.0;
  } else if (f < 0.0 && -f > ROUND_THRESHOLD) {
    w -= 1.0;
  }
  if (decimalPoint == 1 && scaled) return w / kScale[digits];
  return w;
}

std::string NumberText(double rounded) {
  if (!std::isfinite(rounded) || rounded == 0.0) return "0.";
  // The 8 significant digits and the decimal exponent of the magnitude.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.*e", kSignificantDigits - 1, std::fabs(rounded));
  std::string digits;
  digits += buffer[0];
  digits.append(buffer + 2, kSignificantDigits - 1);
  const int exponent = std::atoi(std::strchr(buffer, 'e') + 1);

  const int wholeDigits = exponent + 1;  // digits before the point
  std::string whole, fraction;
  if (wholeDigits <= 0) {
    whole = "0";
    fraction = std::string(-wholeDigits, '0') + digits;
  } else if (wholeDigits >= kSignificantDigits) {
    whole = digits + std::string(wholeDigits - kSignificantDigits, '0');
  } else {
    whole = digits.substr(0, wholeDigits);
    fraction = digits.substr(wholeDigits);
  }
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  return (rounded < 0 ? "-" : "") + whole + "." + fraction;
}

bool FitsNumberText(double rounded) {
  return std::isfinite(rounded) && std::fabs(rounded) < kFirstUnwritable;
}

std::string FormatCoordinate(double value, const MachiningSettings& settings) {
  std::string text = NumberText(RoundToDigits(value, settings.digits, settings.decimalPoint));
  if (settings.decimalPoint == 0) RemoveDecimalPoints(text);
  return text;
}

double RoundedTravel(double from, double to, int digits, int decimalPoint) {
  // Whole numbers of output units subtract exactly; the one division back comes last.
  const double travel = RoundToDigits(to, digits, 0) - RoundToDigits(from, digits, 0);
  if (decimalPoint == 1 && ScalesDigits(digits)) return travel / kScale[digits];
  return travel;
}

void RemoveDecimalPoints(std::string& text) {
  text.erase(std::remove(text.begin(), text.end(), '.'), text.end());
}

}  // namespace vantok
