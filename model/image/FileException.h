// The error a file operation raises when a file cannot be opened, created,
// read or written, or when its content is not what the operation expects.
// The command that started the operation reports it to the user.
#pragma once

#include <stdexcept>
#include <string>

class FileException : public std::runtime_error {
 public:
  FileException(const std::string& path, const std::string& what)
      : std::runtime_error(what + ": " + path), path_(path) {}
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};
