// The paper sizes a card is printed on.
#pragma once

#include <optional>
#include <string_view>

namespace gc::card {

// Landscape, all of them.
enum class Paper { A6, A5, In5x7, In4x6 };

// "a6", "a5", "5x7", "4x6"; nothing for any other word.
std::optional<Paper> PaperNamed(std::string_view name);
inline constexpr const char* kPaperNames[] = {"a6", "a5", "5x7", "4x6"};

}  // namespace gc::card
