#pragma once

#include <string>

namespace bivo {

class Backend;

// What the game asks of the operating system.
class SystemServices {
public:
    explicit SystemServices(Backend& backend);

    // Two-letter lower-case code of the device language ("pt", "es", "en"), from the first of
    // LANGUAGE, LC_ALL, LC_MESSAGES, LANG that is set and not empty ("pt_BR.UTF-8" -> "pt";
    // LANGUAGE may list several, "es:en", the first counts). "" when unknown ("C", "POSIX").
    std::string GetDeviceLanguage() const;
    static std::string LanguageFromValues(const char* language, const char* lcAll,
                                          const char* lcMessages, const char* lang);

    // Minimises the window (on a phone: moves the task to the background).
    void MoveToBackground();
    // Opens a web address in the system's browser (the store page); false when it could not.
    bool OpenUrl(const std::string& url);
    // A touch screen is there (the words of the controls speak of fingers, else of the mouse).
    bool HasTouchScreen() const;
    // On in Debug builds and when BIVO_DEV_BUILD=1; BIVO_DEV_BUILD=0 turns it off in a Debug
    // build (read once, at construction).
    bool IsDevelopmentBuild() const { return developmentBuild_; }
    void SetDevelopmentBuild(bool on) { developmentBuild_ = on; }
    static bool DevelopmentFlagFromEnvironment();

    // Frames per second the frame loop aims at (default 60; the main menu asks for 24).
    void SetTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; }
    int GetTargetFrameRate() const { return targetFrameRate_; }

    // Ends the frame loop after the current frame.
    void Quit();

private:
    Backend& backend_;
    bool developmentBuild_;
    int targetFrameRate_ = 60;
};

}  // namespace bivo
