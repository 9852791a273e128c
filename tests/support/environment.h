#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <utility>

namespace linkscribe::test {

// Sets an environment variable, or unsets it (value null).
inline void SetEnvironment(const char* name, const char* value) {
#ifdef _WIN32
    _putenv_s(name, value != nullptr ? value : "");  // an empty value unsets it there
#else
    if (value != nullptr) {
        setenv(name, value, 1);
    } else {
        unsetenv(name);
    }
#endif
}

// An environment variable set (or unset) for a scope, and as it was after.
class ScopedEnvironment {
  public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        if (const char* before = std::getenv(name)) before_ = before;
        SetEnvironment(name, value);
    }
    ~ScopedEnvironment() { SetEnvironment(name_, before_ ? before_->c_str() : nullptr); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  private:
    const char* name_;
    std::optional<std::string> before_;
};

// A TZ value for Berlin's time (UTC+1, in summer UTC+2). Windows' C runtime knows no zone
// names and applies its own summer-time dates, which agree in December, January and June.
#ifdef _WIN32
inline constexpr const char* kBerlinZone = "CET-1CEST";
#else
inline constexpr const char* kBerlinZone = "Europe/Berlin";
#endif

// TZ set for a scope, so that local times are known; the process's zone is back after it.
class ScopedTimeZone {
  public:
    explicit ScopedTimeZone(const char* zone) : zone_(std::in_place, "TZ", zone) { Reread(); }
    ~ScopedTimeZone() {
        zone_.reset();
        Reread();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

  private:
    static void Reread() {
#ifdef _WIN32
        _tzset();
#else
        tzset();
#endif
    }
    std::optional<ScopedEnvironment> zone_;
};

}  // namespace linkscribe::test
