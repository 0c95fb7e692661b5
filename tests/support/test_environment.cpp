#include "test_environment.h"

#include <cstdlib>
#include <ctime>

void SetTestEnvironment() {
#ifdef _WIN32
    _putenv_s("TZ", "CST-8");
    _putenv_s("MARKET_DATA_BASE_URL", "");
    _tzset();
#else
    setenv("TZ", "Asia/Shanghai", 1);
    unsetenv("MARKET_DATA_BASE_URL");
    tzset();
#endif
}
