#pragma once
// What the update service reports to the screens.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// What goes to the screens (each may be empty), and how a program is started.
struct TUpdateReports {
  // Download progress; setting `abort` cancels the download.
  std::function<void(int64_t contentLength, int64_t readCount, bool& abort)> DoReceiveUpdate;
  std::function<void(const std::string& text)> ShowMessage;
  std::function<void(const std::string& text, int32_t code)> DoInstallAction;
  // Asks whether to move the program to a folder of its own (the install
  // screen), with `text` as the question.
  std::function<void(const std::string& text)> OfferMove;
  // Empty: the program is started without a shell.
  std::function<void(const std::vector<std::string>& argv)> StartProgram;
};
