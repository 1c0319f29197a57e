// Random creates, deletes, key changes and reads against a std::multimap
// model of each key index: the key walks must equal the model (equal keys
// in arrival order) and records and free space must tile the directory,
// also after the model file was closed and opened again. The payload makes
// the records outgrow the 64 frames of the pool, so pages are evicted and
// read back all along.
#include <array>
#include <map>
#include <random>

#include "database/tests/rk_data_fixture.h"

namespace liskavor {
namespace {

constexpr int kPayload = 200;
constexpr int kBlockLengths[3] = {2, 3, 100};

class RkPropertyTest : public RkDataTest {
 protected:
  int tab_ = 0;
  std::array<int, 3> keys_{};
  int payload_ = 0;
  std::array<std::multimap<int, int>, 3> model_;
  std::map<int, std::array<int, 3>> live_;

  void define() {
    tab_ = table("P");
    for (int k = 0; k < 3; ++k) {
      keys_[static_cast<std::size_t>(k)] =
          field("P.K" + std::to_string(kBlockLengths[k]), JIKEY, JNONE, JNONE, kBlockLengths[k]);
    }
    payload_ = field("P.PAY", JIARF, kPayload);
    endDefinition();
  }

  static int stamp(int iarec, int i) { return iarec * 3 + i; }

  void create() {
    int iarec = -1;
    int status = 0;
    RKRECN(tab_, iarec, status);
    ASSERT_EQ(status, 0);
    std::array<int, 3> keys{};
    for (std::size_t k = 0; k < 3; ++k) {
      keys[k] = model_[k].empty() ? 1 : model_[k].rbegin()->first + 1;
      model_[k].emplace(keys[k], iarec);
    }
    live_[iarec] = keys;
    std::array<int, kPayload> pay{};
    for (int i = 0; i < kPayload; ++i) pay[static_cast<std::size_t>(i)] = stamp(iarec, i);
    int nval = kPayload;
    RKIA1(JPUT, tab_, iarec, payload_, pay, kPayload, nval);
  }

  static void erase(std::multimap<int, int>& m, int key, int iarec) {
    auto [lo, hi] = m.equal_range(key);
    for (auto it = lo; it != hi; ++it) {
      if (it->second == iarec) {
        m.erase(it);
        return;
      }
    }
    FAIL() << "record " << iarec << " missing from the model";
  }

  void changeKey(int iarec, std::size_t k, int value) {
    int v = value;
    RKIV1(JPUT, tab_, iarec, keys_[k], v);
    const int old = live_[iarec][k];
    if (old == value) return;  // an unchanged key does not move
    erase(model_[k], old, iarec);
    model_[k].emplace(value, iarec);
    live_[iarec][k] = value;
  }

  void remove(int iarec) {
    RKRECD(tab_, iarec);
    for (std::size_t k = 0; k < 3; ++k) erase(model_[k], live_[iarec][k], iarec);
    live_.erase(iarec);
    EXPECT_FALSE(RKRECQ(iarec, tab_));
  }

  void read(int iarec) {
    std::array<int, kPayload> pay{};
    int nval = 0;
    RKIA1(JGET, tab_, iarec, payload_, pay, kPayload, nval);
    ASSERT_EQ(nval, kPayload);
    for (int i = 0; i < kPayload; ++i) ASSERT_EQ(pay[static_cast<std::size_t>(i)], stamp(iarec, i));
    std::array<int, 3> keys{};
    RKIV3(JGET, tab_, iarec, keys_[0], keys[0], keys_[1], keys[1], keys_[2], keys[2]);
    ASSERT_EQ(keys, live_[iarec]);
  }

  void expectWalks() {
    for (std::size_t k = 0; k < 3; ++k) {
      int n = 0;
      RKKYCT(tab_, n);
      ASSERT_EQ(n, static_cast<int>(model_[k].size()));
      int p = 0;
      for (const auto& [key, iarec] : model_[k]) {
        int found = 0;
        RKADIX(tab_, keys_[k], JNONE, ++p, found);
        ASSERT_EQ(found, iarec) << "field " << k << " position " << p;
      }
      // The finders agree with the model: the first of the equal keys.
      if (!model_[k].empty()) {
        const int key = model_[k].begin()->first;
        int position = 0;
        int found = 0;
        RKKEYI(tab_, keys_[k], key, position, found);
        EXPECT_EQ(found, model_[k].begin()->second);
        EXPECT_EQ(position, 1);
      }
    }
    expectTiling();
  }
};

TEST_F(RkPropertyTest, RandomOperationsKeepIndexesAndStorageConsistent) {
  define();
  std::mt19937 rng(20261213);
  auto pick = [&]() {
    auto it = live_.begin();
    std::advance(it, std::uniform_int_distribution<std::size_t>(0, live_.size() - 1)(rng));
    return it->first;
  };
  const std::int32_t faultsBefore = rkWord(RkCtl::FLPAG);
  for (int op = 1; op <= 10000; ++op) {
    const int dice = std::uniform_int_distribution<int>(0, 99)(rng);
    if (live_.empty() || dice < 38) {
      ASSERT_NO_FATAL_FAILURE(create());
    } else if (dice < 58) {
      ASSERT_NO_FATAL_FAILURE(remove(pick()));
    } else if (dice < 85) {
      const std::size_t k = std::uniform_int_distribution<std::size_t>(0, 2)(rng);
      const int iarec = pick();
      // Now and then the key it already has: nothing may move.
      const int value = dice < 60 ? live_[iarec][k] : std::uniform_int_distribution<int>(0, 400)(rng);
      ASSERT_NO_FATAL_FAILURE(changeKey(iarec, k, value));
    } else {
      ASSERT_NO_FATAL_FAILURE(read(pick()));
    }
    if (op % 100 == 0) {
      ASSERT_NO_FATAL_FAILURE(expectWalks()) << "after operation " << op;
    }
  }
  EXPECT_GT(rkWord(RkCtl::FLPAG), faultsBefore) << "the run never evicted a page";

  closeAndReopen(*this);
  ASSERT_NO_FATAL_FAILURE(expectWalks());
  for (const auto& [iarec, keys] : live_) ASSERT_NO_FATAL_FAILURE(read(iarec));
}

}  // namespace
}  // namespace liskavor
