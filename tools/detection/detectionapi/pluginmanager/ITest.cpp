/*
 * Gives the abstract test interface its defaulted constructors, assignment and destructor.
 */
#include "detectionapi/pluginmanager/ITest.h"

namespace Detection
{
ITest::ITest() = default;

ITest::ITest(const ITest& other) = default;

ITest& ITest::operator=(const ITest& other) = default;

ITest::~ITest() = default;
}  // namespace Detection
