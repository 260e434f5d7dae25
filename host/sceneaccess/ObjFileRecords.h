// What each OBJ file opened into the scene carried beyond its mesh, kept by
// the host program for the export of that object and of what is made from it.
#pragma once

#include <map>
#include <utility>

#include "obj/CarriedObj.h"
#include "tsxapi/TsxApi.h"

namespace vornhost {

class ObjFileRecords {
public:
    void Remember(tsxHandle object, CarriedObj carried) {
        records_.insert_or_assign(object, std::move(carried));
        lastOpened_ = object;
    }

    // The object's own record; for an object that no file made (an
    // extension's result, the host's quad divide), that of the file opened
    // last; null before any file was opened.
    const CarriedObj* For(tsxHandle object) const {
        auto found = records_.find(object);
        if (found == records_.end()) found = records_.find(lastOpened_);
        return found == records_.end() ? nullptr : &found->second;
    }

private:
    std::map<tsxHandle, CarriedObj> records_;  // handles are never given twice
    tsxHandle lastOpened_ = 0;
};

}  // namespace vornhost
