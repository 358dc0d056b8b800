#include "platform/engine/device/device.h"

#include <algorithm>
#include <fstream>

#include "platform/engine/device/png.h"
#include "platform/engine/engine.h"

namespace eng {

namespace {
constexpr std::uint64_t kMaxCapturePixels = 3840ull * 2160ull;
}  // namespace

Device::Device(Engine& engine) : engine_(engine) {}

void Device::setScreenSize(int width, int height) {
    if (width > 0) width_ = width;
    if (height > 0) height_ = height;
}

bool Device::captureScreenshot(const std::filesystem::path& path) {
    auto w = static_cast<std::uint32_t>(width_);
    auto h = static_cast<std::uint32_t>(height_);
    while (std::uint64_t{w} * h > kMaxCapturePixels) {
        w = std::max(w / 2, 1u);
        h = std::max(h / 2, 1u);
    }
    const auto bytes = png::flatImage(w, h, color_.r, color_.g, color_.b);
    const auto target = path.is_absolute() || captureFolder_.empty() ? path : captureFolder_ / path;
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) return false;
    screenshots_.push_back(target);
    return true;
}

void Device::quit() { engine_.quit(); }

}  // namespace eng
