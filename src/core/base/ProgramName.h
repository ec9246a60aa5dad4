#pragma once

// The names the user's settings and caches are filed under, set on the application at its start
// so that Qt's own settings and standard paths use the same folders.
namespace programname {

inline constexpr char organisation[] = "Keldorian";
inline constexpr char application[] = "keldorian";

} // namespace programname
