// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/message_text.h"

#include <gtest/gtest.h>

#include <string>

namespace conolux {
namespace {

std::string Repeat(std::size_t n, const std::string& piece) {
  std::string text;
  for (std::size_t i = 0; i < n; ++i) text += piece;
  return text;
}

std::string Note(std::size_t characters) {
  return "\n\n(The text has " + std::to_string(characters) + " characters; its middle is left out.)";
}

const std::string kEllipsis = "\u2026";

TEST(ShownMessageText, ALongTextIsShownByItsEndsAndItsLength) {
  const std::string message = "' is not a valid floating point value.";
  const std::string longest(kLongestShownText, '8');
  const std::string emoji = "\U0001F4A1";  // two UTF-16 units
  const std::string acute = "\u0301";      // a combining accent
  const struct {
    const char* what;
    std::string text, shown;
  } cases[] = {
      {"empty", "", ""},
      {"as long as a box shows whole", longest, longest},
      {"one character more", longest + '8',
       std::string(kShownEnd, '8') + kEllipsis + std::string(kShownEnd, '8') + Note(kLongestShownText + 1)},
      {"a pasted megabyte quoted in a message", std::string("'") + std::string(1 << 20, '9') + message,
       std::string("'") + std::string(kShownEnd - 1, '9') + kEllipsis + std::string(kShownEnd - message.size(), '9') +
           message + Note((1 << 20) + 1 + message.size())},
      // Counted in characters, not bytes: 801 two-byte letters are shown whole.
      {"letters of two bytes", Repeat(kLongestShownText, "é"), Repeat(kLongestShownText, "é")},
      {"a character of two UTF-16 units across either cut stays whole, on the side that keeps less",
       std::string(kShownEnd - 1, 'a') + emoji + std::string(kShownEnd, 'b') + emoji + std::string(kShownEnd - 1, 'c'),
       std::string(kShownEnd - 1, 'a') + kEllipsis + std::string(kShownEnd - 1, 'c') + Note(3 * kShownEnd + 2)},
      {"an accent stays with its letter at either cut",
       std::string(kShownEnd - 1, 'a') + "e" + acute + std::string(kShownEnd, 'b') + "e" + acute +
           std::string(kShownEnd - 1, 'c'),
       std::string(kShownEnd - 1, 'a') + kEllipsis + std::string(kShownEnd - 1, 'c') + Note(3 * kShownEnd + 2)},
      {"CR LF is one line end", std::string(kShownEnd - 1, 'a') + "\r\n" + std::string(kShownEnd + 1, 'b'),
       std::string(kShownEnd - 1, 'a') + kEllipsis + std::string(kShownEnd, 'b') + Note(2 * kShownEnd + 2)},
      // "a", the joiner and the picture are one character to the reader.
      {"nothing either side of a joiner", std::string(kShownEnd - 1, 'a') + "\u200D" + emoji + std::string(kShownEnd, 'b'),
       std::string(kShownEnd - 2, 'a') + kEllipsis + std::string(kShownEnd, 'b') + Note(2 * kShownEnd + 2)},
      // Each byte that is no UTF-8 counts one, as the toolkit's decoder
      // makes it one U+FFFD, and is shown as it came.
      {"bytes that are no UTF-8", std::string(kLongestShownText, '\xFF'), std::string(kLongestShownText, '\xFF')},
      {"zero bytes and line separators are characters like any other",
       Repeat(kShownEnd + 1, std::string("x\0", 2)) + "\u2028\u2029",
       Repeat(kShownEnd / 2, std::string("x\0", 2)) + kEllipsis + Repeat(kShownEnd / 2 - 1, std::string("x\0", 2)) +
           "\u2028\u2029" + Note(2 * kShownEnd + 4)},
  };
  for (const auto& c : cases) EXPECT_EQ(ShownMessageText(c.text), c.shown) << c.what;
}

}  // namespace
}  // namespace conolux
