// The shared pseudo-random generator: SplitMix64 on a 64-bit state, drawing
// 24-bit values that are exact in single precision. The algorithm is pinned
// so that a name gives the same picture on every platform and build.
#pragma once

#include <cstdint>

namespace gc {

class Rng {
 public:
  // Rnd: the next value, 0 <= v < 1, a multiple of 2^-24.
  double Draw() { return static_cast<double>(Draw24()) / 16777216.0; }

  // The same draw as a whole number: Rnd * 2^24, 0 <= m < 2^24.
  std::uint32_t Draw24() {
    state_ += kGamma;
    ++draws_;
    return static_cast<std::uint32_t>(Mix(state_) >> 40);
  }

  // The next n draws' whole numbers, out[k] = what the k-th Draw24 call
  // from here would give, and the generator where those n calls leave it.
  // Each draw depends on the state alone, so the block is worked out
  // several draws at a time.
  void Draw24s(std::uint32_t* out, int n);

  // Puts the generator into a state that depends on `a` alone and returns a
  // draw, which callers discard.
  double Reset(double a) {
    state_ = Mix(Bits(a));
    return Draw();
  }

  // Mixes a number into the current state.
  void Seed(double n) { state_ ^= Mix(Bits(n)); }

  // Number of draws taken since construction; for tests and tools.
  std::uint64_t draws() const { return draws_; }
  std::uint64_t state() const { return state_; }

 private:
  static constexpr std::uint64_t kGamma = 0x9E3779B97F4A7C15ull;
  static std::uint64_t Mix(std::uint64_t z) {
    z ^= z >> 30;
    z *= 0xBF58476D1CE4E5B9ull;
    z ^= z >> 27;
    z *= 0x94D049BB133111EBull;
    z ^= z >> 31;
    return z;
  }
  static std::uint64_t Bits(double d) { return __builtin_bit_cast(std::uint64_t, d); }

  std::uint64_t state_ = 0;
  std::uint64_t draws_ = 0;
};

}  // namespace gc
