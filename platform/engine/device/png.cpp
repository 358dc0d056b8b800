/*
 * Builds a PNG byte by byte, without a compression library. flatImage() makes one row, repeats it
 * into a zlib stream of stored blocks while summing the same bytes, then wraps header, pixels and
 * end mark in chunks that each carry a CRC. Both checksums accept an earlier result, so data can
 * be fed to them in pieces.
 */
#include "platform/engine/device/png.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string_view>

namespace eng::png {

namespace {

constexpr std::array<std::uint32_t, 256> makeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        // Handles one bit at a time, lowest first; the constant is the CRC-32 polynomial in
        // reversed bit order, mixed in when the bit shifted out is 1.
        for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
constexpr auto kCrcTable = makeCrcTable();

// Highest byte first, as PNG and the zlib trailer require: 0x01020304 goes out as 01 02 03 04.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

void chunk(std::vector<std::uint8_t>& out, std::string_view type,
           std::span<const std::uint8_t> data) {
    put32(out, static_cast<std::uint32_t>(data.size()));
    // Taken after the length is written, because the CRC covers the type and data but not the
    // length.
    const std::size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    put32(out, crc32(std::span(out).subspan(start)));
}

}  // namespace

std::uint32_t crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc) {
    // Undoes the inversion made on return, so an earlier result passed in carries on where it
    // stopped.
    crc = ~crc;
    for (const std::uint8_t b : bytes) crc = kCrcTable[(crc ^ b) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

std::uint32_t adler32(std::span<const std::uint8_t> bytes, std::uint32_t adler) {
    constexpr std::uint32_t kMod = 65521;
    std::uint32_t a = adler & 0xFFFFu;
    std::uint32_t b = adler >> 16;
    // 5552 bytes is the longest run whose sums cannot overflow 32 bits.
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t end = std::min(bytes.size(), i + 5552);
        for (; i < end; ++i) {
            a += bytes[i];
            b += a;
        }
        a %= kMod;
        b %= kMod;
    }
    return (b << 16) | a;
}

std::vector<std::uint8_t> flatImage(std::uint32_t width, std::uint32_t height, std::uint8_t r,
                                    std::uint8_t g, std::uint8_t b) {
    if (width == 0 || height == 0) throw std::invalid_argument("png: empty image");
    // Each row: filter type 0, then the pixels.
    const std::size_t rowBytes = 1 + std::size_t{width} * 3;
    std::vector<std::uint8_t> row(rowBytes);
    for (std::size_t x = 0; x < width; ++x) {
        row[1 + x * 3] = r;
        row[2 + x * 3] = g;
        row[3 + x * 3] = b;
    }
    const std::size_t total = rowBytes * height;

    // The pixel stream is the row over and over; copy it straight into stored blocks.
    constexpr std::size_t kBlock = 65535;
    std::vector<std::uint8_t> z;
    // Five header bytes for each full block; the spare 16 cover the two stream bytes, a last
    // partial block's header and the four checksum bytes.
    z.reserve(total + total / kBlock * 5 + 16);
    z.push_back(0x78);  // deflate, 32 KiB window
    z.push_back(0x01);  // no preset dictionary, fastest; 0x7801 is a multiple of 31
    std::uint32_t adler = 1;
    for (std::size_t at = 0; at < total;) {
        const std::size_t n = std::min(kBlock, total - at);
        z.push_back(at + n == total ? 1 : 0);  // BFINAL, BTYPE 00 (stored)
        const auto len = static_cast<std::uint16_t>(n);
        // A stored block gives its length and then the complement, low bytes first: 65535 goes out
        // as FF FF 00 00.
        const auto nlen = static_cast<std::uint16_t>(~len);
        z.push_back(static_cast<std::uint8_t>(len));
        z.push_back(static_cast<std::uint8_t>(len >> 8));
        z.push_back(static_cast<std::uint8_t>(nlen));
        z.push_back(static_cast<std::uint8_t>(nlen >> 8));
        for (const std::size_t end = at + n; at < end;) {
            // Blocks can start in the middle of a row. With 7-byte rows (width 2), the second
            // block starts at 65535, which is offset 1, so its first piece is 6 bytes.
            const std::size_t offset = at % rowBytes;
            const std::size_t piece = std::min(rowBytes - offset, end - at);
            const auto* from = row.data() + offset;
            adler = adler32(std::span(from, piece), adler);
            z.insert(z.end(), from, from + piece);
            at += piece;
        }
    }
    put32(z, adler);

    std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    put32(header, width);
    put32(header, height);
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, deflate, no filter, no interlace
    chunk(out, "IHDR", header);
    chunk(out, "IDAT", z);
    chunk(out, "IEND", {});
    return out;
}

}  // namespace eng::png
