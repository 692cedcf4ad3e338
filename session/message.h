// How a failure is told to the user: the message's text with its full stop,
// shortened and broken into lines where it would not fit a message box, and
// the whole text kept as details.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace soakmark::session {

// The program's title, from the path of its file: the name after the last
// "/", cut at its first ".", the first character upper case and the rest
// lower case. "/opt/Apps/MYPROG.EXE" gives "Myprog", "my.prog.old.exe" "My".
std::string ApplicationTitle(std::string_view program_path);

// A full stop is appended when the message is not empty and its last
// character comes after "." in character-code order: "Invalid floating point
// operation" and "Why?" get one, "Done.", "Stop!" and "(see above)" do not.
std::string MessageWithFullStop(std::string_view message);

// Messages longer than this many characters are shortened in the middle in
// the box itself, which also offers the whole text as details.
inline constexpr std::size_t kLongestShownMessage = 400;
// Runs of more characters without a space are broken into lines.
inline constexpr std::size_t kLongestShownLine = 80;
// Details longer than this are broken into lines as the text is.
inline constexpr std::size_t kLongestUnbrokenDetails = 100'000;

struct Message {
  std::string text;     // the whole message, with its full stop
  std::string shown;    // what the box shows
  std::string details;  // the whole message where `shown` is not all of it; otherwise empty
  friend bool operator==(const Message&, const Message&) = default;
};

// The message of a failure as a box shows it. Texts are UTF-8; malformed
// bytes count as one character each and are kept as they are.
Message ShapeMessage(std::string_view message);

}  // namespace soakmark::session
