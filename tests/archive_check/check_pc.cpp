// The check borrows its history window from DOS, so the suites that check
// archives run on a headless PC of this process, made once for all of them
// (PC_MEMORY 640: DOS has 0x8FFF paragraphs free).
#include <gtest/gtest.h>

#include <memory>

#include "tests/support/test_pc.h"

namespace {

class PcForChecks : public testing::Environment {
public:
    void SetUp() override { pc_ = std::make_unique<test::TestPc>(); }
    void TearDown() override { pc_.reset(); }

private:
    std::unique_ptr<test::TestPc> pc_;
};

[[maybe_unused]] testing::Environment* const Registered = testing::AddGlobalTestEnvironment(new PcForChecks);

}  // namespace
