/*
 * Runs the GoogleTest tests after moving the process to a temporary home.
 */
#include "support/OwnHome.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    const OwnHome home;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
