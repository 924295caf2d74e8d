#pragma once

namespace platform {

// How text sits in its box, shared by the TTF and the bitmap-font text fields.
enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };
// Which sides of the box follow the text: Horizontal keeps the text on one line per paragraph (no wrap).
enum class TextAutoSize { None, Horizontal, Vertical, Both };

}  // namespace platform
