// Writes DATA_DIR/manifest.txt: every data file with its size and SHA-256.
#include <cstdio>
#include <string>

#include "DataManifest.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: datamanifest DATA_DIR\n");
        return 2;
    }
    std::string error;
    if (!DataManifest::write(argv[1], error)) {
        fprintf(stderr, "datamanifest: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
