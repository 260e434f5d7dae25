// A fresh in-process host per test, bound to the API slots, and a recording
// melt core to run on it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/scene/Host.h"
#include "host/scene/MeshData.h"
#include "tests/mesh/RecordingMeltCore.h"

class MeltTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    vornhost::Host& host() { return vornhost::CurrentHost(); }
    // A new polyhedron in the scene, selected.
    tsxHandle AddSelected(const vornhost::MeshData& mesh, int typeCode = tsxTypePolyhedron);
    // As btnselClick's copy: added by the extension, in the scene, selected.
    tsxHandle AddExtensionCopy(const vornhost::MeshData& mesh);
    vornhost::MeshData Read(tsxHandle object) const;
    std::vector<tsxHandle> Scene() { return host().members(); }
    // From now on hostCalls records every host call.
    void RecordCalls();

    RecordingMeltCore core;
    std::vector<std::string> hostCalls;
};
