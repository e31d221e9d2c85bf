// Every test executable gets the project's folders in its environment (unless the caller set them):
// SORTIE_DATA (data/), SORTIE_FIXTURES (tests/fixtures/), SORTIE_BIN (the built `sortie`).
#include <cstdlib>

namespace {
struct TestEnvironment {
    TestEnvironment() {
        setenv("SORTIE_DATA", SORTIE_TEST_DATA, 0);
        setenv("SORTIE_FIXTURES", SORTIE_TEST_FIXTURES, 0);
        setenv("SORTIE_BIN", SORTIE_TEST_BIN, 0);
    }
} environment;
}  // namespace
