// bare_loop surface|renderer [seconds]
//
// The least a program can do to show a 320 x 200 picture in a 960 x 720 window 60 times a
// second with SDL2: a new frame every time, scaled to the whole window and presented in full.
//   surface   through the window surface (SDL_FRAMEBUFFER_ACCELERATION=0), scaled by us
//   renderer  through SDL's renderer with its default hints, scaled by it
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kW = 320;
constexpr int kH = 200;
constexpr int kWindowW = 960;
constexpr int kWindowH = 720;

// A moving pattern, so that every frame differs from the last.
void paint(std::vector<std::uint32_t>& frame, int n) {
  // Red and green move on with n and wrap at 256. With n = 250, the pixel at x 10, y 3 gets 260 &
  // 0xFF = 4, then 253, then 10 ^ 3 = 9, together 0x04FD09.
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      frame[static_cast<std::size_t>(y * kW + x)] =
          static_cast<std::uint32_t>(((x + n) & 0xFF) << 16 | ((y + n) & 0xFF) << 8 | (x ^ y));
}

// Scales by nearest pixel through two lookup tables. ok() must succeed before show(), which
// indexes the tables by the surface's current size.
struct SurfacePath {
  SDL_Window* window;
  std::vector<int> col;
  std::vector<int> row;
  bool ok() {
    SDL_Surface* s = SDL_GetWindowSurface(window);
    if (!s) return false;
    col.resize(static_cast<std::size_t>(s->w));
    row.resize(static_cast<std::size_t>(s->h));
    // Integer division repeats picture columns: at 960 wide, x 0 to 2 give column 0 and x 959
    // gives 319, so the index stays below kW.
    for (int x = 0; x < s->w; ++x) col[static_cast<std::size_t>(x)] = x * kW / s->w;
    for (int y = 0; y < s->h; ++y) row[static_cast<std::size_t>(y)] = y * kH / s->h;
    // show() writes whole 32-bit pixels, so a surface of another depth is turned down here.
    return s->format->BytesPerPixel == 4;
  }
  void show(const std::vector<std::uint32_t>& frame) {
    SDL_Surface* s = SDL_GetWindowSurface(window);
    auto* px = static_cast<std::uint8_t*>(s->pixels);
    for (int y = 0; y < s->h; ++y) {
      // The pitch counts bytes and may exceed the width times 4, so the row is found in bytes
      // before the cast.
      auto* out = reinterpret_cast<std::uint32_t*>(px + static_cast<std::ptrdiff_t>(y) * s->pitch);
      const std::uint32_t* in = frame.data() + row[static_cast<std::size_t>(y)] * kW;
      for (int x = 0; x < s->w; ++x) out[x] = in[col[static_cast<std::size_t>(x)]];
    }
    SDL_UpdateWindowSurface(window);
  }
};

struct RendererPath {
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  bool open(SDL_Window* window) {
    renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) return false;
    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer, &info);
    std::fprintf(stderr, "bare_loop: renderer %s\n", info.name);
    // This format has red in bits 16 to 23 and no alpha, the layout paint() packs, so frames
    // upload without conversion.
    texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, kW, kH);
    return texture != nullptr;
  }
  void show(const std::vector<std::uint32_t>& frame) {
    SDL_UpdateTexture(texture, nullptr, frame.data(), kW * 4);
    SDL_RenderClear(renderer);
    // Null rectangles stretch the whole texture over the whole window, 3 times across and 3.6
    // times down.
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
  }
};

}  // namespace

int main(int argc, char** argv) {
  // With SDL_MAIN_HANDLED SDL does not wrap main, so this has to come before SDL_Init.
  SDL_SetMainReady();
  const bool surface = argc > 1 && std::strcmp(argv[1], "surface") == 0;
  if (argc < 2 || (!surface && std::strcmp(argv[1], "renderer") != 0)) {
    std::fprintf(stderr, "usage: bare_loop surface|renderer [seconds]\n");
    return 2;
  }
  const double seconds = argc > 2 ? std::atof(argv[2]) : 0;  // 0: until the window is closed
  // SDL reads the hint when it makes the window's framebuffer, so it must be set before ok() first
  // asks for the surface.
  if (surface) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bare_loop: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("bare_loop", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        kWindowW, kWindowH, 0);
  SurfacePath sp{window, {}, {}};
  RendererPath rp;
  // The null test comes first, so neither path is given a missing window; only the chosen path is
  // set up.
  if (!window || (surface ? !sp.ok() : !rp.open(window))) {
    std::fprintf(stderr, "bare_loop: %s\n", SDL_GetError());
    return 1;
  }
  std::vector<std::uint32_t> frame(kW * kH);
  const Uint64 hz = SDL_GetPerformanceFrequency();
  const Uint64 start = SDL_GetPerformanceCounter();
  const Uint64 period = hz / 60;
  Uint64 next = start;
  bool quit = false;
  for (int n = 0; !quit; ++n) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) quit = true;
    if (seconds > 0 &&
        static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(hz) >=
            seconds)
      break;
    paint(frame, n);
    if (surface) {
      sp.show(frame);
    } else {
      rp.show(frame);
    }
    // The deadline advances from the last deadline, not from now, so rounding in the delays does
    // not add up. After a slow frame the loop skips waiting until it has caught up.
    next += period;
    const Uint64 now = SDL_GetPerformanceCounter();
    // The test also keeps the unsigned difference from wrapping. Milliseconds are cut down: 10.4
    // ms left asks for 10.
    if (next > now) SDL_Delay(static_cast<Uint32>((next - now) * 1000 / hz));
  }
  SDL_Quit();
  return 0;
}
