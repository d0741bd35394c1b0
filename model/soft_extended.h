// The extended type in software: a 64-bit significand with its leading bit and the 16 bits of
// sign and biased exponent, as the x87 keeps them; every operation rounded to nearest with ties
// to even, bit for bit as the x87 does it with its default control word (64-bit precision,
// every exception masked).
//
// Each operation has a fast path inline, for normal operands and a normal result, in 64-bit
// words with one 128-bit product where it multiplies; everything else (zeros where they are not
// cheap, subnormals, infinities, NaNs, overflow and underflow) goes out of line to a slow path in
// soft_extended.cpp that does what the x87 does: infinities on overflow, subnormals rounded once
// on underflow, the x87's NaN rules (the quiet one of a quiet and a signalling NaN, else the one
// with the larger significand, on a tie the positive one; a signalling NaN comes out quiet) and
// the default NaN ("real indefinite") of an invalid operation. No input of any operation stops
// the program.
#pragma once

#include <bit>
#include <compare>
#include <cstdint>

namespace velantor {

struct SoftExtended;

namespace soft {

using U128 = unsigned __int128;

/// Smallest and largest exponent of a normal value, as the x87's.
inline constexpr int32_t kMinExponent = -16382, kMaxExponent = 16383;
/// The exponent of zeros and subnormals (biased 0), and of infinities and NaNs (biased 0x7fff).
inline constexpr int32_t kZeroExponent = -16383, kSpecialExponent = 16384;
/// The x87's exponent bias: the biased exponent is the exponent plus kBias.
inline constexpr int32_t kBias = 16383;
inline constexpr uint32_t kSignBit = 0x8000, kExponentBits = 0x7fff;
inline constexpr uint64_t kHalf = uint64_t{1} << 63;

/// True for the biased exponent of a normal value, 1 to 0x7ffe.
constexpr bool IsNormalBiased(int32_t biased) {
    return static_cast<uint32_t>(biased - 1) < 0x7ffe;
}

/// a x b as hi:lo, hi returned, from four products of 32-bit halves: WebAssembly has a 64-bit
/// multiply but none of 128 bits, which would be a library call for the whole 128 x 128 bits.
constexpr uint64_t MultiplyHalves(uint64_t a, uint64_t b, uint64_t& lo) {
    const uint64_t al = a & 0xffffffff, ah = a >> 32, bl = b & 0xffffffff, bh = b >> 32;
    const uint64_t ll = al * bl, lh = al * bh, hl = ah * bl;
    // Three terms below 2^32 each: the middle column cannot overflow.
    const uint64_t middle = (ll >> 32) + (lh & 0xffffffff) + (hl & 0xffffffff);
    lo = (middle << 32) | (ll & 0xffffffff);
    return ah * bh + (lh >> 32) + (hl >> 32) + (middle >> 32);
}

/// a x b as hi:lo, hi returned: the 128-bit product where the target has one.
[[gnu::always_inline]] constexpr uint64_t MultiplyWide(uint64_t a, uint64_t b, uint64_t& lo) {
#if defined(__wasm__)
    return MultiplyHalves(a, b, lo);
#else
    const U128 p = static_cast<U128>(a) * b;
    lo = static_cast<uint64_t>(p);
    return static_cast<uint64_t>(p >> 64);
#endif
}

/// (hi:lo) / d with its remainder, for hi < d, by long division in 32-bit digits with the
/// divisor's leading bit at the top, each digit estimated from the divisor's high half by one
/// 64-bit division and corrected against its low half; exact, as the 128-bit division is, which
/// WebAssembly makes a library call.
inline uint64_t DivideDigits(uint64_t hi, uint64_t lo, uint64_t d, uint64_t& remainder) {
    const int s = std::countl_zero(d);
    d <<= s;
    if (s != 0) {
        hi = (hi << s) | (lo >> (64 - s)); // below d << s still: hi has s leading zeros
        lo <<= s;
    }
    const uint64_t base = uint64_t{1} << 32, dh = d >> 32, dl = d & 0xffffffff;
    // One digit of (r:u) / d for r < d and a 32-bit u; r is left the remainder. The estimate
    // from dh is at most two above; the test against dl with rhat below the base catches all of
    // it, for the divisor has but the two digits.
    const auto digit = [&](uint64_t& r, uint64_t u) {
        uint64_t q = r / dh, rhat = r - q * dh;
        while (q >= base || q * dl > ((rhat << 32) | u)) {
            --q;
            rhat += dh;
            if (rhat >= base)
                break;
        }
        r = (r << 32) + u - q * d; // the true remainder lies below d: exact modulo 2^64
        return q;
    };
    uint64_t r = hi;
    const uint64_t q1 = digit(r, lo >> 32);
    const uint64_t q0 = digit(r, lo & 0xffffffff);
    remainder = r >> s;
    return (q1 << 32) | q0;
}

/// (hi:lo) / d with its remainder, for hi < d, so that the quotient fits 64 bits: one
/// instruction on x86-64, the long division in 32-bit digits in WebAssembly, the library's
/// 128-bit division elsewhere.
inline uint64_t DivideWide(uint64_t hi, uint64_t lo, uint64_t d, uint64_t& remainder) {
#if defined(__x86_64__)
    uint64_t q = 0;
    asm("divq %4" : "=a"(q), "=d"(remainder) : "a"(lo), "d"(hi), "rm"(d) : "cc");
    return q;
#elif defined(__wasm__)
    return DivideDigits(hi, lo, d, remainder);
#else
    const U128 n = (static_cast<U128>(hi) << 64) | lo;
    const uint64_t q = static_cast<uint64_t>(n / d);
    remainder = static_cast<uint64_t>(n - static_cast<U128>(q) * d);
    return q;
#endif
}

/// The nearest extended value, ties to even, to (-1)^negative x magnitude x 2^exponent, for any
/// magnitude and exponent: an infinity above the normal range, a subnormal or zero below it.
/// A magnitude's bit 0 may carry a sticky bit (set when nonzero bits lie below it) as long as
/// the magnitude has at least two bits below the 64 kept.
SoftExtended Round(bool negative, U128 magnitude, int32_t exponent);

// The slow paths of the operations: whatever the fast paths do not take.
SoftExtended AddSlow(SoftExtended a, SoftExtended b, bool subtract);
SoftExtended MultiplySlow(SoftExtended a, SoftExtended b);
SoftExtended DivideSlow(SoftExtended a, SoftExtended b);
double ToDoubleSlow(SoftExtended x);
SoftExtended FromDoubleSlow(uint64_t bits);
int64_t ToIntegerSlow(SoftExtended x, bool truncate);
SoftExtended RoundToIntegerSlow(SoftExtended x, bool floor);

} // namespace soft

struct SoftExtended {
    /// The value is (-1)^sign x Significand x 2^(Exponent() - 63) for a normal value, whose
    /// Significand has its leading bit set. SignExponent holds the x87's 16 bits, sign in bit 15
    /// and the biased exponent below, so that all bytes zero are +0 as there. Exponent() is
    /// kZeroExponent for a zero (Significand 0) and a subnormal (Significand below 2^63, the
    /// value Significand x 2^(kMinExponent - 63)), kSpecialExponent for an infinity (Significand
    /// 2^63) and a NaN (the leading bit and at least one other set; bit 62 set in a quiet NaN).
    /// Every value is one the x87 produces: FromBits takes the encodings the x87 refuses as
    /// operands (unnormals, pseudo-NaNs, pseudo-infinities) as the default NaN, and a
    /// pseudo-subnormal as the normal value it equals.
    uint64_t Significand = 0;
    uint32_t SignExponent = 0;

    constexpr SoftExtended() = default;
    constexpr SoftExtended(int v) : SoftExtended(static_cast<long long>(v)) {}
    constexpr SoftExtended(long v) : SoftExtended(static_cast<long long>(v)) {}
    constexpr SoftExtended(long long v) {
        // Exact: the magnitude shifted up to its leading bit.
        const uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
        SignExponent = v < 0 ? soft::kSignBit : 0;
        if (magnitude != 0) {
            const int zeros = std::countl_zero(magnitude);
            Significand = magnitude << zeros;
            SignExponent |= static_cast<uint32_t>(63 - zeros + soft::kBias);
        }
    }
    constexpr SoftExtended(unsigned v) : SoftExtended(static_cast<long long>(v)) {}
    /// Exact: every double is an extended value (a signalling NaN comes out quiet).
    constexpr SoftExtended(double v) {
        // The builtin, as the web build's library has no std::bit_cast.
        const uint64_t bits = __builtin_bit_cast(uint64_t, v);
        const uint32_t biased = static_cast<uint32_t>(bits >> 52) & 0x7ff;
        if (biased - 1 < 0x7fe) [[likely]] {
            Significand = (bits << 11) | soft::kHalf;
            SignExponent = (static_cast<uint32_t>(bits >> 48) & soft::kSignBit) | (biased + 15360);
        } else {
            *this = soft::FromDoubleSlow(bits);
        }
    }

    /// For the tests' literals: exact where long double is the x87's type, elsewhere the
    /// binary128 value rounded once. The model itself writes its constants as bit patterns.
    SoftExtended(long double v);

    static constexpr SoftExtended Make(uint32_t signExponent, uint64_t significand) {
        SoftExtended x;
        x.Significand = significand;
        x.SignExponent = signExponent;
        return x;
    }

    /// The x87 bit pattern: sign and biased exponent in 16 bits, the significand in 64.
    static constexpr SoftExtended FromBits(uint16_t signExponent, uint64_t significand) {
        const uint32_t biased = signExponent & soft::kExponentBits;
        if (biased == 0 && (significand >> 63)) // pseudo-subnormal: the same value, normal
            return Make(static_cast<uint32_t>(signExponent) | 1, significand);
        if (biased != 0 && !(significand >> 63)) // unnormal, pseudo-NaN or pseudo-infinity
            return DefaultNaN();
        return Make(signExponent, significand);
    }
    constexpr uint16_t SignExponentBits() const { return static_cast<uint16_t>(SignExponent); }

    constexpr int32_t BiasedExponent() const {
        return static_cast<int32_t>(SignExponent & soft::kExponentBits);
    }
    /// The exponent unbiased: that of the leading bit for a normal value.
    constexpr int32_t Exponent() const { return BiasedExponent() - soft::kBias; }
    constexpr uint32_t Sign() const { return SignExponent & soft::kSignBit; }
    constexpr bool Negative() const { return Sign() != 0; }
    constexpr bool IsNormal() const { return soft::IsNormalBiased(BiasedExponent()); }
    constexpr bool IsNaN() const {
        return BiasedExponent() == 0x7fff && Significand != soft::kHalf;
    }
    constexpr bool IsSpecial() const { return BiasedExponent() == 0x7fff; }

    /// Rounded to nearest, ties to even; out of the doubles' range an infinity, a subnormal or
    /// zero, as the x87's store.
    explicit constexpr operator double() const {
        const uint32_t field = static_cast<uint32_t>(BiasedExponent() - 15361); // double's less 1
        if (field > 2045) [[unlikely]]
            return soft::ToDoubleSlow(*this);
        // 53 bits, ties to even on the 11 below; adding the significand to the exponent field
        // carries a rounding up to 2^53 into the exponent.
        const uint64_t m = Significand >> 11;
        const uint64_t up =
            (Significand >> 10) & 1 & (static_cast<uint64_t>((Significand & 0x3ff) != 0) | m);
        const uint64_t bits =
            (static_cast<uint64_t>(Sign()) << 48) + (static_cast<uint64_t>(field) << 52) + m + up;
        return __builtin_bit_cast(double, bits);
    }

    constexpr SoftExtended operator-() const {
        return Make(SignExponent ^ soft::kSignBit, Significand);
    }

    [[gnu::always_inline]] friend constexpr SoftExtended operator+(SoftExtended a, SoftExtended b) {
        return Add(a, b, 0);
    }
    [[gnu::always_inline]] friend constexpr SoftExtended operator-(SoftExtended a, SoftExtended b) {
        return Add(a, b, soft::kSignBit);
    }
    [[gnu::always_inline]] friend constexpr SoftExtended operator*(SoftExtended a, SoftExtended b) {
        SoftExtended x;
        if (MultiplyFast(a, b, x)) [[likely]]
            return x;
        if ((a.Significand == 0 && !b.IsSpecial()) || (b.Significand == 0 && !a.IsSpecial()))
            return Make((a.SignExponent ^ b.SignExponent) & soft::kSignBit, 0); // 0 x finite
        return soft::MultiplySlow(a, b);
    }
    friend SoftExtended operator/(SoftExtended a, SoftExtended b) {
        if (a.IsNormal() && b.IsNormal()) [[likely]] {
            // One 64-bit quotient digit by long division, its leading bit set; the remainder r
            // against the divisor d says what lies below: 2r > d above the half, 2r = d the
            // half, r = 0 nothing, as the bits that RoundFast rounds with.
            const bool shifted = a.Significand >= b.Significand;
            const uint64_t nh = shifted ? a.Significand >> 1 : a.Significand;
            const uint64_t nl = shifted ? a.Significand << 63 : 0;
            const uint64_t d = b.Significand;
            uint64_t r = 0;
            const uint64_t q = soft::DivideWide(nh, nl, d, r);
            const uint64_t below = r == 0       ? 0
                                   : r < d - r  ? 1
                                   : r == d - r ? soft::kHalf
                                                : soft::kHalf | 1;
            SoftExtended x;
            if (RoundFast((a.SignExponent ^ b.SignExponent) & soft::kSignBit, q, below,
                          a.BiasedExponent() - b.BiasedExponent() + soft::kBias - (shifted ? 0 : 1),
                          x)) [[likely]]
                return x;
        }
        return soft::DivideSlow(a, b);
    }

    SoftExtended& operator+=(SoftExtended b) { return *this = *this + b; }
    SoftExtended& operator-=(SoftExtended b) { return *this = *this - b; }
    SoftExtended& operator*=(SoftExtended b) { return *this = *this * b; }
    SoftExtended& operator/=(SoftExtended b) { return *this = *this / b; }

    /// A NaN is unordered: every comparison with it is false but !=.
    friend constexpr bool operator==(SoftExtended a, SoftExtended b) {
        if (a.IsNaN() || b.IsNaN())
            return false;
        return (a.Significand == b.Significand && a.SignExponent == b.SignExponent) ||
               (a.Significand == 0 && b.Significand == 0); // +0 == -0
    }
    friend constexpr std::partial_ordering operator<=>(SoftExtended a, SoftExtended b) {
        if (a.IsNaN() || b.IsNaN()) [[unlikely]]
            return std::partial_ordering::unordered;
        return Less(a, b, false) ? std::partial_ordering::less
               : a == b          ? std::partial_ordering::equivalent
                                 : std::partial_ordering::greater;
    }
    // The four orderings on their own, so that a test compiles to a compare of the magnitudes.
    friend constexpr bool operator<(SoftExtended a, SoftExtended b) { return Less(a, b, false); }
    friend constexpr bool operator>(SoftExtended a, SoftExtended b) { return Less(b, a, false); }
    friend constexpr bool operator<=(SoftExtended a, SoftExtended b) { return Less(a, b, true); }
    friend constexpr bool operator>=(SoftExtended a, SoftExtended b) { return Less(b, a, true); }

    static constexpr SoftExtended Zero(bool negative) {
        return Make(negative ? soft::kSignBit : 0, 0);
    }
    /// The x87's "real indefinite", the result of an invalid operation.
    static constexpr SoftExtended DefaultNaN() { return Make(0xffff, 0xc000000000000000); }

    /// The rounding of the fast paths: hi:lo with hi's leading bit set, rounded to hi, with the
    /// biased exponent e of hi and the sign bit; false, and nothing stored, when the result is
    /// not normal.
    [[gnu::always_inline]] static constexpr bool RoundFast(uint32_t sign, uint64_t hi, uint64_t lo,
                                                           int32_t e, SoftExtended& x) {
        const uint64_t up = (lo >> 63) & (((lo << 1) != 0) | (hi & 1));
        const uint64_t rounded = hi + up;
        const bool carry = rounded < hi;
        e += carry;
        if (!soft::IsNormalBiased(e)) [[unlikely]]
            return false;
        x.Significand = carry ? soft::kHalf : rounded;
        x.SignExponent = sign | static_cast<uint32_t>(e);
        return true;
    }

    /// a x b into x for normal a and b and a normal product; false, and nothing stored,
    /// otherwise.
    [[gnu::always_inline]] static constexpr bool MultiplyFast(SoftExtended a, SoftExtended b,
                                                              SoftExtended& x) {
        const int32_t ea = a.BiasedExponent(), eb = b.BiasedExponent();
        if (!(soft::IsNormalBiased(ea) && soft::IsNormalBiased(eb)))
            return false;
        // Both leading bits set: the product has 127 or 128 bits.
        uint64_t lo = 0;
        uint64_t hi = soft::MultiplyWide(a.Significand, b.Significand, lo);
        int32_t e = ea + eb - soft::kBias + 1;
        if (!(hi >> 63)) {
            hi = (hi << 1) | (lo >> 63);
            lo <<= 1;
            --e;
        }
        return RoundFast((a.SignExponent ^ b.SignExponent) & soft::kSignBit, hi, lo, e, x);
    }

    /// a + b for normal a and b, a's exponent d = 2 to 63 above b's: b's significand shifted
    /// into bh:bl without a bit lost, and the result with at most one place to normalize.
    [[gnu::always_inline]] static constexpr SoftExtended AddApart(SoftExtended a, SoftExtended b,
                                                                  int32_t d) {
        const uint64_t bh = b.Significand >> d, bl = b.Significand << (64 - d);
        int32_t e = a.BiasedExponent();
        uint64_t hi, lo;
        if (((a.SignExponent ^ b.SignExponent) & soft::kSignBit) == 0) {
            hi = a.Significand + bh;
            lo = bl;
            if (hi < bh) [[unlikely]] { // carry out of the top word: one place right, exactly
                lo = (lo >> 1) | (hi << 63);
                hi = (hi >> 1) | soft::kHalf;
                ++e;
            }
        } else {
            // b below a quarter of a: at most one leading zero.
            lo = 0 - bl;
            hi = a.Significand - bh - (bl != 0 ? 1 : 0);
            if (!(hi >> 63)) {
                hi = (hi << 1) | (lo >> 63);
                lo <<= 1;
                --e;
            }
        }
        SoftExtended x;
        if (RoundFast(a.Sign(), hi, lo, e, x)) [[likely]]
            return x;
        return soft::AddSlow(a, b, false);
    }

private:
    // a < b, or a <= b when orEqual is set; false when either is a NaN. Signs that differ decide
    // unless both values are zeros; equal signs compare the magnitudes, the other way round for
    // negative values.
    static constexpr bool Less(SoftExtended a, SoftExtended b, bool orEqual) {
        if (a.IsNaN() || b.IsNaN()) [[unlikely]]
            return false;
        if ((a.SignExponent ^ b.SignExponent) & soft::kSignBit)
            return a.Negative() ? (orEqual || (a.Significand | b.Significand) != 0)
                                : (orEqual && (a.Significand | b.Significand) == 0);
        const soft::U128 ma = a.Magnitude(), mb = b.Magnitude();
        if (a.Negative())
            return orEqual ? mb <= ma : mb < ma;
        return orEqual ? ma <= mb : ma < mb;
    }
    constexpr soft::U128 Magnitude() const {
        return (static_cast<soft::U128>(SignExponent & soft::kExponentBits) << 64) | Significand;
    }

    // a + b, or a - b when subtract is the sign bit.
    [[gnu::always_inline]] static constexpr SoftExtended Add(SoftExtended a, SoftExtended b,
                                                             uint32_t subtract) {
        const int32_t ea = a.BiasedExponent(), eb = b.BiasedExponent();
        if (!(soft::IsNormalBiased(ea) && soft::IsNormalBiased(eb))) [[unlikely]] {
            // x + 0 and 0 + y inline for normal x and y; the rest out of line.
            if (b.Significand == 0 && soft::IsNormalBiased(ea))
                return a;
            if (a.Significand == 0 && soft::IsNormalBiased(eb))
                return Make(b.SignExponent ^ subtract, b.Significand);
            return soft::AddSlow(a, b, subtract != 0);
        }
        b.SignExponent ^= subtract;
        // The fast path: exponents 2 to 63 apart; closer (cancellation) and farther (a sticky
        // bit) out of line.
        const int32_t d = ea - eb;
        if (static_cast<uint32_t>(d - 2) <= 61) [[likely]]
            return AddApart(a, b, d);
        if (static_cast<uint32_t>(-d - 2) <= 61)
            return AddApart(b, a, -d);
        return soft::AddSlow(a, b, false);
    }
};

/// x + a x b with the product rounded first: the same bits as the two operations, in one kernel
/// for the step's integration, where x is far larger than the product.
[[gnu::always_inline]] inline SoftExtended AddProduct(SoftExtended x, SoftExtended a,
                                                      SoftExtended b) {
    // The commonest case on its own: all three positive and normal, which one test each says
    // (a sign bit puts the 16 bits beyond 0x7ffe), and x the far larger.
    if (soft::IsNormalBiased(static_cast<int32_t>(x.SignExponent)) &&
        soft::IsNormalBiased(static_cast<int32_t>(a.SignExponent)) &&
        soft::IsNormalBiased(static_cast<int32_t>(b.SignExponent))) [[likely]] {
        uint64_t lo = 0;
        uint64_t hi = soft::MultiplyWide(a.Significand, b.Significand, lo);
        int32_t e = a.BiasedExponent() + b.BiasedExponent() - soft::kBias + 1;
        if (!(hi >> 63)) {
            hi = (hi << 1) | (lo >> 63);
            lo <<= 1;
            --e;
        }
        SoftExtended q;
        if (SoftExtended::RoundFast(0, hi, lo, e, q)) [[likely]] {
            const int32_t d = x.BiasedExponent() - q.BiasedExponent();
            if (static_cast<uint32_t>(d - 2) <= 61) [[likely]] {
                // x + q with q 2 to 63 places below: q's bits in qh:ql, the sum with one
                // carry at most, shifted back one place exactly.
                const uint64_t qh = q.Significand >> d, ql = q.Significand << (64 - d);
                uint64_t sh = x.Significand + qh, sl = ql;
                int32_t se = x.BiasedExponent();
                if (sh < qh) [[unlikely]] {
                    sl = (sl >> 1) | (sh << 63);
                    sh = (sh >> 1) | soft::kHalf;
                    ++se;
                }
                SoftExtended sum;
                if (SoftExtended::RoundFast(0, sh, sl, se, sum)) [[likely]]
                    return sum;
            }
        }
    }
    SoftExtended p;
    if (x.IsNormal() && SoftExtended::MultiplyFast(a, b, p)) [[likely]] {
        const int32_t d = x.BiasedExponent() - p.BiasedExponent();
        if (static_cast<uint32_t>(d - 2) <= 61) [[likely]]
            return SoftExtended::AddApart(x, p, d);
    }
    return x + a * b;
}

// Comparisons with a positive finite constant c, as the runs' tests of a position against the
// ends of the line make them: sign and exponent above the significand order the positive values,
// and put every negative value and NaN above them; the infinity lies just above the largest
// finite value.
/// c < x, for a positive finite c: x in (c, +infinity].
[[gnu::always_inline]] constexpr bool Above(SoftExtended x, SoftExtended c) {
    // In 64-bit words: the 128-bit keys would go through memory.
    return (x.SignExponent > c.SignExponent ||
            (x.SignExponent == c.SignExponent && x.Significand > c.Significand)) &&
           (x.SignExponent < 0x7fff || (x.SignExponent == 0x7fff && x.Significand == soft::kHalf));
}
/// 0 < x <= c, for a positive finite c.
[[gnu::always_inline]] constexpr bool AboveZeroAtMost(SoftExtended x, SoftExtended c) {
    return (x.SignExponent < c.SignExponent ||
            (x.SignExponent == c.SignExponent && x.Significand <= c.Significand)) &&
           (x.SignExponent | x.Significand) != 0;
}
/// x < 0: x in [-infinity, -0) in the order of magnitudes.
[[gnu::always_inline]] constexpr bool BelowZero(SoftExtended x) {
    return x.SignExponent >= 0x8000 && (x.SignExponent != 0x8000 || x.Significand != 0) &&
           (x.SignExponent != 0xffff || x.Significand == soft::kHalf);
}

/// Correctly rounded square root, as the x87's.
SoftExtended Sqrt(SoftExtended x);
/// Correctly rounded cosine for every argument; cos of an infinity is the default NaN, of a NaN
/// the NaN made quiet (as glibc's cosl).
SoftExtended Cos(SoftExtended x);
/// The exact remainder x - n y with n = trunc(x / y), the sign of x; as the x87's fprem.
SoftExtended Fmod(SoftExtended x, SoftExtended y);

// The integer roundings run for every marker of every step, so they are inline for the values
// with 2 to 63 bits below the point (exponents 0 to 61) and below one half; the rest, and the
// NaNs and infinities, go out of line.
namespace soft {

/// |x| rounded to the nearest integer, halves to even, for q x 2^(e - 63) with e from -1 to 61:
/// 2 to 64 bits below the point, rounded up from the half and down again on an exact tie to an
/// odd number.
constexpr uint64_t NearestInteger(uint64_t q, int32_t e) {
    const int below = 63 - e;
    const uint64_t t = q >> (below - 1);
    // Without a branch: whether the half bit is set is as good as random.
    const uint64_t tie = t & static_cast<uint64_t>((q << (65 - below)) == 0);
    return ((t + 1) >> 1) & ~tie;
}

/// The integer n (nonzero) with the given sign bit.
inline SoftExtended FromMagnitude(uint32_t sign, uint64_t n) {
    const int zeros = std::countl_zero(n);
    return SoftExtended::Make(sign | static_cast<uint32_t>(63 - zeros + kBias), n << zeros);
}

} // namespace soft

/// The nearest integer, halves to even (the x87's frndint).
inline SoftExtended Nearbyint(SoftExtended x) {
    const int32_t e = x.Exponent();
    if (e < -1 || e > 61) [[unlikely]]
        return soft::RoundToIntegerSlow(x, false);
    const uint64_t n = soft::NearestInteger(x.Significand, e);
    return n == 0 ? SoftExtended::Make(x.Sign(), 0) : soft::FromMagnitude(x.Sign(), n);
}

/// The largest integer not above x (the x87's frndint rounding down).
inline SoftExtended Floor(SoftExtended x) {
    const int32_t e = x.Exponent();
    if (e < 0 || e > 61) [[unlikely]]
        return soft::RoundToIntegerSlow(x, true);
    const int below = 63 - e; // 2 .. 63
    if ((x.Significand << (64 - below)) == 0)
        return x;
    return soft::FromMagnitude(x.Sign(), (x.Significand >> below) + (x.Negative() ? 1 : 0));
}

/// The nearest integer, halves to even, as an integer: the x87's fistp, which gives the
/// integer indefinite 0x8000000000000000 for a NaN, an infinity and whatever rounds beyond the
/// 64-bit integers.
inline int64_t Lrint(SoftExtended x) {
    const int32_t e = x.Exponent();
    if (e < -1) // below one half, zeros and subnormals included
        return 0;
    if (e > 61) [[unlikely]]
        return soft::ToIntegerSlow(x, false);
    const uint64_t n = soft::NearestInteger(x.Significand, e);
    return x.Negative() ? -static_cast<int64_t>(n) : static_cast<int64_t>(n);
}

/// Truncated toward zero, as the x87's fistp with rounding toward zero (the integer indefinite
/// beyond the 64-bit integers).
inline int64_t Trunc(SoftExtended x) {
    const int32_t e = x.Exponent();
    if (e < 0) // below one, zeros and subnormals included
        return 0;
    if (e > 61) [[unlikely]]
        return soft::ToIntegerSlow(x, true);
    const int64_t n = static_cast<int64_t>(x.Significand >> (63 - e));
    return x.Negative() ? -n : n;
}

namespace soft {

/// Lrint(k x x) for a whole k from 1 to 2^32 - 1 with the product rounded first: the same result
/// as the two operations, in one kernel for the markers' pixels, the product's significand not
/// stored but rounded to the integer at once.
[[gnu::always_inline]] inline int64_t LrintProduct(uint32_t k, SoftExtended x) {
    // k with its leading bit at the top: K x 2^(kExponent - 63).
    const int kZeros = std::countl_zero(static_cast<uint64_t>(k));
    const uint64_t kSignificand = static_cast<uint64_t>(k) << kZeros;
    const int32_t kExponent = 63 - kZeros;
    // A positive normal x (one test: a sign bit puts the 16 bits beyond 0x7ffe), as the
    // positions are; the rest below.
    if (IsNormalBiased(static_cast<int32_t>(x.SignExponent))) [[likely]] {
        uint64_t lo = 0;
        uint64_t hi = MultiplyWide(x.Significand, kSignificand, lo);
        // One place to normalize or none, without a branch: for positions it is a coin toss.
        const uint64_t shift = (hi >> 63) ^ 1;
        int32_t e = x.Exponent() + kExponent + 1 - static_cast<int32_t>(shift);
        hi = (hi << shift) | ((lo >> 63) & shift);
        lo <<= shift;
        const uint64_t up = (lo >> 63) & (((lo << 1) != 0) | (hi & 1));
        const uint64_t q = hi + up;
        if (q < hi) [[unlikely]] {
            hi = kHalf;
            ++e;
        } else {
            hi = q;
        }
        if (static_cast<uint32_t>(e + 1) <= 62) [[likely]]
            return static_cast<int64_t>(NearestInteger(hi, e));
    }
    if (x.IsNormal()) {
        uint64_t lo = 0;
        uint64_t hi = MultiplyWide(x.Significand, kSignificand, lo);
        int32_t e = x.Exponent() + kExponent + 1;
        if (!(hi >> 63)) {
            hi = (hi << 1) | (lo >> 63);
            lo <<= 1;
            --e;
        }
        const uint64_t up = (lo >> 63) & (((lo << 1) != 0) | (hi & 1));
        const uint64_t q = hi + up;
        if (q < hi) [[unlikely]] { // rounded up to the next power of two
            hi = kHalf;
            ++e;
        } else {
            hi = q;
        }
        // The rounded product is hi x 2^(e - 63).
        if (static_cast<uint32_t>(e + 1) <= 62) [[likely]] {
            const uint64_t n = NearestInteger(hi, e);
            return x.Negative() ? -static_cast<int64_t>(n) : static_cast<int64_t>(n);
        }
    }
    return Lrint(SoftExtended(static_cast<long long>(k)) * x);
}

} // namespace soft

/// The neighbour of x in the direction of toward (toward itself when they are equal), as glibc's
/// nextafterl: from zero the smallest subnormal, beyond the largest value the infinity.
SoftExtended NextAfter(SoftExtended x, SoftExtended toward);

inline SoftExtended Fabs(SoftExtended x) {
    return SoftExtended::Make(x.SignExponent & soft::kExponentBits, x.Significand);
}
inline bool IsFinite(SoftExtended x) {
    return !x.IsSpecial();
}
inline bool IsNaN(SoftExtended x) {
    return x.IsNaN();
}
/// +0 or -0 (every other value has a significand bit set).
inline bool IsZero(SoftExtended x) {
    return x.Significand == 0;
}
inline bool SignBit(SoftExtended x) {
    return x.Negative();
}

} // namespace velantor
