#include "platform/render/SoftwareFrame.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define DV_TINTED_AVX2 1
#endif

namespace dv {
namespace {

// x / 255 rounded, for x up to 255 * 255.
inline Uint32 div255(Uint32 x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

// One pixel: dst = src + dst x (255 - src alpha) / 255 in every byte.
inline Uint32 blendPixel(Uint32 s, Uint32 d) {
  Uint32 a = s >> 24;
  if (a == 255) return s;
  if (a == 0) return d;
  Uint32 inv = 255 - a, out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    Uint32 v = ((s >> shift) & 255) + div255(((d >> shift) & 255) * inv);
    out |= std::min<Uint32>(v, 255) << shift;
  }
  return out;
}

// One pixel with the source's bytes multiplied by m[byte] / 255 first.
inline Uint32 tintedPixel(Uint32 s, Uint32 d, const Uint16 (&m)[4]) {
  Uint32 t = 0;
  for (int b = 0; b < 4; ++b) t |= div255(((s >> (b * 8)) & 255) * m[b]) << (b * 8);
  return blendPixel(t, d);
}

#if defined(__SSE2__)
// The blend of 16-bit lanes: s + d x (255 - a) / 255, two pixels per register.
inline __m128i blendLanes(__m128i s, __m128i d) {
  const __m128i c255 = _mm_set1_epi16(255), c128 = _mm_set1_epi16(128), c257 = _mm_set1_epi16(257);
  __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xff), 0xff);  // each pixel's alpha in its four lanes
  // (x + 128) x 257 / 65536 is x / 255 rounded.
  __m128i x = _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(c255, a)), c128), c257);
  return _mm_add_epi16(s, x);
}

inline __m128i tintLanes(__m128i s, __m128i m) {
  const __m128i c128 = _mm_set1_epi16(128), c257 = _mm_set1_epi16(257);
  return _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(s, m), c128), c257);
}
#endif

#if defined(__SSE2__)
// Four premultiplied pixels laid over the frame's four at d: left out when all are clear,
// stored as they are when all are opaque and the tint is plain, else blended (tinted by
// the multipliers mv first unless plain).
template <bool Plain>
inline void overFour(Uint32* d, __m128i sv, __m128i mv) {
  const __m128i zero = _mm_setzero_si128(), alphaMask = _mm_set1_epi32(static_cast<int>(0xff000000u));
  const __m128i a = _mm_and_si128(sv, alphaMask);
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xffff) return;
  if (Plain && _mm_movemask_epi8(_mm_cmpeq_epi32(a, alphaMask)) == 0xffff) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), sv);
    return;
  }
  const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
  __m128i lo = _mm_unpacklo_epi8(sv, zero), hi = _mm_unpackhi_epi8(sv, zero);
  if (!Plain) {
    lo = tintLanes(lo, mv);
    hi = tintLanes(hi, mv);
  }
  lo = blendLanes(lo, _mm_unpacklo_epi8(dv, zero));
  hi = blendLanes(hi, _mm_unpackhi_epi8(dv, zero));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(lo, hi));
}
#endif

// n source pixels laid over the frame's from d on, as overFour does: four(i) gives pixels
// i..i+3 in a register, one(i) pixel i. Calls come in order, so either may step along a
// picture. A row's last one to three pixels go through the same four-pixel step (the rest
// of the register clear), so every pixel is blended alike whatever the row's length.
template <bool Plain, typename Four, typename One>
inline void overRow(Uint32* d, int n, const Uint16 (&m)[4], Four&& four, One&& one) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i mv = _mm_set_epi16(static_cast<short>(m[3]), static_cast<short>(m[2]), static_cast<short>(m[1]),
                                   static_cast<short>(m[0]), static_cast<short>(m[3]), static_cast<short>(m[2]),
                                   static_cast<short>(m[1]), static_cast<short>(m[0]));
  for (; i + 4 <= n; i += 4) overFour<Plain>(d + i, four(i), mv);
  if (i < n) {
    alignas(16) Uint32 from[4] = {}, to[4] = {};
    const int rest = n - i;  // 1 to 3, spelt out (a loop of a few pixels became a call to memcpy)
    from[0] = one(i), to[0] = d[i];
    if (rest > 1) from[1] = one(i + 1), to[1] = d[i + 1];
    if (rest > 2) from[2] = one(i + 2), to[2] = d[i + 2];
    overFour<Plain>(to, _mm_load_si128(reinterpret_cast<const __m128i*>(from)), mv);
    d[i] = to[0];
    if (rest > 1) d[i + 1] = to[1];
    if (rest > 2) d[i + 2] = to[2];
  }
#else
  (void)four;
  for (; i < n; ++i) d[i] = Plain ? blendPixel(one(i), d[i]) : tintedPixel(one(i), d[i], m);
#endif
}

#if defined(DV_TINTED_AVX2)
// Tinted rows eight pixels at a time where the processor has AVX2: the same sums lane for
// lane as overFour's (every step works within each half of the register), so the pixels
// are the same to the byte. Tinted rows (the explosion's puffs) are bound by their
// multiplications; plain ones, mostly copies, measured no faster this way. Returns how
// many pixels it did, a multiple of eight; the rest is the caller's.
__attribute__((target("avx2"))) int tintedEights(Uint32* d, const Uint32* s, int n, const Uint16 (&m)[4]) {
  const __m256i zero = _mm256_setzero_si256(), alphaMask = _mm256_set1_epi32(static_cast<int>(0xff000000u));
  const __m256i c255 = _mm256_set1_epi16(255), c128 = _mm256_set1_epi16(128), c257 = _mm256_set1_epi16(257);
  const __m256i mv = _mm256_set1_epi64x(static_cast<long long>(Uint64{m[0]} | Uint64{m[1]} << 16 | Uint64{m[2]} << 32 |
                                                                 Uint64{m[3]} << 48));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(sv, alphaMask), zero)) == -1) continue;
    auto* at = reinterpret_cast<__m256i*>(d + i);
    const __m256i dv = _mm256_loadu_si256(at);
    __m256i half[2] = {_mm256_unpacklo_epi8(sv, zero), _mm256_unpackhi_epi8(sv, zero)};
    const __m256i under[2] = {_mm256_unpacklo_epi8(dv, zero), _mm256_unpackhi_epi8(dv, zero)};
    for (int k = 0; k < 2; ++k) {
      // Tinted, then blended: x + dst x (255 - alpha) / 255, each division rounded as (x + 128) x 257 / 65536.
      const __m256i x = _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(half[k], mv), c128), c257);
      const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(x, 0xff), 0xff);
      half[k] = _mm256_add_epi16(
          x, _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(under[k], _mm256_sub_epi16(c255, a)), c128), c257));
    }
    _mm256_storeu_si256(at, _mm256_packus_epi16(half[0], half[1]));
  }
  return i;
}

bool hasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

#if defined(__SSE2__)
inline __m128i loadFour(const Uint32* s) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(s)); }
#endif

// n pixels of one premultiplied colour s blended over d (dst = s + dst x (255 - alpha) / 255).
void blendColourRow(Uint32* d, Uint32 s, int n) {
  const Uint32 a = s >> 24;
  if (a == 0) return;
  int i = 0;
#if defined(__SSE2__)
  if (a == 255) {
    const __m128i sv = _mm_set1_epi32(static_cast<int>(s));
    for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), sv);
    for (; i < n; ++i) d[i] = s;
    return;
  }
  const __m128i zero = _mm_setzero_si128();
  const __m128i sv = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(s)), zero);  // two pixels of 16-bit lanes
  const __m128i inv = _mm_set1_epi16(static_cast<short>(255 - a));
  const __m128i c128 = _mm_set1_epi16(128), c257 = _mm_set1_epi16(257);
  auto four = [&](Uint32* at) {
    __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    __m128i lo = _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(dv, zero), inv), c128), c257);
    __m128i hi = _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(dv, zero), inv), c128), c257);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), _mm_packus_epi16(_mm_add_epi16(sv, lo), _mm_add_epi16(sv, hi)));
  };
  for (; i + 4 <= n; i += 4) four(d + i);
  if (i < n) {
    // The last one to three pixels through the same step.
    Uint32 rest[4] = {};
    std::memcpy(rest, d + i, static_cast<size_t>(n - i) * 4);
    four(rest);
    std::memcpy(d + i, rest, static_cast<size_t>(n - i) * 4);
  }
  return;
#else
  if (a == 255) {
    std::fill(d, d + n, s);
    return;
  }
#endif
  for (; i < n; ++i) d[i] = blendPixel(s, d[i]);
}

// n frame pixels from d on mapped from a premultiplied picture (texW x texH) and laid over
// as overRow does: pixel i takes the picture's pixel at (u + i du, v + i dv), 16.16 fixed
// point, held to the picture's border when Clamp (else every one lies on it).
template <bool Clamp, bool Plain>
void mapRow(Uint32* d, int n, const Uint32* tex, int texW, int texH, int32_t u, int32_t v, int32_t du, int32_t dv,
            const Uint16 (&m)[4]) {
  auto next = [&] {
    int tu = u >> 16, tv = v >> 16;
    if (Clamp) {
      tu = std::clamp(tu, 0, texW - 1);
      tv = std::clamp(tv, 0, texH - 1);
    }
    u += du;
    v += dv;
    return tex[static_cast<ptrdiff_t>(tv) * texW + tu];
  };
  auto one = [&](int) { return next(); };
#if defined(__SSE2__)
  auto four = [&](int) {
    const Uint32 p0 = next(), p1 = next(), p2 = next(), p3 = next();
    return _mm_set_epi32(static_cast<int>(p3), static_cast<int>(p2), static_cast<int>(p1), static_cast<int>(p0));
  };
#else
  auto four = [](int) { return 0; };
#endif
  overRow<Plain>(d, n, m, four, one);
}

// x / 255 truncated, for x up to 255 * 255, as SDL's blend sums divide.
inline Uint32 div255Down(Uint32 x) { return (x + 1 + (x >> 8)) >> 8; }

// n pixels under SDL's blended fill: each byte d x inv / 255 + c (c the colour's bytes, each
// already multiplied by its alpha as SDL does), then only the bytes of keep.
void sdlBlendRow(Uint32* d, Uint32 c, Uint32 inv, Uint32 keep, int n) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1);
  const __m128i cv = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(c)), zero);  // two pixels of 16-bit lanes
  const __m128i iv = _mm_set1_epi16(static_cast<short>(inv)), kv = _mm_set1_epi32(static_cast<int>(keep));
  auto down = [&](__m128i x) { return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8); };
  for (; i + 4 <= n; i += 4) {
    auto* at = reinterpret_cast<__m128i*>(d + i);
    const __m128i dv = _mm_loadu_si128(at);
    const __m128i lo = _mm_add_epi16(down(_mm_mullo_epi16(_mm_unpacklo_epi8(dv, zero), iv)), cv);
    const __m128i hi = _mm_add_epi16(down(_mm_mullo_epi16(_mm_unpackhi_epi8(dv, zero), iv)), cv);
    _mm_storeu_si128(at, _mm_and_si128(_mm_packus_epi16(lo, hi), kv));
  }
#endif
  for (; i < n; ++i) {
    Uint32 out = 0;
    for (int shift = 0; shift < 32; shift += 8)
      out |= (div255Down(((d[i] >> shift) & 255) * inv) + ((c >> shift) & 255)) << shift;
    d[i] = out & keep;
  }
}

}  // namespace

SoftwareFrame::Layout SoftwareFrame::layoutOf(Uint32 sdlFormat) {
  if (SDL_ISPIXELFORMAT_FOURCC(sdlFormat) || SDL_BYTESPERPIXEL(sdlFormat) != 4) return Layout::None;
  int bpp = 0;
  Uint32 r = 0, g = 0, b = 0, a = 0;
  if (!SDL_PixelFormatEnumToMasks(sdlFormat, &bpp, &r, &g, &b, &a)) return Layout::None;
  if (g != 0x0000ff00u || (a != 0 && a != 0xff000000u)) return Layout::None;
  if (r == 0x000000ffu && b == 0x00ff0000u) return Layout::RedFirst;
  if (r == 0x00ff0000u && b == 0x000000ffu) return Layout::BlueFirst;
  return Layout::None;
}

bool SoftwareFrame::attach(SDL_Surface* s) {
  detach();
  if (!s || !s->pixels || s->w <= 0 || s->h <= 0 || s->w > kMaxWidth || s->pitch % 4 != 0 || SDL_MUSTLOCK(s)) return false;
  Layout l = layoutOf(s->format->format);
  if (l == Layout::None) return false;
  pixels_ = static_cast<Uint32*>(s->pixels);
  surface_ = s;
  pitch_ = s->pitch / 4;
  layout_ = l;
  alpha_ = s->format->Amask != 0;
  if (s->w != width_ || s->h != height_) {
    width_ = s->w;
    height_ = s->h;
    strips_ = (width_ + kStrip - 1) / kStrip;
    // Each row's cells padded to a whole number of sixteens, so the strip masks read
    // sixteen at a time without leaving the row.
    rowCells_ = (strips_ + 15) / 16 * 16;
    cells_.assign(static_cast<size_t>(rowCells_) * static_cast<size_t>(height_), 0);
    rowTop_.assign(static_cast<size_t>(height_), 0);
    anyCover_ = false;
  }
  marks_ = nullptr;
  rowLo_ = 0;
  rowHi_ = height_;
  resetCover();
  return true;
}

void SoftwareFrame::viewBand(SoftwareFrame& whole, int y0, int y1) {
  pixels_ = whole.pixels_;
  surface_ = whole.surface_;
  pitch_ = whole.pitch_;
  width_ = whole.width_;
  height_ = whole.height_;
  layout_ = whole.layout_;
  alpha_ = whole.alpha_;
  strips_ = whole.strips_;
  rowCells_ = whole.rowCells_;
  marks_ = &whole.marks();
  rowLo_ = std::clamp(y0, 0, height_);
  rowHi_ = std::clamp(y1, rowLo_, height_);
}

void SoftwareFrame::detach() {
  pixels_ = nullptr;
  surface_ = nullptr;
  layout_ = Layout::None;
}

void SoftwareFrame::premultiply(const SDL_Surface& s, Layout layout, std::vector<Uint32>& out) {
  out.resize(static_cast<size_t>(s.w) * static_cast<size_t>(s.h));
  premultiplyRows(s, layout, out.data(), 0, s.h);
}

void SoftwareFrame::premultiplyRows(const SDL_Surface& s, Layout layout, Uint32* out, int y0, int y1) {
  const int redShift = layout == Layout::BlueFirst ? 16 : 0, blueShift = 16 - redShift;
  for (int y = std::max(0, y0); y < std::min(s.h, y1); ++y) {
    const auto* from = static_cast<const Uint8*>(s.pixels) + y * s.pitch;
    Uint32* to = out + static_cast<size_t>(y) * static_cast<size_t>(s.w);
    for (int x = 0; x < s.w; ++x) {
      const Uint8* p = from + x * 4;  // RGBA32: bytes R, G, B, A
      Uint32 a = p[3];
      // Opaque and clear pixels (most of a large picture) need no multiplying.
      if (a == 255) {
        to[x] = Uint32{p[0]} << redShift | Uint32{p[1]} << 8 | Uint32{p[2]} << blueShift | 0xff000000u;
        continue;
      }
      to[x] = a == 0 ? 0 : premultiplied(p, layout);
    }
  }
}

void SoftwareFrame::resetCover() {
  if (anyCover_) {
    std::fill(cells_.begin(), cells_.end(), 0);
    std::fill(rowTop_.begin(), rowTop_.end(), 0);
  }
  anyCover_ = false;
  depth_ = kTop;
}

void SoftwareFrame::cover(int x0, int y0, int x1, int y1, int depth) {
  if (!attached()) return;
  y0 = std::max(y0, rowLo_);
  y1 = std::min(y1, rowHi_);
  const auto d = static_cast<uint16_t>(std::clamp(depth, 0, kTop - 1));
  for (int y = y0; y < y1; ++y) coverRow(y, x0, x1, d);
}

void SoftwareFrame::coverRow(int y, int x0, int x1, uint16_t d) {
  x0 = std::max(x0, 0);
  x1 = std::min(x1, width_);
  // Only strips hidden all across; the frame's last strip may be narrower.
  const int c0 = (x0 + kStrip - 1) / kStrip, c1 = x1 >= width_ ? strips_ : x1 / kStrip;
  if (c0 >= c1) return;
  // A band's marks are the whole frame's, this row of which only the band reads or writes.
  SoftwareFrame& m = marks();
  uint16_t* row = m.cells_.data() + static_cast<size_t>(y) * static_cast<size_t>(rowCells_);
  int c = c0;
#if defined(__SSE2__)
  // Eight cells at a time; max(a, d) of unsigned lanes is (a - d, saturated) + d, and
  // raising a cell twice is raising it once, so the last eight may overlap the ones before.
  const __m128i dv = _mm_set1_epi16(static_cast<short>(d));
  auto raise = [&](int at) {
    auto* p = reinterpret_cast<__m128i*>(row + at);
    _mm_storeu_si128(p, _mm_add_epi16(_mm_subs_epu16(_mm_loadu_si128(p), dv), dv));
  };
  if (c1 - c0 >= 8) {
    for (; c + 8 <= c1; c += 8) raise(c);
    if (c < c1) raise(c1 - 8);
    c = c1;
  } else if (c0 + 8 <= rowCells_) {
    // Fewer than eight: the depth only in the lanes of the span (raising by 0 keeps a cell).
    static constexpr int16_t kLanes[16] = {-1, -1, -1, -1, -1, -1, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0};
    const __m128i dm = _mm_and_si128(dv, _mm_loadu_si128(reinterpret_cast<const __m128i*>(kLanes + 8 - (c1 - c0))));
    auto* p = reinterpret_cast<__m128i*>(row + c0);
    _mm_storeu_si128(p, _mm_add_epi16(_mm_subs_epu16(_mm_loadu_si128(p), dm), dm));
    c = c1;
  }
#endif
  for (; c < c1; ++c) row[c] = std::max(row[c], d);
  m.rowTop_[static_cast<size_t>(y)] = std::max(m.rowTop_[static_cast<size_t>(y)], d);
  // A band's whole frame was told ahead (expectCover): the bands share that flag.
  if (!marks_) anyCover_ = true;
}

bool SoftwareFrame::rowShown(int y, int x0, int x1, ShownStrips& shown) const {
  const SoftwareFrame& m = marks();
  const uint16_t* cells = m.cells_.data() + static_cast<size_t>(y) * static_cast<size_t>(m.rowCells_);
  const int s0 = x0 / kStrip, s1 = (x1 - 1) / kStrip + 1;
  uint64_t any = 0;
  // Sixteen strips at a time from a sixteen at or before s0 (so a group never crosses a
  // word of shown or the row's cells); each word is set by its first group.
  const int first = s0 & ~15;
  for (int c = first; c < s1; c += 16) {
    uint64_t bits = 0;
#if defined(__SSE2__)
    // A cell hides the draw when it is deeper than the draw's depth.
    const __m128i depth = _mm_set1_epi16(static_cast<short>(depth_)), zero = _mm_setzero_si128();
    const __m128i a = _mm_subs_epu16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + c)), depth);
    const __m128i b = _mm_subs_epu16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + c + 8)), depth);
    bits = static_cast<uint64_t>(
        _mm_movemask_epi8(_mm_packs_epi16(_mm_cmpeq_epi16(a, zero), _mm_cmpeq_epi16(b, zero))) & 0xffff);
#else
    for (int k = 0; k < 16; ++k)
      if (cells[c + k] <= depth_) bits |= uint64_t{1} << k;
#endif
    if (c < s0) bits &= ~uint64_t{0} << (s0 - c);
    if (s1 - c < 16) bits &= (uint64_t{1} << (s1 - c)) - 1;
    uint64_t& word = shown.words[c >> 6];
    if (c == first || (c & 63) == 0)
      word = bits << (c & 63);
    else
      word |= bits << (c & 63);
    any |= bits;
  }
  return any != 0;
}

int SoftwareFrame::nextStrip(const ShownStrips& shown, int from, int limit, bool isShown) {
  if (from >= limit) return limit;
  int w = from >> 6;
  auto word = [&](int k) { return isShown ? shown.words[k] : ~shown.words[k]; };
  uint64_t bits = word(w) & (~uint64_t{0} << (from & 63));
  while (bits == 0) {
    if (++w * 64 >= limit) return limit;
    bits = word(w);
  }
  return std::min(limit, w * 64 + __builtin_ctzll(bits));
}

template <typename Span>
void SoftwareFrame::shownSpans(const ShownStrips& shown, int x0, int x1, Span&& span) {
  const int limit = (x1 - 1) / kStrip + 1;
  for (int s = nextStrip(shown, x0 / kStrip, limit, true); s < limit;) {
    const int e = nextStrip(shown, s + 1, limit, false);
    span(std::max(x0, s * kStrip), std::min(x1, e * kStrip));
    s = nextStrip(shown, e + 1, limit, true);
  }
}

template <typename Span>
void SoftwareFrame::shownRuns(int y, int x0, int x1, Span&& span) const {
  if (!rowCovered(y)) {
    span(x0, x1);
    return;
  }
  ShownStrips shown;
  if (rowShown(y, x0, x1, shown)) shownSpans(shown, x0, x1, span);
}

SoftwareFrame::Tint SoftwareFrame::tintOf(SDL_Color tint) const {
  Tint t;
  t.plain = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
  // Colour scaled by alpha (the pixels are premultiplied).
  const int red = layout_ == Layout::BlueFirst ? 2 : 0, blue = 2 - red;
  t.m[red] = static_cast<Uint16>(div255(tint.r * tint.a));
  t.m[1] = static_cast<Uint16>(div255(tint.g * tint.a));
  t.m[blue] = static_cast<Uint16>(div255(tint.b * tint.a));
  t.m[3] = tint.a;
  return t;
}

void SoftwareFrame::blendRun(Uint32* d, const Uint32* s, int n, const Tint& tint) {
  auto one = [s](int i) { return s[i]; };
#if defined(__SSE2__)
  auto four = [s](int i) { return loadFour(s + i); };
#else
  auto four = [](int) { return 0; };
#endif
  if (tint.plain) {
    overRow<true>(d, n, tint.m, four, one);
    return;
  }
#if defined(DV_TINTED_AVX2)
  if (n >= 8 && hasAvx2()) {
    // The eights here, the rest (fewer than eight) as below.
    const int done = tintedEights(d, s, n, tint.m);
    overRow<false>(d + done, n - done, tint.m, [&](int i) { return four(i + done); }, [&](int i) { return one(i + done); });
    return;
  }
#endif
  overRow<false>(d, n, tint.m, four, one);
}

void SoftwareFrame::fillRun(Uint32* d, Uint32 colour, int n, const Tint& tint) {
  if (!tint.plain) {
    // The colour tinted once, as each pixel of a picture's row would be.
    Uint32 t = 0;
    for (int b = 0; b < 4; ++b) t |= div255(((colour >> (b * 8)) & 255) * tint.m[b]) << (b * 8);
    colour = t;
  }
  blendColourRow(d, colour, n);
}

void SoftwareFrame::copyRun(Uint32* d, const Uint32* s, int n, bool reversed, bool copy, const Tint& tint) {
  if (!reversed) {
    if (copy)
      std::memcpy(d, s, static_cast<size_t>(n) * 4);
    else
      blendRun(d, s, n, tint);
    return;
  }
  // The picture's row read backwards: copied straight into the frame, or blended four
  // pixels at a time as they are read.
  if (!copy) {
    auto one = [s](int i) { return s[-i]; };
#if defined(__SSE2__)
    auto four = [s](int i) { return _mm_shuffle_epi32(loadFour(s - i - 3), 0x1b); };
#else
    auto four = [](int) { return 0; };
#endif
    if (tint.plain)
      overRow<true>(d, n, tint.m, four, one);
    else
      overRow<false>(d, n, tint.m, four, one);
    return;
  }
  int i = 0;
#if defined(__SSE2__)
  for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_shuffle_epi32(loadFour(s - i - 3), 0x1b));
#endif
  for (; i < n; ++i) d[i] = s[-i];
}

void SoftwareFrame::drawPicture(const Uint32* pixels, bool packed, const PixelBands& bands, int x, int y,
                                bool mirroredX, bool mirroredY, const SDL_Rect& visible, SDL_Color tint) {
  if (!attached() || tint.a == 0) return;
  const int w = bands.width(), h = bands.height();
  const int vx0 = std::max(visible.x, -x), vx1 = std::min(visible.x + visible.w, width_ - x);
  const int vy0 = std::max(visible.y, rowLo_ - y), vy1 = std::min(visible.y + visible.h, rowHi_ - y);
  const Tint k = tintOf(tint);
  ShownStrips shown;  // of the row being drawn
  for (int py = vy0; py < vy1; ++py) {
    std::span<const PixelBands::Run> runs = bands.runs(mirroredY ? h - 1 - py : py);
    if (runs.empty()) continue;
    // Which strips of the frame's row are shown, worked out once for all of its runs.
    const bool covered = rowCovered(y + py);
    if (covered && !rowShown(y + py, x + vx0, x + vx1, shown)) continue;
    const Uint32* row = pixels + static_cast<ptrdiff_t>(mirroredY ? h - 1 - py : py) * w;
    Uint32* d = pixels_ + static_cast<ptrdiff_t>(y + py) * pitch_ + x;
    for (const PixelBands::Run& r : runs) {
      // The run's columns as drawn.
      int c0 = std::max(vx0, mirroredX ? w - r.x1 : static_cast<int>(r.x0));
      int c1 = std::min(vx1, mirroredX ? w - r.x0 : static_cast<int>(r.x1));
      if (c0 >= c1) continue;
      // The run's upright pixels, from its first (x0) on.
      const Uint32* from = r.solid ? nullptr : packed ? pixels + r.value : row + r.x0;
      auto draw = [&](int a, int b) {
        const int c = a - x;  // the column as drawn
        if (r.solid)
          fillRun(d + c, premultiplied(r.value, layout_), b - a, k);
        else
          copyRun(d + c, from + ((mirroredX ? w - 1 - c : c) - r.x0), b - a, mirroredX, k.plain && r.opaque, k);
      };
      if (covered)
        shownSpans(shown, x + c0, x + c1, draw);
      else
        draw(x + c0, x + c1);
    }
  }
}

void SoftwareFrame::coverPicture(const PixelBands& bands, int x, int y, bool mirroredX, bool mirroredY) {
  if (!attached()) return;
  const int w = bands.width(), h = bands.height();
  const auto depth = static_cast<uint16_t>(std::clamp(depth_, 0, kTop - 1));
  // Only the rows holding opaque runs, as drawn.
  const auto [o0, o1] = bands.opaqueRows();
  const int first = mirroredY ? h - o1 : o0, last = mirroredY ? h - o0 : o1;
  for (int py = std::max(first, rowLo_ - y), end = std::min(last, rowHi_ - y); py < end; ++py) {
    // Opaque runs that touch (a solid run beside an opaque one) hide the strips across them.
    std::span<const PixelBands::Run> runs = bands.runs(mirroredY ? h - 1 - py : py);
    for (size_t i = 0; i < runs.size(); ++i) {
      if (!runs[i].opaque) continue;
      const int x0 = runs[i].x0;
      while (i + 1 < runs.size() && runs[i + 1].opaque && runs[i + 1].x0 == runs[i].x1) ++i;
      const int x1 = runs[i].x1;
      coverRow(y + py, x + (mirroredX ? w - x1 : x0), x + (mirroredX ? w - x0 : x1), depth);
    }
  }
}

bool SoftwareFrame::drawTriangles(const Uint32* tex, int texW, int texH, std::span<const SDL_Vertex> vertices,
                                  std::span<const int> indices, const SDL_Rect& clip) {
  if (!attached() || vertices.empty() || texW <= 0 || texH <= 0 || !oneTint(vertices)) return false;
  const SDL_Color tint = vertices[0].color;
  if (tint.a == 0) return true;
  const Tint k = tintOf(tint);
  const int cx0 = std::max(0, clip.x), cy0 = std::max(rowLo_, clip.y);
  const int cx1 = std::min(width_, clip.x + clip.w), cy1 = std::min(rowHi_, clip.y + clip.h);
  if (cx0 >= cx1 || cy0 >= cy1) return true;
  const size_t count = indices.empty() ? vertices.size() : indices.size();
  auto at = [&](size_t k) -> const SDL_Vertex* {
    int i = indices.empty() ? static_cast<int>(k) : indices[k];
    return i >= 0 && static_cast<size_t>(i) < vertices.size() ? &vertices[static_cast<size_t>(i)] : nullptr;
  };
  for (size_t t = 0; t + 2 < count; t += 3) {
    const SDL_Vertex* p[3] = {at(t), at(t + 1), at(t + 2)};
    if (!p[0] || !p[1] || !p[2]) continue;
    const float x0 = p[0]->position.x, y0 = p[0]->position.y;
    const float e1x = p[1]->position.x - x0, e1y = p[1]->position.y - y0;
    const float e2x = p[2]->position.x - x0, e2y = p[2]->position.y - y0;
    const float area = e1x * e2y - e2x * e1y;
    if (std::fabs(area) < 1e-6f) continue;
    // The picture's pixel coordinates as affine functions of the frame position.
    auto gradient = [&](float a0, float a1, float a2, float scale, float& ddx, float& ddy) {
      float d1 = (a1 - a0) * scale, d2 = (a2 - a0) * scale;
      ddx = (d1 * e2y - d2 * e1y) / area;
      ddy = (d2 * e1x - d1 * e2x) / area;
    };
    float dudx, dudy, dvdx, dvdy;
    gradient(p[0]->tex_coord.x, p[1]->tex_coord.x, p[2]->tex_coord.x, static_cast<float>(texW), dudx, dudy);
    gradient(p[0]->tex_coord.y, p[1]->tex_coord.y, p[2]->tex_coord.y, static_cast<float>(texH), dvdx, dvdy);
    const float u0 = p[0]->tex_coord.x * static_cast<float>(texW), v0 = p[0]->tex_coord.y * static_cast<float>(texH);
    float minY = std::min({y0, p[1]->position.y, p[2]->position.y});
    float maxY = std::max({y0, p[1]->position.y, p[2]->position.y});
    // Rows whose centre lies in [minY, maxY).
    int rowStart = std::max(cy0, static_cast<int>(std::ceil(minY - 0.5f)));
    int rowEnd = std::min(cy1, static_cast<int>(std::ceil(maxY - 0.5f)));
    // Each edge is worked out from its upper end, so two triangles sharing it agree.
    struct Edge {
      float top, bottom, x, slope;
    };
    Edge edges[3];
    int edgeCount = 0;
    for (int e = 0; e < 3; ++e) {
      SDL_FPoint a = p[e]->position, b = p[(e + 1) % 3]->position;
      if (a.y == b.y) continue;
      if (a.y > b.y) std::swap(a, b);
      edges[edgeCount++] = {a.y, b.y, a.x, (b.x - a.x) / (b.y - a.y)};
    }
    for (int row = rowStart; row < rowEnd; ++row) {
      const float yc = static_cast<float>(row) + 0.5f;
      float left = INFINITY, right = -INFINITY;
      int hits = 0;
      for (int e = 0; e < edgeCount; ++e) {
        const Edge& edge = edges[e];
        if (yc < edge.top || yc >= edge.bottom) continue;
        float x = edge.x + (yc - edge.top) * edge.slope;
        left = std::min(left, x);
        right = std::max(right, x);
        ++hits;
      }
      if (hits < 2) continue;
      // Pixels whose centre lies in [left, right).
      int xs = std::max(cx0, static_cast<int>(std::ceil(left - 0.5f)));
      int xe = std::min(cx1, static_cast<int>(std::ceil(right - 0.5f)));
      if (xs >= xe) continue;
      Uint32* d = pixels_ + static_cast<ptrdiff_t>(row) * pitch_;
      shownRuns(row, xs, xe, [&](int a, int b) {
        const int n = b - a;
        const float fx = static_cast<float>(a) + 0.5f - x0, fy = yc - y0;
        // 16.16 fixed point along the row; an arithmetic shift floors.
        constexpr float kOne = 65536.0f;
        auto fixed = [](float f) { return static_cast<int32_t>(std::clamp(f, -32000.0f, 32000.0f) * kOne); };
        const int32_t u = fixed(u0 + dudx * fx + dudy * fy), v = fixed(v0 + dvdx * fx + dvdy * fy);
        const int32_t du = static_cast<int32_t>(dudx * kOne), dv = static_cast<int32_t>(dvdx * kOne);
        // Along a straight line the ends are the extremes: when both lie on the picture, no
        // pixel between needs holding to its border.
        auto onPicture = [](int64_t first, int32_t step, int n, int size) {
          const int64_t last = first + static_cast<int64_t>(n - 1) * step, end = static_cast<int64_t>(size) << 16;
          return first >= 0 && first < end && last >= 0 && last < end;
        };
        const bool inside = onPicture(u, du, n, texW) && onPicture(v, dv, n, texH);
        if (inside)
          k.plain ? mapRow<false, true>(d + a, n, tex, texW, texH, u, v, du, dv, k.m)
                  : mapRow<false, false>(d + a, n, tex, texW, texH, u, v, du, dv, k.m);
        else
          k.plain ? mapRow<true, true>(d + a, n, tex, texW, texH, u, v, du, dv, k.m)
                  : mapRow<true, false>(d + a, n, tex, texW, texH, u, v, du, dv, k.m);
      });
    }
  }
  return true;
}

bool SoftwareFrame::oneTint(std::span<const SDL_Vertex> vertices) {
  if (vertices.empty()) return false;
  const SDL_Color tint = vertices[0].color;
  for (const SDL_Vertex& v : vertices)
    if (v.color.r != tint.r || v.color.g != tint.g || v.color.b != tint.b || v.color.a != tint.a) return false;
  return true;
}

Uint32 SoftwareFrame::pack(SDL_Color c) const {
  Uint32 r = c.r, b = c.b;
  if (layout_ == Layout::BlueFirst) std::swap(r, b);
  return r | static_cast<Uint32>(c.g) << 8 | b << 16 | static_cast<Uint32>(c.a) << 24;
}

void SoftwareFrame::fill(int x0, int y0, int x1, int y1, SDL_Color colour) {
  if (!attached()) return;
  x0 = std::max(x0, 0);
  y0 = std::max(y0, rowLo_);
  x1 = std::min(x1, width_);
  y1 = std::min(y1, rowHi_);
  if (x0 >= x1) return;
  const Uint32 v = pack(colour);
  for (int y = y0; y < y1; ++y) {
    Uint32* d = pixels_ + static_cast<ptrdiff_t>(y) * pitch_;
    shownRuns(y, x0, x1, [&](int a, int b) { std::fill(d + a, d + b, v); });
  }
}

void SoftwareFrame::blendFill(int x0, int y0, int x1, int y1, SDL_Color colour) {
  if (!attached()) return;
  // Clear over a frame with alpha changes nothing; without, SDL still zeroes the unused byte.
  if (colour.a == 0 && alpha_) return;
  x0 = std::max(x0, 0);
  y0 = std::max(y0, rowLo_);
  x1 = std::min(x1, width_);
  y1 = std::min(y1, rowHi_);
  if (x0 >= x1) return;
  // The colour multiplied by its alpha, truncated, as SDL does once a fill.
  const Uint32 a = colour.a, inv = 255 - a;
  auto mul = [a](Uint8 v) { return static_cast<Uint8>(v * a / 255); };
  const Uint32 c = pack(SDL_Color{mul(colour.r), mul(colour.g), mul(colour.b), colour.a});
  const Uint32 keep = alpha_ ? 0xffffffffu : 0x00ffffffu;
  for (int y = y0; y < y1; ++y) {
    Uint32* d = pixels_ + static_cast<ptrdiff_t>(y) * pitch_;
    shownRuns(y, x0, x1, [&](int l, int r) { sdlBlendRow(d + l, c, inv, keep, r - l); });
  }
}

}  // namespace dv
