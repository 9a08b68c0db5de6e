// Interposed SDL drawing calls. The benchmark's own definitions win over libSDL2's at link
// time for every call from the game's libraries; each forwards to the real function.
#include "DrawRecorder.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace dv::bench {

namespace {
// The recorder now being filled, or null outside a recording. Every hook tests it before noting a
// call, and only one recorder can be active at a time.
DrawRecorder* g_recording = nullptr;

template <typename Fn>
Fn real(const char* name) {
  // RTLD_NEXT looks past this binary to the libraries loaded after it. A lookup from the start
  // would find the hook of the same name, which would then call itself forever.
  void* p = dlsym(RTLD_NEXT, name);
  if (!p) {
    std::fprintf(stderr, "dravolt-bench: %s not found in SDL\n", name);
    std::abort();
  }
  return reinterpret_cast<Fn>(p);
}

using CopyExF = int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_FRect*, double, const SDL_FPoint*,
                        SDL_RendererFlip);
using Geometry = int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Vertex*, int, const int*, int);
using FillRectF = int (*)(SDL_Renderer*, const SDL_FRect*);
using Clear = int (*)(SDL_Renderer*);
using ColorMod = int (*)(SDL_Texture*, Uint8, Uint8, Uint8);
using AlphaMod = int (*)(SDL_Texture*, Uint8);
using DrawColor = int (*)(SDL_Renderer*, Uint8, Uint8, Uint8, Uint8);
using DrawBlend = int (*)(SDL_Renderer*, SDL_BlendMode);

// Each of these getters looks its function up on first use and keeps the pointer in a local
// static, so later calls cost no dlsym.
CopyExF realCopy() { static CopyExF f = real<CopyExF>("SDL_RenderCopyExF"); return f; }
Geometry realGeometry() { static Geometry f = real<Geometry>("SDL_RenderGeometry"); return f; }
FillRectF realFill() { static FillRectF f = real<FillRectF>("SDL_RenderFillRectF"); return f; }
Clear realClear() { static Clear f = real<Clear>("SDL_RenderClear"); return f; }
ColorMod realColorMod() { static ColorMod f = real<ColorMod>("SDL_SetTextureColorMod"); return f; }
AlphaMod realAlphaMod() { static AlphaMod f = real<AlphaMod>("SDL_SetTextureAlphaMod"); return f; }
DrawColor realDrawColor() { static DrawColor f = real<DrawColor>("SDL_SetRenderDrawColor"); return f; }
DrawBlend realDrawBlend() { static DrawBlend f = real<DrawBlend>("SDL_SetRenderDrawBlendMode"); return f; }
}  // namespace

// DrawRecorder's friend, through which the C hooks reach its private arrays. Neither method tests
// g_recording, so callers must have done so.
struct DrawHooks {
  static void add(DrawRecorder::Op op) { g_recording->ops_.push_back(op); }
  static void geometry(SDL_Texture* t, const SDL_Vertex* v, int nv, const int* idx, int ni) {
    DrawRecorder& r = *g_recording;
    DrawRecorder::Op op{DrawRecorder::Op::Geometry};
    op.texture = t;
    // Offsets are kept, not pointers, since the shared arrays may move as they grow. After a first
    // call with 4 vertices and 6 indices, the next one starts at 4 and 6. The index values stay as
    // given, because replay passes the call's own first vertex as the base.
    op.first = r.vertexData_.size();
    op.vertices = static_cast<size_t>(nv);
    r.vertexData_.insert(r.vertexData_.end(), v, v + nv);
    op.indexFirst = r.indexData_.size();
    op.indices = idx ? static_cast<size_t>(ni) : 0;
    if (idx) r.indexData_.insert(r.indexData_.end(), idx, idx + ni);
    r.ops_.push_back(op);
  }
};

// Drops the previous frame, though the vectors keep their capacity for the next one. The recorder
// must stay alive until end(), as the hooks write through this pointer.
void DrawRecorder::begin() {
  ops_.clear();
  vertexData_.clear();
  indexData_.clear();
  g_recording = this;
}

void DrawRecorder::end() { g_recording = nullptr; }

// Calls the real functions directly, so the replay is never recorded and ops_ cannot grow while it
// is being walked. State calls are repeated in their place among the draws, since each affects the
// draws after it. Textures are held by pointer only and must still exist.
void DrawRecorder::replay(SDL_Renderer* renderer) const {
  for (const Op& op : ops_) {
    switch (op.kind) {
      case Op::Copy:
        // A null source means the whole texture and a null centre the middle of the destination.
        // The two flags bring those nulls back, where a zeroed rectangle or point would mean
        // something else.
        realCopy()(renderer, op.texture, op.hasSrc ? &op.src : nullptr, &op.dst, op.angle,
                   op.hasCentre ? &op.centre : nullptr, op.flip);
        break;
      case Op::Geometry:
        // Without indices SDL takes the vertices in order, three to a triangle, so null is passed
        // again.
        realGeometry()(renderer, op.texture, vertexData_.data() + op.first, static_cast<int>(op.vertices),
                       op.indices ? indexData_.data() + op.indexFirst : nullptr, static_cast<int>(op.indices));
        break;
      case Op::FillRect: realFill()(renderer, &op.dst); break;
      case Op::Clear: realClear()(renderer); break;
      case Op::ColorMod: realColorMod()(op.texture, op.r, op.g, op.b); break;
      case Op::AlphaMod: realAlphaMod()(op.texture, op.a); break;
      case Op::DrawColor: realDrawColor()(renderer, op.r, op.g, op.b, op.a); break;
      case Op::BlendMode: realDrawBlend()(renderer, op.blend); break;
    }
  }
  // SDL queues its drawing commands; without the flush some of the work could remain undone when
  // replay returns.
  SDL_RenderFlush(renderer);
}

}  // namespace dv::bench

using dv::bench::DrawHooks;
using dv::bench::DrawRecorder;
using dv::bench::g_recording;

extern "C" {

int SDL_RenderCopyExF(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect* dst,
                      const double angle, const SDL_FPoint* centre, const SDL_RendererFlip flip) {
  // Op has no flag for a missing destination, so only calls that give one are noted.
  if (g_recording && dst) {
    DrawRecorder::Op op{DrawRecorder::Op::Copy};
    op.texture = texture;
    // The rectangles and the point are copied by value, because the caller's own may be gone by
    // the time of the replay.
    if (src) op.src = *src, op.hasSrc = true;
    op.dst = *dst;
    op.angle = angle;
    if (centre) op.centre = *centre, op.hasCentre = true;
    op.flip = flip;
    DrawHooks::add(op);
  }
  return dv::bench::realCopy()(renderer, texture, src, dst, angle, centre, flip);
}

int SDL_RenderGeometry(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices, int numVertices,
                       const int* indices, int numIndices) {
  if (g_recording && vertices) DrawHooks::geometry(texture, vertices, numVertices, indices, numIndices);
  return dv::bench::realGeometry()(renderer, texture, vertices, numVertices, indices, numIndices);
}

int SDL_RenderFillRectF(SDL_Renderer* renderer, const SDL_FRect* rect) {
  if (g_recording && rect) {
    DrawRecorder::Op op{DrawRecorder::Op::FillRect};
    op.dst = *rect;
    DrawHooks::add(op);
  }
  return dv::bench::realFill()(renderer, rect);
}

int SDL_RenderClear(SDL_Renderer* renderer) {
  // A clear takes its colour from the renderer's draw colour, so it depends on the DrawColor ops
  // noted before it.
  if (g_recording) DrawHooks::add(DrawRecorder::Op{DrawRecorder::Op::Clear});
  return dv::bench::realClear()(renderer);
}

// The tint stays on the texture until it is changed, so it has to be noted in order with the
// copies that use it.
int SDL_SetTextureColorMod(SDL_Texture* texture, Uint8 r, Uint8 g, Uint8 b) {
  if (g_recording) {
    DrawRecorder::Op op{DrawRecorder::Op::ColorMod};
    op.texture = texture, op.r = r, op.g = g, op.b = b;
    DrawHooks::add(op);
  }
  return dv::bench::realColorMod()(texture, r, g, b);
}

int SDL_SetTextureAlphaMod(SDL_Texture* texture, Uint8 a) {
  if (g_recording) {
    DrawRecorder::Op op{DrawRecorder::Op::AlphaMod};
    op.texture = texture, op.a = a;
    DrawHooks::add(op);
  }
  return dv::bench::realAlphaMod()(texture, a);
}

int SDL_SetRenderDrawColor(SDL_Renderer* renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
  if (g_recording) {
    DrawRecorder::Op op{DrawRecorder::Op::DrawColor};
    op.r = r, op.g = g, op.b = b, op.a = a;
    DrawHooks::add(op);
  }
  return dv::bench::realDrawColor()(renderer, r, g, b, a);
}

// Governs fills; a copy blends by its texture's own mode, which is not recorded here.
int SDL_SetRenderDrawBlendMode(SDL_Renderer* renderer, SDL_BlendMode mode) {
  if (g_recording) {
    DrawRecorder::Op op{DrawRecorder::Op::BlendMode};
    op.blend = mode;
    DrawHooks::add(op);
  }
  return dv::bench::realDrawBlend()(renderer, mode);
}

}  // extern "C"
