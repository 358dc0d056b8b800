/*
 * Checks the device service's screenshots by reading the written files back with a small PNG
 * decoder kept in this test. decode() walks the chunks, joins the image data and unpacks its
 * stored blocks into raw rows, which the screenshot test compares with the screen's size and
 * colour. It takes its checksums from the engine's own functions, so those are first tested
 * against known values. The last test covers screen settings and the requests to open a URL or
 * quit, which are read back from the device and the engine.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/device/device.h"
#include "platform/engine/device/png.h"
#include "platform/engine/engine.h"

namespace {

using eng::Device;
using eng::Engine;
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(std::string_view s) { return Bytes(s.begin(), s.end()); }

// PNG stores its integers with the most significant byte first; at + 3 must lie inside the buffer.
std::uint32_t be32(const Bytes& b, std::size_t at) {
    return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 |
           std::uint32_t{b[at + 2]} << 8 | b[at + 3];
}

struct Decoded {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    Bytes pixels;  // rows with their filter bytes
};

// Walks the file the way a reader does: signature, chunks with their CRCs, then the stored
// deflate blocks of the image data and their Adler-32.
Decoded decode(const Bytes& f) {
    Decoded d;
    const Bytes signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(f.size() > 8 && Bytes(f.begin(), f.begin() + 8) == signature);
    Bytes idat;
    std::vector<std::string> types;
    // A chunk takes at least 12 bytes: 4 of length, 4 of type and 4 of CRC. The walk starts at 8,
    // just past the signature.
    for (std::size_t at = 8; at + 12 <= f.size();) {
        const std::uint32_t len = be32(f, at);
        const std::string type(reinterpret_cast<const char*>(&f[at + 4]), 4);
        // The CRC covers the type and the data but not the length field, so the span starts 4
        // bytes in and the stored CRC follows it at at + 8 + len.
        const auto body = std::span(f).subspan(at + 4, len + 4);  // type and data
        EXPECT_EQ(be32(f, at + 8 + len), eng::png::crc32(body)) << type;
        types.push_back(type);
        if (type == "IHDR") {
            d.width = be32(f, at + 8);
            d.height = be32(f, at + 12);
            EXPECT_EQ(len, 13u);
            EXPECT_EQ(f[at + 16], 8);  // bit depth
            EXPECT_EQ(f[at + 17], 2);  // RGB
        }
        if (type == "IDAT") idat.insert(idat.end(), body.begin() + 4, body.end());
        at += 12 + len;
    }
    EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    EXPECT_GE(idat.size(), 6u);
    // EXPECT_GE does not stop the function, so this return keeps the indexing below within bounds.
    // Six bytes are the 2-byte zlib header and the 4-byte Adler-32.
    if (idat.size() < 6) return d;
    // The zlib header, read as one big-endian number, must divide by 31: 0x78 0x01 is 30721, or 31
    // * 991.
    EXPECT_EQ((idat[0] * 256 + idat[1]) % 31, 0);
    EXPECT_EQ(idat[0] & 0x0F, 8);  // deflate
    std::size_t at = 2;
    bool last = false;
    while (!last && at + 5 <= idat.size()) {
        last = idat[at] & 1;
        EXPECT_EQ((idat[at] >> 1) & 3, 0);  // stored
        // Deflate stores block lengths low byte first, unlike the PNG fields around them, and
        // follows each with its complement as a check.
        const unsigned len = idat[at + 1] | idat[at + 2] << 8;
        const unsigned nlen = idat[at + 3] | idat[at + 4] << 8;
        EXPECT_EQ(len ^ 0xFFFFu, nlen);
        d.pixels.insert(d.pixels.end(), idat.begin() + static_cast<long>(at) + 5,
                        idat.begin() + static_cast<long>(at + 5 + len));
        at += 5 + len;
    }
    EXPECT_TRUE(last);
    EXPECT_EQ(at + 4, idat.size());
    EXPECT_EQ(be32(idat, at), eng::png::adler32(d.pixels));
    return d;
}

Bytes readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    Bytes out(fs::file_size(p));
    in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return out;
}

TEST(Png, ChecksumsMatchKnownValues) {
    EXPECT_EQ(eng::png::crc32(bytesOf("123456789")), 0xCBF43926u);
    EXPECT_EQ(eng::png::crc32(bytesOf("")), 0u);
    EXPECT_EQ(eng::png::adler32(bytesOf("Wikipedia")), 0x11E60398u);
    // Long enough to need the modulo mid-way.
    const Bytes ff(100000, 0xFF);
    // Reducing at each byte keeps this reference sum within 32 bits; unreduced, b would reach
    // about 1.3e12 for 100000 bytes of 255.
    std::uint32_t a = 1, b = 0;
    for (const auto x : ff) {
        a = (a + x) % 65521;
        b = (b + a) % 65521;
    }
    EXPECT_EQ(eng::png::adler32(ff), b << 16 | a);
}

TEST(Device, ScreenshotIsAValidPngOfTheScreen) {
    Engine e;
    auto& d = e.service<Device>();
    const fs::path dir = fs::temp_directory_path() / ("device_test_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    d.setCaptureFolder(dir);
    d.setScreenColor(10, 200, 30);

    // 250x200 needs two stored blocks.
    for (const auto& [w, h] : {std::pair{7u, 3u}, std::pair{250u, 200u}, std::pair{1u, 1u}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        d.setScreenSize(static_cast<int>(w), static_cast<int>(h));
        const std::string name = "Shot-" + std::to_string(w) + ".png";
        ASSERT_TRUE(d.captureScreenshot(name));
        EXPECT_EQ(d.screenshots().back(), dir / name);
        const Decoded img = decode(readFile(dir / name));
        EXPECT_EQ(img.width, w);
        EXPECT_EQ(img.height, h);
        // A row is one filter byte and three bytes a pixel. At 250x200 that is 751 * 200 = 150200
        // bytes, more than the 65535 a stored block can hold, so decode() must join blocks.
        const std::size_t row = 1 + std::size_t{w} * 3;
        ASSERT_EQ(img.pixels.size(), row * h);
        const std::size_t last = img.pixels.size() - row;  // last row: filter 0, then colour
        EXPECT_EQ(img.pixels[last], 0);
        EXPECT_EQ(Bytes(img.pixels.end() - 3, img.pixels.end()), (Bytes{10, 200, 30}));
    }
    // A capture that cannot be written returns false and is not added to the list.
    EXPECT_FALSE(d.captureScreenshot(dir / "missing-folder" / "x.png"));
    EXPECT_EQ(d.screenshots().size(), 3u);
    fs::remove_all(dir);

    // Past 4K a capture is halved until it fits, keeping its shape.
    EXPECT_EQ(Device::captureSize(1920, 1080), (eng::Resolution{1920, 1080, 0}));
    EXPECT_EQ(Device::captureSize(3840, 2160), (eng::Resolution{3840, 2160, 0}));
    EXPECT_EQ(Device::captureSize(7680, 4320), (eng::Resolution{3840, 2160, 0}));
    // The limit goes by pixel count, not by side: 100000 * 100 is 10000000, above 3840 * 2160 =
    // 8294400, and one halving leaves 2500000.
    EXPECT_EQ(Device::captureSize(100000, 100), (eng::Resolution{50000, 50, 0}));
}

TEST(Device, SettingsKeepSaneValuesAndNothingLeavesTheMachine) {
    Engine e;
    auto& d = e.service<Device>();
    EXPECT_EQ(d.systemMemoryMB(), 4096);
    EXPECT_EQ(d.reachability(), eng::Reachability::ViaLocalArea);
    d.setScreenSize(0, 0);
    EXPECT_EQ(d.screenWidth(), 1920);
    EXPECT_EQ(d.screenHeight(), 1080);
    // Each side is judged by itself: the zero height keeps the old 1080 while the width changes.
    d.setScreenSize(1280, 0);
    EXPECT_EQ(d.screenWidth(), 1280);
    EXPECT_EQ(d.screenHeight(), 1080);

    d.openUrl("market://details?id=" + d.identifier());
    const std::vector<std::string> opened{"market://details?id=com.example.shooter"};
    EXPECT_EQ(d.openedUrls(), opened);
    EXPECT_FALSE(e.quitRequested());
    d.quit();
    EXPECT_TRUE(e.quitRequested());
}

}  // namespace
