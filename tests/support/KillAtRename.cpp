// Loaded into a program with LD_PRELOAD, this ends it with SIGKILL right after its Nth rename,
// as a crash or a kill at that moment would, with nothing in the program itself to make it:
//   KELDORIAN_KILL_AT_RENAME=N      the rename after which the program is killed;
//   KELDORIAN_KILL_RENAMES_TO=TEXT  when set, only renames whose new name ends with TEXT count.
// Only renames that succeed count.

#include <dlfcn.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<long> counted{0};

bool counts(const char* to)
{
    const char* ending = std::getenv("KELDORIAN_KILL_RENAMES_TO");
    if (ending == nullptr || *ending == '\0')
        return true;
    const size_t length = std::strlen(to);
    const size_t endingLength = std::strlen(ending);
    return length >= endingLength && std::strcmp(to + length - endingLength, ending) == 0;
}

int afterRename(int result, const char* to)
{
    const char* at = std::getenv("KELDORIAN_KILL_AT_RENAME");
    if (result == 0 && at != nullptr && counts(to) && ++counted == std::atol(at))
        std::raise(SIGKILL);
    return result;
}

template <typename Function>
Function real(const char* name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int rename(const char* from, const char* to) noexcept
{
    static const auto next = real<int (*)(const char*, const char*)>("rename");
    return afterRename(next(from, to), to);
}

extern "C" int renameat(int fromFolder, const char* from, int toFolder, const char* to) noexcept
{
    static const auto next = real<int (*)(int, const char*, int, const char*)>("renameat");
    return afterRename(next(fromFolder, from, toFolder, to), to);
}

extern "C" int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags) noexcept
{
    static const auto next = real<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
    return afterRename(next(fromFolder, from, toFolder, to, flags), to);
}
