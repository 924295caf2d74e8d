// artgen: draws the client's pictures, bitmap fonts and sounds from the manifest at build time.
//
//   artgen --manifest tools/artgen/manifest.txt --out build/dev/assets --fonts DIR
//          [--lang assets/lang/en_EN.xml] [--stamp FILE]
//   artgen --gifts DIR      (the stand-in file server's gift animations instead)
//   artgen --standin-pictures DIR --fonts DIR   (the stand-in servers' activity pictures instead)
#include <cstdio>
#include <fstream>
#include <string>

#include "Generator.h"
#include "GiftFrames.h"
#include "StandinPictures.h"

int main(int argc, char** argv) {
    artgen::Generator::Options options;
    std::string stamp;
    if (argc == 3 && std::string(argv[1]) == "--gifts") {
        std::string error;
        if (!artgen::GiftFrames::write(argv[2], error)) {
            std::fprintf(stderr, "artgen: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    if (argc == 5 && std::string(argv[1]) == "--standin-pictures" && std::string(argv[3]) == "--fonts") {
        std::string error;
        if (!artgen::StandinPictures::write(argv[2], argv[4], error)) {
            std::fprintf(stderr, "artgen: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string key = argv[i];
        std::string value = argv[i + 1];
        if (key == "--manifest") {
            options.manifest = value;
        } else if (key == "--out") {
            options.output = value;
        } else if (key == "--fonts") {
            options.fontDir = value;
        } else if (key == "--lang") {
            options.languageFile = value;
        } else if (key == "--stamp") {
            stamp = value;
        } else {
            std::fprintf(stderr, "artgen: unknown option %s\n", key.c_str());
            return 2;
        }
    }
    if (options.manifest.empty() || options.output.empty() || options.fontDir.empty()) {
        std::fprintf(stderr,
                     "usage: artgen --manifest FILE --out DIR --fonts DIR [--lang FILE] [--stamp FILE]\n");
        return 2;
    }
    std::string error;
    if (!artgen::Generator::run(options, error)) {
        std::fprintf(stderr, "artgen: %s\n", error.c_str());
        return 1;
    }
    if (!stamp.empty()) {
        std::ofstream(stamp) << "done\n";
    }
    return 0;
}
