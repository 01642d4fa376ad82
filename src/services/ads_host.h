#pragma once

#include <exception>
#include <optional>
#include <string>

namespace bivo {

class BivoAnalyticsManager;
class BivoCurrentMatch;
class BivoPrefsManager;

// What the ads manager takes from the game manager (which implements it; tests use a fake).
class BivoAdsHost {
public:
    virtual ~BivoAdsHost() = default;
    virtual BivoPrefsManager& GetPrefs() = 0;
    // Null while there is none (tests).
    virtual BivoAnalyticsManager* GetAnalytics() = 0;
    // The match being played, or null.
    virtual const BivoCurrentMatch* GetCurrentMatch() const = 0;
    // ReportError of the game manager, in its full form.
    virtual void ReportErrorFull(const std::string& errorCode, const std::exception* e,
                                 const std::optional<std::string>& extraInfo) = 0;
};

}  // namespace bivo
