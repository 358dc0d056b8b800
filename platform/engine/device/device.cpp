/*
 * Holds the parts of the simulated phone that need working out: screen size, calendar clock and
 * screen captures. The clock is kept as a base, the reading at engine real time 0, and now() adds
 * the engine's elapsed real time to it. A capture gets its size from captureSize(), its bytes from
 * the PNG encoder and its place from the capture folder.
 */
#include "platform/engine/device/device.h"

#include <algorithm>
#include <fstream>

#include "platform/engine/device/png.h"
#include "platform/engine/engine.h"

namespace eng {

namespace {
constexpr std::uint64_t kMaxCapturePixels = 3840ull * 2160ull;
}  // namespace

Device::Device(Engine& engine) : engine_(engine), wallStart_(std::chrono::system_clock::now()) {}

Device::WallTime Device::now() const {
    const auto since = std::chrono::duration<double>(engine_.time().realtimeSinceStartup());
    return wallStart_ + std::chrono::duration_cast<std::chrono::system_clock::duration>(since);
}

void Device::setNow(WallTime at) {
    const auto since = std::chrono::duration<double>(engine_.time().realtimeSinceStartup());
    // Works now() backwards: with 100 s of real time gone, the base becomes 100 s before the
    // wanted time, so the next reading matches it and runs on from there.
    wallStart_ = at - std::chrono::duration_cast<std::chrono::system_clock::duration>(since);
}

void Device::setScreenSize(int width, int height) {
    if (width > 0) width_ = width;
    if (height > 0) height_ = height;
}

void Device::setResolution(int width, int height, bool fullScreen) {
    setScreenSize(width, height);
    fullScreen_ = fullScreen;
}

Resolution Device::captureSize(int width, int height) {
    std::uint64_t w = static_cast<std::uint64_t>(std::max(width, 1));
    std::uint64_t h = static_cast<std::uint64_t>(std::max(height, 1));
    // An 8K screen, 7680x4320, fits after one halving. The floor of 1 keeps the short side of a
    // very thin screen from reaching zero.
    while (w * h > kMaxCapturePixels) {
        w = std::max<std::uint64_t>(w / 2, 1);
        h = std::max<std::uint64_t>(h / 2, 1);
    }
    return {static_cast<int>(w), static_cast<int>(h), 0};
}

bool Device::captureScreenshot(const std::filesystem::path& path) {
    const Resolution size = captureSize(width_, height_);
    const auto bytes = png::flatImage(static_cast<std::uint32_t>(size.width),
                                      static_cast<std::uint32_t>(size.height), color_.r,
                                      color_.g, color_.b);
    const auto target =
        path.is_absolute() || captureFolder_.empty() ? path : captureFolder_ / path;
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a late write error shows in the stream before the path is
    // recorded.
    out.close();
    if (!out) return false;
    screenshots_.push_back(target);
    return true;
}

void Device::quit() { engine_.quit(); }

}  // namespace eng
