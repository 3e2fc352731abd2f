// frame_scaler.cpp - layout, mouse mapping and the sharp-bilinear software scaler.
//
// The scaler works per screen row: each frame row it needs is scaled across once (the taps of
// every screen column are worked out in plan()), kept while the next screen row may need it, and
// each screen row is either one scaled row or a blend of two, written through the screen's row
// converter. Blends are 8-bit weights on 16-bit lanes (SSE2 where there is SSE2): a * (256 - w) +
// b * w + 128 fits 16 bits unsigned, so the lanes never overflow.
#include "display/frame_scaler.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// ---- layout and mapping -------------------------------------------------------------------------

FrameLayout frame_layout(int frame_width, int frame_height, int screen_width, int screen_height) {
    FrameLayout l;
    if (frame_width <= 0 || frame_height <= 0 || screen_width <= 0 || screen_height <= 0) return l;
    const std::int64_t fw = frame_width, fh = frame_height, sw = screen_width, sh = screen_height;
    if (sw * fh >= sh * fw) {  // the screen is as wide or wider: fill its height
        l.height = screen_height;
        l.width = static_cast<int>(std::min(sw, (2 * fw * sh + fh) / (2 * fh)));
    } else {
        l.width = screen_width;
        l.height = static_cast<int>(std::min(sh, (2 * fh * sw + fw) / (2 * fw)));
    }
    l.x = (screen_width - l.width) / 2;
    l.y = (screen_height - l.height) / 2;
    return l;
}

int frame_coordinate(int screen, int layout_start, int layout_size, int frame_size) {
    if (layout_size <= 0 || frame_size <= 0) return 0;
    const std::int64_t d = static_cast<std::int64_t>(screen) - layout_start;
    if (d < 0) return 0;
    const std::int64_t v = (2 * d + 1) * frame_size / (2 * static_cast<std::int64_t>(layout_size));
    return static_cast<int>(std::min<std::int64_t>(v, frame_size - 1));
}

// In the frame enlarged k times (k the next whole factor at or above the scale, 1 when
// shrinking), screen pixel o's centre falls between enlarged pixels j and j + 1 at fraction f;
// both belong to the same frame pixel except across a frame pixel's edge, where f is the blend.
std::vector<ScaleTap> scale_taps(int in, int out) {
    std::vector<ScaleTap> taps;
    if (in <= 0 || out <= 0) return taps;
    taps.reserve(static_cast<std::size_t>(out));
    const std::int64_t k = out > in ? (out + in - 1) / in : 1;
    const std::int64_t span = in * k, den = 2 * static_cast<std::int64_t>(out);
    for (std::int64_t o = 0; o < out; ++o) {
        const std::int64_t num = (2 * o + 1) * span - out;  // (centre * span / out - 1/2) * den
        const std::int64_t j = num / den, rem = num - j * den;
        const auto a = static_cast<std::int32_t>(std::min(j, span - 1) / k);
        const auto b = static_cast<std::int32_t>(std::min(j + 1, span - 1) / k);
        const auto w = static_cast<std::int32_t>((256 * rem + out) / den);
        if (a == b || w == 0) {
            taps.push_back({a, 0});
        } else if (w >= 256) {
            taps.push_back({b, 0});
        } else {
            taps.push_back({a, w});
        }
    }
    return taps;
}

// ---- blending -----------------------------------------------------------------------------------

namespace {

// Each byte of a and b mixed: (a * (256 - w) + b * w + 128) >> 8.
inline std::uint32_t mix_pixel(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        out |= ((ca * (256 - w) + cb * w + 128) >> 8) << shift;
    }
    return out;
}

inline void store_pixel(std::uint8_t* d, std::uint32_t v) { std::memcpy(d, &v, 4); }

#if defined(__SSE2__)
// Two pixels widened to 16-bit lanes, mixed with per-lane weights, then narrowed back by the
// caller.
inline __m128i mix_lanes(__m128i a, __m128i b, __m128i wa, __m128i wb) {
    const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(a, wa), _mm_mullo_epi16(b, wb));
    return _mm_srli_epi16(_mm_add_epi16(sum, _mm_set1_epi16(128)), 8);
}

inline __m128i load(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
#endif

// out[i] = mix(a[i], b[i], w) for n pixels; out may be any byte address.
void blend_rows(std::uint8_t* out, const std::uint32_t* a, const std::uint32_t* b, int w, int n) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i wa = _mm_set1_epi16(static_cast<short>(256 - w)),
                  wb = _mm_set1_epi16(static_cast<short>(w));
    for (; i + 4 <= n; i += 4) {
        const __m128i pa = load(a + i), pb = load(b + i);
        const __m128i lo =
            mix_lanes(_mm_unpacklo_epi8(pa, zero), _mm_unpacklo_epi8(pb, zero), wa, wb);
        const __m128i hi =
            mix_lanes(_mm_unpackhi_epi8(pa, zero), _mm_unpackhi_epi8(pb, zero), wa, wb);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i) {
        store_pixel(out + 4 * i, mix_pixel(a[i], b[i], static_cast<std::uint32_t>(w)));
    }
}

}  // namespace

// ---- the scaler ---------------------------------------------------------------------------------

void FrameScaler::plan(int frame_width, int frame_height, const FrameLayout& layout) {
    frame_width_ = frame_width;
    frame_height_ = frame_height;
    layout_ = layout;
    copy_ = layout.width == frame_width && layout.height == frame_height;
    rows_ = scale_taps(frame_height, layout.height);
    const std::vector<ScaleTap> columns = scale_taps(frame_width, layout.width);
    const std::size_t n = columns.size();
    left_.resize(n);
    right_.resize(n);
    left_weight_.resize(4 * n);
    right_weight_.resize(4 * n);
    columns_blend_ = false;
    for (std::size_t o = 0; o < n; ++o) {
        const ScaleTap& t = columns[o];
        left_[o] = t.first;
        right_[o] = t.weight ? t.first + 1 : t.first;
        for (int c = 0; c < 4; ++c) {
            left_weight_[4 * o + c] = static_cast<std::uint16_t>(256 - t.weight);
            right_weight_[4 * o + c] = static_cast<std::uint16_t>(t.weight);
        }
        columns_blend_ = columns_blend_ || t.weight != 0;
    }
    for (auto& row : scaled_) row.assign(n, 0);
    blended_.assign(n, 0);
    scaled_row_[0] = scaled_row_[1] = -1;
}

const std::uint32_t* FrameScaler::scaled_row(const std::uint32_t* frame, int row) {
    const int slot = row & 1;
    std::uint32_t* out = scaled_[slot].data();
    if (scaled_row_[slot] == row) return out;
    scaled_row_[slot] = row;
    const std::uint32_t* src = frame + static_cast<std::size_t>(row) * frame_width_;
    const int n = layout_.width;
    const std::int32_t* left = left_.data();
    if (!columns_blend_) {  // a whole scale: every screen column is one frame column
        for (int o = 0; o < n; ++o) out[o] = src[left[o]];
        return out;
    }
    const std::int32_t* right = right_.data();
    int o = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; o + 4 <= n; o += 4) {
        const __m128i a =
            _mm_setr_epi32(static_cast<int>(src[left[o]]), static_cast<int>(src[left[o + 1]]),
                           static_cast<int>(src[left[o + 2]]), static_cast<int>(src[left[o + 3]]));
        const __m128i b = _mm_setr_epi32(
            static_cast<int>(src[right[o]]), static_cast<int>(src[right[o + 1]]),
            static_cast<int>(src[right[o + 2]]), static_cast<int>(src[right[o + 3]]));
        const std::uint16_t* wl = &left_weight_[4 * static_cast<std::size_t>(o)];
        const std::uint16_t* wr = &right_weight_[4 * static_cast<std::size_t>(o)];
        const __m128i lo =
            mix_lanes(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), load(wl), load(wr));
        const __m128i hi = mix_lanes(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero),
                                     load(wl + 8), load(wr + 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + o), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; o < n; ++o) {
        out[o] =
            mix_pixel(src[left[o]], src[right[o]], right_weight_[4 * static_cast<std::size_t>(o)]);
    }
    return out;
}

void FrameScaler::draw(const std::uint32_t* frame, std::uint8_t* screen, int pitch, int bytes,
                       PixelConverter convert) {
    if (layout_.width <= 0 || layout_.height <= 0) return;
    std::uint8_t* origin = screen + static_cast<std::ptrdiff_t>(layout_.y) * pitch +
                           static_cast<std::ptrdiff_t>(layout_.x) * bytes;
    if (copy_) {
        for (int y = 0; y < frame_height_; ++y) {
            convert(frame + static_cast<std::size_t>(y) * frame_width_,
                    origin + static_cast<std::ptrdiff_t>(y) * pitch, frame_width_);
        }
        return;
    }
    scaled_row_[0] = scaled_row_[1] = -1;  // a new frame
    // On a 32-bit screen a blended row goes straight into the surface: its converter is a copy.
    const bool direct = convert == convert_to_xrgb32;
    const int n = layout_.width;
    for (int y = 0; y < layout_.height; ++y) {
        std::uint8_t* dst = origin + static_cast<std::ptrdiff_t>(y) * pitch;
        const ScaleTap& t = rows_[static_cast<std::size_t>(y)];
        const std::uint32_t* a = scaled_row(frame, t.first);
        if (t.weight == 0) {
            convert(a, dst, n);
            continue;
        }
        const std::uint32_t* b = scaled_row(frame, t.first + 1);
        if (direct) {
            blend_rows(dst, a, b, t.weight, n);
        } else {
            blend_rows(reinterpret_cast<std::uint8_t*>(blended_.data()), a, b, t.weight, n);
            convert(blended_.data(), dst, n);
        }
    }
}
