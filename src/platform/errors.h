#pragma once
// The plain exception class: a fixed English message, shown by the event-loop guard.
#include <cstdint>
#include <exception>
#include <string>

class Exception : public std::exception {
 public:
  explicit Exception(std::string Message) : FMessage(std::move(Message)) {}
  const std::string& Message() const { return FMessage; }
  const char* what() const noexcept override { return FMessage.c_str(); }

 private:
  std::string FMessage;
};

class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// Leading blanks are skipped, then an optional sign and decimal digits with
// nothing after them; anything else raises "'S' is not a valid integer value".
int32_t StrToInt(const std::string& S);
std::string IntToStr(int64_t Value);
