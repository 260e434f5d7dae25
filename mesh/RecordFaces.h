// The host's face records as the ring walk reads them, in place.
#pragma once

#include <cstdint>

#include "mesh/FirstCornerTable.h"
#include "tsxapi/TsxRecords.h"

// Keeps only the caller's pointer array and the count, so both the array and the records must
// outlive it; At checks no range.
class RecordFaces {
public:
    struct Face {
        const FaceRecord* record;

        int CornerCount() const { return record->cornerCount; }
        int32_t Vertex(int c) const { return record->corners[c].vertexIndex; }
        int32_t Adjacent(int c) const { return record->corners[c].adjacentFace; }
        // Without the leading :: the name would find this one-argument member instead of the free
        // function.
        int FirstCornerOf(int32_t v) const { return ::FirstCornerOf(record, v); }
    };

    RecordFaces(FaceRecord* const* faces, int32_t count) : faces_(faces), count_(count) {}
    int32_t Count() const { return count_; }
    Face At(int32_t f) const { return {faces_[f]}; }

private:
    FaceRecord* const* faces_;
    int32_t count_;
};
