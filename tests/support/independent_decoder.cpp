// SPDX-License-Identifier: MIT
#include "support/independent_decoder.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace zv::test {

// Returns the first candidate whose probe exits with 0, trying the fixed path before the one found
// through PATH. The probe imports the library, so an interpreter without it is passed over.
std::string PythonWithPil() {
    for (const char* python : {"/usr/bin/python3", "python3"}) {
        const std::string probe = std::string(python) + " -c 'import PIL.Image' >/dev/null 2>&1";
        if (std::system(probe.c_str()) == 0) return python;
    }
    return "";
}

std::string DecodeWithPil(const std::string& python, const std::filesystem::path& file) {
    const auto scriptPath = file.parent_path() / "decode.py";
    // The stream is a temporary, closed at the end of this statement, so the whole script is on
    // disk before the child starts.
    std::ofstream(scriptPath) << "import sys\n"
                                 "from PIL import Image\n"
                                 "im = Image.open(sys.argv[1])\n"
                                 "print(im.format, im.mode, im.size[0], im.size[1])\n"
                                 "print(im.convert('RGB').tobytes().hex())\n";
    const std::string command = python + " '" + scriptPath.string() + "' '" + file.string() + "'";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
        // Waits for the child to end, so the script is no longer in use when it is removed.
        pclose(pipe);
    }
    std::filesystem::remove(scriptPath);
    return out;
}

}  // namespace zv::test
