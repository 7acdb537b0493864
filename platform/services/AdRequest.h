// An advert request, made by its builder. The game adds nothing to it (no keywords, test
// devices or extras), so it carries nothing either; it exists so that the calls read as the
// advertising services' own.
#pragma once

namespace fletch {

class AdRequest {
 public:
  class Builder {
   public:
    AdRequest build() const { return AdRequest(); }
  };

 private:
  AdRequest() = default;
};

}  // namespace fletch
