// Environment lookups through the DOS environment block of the emulated PC.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "bnoxp/environment.h"
#include "tests/support/test_pc.h"

namespace {

TEST(EnvironmentTest, FindsTheFirstEntryOfTheUpperCaseName)
{
    setenv("NOXPTESTX", "the longer name", 1);
    setenv("NOXPTEST", "C:\\COMMAND.COM", 1);
    setenv("NOXPLONG", std::string(300, 'v').c_str(), 1);
    setenv("noxplower", "kept in lower case", 1);
    setenv("NOXPEMPTY", "", 1);
    test::TestPc pc;
    struct Case {
        const char* Name;
        std::string Value;
    };
    const Case cases[] = {
        {"NOXPTEST", "C:\\COMMAND.COM"},
        {"noxpTest", "C:\\COMMAND.COM"},  // the name asked for is turned to upper case
        {"NOXPTESTX", "the longer name"},
        {"NOXPTES", ""},  // a prefix of a name is no name
        {"NOXPLONG", std::string(255, 'v')},
        {"noxplower", ""},  // entries are compared as they are stored
        {"NOXPEMPTY", ""},
        {"NOXPMISSING", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LookUpEnvironment(c.Name).CString(), c.Value) << c.Name;
    }
}

TEST(EnvironmentTest, EachEmulatedPcGetsItsOwnBlock)
{
    setenv("NOXPTEST", "first", 1);
    {
        test::TestPc pc;
        EXPECT_STREQ(LookUpEnvironment("NOXPTEST").CString(), "first");
    }
    setenv("NOXPTEST", "second", 1);
    test::TestPc pc;
    EXPECT_STREQ(LookUpEnvironment("NOXPTEST").CString(), "second");
}

}  // namespace
