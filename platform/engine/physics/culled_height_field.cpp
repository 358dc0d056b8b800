#include "platform/engine/physics/culled_height_field.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng::phys {

CulledHeightField::CulledHeightField(int columns, int rows, const float* heights, float lowest,
                                     float highest)
    : btHeightfieldTerrainShape(columns, rows, heights, lowest, highest, 1, false),
      heights_(heights), columns_(columns), rows_(rows),
      chunkColumns_((columns - 1 + kChunk - 1) / kChunk), chunkRows_((rows - 1 + kChunk - 1) / kChunk) {
    const std::size_t chunks = static_cast<std::size_t>(std::max(0, chunkColumns_ * chunkRows_));
    chunkLow_.assign(chunks, std::numeric_limits<float>::max());
    chunkHigh_.assign(chunks, std::numeric_limits<float>::lowest());
    // A cell's points belong to the chunks of every cell they corner, so each chunk's range
    // holds all its triangles.
    for (int j = 0; j < rows_; ++j)
        for (int i = 0; i < columns_; ++i) {
            const float h = heights_[static_cast<std::size_t>(j) * static_cast<std::size_t>(columns_) + i];
            for (int cj = std::max(0, (j - 1) / kChunk); cj <= std::min(chunkRows_ - 1, j / kChunk); ++cj)
                for (int ci = std::max(0, (i - 1) / kChunk); ci <= std::min(chunkColumns_ - 1, i / kChunk); ++ci) {
                    const std::size_t c = static_cast<std::size_t>(cj * chunkColumns_ + ci);
                    chunkLow_[c] = std::min(chunkLow_[c], h);
                    chunkHigh_[c] = std::max(chunkHigh_[c], h);
                }
        }
}

bool CulledHeightField::reaches(const btVector3& aabbMin, const btVector3& aabbMax) const {
    // Into grid units, as the library reads the box: x and z count cells, y is a raw height.
    const btVector3 inverse(1.0f / m_localScaling.x(), 1.0f / m_localScaling.y(), 1.0f / m_localScaling.z());
    const btVector3 lo = aabbMin * inverse + m_localOrigin;
    const btVector3 hi = aabbMax * inverse + m_localOrigin;
    if (chunkColumns_ <= 0 || chunkRows_ <= 0 || hi.x() < 0.0f || hi.z() < 0.0f ||
        lo.x() > static_cast<float>(columns_ - 1) || lo.z() > static_cast<float>(rows_ - 1))
        return true;
    const auto chunkOf = [](float v, int count) {
        return std::clamp(static_cast<int>(std::floor(v)) / kChunk, 0, count - 1);
    };
    // The chunks first: a box well clear of the ground is told so from one or two of them.
    float low = std::numeric_limits<float>::max(), high = std::numeric_limits<float>::lowest();
    for (int cj = chunkOf(lo.z() - 1.0f, chunkRows_); cj <= chunkOf(hi.z() + 1.0f, chunkRows_); ++cj)
        for (int ci = chunkOf(lo.x() - 1.0f, chunkColumns_); ci <= chunkOf(hi.x() + 1.0f, chunkColumns_); ++ci) {
            const std::size_t c = static_cast<std::size_t>(cj * chunkColumns_ + ci);
            low = std::min(low, chunkLow_[c]);
            high = std::max(high, chunkHigh_[c]);
        }
    if (lo.y() > high || hi.y() < low) return false;
    // Then, for a small box (a round's sweep), the grid points of the cells it covers, a
    // cell's margin round.
    const auto point = [](float v, int count) { return std::clamp(static_cast<int>(v), 0, count - 1); };
    const int i0 = point(std::floor(lo.x()) - 1.0f, columns_), i1 = point(std::ceil(hi.x()) + 1.0f, columns_);
    const int j0 = point(std::floor(lo.z()) - 1.0f, rows_), j1 = point(std::ceil(hi.z()) + 1.0f, rows_);
    if ((i1 - i0 + 1) * (j1 - j0 + 1) > kChunk * kChunk) return true;
    low = std::numeric_limits<float>::max();
    high = std::numeric_limits<float>::lowest();
    for (int j = j0; j <= j1; ++j)
        for (int i = i0; i <= i1; ++i) {
            const float h = heights_[static_cast<std::size_t>(j) * static_cast<std::size_t>(columns_) + i];
            low = std::min(low, h);
            high = std::max(high, h);
        }
    return lo.y() <= high && hi.y() >= low;
}

void CulledHeightField::processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                                            const btVector3& aabbMax) const {
    if (reaches(aabbMin, aabbMax)) btHeightfieldTerrainShape::processAllTriangles(callback, aabbMin, aabbMax);
}

}  // namespace eng::phys
