// The mtllib lines of the output: a relative name is relative to the folder
// of the OBJ file, so when the output goes to another folder than the input,
// each name is rewritten to reach the same file from there.
#pragma once

#include <string>
#include <vector>

// inputPath and outputPath are the files' paths ("-": a standard stream,
// whose names stay as written). Absolute names stay as they are; a
// line of several names has each rewritten, unless the whole line names an
// existing file beside the input.
std::string RelocatedMaterialLibraries(const std::string& libraries, const std::string& inputPath,
                                       const std::string& outputPath);

// Each mtllib line of a file, in order.
std::vector<std::string> RelocatedMaterialLibraries(const std::vector<std::string>& lines, const std::string& inputPath,
                                                    const std::string& outputPath);
