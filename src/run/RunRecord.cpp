/*
 * Turns a run record into bytes and back, and works out the car's pose at a given time from its
 * saved poses. Encoding appends each field in a fixed order and closes with a checksum; decoding
 * tests the header and checksum first, then reads the fields in the same order. No field names or
 * tags are stored, so the two functions must change together, and a changed layout needs a new
 * format version. Loading a file adds only the file reading in front of decoding.
 */
#include "run/RunRecord.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "platform/core/RegularFile.h"

namespace dv {

namespace {

constexpr char kMagic[4] = {'D', 'V', 'R', 'P'};
// A frame holds at most this many presses, a record at most this many buttons and frames:
// anything beyond is a damaged file, not a long run.
constexpr size_t kMaxPresses = 255;
constexpr size_t kMaxButtons = 4096;
// Also caps poses and advert events. 4194304 frames at 60 a second are about 19 hours. The counts
// are 32-bit, so decode tests them before sizing a vector; otherwise a bad count could ask for
// billions of elements.
constexpr uint32_t kMaxFrames = 1u << 22;
// Records of this format have no advert events.
constexpr uint16_t kFirstFormatVersion = 1;

// Copies values as they lie in memory, without padding between them. The type named at each put
// sets the width on disk, and the matching get must name the same one.
class Writer {
 public:
  template <typename T>
  void put(T v) {
    char b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    out.append(b, sizeof(T));
  }
  // A 16-bit length, then the bytes. Both are cut at 65535, so the length always agrees with what
  // follows: a text of 70000 bytes is stored as its first 65535.
  void text(const std::string& s) {
    put<uint16_t>(static_cast<uint16_t>(std::min<size_t>(s.size(), 0xffff)));
    out.append(s.data(), std::min<size_t>(s.size(), 0xffff));
  }
  std::string out;
};

// Thrown while the fields are read and caught in decode, which puts its text in brackets in the
// error message.
struct Damaged : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Keeps a view, not a copy, so the bytes must outlive it. at_ moves only after a length check and
// never passes the end, which keeps the unsigned size minus at_ from wrapping.
class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}
  template <typename T>
  T get() {
    if (in_.size() - at_ < sizeof(T)) throw Damaged("it ends too early");
    T v;
    // Fields are packed, so a value may start at an unaligned address; copying it out is valid
    // where a pointer cast would not be.
    std::memcpy(&v, in_.data() + at_, sizeof(T));
    at_ += sizeof(T);
    return v;
  }
  std::string text() {
    auto n = get<uint16_t>();
    if (in_.size() - at_ < n) throw Damaged("it ends too early");
    std::string s(in_.substr(at_, n));
    at_ += n;
    return s;
  }
  bool done() const { return at_ == in_.size(); }

 private:
  std::string_view in_;
  size_t at_ = 0;
};

}  // namespace

uint64_t fnv1a(std::string_view bytes) {
  uint64_t h = 14695981039346656037ull;
  // Unsigned, so that bytes above 127 are not sign-extended before the xor. The product wraps
  // modulo 2^64, as the hash intends.
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

std::string RunRecord::encode() const {
  Writer w;
  w.out.append(kMagic, 4);
  w.put<uint16_t>(kFormatVersion);
  w.text(gameVersion);
  w.text(level);
  w.put<uint64_t>(levelHash);
  w.text(car);
  w.put<uint16_t>(static_cast<uint16_t>(loadout.size()));
  for (const auto& [item, value] : loadout) {
    w.text(item);
    w.put<int32_t>(value);
  }
  w.put<uint8_t>(autopilot ? 1 : 0);
  w.put<uint64_t>(seed);
  w.put<float>(clock.timeScale);
  w.put<double>(clock.time);
  w.put<double>(clock.unscaledTime);
  w.put<double>(clock.levelLoadTime);
  w.put<double>(clock.fixedTime);
  w.put<double>(clock.accumulator);
  // Widened to 64 bits because the size of long differs between platforms.
  w.put<int64_t>(clock.frameCount);
  w.put<uint8_t>(finished ? 1 : 0);
  w.put<double>(finishTime);
  w.put<int32_t>(finishSeconds);
  w.put<int32_t>(kills);
  w.put<int32_t>(money);
  w.put<uint16_t>(static_cast<uint16_t>(input.buttons.size()));
  for (const auto& name : input.buttons) w.text(name);
  w.put<uint32_t>(static_cast<uint32_t>(input.frames.size()));
  for (const RecordedFrame& f : input.frames) {
    w.put<float>(f.dt);
    size_t n = std::min(f.presses.size(), kMaxPresses);
    w.put<uint8_t>(static_cast<uint8_t>(n));
    for (size_t i = 0; i < n; ++i) {
      const RecordedPress& p = f.presses[i];
      // The top bit holds beforeFrame and the low seven the action: action 2 before the frame is
      // stored as 0x82.
      w.put<uint8_t>(static_cast<uint8_t>(static_cast<uint8_t>(p.action) | (p.beforeFrame ? 0x80 : 0)));
      w.put<uint16_t>(p.button);
    }
  }
  w.put<uint32_t>(static_cast<uint32_t>(poses.size()));
  for (const CarPose& p : poses)
    for (float v : {p.time, p.x, p.y, p.angle, p.frontX, p.frontY, p.frontAngle, p.backX, p.backY, p.backAngle})
      w.put<float>(v);
  w.put<uint32_t>(static_cast<uint32_t>(adverts.size()));
  for (const RecordedAdvert& a : adverts) {
    w.put<uint32_t>(a.frame);
    w.put<uint8_t>(static_cast<uint8_t>(static_cast<uint8_t>(a.event) | (a.atRequest ? 0x80 : 0)));
  }
  // The hash is computed before put appends it, so it covers every byte but its own eight.
  w.put<uint64_t>(fnv1a(w.out));
  return std::move(w.out);
}

std::optional<RunRecord> RunRecord::decode(std::string_view bytes, const std::string& source, std::string* error) {
  auto failWith = [&](const std::string& why) -> std::optional<RunRecord> {
    if (error) *error = source + ": " + why;
    return std::nullopt;
  };
  // 14 bytes are the magic, the version and the checksum. With fewer, the subtraction of 8 and the
  // skip of 6 below could run out of range.
  if (bytes.size() < 4 + 2 + 8 || std::memcmp(bytes.data(), kMagic, 4) != 0)
    return failWith("not a Dravolt run record");
  uint16_t version;
  std::memcpy(&version, bytes.data() + 4, 2);
  // Tested ahead of the checksum, so a record of another format is reported as that and not as
  // damaged.
  if (version != kFormatVersion && version != kFirstFormatVersion)
    return failWith("a run record of format " + std::to_string(version) + ", this game reads format " +
                    std::to_string(kFormatVersion));
  uint64_t stored;
  std::memcpy(&stored, bytes.data() + bytes.size() - 8, 8);
  std::string_view body = bytes.substr(0, bytes.size() - 8);
  if (fnv1a(body) != stored) return failWith("the record is damaged (its checksum does not match)");
  try {
    Reader r(body.substr(6));
    RunRecord rec;
    rec.gameVersion = r.text();
    rec.level = r.text();
    rec.levelHash = r.get<uint64_t>();
    rec.car = r.text();
    for (auto n = r.get<uint16_t>(); n > 0; --n) {
      // Read in its own statement: the evaluation order of function arguments is unspecified, and
      // the name must be read before its value.
      std::string item = r.text();
      rec.loadout.emplace_back(std::move(item), r.get<int32_t>());
    }
    rec.autopilot = r.get<uint8_t>() != 0;
    rec.seed = r.get<uint64_t>();
    rec.clock.timeScale = r.get<float>();
    rec.clock.time = r.get<double>();
    rec.clock.unscaledTime = r.get<double>();
    rec.clock.levelLoadTime = r.get<double>();
    rec.clock.fixedTime = r.get<double>();
    rec.clock.accumulator = r.get<double>();
    rec.clock.frameCount = static_cast<long>(r.get<int64_t>());
    rec.finished = r.get<uint8_t>() != 0;
    rec.finishTime = r.get<double>();
    rec.finishSeconds = r.get<int32_t>();
    rec.kills = r.get<int32_t>();
    rec.money = r.get<int32_t>();
    auto buttons = r.get<uint16_t>();
    if (buttons > kMaxButtons) throw Damaged("too many buttons");
    for (uint16_t i = 0; i < buttons; ++i) rec.input.buttons.push_back(r.text());
    auto frames = r.get<uint32_t>();
    if (frames > kMaxFrames) throw Damaged("too many frames");
    rec.input.frames.resize(frames);
    for (RecordedFrame& f : rec.input.frames) {
      f.dt = r.get<float>();
      for (auto n = r.get<uint8_t>(); n > 0; --n) {
        auto kind = r.get<uint8_t>();
        RecordedPress p;
        p.beforeFrame = (kind & 0x80) != 0;
        kind &= 0x7f;
        if (kind > static_cast<uint8_t>(ButtonAction::ReleaseWithoutClick)) throw Damaged("an unknown kind of press");
        p.action = static_cast<ButtonAction>(kind);
        p.button = r.get<uint16_t>();
        // Presses refer to buttons by index, so an accepted record has no index outside its name
        // list.
        if (p.button >= buttons) throw Damaged("a press of a button it does not name");
        f.presses.push_back(p);
      }
    }
    auto poses = r.get<uint32_t>();
    if (poses > kMaxFrames) throw Damaged("too many poses");
    rec.poses.resize(poses);
    for (CarPose& p : rec.poses)
      for (float* v : {&p.time, &p.x, &p.y, &p.angle, &p.frontX, &p.frontY, &p.frontAngle, &p.backX, &p.backY,
                       &p.backAngle})
        *v = r.get<float>();
    // A format 1 record ends after its poses, and its advert list stays empty.
    if (version >= 2) {
      auto adverts = r.get<uint32_t>();
      if (adverts > kMaxFrames) throw Damaged("too many advert events");
      for (uint32_t i = 0; i < adverts; ++i) {
        RecordedAdvert a;
        a.frame = r.get<uint32_t>();
        auto kind = r.get<uint8_t>();
        a.atRequest = (kind & 0x80) != 0;
        kind &= 0x7f;
        if (kind > static_cast<uint8_t>(AdvertEvent::Failed)) throw Damaged("an unknown advert event");
        // Frames may repeat but not go back, and must exist: with 10 frames, 3, 3, 7 passes, while
        // 7, 3 or a 10 is refused.
        if (a.frame >= frames || (!rec.adverts.empty() && a.frame < rec.adverts.back().frame))
          throw Damaged("an advert event out of its frames");
        a.event = static_cast<AdvertEvent>(kind);
        rec.adverts.push_back(a);
      }
    }
    if (!r.done()) throw Damaged("bytes after its end");
    return rec;
  } catch (const Damaged& e) {
    return failWith(std::string("the record is damaged (") + e.what() + ")");
  }
}

std::optional<RunRecord> RunRecord::load(const std::string& path, std::string* error) {
  RegularFile f = readRegularFile(path);
  if (!f.read()) {
    if (error) *error = f.missing() ? path + ": no such file" : f.error;
    return std::nullopt;
  }
  return decode(f.content, path, error);
}

// Needs the poses in ascending time, as it searches by halving. Before the first or after the last
// pose it returns that pose with its own time; in between, the result carries the time asked for.
bool RunRecord::poseAt(double time, CarPose& out) const {
  if (poses.empty()) return false;
  auto later = std::lower_bound(poses.begin(), poses.end(), time,
                                [](const CarPose& p, double t) { return p.time < t; });
  if (later == poses.begin()) {
    out = poses.front();
    return true;
  }
  if (later == poses.end()) {
    out = poses.back();
    return true;
  }
  const CarPose& a = *(later - 1);
  const CarPose& b = *later;
  float span = b.time - a.time;
  // The share of the way from a to b: poses at 1.0 and 1.5 asked for 1.25 give 0.5.
  float k = span > 0 ? static_cast<float>((time - a.time) / span) : 1.0f;
  auto mix = [k](float u, float v) { return u + (v - u) * k; };
  auto mixAngle = [k](float u, float v) {
    // Turns the shorter way across the 0/360 seam: from 350 to 10, 200 mod 360 less 180 is +20, so
    // halfway is 360 and not 180.
    float d = std::fmod(v - u + 540.0f, 360.0f) - 180.0f;
    return u + d * k;
  };
  out = {static_cast<float>(time), mix(a.x, b.x),          mix(a.y, b.y),          mixAngle(a.angle, b.angle),
         mix(a.frontX, b.frontX),  mix(a.frontY, b.frontY), mixAngle(a.frontAngle, b.frontAngle),
         mix(a.backX, b.backX),    mix(a.backY, b.backY),   mixAngle(a.backAngle, b.backAngle)};
  return true;
}

}  // namespace dv
