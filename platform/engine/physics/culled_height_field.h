#pragma once
#include <vector>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

namespace eng::phys {

// Bullet's height field, which first asks whether the box it is given reaches the ground's
// heights under it at all. Bullet fetches every grid point under the box before it looks at
// the box's height, and a round flying high over a mission asked that of hundreds of points a
// step for triangles nowhere near it. The answer is the same: no triangle lies outside the
// lowest and highest heights of its cells.
class CulledHeightField : public btHeightfieldTerrainShape {
public:
    // `heights` is row after row of `columns` floats, read in place: it must outlive the shape.
    CulledHeightField(int columns, int rows, const float* heights, float lowest, float highest);

    void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                             const btVector3& aabbMax) const override;

    // False when no triangle can lie in the box (in the shape's own frame): it stays above or
    // below every height under it. A box off the grid is given the benefit of the doubt.
    bool reaches(const btVector3& aabbMin, const btVector3& aabbMax) const;

private:
    static constexpr int kChunk = 8;  // grid cells a side per chunk of kept lowest and highest
    const float* heights_;
    int columns_, rows_, chunkColumns_, chunkRows_;
    std::vector<float> chunkLow_, chunkHigh_;
};

}  // namespace eng::phys
