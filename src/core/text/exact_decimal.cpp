#include "text/exact_decimal.h"

#include <algorithm>
#include <cmath>

#include "support/error.h"
#include "text/number_parse.h"

namespace quorv {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Exponents beyond this only decide comparisons by their size.
constexpr long long kExponentLimit = 1'000'000'000'000LL;

// The digits of digits * factor (most significant first); factor < 1e18 keeps
// every partial product below 10 * factor within 64 bits.
std::string timesFactor(const std::string& digits, uint64_t factor)
{
    std::string out;
    uint64_t carry = 0;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        const uint64_t cur = static_cast<uint64_t>(*it - '0') * factor + carry;
        out.push_back(static_cast<char>('0' + cur % 10));
        carry = cur / 10;
    }
    for (; carry > 0; carry /= 10) out.push_back(static_cast<char>('0' + carry % 10));
    std::reverse(out.begin(), out.end());
    return out;
}

// The largest count that rounding is asked for, where a double still holds
// every integer and its halves exactly enough to start the exact search.
constexpr double kLargestRounded = 4503599627370496.0;  // 2^52

long long startingGuess(double estimate)
{
    if (!(estimate >= 0.0 && estimate < kLargestRounded)) raiseInvalidOperation();
    return static_cast<long long>(std::floor(estimate));
}

long long tieToEven(long long below, int aboveHalf)
{
    if (aboveHalf > 0) return below + 1;
    if (aboveHalf < 0) return below;
    return below % 2 == 0 ? below : below + 1;
}

}  // namespace

std::optional<ExactDecimal> ExactDecimal::parse(std::string_view text)
{
    const std::optional<double> value = parseReal(text);
    if (!value) return std::nullopt;
    ExactDecimal d;
    d.value_ = *value;
    size_t i = 0;
    while (text[i] == ' ') ++i;
    if (text[i] == '+' || text[i] == '-') d.negative_ = text[i++] == '-';
    long long fractionDigits = 0;
    bool inFraction = false;
    for (; i < text.size() && (isDigit(text[i]) || text[i] == '.'); ++i) {
        if (text[i] == '.') {
            inFraction = true;
            continue;
        }
        if (inFraction) ++fractionDigits;
        if (!d.digits_.empty() || text[i] != '0') d.digits_.push_back(text[i]);
    }
    long long exponent = 0;
    if (i < text.size()) {  // "e" or "E", then an optionally signed integer
        bool negativeExponent = false;
        if (text[++i] == '+' || text[i] == '-') negativeExponent = text[i++] == '-';
        for (; i < text.size(); ++i) exponent = std::min(exponent * 10 + (text[i] - '0'), kExponentLimit);
        if (negativeExponent) exponent = -exponent;
    }
    d.exponent_ = exponent - fractionDigits;
    while (!d.digits_.empty() && d.digits_.back() == '0') {
        d.digits_.pop_back();
        ++d.exponent_;
    }
    return d;
}

ExactDecimal ExactDecimal::of(std::string_view text)
{
    std::optional<ExactDecimal> d = parse(text);
    if (!d) throw Error("Not a number: " + std::string(text));
    return *d;
}

int ExactDecimal::compareScaled(uint64_t factor, uint64_t integer) const
{
    const std::string product = factor == 0 ? std::string() : timesFactor(digits_, factor);
    const std::string other = integer == 0 ? std::string() : std::to_string(integer);
    if (product.empty() || other.empty()) return product.empty() ? (other.empty() ? 0 : -1) : 1;
    // Both start with a non-zero digit: the one with more digits before the point is larger.
    const long long productLength = static_cast<long long>(product.size()) + exponent_;
    const long long otherLength = static_cast<long long>(other.size());
    if (productLength != otherLength) return productLength < otherLength ? -1 : 1;
    // Aligned at their leading digits; the shorter continues with zeros.
    for (size_t k = 0; k < std::max(product.size(), other.size()); ++k) {
        const char a = k < product.size() ? product[k] : '0';
        const char b = k < other.size() ? other[k] : '0';
        if (a != b) return a < b ? -1 : 1;
    }
    return 0;
}

long long roundHalfEvenProduct(uint64_t factor, const ExactDecimal& d)
{
    long long q = startingGuess(static_cast<double>(factor) * std::fabs(d.toDouble()));
    // Exactly: q <= factor |d| < q + 1.
    while (q > 0 && d.compareScaled(factor, static_cast<uint64_t>(q)) < 0) --q;
    while (d.compareScaled(factor, static_cast<uint64_t>(q) + 1) >= 0) ++q;
    // factor |d| against q + 1/2, both doubled.
    return tieToEven(q, d.compareScaled(2 * factor, 2 * static_cast<uint64_t>(q) + 1));
}

long long roundHalfEvenQuotient(uint64_t dividend, const ExactDecimal& d)
{
    if (d.isZero()) raiseInvalidOperation();
    long long q = startingGuess(static_cast<double>(dividend) / std::fabs(d.toDouble()));
    // Exactly: q |d| <= dividend < (q + 1) |d|.
    while (q > 0 && d.compareScaled(static_cast<uint64_t>(q), dividend) > 0) --q;
    while (d.compareScaled(static_cast<uint64_t>(q) + 1, dividend) <= 0) ++q;
    // dividend / |d| against q + 1/2: (2q + 1) |d| against 2 dividend.
    return tieToEven(q, -d.compareScaled(2 * static_cast<uint64_t>(q) + 1, 2 * dividend));
}

}  // namespace quorv
