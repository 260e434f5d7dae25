// Face records built in the test's own memory, as the host lays them out,
// for the parts that read faces without a host.
#pragma once

#include <cstdint>
#include <vector>

#include "tsxapi/TsxRecords.h"

class OwnFaces {
public:
    // Each face lists its vertices; every adjacentFace is -1.
    explicit OwnFaces(const std::vector<std::vector<int32_t>>& faces) : corners_(faces.size()), records_(faces.size()) {
        for (std::size_t f = 0; f < faces.size(); ++f) {
            for (int32_t v : faces[f]) corners_[f].push_back(CornerRecord{v, 0, -1, 0});
            records_[f].cornerCount = static_cast<int16_t>(faces[f].size());
            records_[f].corners = corners_[f].empty() ? nullptr : corners_[f].data();
            pointers_.push_back(&records_[f]);
        }
    }
    FaceRecord** data() { return pointers_.data(); }
    int32_t count() const { return static_cast<int32_t>(pointers_.size()); }
    FaceRecord& operator[](int f) { return records_[f]; }

private:
    std::vector<std::vector<CornerRecord>> corners_;
    std::vector<FaceRecord> records_;
    std::vector<FaceRecord*> pointers_;
};
