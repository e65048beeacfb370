/*
 * Creates three singletons and checks the shared live list: creation appends, destroying one
 * removes just its entry, and destroyAll works from the newest back.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/object/QelSingleton.h"

namespace {

std::vector<std::string> gLog;

// Each N is a separate type and so has its own instance pointer.
template <int N>
struct Service : QelTSingleton<Service<N>> {
  ~Service() override { gLog.push_back("~" + std::to_string(N)); }
};

TEST(Singleton, CreationOrderAndNewestFirstDestruction) {
  gLog.clear();
  // Measured as a difference, since other singletons may already be alive.
  size_t before = QelSingletonBase::liveList().size();
  auto* a = Service<1>::create();
  auto* b = Service<2>::create();
  auto* c = Service<3>::create();
  EXPECT_EQ(Service<1>::create(), a);  // created only while the pointer is null
  const auto& live = QelSingletonBase::liveList();
  ASSERT_EQ(live.size(), before + 3);
  auto it = std::prev(live.end(), 3);
  EXPECT_EQ(*it++, a);
  EXPECT_EQ(*it++, b);
  EXPECT_EQ(*it++, c);

  Service<2>::destroy();  // only its own entry goes
  EXPECT_EQ(Service<2>::getInstance(), nullptr);
  EXPECT_EQ(live.size(), before + 2);
  EXPECT_EQ(live.back(), c);

  QelSingletonBase::destroyAll();
  EXPECT_EQ(gLog, (std::vector<std::string>{"~2", "~3", "~1"}));
  EXPECT_TRUE(QelSingletonBase::liveList().empty());
  EXPECT_EQ(Service<1>::getInstance(), nullptr);
}

}  // namespace
