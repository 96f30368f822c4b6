#pragma once

#include "library/ProgramFolder.h"
#include "library/Settings.h"
#include "platform/qt/SingleInstance.h"

#include <memory>
#include <optional>
#include <string>

namespace sumire {

class MainFrame;

// The program's start and end: one running copy per user, the settings loaded and saved beside the
// program, the data directory made sure of, the random generator seeded, and the main window.
class Application {
public:
    // `programDirectory` holds the program, its data and its settings; `programName` is the program
    // file's name without extension, which names the running copy and the help file.
    Application(std::string programDirectory, std::string programName);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // False when the program must end at once (another copy runs, or the data directory is unusable).
    bool initInstance();
    // Releases the running-copy mark and saves the settings; the process's exit code.
    int exitInstance();

    // The data directory, ending with "/"; empty before a successful start.
    const std::string& dataDirectory() const { return m_dataDirectory; }
    Settings& settings() { return m_settings; }
    MainFrame* mainFrame() const { return m_mainFrame.get(); }

    // The running program's own directory and name, from the executable's path.
    static std::string runningProgramName();

private:
    bool makeDataDirectory(const std::string& path);

    std::string m_programDirectory;
    ProgramFolder m_folder;
    std::string m_programName;
    std::string m_dataDirectory;
    Settings m_settings;
    std::optional<SingleInstance> m_instance;
    std::unique_ptr<MainFrame> m_mainFrame;
};

} // namespace sumire
