#pragma once
// Output file names made from object names. An object name is authored text and may hold
// anything ("../../x", "a/b", "C:\\x", control characters); the name written to disk must stay a
// plain file name inside the chosen folder.
#include <string>

namespace Tools {

// A file name (no folder part) made from `name`: letters, digits, '-', '_', '.' and ' ' are
// kept, every other byte (path separators, ':', control and non-ASCII bytes) becomes '_'; runs
// of dots collapse to one, so ".." cannot appear; leading dots and spaces and trailing dots and
// spaces are dropped (no hidden files, no "." or ".."); the result is cut to 100 bytes. An empty
// result becomes "unnamed".
std::string SafeFileName(const std::string& name);

// `folder` + "/" + prefix + SafeFileName(name) + extension. The prefix and extension come from
// the tool itself, never from content.
std::string OutputPathFor(const std::string& folder, const std::string& prefix, const std::string& name,
                          const std::string& extension);

}  // namespace Tools
