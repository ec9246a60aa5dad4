// The yardstick for a diff of one mod: libzip opening the mod and the game's archives and
// reading every member of the mod and each archive's copy of it, found by its name.

#include <zip.h>

#include <cstdio>
#include <vector>

namespace {

// Reads the member whole; false when it cannot be read.
bool readWhole(zip_t* archive, zip_int64_t index)
{
    zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(index), 0);
    if (!file)
        return false;
    char buffer[65536];
    while (zip_fread(file, buffer, sizeof buffer) > 0) {
    }
    zip_fclose(file);
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: read_members MOD [ARCHIVE...]\n");
        return 2;
    }
    std::vector<zip_t*> archives;
    for (int i = 1; i < argc; ++i) {
        int error = 0;
        zip_t* archive = zip_open(argv[i], ZIP_RDONLY, &error);
        if (!archive) {
            std::fprintf(stderr, "cannot open %s\n", argv[i]);
            return 1;
        }
        archives.push_back(archive);
    }
    const zip_int64_t count = zip_get_num_entries(archives[0], 0);
    long read = 0;
    for (zip_int64_t entry = 0; entry < count; ++entry) {
        read += readWhole(archives[0], entry);
        const char* name = zip_get_name(archives[0], zip_uint64_t(entry), 0);
        for (size_t other = 1; other < archives.size(); ++other) {
            const zip_int64_t found = zip_name_locate(archives[other], name, 0);
            if (found >= 0)
                read += readWhole(archives[other], found);
        }
    }
    for (zip_t* archive : archives)
        zip_discard(archive);
    std::printf("%ld members read\n", read);
    return 0;
}
