#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/service.h"

namespace eng {

class Engine;

enum class Reachability { NotReachable, ViaCarrier, ViaLocalArea };

struct Resolution {
    int width = 0;
    int height = 0;
    int refreshRate = 60;
    bool operator==(const Resolution&) const = default;
};

// The phone the game runs on, as settings the runner and tests choose. Nothing here reaches
// the real machine except screen captures, which are files.
class Device : public Service {
public:
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSleep = -2;

    explicit Device(Engine& engine);

    int systemMemoryMB() const { return memoryMB_; }
    void setSystemMemoryMB(int mb) { memoryMB_ = mb; }

    // Never zero: a zero or negative side keeps the old one.
    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }
    void setScreenSize(int width, int height);
    float aspect() const { return static_cast<float>(width_) / static_cast<float>(height_); }
    const std::vector<Resolution>& resolutions() const { return resolutions_; }
    void setResolutions(std::vector<Resolution> list) { resolutions_ = std::move(list); }
    // What the game renders at: the screen takes that size (a side of zero or less keeps the
    // old one, as setScreenSize does).
    void setResolution(int width, int height, bool fullScreen);
    bool fullScreen() const { return fullScreen_; }

    Reachability reachability() const { return reachability_; }
    void setReachability(Reachability r) { reachability_ = r; }
    glm::vec3 acceleration() const { return acceleration_; }
    void setAcceleration(glm::vec3 a) { acceleration_ = a; }

    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    int qualityLevel() const { return quality_; }
    void setQualityLevel(int level) { quality_ = level; }
    int sleepTimeout() const { return sleepTimeout_; }
    void setSleepTimeout(int timeout) { sleepTimeout_ = timeout; }

    void vibrate() { ++vibrations_; }
    void vibrate(std::int64_t milliseconds) {
        ++vibrations_;
        lastVibrationMs_ = milliseconds;
    }
    int vibrations() const { return vibrations_; }
    // How long the last timed vibration was asked to last.
    std::int64_t lastVibrationMs() const { return lastVibrationMs_; }

    const std::string& productName() const { return productName_; }
    void setProductName(std::string name) { productName_ = std::move(name); }
    const std::string& identifier() const { return identifier_; }
    void setIdentifier(std::string id) { identifier_ = std::move(id); }
    // The app store's details page; the identifier follows it.
    const std::string& storePageAddress() const { return storePage_; }
    void setStorePageAddress(std::string address) { storePage_ = std::move(address); }

    // Writes a PNG of the screen's size in one flat colour. Relative paths land in the capture
    // folder. Screens past 4K are halved until they fit, keeping the shape, so a capture stays
    // a few megabytes. False (and nothing recorded) when the file cannot be written.
    bool captureScreenshot(const std::filesystem::path& path);
    // The image size a capture of that screen gets.
    static Resolution captureSize(int width, int height);
    const std::vector<std::filesystem::path>& screenshots() const { return screenshots_; }
    const std::filesystem::path& captureFolder() const { return captureFolder_; }
    void setCaptureFolder(std::filesystem::path folder) { captureFolder_ = std::move(folder); }
    void setScreenColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) { color_ = {r, g, b}; }

    // Recorded, never launched.
    void openUrl(std::string url) { urls_.push_back(std::move(url)); }
    const std::vector<std::string>& openedUrls() const { return urls_; }

    void quit();

    // The calendar's clock: the machine's by default, or set by the runner and tests. It runs
    // on with the engine's real time, so simulated sessions age it as they play.
    using WallTime = std::chrono::system_clock::time_point;
    WallTime now() const;
    void setNow(WallTime at);

private:
    struct Rgb {
        std::uint8_t r, g, b;
    };

    Engine& engine_;
    int memoryMB_ = 4096;
    int width_ = 1920;
    int height_ = 1080;
    bool fullScreen_ = true;
    std::vector<Resolution> resolutions_{{1920, 1080, 60}};
    Reachability reachability_ = Reachability::ViaLocalArea;
    glm::vec3 acceleration_{0.0f};
    int targetFrameRate_ = -1;  // the platform's default
    int quality_ = 0;
    int sleepTimeout_ = kSystemSleep;
    int vibrations_ = 0;
    std::int64_t lastVibrationMs_ = 0;
    std::string productName_ = "Shooter";
    std::string identifier_ = "com.example.shooter";
    std::string storePage_ = "market://details?id=";
    std::filesystem::path captureFolder_;
    Rgb color_{0, 0, 0};
    std::vector<std::filesystem::path> screenshots_;
    std::vector<std::string> urls_;
    WallTime wallStart_;  // what now() read at real time 0
};

}  // namespace eng
