#pragma once

// The program's version, as the build gives it from the project's own version,
// so that it is written in one place.
namespace keldorian {

inline constexpr char version[] = KELDORIAN_VERSION;

} // namespace keldorian
