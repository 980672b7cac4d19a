#pragma once
// One article of the platform's news for the start screen.

#include <cstdint>
#include <string>
#include <vector>

struct TZentalNews {
  int32_t ID = 0;
  std::string Title;
  std::string Body;  // the publication time text
  std::string ImageURL;
  std::string Image2xURL;
  std::string ContentURL;

  static TZentalNews Create(int32_t id, const std::string& title, const std::string& body,
                            const std::string& imageURL, const std::string& image2xURL,
                            const std::string& contentURL) {
    return TZentalNews{id, title, body, imageURL, image2xURL, contentURL};
  }
};

using TNewsList = std::vector<TZentalNews>;
