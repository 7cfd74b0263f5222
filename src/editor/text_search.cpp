#include "editor/text_search.hpp"

#include <cstdint>

namespace brassvane {

namespace {

// Up to this length a pattern is compared at each place: short, so the cost stays linear.
constexpr std::size_t kShortPattern = 16;
// A long pattern is compared as it is at this many places before the hashes take over.
constexpr int kPlacesCompared = 8;

// Hashes modulo the Mersenne prime 2^61 - 1, whose products reduce without division.
constexpr std::uint64_t kModulus = (std::uint64_t{1} << 61) - 1;
constexpr std::uint64_t kBase = 1'000'003;

__extension__ typedef unsigned __int128 Product;

std::uint64_t Reduce(Product value) {
  const std::uint64_t folded =
      static_cast<std::uint64_t>(value & kModulus) + static_cast<std::uint64_t>(value >> 61);
  return folded >= kModulus ? folded - kModulus : folded;
}

std::uint64_t MultiplyMod(std::uint64_t a, std::uint64_t b) {
  return Reduce(static_cast<Product>(a) * b);
}

std::uint64_t AddMod(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t sum = a + b;
  return sum >= kModulus ? sum - kModulus : sum;
}

std::uint64_t SubtractMod(std::uint64_t a, std::uint64_t b) {
  return a >= b ? a - b : a + kModulus - b;
}

std::uint64_t ByteValue(char c) {
  return static_cast<unsigned char>(c) + 1;
}

// kBase to the power `exponent`.
std::uint64_t Power(std::size_t exponent) {
  std::uint64_t result = 1;
  std::uint64_t square = kBase;
  for (; exponent > 0; exponent >>= 1) {
    if ((exponent & 1) != 0) result = MultiplyMod(result, square);
    square = MultiplyMod(square, square);
  }
  return result;
}

// The hash of `text` with its first byte weighted lowest (or highest), a product a byte
// either way, and the weight of the byte weighted highest.
struct Hashed {
  std::uint64_t hash = 0;
  std::uint64_t top = 1;
};
Hashed HashLowFirst(std::string_view text) {
  Hashed out;
  for (std::size_t i = text.size(); i-- > 0;) {
    out.hash = AddMod(MultiplyMod(out.hash, kBase), ByteValue(text[i]));
  }
  out.top = Power(text.size() - 1);
  return out;
}
Hashed HashHighFirst(std::string_view text) {
  Hashed out;
  for (const char c : text) out.hash = AddMod(MultiplyMod(out.hash, kBase), ByteValue(c));
  out.top = Power(text.size() - 1);
  return out;
}

}  // namespace

std::size_t FindFirst(std::string_view text, std::string_view pattern, std::size_t from) {
  if (pattern.size() <= kShortPattern) return text.find(pattern, from);
  const std::size_t m = pattern.size();
  if (from > text.size() || text.size() - from < m) return std::string_view::npos;
  // The first few places are compared as they are, which finds a match near at hand at the
  // cost of reading it; past them, hashes keep the cost linear whatever the two hold.
  for (int tried = 0; tried < kPlacesCompared && from + m <= text.size(); ++tried, ++from) {
    if (text.compare(from, m, pattern) == 0) return from;
  }
  if (text.size() - from < m) return std::string_view::npos;
  const Hashed wanted = HashHighFirst(pattern);
  std::uint64_t hash = HashHighFirst(text.substr(from, m)).hash;
  for (std::size_t at = from;; ++at) {
    if (hash == wanted.hash && text.compare(at, m, pattern) == 0) return at;
    if (at + m >= text.size()) return std::string_view::npos;
    hash = SubtractMod(hash, MultiplyMod(ByteValue(text[at]), wanted.top));
    hash = AddMod(MultiplyMod(hash, kBase), ByteValue(text[at + m]));
  }
}

std::size_t FindLast(std::string_view text, std::string_view pattern, std::size_t from) {
  if (pattern.size() <= kShortPattern) return text.rfind(pattern, from);
  const std::size_t m = pattern.size();
  if (text.size() < m) return std::string_view::npos;
  std::size_t at = from < text.size() - m ? from : text.size() - m;
  for (int tried = 0; tried < kPlacesCompared; ++tried, --at) {
    if (text.compare(at, m, pattern) == 0) return at;
    if (at == 0) return std::string_view::npos;
  }
  const Hashed wanted = HashLowFirst(pattern);
  std::uint64_t hash = HashLowFirst(text.substr(at, m)).hash;
  for (;; --at) {
    if (hash == wanted.hash && text.compare(at, m, pattern) == 0) return at;
    if (at == 0) return std::string_view::npos;
    hash = SubtractMod(hash, MultiplyMod(ByteValue(text[at + m - 1]), wanted.top));
    hash = AddMod(MultiplyMod(hash, kBase), ByteValue(text[at - 1]));
  }
}

}  // namespace brassvane
