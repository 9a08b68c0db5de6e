#pragma once
// Small texts the service screens show under their entries.
#include <cstdint>
#include <string>

namespace dv::stores {

/// A Unix time in milliseconds as local "YYYY-MM-DD HH:MM".
std::string localDateTime(int64_t unixMs);
/// A played time: "45 s", "30 min", "2 h 5 min".
std::string playedTime(int64_t ms);

}  // namespace dv::stores
