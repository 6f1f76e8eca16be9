// The least that any program spends on the game's picture: a 320 x 240 picture that changes every frame, doubled to
// 640 x 480 and presented 24 times a second through SDL, and nothing else. The screens of the game are measured as
// multiples of what this takes. It runs until its window is closed or it is killed.

#include <SDL.h>

#include <cstdint>
#include <cstdlib>

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr std::uint32_t kFramesPerSecond = 24;
constexpr std::uint32_t kMillisecondsPerSecond = 1000;

/// A picture that differs in every pixel from the last one.
void Paint(std::uint32_t* picture, std::uint32_t frame) {
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            picture[y * kWidth + x] = (static_cast<std::uint32_t>(x + y) + frame) * 0x010203U;
}

void Double(const std::uint32_t* picture, SDL_Surface& screen) {
    auto* rows = static_cast<std::uint8_t*>(screen.pixels);
    for (int y = 0; y < kHeight; ++y) {
        const std::uint32_t* from = picture + y * kWidth;
        auto* upper = reinterpret_cast<std::uint32_t*>(rows + 2 * y * screen.pitch);
        auto* lower = reinterpret_cast<std::uint32_t*>(rows + (2 * y + 1) * screen.pitch);
        for (int x = 0; x < kWidth; ++x) {
            upper[2 * x] = upper[2 * x + 1] = from[x];
            lower[2 * x] = lower[2 * x + 1] = from[x];
        }
    }
}

bool WindowClosed() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
        if (event.type == SDL_QUIT)
            return true;
    return false;
}

} // namespace

int main(int /*argc*/, char** /*argv*/) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return EXIT_FAILURE;
    SDL_Surface* screen = SDL_SetVideoMode(2 * kWidth, 2 * kHeight, 32, SDL_SWSURFACE);
    if (screen == nullptr || screen->format->BytesPerPixel != sizeof(std::uint32_t))
        return EXIT_FAILURE;
    static std::uint32_t picture[kWidth * kHeight];
    const std::uint32_t start = SDL_GetTicks();
    for (std::uint32_t frame = 0; !WindowClosed(); ++frame) {
        Paint(picture, frame);
        SDL_LockSurface(screen);
        Double(picture, *screen);
        SDL_UnlockSurface(screen);
        SDL_UpdateRect(screen, 0, 0, 0, 0);
        const std::uint32_t due = start + (frame + 1) * kMillisecondsPerSecond / kFramesPerSecond;
        if (const std::uint32_t now = SDL_GetTicks(); due > now)
            SDL_Delay(due - now);
    }
    SDL_Quit();
    return EXIT_SUCCESS;
}
