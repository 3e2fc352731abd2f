// pixel_converters.cpp - the eight row converters and the format lookup.
//
// Six converters hand their row to a worker (destination, source, count) that converts whole
// groups of pixels at once and finishes the pixels left over one at a time with the same
// per-pixel formula. The workers are named mmx_ for the 64-bit packed-integer group step they
// stand for; on x86-64 that step is SSE2, which every such processor has (SSSE3 where the
// processor has it), and elsewhere the per-pixel formulas alone. Both give identical bytes.
#include "display/pixel_converters.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <tmmintrin.h>
#endif

namespace {

// ---- per-pixel formulas -------------------------------------------------------------------------
// A 5-bit channel is the byte's top five bits, a 6-bit channel its top six.

constexpr std::uint32_t red_of(std::uint32_t p) { return (p >> 16) & 0xFF; }
constexpr std::uint32_t green_of(std::uint32_t p) { return (p >> 8) & 0xFF; }
constexpr std::uint32_t blue_of(std::uint32_t p) { return p & 0xFF; }

constexpr std::uint16_t to_rgb565(std::uint32_t p) {
    return static_cast<std::uint16_t>((red_of(p) >> 3) << 11 | (green_of(p) >> 2) << 5 |
                                      blue_of(p) >> 3);
}
constexpr std::uint16_t to_bgr565(std::uint32_t p) {
    return static_cast<std::uint16_t>((blue_of(p) >> 3) << 11 | (green_of(p) >> 2) << 5 |
                                      red_of(p) >> 3);
}
constexpr std::uint16_t to_rgb555(std::uint32_t p) {
    return static_cast<std::uint16_t>((red_of(p) >> 3) << 10 | (green_of(p) >> 3) << 5 |
                                      blue_of(p) >> 3);
}
constexpr std::uint16_t to_bgr555(std::uint32_t p) {
    return static_cast<std::uint16_t>((blue_of(p) >> 3) << 10 | (green_of(p) >> 3) << 5 |
                                      red_of(p) >> 3);
}
constexpr std::uint32_t to_xbgr32(std::uint32_t p) {
    return blue_of(p) << 16 | green_of(p) << 8 | red_of(p);
}
// 0x00BBGGRR: stored low byte first it gives the bytes R, G, B.
constexpr std::uint32_t swap_red_blue(std::uint32_t p) { return to_xbgr32(p); }

// Stores go byte-wise or through memcpy: screen rows need no particular alignment.
inline std::uint32_t load32(const std::uint32_t* p) { return *p; }
inline void store16(std::uint8_t* d, std::uint16_t v) {
    const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
    std::memcpy(d, bytes, 2);
}
inline void store24(std::uint8_t* d, std::uint32_t v) {
    d[0] = static_cast<std::uint8_t>(v);
    d[1] = static_cast<std::uint8_t>(v >> 8);
    d[2] = static_cast<std::uint8_t>(v >> 16);
}
inline void store32(std::uint8_t* d, std::uint32_t v) {
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                                   static_cast<std::uint8_t>(v >> 16),
                                   static_cast<std::uint8_t>(v >> 24)};
    std::memcpy(d, bytes, 4);
}

// ---- 24-bit packing -----------------------------------------------------------------------------

// Packs the low three bytes of four pixels into 12 bytes.
inline void pack4_24(std::uint8_t* d, std::uint32_t a, std::uint32_t b, std::uint32_t c,
                     std::uint32_t e) {
    store32(d, (a & 0xFFFFFF) | b << 24);
    store32(d + 4, ((b >> 8) & 0xFFFF) | c << 16);
    store32(d + 8, ((c >> 16) & 0xFF) | e << 8);
}

#if defined(__SSE2__)
bool has_ssse3() {
    static const bool yes = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("ssse3") != 0;
    }();
    return yes;
}

// Eight pixels into 24 bytes: one byte shuffle (SSSE3) takes the low three bytes of four pixels,
// in the given order, into a register's low 12 bytes. Returns how many pixels it converted.
template <bool Swap>
__attribute__((target("ssse3"))) std::int32_t pack_groups_24_ssse3(std::uint8_t* destination,
                                                                   const std::uint32_t* source,
                                                                   std::int32_t count) {
    const __m128i order =
        Swap ? _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1)
             : _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    std::int32_t i = 0;
    for (; i + 8 <= count; i += 8, source += 8, destination += 24) {
        const __m128i a =
            _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(source)), order);
        const __m128i b =
            _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 4)), order);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(destination),
                         _mm_or_si128(a, _mm_slli_si128(b, 12)));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(destination + 16), _mm_srli_si128(b, 4));
    }
    return i;
}
#endif

// Each pixel into its low three bytes (`Swap`: red and blue swapped first): eight at a time with
// SSSE3, four at a time through plain integer code, then the rest one by one.
template <bool Swap>
void pack_rows_24(std::uint8_t* destination, const std::uint32_t* source, std::int32_t count) {
    auto pick = [](std::uint32_t p) { return Swap ? swap_red_blue(p) : p; };
    std::int32_t i = 0;
#if defined(__SSE2__)
    if (has_ssse3()) {
        i = pack_groups_24_ssse3<Swap>(destination, source, count);
        source += i;
        destination += 3 * i;
    }
#endif
    for (; i + 4 <= count; i += 4, source += 4, destination += 12) {
        pack4_24(destination, pick(load32(source)), pick(load32(source + 1)),
                 pick(load32(source + 2)), pick(load32(source + 3)));
    }
    for (; i < count; ++i, ++source, destination += 3) store24(destination, pick(load32(source)));
}

// ---- 16-bit packing -----------------------------------------------------------------------------

// The four 16-bit layouts as the shifts that place each channel's kept bits. A negative shift
// moves left. `mask_*` select the channel's bits after the shift.
struct Layout16 {
    int shift_red, shift_green, shift_blue;
    std::uint32_t mask_red, mask_green, mask_blue;
    std::uint16_t (*one)(std::uint32_t);
};

constexpr Layout16 layout_rgb565{8, 5, 3, 0xF800, 0x07E0, 0x001F, to_rgb565};
constexpr Layout16 layout_bgr565{19, 5, -8, 0x001F, 0x07E0, 0xF800, to_bgr565};
constexpr Layout16 layout_rgb555{9, 6, 3, 0x7C00, 0x03E0, 0x001F, to_rgb555};
constexpr Layout16 layout_bgr555{19, 6, -7, 0x001F, 0x03E0, 0x7C00, to_bgr555};

#if defined(__SSE2__)
template <int Shift>
inline __m128i shift_lanes(__m128i v) {
    if constexpr (Shift >= 0) {
        return _mm_srli_epi32(v, Shift);
    } else {
        return _mm_slli_epi32(v, -Shift);
    }
}

// Four frame pixels into four 16-bit values, one per 32-bit lane, sign-extended from bit 15 so
// that the signed pack keeps them unchanged.
template <const Layout16& L>
inline __m128i lanes16(const std::uint32_t* source) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source));
    const __m128i r =
        _mm_and_si128(shift_lanes<L.shift_red>(v), _mm_set1_epi32(static_cast<int>(L.mask_red)));
    const __m128i g = _mm_and_si128(shift_lanes<L.shift_green>(v),
                                    _mm_set1_epi32(static_cast<int>(L.mask_green)));
    const __m128i b =
        _mm_and_si128(shift_lanes<L.shift_blue>(v), _mm_set1_epi32(static_cast<int>(L.mask_blue)));
    const __m128i x = _mm_or_si128(_mm_or_si128(r, g), b);
    return _mm_srai_epi32(_mm_slli_epi32(x, 16), 16);
}
#endif

// Groups of `Group` pixels (4 or 8), then the rest one at a time.
template <const Layout16& L, int Group>
void pack_rows_16(std::uint8_t* destination, const std::uint32_t* source, std::int32_t count) {
    std::int32_t i = 0;
#if defined(__SSE2__)
    for (; i + 8 <= count; i += 8, source += 8, destination += 16) {
        const __m128i packed = _mm_packs_epi32(lanes16<L>(source), lanes16<L>(source + 4));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(destination), packed);
    }
    if constexpr (Group == 4) {
        if (i + 4 <= count) {
            const __m128i v = lanes16<L>(source);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(destination), _mm_packs_epi32(v, v));
            i += 4, source += 4, destination += 8;
        }
    }
#else
    for (; i + Group <= count; i += Group)
        for (int k = 0; k < Group; ++k, ++source, destination += 2)
            store16(destination, L.one(load32(source)));
#endif
    for (; i < count; ++i, ++source, destination += 2) store16(destination, L.one(load32(source)));
}

#if defined(__SSE2__)
// Four pixels 0x??RRGGBB into 0x00BBGGRR.
inline __m128i swap_red_blue_lanes(__m128i v) {
    const __m128i low = _mm_set1_epi32(0xFF);
    return _mm_or_si128(_mm_or_si128(_mm_slli_epi32(_mm_and_si128(v, low), 16),
                                     _mm_and_si128(v, _mm_set1_epi32(0xFF00))),
                        _mm_and_si128(_mm_srli_epi32(v, 16), low));
}
#endif

// ---- the workers --------------------------------------------------------------------------------

void mmx_copy_bytes(std::uint8_t* destination, const std::uint8_t* source, std::int32_t bytes) {
    // The library copy moves 64-byte blocks at least as fast as any loop here.
    if (bytes > 0) std::memcpy(destination, source, static_cast<std::size_t>(bytes));
}

void mmx_xrgb32_to_rgb24(std::uint8_t* destination, const std::uint32_t* source,
                         std::int32_t count) {
    pack_rows_24<false>(destination, source, count);
}

void mmx_xrgb32_to_rgb565(std::uint8_t* destination, const std::uint32_t* source,
                          std::int32_t count) {
    pack_rows_16<layout_rgb565, 4>(destination, source, count);
}

void mmx_xrgb32_to_bgr565(std::uint8_t* destination, const std::uint32_t* source,
                          std::int32_t count) {
    pack_rows_16<layout_bgr565, 4>(destination, source, count);
}

void mmx_xrgb32_to_rgb555(std::uint8_t* destination, const std::uint32_t* source,
                          std::int32_t count) {
    pack_rows_16<layout_rgb555, 8>(destination, source, count);
}

void mmx_xrgb32_to_bgr555(std::uint8_t* destination, const std::uint32_t* source,
                          std::int32_t count) {
    pack_rows_16<layout_bgr555, 8>(destination, source, count);
}

}  // namespace

// ---- the converters -----------------------------------------------------------------------------

void convert_to_xrgb32(const std::uint32_t* source, std::uint8_t* destination, std::int32_t count) {
    mmx_copy_bytes(destination, reinterpret_cast<const std::uint8_t*>(source), count * 4);
}

void convert_to_xbgr32(const std::uint32_t* source, std::uint8_t* destination, std::int32_t count) {
    std::int32_t i = 0;
#if defined(__SSE2__)
    // The same formula four pixels at a time.
    for (; i + 4 <= count; i += 4, source += 4, destination += 16) {
        _mm_storeu_si128(
            reinterpret_cast<__m128i*>(destination),
            swap_red_blue_lanes(_mm_loadu_si128(reinterpret_cast<const __m128i*>(source))));
    }
#endif
    for (; i < count; ++i, ++source, destination += 4) store32(destination, to_xbgr32(*source));
}

void convert_to_rgb24(const std::uint32_t* source, std::uint8_t* destination, std::int32_t count) {
    mmx_xrgb32_to_rgb24(destination, source, count);
}

void convert_to_bgr24(const std::uint32_t* source, std::uint8_t* destination, std::int32_t count) {
    pack_rows_24<true>(destination, source, count);
}

void convert_to_rgb565(const std::uint32_t* source, std::uint8_t* destination, std::int32_t count) {
    mmx_xrgb32_to_rgb565(destination, source, count);
}

void convert_to_bgr565(const std::uint32_t* source, std::uint8_t* destination, std::int32_t count) {
    mmx_xrgb32_to_bgr565(destination, source, count);
}

void convert_to_rgb555(const std::uint32_t* source, std::uint8_t* destination, std::int32_t count) {
    mmx_xrgb32_to_rgb555(destination, source, count);
}

void convert_to_bgr555(const std::uint32_t* source, std::uint8_t* destination, std::int32_t count) {
    mmx_xrgb32_to_bgr555(destination, source, count);
}

// ---- lookup -------------------------------------------------------------------------------------

namespace {

struct FormatRow {
    std::int32_t bits;
    std::uint32_t red, green, blue;
    PixelConverter converter;
};

// In the order the lookup tests them.
constexpr FormatRow format_rows[] = {
    {32, 0x00FF0000, 0x0000FF00, 0x000000FF, convert_to_xrgb32},
    {32, 0x000000FF, 0x0000FF00, 0x00FF0000, convert_to_xbgr32},
    {24, 0x00FF0000, 0x0000FF00, 0x000000FF, convert_to_rgb24},
    {24, 0x000000FF, 0x0000FF00, 0x00FF0000, convert_to_bgr24},
    {16, 0xF800, 0x07E0, 0x001F, convert_to_rgb565},
    {16, 0x001F, 0x07E0, 0xF800, convert_to_bgr565},
    {16, 0x7C00, 0x03E0, 0x001F, convert_to_rgb555},
    {16, 0x001F, 0x03E0, 0x7C00, convert_to_bgr555},
};

}  // namespace

PixelConverter find_pixel_converter(std::int32_t bit_count, std::uint32_t red_mask,
                                    std::uint32_t green_mask, std::uint32_t blue_mask) {
    for (const FormatRow& row : format_rows) {
        if (row.bits == bit_count && row.red == red_mask && row.green == green_mask &&
            row.blue == blue_mask) {
            return row.converter;
        }
    }
    return nullptr;
}
