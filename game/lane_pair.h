#pragma once

#include <cmath>

#if defined(__SSE2__) && !defined(QUORVANE_PLAIN_LANES)
#include <emmintrin.h>
#define QUORVANE_SSE2_LANES 1
#endif

// Work on lane pairs is meant to be laid out flat in registers: helpers built on them are
// always inlined where the compiler allows it.
#if defined(__GNUC__)
#define QUORVANE_LANES_INLINE inline __attribute__((always_inline))
#else
#define QUORVANE_LANES_INLINE inline
#endif

// Two doubles worked on together, lane by lane. Every operation is the IEEE operation of each
// lane on its own (no fused or reordered arithmetic), so a computation written with pairs gives
// in each lane, bit for bit, what the same computation on plain doubles gives. That holds while
// the compiler fuses no multiply-add in the plain form either: the build says -ffp-contract=off
// for every target. SSE2 where the target has it; two plain doubles elsewhere (or with
// QUORVANE_PLAIN_LANES defined).
class LanePair {
public:
    LanePair() : LanePair(0.0) {}
    explicit LanePair(double both);
    LanePair(double lo, double hi);

    double lo() const;
    double hi() const;

    friend LanePair operator+(LanePair a, LanePair b);
    friend LanePair operator-(LanePair a, LanePair b);
    friend LanePair operator*(LanePair a, LanePair b);
    friend LanePair operator/(LanePair a, LanePair b);
    friend LanePair operator-(LanePair a);   // the sign flipped, as unary minus does
    friend LanePair abs(LanePair a);         // the sign cleared, as std::fabs does
    friend LanePair sqrt(LanePair a);
    // Bit 0 set when a.lo() < b.lo(), bit 1 when a.hi() < b.hi().
    friend int lessBits(LanePair a, LanePair b);
    // Per lane: whenLess where key < limit, otherwise.
    friend LanePair pickLess(LanePair key, LanePair limit, LanePair whenLess, LanePair otherwise);
    // Per lane: -value where key < limit, value otherwise.
    friend LanePair flipWhereLess(LanePair key, LanePair limit, LanePair value);

private:
#if defined(QUORVANE_SSE2_LANES)
    explicit LanePair(__m128d v) : v_(v) {}
    __m128d v_;
#else
    double lo_, hi_;
#endif
};

#if defined(QUORVANE_SSE2_LANES)

inline LanePair::LanePair(double both) : v_(_mm_set1_pd(both)) {}
inline LanePair::LanePair(double lo, double hi) : v_(_mm_set_pd(hi, lo)) {}
inline double LanePair::lo() const { return _mm_cvtsd_f64(v_); }
inline double LanePair::hi() const { return _mm_cvtsd_f64(_mm_unpackhi_pd(v_, v_)); }
inline LanePair operator+(LanePair a, LanePair b) { return LanePair(_mm_add_pd(a.v_, b.v_)); }
inline LanePair operator-(LanePair a, LanePair b) { return LanePair(_mm_sub_pd(a.v_, b.v_)); }
inline LanePair operator*(LanePair a, LanePair b) { return LanePair(_mm_mul_pd(a.v_, b.v_)); }
inline LanePair operator/(LanePair a, LanePair b) { return LanePair(_mm_div_pd(a.v_, b.v_)); }
inline LanePair operator-(LanePair a) { return LanePair(_mm_xor_pd(a.v_, _mm_set1_pd(-0.0))); }
inline LanePair abs(LanePair a) { return LanePair(_mm_andnot_pd(_mm_set1_pd(-0.0), a.v_)); }
inline LanePair sqrt(LanePair a) { return LanePair(_mm_sqrt_pd(a.v_)); }
inline int lessBits(LanePair a, LanePair b) { return _mm_movemask_pd(_mm_cmplt_pd(a.v_, b.v_)); }
inline LanePair pickLess(LanePair key, LanePair limit, LanePair whenLess, LanePair otherwise) {
    const __m128d less = _mm_cmplt_pd(key.v_, limit.v_);
    return LanePair(_mm_or_pd(_mm_and_pd(less, whenLess.v_), _mm_andnot_pd(less, otherwise.v_)));
}
inline LanePair flipWhereLess(LanePair key, LanePair limit, LanePair value) {
    const __m128d less = _mm_cmplt_pd(key.v_, limit.v_);
    return LanePair(_mm_xor_pd(value.v_, _mm_and_pd(less, _mm_set1_pd(-0.0))));
}

#else

inline LanePair::LanePair(double both) : lo_(both), hi_(both) {}
inline LanePair::LanePair(double lo, double hi) : lo_(lo), hi_(hi) {}
inline double LanePair::lo() const { return lo_; }
inline double LanePair::hi() const { return hi_; }
inline LanePair operator+(LanePair a, LanePair b) { return {a.lo_ + b.lo_, a.hi_ + b.hi_}; }
inline LanePair operator-(LanePair a, LanePair b) { return {a.lo_ - b.lo_, a.hi_ - b.hi_}; }
inline LanePair operator*(LanePair a, LanePair b) { return {a.lo_ * b.lo_, a.hi_ * b.hi_}; }
inline LanePair operator/(LanePair a, LanePair b) { return {a.lo_ / b.lo_, a.hi_ / b.hi_}; }
inline LanePair operator-(LanePair a) { return {-a.lo_, -a.hi_}; }
inline LanePair abs(LanePair a) { return {std::fabs(a.lo_), std::fabs(a.hi_)}; }
inline LanePair sqrt(LanePair a) { return {std::sqrt(a.lo_), std::sqrt(a.hi_)}; }
inline int lessBits(LanePair a, LanePair b) { return (a.lo_ < b.lo_ ? 1 : 0) | (a.hi_ < b.hi_ ? 2 : 0); }
inline LanePair pickLess(LanePair key, LanePair limit, LanePair whenLess, LanePair otherwise) {
    return {key.lo_ < limit.lo_ ? whenLess.lo_ : otherwise.lo_, key.hi_ < limit.hi_ ? whenLess.hi_ : otherwise.hi_};
}
inline LanePair flipWhereLess(LanePair key, LanePair limit, LanePair value) {
    return {key.lo_ < limit.lo_ ? -value.lo_ : value.lo_, key.hi_ < limit.hi_ ? -value.hi_ : value.hi_};
}

#endif
