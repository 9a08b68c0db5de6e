/*
 * Renders strings through SDL_ttf into cached pictures and places them in a rectangle. draw()
 * works out the pixel size, brings the renders of the expected strings up to date, and picks one
 * of those or the text's own render. rebuild() makes a render and fits() decides whether it can be
 * used again. Colour and position are applied at draw time, so changing them needs no new render.
 */
#include "platform/ui/Text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/render/Graphics.h"

namespace dv {

namespace {
// The enum values run in rows of three: 5 is column 2, row 1 (right, middle).
int columnOf(TextAlign a) { return static_cast<int>(a) % 3; }
int rowOf(TextAlign a) { return static_cast<int>(a) / 3; }

SDL_Surface* renderLines(TTF_Font* font, const std::string& text, SDL_Color c) {
  // A wrap width of 0 breaks lines only at newlines in the text.
  SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), c, 0);
  if (!s) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  return rgba;
}
}  // namespace

// Renders are not copied: each object frees its own surfaces and textures, and a copy makes its
// own when first drawn.
Text::Text(const Text& o)
    : Graphic(o),
      text(o.text),
      fontSize(o.fontSize),
      bold(o.bold),
      alignment(o.alignment),
      effect(o.effect),
      expectedTexts(o.expectedTexts) {}

Text::~Text() { release(); }

void Text::onDestroy() { release(); }

void Text::Render::release() {
  // A texture of a renderer that has gone away went with it.
  Graphics* g = Graphics::current();
  if (g && g->generation() == generation)
    textures.destroy();
  else
    textures.forget();
  // source points at the same surface as pixels, so it is cleared before that surface is freed.
  textures.source = nullptr;
  if (pixels) SDL_FreeSurface(pixels);
  pixels = nullptr;
  width = height = 0;
}

void Text::release() {
  own_.release();
  for (Render& r : expected_) r.release();
  expected_.clear();
  // It may point into expected_, whose elements have just been destroyed.
  shown_ = nullptr;
}

bool Text::fits(const Render& r, const Graphics& g, int px) const {
  // The row is left out because vertical alignment only moves the finished picture. The string is
  // not compared here either; callers check it themselves.
  return r.pixels && r.generation == g.generation() && r.pixelSize == px && r.bold == bold && r.effect == effect &&
         r.column == columnOf(alignment);
}

bool Text::rebuild(Graphics& g, int px, const std::string& value, Render& into) {
  // Releasing first leaves pixels null if the font or the letters fail, so fits() refuses this
  // render and a later draw tries again.
  into.release();
  into.text = value;
  into.pixelSize = px;
  into.bold = bold;
  into.effect = effect;
  into.column = columnOf(alignment);
  ++renders_;
  TTF_Font* font = g.font(px, bold);
  if (!font) return false;
  // The alignment is state of the font object, so it is set before each render.
  TTF_SetFontWrappedAlign(font, into.column == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                : into.column == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                                   : TTF_WRAPPED_ALIGN_RIGHT);
  // The letters are white; the text's colour tints them when drawn, so a fade never
  // renders again. The rim or shadow is black and stays black under any tint.
  SDL_Surface* face = renderLines(font, value, SDL_Color{255, 255, 255, 255});
  if (!face) {
    log::warn("ui: text \"{}\" not rendered: {}", value, TTF_GetError());
    return false;
  }
  SDL_Surface* out = face;
  if (effect != TextEffect::None) {
    SDL_Surface* dark = renderLines(font, value, SDL_Color{0, 0, 0, 200});
    int o = std::max(1, px / 14);
    // An outline needs room on both sides, a shadow on one: at 42 pixels o is 3, and the picture
    // grows by 6 or by 3.
    int pad = effect == TextEffect::Outline ? 2 * o : o;
    out = dark ? SDL_CreateRGBSurfaceWithFormat(0, face->w + pad, face->h + pad, 32, SDL_PIXELFORMAT_RGBA32) : nullptr;
    if (out) {
      SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 0, 0, 0, 0));
      SDL_SetSurfaceBlendMode(dark, SDL_BLENDMODE_BLEND);
      SDL_SetSurfaceBlendMode(face, SDL_BLENDMODE_BLEND);
      SDL_Rect at{0, 0, face->w, face->h};
      if (effect == TextEffect::Outline) {
        // Eight dark copies surround the place of the letters, at offsets 0, o and 2 * o; the
        // letters then go on top at (o, o).
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            if (!dx && !dy) continue;
            at.x = o + dx * o;
            at.y = o + dy * o;
            SDL_BlitSurface(dark, nullptr, out, &at);
          }
        at.x = at.y = o;
      } else {
        at.x = at.y = o;
        SDL_BlitSurface(dark, nullptr, out, &at);
        at.x = at.y = 0;
      }
      SDL_BlitSurface(face, nullptr, out, &at);
      SDL_FreeSurface(face);
    } else {
      // Without the dark copy or the larger surface the plain letters are used.
      out = face;
    }
    if (dark) SDL_FreeSurface(dark);
  }
  into.pixels = out;
  into.width = out->w;
  into.height = out->h;
  // The bands are worked out before the frame pixels, which are prepared from them.
  into.bands.analyse(*out);
  into.textures.source = out;
  into.generation = g.generation();
  // A frame on the processor copies premultiplied letters: made with the render, so a
  // string expected ahead costs nothing when it shows.
  if (SoftwareFrame::Layout layout = g.processorLayout(); layout != SoftwareFrame::Layout::None)
    into.textures.prepareFramePixels(into.bands, layout);
  return into.textures.get(g.sdl(), PictureTextures::kBlended) != nullptr;
}

void Text::draw(const UiDraw& d, const Rect& r, const Affine2& toPixels) {
  if (text.empty()) return;
  Color c = uiColor(color, d);
  if (c.a <= 0.001f) return;
  float k = toPixels.scaleY();  // pixels per canvas unit here
  if (k <= 0) return;
  // Rendering at the final pixel size keeps letters sharp: size 40 at 0.707 pixels per unit gives
  // 28. The clamp bounds the font size asked for.
  int px = std::clamp(static_cast<int>(std::lround(static_cast<float>(fontSize) * k)), 1, 512);
  // The expected strings, all rendered again when any of them no longer fits.
  bool expectedReady = expected_.size() == expectedTexts.size();
  for (size_t i = 0; expectedReady && i < expected_.size(); ++i)
    expectedReady = expected_[i].text == expectedTexts[i] && fits(expected_[i], d.g, px);
  if (!expectedReady) {
    for (Render& r : expected_) {
      if (r.generation != d.g.generation()) r.textures.forget();  // its renderer is gone
      r.release();
    }
    expected_.clear();
    expected_.resize(expectedTexts.size());
    for (size_t i = 0; i < expectedTexts.size(); ++i) rebuild(d.g, px, expectedTexts[i], expected_[i]);
  }
  // Chosen only after the expected renders are settled, since rebuilding them replaces the
  // elements an older pointer could name.
  shown_ = nullptr;
  for (Render& r : expected_)
    if (r.text == text && fits(r, d.g, px)) shown_ = &r;
  if (!shown_) {
    // A string that was not expected uses the single own render, made again when the string, size
    // or look changes.
    if (!(own_.text == text && fits(own_, d.g, px))) {
      if (own_.generation != d.g.generation()) own_.textures.forget();  // its renderer is gone
      if (!rebuild(d.g, px, text, own_)) return;
    }
    shown_ = &own_;
  }
  Render& shown = *shown_;
  // Back from pixels to canvas units, because the alignment below works in the rectangle's space.
  float bw = static_cast<float>(shown.width) / k, bh = static_cast<float>(shown.height) / k;
  int col = columnOf(alignment), row = rowOf(alignment);
  float x0 = col == 0 ? r.x : col == 1 ? r.x + (r.w - bw) * 0.5f : r.x + r.w - bw;
  // y runs up, so the top row is the one that adds the rectangle's height.
  float y0 = row == 0 ? r.y + r.h - bh : row == 1 ? r.y + (r.h - bh) * 0.5f : r.y;
  // On an upright canvas (every screen) the letters are copied 1:1 at whole pixels.
  if (std::fabs(toPixels.b) < 1e-6f && std::fabs(toPixels.c) < 1e-6f && toPixels.a > 0 && toPixels.d < 0 &&
      std::fabs(toPixels.a + toPixels.d) < 1e-3f * k) {
    // The picture's top edge is y0 + bh here; the map then flips it into the screen's downward y.
    Vec2 topLeft = toPixels.apply({x0, y0 + bh});
    d.g.drawPicture(shown.textures, shown.bands, static_cast<int>(std::lround(topLeft.x)),
                    static_cast<int>(std::lround(topLeft.y)), false, false, c);
    return;
  }
  SDL_Color sc = toSdlColor(c);
  auto vertex = [&](float lx, float ly, float u, float v) {
    Vec2 p = toPixels.apply({lx, ly});
    return SDL_Vertex{SDL_FPoint{p.x, p.y}, sc, SDL_FPoint{u, v}};
  };
  // Turned or unevenly scaled text becomes two triangles, with corners clockwise from the top
  // left.
  const SDL_Vertex v[4] = {vertex(x0, y0 + bh, 0, 0), vertex(x0 + bw, y0 + bh, 1, 0), vertex(x0 + bw, y0, 1, 1),
                           vertex(x0, y0, 0, 1)};
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  d.g.drawGeometry(shown.textures, shown.bands, v, idx);
}

// The expected strings are left out: they affect when a render is made, not what is shown.
void Text::fingerprint(FrameFingerprint& f) const {
  Graphic::fingerprint(f);
  f.add(text);
  f.add(fontSize);
  f.add(bold);
  f.add(static_cast<int>(alignment));
  f.add(static_cast<int>(effect));
}

}  // namespace dv
