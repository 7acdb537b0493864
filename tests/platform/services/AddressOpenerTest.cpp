// The desktop address opener: a store address becomes its web page, the address is logged,
// and only a run with a launcher hands it on.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/services/DesktopAddressOpener.h"

namespace fletch {
namespace {

// Only the details form of a market address is rewritten; a market search and an ordinary web
// address come back unchanged.
TEST(AddressOpener, StoreAddressesBecomeTheirWebPageOthersStayAsTheyAre) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"market://details?id=com.example.app",
       "https://play.google.com/store/apps/details?id=com.example.app"},
      {"https://example.com/page", "https://example.com/page"},
      {"market://search?q=archery", "market://search?q=archery"},
  };
  for (const Case& c : cases) EXPECT_EQ(DesktopAddressOpener::desktopAddress(c.in), c.out) << c.in;
}

TEST(AddressOpener, TheDesktopOpensTheWebPageAndLogsIt) {
  Log log;
  log.setEcho(false);
  std::vector<std::string> launched;
  // The launcher stands in for a browser: it records the address it is given and returns true for
  // success.
  DesktopAddressOpener opener(log, [&](const std::string& a, std::string*) {
    launched.push_back(a);
    return true;
  });
  opener.open("market://details?id=com.example.app");
  ASSERT_EQ(launched.size(), 1u);
  EXPECT_EQ(launched[0], "https://play.google.com/store/apps/details?id=com.example.app");
  // Comparing the whole list also proves that a successful launch adds no second info line, and
  // that the log holds the converted address.
  EXPECT_EQ(log.infoLines(),
            std::vector<std::string>{
                "Opening https://play.google.com/store/apps/details?id=com.example.app"});
}

TEST(AddressOpener, AFailedLaunchIsOneErrorLine) {
  Log log;
  log.setEcho(false);
  // A launcher reports failure by returning false and leaves the reason in its second argument,
  // which the opener appends to its error line.
  DesktopAddressOpener opener(log, [](const std::string&, std::string* error) {
    *error = "no browser";
    return false;
  });
  opener.open("https://example.com/page");
  // The size is asserted first because the checks below index the second line.
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(log.lines()[1].level, LogLevel::Error);
  EXPECT_EQ(log.lines()[1].text, "cannot open https://example.com/page: no browser");
}

TEST(AddressOpener, HeadlessItOnlyLogs) {
  Log log;
  log.setEcho(false);
  // A null launcher means a headless run: the address is still converted and logged, with a note
  // that nothing was launched.
  DesktopAddressOpener opener(log, nullptr);
  opener.open("market://details?id=com.example.app");
  EXPECT_EQ(log.infoLines(), std::vector<std::string>{"Opening "
                                                      "https://play.google.com/store/apps/"
                                                      "details?id=com.example.app (headless: "
                                                      "nothing launched)"});
}

}  // namespace
}  // namespace fletch
