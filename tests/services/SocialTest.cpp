// Everything that leaves the game: addresses handed to xdg-open as one argument of its own
// (a fake opener on PATH records what it got), only https:// ones; the follow offer that pays
// once per network into the garage's money; sharing a saved picture; and the rating prompt
// counting starts against a fake review client.
#include <chrono>
#include <fstream>
#include <thread>

#include "EnvironmentGuard.h"
#include "frontend/FollowOffer.h"
#include "frontend/FrontendFixture.h"
#include "frontend/RateMePrompt.h"
#include "frontend/SocialKeys.h"
#include "frontend/SocialLinks.h"
#include "platform/core/Report.h"
#include "platform/services/Links.h"
#include "services/ReviewRequester.h"
#include "services/Screenshots.h"
#include "services/ServiceKeys.h"
#include "services/StoreRouter.h"

namespace dv::test {
namespace {

namespace fs = std::filesystem;

const char* kInstagram = "https://www.instagram.com/dravolt.test";
const char* kFacebook = "https://www.facebook.com/dravolt.test";

class SocialTest : public FrontendTest {
 protected:
  void SetUp() override {
    FrontendTest::SetUp();
    BuildSettings settings;
    settings.followReward = 100;
    settings.links = {kInstagram, kFacebook, "https://play.google.com/store/apps/dev?id=1",
                      "https://play.google.com/store/apps/details?id=com.dravolt.game",
                      "https://play.google.com/store/apps/details?id=com.dravolt.other"};
    BuildSettings::override(&settings);
    // The fake opener writes each argument it gets on a line of its own, then a line "--",
    // all in one write, so openers running side by side do not mix their lines.
    fs::create_directories(dir / "bin");
    record = dir / "opened.txt";
    std::ofstream(dir / "bin" / "xdg-open") << "#!/bin/sh\nrun=''\nfor a in \"$@\"; do run=\"$run$a\n\"; done\n"
                                            << "printf '%s--\\n' \"$run\" >> '" << record.string() << "'\n";
    fs::permissions(dir / "bin" / "xdg-open", fs::perms::owner_all);
    env.set("PATH", (dir / "bin").string() + ":" + std::getenv("PATH"));
  }
  /// The arguments of the first `count` runs of the opener, waiting for them to finish; in
  /// sorted order, since the openers run side by side.
  std::vector<std::vector<std::string>> opened(size_t count) {
    std::vector<std::vector<std::string>> runs;
    for (int tries = 0; tries < 1000; ++tries) {
      runs.clear();
      std::ifstream in(record);
      std::vector<std::string> run;
      for (std::string line; std::getline(in, line);) {
        if (line == "--") {
          runs.push_back(run);
          run.clear();
        } else {
          run.push_back(line);
        }
      }
      if (runs.size() >= count) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::sort(runs.begin(), runs.end());
    return runs;
  }
  using Runs = std::vector<std::vector<std::string>>;
  fs::path record;
  EnvironmentGuard env;
};

TEST_F(SocialTest, AnAddressReachesTheOpenerAsOneArgumentAndNeverAShell) {
  const std::string hostile = "https://example.com/a;touch${IFS}'" + (dir / "pwned").string() + "';$(id)`id`|x&y";
  EXPECT_TRUE(SocialLinks::openAddress(hostile));
  EXPECT_EQ(opened(1), (Runs{{hostile}}));
  EXPECT_FALSE(fs::exists(dir / "pwned"));
}

TEST_F(SocialTest, OnlyHttpsAddressesAreOpened) {
  for (const char* refused : {"http://example.com", "file:///etc/passwd", "javascript:alert(1)", "https://",
                              "", "-h", "https://example.com/\nsecond", "HTTPS-ish://x"})
    EXPECT_FALSE(SocialLinks::openAddress(refused)) << refused;
  // The refused ones never reached the opener: the first run it records is this one.
  EXPECT_TRUE(SocialLinks::openAddress(kFacebook));
  EXPECT_EQ(opened(1), (Runs{{kFacebook}}));
}

TEST_F(SocialTest, WithoutAnOpenerTheOpeningFailsAtOnceAndLogsWhy) {
  fs::create_directories(dir / "empty");
  env.set("PATH", (dir / "empty").string());
  std::vector<std::string> lines;
  log::setListener([&](log::Level, std::string_view text) { lines.emplace_back(text); });
  auto opening = Links::open(kFacebook);
  log::setListener(nullptr);
  EXPECT_EQ(opening->state(), Links::Opening::State::Failed);
  EXPECT_FALSE(opening->started());
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("xdg-open"), std::string::npos) << lines.back();
}

// A link the desktop cannot open says so on screen: no opener at all, or one that found no
// browser, is "no web browser"; one that failed otherwise is "could not be opened"; a page
// that opened says nothing.
TEST_F(SocialTest, ALinkThatDoesNotOpenSaysSoInAToast) {
  open(keys::scenes::kStart);
  ASSERT_NE(StoreRouter::instance, nullptr);
  auto toastsAfter = [&](const std::string& opener) {
    report::clear();
    if (opener.empty()) {
      fs::create_directories(dir / "empty");
      env.set("PATH", (dir / "empty").string());
    } else {
      std::ofstream(dir / "bin" / "xdg-open") << "#!/bin/sh\n" << opener << "\n";
      env.set("PATH", (dir / "bin").string() + ":" + std::getenv("PATH"));
    }
    SocialLinks::openAddress(kInstagram);
    std::vector<std::string> texts;
    for (int i = 0; i < 300 && texts.empty(); ++i) {
      frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      for (const auto& e : report::events())
        if (e["type"] == "toast") texts.push_back(e["text"]);
    }
    return texts;
  };
  EXPECT_EQ(toastsAfter(""), std::vector<std::string>{texts::kNoBrowser});
  EXPECT_EQ(toastsAfter("exit 3"), std::vector<std::string>{texts::kNoBrowser});
  EXPECT_EQ(toastsAfter("exit 4"), std::vector<std::string>{texts::kPageNotOpened});
  EXPECT_TRUE(toastsAfter("exit 0").empty());
}

TEST_F(SocialTest, TheFollowOfferPaysOncePerNetworkIntoTheGarageMoney) {
  seed(keys::save::kMoneyAmount, 40);
  PreferenceStore::instance().setInt(keys::social::kInstagramFollowed, 1);
  open(keys::scenes::kGarage);
  EXPECT_EQ(textOf(keys::social::kFollowRewardText), "+ 100$");
  EXPECT_FALSE(active(keys::social::kFollowInstagram));
  ASSERT_TRUE(active(keys::social::kFollowFacebook));

  auto* offer = findObjectOfType<FollowOffer>();
  click(keys::social::kFollowFacebook);
  offer->followFacebook();  // a second press before the frame hides the button pays nothing
  EXPECT_EQ(shop()->saveFile->loadInt(keys::save::kMoneyAmount, 0), 140);
  EXPECT_EQ(PreferenceStore::instance().getInt(keys::social::kFacebookFollowed, 0), 1);
  EXPECT_EQ(opened(2), (Runs{{kFacebook}, {kFacebook}}));
  frames(1);
  EXPECT_FALSE(active(keys::social::kFollowOffer));
  frames(1);
  EXPECT_EQ(textOf(keys::objects::kMoney), "140$");
}

TEST_F(SocialTest, TheStartScreenButtonsOpenTheirPages) {
  open(keys::scenes::kStart);
  click(keys::social::kDeveloperPage);
  click(keys::social::kOpenRatePanel);
  ASSERT_TRUE(active(keys::social::kRatePanel));
  click(keys::social::kRate);
  EXPECT_FALSE(active(keys::social::kRatePanel));
  click(keys::social::kOtherGame);
  EXPECT_EQ(opened(3), (Runs{{"https://play.google.com/store/apps/details?id=com.dravolt.game"},
                             {"https://play.google.com/store/apps/details?id=com.dravolt.other"},
                             {"https://play.google.com/store/apps/dev?id=1"}}));
}

TEST_F(SocialTest, ShareHandsTheSavedPictureToTheDesktop) {
  std::string path = (dir / "Dravolt pics" / "Level1.1.png").string();
  Screenshots::get().shareScreenshot(path);
  EXPECT_EQ(opened(1), (Runs{{Links::fileAddress(path)}}));
  EXPECT_EQ(Links::fileAddress("/home/p/Bilder/Dravolt/Run #1.png"), "file:///home/p/Bilder/Dravolt/Run%20%231.png");
}

// A review client that answers when the test says so.
class FakeReview : public ReviewRequester {
 public:
  int requests = 0;
  int launches = 0;
  RequestDone pending;
  void requestReviewFlow(RequestDone done) override {
    ++requests;
    pending = std::move(done);
  }
  void launchReviewFlow(const ReviewInfo& info, std::function<void()> done) override {
    ++launches;
    EXPECT_EQ(info.token, "flow-1");
    done();
  }
};

struct PromptCase {
  const char* name;
  Store store;
  bool requestSucceeds;
  int requests;
  int launches;
};

class RatingPromptTest : public SocialTest, public ::testing::WithParamInterface<PromptCase> {
 protected:
  void TearDown() override {
    ReviewRequester::setCurrent(nullptr);
    SocialTest::TearDown();
  }
};

TEST_P(RatingPromptTest, OpensOnceAfterTenStartsOnTheFirstStoreOnly) {
  const PromptCase& c = GetParam();
  BuildSettings settings = BuildSettings::get();
  settings.store = c.store;
  BuildSettings::override(&settings);
  FakeReview review;
  ReviewRequester::setCurrent(&review);
  std::vector<std::string> lines;
  log::setListener([&](log::Level, std::string_view text) { lines.emplace_back(text); });
  for (int start = 1; start <= 13; ++start) {
    open(keys::scenes::kStart);
    if (start == 10) {
      EXPECT_EQ(review.requests, 0) << "opened after only ten starts";
    }
    if (start == 11 && review.pending) {
      review.pending(c.requestSucceeds, ReviewInfo{"flow-1"});
      frames(1);  // the answer is handled on the main thread
    }
  }
  log::setListener(nullptr);
  auto& prefs = PreferenceStore::instance();
  EXPECT_EQ(prefs.getInt(keys::social::kStartCount, 0), 13);
  EXPECT_EQ(review.requests, c.requests);
  EXPECT_EQ(review.launches, c.launches);
  // Once asked, never again, whatever the request's outcome.
  EXPECT_EQ(prefs.getInt(keys::social::kRatingOpened, 0), c.requests);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), logs::social::kOpeningRating), c.requests);
}

INSTANTIATE_TEST_SUITE_P(Stores, RatingPromptTest,
                         ::testing::Values(PromptCase{"FirstStore", Store::Google, true, 1, 1},
                                           PromptCase{"FirstStoreRequestFails", Store::Google, false, 1, 0},
                                           PromptCase{"SecondStore", Store::Huawei, true, 0, 0},
                                           PromptCase{"NoStore", Store::None, true, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dv::test
