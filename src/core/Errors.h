#pragma once
// Errors are exceptions carrying a message in code page 1251; each caller
// decides whether to swallow, log or propagate them.

#include <stdexcept>
#include <string>

namespace orvitel {

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

// A text that is not a number.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// A file operation that failed (open, read, write, end of file).
class EInOutError : public Exception {
 public:
  using Exception::Exception;
};

}  // namespace orvitel
